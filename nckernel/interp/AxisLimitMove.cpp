/*
 * Splits a positioning move into legs at the points where an axis meets its stroke and clamps the
 * leg ends to the limits. ComputeLegs drives it: PrepareMove turns the block's words into a start,
 * an end and their difference, AddAxisCrossing lists the meeting points as fractions counted back
 * from the end, and the checker type's MakeLegs picks among them and builds the legs. A remainder
 * left by FinishMove is added to the start of the next PrepareMove, so the same checker object has
 * to serve successive blocks. SetContext and FindXyzAxes come first.
 */
#include "nckernel/interp/AxisLimitMove.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisValues.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// One tolerance serves coordinates and the crossing fractions alike.
constexpr double kTol = 1e-10;

// The block's word of an address letter, when given with a usable value.
const NcWordSlot* GivenWord(wchar_t letter) {
    const int index = NcWordSlotIndex(letter);
    if (index < 0) return nullptr;
    const NcWordSlot& w = GetNcWordTable().slots[index];
    if (w.setMark == 0 || !std::isfinite(w.value)) return nullptr;
    return &w;
}

// The work coordinate system the dialect takes for this move; the kernel's selection stays.
int AskedWorkNumber() {
    // The dialect answers by changing the selection itself, so the old value is saved, the answer
    // read back and the old value restored. An answer outside the table becomes -1, which the
    // callers take as no work offset.
    double& selected = WorkIndex();
    const double kept = selected;
    NotifyWorkChangeThroughDialect(nullptr, nullptr);
    const double asked = selected;
    selected = kept;
    return asked >= 0.0 && asked < kWorkCoordCount ? static_cast<int>(asked) : -1;
}

// Work-offset column of an axis letter beyond X, Y, Z (A B C U V W), or -1.
int WorkColumnOfLetter(wchar_t letter) {
    switch (letter) {
    case L'A': return 3;
    case L'B': return 4;
    case L'C': return 5;
    case L'U': return 6;
    case L'V': return 7;
    case L'W': return 8;
    default: return -1;
    }
}

bool Near(double a, double b) {
    return std::fabs(a - b) <= kTol;
}

bool SameMachineSide(const AxisLimitItem& a, const double machine[kLimitValueCount]) {
    for (int i = 0; i < kLimitValueCount; ++i)
        if (!Near(a.machine[i], machine[i])) return false;
    return true;
}

} // namespace

double AxisCurrentValue(int axis, bool machineSide) {
    if (axis < 0 || axis >= kNcAxisCount) return 0.0;
    const NcAxisRecord& a = GetNcMachineAxes().axes[axis];
    const int b = a.bindingIndex;
    if (a.binding == NcAxisBinding::Linear && b >= 0 && b < 3)
        return machineSide ? MachinePosition()[b] : ProgramPosition()[b];
    if (a.binding == NcAxisBinding::Rotary && b >= 0 && b < 3) {
        // The moves keep the program angle; the machine angle is it plus the rotary offsets (the
        // machine-position field is only written by machine-coordinate blocks).
        const CoordinateState& s = GetCoordinateState();
        // A program angle of 30 with offsets 10, 0 and 5 gives a machine angle of 45.
        const double offsets = s.RotaryWorkOffset[b] + s.RotaryLocalOffset[b] + s.RotaryOriginShift[b];
        return machineSide ? s.RotaryProgramPosition[b] + offsets : s.RotaryProgramPosition[b];
    }
    const AxisValueEntry& v = GetAxisValueState().axes[axis];
    return machineSide ? v.machineValue : v.programValue;
}

// A later match overwrites an earlier one, so the second axis list wins over the first. A
// coordinate without a matching axis stays -1, and Stroke then finds no limit for it.
void CAxisLimitMove::FindXyzAxes(int channel) {
    xyzAxis[0] = xyzAxis[1] = xyzAxis[2] = -1;
    if (channel < 0 || channel >= kNcChannelCount) return;
    static constexpr int32_t kRows[3][5] = {
        {110, 122, 137, 138, 140}, {111, 123, 141, 146, 147}, {112, 124, 142, 148, 149}};
    const NcChannelRecord& r = GetNcChannelTable().records[channel];
    const NcMachineAxes& m = GetNcMachineAxes();
    const auto take = [&](int32_t number) {
        // The lists hold axis numbers from 1, the axis table counts from 0. Zero and negative
        // entries are passed over here, whereas the second list also ends at its first negative
        // entry.
        if (number < 1 || number > kNcAxisCount) return;
        const int32_t code = m.axes[number - 1].code;
        for (int k = 0; k < 3; ++k)
            if (std::find(std::begin(kRows[k]), std::end(kRows[k]), code) != std::end(kRows[k]))
                xyzAxis[k] = number - 1;
    };
    for (int i = 0; i < kNcChannelAxes; ++i)
        take(r.firstAxes[i]);
    for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] >= 0; ++i)
        take(r.secondAxes[i]);
}

