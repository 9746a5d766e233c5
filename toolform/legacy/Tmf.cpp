// Tool motion frames: one move cut into timed pieces for the frame-based cuts.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slsolver.h"
#include "toolform/qxltmf.h"

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTenthDegree = 0.0017453292519943296;

// The divider's piece routine carries no user pointer: the block being filled and the five-axis steps
// are kept per thread.
struct BuildState {
    // Set only while a divider runs; NextFrame hands out no slot when it is null.
    tagTmfcb* block = nullptr;
    // Degrees per frame, set by qxlBuildTmfs5 before it divides the move and read only by
    // AppendTmf5Frame.
    double stepA = 0, stepB = 0, stepC = 0;
};
thread_local BuildState tBuild;

tagSLm4x4s Identity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

bool IsArc(long flags) {
    return (flags & (kTmfClockwise | kTmfCounterClockwise)) != 0;
}

// Clockwise wins when both direction flags are set, which agrees with the test in ArcLength.
int32_t ArcKind(long flags) {
    if ((flags & kTmfClockwise) != 0) return RVL_ARC_CW;
    if ((flags & kTmfCounterClockwise) != 0) return RVL_ARC_CCW;
    return RVL_LINE;
}

// Arc length in the pair (u, v) of each point, with its sweep in degrees and radius. Coincident ends are a
// full turn, as the dividers take them.
double ArcLength(long flags, double cu, double cv, double su, double sv, double eu, double ev,
                 double* sweepDeg, double* radius) {
    const gF2entity arc = gF2arc_c0p1p2(cu, cv, su, sv, eu, ev, (flags & kTmfClockwise) != 0 ? 1 : 0);
    double r = arc.r;
    double sweep = std::fabs(arc.sweep);
    // With equal ends the sweep is set outright: centre (0,0) and both ends at (5,0) give radius
    // 5, 360 degrees and a length of about 31.4.
    if (std::fabs(eu - su) < 1e-10 && std::fabs(ev - sv) < 1e-10) {
        r = std::hypot(su - cu, sv - cv);
        sweep = kTwoPi;
    }
    // A degenerate arc becomes one of zero length, which then takes no time.
    if (!std::isfinite(sweep) || !std::isfinite(r)) sweep = 0, r = 0;
    *sweepDeg = sweep / kDeg;
    *radius = r;
    return sweep * r;
}

// The time is in minutes, as TimeFrames multiplies it by 60. Length 100 at feed 200 takes 0.5, and
// an override of 0.5 doubles that to 1. An override under 0.01 is ignored rather than stopping the
// move.
double MotionTime(tagTmfcb* b, double length, double feed, double override) {
    // No feed (or not a number) gives a move without time.
    double t = feed > 0 && std::isfinite(feed) && std::isfinite(length) ? length / feed : 0.0;
    b->motion_time = t;
    if (override >= 0.01 && std::isfinite(override)) t /= override;
    b->motion_time = t;
    return t;
}

// A rate out of range is replaced, not clipped: 60 becomes 12, not 30.
double ClampRate(double rate) {
    return rate < 1 || rate > 30 || !std::isfinite(rate) ? 12.0 : rate;
}

// Rounds to the nearest whole frame: 0.05 minutes at rate 12 gives 36. The negated test also turns
// a time that is not a number into one frame.
int32_t TimeFrames(double time, double rate) {
    const double n = std::floor(time * 60 * rate + 0.5);
    if (!(n >= 1)) return 1;
    return n > kTmfMaxFrames ? kTmfMaxFrames : static_cast<int32_t>(n);
}

// Division count of an arc: the divisions of a full turn that give each of n pieces S / n degrees.
int32_t ArcDivisions(int32_t timeFrames, double sweepDeg, long divisions) {
    // The rotation asks for a number of pieces of its own and the larger demand wins. A 90-degree
    // sweep at 72 divisions wants 18 pieces; against 10 time frames the result is 72 per turn,
    // against 30 time frames it is 120.
    double rot = std::floor(sweepDeg / 360.0 * static_cast<double>(divisions) + 0.5);
    if (!(rot >= 0)) rot = 0;
    double n = std::max(static_cast<double>(timeFrames), std::min(rot, static_cast<double>(kTmfMaxFrames)));
    // Without a sweep the piece count itself is returned, which avoids dividing by zero below.
    if (sweepDeg <= 0) return static_cast<int32_t>(n);
    double count = std::floor(360.0 / (sweepDeg / n) + 0.5);
    // An arc of a sliver of a turn keeps within the frame limit too.
    const double cap = std::floor(360.0 / sweepDeg * kTmfMaxFrames);
    if (count > cap) count = cap;
    if (!(count >= 1)) count = 1;
    // Converting a double beyond the int32_t range is undefined, so the limit comes before the
    // cast.
    if (count > 2147483647.0) count = 2147483647.0;
    return static_cast<int32_t>(count);
}

