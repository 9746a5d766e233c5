#include "nckernel/motion/ReferenceReturn.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/LinearBlock.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/MoveHandlers.h"
#include "nckernel/GuiMachineModel.h"

#include <cmath>

namespace {

constexpr int kSwitchEvo = 9;
constexpr int kSwitchToolOffsetCancel = 35; // TOLOFTCAN
constexpr int kReturnTo = 5096;
constexpr int kReturnFrom = 5097;

ReferenceReturnState g_state;

constexpr wchar_t kXyz[3] = {L'X', L'Y', L'Z'};

// The record flags of a return come from the running command's code; a home-position return
// writes its moves as a return to the reference point.
class CommandCodeScope {
public:
    explicit CommandCodeScope(int code) : saved_(GetNcInterpState().commandCode) {
        GetNcInterpState().commandCode = code;
    }
    ~CommandCodeScope() { GetNcInterpState().commandCode = saved_; }
    CommandCodeScope(const CommandCodeScope&) = delete;
    CommandCodeScope& operator=(const CommandCodeScope&) = delete;

private:
    int32_t saved_;
};

void ClearAxisMarkers() {
    for (int16_t& f : GetBlockStepState().writtenWithoutValue)
        f = 0;
}

// The comp record's programmed end, the last move end and the program position after a rapid
// move to the program point.
void ArriveAt(const double point[3]) {
    CompensationState& c = GetCompensationState();
    for (int i = 0; i < 3; ++i) {
        c.CompMoveRecord[3 + i] = ProgramPosition()[i];
        c.CompMoveRecord[6 + i] = point[i];
        c.CompMoveRecord[i] = point[i];
    }
    MoveState& m = GetMoveState();
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    m.LastMoveEnd[0] = point[p.u];
    m.LastMoveEnd[1] = point[p.v];
    SetProgramPosition(point[0], point[1], point[2]);
}

// A rapid straight move to the program point.
void RapidTo(const double point[3]) {
    PutPointRecord(point, 5, GetPathClassSettings().rapid);
    ArriveAt(point);
}

// The rotary words of the block: each given axis's target (the word, or the rotary program
// position plus the word in incremental mode). False when the block has none.
bool RotaryTargets(double target[3], bool given[3]) {
    const CoordinateState& cs = GetCoordinateState();
    const bool incremental = cs.IncrementalMode == 1;
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        const NcWordSlot* w = MotionWord(L"ABC"[i]);
        given[i] = w != nullptr;
        target[i] = cs.RotaryProgramPosition[i];
        if (w == nullptr) continue;
        target[i] = incremental ? target[i] + w->value : w->value;
        any = true;
    }
    return any;
}

// Record 1621 of a return move to the program point that turns the given rotary axes to target.
// The rotary offsets are kept out of the kinematics' reach (cleared first when zeroOffsets). In a
// tool-centre-point mode an incremental zero rotary word writes the record without the length mode.
void RotaryRapidTo(const double point[3], const double target[3], const bool given[3], bool zeroOffsets) {
    const RotaryOffsetSets saved;
    // With the offsets cleared the target is a machine value: the travel runs from the machine value.
    double from[3];
    for (int i = 0; i < 3; ++i)
        from[i] = GetCoordinateState().RotaryProgramPosition[i] +
                  (zeroOffsets ? saved.work[i] + saved.local[i] + saved.shift[i] : 0.0);
    if (zeroOffsets) RotaryOffsetSets::Clear();
    int& mode = LengthCompMode();
    const int savedMode = mode;
    if ((mode == 1511 || mode == 1518) && GetCoordinateState().IncrementalMode == 1)
        for (int i = 0; i < 3; ++i)
            if (const NcWordSlot* w = MotionWord(L"ABC"[i]); w && given[i] && std::fabs(w->value) < 1e-10)
                mode = 1520;
    double record[21] = {};
    PutRotaryMoveRecord(record, point, target, given, 5, GetPathClassSettings().rapid, 12.0, from);
    mode = savedMode;
    saved.Restore();
    ArriveAt(point);
}

