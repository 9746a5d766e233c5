#pragma once

// 4x4 matrices of the kernel's coordinate chains: 16 doubles stored row by row, applied to column
// vectors (p' = M * p, translation in the fourth column; in A * B the right factor acts first).
// The geometry library's row-vector matrices are transposed where they enter a chain.

inline constexpr int kMatrix4Size = 16;

// Writes the identity; returns out.
double* IdentityMatrix4(double* out);
void CopyMatrix4(double* out, const double* in);
// out = in transposed; out may be in.
double* TransposeMatrix4(double* out, const double* in);

// out = left * right. out may be either input: the product is formed in a local first.
double* MultiplyMatrix4(double* out, const double* right, const double* left);

// Writes the inverse of in to out (Gauss-Jordan with partial pivoting, entries under 1e-6 taken as
// 0) and returns out. A singular matrix (best pivot under 1e-6) yields the identity and, when
// singular is given, sets *singular so that callers can keep what they had.
double* InvertMatrix4(double* out, const double* in, bool* singular = nullptr);

// Rotation by angle (radians) about the axis (ax, ay, az); an axis shorter than 1e-10 is divided
// by 1e-10 instead of its length. Returns out.
double* AxisAngleRotationMatrix(double* out, double angle, double ax, double ay, double az);

// Elementary posture rotations of the chains (angle in radians); Rz(t) maps (1, 0, 0) to
// (cos t, -sin t, 0).
double* RotationXMatrix4(double* out, double angle);
double* RotationYMatrix4(double* out, double angle);
double* RotationZMatrix4(double* out, double angle);

// out = M * p with the translation (affine point); out may be p.
void TransformPoint4(const double* m, const double* p, double* out);
// out = M * v without the translation (direction); out may be v.
void TransformVector4(const double* m, const double* v, double* out);
