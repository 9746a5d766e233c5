// Axis-aligned boxes and the min/max accumulator that collects the box of a stream of points.
#include "cutsolid/slgeometry.h"

#include "cutsolid/geometry/sortfour.h"

#include <algorithm>
#include <utility>

namespace {

// One accumulator per thread: worker threads that collect boxes cannot disturb each other, and the
// sequence init / collect / read keeps its single-threaded meaning.
struct MinMaxAccumulator {
    bool first = false;
    double margin = 0.0;
    double min[3] = {0.0, 0.0, 0.0};
    double max[3] = {0.0, 0.0, 0.0};
};

thread_local MinMaxAccumulator acc;

void collect(const double* p, int axes) {
    if (acc.first) {
        for (int i = 0; i < axes; ++i)
            acc.min[i] = acc.max[i] = p[i];
        acc.first = false;
        return;
    }
    for (int i = 0; i < axes; ++i) {
        if (p[i] < acc.min[i])
            acc.min[i] = p[i];
        else if (p[i] > acc.max[i])
            acc.max[i] = p[i];
    }
}

} // namespace

void SortFourDoubles(double v[4]) {
    for (int i = 0; i < 3; ++i)
        for (int j = 3; j > i; --j)
            if (v[j - 1] > v[j]) std::swap(v[j - 1], v[j]);
}

void slInitMinMaxD() {
    acc.first = true;
}

void slCompPoint3DMinMaxD(qxpos p) {
    const double v[3] = {p.x, p.y, p.z};
    collect(v, 3);
}

void slCompPoint2DMinMaxD(double x, double y) {
    const double v[2] = {x, y};
    collect(v, 2);
}

void slGet3DMinMaxD(tagMinMax3* out) {
    const double m = acc.margin;
    *out = {acc.min[0] - m, acc.min[1] - m, acc.min[2] - m, acc.max[0] + m, acc.max[1] + m, acc.max[2] + m};
}

void slGet2DMinMaxD(tagMinMax2* out) {
    const double m = acc.margin;
    *out = {acc.min[0] - m, acc.min[1] - m, acc.max[0] + m, acc.max[1] + m};
}

void slSetMarginMinMaxD(double margin) {
    acc.margin = margin;
}

double slGetMarginMinMaxD() {
    return acc.margin;
}

int slIsIn3DMinMaxD(qxpos p, const tagMinMax3* b) {
    return b->xmin <= p.x && p.x <= b->xmax && b->ymin <= p.y && p.y <= b->ymax && b->zmin <= p.z &&
           p.z <= b->zmax;
}

int slIsIn2DMinMaxD(double x, double y, const tagMinMax2* b) {
    return b->xmin <= x && x <= b->xmax && b->ymin <= y && y <= b->ymax;
}

int slIsCross3DMinMaxD(const tagMinMax3* a, const tagMinMax3* b) {
    return !(a->xmin > b->xmax || b->xmin > a->xmax || a->ymin > b->ymax || b->ymin > a->ymax ||
             a->zmin > b->zmax || b->zmin > a->zmax);
}

long slIsCross2DMinMaxD(const tagMinMax2* a, const tagMinMax2* b) {
    return !(a->xmin > b->xmax || b->xmin > a->xmax || a->ymin > b->ymax || b->ymin > a->ymax);
}

int slGetCross3DMinMaxD(tagMinMax3* out, const tagMinMax3* a, const tagMinMax3* b) {
    if (!slIsCross3DMinMaxD(a, b)) return 0;
    double x[4] = {a->xmin, a->xmax, b->xmin, b->xmax};
    double y[4] = {a->ymin, a->ymax, b->ymin, b->ymax};
    double z[4] = {a->zmin, a->zmax, b->zmin, b->zmax};
    SortFourDoubles(x);
    SortFourDoubles(y);
    SortFourDoubles(z);
    *out = {x[1], y[1], z[1], x[2], y[2], z[2]};
    return 1;
}

void slRotate3DMinMaxD(tagMinMax3* b, const tagSLm4x4s* m) {
    const double big = 1.7976931348623157e308;
    tagMinMax3 r = {big, big, big, -big, -big, -big};
    for (int corner = 0; corner < 8; ++corner) {
        const qxpos p = {corner & 1 ? b->xmax : b->xmin, corner & 2 ? b->ymax : b->ymin,
                         corner & 4 ? b->zmax : b->zmin};
        const qxpos q = slMultiM4x4(p, m);
        r.xmin = std::min(r.xmin, q.x);
        r.ymin = std::min(r.ymin, q.y);
        r.zmin = std::min(r.zmin, q.z);
        r.xmax = std::max(r.xmax, q.x);
        r.ymax = std::max(r.ymax, q.y);
        r.zmax = std::max(r.zmax, q.z);
    }
    *b = r;
}

void slTranslate3DMinMaxD(tagMinMax3* b, qxpos v) {
    b->xmin += v.x;
    b->ymin += v.y;
    b->zmin += v.z;
    b->xmax += v.x;
    b->ymax += v.y;
    b->zmax += v.z;
}

void slStretch3DMinMaxD(tagMinMax3* b, qxpos v) {
    (v.x >= 0 ? b->xmax : b->xmin) += v.x;
    (v.y >= 0 ? b->ymax : b->ymin) += v.y;
    (v.z >= 0 ? b->zmax : b->zmin) += v.z;
}
