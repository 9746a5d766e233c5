/*
 * Checks the 4x4 matrix routines on arrays of 16 doubles stored row by row, with entry (r, c) at r
 * * 4 + c. MultiplyMatrix4 takes its output first, then the right factor, then the left one, and
 * its return value goes straight into the comparison. Inverses are checked against known values or
 * by multiplying back to the identity.
 */
#include "nckernel/coords/KernelMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

void ExpectKernelMatrixNear(const double* a, const double* b, double tol) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "entry " << i;
}

TEST(KernelMatrix, MultiplyIsLeftTimesRightAndSafeWhenOutAliasesAnInput) {
    double a[16], b[16], expected[16], out[16];
    for (int i = 0; i < 16; ++i) {
        a[i] = i + 1;
        // The uneven pattern makes the factor order matter: entry 0 is -29.5 for a * b but -70 for
        // b * a.
        b[i] = (i % 3) - 1.5 * (i % 5);
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            expected[r * 4 + c] = 0;
            for (int k = 0; k < 4; ++k)
                expected[r * 4 + c] += a[r * 4 + k] * b[k * 4 + c];
        }
    MultiplyMatrix4(out, b, a); // out = a * b
    ExpectKernelMatrixNear(out, expected, 1e-12);

    double left[16], right[16];
    CopyMatrix4(left, a);
    MultiplyMatrix4(left, b, left); // out is the left factor
    ExpectKernelMatrixNear(left, expected, 1e-12);
    CopyMatrix4(right, b);
    MultiplyMatrix4(right, right, a); // out is the right factor
    ExpectKernelMatrixNear(right, expected, 1e-12);
}

TEST(KernelMatrix, InvertDiagonalTinyAndPivotCases) {
    const double diag[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1};
    double inv[16];
    bool singular = true;
    InvertMatrix4(inv, diag, &singular);
    EXPECT_FALSE(singular);
    const double expected[16] = {0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0.125, 0, 0, 0, 0, 1};
    ExpectKernelMatrixNear(inv, expected, 1e-15);

    double tiny[16];
    for (double& v : tiny)
        v = 5e-7;
    double id[16];
    IdentityMatrix4(id);
    // The matrix has rank one as well as tiny entries. inv still holds the diagonal's inverse, so
    // the zero tolerance shows that a singular input overwrites it with the exact identity.
    InvertMatrix4(inv, tiny, &singular);
    EXPECT_TRUE(singular);
    ExpectKernelMatrixNear(inv, id, 0);

    // Rows 0 and 1 tie for the largest magnitude in column 0: a swap matrix still inverts exactly.
    const double tie[16] = {3, 1, 0, 0, -3, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double product[16];
    InvertMatrix4(inv, tie, &singular);
    EXPECT_FALSE(singular);
    // By the argument order this is tie * inv; the upper block has determinant 3 * 2 - 1 * (-3) =
    // 9.
    ExpectKernelMatrixNear(MultiplyMatrix4(product, inv, tie), id, 1e-12);

    const double nan[16] = {NAN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    InvertMatrix4(inv, nan, &singular);
    EXPECT_TRUE(singular);
    ExpectKernelMatrixNear(inv, id, 0);

    // in and out may be the same array.
    double same[16];
    CopyMatrix4(same, diag);
    InvertMatrix4(same, same);
    ExpectKernelMatrixNear(same, expected, 1e-15);
}

TEST(KernelMatrix, RandomAffineTransformsInvert) {
    std::mt19937 rng(7);
    // Scales of at least 0.2 keep the drawn transforms well away from singular.
    std::uniform_real_distribution<double> angle(-M_PI, M_PI), coord(-500, 500), scale(0.2, 3);
    double id[16];
    IdentityMatrix4(id);
    for (int n = 0; n < 200; ++n) {
        double r[16], s[16] = {}, m[16], inv[16], product[16];
        AxisAngleRotationMatrix(r, angle(rng), coord(rng), coord(rng), coord(rng));
        s[0] = scale(rng), s[5] = scale(rng), s[10] = scale(rng), s[15] = 1;
        MultiplyMatrix4(m, s, r);
        // Set after the product, in the last column, so the bottom row stays 0, 0, 0, 1.
        m[3] = coord(rng), m[7] = coord(rng), m[11] = coord(rng);
        InvertMatrix4(inv, m);
        ExpectKernelMatrixNear(MultiplyMatrix4(product, m, inv), id, 1e-9);
    }
}

TEST(KernelMatrix, RotationsFollowTheColumnConvention) {
    double m[16], p[3];
    AxisAngleRotationMatrix(m, M_PI / 2, 0, 0, 1);
    const double x[3] = {1, 0, 0};
    // The point is a column to the right of the matrix: p[1] = m[4] * 1 = -1, so a positive angle
    // about Z takes +X to -Y.
    TransformPoint4(m, x, p);
    EXPECT_NEAR(p[0], 0, 1e-15);
    EXPECT_NEAR(p[1], -1, 1e-15);
    EXPECT_NEAR(m[1], 1, 1e-15); // first row (0, 1, 0, 0)

    double rz[16];
    RotationZMatrix4(rz, 0.3);
    AxisAngleRotationMatrix(m, 0.3, 0, 0, 1);
    ExpectKernelMatrixNear(m, rz, 1e-15);

    // A zero axis is divided by 1e-10: no NaN, the rotation degenerates to the identity scaled by c.
    AxisAngleRotationMatrix(m, 0.5, 0, 0, 0);
    for (double v : m)
        EXPECT_TRUE(std::isfinite(v));
}

} // namespace
