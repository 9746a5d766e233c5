/*
 * Holds program moves back until their neighbours are known, so that they can be written
 * unchanged, optimised or, for a retract, shortened. QueueProgramMove brings a move into the form
 * that QueueOptimizedMove expects; that completes the current record, lets Decide write what can
 * already go out and opens the next record. Slot 0 is the oldest move, and ShiftOptimizedWindow
 * drops it once its lines are out. The functions share g_window, whose count includes the record
 * being filled. FlushOptimizedMoves writes whatever is still waiting.
 */
#include "nckernel/interp/OptimizationWindow.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/FeedOptimizer.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/CuttingLoad.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

OptimizationWindow g_window;

constexpr long kOriginDecide = 0x10000f4, kOriginFull = 0x10000f5, kOriginShift = 0x10000f6;
constexpr double kRadToDeg = 57.29577951308232;

// In this run mode queueing, shifting and flushing return at once and leave the window as it is.
bool ResetScan() {
    return GetNcRunState().RunMode == 1205;
}

// Halves away from zero, as the increments are counted.
int32_t RoundUnits(double v) {
    return static_cast<int32_t>(std::lround(v));
}

void RunOptimizer() {
    if (g_window.optimizer) g_window.optimizer();
}

OptimizedMoveRecord& Slot(int i) {
    return g_window.slots[i];
}

void MarkApproach(OptimizedMoveRecord& r) {
    r.approach = r.cutting == 1.0 ? 1 : -1;
}

bool Rises(const OptimizedMoveRecord& r) {
    return r.moveType == kOptMoveLine && r.d[0] == 0.0 && r.d[1] == 0.0 && r.d[2] > 0.0;
}

bool Falls(const OptimizedMoveRecord& r) {
    return r.moveType == kOptMoveLine && r.d[0] == 0.0 && r.d[1] == 0.0 && r.d[2] < 0.0;
}

// The remainders are whole units of 0.0001 that the incremental words use up later. On a lathe X
// counts double, as its words are written doubled: d[0] = 1.5 gives 30000.
void FillLine(OptimizedMoveRecord& r, const double start[3], const double end[3]) {
    const bool lathe = GetNcMachineSettings().lathe == 1;
    for (int i = 0; i < 3; ++i) {
        r.start[i] = start[i];
        r.end[i] = end[i];
        r.d[i] = end[i] - start[i];
        r.remaining[i] = RoundUnits(10000.0 * r.d[i] * (i == 0 && lathe ? 2.0 : 1.0));
    }
    r.pieceStart = 0.0;
    r.xyLength = std::hypot(r.d[0], r.d[1]);
    r.length = std::sqrt(r.d[0] * r.d[0] + r.d[1] * r.d[1] + r.d[2] * r.d[2]);
    // Signed degrees against the XY plane: 10 across and 10 down gives -45.
    if (r.d[2] == 0.0)
        r.slope = 0.0;
    else if (r.xyLength < 1e-7)
        r.slope = r.d[2] > 0.0 ? 90.0 : -90.0;
    else
        r.slope = std::atan2(r.d[2], r.xyLength) * kRadToDeg;
}

// Puts the values of e, which come in the plane's axis order, back into X, Y, Z order. The axis
// outside the plane keeps its start value and gets offset 0.
void FillArc(OptimizedMoveRecord& r, const double start[3], const double* e) {
    for (int i = 0; i < 3; ++i)
        r.start[i] = start[i];
    switch (r.plane) {
    case 11: // ZX: Z and X
        r.end[0] = e[1], r.end[1] = start[1], r.end[2] = e[0];
        r.d[0] = e[3], r.d[1] = 0.0, r.d[2] = e[2];
        break;
    case 13: // YZ
        r.end[0] = start[0], r.end[1] = e[0], r.end[2] = e[1];
        r.d[0] = 0.0, r.d[1] = e[2], r.d[2] = e[3];
        break;
    default:
        r.end[0] = e[0], r.end[1] = e[1], r.end[2] = start[2];
        r.d[0] = e[2], r.d[1] = e[3], r.d[2] = 0.0;
        break;
    }
    r.xyLength = r.length = r.slope = 0.0;
    r.pieceStart = 0.0;
}

// Repeats until nothing more can be decided. Positioning, positioning, feed takes two passes: the
// first move goes out, then the pair that is left writes the second and keeps the feed move alone
// with count 1. The loop ends because the branches that continue have lowered the count.
void Decide() {
    for (;;) {
        const int count = g_window.count;
        if (count == 1) return;
        OptimizedMoveRecord& s0 = Slot(0);
        OptimizedMoveRecord& s1 = Slot(1);
        if (count == 2) {
            if (s0.kind == kOptMovePositioning) {
                if (s1.kind != kOptMoveFeed) return;
                WriteMoveLinesUnchanged(s0);
                MarkApproach(CurrentOptimizedMove());
                ShiftOptimizedWindow();
                continue;
            }
            if (s0.kind == kOptMoveFeed) {
                if (s1.kind == kOptMoveFeed) {
                    // A feed move that follows positioning without cutting hands the approach on,
                    // so the mark travels until a cutting move takes it as 1.
                    if (s0.approach == -1) MarkApproach(CurrentOptimizedMove());
                    RunOptimizer();
                    ShiftOptimizedWindow();
                } else if (s1.kind == kOptMovePositioning) {
                    RunOptimizer();
                    ShiftOptimizedWindow();
                }
            }
            return;
        }
        if (count == 3) {
            if (s0.kind != kOptMovePositioning || s1.kind != kOptMovePositioning) return;
            if (Slot(2).kind == kOptMovePositioning) {
                ShortenRetract();
                continue;
            }
            if (Slot(2).kind != kOptMoveFeed) return;
            WriteMoveLinesUnchanged(s0);
            ShiftOptimizedWindow();
            continue;
        }
        PostNcMessage(-9998, 0, kOriginDecide, 1);
        return;
    }
}

