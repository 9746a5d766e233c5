#include "nckernel/motion/MotionReplay.h"

#include "common/SaturatingCast.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/FrameRotation.h"
#include "nckernel/coords/RotaryPlayback.h"
#include "nckernel/coords/RotationFrame.h"
#include "nckernel/coords/ScaleMirror.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/MachineHandlers.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolLife.h"
#include "nckernel/motion/ToolRunStatistics.h"
#include "nckernel/motion/TotalsPreRun.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/ProcessBreaks.h"
#include "nckernel/views/StatusItems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>
#include <utility>

namespace {

MotionReplayState g_replay;
CuttingDispatch g_dispatch = nullptr;
RevolutionSamplingQuery g_arcSampling = nullptr;
ArcLoadSampler g_arcSampler = nullptr;
double g_previousDirection[3] = {};
double g_runStartShift[3] = {};

// Values each record kind carries before its sequence number; -1 for a kind the replay does not know.
int ExpectedCount(int kind) {
    switch (kind) {
    case 4:
    case 20:
    case 21:
    case 45:
    case 47:
    case 48:
        return 3;
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 65:
        return 12;
    case 14:
        return 16;
    case 15:
    case 43:
        return 14;
    case 16:
        return 21;
    case 40:
    case 44:
        return 10;
    case 42:
        return 6;
    case 46:
    case 55:
    case 60:
    case 61:
    case 62:
    case 63:
        return 1;
    case 49:
        return 7;
    case 50:
        return 15;
    case 51:
        return 25;
    case 52:
    case 53:
    case 54:
        // The parameter-array records carry 25 values (a 24th and 25th of a stale slot included).
        return 25;
    case 56:
        return 2;
    case 64:
        return 8;
    default:
        return -1;
    }
}

void Dispatch(const double point[3], int motionKind, int pathClass, int endMark) {
    g_replay.segmentEndMark = static_cast<int16_t>(endMark);
    // The silent scan moves no tool through the stock.
    if (g_dispatch && RunMode() != 1205) g_dispatch(point, motionKind, pathClass, endMark);
}

void ReplayLine(const double* end, int motionKind, int pathClass) {
    const double d[3] = {end[0] - g_replay.current[0], end[1] - g_replay.current[1],
                         end[2] - g_replay.current[2]};
    SegmentLinearMove(g_replay.current, end[0], end[1], end[2], motionKind, pathClass);
    AccumulateMoveStatistics(motionKind, pathClass, d[0], d[1], d[2], 0.0, 0.0, 0.0);
    for (int i = 0; i < 3; ++i)
        g_replay.current[i] = end[i];
}

// The machine's rotary rates are degrees per minute of A, B and C; a rate not above 0 (none given)
// turns its axis in no time.
void AddRotaryTime(const double turns[3]) {
    const NcMachineSettings& m = GetNcMachineSettings();
    double time = 0.0;
    for (int i = 0; i < 3; ++i)
        if (m.rotateRate[i] > 0.0 && std::isfinite(turns[i])) time += std::fabs(turns[i]) / m.rotateRate[i];
    GetMoveTotals().rotaryTime += time;
}

// The run totals of a tool-state move: a move of type 5 counts its straight part only, and its turn
// as rotary time; the modes that follow the tool's axis count the straight part when there is one,
// else the turn; every other move counts both.
void AccumulateRotaryMoveTime(const double* w, int motionKind, int pathClass) {
    double d[3], r[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = w[i] - g_replay.current[i];
        r[i] = std::isfinite(w[3 + i]) ? w[3 + i] : 0.0;
    }
    if (motionKind == 5) AddRotaryTime(r);
    const int mode = SaturatingTrunc<int32_t>(w[10]);
    const bool axisModes = mode == 1517 || mode == 1519 || mode == 1521 || mode == 1522;
    const bool straight = std::fabs(d[0]) > 1e-10 || std::fabs(d[1]) > 1e-10 || std::fabs(d[2]) > 1e-10;
    if (motionKind == 5 || (axisModes && straight))
        r[0] = r[1] = r[2] = 0.0;
    else if (axisModes)
        d[0] = d[1] = d[2] = 0.0;
    AccumulateMoveStatistics(motionKind, pathClass, d[0], d[1], d[2], r[0], r[1], r[2]);
}

long SiteOf(bool clockwise, int planeCode) {
    switch (planeCode) {
    case 11:
        return clockwise ? 130 : 125;
    case 13:
        return clockwise ? 129 : 124;
    default:
        return clockwise ? 128 : 123;
    }
}

void PostArcCheck(long code, long site, long instance, const char* format, double a, double b) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    std::wstring word(text, text + std::char_traits<char>::length(text));
    SetMessageWordText(word);
    PostNcMessage(code, 0, site | (instance << 24), 0);
}

