#include "nckernel/coords/WorkCoordinates.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/dialects/FixtureOffsetTurn.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/PositionVariables.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/MotionState.h"

#include <cmath>
#include <cwchar>

namespace {

WorkCoordEntry g_table[kWorkCoordCount];

constexpr int kStatusWork = 18;

// A table index from a kernel double: -1 when it is not finite or outside the table.
int EntryIndex(double value) {
    if (!std::isfinite(value)) return -1;
    const double t = std::trunc(value);
    return t >= 0 && t < kWorkCoordCount ? static_cast<int>(t) : -1;
}

bool IsLookaheadRun() {
    const int run = RunMode();
    return run == 1201 || run == 1202;
}

// State records (work index, program position) go out like the interpreter's other state records.
void PutRecord(int code, const double* values) {
    PutMotionRecord(code, values, 5, GetPathClassSettings().rapid);
}

void RememberLookaheadIndex(int index) {
    CoordinateState& s = GetCoordinateState();
    s.LookaheadWorkIndexes[index / 64] |= uint64_t{1} << (index % 64);
}

// Program position from the unchanged machine position through the offsets, the inverse kinematic
// matrix and the inverse program transform, as the chain maps it back.
void ReexpressProgramPosition() {
    CoordinateState& s = GetCoordinateState();
    const ChannelState& k = CurrentChannelState();
    if (k.rotationActive) {
        UpdateWorkPosition();
        return;
    }
    const double* m = MachinePosition();
    const double* t = k.toolLengthVector;
    double d[3], u[3], kinematicInverse[16];
    for (int i = 0; i < 3; ++i)
        d[i] = m[i] - s.WorkOffset[i] - s.OriginShift[i] - s.LocalOffset[i] - t[i];
    // A table turned by the kinematics turns the program frame with it: without its inverse the
    // next move would run from a point the tool does not stand at.
    InvertMatrix4(kinematicInverse, k.kinematicMatrix);
    TransformPoint4(kinematicInverse, d, d);
    TransformPoint4(k.programTransformInverse, d, u);
    for (int i = 0; i < 3; ++i) {
        ToolTipPosition()[i] = u[i] + t[i];
        ProgramPosition()[i] = u[i] - s.CompensationVector[i];
        // The work position (#5041...) reads it: it must not keep the system the machine left.
        OffsetProgramPosition()[i] = ToolTipPosition()[i];
    }
}

bool CancelsLengthComp(int mode) {
    switch (mode) {
    case 1510:
    case 1511:
    case 1512:
    case 1514:
    case 1517:
    case 1518:
    case 1519:
    case 1522:
        return true;
    default:
        return false;
    }
}

// G53 with LCOMPCANCEL: the move runs in machine coordinates without the tool length; what was in
// force is kept for whoever restores it.
void CancelLengthCompForMachineMove() {
    const int mode = LengthCompMode();
    if (mode == 1520) return;
    CoordinateState& s = GetCoordinateState();
    ToolOffsetState& o = GetToolOffsetState();
    ChannelState& k = CurrentChannelState();
    s.SavedLengthCompMode = mode;
    for (int i = 0; i < 3; ++i) {
        s.SavedLengthAmounts[i] = o.ActiveLengthOffset[i];
        k.savedToolLengthVector[i] = k.toolLengthVector[i];
    }
    if (!o.ToolCompEnabled || RunMode() == 1204 || !CancelsLengthComp(mode)) return;
    double tool[3] = {};
    if (mode == 1511) CallChannelKinematics(tool, 31);
    for (int i = 0; i < 3; ++i) {
        o.ActiveLengthOffset[i] = 0;
        k.toolLengthVector[i] = mode == 1511 ? tool[i] : 0.0;
    }
    WritePositionRecord(1);
    UpdateWorkPosition();
    LengthCompMode() = 1520;
}

// A selection the dialect refuses keeps the system in force: left with none, the block end of a
// later machine-coordinate block would have no system to return to.
struct SelectionInForce {
    double index = WorkIndex();
    double extended = ExtendedWorkNumber();
    void KeepWhenNoneMade() const {
        if (WorkIndex() >= 0) return;
        WorkIndex() = index;
        ExtendedWorkNumber() = extended;
    }
};

void SelectStandard(NcAddressGroup* group, NcCommandDef* def, int n) {
    if (RunMode() == 1204) return;
    CoordinateState& s = GetCoordinateState();
    s.RequestedWorkCode = n;
    const SelectionInForce before;
    SelectWorkThroughDialect(group, def);
    if (WorkIndex() >= 0)
        SelectWorkCoordinate(group, def, 1, n);
    else
        before.KeepWhenNoneMade();
}

// The additional axes of the current channel lettered U, V or W: fn(0 for U ... 2 for W, axis).
// True when setting the program position to next would move the machine away from machine.
bool MachineWouldMove(const double* machine, const double* next) {
    double after[3];
    ProgramToMachinePosition(next[0], next[1], next[2], after, nullptr, nullptr);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(after[i] - machine[i]) > 1e-9) return true;
    return false;
}

