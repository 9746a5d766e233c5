/*
 * Builds the matrix chains that carry points and tool directions between head, table and program
 * frame for the current channel. The two head chains draw on the tool direction, the attachment
 * and the fixed posture, and leave the angle matrix out in machine plane 10. The forward one also
 * stores a transposed chain and a tilt matrix in the channel state. The table chain takes the
 * program transform in, so RecomputeProgramTransform has to run before ComputeTableTransform once
 * scale, mirror or rotation has changed.
 */
#include "nckernel/coords/HeadChains.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/kinematics/Orientation.h"

#include "toolform/qxltoollib.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// One source serves all channels, unlike the two tables below, which are kept per station and per
// routine slot.
HeadOrientationSource g_orientation;
StationAttachment g_attachments[kStationCount];
StationTransform g_fixedHeadPosture[kChannelCount];

// The tool direction's rotation: the source set for the chain, else the machine's tool-direction
// object as an index-head move left it; null when there is neither.
const double* OrientationMatrix(double buffer[16]) {
    if (g_orientation.present) return g_orientation.matrix;
    const CCdirOrientation* o = ToolDirectionOrientation();
    if (o == nullptr) return nullptr;
    o->TotalRotation(buffer);
    // The matrix lives in the caller's buffer, so the buffer has to outlive the returned pointer.
    return buffer;
}

// The station's attachment entry; without one set on the station, the attachment mounted on the
// station's tool channel as its placement now stands (an index-head move turns it).
StationAttachment* CurrentAttachment() {
    StationAttachment& a = GetStationAttachment(CurrentStationIndex());
    if (a.mounted) return &a;
    const tagAttachment* mounted = ::CurrentAttachment(CurrentToolChannel());
    if (mounted == nullptr || mounted->placement == nullptr) return nullptr;
    const tagSLm4x4s& o = mounted->placement->orientation;
    // A placement never computed (all zero) turns nothing yet.
    bool computed = false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            computed = computed || o.m[r][c] != 0.0;
    if (!computed) return nullptr;
    // Overwritten by each call on this thread that gets this far, so the pointer holds only until
    // the next one. The matrix stays in row-vector form and the callers transpose it.
    static thread_local StationAttachment fromChannel;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            fromChannel.placement[r * 4 + c] = o.m[r][c];
    fromChannel.mounted = true;
    return &fromChannel;
}

const StationTransform* CurrentStationTransform() {
    const StationTransform& s = GetFixedHeadPosture(CurrentRoutineIndex());
    return s.flag != 0 ? &s : nullptr;
}

double* TranslationMatrix4(double* out, const double* v) {
    IdentityMatrix4(out);
    out[3] = v[0];
    out[7] = v[1];
    out[11] = v[2];
    return out;
}

// Tilt about Y of the tool axis (the negated third column of m); false when the axis is degenerate.
bool TiltAngleOf(const double* m, double* angle) {
    const double w = -m[2], v = -m[6], z = -m[10];
    const double len = std::sqrt(w * w + v * v + z * z);
    // The negated comparison also turns away a NaN length.
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    // Rounding can carry z / len just past +-1, where arccos has no value.
    double a = M_PI - std::acos(std::clamp(z / len, -1.0, 1.0));
    // The arccos gives only the size of the tilt, so the sign comes from the sideways parts. For
    // RotationYMatrix4 at -30 degrees, w is -0.5 and z is -0.866: a is 180 - 150 = 30, and as m[5]
    // is 1 and w is negative it becomes -30. Parts within 1e-10 count as rounding and leave the
    // sign alone.
    const bool byW = (m[5] >= 0 && w < -1e-10) || (m[5] < 0 && w > 1e-10);
    const bool byV = (m[1] >= 0 && v > 1e-10) || (m[1] < 0 && v < -1e-10);
    if (byW || byV) a = -a;
    *angle = a;
    return true;
}

} // namespace

// The identity makes an entry that was never filled in turn nothing; the two constructors below do
// the same.
HeadOrientationSource::HeadOrientationSource() {
    IdentityMatrix4(matrix);
}
StationAttachment::StationAttachment() {
    IdentityMatrix4(placement);
}
StationTransform::StationTransform() {
    IdentityMatrix4(matrix);
}

HeadOrientationSource& GetHeadOrientationSource() {
    return g_orientation;
}

// A station out of range gets entry 0, so a write through the reference then lands in station 0's
// entry.
StationAttachment& GetStationAttachment(int station) {
    return g_attachments[station >= 0 && station < kStationCount ? station : 0];
}

StationTransform& GetFixedHeadPosture(int routineSlot) {
    return g_fixedHeadPosture[routineSlot >= 0 && routineSlot < kChannelCount ? routineSlot : 0];
}

// Each set bit of 0x9C9 is one mode counted from 1511: bits 0, 3, 6, 7, 8 and 11 give 1511, 1514,
// 1517, 1518, 1519 and 1522. The range is tested first because a shift by a negative count is
// undefined.
bool IsOuterToolOffsetMode(int mode) {
    const int bit = mode - 1511;
    return bit >= 0 && bit <= 11 && ((0x9C9 >> bit) & 1) != 0;
}

