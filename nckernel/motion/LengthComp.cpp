#include "nckernel/motion/LengthComp.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/ToolOffsetChange.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/OffsetWords.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include "common/SaturatingCast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

void CheckLengthOffsetWords() {
    const ToolOffsetState& o = GetToolOffsetState();
    const int32_t tool = GetActiveToolState().ActiveToolNumber;
    if (o.CheckHNumberIsTool && tool > 0 && LengthCompMode() == 1520 && o.HNumber != 0 && o.HNumber != tool)
        PostBlockMessage(-6020, 112, 0);
    if (o.HWordGiven == 0) PostBlockMessage(-6025, 112, 0);
    if (o.HNumber == 0) PostBlockMessage(-6024, 112, 0);
    // N0201-2_13: a length offset of zero is an alarm.
    constexpr int kSwitchZeroLengthOffset = 17;
    if (machineSwitches[kSwitchZeroLengthOffset] && !(std::fabs(o.HValue) > 1e-10))
        PostBlockMessage(-2039, 112, 0);
}

// A length vector through the machine's rotary axes; a machine without a kinematic routine keeps it.
void MapToolVector(double v[3]) {
    double x = v[0], y = v[1], z = v[2];
    double out[3] = {};
    if (CallChannelKinematics(out, 31, &x, &y, &z) == nullptr) return;
    for (int i = 0; i < 3; ++i)
        v[i] = out[i];
}

// Runs the H word now (a number from the machine file or the tool number may stand in for it), so
// that HValue is the offset of this block; the block step then finds the word done.
void ApplyLengthNumberFromOption(NcCommandDef* def, int32_t number) {
    if (def != nullptr && def->FindOption(L"offsetvalue") != 0) return;
    NcWordSlot& h = GetNcWordTable().slots[NcWordSlotIndex(L'H')];
    bool setHere = false;
    if (h.setMark == 0) {
        double value = 0.0;
        if (number > 0)
            value = number;
        else if (def != nullptr && def->FindOption(L"auto") != 0)
            value = GetToolSelectionState().ToolNumber;
        else
            return;
        NoteSetSlot(&h);
        h.setMark = 1;
        h.value = value;
        setHere = true;
    }
    NcAddressGroup* group = FindAddressGroup(L'H');
    if (group == nullptr) return;
    for (NcCommandDef* d = group->definitions; d != nullptr; d = d->next) {
        if (d->blockMark == 0 && !setHere) continue;
        d->blockMark = 0;
        if (d->handler != OnCmd_SET_CUTTER_LENGTH_OFFSET) continue;
        OnCmd_SET_CUTTER_LENGTH_OFFSET(group, d);
        return;
    }
}

// The modal text with the definition's number as a real without trailing zeros ("G43.1").
void WriteRealModalStatus(wchar_t* text, const NcAddressGroup* group, const NcCommandDef* def,
                          double fallback) {
    const double n = def != nullptr && def->value != kNcNotGiven ? def->value : fallback;
    std::swprintf(text, kStatusTextLength, L"%lc%.4f", static_cast<wint_t>(group ? group->letter : L'G'),
                  std::isfinite(n) && std::fabs(n) < 1e9 ? n : 0.0);
    std::wstring t(text);
    while (!t.empty() && t.back() == L'0')
        t.pop_back();
    if (!t.empty() && t.back() == L'.') t.pop_back();
    std::swprintf(text, kStatusTextLength, L"%ls", t.c_str());
    NoteStatusItemChanged(kStatusLengthComp);
}

bool AnyAxisWord() {
    for (wchar_t letter : {L'X', L'Y', L'Z', L'A', L'B', L'C', L'U', L'V', L'W'})
        if (HasMotionWord(letter)) return true;
    return false;
}

void SetChannelLengthOffset(const double v[3]) {
    ToolOffsetState& o = GetToolOffsetState();
    ChannelState& k = CurrentChannelState();
    for (int i = 0; i < 3; ++i) {
        o.LengthOffsetVector[i] = v[i];
        o.ActiveLengthOffset[i] = v[i];
        k.toolLengthVector[i] = v[i];
    }
}