template <class Fn> void ForEachAddedUvwAxis(Fn fn) {
    const int channel = CurrentChannel();
    if (channel < 0 || channel >= kNcChannelCount) return;
    const NcChannelRecord& r = GetNcChannelTable().records[channel];
    const NcMachineAxes& axes = GetNcMachineAxes();
    for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] > 0; ++i) {
        const int a = r.secondAxes[i] - 1;
        if (a >= kNcAxisCount) continue;
        const NcAxisRecord& axis = axes.axes[a];
        if (axis.binding != NcAxisBinding::Added) continue;
        if (axis.letter == L'U' || axis.letter == L'V' || axis.letter == L'W') fn(axis.letter - L'U', axis);
    }
}

} // namespace

bool ChannelHasAdditionalAxis(wchar_t letter) {
    bool found = false;
    ForEachAddedUvwAxis([&](int uvw, const NcAxisRecord&) { found = found || L"UVW"[uvw] == letter; });
    return found;
}

WorkCoordEntry* WorkCoordinateTable() {
    return g_table;
}

void ResetWorkCoordinateTable() {
    for (WorkCoordEntry& e : g_table)
        e = WorkCoordEntry{};
}

void SelectWorkCoordinate(NcAddressGroup* group, NcCommandDef* def, int withRotary, int code) {
    CoordinateState& s = GetCoordinateState();
    const int b = EntryIndex(WorkIndex());
    if (b < 0) return;

    double before[3] = {};
    const bool trackLookahead = IsLookaheadRun() && RadiusCompMode() != 1441;
    if (IsLookaheadRun()) RememberLookaheadIndex(b);
    if (trackLookahead)
        for (int i = 0; i < 3; ++i)
            before[i] = ProgramPosition()[i];

    NotifyWorkChangeThroughDialect(group, def);
    const int c = EntryIndex(WorkIndex());
    static const WorkCoordEntry kNone{};
    const WorkCoordEntry& common = c >= 0 && code != 53 ? g_table[c] : kNone;
    const WorkCoordEntry& entry = g_table[b];

    const double index = b;
    PutRecord(4601, &index);
    // The tool-path pane lists the work coordinates a run selected; resets and look-ahead are no run.
    if (const int mode = RunMode(); mode == 1201 || mode == 1202) guiSetRunNCData(2, b);

    for (int i = 0; i < 3; ++i)
        s.WorkOffset[i] = common.offset[i] + entry.offset[i];
    if (s.DiameterProgramming == 1) s.WorkOffset[0] *= 0.5;
    if (code != 53)
        for (int i = 0; i < 3; ++i)
            s.WorkOffset[i] += s.MachineOriginShift[i];

    double reported[3];
    if (code == 53) {
        // The record carries the block's whole offset sum: the machine point of its moves is their
        // program point plus the local and origin shifts still in force, which entry 0 alone omits.
        // Its mark tells the consumer that the block is in machine coordinates.
        WritePositionRecord(0, true);
        for (int i = 0; i < 3; ++i)
            reported[i] = CurrentChannelState().lastMachinePosition[i];
    } else {
        if (s.PendingLocalRestoreFlag) {
            for (int i = 0; i < 3; ++i)
                s.LocalOffset[i] = s.PendingLocalRestore[i];
            s.PendingLocalRestoreFlag = 0;
        }
        WritePositionRecord(0);
        ReexpressProgramPosition();
        if (s.MachineCoordinateFlag)
            for (int i = 0; i < 3; ++i)
                ProgramPosition()[i] += g_table[0].offset[i];
        for (int i = 0; i < 3; ++i)
            reported[i] = ProgramPosition()[i];
    }

    const int axis = ActivePlane() == 11 ? 1 : ActivePlane() == 13 ? 0 : 2;
    s.ToolAxisLevel = MachinePosition()[axis] - s.WorkOffset[axis] - s.OriginShift[axis] -
                      s.LocalOffset[axis] - CurrentChannelState().toolLengthVector[axis];

    if (code != 53) {
        ForEachAddedUvwAxis([&](int uvw, const NcAxisRecord& axis) {
            s.AuxProgramPosition[uvw] = s.AuxMachinePosition[uvw] - entry.offset[6 + uvw] - axis.offset[0] -
                                        s.AuxOriginShift[uvw] - s.AuxLocalOffset[uvw] -
                                        common.offset[6 + uvw];
        });
    }

    if (withRotary == 1) {
        for (int i = 0; i < 3; ++i) {
            s.RotaryWorkOffset[i] = common.offset[3 + i] + entry.offset[3 + i];
            s.RotaryProgramPosition[i] =
                s.RotaryMachinePosition[i] -
                (s.RotaryWorkOffset[i] + s.RotaryOriginShift[i] + s.RotaryLocalOffset[i]);
        }
    }

    PutRecord(4703, reported);

    if (trackLookahead)
        for (int i = 0; i < 3; ++i)
            s.LookaheadPosition[i] += ProgramPosition()[i] - before[i];

    WorkIndex() = b;
    // The entry's name is 16 characters with no terminator guaranteed.
    size_t n = 0;
    while (n < 16 && entry.name[n] != 0)
        ++n;
    BindPositionVariables(code);
    std::wmemcpy(s.workText, entry.name, n);
    s.workText[n] = 0;
    NoteStatusItemChanged(kStatusWork);
}

