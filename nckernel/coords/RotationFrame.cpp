#include "nckernel/coords/RotationFrame.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr int kAxisX = 56, kAxisY = 57, kAxisZ = 58;

RotationParameters g_parameters;

bool Near(double a, double b) {
    return std::fabs(a - b) < 1e-10;
}

// out = a * b (b acts first).
double* Product(double* out, const double* a, const double* b) {
    return MultiplyMatrix4(out, b, a);
}

double* Translation(double* out, double x, double y, double z) {
    IdentityMatrix4(out);
    out[3] = x;
    out[7] = y;
    out[11] = z;
    return out;
}

// T(c) * m: the frame m with its origin moved to the centre c.
double* ShiftedTo(double* out, const double* c, const double* m) {
    double t[16];
    return Product(out, Translation(t, c[0], c[1], c[2]), m);
}

void CallKinematics(int request, double* a = nullptr, double* b = nullptr, double* c = nullptr) {
    double result[3] = {};
    CallChannelKinematics(result, request, a, b, c);
}

// The tilted plane's Z axis, or its X axis (code 110) or Y axis (code 111), in work coordinates.
void SetToolDirection(ChannelState& k, double toolAxisCode) {
    double a[16], m[16];
    if (Near(toolAxisCode, 110))
        RotationYMatrix4(a, -90.0 * kRadiansPerDegree);
    else if (Near(toolAxisCode, 111))
        RotationXMatrix4(a, 90.0 * kRadiansPerDegree);
    else
        IdentityMatrix4(a);
    Product(m, k.tiltMatrix, a);
    static const double kZ[3] = {0.0, 0.0, 1.0};
    TransformVector4(m, kZ, k.tiltToolDirection);
}

void RecomposeLevels(ChannelState& k) {
    double m[16];
    Product(m, k.tiltLevel1, k.tiltLevel2);
    Product(k.tiltMatrix, m, k.tiltLevel3);
    InvertMatrix4(k.tiltInverse, k.tiltMatrix);
}

void CancelRotation(ChannelState& k) {
    switch (k.tiltNesting) {
    case 1:
        IdentityMatrix4(k.tiltLevel1);
        [[fallthrough]];
    default:
        if (k.tiltNesting <= 0) IdentityMatrix4(k.tiltInverse);
        for (double* m : {k.extraTransform, k.rotationMatrix, k.tiltMatrix, k.tiltStepInverse})
            IdentityMatrix4(m);
        k.rotationActive = 0;
        k.rotationSpatial = 0;
        if (k.tiltNesting == 1) k.tiltNesting = 0;
        break;
    case 2:
        IdentityMatrix4(k.tiltLevel2);
        RecomposeLevels(k);
        k.tiltNesting = 1;
        break;
    case 3:
        IdentityMatrix4(k.tiltLevel3);
        RecomposeLevels(k);
        k.tiltNesting = 2;
        break;
    }
    IdentityMatrix4(k.savedTilt);
}

void BuildPlaneRotation(ChannelState& k, const double* P, bool extraPending) {
    double r[16];
    const double angle = P[0] * kRadiansPerDegree;
    if (Near(P[7], 10))
        RotationZMatrix4(r, angle);
    else if (Near(P[7], 11))
        RotationYMatrix4(r, angle);
    else if (Near(P[7], 13))
        RotationXMatrix4(r, angle);
    else
        IdentityMatrix4(r);
    const double* c = P + 1;
    double f[16];
    ShiftedTo(f, c, r);
    if (Near(P[9], 4314)) {
        // A rotation about the centre.
        double back[16];
        Product(k.rotationMatrix, f, Translation(back, -c[0], -c[1], -c[2]));
    } else {
        // The centre becomes the new origin of the turned axes.
        CopyMatrix4(extraPending ? k.extraTransform : k.rotationMatrix, f);
    }
    // A rotation about a centre given while a tilted plane is in force turns the contour on that
    // plane: the tilt frame stays and the chain applies the plane rotation inside it.
    const bool onTiltedPlane = k.rotationActive && k.rotationSpatial && Near(P[9], 4314);
    k.rotationActive = 1;
    k.rotationSpatial = onTiltedPlane ? 1 : 0;
}

