// Matrix conventions (row vectors, translation in row 3), products, inverses and point transforms.
#include "cutsolid/slgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr double kMatrixPi = 3.14159265358979323846;

// With eps 0 the values must be equal, though 0.0 and -0.0 still pass as the same.
void expectPos(qxpos p, double x, double y, double z, double eps = 1e-12) {
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
    EXPECT_NEAR(p.z, z, eps);
}

void expectIdentity(const tagSLm4x4s& m, double eps) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.m[r][c], r == c ? 1.0 : 0.0, eps) << r << "," << c;
}

// A rigid motion: a rotation about a random axis, then a shift of up to 100 on each axis. C++ does
// not fix the order in which the arguments draw from rng, so one seed can give different matrices
// on different compilers; tests must hold for any draw.
tagSLm4x4s randomPlacement(std::mt19937& rng) {
    std::uniform_real_distribution<double> ang(-kMatrixPi, kMatrixPi), off(-100, 100), axis(-1, 1);
    tagSLm4x4s r, t;
    slM4x4pRotIJK(&r, ang(rng), axis(rng), axis(rng), axis(rng) + 0.01);
    slM4x4pTransn(&t, off(rng), off(rng), off(rng));
    return slM4x4Concate(r, t);
}

// A general affine matrix: the 3x3 part and the translation row are random, and the last column is
// fixed at 0, 0, 0, 1 so that points keep a weight of 1.
tagSLm4x4s randomGeneral(std::mt19937& rng) {
    std::uniform_real_distribution<double> v(-2, 2);
    tagSLm4x4s m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = v(rng);
    for (int r = 0; r < 3; ++r)
        m.m[r][3] = 0.0;
    m.m[3][3] = 1.0;
    // Keep it well conditioned: add a dominant diagonal.
    for (int i = 0; i < 3; ++i)
        m.m[i][i] += 5.0;
    return m;
}

TEST(Matrix, RotationSignsFollowRowVectorConvention) {
    tagSLm4x4s m;
    ASSERT_EQ(slM4x4pRotZ(&m, kMatrixPi / 2), 0);
    // A point is a row vector multiplied from the left, and a positive angle turns clockwise seen
    // from the tip of the axis: +90 degrees about z takes (1,0,0) to (0,-1,0). Anyone used to the
    // column-vector form will expect the opposite sign.
    expectPos(slMultiM4x4({1, 0, 0}, &m), 0, -1, 0);
    slM4x4pRotZ(&m, -kMatrixPi / 2);
    expectPos(slMultiM4x4({1, 0, 0}, &m), 0, 1, 0);
    const double a = 0.3;
    slM4x4pRotX(&m, a);
    expectPos(slMultiM4x4({0, 1, 0}, &m), 0, std::cos(a), -std::sin(a));
    slM4x4pRotY(&m, a);
    expectPos(slMultiM4x4({0, 0, 1}, &m), -std::sin(a), 0, std::cos(a));
}

