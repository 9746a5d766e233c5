/*
 * Does the 4x4 arithmetic under the coordinate chains, on arrays of 16 doubles that the caller
 * owns. Products, transposes and inverses are formed in a local array and then written out, so a
 * chain can be extended in place. The rotation builders share one sense of turning, opposite to
 * the usual right-handed one for column vectors.
 */
#include "nckernel/coords/KernelMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

double* IdentityMatrix4(double* out) {
    // Every fifth element, 0, 5, 10 and 15, lies on the diagonal.
    for (int i = 0; i < kMatrix4Size; ++i)
        out[i] = (i % 5 == 0) ? 1.0 : 0.0;
    return out;
}

void CopyMatrix4(double* out, const double* in) {
    // Unlike memcpy, memmove allows the two arrays to overlap in part.
    if (out != in) std::memmove(out, in, sizeof(double) * kMatrix4Size);
}

double* TransposeMatrix4(double* out, const double* in) {
    double t[kMatrix4Size];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[c * 4 + r] = in[r * 4 + c];
    std::memcpy(out, t, sizeof t);
    return out;
}

// The factor that acts first is passed first: MultiplyMatrix4(m, m, r) makes m = r * m, which adds
// r after what m already does. Swapping the two reverses the order of the turns.
double* MultiplyMatrix4(double* out, const double* right, const double* left) {
    double t[kMatrix4Size];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            t[i * 4 + j] = left[i * 4 + 0] * right[0 * 4 + j] + left[i * 4 + 1] * right[1 * 4 + j] +
                           left[i * 4 + 2] * right[2 * 4 + j] + left[i * 4 + 3] * right[3 * 4 + j];
    std::memcpy(out, t, sizeof t);
    return out;
}

double* InvertMatrix4(double* out, const double* in, bool* singular) {
    constexpr double kTiny = 1e-6;
    double w[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const double v = in[r * 4 + c];
            // Rounding residue is cleared before the elimination, and real values of that size go
            // with it: a shift of 0.0000005 is inverted as 0.
            w[r][c] = std::fabs(v) < kTiny ? 0.0 : v;
            w[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    if (singular) *singular = false;
    for (int i = 0; i < 4; ++i) {
        // Taking the largest entry left in the column limits rounding errors, and a zero on the
        // diagonal, as a quarter turn has, is swapped away instead of passing for singular.
        int pivot = i;
        for (int r = i + 1; r < 4; ++r)
            if (std::fabs(w[r][i]) > std::fabs(w[pivot][i])) pivot = r; // earlier row wins a tie
        // The negated test makes a NaN pivot count as singular too. The identity overwrites out
        // even when it is also the input, so a caller that wants to keep its matrix has to invert
        // into another array.
        if (!(std::fabs(w[pivot][i]) >= kTiny)) {
            if (singular) *singular = true;
            return IdentityMatrix4(out);
        }
        if (pivot != i)
            for (int c = 0; c < 8; ++c)
                std::swap(w[pivot][c], w[i][c]);
        // Read out first, because the loop turns w[i][i] itself into 1 on the way.
        const double p = w[i][i];
        for (int c = 0; c < 8; ++c)
            w[i][c] /= p;
        // Rows above the pivot are cleared as well as those below, so no back substitution is
        // needed and the right half ends up as the inverse.
        for (int r = 0; r < 4; ++r) {
            if (r == i) continue;
            const double f = w[r][i];
            if (f == 0.0) continue;
            for (int c = 0; c < 8; ++c)
                w[r][c] -= f * w[i][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r * 4 + c] = w[r][c + 4];
    return out;
}

double* AxisAngleRotationMatrix(double* out, double angle, double ax, double ay, double az) {
    const double len = std::max(std::sqrt(ax * ax + ay * ay + az * az), 1e-10);
    const double nx = ax / len, ny = ay / len, nz = az / len;
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    // The signs agree with the elementary rotations: for the axis (0, 0, 1), element 1 is s and
    // element 4 is -s, as in RotationZMatrix4.
    const double m[kMatrix4Size] = {nx * nx * t + c,
                                    nx * ny * t + nz * s,
                                    nx * nz * t - ny * s,
                                    0.0,
                                    nx * ny * t - nz * s,
                                    ny * ny * t + c,
                                    ny * nz * t + nx * s,
                                    0.0,
                                    nx * nz * t + ny * s,
                                    ny * nz * t - nx * s,
                                    nz * nz * t + c,
                                    0.0,
                                    0.0,
                                    0.0,
                                    0.0,
                                    1.0};
    std::memcpy(out, m, sizeof m);
    return out;
}

// A quarter turn takes (0, 1, 0) to (0, 0, -1).
double* RotationXMatrix4(double* out, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double m[kMatrix4Size] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
    std::memcpy(out, m, sizeof m);
    return out;
}

// A quarter turn takes (0, 0, 1) to (-1, 0, 0).
double* RotationYMatrix4(double* out, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double m[kMatrix4Size] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
    std::memcpy(out, m, sizeof m);
    return out;
}

double* RotationZMatrix4(double* out, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double m[kMatrix4Size] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(out, m, sizeof m);
    return out;
}

void TransformPoint4(const double* m, const double* p, double* out) {
    // The fourth row of m is not read; it is taken to be 0, 0, 0, 1, so the result is not divided
    // by a fourth coordinate.
    const double x = p[0], y = p[1], z = p[2];
    out[0] = m[0] * x + m[1] * y + m[2] * z + m[3];
    out[1] = m[4] * x + m[5] * y + m[6] * z + m[7];
    out[2] = m[8] * x + m[9] * y + m[10] * z + m[11];
}

void TransformVector4(const double* m, const double* v, double* out) {
    const double x = v[0], y = v[1], z = v[2];
    out[0] = m[0] * x + m[1] * y + m[2] * z;
    out[1] = m[4] * x + m[5] * y + m[6] * z;
    out[2] = m[8] * x + m[9] * y + m[10] * z;
}