// The arc kind of a plane code and sense, as the arc records number them.
int32_t ArcKindOf(bool clockwise, int planeCode) {
    const int32_t base = planeCode == 11 ? 6 : planeCode == 13 ? 7 : 5;
    return clockwise ? base : base + 4;
}

void ReplayArc(int kind, const double* v, int motionKind, int pathClass) {
    const bool clockwise = kind == 5 || kind == 6 || kind == 7;
    const int plane = kind == 6 || kind == 10 ? 11 : kind == 7 || kind == 11 ? 13 : 10;
    InterpolateArc(clockwise, plane, v[0], v[1], v[2], v[3], v[4], v[5], SaturatingTrunc<int>(v[9]), v[10],
                   v[11], motionKind, pathClass);
}

// Set while the arc interpolation accounts its arc: only an arc's feed is reduced. The arc's end X
// for the turning radius of constant surface speed.
bool g_accountingArc = false;
double g_arcEndX = 0.0;
// The directions of the accounted arc where it starts and where it ends (program axes, not unit):
// its corner factor is taken at the start tangent and the next move turns from the end tangent. An
// arc has no one direction; its length, passed as a single travel, would point it along X.
double g_arcStartTangent[3] = {};
double g_arcEndTangent[3] = {};

// The direction of travel along the arc at angle t of radius r, in (u, v, w): the turn (the sweep's
// sign) times the derivative of the point, the spiral and helix rates included.
void ArcTangentAt(double t, double r, double sweep, double spiralRate, double helixRate, const PlaneAxes& p,
                  double out[3]) {
    const double s = sweep < 0.0 ? -1.0 : 1.0;
    out[p.u] = s * (-r * std::sin(t) + spiralRate * std::cos(t));
    out[p.v] = s * (r * std::cos(t) + spiralRate * std::sin(t));
    out[p.w] = s * helixRate;
}

// The panel shows the feed the arc runs at, its letter and the number in seven characters, for one
// update: the text it replaces waits as the pending feed text, which the panel puts back. Where the
// text is still the reduced one shown last (a second arc before the panel came), the programmed
// text already waits and is kept.
std::wstring g_reducedFeedShown;

void ShowReducedArcFeed(double feed) {
    wchar_t* text = GetMotionStatusTexts().feed;
    std::wstring& pending = PendingFeedText();
    if (pending.empty() || g_reducedFeedShown != text) pending = text;
    wchar_t number[8];
    FormatShortNumber(number, feed);
    const std::wstring shown = text[0] != 0 ? std::wstring(1, text[0]) + number : std::wstring();
    std::wcsncpy(text, shown.c_str(), kStatusTextLength - 1);
    text[kStatusTextLength - 1] = 0;
    g_reducedFeedShown = text;
    // A block cursor on a stop or end mark of the program store shows no block of its own.
    const NcTextBuffer& b = GetNcTextBuffer();
    const wchar_t at = b.cursor >= 0 && static_cast<size_t>(b.cursor) < b.text.size() ? b.text[b.cursor] : 0;
    if (RunMode() == 1201 && at != 1 && at != 2 && at != 3) MarkStatusItemChanged(kStatusFeedMode);
}

// "r_prc": on a compensated arc of radius R the tool centre keeps the contour's feed, E R / (D + R)
// for an offset D (E (2D + R) / (D + R) for a negative one), not below the option's percentage of E.
// An offset that cancels the radius leaves nothing to scale by: the feed is kept.
double ReducedArcFeed(double E) {
    MoveState& m = GetMoveState();
    const double R = g_replay.arcRadius;
    if (!(E > 0.0) || m.ArcFeedOptionGiven == 0 || RadiusCompMode() == 1441 || !(R >= 1e-10)) return E;
    m.ArcFeedOptionGiven = 0;
    const ToolOffsetState& o = GetToolOffsetState();
    const double D = o.DValue;
    double G = E;
    if (o.DNumber >= 1 && std::isfinite(D) && std::fabs(D + R) > 1e-10) {
        if (D > 0.0)
            G = E * R / (D + R);
        else if (D < 0.0)
            G = E * (2.0 * D + R) / (D + R);
    }
    if (!(G > 0.0)) return E;
    const double reduced = std::fmax(E * m.ArcFeedMinPercent / 100.0, G);
    ShowReducedArcFeed(reduced);
    return reduced;
}

