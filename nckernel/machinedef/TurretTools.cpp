#include "nckernel/machinedef/TurretTools.h"

#include "common/QxFormat.h"
#include "common/SaturatingCast.h"
#include "cutsolid/slutil.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/IndexHeads.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/ToolNumberWords.h"
#include "nckernel/machinedef/ToolOffsetChange.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/WorkRecorder.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <iterator>

namespace {

// Tool change with the coolant on, or with the spindle turning in turn-mill mode: the tool named
// by the word is the message's word.
void WarnToolChange(int32_t n, long place, long coolantIndex, long spindleIndex) {
    const MoveState& m = GetMoveState();
    const auto post = [&](long code, long index) {
        const std::wstring text = ToolNumberText(n);
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        PostNcMessage(code, 0, place | (index << 24), 0, text.c_str());
    };
    if (m.CoolantState != 0) post(-6010, coolantIndex);
    if (GetNcInterpreterState().turnMill && (m.SpindleState == 1 || m.SpindleState == 2)) post(-6011, spindleIndex);
}

wchar_t TurretLetter(const NcAddressGroup* group) {
    return group != nullptr && group->letter != 0 ? group->letter : L'T';
}

// The word's value and its integer part (truncated toward zero).
struct TurretWord {
    double x = 0.0;
    int32_t t = 0;
};

TurretWord ReadTurretWord(const NcAddressGroup* group) {
    TurretWord w;
    w.x = WordValue(TurretLetter(group));
    w.t = SaturatingTrunc<int32_t>(w.x);
    return w;
}

// Tool n, offset h, second r: the warnings at (place, index pair), then the tool change.
int ChangeTurretTool(NcAddressGroup* group, NcCommandDef* def, int32_t n, int32_t h, int32_t r, long place,
                     long index) {
    WarnToolChange(n, place, index, index + 1);
    return SelectTurretTool(group, def, n, h, r);
}

int ChangeTurretToolWithAngle(NcAddressGroup* group, NcCommandDef* def, int32_t n, int32_t h, int32_t r,
                              double angle, long place, long index) {
    WarnToolChange(n, place, index, index + 1);
    return SelectTurretToolWithAngle(group, def, n, h, r, angle);
}

// The tool code of a suffixed word: a = x * 100 truncated, b = the integer part * 100; the suffix
// is one digit when a - b ends in 0 (T12.3 is 1203, T12.34 1234). The product is truncated, but a
// decimal value such as 1.15 is 114.999... in binary: a tolerance far below the word's last digit
// keeps it 115.
int32_t TruncatedSuffixCode(double x) {
    if (!std::isfinite(x) || std::fabs(x) > 2e7) return 0;
    const double scaled = x * 100.0;
    const double tolerance = 1e-9 * std::fmax(1.0, std::fabs(scaled));
    const int32_t a = static_cast<int32_t>(std::trunc(scaled + (scaled < 0.0 ? -tolerance : tolerance)));
    const int32_t b = static_cast<int32_t>(std::trunc(x)) * 100;
    const int32_t d = a - b;
    return d % 10 == 0 ? b + d / 10 : a;
}

} // namespace

void SetStatusText(wchar_t* text, const std::wstring& value) {
    std::wcsncpy(text, value.c_str(), kStatusTextLength - 1);
    text[kStatusTextLength - 1] = 0;
}

std::wstring FourDigitWord(const wchar_t* letter, long value) {
    wchar_t text[kStatusTextLength] = {};
    FormatWideString(text, kStatusTextLength, L"%s%04ld", letter, value);
    return text;
}

std::wstring OffsetStatusText(int32_t h, int32_t r, bool second) {
    if (!second) return FourDigitWord(L"P", h);
    wchar_t text[kStatusTextLength] = {};
    FormatWideString(text, kStatusTextLength, L"%c%03ld%s%03ld", L'P', static_cast<long>(h), L"/R",
                     static_cast<long>(r));
    return text;
}

