/*
 * Carries points between program and machine coordinates with the current channel's matrices, tool
 * length and offsets. Going out, the compensation vector is added first, then come the transforms,
 * the tool length and the summed offsets; coming back, these steps are undone from the other end.
 * Both directions choose between the same three cases: no rotation, spatial rotation and plane
 * rotation. A change to a case in one direction needs its counterpart in the other, or a position
 * read back no longer matches. The two update functions store their results in the shared position
 * state.
 */
#include "nckernel/coords/TransformChain.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/coords/KernelMatrix.h"

namespace {

// Modes whose tool length vector the kinematics has already turned into machine axes (G43.1, the
// turret offset, G43.4 and G43.5): on a tilted plane it is added after the tilt, not turned again.
bool IsToolCentrePointMode(int lengthCompMode) {
    return IsOuterToolOffsetMode(lengthCompMode);
}

void Set3(double* out, const double* v) {
    // A null output is skipped, so callers pass nullptr for results they do not want.
    if (!out) return;
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}

// V = work offset + origin shift + local offset, summed in that order.
void AdditiveOffsets(const CoordinateState& s, double* v) {
    for (int i = 0; i < 3; ++i)
        v[i] = s.WorkOffset[i] + s.OriginShift[i] + s.LocalOffset[i];
}

// The comparison is exact, and i % 5 picks the diagonal 0, 5, 10, 15. A matrix that is off by
// rounding counts as a real transform and is simply multiplied through.
bool IsIdentity(const double* m) {
    for (int i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? 1.0 : 0.0)) return false;
    return true;
}

// Scaling and mirror image of the channel (the program transform without its rotation), with its
// inverse; false when both are the identity. The tilted plane is laid in these coordinates: its
// origin and the contours on it are program coordinates, scaled and mirrored like any other.
bool ScaleMirrorFrame(const ChannelState& k, double* frame, double* inverse) {
    // On false neither output is written, so callers must test the result before using them.
    if (IsIdentity(k.scaleMatrix) && IsIdentity(k.mirrorMatrix)) return false;
    // MultiplyMatrix4 applies its second argument first: the point is scaled, then mirrored.
    MultiplyMatrix4(frame, k.scaleMatrix, k.mirrorMatrix);
    InvertMatrix4(inverse, frame);
    return true;
}

// Takes a plane rotation on the tilted plane off a point of that plane.
void UnturnPlaneRotation(const ChannelState& k, double* u) {
    if (IsIdentity(k.rotationMatrix)) return;
    double inverse[16];
    InvertMatrix4(inverse, k.rotationMatrix);
    // Input and output are the same array here, as in several calls below, so TransformPoint4 has
    // to finish reading the point before it writes.
    TransformPoint4(inverse, u, u);
}

} // namespace

// Gives in one matrix the steps a point takes in the spatial case below, without tool length and
// offsets: plane rotation, tilt, then scaling and mirror.
void TiltedPlaneFrame(const ChannelState& k, double* out) {
    double frame[16], inverse[16], tilt[16];
    if (IsIdentity(k.rotationMatrix))
        CopyMatrix4(tilt, k.tiltMatrix);
    else
        MultiplyMatrix4(tilt, k.rotationMatrix, k.tiltMatrix);
    if (ScaleMirrorFrame(k, frame, inverse))
        MultiplyMatrix4(out, tilt, frame);
    else
        CopyMatrix4(out, tilt);
}

// With identity matrices, X 10, compensation 2, tool length 5 and work offset 100, q is 12, the
// tip 17 and the machine position 117. MachineToProgramPosition takes 100 and 5 off 117 and then
// the compensation, which gives 10 again.
void ProgramToMachinePosition(double x, double y, double z, double* machineOut, double* toolTipOut,
                              double* offsetProgramOut) {
    const CoordinateState& s = GetCoordinateState();
    const ChannelState& k = CurrentChannelState();
    const double* t = k.toolLengthVector;
    double v[3];
    AdditiveOffsets(s, v);
    const double q[3] = {x + s.CompensationVector[0], y + s.CompensationVector[1],
                         z + s.CompensationVector[2]};
    double u[3], machine[3], tip[3];

    if (k.rotationActive == 0) {
        TransformPoint4(k.programTransform, q, u);
        // The kinematic matrix acts only in this case and after the program transform, so the way
        // back must take it off first.
        TransformPoint4(k.kinematicMatrix, u, u);
        for (int i = 0; i < 3; ++i) {
            tip[i] = u[i] + t[i];
            machine[i] = v[i] + tip[i];
        }
        Set3(offsetProgramOut, tip);
    } else if (k.rotationSpatial != 0) {
        double frame[16], unused[16];
        const bool framed = ScaleMirrorFrame(k, frame, unused);
        // A plane rotation on the tilted plane turns the point first.
        double qp[3] = {q[0], q[1], q[2]};
        if (!IsIdentity(k.rotationMatrix)) TransformPoint4(k.rotationMatrix, q, qp);
        if (IsToolCentrePointMode(LengthCompMode())) {
            double tt[3];
            TransformPoint4(k.tiltMatrix, qp, u);
            if (framed) TransformPoint4(frame, u, u);
            TransformVector4(k.tiltInverse, t, tt);
            for (int i = 0; i < 3; ++i) {
                u[i] += t[i];
                machine[i] = v[i] + u[i];
                tip[i] = u[i] + tt[i];
            }
        } else {
            // The tool length turns with the plane; only the point is scaled and mirrored.
            const double r[3] = {q[0] + t[0], q[1] + t[1], q[2] + t[2]};
            Set3(offsetProgramOut, r);
            TransformPoint4(k.tiltMatrix, qp, u);
            if (framed) TransformPoint4(frame, u, u);
            double tt[3];
            // The length is turned by the tilt alone and added after the frame, so a scale factor
            // does not stretch the tool. A tilt that takes Z to X turns a length of 0, 0, 50 into
            // 50, 0, 0.
            TransformVector4(k.tiltMatrix, t, tt);
            for (int i = 0; i < 3; ++i) {
                u[i] += tt[i];
                machine[i] = v[i] + u[i];
                tip[i] = u[i];
            }
        }
    } else {
        TransformPoint4(k.programTransform, q, u);
        double op[3];
        for (int i = 0; i < 3; ++i) {
            tip[i] = u[i] + t[i];
            machine[i] = v[i] + tip[i];
            // The plane rotation leaves the tool length unturned: it is added to the point both
            // before the transform, for this result, and after it, for the tip.
            op[i] = q[i] + t[i];
        }
        Set3(offsetProgramOut, op);
    }
    Set3(machineOut, machine);
    Set3(toolTipOut, tip);
}