// The block's X, Y, Z as a program point (added to the program position in incremental mode);
// false when a word is no usable coordinate.
bool BlockPoint(double out[3], bool given[3]) {
    const bool incremental = GetCoordinateState().IncrementalMode == 1;
    for (int i = 0; i < 3; ++i) {
        const NcWordSlot* w = MotionWord(kXyz[i]);
        given[i] = w != nullptr;
        if (IsBadWord(w)) return false;
        out[i] = w ? (incremental ? ProgramPosition()[i] + w->value : w->value) : ProgramPosition()[i];
    }
    return true;
}

// The reference target in program coordinates: the reference values less the offsets for the given
// axes, the program position for the others.
void TargetInProgram(const bool given[3], double out[3]) {
    const CoordinateState& s = GetCoordinateState();
    const double* target = g_state.ReferenceTarget;
    const ChannelState& k = CurrentChannelState();
    if (!k.rotationActive) {
        for (int i = 0; i < 3; ++i)
            out[i] = given[i] ? target[i] - s.WorkOffset[i] - s.LocalOffset[i] - s.OriginShift[i]
                              : ProgramPosition()[i];
        return;
    }
    double machine[4] = {0.0, 0.0, 0.0, 1.0};
    for (int i = 0; i < 3; ++i)
        machine[i] = (given[i] ? target[i] : MachinePosition()[i]) - s.WorkOffset[i] - s.LocalOffset[i] -
                     s.OriginShift[i];
    double inverse[16];
    InvertMatrix4(inverse, k.programTransform);
    double p[4];
    TransformPoint4(inverse, machine, p);
    for (int i = 0; i < 3; ++i)
        out[i] = p[i];
}

// The returning axes lose their length offsets and the turning tool's offset; a full cancel clears
// the active offset too.
void CancelLengthOffsets(const bool given[3], bool full) {
    ToolOffsetState& o = GetToolOffsetState();
    ChannelState& k = CurrentChannelState();
    double* lathe = GetLatheOffsetState().LatheToolOffsetVector;
    for (int i = 0; i < 3; ++i) {
        if (!given[i]) continue;
        o.LengthOffsetVector[i] = 0.0;
        lathe[i] = 0.0;
        if (full) {
            k.toolLengthVector[i] = 0.0;
            o.ActiveLengthOffset[i] = 0.0;
        }
    }
    if (!full && !GetNcMachineSettings().toolEye) {
        for (int i = 0; i < 3; ++i) {
            o.ActiveLengthOffset[i] = o.LengthOffsetVector[i];
            k.toolLengthVector[i] = o.LengthOffsetVector[i];
        }
    }
    PutPositionRecord(0);
}

void ClearGivenAxes() {
    for (wchar_t letter : {L'X', L'Y', L'Z', L'U', L'V', L'W', L'A', L'B', L'C'})
        if (NcWordSlot* w = MotionWord(letter)) w->setMark = 0;
}

// P of the block as an integer; fallback without P or for a value no int holds.
int IntegerP(int fallback) {
    const NcWordSlot* p = MotionWord(L'P');
    if (p == nullptr) return fallback;
    if (!std::isfinite(p->value) || std::fabs(p->value) > 1e9) return -1000;
    return static_cast<int>(p->value);
}

void FillAdditionalAxisTargets(int n) {
    const NcMachineSettings& s = GetNcMachineSettings();
    g_state.ReferenceTarget[3] = s.refPointW[n];
    g_state.ReferenceTarget[4] = s.refPointU[n];
    g_state.ReferenceTarget[5] = s.refPointV[n];
}

// The block's U, V and W axes go to their reference values: each given word becomes a zero
// increment on the axis's new program value (the reference less the axis's offset).
void ReturnAdditionalAxes() {
    CoordinateState& cs = GetCoordinateState();
    const int incremental = cs.IncrementalMode;
    cs.IncrementalMode = 1;
    const double* target = g_state.ReferenceTarget;
    const double uvw[3] = {target[4], target[5], target[3]};
    const NcMachineAxes& m = GetNcMachineAxes();
    for (int i = 0; i < kNcAxisCount && i < kAxisValueCount; ++i) {
        const NcAxisRecord& axis = m.axes[i];
        if (axis.added == 0 || axis.letter < L'U' || axis.letter > L'W') continue;
        NcWordSlot* w = MotionWord(axis.letter);
        if (w == nullptr) continue;
        w->value = 0.0;
        GetAxisValueState().axes[i].programValue = uvw[axis.letter - L'U'] - axis.offset[0];
    }
    PutPositionRecordsAllChannels();
    cs.IncrementalMode = incremental;
}

} // namespace