// Only ever grows the array. A failed realloc leaves the old array and its capacity in place,
// while a successful one may move it, so frame pointers fetched earlier must not be kept. New room
// is not cleared here; NextFrame clears each slot.
bool Reserve(tagTmfcb* b, int64_t frames) {
    if (frames < 1) frames = 1;
    if (frames <= b->frame_capacity) return true;
    auto* grown = static_cast<tagTmf*>(std::realloc(b->frames, static_cast<size_t>(frames) * sizeof(tagTmf)));
    if (grown == nullptr) return false;
    b->frames = grown;
    b->frame_capacity = static_cast<int32_t>(frames);
    return true;
}

// Also rewinds reading to the first frame. The result of Reserve can be ignored because NextFrame
// tries to grow again when a slot is needed. FinishTiming has to come first, as the frame times
// are taken from frame_step.
void StartBuild(tagTmfcb* b, int32_t count) {
    b->frame_count = 0;
    b->next_frame = 0;
    Reserve(b, std::min<int64_t>(2 * static_cast<int64_t>(count), 2 * static_cast<int64_t>(kTmfMaxFrames)));
    tBuild.block = b;
}

// The next frame slot, grown when a divider delivers more pieces than the room made for it (an arc of a
// single division comes in four pieces).
tagTmf* NextFrame() {
    // The slot is not counted yet: the appender raises frame_count once it is filled. Pieces
    // beyond twice kTmfMaxFrames, or beyond what memory allows, are dropped silently.
    tagTmfcb* b = tBuild.block;
    if (b == nullptr || b->frame_count >= 2 * kTmfMaxFrames) return nullptr;
    // The added 4 lets an array of capacity zero grow as well.
    if (b->frame_count >= b->frame_capacity && !Reserve(b, 2 * static_cast<int64_t>(b->frame_capacity) + 4))
        return nullptr;
    tagTmf* f = &b->frames[b->frame_count];
    std::memset(f, 0, sizeof *f);
    f->index = b->frame_count;
    f->time = f->index * b->frame_step;
    return f;
}

void AppendZxFrame(qxpos start, qxpos end, qxpos sn, qxpos en, int32_t, int64_t, tagRvlAux, int32_t, qxpos,
                   double, int32_t*) {
    tagTmf* f = NextFrame();
    if (f == nullptr) return;
    const tagTmfcb* b = tBuild.block;
    f->start_pos = f->stock_start_pos = start;
    f->end_pos = f->stock_end_pos = end;
    f->start_normal = sn;
    f->end_normal = en;
    // The rotary axes stand still during such a move, so start and end angles are equal.
    // qxlBuildTmfs does not set them; they are what the block already holds.
    f->rot_end[0] = f->rot_start[0] = b->rot_a_start;
    f->rot_end[1] = f->rot_start[1] = b->rot_b_start;
    f->rot_end[2] = f->rot_start[2] = b->rot_c_start;
    f->stock_matrix = f->tool_matrix = f->reverse_tool_matrix = Identity();
    ++tBuild.block->frame_count;
}

void AppendTmf5Frame(qxpos start, qxpos end, qxpos sn, qxpos en, int32_t, int64_t, tagRvlAux, int32_t, qxpos,
                     double, int32_t*) {
    tagTmf* f = NextFrame();
    if (f == nullptr) return;
    tagTmfcb* b = tBuild.block;
    const double i = f->index;
    f->start_pos = start;
    f->end_pos = end;
    f->start_normal = sn;
    f->end_normal = en;
    tagMltx* m = b->mltx;
    const double cSign = m != nullptr ? m->axis_sign[2] : 1.0;
    // Multiplying by the index avoids the rounding drift of repeated addition. From 0 with a step
    // of 10, frame 3 runs from 30 to 40 degrees.
    f->rot_start[0] = b->rot_a_start + i * tBuild.stepA;
    f->rot_start[1] = b->rot_b_start + i * tBuild.stepB;
    f->rot_start[2] = cSign * b->rot_c_start + i * tBuild.stepC;
    f->rot_end[0] = f->rot_start[0] + tBuild.stepA;
    f->rot_end[1] = f->rot_start[1] + tBuild.stepB;
    f->rot_end[2] = f->rot_start[2] + tBuild.stepC;
    if (m != nullptr) {
        // The order matters: the matrices and the start point are taken from the banks before the
        // transform call for this frame's end angles, the end point from bank2 after it.
        f->stock_matrix = m->bank2[0];
        f->tool_matrix = m->bank1[0];
        f->reverse_tool_matrix = m->bank1[8];
        f->stock_start_pos = slMultiM4x4(start, &m->bank2[0]);
        m->transform(m, 3, &f->rot_end[0], &f->rot_end[1], &f->rot_end[2], nullptr);
        f->stock_end_pos = slMultiM4x4(end, &m->bank2[0]);
    } else {
        f->stock_matrix = f->tool_matrix = f->reverse_tool_matrix = Identity();
        f->stock_start_pos = start;
        f->stock_end_pos = end;
    }
    ++b->frame_count;
}

