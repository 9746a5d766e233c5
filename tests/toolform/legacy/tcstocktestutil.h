// Profiles and solids of the turning-centre stock tests.
#pragma once

#include <cmath>
#include <vector>

#include "cutsolid/slbrep.h"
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