void MachineToProgramPosition(double x, double y, double z, double* programOut, double* toolTipOut,
                              double* offsetProgramOut) {
    const CoordinateState& s = GetCoordinateState();
    const ChannelState& k = CurrentChannelState();
    const double* t = k.toolLengthVector;
    const double* comp = s.CompensationVector;
    const double m[3] = {x, y, z};
    double v[3];
    AdditiveOffsets(s, v);
    double u[3], program[3], tip[3], offsetProgram[3];

    if (k.rotationActive == 0) {
        double d[3];
        for (int i = 0; i < 3; ++i) {
            // Machine coordinates for one block keep the work offset in the result.
            const double shift = s.MachineCoordinateFlag ? s.OriginShift[i] + s.LocalOffset[i] : v[i];
            d[i] = m[i] - shift - t[i];
        }
        double kinematicInverse[16];
        // This inverse is worked out on each call, while programTransformInverse is read as stored
        // and must already belong to the present programTransform.
        InvertMatrix4(kinematicInverse, k.kinematicMatrix);
        TransformPoint4(kinematicInverse, d, u);
        TransformPoint4(k.programTransformInverse, u, u);
        for (int i = 0; i < 3; ++i) {
            program[i] = u[i] - comp[i];
            tip[i] = u[i] + t[i];
            offsetProgram[i] = tip[i];
        }
    } else if (k.rotationSpatial != 0) {
        double unused[16], inverse[16];
        const bool framed = ScaleMirrorFrame(k, unused, inverse);
        if (IsToolCentrePointMode(LengthCompMode())) {
            double d[3] = {m[0] - v[0] - t[0], m[1] - v[1] - t[1], m[2] - v[2] - t[2]};
            double tt[3];
            // The length was added after the frame on the way out, so it is already off here
            // before scaling and mirror are undone; the tilt follows, and the plane rotation comes
            // last.
            if (framed) TransformPoint4(inverse, d, d);
            TransformPoint4(k.tiltInverse, d, u);
            UnturnPlaneRotation(k, u);
            TransformVector4(k.tiltInverse, t, tt);
            for (int i = 0; i < 3; ++i) {
                program[i] = u[i] - comp[i];
                offsetProgram[i] = u[i];
                tip[i] = u[i] + tt[i];
            }
        } else {
            double tt[3];
            TransformVector4(k.tiltMatrix, t, tt);
            // The turned length has to be the same vector the outward way added, so it is taken
            // through tiltMatrix and not its inverse.
            double d[3] = {m[0] - v[0] - tt[0], m[1] - v[1] - tt[1], m[2] - v[2] - tt[2]};
            if (framed) TransformPoint4(inverse, d, d);
            TransformPoint4(k.tiltInverse, d, u);
            UnturnPlaneRotation(k, u);
            for (int i = 0; i < 3; ++i) {
                tip[i] = u[i] + t[i];
                offsetProgram[i] = tip[i];
                program[i] = u[i] - comp[i];
            }
        }
    } else {
        const double d[3] = {m[0] - v[0] - t[0], m[1] - v[1] - t[1], m[2] - v[2] - t[2]};
        TransformPoint4(k.programTransformInverse, d, u);
        for (int i = 0; i < 3; ++i) {
            program[i] = u[i] - comp[i];
            offsetProgram[i] = u[i] + t[i];
            tip[i] = u[i] + t[i];
        }
    }
    Set3(programOut, program);
    Set3(toolTipOut, tip);
    Set3(offsetProgramOut, offsetProgram);
}

// Takes the machine position as fixed and overwrites the program position with what the present
// transforms make of it. Call it after a transform has changed, while the machine position still
// holds the place to keep.
void UpdateWorkPosition() {
    CoordinateState& s = GetCoordinateState();
    const ChannelState& k = CurrentChannelState();
    const double* m = MachinePosition();
    MachineToProgramPosition(m[0], m[1], m[2], ProgramPosition(), ToolTipPosition(), OffsetProgramPosition());
    // Reads the tool tip just stored by the call above, so it must stay behind it.
    for (int i = 0; i < 3; ++i)
        s.ToolReferencePosition[i] = ToolTipPosition()[i] + k.toolReferenceOffset[i];
}

void UpdateMachinePosition(double x, double y, double z) {
    CoordinateState& s = GetCoordinateState();
    // In this mode the tool tip, offset program and tool reference positions all keep their former
    // values.
    if (RadiusCompMode() == 1441) return;
    const ChannelState& k = CurrentChannelState();
    // The machine result is not asked for: this call refreshes only the positions derived from the
    // given program point.
    ProgramToMachinePosition(x, y, z, nullptr, ToolTipPosition(), OffsetProgramPosition());
    for (int i = 0; i < 3; ++i)
        s.ToolReferencePosition[i] = ToolTipPosition()[i] + k.toolReferenceOffset[i];
}
