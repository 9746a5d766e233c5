// Profiles and solids of the turning-centre stock tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "toolform/qxltcstock.h"

namespace tcstocktest {

struct Pt {
    double x, z;
};

// A profile of line elements through the points (closed back to the first), marking the elements
// whose index is listed, with outward normals of the (x, z) polygon walked counter-clockwise.
inline tagRvls* Profile(const std::vector<Pt>& pts, const std::vector<int>& marked = {}) {
    tagRvls* r = slCreateRvl();
    tagRvlForms** tail = &r->forms;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Pt a = pts[i], b = pts[(i + 1) % pts.size()];
        tagRvlForms* f = slGetRvlFormHeap();
        f->next = nullptr;
        f->start = {a.x, 0, a.z};
        f->end = {b.x, 0, b.z};
        const double len = std::hypot(b.x - a.x, b.z - a.z);
        f->startNormal = f->endNormal = {(b.z - a.z) / len, 0, -(b.x - a.x) / len};
        f->kind = 101;
        for (int m : marked)
            if (m == static_cast<int>(i)) f->aux.value[kTCStockUpdateMark] = 1.0;
        *tail = f;
        tail = &f->next;
    }
    return r;
}

// The box [lo, hi] as a B-rep, two outward triangles a face.
inline tagBreps* BoxBrep(const qxpos& lo, const qxpos& hi) {
    const qxpos p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    SLfacet* mesh = slCreateFacet();
    for (const auto& q : quads)
        for (int t = 0; t < 2; ++t) {
            qxpos v[3] = {p[q[0]], p[q[1 + t]], p[q[2 + t]]};
            const qxpos u{v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z};
            const qxpos w{v[2].x - v[0].x, v[2].y - v[0].y, v[2].z - v[0].z};
            qxpos n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
            const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            n = {n.x / l, n.y / l, n.z / l};
            EXPECT_EQ(slAddFacet(mesh, v, &n, 3, 3, 0), 0);
        }
    tagBreps* b = slCreateBrep();
    EXPECT_EQ(slCnvFacetToBrep(b, mesh), 0);
    slDestroyFacet(mesh);
    return b;
}

// Signed volume of a B-rep by the divergence theorem.
inline double BrepVolume(const tagBreps* b) {
    double v = 0;
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const tagBrepFacets& f = b->ftbl[k];
        const qxpos a = b->vtbl[f.vrtx[0]].pos, c = b->vtbl[f.vrtx[1]].pos, d = b->vtbl[f.vrtx[2]].pos;
        v += a.x * (c.y * d.z - c.z * d.y) - a.y * (c.x * d.z - c.z * d.x) + a.z * (c.x * d.y - c.y * d.x);
    }
    return v / 6;
}

} // namespace tcstocktest
