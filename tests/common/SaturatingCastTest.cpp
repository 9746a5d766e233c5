/*
 * Checks that SaturatingTrunc drops the fraction toward zero and clamps doubles outside the target
 * type to its nearest limit, with NaN giving 0.
 */
#include "common/SaturatingCast.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(SaturatingTrunc, TruncatesInRangeAndSaturatesOutside) {
    struct Case {
        double value;
        int64_t expected;
    } cases[] = {
        {0.0, 0},
        {12.9, 12},
        {-12.9, -12},
        {1e300, std::numeric_limits<int64_t>::max()},
        {-1e300, std::numeric_limits<int64_t>::min()},
        {123456789012345678901234.0, std::numeric_limits<int64_t>::max()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::max()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaturatingTrunc<int64_t>(c.value), c.expected) << c.value;
    // 3e9 fits in int64_t but exceeds the int32_t maximum of 2147483647, so this pair shows that
    // the limits follow the target type.
    EXPECT_EQ(SaturatingTrunc<int32_t>(3e9), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(SaturatingTrunc<int32_t>(-3e9), std::numeric_limits<int32_t>::min());
}
