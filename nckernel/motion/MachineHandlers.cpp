#include "nckernel/motion/MachineHandlers.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/CuttingChecks.h"
#include "nckernel/motion/FeedSpeedCheck.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/TotalsPreRun.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportCells.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

// A lathe's spindle commands turn the work, except while it mills (turn-mill mode), when they
// turn the rotating tool; "TUD1" names the tool spindle, "WUD1" the work spindle.
bool TurnsTheWork(const NcCommandDef* def) {
    if (def != nullptr && def->FindOption(L"TUD1") != 0) return false;
    if (def != nullptr && def->FindOption(L"WUD1") != 0) return true;
    return GetNcMachineSettings().lathe != 0 && !GetNcInterpreterState().turnMill;
}

int SetSpindle(int16_t state, const NcAddressGroup* group, const NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    MotionStatusTexts& t = GetMotionStatusTexts();
    WriteModalStatus(t.spindle, group, def, state == 0 ? 5 : state == 1 ? 3 : 4, kStatusSpindle);
    if (state == 0) t.spindleSpeed[0] = 0;
    RunControlState& rc = GetRunControlState();
    if (TurnsTheWork(def)) {
        if (tagWUD* holding = GetWorkJigList(0)) {
            holding->spindleState = state;
            // The works turn: the machine model shows and checks their revolved form (the totals
            // pre-run leaves the model alone).
            if (RunMode() != 1205)
                for (const tagWrkJigItem* work = holding->works; work != nullptr; work = work->next)
                    ShowWorkItemSpecComp(work, state);
        }
    } else {
        GetMoveState().SpindleState = state;
        rc.spindleState = state;
    }
    if (state != 0) GetCuttingCheckState().SpindleAlarmShown = 0;
    // SPINDLE_TIME: start time, stop time.
    rc.auxiliaryTime += GetNcMachineSettings().spindleTimes[state == 0 ? 1 : 0];
    return 0;
}

int SetCoolant(int16_t on, const NcAddressGroup* group, const NcCommandDef* def) {
    if (RunMode() == 1204) return -1;
    WriteModalStatus(GetMotionStatusTexts().coolant, group, def, on ? 8 : 9, kStatusCoolant);
    GetMoveState().CoolantState = on;
    RunControlState& rc = GetRunControlState();
    rc.coolantState = on;
    if (on) GetCuttingCheckState().CoolantAlarmShown = 0;
    // COOLANT_TIME: on time, off time.
    rc.auxiliaryTime += GetNcMachineSettings().coolantTimes[on ? 0 : 1];
    return 0;
}

// The number an option word starts with; 0 when none.
double OptionNumber(const NcCommandDef* def, int index) {
    if (def == nullptr || index < 0 || index >= kNcOptionCount) return 0.0;
    wchar_t* end = nullptr;
    const double v = std::wcstod(def->options[index], &end);
    return end != def->options[index] && std::isfinite(v) ? v : 0.0;
}

} // namespace

double DwellRevolutionsToSeconds(double value) {
    MoveState& m = GetMoveState();
    if (GetNcInterpreterState().feedPerRevolution == 0 || GetNcMachineSettings().dwellTimeFixed) return value;
    double speed = m.SpindleSpeed;
    if (!(speed > 0.0)) {
        PostNcMessage(-7003, 0, 11, 0);
        // Only this dwell runs at the fallback speed; the programmed speed stays as it was.
        speed = 3000.0;
    }
    return value * 60.0 / speed;
}