ReferenceReturnState& GetReferenceReturnState() {
    return g_state;
}

void ChannelReferencePoint(int n, double out[3]) {
    out[0] = out[1] = out[2] = 0.0;
    if (n == 1) {
        const Xyz& r = GetNcMachineKeptSettings().referencePoint;
        out[0] = r.x, out[1] = r.y, out[2] = r.z;
    } else if (n >= 2 && n <= 4) {
        GetChannelXyzFromAxes(out, GetNcChannelTable().current, GetMachinePositionRecord(), 100 + n);
    }
}

int ReturnToReference(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    MoveState& m = GetMoveState();
    m.CurrentMotionCode = 5000;
    if (RunMode() == 1203) return 0;
    CommandCodeScope code(kReturnTo);
    CoordinateState& cs = GetCoordinateState();
    ToolOffsetState& o = GetToolOffsetState();
    CompensationState& c = GetCompensationState();

    if (GetNcMachineSettings().lathe == 1) g_state.ReferenceTarget[0] /= 2.0;
    g_state.ReferenceReturnActive = 1;
    const bool full = LengthCompMode() == 1511 || LengthCompMode() == 1518 ||
                      (def != nullptr && def->FindOption(L"LCOMP") == 1);
    if (machineSwitches[kSwitchToolOffsetCancel]) {
        double* p = ProgramPosition();
        SetProgramPosition(p[0] + c.PositionOffsetShift[0], p[1] + c.PositionOffsetShift[1],
                           p[2] + c.PositionOffsetShift[2]);
        for (double& v : c.PositionOffsetShift)
            v = 0.0;
    }

    bool anyAxis = false;
    for (wchar_t letter : {L'X', L'Y', L'Z', L'U', L'V', L'W', L'A', L'B', L'C'})
        anyAxis = anyAxis || HasMotionWord(letter);
    if (anyAxis) {
        double intermediate[3];
        bool given[3];
        if (!BlockPoint(intermediate, given)) {
            PostBlockMessage(-2015, 105, 1);
        } else {
            ClearAxisMarkers();
            double rotary[3];
            bool rotaryGiven[3];
            if (RotaryTargets(rotary, rotaryGiven)) {
                RotaryRapidTo(intermediate, rotary, rotaryGiven, false);
                for (int i = 0; i < 3; ++i)
                    if (rotaryGiven[i]) cs.RotaryProgramPosition[i] = rotary[i];
            } else {
                if (cs.AdditionalAxisWords != 0) PutPositionRecordsAllChannels();
                RapidTo(intermediate);
            }
            for (int i = 0; i < 3; ++i)
                cs.ReferenceIntermediatePoint[i] = intermediate[i];

            double savedVector[3], savedActive[3], savedLathe[3];
            double* lathe = GetLatheOffsetState().LatheToolOffsetVector;
            for (int i = 0; i < 3; ++i) {
                savedVector[i] = o.LengthOffsetVector[i];
                savedActive[i] = o.ActiveLengthOffset[i];
                savedLathe[i] = lathe[i];
            }
            double target[3];
            TargetInProgram(given, target);
            CancelLengthOffsets(given, full);
            if (cs.AdditionalAxisWords != 0) ReturnAdditionalAxes();
            if (rotaryGiven[0] || rotaryGiven[1] || rotaryGiven[2]) {
                // The rotary axes reach their machine zero: the program value is that less the
                // offsets.
                double zero[3];
                for (int i = 0; i < 3; ++i)
                    zero[i] = rotaryGiven[i] ? 0.0 : cs.RotaryProgramPosition[i];
                RotaryRapidTo(target, zero, rotaryGiven, true);
                for (int i = 0; i < 3; ++i) {
                    if (!rotaryGiven[i]) continue;
                    cs.RotaryMachinePosition[i] = 0.0;
                    cs.RotaryProgramPosition[i] =
                        -(cs.RotaryWorkOffset[i] + cs.RotaryLocalOffset[i] + cs.RotaryOriginShift[i]);
                }
            } else {
                RapidTo(target);
            }

            if (machineSwitches[kSwitchEvo]) {
                ChannelState& k = CurrentChannelState();
                for (int i = 0; i < 3; ++i) {
                    o.LengthOffsetVector[i] = savedVector[i];
                    o.ActiveLengthOffset[i] = savedActive[i];
                    k.toolLengthVector[i] = savedVector[i];
                    lathe[i] = savedLathe[i];
                }
                PutPositionRecord(0);
                UpdateWorkPosition();
            }
        }
    }
    ModalMotionSuppressed() = 1;
    ClearGivenAxes();
    g_state.ReferenceReturnActive = 0;
    return 0;
}

