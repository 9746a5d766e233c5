#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Utf8Test, RoundTripsEveryPlane) {
    const struct {
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {L"/tmp/part.step", "/tmp/part.step"},
        {L"/d/\u00e9t\u00e9.igs", "/d/\xC3\xA9t\xC3\xA9.igs"}, // two-byte forms
        {L"/\u5de5\u5177/\u30ef\u30fc\u30af.stp",
         "/\xE5\xB7\xA5\xE5\x85\xB7/\xE3\x83\xAF\xE3\x83\xBC\xE3\x82\xAF.stp"},
        {L"/m/\U0001F527.step", "/m/\xF0\x9F\x94\xA7.step"}, // outside the BMP
        {L"\u007f\u0080\u07ff\u0800\uffff\U00010000\U0010FFFF",
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"}, // range edges
        {L"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::string utf8;
        ASSERT_TRUE(Utf8FromWideStrict(c.wide, utf8));
        EXPECT_EQ(utf8, c.utf8);
        std::wstring wide;
        ASSERT_TRUE(WideFromUtf8Strict(c.utf8, wide));
        EXPECT_EQ(wide, c.wide);
        // Well-formed text comes out the same through the lenient forms.
        EXPECT_EQ(Utf8FromWide(c.wide), c.utf8);
        EXPECT_EQ(WideFromUtf8(c.utf8), c.wide);
    }
}

TEST(Utf8Test, StrictFormsRefuseWhatNamesNoFile) {
    const std::wstring badWide[] = {
        std::wstring(L"a") + wchar_t(0xD800), // lone surrogate
        std::wstring(L"a") + wchar_t(0xDFFF),
        std::wstring(L"a") + wchar_t(0x110000), // beyond Unicode
        std::wstring(L"a\0b", 3),               // embedded NUL would cut the path short
    };
    for (const std::wstring& wide : badWide) {
        std::string utf8 = "unchanged";
        EXPECT_FALSE(Utf8FromWideStrict(wide, utf8));
        EXPECT_EQ(utf8, "unchanged");
    }
    const std::string badUtf8[] = {
        "\xC0\xAF",             // overlong '/'
        "\xE0\x80\xAF",         // overlong '/'
        "\xED\xA0\x80",         // encoded surrogate
        "\xF4\x90\x80\x80",     // beyond U+10FFFF
        "\xC3",                 // cut short
        "\xE3\x83",             // cut short
        "\x80",                 // stray continuation byte
        "\xFF",                 // never valid
        "\xC3\x28",             // bad continuation
        std::string("a\0b", 3), // embedded NUL
    };
    for (const std::string& utf8 : badUtf8) {
        std::wstring wide = L"unchanged";
        EXPECT_FALSE(WideFromUtf8Strict(utf8, wide)) << testing::PrintToString(utf8);
        EXPECT_EQ(wide, L"unchanged");
    }
}

// The lenient forms never fail: what is not text becomes U+FFFD, one per byte that starts no
// complete shortest-form sequence of a character, and the rest is kept.
TEST(Utf8Test, LenientFormsReplaceWhatIsNotText) {
    const struct {
        std::string utf8;
        std::wstring wide;
    } decoded[] = {
        {"a\xC3", L"a\uFFFD"},           // cut short
        {"\xE3\x83z", L"\uFFFD\uFFFDz"}, // cut short, each byte replaced
        {"\x80x", L"\uFFFDx"},           // stray continuation byte
        {"\xFF\xFE", L"\uFFFD\uFFFD"},   // never valid
        {"\xC3\x28", L"\uFFFD("},        // bad continuation
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
        {"\xE5\xB7\xA5\xFF\xE5\x85\xB7", L"\u5DE5\uFFFD\u5177"},
        // Complete sequences that carry no character: each byte replaced, never a value beyond
        // Unicode or a '/' smuggled in an overlong form.
        {"\xF4\x94\x9E\x8C", L"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"a\xC0\xAF" "b", L"a\uFFFD\uFFFDb"},             // overlong '/'
        {"\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},           // overlong '/'
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
    };
    for (const auto& c : decoded)
        EXPECT_EQ(WideFromUtf8(c.utf8), c.wide) << testing::PrintToString(c.utf8);

    const struct {
        std::wstring wide;
        std::string utf8;
    } encoded[] = {
        {std::wstring(L"a") + wchar_t(0xD800), "a\xEF\xBF\xBD"},
        {std::wstring(L"a") + wchar_t(0x110000), "a\xEF\xBF\xBD"},
        {std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : encoded)
        EXPECT_EQ(Utf8FromWide(c.wide), c.utf8) << testing::PrintToString(c.utf8);
}

} // namespace
} // namespace platform
