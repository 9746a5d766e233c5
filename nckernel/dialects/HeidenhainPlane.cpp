// Heidenhain PLANE: the tilted working plane (SPATIAL, RELATIV, EULER) and its cancel (RESET), with
// the positioning mode (MOVE, TURN, STAY), the rotary solution (SEQ+/SEQ-) and the TABLE/COORD words.

#include "nckernel/dialects/HeidenhainDialect.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/RotarySolutions.h"
#include "nckernel/coords/ToolFeature.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/ParameterFormula.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/RotaryAxes.h"
#include "nckernel/motion/RadiusComp.h"

#include <algorithm>
#include <cwchar>

namespace {

bool StartsWith(const wchar_t* w, const wchar_t* prefix) {
    return std::wcsncmp(w, prefix, std::wcslen(prefix)) == 0;
}

bool StoreAngle(const wchar_t* text, wchar_t letter, int index) {
    return StoreHeidenhainWordValue(text, NcWordSlotIndex(letter), index) != nullptr;
}

NcCommandHandler TableHandler(const wchar_t* keyword) {
    const int row = FindCommandRow(keyword);
    return row >= 0 ? NcCommandTable[row].handler : nullptr;
}

// A rotary axis of the machine definition.
bool IsRotaryAxis(wchar_t letter) {
    const NcMachineAxes& axes = GetNcMachineAxes();
    for (int k = 0; k < std::min(axes.axisCount, kNcAxisCount); ++k)
        if (axes.axes[k].letter == letter && axes.axes[k].binding == NcAxisBinding::Rotary) return true;
    return false;
}

// The rotary axes A, B, C a plane turns: those the machine's multi-axis routine uses; without a
// routine, every rotary axis of the machine definition.
void PlaneRotaryAxes(bool used[3]) {
    double mask[3] = {0.0, 0.0, 0.0};
    const bool routine = CallChannelKinematics(mask, 49) != nullptr;
    for (int i = 0; i < 3; ++i)
        used[i] = routine ? mask[i] > 0.0 : IsRotaryAxis(static_cast<wchar_t>(L'A' + i));
}

// The turn of the rotary axes from where they stand onto the tilted plane's tool direction, as the
// machine's multi-axis routine solves it (none without a routine). The routine's own tool direction
// is left as it was.
void PlaneAxisTurn(double turn[3]) {
    turn[0] = turn[1] = turn[2] = 0.0;
    double* toolDirection = CurrentKinematicState().toolDirection;
    double kept[3];
    for (int i = 0; i < 3; ++i) {
        kept[i] = toolDirection[i];
        toolDirection[i] = CurrentChannelState().tiltToolDirection[i];
    }
    if (CallChannelKinematics(turn, 43) == nullptr) turn[0] = turn[1] = turn[2] = 0.0;
    for (int i = 0; i < 3; ++i)
        toolDirection[i] = kept[i];
}

void SetResultParameters(double a, double b, double c) {
    SetParameterValue(120, a);
    SetParameterValue(121, b);
    SetParameterValue(122, c);
}

} // namespace

// The choice is the kernel's rule between the two rotary solutions, which the tool-direction
// solve reads.
int16_t& RotarySolutionChoice() {
    return RotarySelectionMode();
}

int ApplyHeidenhainPlane(int keywordIndex) {
    const HeidenhainWordBuffer& b = GetHeidenhainWords();
    RotarySolutionChoice() = 0;
    int mode = 0, flags = 0;
    for (int i = keywordIndex + 1; i < b.count; ++i) {
        const wchar_t* w = b.words[i];
        const wchar_t* following = i + 1 < b.count ? b.words[i + 1] : L"";
        bool good = true;
        if (StartsWith(w, L"SPA") || StartsWith(w, L"SPB") || StartsWith(w, L"SPC")) {
            good = StoreAngle(w + 3, w[2], i);
        } else if (StartsWith(w, L"EULPR")) {
            good = StoreAngle(w + 5, L'A', i);
        } else if (StartsWith(w, L"EULNU")) {
            good = StoreAngle(w + 5, L'B', i);
        } else if (StartsWith(w, L"EULROT")) {
            good = StoreAngle(w + 6, L'C', i);
        } else if (std::wcscmp(w, L"MOVE") == 0) {
            mode = 2;
        } else if (std::wcscmp(w, L"TURN") == 0) {
            mode = 1;
        } else if (std::wcscmp(w, L"STAY") == 0) {
            mode = 0;
        } else if (std::wcscmp(w, L"SEQ+") == 0 || (std::wcscmp(w, L"SEQ") == 0 && std::wcscmp(following, L"+") == 0)) {
            RotarySolutionChoice() = 1;
        } else if (std::wcscmp(w, L"SEQ-") == 0 || (std::wcscmp(w, L"SEQ") == 0 && std::wcscmp(following, L"-") == 0)) {
            RotarySolutionChoice() = 2;
        } else if (std::wcscmp(w, L"COORD") == 0 || std::wcscmp(w, L"TABLE") == 0) {
            flags |= w[0] == L'C' ? 1 : 2;
            if (std::wcscmp(following, L"ROT") == 0) flags |= 0x10;
        }
        if (!good && GetHeidenhainState().blockError != 0) break;
    }
    return (flags << 16) | mode;
}

