#pragma once

// Rotation records turned into the channel's frames. A rotation command only writes a record; the
// record replay copies it into RotationParameters and calls BuildRotationFrame, when the record is put
// and again when a motion record file is read back, so the record alone carries the rotation.

// The doubles of the last rotation record: 14 of a 4314 record, the first 10 of a 4410 record.
//  0 angle (degrees, negated) or tool-axis code, 1-3 centre, 4-6 angles or axis vector, 7 plane code
//  (15 spatial), 8 mode, 9 record code, 10-12 rotary offsets A B C, 13 axis order code.
struct RotationParameters {
    double P[14] = {};
};

RotationParameters& GetRotationParameters();

// Writes the rotation of RotationParameters into the ChannelState of the current channel, then has
// the program transform recomputed and tells the channel's kinematics routine.
void BuildRotationFrame();

// The tilted frame of a spatial rotation: replaces (compose 0) or composes onto tiltMatrix, shifts it
// to the centre and sets the inverses and the tool direction (tool-axis code 110 X, 111 Y, else Z).
void ApplyTiltedFrame(int channel, int compose, const double* rotation, double toolAxisCode, const double* centre,
                      const double* rotaryOffsets);

// result = E(code1, a) * E(code2, b) * E(code3, c) with E = ElementaryAxisRotation.
double* EulerAxesMatrix(double* result, double a, double b, double c, int code1, int code2, int code3);
// Code 56 Rx, 57 Ry, 58 Rz of the angle in degrees; the negated codes turn by the negated angle;
// any other code gives the identity.
double* ElementaryAxisRotation(int code, double angle, double* result);
// result = Rx(b) * Ry(a) * Rz(c), angles in degrees.
double* TiltAnglesMatrix(double* result, double a, double b, double c);