// A program-axis direction carried into the stock frame the line moves are measured in, as a unit
// vector; a direction that vanishes there leaves out unchanged.
void UnitStockDirection(const double d[3], double out[3]) {
    qxpos v{d[0], d[1], d[2]};
    ProgramToStockTravel(&v);
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(n > 1e-12) || !std::isfinite(n)) return;
    out[0] = v.x / n, out[1] = v.y / n, out[2] = v.z / n;
}

} // namespace

MotionReplayState& GetMotionReplayState() {
    return g_replay;
}

void ResetReplayPosition() {
    for (int i = 0; i < 3; ++i) {
        g_replay.current[i] = ProgramPosition()[i];
        g_previousDirection[i] = 0.0;
    }
}

void StartReplayShifts() {
    const CoordinateState& cs = GetCoordinateState();
    for (int i = 0; i < 3; ++i)
        g_runStartShift[i] = cs.WorkOffset[i] + cs.OriginShift[i] + cs.LocalOffset[i] - cs.MachineOriginShift[i];
    RestartReplayShifts();
}

void RestartReplayShifts() {
    std::copy_n(g_runStartShift, 3, g_replay.stockShift);
    g_replay.workSelected = 0;
    g_replay.machineBlock = 0;
}

void SetCuttingDispatch(CuttingDispatch dispatch) {
    g_dispatch = dispatch;
}

void SetArcLoadSampling(RevolutionSamplingQuery query, ArcLoadSampler sampler) {
    g_arcSampling = query;
    g_arcSampler = sampler;
}

