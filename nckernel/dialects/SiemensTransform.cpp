// The orientation transformation of the Siemens dialect: TRAORI hands the tool length to the
// kernel's five-axis length compensation, TRAFOOF gives it back to the plain compensation of the
// offset in force.

#include "nckernel/dialects/SiemensDialect.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/OffsetWords.h"

#include <cwchar>
#include <cwctype>

namespace {

struct SiemensTransformState {
    int16_t orientation = 0; // TRAORI in force
    int16_t transformation = 0; // 0 off, 1 on
    int32_t lengthComp = -1;    // -1 none, 0 five-axis, 1 by angles, 2 by vector
    int16_t handled = 0;        // the block's orientation words were looked at
    int16_t orientationMode = 0; // of the block: 1 A2/B2/C2 angles, 2 A3/B3/C3 vector
};
SiemensTransformState g_transform;

// A G command of the given value, as the handlers read it from the block.
int RunGCommand(int (*handler)(NcAddressGroup*, NcCommandDef*), double value) {
    NcCommandDef def;
    def.value = value;
    return handler(FindAddressGroup(L'G'), &def);
}

void PutPositionRecord() {
    const double* p = ProgramPosition();
    const double point[3] = {p[0], p[1], p[2]};
    PutMotionRecord(4703, point, 0, GetPathClassSettings().rapid);
}

} // namespace

void SelectSiemensLengthComp(int mode) {
    if (g_transform.transformation == 0 || mode == g_transform.lengthComp) return;
    if (mode == 0) {
        RunGCommand(OnCmd_LENGTH_COMP5_ON, 43.4);
    } else if (mode == 1 || mode == 2) {
        machineSwitches[kSwitchLc6Euler] = mode == 1 ? 1 : 0;
        NcCommandDef def;
        def.value = 43.5;
        std::wcsncpy(def.options[0], L"OFFSETVALUE", kNcOptionLength);
        OnCmd_LENGTH_COMP6_ON(FindAddressGroup(L'G'), &def);
    }
    g_transform.lengthComp = mode;
}

void CancelSiemensLengthComp() {
    RunGCommand(OnCmd_LENGTH_COMP_CANCEL, 49);
}

void SetSiemensLengthCompMode(int mode) {
    if (mode == g_transform.transformation) return;
    if (mode == 0) {
        CancelSiemensLengthComp();
        PutPositionRecord();
        // The offset in force, as if its H word were programmed again.
        NcWordSlot& h = GetNcWordTable().slots[NcWordSlotIndex(L'H')];
        const NcWordSlot kept = h;
        h.value = GetToolOffsetState().HNumber;
        h.setMark = 1;
        h.decimalPoint = 0;
        NcAddressGroup* hGroup = FindAddressGroup(L'H');
        NcCommandDef hDef;
        OnCmd_SET_CUTTER_LENGTH_OFFSET(hGroup, &hDef);
        h = kept;
        RunGCommand(OnCmd_LENGTH_COMP2_ON, 43.1);
        PutPositionRecord();
        g_transform.lengthComp = -1;
    }
    g_transform.transformation = static_cast<int16_t>(mode);
}

void StartSiemensOrientation() {
    g_transform.orientation = 1;
    g_transform.transformation = 1;
    SelectSiemensLengthComp(0);
}

void EndSiemensOrientation() {
    g_transform.orientation = 0;
    SetSiemensLengthCompMode(0);
}

void NoteSiemensOrientationReadAhead(bool on) {
    g_transform.orientation = on ? 1 : 0;
}

bool SiemensOrientationOn() {
    return g_transform.orientation != 0;
}

int SiemensLengthCompSelection() {
    return g_transform.lengthComp;
}

int ConvertOrientationWords(const std::wstring& block) {
    // The whole block: the rewritten text runs in its place, so a cut would drop the words past it.
    std::wstring text = block;
    int mode = 0;
    bool mixed = false;
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const wchar_t c = text[i];
        if ((c != L'A' && c != L'B' && c != L'C') || (text[i + 1] != L'2' && text[i + 1] != L'3') ||
            text[i + 2] != L'=')
            continue;
        // A letter inside a name (VALA2=...) is no orientation word.
        if (i > 0 && (std::iswalnum(text[i - 1]) || text[i - 1] == L'_')) continue;
        const int wordMode = text[i + 1] == L'2' ? 1 : 2;
        mixed = mixed || (mode != 0 && mode != wordMode);
        mode = wordMode;
        text.replace(i, 2, 1, static_cast<wchar_t>(L'I' + (c - L'A')));
    }
    if (mixed) {
        SetMessageWordText(block);
        PostNcMessage(-2007, 0, 0x20001B5, 0);
        g_transform.orientationMode = 0;
        return -1;
    }
    if (mode == 0) return 0;
    GetControllerSelection().secondaryText = text + L"\n";
    g_transform.orientationMode = static_cast<int16_t>(mode);
    return mode;
}

int RunOrientationWords(const std::wstring& block) {
    if (!g_transform.orientation || g_transform.handled) return 0;
    const int mode = ConvertOrientationWords(block);
    if (mode == 0) {
        g_transform.handled = 1;
        return 0;
    }
    // A refused block (both kinds of words) leaves the block's mode 0: the plain five-axis one.
    SelectSiemensLengthComp(mode > 0 ? mode : 0);
    return 1;
}

bool OrientationWordsPending() {
    return g_transform.orientation != 0 && g_transform.handled == 0;
}

void MarkOrientationWordsUnhandled() {
    if (g_transform.orientation) g_transform.handled = 0;
}

void ResetSiemensTransform() {
    g_transform = SiemensTransformState{};
    CancelSiemensLengthComp();
}