void UnloadChannelTool() {
    // A tool on an index head takes the head off with it.
    const ToolChannelRecord* rec = GetToolChannel(CurrentToolChannel());
    if (rec != nullptr && rec->current.tool != nullptr && rec->current.tool->idxno > 0)
        OnCmd_CANCEL_INDEXHEAD(nullptr, nullptr);
    UnloadCurrentTool();
}

int32_t MountChannelTool(int32_t n, bool load) {
    ToolSelectionState& t = GetToolSelectionState();
    const int32_t previous = t.ToolNumber;
    NcInterpreterState& is = GetNcInterpreterState();
    is.previousTool = is.mountedTool;
    is.mountedTool = n;
    t.ToolNumber = n;
    t.LoadedToolNumber = n;
    UnloadChannelTool();
    if (load) ExecuteToolChange(1);
    return previous;
}

namespace {

// The turret's set-spec on the machine model turns to the station now at the cutting position: the
// station axis of the turret (its spec axis slot, the turret number + 2) takes the station's angle back,
// and that station's tools become the active ones. The turret's set-spec is switched off while it
// turns, so that no station counts as the one cutting during the index.
void IndexTurretStation() {
    const int turret = CurrentToolChannel();
    const ToolChannelRecord* rec = GetToolChannel(turret);
    const long station = rec != nullptr ? rec->current.number - 1 : -1;
    KernelMachineModel& model = GetKernelMachineModel();
    if (model.slot < 0) return;
    double d = 0.0;
    if (station >= 0 && vmlGetSetSpecDiff(model.slot, VM_SETSPEC_TOOL, turret, station, &d) == 0) {
        const int axis = turret + 2;
        SetHeadAxisSlot(axis, -d);
        vmlSetActiveSetSpec(model.slot, VM_SETSPEC_TOOL, turret, -1);
        if (CheckMachineModelCollision() > 0) PostMachineModelCollisions(-5020, 298 | (3 << 24), 0);
        MoveMachineModelAxes();
    }
    vmlSetActiveSetSpec(model.slot, VM_SETSPEC_TOOL, turret, station < 0 ? -1 : station);
}

} // namespace

void FinishToolChange(int32_t previousTool) {
    if (previousTool > 0) TriggerWorkRecordToolChange(previousTool);
    const int mode = RunMode();
    RunControlState& run = GetRunControlState();
    if ((mode == 1201 || mode == 1202) && run.stopRequest == 0 && GetGuiSimSettings().toolChangeStop != 0)
        run.stopRequest = 1;
}

int SelectTurretTool(NcAddressGroup* group, NcCommandDef* def, int32_t n, int32_t h, int32_t r) {
    ToolSelectionState& t = GetToolSelectionState();
    const wchar_t letter = group != nullptr ? group->letter : L'T';
    // A turret already standing at the tool does not index (T0100 cancels the offset of tool 1, a
    // repeated T0101 takes it again): no change time, no count. The interpreter reset clears the
    // mounted number, so a run's first word always mounts its tool.
    const bool indexes = n != 0 && n != GetNcInterpreterState().mountedTool;
    if (indexes) {
        const int32_t previous = MountChannelTool(n, true);
        SetStatusText(GetMotionStatusTexts().tool, FourDigitWord(std::wstring(1, t.toolWordLetter).c_str(), n));
        NoteStatusItemChanged(kStatusTool);
        FinishToolChange(previous);
        IndexTurretStation();
    }
    t.TCodeValue = n;
    t.toolWordLetter = letter;
    GetToolOffsetState().HNumber = h;
    if (GetNcMachineSettings().toolEye) ParseCommentToolOffset();
    if (def != nullptr && def->FindOption(L"AUTO") != 0) {
        const int turret = CurrentToolChannel();
        const ToolChannelRecord* rec = GetToolChannel(turret);
        ComputeAutoToolOffset(turret, rec != nullptr ? rec->current.tool : nullptr, h, r);
    }
    // The nose-radius compensation and the nose-centre vector take their row from the T word (its
    // nose-radius entry when the word gives one): with no row G41/G42 never took effect on a turret.
    const int32_t noseRow = r != -1 ? r : h;
    GetToolOffsetState().DNumber = noseRow >= 1 && noseRow <= 512 ? noseRow : 0;
    int second = 0;
    GetLatheToolOffset(h, r, &second, 1.0, false);
    PutPositionRecord(0);
    UpdateWorkPosition();
    SetStatusText(GetMotionStatusTexts().offsetNumber, OffsetStatusText(h, r, second != 0));
    if (def != nullptr && def->FindOption(L"suffix") != 0) NoteStatusItemChanged(kStatusRadiusComp);
    return 0;
}

