// The buffer-size check of the work page's precision panel.
#include "simstudio/workui/StockPrecModel.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

namespace {

// StockPrecCheckBuffer returns nothing for a number within the limits, both included, and
// otherwise the nearer limit with a message naming the range.
TEST(StockPrec, ABufferOutsideTheRangeIsReplacedByTheNearerLimit) {
    struct Case {
        const wchar_t* text;
        const wchar_t* replacement; // null: accepted
    };
    // Empty text is treated as too low. 2000.5 is refused although its integer part is allowed, so
    // the typed value is compared before any cut to an integer.
    const Case cases[] = {{L"5", L"10"}, {L"2500", L"2000"}, {L"10", nullptr}, {L"2000", nullptr},
                          {L"", L"10"},  {L"2000.5", L"2000"}};
    for (const Case& c : cases) {
        const auto refusal = StockPrecCheckBuffer(c.text, 10, 2000);
        ASSERT_EQ(refusal.has_value(), c.replacement != nullptr) << c.text;
        if (!refusal) continue;
        EXPECT_EQ(refusal->replacement, c.replacement);
        const std::wstring label = platform::WideFromUtf8(std::string(simstudiores::LoadString(1440)));
        EXPECT_EQ(refusal->message, label + L"\n10 - 2000");
    }
    // The limits are cut to integers in the text.
    EXPECT_EQ(StockPrecCheckBuffer(L"1", 10.7, 99.9)->message.substr(StockPrecCheckBuffer(L"1", 10.7, 99.9)->message.find(L'\n')),
              L"\n10 - 99");
}

} // namespace
