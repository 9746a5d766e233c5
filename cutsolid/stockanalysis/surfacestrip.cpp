// Wall strip of the tile surface sweep: a ladder of triangles between the boundary polylines of two
// boards, each side climbing its own board one element per step until its run ends.
#include "cutsolid/stockanalysis/surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cutsolid/slgeometry.h"

namespace surface {

namespace {

constexpr int8_t kLedgeUp[3] = {0, 0, 127};
constexpr int8_t kLedgeDown[3] = {0, 0, -127};

bool HasFlag(const BassBar& e, uint8_t f) {
    return (e.aux & f) != 0;
}

bool StepPair(const Cursor& c) {
    return c.HasPair() && HasFlag(c.Lower(), BassAux::Step) && HasFlag(c.Upper(), BassAux::Step) &&
           BarLevel(c.Lower()) == BarLevel(c.Upper());
}

double Across(const Cursor& across, const qxpos& p) {
    return across.xBoard ? p.y : p.x;
}

// One side of the ladder: the element its point stands on, and whether it still climbs.
struct Side {
    Cursor* c;
    size_t p;
    bool active;
    int full; // consecutive elements of full width reached

    const BassBar& At() const { return (*c->list)[p]; }
};

Side StartSide(Cursor& c) {
    Side s{&c, c.lo, c.HasPair(), 0};
    s.full = BarRawWidth(s.At()) == kBassFullWidth ? 1 : 0;
    return s;
}

// After a step: the side stops at its list end, at the top of its run (flagged for the top face when
// that is horizontal), at the end of the level range, or after two full-width elements in a row.
void CheckStop(Side& s, int32_t hi) {
    const BassBar& r = s.At();
    s.full = BarRawWidth(r) == kBassFullWidth ? s.full + 1 : 0;
    if (!HasFlag(r, BassAux::Up) && !HasFlag(r, BassAux::Step)) {
        s.active = false;
        if (Vertical(r.nrmU)) s.c->flags |= Top;
    } else if (s.p + 1 >= s.c->list->size() || BarLevel(r) >= hi || s.full >= 2) {
        s.active = false;
    }
}

// Leaves the cursor on the last pair the side climbed, so that one more advance reaches its point.
void Settle(Side& s, size_t start) {
    const size_t lo = std::max(start, s.p > 0 ? s.p - 1 : 0);
    if (lo != s.c->lo) {
        s.c->lo = lo;
        s.c->moved = 1;
    }
}

void FinishSide(const State& s, Cursor& c) {
    if (c.flags & Top) {
        // Its wall is built up to the run top; should the top face wait for other walls, later
        // passes must not build this wall again.
        c.held = c.lo;
        c.heldPass = s.pass;
        return;
    }
    Advance(c);
    if (c.HasPair()) {
        const BassBar& e = c.Lower();
        if (!HasFlag(e, BassAux::Up) && !HasFlag(e, BassAux::Step) && Vertical(e.nrmU)) c.flags |= Top;
    }
}

// Fan or give up the third entry, for the gap between two run ends at different levels.
void CloseGap(State& s, const Side& a, const Side& b, bool canFan) {
    if (s.count < 3) return;
    Cursor& third = s.Entry(2);
    if (!canFan) {
        third.lo = third.list->empty() ? 0 : third.list->size() - 1;
        third.flags = 0;
        return;
    }
    const int32_t la = BarLevel(a.At()), lb = BarLevel(b.At());
    if (la == lb) return;
    const Side& low = la < lb ? a : b;
    const Side& high = la < lb ? b : a;
    WallFan(s, BarLevel(low.At()), BarLevel(high.At()), Across(third, Boundary(s, *low.c, low.At())),
            Across(third, Boundary(s, *high.c, high.At())));
}

// A rung along a step of the climbing board belongs to the ledge, not to the wall whose normal the
// step's elements carry: it faces up where the material above the step is narrower, down where it is
// wider. Where the other board steps at another depth the rung slants from one floor to the other; it
// faces the same way, along its slant. False for a rung that is not along a step, or one standing
// upright.
bool LedgeNormal(const BassBar& from, const BassBar& to, const qxpos& p, const qxpos& q, const qxpos& r,
                 int8_t out[3]) {
    if (BarLevel(from) != BarLevel(to) || p.z != q.z) return false;
    const bool up = BarWidth(to) < BarWidth(from);
    if (r.z == p.z) {
        std::copy(up ? kLedgeUp : kLedgeDown, (up ? kLedgeUp : kLedgeDown) + 3, out);
        return true;
    }
    const qxpos u{q.x - p.x, q.y - p.y, q.z - p.z}, v{r.x - p.x, r.y - p.y, r.z - p.z};
    qxpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(std::fabs(n.z) > 1e-9 * len)) return false;
    const double k = ((n.z > 0) == up ? 1.0 : -1.0) / len;
    const tagNrm8s packed = slFPos3ToNrm8(qxpos{n.x * k, n.y * k, n.z * k});
    out[0] = packed.x;
    out[1] = packed.y;
    // Packing truncates: a steep slant keeps at least the sign of its facing.
    out[2] = packed.z != 0 ? packed.z : static_cast<int8_t>(up ? 1 : -1);
    return true;
}

// A flat rung along a step between two full widths lies in material above and below: where a wall on
// one end of the board hands over to a wall on its other end at one level, no ledge is there.
bool NoLedge(const BassBar& from, const BassBar& to, const qxpos& p, const qxpos& q, const qxpos& r) {
    return BarLevel(from) == BarLevel(to) && BarWidth(from) == kBassFullWidth && BarWidth(to) == kBassFullWidth &&
           p.z == q.z && r.z == p.z;
}

} // namespace