TEST(Matrix, RotIJKMatchesElementaryRotationsAndDegenerateAxis) {
    const double a = 0.7;
    struct Case {
        double i, j, k;
        long (*setter)(tagSLm4x4s*, double);
    } cases[] = {
        {0, 0, 1, slM4x4pRotZ}, {0, 0, 7, slM4x4pRotZ}, {1, 0, 0, slM4x4pRotX}, {0, 3, 0, slM4x4pRotY}};
    for (const Case& c : cases) {
        tagSLm4x4s got, want;
        ASSERT_EQ(slM4x4pRotIJK(&got, a, c.i, c.j, c.k), 0);
        c.setter(&want, a);
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_NEAR(got.m[r][col], want.m[r][col], 1e-15);
    }
    // A zero axis is accepted. All terms with an axis component vanish and only the cosine of the
    // angle remains on the diagonal, here cos(pi) = -1, so the result is no rotation about any
    // axis.
    const tagSLm4x4s zero = slM4x4RotIJK(kMatrixPi, 0, 0, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(zero.m[i][i], -1.0);
    EXPECT_EQ(zero.m[0][1], 0.0);
    EXPECT_EQ(zero.m[2][0], 0.0);
}

TEST(Matrix, SettersOverwriteAndNullIsRejected) {
    tagSLm4x4s m;
    slM4x4pScale(&m, 9, 9, 9);
    slM4x4pTransn(&m, 1, 2, 3);
    // Leftovers of the scaling by 9 would show here; the setter replaces the whole matrix, so
    // (1,1,1) only moves by (1,2,3).
    expectPos(slMultiM4x4({1, 1, 1}, &m), 2, 3, 4, 0);
    slM4x4pTransi(&m, 1, 2, 3);
    expectPos(slMultiM4x4({1, 1, 1}, &m), 0, -1, -2, 0);

    qxpos origin = {0, 0, 0};
    slM4x4pTransPosi(&m, &origin);
    // The inverse translation negates each component, which turns 0 into -0.0. An equality check
    // cannot see this because -0.0 == 0.0, hence the look at the sign bit.
    EXPECT_TRUE(std::signbit(m.m[3][0]) && std::signbit(m.m[3][1]) && std::signbit(m.m[3][2]));

    // A null matrix, operand, position or array is reported as -1 by setters, products and array
    // transforms alike.
    EXPECT_EQ(slM4x4pReset(nullptr), -1);
    EXPECT_EQ(slM4x4pRotX(nullptr, 1), -1);
    EXPECT_EQ(slM4x4pTransPosn(&m, nullptr), -1);
    EXPECT_EQ(slM4x4pTransPosi(nullptr, &origin), -1);
    EXPECT_EQ(slM4x4pConcate(&m, &m, nullptr), -1);
    EXPECT_EQ(slM3x3pConcate(nullptr, &m, &m), -1);
    EXPECT_EQ(slMultiM4x4dArray(nullptr, &m), -1);
    EXPECT_EQ(slMultiM3x3fArray(nullptr, &m), -1);

    tagSLm4x4s* heap = slCreateM4x4();
    ASSERT_NE(heap, nullptr);
    // A matrix from slCreateM4x4 starts as the identity and needs no reset. The caller releases it
    // with slDestroyM4x4, which returns null so that the pointer can be cleared in the same
    // statement.
    expectIdentity(*heap, 0);
    EXPECT_EQ(slDestroyM4x4(heap), nullptr);
    EXPECT_EQ(slDestroyM4x4(nullptr), nullptr);
}

TEST(Matrix, MirrorsReflectInTheGivenPlane) {
    tagSLm4x4s m;
    // A mirror in the plane at c maps v to 2c - v: 2·5 - 1 = 9 for x, then -2 - 2 = -4 for y and 1
    // - 3 = -2 for z. The first argument, 12345, has no effect on the result.
    expectPos(slMultiM4x4({1, 2, 3}, &(m = slM4x4MirrorX(12345, 5))), 9, 2, 3, 0);
    slM4x4pMirrorY(&m, -1);
    expectPos(slMultiM4x4({1, 2, 3}, &m), 1, -4, 3, 0);
    slM4x4pMirrorZ(&m, 0.5);
    expectPos(slMultiM4x4({1, 2, 3}, &m), 1, 2, -2, 0);
}

TEST(Matrix, ProductAppliesLeftOperandFirst) {
    tagSLm4x4s rot, tr;
    slM4x4pRotZ(&rot, kMatrixPi / 2);
    slM4x4pTransn(&tr, 10, 0, 0);
    // rotate then translate: (1,0,0) -> (0,-1,0) -> (10,-1,0)
    expectPos(slMultiM4x4({1, 0, 0}, &(rot = slM4x4Concate(rot, tr))), 10, -1, 0);
    // Has to be set again, because the check above stored the product in rot.
    slM4x4pRotZ(&rot, kMatrixPi / 2);
    // translate then rotate: (1,0,0) -> (11,0,0) -> (0,-11,0)
    tagSLm4x4s tThenR = slM4x4Concate(tr, rot);
    expectPos(slMultiM4x4({1, 0, 0}, &tThenR), 0, -11, 0);
}

TEST(Matrix, InPlaceProductMayAliasEitherOperand) {
    std::mt19937 rng(7);
    const tagSLm4x4s A = randomGeneral(rng), B = randomGeneral(rng);
    const tagSLm4x4s want = slM4x4Concate(A, B);
    tagSLm4x4s a = A, b = B;
    // The target is also an operand, so the product must be complete before any of it is written
    // back; otherwise later entries would be computed from values already replaced. The second
    // call does the same with the right operand.
    ASSERT_EQ(slM4x4pConcate(&a, &a, &b), 0);
    tagSLm4x4s a2 = A, b2 = B;
    ASSERT_EQ(slM4x4pConcate(&b2, &a2, &b2), 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Exact equality is intended: aliasing must not change even the last bit.
            EXPECT_EQ(a.m[r][c], want.m[r][c]);
            EXPECT_EQ(b2.m[r][c], want.m[r][c]);
        }
}

TEST(Matrix, ThreeByThreeProductDropsTranslations) {
    std::mt19937 rng(11);
    tagSLm4x4s A = randomPlacement(rng), B = randomPlacement(rng), R;
    // R is not initialized, so the call itself has to fill the last row and column, which are
    // checked below. Both inputs have 0, 0, 0 in the last column, so their translations do not
    // reach the 3x3 part of the full product and the two results can be compared.
    ASSERT_EQ(slM3x3pConcate(&R, &A, &B), 0);
    const tagSLm4x4s full = slM4x4Concate(A, B);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(R.m[r][c], full.m[r][c], 1e-12);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(R.m[3][i], 0.0);
        EXPECT_EQ(R.m[i][3], 0.0);
    }
    EXPECT_EQ(R.m[3][3], 1.0);
}

