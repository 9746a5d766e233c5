#include "nckernel/motion/AxisValues.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/MotionCommon.h"

#include <algorithm>
#include <cmath>

namespace {

AxisValueState g_values;

// Index of a work coordinate system, or -1.
int WorkEntry(double index) {
    return index >= 0.0 && index < kWorkCoordCount ? static_cast<int>(index) : -1;
}

// U, V, W offsets of the system the dialect takes as the common one (it may change the selection
// while notified; the selection is put back).
void CommonUvwOffsets(double out[3]) {
    out[0] = out[1] = out[2] = 0.0;
    double& selected = WorkIndex();
    const double kept = selected;
    NotifyWorkChangeThroughDialect(nullptr, nullptr);
    const int common = WorkEntry(selected);
    selected = kept;
    if (common < 0 || GetCoordinateState().MachineCoordinateFlag != 0) return;
    for (int i = 0; i < 3; ++i)
        out[i] = WorkCoordinateTable()[common].offset[6 + i];
}

// The channel's offset from program to machine coordinates (none in machine coordinates).
void PositionTerms(double out[3]) {
    const CoordinateState& s = GetCoordinateState();
    for (int i = 0; i < 3; ++i)
        out[i] = s.MachineCoordinateFlag != 0 ? 0.0 : s.OriginShift[i] + s.WorkOffset[i] + s.LocalOffset[i];
}

// A U, V or W axis addressed by its own letter that moves with X, Y or Z: 0-2 for U-W, else -1.
int SuperimposedLetter(const NcAxisRecord& axis) {
    if (axis.added == 0 || axis.baseAxis < 56 || axis.baseAxis > 58) return -1;
    return axis.letter >= L'U' && axis.letter <= L'W' ? axis.letter - L'U' : -1;
}

// The offsets a superimposed axis adds to its program value; its work-offset column is set.
double SuperimposedOffset(AxisValueEntry& v, const NcAxisRecord& axis, const double common[3]) {
    const int uvw = SuperimposedLetter(axis);
    v.workOffset = nullptr;
    if (uvw < 0) return 0.0;
    const CoordinateState& s = GetCoordinateState();
    const int entry = WorkEntry(WorkIndex());
    if (entry >= 0) v.workOffset = &WorkCoordinateTable()[entry].offset[6 + uvw];
    if (s.MachineCoordinateFlag != 0) return 0.0;
    const double p = v.workOffset != nullptr ? *v.workOffset : 0.0;
    return axis.offset[0] + p + s.AuxOriginShift[uvw] + s.AuxLocalOffset[uvw] + common[uvw];
}

void Track(AxisValueEntry& v) {
    v.previous = v.current;
    v.current = v.machineValue;
    v.changed = std::fabs(v.previous - v.current) >= g_values.AxisChangeThreshold ? 1 : 0;
}

// The channel's axis numbers, second list first; each 1-based number below 1 ends its list.
template <class Fn> void ForEachChannelAxis(int channel, Fn fn) {
    if (channel < 0 || channel >= kNcChannelCount) return;
    const NcChannelRecord& r = GetNcChannelTable().records[channel];
    const NcMachineAxes& m = GetNcMachineAxes();
    for (const int32_t* list : {r.secondAxes, r.firstAxes})
        for (int i = 0; i < kNcChannelAxes && list[i] >= 1; ++i)
            if (list[i] <= kNcAxisCount && list[i] <= kAxisValueCount)
                fn(g_values.axes[list[i] - 1], m.axes[list[i] - 1]);
}

// A clamped axis must not move: its first move by the least input increment or more is reported
// once, until the latch is cleared; the value is still taken.
void CheckClampedAxisMove(const AxisValueEntry& v, const NcAxisRecord& axis) {
    RunControlState& run = GetRunControlState();
    if (axis.clampState == 0 || RunMode() == 1205 || run.jumpCheckSuppression != 0) return;
    if (std::fabs(v.machineValue - v.current) < GetNcMachineSettings().leastIncrement) return;
    PostBlockMessage(-2033, 107, 0);
    run.jumpCheckSuppression = 1;
}

void AddToSums(const AxisValueEntry& v, const NcAxisRecord& axis) {
    if (axis.baseAxis >= 56 && axis.baseAxis <= 58) g_values.superimposedSums[axis.baseAxis - 56] += v.machineValue;
}

// Keeps the coordinate state's U, V, W positions with the superimposed axes' values.
void PublishUvw(const AxisValueEntry& v, const NcAxisRecord& axis) {
    const int uvw = SuperimposedLetter(axis);
    if (uvw < 0) return;
    CoordinateState& s = GetCoordinateState();
    s.AuxProgramPosition[uvw] = v.programValue;
    s.AuxMachinePosition[uvw] = v.machineValue;
}

} // namespace

