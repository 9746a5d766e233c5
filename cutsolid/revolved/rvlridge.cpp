// Ridge of a set of profile elements: the outer envelope traced along the elements themselves, taking at
// every crossing the branch that turns furthest to the left (an outside walk of the arrangement).
#include "cutsolid/slrevolved.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "cutsolid/revolved/rvlgeom2.h"

namespace {

using cutsolid::revolved::P2;
using cutsolid::revolved::Seg2;

constexpr double kPi = 3.141592653589793;
// A left turn above this limit counts as doubling back, so Turn replaces it with kBackTurn.
constexpr double kBackLimit = 2.8797932657906435; // 165 degrees
constexpr double kBackTurn = -3.12413936106985;   // -179 degrees

// Measured from +z towards +x, so a positive difference between two angles is a left turn.
double Angle(P2 d) {
    return std::atan2(d.x, d.z);
}

// Brings an angle into (-pi, pi]: 270 degrees becomes -90, and -180 becomes +180.
double Wrap(double a) {
    while (a > kPi)
        a -= 2 * kPi;
    while (a <= -kPi)
        a += 2 * kPi;
    return a;
}

bool Near(P2 a, P2 b, double r) {
    const double dz = a.z - b.z, dx = a.x - b.x;
    return std::fabs(dz) < r && std::fabs(dx) < r && dz * dz + dx * dx < r * r;
}

struct Hit {
    P2 p;
    double d2;
    // Squared distance shared by hits at nearly the same place; the first hit found there sets it.
    double group;
    // Stays 0 until Ridge knows the heading of the current edge.
    double turn;
    int edge;
};

// Turn from heading theta0 to dir. A 170 degree left turn becomes -179, so it loses to a right
// turn of 90 instead of winning as the leftmost branch.
double Turn(P2 dir, double theta0) {
    double tau = Wrap(Angle(dir) - theta0);
    if (tau > kBackLimit) tau = kBackTurn;
    return tau;
}

struct Walk {
    const std::vector<Seg2>& edges;
    double tol;
    tagRvlForms* head = nullptr;
    tagRvlForms* last = nullptr;

    // Crossings of the current edge with every other edge, grouped by distance from its start.
    std::vector<Hit> Crossings(const Seg2& c, int self) const {
        std::vector<Hit> hits;
        const double near = 10 * tol;
        for (int j = 0; j < static_cast<int>(edges.size()); ++j) {
            const Seg2& e = edges[j];
            if (j == self || e.Length() <= 0) continue;
            if (!c.box.Overlaps(e.box, near)) continue;
            double us[2];
            const int n = cutsolid::revolved::CrossParams(c, e, 1e-10 + tol * 1e-3, us);
            for (int k = 0; k < n; ++k) {
                const P2 p = c.At(us[k]);
                // A hit at the start of c is where the walk has just come from, and one at the end
                // of e leaves nothing of e to follow.
                if (Near(p, c.a, near) || Near(p, e.b, near)) continue;
                Hit h{p, (p.z - c.a.z) * (p.z - c.a.z) + (p.x - c.a.x) * (p.x - c.a.x), 0, 0, j};
                h.group = h.d2;
                auto pos = hits.begin();
                while (pos != hits.end() && pos->group < h.d2 - tol)
                    ++pos;
                // Copying the neighbour's group value makes members compare equal later: with tol
                // 0.001, d2 of 4.0005 joins a group at 4.0 and takes 4.0.
                if (pos != hits.end() && std::fabs(pos->group - h.d2) <= tol) h.group = pos->group;
                hits.insert(pos, h);
            }
        }
        return hits;
    }

