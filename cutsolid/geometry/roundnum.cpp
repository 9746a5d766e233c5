// Decimal rounding for reports and displays.
#include "cutsolid/slutil.h"

#include <cmath>

double slRoundNum(double x, int n) {
    const double s = n == 0 ? 1.0 : std::pow(10.0, n);
    const double a = x / s;
    return x >= 0 ? std::floor(a + 0.5) * s : std::ceil(a - 0.5) * s;
}
