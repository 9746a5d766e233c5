#include "nckernel/coords/BSplineBasis.h"

namespace {

constexpr int kMaxOrder = 5;
constexpr int kMaxIntervals = 6;

// a / b, a term over a zero knot difference counting 0.
double Ratio(double a, double b) {
    return b == 0.0 ? 0.0 : a / b;
}

} // namespace

int BSplineBasis(int s, int m, const double* t, int knotCount, double x, int k, double* result) {
    if (!t || !result || k < 1 || k > kMaxOrder || m < 1 || m > kMaxIntervals || s < 1) return 0;
    if (knotCount < m + 1) return 0;
    int i = s - 1;
    for (; i < m; ++i)
        if (t[i] < t[i + 1] && t[i] <= x && x <= t[i + 1]) break;
    if (i >= m) return 0;
    // The recursion reads knots i - k + 1 to i + k.
    if (i - k + 1 < 0 || i + k >= knotCount) return 0;

    double n[kMaxOrder + 1][kMaxIntervals + 2] = {};
    n[1][i] = 1.0;
    for (int j = 2; j <= k; ++j) {
        for (int l = i - j + 1; l <= i; ++l) {
            n[j][l] = Ratio(x - t[l], t[l + j - 1] - t[l]) * n[j - 1][l] +
                      Ratio(t[l + j] - x, t[l + j] - t[l + 1]) * n[j - 1][l + 1];
        }
    }
    for (int l = 0; l < m; ++l)
        result[l] = n[k][l];
    return 1;
}
