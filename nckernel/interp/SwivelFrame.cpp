/*
 * Switches a swivelled work frame on or off from a filled SwivelFrameRecord, writing the retract
 * moves, frame changes and positions into the motion stream. ActivateSwivelFrame drives the
 * sequence: length compensation off, retract, frame change, optional turning of the tool,
 * compensation on again. The retract helpers work in program coordinates and leave the program
 * position at their target, so each later step starts from where the previous one ended. The order
 * matters, because a position record is read in the frame that is active when it is written.
 */
#include "nckernel/interp/SwivelFrame.h"

#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordinateRotation.h"
#include "nckernel/coords/FrameRotation.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/ToolFeature.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RapidAxisPlan.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/OffsetWords.h"
#include "nckernel/views/ChannelAxisLookup.h"
#include "nckernel/workactions/MachineModel.h"

#include <cmath>
#include <cwchar>

namespace {

// There is a single record, not one per channel, and GetSwivelFrameRecord hands it out by
// reference to be filled in place.
SwivelFrameRecord g_record;

// The program position follows the record, so the next move or position record starts from this
// target.
void PutRapid(const double p[3]) {
    PutMotionRecord(403, p, 5, GetPathClassSettings().rapid);
    SetProgramPosition(p[0], p[1], p[2]);
}

// The channel's active offsets summed: the work, origin and local offsets and the tool length, which
// the machine position carries.
void ActiveOffsets(double out[3]) {
    const CoordinateState& c = GetCoordinateState();
    const double* tool = CurrentChannelState().toolLengthVector;
    for (int i = 0; i < 3; ++i)
        out[i] = c.WorkOffset[i] + c.OriginShift[i] + c.LocalOffset[i] + tool[i];
}

// Any code other than 1 and 2, 0 included, gives 58.
int AxisWordId(int code) {
    return code == 1 ? 56 : code == 2 ? 57 : 58;
}

// The stroke of the channel's axis of direction i (X, Y, Z): the channel's stroke records, else the
// machine definition's, else the machine model's axis; false when the axis has none.
bool AxisStroke(int i, double& lower, double& upper) {
    const NcMachineAxes& axes = GetNcMachineAxes();
    const int axis = FindCurrentChannelAxis(kAxisLetterX + i);
    if (axis < 0 || axis >= kNcAxisCount) return false;
    const AxisStrokeRecord& channel = GetChannelAxisLimits(CurrentChannel()).limits.strokes[axis];
    if (channel.set != 0) {
        lower = channel.minimum, upper = channel.maximum;
        return true;
    }
    const auto& file = GetNcMachineSettings().strokeLimits[axis];
    if (file.set) {
        lower = file.minimum, upper = file.maximum;
        return true;
    }
    // An axis without a machine model index of its own is looked up under its table index.
    const int modelAxis = axes.axes[axis].machineModelAxis >= 0 ? axes.axes[axis].machineModelAxis : axis;
    tagVmAxisElms e{};
    if (vmlGetAxisProperty(GetKernelMachineModel().slot, modelAxis, &e) != 0 || e.limitCheck == 0) return false;
    lower = e.lower, upper = e.upper;
    return true;
}

// The distance the tool may retract along its direction before an axis meets its stroke limit.
double StrokeRetractDistance() {
    double direction[3] = {0.0, 0.0, 1.0};
    double answer[3] = {0.0, 0.0, 1.0};
    // The routine may answer in its own storage instead of the buffer passed in, so a different
    // non-null result is copied over.
    if (const double* r = CallChannelKinematics(answer, 31, &direction[0], &direction[1], &direction[2]);
        r != nullptr && r != answer)
        std::copy(r, r + 3, answer);
    const double* machine = MachinePosition();
    double best = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double c = std::fabs(answer[i]) < 1e-10 ? 0.0 : answer[i];
        double lower = 0.0, upper = 0.0;
        if (c == 0.0 || !AxisStroke(i, lower, upper)) continue;
        // The way left on the axis is divided by its share of the direction. With shares X 0.6 and
        // Z 0.8, machine position 0 and upper limits 300 and 200, X allows 500 and Z 250, so 250
        // is returned. The sign of the share picks the limit, and tiny shares were zeroed above to
        // keep them out of the division.
        const double d = std::fabs((c > 0.0 ? upper : lower) - machine[i]) / std::fabs(c);
        if (d > 0.0 && (best == 0.0 || d < best)) best = d;
    }
    return best;
}

bool MachineModelFileKnown() {
    wchar_t path[VM_PATH_LENGTH] = {};
    return vmlGetMsfFilePath(GetKernelMachineModel().slot, path) == 0;
}

// Z is that of the frame still active at the call; ActivateSwivelFrame retracts before it changes
// the frame, so this is the old frame's Z.
void RetractAlongZ(double distance) {
    const double* p = ProgramPosition();
    const double target[3] = {p[0], p[1], p[2] + distance};
    PutRapid(target);
}