// Radius in x and nothing in y, as the workpiece rotation carries the angle.
qxpos PolarPoint(qxpos p) {
    return {std::hypot(p.x, p.y), 0.0, p.z};
}

void AppendXcFrame(qxpos start, qxpos end, qxpos sn, qxpos en) {
    tagTmf* f = NextFrame();
    if (f == nullptr) return;
    const tagTmfcb* b = tBuild.block;
    f->start_pos = PolarPoint(start);
    f->end_pos = PolarPoint(end);
    f->start_normal = sn;
    f->end_normal = en;
    f->stock_start_pos = start;
    f->stock_end_pos = end;
    f->rot_end[0] = f->rot_start[0] = b->rot_a_start;
    f->rot_end[1] = f->rot_start[1] = b->rot_b_start;
    // The frame holds one C angle, that of its end point, negated: an end at (0,5) gives -90
    // degrees.
    f->rot_end[2] = f->rot_start[2] = -std::atan2(end.y, end.x) / kDeg;
    f->stock_matrix = f->tool_matrix = f->reverse_tool_matrix = Identity();
    ++tBuild.block->frame_count;
}

// The sign of r picks the side of the chord, and so the short or the long arc. From (0,0) to (2,0)
// counter-clockwise with r = 1.414, half the chord is 1 and beta is 45 degrees, which puts the
// centre at (1,1); a negative r puts it at (1,-1).
qxpos ArcCentreFromRadius(int32_t kind, qxpos s, qxpos e, double r) {
    const double dx = e.x - s.x, dy = e.y - s.y;
    const double h = std::hypot(dx, dy) / 2;
    // No circle of this radius reaches both ends, so the middle of the chord is used; this also
    // keeps acos within its domain.
    if (h > std::fabs(r)) return {(s.x + e.x) / 2, (s.y + e.y) / 2, 0};
    const double beta = std::acos(h / std::fabs(r));
    const double phi = std::atan2(dy, dx);
    const bool minus = (kind == RVL_ARC_CW && r > 0) || (kind == RVL_ARC_CCW && r <= 0);
    const double p = minus ? phi - beta : phi + beta;
    return {s.x + std::fabs(r) * std::cos(p), s.y + std::fabs(r) * std::sin(p), 0};
}