double* HeadMatrixFromAxes(double* result, const double* axis1, const double* axis2, const double* axis3) {
    ChannelState& k = CurrentChannelState();
    double m[16], chain[16], t[16];
    IdentityMatrix4(chain);

    double direction[16];
    const double* o = OrientationMatrix(direction);
    // A mounted attachment takes the place of the tool direction here; the two are not combined.
    if (const StationAttachment* a = CurrentAttachment())
        TransposeMatrix4(m, a->placement);
    else if (o != nullptr)
        CopyMatrix4(m, o);
    else
        IdentityMatrix4(m);

    if (const StationTransform* st = CurrentStationTransform()) {
        MultiplyMatrix4(m, m, TransposeMatrix4(t, st->matrix));
        MultiplyMatrix4(chain, st->matrix, chain);
    }
    // m grows on the left and chain grows on the right with the transposes, so chain stays the
    // transpose of everything applied after the start matrix. With axis1 and axis2 alone, m is
    // axis2 * axis1 * start and chain is the transpose of axis1 times the transpose of axis2.
    for (const double* r : {axis1, axis2, axis3}) {
        if (!r) continue;
        MultiplyMatrix4(m, m, r);
        MultiplyMatrix4(chain, TransposeMatrix4(t, r), chain);
    }
    if (MachinePlane() != 10) {
        MultiplyMatrix4(m, m, k.angleMatrix);
        MultiplyMatrix4(chain, TransposeMatrix4(t, k.angleMatrix), chain);
    }
    CopyMatrix4(k.stationChainTranspose, chain);

    double angle = 0.0;
    // A degenerate axis leaves the channel's previous tiltAboutY in place.
    if (TiltAngleOf(m, &angle)) RotationYMatrix4(k.tiltAboutY, angle);
    CopyMatrix4(result, m);
    return result;
}

double* HeadInverseMatrixFromAxes(double* result, const double* inverse1, const double* inverse2,
                                  const double* inverse3) {
    const ChannelState& k = CurrentChannelState();
    double m[16], t[16], orientationInverse[16];
    // The forward chain applies the angle matrix last, so the inverse chain begins with its
    // inverse.
    if (MachinePlane() != 10)
        CopyMatrix4(m, k.angleInverseMatrix);
    else
        IdentityMatrix4(m);
    for (const double* r : {inverse1, inverse2, inverse3})
        if (r) MultiplyMatrix4(m, m, r);
    double direction[16];
    const double* o = OrientationMatrix(direction);
    if (o != nullptr) {
        InvertMatrix4(orientationInverse, o);
        // Given as the right factor, the inverse acts before everything gathered so far; the
        // product at the end puts it after everything as well.
        MultiplyMatrix4(m, orientationInverse, m);
    }
    // InvertMatrix4 works on its own copy, so t can be both its input and its output.
    if (const StationTransform* st = CurrentStationTransform())
        MultiplyMatrix4(m, m, InvertMatrix4(t, TransposeMatrix4(t, st->matrix)));
    if (const StationAttachment* a = CurrentAttachment())
        MultiplyMatrix4(m, m, InvertMatrix4(t, TransposeMatrix4(t, a->placement)));
    if (o != nullptr) MultiplyMatrix4(m, m, orientationInverse);
    CopyMatrix4(result, m);
    return result;
}

void ComputeTableTransform() {
    ChannelState& k = CurrentChannelState();
    double tool[16], origin[16], m[16];
    TranslationMatrix4(tool, k.toolLengthVector);
    TranslationMatrix4(origin, k.totalWorkShift);
    const bool outer = IsOuterToolOffsetMode(k.channelLengthCompMode);
    // Built from the right (the factor acting first) to the left.
    if (MirrorInWork() == 1) {
        // This branch yields programTransform * tiltMatrix * tool * kinematicMatrix, so the
        // program transform acts after the kinematics; in the other branch it acts before them.
        CopyMatrix4(m, k.kinematicMatrix);
        if (!outer) MultiplyMatrix4(m, m, tool);
        MultiplyMatrix4(m, m, k.tiltMatrix);
        MultiplyMatrix4(m, m, k.programTransform);
    } else {
        CopyMatrix4(m, k.programTransform);
        MultiplyMatrix4(m, m, k.kinematicMatrix);
        if (!outer) MultiplyMatrix4(m, m, tool);
        MultiplyMatrix4(m, m, k.tiltMatrix);
    }
    // An outer tool offset is added after all the turns and is not rotated by them, while an inner
    // one still passes through tiltMatrix.
    if (outer) MultiplyMatrix4(m, m, tool);
    MultiplyMatrix4(k.tableChain, m, origin);
}

void RecomputeProgramTransform() {
    CoordinateState& s = GetCoordinateState();
    ChannelState& k = CurrentChannelState();
    double m[16], inverse[16];
    if (s.extraTransformPending) {
        // The extra transform counts for a single recompute, and the flag stays cleared even when
        // the product turns out singular.
        s.extraTransformPending = 0;
        MultiplyMatrix4(m, k.extraTransform, k.scaleMatrix);
        MultiplyMatrix4(m, m, k.rotationMatrix);
        MultiplyMatrix4(m, m, k.mirrorMatrix);
    } else if (MirrorInWork() == 1) {
        // The order matters once mirror and rotation meet. With scale 2, X mirrored and a quarter
        // turn taking +X to +Y, the point (1, 0, 0) goes to (2, 0, 0), then (0, 2, 0), and the
        // mirror leaves it there. The branch below mirrors before it turns and ends at (0, -2, 0).
        MultiplyMatrix4(m, k.scaleMatrix, k.rotationMatrix);
        MultiplyMatrix4(m, m, k.mirrorMatrix);
    } else {
        MultiplyMatrix4(m, k.scaleMatrix, k.mirrorMatrix);
        MultiplyMatrix4(m, m, k.rotationMatrix);
    }
    bool singular = false;
    InvertMatrix4(inverse, m, &singular);
    if (singular) return; // a degenerate factor (zero scale) would leave a transform with no inverse
    CopyMatrix4(k.programTransform, m);
    CopyMatrix4(k.programTransformInverse, inverse);
}