// In incremental mode the moves count from the tool tip: a new length offset moves the machine
// by the change and leaves the tip where the program has it (absolute moves give the same end
// either way, and keep the machine where it stands).
void MoveMachineByLengthChangeIfIncremental() {
    const CoordinateState& s = GetCoordinateState();
    if (s.IncrementalMode != 1 || s.MachineCoordinateFlag != 0) return;
    const double* p = ProgramPosition();
    double machine[3];
    ProgramToMachinePosition(p[0], p[1], p[2], machine, nullptr, nullptr);
    for (int i = 0; i < 3; ++i)
        MachinePosition()[i] = machine[i];
}

// The machine gives a pivot length (the reader's "none" value otherwise).
bool PivotLengthGiven() {
    return std::fabs(GetNcMachineSettings().pivotLength - -999999.999999) > 1e-10;
}

} // namespace

bool ApplyNewLengthAlongOffsetAxis() {
    ToolOffsetState& o = GetToolOffsetState();
    const double* axis = o.LengthOffsetAxis;
    if (axis[0] == 0.0 && axis[1] == 0.0 && axis[2] == 0.0) return false;
    double v[3] = {o.LengthOffsetVector[0], o.LengthOffsetVector[1], o.LengthOffsetVector[2]};
    for (int i = 0; i < 3; ++i) {
        if (!o.TalSwitch) v[i] = 0.0;
        if (axis[i] != 0.0) v[i] = axis[i] * o.HValue;
    }
    LengthCompMode() = 1510;
    SetChannelLengthOffset(v);
    MoveMachineByLengthChangeIfIncremental();
    PutPositionRecord(0);
    UpdateWorkPosition();
    return true;
}

int OnCmd_LENGTH_COMP_ON(NcAddressGroup* group, NcCommandDef* def) {
    const ToolOffsetState& o = GetToolOffsetState();
    if (ToolOffsetsSwitchedOff() || RunMode() == 1204) return 0;
    CheckLengthOffsetWords();
    const wchar_t mode = def ? static_cast<wchar_t>(std::towupper(def->options[0][0])) : 0;
    const double sign = def && def->options[0][0] && def->options[0][1] == L'-' ? -1.0 : 1.0;
    const double h = o.HValue;
    if (def != nullptr && def->FindOption(L"TC") != 0) {
        // The turret's tool offset, turned to the block's B angle or the machine's, is the length.
        LengthCompMode() = 1510;
        double b = GetCoordinateState().RotaryMachinePosition[1];
        if (const NcWordSlot* bw = MotionWord(L'B'); bw != nullptr && !IsBadWord(bw)) b = bw->value;
        const int turret = CurrentToolChannel();
        ToolChannelRecord* rec = GetToolChannel(turret);
        int flag = 0;
        ApplyToolOffsetOptions(turret, def, rec != nullptr ? rec->current.tool : nullptr, b, o.HNumber, o.HNumber,
                               &flag, sign);
        WriteModalStatus(GetMotionStatusTexts().lengthComp, group, def, 43, kStatusLengthComp);
        return 0;
    }
    double v[3] = {o.LengthOffsetVector[0], o.LengthOffsetVector[1], o.LengthOffsetVector[2]};
    double axisOf[3] = {};
    switch (mode) {
    case 0:
        v[0] = v[1] = 0.0, v[2] = h;
        axisOf[2] = 1.0;
        break;
    case L'A':
        v[0] = v[1] = 0.0, v[2] = sign * h;
        axisOf[2] = sign;
        break;
    case L'B': {
        const PlaneAxes p = PlaneAxesOf(ActivePlane());
        v[0] = v[1] = v[2] = 0.0;
        v[p.w] = sign * h;
        axisOf[p.w] = sign;
        break;
    }
    case L'C': {
        int axis = -1;
        for (int i = 0; i < 3 && axis < 0; ++i)
            if (HasMotionWord(static_cast<wchar_t>(L'X' + i))) axis = i;
        if (axis >= 0) {
            if (!o.TalSwitch) v[0] = v[1] = v[2] = 0.0;
            v[axis] = sign * h;
            axisOf[axis] = sign;
            break;
        }
        // An additional axis carries the length in its own offset; the vector stays.
        wchar_t added = 0;
        for (wchar_t letter : {L'U', L'V', L'W'})
            if (added == 0 && HasMotionWord(letter)) added = letter;
        if (added == 0) return 0;
        for (NcAxisRecord& a : GetNcMachineAxes().axes)
            if (a.letter == added) a.offset[0] = sign * h;
        break;
    }
    default:
        // Any other mode letter keeps the vector, unless the length is counted from the pivot.
        if (def != nullptr && def->FindOption(L"+PIVOT") != 0 && PivotLengthGiven())
            v[0] = v[1] = 0.0, v[2] = h + GetNcMachineSettings().pivotLength;
        break;
    }
    for (int i = 0; i < 3; ++i)
        GetToolOffsetState().LengthOffsetAxis[i] = axisOf[i];
    LengthCompMode() = 1510;
    SetChannelLengthOffset(v);
    MoveMachineByLengthChangeIfIncremental();
    PutPositionRecord(0);
    UpdateWorkPosition();
    WriteModalStatus(GetMotionStatusTexts().lengthComp, group, def, 43, kStatusLengthComp);
    return 0;
}

