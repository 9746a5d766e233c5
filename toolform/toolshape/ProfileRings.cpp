// Rings from profile lines (user-defined tools), arc division, and the holder rings stacked on a tool.
#include <atomic>
#include <cmath>
#include <vector>

#include "cutsolid/slsolver.h"
#include "toolform/toolform.h"
#include "toolform/toolshape/ToolShapeBuild.h"

namespace {

std::atomic<long> arcDivisionMode{0};

double Deg(double radians) {
    return radians / toolshape::kDeg;
}

// Values of a profile line carry four decimals, cut towards zero.
double Cut4(float v) {
    return std::trunc(static_cast<double>(v) * 10000.0) * 0.0001;
}

struct Point {
    double x = 0, z = 0, r = 0;
    float rawX = 0, rawZ = 0, rawR = 0; // the items as stored
    int next = 0;                       // item index after the point
    bool found = false;
};

bool Plain(const udefps& item) {
    return item.code == 0 && std::isfinite(item.value);
}

// The next point from item i on: two plain items, x then z, with an optional R item after them. In a
// simplified build points inside the widest radius so far are dropped.
Point ReadPoint(const udefps* items, int i, int m, double widest, long exact) {
    while (i + 1 < m) {
        if (!Plain(items[i]) || !Plain(items[i + 1])) {
            ++i;
            continue;
        }
        Point p;
        p.rawX = items[i].value;
        p.rawZ = items[i + 1].value;
        p.x = Cut4(p.rawX);
        p.z = Cut4(p.rawZ);
        p.next = i + 2;
        if (i + 2 < m && items[i + 2].code == 82 && std::isfinite(items[i + 2].value)) {
            p.rawR = items[i + 2].value;
            p.r = Cut4(p.rawR);
            p.next = i + 3;
        }
        p.found = true;
        if (exact == 0 && p.x < widest - 1e-10) {
            i = p.next;
            continue;
        }
        return p;
    }
    return Point{};
}

bool NearOrigin(const Point& p) {
    return std::fabs(p.x) <= 0.01 && std::fabs(p.z) <= 0.01;
}

// Start normal elevation (degrees) of the element from (x0, z0) to p.
double StartNormal(double x0, double z0, const Point& p) {
    if (p.r == 0) return Deg(std::atan2(p.z - z0, p.x - x0)) - 90;
    const gF2entity arc = gF2arc_p1p2r(x0, z0, p.x, p.z, p.r);
    if (p.r >= 0) return Deg(arc.start);
    return Deg(arc.start + arc.sweep) - 180;
}

} // namespace

void qxlSetDivideToolHolderArc(long mode) {
    arcDivisionMode = mode;
}

