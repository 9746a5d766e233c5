#include "nckernel/motion/OffsetWords.h"

#include "common/SaturatingCast.h"
#include "nckernel/cnc/vardats.h"
#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/ControllerOptions.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunHandlers.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/CompCommands.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

int g_columns[9] = {};

constexpr int32_t kSiemensControllerId = 28;

// The offset word's texts of the status panel: the word ("D1") and the word with its value.
void WriteCutterOffsetStatus(wchar_t letter, int n) {
    MotionStatusTexts& t = GetMotionStatusTexts();
    WriteDiameterWordStatus(t.cutterOffsetWord, t.cutterOffset, letter, n, GetToolOffsetState().DValue);
    NoteStatusItemChanged(kStatusRadiusComp);
}

void WriteLengthOffsetStatus(wchar_t letter, int n) {
    MotionStatusTexts& t = GetMotionStatusTexts();
    WriteLengthWordStatus(t.lengthOffsetWord, t.lengthOffset, letter, n, GetToolOffsetState().HValue);
    NoteStatusItemChanged(kStatusLengthComp);
}

// Any word of the letter in the block (a block may hold several G or M words) has the value.
bool BlockHasWord(wchar_t letter, double value) {
    for (const NcWordSlot* w = MotionWord(letter); w != nullptr && w->setMark; w = w->next)
        if (std::fabs(w->value - value) < 1e-10) return true;
    return false;
}

constexpr int32_t kTosnucMId = 11;

