/*
 * Checks BSplineBasis against closed-form values, at a knot shared by two spans, and on arguments
 * it must refuse, where it returns 0 instead of 1 and leaves the first output value as it was.
 */
#include "nckernel/coords/BSplineBasis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BSplineBasis, QuadraticBezierSegment) {
    const double knots[] = {0, 0, 0, 1, 1, 1};
    struct Case {
        double x, n0, n1, n2;
    } cases[] = {{0.5, 0.25, 0.5, 0.25}, {1.0, 0, 0, 1}, {0.0, 1, 0, 0}, {0.25, 0.5625, 0.375, 0.0625}};
    // The expected values are (1-x)^2, 2x(1-x) and x^2: x = 0.25 gives 0.5625, 0.375 and 0.0625.
    for (const Case& c : cases) {
        double n[3] = {-1, -1, -1};
        ASSERT_EQ(BSplineBasis(3, 3, knots, 6, c.x, 3, n), 1) << c.x;
        EXPECT_NEAR(n[0], c.n0, 1e-15) << c.x;
        EXPECT_NEAR(n[1], c.n1, 1e-15) << c.x;
        EXPECT_NEAR(n[2], c.n2, 1e-15) << c.x;
    }
}

TEST(BSplineBasis, InnerKnotFallsIntoTheEarlierSpanAndBasisSumsToOne) {
    // Uniform cubic with repeated end knots; the inner knot 1 belongs to span [0, 1].
    const double knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    double n[6];
    ASSERT_EQ(BSplineBasis(4, 5, knots, 9, 1.0, 4, n), 1);
    double sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += n[i];
    EXPECT_NEAR(sum, 1.0, 1e-15);
    // The last function starts at knot 1 and the first ends there, so both vanish at x = 1 and the
    // three between them carry the whole sum.
    EXPECT_NEAR(n[4], 0.0, 1e-15);
    EXPECT_NEAR(n[0], 0.0, 1e-15);
}

TEST(BSplineBasis, RefusesWhatTheTableCannotHold) {
    const double knots[16] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5};
    // 7 marks untouched output; the array is not refilled between cases, so each refusal has to
    // preserve it.
    double n[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    struct Case {
        int s, m, count, k;
        double x;
        const char* why;
    } cases[] = {
        {3, 3, 6, 6, 0.5, "order over 5"},
        {3, 7, 16, 3, 0.5, "over 6 intervals"},
        {3, 3, 5, 3, 0.5, "knots end before the recursion"},
        {1, 3, 16, 3, 0.5, "no intervals before the span"},
        {3, 3, 6, 3, 1.5, "outside every span"},
        {3, 3, 6, 3, NAN, "not a number"},
        {0, 3, 6, 3, 0.5, "start before the knots"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BSplineBasis(c.s, c.m, knots, c.count, c.x, c.k, n), 0) << c.why;
        EXPECT_EQ(n[0], 7) << c.why;
    }
}

} // namespace
