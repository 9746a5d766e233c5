#include "nckernel/machinedef/TurretTools.h"

#include "common/QxFormat.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/IndexHeads.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/ToolOffsetChange.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/workactions/WorkRecorder.h"
#include "toolform/toolform.h"

#include <cwchar>

namespace {

void CopyStatus(wchar_t* text, const std::wstring& value) {
    std::wcsncpy(text, value.c_str(), kStatusTextLength - 1);
    text[kStatusTextLength - 1] = 0;
}

} // namespace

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
    if (n != 0) {
        const int32_t previous = MountChannelTool(n, true);
        CopyStatus(GetMotionStatusTexts().tool, FourDigitWord(std::wstring(1, t.toolWordLetter).c_str(), n));
        NoteStatusItemChanged(kStatusTool);
        FinishToolChange(previous);
    }
    t.TCodeValue = n;
    t.toolWordLetter = letter;
    GetToolOffsetState().HNumber = h;
    if (def != nullptr && def->FindOption(L"AUTO") != 0) {
        const int turret = CurrentToolChannel();
        const ToolChannelRecord* rec = GetToolChannel(turret);
        ComputeAutoToolOffset(turret, rec != nullptr ? rec->current.tool : nullptr, h, r);
    }
    int second = 0;
    GetLatheToolOffset(h, r, &second, 1.0, false);
    PutPositionRecord(0);
    UpdateWorkPosition();
    CopyStatus(GetMotionStatusTexts().offsetNumber, OffsetStatusText(h, r, second != 0));
    if (def != nullptr && def->FindOption(L"suffix") != 0) NoteStatusItemChanged(kStatusRadiusComp);
    return 0;
}