namespace {

// The block's word of a dwell letter. A lathe's incremental X letter (U) reaches the X slot as the
// position it leads to; the time is the amount written, so X then reads the incremental word.
const NcWordSlot* DwellWord(wchar_t letter) {
    const NcWordSlot* w = MotionWord(letter);
    if (w == nullptr || IsBadWord(w)) return nullptr;
    const wchar_t incremental = GetNcMachineKeptSettings().incrementalLetter[0];
    if (letter == L'X' && incremental != 0 && incremental != L'X') {
        const NcWordSlot* u = MotionWord(incremental);
        if (u != nullptr && !IsBadWord(u) && u->orderIndex == w->orderIndex) return u;
    }
    return w;
}

// A dwell word's value: written without a point it counts in dwell units; X and U are doubled on a
// diameter-programmed lathe (their axis handlers halved them).
double DwellWordValue(wchar_t letter) {
    const NcWordSlot* w = DwellWord(letter);
    if (w == nullptr) return 0.0;
    const NcMachineSettings& s = GetNcMachineSettings();
    double v = w->value;
    // An axis handler already scaled a word without a point by the least increment: the dwell
    // counts the number as written.
    const bool axisScaled = (letter == L'X' || letter == L'U') && w->flags != 0 && s.leastIncrement > 0.0;
    if (!w->decimalPoint) v = (axisScaled ? v / s.leastIncrement : v) * s.dwellUnit;
    if ((letter == L'X' || letter == L'U') && s.lathe == 1) v *= 2.0;
    return v;
}

bool GivenDwellWord(wchar_t letter) {
    return DwellWord(letter) != nullptr;
}

// P counts whole dwell units, whatever its decimal point.
double DwellPValue() {
    const NcWordSlot* p = MotionWord(L'P');
    if (p == nullptr || IsBadWord(p)) return 0.0;
    return std::trunc(p->value) * GetNcMachineSettings().dwellUnit;
}

// The dwell value by the definition's first option word (its first two characters).
double DwellValue(const NcCommandDef* def) {
    constexpr int kSwitchDwellX = 16; // N0201-2_11
    const wchar_t first = def ? static_cast<wchar_t>(std::towupper(def->options[0][0])) : 0;
    const wchar_t second = def && first ? static_cast<wchar_t>(std::towupper(def->options[0][1])) : 0;
    switch (first) {
    case 0:
    case L'X':
        return DwellWordValue(L'X');
    case L'F':
        return DwellWordValue(L'F');
    case L'U':
        return DwellWordValue(L'U');
    case L'P':
        break;
    default:
        return 0.0;
    }
    switch (second) {
    case 0:
        return DwellPValue();
    case L'X':
        return GivenDwellWord(L'X') ? DwellWordValue(L'X') : DwellPValue();
    case L'F':
        if (GivenDwellWord(L'F')) return DwellWordValue(L'F');
        if (GivenDwellWord(L'P')) return DwellWordValue(L'P');
        if (machineSwitches[kSwitchDwellX] && GivenDwellWord(L'X')) {
            // Seconds as written, no unit factor.
            const double x = MotionWord(L'X')->value;
            return GetNcMachineSettings().lathe == 1 ? 2.0 * x : x;
        }
        return 0.0;
    default:
        return 0.0;
    }
}

} // namespace

int OnCmd_DWELL(NcAddressGroup*, NcCommandDef* def) {
    // The X (or P) word is the dwell time, never a move of the modal motion.
    ModalMotionSuppressed() = 1;
    if (RunMode() == 1203 || RunMode() == 1204) return 0;
    // A dwell written negative waits no time: the machining time must not run back.
    const double value = DwellValue(def);
    if (value > 0.0) GetMoveTotals().dwellTime += DwellRevolutionsToSeconds(value) / 60.0;
    return 0;
}

int OnCmd_SPINDLE_CLW(NcAddressGroup* group, NcCommandDef* def) {
    return SetSpindle(1, group, def);
}
int OnCmd_SPINDLE_CCW(NcAddressGroup* group, NcCommandDef* def) {
    return SetSpindle(2, group, def);
}
int OnCmd_SPINDLE_OFF(NcAddressGroup* group, NcCommandDef* def) {
    return SetSpindle(0, group, def);
}