namespace {

// The tilt goes to the machine's coordinate-rotation handlers, which read the A, B, C words; with a
// handler not built the step is left out.
void TiltHeidenhainPlane(NcCommandDef* def) {
    const NcCommandHandler cancel = TableHandler(L"ROTATE_CANCEL"), on = TableHandler(L"ROTATE_ON");
    NcWordSlot* words[3] = {&HeidenhainSlot(L'A'), &HeidenhainSlot(L'B'), &HeidenhainSlot(L'C')};
    double kept[3];
    for (int i = 0; i < 3; ++i) {
        kept[i] = words[i]->value;
        if (words[i]->setMark) words[i]->value = 0.0;
    }
    if (cancel != nullptr) cancel(HeidenhainAddress(L'G'), def);
    for (int i = 0; i < 3; ++i)
        words[i]->value = kept[i];
    if (on != nullptr) on(HeidenhainAddress(L'G'), def);
}

void CancelHeidenhainPlane(void*) {
    if (const NcCommandHandler cancel = TableHandler(L"ROTATE_CANCEL"))
        cancel(HeidenhainAddress(L'G'), HeidenhainCommand(69));
}

// The A, B, C words of a SPATIAL, RELATIV or EULER plane and its command definition; result: the
// plane words' mode and flags.
NcCommandDef* PlaneAngleWords(int next, bool spatial, bool relative, bool euler, int& result) {
    HeidenhainState& s = GetHeidenhainState();
    result = ApplyHeidenhainPlane(next);
    NcWordSlot* words[3] = {&HeidenhainSlot(L'A'), &HeidenhainSlot(L'B'), &HeidenhainSlot(L'C')};
    if (spatial) {
        for (int i = 0; i < 3; ++i)
            s.planeAngles[i] = words[i]->setMark ? words[i]->value : 0.0;
    } else if (relative) {
        for (int i = 0; i < 3; ++i) {
            if (words[i]->setMark) s.planeAngles[i] += words[i]->value;
            SetHeidenhainWord(static_cast<wchar_t>(L'A' + i), s.planeAngles[i]);
        }
    }
    const int flags = result >> 16;
    return HeidenhainCommand(68.2, euler ? L"euler" : L"spatial", flags & 2 ? L"plane_table" : nullptr);
}

} // namespace

void TakeHeidenhainPlaneAhead(NcCommandDef* def) {
    TakeFrameStatementAhead([](void* d) { TiltHeidenhainPlane(static_cast<NcCommandDef*>(d)); }, def);
}

