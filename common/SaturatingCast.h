// Double to integer conversion for numbers that come from program text and may be out of range.
#pragma once

#include <cmath>
#include <limits>

// Truncates toward zero like a cast, but saturates at the type's range and gives 0 for NaN, where a
// plain cast would be undefined.
template <class Int> Int SaturatingTrunc(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= lo) return std::numeric_limits<Int>::min();
    if (value >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}