int OnCmd_RETURN_TO_REFERNCE(NcAddressGroup* group, NcCommandDef* def) {
    // The model's own axes go to the intermediate point, then to their first reference value.
    if (guiIsVmActAxis() != 0) {
        MoveMachineModelActionAxes(0, 0);
        MoveMachineModelActionAxes(1, 0);
    }
    ChannelReferencePoint(1, g_state.ReferenceTarget);
    FillAdditionalAxisTargets(0);
    return ReturnToReference(group, def);
}

int OnCmd_RETURN_TO_REFERNCE2(NcAddressGroup* group, NcCommandDef* def) {
    const int n = IntegerP(2) - 2;
    if (n < 0 || n > 2) return 0;
    if (guiIsVmActAxis() != 0) {
        MoveMachineModelActionAxes(0, 0);
        MoveMachineModelActionAxes(1, n + 1);
    }
    double* t = g_state.ReferenceTarget;
    ChannelReferencePoint(n + 2, t);
    // A machine with rotary axes places the point through its kinematics.
    double mapped[3];
    if (CallChannelKinematics(mapped, 40, &t[0], &t[1], &t[2]) != nullptr)
        t[0] = mapped[0], t[1] = mapped[1], t[2] = mapped[2];
    FillAdditionalAxisTargets(n + 1);
    return ReturnToReference(group, def);
}

int OnCmd_RETURN_TO_HP(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const int number = IntegerP(0);
    const HomePosition* home = nullptr;
    for (const HomePosition& h : GetNcMachineSettings().homePositions)
        if (home == nullptr && h.number >= 0 && h.number == number) home = &h;
    if (home == nullptr) return 0;
    // Straight to the home position: the intermediate point is where the tool stands.
    for (wchar_t letter : kXyz) {
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        if (!w.setMark) NoteSetSlot(&w);
        w.setMark = 1;
        w.value = 0.0;
    }
    double* t = g_state.ReferenceTarget;
    t[0] = home->position.x, t[1] = home->position.y, t[2] = home->position.z;
    t[3] = t[4] = t[5] = 0.0;
    CoordinateState& cs = GetCoordinateState();
    const int incremental = cs.IncrementalMode;
    cs.IncrementalMode = 1;
    ReturnToReference(group, def);
    cs.IncrementalMode = incremental;
    return 1;
}

int OnCmd_RETURN_FROM_REFERNCE(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return -1;
    GetMoveState().CurrentMotionCode = 5000;
    if (RunMode() == 1203) return -1;
    CommandCodeScope code(kReturnFrom);
    bool given[3];
    double end[3];
    if (!BlockPoint(end, given)) {
        PostBlockMessage(-2015, 105, 2);
        return 0;
    }
    const CoordinateState& cs = GetCoordinateState();
    double via[3];
    for (int i = 0; i < 3; ++i)
        via[i] = given[i] ? cs.ReferenceIntermediatePoint[i] : ProgramPosition()[i];
    RapidTo(via);
    // The second move's incremental words count from the intermediate point just reached.
    if (!BlockPoint(end, given)) return 0;
    ClearAxisMarkers();
    RapidTo(end);
    ModalMotionSuppressed() = 1;
    return 0;
}