int InterpolateArc(bool clockwise, int planeCode, double endU, double endV, double centreU, double centreV,
                   double endW, double turns, int multiTurn, double radiusPerTurn, double leadPerTurn,
                   int motionKind, int pathClass) {
    const PlaneAxes p = PlaneAxesOf(planeCode);
    double* cur = g_replay.current;
    for (double x : {endU, endV, centreU, centreV, endW})
        if (!std::isfinite(x)) return 0;
    const double su = cur[p.u], sv = cur[p.v], w0 = cur[p.w];
    const double dW = endW - w0;
    const double r1 = std::hypot(su - centreU, sv - centreV);
    const double r2 = std::hypot(endU - centreU, endV - centreV);
    const double dr = r2 - r1;
    g_replay.arcRadius = r1;
    g_replay.centre[p.u] = centreU, g_replay.centre[p.v] = centreV, g_replay.centre[p.w] = w0;
    MoveTotals& totals = GetMoveTotals();
    if (RunMode() == 1205 && r1 < totals.minimumArcRadius) totals.minimumArcRadius = r1;
    const long site = SiteOf(clockwise, planeCode);
    if (std::fabs(r1 - r2) > GetMoveState().ArcRadiusTolerance && RunMode() != 0 && multiTurn == 0)
        PostArcCheck(-2009, site, 0, "r1=%lf, r2=%lf in ", r1, r2);
    if (std::fabs(r1) < 1e-5) {
        // No radius to turn about: the move still reaches its end, as a line.
        double end[3];
        end[p.u] = endU, end[p.v] = endV, end[p.w] = endW;
        ReplayLine(end, motionKind, pathClass);
        return 0;
    }
    auto angleOf = [&](double du, double dv) {
        if (planeCode == 10 && std::fabs(du) < 1e-7) return dv < 0.0 ? -kPi / 2 : kPi / 2;
        return std::atan2(dv, du);
    };
    const double start = angleOf(su - centreU, sv - centreV);
    double end = angleOf(endU - centreU, endV - centreV);
    // The radii product grows with the circle: an absolute 1e-10 on it would take a whole turn of
    // a large circle for a sweep of nothing.
    if (ArcEndsOnItsStartRay(su - centreU, sv - centreV, endU - centreU, endV - centreV)) {
        end = clockwise ? start - kTwoPi : start + kTwoPi;
    } else if (clockwise) {
        if (start < end) end -= kTwoPi;
    } else if (start > end) {
        end += kTwoPi;
    }
    const double extra = std::fmin(std::fmax(std::isfinite(turns) ? turns : 1.0, 1.0), 10000.0) - 1.0;
    end += clockwise ? -extra * kTwoPi : extra * kTwoPi;
    g_replay.arcStart = start;
    g_replay.arcEnd = end;
    GetMoveDivisionSettings().arcSpan = end - start;

    // The load of a cutting arc sampled once per spindle revolution; the silent scan cuts nothing.
    RevolutionSampling sampling;
    if (motionKind == 3 && g_arcSampling && g_arcSampler && g_dispatch && RunMode() != 1205)
        sampling = g_arcSampling();
    if (sampling.on && !(sampling.step > 0.0)) {
        PostNcMessage(-1205, 0, site, 0);
        sampling.on = false;
    }

    const double A = end - start;
    double step = kTwoPi / GetArcDivision(r1);
    const double helixRate = std::fabs(A) > 1e-10 ? dW / A : 0.0;
    const double spiralRate = std::fabs(A) > 1e-10 ? dr / A : 0.0;
    // Points between two samples: the step divides one revolution's angle evenly, so that every
    // k-th point ends a revolution.
    int k = 1;
    double sampleStart[3];
    if (sampling.on) {
        const double a = sampling.step / r1;
        // In doubles: a tiny feed per revolution gives more revolutions than an int holds.
        const double revolutions = std::floor(std::fabs(A / a));
        if (revolutions + 1.0 < GetMoveDivisionSettings().pointBufferSize - 1.0) {
            if (step < a) {
                const double points = std::floor(a / step) + 1.0;
                k = points < 1e9 ? static_cast<int>(points) : 1000000000;
                step = a / k;
            } else {
                step = a;
            }
            std::copy_n(cur, 3, sampleStart);
            g_arcSampler(nullptr, sampleStart);
        } else {
            PostNcMessage(-7016, 0, site | (3L << 24), 0);
            sampling.on = false;
        }
    }
    if (multiTurn != 0 && RunMode() != 0) {
        const double q = std::fabs(A / kTwoPi);
        if (std::fabs(radiusPerTurn) >= 1e-10 && std::fabs(dr - q * radiusPerTurn) >= 1e-10)
            PostArcCheck(-2008, site, 1, "r1=%lf, r2=%lf in ", dr, q * radiusPerTurn);
        if (std::fabs(leadPerTurn) >= 1e-10 && std::fabs(dW - q * leadPerTurn) >= 1e-10)
            PostArcCheck(-2008, site, 2, "h1=%lf, h2=%lf in ", dW, q * leadPerTurn);
    }
    g_accountingArc = true;
    g_arcEndX = p.u == 0 ? endU : p.v == 0 ? endV : endW;
    ArcTangentAt(start, r1, A, spiralRate, helixRate, p, g_arcStartTangent);
    ArcTangentAt(end, r2, A, spiralRate, helixRate, p, g_arcEndTangent);
    AccumulateMoveStatistics(motionKind, pathClass, std::fabs(A) * r1, 0.0, 0.0, 0.0, 0.0, 0.0);
    g_accountingArc = false;

    const int n = static_cast<int>(std::fabs(A / step));
    const int count = std::fabs(std::fabs(A) - n * step) < 1e-10 ? n : n + 1;
    g_replay.segmentCount = count;
    g_replay.segmentIndex = 0;
    double last[3];
    last[p.u] = endU, last[p.v] = endV, last[p.w] = w0 + dW;
    g_replay.arcKind = ArcKindOf(clockwise, planeCode);
    g_replay.arcLoadSampled = sampling.on ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        g_replay.arcFrom[i] = cur[i];
        g_replay.arcTo[i] = last[i];
    }
    int sinceSample = 0;
    double pieceStart = start;
    for (int j = 1; j < count; ++j) {
        const double t = clockwise ? start - j * step : start + j * step;
        const double r = std::fabs(dr) > 1e-10 ? r1 + (t - start) * spiralRate : r1;
        double point[3];
        point[p.u] = centreU + r * std::cos(t);
        point[p.v] = centreV + r * std::sin(t);
        point[p.w] = std::fabs(dW) > 1e-10 ? w0 + (t - start) * helixRate : w0;
        Dispatch(point, motionKind, pathClass, 0);
        if (sampling.on && ++sinceSample == k) {
            g_replay.arcPieceSweep = std::fabs(t - pieceStart);
            pieceStart = t;
            g_arcSampler(sampleStart, point);
            std::copy_n(point, 3, sampleStart);
            sinceSample = 0;
        }
        ++g_replay.segmentIndex;
    }
    Dispatch(last, motionKind, pathClass, 0x80);
    if (sampling.on) {
        g_replay.arcPieceSweep = std::fabs(end - pieceStart);
        g_arcSampler(sampleStart, last);
    }
    g_replay.arcKind = 0;
    g_replay.arcLoadSampled = 0;
    g_replay.arcPieceSweep = 0.0;
    for (int i = 0; i < 3; ++i)
        cur[i] = last[i];
    return 0;
}