// Besides building the definition, this overwrites the G word's value in the shared word table, so
// both carry the same code when a handler is called directly.
NcCommandDef GCommand(double value) {
    NcCommandDef def;
    def.value = value;
    NcWordSlot& g = GetNcWordTable().slots[NcWordSlotIndex(L'G')];
    g.value = value;
    return def;
}

} // namespace

SwivelFrameRecord& GetSwivelFrameRecord() {
    return g_record;
}

void PutProgramPositionRecord() {
    const double* p = ProgramPosition();
    PutMotionRecord(4703, p, 0, 0);
}

// Bits 1, 2 and 4 of axes select X, Y and Z. An axis that is not selected keeps its machine
// coordinate, though its program coordinate can still change under a rotated frame.
void RetractToMachinePosition(int axes) {
    const double* machine = MachinePosition();
    const Xyz& retract = GetNcMachineSettings().retractVector;
    const double wanted[3] = {retract.x, retract.y, retract.z};
    double offsets[3];
    ActiveOffsets(offsets);
    double point[3];
    // Taking the offsets off leads from the machine point back towards the program: a wanted Z of
    // 0 with offsets summing to -150 gives 150.
    for (int i = 0; i < 3; ++i)
        point[i] = ((axes & (1 << i)) != 0 ? wanted[i] : machine[i]) - offsets[i];
    // The motion record takes program coordinates, so the active transform has to be undone last.
    double inverse[16];
    InvertMatrix4(inverse, CurrentChannelState().programTransform);
    double program[3];
    TransformPoint4(inverse, point, program);
    PutRapid(program);
}

void ActivateSwivelFrame(const SwivelFrameRecord& r) {
    NcAddressGroup* gGroup = FindAddressGroup(L'G');
    // Only mode 1511 is cancelled here and restored at the end; any other compensation mode is
    // left as it is.
    const bool restoreCompensation = LengthCompMode() == 1511;
    if (restoreCompensation) {
        NcCommandDef cancel = GCommand(49);
        OnCmd_LENGTH_COMP_CANCEL(gGroup, &cancel);
        PutProgramPositionRecord();
    }
    switch (r.retractMode) {
    case 1:
        RetractToMachinePosition(4);
        break;
    // Z retracts alone first, then X and Y together, so the tool is lifted before it travels
    // sideways.
    case 2:
        RetractToMachinePosition(4);
        RetractToMachinePosition(3);
        break;
    case 4:
        // Without a known machine model file the stroke distance is not computed, and Z goes to
        // the machine's retract position instead.
        if (!MachineModelFileKnown())
            RetractToMachinePosition(4);
        else
            RetractAlongZ(StrokeRetractDistance());
        break;
    case 5:
        RetractAlongZ(r.retractDistance);
        break;
    default:
        break;
    }
    // Switched on, the frame reaches the channel with its own record below, which re-expresses the
    // program position in it (the machine point stays); the position record before it still belongs
    // to the old frame, so a replay never meets a position in a frame it does not hold yet.
    if (r.swivelOn == 0) {
        NcCommandDef cancel = GCommand(69);
        OnCmd_ROTATE_CANCEL(gGroup, &cancel);
    }
    PutProgramPositionRecord();
    // The axis order packs three 2-bit codes, lowest first, with a further value above them: 57
    // gives codes 1, 2, 3, thus word ids 56, 57, 58, and 0 for order >> 6.
    const int order = r.axisOrder;
    EmitFrameRotationByVector(static_cast<uint16_t>(r.swivelOn), r.referencePoint);
    EmitFrameRotationByAngles(1, r.angles[0], r.angles[1], r.angles[2], order >> 6, AxisWordId(order & 3),
                              AxisWordId((order >> 2) & 3), AxisWordId((order >> 4) & 3));
    EmitFrameRotationByVector(1, r.secondPoint);
    UpdateWorkPosition();
    PutProgramPositionRecord();
    // A direction of 0 skips the turn; otherwise only its sign counts. The turn comes after the
    // frame records because it has to act on the new frame.
    if (r.direction != 0) {
        NcCommandDef turn = GCommand(53.1);
        std::wcscpy(turn.options[0], L"check_axis");
        std::wcscpy(turn.options[1], r.direction < 0 ? L"dir_minus" : L"dir_plus");
        OnCmd_ROTTOOL_FEATURE(gGroup, &turn);
    }
    if (restoreCompensation) {
        const ToolOffsetState& o = GetToolOffsetState();
        // The running block need not contain an H word, so the slot is filled from the tool offset
        // state and marked as set before the two compensation handlers are called.
        NcWordSlot& h = GetNcWordTable().slots[NcWordSlotIndex(L'H')];
        h.setMark = 1;
        h.value = o.HNumber;
        NcCommandDef set = GCommand(43.1);
        OnCmd_SET_CUTTER_LENGTH_OFFSET(gGroup, &set);
        OnCmd_LENGTH_COMP2_ON(gGroup, &set);
    }
    GetCoordinateState().TransformModeBits |= 0x20 | 0x80;
}