// Null means no limit: no context, an axis index of -1 from FindXyzAxes, or a record that is not
// set. Callers can therefore pass an entry of xyzAxis unchecked.
const AxisStrokeRecord* CAxisLimitMove::Stroke(int axis) const {
    if (context_ == nullptr || axis < 0 || axis >= kLimitAxisCount) return nullptr;
    const AxisStrokeRecord& r = context_->strokes[axis];
    return r.set != 0 ? &r : nullptr;
}

bool CAxisLimitMove::PlansAxis(int axis) const {
    if (context_ == nullptr || context_->active[axis] == 0) return false;
    if (GetNcMachineAxes().axes[axis].letter == 0) return false;
    // X, Y and Z are planned as the machine point; their axes would count twice.
    return axis != xyzAxis[0] && axis != xyzAxis[1] && axis != xyzAxis[2];
}

// Added axes move in the legs while the block moves them by their own words. A rotary axis word
// moves its axis as well: a leg that ends where the axis meets its stroke must have the axis there,
// not already at the block's end beyond the stroke.
bool CAxisLimitMove::MovesAxis(int axis) const {
    if (!PlansAxis(axis) || Near(delta[3 + axis], 0.0)) return false;
    return GetCoordinateState().AdditionalAxisWords != 0 ||
           GetNcMachineAxes().axes[axis].binding == NcAxisBinding::Rotary;
}

// Distance from the program value of an axis to its machine value, 0 in machine coordinates. U, V
// and W also take the X, Y or Z work offset and the auxiliary shifts: V has column 7, so it uses
// index 1, the Y entry of workOffset.
double CAxisLimitMove::AxisOffsetOfLetter(int axis, int workNumber, const double workOffset[3]) const {
    const CoordinateState& s = GetCoordinateState();
    if (s.MachineCoordinateFlag != 0 || context_ == nullptr || context_->active[axis] == 0) return 0.0;
    const NcAxisRecord& a = GetNcMachineAxes().axes[axis];
    double offset = a.offset[0];
    const int column = WorkColumnOfLetter(a.letter);
    if (WorkIndex() >= 0.0 && workNumber >= 0 && column >= 0)
        offset += WorkCoordinateTable()[workNumber].offset[column];
    if (column >= 6) {
        const int uvw = column - 6;
        offset += workOffset[uvw] + s.AuxOriginShift[uvw] + s.AuxLocalOffset[uvw];
    }
    return offset;
}

void CAxisLimitMove::PrepareMove() {
    // The last move's end becomes the new start. In program coordinates X, Y and Z are overwritten
    // below; in machine coordinates the copied machine values are what the move starts from.
    start = end;
    const CoordinateState& cs = GetCoordinateState();
    const bool machine = cs.MachineCoordinateFlag != 0;
    const bool incremental = cs.IncrementalMode == 1;
    const double* rest = remainder ? remainder->data() : nullptr;
    static constexpr wchar_t kXyz[3] = {L'X', L'Y', L'Z'};
    if (!machine) {
        double s[3], e[3];
        for (int k = 0; k < 3; ++k) {
            // The pending remainder counts as already travelled. At position 100 with a remainder
            // of 20 the start is 120; without a word the end is 120 too, and an incremental word
            // of 5 makes it 125.
            s[k] = ProgramPosition()[k] + (rest ? rest[k] : 0.0);
            e[k] = s[k];
            if (const NcWordSlot* w = GivenWord(kXyz[k])) e[k] = incremental ? e[k] + w->value : w->value;
            start.program[k] = s[k];
            end.program[k] = e[k];
        }
        ProgramToMachinePosition(s[0], s[1], s[2], start.machine, nullptr, nullptr);
        ProgramToMachinePosition(e[0], e[1], e[2], end.machine, nullptr, nullptr);
    } else {
        for (int k = 0; k < 3; ++k) {
            const NcWordSlot* w = GivenWord(kXyz[k]);
            end.machine[k] = w ? w->value : MachinePosition()[k];
        }
    }
    for (int k = 0; k < 3; ++k)
        delta[k] = end.machine[k] - start.machine[k];
    const int work = AskedWorkNumber();
    double workOffset[3] = {};
    if (work >= 0 && !machine)
        for (int k = 0; k < 3; ++k)
            workOffset[k] = WorkCoordinateTable()[work].offset[k];
    // Axes that are not planned must not keep values of the previous block, because ToProgramSide
    // and the legs read all fifteen.
    for (int i = 0; i < kLimitAxisCount; ++i) {
        end.machine[3 + i] = 0.0;
        axisOffset[i] = 0.0;
        delta[3 + i] = 0.0;
    }
    for (int i = 0; i < kLimitAxisCount; ++i) {
        if (!PlansAxis(i)) continue;
        const NcAxisRecord& axis = GetNcMachineAxes().axes[i];
        const NcWordSlot* w = GivenWord(axis.letter);
        const double startValue = AxisCurrentValue(i, true) + (rest ? rest[3 + i] : 0.0);
        double endValue = startValue;
        if (w != nullptr) {
            // A mirrored axis goes where its own position takes the word: a position w to the
            // reference minus it, a distance the other way. A machine position is not mirrored.
            const double v = axis.inverse == 0 || machine ? w->value
                             : incremental                ? -w->value
                                                          : axis.inverseReference - w->value;
            if (machine) {
                endValue = v;
            } else {
                axisOffset[i] = AxisOffsetOfLetter(i, work, workOffset);
                // With an offset of 10, an absolute word of 50 ends at machine value 60. An
                // incremental 50 from a start of 20 ends at 70, and the offset plays no part.
                endValue = incremental ? v + startValue : v + axisOffset[i];
            }
        }
        // The offset is known before the start's program side is taken from it.
        start.machine[3 + i] = startValue;
        start.program[3 + i] = startValue - axisOffset[i];
        end.machine[3 + i] = endValue;
        delta[3 + i] = endValue - startValue;
    }
}

