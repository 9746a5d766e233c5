// Crossings of a straight segment with the primitives of a 2-D area.
#include "cutsolid/slgeometry.h"

#include "cutsolid/slsolver.h"

#include <cmath>

namespace {

struct Hit {
    tagfposuv p;
    tagPrimList* prim;
};

double dist2(tagfposuv a, double x, double y) {
    return (a.u - x) * (a.u - x) + (a.v - y) * (a.v - y);
}

} // namespace

long slGetCrossPos(tagArea* area, tagfposuv p1, tagfposuv p2, tagfposuv* positions,
                   tagPrimList** primitives) {
    if (!area) return 0;
    const gF2entity cut = gF2lseg_p1p2(p1.u, p1.v, p2.u, p2.v);
    Hit hits[SL_AREA_MAX_CROSS];
    long count = 0;
    auto add = [&](double x, double y, tagPrimList* prim) {
        if (count < SL_AREA_MAX_CROSS) hits[count++] = {{x, y}, prim}; // further points are ignored
    };

    tagPrimList* n = area->head;
    if (n && (area->attr & 1)) {
        if (n == area->last)
            n = nullptr; // the range ends at the skipped head
        else
            n = n->next;
    }
    for (; n; n = n->next) {
        gF2solution s{};
        bool solved = true;
        if (n->kind == 103 || n->kind == 102) {
            const gF2entity arc = gF2arc_c0p1p2(n->center.u, n->center.v, n->start.u, n->start.v, n->end.u,
                                                n->end.v, n->kind == 102 ? 1 : 0);
            s = gF2sol_cxl(arc, cut);
        } else if (n->kind == 101 || n->kind == 105) {
            s = gF2sol_lxl(gF2lseg_p1p2(n->start.u, n->start.v, n->end.u, n->end.v), cut);
        } else {
            solved = false;
        }
        if (solved && s.count == 1) {
            add(s.x[0], s.y[0], n);
        } else if (solved && s.count == 2) {
            const int near = dist2(p1, s.x[1], s.y[1]) < dist2(p1, s.x[0], s.y[0]) ? 1 : 0;
            add(s.x[near], s.y[near], n);
            add(s.x[1 - near], s.y[1 - near], n);
        }
        if (n == area->last) break;
    }

    if (!positions || count == 0) return count;
    long written = 0;
    for (long i = 0; i < count; ++i) {
        // A point within 0.001 of the last written one (a joint of two primitives) replaces it.
        const long at =
            written > 0 && slPositionCompare(hits[i].p, positions[written - 1]) ? written - 1 : written++;
        positions[at] = hits[i].p;
        if (primitives) primitives[at] = hits[i].prim;
    }
    return written;
}
