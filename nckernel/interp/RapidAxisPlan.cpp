/*
 * Keeps the stroke limits and checker of each channel and turns a rapid into the legs its checker
 * computes. CreateAxisLimitCheckers has to come first, because the per-channel setup fills the
 * strokes and then prepares or drops an existing checker but creates none. Planning works on the
 * current block's words and coordinate state. A return of one axis therefore rewrites that shared
 * state for the length of the plan, puts it back, and hands the legs on as point records or as a
 * list of levels.
 */
#include "nckernel/interp/RapidAxisPlan.h"

#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/workactions/MachineModel.h"

#include <algorithm>

namespace {

// Each checker is given the address of the limits in its own element, so the elements must not
// move; a fixed array guarantees that.
ChannelAxisLimits g_channels[kNcChannelCount];

// The axes the channel drives, by its two axis lists.
void MarkActiveAxes(AxisLimitContext& limits, int channel) {
    // Cleared before the channel test, so a channel out of range ends with no active axis rather
    // than old marks.
    std::fill(std::begin(limits.active), std::end(limits.active), uint8_t{0});
    if (channel < 0 || channel >= kNcChannelCount) return;
    const NcChannelRecord& r = GetNcChannelTable().records[channel];
    const auto mark = [&](int32_t number) {
        // The lists number axes from 1: axis 4 sets active[3]. Zero, negative and too large
        // numbers are skipped.
        if (number >= 1 && number <= kLimitAxisCount) limits.active[number - 1] = 1;
    };
    for (int i = 0; i < kNcChannelAxes; ++i)
        mark(r.firstAxes[i]);
    // The first negative entry ends this list, while the first list is scanned over its full
    // length.
    for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] >= 0; ++i)
        mark(r.secondAxes[i]);
}

int ChannelsInUse() {
    // A count of 0 still gives 1, so channel 0 is set up in any case; the upper bound keeps loops
    // inside g_channels.
    return std::clamp(GetNcChannelTable().count, 1, kNcChannelCount);
}

} // namespace

ChannelAxisLimits& GetChannelAxisLimits(int channel) {
    return g_channels[channel >= 0 && channel < kNcChannelCount ? channel : 0];
}

void CreateAxisLimitCheckers() {
    const int32_t type = GetNcMachineSettings().axisLimitType;
    for (ChannelAxisLimits& c : g_channels) {
        c.checker = MakeAxisLimitChecker(type);
        if (c.checker) c.checker->SetContext(&c.limits);
    }
}

void SetUpAxisLimitChecker(ChannelAxisLimits& record, int channel) {
    record.limitedAxisCount = 0;
    // The over-travel of each stroke is left alone here and carried through both refills below.
    for (AxisStrokeRecord& s : record.limits.strokes) {
        s.set = 0;
        s.minimum = s.maximum = 0.0;
    }
    record.limitsFromFile = 1;
    const NcMachineSettings& settings = GetNcMachineSettings();
    for (int i = 0; i < kLimitAxisCount; ++i) {
        const auto& file = settings.strokeLimits[i];
        if (!file.set) continue;
        record.limits.strokes[i] = {1, file.minimum, file.maximum, record.limits.strokes[i].overTravel};
        ++record.limitedAxisCount;
    }
    // The model is a fallback for the whole channel, not axis by axis: if the file limits just
    // axis 0, axis 1 stays unlimited even where the model has a stroke for it.
    if (record.limitedAxisCount == 0 && MachineModelLoaded()) {
        const long slot = GetKernelMachineModel().slot;
        for (int i = 0; i < kLimitAxisCount; ++i) {
            tagVmAxisElms e{};
            // A nonzero return means the property could not be read; such an axis stays without a
            // stroke, as does one whose limit check is off.
            if (vmlGetAxisProperty(slot, i, &e) != 0 || e.limitCheck == 0) continue;
            record.limits.strokes[i] = {1, e.lower, e.upper, record.limits.strokes[i].overTravel};
            ++record.limitedAxisCount;
        }
        record.limitsFromFile = 0;
    }
    MarkActiveAxes(record.limits, channel);
    if (record.limitedAxisCount == 0) {
        // Once dropped, the checker comes back only through CreateAxisLimitCheckers, not through
        // another setup with limits.
        record.checker.reset();
        return;
    }
    if (record.checker) {
        // A rerun starts from its own start point, not from a remainder of the last run.
        record.checker->ClearPlan();
        record.checker->start = AxisLimitItem{};
        record.checker->SetContext(&record.limits);
        record.checker->FindXyzAxes(channel);
    }
}

void SetUpAxisLimitCheckers() {
    for (int c = 0; c < ChannelsInUse(); ++c)
        SetUpAxisLimitChecker(g_channels[c], c);
}

void ClearRapidAxisPlan(ChannelAxisLimits& record) {
    if (record.checker) record.checker->ClearPlan();
}

void ClearRapidAxisPlan() {
    ClearRapidAxisPlan(GetChannelAxisLimits(CurrentChannel()));
}

bool PlanRapidAxisMoves(ChannelAxisLimits& record, std::vector<RapidAxisStep>& legs, bool recordRest) {
    // Without a checker, legs keeps whatever the caller had in it.
    if (!record.checker) return false;
    record.checker->ComputeLegs(recordRest);
    legs.clear();
    const bool machine = GetCoordinateState().MachineCoordinateFlag != 0;
    for (const AxisLimitItem& leg : record.checker->legs) {
        RapidAxisStep step;
        std::copy(std::begin(machine ? leg.machine : leg.program), std::end(machine ? leg.machine : leg.program),
                  step.values);
        legs.push_back(step);
    }
    // True says that a checker ran, not that it gave legs; the list can be empty, which
    // PlanOneAxis tests for itself.
    return true;
}

