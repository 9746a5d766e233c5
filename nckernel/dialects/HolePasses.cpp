/*
 * Collects the tool moves that run through one picked hole and measures how that hole's feature
 * direction lies to the main axes. One shared HolePassPick holds the hole, its axis line and the
 * current tool state. RecordHolePass tests each move against that state and appends a match to the
 * hole's list, which the PickedHole destructor frees.
 */
#include "nckernel/dialects/HolePasses.h"

#include <cmath>
#include <new>

PickedHole::~PickedHole() {
    while (passes) {
        HolePass* next = passes->next;
        delete passes;
        passes = next;
    }
}

HolePassPick& GetHolePassPick() {
    static HolePassPick state;
    return state;
}

namespace {

constexpr double kSameDirection = 1e-10;

bool Matches(const double a[3], const double b[3]) {
    // The negated comparison makes a NaN component count as a mismatch.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a[i] - b[i]) < kSameDirection)) return false;
    return true;
}

int32_t ToolNumberOf(double v) {
    // Casting a double beyond the int32_t range is undefined, so such values give 0; 12.7 gives
    // 12.
    return std::isfinite(v) && std::fabs(v) < 2147483647.0 ? static_cast<int32_t>(v) : 0;
}

} // namespace

void RecordHolePass(const double from[3], const double to[3]) {
    HolePassPick& s = GetHolePassPick();
    PickedHole* hole = s.PickedHoleRecord;
    if (hole == nullptr) return;
    if (!gF3_check_v_on_line(from[0], from[1], from[2], s.PickedHoleAxisLine)) return;
    if (!gF3_check_v_on_line(to[0], to[1], to[2], s.PickedHoleAxisLine)) return;
    double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    // A move that stays where it is runs along no axis; it would match a hole picked on a point.
    if (gF3_length_vec(d[0], d[1], d[2]) == 0.0) return;
    gF3unit_vec(&d[0], &d[1], &d[2]);
    const HolePickTool& t = s.tool;
    double r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = -t.m[i][2] + t.m[i][3];
    // Signs count here: a move back along the same axis is not noted.
    if (!Matches(d, hole->axis) || !Matches(r, hole->toolReference)) return;
    HolePass* pass = new (std::nothrow) HolePass{};
    if (pass == nullptr) return;
    pass->toolNumber = ToolNumberOf(t.toolNumber);
    pass->value1 = t.value1;
    pass->value2 = t.value2;
    pass->textPosition = t.textPosition;
    pass->previousTextPosition = t.previousTextPosition;
    // Appending at the tail keeps the passes in recording order.
    HolePass** tail = &hole->passes;
    while (*tail)
        tail = &(*tail)->next;
    *tail = pass;
}

void ComputeHoleAxisAngles(PickedHole* hole) {
    static const double kAxes[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    double* out[3] = {&hole->angleZ, &hole->angleX, &hole->angleY};
    const double* f = hole->featureDirection;
    for (int i = 0; i < 3; ++i) {
        double c = gF3_cosangle_vec1vec2(f[0], f[1], f[2], kAxes[i][0], kAxes[i][1], kAxes[i][2]);
        if (std::isnan(c)) c = 1.0;
        // Rounding can push the cosine just past 1, where acos would return NaN.
        c = std::fmin(1.0, std::fmax(-1.0, c));
        double a = std::acos(c) / 0.017453292519943295;
        if (std::fabs(a - 180.0) < 1e-4) a = 180.0;
        *out[i] = a;
    }
}