// TOSNUC_M: the words of a data-input block (and, for H, of a five-axis work selection) are that
// command's arguments.
bool BlockRunsOnTosnucM(bool workSelection) {
    if (GetControllerSelection().controllerId != kTosnucMId) return false;
    for (const NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        for (const NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
            if (d->blockMark != 0 && (d->handler == OnCmd_PRGRAMMABLE_DATA_INPUT ||
                                      (workSelection && d->handler == OnCmd_SELECT_WORK5X)))
                return true;
    return false;
}

// A length command of the block (G43.1, G49 and the others) sets the length itself.
bool BlockRunsLengthCommand() {
    static const NcCommandHandler kLengthCommands[] = {
        OnCmd_LENGTH_COMP_ON,       OnCmd_LENGTH_COMP2_ON,   OnCmd_LENGTH_COMP5_ON,    OnCmd_LENGTH_COMP6_ON,
        OnCmd_LENGTH_COMPTOSOSP_ON, OnCmd_LCOMPOSP_FACE5_ON, OnCmd_LENGTH_COMP_CANCEL, OnCmd_CUTCOMP_T,
        OnCmd_CUTCOMP_T_CANCEL};
    for (const NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        for (const NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
            if (d->blockMark != 0 && std::find(std::begin(kLengthCommands), std::end(kLengthCommands),
                                               d->handler) != std::end(kLengthCommands))
                return true;
    return false;
}

// "set_length" / "set_length+pivot": the offset of a mounted mill is its length below the holder plus
// the holder's, and the machine's pivot length with "+pivot" when the machine gives one.
void SetLengthFromMountedMill(int n) {
    const tagToolList* tool = ActiveToolCurrentChannel();
    constexpr int32_t kMillTypes = 90000;
    if (tool == nullptr || tool->kind != L'T' || tool->type <= kMillTypes) return;
    tagToolMagazine* magazine = ToolChannelMagazine(CurrentToolChannel());
    const tagHolderList* holder = magazine != nullptr ? qxlGetHolderList(magazine, tool->holderid) : nullptr;
    double length = (holder != nullptr ? holder->length : 0.0) + tool->length;
    const double pivot = GetNcMachineSettings().pivotLength;
    if (GetToolOffsetState().SetLOffsetMode == 2 && std::fabs(pivot - -999999.999999) > 1e-10) length += pivot;
    GetOffsetTables().length.geometry[n - 1] = length;
}

int OffsetLimit() {
    return GetToolOffsetState().ExtendedOffsets ? 10000 : 2000;
}

bool ToolMounted() {
    return GetActiveToolState().ActiveToolType > 0;
}

// The column of an internal axis code (the axis letter minus 32) in the order X Y Z A B C U V W.
int ColumnOfAxisCode(int code) {
    static const int codes[9] = {'8', '9', ':', '!', '"', '#', '5', '6', '7'};
    for (int i = 0; i < 9; ++i)
        if (codes[i] == code) return i;
    return -1;
}

// The work-offset column (0-8: X Y Z A B C U V W) of an axis, or -1: an added axis addressed by its
// own letter is a U, V or W column, a plain axis goes by its keyword.
int WorkOffsetColumnOfAxis(const NcAxisRecord& a) {
    if (a.added != 0) return a.letter == L'U' ? 6 : a.letter == L'V' ? 7 : a.letter == L'W' ? 8 : -1;
    switch (a.code) {
    case 110:
    case 137:
        return 0;
    case 111:
    case 146:
        return 1;
    case 112:
    case 148:
        return 2;
    case 116:
        return 3;
    case 117:
        return 4;
    case 118:
        return 5;
    default:
        return -1;
    }
}

// The value cutter offset n gives: the dialect knows its offset memory (wear or not, one table or
// two, a tool call's delta), and the machine file may derive it from the mounted tool. False
// without either (the value of the previous word stays). store: a radius derived from the tool is
// kept in the offset table too.
bool CutterOffsetValue(NcAddressGroup* group, NcCommandDef* def, int n, bool store, double& value) {
    const ToolOffsetState& o = GetToolOffsetState();
    NcAddressGroup own;
    own.letter = group ? group->letter : L'D';
    vardats answer;
    CncSetCutterDiameterOffset(group ? group : &own, def, &answer);
    bool found = answer.state != 0;
    if (found) value = answer.value;
    if (!ToolMounted()) return found;
    const double radius = GetActiveToolState().dimensions[0] / 2.0;
    const bool automatic = o.SetDOffsetMode == 2 && GetOffsetTables().setFlags[n - 1] == 0;
    if (o.SetDOffsetMode == 1 || automatic) {
        if (store) GetOffsetTables().diameter.geometry[n - 1] = radius;
        value = radius + (o.SetDWear ? DiameterOffsetOf(n, true) : 0.0);
        return true;
    }
    if (o.SetDOffsetMode == 101) {
        value = radius - 0.01;
        return true;
    }
    return found;
}

} // namespace

int OnCmd_SET_CUTTER_DIAMETER_OFFSET(NcAddressGroup* group, NcCommandDef* def) {
    ToolOffsetState& o = GetToolOffsetState();
    CompensationState& c = GetCompensationState();
    const wchar_t letter = group ? group->letter : L'D';
    NcWordSlot* w = MotionWord(letter);
    if (w == nullptr || BlockRunsOnTosnucM(false)) return 0;
    const int32_t tool = GetActiveToolState().ActiveToolNumber;
    int n = 0;
    if (o.SetDOffsetMode == 3 && tool >= 1) {
        n = tool;
        w->value = n;
    } else {
        n = SaturatingTrunc<int>(w->value);
    }
    const int limit = OffsetLimit();
    if (n < 0 || n >= limit || IsBadWord(w)) PostBlockMessage(-6027, 139, 2);
    if (RunMode() == 1204) {
        if (n == 0) {
            if (c.LookaheadCompState != 1441) OnCmd_RADIUS_COMP_CANCEL(nullptr, nullptr);
            o.DNumber = 0;
        } else if (n >= 1 && n < limit) {
            // A side command read ahead takes the other side for a negative value, as it will in
            // its run: the value is noted (the look-ahead puts the offset state back).
            double value = 0.0;
            o.DNumber = n;
            if (CutterOffsetValue(group, def, n, false, value)) o.DValue = value;
        }
        return 0;
    }
    if (n == 0 && RadiusCompMode() != 1441) {
        OnCmd_RADIUS_COMP_CANCEL(nullptr, nullptr);
        o.DNumber = 0;
        return 0;
    }
    o.DNumber = n;
    o.DWordGiven = 1;
    const int compState = RadiusCompMode();
    if (o.CheckDNumberIsTool && n != 0 && compState != 1440 && compState != 1441 && n != tool)
        PostBlockMessage(-6021, 139, 1);
    if (n < 1 || n >= limit) {
        WriteCutterOffsetStatus(letter, n);
        return 0;
    }
    if (letter == L'D') o.ModalDCode = n;
    if (letter == L'H') o.ModalHCode = n;
    double value = 0.0;
    if (CutterOffsetValue(group, def, n, true, value)) {
        o.DValue = value;
        c.CompOffsetAmount = value;
    }
    WriteCutterOffsetStatus(letter, n);
    return 0;
}

double SelectLengthOffset(NcCommandDef* def, int number) {
    ToolOffsetState& o = GetToolOffsetState();
    const bool plainInForce = LengthCompMode() == 1510;
    // A turned mode stays in force: the new length turns along the tool axis (the H word's handler
    // or the block's length command turns it).
    const bool turnedInForce = IsTurnedLengthMode(LengthCompMode());
    MotionStatusTexts& texts = GetMotionStatusTexts();
    wchar_t inForceText[kStatusTextLength];
    std::copy(std::begin(texts.lengthComp), std::end(texts.lengthComp), inForceText);
    if (LengthCompMode() != 1520 && !turnedInForce) {
        if (!o.TalSwitch) OnCmd_LENGTH_COMP_CANCEL(nullptr, nullptr);
        LengthCompMode() = 1510;
    }
    o.HValue = LengthOffsetOf(number, false);
    if (def && def->FindOption(L"ofs_m")) o.HValue += LengthOffsetOf(number, true);
    o.ModalHCode = o.HNumber;
    if (turnedInForce) return o.HValue;
    // The offset stays in force with the new length; any other mode is left to its command.
    if (plainInForce && ApplyNewLengthAlongOffsetAxis())
        std::copy(std::begin(inForceText), std::end(inForceText), texts.lengthComp);
    else
        texts.lengthComp[0] = 0;
    return o.HValue;
}

int OnCmd_SET_CUTTER_LENGTH_OFFSET(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204 || BlockRunsOnTosnucM(true)) return 0;
    // Under M98H the H word of an M98 block is the sequence the call jumps to.
    if (BlockHasWord(L'M', 98.0) && IsControllerOption(L"m98h")) return 0;
    // The dialect may take the word for something else (an H word in a G22 block under M98H).
    CncSuppressLengthOffsetWord(group, def);
    if (SkipLengthOffset() != 0) {
        SkipLengthOffset() = 0;
        return 0;
    }
    ToolOffsetState& o = GetToolOffsetState();
    const wchar_t letter = group ? group->letter : L'H';
    const NcWordSlot* w = MotionWord(letter);
    if (w == nullptr || IsBadWord(w) || w->value < 0.0) return 0;
    const int32_t tool = GetActiveToolState().ActiveToolNumber;
    // "set_tno": the length offset of a tool is the one of its own number, whatever the word says.
    const int n = GetToolOffsetState().SetLOffsetMode == 3 && tool >= 1 ? tool : SaturatingTrunc<int>(w->value);
    // G57 H901 and up select a work system (the Tosnuc form), no length offset.
    if (n > 899 && BlockHasWord(L'G', 57.0)) return 0;
    const int limit = OffsetLimit();
    if (n >= limit) PostBlockMessage(-6026, 212, 2);
    if ((o.SetLOffsetMode == 1 || o.SetLOffsetMode == 2) && n > 0 && n < limit) SetLengthFromMountedMill(n);
    o.HNumber = n;
    o.HWordGiven = 1;
    if (n == 0) {
        // Number 0 has no length: a G43 of the same block or a later one must not take the old one.
        o.HValue = 0.0;
        if (LengthCompMode() != 1520) {
            OnCmd_LENGTH_COMP_CANCEL(nullptr, nullptr);
            GetMotionStatusTexts().lengthComp[0] = 0;
        }
        WriteLengthOffsetStatus(letter, n);
        // The Siemens D0 names no cutting edge: its radius goes as well.
        if (letter == L'D' && GetControllerSelection().controllerId == kSiemensControllerId)
            OnCmd_SET_CUTTER_DIAMETER_OFFSET(group, def);
        return 0;
    }
    if (o.CheckHNumberIsTool && LengthCompMode() != 1520 && n != tool) PostBlockMessage(-6020, 212, 1);
    if (n >= limit) return 0;
    if (letter == L'H') {
        SelectLengthOffset(def, n);
        if (!BlockRunsLengthCommand()) ApplyNewLengthAlongTurnedAxis();
    } else if (GetControllerSelection().controllerId == kSiemensControllerId) {
        // The Siemens D word names a cutting edge: its length along the tool and its radius.
        SelectLengthOffset(def, n);
        NcAddressGroup g;
        g.letter = L'G';
        NcCommandDef alongTool;
        alongTool.value = 43.1;
        OnCmd_LENGTH_COMP2_ON(&g, &alongTool);
        NcAddressGroup d;
        d.letter = L'D';
        OnCmd_SET_CUTTER_DIAMETER_OFFSET(group != nullptr && group->letter == L'D' ? group : &d, def);
    } else {
        o.ModalDCode = o.HNumber;
        o.HValue = DiameterOffsetOf(n, false);
        if (def && def->FindOption(L"ofs_m")) o.HValue += DiameterOffsetOf(n, true);
    }
    WriteLengthOffsetStatus(letter, n);
    return 0;
}

namespace {

int PositionOffsetNumberOf(const NcWordSlot& w) {
    const int32_t tool = GetActiveToolState().ActiveToolNumber;
    return GetToolOffsetState().SetPOffsetMode == 3 && tool >= 1 ? tool : SaturatingTrunc<int>(w.value);
}

// The mounted tool's radius stands in for the table entry (always, or while it is not set).
bool ToolRadiusIsTheOffset(int n) {
    const ToolOffsetState& o = GetToolOffsetState();
    if (!ToolMounted()) return false;
    const bool automatic = o.SetPOffsetMode == 2 && GetOffsetTables().setFlags[n - 1] == 0;
    return o.SetPOffsetMode == 1 || automatic;
}

} // namespace

double PositionOffsetValueOf(wchar_t letter, const NcWordSlot& w) {
    const int n = PositionOffsetNumberOf(w);
    // No offset number selected: the position offset commands move by nothing.
    if (n < 1 || n > 1999) return 0.0;
    if (!ToolRadiusIsTheOffset(n)) return letter == L'H' ? LengthOffsetOf(n, false) : DiameterOffsetOf(n, false);
    const double radius = GetActiveToolState().dimensions[0] / 2.0;
    return radius + (GetToolOffsetState().SetPWear ? DiameterOffsetOf(n, true) : 0.0);
}

int OnCmd_SET_CUTTER_POSITION_OFFSET(NcAddressGroup* group, NcCommandDef*) {
    if (RunMode() == 1204) return 0;
    ToolOffsetState& o = GetToolOffsetState();
    const wchar_t letter = group ? group->letter : L'D';
    const NcWordSlot* w = MotionWord(letter);
    if (w == nullptr || IsBadWord(w)) return 0;
    const int n = PositionOffsetNumberOf(*w);
    o.PositionOffsetNumber = n;
    GetPositionOffsetState().offsetValue = PositionOffsetValueOf(letter, *w);
    if (n >= 1 && n <= 1999 && ToolRadiusIsTheOffset(n))
        GetOffsetTables().diameter.geometry[n - 1] = GetActiveToolState().dimensions[0] / 2.0;
    return 0;
}

bool GetWorkOffsetByAxisCode(int index, int axisCode, double& value) {
    const int column = ColumnOfAxisCode(axisCode);
    if (column < 0 || index < 0 || index >= kWorkCoordCount) return false;
    value = WorkCoordinateTable()[index].offset[column];
    return true;
}

bool SetWorkOffsetByAxisCode(int index, int axisCode, double value) {
    const int column = ColumnOfAxisCode(axisCode);
    if (column < 0 || index < 0 || index >= kWorkCoordCount) return false;
    WorkCoordinateTable()[index].offset[column] = value;
    return true;
}

void AssignWorkOffsetColumns(int slots[9]) {
    for (int i = 0; i < 9; ++i) {
        slots[i] = -1;
        g_columns[i] = 0;
    }
    const NcMachineAxes& axes = GetNcMachineAxes();
    int counted = 0;
    for (int k = 0; k < axes.axisCount && k < kNcAxisCount; ++k) {
        const int column = WorkOffsetColumnOfAxis(axes.axes[k]);
        if (column < 0) continue;
        slots[column] = k;
        ++counted;
    }
    static const int codes[9] = {'8', '9', ':', '!', '"', '#', '5', '6', '7'};
    int running = counted;
    for (int i = 0; i < 9; ++i) {
        if (slots[i] < 0) {
            if (running < 9) slots[i] = running++;
            continue;
        }
        if (slots[i] <= 8) g_columns[slots[i]] = codes[i];
    }
}

const int* WorkOffsetColumns() {
    return g_columns;
}