void ParseCommentToolOffset() {
    double* v = GetLatheOffsetState().LatheToolOffsetVector;
    v[0] = v[1] = v[2] = 0.0;
    tagToolMagazine* magazine = ToolChannelMagazine(static_cast<int>(LastToolFileChannel()));
    const int32_t number = SaturatingTrunc<int32_t>(GetToolSelectionState().TCodeValue);
    const tagToolList* tool = magazine != nullptr ? qxlGetToolList(magazine, number, L'T') : nullptr;
    if (tool == nullptr) return;
    constexpr int kFieldLength = 7;
    wchar_t fields[3][kFieldLength + 1] = {};
    int lengths[3] = {};
    int field = -1; // the axis whose field is being read
    bool open = false;
    for (const wchar_t* p = tool->comment; p < tool->comment + std::size(tool->comment) && *p != 0; ++p) {
        const wchar_t c = *p;
        if (c == L' ' || c == L'\t') continue;
        if (c == L'$') {
            if (open) break;
            open = true;
            continue;
        }
        if (!open) continue;
        const wchar_t upper = static_cast<wchar_t>(std::towupper(c));
        if (upper == L'X' || upper == L'Y' || upper == L'Z') {
            field = upper - L'X';
            continue;
        }
        if ((c >= L'0' && c <= L'9') || c == L'.') {
            if (field < 0) continue;
            fields[field][lengths[field]++] = c;
            if (lengths[field] == kFieldLength) break;
            continue;
        }
        // Anything else (a sign among it) spoils the field in progress and ends the values.
        if (field >= 0) {
            lengths[field] = 0;
            fields[field][0] = 0;
        }
        break;
    }
    for (int i = 0; i < 3; ++i) {
        fields[i][lengths[i]] = 0;
        v[i] = lengths[i] > 0 ? slAtod(fields[i]) : 0.0;
    }
}

void FillTurnedToolRecord(double angle, double record[21]) {
    // The kinematics answers the rotary-axis values of the turned tool.
    double turned = angle;
    double answer[3] = {};
    if (const double* a = CallChannelKinematics(answer, 30, &turned); a != nullptr && a != answer)
        std::copy(a, a + 3, answer);
    FillToolStateRecord(record);
    double axis[3];
    ChannelToolDirection(axis);
    for (int i = 0; i < 3; ++i) {
        record[3 + i] = answer[i];
        record[7 + i] = -axis[i];
    }
}

int SelectTurretToolWithAngle(NcAddressGroup* group, NcCommandDef* def, int32_t n, int32_t h, int32_t r,
                              double angle) {
    SelectTurretTool(group, def, n, h, r);
    const int rapid = GetPathClassSettings().rapid;
    const double* p = ProgramPosition();
    const double at[3] = {p[0], p[1], p[2]};
    PutMotionRecord(403, at, 5, rapid);
    double record[21];
    FillTurnedToolRecord(angle, record);
    record[6] = 90.0;
    record[14] = 0.0;
    record[19] = 0.0;
    PutMotionRecord(1621, record, 5, rapid);
    CoordinateState& cs = GetCoordinateState();
    cs.RotaryProgramPosition[1] = angle;
    cs.RotaryMachinePosition[1] = angle;
    // The turn took the block's A and B words: none of their commands runs.
    for (const wchar_t letter : {L'A', L'B'}) {
        if (const int slot = NcWordSlotIndex(letter); slot >= 0) GetNcWordTable().slots[slot].setMark = 0;
        if (NcAddressGroup* g = FindAddressGroup(letter))
            for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
                if (d->blockMark == 1) d->blockMark = 0;
    }
    return 0;
}