void RestoreModalWorkSelection() {
    CoordinateState& s = GetCoordinateState();
    if (!s.MachineCoordinateFlag && !s.OneShotWorkFlag) return;
    WorkIndex() = SavedWorkIndex();
    ExtendedWorkNumber() = SavedExtendedNumber();
    s.MachineCoordinateFlag = 0;
    s.OneShotWorkFlag = 0;
    SelectWorkCoordinate(nullptr, nullptr, 1, -1);
}

int OnCmd_SELECT_WORK54(NcAddressGroup* group, NcCommandDef* def) {
    SelectStandard(group, def, 54);
    return 0;
}
int OnCmd_SELECT_WORK55(NcAddressGroup* group, NcCommandDef* def) {
    SelectStandard(group, def, 55);
    return 0;
}
int OnCmd_SELECT_WORK56(NcAddressGroup* group, NcCommandDef* def) {
    SelectStandard(group, def, 56);
    return 0;
}
int OnCmd_SELECT_WORK57(NcAddressGroup* group, NcCommandDef* def) {
    SelectStandard(group, def, 57);
    return 0;
}
int OnCmd_SELECT_WORK58(NcAddressGroup* group, NcCommandDef* def) {
    SelectStandard(group, def, 58);
    return 0;
}
int OnCmd_SELECT_WORK59(NcAddressGroup* group, NcCommandDef* def) {
    SelectStandard(group, def, 59);
    return 0;
}

