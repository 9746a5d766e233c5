// Whether a turning insert sits in its holder end: the holder outline and the insert are placed in one
// plane frame (insert corner at the origin) and compared point against line.
#include "toolform/toollib/ToolChecks.h"

#include <cmath>
#include <initializer_list>

namespace toollib {
namespace {

constexpr double kEps = 1e-10;
constexpr double kDeg = 0.017453292519943295;
constexpr long kFail = -331;

struct Pt {
    double x = 0, y = 0;
};

Pt operator+(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}
Pt operator-(Pt a, Pt b) {
    return {a.x - b.x, a.y - b.y};
}
Pt operator*(double k, Pt a) {
    return {k * a.x, k * a.y};
}
Pt U(double a) {
    return {std::cos(a), std::sin(a)};
}

bool Less(double a, double b) {
    return a < b - kEps;
}

// A line through two points; a vertical one holds every point on it.
struct Line {
    Pt a, b;
    bool Vertical() const { return std::fabs(a.x - b.x) <= kEps; }
    double Slope() const { return (b.y - a.y) / (b.x - a.x); }
    double At(double x) const { return a.y + Slope() * (x - a.x); }
    bool Above(Pt p) const { return !Vertical() && p.y > At(p.x) + kEps; }
    bool Below(Pt p) const { return !Vertical() && p.y < At(p.x) - kEps; }
};

// Side test of triangular, square and rhombic inserts against the outline points.
bool SideTestPasses(uint32_t letter, const Pt* P, int n, Pt E2, Pt C, Pt O, double h) {
    const Pt E1{};
    const Line l1{E1, E2}, l2{E2, C}, l3{E1, C}, l4{E1, O}, l5{E2, O};
    const bool second = letter == 'S' || letter == 'Q';
    auto any = [&](auto failsFirst, auto failsSecond) {
        for (int i = 0; i < n; ++i) {
            if (failsFirst(P[i])) return false;
            if (second && failsSecond(P[i])) return false;
        }
        return true;
    };
    if (l1.Vertical()) {
        if (!Less(C.x, 0)) return false;
        return any([&](Pt p) { return p.x <= kEps && !l2.Below(p); },
                   [&](Pt p) { return p.x >= -kEps && !l4.Above(p) && !l5.Below(p); });
    }
    const double s = l1.Slope();
    if (s > kEps) {
        if (!l1.Above(C)) return false;
        if (l2.Vertical()) {
            if (!Less(E2.x, 0)) return false;
            return any([&](Pt p) { return p.x >= E2.x - kEps && !l1.Below(p); },
                       [&](Pt p) { return p.x <= kEps && !l1.Above(p) && !l5.Below(p); });
        }
        const double t = l2.Slope();
        if (t > kEps)
            return any([&](Pt p) { return !l2.Above(p) && !l1.Below(p); },
                       [&](Pt p) { return !l1.Above(p) && !l4.Below(p) && !l5.Below(p); });
        if (t < -kEps)
            return any([&](Pt p) { return !l2.Below(p) && !l1.Below(p); },
                       [&](Pt p) { return !l1.Above(p) && !l4.Above(p) && !l5.Below(p); });
        return false;
    }
    if (s < -kEps) {
        if (l1.Above(C)) {
            if (l2.Vertical() || l3.Vertical() || !(l3.Slope() < -kEps)) return false;
            const double t = l2.Slope();
            if (!(t > kEps) && !(h > M_PI / 4 + kEps)) return false;
            const bool flat = std::fabs(t) <= kEps;
            return any([&](Pt p) { return !l1.Below(p) && (flat || !l2.Above(p)); },
                       [&](Pt p) { return !l1.Above(p) && !l4.Below(p) && !l5.Below(p); });
        }
        if (l1.Below(C)) {
            if (l2.Vertical() || !Less(C.x, 0)) return false;
            const double t = l2.Slope();
            if (!(t < -kEps) && !(h < M_PI / 4 - kEps)) return false;
            return any([&](Pt p) { return !l1.Above(p) && !l3.Above(p) && !l2.Below(p); },
                       [&](Pt p) { return !l1.Below(p) && !l4.Above(p) && !l5.Below(p); });
        }
        return false;
    }
    if (!(C.y > kEps)) return false;
    return any([&](Pt p) { return !l1.Below(p); }, [&](Pt p) { return !l4.Below(p) && !l5.Below(p); });
}

long OutlinePath(int32_t type, uint32_t letter, const BiteValues& v, const InsertShape& s) {
    const double* p = v.p;
    const double* t = v.t;
    const double m = std::fabs(std::sin(s.h)) > kEps ? s.c / std::sin(s.h) : 0;
    const double K = s.K, h = s.h;
    Pt P[7], shift, E2, C, O;
    double val = 0;
    switch (type) {
    case 80000: {
        double setting = letter == 'T' ? p[0] - 120 : letter == 'S' ? p[0] - 90 : p[0] + t[0] - 180;
        const double th = setting * kDeg;
        const double y3 = th >= -kEps ? K * std::sin(th) : std::tan(th) * p[3];
        P[0] = {p[3] - p[4], -p[1]};
        P[1] = {p[3], -p[1]};
        P[2] = {p[3], y3};
        P[3] = P[4] = {p[3] - p[4], -p[2]};
        shift = m * U(th - h) - K * U(th);
        E2 = K * U(th - 2 * h) - K * U(th);
        C = -K * U(th);
        O = s.W * U(th - h) - K * U(th);
        break;
    }
    case 80001:
        P[0] = {p[2] - p[3], -p[0]};
        P[1] = {p[2], -p[0]};
        P[2] = {p[2], 0};
        P[3] = P[4] = {p[2] - p[3], -p[1]};
        shift = {-s.r, 0};
        E2 = {-s.r, -s.r};
        C = {-s.r, 0};
        break;
    case 80004: {
        const double th = (90 - p[0]) * kDeg;
        const double x3 = p[2] + p[7] / 2;
        const double y3 = th >= -kEps ? K * std::sin(th) : std::tan(th) * x3;
        P[0] = {p[2] - p[7] / 2, -p[6]};
        P[1] = {x3, -p[6]};
        P[2] = {x3, y3};
        P[3] = {p[2] - p[7] / 2, -p[1]};
        P[4] = {p[2] - p[3], -p[1]};
        shift = {m * std::cos(th - h) - K * std::cos(th), m * std::sin(th - h)};
        val = p[4];
        E2 = K * U(th - 2 * h) - K * U(th);
        C = -K * U(th);
        O = s.W * U(th - h) - K * U(th);
        break;
    }
    case 80006:
        P[0] = {p[1] - p[6] / 2, -p[5]};
        P[1] = {p[1] + p[6] / 2, -p[5]};
        P[2] = {p[1] + p[6] / 2, 0};
        P[3] = {p[1] - p[6] / 2, -p[0]};
        P[4] = {p[1] - p[2], -p[0]};
        shift = {s.c - t[0], -s.c};
        val = p[3];
        E2 = {0, -t[1]};
        C = {-t[0], 0};
        break;
    default: { // 80007
        const double r3 = std::sqrt(3.0) / 2;
        P[0] = {p[1] - p[6] / 2, -p[5]};
        P[1] = {p[1] + p[6] / 2, -p[5]};
        P[2] = {p[1] + p[6] / 2, K / 2};
        P[3] = {p[1] - p[6] / 2, -p[0]};
        P[4] = {p[1] + p[2], -p[0]};
        shift = {2 * s.c - r3 * K, -K / 2};
        val = p[3];
        E2 = {0, -K};
        C = {-r3 * K, -K / 2};
        O = {0, -K / 2};
        break;
    }
    }
    for (int i = 0; i < 5; ++i)
        P[i] = P[i] + shift;
    if (!Less(P[1].y, P[2].y)) return kFail;
    if (std::fabs(P[2].x) <= kEps) return kFail;
    const double k3 = P[2].y / P[2].x;
    if (!Less(P[3].y, k3 * P[3].x) || !Less(P[4].y, k3 * P[4].x)) return kFail;
    if (val > kEps) {
        const double len = std::hypot(P[2].x, P[2].y);
        P[5] = (1 - val / len) * P[2];
        P[6] = {P[2].x, P[2].y - val};
        if (std::fabs(P[5].x - P[6].x) <= kEps) return kFail;
        const Line corner{P[5], P[6]};
        for (Pt q : {P[3], P[4], Pt{}, E2, P[1]})
            if (!(q.y < corner.At(q.x) - 0.01 - kEps)) return kFail;
    } else {
        P[5] = P[6] = P[2];
    }
    switch (letter) {
    case 'L':
        return P[5].x > kEps && Less(P[3].y, E2.y) && Less(P[4].y, E2.y) ? 0 : kFail;
    case 'R':
        for (int i = 0; i < 5; ++i) {
            const Pt d = P[i] - C;
            if (!(d.x * d.x + d.y * d.y > s.r * s.r + kEps)) return kFail;
        }
        return 0;
    case 'T':
    case 'S':
    case 'Q':
        return SideTestPasses(letter, P, 7, E2, C, O, h) ? 0 : kFail;
    default:
        return 0;
    }
}

long ChamferPath(const BiteValues& v, const InsertShape& s) {
    const double* p = v.p;
    const double m = std::fabs(std::sin(s.h)) > kEps ? s.c / std::sin(s.h) : 0;
    const double phi = (p[0] - 90) * kDeg;
    const Pt S = m * U(phi + s.h);
    const Pt P1 = Pt{p[3] - p[8] / 2, -p[7]} + S, P2 = Pt{p[3] + p[8] / 2, -p[7]} + S;
    const Pt P3 = Pt{p[3] + p[8] / 2, p[2]} + S, P4 = Pt{p[3] - p[8] / 2, -p[1]} + S;
    const Pt P5 = Pt{p[3] + p[4], -p[1]} + S;
    const Pt R1 = P3 - Pt{p[5], 0}, R2 = P3 - Pt{0, p[5]};
    const Pt F1 = s.K * U(phi), F2 = s.K * U(phi + 2 * s.h);
    if (!(F2.y > kEps)) return kFail;
    const double sn = std::sin(phi + 2 * s.h);
    if (std::fabs(sn) <= kEps) return kFail;
    const Pt G{S.x + p[2] * std::cos(phi + 2 * s.h) / sn, P3.y};
    if (!Less(F2.y, P3.y) || !Less(G.x, P3.x) || !Less(G.x, R1.x) || !Less(R1.x, P3.x)) return kFail;
    if (!Less(P4.y, R2.y) || !Less(R2.y, P3.y)) return kFail;
    const Line chamfer{R1, R2};
    if (chamfer.Vertical()) return kFail;
    for (Pt q : {P1, P2, P4, P5, G, F2, F1})
        if (!chamfer.Below(q)) return kFail;
    if (!(chamfer.At(0) > kEps)) return kFail;
    return Less(P4.y, F1.y) ? 0 : kFail;
}

long ExtentPath(int32_t type, bool centre, const BiteValues& v, const InsertShape& s) {
    const double* p = v.p;
    const double* t = v.t;
    const double m = std::fabs(std::sin(s.h)) > kEps ? s.c / std::sin(s.h) : 0;
    double g, q1, q2, e1, e2;
    switch (type) {
    case 80000:
        g = m + p[1], q1 = m + p[2], q2 = p[4], e1 = s.K * std::cos(s.h), e2 = 2 * s.K * std::sin(s.h);
        break;
    case 80001:
        g = p[0], q1 = p[1], q2 = p[3], e1 = s.r, e2 = 2 * s.r;
        break;
    case 80002:
        if (centre)
            g = s.c + p[1], q1 = t[0], q2 = t[1], e1 = t[0], e2 = t[1];
        else
            g = s.c + p[0], q1 = s.c + p[1], q2 = p[2], e1 = t[0], e2 = t[1];
        break;
    default: // 80003
        if (centre)
            g = m + p[0], q1 = s.W, q2 = s.K, e1 = s.W, e2 = s.K;
        else
            g = m + p[0], q1 = m + p[1], q2 = p[2], e1 = s.W, e2 = s.K;
        break;
    }
    if (!Less(q1, g)) return kFail;
    const bool grooveOrThread = type == 80002 || type == 80003;
    if (!(grooveOrThread && centre) && e1 > q1 + kEps && e2 > q2 + kEps) return kFail;
    if (grooveOrThread) return Less(e1, g) ? 0 : kFail;
    if (type == 80000) {
        if (!Less(s.W, g)) return kFail;
        if (e2 < p[4] - kEps) return 0;
        if (!Less(e1, q1)) return kFail;
        if (s.W <= q1 + kEps) return 0;
        // The holder corner must stay below the insert edge from E2 to O, taken at the corner's x.
        const Line edge{{s.K * std::sin(s.h), -s.K * std::cos(s.h)}, {0, -s.W}};
        const Pt corner{p[4] / 2, -(m + p[2])};
        return edge.Below(corner) ? 0 : kFail;
    }
    if (s.r < p[3] - kEps) return 0;
    return p[1] * p[1] + (p[3] / 2) * (p[3] / 2) > s.r * s.r + kEps ? 0 : kFail;
}

} // namespace

long InsertFitsHolder(int32_t type, int32_t orientation, uint32_t letter, const BiteValues& v,
                      const InsertShape& s) {
    const bool centre = orientation == 2;
    switch (type) {
    case 80000:
    case 80001:
        return centre ? ExtentPath(type, true, v, s) : OutlinePath(type, letter, v, s);
    case 80002:
    case 80003:
        return ExtentPath(type, centre, v, s);
    case 80004:
    case 80006:
    case 80007:
        return OutlinePath(type, letter, v, s);
    case 80005:
        return ChamferPath(v, s);
    default:
        return 0;
    }
}

} // namespace toollib