void AxisFrame(double* f, const double* P) {
    double r[16];
    AxisAngleRotationMatrix(r, P[0] * kRadiansPerDegree, P[4], P[5], P[6]);
    ShiftedTo(f, P + 1, r);
}

void BuildAxisRotation(ChannelState& k, const double* P) {
    double f[16];
    AxisFrame(f, P);
    InvertMatrix4(k.tiltStepInverse, f);
    if (k.rotationActive)
        Product(k.tiltMatrix, k.tiltMatrix, f); // the new rotation is given in the frame in force
    else
        CopyMatrix4(k.tiltMatrix, f);
    InvertMatrix4(k.tiltInverse, k.tiltMatrix);
    k.rotationActive = 1;
    k.rotationSpatial = 1;
}

void BuildNestedRotation(ChannelState& k, const double* P) {
    double f[16], inverse[16];
    AxisFrame(f, P);
    InvertMatrix4(inverse, f);
    if (!k.rotationActive) {
        CopyMatrix4(k.tiltMatrix, f);
        CopyMatrix4(k.tiltLevel1, f);
        CopyMatrix4(k.tiltStepInverse, inverse);
    } else {
        if (k.tiltNesting == 1) {
            CopyMatrix4(k.tiltLevel2, f);
            CopyMatrix4(k.tiltStepInverse, inverse);
        } else if (k.tiltNesting == 2) {
            CopyMatrix4(k.tiltLevel3, f);
            CopyMatrix4(k.tiltStepInverse, inverse);
        } else if (k.tiltNesting >= 3) {
            Product(k.tiltStepInverse, k.tiltLevel3, inverse);
            CopyMatrix4(k.tiltLevel3, f);
        } else {
            // A rotation of another kind is in force: it becomes the first level and the new one
            // nests in it, or the frame would hold neither and a cancel would take off only the new one.
            CopyMatrix4(k.tiltLevel1, k.rotationSpatial ? k.tiltMatrix : k.rotationMatrix);
            CopyMatrix4(k.tiltLevel2, f);
            IdentityMatrix4(k.tiltLevel3);
            CopyMatrix4(k.tiltStepInverse, inverse);
            k.tiltNesting = 1;
        }
        double m[16];
        Product(m, k.tiltLevel1, k.tiltLevel2);
        Product(k.tiltMatrix, m, k.tiltLevel3);
    }
    InvertMatrix4(k.tiltInverse, k.tiltMatrix);
    k.rotationActive = 1;
    k.rotationSpatial = 1;
    if (k.tiltNesting < 3) ++k.tiltNesting;
}

// The three rotations about X (P4), Y (P5), Z (P6) in the order of the code's digits, the first
// digit acting first; a code that is not one of the six orders turns as 321.
void OrderedAxesMatrix(double* out, const double* P) {
    static const int kOrders[6] = {123, 132, 213, 231, 312, 321};
    int order = 321;
    for (int o : kOrders)
        if (Near(P[13], o)) order = o;
    const int first = order / 100, second = order / 10 % 10, third = order % 10;
    const int codes[4] = {0, kAxisX, kAxisY, kAxisZ};
    EulerAxesMatrix(out, P[3 + third], P[3 + second], P[3 + first], codes[third], codes[second], codes[first]);
}

void BuildReplacingTilt(ChannelState& k, double* P, int mode) {
    double r[16];
    if (mode == 14)
        EulerAxesMatrix(r, P[4], P[5], P[6], kAxisZ, kAxisX, kAxisZ);
    else if (mode == 15)
        ElementaryAxisRotation(kAxisY, P[5], r);
    else
        OrderedAxesMatrix(r, P);
    ShiftedTo(k.tiltMatrix, P + 1, r);
    // The tilted plane takes the place of a plane rotation in force.
    IdentityMatrix4(k.rotationMatrix);
    CallKinematics(48, P + 10, P + 11, P + 12);
    InvertMatrix4(k.tiltStepInverse, k.tiltMatrix);
    CopyMatrix4(k.tiltInverse, k.tiltStepInverse);
    SetToolDirection(k, P[0]);
    k.rotationActive = 1;
    k.rotationSpatial = 1;
}