namespace toolshape {

double HolderArcStep() {
    return arcDivisionMode == 1 ? 10 * kDeg : 2 * std::acos(0.9);
}

int ArcRings(RingBuild& b, int i, double x0, double z0, double x1, double z1, double r, double endNormalDeg,
             bool holder) {
    const gF2entity arc = gF2arc_p1p2r(x0, z0, x1, z1, r);
    // The construction widens its stored range by a ten-thousandth of the sweep at both ends (for its
    // hit tests); the rings run over the arc itself, so that the last one lands on the end point. Past
    // it, an arc ending at the widest radius would reach beyond the line that follows, and a simplified
    // build would drop that line as lying inside the arc.
    const double trueSweep = arc.sweep / (1 + 2.0 / 10000.0);
    double a = arc.start + trueSweep / 10000.0, sweep = trueSweep;
    if (r < 0) {
        a += trueSweep;
        sweep = -trueSweep;
    }
    const double stepAngle = HolderArcStep();
    int k = static_cast<int>(std::trunc(std::fabs(arc.sweep) / stepAngle + 0.5));
    if (k < 5) k = 5;
    const double radius = std::fabs(r);
    int last = i - 1;
    for (int j = 1; j <= k; ++j) {
        if (i > kLastRing) {
            // The ring table is full: the outline ends at the last ring written.
            b.full = true;
            break;
        }
        const double phi = a + j * sweep / k;
        double x = arc.cx + radius * std::cos(phi);
        const double z = arc.cy + radius * std::sin(phi);
        if (holder) x = x / std::cos(kPi / b.n) + b.clearance;
        if (b.exact == 0 && x < b.maxRadius - 1e-10) continue;
        if (!holder) {
            b.maxRadius = std::max(b.maxRadius, x);
            b.maxHeight = std::max(b.maxHeight, z);
        }
        const double normal = Deg(r >= 0 ? phi : phi - kPi);
        b.Ring(i, x, z, j == k ? endNormalDeg : normal, normal, 20);
        if (!holder && z <= b.edgeHeight + 1e-10) b.shape->edgeend = i;
        b.prevX = x;
        b.prevZ = z;
        last = i++;
    }
    return last;
}

bool OrientUserLine(const udefps* items, int count, std::vector<udefps>& turned) {
    // The outline the rings make: from the tip on the axis, where the reader starts, along the points
    // it reads, to the axis at the last point's height (the top face).
    std::vector<udefparam> outline{{0, 0, 0, false}};
    for (Point p = ReadPoint(items, 0, count, 0, 1); p.found; p = ReadPoint(items, p.next, count, 0, 1))
        if (!NearOrigin(p)) outline.push_back({p.rawX, p.rawZ, p.rawR, p.r != 0});
    const udefparam last = outline.back();
    if (std::fabs(last.x) > 1e-10) outline.push_back({0, last.z, 0, false});
    if (outline.size() < 3 || CheckOrderUdefParamArray(outline) == 0) return false;
    OrientProfile(outline);
    // The tip stays implicit; the rest is the line read from the tip up, as stored values.
    turned.clear();
    for (size_t i = 1; i < outline.size(); ++i) {
        const udefparam& p = outline[i];
        turned.push_back({0, static_cast<float>(p.x)});
        turned.push_back({0, static_cast<float>(p.z)});
        if (p.arc) turned.push_back({82, static_cast<float>(p.radius)});
    }
    return true;
}

int BuildProfileLineRings(RingBuild& b, const udefps* items, int count, bool profileDefined) {
    tagToolShape* s = b.shape;
    const double h = b.edgeHeight;
    b.prevX = b.prevZ = 0;
    b.maxRadius = b.maxHeight = 0;
    Point first = ReadPoint(items, 0, count, 0, b.exact);
    if (!first.found) {
        b.Ring(0, 0, 0, -90, -90, 10);
        return 0;
    }
    int cursor = 0;
    if (profileDefined) {
        b.prevX = first.x;
        b.prevZ = first.z;
        cursor = first.next;
    } else if (NearOrigin(first)) {
        const Point second = ReadPoint(items, first.next, count, 0, b.exact);
        if (second.found) first = second;
    }
    b.Ring(0, profileDefined ? first.x : 0, profileDefined ? first.z : 0, 0, -90, 10);
    if (!profileDefined) {
        b.SetUp(0, StartNormal(0, 0, first));
    } else {
        // A shank line starts at its own first point: the element from there to the next point (the
        // shank's bottom face) gives the normal.
        Point next = ReadPoint(items, cursor, count, 0, b.exact);
        while (next.found && NearOrigin(next))
            next = ReadPoint(items, next.next, count, 0, b.exact);
        if (next.found) b.SetUp(0, StartNormal(first.x, first.z, next));
    }

    int last = 0;
    bool firstElement = true;
    bool edgeTaken = false;
    double edgeX = 0;
    double lastLineDir = 0;
    while (!b.full) {
        const Point p = ReadPoint(items, cursor, count, b.maxRadius, b.exact);
        if (!p.found) break;
        cursor = p.next;
        if (NearOrigin(p)) continue;
        Point following = ReadPoint(items, cursor, count, b.maxRadius, b.exact);
        while (following.found && NearOrigin(following))
            following = ReadPoint(items, following.next, count, b.maxRadius, b.exact);
        if (p.r != 0) {
            if (firstElement) s->ringkind[0] = 20;
            const double endNormal = following.found ? StartNormal(p.x, p.z, following) : 90;
            b.Arc(p.x, p.r, p.z);
            s->tipcomponents[s->tipcomponentcount - 1].angle = lastLineDir;
            const int end = ArcRings(b, last + 1, b.prevX, b.prevZ, p.x, p.z, p.r, endNormal, false);
            if (end > last) {
                last = end;
                if (following.found && following.r == 0) s->ringkind[last] = 10;
            }
        } else {
            b.maxRadius = std::max(b.maxRadius, p.x);
            b.maxHeight = std::max(b.maxHeight, p.z);
            const double d = Deg(std::atan2(p.z - b.prevZ, p.x - b.prevX)) - 90;
            const double direction = d + 90;
            lastLineDir = direction;
            bool crossing = false;
            if (std::fabs(p.z - h) <= 0.001) {
                if (!edgeTaken || p.x < edgeX) {
                    edgeTaken = true;
                    edgeX = p.x;
                    s->edgeend = last + 1;
                }
            } else if (b.prevZ <= h - 0.001 && p.z >= h + 0.001) {
                crossing = true;
            }
            if (crossing) {
                if (last + 1 > kLastRing) {
                    b.full = true;
                    break;
                }
                const double r = b.prevX + (h - b.prevZ) * (p.x - b.prevX) / (p.z - b.prevZ);
                b.Ring(++last, r, h, d, d, 10);
                s->edgeend = last;
                edgeTaken = true;
                edgeX = r;
                b.Line(r, direction, h);
            }
            if (last + 1 > kLastRing) {
                b.full = true;
                break;
            }
            ++last;
            int16_t kind = std::fabs(p.z - s->ringz[last - 1]) <= 1e-10 ? 0 : 10;
            double up = d;
            if (following.found) {
                up = StartNormal(p.x, p.z, following);
                if (following.r != 0) kind = 20;
            }
            b.Ring(last, p.x, p.z, up, d, kind);
            b.Line(p.x, direction, p.z);
            b.prevX = p.x;
            b.prevZ = p.z;
        }
        firstElement = false;
    }
    for (int i = 0; i <= last; ++i) {
        for (int k = 0; k < 72; ++k) {
            if (std::fabs(s->upnrmxy[i][k]) < 1e-10) s->upnrmxy[i][k] = 0;
            if (std::fabs(s->downnrmxy[i][k]) < 1e-10) s->downnrmxy[i][k] = 0;
        }
    }
    return last;
}

bool BuildHolderRings(RingBuild& b, tagHolderList* holders, double L) {
    tagToolShape* s = b.shape;
    int i = s->toolend + 1;
    s->ringcount = i;
    const tagHolderList* holder = nullptr;
    for (const tagHolderList* h = holders; h != nullptr; h = h->next)
        if (h->id == b.tool->holderid) {
            holder = h;
            break;
        }
    if (holder == nullptr) return true;

    struct HolderPoint {
        double x, z;
    };
    HolderPoint pts[2 + 41];
    int count = 0;
    double base = 0;
    if (b.tool->bush != 0) {
        const double d = b.tool->bushvalues[0], len = b.tool->bushvalues[1];
        pts[count++] = {d / 2, 0};
        pts[count++] = {d / 2, len};
        base = len;
    }
    const double* v = holder->params;
    const int pc = std::min(holder->paramCount, 82);
    switch (holder->type) {
    case kHolderStd:
        pts[count++] = {v[0] / 2, base};
        pts[count++] = {v[0] / 2, base + v[1]};
        break;
    case kHolderTaper:
        pts[count++] = {v[0] / 2, base};
        pts[count++] = {v[2] / 2, base + v[1]};
        break;
    case kHolderStep:
        pts[count++] = {v[0] / 2, base};
        pts[count++] = {v[0] / 2, base + v[1]};
        pts[count++] = {v[2] / 2, base + v[1]};
        pts[count++] = {v[2] / 2, base + v[1] + v[3]};
        break;
    case kHolderTstep:
        pts[count++] = {v[0] / 2, base};
        pts[count++] = {v[2] / 2, base + v[1]};
        pts[count++] = {v[3] / 2, base + v[1]};
        pts[count++] = {v[3] / 2, base + v[1] + v[4]};
        break;
    case kHolderUser:
    case kHolderCombine:
        for (int j = 0; j + 1 < pc && count < 43; j += 2)
            pts[count++] = {v[j], base + v[j + 1]};
        break;
    default:
        break;
    }
    // The arc radii are the holder's, one per holder point: the bush's points come first and have none.
    const int bushPoints = b.tool->bush != 0 ? 2 : 0;
    auto radius = [&](int j) {
        const int k = j - bushPoints;
        return k >= 0 && k < 41 ? holder->radii[k] : 0.0;
    };
    // Sizes no holder can have (an unchecked definition): the holder is left off and the build told.
    // An arc radius whose square overflows has no arc to divide.
    for (int j = 0; j < count; ++j)
        if (!std::isfinite(pts[j].x) || !std::isfinite(pts[j].z) || std::fabs(pts[j].x) >= 1e7 ||
            std::fabs(pts[j].z) >= 1e7 || pts[j].x < -1e-10 || !(std::fabs(radius(j)) < 1e7))
            return false;

    const double stretch = 1 / std::cos(kPi / b.n);
    double prevUp = -90;
    double prevX = 0, prevZ = L;
    for (int j = 0; j < count; ++j) {
        if (i > kLastRing) {
            b.full = true;
            break;
        }
        const double rj = radius(j);
        const double x = pts[j].x, z = L + pts[j].z;
        if (std::fabs(rj) > 1e-10) {
            const int end = ArcRings(b, i, prevX, prevZ, x, z, rj, 0, true);
            i = end + 1;
            prevUp = 0;
        } else {
            double up = 90;
            int16_t kind = 0;
            if (j + 1 < count) {
                const double dz = pts[j + 1].z - pts[j].z, dx = pts[j + 1].x - pts[j].x;
                up = Deg(std::atan2(dz, dx)) - 90;
                const double rn = radius(j + 1);
                if (std::fabs(rn) > 1e-10 && std::isfinite(rn)) {
                    Point next;
                    next.x = pts[j + 1].x;
                    next.z = L + pts[j + 1].z;
                    next.r = rn;
                    up = StartNormal(x, z, next);
                    kind = 20;
                }
            }
            // Lifted only off a ring level with it: a holder may step down again (a skirt round the
            // shank), and raising that onto the step above would leave it out of the holder.
            const double lifted = i > 0 && z == s->ringz[i - 1] ? z + 1e-5 : z;
            b.Ring(i, x * stretch + b.clearance, lifted, up, prevUp, kind);
            prevUp = up;
            ++i;
        }
        prevX = x;
        prevZ = z;
    }
    s->ringcount = i;
    return true;
}

} // namespace toolshape