namespace {

constexpr int kSiemensControllerId = 28;
constexpr int kSwitchWorkPiecePositioning = 5; // WKP
constexpr int kSwitchLc5TableZero = 37;        // LC5_TBLZ
constexpr int kSwitchLc5NoRotaryOffsets = 38;  // LC5_CDOFF
constexpr int kSwitchLc5CoordinateOffset = 39; // LC5_COORDOFF
constexpr int kSwitchLc5Pivot = 40;            // LC5_PIVOT
constexpr int kSwitchLc6Pivot = 43;            // LC6_PIVOT
constexpr int kSwitchLc6TableVector = 51;      // LC6_ROTDEF
constexpr int kSwitchLc6NoRotaryOffsets = 55;  // LC6_CDOFF
constexpr int kIntegerLc5Number = 17;          // LC5_NUM
constexpr int kIntegerLc6Number = 18;          // LC6_NUM
constexpr int kIntegerLc2Number = 19;          // LC2_NUM

// The H value along the tool axis, turned by the rotary axes into machine coordinates: the
// programmed vector stays (0, 0, H), the channel's offset in effect is the turned one.
void SetTurnedLengthOffset(double h, const double* added = nullptr) {
    ToolOffsetState& o = GetToolOffsetState();
    const double vector[3] = {0.0, 0.0, h};
    double mapped[3] = {vector[0], vector[1], vector[2]};
    for (int i = 0; added != nullptr && i < 3; ++i)
        mapped[i] += added[i];
    MapToolVector(mapped);
    ChannelState& k = CurrentChannelState();
    for (int i = 0; i < 3; ++i) {
        o.LengthOffsetVector[i] = vector[i];
        k.toolLengthVector[i] = mapped[i];
        o.ActiveLengthOffset[i] = mapped[i];
    }
}

// The tool length counted from the head's pivot: the machine's pivot length joins H when the
// machine gives a pivot and the mode's switch asks for it.
double LengthWithPivot(double h, int pivotSwitch) {
    return machineSwitches[pivotSwitch] && PivotLengthGiven() ? h + GetNcMachineSettings().pivotLength : h;
}

// The position record and the work position follow the new offset; the H word is done.
void FinishTurnedLengthOffset() {
    PutPositionRecord(0);
    UpdateWorkPosition();
    if (NcWordSlot* h = MotionWord(L'H')) h->setMark = 0;
    PutMotionRecord(4703, ProgramPosition(), 5, GetPathClassSettings().rapid);
}

// Record 4907 of the five-axis length modes: the table vector, the rotary work offsets of A, B and
// C, and a flag.
void PutFiveAxisRecord(const double table[3], bool rotaryOffsets, double flag) {
    const CoordinateState& s = GetCoordinateState();
    const ChannelKinematics& kin = GetChannelKinematics(CurrentChannel());
    double v[7] = {table[0], table[1], table[2], 0.0, 0.0, 0.0, flag};
    for (int i = 0; rotaryOffsets && i < 3; ++i) {
        const double sum = s.RotaryWorkOffset[i] + s.RotaryLocalOffset[i] + s.RotaryOriginShift[i];
        // The machine-type parameters 4 to 6 give the sense of the rotary offsets.
        v[3 + i] = kin.parameters[3 + i] < 0.0 ? sum : -sum;
    }
    PutMotionRecord(4907, v, 5, GetPathClassSettings().rapid);
}

} // namespace