int OnCmd_SPINDLE_SPEED(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return -1;
    NcWordSlot* s = MotionWord(L'S');
    if (s == nullptr || IsBadWord(s)) return 0;
    double factor = OptionNumber(def, 0);
    if (!(factor > 0.0)) factor = 1.0;
    s->value *= factor;
    MoveState& m = GetMoveState();
    m.SpindleSpeed = s->value;
    GetNcInterpState().spindleSpeed = s->value;
    double v[1] = {m.SpindleSpeed};
    PutMotionRecord(6001, v, 0, 0);
    WriteRealStatus(GetMotionStatusTexts().spindleSpeed, group ? group->letter : L'S', m.SpindleSpeed);
    NoteStatusItemChanged(kStatusSpindle);
    NoteToolSpindleSpeed(GetNcInterpreterState().mountedTool, m.SpindleSpeed);
    GetFeedSpeedCheckState().FeedSpeedCheckPending = 1;
    FeedRateState& feed = GetFeedRateState();
    if (GetNcInterpreterState().feedPerRevolution) {
        const double before = feed.currentFeed;
        feed.currentFeed = feed.feedPerRevolution * m.SpindleSpeed;
        // The moves after it are fed (and timed) from the feed record: it must follow the speed.
        if (feed.currentFeed != before) m.FeedRecordPending = 1;
    } else {
        feed.feedPerRevolution = m.SpindleSpeed > 0.0 ? feed.currentFeed / m.SpindleSpeed : 0.0;
    }
    return 0;
}

int OnCmd_COOLANT_ON(NcAddressGroup* group, NcCommandDef* def) {
    return SetCoolant(1, group, def);
}

int OnCmd_COOLANT_OFF(NcAddressGroup* group, NcCommandDef* def) {
    return SetCoolant(0, group, def);
}

// The number the first option word starts with (C integer conversion), 0 without one.
static long FirstOptionInteger(const NcCommandDef* def) {
    return def == nullptr ? 0 : std::wcstol(def->options[0], nullptr, 10);
}

static int SetChucking(int16_t state, const NcCommandDef* def) {
    const long list = FirstOptionInteger(def);
    if (list < 0 || list > 3) return -1;
    if (RunMode() != 1205) SetChuckingOnWorkList(static_cast<int>(list), state);
    return 0;
}

int OnCmd_CHUCKING_ON(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    return SetChucking(1, def);
}

int OnCmd_CHUCKING_OFF(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204) return -1;
    return SetChucking(0, def);
}

// The record of the machine axis the first option word numbers (1-15), null when it has no letter.
static NcAxisRecord* ClampAxis(const NcCommandDef* def) {
    const long a = FirstOptionInteger(def);
    if (a < 1 || a > kNcAxisCount) return nullptr;
    NcAxisRecord& axis = GetNcMachineAxes().axes[a - 1];
    return axis.letter != 0 ? &axis : nullptr;
}

int OnCmd_CLAMP_ON(NcAddressGroup*, NcCommandDef* def) {
    NcAxisRecord* axis = ClampAxis(def);
    if (axis == nullptr) return -1;
    axis->clampState |= 1;
    return 0;
}

int OnCmd_CLAMP_OFF(NcAddressGroup*, NcCommandDef* def) {
    NcAxisRecord* axis = ClampAxis(def);
    if (axis == nullptr) return -1;
    // Released whether clamped here or from the start.
    axis->clampState = 0;
    return 0;
}

int OnCmd_ACTUATE(NcAddressGroup*, NcCommandDef*) {
    return 0;
}

int OnCmd_CHUCK_TABLE_GAP(NcAddressGroup*, NcCommandDef*) {
    return 0;
}

// The F of the block taken again in the new feed mode. The F handler may have run first and
// recorded the feed of the old mode; the moves are fed from the record, so the new feed is recorded.
static int RefreshBlockFeed() {
    FeedRateState& feed = GetFeedRateState();
    const double before = feed.currentFeed;
    // The run's feed range drops the value the F handler may have counted in the old mode.
    RetakeBlockFeedInNewMode();
    if (MotionWord(L'F') != nullptr && feed.currentFeed != before) {
        PutMotionRecord(6101, &feed.currentFeed, 0, 0);
        GetMoveState().FeedRecordPending = 0;
    }
    return -1; // a refresh applies no block feed of its own
}

int OnCmd_SELECT_MPM(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return -1;
    GetNcInterpreterState().feedPerRevolution = 0;
    WriteModalStatus(GetMotionStatusTexts().feedMode, group, def, 8, kStatusFeedMode);
    return RefreshBlockFeed();
}