// For a line, count is the number of pieces; for an arc it is the number of divisions of a full
// turn, so a quarter turn with count 72 yields 18 pieces.
void DivideXcMotion(int32_t kind, qxpos start, qxpos end, qxpos centre, int32_t count) {
    if (kind == RVL_LINE) {
        const int32_t n = count > 1 ? count : 1;
        const double dx = end.x - start.x, dy = end.y - start.y, len = std::hypot(dx, dy);
        // The normal points to the left of the travel. A very short move keeps it unscaled, to
        // avoid dividing by almost zero.
        const qxpos nrm = len < 1e-10 ? qxpos{-dy, dx, 0} : qxpos{-dy / len, dx / len, 0};
        qxpos from = start;
        for (int32_t i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            // The last piece takes the given end itself, free of interpolation error.
            const qxpos to = i == n ? end
                                    : qxpos{start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t,
                                            start.z + (end.z - start.z) * t};
            AppendXcFrame(from, to, nrm, nrm);
            from = to;
        }
        return;
    }
    const bool cw = kind == RVL_ARC_CW;
    const double r0 = std::hypot(start.x - centre.x, start.y - centre.y);
    const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    // The end angle is unwrapped so that it lies ahead in the direction of travel:
    // counter-clockwise from 170 to -170 degrees becomes 170 to 190. Coincident ends become a
    // whole turn.
    double a1 = std::atan2(end.y - centre.y, end.x - centre.x);
    if (std::fabs(end.x - start.x) < 1e-10 && std::fabs(end.y - start.y) < 1e-10)
        a1 = cw ? a0 - kTwoPi : a0 + kTwoPi;
    else if (cw && a1 > a0)
        a1 -= kTwoPi;
    else if (!cw && a0 > a1)
        a1 += kTwoPi;
    if (count <= 0)
        count =
            static_cast<int32_t>(slGetArcDivCnt(std::hypot(end.x - centre.x, end.y - centre.y), 0.1, 2, 24));
    const double step = kTwoPi / count;
    // Keeps the normal to the left of the travel, as for lines: away from the centre when
    // clockwise, towards it when counter-clockwise.
    const double sgn = cw ? 1.0 : -1.0;
    qxpos from = start;
    double prev = a0;
    // Bounds the loop even if the end angle is never reached, as with a value that is not a
    // number.
    for (int guard = 0; guard <= 2 * kTmfMaxFrames; ++guard) {
        double a = cw ? prev - step : prev + step;
        // A step that ends within a tenth of a degree of the end, or past it, is snapped to the
        // end, so no sliver of a piece follows.
        const bool last = cw ? a1 + kTenthDegree >= a : a >= a1 - kTenthDegree;
        if (last) a = a1;
        // The axial position advances in proportion to the angle covered, which makes a helix when
        // the ends differ in z.
        const double frac = a1 != a0 ? std::fabs((a - a0) / (a1 - a0)) : 1.0;
        const qxpos to{centre.x + r0 * std::cos(a), centre.y + r0 * std::sin(a),
                       start.z + frac * (end.z - start.z)};
        AppendXcFrame(from, to, {sgn * std::cos(prev), sgn * std::sin(prev), 0},
                      {sgn * std::cos(a), sgn * std::sin(a), 0});
        if (last) break;
        from = to;
        prev = a;
    }
}

// Needs motion_time from MotionTime, and has to run before any frame is appended.
void FinishTiming(tagTmfcb* b, int32_t count, double rate) {
    b->frame_step = b->motion_time / count;
    b->time_per_rate = b->motion_time / rate;
}

} // namespace

tagTmfcb* qxlCreateTmfCB() {
    return static_cast<tagTmfcb*>(std::calloc(1, sizeof(tagTmfcb)));
}

// Returns null so that the caller can clear its pointer in the same statement. The attached mltx
// is not freed.
tagTmfcb* qxlDestroyTmfCB(tagTmfcb* block) {
    if (block != nullptr) {
        std::free(block->frames);
        std::free(block);
    }
    return nullptr;
}

// Only the pointer is stored, so the object must outlive the five-axis builds that use it. Null
// detaches it, and those builds then hold the rotary axes at their start angles.
long qxlSetMltxToTmf5(tagTmfcb* block, tagMltx* mltx) {
    if (block == nullptr) return -1901;
    block->mltx = mltx;
    return 0;
}

// Works in the pair (z, x), in that order, which decides what counts as clockwise; y is ignored.
// The sweep and radius outputs are written for arcs only, so callers preset them.
double qxlGetMotionLength(long flags, qxpos start, qxpos end, qxpos centre, double* sweep, double* radius) {
    if (IsArc(flags)) {
        double s = 0, r = 0;
        const double len = ArcLength(flags, centre.z, centre.x, start.z, start.x, end.z, end.x, &s, &r);
        if (sweep != nullptr) *sweep = s;
        if (radius != nullptr) *radius = r;
        return len;
    }
    return std::hypot(end.x - start.x, end.z - start.z);
}

// Measures in x and y; z has no influence on the length.
double qxlGetMotionLengthZX(long flags, qxpos start, qxpos end, qxpos centre, double* sweep, double* radius) {
    if (IsArc(flags)) {
        double s = 0, r = 0;
        const double len = ArcLength(flags, centre.x, centre.y, start.x, start.y, end.x, end.y, &s, &r);
        if (sweep != nullptr) *sweep = s;
        if (radius != nullptr) *radius = r;
        return len;
    }
    return std::hypot(end.x - start.x, end.y - start.y);
}

// Adds lengths and degrees under one root: a travel of (3,4,0) with 12 degrees of C gives 13.
// Without bit 0 in the flags the length is zero, and so is the time.
double qxlGetMotionLength5(long flags, qxpos start, qxpos end, double a, double b, double c) {
    if ((flags & 1) == 0) return 0;
    const double dx = end.x - start.x, dy = end.y - start.y, dz = end.z - start.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz + a * a + b * b + c * c);
}