bool IsTurnedLengthMode(int mode) {
    return mode == 1511 || mode == 1517 || mode == 1518 || mode == 1519 || mode == 1522;
}

bool ApplyNewLengthAlongTurnedAxis() {
    const int mode = LengthCompMode();
    if (!IsTurnedLengthMode(mode)) return false;
    const ToolOffsetState& o = GetToolOffsetState();
    const bool siemens = mode == 1511 && GetControllerSelection().controllerId == kSiemensControllerId;
    SetTurnedLengthOffset(o.HValue + o.TurnedLengthPivot,
                          siemens ? GetLatheOffsetState().LatheToolOffsetVector : nullptr);
    FinishTurnedLengthOffset();
    return true;
}

int OnCmd_LENGTH_COMPTOSOSP_ON(NcAddressGroup* group, NcCommandDef* def) {
    // The block's H word selects the offset first, whatever else happens; it is then done.
    if (NcWordSlot* h = MotionWord(L'H')) {
        OnCmd_SET_CUTTER_LENGTH_OFFSET(FindAddressGroup(L'H'), nullptr);
        h->setMark = 0;
    }
    const ToolOffsetState& o = GetToolOffsetState();
    if (ToolOffsetsSwitchedOff() || RunMode() == 1204) return 0;
    CheckLengthOffsetWords();
    LengthCompMode() = 1512;
    // Along the plane's normal; a minus sign as the first character of the option turns it.
    const double sign = def != nullptr && def->options[0][0] == L'-' ? -1.0 : 1.0;
    double v[3] = {};
    v[PlaneAxesOf(ActivePlane()).w] = sign * o.HValue;
    SetChannelLengthOffset(v);
    PutPositionRecord(0);
    UpdateWorkPosition();
    WriteModalStatus(GetMotionStatusTexts().lengthComp, group, def, 43, kStatusLengthComp);
    return 0;
}

void SetAxisLengthOffsetByDirection(wchar_t letter, double amount) {
    ToolOffsetState& o = GetToolOffsetState();
    const double* tip = GetActiveToolState().ActiveToolTipOffset;
    for (NcAxisRecord& a : GetNcMachineAxes().axes) {
        if (a.letter != letter || a.direction < 0 || a.direction > 5) continue;
        // The machine direction the axis moves along: +GX/-GX, +GY/-GY, +GZ/-GZ.
        const int along = a.direction / 2;
        // A tool that points along the positive axis measures the other way.
        const double v = tip[along] >= 1e-5 ? -amount : amount;
        if (letter == L'U' || letter == L'V' || letter == L'W')
            a.offset[0] = v;
        else
            o.LengthOffsetVector[along] = v;
    }
}

