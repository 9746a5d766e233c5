#include "common/QxCharConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "G01 X10.(工具交換)": an NC block with a Japanese comment, and its Shift-JIS bytes.
const std::wstring kNcComment = L"G01 X10.(\u5DE5\u5177\u4EA4\u63DB)";
const std::string kNcCommentSjis = "G01 X10.(\x8D\x48\x8B\xEF\x8C\xF0\x8A\xB7)";

TEST(QxCharConverter, CodePage932MapsJapaneseBothWays) {
    CQxCharConverter cp932(932);
    ASSERT_TRUE(cp932.HasHandle());
    EXPECT_EQ(cp932.GetName(), "windows-932");
    EXPECT_EQ(cp932.FromWide(kNcComment), kNcCommentSjis);
    EXPECT_EQ(cp932.ToWide(kNcCommentSjis), kNcComment);
    // Half-width katakana, the wave dash of code page 932, a circled digit, and a kanji that code
    // page 932 holds twice (NEC and IBM extensions): it is written in the IBM form, read from both.
    const std::wstring extras = L"\uFF71\uFF5E\u2460\u9AD9";
    EXPECT_EQ(cp932.FromWide(extras), "\xB1\x81\x60\x87\x40\xFB\xFC");
    EXPECT_EQ(cp932.ToWide("\xB1\x81\x60\x87\x40\xFB\xFC"), extras);
    EXPECT_EQ(cp932.ToWide("\xEE\xE0"), L"\u9AD9");
}

TEST(QxCharConverter, Utf8RoundTripsOutsideTheBasicPlane) {
    CQxCharConverter utf8(65001);
    ASSERT_TRUE(utf8.HasHandle());
    const std::wstring text = L"a\U0001F600b\U00020BB7\u00E9";
    const std::string bytes = utf8.FromWide(text);
    EXPECT_EQ(bytes, "a\xF0\x9F\x98\x80"
                     "b\xF0\xA0\xAE\xB7\xC3\xA9");
    EXPECT_EQ(utf8.ToWide(bytes), text);
    EXPECT_EQ(utf8.ToWideN(bytes.data(), static_cast<int>(bytes.size())), text);
}

TEST(QxCharConverter, LongTextsTakeTheHeapPathWithTheSameResult) {
    CQxCharConverter cp932(932);
    for (size_t length : {511u, 512u, 513u, 5000u}) {
        std::wstring text;
        for (size_t i = 0; i < length; ++i)
            text += (i % 3 == 0) ? L'\u5DE5' : static_cast<wchar_t>(L'A' + i % 26);
        const std::string bytes = cp932.FromWide(text);
        EXPECT_EQ(bytes.size(), length + (length + 2) / 3) << length;
        EXPECT_EQ(cp932.ToWide(bytes), text) << length;
        EXPECT_EQ(cp932.ToWideN(bytes.data(), static_cast<int>(bytes.size())), text) << length;
    }
}

TEST(QxCharConverter, EmptyTextsAndZeroBytes) {
    CQxCharConverter cp932(932);
    EXPECT_EQ(cp932.FromWide(L""), "");
    EXPECT_EQ(cp932.ToWide(""), L"");
    EXPECT_EQ(cp932.ToWideN("", 0), L"");
    const std::string withZero("AB\0CD", 5);
    EXPECT_EQ(cp932.ToWide(withZero), L"AB");
    EXPECT_EQ(cp932.ToWideN(withZero.data(), 5), std::wstring(L"AB\0CD", 5));
    EXPECT_EQ(cp932.FromWide(std::wstring(L"AB\0CD", 5)), "AB");
}

TEST(QxCharConverter, UnknownCodePageConvertsNothing) {
    CQxCharConverter bogus(987654);
    EXPECT_FALSE(bogus.HasHandle());
    EXPECT_EQ(bogus.FromWide(L"abc"), "");
    EXPECT_EQ(bogus.ToWide("abc"), L"");
    EXPECT_EQ(bogus.ToWideN("abc", 3), L"");

    int error = 0;
    EXPECT_EQ(bogus.OpenConverter(987654, &error), nullptr);
    EXPECT_GT(error, 0);
}

TEST(QxCharConverter, CodePageZeroUsesTheDefaultConverter) {
    CQxCharConverter fallback(0);
    EXPECT_TRUE(fallback.HasHandle());
    EXPECT_EQ(fallback.GetName(), "");
    EXPECT_EQ(fallback.ToWide("G00 X1."), L"G00 X1.");
}

TEST(QxCharConverter, SplitCharacterIsCompletedOnlyWhenNotFlushed) {
    CQxCharConverter cp932(932);
    const std::string bytes = kNcCommentSjis;
    const int cut = 10; // between the two bytes of the first kanji
    std::wstring joined = cp932.ToWideN(bytes.data(), cut, false);
    joined += cp932.ToWideN(bytes.data() + cut, static_cast<int>(bytes.size()) - cut, true);
    EXPECT_EQ(joined, kNcComment);

    std::wstring flushed = cp932.ToWideN(bytes.data(), cut, true);
    flushed += cp932.ToWideN(bytes.data() + cut, static_cast<int>(bytes.size()) - cut, true);
    EXPECT_NE(flushed, kNcComment);
    EXPECT_EQ(flushed.substr(0, 9), L"G01 X10.(");
}

} // namespace
