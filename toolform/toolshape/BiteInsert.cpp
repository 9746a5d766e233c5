// Turning inserts: the closed outline of the cutting insert for each insert letter.
#include <cmath>
#include <vector>

#include "toolform/toolshape/BiteBuild.h"

namespace bite {

// Turns an insert letter and its sizes into a linked list of line and arc elements held by the
// shape. BuildInsert picks a builder, which stores the rotation in the Build, sets shape fields
// such as trailAngle, and returns points in the insert's own coordinates. Emit then transforms
// those points, creates the elements through Form and stores the finished list. An element holds
// only its end point: it starts where its predecessor ends, and the first starts at the end of the
// last.
tagBiteForms* Build::Form(int16_t kind, double x, double z, double cx, double cz, uint16_t edgeClass,
                          double nose) const {
    tagBiteForms* e = qxlGetBiteFormListHeap();
    if (e == nullptr) return nullptr;
    e->kind = kind;
    e->end = qxpos{x, 0, z};
    e->centre = qxpos{cx, 0, cz};
    e->edgeClass = edgeClass;
    e->colour = shape->cutColour;
    e->aux[0] = shape->toolNumber;
    e->aux[1] = feed;
    e->aux[2] = speed;
    e->aux[3] = nose;
    return e;
}

namespace {

// One local insert element: kind, end point, centre, class, nose value, marker (1 cut end, 2 last).
struct Local {
    int16_t kind;
    double x, z, cx, cz;
    uint16_t cls;
    double nose;
    // PlaceBiteOutline uses the two marked elements to reorder the list when it mirrors the
    // insert. Mark 2 need not be the tail of the list: the blade without a groove puts it earlier.
    int mark;
};

constexpr int16_t L = kBiteLine;
constexpr int16_t A = kBiteArcCw;
constexpr uint16_t c = kBiteCutting;
constexpr uint16_t n = kBiteNonCutting;

// Must run after a builder has called SetRotation, which the nested calls in BuildInsert ensure.
// The centre goes through the same transform as the end point, so an arc keeps its radius; for
// lines the centre is only a filler.
long Emit(Build& b, const std::vector<Local>& pts) {
    Chain chain;
    tagBiteShape* s = b.shape;
    for (const Local& p : pts) {
        double x = p.x, z = p.z, cx = p.cx, cz = p.cz;
        b.TransformInsertPoint(x, z);
        b.TransformInsertPoint(cx, cz);
        tagBiteForms* e = b.Form(p.kind, x, z, cx, cz, p.cls, p.nose);
        if (e == nullptr) {
            // The chain is still local here, so it has to be released before leaving;
            // insertOutline is assigned only once all elements exist.
            qxlFreeBiteFormList(chain.head);
            return -1;
        }
        chain.Add(e);
        if (p.mark == 1) s->insertCutEnd = e;
        if (p.mark == 2) s->insertLast = e;
    }
    s->insertOutline = chain.head;
    return 0;
}

void SetRotation(Build& b, double degrees) {
    b.rotCos = std::cos(degrees * kDeg);
    b.rotSin = std::sin(degrees * kDeg);
}

// Square insert: h0 the side, h1 the nose radius.
std::vector<Local> BuildSquareInsert(Build& b, double a, bool centre) {
    tagBiteShape* s = b.shape;
    std::vector<Local> pts;
    // A zero, negative or tiny radius selects the sharp outline, so no arc of practically no
    // length is created.
    const double side = b.H(0), R = b.H(1) > 1e-10 ? b.H(1) : 0;
    // With a = 75 the square turns by -15 degrees and trailAngle becomes 15. A centre tool ignores
    // a and stands on its corner, 45 degrees to each side.
    SetRotation(b, centre ? -45 : a - 90);
    s->trailAngle = centre ? 45 : 90 - a;
    s->dims[1] = b.H(0);
    s->dims[2] = b.H(1);
    s->halfWidth = 0;
    // Sharp, the origin is the cutting corner; rounded, it is the centre of the nose arc. With
    // side 10 and R 1 the arc runs from (0, -1) to (1, 0), the edge goes on at x = 1 up to z = 9
    // and the back lies at x = -9, so the side stays 10.
    if (R == 0)
        pts = {{L, 0, 0, 0, 0, c, 0, 0},
               {L, 0, side, 0, 0, c, 0, 1},
               {L, -side, side, 0, 0, n, 0, 0},
               {L, -side, 0, 0, 0, n, 0, 2}};
    else
        pts = {{L, 0, -R, 0, 0, c, R, 0},
               {A, R, 0, 0, 0, c, R, 0},
               {L, R, side - R, 0, 0, c, R, 1},
               {L, R - side, side - R, 0, 0, n, 0, 0},
               {L, R - side, -R, 0, 0, n, 0, 2}};
    return pts;
}

// Triangular insert: h0 the inscribed-circle diameter, h1 the nose radius.
std::vector<Local> BuildTriangleInsert(Build& b, double a, bool centre) {
    tagBiteShape* s = b.shape;
    std::vector<Local> pts;
    // An equilateral triangle with inscribed diameter i has side i * sqrt(3) and height 1.5 * i.
    // For i = 10 that is d = 17.32 and a base 15 behind the tip.
    const double i = b.H(0), R = b.H(1) > 1e-10 ? b.H(1) : 0, d = i * std::sqrt(3.0);
    SetRotation(b, centre ? 0 : a - 60);
    s->trailAngle = 120 - a;
    s->dims[1] = i / 2;
    s->dims[2] = b.H(1);
    s->halfWidth = 0;
    b.insertWidth = d;
    // The half angle at the tip is 30 degrees, so the sharp tip would lie R / sin 30 = 2 * R ahead
    // of the arc centre. That is why the rounded base sits at 2 * R - 1.5 * i: -13 for i = 10 and
    // R = 1.
    if (R == 0)
        pts = {{L, 0, 0, 0, 0, c, 0, 0},
               {L, -1.5 * i, d / 2, 0, 0, c, 0, 1},
               {L, -1.5 * i, -d / 2, 0, 0, n, 0, 2}};
    else
        pts = {{L, R / 2, -R * std::sqrt(3.0) / 2, 0, 0, c, R, 0},
               {A, R / 2, R * std::sqrt(3.0) / 2, 0, 0, c, R, 0},
               {L, 2 * R - 1.5 * i, d / 2, 0, 0, c, R, 1},
               {L, 2 * R - 1.5 * i, -d / 2, 0, 0, n, 0, 2}};
    return pts;
}

// Rhombic insert: h0 the included angle, h1 the inscribed-circle diameter, h2 the nose radius.
std::vector<Local> BuildRhombicInsert(Build& b, double a, bool centre) {
    tagBiteShape* s = b.shape;
    std::vector<Local> pts;
    const double alpha = b.H(0), r = b.H(1) / 2, R = b.H(2) > 1e-10 ? b.H(2) : 0;
    const double half = alpha / 2 * kDeg;
    // Half the long and half the short diagonal, from the inscribed radius r. For alpha = 60 and r
    // = 5 they are l = 10 and w = 5.77. An alpha of 0 would divide by zero.
    const double l = r / std::sin(half), w = r / std::cos(half);
    SetRotation(b, centre ? 0 : a - 90 + alpha / 2);
    s->trailAngle = 180 - a - alpha;
    s->dims[1] = b.H(1) / 2;
    s->dims[2] = b.H(2);
    s->halfWidth = 0;
    if (R == 0) {
        pts = {{L, 0, 0, 0, 0, c, 0, 0},
               {L, -l, w, 0, 0, c, 0, 1},
               {L, -2 * l, 0, 0, 0, c, 0, 0},
               {L, -l, -w, 0, 0, n, 0, 2}};
    } else {
        // Distance from the nose arc centre to the sharp tip; adding it to each x keeps the flanks
        // where the sharp insert has them. With alpha = 60 and R = 1 it is 2, and the arc meets
        // the flanks at (0.5, -0.87) and (0.5, 0.87).
        const double sh = R / std::sin(half);
        pts = {{L, R * std::sin(half), -R * std::cos(half), 0, 0, c, R, 0},
               {A, R * std::sin(half), R * std::cos(half), 0, 0, c, R, 0},
               {L, sh - l, w, 0, 0, c, R, 1},
               {L, sh - 2 * l, 0, 0, 0, c, R, 0},
               {L, sh - l, -w, 0, 0, n, 0, 2}};
    }
    return pts;
}

// Blade: a groove blade (80002) takes h0 length, h1 width; other types h0 width, h1 length; h2 the
// nose radius.
std::vector<Local> BuildBladeInsert(Build& b, double a, bool /*centre*/) {
    tagBiteShape* s = b.shape;
    std::vector<Local> pts;
    const bool groove = s->biteType == 80002;
    const double w = groove ? b.H(1) : b.H(0), l = groove ? b.H(0) : b.H(1);
    double R = b.H(2) > 1e-10 ? b.H(2) : 0;
    // A nose radius of exactly half the width would make the front edge vanish.
    if (R == w / 2 && R > 0) R -= 0.001;
    SetRotation(b, a);
    s->trailAngle = 1;
    // Stores the adjusted radius, not the input, because PlaceBiteOutline shifts the outline by
    // dims[2] and must use the radius the arcs were built with.
    s->dims[2] = R;
    s->halfWidth = w / 2;
    b.insertWidth = w;
    // The groove blade rounds both front corners. The other blades round one front corner and,
    // with a radius, the rear corner on the same side, so their last arc has its own centre at x =
    // 2 * R - l.
    if (groove) {
        if (R == 0)
            pts = {{L, 0, 0, 0, 0, c, 0, 0},
                   {L, 0, w, 0, 0, c, 0, 0},
                   {L, -l, w, 0, 0, c, 0, 1},
                   {L, -l, 0, 0, 0, c, 0, 2}};
        else
            pts = {{L, 0, -R, 0, 0, c, R, 0},        {A, R, 0, 0, 0, c, R, 0},
                   {L, R, w - 2 * R, 0, 0, c, R, 0}, {A, 0, w - R, 0, w - 2 * R, c, R, 0},
                   {L, R - l, w - R, 0, 0, c, 0, 1}, {L, R - l, -R, 0, 0, c, 0, 2}};
    } else {
        if (R == 0)
            pts = {{L, 0, 0, 0, 0, c, 0, 0},
                   {L, 0, w, 0, 0, c, 0, 1},
                   {L, -l, w, 0, 0, c, 0, 2},
                   {L, -l, 0, 0, 0, c, 0, 0}};
        else
            pts = {{L, 0, -R, 0, 0, c, R, 0},    {A, R, 0, 0, 0, c, R, 0},
                   {L, R, w - R, 0, 0, c, R, 1}, {L, R - l, w - R, 0, 0, c, 0, 2},
                   {L, R - l, 0, 0, 0, c, 0, 0}, {A, 2 * R - l, -R, 2 * R - l, 0, c, 0, 0}};
    }
    return pts;
}

// Round insert: h0 the diameter.
std::vector<Local> BuildRoundInsert(Build& b, double /*a*/, bool /*centre*/) {
    tagBiteShape* s = b.shape;
    std::vector<Local> pts;
    const double R = b.H(0) / 2;
    // A circle looks the same at any angle, so the insert angle is ignored. The four quarter arcs
    // share the origin as centre and give the list end points that can be marked.
    SetRotation(b, 0);
    s->trailAngle = 1;
    s->dims[2] = R;
    s->halfWidth = R;
    pts = {{A, 0, -R, 0, 0, c, R, 0},
           {A, R, 0, 0, 0, c, R, 0},
           {A, 0, R, 0, 0, c, R, 1},
           {A, -R, 0, 0, 0, c, R, 2}};
    return pts;
}

} // namespace

// An unknown letter returns 0 and leaves insertOutline untouched, so the caller has to reject bad
// letters itself, as FormBiteOutline does.
long BuildInsert(Build& b) {
    tagBiteShape* s = b.shape;
    const bool centre = s->hand == kCentre;
    // Types that set no insert angle leave -1 in its slot: it means no angle, not a turn of -1 degree.
    const double a = s->dims[0] == -1 ? 0 : s->dims[0];
    switch (s->insertShape) {
    case 'S':
        return Emit(b, BuildSquareInsert(b, a, centre));
    case 'T':
        return Emit(b, BuildTriangleInsert(b, a, centre));
    case 'Q':
        return Emit(b, BuildRhombicInsert(b, a, centre));
    case 'L':
        return Emit(b, BuildBladeInsert(b, a, centre));
    case 'R':
        return Emit(b, BuildRoundInsert(b, a, centre));
    default:
        return 0;
    }
}

} // namespace bite