int OnCmd_SELECT_WORK5X(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204 || !def || !WordsUsable(L"P")) return 0;
    CoordinateState& s = GetCoordinateState();
    s.RequestedWorkCode = def->value;
    if (def->FindOption(L"unmodal") > 0) {
        SavedWorkIndex() = WorkIndex();
        SavedExtendedNumber() = ExtendedWorkNumber();
        s.OneShotWorkFlag = 1;
    }
    const SelectionInForce before;
    SelectWorkThroughDialect(group, def);
    if (WorkIndex() >= 0)
        SelectWorkCoordinate(group, def, 1, 59);
    else
        before.KeepWhenNoneMade();
    return 0;
}

int OnCmd_SELECT_WORK5FXO(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204 || !def || !WordsUsable(L"P")) return 0;
    CoordinateState& s = GetCoordinateState();
    const double base = WorkIndex();
    const bool fixtureWasOn = s.FixtureOffsetOn != 0;
    s.RequestedWorkCode = def->value;
    SelectWorkThroughDialect(group, def);
    if (WorkIndex() >= 0 && s.FixtureOffsetOn) {
        // The fixture turns with the rotary axes, on top of the entry it was selected from; from a
        // fixture entry that is the system under it, or its turned origin would be added again.
        const int current = EntryIndex(base);
        const bool fromFixture = current >= 0 && g_table[current].fixtureOffsetOn != 0 &&
                                 EntryIndex(FixtureBaseIndex()) >= 0;
        RotateWorkOffsetByRotaryAxes(0, fromFixture ? FixtureBaseIndex() : base);
        RotateWorkOffsetByRotaryAxes(1, 0);
        SelectWorkCoordinate(group, def, 1, 54);
    } else if (WorkIndex() < 0) {
        // No entry selected: the system in force stays, and the cancel of a fixture offset returns
        // to the system the fixture was selected from. Left with no selection, the work offset kept
        // what it had (the fixture too) and a later machine-coordinate block had no system to
        // return to at its end.
        const int from = fixtureWasOn && !s.FixtureOffsetOn ? EntryIndex(FixtureBaseIndex()) : -1;
        WorkIndex() = from >= 0 ? from : base;
        SelectWorkCoordinate(nullptr, nullptr, 1, -1);
    }
    return 0;
}

int OnCmd_SELECT_WORK53(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    static const wchar_t kAxes[] = L"XYZABCUVW";
    bool any = false;
    for (const wchar_t* p = kAxes; *p; ++p)
        any = any || HasWord(*p);
    if (!any || !WordsUsable(kAxes)) return 0;
    CoordinateState& s = GetCoordinateState();
    SavedWorkIndex() = WorkIndex() < 0 ? -1 : WorkIndex();
    SavedExtendedNumber() = WorkIndex() < 0 ? -1 : ExtendedWorkNumber();
    s.RequestedWorkCode = 53;
    SelectWorkThroughDialect(group, def);
    if (WorkIndex() >= 0) {
        for (int i = 0; i < 3; ++i)
            s.PendingLocalRestore[i] = s.LocalOffset[i];
        s.PendingLocalRestoreFlag = 1;
        for (int i = 0; i < 3; ++i)
            if (HasWord(L"XYZ"[i])) s.LocalOffset[i] = 0;
        if (def && def->options[0][0] != 0 && def->FindOption(L"LCOMPCANCEL_AXIS") == 1) {
            ChannelState& k = CurrentChannelState();
            ToolOffsetState& o = GetToolOffsetState();
            for (int i = 0; i < 3; ++i) {
                if (!HasWord(L"XYZ"[i])) continue;
                k.toolLengthVector[i] = 0;
                o.ActiveLengthOffset[i] = 0;
            }
            for (int i = 0; i < 3; ++i)
                o.LengthOffsetVector[i] = k.toolLengthVector[i];
        }
        SelectWorkCoordinate(group, def, 0, 53);
    }
    s.MachineCoordinateFlag = 1;
    if (def && def->options[0][0] != 0 && def->FindOption(L"LCOMPCANCEL") == 1)
        CancelLengthCompForMachineMove();
    return 0;
}