namespace {

// A triangle of the ladder, kept until the strip is known: a side's climb from one point to the next
// against the other side's point.
struct Rung {
    bool onA;
    bool ledge;     // along a step, with the ledge's normal
    qxpos from, to; // the climbing side's points
    qxpos tri[3];   // as the ladder builds it
    const int8_t* n[3];
    int8_t ledgeN[3];
    uint8_t attr;
    const BassBar* e[2]; // the climbing side's elements
};

bool SameXY(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) <= 1e-9 && std::fabs(a.y - b.y) <= 1e-9;
}

// Plane walls on the two boards of a corner inside the tile: every climb of each side between
// different levels runs along one straight line of its board with one normal, the two upright or
// both spanning the same levels (as far as the level range lets them), and the ledges along steps at the strip's levels lie on the near side
// of the segment between the sides. Their corner then replaces that segment: each wall is built up to
// it, and a ledge that reaches the segment reaches on to it.
bool CornerStrip(State& s, const Cursor& A, const Cursor& B, const std::vector<Rung>& rungs) {
    const Rung* first[2] = {nullptr, nullptr};
    qxpos lo[2], hi[2]; // each side's lowest and highest point on its wall
    for (const Rung& r : rungs) {
        if (r.ledge) {
            if (r.tri[0].z != r.tri[1].z || r.tri[1].z != r.tri[2].z) return false;
            continue;
        }
        if (r.from.z == r.to.z) {
            // A flat climb that is no ledge stands across the segment.
            if (!SameXY(r.from, r.to)) return false;
            continue;
        }
        const int k = r.onA ? 0 : 1;
        const Rung*& f = first[k];
        if (!f) f = &r, lo[k] = r.from, hi[k] = r.from;
        for (const BassBar* e : r.e)
            if (BarRawWidth(*e) <= 0 || BarRawWidth(*e) >= kBassFullWidth || (e->aux & BassAux::Curved)) return false;
        for (const int8_t* n : {r.e[0]->nrmU, r.e[1]->nrmL})
            if (!std::equal(n, n + 3, f->e[0]->nrmU)) return false;
        for (const qxpos& p : {r.from, r.to}) {
            if (p.z < lo[k].z) lo[k] = p;
            if (p.z > hi[k].z) hi[k] = p;
        }
    }
    if (!first[0] || !first[1]) return false;
    // Sloping walls span the same levels, unless the level range cuts them off.
    const bool upright = SameXY(lo[0], hi[0]) && SameXY(lo[1], hi[1]);
    const double eps = 1e-9 * s.zStep;
    if (!upright && ((lo[0].z != lo[1].z && std::max(lo[0].z, lo[1].z) > s.lo * s.zStep + eps) ||
                     (hi[0].z != hi[1].z && std::min(hi[0].z, hi[1].z) < s.hi * s.zStep - eps)))
        return false;
    // A side's wall at level z, on the line through its lowest and highest point.
    auto wallAt = [&](int k, double z) {
        if (SameXY(lo[k], hi[k])) return qxpos{lo[k].x, lo[k].y, z};
        const double t = (z - lo[k].z) / (hi[k].z - lo[k].z);
        return qxpos{lo[k].x + t * (hi[k].x - lo[k].x), lo[k].y + t * (hi[k].y - lo[k].y), z};
    };
    for (const Rung& r : rungs)
        if (!r.ledge && r.from.z != r.to.z)
            for (const qxpos& p : {r.from, r.to}) {
                const qxpos w = wallAt(r.onA ? 0 : 1, p.z);
                if (std::hypot(p.x - w.x, p.y - w.y) > 1.5 * s.unit) return false;
            }
    const int8_t* na = first[0]->e[0]->nrmU;
    const int8_t* nb = first[1]->e[0]->nrmU;
    const bool msA = (first[0]->e[0]->aux & BassAux::Ms) != 0, msB = (first[1]->e[0]->aux & BassAux::Ms) != 0;
    // The corner at each level the strip has, and its position there.
    std::vector<std::pair<double, qxpos>> corners;
    auto cornerAt = [&](double z, qxpos& k) {
        for (const auto& [level, at] : corners)
            if (level == z) return k = at, true;
        if (!WallCornerAt(s, A, msA, wallAt(0, z), na, B, msB, wallAt(1, z), nb, k)) return false;
        corners.emplace_back(z, k);
        return true;
    };
    qxpos K;
    if (!cornerAt(lo[0].z, K)) return false;
    for (const Rung& r : rungs)
        for (const qxpos& p : r.tri)
            if (!cornerAt(p.z, K)) return false;
    for (const Rung& r : rungs)
        if (!r.ledge && r.from.z != r.to.z && !(cornerAt(r.from.z, K) && cornerAt(r.to.z, K))) return false;
    // Ledges along the segment, one for each level; a ledge beyond it lies where the corner is.
    std::vector<const Rung*> reaching;
    for (const Rung& r : rungs) {
        if (!r.ledge) continue;
        const double z = r.tri[0].z;
        const qxpos bA = wallAt(0, z), bB = wallAt(1, z);
        cornerAt(z, K);
        auto side = [&](const qxpos& p) {
            const double v = (bB.x - bA.x) * (p.y - bA.y) - (bB.y - bA.y) * (p.x - bA.x);
            const double vk = (bB.x - bA.x) * (K.y - bA.y) - (bB.y - bA.y) * (K.x - bA.x);
            return vk > 0 ? v : -v;
        };
        int on = 0;
        for (const qxpos& p : r.tri) {
            if (SameXY(p, bA) || SameXY(p, bB))
                ++on;
            else if (side(p) > 1e-9)
                return false;
        }
        if (on == 3) return false;
        const bool seen = std::any_of(reaching.begin(), reaching.end(), [&](const Rung* q) { return q->tri[0].z == z; });
        if (on == 2 && !seen) reaching.push_back(&r);
    }
    for (const Rung& r : rungs) {
        if (r.ledge) {
            AddTriangle(s, r.tri[0], r.tri[1], r.tri[2], r.ledgeN, r.ledgeN, r.ledgeN, r.attr);
        } else if (r.from.z == r.to.z) {
            AddTriangle(s, r.tri[0], r.tri[1], r.tri[2], r.n[0], r.n[1], r.n[2], r.attr);
        } else {
            const int8_t* n = r.onA ? na : nb;
            qxpos kf, kt;
            cornerAt(r.from.z, kf);
            cornerAt(r.to.z, kt);
            AddTriangle(s, r.from, r.to, kt, n, n, n, r.attr);
            AddTriangle(s, r.from, kt, kf, n, n, n, r.attr);
        }
    }
    for (const Rung* r : reaching) {
        const double z = r->tri[0].z;
        cornerAt(z, K);
        AddTriangle(s, wallAt(0, z), K, wallAt(1, z), r->ledgeN, r->ledgeN, r->ledgeN, r->attr);
    }
    return true;
}

} // namespace