void StartNextRecord() {
    ++g_window.count;
    CurrentOptimizedMove().Empty();
}

} // namespace

OptimizationWindow& GetOptimizationWindow() {
    return g_window;
}

// The clamp keeps the index inside the array when count has reached 4, the full state that
// QueueOptimizedMove reports.
OptimizedMoveRecord& CurrentOptimizedMove() {
    const int i = std::clamp(g_window.count - 1, 0, 2);
    return g_window.slots[i];
}

void ResetOptimizationWindow() {
    for (OptimizedMoveRecord& r : g_window.slots) {
        r.Empty();
        r.kind = 0;
    }
    g_window.slots[0].kind = kOptMoveEmpty;
    g_window.count = 1;
    g_window.mode = 0;
    OptimizationState& s = GetOptimizationState();
    s.lastWrittenFeed = 0.0;
    s.previousRate = 0.0;
    s.perStepRecording = 1;
    SetLastPieceFlag(false);
}

// The choice is made from the setting at this moment; a later change of it needs another call.
void InstallMoveOptimizer() {
    g_window.optimizer = GetCuttingLoadTotals().feedOptimisation ? OptimizeLoadFeedMove : OptimizeFeedMove;
}

void QueueOptimizedMove(int32_t kind, int32_t moveType, const double start[3], const double* end) {
    if (ResetScan()) return;
    if (g_window.count > 3) {
        const OptimizedMoveRecord& c = g_window.slots[2];
        SetMessageWordText(c.lines.empty() ? std::wstring() : c.lines.back());
        PostNcMessage(-9998, 0, kOriginFull, 1);
        return;
    }
    OptimizationState& st = GetOptimizationState();
    OptimizedMoveRecord& r = CurrentOptimizedMove();
    if (GetCuttingLoadTotals().feedOptimisation && st.perStepRecording == 0) {
        if (st.rateMin < 0.0) st.rateMin = st.rateMax = 0.0;
        AppendMoveLoadSummary();
    }
    if (kind == kOptMovePositioning) st.previousRate = 0.0;
    // Without the load optimisation no cutting step leaves a feed record: the move's programmed
    // feed stands for the whole move, so that the slope, corner and limit rules still apply.
    if (kind == kOptMoveFeed && r.feeds.empty() && !GetCuttingLoadTotals().feedOptimisation) {
        FeedRecord programmed;
        programmed.fraction = 1.0;
        programmed.feed = GetFeedRateState().currentFeed;
        r.feeds.push_back(programmed);
    }
    // Derived only after the feed records are settled. The programmed record above has the default
    // kind, which is cutting, so a move that got it counts as cutting.
    r.cutting = std::any_of(r.feeds.begin(), r.feeds.end(),
                            [](const FeedRecord& f) { return f.kind == kFeedRecordCutting; })
                    ? 1.0
                    : 0.0;
    r.kind = kind;
    r.moveType = moveType;
    r.distanceMode = GetCoordinateState().IncrementalMode == 1 ? 1 : 0;
    r.plane = ActivePlane();
    r.feedPerRevolution = GetNcInterpreterState().feedPerRevolution ? 1 : 0;
    if (moveType == kOptMoveArc)
        FillArc(r, start, end);
    else
        FillLine(r, start, end);
    if (g_window.mode != 1) {
        // Flushed at once: the window starts again with one empty record.
        FlushOptimizedMoves();
        g_window.count = 1;
        CurrentOptimizedMove().Empty();
        return;
    }
    // Decide must see the completed move as the newest slot, so the next record is opened only
    // afterwards.
    Decide();
    StartNextRecord();
}

// Slot 0 is dropped without being written, so its lines must have gone out before. It is emptied
// ahead of the rotation and arrives at the end as a clean slot.
void ShiftOptimizedWindow() {
    if (!OptimizationSwitchedOn() || ResetScan()) return;
    if (g_window.count <= 0) {
        PostNcMessage(-9998, 0, kOriginShift, 1);
        return;
    }
    g_window.slots[0].Empty();
    std::rotate(g_window.slots, g_window.slots + 1, g_window.slots + 3);
    --g_window.count;
    if (g_window.count < 1) {
        // The record being filled went out: an empty one takes its place.
        g_window.count = 1;
        CurrentOptimizedMove().Empty();
    }
}

