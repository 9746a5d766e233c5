#include "nckernel/coords/FrameRotation.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordinateRotation.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/RotationFrame.h"
#include "nckernel/coords/ScaleMirror.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/machinedef/NcAddressTable.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr int kRotationBits = 0x20 | 0x80;

int AxisCode(double v) {
    return std::isfinite(v) && std::fabs(v) < 1e6 ? static_cast<int>(std::lround(v)) : 0;
}

// The program zero point now: the sum of the coordinate system's three origin vectors.
void PutProgramZero(double* out) {
    const CoordinateState& s = GetCoordinateState();
    for (int i = 0; i < 3; ++i)
        out[i] = s.WorkOffset[i] + s.OriginShift[i] + s.LocalOffset[i];
}

// The position goes back to the work frame first: the new frame replaces or extends the one in
// force, and the machine must stay where it is.
void PositionToWorkFrame() {
    const ChannelState& k = CurrentChannelState();
    if (!k.rotationActive) return;
    double* p = ProgramPosition();
    TransformPoint4(k.rotationSpatial ? k.tiltMatrix : k.rotationMatrix, p, p);
}

// Frame records carried out so far; the interpreter tells by it whether its record reached the
// channel.
unsigned long g_framesCarriedOut = 0;

int EnterFrameRotation(int code, const double* record) {
    PositionToWorkFrame();
    const unsigned long before = g_framesCarriedOut;
    PutMotionRecord(code, record, 0, 0);
    // The stream normally carries the record out at once. When it did not (records captured, or
    // none written in this run mode), the channel still takes the frame, or the program position
    // would stay in the old frame while the record turns every later move.
    if (code == 6512 && g_framesCarriedOut == before && RunMode() != 1204) ReplayFrameRotationRecord(record);
    GetCoordinateState().TransformModeBits |= kRotationBits;
    return SetCoordinateRotation(CurrentChannel());
}

} // namespace

int EmitFrameRotationByAngles(uint16_t code, double angle1, double angle2, double angle3, int32_t mode,
                              int32_t axis1, int32_t axis2, int32_t axis3) {
    double v[12] = {angle1, angle2, angle3, static_cast<double>(code), 112.0};
    PutProgramZero(v + 5);
    v[8] = mode;
    v[9] = axis1;
    v[10] = axis2;
    v[11] = axis3;
    return EnterFrameRotation(6512, v);
}

int EmitFrameRotationByVector(uint16_t code, const double vector[3]) {
    double v[8] = {vector[0], vector[1], vector[2], static_cast<double>(code), 112.0};
    PutProgramZero(v + 5);
    return EnterFrameRotation(6408, v);
}

int CancelFrameMirrorRotation() {
    // The frame cancel ends every frame part at once: mirror image of all three axes, scaling
    // (its handler does nothing while blocks are read ahead) and the rotation.
    NcCommandDef def;
    def.value = 69.0;
    std::wcscpy(def.options[0], L"XYZCANCEL");
    NcAddressGroup word;
    OnCmd_MIRROR_CANCEL(&word, &def);
    OnCmd_SCALE_CANCEL(&word, &def);
    return OnCmd_ROTATE_CANCEL(&word, &def);
}

void ReplayFrameRotationRecord(const double* values) {
    ++g_framesCarriedOut;
    // Mode 0: the three angles about the recorded axes, the first axis outermost. Mode 1: the two
    // solid angles of a plane, the first about the second axis, the second about the first. The
    // kernel's rotation matrices turn the other way round, hence the negated angles (as the plane
    // rotation keeps its angle negated).
    const int mode = AxisCode(values[8]);
    double r[16];
    if (mode == 0) {
        EulerAxesMatrix(r, -values[0], -values[1], -values[2], AxisCode(values[9]), AxisCode(values[10]),
                        AxisCode(values[11]));
    } else if (mode == 1) {
        EulerAxesMatrix(r, -values[0], values[1], 0, AxisCode(values[10]), AxisCode(values[9]), 0);
    } else {
        return;
    }
    for (double& e : r)
        if (!std::isfinite(e)) return;
    ChannelState& k = CurrentChannelState();
    if (AxisCode(values[3]) == 1 && k.rotationActive && !k.rotationSpatial) {
        // Added in the frame in force: the new turn acts first on the program point.
        double m[16];
        MultiplyMatrix4(m, r, k.rotationMatrix);
        CopyMatrix4(k.rotationMatrix, m);
    } else {
        CopyMatrix4(k.rotationMatrix, r);
    }
    k.rotationActive = 1;
    k.rotationSpatial = 0;
    RecomputeProgramTransform();
    double result[3] = {};
    CallChannelKinematics(result, 32);
}
