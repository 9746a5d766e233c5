#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/cycles/DrillCycleBlock.h"
#include "nckernel/cycles/OspRotaryToolCycle.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/NumberParsers.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageFormat.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/HoleReport.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

DrillCycleState g_drill;

constexpr long kEngineLocation = 458;
constexpr int kStatusSpindleItem = 12;

bool InWord(wchar_t letter) {
    return MotionWord(letter) != nullptr;
}

void PostCycleMessage(long code, long location) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, location, 0);
}

bool IsHighSpeedPeck(const DrillCycleRequest& r) {
    const bool turning = (r.flags & kDrillTurning) != 0;
    if (turning) return r.definition != nullptr && r.definition->FindOption(L"HIGH_SPEED") != 0;
    return r.cycleNumber == 73;
}

// The back-boring cycle expects a back-boring tool; it runs with whatever is mounted.
void CheckBackBoringTool() {
    const tagToolList* tool = ActiveToolCurrentChannel();
    if (tool == nullptr || tool->type == kToolBackBore) return;
    const NcMessageArg args[] = {NcMessageArg(static_cast<long>(GetToolSelectionState().ToolNumber)),
                                 NcMessageArg()};
    std::wstring text = FormatNcMessage(LoadResString(9039).c_str(), args, 1);
    if (text.size() > 511) text.resize(511);
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(-5054, 0, kEngineLocation, 0, text.c_str());
}

int16_t PositioningMoveType(const DrillCycleRequest& r) {
    if (r.definition != nullptr && r.definition->FindOption(L"bygroup1") != 0) {
        const int group = GetNcAddressTable().interpolationGroup;
        const double g1 = group >= 0 && group < 31 ? GetBlockStepState().gValues[group] : 0.0;
        return std::fabs(g1 - 1.0) <= 1e-10 ? 3 : 5;
    }
    const int32_t m = g_drill.rememberedMotionCode;
    return m == 5011 || m == 5020 || m == 5021 ? 3 : 5;
}

bool BlockHasCycleWords() {
    for (wchar_t letter : {L'X', L'Y', L'Z', L'R', L'A', L'B', L'C'})
        if (InWord(letter)) return true;
    return false;
}

// A cycle that may start the spindle does so when it stands still.
void StartSpindleForCycle(const NcCommandDef* def) {
    if (def == nullptr || def->FindOption(L"in_spinrot") == 0) return;
    MoveState& m = GetMoveState();
    if (m.SpindleState != 0) return;
    m.SpindleState = 1;
    RunControlState& rc = GetRunControlState();
    rc.spindleState = 1;
    rc.auxiliaryTime += GetNcMachineSettings().spindleTimes[0];
    GetMotionStatusTexts().spindle[0] = 0;
    NoteStatusItemChanged(kStatusSpindleItem);
}

// A peck deeper than the drill allows is refused.
bool PeckTooDeepForDrill() {
    if (g_drill.q <= 1e-10) return false;
    const tagToolList* tool = ActiveToolCurrentChannel();
    if (tool == nullptr || tool->type != kToolDrill) return false;
    return tool->cutdepthq > 1e-10 && tool->cutdepthq < g_drill.q;
}

// Pecks of one hole beyond this are a mistyped depth or Q: the count stops there, so that the
// accounting neither overflows nor runs for ever.
constexpr int kMaxPecks = 100000;

// A count from a non-negative ratio, NaN as 0 and at most kMaxPecks.
int BoundedPecks(double ratio) {
    if (!(ratio > 0.0)) return 0;
    return ratio >= kMaxPecks ? kMaxPecks : static_cast<int>(ratio);
}

// Number of q steps that cover a length, counting while the covered length falls short by more
// than 1e-10.
int StepsToCover(double length, double q) {
    if (!(q > 1e-10)) return 0;
    int n = 0;
    for (double covered = 0.0; length - covered > 1e-10 && n < kMaxPecks; covered += q)
        ++n;
    return n;
}

// Peck moves accounted for the block being expanded; its holes stop adding pecks beyond a
// budget, so that a hostile Q with many repeats stays bounded too.
int g_accountedPecks = 0;
constexpr int kPeckBudget = 2 * kMaxPecks;