int OnCmd_LCOMPOSP_FACE5_ON(NcAddressGroup* group, NcCommandDef* def) {
    if (NcWordSlot* h = MotionWord(L'H')) {
        OnCmd_SET_CUTTER_LENGTH_OFFSET(FindAddressGroup(L'H'), nullptr);
        h->setMark = 0;
    }
    ToolOffsetState& o = GetToolOffsetState();
    if (ToolOffsetsSwitchedOff() || RunMode() == 1204) return 0;
    CheckLengthOffsetWords();
    LengthCompMode() = 1510;
    double amount = o.HValue;
    if (def != nullptr && def->options[0][0] != 0) {
        const double extra = std::wcstod(def->options[0], nullptr);
        if (std::isfinite(extra)) amount += extra;
    }
    constexpr wchar_t kLetters[] = {L'X', L'Y', L'Z', L'U', L'V', L'W'};
    wchar_t letter = 0;
    if (def != nullptr && def->options[1][0] != 0) {
        const wchar_t named = static_cast<wchar_t>(std::towupper(def->options[1][0]));
        letter = L'Z';
        for (wchar_t c : kLetters)
            if (def->options[1][1] == 0 && named == c) letter = c;
    } else {
        for (wchar_t c : kLetters)
            if (letter == 0 && HasMotionWord(c)) letter = c;
        if (letter == 0) return 0;
    }
    SetAxisLengthOffsetByDirection(letter, amount);
    ChannelState& k = CurrentChannelState();
    for (int i = 0; i < 3; ++i) {
        k.toolLengthVector[i] = o.LengthOffsetVector[i];
        o.ActiveLengthOffset[i] = o.LengthOffsetVector[i];
    }
    PutPositionRecord(0);
    UpdateWorkPosition();
    WriteModalStatus(GetMotionStatusTexts().lengthComp, group, def, 56, kStatusLengthComp);
    return 0;
}

int OnCmd_LENGTH_COMP2_ON(NcAddressGroup* group, NcCommandDef* def) {
    ToolOffsetState& o = GetToolOffsetState();
    if (ToolOffsetsSwitchedOff() || RunMode() == 1204) return 0;
    ApplyLengthNumberFromOption(def, machineIntegers[kIntegerLc2Number]);
    CheckLengthOffsetWords();
    LengthCompMode() = 1511;
    // Siemens carries the lathe tool offset in the same D word: it turns with the length.
    const bool siemens = GetControllerSelection().controllerId == kSiemensControllerId;
    const bool pivot = def != nullptr && def->FindOption(L"+pivot") != 0 && PivotLengthGiven();
    o.TurnedLengthPivot = pivot ? GetNcMachineSettings().pivotLength : 0.0;
    SetTurnedLengthOffset(o.HValue + o.TurnedLengthPivot,
                          siemens ? GetLatheOffsetState().LatheToolOffsetVector : nullptr);
    FinishTurnedLengthOffset();
    WriteLengthCompStatus(GetMotionStatusTexts().lengthComp, group, def, 43.1);
    return 0;
}

int OnCmd_LENGTH_COMP5_ON(NcAddressGroup* group, NcCommandDef* def) {
    ToolOffsetState& o = GetToolOffsetState();
    if (ToolOffsetsSwitchedOff() || RunMode() == 1204) return 0;
    ApplyLengthNumberFromOption(def, machineIntegers[kIntegerLc5Number]);
    CheckLengthOffsetWords();
    const bool workPiece = machineSwitches[kSwitchWorkPiecePositioning] != 0;
    LengthCompMode() = workPiece ? 1518 : 1517;
    if (!workPiece) {
        const double zero[3] = {};
        const double* table = machineSwitches[kSwitchLc5TableZero] ? zero : CurrentChannelState().tableVector;
        PutFiveAxisRecord(table, machineSwitches[kSwitchLc5NoRotaryOffsets] == 0,
                          machineSwitches[kSwitchLc5CoordinateOffset] ? 1.0 : 0.0);
    }
    o.TurnedLengthPivot = LengthWithPivot(0.0, kSwitchLc5Pivot);
    SetTurnedLengthOffset(o.HValue + o.TurnedLengthPivot);
    FinishTurnedLengthOffset();
    WriteLengthCompStatus(GetMotionStatusTexts().lengthComp, group, def, 43.4);
    return 0;
}