// If the three moves do not form a plain up, across and down, only the first is written and Decide
// goes on with the other two.
void ShortenRetract() {
    OptimizedMoveRecord& s0 = Slot(0);
    OptimizedMoveRecord& s1 = Slot(1);
    OptimizedMoveRecord& s2 = Slot(2);
    if (!(Rises(s0) && s1.d[2] == 0.0 && Falls(s2) && GetGuiOptimSettings().z != 0)) {
        WriteMoveLinesUnchanged(s0);
        ShiftOptimizedWindow();
        return;
    }
    const double zr = GetGuiOptimSettings().retractZ;
    const double c = s1.clearance;
    // For a rise from 5 to 100 with retractZ 2, a clearance of 60 does not exceed 95 + 2, so b is
    // 100 + 2 - 60 = 42; a clearance of 120 gives 5 + 2 = 7. A descent that ends higher than b
    // raises the result to its own end.
    const double b = c > (s0.end[2] - s0.start[2]) + zr ? s0.start[2] + zr : s0.end[2] + zr - c;
    // The shortening never raises the retract above its programmed height: without a clearance
    // of the middle move (none is measured yet) the retract stays as programmed.
    const double h = std::min(std::max(s2.end[2], b), s0.end[2]);
    // With the flag off, incremental words are computed from d, which is shortened below, and not
    // from the remainder.
    SetLastPieceFlag(false);
    // Up to the new height.
    s0.end[2] = h;
    s0.d[2] = h - s0.start[2];
    s0.length = h - s0.start[2];
    s0.remaining[2] = static_cast<int32_t>(std::trunc(10000.0 * (h - s0.start[2])));
    s0.pieceStart = 0.0;
    s0.pieceEnd = 1.0;
    RewriteBlockText(s0, kRuleKeep, kRuleKeep, kRuleReplaceAdd, kRuleKeep);
    // Across at that height.
    for (int i = 0; i < 3; ++i)
        s1.start[i] = s0.end[i];
    s1.end[2] = h;
    // A Z travel of 0 makes the rewrite drop a Z word from this line and add none; the move before
    // has already reached the height.
    s1.d[2] = 0.0;
    s1.pieceStart = 0.0;
    s1.pieceEnd = 1.0;
    RewriteBlockText(s1, kRuleKeep, kRuleKeep, kRuleReplaceAdd, kRuleKeep);
    // Down from it.
    for (int i = 0; i < 3; ++i)
        s2.start[i] = s1.end[i];
    // The descent starts lower but ends where it did, so an absolute Z keeps its value and an
    // incremental one gets shorter.
    s2.d[2] = s2.end[2] - h;
    s2.length = s2.end[2] - h;
    s2.remaining[2] = static_cast<int32_t>(std::trunc(10000.0 * (s2.end[2] - h)));
    s2.pieceStart = 0.0;
    s2.pieceEnd = 1.0;
    RewriteBlockText(s2, kRuleKeep, kRuleKeep, kRuleReplaceAdd, kRuleKeep);
    // Two shifts leave the descent in slot 0 as the predecessor of the next move. Its lines are
    // already written and cleared, so writing it unchanged later puts out nothing.
    ShiftOptimizedWindow();
    ShiftOptimizedWindow();
}

void FlushOptimizedMoves() {
    if (ResetScan()) return;
    // Behind a waiting feed move stands the record still being filled, so the move is optimised
    // here without a queued successor. The final write below puts out lines collected after the
    // last move.
    if (g_window.count >= 2 && Slot(0).kind == kOptMoveFeed) {
        RunOptimizer();
        ShiftOptimizedWindow();
    }
    for (int n = g_window.count - 1; n > 0; --n) {
        WriteMoveLinesUnchanged(Slot(0));
        ShiftOptimizedWindow();
    }
    WriteMoveLinesUnchanged(Slot(0));
}

// Call it when the program position already stands at the end of the move. The centre offsets are
// read for arcs only.
void QueueProgramMove(int32_t kind, int32_t moveType, const double start[3], const double centreOffsets[3]) {
    if (!IsOptimizationActive()) return;
    g_window.mode = 1;
    OptimizationState& st = GetOptimizationState();
    const bool perStep =
        moveType == kOptMoveLine && st.tool.mounted && st.tool.perStep != 0 && RadiusCompMode() == 1441;
    st.perStepRecording = perStep ? 1 : 0;
    if (!perStep) ResetRemovalRateStatistics();
    const double* end = ProgramPosition();
    if (moveType != kOptMoveArc) {
        QueueOptimizedMove(kind, moveType, start, end);
        return;
    }
    // The plane's two axes in order: XY, ZX or YZ.
    const int plane = ActivePlane();
    const int u = plane == 11 ? 2 : plane == 13 ? 1 : 0;
    const int v = plane == 11 ? 0 : plane == 13 ? 2 : 1;
    // On plane 11 an end of X 10, Z 5 with offsets 3, 0, -4 becomes {5, 10, -4, 3}, which FillArc
    // turns back into X, Y, Z order.
    const double values[4] = {end[u], end[v], centreOffsets[u], centreOffsets[v]};
    QueueOptimizedMove(kind, kOptMoveArc, start, values);
}
