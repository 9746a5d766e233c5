// Variable tables: lookup in registration order through the index, fall-through of a refused write,
// numbers beyond the index, and the integer variables' refusals.

#include "nckernel/cnc/SystemVariables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

vardats Value(double v) {
    vardats d;
    d.state = 1;
    d.value = v;
    return d;
}

TEST(SystemVariablesTest, FirstRegisteredEntryAnswersAndRefusalsFallThrough) {
    CNCSystemVariables set;
    vardats a[10], b[10];
    a[3] = Value(1.0);
    b[3] = Value(2.0);
    // 100-109 on a (read-only), then 100-109 on b (writable); 200000 beyond the index on b.
    set.Add(100, 109, std::make_unique<CQxVariableArray>(a, 10, true), false);
    set.Add(100, 109, std::make_unique<CQxVariableArray>(b, 10, true), true);
    set.Add(200000, 200009, std::make_unique<CQxVariableArray>(b, 10, true), true);
    set.BuildIndex();
    vardats out;
    ASSERT_TRUE(set.ReadVariable(103, out));
    EXPECT_EQ(out.value, 1.0); // registration order, not the last entry
    EXPECT_EQ(set.WriteVariable(104, Value(5.0)), 1);
    EXPECT_EQ(b[4].value, 5.0); // the read-only entry passed the write on
    EXPECT_EQ(a[4].state, 0);
    ASSERT_TRUE(set.ReadVariable(200003, out));
    EXPECT_EQ(out.value, 2.0);
    EXPECT_FALSE(set.ReadVariable(110, out));
    EXPECT_EQ(set.WriteVariable(110, Value(1.0)), 0);
    EXPECT_FALSE(set.ReadVariable(-5, out));
}

TEST(SystemVariablesTest, ReadOnlyNumberRefusesEveryWrite) {
    CNCSystemVariables set;
    vardats a[2];
    set.Add(4001, 4002, std::make_unique<CQxVariableArray>(a, 2, true), false);
    set.BuildIndex();
    EXPECT_EQ(set.WriteVariable(4001, Value(1.0)), -1);
    EXPECT_EQ(a[0].state, 0);
}

TEST(SystemVariablesTest, ResetClearsVolatileValuesOnly) {
    CNCSystemVariables set;
    vardats kept[2], cleared[2];
    kept[0] = Value(3.0);
    cleared[0] = Value(4.0);
    set.Add(1, 2, std::make_unique<CQxVariableArray>(kept, 2, false), true);
    set.Add(3, 4, std::make_unique<CQxVariableArray>(cleared, 2, true), true);
    set.BuildIndex();
    set.ClearAll();
    EXPECT_EQ(kept[0].state, 1);
    EXPECT_EQ(cleared[0].state, 0);
}

TEST(SystemVariablesTest, IntegerVariablesRefuseWhatNoInt32Holds) {
    int32_t values[1] = {7};
    CQxVariablesLong v(values, 1);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       2147483648.0, -2147483649.0})
        EXPECT_FALSE(v.Write(0, Value(bad))) << bad;
    EXPECT_EQ(values[0], 7);
    EXPECT_TRUE(v.Write(0, Value(-12.9)));
    EXPECT_EQ(values[0], -12);
    EXPECT_FALSE(v.Write(1, Value(1.0)));
}

} // namespace
