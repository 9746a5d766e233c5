/*
 * Measures replayed moves and serves the canned cycles with status texts, two-axis positioning and
 * the choice of a parallel axis. The status functions work on one shared state: a letter index and
 * a cycle name are stored first, and the text functions then format whatever is stored at that
 * time. The positioning writes motion records and moves the program position along with them, so
 * later steps of a cycle start from where the last record ended.
 */
#include "nckernel/motion/CycleHelpers.h"

#include "common/QxFormat.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/LinearBlock.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ReferenceReturn.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace {

CycleStatusState g_cycle;

// Angle of (du, dv) where a first component below 1e-7 gives exactly +-pi/2 by the second.
double PlaneAngle(double du, double dv) {
    if (std::fabs(du) < 1e-7) return dv < 0.0 ? -kPi / 2 : kPi / 2;
    return std::atan2(dv, du);
}

} // namespace

CycleStatusState& GetCycleStatusState() {
    return g_cycle;
}

double ReplayedMoveLength(const double start[3], const double end[3]) {
    // The -1 keeps a missing feed apart from a real length, which is never negative.
    if (GetFeedRateState().currentFeed < 1e-10) return -1.0;
    return ReplayedPathLength(start, end);
}

double ReplayedPathLength(const double start[3], const double end[3]) {
    const MotionReplayState& r = GetMotionReplayState();
    const int kind = r.recordKind;
    const bool clockwise = kind == 5 || kind == 6 || kind == 7;
    qxpos travel{end[0] - start[0], end[1] - start[1], end[2] - start[2]};
    // An arc too small to turn about is replayed as a line to its end.
    if ((clockwise || kind == 9 || kind == 10 || kind == 11) && std::fabs(r.arcRadius) >= 1e-5) {
        // Kinds 5 and 9 lie in plane 10, kinds 6 and 10 in plane 11, kinds 7 and 11 in plane 13;
        // the first of each pair is the clockwise one.
        const int plane = kind == 6 || kind == 10 ? 11 : kind == 7 || kind == 11 ? 13 : 10;
        const PlaneAxes p = PlaneAxesOf(plane);
        const double a0 = PlaneAngle(start[p.u] - r.centre[p.u], start[p.v] - r.centre[p.v]);
        const double a1 = PlaneAngle(end[p.u] - r.centre[p.u], end[p.v] - r.centre[p.v]);
        // The difference is first brought to a counterclockwise angle and then turned round for a
        // clockwise arc. From angle 0 to pi/2 the sweep is pi/2 counterclockwise and 2 pi - pi/2 =
        // 3 pi/2 clockwise.
        double sweep = a1 - a0;
        if (sweep < 0.0) sweep += kTwoPi;
        // Start and end at one angle: the whole circle, in either direction.
        if (sweep < 1e-10)
            sweep = kTwoPi;
        else if (clockwise)
            sweep = kTwoPi - sweep;
        // A piece of a sampled arc can take more than a turn: the interpolator knows its angle.
        if (r.arcLoadSampled != 0) sweep = r.arcPieceSweep;
        // Passed on as the run's totals pass an arc: its length as one travel.
        travel = qxpos{std::fabs(sweep * r.arcRadius), 0.0, 0.0};
    }
    // This must come after the arc has been turned into a travel, as straight and arc moves are
    // both converted from program to stock here.
    ProgramToStockTravel(&travel);
    return std::sqrt(travel.x * travel.x + travel.y * travel.y + travel.z * travel.z);
}

void SetStatusLetterByValue(int code) {
    const NcMachineAxes& m = GetNcMachineAxes();
    for (int i = 0; i < kNcAxisCount; ++i) {
        const wchar_t letter = m.axes[i].letter;
        // The axis code is the character code less 32, so X (88) answers to 56. Without a match
        // the previous letter index stays.
        if (letter == 0 || letter - 32 != code || !HasMotionWord(letter)) continue;
        g_cycle.CycleStatusLetterIndex = i;
        return;
    }
}

void SetCycleContourName() {
    std::swprintf(g_cycle.moveModeText, 64, L"%ls", g_cycle.CycleName);
    NoteStatusItemChanged(10);
}

void FormatCycleStatus() {
    const NcMachineAxes& m = GetNcMachineAxes();
    const int index = g_cycle.CycleStatusLetterIndex;
    // An index outside the table, or an axis without a letter, shows Z. The number beside the
    // letter is the Z position whichever axis the letter names.
    const wchar_t letter = index >= 0 && index < kNcAxisCount ? m.axes[index].letter : 0;
    wchar_t value[48] = {};
    FormatWideString(value, 48, GetNcMachineSettings().statusFormat.c_str(), ProgramPosition()[2]);
    std::swprintf(g_cycle.zValueText, 64, L"%lc%ls", static_cast<wint_t>(letter ? letter : L'Z'), value);
    NoteStatusItemChanged(kStatusMcZValue);
}