double qxlBuildTmfs(tagTmfcb* b, long flags, qxpos start, qxpos end, qxpos centre, double feed,
                    double override, double rate, long divisions) {
    if (b == nullptr) return 0;
    rate = ClampRate(rate);
    double sweep = 0, radius = 0;
    const double length = qxlGetMotionLength(flags, start, end, centre, &sweep, &radius);
    const double time = MotionTime(b, length, feed, override);
    const int32_t timeFrames = TimeFrames(time, rate);
    const int32_t kind = ArcKind(flags);
    // slRvl2Lines takes divisions of a full turn for an arc, so the number of frames there can
    // differ from count.
    const int32_t count = kind == RVL_LINE ? timeFrames : ArcDivisions(timeFrames, sweep, divisions);
    FinishTiming(b, count, rate);
    b->coord_mode = 0;
    b->start_pos = start;
    b->end_pos = end;
    b->arc_center = centre;
    b->motion_kind = kind;
    // A line leaves the radius of an earlier arc in the block.
    if (kind != RVL_LINE) b->arc_radius = radius;
    b->div_per_rev = static_cast<double>(divisions);
    b->feed = feed;
    b->frame_rate = rate;
    StartBuild(b, count);
    slRvl2Lines(kind, start, end, centre, 0, 0, tagRvlAux{}, AppendZxFrame, count);
    // Ends the borrowing of the block, so that a later append on this thread finds no target.
    tBuild.block = nullptr;
    return b->time_per_rate;
}

double qxlBuildTmfs5(tagTmfcb* b, long flags, qxpos start, double startA, double startB, double startC,
                     qxpos end, double endA, double endB, double endC, double feed, double override,
                     double rate, long divisions) {
    if (b == nullptr) return 0;
    rate = ClampRate(rate);
    tagMltx* m = b->mltx;
    qxpos travel{0, 0, 0};
    if (m != nullptr) {
        // The start angles have to be in place before the transform call, which is given the end
        // angles and returns the travel of the three axes.
        m->rot_pos[0] = startA;
        m->rot_pos[1] = startB;
        m->rot_pos[2] = startC;
        // Passed by pointer, so the call works on copies of the parameters.
        double ea = endA, eb = endB, ec = endC;
        travel = m->transform(m, 2, &ea, &eb, &ec, nullptr);
    }
    auto rotFrames = [&](double d) {
        const double v = std::floor(std::fabs(d) / 360.0 * static_cast<double>(divisions) + 0.5);
        return v >= 0 ? std::min(v, static_cast<double>(kTmfMaxFrames)) : 0.0;
    };
    // The axis that turns furthest decides: 45 degrees at 72 divisions asks for 9 frames, which
    // replaces a smaller number from the move's time.
    const double rot = std::max({rotFrames(travel.x), rotFrames(travel.y), rotFrames(travel.z)});
    const double length = qxlGetMotionLength5(flags, start, end, travel.x, travel.y, travel.z);
    const double time = MotionTime(b, length, feed, override);
    const int32_t count = std::max({1, TimeFrames(time, rate), static_cast<int32_t>(rot)});
    tBuild.stepA = travel.x / count;
    tBuild.stepB = travel.y / count;
    tBuild.stepC = travel.z / count;
    FinishTiming(b, count, rate);
    b->coord_mode = 0;
    b->start_pos = start;
    b->end_pos = end;
    b->motion_kind = RVL_LINE;
    b->rot_a_start = startA;
    b->rot_a_travel = travel.x;
    b->rot_b_start = startB;
    b->rot_b_travel = travel.y;
    b->rot_c_start = startC;
    b->rot_c_travel = travel.z;
    b->feed = feed;
    b->frame_rate = rate;
    StartBuild(b, count);
    slRvl2Lines(RVL_LINE, start, end, qxpos{0, 0, 0}, 0, 0, tagRvlAux{}, AppendTmf5Frame, count);
    tBuild.block = nullptr;
    return b->time_per_rate;
}