int WallStrip(State& s, int kind, int ia, int ib) {
    Cursor& A = s.board[ia];
    Cursor& B = s.board[ib];
    if (!A.HasPair() || !B.HasPair()) return -1;
    if (StepPair(A) && StepPair(B) && BarLevel(A.Lower()) == BarLevel(B.Lower())) StepFace(s, false, ia, ib);
    Side a = StartSide(A), b = StartSide(B);
    const size_t a0 = A.lo, b0 = B.lo;
    if (kind == 1 && BarLevel(A.Lower()) != BarLevel(B.Lower()))
        CloseGap(s, a, b, !HasFlag(A.Lower(), BassAux::Low) && !HasFlag(B.Lower(), BassAux::Low));

    // The two boards' walls may meet at a corner inside the tile: the ladder is kept until that is
    // known.
    const bool corner = kind == 0;
    std::vector<Rung> rungs;
    auto emit = [&](bool onA, const BassBar& from, const BassBar& to, const qxpos& pf, const qxpos& pt,
                    const qxpos& t0, const qxpos& t1, const qxpos& t2, const int8_t* ledge, const int8_t* n0,
                    const int8_t* n1, const int8_t* n2) {
        if (!corner) {
            if (ledge)
                AddTriangle(s, t0, t1, t2, ledge, ledge, ledge, to.colL);
            else
                AddTriangle(s, t0, t1, t2, n0, n1, n2, to.colL);
            return;
        }
        Rung r{onA, ledge != nullptr, pf, pt, {t0, t1, t2}, {n0, n1, n2}, {0, 0, 0}, to.colL, {&from, &to}};
        if (ledge) std::copy(ledge, ledge + 3, r.ledgeN);
        rungs.push_back(r);
    };
    while (a.active || b.active) {
        if (a.active) {
            const BassBar& from = a.At();
            const BassBar& to = (*A.list)[a.p + 1];
            const int8_t* nb = b.active ? b.At().nrmU : b.At().nrmL;
            const qxpos p = WallBoundary(s, A, a.p), q = WallBoundary(s, A, a.p + 1),
                        r = WallBoundary(s, B, b.p);
            int8_t ledge[3];
            if (NoLedge(from, to, p, q, r)) {
                // Nothing to build along the joint.
            } else if (LedgeNormal(from, to, p, q, r, ledge)) {
                emit(true, from, to, p, q, p, q, r, ledge, nullptr, nullptr, nullptr);
            } else {
                emit(true, from, to, p, q, p, q, r, nullptr, from.nrmU, to.nrmL, nb);
            }
            ++a.p;
            CheckStop(a, s.hi);
        }
        if (b.active) {
            const BassBar& from = b.At();
            const BassBar& to = (*B.list)[b.p + 1];
            const BassBar& ae = a.At();
            const int8_t* nFrom = kind == 2 ? ae.nrmU : from.nrmU;
            const int8_t* nTo = kind == 2 ? ae.nrmL : to.nrmL;
            const qxpos p = WallBoundary(s, B, b.p), q = WallBoundary(s, A, a.p),
                        r = WallBoundary(s, B, b.p + 1);
            int8_t ledge[3];
            if (NoLedge(from, to, p, r, q)) {
                // Nothing to build along the joint.
            } else if (LedgeNormal(from, to, p, r, q, ledge)) {
                emit(false, from, to, p, r, p, q, r, ledge, nullptr, nullptr, nullptr);
            } else {
                emit(false, from, to, p, r, p, q, r, nullptr, nFrom, ae.nrmL, nTo);
            }
            ++b.p;
            CheckStop(b, s.hi);
        }
    }
    if (corner && !CornerStrip(s, A, B, rungs))
        for (const Rung& r : rungs) {
            const int8_t* n0 = r.ledge ? r.ledgeN : r.n[0];
            const int8_t* n1 = r.ledge ? r.ledgeN : r.n[1];
            const int8_t* n2 = r.ledge ? r.ledgeN : r.n[2];
            AddTriangle(s, r.tri[0], r.tri[1], r.tri[2], n0, n1, n2, r.attr);
        }
    Settle(a, a0);
    Settle(b, b0);

    if (StepPair(A) && StepPair(B) && BarLevel(A.Lower()) == BarLevel(B.Lower())) StepFace(s, true, ia, ib);
    if (kind == 1 && BarLevel(a.At()) != BarLevel(b.At()))
        CloseGap(s, a, b, !HasFlag(a.At(), BassAux::Up) && !HasFlag(b.At(), BassAux::Up));
    FinishSide(s, A);
    FinishSide(s, B);
    return 0;
}

} // namespace surface
