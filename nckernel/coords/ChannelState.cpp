#include "nckernel/coords/ChannelState.h"

#include "nckernel/coords/KernelMatrix.h"

#include <cstring>
#include <initializer_list>

namespace {

CoordinateState g_coordinates;
ChannelState g_channels[kChannelCount];

} // namespace

ChannelState::ChannelState() {
    ResetTransforms();
}

void ChannelState::ResetTransforms() {
    for (double* m :
         {angleMatrix, programTransform, programTransformInverse, tiltMatrix, tiltInverse, kinematicMatrix,
          angleInverseMatrix, headOrientation, headOrientationInverse, stationChainTranspose, tiltAboutY,
          scaleMatrix, rotationMatrix, mirrorMatrix, extraTransform, tableChain})
        IdentityMatrix4(m);
    RotationYMatrix4(quarterTurnY, 1.5707963267948966);
    for (double* v : {toolReferenceOffset, toolLengthVector, totalWorkShift, toolPosition})
        v[0] = v[1] = v[2] = 0.0;
    std::memset(tableRotationCentre, 0, sizeof tableRotationCentre);
    rotationActive = 0;
    rotationSpatial = 0;
    channelLengthCompMode = 1520;
}

CoordinateState& GetCoordinateState() {
    return g_coordinates;
}

ChannelState& GetChannelState(int index) {
    if (index < 0 || index >= kChannelCount) index = 0;
    return g_channels[index];
}

int ChannelStateIndexOf(int channel) {
    return channel >= 0 && channel < kChannelCount ? channel : 0;
}

ChannelState& CurrentChannelState() {
    return g_channels[ChannelStateIndexOf(g_coordinates.currentChannel)];
}

void RotaryAnglesToMatrix(ChannelState& k) {
    constexpr double kRad = 0.017453292519943295;
    double rx[16], ry[16], rz[16], t[16];
    RotationXMatrix4(rx, k.postureAngles[0] * kRad);
    RotationYMatrix4(ry, k.postureAngles[1] * kRad);
    RotationZMatrix4(rz, k.postureAngles[2] * kRad);
    MultiplyMatrix4(t, ry, rx);
    MultiplyMatrix4(k.angleMatrix, t, rz);
}

void RotaryAnglesToInverseMatrix(ChannelState& k) {
    constexpr double kRad = 0.017453292519943295;
    double rx[16], ry[16], rz[16], t[16];
    RotationXMatrix4(rx, -k.postureAngles[0] * kRad);
    RotationYMatrix4(ry, -k.postureAngles[1] * kRad);
    RotationZMatrix4(rz, -k.postureAngles[2] * kRad);
    MultiplyMatrix4(t, rx, ry);
    MultiplyMatrix4(k.angleInverseMatrix, t, rz);
}

void ResetChannelTransforms() {
    CoordinateState& s = GetCoordinateState();
    const int saved = s.currentChannel;
    for (int c = 0; c <= s.lastChannel && c < kChannelCount; ++c) {
        s.currentChannel = c;
        ChannelState& k = CurrentChannelState();
        k.ResetTransforms();
        switch (s.machinePlane) {
        case 10:
            k.postureAngles[0] = 0, k.postureAngles[1] = 0;
            break;
        case -10:
            k.postureAngles[0] = 180, k.postureAngles[1] = 0;
            break;
        case 11:
            k.postureAngles[0] = -90, k.postureAngles[1] = 0;
            break;
        case -11:
            k.postureAngles[0] = 90, k.postureAngles[1] = 0;
            break;
        case 13:
            k.postureAngles[0] = 0, k.postureAngles[1] = -90;
            break;
        case -13:
            k.postureAngles[0] = 0, k.postureAngles[1] = 90;
            break;
        default:
            break;
        }
        if (s.machinePlane == 10 || s.machinePlane == -10 || s.machinePlane == 11 || s.machinePlane == -11 ||
            s.machinePlane == 13 || s.machinePlane == -13)
            k.postureAngles[2] = 0;
        RotaryAnglesToMatrix(k);
        RotaryAnglesToInverseMatrix(k);
    }
    if (saved >= 0 && saved <= s.lastChannel) s.currentChannel = saved;
}

int CurrentStationIndex() {
    return ChannelStateIndexOf(g_coordinates.currentChannel);
}

int CurrentRoutineIndex() {
    return ChannelStateIndexOf(g_coordinates.currentChannel);
}

void ResetCoordinateState() {
    g_coordinates = CoordinateState{};
    for (ChannelState& k : g_channels)
        k = ChannelState{};
}