int MoveHeidenhainPlaneAxes(int flags, int mode, NcCommandDef* def) {
    // With TABLE the C table also turns the plane's C angle. The rotation uses the plane words up,
    // so the C word is kept here for the axis step.
    NcWordSlot& cWord = HeidenhainSlot(L'C');
    const bool tableC = (flags & 2) != 0 && cWord.setMark != 0;
    const double c = cWord.value;
    TiltHeidenhainPlane(def);
    const double* rotary = GetCoordinateState().RotaryProgramPosition;
    if (mode == 1 || mode == 2) {
        if (tableC) {
            cWord.setMark = 1;
            cWord.value = c;
        }
        if (const NcCommandHandler feature = TableHandler(L"ROTTOOL_FEATURE"))
            feature(HeidenhainAddress(L'G'),
                    HeidenhainCommand(53.1, mode == 2 ? L"plane_move" : nullptr, flags & 2 ? L"plane_table" : nullptr));
        // The axes stand on the plane now: the angles they reached.
        SetResultParameters(rotary[0], rotary[1], rotary[2]);
        return 0;
    }
    // STAY: the axes keep their place, but the tilted frame stands on the angles that would turn the
    // tool onto the plane (each in the axis's sense), as if the axes had reached them; the program
    // gets the angles for a straight move of its own to position them.
    double turn[3];
    PlaneAxisTurn(turn);
    const double sums[3] = {rotary[0] + turn[0], rotary[1] + turn[1], rotary[2] + turn[2]};
    const int channel = CurrentChannel();
    double positions[3];
    for (int i = 0; i < 3; ++i)
        positions[i] = sums[i] * RotaryAxisSign(channel, i);
    ApplyToolFeatureRecord(positions);
    const double* p = ProgramPosition();
    const double position[3] = {p[0], p[1], p[2]};
    PutMotionRecord(4703, position, 0, 0);
    SetResultParameters(sums[0], sums[1], sums[2] + (tableC ? c : 0.0));
    return 0;
}

int OnHeidenhainPLANE(int next) {
    HeidenhainState& s = GetHeidenhainState();
    const HeidenhainWordBuffer& b = GetHeidenhainWords();
    const wchar_t* sub = next < b.count ? b.words[next] : L"";
    const bool spatial = std::wcscmp(sub, L"SPATIAL") == 0, relative = std::wcscmp(sub, L"RELATIV") == 0;
    const bool euler = std::wcscmp(sub, L"EULER") == 0, reset = std::wcscmp(sub, L"RESET") == 0;
    // A plane read ahead is set when its block runs. Between compensated moves the compensation
    // takes its frame (in a state it puts back; the dialect's own state and the rotary solution
    // rule go back after it) so that the move after it is read where it will run.
    if (RunMode() == 1204) {
        if (!ReadAheadTakesFrames()) return 0;
        if (reset) {
            TakeFrameStatementAhead(CancelHeidenhainPlane, nullptr);
        } else if (spatial || relative || euler) {
            const int16_t solution = RotarySolutionChoice();
            int result = 0;
            NcCommandDef* def = PlaneAngleWords(next, spatial, relative, euler, result);
            RotarySolutionChoice() = solution;
            TakeHeidenhainPlaneAhead(def);
        }
        return 0;
    }
    s.planeChanged = 1;
    OnCmd_LENGTH_COMP_CANCEL(HeidenhainAddress(L'G'), HeidenhainCommand(49));
    if (next >= b.count) return 0;
    if (reset) {
        const int mode = ApplyHeidenhainPlane(next) & 0xFFFF;
        const double* p = ProgramPosition();
        const double kept[3] = {p[0], p[1], p[2]};
        for (double& a : s.planeAngles)
            a = 0.0;
        if (const NcCommandHandler cancel = TableHandler(L"ROTATE_CANCEL"))
            cancel(HeidenhainAddress(L'G'), HeidenhainCommand(69));
        if (mode == 2) SetProgramPosition(kept[0], kept[1], kept[2]);
        if (mode == 1 || mode == 2) {
            // The machine's rotary axes turn back to 0 in one rapid move.
            for (wchar_t c = L'X'; c <= L'Z'; ++c)
                HeidenhainSlot(c).setMark = 0;
            bool used[3], any = false;
            PlaneRotaryAxes(used);
            for (int i = 0; i < 3; ++i)
                if (used[i]) {
                    SetHeidenhainWord(static_cast<wchar_t>(L'A' + i), 0.0);
                    any = true;
                }
            if (any) EmitHeidenhainLinearMove(1);
        }
        SetResultParameters(0.0, 0.0, 0.0);
        return 0;
    }
    if (!spatial && !relative && !euler) return 0;
    int result = 0;
    NcCommandDef* def = PlaneAngleWords(next, spatial, relative, euler, result);
    // An angle written wrong ends the words and is reported: the plane would otherwise be tilted
    // otherwise than the program says, unseen.
    PostHeidenhainBlockError();
    MoveHeidenhainPlaneAxes(result >> 16, result & 0xFFFF, def);
    return 0;
}