int OnCmd_LENGTH_COMP6_ON(NcAddressGroup* group, NcCommandDef* def) {
    ToolOffsetState& o = GetToolOffsetState();
    if (ToolOffsetsSwitchedOff() || RunMode() == 1204) return 0;
    ApplyLengthNumberFromOption(def, machineIntegers[kIntegerLc6Number]);
    CheckLengthOffsetWords();
    LengthCompMode() = machineSwitches[kSwitchLc6Euler] ? 1522 : 1519;
    double table[3] = {};
    if (machineSwitches[kSwitchLc6TableVector])
        for (int i = 0; i < 3; ++i)
            table[i] = -CurrentChannelState().tableVector[i];
    PutFiveAxisRecord(table, machineSwitches[kSwitchLc6NoRotaryOffsets] == 0, 0.0);
    o.TurnedLengthPivot = LengthWithPivot(0.0, kSwitchLc6Pivot);
    SetTurnedLengthOffset(o.HValue + o.TurnedLengthPivot);
    FinishTurnedLengthOffset();
    WriteLengthCompStatus(GetMotionStatusTexts().lengthComp, group, def, 43.5);
    return 0;
}

int OnCmd_LENGTH_COMP_CANCEL(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    switch (LengthCompMode()) {
    case 1510:
    case 1511:
    case 1512:
    case 1514:
    case 1517:
    case 1518:
    case 1519:
    case 1522:
        break;
    default:
        return 0;
    }
    // The additional axes lose their offsets; the five-axis records are cleared.
    for (NcAxisRecord& a : GetNcMachineAxes().axes)
        if (a.letter == L'U' || a.letter == L'V' || a.letter == L'W') a.offset[0] = 0.0;
    const double zeros[7] = {};
    PutMotionRecord(4907, zeros, 5, GetPathClassSettings().rapid);
    PutMotionRecord(4803, zeros, 5, GetPathClassSettings().rapid);
    const double zero[3] = {};
    const int mode = LengthCompMode();
    ChannelState& channel = CurrentChannelState();
    const double kept[3] = {channel.toolLengthVector[0], channel.toolLengthVector[1],
                            channel.toolLengthVector[2]};
    if (mode == 1511) {
        // The tool's C value stays along the turned tool axis.
        ToolOffsetState& o = GetToolOffsetState();
        ChannelState& k = CurrentChannelState();
        double c[3] = {0.0, 0.0, GetToolSelectionState().MountedToolCValue};
        MapToolVector(c);
        for (int i = 0; i < 3; ++i) {
            o.LengthOffsetVector[i] = 0.0;
            o.ActiveLengthOffset[i] = c[i];
            k.toolLengthVector[i] = c[i];
        }
    } else {
        SetChannelLengthOffset(zero);
        if (mode == 1510) MoveMachineByLengthChangeIfIncremental();
    }
    // The position record carries the mode the cancel leaves behind.
    LengthCompMode() = 1520;
    PutPositionRecord(0);
    if ((mode == 1517 || mode == 1518) && def != nullptr && def->FindOption(L"LEN5") == 1 && !AnyAxisWord()) {
        // "LEN5": the machine backs off the turned tool length at once, in a rapid move.
        double u[3] = {0.0, 0.0, GetToolOffsetState().HValue};
        MapToolVector(u);
        double* machine = MachinePosition();
        double point[3];
        for (int i = 0; i < 3; ++i) {
            machine[i] -= u[i];
            point[i] = kept[i] - u[i] + ProgramPosition()[i];
        }
        PutPointRecord(point, 5, GetPathClassSettings().rapid);
    }
    UpdateWorkPosition();
    MotionStatusTexts& t = GetMotionStatusTexts();
    WriteFormattedModalStatus(t.lengthComp, group, def, 49, kStatusLengthComp);
    t.lengthOffset[0] = 0;
    if (def != nullptr && def->FindOption(L"on") != 0) {
        // The machine's cancel leaves the length along the turned tool axis in force.
        NcAddressGroup g;
        g.letter = L'G';
        NcCommandDef alongTool;
        alongTool.value = 43.1;
        OnCmd_LENGTH_COMP2_ON(&g, &alongTool);
    }
    return 0;
}