#define MOTION_ARC_FN(name, cw, plane)                                                                       \
    int name(double eu, double ev, double cu, double cv, double ew, double turns, int multi, double rpt,     \
             double lpt, int moveCode, int) {                                                                \
        return InterpolateArc(cw, plane, eu, ev, cu, cv, ew, turns, multi, rpt, lpt, moveCode,               \
                              GetPathClassSettings().feed);                                                  \
    }
MOTION_ARC_FN(InterpolateArcClwXY, true, 10)
MOTION_ARC_FN(InterpolateArcClwZX, true, 11)
MOTION_ARC_FN(InterpolateArcClwYZ, true, 13)
MOTION_ARC_FN(InterpolateArcCcwXY, false, 10)
MOTION_ARC_FN(InterpolateArcCcwZX, false, 11)
MOTION_ARC_FN(InterpolateArcCcwYZ, false, 13)
#undef MOTION_ARC_FN

namespace {

// The travels of the block's added axes (ADD_AXIS_1 .. ADD_AXIS_9) with the rapid data of each, which
// the machine file gives per added axis in axis-table order. Nothing outside a block that moves
// added axes, nor in a file replay, which has no block.
struct AddedAxisMove {
    double travel = 0.0;
    const RapidAxisData* rapid = nullptr;
};

int AddedAxisMoves(AddedAxisMove (&moves)[9]) {
    if (GetCoordinateState().AdditionalAxisWords == 0 || IsMotionFileReplay()) return 0;
    const double* travel = GetAxisValueState().additionalTravel;
    const NcMachineSettings& s = GetNcMachineSettings();
    int n = 0, k = 0;
    for (const NcAxisRecord& axis : GetNcMachineAxes().axes) {
        if (axis.letter == 0 || !axis.added) continue;
        const int order = k++;
        if (axis.code < 151 || axis.code > 159 || order >= 10) continue;
        const double t = travel[axis.code - 151];
        if (std::isfinite(t) && t > 1e-10 && n < 9) moves[n++] = {t, &s.addedAxisRapid[order]};
    }
    return n;
}

} // namespace

double RapidMoveTime(double dx, double dy, double dz, double) {
    const NcMachineSettings& m = GetNcMachineSettings();
    auto axisTime = [](double l, double v, double ta, double da) {
        if (l > da) return (l - da) / v + 2.0 * ta;
        return 2.0 * std::sqrt(l * ta / v);
    };
    double t = 0.0;
    if (dx > 1e-10) t = std::fmax(t, axisTime(dx, m.rapidRate[0], m.rampTime[0], m.rampDistance[0]));
    if (dy > 1e-10) t = std::fmax(t, axisTime(dy, m.rapidRate[0], m.rampTime[0], m.rampDistance[0]));
    if (dz > 1e-10) t = std::fmax(t, axisTime(dz, m.rapidRate[1], m.rampTime[1], m.rampDistance[1]));
    // Each added axis at its own rate and ramp.
    AddedAxisMove added[9];
    const int n = AddedAxisMoves(added);
    for (int i = 0; i < n; ++i) {
        const RapidAxisData& r = *added[i].rapid;
        if (r.rate > 0.0) t = std::fmax(t, axisTime(added[i].travel, r.rate, r.rampTime, r.rampDistance));
    }
    return t;
}