int OnCmd_SELECT_MPR(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return -1;
    GetNcInterpreterState().feedPerRevolution = 1;
    WriteModalStatus(GetMotionStatusTexts().feedMode, group, def, 8, kStatusFeedMode);
    return RefreshBlockFeed();
}

int OnCmd_SPSPEEDCTL_ON(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    MoveState& m = GetMoveState();
    m.ConstantSurfaceSpeedMode = 1;
    const NcWordSlot* s = MotionWord(L'S');
    if (s != nullptr && !IsBadWord(s)) m.SurfaceSpeed = s->value;
    WriteModalStatus(GetMotionStatusTexts().surfaceSpeed, group, def, 96, kStatusSpindle);
    return 0;
}

int OnCmd_SPSPEEDCTL_OFF(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    MoveState& m = GetMoveState();
    m.ConstantSurfaceSpeedMode = 0;
    const NcWordSlot* s = MotionWord(L'S');
    if (s != nullptr && !IsBadWord(s)) m.SpindleSpeed = s->value;
    WriteModalStatus(GetMotionStatusTexts().surfaceSpeed, group, def, 97, kStatusSpindle);
    return 0;
}

int OnCmd_SPSPEEDCTL_CLAMP(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return 0;
    const NcWordSlot* s = MotionWord(L'S');
    if (s != nullptr && !IsBadWord(s)) GetMoveState().SpindleSpeedClamp = s->value;
    return 0;
}

int OnCmd_SPSPEEDCTL_RANGE(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204 || def == nullptr) return 0;
    // Each range's definition line carries its limits.
    MoveState& m = GetMoveState();
    m.RangeMinSpeed = OptionNumber(def, 0);
    m.RangeMaxSpeed = OptionNumber(def, 1);
    return 0;
}

double ConstantSurfaceSpeedRpm(double a, double b, bool report) {
    const MoveState& m = GetMoveState();
    const double r = std::fabs(std::fmin(a, b) + 0.7 * std::fabs(a - b));
    double n = m.SurfaceSpeed * 1000.0 / (2.0 * kPi * std::fmax(r, 1e-10));
    const double limit = m.SpindleSpeedClamp > 0.0 ? m.SpindleSpeedClamp
                         : m.RangeMaxSpeed > 0.0   ? m.RangeMaxSpeed
                                                   : 0.0;
    const bool post = report && RunMode() != 1205;
    if (limit > 0.0) {
        if (limit <= n) {
            n = limit;
            if (post) PostNcMessage(9056, 0, 0, 0, limit);
        }
    } else if (n <= 0.0) {
        n = 1e-10;
    }
    if (m.RangeMinSpeed > 0.0 && m.RangeMinSpeed >= n) {
        n = m.RangeMinSpeed;
        if (post) PostNcMessage(9057, 0, 0, 0, m.RangeMinSpeed);
    }
    return n;
}

int OnCmd_SEQUENCE_NUMBER(NcAddressGroup* group, NcCommandDef*) {
    const wchar_t letter = group ? group->letter : L'N';
    const NcWordSlot* w = MotionWord(letter);
    if (w == nullptr || IsBadWord(w)) return 0;
    GetNcInterpState().sequenceNumber = w->value;
    if (RunMode() == 1204) return 0;
    GetBlockStepState().sequenceFlag = 1; // the stop handlers take the status text as their comment
    wchar_t* text = GetMotionStatusTexts().sequence;
    if (w->value == std::trunc(w->value) && std::fabs(w->value) < 1e9)
        WriteWordStatus(text, letter, static_cast<long>(w->value));
    else {
        // A number with a fraction shows in the short seven-character field.
        wchar_t number[8];
        FormatShortNumber(number, w->value);
        text[0] = letter;
        std::wcsncpy(text + 1, number, 8);
    }
    NoteStatusItemChanged(kStatusSequence);
    return 0;
}

int OnCmd_EOR(NcAddressGroup*, NcCommandDef*) {
    return 0;
}