// Takes the end value b and the travel c, so the start is b - c, and lists at most one crossing
// for the axis. The fraction solves b - t x c = limit: from 30 to -10 with a minimum of 0, t is
// -10 / -40 = 0.25, a quarter of the way back from the end. noCrossing drops to 0 when the end
// lies at or beyond a limit, whether or not a crossing is listed.
void CAxisLimitMove::AddAxisCrossing(int axis, double b, double c) {
    const AxisStrokeRecord* r = Stroke(axis);
    if (r == nullptr) return;
    const double lo = r->minimum, hi = r->maximum, s = b - c;
    bool has = false;
    double t = 0.0;
    if (b - lo < kTol) {
        noCrossing = 0;
        if (s - lo > kTol) has = true, t = (b - lo) / c;
    } else if (hi - b < kTol) {
        noCrossing = 0;
        if (hi - s > kTol) has = true, t = (b - hi) / c;
    } else if (lo - s > kTol) {
        // The end is inside and the start outside: the crossing is where the axis comes back into
        // its stroke. From -10 to 30 with a minimum of 0, t is 30 / 40 = 0.75.
        has = true, t = (b - lo) / c;
    } else if (s - hi > kTol) {
        has = true, t = (b - hi) / c;
    }
    if (!has || std::fabs(c) <= kTol) return;
    // Two axes that meet their limits at the same moment need one leg, not two.
    for (double listed : crossings)
        if (Near(listed, t)) return;
    crossings.push_back(t);
}

void CAxisLimitMove::ClampToLimits(double v[kLimitValueCount]) const {
    const auto clamp = [](double& value, const AxisStrokeRecord* r) {
        if (r == nullptr) return;
        if (value > r->maximum) value = r->maximum;
        if (value < r->minimum) value = r->minimum;
    };
    for (int k = 0; k < 3; ++k)
        clamp(v[k], Stroke(xyzAxis[k]));
    // When the block has additional-axis words, planned axes are clamped even if they stand still;
    // otherwise just the rotary axes that move are.
    const bool additional = GetCoordinateState().AdditionalAxisWords != 0;
    for (int i = 0; i < kLimitAxisCount; ++i)
        if (additional ? PlansAxis(i) : MovesAxis(i)) clamp(v[3 + i], Stroke(i));
}

// Walks the fractions from the start towards the end, so the crossings must be sorted in
// descending order. With X from 30 to -10, Y from 0 to 40 and an X minimum of 0, the fractions
// 0.25 and 0 give the legs (0, 30) and (0, 40): X holds at its limit while Y runs on.
void CAxisLimitMove::BuildLegs() {
    for (double t : crossings) {
        AxisLimitItem leg;
        for (int k = 0; k < 3; ++k)
            leg.machine[k] = end.machine[k] - t * delta[k];
        for (int i = 0; i < kLimitAxisCount; ++i) {
            leg.machine[3 + i] = end.machine[3 + i];
            if (MovesAxis(i)) leg.machine[3 + i] = end.machine[3 + i] - t * delta[3 + i];
        }
        ClampToLimits(leg.machine);
        // Clamping can make two successive points equal, for example when just the limited axis
        // moves; the second would be a leg without travel.
        if (!legs.empty() && SameMachineSide(legs.back(), leg.machine)) continue;
        ToProgramSide(leg.machine, leg.program);
        legs.push_back(leg);
    }
}

