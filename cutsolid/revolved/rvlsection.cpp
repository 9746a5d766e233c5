// Section setting of a revolved solid: the clip plane through a point across one axis and the cap
// rectangle that closes the cut, sized from the profile.
#include <algorithm>
#include <cstdlib>

#include "cutsolid/slrevolved.h"

void slSetRvlSection(tagRvls* rvl, long kind, qxpos p, long side, int32_t colour) {
    if (rvl == nullptr) return;
    if (rvl->section == nullptr) {
        // Freed with std::free when the solid goes.
        rvl->section = static_cast<tagRvlSection*>(std::calloc(1, sizeof(tagRvlSection)));
        if (rvl->section == nullptr) return;
    }
    tagRvlSection& s = *rvl->section;
    s.color = colour;
    double x = 0, zMin = 0, zMax = 0;
    bool first = true;
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next) {
        x = first ? f->start.x : std::max(x, f->start.x);
        zMin = first ? f->start.z : std::min(zMin, f->start.z);
        zMax = first ? f->start.z : std::max(zMax, f->start.z);
        first = false;
    }
    x *= 2;
    const double sign = side != 0 ? 1.0 : -1.0;
    if (kind == RVL_SECTION_X) {
        s = {{sign, 0, 0, -sign * p.x},
             {{p.x, -x, zMin}, {p.x, -x, zMax}, {p.x, x, zMax}, {p.x, x, zMin}},
             colour};
    } else if (kind == RVL_SECTION_Y) {
        s = {{0, sign, 0, -sign * p.y},
             {{-x, p.y, zMin}, {-x, p.y, zMax}, {x, p.y, zMax}, {x, p.y, zMin}},
             colour};
    } else {
        s = {{0, 0, sign, -sign * p.z}, {{-x, -x, p.z}, {-x, x, p.z}, {x, x, p.z}, {x, -x, p.z}}, colour};
    }
}

void slClearRvlSection(tagRvls* rvl) {
    if (rvl == nullptr || rvl->section == nullptr) return;
    std::free(rvl->section);
    rvl->section = nullptr;
}