int OnCmd_SELECT_WORK52(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return 0;
    static const wchar_t kAxes[] = L"XYZABCUVW";
    if (!WordsUsable(kAxes)) return 0;
    CoordinateState& s = GetCoordinateState();
    double oldLocal[3], oldAux[3], machineBefore[3];
    for (int i = 0; i < 3; ++i) {
        oldLocal[i] = s.LocalOffset[i];
        oldAux[i] = s.AuxLocalOffset[i];
    }
    const double* now = ProgramPosition();
    ProgramToMachinePosition(now[0], now[1], now[2], machineBefore, nullptr, nullptr);
    for (int i = 0; i < 3; ++i) {
        if (HasWord(L"XYZ"[i])) s.LocalOffset[i] = WordValue(L"XYZ"[i]);
        if (HasWord(L"ABC"[i])) s.RotaryLocalOffset[i] = WordValue(L"ABC"[i]);
        if (HasWord(L"UVW"[i])) s.AuxLocalOffset[i] = WordValue(L"UVW"[i]);
    }
    s.PendingLocalRestoreFlag = 0;
    WritePositionRecord(0);
    const double* p = ProgramPosition();
    double next[3];
    for (int i = 0; i < 3; ++i)
        next[i] = oldLocal[i] + p[i] - s.LocalOffset[i];
    // The local offset adds in machine axes, after scaling, mirror image and rotation: under those
    // the shifted program position is taken from the unmoved machine point instead.
    if (!s.MachineCoordinateFlag && MachineWouldMove(machineBefore, next))
        MachineToProgramPosition(machineBefore[0], machineBefore[1], machineBefore[2], next, nullptr, nullptr);
    SetProgramPosition(next[0], next[1], next[2]);
    if (s.AdditionalAxisWords) {
        ForEachAddedUvwAxis([&](int uvw, const NcAxisRecord&) {
            s.AuxProgramPosition[uvw] = oldAux[uvw] + s.AuxProgramPosition[uvw] - s.AuxLocalOffset[uvw];
        });
    }
    PutRecord(4703, ProgramPosition());
    ConsumeWords(kAxes);
    s.ModalChangeFlag = 1;
    return 0;
}

namespace {

// The value slot of an entry that the axis writes, or null (the VMACT axis writes only axisOffset).
double* AxisValueSlot(WorkCoordEntry& e, const NcAxisRecord& axis, bool* known) {
    *known = true;
    double* xyz = e.fixtureOffsetOn ? e.fixtureOffset : e.offset;
    switch (axis.code) {
    case 110:
    case 137:
        return &xyz[0];
    case 111:
    case 146:
        return &xyz[1];
    case 112:
    case 148:
        return &xyz[2];
    case 116:
        return &e.offset[3];
    case 117:
        return &e.offset[4];
    case 118:
        return &e.offset[5];
    case 5800:
        return nullptr;
    default:
        break;
    }
    if (axis.letter == L'U' || axis.letter == L'V' || axis.letter == L'W')
        return &e.offset[6 + (axis.letter - L'U')];
    *known = false;
    return nullptr;
}

} // namespace

int SetAxisValueByLetter(wchar_t letter, int entry, double value) {
    if (entry < 0 || entry >= kWorkCoordCount) return 0;
    const int a = CurrentChannelAxisWithLetter(letter);
    if (a < 0) return 1;
    WorkCoordEntry& e = g_table[entry];
    bool known = false;
    double* slot = AxisValueSlot(e, GetNcMachineAxes().axes[a], &known);
    if (!known) return 0;
    if (slot) *slot = value;
    e.axisOffset[a] = value;
    return 1;
}

double GetAxisValueByLetter(wchar_t letter, int entry) {
    if (entry < 0 || entry >= kWorkCoordCount) return 0;
    const int a = CurrentChannelAxisWithLetter(letter);
    if (a < 0) return 0;
    WorkCoordEntry& e = g_table[entry];
    bool known = false;
    double* slot = AxisValueSlot(e, GetNcMachineAxes().axes[a], &known);
    if (!known) return 0;
    return slot ? *slot : e.axisOffset[a];
}