void CAxisLimitMove::ToProgramSide(const double machine[kLimitValueCount], double program[kLimitValueCount]) const {
    MachineToProgramPosition(machine[0], machine[1], machine[2], program, nullptr, nullptr);
    for (int i = 0; i < kLimitAxisCount; ++i)
        program[3 + i] = machine[3 + i] - axisOffset[i];
}

// Records what the legs did not reach, as program-side differences. An end of 120 with the last
// leg at 100 leaves 20; a last leg that reaches the end drops the remainder. Without record an
// existing remainder stays as it is in the other cases.
void CAxisLimitMove::FinishMove(bool record) {
    const auto keepRest = [&](const double from[kLimitValueCount]) {
        ToProgramSide(end.machine, end.program);
        if (!record) return;
        remainder = std::make_unique<std::array<double, kLimitValueCount>>();
        for (int i = 0; i < kLimitValueCount; ++i)
            (*remainder)[i] = end.program[i] - from[i];
    };
    if (legs.empty()) {
        keepRest(start.program);
    } else if (SameMachineSide(legs.back(), end.machine)) {
        remainder.reset();
    } else {
        keepRest(legs.back().program);
    }
}

void CAxisLimitMove::ComputeLegs(bool record) {
    PrepareMove();
    noCrossing = 1;
    crossings.clear();
    for (int k = 0; k < 3; ++k)
        AddAxisCrossing(xyzAxis[k], end.machine[k], delta[k]);
    for (int i = 0; i < kLimitAxisCount; ++i)
        if (PlansAxis(i)) AddAxisCrossing(i, end.machine[3 + i], delta[3 + i]);
    // The end must be among the candidates even when no axis meets a limit, or a plain move would
    // get no leg.
    if (std::none_of(crossings.begin(), crossings.end(), [](double t) { return Near(t, 0.0); }))
        crossings.push_back(0.0);
    // Descending order runs from the start to the end; the SelectCrossings methods rely on the
    // front being met first and the back being the end.
    std::sort(crossings.begin(), crossings.end(), std::greater<double>());
    legs.clear();
    MakeLegs(record);
}

// The axis assignment and the context survive, so the checker can plan the next move without being
// set up again.
void CAxisLimitMove::ClearPlan() {
    std::fill(std::begin(axisOffset), std::end(axisOffset), 0.0);
    std::fill(std::begin(delta), std::end(delta), 0.0);
    end = AxisLimitItem{};
    crossings.clear();
    legs.clear();
    remainder.reset();
}

void CAxisLimitVirtual::SelectCrossings() {
    // With a remainder pending, the move goes straight to its clamped end in one leg.
    if (remainder && crossings.size() >= 2) crossings.erase(crossings.begin(), crossings.end() - 1);
}

void CAxisLimitVirtual::MakeLegs(bool record) {
    SelectCrossings();
    BuildLegs();
    FinishMove(record);
}

void CAxisLimitFirst::SelectCrossings() {
    if (crossings.size() < 2) return;
    // The front is the first limit met: of 0.6, 0.25 and 0 the checker keeps 0.6. If a remainder
    // is pending and that crossing lies at the start itself, the end is taken instead.
    const double keep = remainder && crossings.front() >= 1.0 ? crossings.back() : crossings.front();
    crossings.assign(1, keep);
}

void CAxisLimitFirst::MakeLegs(bool record) {
    // While a remainder is pending, a move that still ends at or beyond a limit makes no leg;
    // FinishMove then measures the rest from the start.
    if (remainder && noCrossing == 0) {
        FinishMove(record);
        return;
    }
    SelectCrossings();
    if (crossings.empty()) crossings.push_back(0.0);
    // A crossing at the start leaves nothing to travel, so no leg is built and FinishMove counts
    // the whole move as rest.
    if (crossings.front() < 1.0) BuildLegs();
    FinishMove(record);
}

void CAxisLimitActual::SelectCrossings() {}

// FinishMove is not called and record is ignored, so no remainder arises and the next move starts
// from the position actually reached.
void CAxisLimitActual::MakeLegs(bool) {
    if (crossings.empty() || crossings.back() >= kTol) crossings.push_back(0.0);
    BuildLegs();
}

// A new checker limits nothing until it has its context, and the caller has to handle the null
// result.
std::unique_ptr<CAxisLimitMove> MakeAxisLimitChecker(int32_t type) {
    switch (type) {
    case 1: return std::make_unique<CAxisLimitVirtual>();
    case 2: return std::make_unique<CAxisLimitFirst>();
    case 3: return std::make_unique<CAxisLimitActual>();
    default: return nullptr;
    }
}