void AccumulateMoveStatistics(int kind, int pathClass, double dx, double dy, double dz, double d4, double d5,
                              double d6) {
    if (kind < 2 || kind > 15) return;
    // The travels are the program's; the tool makes them through the channel's frame, which a
    // scaling stretches (a turn or a mirror keeps their length).
    const double programDx = dx;
    qxpos travel{dx, dy, dz};
    ProgramToStockTravel(&travel);
    dx = travel.x, dy = travel.y, dz = travel.z;
    const double L = std::sqrt(dx * dx + dy * dy + dz * dz + d4 * d4 + d5 * d5 + d6 * d6);
    if (!std::isfinite(L)) return;
    // The added axes travel besides X, Y and Z: the path of the first three adds to the move's.
    AddedAxisMove added[9];
    const int addedCount = AddedAxisMoves(added);
    double addedTravel = 0.0;
    if (addedCount > 0)
        for (int i = 0; i < 3; ++i)
            addedTravel += GetAxisValueState().additionalTravel[i] * GetAxisValueState().additionalTravel[i];
    const double A = L + (std::isfinite(addedTravel) ? std::sqrt(addedTravel) : 0.0);
    // The run's progress is measured in path length; the reset scan gives the total.
    GetRunControlState().progressDone += A;
    const NcMachineSettings& machine = GetNcMachineSettings();
    const double rapidXY = machine.rapidRate[0], rapidZ = machine.rapidRate[1];
    // FEEDRATE_TC is the acceleration time of cutting moves.
    const double cuttingAccel = machine.toolChangeFeed;
    const PathClassSettings& classes = GetPathClassSettings();
    MoveTotals& totals = GetMoveTotals();
    double direction[3] = {g_previousDirection[0], g_previousDirection[1], g_previousDirection[2]};
    double leaving[3] = {direction[0], direction[1], direction[2]};
    if (cuttingAccel > 0.0 && A > 0.0) {
        direction[0] = dx / A, direction[1] = dy / A, direction[2] = dz / A;
        if (g_accountingArc) UnitStockDirection(g_arcStartTangent, direction);
        std::copy(std::begin(direction), std::end(direction), leaving);
        if (g_accountingArc) UnitStockDirection(g_arcEndTangent, leaving);
    }
    if (kind == 5 && (pathClass == classes.rapid || pathClass == 4)) {
        if (A > 0.0) FollowToolRunChannel();
        totals.rapidLength += A;
        double time = 0.0;
        if (machine.rampsOn || addedCount > 0)
            time = RapidMoveTime(std::fabs(dx), std::fabs(dy), std::fabs(dz), L);
        else if (std::fabs(rapidXY - rapidZ) > 1e-10)
            time = std::fmax(std::hypot(dx, dy) / rapidXY, std::fabs(dz) / rapidZ);
        else
            time = L / rapidXY;
        totals.rapidTime += time;
        if (RunMode() != 1205) {
            AddToCurrentProcess(kProcessRapidLength, A);
            AddToCurrentProcess(kProcessRapidTime, time);
        }
    }
    if (kind == 3 && (pathClass == classes.feed || pathClass == 4)) {
        if (A > 0.0) FollowToolRunChannel();
        totals.cuttingLength += A;
        totals.secondCuttingLength += A;
        // The silent pre-run's lengths are put back with its totals; they wear no tool.
        if (RunMode() != 1205) AddToolLifeLength(A);
        MoveState& moves = GetMoveState();
        // Constant surface speed times its moves at the feed as it stands: no arc feed reduction.
        const bool surfaceSpeed = moves.ConstantSurfaceSpeedMode == 1;
        const double E = g_accountingArc && !surfaceSpeed ? ReducedArcFeed(g_replay.feed) : g_replay.feed;
        double time = 0.0;
        if (surfaceSpeed) {
            // The speed follows the turning radius of this move; no reduction, no acceleration.
            const double fromX = g_replay.current[0];
            const double toX = g_accountingArc ? g_arcEndX : fromX + programDx;
            moves.SpindleSpeed = ConstantSurfaceSpeedRpm(fromX, toX, true);
            FeedRateState& feed = GetFeedRateState();
            if (GetNcInterpreterState().feedPerRevolution)
                feed.currentFeed = moves.SpindleSpeed * feed.feedPerRevolution;
            const double perMinute = GetNcInterpreterState().feedPerRevolution ? feed.currentFeed : E;
            if (perMinute > 0.0) time = A / perMinute;
        } else if (E > 0.0) {
            time = A / E;
            const double T = cuttingAccel;
            if (T > 0.0 && A > 0.0) {
                const double c = std::fmax(-1.0, std::fmin(1.0, direction[0] * g_previousDirection[0] +
                                                                    direction[1] * g_previousDirection[1] +
                                                                    direction[2] * g_previousDirection[2]));
                const double te = c > 0.8 ? 0.0 : c >= -0.5 ? 0.85 * T : T;
                time = A <= te * E ? 2.0 * std::sqrt(A * te / E) : (A - te * E) / E + 2.0 * te;
            }
        }
        totals.cuttingTime += time;
        if (RunMode() != 1205) {
            AddToCurrentProcess(kProcessCuttingLength, A);
            AddToCurrentProcess(kProcessCuttingTime, time);
        }
    }
    for (int i = 0; i < 3; ++i)
        g_previousDirection[i] = leaving[i];
}