TEST(Matrix, InverseRoundTripsOverRandomMatrices) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> coord(-50, 50);
    for (int n = 0; n < 200; ++n) {
        // Odd rounds use a rigid motion and even rounds a general matrix, 100 of each. The product
        // with the inverse is checked from both sides.
        const tagSLm4x4s M = n % 2 ? randomPlacement(rng) : randomGeneral(rng);
        const tagSLm4x4s inv = slM4x4Inverse(M);
        expectIdentity(slM4x4Concate(M, inv), 1e-9);
        expectIdentity(slM4x4Concate(inv, M), 1e-9);
        const qxpos p = {coord(rng), coord(rng), coord(rng)};
        const qxpos back = slMultiM4x4(slMultiM4x4(p, &M), &inv);
        expectPos(back, p.x, p.y, p.z, 1e-8);
        // slInvertMatrix gets its inverse by transposing the rotation part, which is correct only
        // for rigid motions, so the general matrices are left out.
        if (n % 2) {
            tagSLm4x4s rigid;
            slInvertMatrix(&rigid, &M);
            expectIdentity(slM4x4Concate(M, rigid), 1e-9);
        }
    }
}

TEST(Matrix, InverseOfSingularAndSimpleMatrices) {
    tagSLm4x4s zero = {};
    // A matrix that cannot be inverted gives the identity. The return value alone does not tell
    // this case from a true identity input.
    expectIdentity(slM4x4Inverse(zero), 0);
    tagSLm4x4s tiny;
    for (auto& row : tiny.m)
        for (double& v : row)
            v = 5e-7;
    // The first three rows are equal, so the matrix is singular although none of its entries is
    // zero.
    tiny.m[3][3] = 1.0;
    expectIdentity(slM4x4Inverse(tiny), 0);

    tagSLm4x4s s;
    slM4x4pScale(&s, 2, 2, 2);
    // The general inverse handles scaling, 2 becoming 0.5, and must return a pure translation
    // negated without rounding error.
    const tagSLm4x4s si = slM4x4Inverse(s);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(si.m[i][i], 0.5);
    tagSLm4x4s t;
    slM4x4pTransn(&t, 1, 2, 3);
    const tagSLm4x4s ti = slM4x4Inverse(t);
    expectPos({ti.m[3][0], ti.m[3][1], ti.m[3][2]}, -1, -2, -3, 0);

    // The rigid inverse transposes: a scaling comes back unchanged.
    tagSLm4x4s r;
    // Same scaling as above, where the general inverse gave 0.5: the transpose of a diagonal
    // matrix is itself, so 2 stays 2.
    slInvertMatrix(&r, &s);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r.m[i][i], 2.0);
    slInvertMatrix(nullptr, &s); // no crash, nothing written
}

TEST(Matrix, PointAndArrayTransformsAgree) {
    std::mt19937 rng(3);
    const tagSLm4x4s M = randomGeneral(rng);
    tagSLm4x4s m = M;
    const qxpos p = {1.25, -3.5, 7.0};
    const qxpos full = slMultiM4x4(p, &M), lin = slMultiM3x3(p, &M);
    // The 3x3 transform leaves out the translation row, so it must equal the full result minus
    // that row.
    expectPos(lin, full.x - M.m[3][0], full.y - M.m[3][1], full.z - M.m[3][2], 1e-12);
    // This form takes a pointer to the first of the matrix elements, stored row by row, and must
    // give exactly the same numbers.
    expectPos(slMultiM3x3_double(p, &m.m[0][0]), lin.x, lin.y, lin.z, 0);

    double d[3] = {p.x, p.y, p.z};
    // The array forms overwrite their input, so each call gets a fresh copy of the point.
    ASSERT_EQ(slMultiM4x4dArray(d, &M), 0);
    expectPos({d[0], d[1], d[2]}, full.x, full.y, full.z, 0);
    double d3[3] = {p.x, p.y, p.z};
    ASSERT_EQ(slMultiM3x3dArray(d3, &m), 0);
    expectPos({d3[0], d3[1], d3[2]}, lin.x, lin.y, lin.z, 0);

    float f[3] = {1.25f, -3.5f, 7.0f};
    ASSERT_EQ(slMultiM4x4fArray(f, &m), 0);
    // The coordinates 1.25, -3.5 and 7 are exact as floats, so nothing is lost on input. The
    // results match exactly only if the sums are formed in double and rounded to float once at the
    // end.
    EXPECT_EQ(f[0], static_cast<float>(full.x));
    EXPECT_EQ(f[1], static_cast<float>(full.y));
    EXPECT_EQ(f[2], static_cast<float>(full.z));
    float f3[3] = {1.25f, -3.5f, 7.0f};
    ASSERT_EQ(slMultiM3x3fArray(f3, &M), 0);
    EXPECT_EQ(f3[2], static_cast<float>(lin.z));
}

} // namespace