int OnCmd_CUTCOMP_T(NcAddressGroup* group, NcCommandDef* def) {
    ToolOffsetState& o = GetToolOffsetState();
    if (ToolOffsetsSwitchedOff() || RunMode() == 1204) return -1;
    LengthCompMode() = 1514;
    NcWordSlot* h = MotionWord(L'H');
    constexpr int32_t kMachineZeroPoint = 1;
    if (h == nullptr || IsBadWord(h) || GetNcMachineSettings().controlPoint != kMachineZeroPoint) return 0;
    const double hv = h->value;
    if (!(hv >= 1.0 && hv < 241.0)) return -1;
    const int g = static_cast<int>(hv);
    double saved[kLatheColumnCount];
    for (int c = 0; c < kLatheColumnCount; ++c)
        saved[c] = *LatheOffsetCell(g, static_cast<LatheColumn>(c));
    const auto cell = [g](LatheColumn c) -> double& { return *LatheOffsetCell(g, c); };

    tagToolList* tool = ActiveToolCurrentChannel();
    const bool angle = def != nullptr && def->FindOption(L"angle") != 0;
    if (def != nullptr && def->FindOption(L"auto") != 0) {
        // The row's offsets measured from the tool itself: its setting point, nose radius and tip;
        // with "angle" a tool's own setting offsets take the place of the point.
        double point[3] = {};
        double radius = 0.0;
        int32_t nose = SaturatingTrunc<int32_t>(cell(LatheColumn::Tip));
        if (ComputeToolNosePosition(tool, CurrentToolChannel(), point, &radius, &nose) == 0) {
            if (angle && tool->usecutterxyz != 0)
                for (int i = 0; i < 3; ++i)
                    point[i] = tool->cutterxyz[i];
            cell(LatheColumn::XGeometry) = -point[0] * (IsLatheDiameterLetter(L'X') ? 2.0 : 1.0);
            cell(LatheColumn::YGeometry) = -point[1] * (IsLatheDiameterLetter(L'Y') ? 2.0 : 1.0);
            cell(LatheColumn::ZGeometry) = -point[2];
            cell(LatheColumn::NoseRadius) = radius;
            cell(LatheColumn::Tip) = nose;
        }
    }
    double b = GetCoordinateState().RotaryMachinePosition[1];
    if (NcWordSlot* bw = MotionWord(L'B'); bw != nullptr && !IsBadWord(bw)) {
        b = bw->value;
        bw->setMark = 0;
    }
    const bool turning = tool != nullptr && qxlIsTurnTool(tool);
    int tip = SaturatingTrunc<int>(cell(LatheColumn::Tip));
    if (turning) {
        tip = TurnedTipNumber(tip, b);
        if (tip < 0) {
            PostBlockMessage(-2100, 131, 0);
            return -1;
        }
    }
    // The offset turned about the B axis; the turret's mounting vectors are zero (no turret record
    // carries them).
    const double a = -b * kPi / 180.0;
    const double v = turning ? (IsLatheDiameterLetter(L'X') ? 0.5 : 1.0) * cell(LatheColumn::XGeometry)
                             : cell(LatheColumn::ZGeometry);
    const double u = turning ? cell(LatheColumn::ZGeometry) : 0.0;
    const double t1 = angle ? u : v * std::sin(a) + u * std::cos(a);
    const double t2 = angle ? v : v * std::cos(a) - u * std::sin(a);
    cell(LatheColumn::XGeometry) = IsLatheDiameterLetter(L'X') ? 2.0 * t2 : t2;
    cell(LatheColumn::YGeometry) = 0.0;
    cell(LatheColumn::ZGeometry) = t1;
    cell(LatheColumn::Tip) = tip;
    GetLatheToolOffset(g, -1, nullptr, 1.0, false);
    if (tool != nullptr && qxlIsMillTool(tool)) {
        const double d = GetOffsetTables().diameter.geometry[g - 1];
        if (d != 0.0) {
            o.DValue = d;
            GetCompensationState().CompOffsetAmount = d;
            o.DNumber = g;
        }
    }
    PutPositionRecord(0);
    UpdateWorkPosition();
    MotionStatusTexts& t = GetMotionStatusTexts();
    std::swprintf(t.lengthOffsetWord, kStatusTextLength, L"P%04d", g);
    WriteRealModalStatus(t.lengthComp, group, def, 43.1);
    // The turned tip stays in the table; the other columns were only this command's arguments.
    for (int c = 0; c < kLatheColumnCount; ++c)
        if (static_cast<LatheColumn>(c) != LatheColumn::Tip) cell(static_cast<LatheColumn>(c)) = saved[c];
    return 0;
}

