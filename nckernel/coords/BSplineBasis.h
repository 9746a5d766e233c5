#pragma once

// Basis functions of a B-spline segment (Cox-de Boor recursion on a fixed stack table).
//
// s: start index of the span search, m: interval count (at most 6), t: knotCount knots, x: the
// parameter, k: the order (at most 5), result: m values. Returns 1, or 0 without writing result
// when no span from s - 1 on contains x, when the limits are exceeded, or when the knots do not
// reach as far as the recursion reads.
int BSplineBasis(int s, int m, const double* t, int knotCount, double x, int k, double* result);
