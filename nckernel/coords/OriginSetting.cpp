#include "nckernel/coords/OriginSetting.h"

#include "nckernel/coords/BreakMarks.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr int kStatusAbsIncr = 10;

int SelectMode(NcAddressGroup* group, NcCommandDef* def, int mode) {
    CoordinateState& s = GetCoordinateState();
    if (RunMode() == 1204) {
        if (s.LookaheadSubState != 1209) s.LookaheadIncrementalMode = mode;
        return 0;
    }
    s.IncrementalMode = mode;
    ModalStatusText(group, def, 8, mode ? s.incrText : s.absText, 16);
    NoteStatusItemChanged(kStatusAbsIncr);
    return 0;
}

// The shift adds in machine axes, after scaling, mirror image, rotation and the kinematic matrix:
// under those the program-axis difference alone would move the machine, so the shift (into) takes
// up what is left between the machine point before and the one of the new program position.
void TakeUpMachineMove(const double* machineBefore, const double* next, double* into, double* alsoInto = nullptr) {
    double after[3];
    ProgramToMachinePosition(next[0], next[1], next[2], after, nullptr, nullptr);
    bool moves = false;
    for (int i = 0; i < 3; ++i)
        moves = moves || std::fabs(machineBefore[i] - after[i]) > 1e-9;
    if (!moves) return;
    for (int i = 0; i < 3; ++i) {
        into[i] += machineBefore[i] - after[i];
        if (alsoInto) alsoInto[i] += machineBefore[i] - after[i];
    }
}

// True when a G word of the block has the value 53.
bool BlockHasG53() {
    for (const NcWordSlot* w = BlockWord(L'G'); w; w = w->next)
        if (w->setMark != 0 && std::fabs(w->value - 53) < 1e-6) return true;
    return false;
}

} // namespace

void ModalStatusText(const NcAddressGroup* group, const NcCommandDef* def, long fallback, wchar_t* out,
                     int size) {
    const bool hasValue =
        def && def->value != kNcNotGiven && std::isfinite(def->value) && std::fabs(def->value) < 1e9;
    const long number = hasValue ? static_cast<long>(def->value) : fallback;
    wchar_t digits[24];
    FormatIntDigits(number, digits, 24, 22);
    const wchar_t letter = group && group->letter ? group->letter : L'G';
    std::swprintf(out, static_cast<size_t>(size), L"%lc%ls", static_cast<wint_t>(letter), digits);
}

int OnCmd_SELECT_ABS(NcAddressGroup* group, NcCommandDef* def) {
    return SelectMode(group, def, 0);
}

int OnCmd_SELECT_INCR(NcAddressGroup* group, NcCommandDef* def) {
    return SelectMode(group, def, 1);
}

int OnCmd_SET_COORDINATE(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return -1;
    if (!WordsUsable(L"XYZ")) return 0;
    CoordinateState& s = GetCoordinateState();
    double* p = ProgramPosition();
    double next[3], machineBefore[3];
    ProgramToMachinePosition(p[0], p[1], p[2], machineBefore, nullptr, nullptr);
    for (int i = 0; i < 3; ++i) {
        next[i] = HasWord(L"XYZ"[i]) ? WordValue(L"XYZ"[i]) : p[i];
        s.OriginShift[i] += p[i] - next[i];
    }
    TakeUpMachineMove(machineBefore, next, s.OriginShift);
    WritePositionRecord(0);
    for (int i = 0; i < 3; ++i)
        p[i] = next[i];
    // The record replay takes the new position as well, or its next move would start from the old
    // program point in the shifted frame.
    PutMotionRecord(4703, next, 0, 0);
    ConsumeWords(L"XYZ");
    s.ModalChangeFlag = 1;
    return 0;
}

