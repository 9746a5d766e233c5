// Point accumulators: the box of a stream of 3-D points, and a 2-D box with a margin and its predicates.
#include "cutsolid/slgeometry.h"

#include "cutsolid/geometry/sortfour.h"
#include "cutsolid/geometry/zeroalloc.h"

#include <cstdlib>

namespace {

// The largest finite double. A box starting with its minimum at +kBig and its maximum at -kBig is
// inside out, so the first finite point sets both sides.
constexpr double kBig = 1.7976931348623157e308;

// Per thread, so that collections on worker threads do not mix.
thread_local fpos3x2 points = {kBig, kBig, kBig, -kBig, -kBig, -kBig};

struct Box2Accumulator {
    SL2dminmaxDbl box{0, 0, 0, 0};
    // Raised by slInitMinMaxDbl. Without that call the first point widens the zero box, and the
    // result includes the origin.
    bool first = false;
    double margin = 0.0;
};
// Box, flag and margin belong to the calling thread; a margin set on one thread has no effect on
// another.
thread_local Box2Accumulator box2;

// The tests are separate and not else-branches because the first point must lower the minimum and
// raise the maximum at once. A NaN coordinate fails both and changes nothing.
void widen(fpos3x2& b, qxpos p) {
    if (p.x < b.xmin) b.xmin = p.x;
    if (p.x > b.xmax) b.xmax = p.x;
    if (p.y < b.ymin) b.ymin = p.y;
    if (p.y > b.ymax) b.ymax = p.y;
    if (p.z < b.zmin) b.zmin = p.z;
    if (p.z > b.zmax) b.zmax = p.z;
}

// Strict comparisons: boxes that merely touch, such as 0..1 and 1..2, are not apart.
bool apart(const SL2dminmaxDbl& a, const SL2dminmaxDbl& b) {
    return a.xmin > b.xmax || a.xmax < b.xmin || a.ymin > b.ymax || a.ymax < b.ymin;
}

} // namespace

void slInitMinMaxPoint() {
    slInitMinMaxPointExt2(&points);
}
void slCompMinMaxPoint(qxpos p) {
    widen(points, p);
}
qxpos slGetMinPoint() {
    return {points.xmin, points.ymin, points.zmin};
}
qxpos slGetMaxPoint() {
    return {points.xmax, points.ymax, points.zmax};
}

void slInitMinMaxPointExt2(fpos3x2* b) {
    if (b) *b = {kBig, kBig, kBig, -kBig, -kBig, -kBig};
}

void slCompMinMaxPointExt(fpos3x2* b, qxpos p) {
    if (b) widen(*b, p);
}

SL2dminmaxDbl* slCreate2DMinMaxDbl() {
    return cutsolid::AllocZeroed<SL2dminmaxDbl>();
}

SL2dminmaxDbl* slDestroy2DMinMaxDbl(SL2dminmaxDbl* b) {
    std::free(b);
    return nullptr;
}

int slSetMarginMinMaxDbl(double margin) {
    if (margin < 0) return -1;
    box2.margin = margin;
    return 0;
}

int slGetMarginMinMaxDbl(double* margin) {
    if (!margin) return -1;
    *margin = box2.margin;
    return 0;
}

int slInitMinMaxDbl() {
    // The old bounds stay in place until the next point overwrites them, so a read before that
    // point still returns the former box.
    box2.first = true;
    return 0;
}

int slCompPoint2DMinMaxDbl(double x, double y) {
    SL2dminmaxDbl& b = box2.box;
    if (box2.first) {
        b = {x, x, y, y};
        box2.first = false;
        return 0;
    }
    if (x < b.xmin) b.xmin = x;
    if (x > b.xmax) b.xmax = x;
    if (y < b.ymin) b.ymin = y;
    if (y > b.ymax) b.ymax = y;
    return 0;
}

int slGet2DMinMaxDbl(SL2dminmaxDbl* out) {
    if (!out) return -1;
    const SL2dminmaxDbl& b = box2.box;
    // The margin is applied on reading and never stored in the box: 2..5 with margin 1 reads as
    // 1..6 however often it is asked, and a later margin affects the next read.
    const double m = box2.margin;
    *out = {b.xmin - m, b.xmax + m, b.ymin - m, b.ymax + m};
    return 0;
}

int slIsCross2DMinMaxDbl(const SL2dminmaxDbl* a, const SL2dminmaxDbl* b) {
    if (!a || !b) return -1;
    return apart(*a, *b) ? 0 : 1;
}

int slIsIn2DMinMaxDbl(double x, double y, const SL2dminmaxDbl* b) {
    // A null box gives 0, the same answer as a point outside; points on the border count as
    // inside.
    if (!b) return 0;
    return b->xmin <= x && x <= b->xmax && b->ymin <= y && y <= b->ymax ? 1 : 0;
}

int slStretch2DMinMaxDbl(SL2dminmaxDbl* b, double dx, double dy) {
    // Only the side facing the move shifts, so the box never shrinks: dx = 3 raises xmax by 3, dx
    // = -2 lowers xmin by 2.
    if (!b) return -1;
    (dx >= 0 ? b->xmax : b->xmin) += dx;
    (dy >= 0 ? b->ymax : b->ymin) += dy;
    return 0;
}

int slGetCross2DMinMaxDbl(SL2dminmaxDbl* out, const SL2dminmaxDbl* a, const SL2dminmaxDbl* b) {
    if (!out || !a || !b) return -1;
    // Must come before the sort: for 0..1 and 4..5 the two middle values would be 1..4, the gap
    // between them. The output is left untouched here.
    if (apart(*a, *b)) return 0;
    double x[4] = {a->xmin, a->xmax, b->xmin, b->xmax};
    double y[4] = {a->ymin, a->ymax, b->ymin, b->ymax};
    SortFourDoubles(x);
    SortFourDoubles(y);
    *out = {x[1], x[2], y[1], y[2]};
    return 1;
}