int OnCmd_CUTCOMP_T_CANCEL(NcAddressGroup* group, NcCommandDef* def) {
    const int mode = LengthCompMode();
    if (RunMode() == 1204 || !(mode == 1514 || (mode >= 1510 && mode <= 1512))) return -1;
    LengthCompMode() = 1520;
    if (const NcWordSlot* h = MotionWord(L'H'); h != nullptr && !IsBadWord(h) && std::fabs(h->value) < 1e9)
        GetLatheToolOffset(static_cast<int>(h->value), -1, nullptr, 1.0, false);
    LatheOffsetState& lathe = GetLatheOffsetState();
    std::fill(lathe.LatheToolOffsetVector, lathe.LatheToolOffsetVector + 3, 0.0);
    double zero[3] = {};
    MapToolVector(zero);
    SetChannelLengthOffset(zero);
    PutPositionRecord(0);
    UpdateWorkPosition();
    MotionStatusTexts& t = GetMotionStatusTexts();
    t.lengthOffset[0] = 0;
    WriteRealModalStatus(t.lengthComp, group, def, 49);
    return 0;
}

namespace {

// A one-shot tool position offset for the next move; the message names the value.
int SelectPositionComp(int32_t code, long place) {
    // A block read ahead is executed again later: its one-shot offset must not reach the moves of
    // the block that is executing now.
    if (!GetToolOffsetState().ToolCompEnabled || RunMode() == 1204) return 0;
    PositionOffsetState& p = GetPositionOffsetState();
    p.command = code;
    if (RunMode() != 1205) PostNcMessage(9063, 0, place, 0, p.offsetValue);
    return 0;
}

} // namespace

int OnCmd_POSITION_COMP_STRETCH(NcAddressGroup*, NcCommandDef*) {
    return SelectPositionComp(1601, 9);
}
int OnCmd_POSITION_COMP_STRETCH2(NcAddressGroup*, NcCommandDef*) {
    return SelectPositionComp(1602, 10);
}
int OnCmd_POSITION_COMP_STRETCH_HALF(NcAddressGroup*, NcCommandDef*) {
    return SelectPositionComp(1603, 10);
}
int OnCmd_POSITION_COMP_SHORTEN(NcAddressGroup*, NcCommandDef*) {
    return SelectPositionComp(1611, 7);
}
int OnCmd_POSITION_COMP_SHORTEN2(NcAddressGroup*, NcCommandDef*) {
    return SelectPositionComp(1612, 8);
}
int OnCmd_POSITION_COMP_SHORTEN_HALF(NcAddressGroup*, NcCommandDef*) {
    return SelectPositionComp(1613, 8);
}
