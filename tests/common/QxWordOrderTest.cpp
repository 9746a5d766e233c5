#include "common/QxWordOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A name read from a folder keeps each byte that is not UTF-8 as one of U+DC80..U+DCFF.
const std::wstring kBrokenByte(1, static_cast<wchar_t>(0xDC80));

TEST(WordOrder, TextHoldingANameEscapeStillSortsByWords) {
    CQxWordOrder order;
    const std::wstring upper = L"B" + kBrokenByte;
    // By words a comes before B; by code point 'B' (0x42) would come before 'a' (0x61).
    EXPECT_TRUE(order.Less(L"a", upper.c_str()));
    EXPECT_FALSE(order.Less(upper.c_str(), L"a"));
}

TEST(WordOrder, OrderStaysTransitiveWithEscapedNames) {
    // A sort needs a consistent order: texts compared by words and by code point in one sort form
    // a cycle (a < B by words, B < Z? and Z? < a by code point).
    CQxWordOrder order;
    const std::vector<std::wstring> names = {L"a", L"B", L"Z" + kBrokenByte, L"b" + kBrokenByte, L"A"};
    for (const auto& x : names)
        for (const auto& y : names)
            for (const auto& z : names) {
                if (order.Less(x.c_str(), y.c_str()) && order.Less(y.c_str(), z.c_str())) {
                    EXPECT_TRUE(order.Less(x.c_str(), z.c_str()))
                        << "order of names " << &x - names.data() << ", " << &y - names.data() << ", "
                        << &z - names.data();
                }
            }
}

} // namespace