void BuildSpatialRotation(ChannelState& k, double* P, int mode) {
    switch (mode) {
    case 11:
    case 12:
        BuildAxisRotation(k, P);
        break;
    case 13:
        BuildNestedRotation(k, P);
        break;
    case 14:
    case 15:
    case 19:
        BuildReplacingTilt(k, P, mode);
        break;
    case 16:
        CopyMatrix4(k.savedTilt, k.tiltMatrix);
        CallKinematics(44, P + 4, P + 5, P + 6);
        break;
    case 17:
    case 18: {
        double r[16];
        if (mode == 17)
            EulerAxesMatrix(r, P[6], P[5], P[4], kAxisZ, kAxisY, kAxisX);
        else
            EulerAxesMatrix(r, P[4], P[5], P[6], kAxisZ, kAxisX, kAxisZ);
        ApplyTiltedFrame(CurrentChannel(), 0, r, P[0], P + 1, P + 10);
        break;
    }
    default:
        break;
    }
}

} // namespace

RotationParameters& GetRotationParameters() {
    return g_parameters;
}

void BuildRotationFrame() {
    ChannelState& k = CurrentChannelState();
    double* P = g_parameters.P;
    const int mode = std::isfinite(P[8]) ? static_cast<int>(std::lround(P[8])) : -1;
    if (mode == 0)
        CancelRotation(k);
    else if (!Near(P[7], 15))
        BuildPlaneRotation(k, P, GetCoordinateState().extraTransformPending != 0);
    else
        BuildSpatialRotation(k, P, mode);
    RecomputeProgramTransform();
    CallKinematics(32);
}

void ApplyTiltedFrame(int channel, int compose, const double* rotation, double toolAxisCode, const double* centre,
                      const double* rotaryOffsets) {
    ChannelState& k = GetChannelState(ChannelStateIndexOf(channel));
    double m[16];
    if (compose == 0)
        CopyMatrix4(m, rotation);
    else
        Product(m, k.tiltMatrix, rotation);
    ShiftedTo(k.tiltMatrix, centre, m);
    if (compose == 0) {
        IdentityMatrix4(k.rotationMatrix); // replaced, as by the tilted planes of three angles
        double offsets[3] = {rotaryOffsets[0], rotaryOffsets[1], rotaryOffsets[2]};
        CallKinematics(48, offsets, offsets + 1, offsets + 2);
    }
    InvertMatrix4(k.tiltInverse, k.tiltMatrix);
    if (compose == 0)
        CopyMatrix4(k.tiltStepInverse, k.tiltInverse);
    else
        InvertMatrix4(k.tiltStepInverse, rotation);
    SetToolDirection(k, toolAxisCode);
    k.rotationActive = 1;
    k.rotationSpatial = 1;
}

double* EulerAxesMatrix(double* result, double a, double b, double c, int code1, int code2, int code3) {
    double e1[16], e2[16], e3[16], m[16];
    ElementaryAxisRotation(code1, a, e1);
    ElementaryAxisRotation(code2, b, e2);
    ElementaryAxisRotation(code3, c, e3);
    Product(m, e1, e2);
    return Product(result, m, e3);
}

double* ElementaryAxisRotation(int code, double angle, double* result) {
    const double radians = (code < 0 ? -angle : angle) * kRadiansPerDegree;
    switch (code < 0 ? -code : code) {
    case kAxisX:
        return RotationXMatrix4(result, radians);
    case kAxisY:
        return RotationYMatrix4(result, radians);
    case kAxisZ:
        return RotationZMatrix4(result, radians);
    default:
        return IdentityMatrix4(result);
    }
}

double* TiltAnglesMatrix(double* result, double a, double b, double c) {
    return EulerAxesMatrix(result, b, a, c, kAxisX, kAxisY, kAxisZ);
}