// A frame change moves no axis: the replayed point is carried through the old frame to the machine
// and back through the new one, so the tool stands where it stood until the next move.
template <typename Change>
void KeepReplayedToolAcross(Change change) {
    // The work offset a machine-coordinate block keeps is no part of the change: the way back is the
    // exact inverse of the way there.
    CoordinateState& s = GetCoordinateState();
    const int machineBlock = std::exchange(s.MachineCoordinateFlag, 0);
    double* p = g_replay.current;
    double machine[3];
    ProgramToMachinePosition(p[0], p[1], p[2], machine, nullptr, nullptr);
    change();
    MachineToProgramPosition(machine[0], machine[1], machine[2], p, nullptr, nullptr);
    s.MachineCoordinateFlag = machineBlock;
}

void ApplyMotionRecordValues(int kind, const double* values, int count, int motionKind, int pathClass) {
    g_replay.segmentCount = 1;
    g_replay.segmentIndex = 0;
    g_replay.arcKind = 0;
    g_replay.recordKind = kind;
    const int expected = ExpectedCount(kind);
    if (expected < 0 || count < expected) {
        // A record shorter than its kind would be read past its end.
        PostNcMessage(-9004, 0, 140, 1);
        return;
    }
    if (count > expected) g_replay.sequenceNumber = values[expected];
    switch (kind) {
    case 4:
        ReplayLine(values, motionKind, pathClass);
        break;
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
        ReplayArc(kind, values, motionKind, pathClass);
        break;
    case 14:
        PlayIndexHeadMove(values, static_cast<int16_t>(motionKind), pathClass, g_replay.current);
        break;
    case 15:
        // A table turn of a move kind takes its time at the rotary rates.
        if (motionKind != 0) AddRotaryTime(values + 3);
        PlayIndexTableMove(values, static_cast<int16_t>(motionKind), pathClass, g_replay.current);
        break;
    case 16:
        AccumulateRotaryMoveTime(values, motionKind, pathClass);
        PlayToolStateMove(values, static_cast<int16_t>(motionKind), pathClass, g_replay.current);
        break;
    case 47:
        // In machine coordinates the reported position is the machine's, not a point of the block's
        // frame: the replay keeps the point its selection converted.
        if (g_replay.machineBlock != 0) break;
        [[fallthrough]];
    case 20:
        for (int i = 0; i < 3; ++i)
            g_replay.current[i] = values[i];
        break;
    case 40: {
        // The selection's position record says so when the block goes over to machine coordinates;
        // the block's frame then stays until the next selection's record.
        const bool selected = g_replay.workSelected != 0;
        const bool toMachine = selected && (GetCurrentMotionHead().flags & kMofFlagMachineBlock) != 0;
        if (selected && !toMachine) g_replay.machineBlock = 0;
        const double* origin = GetCoordinateState().MachineOriginShift;
        for (int i = 0; i < 3; ++i) {
            g_replay.position[i] = values[i];
            g_replay.offsets[i] = values[6 + i];
            if (!std::isfinite(values[6 + i]) || (g_replay.machineBlock != 0 && !toMachine)) continue;
            const double shift = values[6 + i] - origin[i];
            // Into machine coordinates the tool stays where it is: its point moves into the block's frame.
            if (toMachine) g_replay.current[i] += g_replay.stockShift[i] - shift;
            g_replay.stockShift[i] = shift;
        }
        if (toMachine) g_replay.machineBlock = 1;
        g_replay.workSelected = 0;
        g_replay.lengthCompMode = SaturatingTrunc<int32_t>(values[9]);
        break;
    }
    case 43:
    case 44: {
        // Rotation records (4314, and 4410 of the plane rotation by I, J, K, whose last four
        // parameters keep their values) are the only carriers of a rotation frame.
        RotationParameters& r = GetRotationParameters();
        std::copy_n(values, expected, r.P);
        if (count > expected) CurrentChannelState().rotationSequence = values[expected];
        // A cancel (mode 0) keeps the machine point, as each writer of one does; a rotation switched
        // on leaves the point to the position record its writer follows it with.
        if (std::isfinite(r.P[8]) && std::lround(r.P[8]) == 0)
            KeepReplayedToolAcross(BuildRotationFrame);
        else
            BuildRotationFrame();
        break;
    }
    case 42:
    case 45: {
        // Scaling (4206) and mirror (4503) records carry the whole transform of their kind.
        std::copy_n(values, expected, GetRotationParameters().P);
        if (kind == 42)
            BuildScaleMatrix();
        else
            BuildMirrorMatrix();
        break;
    }
    case 65:
        KeepReplayedToolAcross([values] { ReplayFrameRotationRecord(values); });
        break;
    case 46:
        g_replay.workIndex = values[0];
        g_replay.workSelected = 1;
        break;
    case 50:
        g_replay.toolType = values[0];
        for (int i = 0; i < 14; ++i)
            g_replay.toolValues[i] = values[1 + i];
        {
            // The mounted tool's size sets how finely its moves are divided: the diameter (d1) and
            // the cutting length (d3), whose half is the plunge step of the feed optimisation.
            MoveDivisionSettings& division = GetMoveDivisionSettings();
            division.toolDiameter = std::isfinite(values[1]) ? values[1] : 0.0;
            division.toolHeight = std::isfinite(values[3]) ? values[3] : 0.0;
        }
        BuildActiveToolShape(1);
        break;
    case 51:
    case 52:
        g_replay.toolArrayCounts[kind - 51] = std::clamp(SaturatingTrunc<int32_t>(values[0]), 0, 48);
        std::copy_n(values + 1, 24, g_replay.toolArrays[kind - 51]);
        break;
    case 53:
    case 54:
        std::copy_n(values, 24, g_replay.toolArrays[kind - 53] + 24);
        break;
    case 56:
        g_replay.magazine = SaturatingTrunc<int32_t>(values[0]);
        g_replay.station = SaturatingTrunc<int32_t>(values[1]);
        break;
    case 60:
        g_replay.spindleSpeed = values[0];
        break;
    case 61:
        g_replay.feed = values[0];
        break;
    default:
        // Records of the rotary, frame and shape routines move nothing here.
        break;
    }
}

void ApplyMotionRecord(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int64_t written = b.write - b.read;
    const int count = written > 0 ? static_cast<int>(written - 1) : 0;
    ApplyMotionRecordValues(kind, b.values.data() + b.read, count, motionKind, pathClass);
}

namespace {
bool g_fileReplay = false;
}

bool IsMotionFileReplay() {
    return g_fileReplay;
}

long ReplayMotionFile(const std::wstring& path) {
    mofin_init();
    mof_infos header;
    if (mofin_begin(path.c_str(), &header) < 0) return -1;
    const PathClassSettings& classes = GetPathClassSettings();
    mof_records head;
    double values[kMofMaxValues + 1] = {};
    long n = 0;
    g_fileReplay = true;
    while (mofin_get(&head, values) == 1) {
        int pathClass = ReplayPathClass(head, classes);
        // Cutting records come back as rebuilt feed; they count as cutting again.
        if (pathClass == classes.rebuiltFeed) pathClass = classes.feed;
        SetCurrentMotionHead(head);
        ApplyMotionRecordValues(head.kind, values, head.ValueCount(), head.motionKind, pathClass);
        ++n;
    }
    g_fileReplay = false;
    mofin_init();
    return n;
}
