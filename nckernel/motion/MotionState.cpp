/*
 * Holds the single shared instances of the compensation, tool offset, offset table, move and
 * per-channel total records, and hands them out by reference, so a caller's write is at once seen
 * by the others. A full reset puts them all back to their start-up values, including the modes
 * taken from the machine settings, which therefore have to be applied after it. The lighter run
 * reset clears compensation and the selected offset numbers but leaves tables, totals and machine
 * modes alone.
 */
#include "nckernel/motion/MotionState.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/motion/CuttingChecks.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MillingCorners.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/motion/ToolRunStatistics.h"

#include <algorithm>
#include <memory>

namespace {

CompensationState g_comp;
ToolOffsetState g_offsets;
// Created once and then only overwritten in place, so the pointer is never null and references
// from GetOffsetTables stay valid across a reset.
std::unique_ptr<OffsetTables> g_tables = std::make_unique<OffsetTables>();
MoveState g_moves;
ChannelMoveTotals g_totals;

// Turns a 1-based offset number into an array index: 1 gives 0, 10000 gives 9999, while 0 and
// 10001 give -1, which callers must test before indexing.
int TableIndex(int number) {
    return number >= 1 && number <= kOffsetCount ? number - 1 : -1;
}

} // namespace

CompensationState& GetCompensationState() {
    return g_comp;
}
ToolOffsetState& GetToolOffsetState() {
    return g_offsets;
}
OffsetTables& GetOffsetTables() {
    return *g_tables;
}
MoveState& GetMoveState() {
    return g_moves;
}
MoveTotals& GetMoveTotals() {
    return GetMoveTotals(CurrentChannel());
}
MoveTotals& GetMoveTotals(int channel) {
    return g_totals[static_cast<size_t>(std::clamp(channel, 0, kNcChannelCount - 1))];
}
ChannelMoveTotals& GetChannelMoveTotals() {
    return g_totals;
}
void ClearMoveTotals(bool keepArcRadius) {
    for (MoveTotals& t : g_totals) {
        const double radius = t.minimumArcRadius;
        t = MoveTotals{};
        if (keepArcRadius) t.minimumArcRadius = radius;
    }
}

void ResetMotionState() {
    g_comp = CompensationState{};
    g_offsets = ToolOffsetState{};
    *g_tables = OffsetTables{};
    g_moves = MoveState{};
    ClearMoveTotals(false);
    GetToolSelectionState() = ToolSelectionState{};
    GetActiveToolState() = ActiveToolState{};
    ClearToolRunStatistics(0);
    ClearMotionStatusTexts();
    ResetLatheOffsetState();
}

void ResetCompensationForRun() {
    GetCuttingCheckState() = CuttingCheckState{};
    // The corner-arc setting sits in the record that is about to be overwritten, so it is carried
    // across by hand.
    const int16_t cornerArc = g_comp.CornerArcSwitch;
    g_comp = CompensationState{};
    g_comp.CornerArcSwitch = cornerArc;
    // Cleared field by field because the same record holds the modes set by
    // ApplyMachineMotionSettings, which a whole-record reset would lose.
    g_offsets.DNumber = 0;
    g_offsets.DValue = 0.0;
    g_offsets.DWordGiven = 0;
    g_offsets.HNumber = 0;
    g_offsets.HValue = 0.0;
    g_offsets.HWordGiven = 0;
    for (int i = 0; i < 3; ++i) {
        g_offsets.LengthOffsetVector[i] = 0.0;
        g_offsets.ActiveLengthOffset[i] = 0.0;
    }
    ResetLatheOffsetState();
    ResetCornerState();
}

void ApplyMachineMotionSettings() {
    constexpr int kSetDOffsetInteger = 13;
    constexpr int kTalSwitch = 10;
    constexpr int kSetDWearSwitch = 45;
    constexpr int kArcTurnLimitInteger = 12;
    constexpr int kSetLOffsetInteger = 14;
    constexpr int kSetPOffsetInteger = 15;
    constexpr int kSetPWearSwitch = 46;
    const int32_t mode = machineIntegers[kSetDOffsetInteger];
    // A value not listed falls back to 0, so 101 stays 101 but 4 becomes 0.
    g_offsets.SetDOffsetMode = mode == 1 || mode == 2 || mode == 3 || mode == 101 ? mode : 0;
    g_offsets.SetDWear = machineSwitches[kSetDWearSwitch] != 0 ? 1 : 0;
    g_offsets.TalSwitch = machineSwitches[kTalSwitch] != 0 ? 1 : 0;
    g_offsets.ExtendedOffsets = GetNcMachineSettings().extendedOffsets ? 1 : 0;
    g_moves.ArcTurnLimit = machineIntegers[kArcTurnLimitInteger];
    // DIMENSION's third value, doubled (0.1 without it), is the radius mismatch an arc may have.
    g_moves.ArcRadiusTolerance = GetNcMachineSettings().dimension3;
    const int32_t lengthMode = machineIntegers[kSetLOffsetInteger];
    // Here only 1 to 3 are kept; 101, accepted for the D mode, becomes 0.
    g_offsets.SetLOffsetMode = lengthMode >= 1 && lengthMode <= 3 ? lengthMode : 0;
    const int32_t positionMode = machineIntegers[kSetPOffsetInteger];
    g_offsets.SetPOffsetMode = positionMode >= 1 && positionMode <= 3 ? positionMode : 0;
    g_offsets.SetPWear = machineSwitches[kSetPWearSwitch] != 0 ? 1 : 0;
}

double LengthOffsetOf(int number, bool wear) {
    const int i = TableIndex(number);
    if (i < 0) return 0.0;
    return wear ? g_tables->length.wear[i] : g_tables->length.geometry[i];
}

double DiameterOffsetOf(int number, bool wear) {
    const int i = TableIndex(number);
    if (i < 0) return 0.0;
    return wear ? g_tables->diameter.wear[i] : g_tables->diameter.geometry[i];
}

bool SetLengthOffset(int number, bool wear, double value) {
    const int i = TableIndex(number);
    if (i < 0) return false;
    (wear ? g_tables->length.wear : g_tables->length.geometry)[i] = value;
    return true;
}

bool SetDiameterOffset(int number, bool wear, double value) {
    const int i = TableIndex(number);
    if (i < 0) return false;
    (wear ? g_tables->diameter.wear : g_tables->diameter.geometry)[i] = value;
    // The flag tells an explicitly entered 0 from an untouched entry, since both read back as 0.0.
    // Writing wear leaves it as it was.
    if (!wear) g_tables->setFlags[i] = 1;
    return true;
}