AxisValueState& GetAxisValueState() {
    return g_values;
}

void ResetAxisValues() {
    const double threshold = g_values.AxisChangeThreshold;
    g_values = AxisValueState{};
    g_values.AxisChangeThreshold = threshold;
}

void ComputeChannelMachinePoint(double out[3], int channel) {
    double common[3];
    CommonUvwOffsets(common);
    PositionTerms(out);
    for (int i = 0; i < 3; ++i)
        g_values.previousSums[i] = g_values.superimposedSums[i];
    CoordinateState& s = GetCoordinateState();
    if (s.AdditionalAxisWords == 0) return;
    for (double& v : g_values.superimposedSums)
        v = 0.0;
    for (double& v : g_values.additionalTravel)
        v = 0.0;
    const bool incremental = s.IncrementalMode == 1 && s.MachineCoordinateFlag == 0;
    ForEachChannelAxis(channel, [&](AxisValueEntry& v, const NcAxisRecord& axis) {
        const double offset = SuperimposedOffset(v, axis, common);
        const double before = v.machineValue;
        if (const NcWordSlot* w = MotionWord(axis.letter); w != nullptr && !IsBadWord(w)) {
            // Turned here rather than in the block's word: a block executed in several legs runs
            // this once per leg and must not turn the word back.
            // Under a mirror a position w stands for reference - w, a distance for its negative;
            // a machine position is not mirrored.
            const bool mirrored = axis.inverse != 0 && s.MachineCoordinateFlag == 0;
            const double word = !mirrored   ? w->value
                                : incremental ? -w->value
                                              : axis.inverseReference - w->value;
            v.programValue = incremental ? v.programValue + word : word;
        }
        v.machineValue = v.programValue + offset;
        CheckClampedAxisMove(v, axis);
        Track(v);
        AddToSums(v, axis);
        if (axis.added != 0 && axis.code >= 151 && axis.code <= 159)
            g_values.additionalTravel[axis.code - 151] = std::fabs(v.machineValue - before);
        PublishUvw(v, axis);
    });
    for (int i = 0; i < 3; ++i)
        out[i] += g_values.superimposedSums[i];
}

void RefreshAxisMachineValues(double out[3], int channel) {
    double common[3];
    CommonUvwOffsets(common);
    for (double& v : g_values.superimposedSums)
        v = 0.0;
    ForEachChannelAxis(channel, [&](AxisValueEntry& v, const NcAxisRecord& axis) {
        v.machineValue = v.programValue + SuperimposedOffset(v, axis, common);
        Track(v);
        AddToSums(v, axis);
        PublishUvw(v, axis);
    });
    PositionTerms(out);
    for (int i = 0; i < 3; ++i)
        out[i] += g_values.superimposedSums[i];
}

void SetAxisValuesFromWords(int channel) {
    double common[3];
    CommonUvwOffsets(common);
    const CoordinateState& s = GetCoordinateState();
    const bool incremental = s.IncrementalMode == 1 && s.MachineCoordinateFlag == 0;
    double terms[3];
    PositionTerms(terms);
    const double* length = CurrentChannelState().toolLengthVector;
    ForEachChannelAxis(channel, [&](AxisValueEntry& v, const NcAxisRecord& axis) {
        if (axis.added == 0 || axis.baseAxis < 56 || axis.baseAxis > 58) return;
        const int xyz = axis.baseAxis - 56;
        const double initial = GetMachinePositionRecord().axes[0][&v - g_values.axes];
        const double machine = terms[xyz] + length[xyz] + initial;
        v.programValue = incremental ? v.programValue + initial : initial;
        v.machineValue = incremental ? v.machineValue + machine : machine;
        SuperimposedOffset(v, axis, common);
        Track(v);
        PublishUvw(v, axis);
    });
}

void PutPositionRecordsAllChannels() {
    const int kept = CurrentChannel();
    const int last = std::min(LastChannel(), kNcChannelCount - 1);
    for (int i = 0; i <= last; ++i) {
        SetCurrentChannel(i);
        double point[3];
        ComputeChannelMachinePoint(point, i);
        PutPositionRecord(GetCoordinateState().MachineCoordinateFlag != 0 ? 1 : 0);
    }
    if (kept >= 0 && kept < kNcChannelCount) SetCurrentChannel(kept);
}