void FormatCycleNumber(double number, const NcAddressGroup* group, const NcCommandDef* def) {
    if (def != nullptr && def->value != kNcNotGiven) number = def->value;
    // This has to precede the cast, because converting a value that does not fit into a long is
    // undefined. Such a number is shown as 0.
    if (!std::isfinite(number) || std::fabs(number) > 1e9) number = 0.0;
    const long n = static_cast<long>(number);
    // Only the last three digits are kept, without leading zeros: 1083 with letter G gives G83,
    // and -1083 gives G-83. The limit also keeps the text within the name buffer.
    const long digits = std::labs(n) % 1000;
    wchar_t* out = g_cycle.CycleName;
    int at = 0;
    if (group != nullptr && group->letter != 0) out[at++] = group->letter;
    std::swprintf(out + at, kCycleNameLength - at, n < 0 ? L"-%ld" : L"%ld", digits);
}

double GetReferencePointInWork(int code) {
    const int axis = code == 56 ? 0 : code == 57 ? 1 : 2;
    double point[3];
    ChannelReferencePoint(1, point);
    const int index = static_cast<int>(WorkIndex());
    // With a work index outside the table no offset is taken off and the point is returned as the
    // channel gives it.
    if (index >= 0 && index < kWorkCoordCount) return point[axis] - WorkCoordinateTable()[index].offset[axis];
    return point[axis];
}

// From (0, 0) to (10, 4) the distances are h = 10 and m = 4, so l = 4 is the diagonal part and t =
// 6 the rest. The first record goes to (4, 4), the second to the target. When only one axis moves,
// l is its whole distance and the corner falls on the target.
void EmitCycleAxisMove(int moveKind, int i, int j, double b, double d, const double target[3]) {
    const int pathClass = GetPathClassSettings().cycle;
    const double h = std::fabs(target[i] - b);
    const double m = std::fabs(target[j] - d);
    double l = 0.0;
    if (h > 1e-10 && m > 1e-10)
        l = std::fmin(h, m);
    else if (h > 1e-10 || m > 1e-10)
        l = h > 1e-10 ? h : m;
    double t = 0.0;
    const double rh = h - l, rm = m - l;
    if (rh > 1e-10 && rm > 1e-10)
        t = std::fmin(rh, rm);
    else if (rh > 1e-10 || rm > 1e-10)
        t = rh > 1e-10 ? rh : rm;
    if (l + t != 0.0) {
        // The axis that is neither i nor j takes its target value already in the first record.
        double corner[3] = {target[0], target[1], target[2]};
        // The smaller of l and the axis's own distance keeps an axis that stands still where it
        // is, and the sign follows the direction to the target.
        corner[i] = b + std::copysign(std::fmin(l, h), target[i] - b);
        corner[j] = d + std::copysign(std::fmin(l, m), target[j] - d);
        PutPointRecord(corner, moveKind, pathClass);
        SetProgramPosition(corner[0], corner[1], corner[2]);
    }
    PutPointRecord(target, moveKind, pathClass);
    SetProgramPosition(target[0], target[1], target[2]);
}

void AccountVirtualMove(int moveType, int moveClass, double x, double y, double z, double a, double b, double c) {
    AccumulateMoveStatistics(moveType, moveClass, x, y, z, a, b, c);
}

// Unlike SelectParallelCycleAxis this asks for no word in the block and changes no state.
int ParallelAdditionalAxis(int cycleAxisCode, int baseCode) {
    const NcMachineAxes& m = GetNcMachineAxes();
    for (int i = 0; i < kNcAxisCount; ++i) {
        const NcAxisRecord& axis = m.axes[i];
        if (axis.letter != 0 && axis.added != 0 && axis.workCatch == 0 && axis.baseAxis == baseCode &&
            axis.letter - 32 == cycleAxisCode)
            return i;
    }
    return -1;
}

int SelectParallelCycleAxis(int axisCode) {
    DrillCycleState& s = GetDrillCycleState();
    // Cleared before the search, so that a flag from an earlier cycle does not survive a block
    // without a parallel axis.
    s.parallelAxis = 0;
    const NcMachineAxes& m = GetNcMachineAxes();
    for (int i = 0; i < kNcAxisCount; ++i) {
        const NcAxisRecord& axis = m.axes[i];
        if (axis.letter == 0 || axis.added == 0 || axis.workCatch != 0 || axis.baseAxis != axisCode) continue;
        const NcWordSlot* w = MotionWord(axis.letter);
        // A missing or bad word only rules out this axis; the search goes on to the next parallel
        // one.
        if (w == nullptr || IsBadWord(w)) continue;
        s.cycleAxis = axis.letter - 32;
        s.parallelAxis = 1;
        return i;
    }
    return -1;
}

void PutAxisPositionRecord(const double position[3], int moveType) {
    double record[21] = {};
    const double still[3] = {};
    PutRotaryRecordValues(record, position, still, moveType, GetPathClassSettings().cycle,
                          moveType == 5 ? 12.0 : 5.0);
}