// Travel along the drilling axis of the cycle, for the statistics.
void AccountAlongDrillAxis(int moveType, double length) {
    ++g_accountedPecks;
    int code = g_drill.cycleAxis;
    // An additional cycle axis travels along the axis it runs parallel to.
    for (int base : {56, 57, 58})
        if (ParallelAdditionalAxis(code, base) >= 0) code = base;
    const int axis = code == 56 ? 0 : code == 57 ? 1 : 2;
    double d[3] = {};
    d[axis] = length;
    const PathClassSettings& classes = GetPathClassSettings();
    AccountVirtualMove(moveType, moveType == 5 ? classes.rapid : classes.feed, d[0], d[1], d[2], 0.0, 0.0, 0.0);
}

int PeckCount(double depth, double q) {
    if (!(q > 1e-10) || !std::isfinite(depth)) return 0;
    int n = BoundedPecks(depth / q);
    if (n >= kMaxPecks) return n;
    // A whole multiple has one retraction less. The rest is measured from the depth: a Q such as 0.8
    // is stored a little above its decimal value, so the quotient of 4 / 0.8 rounds up to 5 while
    // fmod leaves almost a whole Q.
    while (n > 0 && depth - n * q < 1e-10)
        --n;
    return n;
}

} // namespace

DrillCycleState& GetDrillCycleState() {
    return g_drill;
}

int DrillPeckCount(double depth, double q) {
    return PeckCount(depth, q);
}

void AccountDrillAxisTravel(int moveType, double length) {
    AccountAlongDrillAxis(moveType, length);
}

double DrillDwellMinutes(double count) {
    const double whole = std::trunc(count);
    return whole > 0.0 ? whole * GetNcMachineSettings().dwellUnit / 60.0 : 0.0;
}

void ResetDrillCycleState() {
    g_drill = DrillCycleState{};
    ResetOspRotaryCycleState();
    // A run that ended inside a cycle leaves no cycle mode to the next: its first cycle block takes
    // a new initial level.
    MoveState& moves = GetMoveState();
    if (moves.CurrentMotionCode == kDrillCycleMotionCode) moves.CurrentMotionCode = 0;
}

int32_t PlaneDrillingAxis(int plane) {
    return plane == 11 ? 57 : plane == 13 ? 56 : 58;
}

void AddCycleTimeOption(const NcCommandDef* definition) {
    if (definition == nullptr) return;
    const wchar_t* option = definition->FindOptionPrefix(L"at=", 3);
    if (option == nullptr) return;
    wchar_t text[17] = {};
    std::wcsncpy(text, option + 3, 16);
    const size_t length = std::wcslen(text);
    if (length == 0) return;
    const wchar_t*& cursor = MachineFileCursor();
    const wchar_t* kept = cursor;
    cursor = text;
    const double value = ParseNumberAtCursor();
    cursor = kept;
    const wchar_t unit = static_cast<wchar_t>(std::towlower(text[length - 1]));
    const double minutes = unit == L'm' ? value : unit == L'h' ? value * 60.0 : value / 60.0;
    GetMoveTotals().dwellTime += minutes;
}

void AccountHighSpeedPecks(double d) {
    const int n = PeckCount(g_drill.holeDepth, g_drill.q);
    if (n <= 0) return;
    AccountAlongDrillAxis(3, n * d);
    if (d <= 1e-10) return;
    for (int j = 0; j < n; ++j)
        AccountAlongDrillAxis(5, d);
}

void AccountDeepHolePecks(double d) {
    const int n = PeckCount(g_drill.holeDepth, g_drill.q);
    if (n < 1) return;
    // Each peck goes out to the R level and back to d above the depth reached.
    for (int j = 1; j <= n; ++j)
        AccountAlongDrillAxis(5, 2.0 * j * g_drill.q - d);
    AccountAlongDrillAxis(3, n * d);
}

void AccountTwoStagePecks() {
    const double q = g_drill.steppedQ;
    const double c1 = std::fabs(g_drill.twoStageLevel - g_drill.rLevel);
    const double c2 = std::fabs(g_drill.bottomLevel - g_drill.twoStageLevel);
    const int n1 = StepsToCover(c1, q);
    const int n2 = StepsToCover(c2, q);
    double rapid = 0.0;
    for (int j = 0; j < n2; ++j)
        rapid += 2.0 * (j * q + c1) - g_drill.peckRetract;
    const double feed = (n1 - 1) * g_drill.peckApproach * 2.0;
    if (rapid != 0.0) AccountAlongDrillAxis(5, rapid);
    if (feed != 0.0) AccountAlongDrillAxis(3, feed);
}