bool PlansRapidReturns() {
    return GetNcMachineSettings().axisLimitType != 0 && GetChannelAxisLimits(CurrentChannel()).checker != nullptr;
}

bool PlannedReturnLimitsAxis(int axis) {
    if (!PlansRapidReturns() || axis < 0 || axis > 2) return false;
    ChannelAxisLimits& record = GetChannelAxisLimits(CurrentChannel());
    const int32_t machineAxis = record.checker->xyzAxis[axis];
    // The stroke is looked up by machine axis, so X, Y or Z is first mapped through the checker; a
    // negative entry counts as unlimited.
    return machineAxis >= 0 && machineAxis < kLimitAxisCount && record.limits.strokes[machineAxis].set != 0;
}

namespace {

// The plan of a rapid of the one axis of letter to the absolute program value target: the block's
// other axis words (the hole's position, in incremental mode a distance already travelled) are
// hidden meanwhile. False when nothing was planned.
bool PlanOneAxis(wchar_t letter, double target, bool additional, std::vector<RapidAxisStep>& legs) {
    NcWordTable& table = GetNcWordTable();
    struct Kept {
        NcWordSlot* slot;
        int16_t mark;
        double value;
    };
    std::vector<Kept> kept;
    const auto hide = [&](wchar_t l) {
        const int index = NcWordSlotIndex(l);
        if (index < 0) return;
        NcWordSlot& w = table.slots[index];
        // Saved before the mark is cleared. An added axis may share a letter already hidden, and
        // is then saved twice: first with mark 1, then with mark 0.
        kept.push_back({&w, w.setMark, w.value});
        w.setMark = 0;
    };
    for (wchar_t l : {L'X', L'Y', L'Z'})
        hide(l);
    const NcMachineAxes& m = GetNcMachineAxes();
    for (int i = 0; i < kNcAxisCount; ++i)
        if (m.axes[i].letter > L' ' && m.axes[i].letter <= L'Z' && m.axes[i].added != 0) hide(m.axes[i].letter);
    // The letter must be one of those hidden above, otherwise its slot is not in kept and the
    // target would stay in the block.
    NcWordSlot& word = table.slots[NcWordSlotIndex(letter)];
    word.setMark = 1;
    word.value = target;
    CoordinateState& cs = GetCoordinateState();
    const int16_t incremental = cs.IncrementalMode;
    const int16_t additionalWords = cs.AdditionalAxisWords;
    // The target is absolute, so a block in incremental mode must not have it added to the current
    // position.
    cs.IncrementalMode = 0;
    if (additional) cs.AdditionalAxisWords = 1;
    const bool planned = PlanRapidAxisMoves(GetChannelAxisLimits(CurrentChannel()), legs, false) && !legs.empty();
    cs.IncrementalMode = incremental;
    cs.AdditionalAxisWords = additionalWords;
    // Backwards, so that the first save of a slot is written last: a slot saved with marks 1 and 0
    // gets 0, then 1 again.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        it->slot->setMark = it->mark;
        it->slot->value = it->value;
    }
    return planned;
}

} // namespace

bool ReturnByPlannedAxisSteps(double target, int axis, double point[3], const double offsets[3]) {
    if (!PlansRapidReturns() || axis < 0 || axis > 2) return false;
    std::vector<RapidAxisStep> legs;
    if (!PlanOneAxis(axis == 0 ? L'X' : axis == 1 ? L'Y' : L'Z', target, false, legs)) return false;
    const int pathClass = GetPathClassSettings().cycle;
    for (const RapidAxisStep& leg : legs) {
        // The record's point includes the offset, the program position does not: a leg value of 50
        // with an offset of 10 gives 60 in the point and 50 as program position. The caller's
        // point ends at the last leg.
        point[axis] = leg.values[axis] + offsets[axis];
        PutPointRecord(point, 5, pathClass);
        SetProgramPosition(point[0] - offsets[0], point[1] - offsets[1], point[2] - offsets[2]);
    }
    return true;
}

bool PlanAdditionalAxisReturn(int machineAxis, double target, std::vector<double>& levels) {
    levels.clear();
    // The index is used on the machine's axis table as well as on the stroke-sized values, so it
    // must fit both.
    if (!PlansRapidReturns() || machineAxis < 0 || machineAxis >= kNcAxisCount || machineAxis >= kLimitAxisCount)
        return false;
    const NcAxisRecord& axis = GetNcMachineAxes().axes[machineAxis];
    if (axis.letter <= L' ' || axis.letter > L'Z' || axis.added == 0) return false;
    std::vector<RapidAxisStep> legs;
    if (!PlanOneAxis(axis.letter, target, true, legs)) return false;
    for (const RapidAxisStep& leg : legs)
        levels.push_back(leg.values[3 + machineAxis]);
    return true;
}

bool PlannedReturnLimitsAdditionalAxis(int machineAxis) {
    if (!PlansRapidReturns() || machineAxis < 0 || machineAxis >= kLimitAxisCount) return false;
    // Strokes are indexed by machine axis, so no mapping through the checker is needed here.
    return GetChannelAxisLimits(CurrentChannel()).limits.strokes[machineAxis].set != 0;
}
