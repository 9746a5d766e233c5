// Extents of a revolved solid's profile, taken over the elements' start points: in a closed profile
// every end point is the next element's start.

#include <algorithm>

#include "cutsolid/slrevolved.h"

void slGetRvlMinMax(const tagRvls* rvl, double* zMin, double* zMax, double* xMin, double* xMax) {
    double lz = 0, hz = 0, lx = 0, hx = 0;
    if (rvl != nullptr && rvl->forms != nullptr) {
        lz = hz = rvl->forms->start.z;
        lx = hx = rvl->forms->start.x;
        for (const tagRvlForms* f = rvl->forms->next; f != nullptr; f = f->next) {
            lz = std::min(lz, f->start.z);
            hz = std::max(hz, f->start.z);
            lx = std::min(lx, f->start.x);
            hx = std::max(hx, f->start.x);
        }
    }
    if (zMin != nullptr) *zMin = lz;
    if (zMax != nullptr) *zMax = hz;
    if (xMin != nullptr) *xMin = lx;
    if (xMax != nullptr) *xMax = hx;
}

void slGetRvlMinMaxX(const tagRvls* rvl, double* xMin, double* xMax) {
    slGetRvlMinMax(rvl, nullptr, nullptr, xMin, xMax);
}