void AccountDiminishingPecks() {
    const double q = std::fabs(g_drill.steppedQ);
    const double k = std::fabs(g_drill.diminishing);
    const double depth = g_drill.holeDepth;
    // The pecks shrink by k; when the shrinking series cannot reach the depth they stop shrinking
    // at the g-th peck.
    int limit = -1;
    if (k > 1e-10 && (2.0 * q + k) * (2.0 * q + k) - 8.0 * k * depth <= 0.0) {
        // Whole steps of 2k in 2q + k; decimal values such as 1.2 / 0.4 give a quotient just short
        // of the whole number.
        int steps = BoundedPecks((2.0 * q + k) / (2.0 * k));
        if (steps < kMaxPecks && (steps + 1) * (2.0 * k) <= 2.0 * q + k + 1e-10) ++steps;
        limit = std::max(0, steps - 1);
    }
    double reached = 0.0;
    double rapid = 0.0;
    int count = 0;
    while (depth - reached > 1e-10 && count < kMaxPecks) {
        const int steps = limit >= 0 ? std::min(count, limit) : count;
        const double peck = q - steps * k;
        if (peck <= 1e-10) break;
        // Every peck before the last goes out to the R level and back.
        if (count > 0) rapid += 2.0 * reached - g_drill.peckRetract;
        reached += peck;
        ++count;
    }
    const int m = count - 1;
    if (m <= 0) return;
    AccountAlongDrillAxis(5, rapid);
    AccountAlongDrillAxis(3, m * g_drill.peckRetract);
}

void RunDrillCycle(const DrillCycleRequest& request) {
    if (GetCoordinateState().conversionMode != 0) ApplyPlaneConversionToWords(1);
    const int mode = RunMode();
    if (mode == 1203 || mode == 1204) return;
    if (request.toolCheck == 1) CheckBackBoringTool();
    FormatCycleNumber(request.cycleNumber, request.context, request.definition);

    DrillCycleStatus& status = g_drill.status;
    status.returnToInitial = request.returnToInitial;
    status.toolCheck = request.toolCheck;
    status.returnAmount = request.returnAmount;
    status.q = g_drill.q;
    status.highSpeed = request.stepped == 0 && g_drill.q != 0.0 && std::fabs(request.returnAmount) > 1e-10 &&
                               IsHighSpeedPeck(request)
                           ? 1
                           : 0;

    // The motion mode in force when the cycle starts decides how the holes are reached.
    MoveState& moves = GetMoveState();
    if (request.recordType != 0 && moves.CurrentMotionCode != kDrillCycleMotionCode)
        g_drill.rememberedMotionCode = moves.CurrentMotionCode;
    DrillCycleRequest r = request;
    r.positioningMoveType = PositioningMoveType(request);

    ChooseCycleAxis(r);
    if (!BlockHasCycleWords() && g_drill.parallelAxis == 0) return;
    if (request.definition != nullptr && request.cycleNumber != 80) StartSpindleForCycle(request.definition);
    if (PeckTooDeepForDrill()) {
        PostCycleMessage(-2061, kEngineLocation);
        return;
    }
    AddCycleTimeOption(request.definition);
    g_drill.holesDrilled = 0;
    {
        const HoleRecordingScope holes;
        if (r.stepped != 0)
            ExpandStepDrillCycle(r);
        else
            ExpandDrillCycle(r);
    }
    if (r.recordType != 0 && moves.CurrentMotionCode == kDrillCycleMotionCode) g_drill.dwellOfRunningCycle = 1;
    ModalMotionSuppressed() = 1;
    // A cancel moves nothing here: the after-move call comes with the positioning the interpreter
    // makes of its words, once.
    if (mode != 1205 && r.recordType != 0) CncModalCallAfterMove();

    // Every hole drilled pecks alike; a block that only positions pecks nowhere.
    g_accountedPecks = 0;
    for (int hole = 0; hole < g_drill.holesDrilled && g_accountedPecks < kPeckBudget; ++hole) {
        if (r.stepped == 0) {
            if (g_drill.q != 0.0 && std::fabs(r.returnAmount) > 1e-10) {
                if (IsHighSpeedPeck(r))
                    AccountHighSpeedPecks(r.returnAmount);
                else
                    AccountDeepHolePecks(r.returnAmount);
            }
        } else if (g_drill.steppedQ > 0.0) {
            if (r.cycleNumber == 77) AccountTwoStagePecks();
            if (r.cycleNumber == 78) AccountDiminishingPecks();
        }
    }
}