double qxlBuildTmfXC(tagTmfcb* b, long flags, qxpos start, qxpos end, double radius, double feed,
                     double override, double rate, long divisions) {
    if (b == nullptr) return 0;
    rate = ClampRate(rate);
    // The input holds the radius in x and the angle in degrees in y; everything after this line
    // works with cartesian points.
    const qxpos s = qxlChangeFromPolarXC(start), e = qxlChangeFromPolarXC(end);
    const int32_t kind = ArcKind(flags);
    qxpos centre{0, 0, 0};
    double length = 0, sweep = 0, arcRadius = feed;
    if (kind != RVL_LINE) {
        centre = ArcCentreFromRadius(kind, s, e, radius);
        // ArcCentreFromRadius solves only the plane and leaves z at zero.
        centre.z = (s.z + e.z) / 2;
        length = ArcLength(flags, centre.x, centre.y, s.x, s.y, e.x, e.y, &sweep, &arcRadius);
    } else {
        length = std::hypot(e.x - s.x, e.y - s.y);
    }
    const double time = MotionTime(b, length, feed, override);
    const int32_t timeFrames = TimeFrames(time, rate);
    const int32_t count = kind == RVL_LINE ? timeFrames : ArcDivisions(timeFrames, sweep, divisions);
    FinishTiming(b, count, rate);
    b->coord_mode = 1;
    b->start_pos = s;
    b->end_pos = e;
    b->arc_center = centre;
    b->motion_kind = kind;
    b->arc_radius = arcRadius;
    b->div_per_rev = static_cast<double>(divisions);
    b->feed = feed;
    b->frame_rate = rate;
    b->rot_c_start = start.y;
    StartBuild(b, count);
    DivideXcMotion(kind, s, e, centre, count);
    tBuild.block = nullptr;
    return b->time_per_rate;
}

// Hands out at most one frame per call, and only once its time has come. With frames at 0, 0.5 and
// 1, repeated calls at 0.6 return the first two and then null. A negative time rewinds and returns
// nothing. The pointer refers into the block's array and is good only until the next build or the
// block's destruction.
tagTmf* qxlGetTmfAttr(tagTmfcb* b, double time) {
    if (b == nullptr) return nullptr;
    if (time < 0) {
        b->next_frame = 0;
        return nullptr;
    }
    if (b->next_frame < b->frame_count && time >= b->frames[b->next_frame].time)
        return &b->frames[b->next_frame++];
    return nullptr;
}

long qxlIsTmfEmpty(const tagTmfcb* b) {
    return b == nullptr || b->next_frame >= b->frame_count ? 1 : 0;
}

qxpos qxlGetTmfStartPos(const tagTmf* f) {
    return f != nullptr ? f->start_pos : qxpos{0, 0, 0};
}
qxpos qxlGetTmfEndPos(const tagTmf* f) {
    return f != nullptr ? f->end_pos : qxpos{0, 0, 0};
}
// Like its B and C counterparts, gives the angle at the end of the frame, not at its start.
double qxlGetTmfRotPosA(const tagTmf* f) {
    return f != nullptr ? f->rot_end[0] : 0;
}
double qxlGetTmfRotPosB(const tagTmf* f) {
    return f != nullptr ? f->rot_end[1] : 0;
}
double qxlGetTmfRotPosC(const tagTmf* f) {
    return f != nullptr ? f->rot_end[2] : 0;
}

// Takes the last row whose threshold does not exceed r; the negative threshold ends the table.
// Selector 1 with r = 0.7 gives 8, while r = 0.05 finds 1, which is raised to 3, the fewest sides
// that enclose an area.
long qxlGetArcDivCnt(long selector, double r) {
    struct Row {
        double threshold;
        double divisions;
    };
    static const Row kFine[] = {{0, 1}, {0.1, 4}, {0.5, 8}, {1, 16}, {10, 32}, {-1, 0}};
    static const Row kCoarse[] = {{0, 4}, {0.1, 8}, {0.5, 16}, {1, 32}, {10, 64}, {100, 128}, {-1, 0}};
    const Row* table = selector == 1 ? kFine : kCoarse;
    double d = table[0].divisions;
    for (const Row* row = table; row->threshold >= 0; ++row)
        if (row->threshold <= r) d = row->divisions;
    long n = std::lround(d);
    return n < 3 ? 3 : n;
}

// The angle comes back within -180 to 180 degrees, so 270 put through qxlChangeFromPolarXC returns
// as -90.
qxpos qxlChangeToPolarXC(qxpos p) {
    return {std::hypot(p.x, p.y), std::atan2(p.y, p.x) / kDeg, p.z};
}

qxpos qxlChangeFromPolarXC(qxpos p) {
    return {p.x * std::cos(p.y * kDeg), p.x * std::sin(p.y * kDeg), p.z};
}