int OnCmd_TURRET_Ttthh(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const TurretWord w = ReadTurretWord(group);
    if (def != nullptr && def->FindOption(L"suffix") != 0) {
        const int32_t code = TruncatedSuffixCode(w.x);
        const int h = LookUpSuffixToolOffset(code, nullptr, nullptr);
        return ChangeTurretTool(group, def, code, h < 0 ? 0 : h, -1, 298, 1);
    }
    return ChangeTurretTool(group, def, w.t / 100, w.t % 100, -1, 298, 1);
}

int OnCmd_TURRET_Tth(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const TurretWord w = ReadTurretWord(group);
    return ChangeTurretTool(group, def, w.t / 10, w.t % 10, -1, 299, 1);
}

int OnCmd_TURRET_Tnntthh(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const TurretWord w = ReadTurretWord(group);
    return ChangeTurretTool(group, def, (w.t / 100) % 100, w.t % 100, w.t / 10000, 300, 1);
}

int OnCmd_TURRET_Ttthhnn(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const TurretWord w = ReadTurretWord(group);
    return ChangeTurretTool(group, def, w.t / 10000, (w.t / 100) % 100, w.t % 100, 300, 3);
}

int OnCmd_TURRET_Tttthhh(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const TurretWord w = ReadTurretWord(group);
    return ChangeTurretTool(group, def, (w.t / 1000) % 1000, w.t % 1000, -1, 301, 1);
}

int OnCmd_TURRET_Tnntt00(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const TurretWord w = ReadTurretWord(group);
    const int32_t n = (w.t / 100) % 100;
    return ChangeTurretTool(group, def, n, n, n, 302, 1);
}

int OnCmd_TURRET_Ttthhh_M6(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const TurretWord w = ReadTurretWord(group);
    // Without a tool part the word keeps the mounted tool and names its offset.
    int64_t tool = (w.t / 1000) % 1000;
    if (tool == 0) tool = GetToolSelectionState().ToolNumber;
    const int64_t n = tool * 1000 + w.t % 1000;
    const int32_t number = static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
    return ChangeTurretTool(group, def, number, w.t % 1000, -1, 304, 1);
}

int OnCmd_TURRET_Tttthhh_B(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const TurretWord w = ReadTurretWord(group);
    return ChangeTurretToolWithAngle(group, def, (w.t / 1000) % 1000, w.t % 1000, -1, ToolAngleFromFraction(w.x),
                                     303, 1);
}

int OnCmd_TURRET_Ttthh_B(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const TurretWord w = ReadTurretWord(group);
    return ChangeTurretToolWithAngle(group, def, (w.t / 100) % 100, w.t % 100, -1, ToolAngleFromFraction(w.x), 303,
                                     3);
}

int OnCmd_TURRET_TnntthhB(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const TurretWord w = ReadTurretWord(group);
    // CALCULATE_TOOL 180 picks the tools and offsets of the turned turret, numbered from 101.
    const int32_t shift = GetRunControlState().toolAngleSelection == 2 ? 100 : 0;
    const double angle = HasWord(L'B') ? WordValue(L'B') : 0.0;
    return ChangeTurretToolWithAngle(group, def, (w.t / 100) % 100 + shift, w.t % 100 + shift, w.t / 10000, angle,
                                     303, 5);
}
