#include "platform/Utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace platform {
namespace {

// U+20BB7 (CJK extension B) is D842 DFB7 in UTF-16.
const std::wstring kExtB = L"\U00020BB7";

TEST(Utf16Test, SlotRoundTripsCharactersBeyondTheBasicPlane) {
    const std::wstring texts[] = {L"C:\\work\\" + kExtB + L"\u91ce\u5bb6.nc", L"T1 \U0001F527 end mill",
                                  L"\U0010FFFF\U00010000", L"plain", L""};
    for (const std::wstring& text : texts) {
        char16_t slot[32];
        std::fill(std::begin(slot), std::end(slot), u'#');
        PutUtf16(slot, text);
        EXPECT_EQ(GetUtf16(slot), text);
    }
}

TEST(Utf16Test, SlotHoldsSurrogatePairsTerminated) {
    char16_t slot[8];
    std::fill(std::begin(slot), std::end(slot), u'#');
    EXPECT_EQ(PutUtf16(slot, L"a" + kExtB + L"b"), 4u);
    const char16_t expected[] = {u'a', 0xD842, 0xDFB7, u'b', 0};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(slot[i], expected[i]) << i;
}

TEST(Utf16Test, PairThatDoesNotFitIsDroppedWhole) {
    const struct {
        size_t capacity;
        std::wstring text;
        std::u16string stored;
    } cases[] = {
        {4, L"ab" + kExtB, u"ab"},           // one unit left before the terminator: no half pair
        {5, L"ab" + kExtB, u"ab\U00020BB7"}, // exactly fits
        {4, L"ab" + kExtB + L"c", u"ab"},    // the text ends at the dropped character
        {2, kExtB, u""},
        {1, L"abc", u""},
        {3, L"abcdef", u"ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        char16_t slot[8];
        std::fill(std::begin(slot), std::end(slot), u'#');
        EXPECT_EQ(PutUtf16(slot, c.capacity, c.text), c.stored.size());
        EXPECT_EQ(std::u16string(slot), c.stored);
        EXPECT_EQ(slot[c.capacity], u'#'); // nothing past the slot
    }
}

TEST(Utf16Test, SlotWithoutTerminatorReadsToItsEnd) {
    const char16_t slot[3] = {u'a', 0xD842, 0xDFB7};
    EXPECT_EQ(GetUtf16(slot), L"a" + kExtB);
    // A pair cut by the read's bound is dropped whole.
    EXPECT_EQ(GetUtf16(slot, 2), L"a");
    EXPECT_EQ(GetUtf16(nullptr, 4), L"");
}

TEST(Utf16Test, LoneSurrogatesAndPairsHeldAsTwoWideCharactersPassUnchanged) {
    // A file-name byte escape (U+DC80..U+DCFF) must name the same file after a trip through a slot.
    const std::wstring escaped = std::wstring(L"a") + wchar_t(0xDC93) + L"b";
    char16_t slot[8];
    PutUtf16(slot, escaped);
    EXPECT_EQ(slot[1], 0xDC93);
    EXPECT_EQ(GetUtf16(slot), escaped);
    // A pair already split into wide halves is stored as that pair and read back as one character.
    const std::wstring halves = {wchar_t(0xD842), wchar_t(0xDFB7)};
    EXPECT_EQ(PutUtf16(slot, halves), 2u);
    EXPECT_EQ(GetUtf16(slot), kExtB);
    // Beyond Unicode: no character, replaced.
    EXPECT_EQ(Utf16FromWide(std::wstring(1, wchar_t(0x110000))), u"\uFFFD");
}

TEST(Utf16Test, LengthCountsUnits) {
    EXPECT_EQ(Utf16Length(L""), 0u);
    EXPECT_EQ(Utf16Length(L"ab"), 2u);
    EXPECT_EQ(Utf16Length(L"a" + kExtB + L"\U0001F527"), 5u);
    EXPECT_EQ(Utf16Length(std::wstring{wchar_t(0xD842), wchar_t(0xDFB7)}), 2u); // already a pair
    EXPECT_EQ(Utf16Length(std::wstring(1, wchar_t(0x110000))), 1u);
}

TEST(Utf16Test, WholeStringFormsKeepZerosAndPairs) {
    const std::wstring wide = std::wstring(L"x\0y", 3) + kExtB;
    const std::u16string units = Utf16FromWide(wide);
    EXPECT_EQ(units, std::u16string(u"x\0y\U00020BB7", 5));
    EXPECT_EQ(WideFromUtf16(units), wide);
}

} // namespace
} // namespace platform