int OnCmd_SET_ORIGIN(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204) return -1;
    if (!WordsUsable(L"XYZABCUVW")) return 0;
    CoordinateState& s = GetCoordinateState();
    const bool meldas = def && std::wcscmp(def->options[0], L"MELDAS_G92") == 0;
    const bool osp = def && std::wcscmp(def->options[0], L"OSP") == 0;
    double compensation[3];
    for (int i = 0; i < 3; ++i)
        compensation[i] = s.CompensationVector[i];
    if (meldas && BlockHasG53()) {
        s.ModalChangeFlag = 1;
        return 0;
    }

    // An axis without a word keeps its local offset and compensation in force, so it folds nothing
    // into the shift either: its machine position must not move.
    double next[3], folded[3] = {}, foldedComp[3] = {}, frameBefore[3], machineBefore[3];
    double* p = ProgramPosition();
    ProgramToMachinePosition(p[0], p[1], p[2], machineBefore, nullptr, nullptr);
    for (int i = 0; i < 3; ++i)
        frameBefore[i] = s.OriginShift[i] + s.WorkOffset[i] + s.LocalOffset[i];
    for (int i = 0; i < 3; ++i) {
        if (!HasWord(L"XYZ"[i])) {
            next[i] = p[i];
            continue;
        }
        next[i] = WordValue(L"XYZ"[i]);
        foldedComp[i] = compensation[i];
        s.CompensationVector[i] = 0;
        if (!meldas) {
            folded[i] = s.LocalOffset[i];
            s.LocalOffset[i] = 0;
        }
    }
    if (s.MachineCoordinateFlag) {
        const double* m = MachinePosition();
        const double* t = CurrentChannelState().toolLengthVector;
        for (int i = 0; i < 3; ++i)
            p[i] = m[i] - (s.OriginShift[i] + s.WorkOffset[i] + s.LocalOffset[i] + t[i]);
    }
    if (osp) {
        const int index = std::isfinite(WorkIndex()) ? static_cast<int>(WorkIndex()) : -1;
        if (index > 0 && index < kWorkCoordCount) {
            for (int i = 0; i < 3; ++i) {
                const double d = p[i] - next[i] + folded[i];
                s.WorkOffset[i] += d;
                WorkCoordinateTable()[index].offset[i] += d;
            }
        }
    } else {
        for (int i = 0; i < 3; ++i)
            s.OriginShift[i] += foldedComp[i] + p[i] - next[i] + folded[i];
    }
    if (!s.MachineCoordinateFlag) {
        const int index = std::isfinite(WorkIndex()) ? static_cast<int>(WorkIndex()) : -1;
        if (!osp)
            TakeUpMachineMove(machineBefore, next, s.OriginShift);
        else if (index > 0 && index < kWorkCoordCount)
            TakeUpMachineMove(machineBefore, next, s.WorkOffset, WorkCoordinateTable()[index].offset);
    }
    // The intermediate point is a program point: it follows the frame by the change just made, so
    // that it keeps its place on the machine.
    for (int i = 0; i < 3; ++i)
        s.ReferenceIntermediatePoint[i] -=
            s.OriginShift[i] + s.WorkOffset[i] + s.LocalOffset[i] - frameBefore[i];

    WritePositionRecord(0);
    SetProgramPosition(next[0], next[1], next[2]);
    PutMotionRecord(4703, next, 5, GetPathClassSettings().rapid);

    for (int i = 0; i < 3; ++i) {
        const wchar_t letter = L"ABC"[i];
        double foldedRotary = 0;
        double value = s.RotaryProgramPosition[i];
        if (HasWord(letter)) {
            value = WordValue(letter);
            if (!meldas) {
                foldedRotary = s.RotaryLocalOffset[i];
                s.RotaryLocalOffset[i] = 0;
            }
        }
        s.RotaryOriginShift[i] += s.RotaryProgramPosition[i] - value + foldedRotary;
        s.RotaryProgramPosition[i] = value;
    }

    if (s.AdditionalAxisWords) {
        for (int uvw = 0; uvw < 3; ++uvw) {
            const wchar_t letter = L"UVW"[uvw];
            if (!ChannelHasAdditionalAxis(letter)) continue;
            double& position = s.AuxProgramPosition[uvw];
            const double value = HasWord(letter) ? WordValue(letter) : position;
            s.AuxOriginShift[uvw] += position - value;
            position = value;
        }
    }
    ConsumeWords(L"XYZABCUVW");
    s.ModalChangeFlag = 1;
    return 0;
}