    // Returns false only when no element can be allocated; a point already reached adds nothing
    // and still succeeds.
    bool Append(const Seg2& c, P2 to) {
        if (last != nullptr && Near({last->end.z, last->end.x}, to, tol)) return true;
        tagRvlForms* e = slGetRvlFormHeap();
        if (e == nullptr) return false;
        *e = *c.src;
        // The copy carries the source's link, which must not lead the new chain into the input.
        e->next = nullptr;
        e->start = {c.a.x, 0.0, c.a.z};
        e->end = {to.x, 0.0, to.z};
        (last != nullptr ? last->next : head) = e;
        last = e;
        return true;
    }
};

// Reads elements as an array of count entries and does not follow their next links. The returned
// chain is newly allocated and belongs to the caller.
tagRvlForms* Ridge(tagRvlForms* elements, long count, long* status, double tol) {
    std::vector<Seg2> edges;
    edges.reserve(count);
    for (long i = 0; i < count; ++i)
        edges.push_back(Seg2::Of(&elements[i], 0));
    // Start at the highest start point, on the edge leaving it closest to +z while turning downward.
    int startEdge = 0;
    for (int i = 1; i < static_cast<int>(edges.size()); ++i)
        if (edges[i].a.x > edges[startEdge].a.x) startEdge = i;
    const double top = edges[startEdge].a.x;
    double best = -1e300;
    for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
        if (std::fabs(edges[i].a.x - top) > 1e-10 || edges[i].Length() <= 0) continue;
        double a = Angle(edges[i].d);
        if (std::fabs(a) < 1e-10) a = 0;
        // Angles move into (-360, 0] degrees and those at or below -180 drop out. Of -30, -90 and
        // +10, the last becomes -350 and is rejected, and -30 wins.
        if (a > 0) a -= 2 * kPi;
        if (a > -kPi && a > best) {
            best = a;
            startEdge = i;
        }
    }
    const P2 r0 = edges[startEdge].a;
    Walk w{edges, tol};
    Seg2 c = edges[startEdge];
    int current = startEdge;
    long steps = 0;
    // Frees the partial chain, so a failed walk returns null with only the code in status.
    auto fail = [&](long code) {
        if (w.head != nullptr) slFreeRvlForm(w.head);
        *status = code;
        return static_cast<tagRvlForms*>(nullptr);
    };
    for (;;) {
        const std::vector<Hit> hits = w.Crossings(c, current);
        if (hits.empty()) return fail(-105);
        const double theta0 = Angle(c.d);
        const Hit* chosen = nullptr;
        bool closes = false;
        const Hit* groupBest = nullptr;
        for (size_t i = 0; i < hits.size() && chosen == nullptr; ++i) {
            const Hit& h = hits[i];
            // Closing takes precedence over any branch in the same group, but an earlier group
            // that turns left has already ended the search.
            if (h.edge == startEdge && Near(h.p, r0, tol)) {
                chosen = &h;
                closes = true;
                break;
            }
            const double tau = Turn(edges[h.edge].d, theta0);
            const_cast<Hit&>(h).turn = tau;
            if (groupBest == nullptr || tau > groupBest->turn) groupBest = &h;
            const bool groupEnds =
                i + 1 == hits.size() || std::fabs(hits[i + 1].group - h.group) >= tol * 0.001;
            if (!groupEnds) continue;
            // A group is decided only once all its hits are ranked. Crossings that merely go
            // straight on or turn right are passed over, unless c ends there and the walk must
            // leave it.
            if (Near(h.p, c.b, tol) || groupBest->turn >= tol) chosen = groupBest;
            groupBest = nullptr;
        }
        if (chosen == nullptr) return fail(-106);
        // Using r0 itself makes the last end match the first start exactly.
        P2 s = closes ? r0 : chosen->p;
        int nextEdge = chosen->edge;
        if (!closes) {
            // Another edge through the chosen point may turn further left.
            double bestTurn = chosen->turn;
            const double box = 10 * tol;
            for (int j = 0; j < static_cast<int>(edges.size()); ++j) {
                const Seg2& e = edges[j];
                if (Near(e.b, s, box) || e.Distance(s) > box * 1.4142135623730951) continue;
                // The direction runs from s to the edge's end, since only that remainder would be
                // walked.
                const double tau = Turn({e.b.z - s.z, e.b.x - s.x}, theta0);
                if (tau > bestTurn) {
                    bestTurn = tau;
                    nextEdge = j;
                }
            }
        }
        // Stops a walk that circles without meeting r0: with 4 elements, the 20th step fails.
        if (++steps >= 5 * count) return fail(-107);
        if (!w.Append(c, s)) return fail(-6);
        if (closes) break;
        // The next edge is cut to begin at s but keeps its source, which Append copies from.
        c = Seg2::Make(s, edges[nextEdge].b, edges[nextEdge].src);
        current = nextEdge;
        // The walk can also return to r0 by a crossing with an edge other than the start edge.
        if (Near(c.a, r0, tol)) break;
    }
    *status = steps;
    return w.head;
}

} // namespace

tagRvlForms* slGetRidge(tagRvlForms* elements, long count, long* status, double tolerance) {
    long dummy = 0;
    if (status == nullptr) status = &dummy;
    if (elements == nullptr || count <= 0) {
        *status = -105;
        return nullptr;
    }
    // A NaN tolerance fails the comparison too and becomes 1e-10.
    const double tol = tolerance >= 1e-10 ? tolerance : 1e-10;
    // The vectors report lack of memory by throwing, which is turned into the same -6 as a failed
    // Append.
    try {
        return Ridge(elements, count, status, tol);
    } catch (const std::bad_alloc&) {
        *status = -6;
        return nullptr;
    }
}
