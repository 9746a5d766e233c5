#include "common/QxCharConverter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Code page 932 keeps every byte 0x00-0x7F as the same code point, controls and DEL included
// (0x1A is the end-of-text marker, 0x7F is DEL): each conversion path must agree.
TEST(QxCharConverter, CodePage932MapsEveryAsciiByteToItself) {
    CQxCharConverter cp932(932);
    ASSERT_TRUE(cp932.HasHandle());
    std::string allBytes;
    std::wstring allChars;
    for (int b = 0x00; b <= 0x7F; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::wstring ch(1, static_cast<wchar_t>(b));
        allBytes += byte;
        allChars += ch;
        EXPECT_EQ(cp932.ToWideN(byte.data(), 1), ch) << "byte " << b;
        wchar_t out[2] = {};
        ASSERT_EQ(cp932.ToWideNInto(byte.data(), 1, out, 2, true), 1u) << "byte " << b;
        EXPECT_EQ(out[0], static_cast<wchar_t>(b)) << "byte " << b;
        if (b == 0) continue; // the zero-terminated forms stop at it
        EXPECT_EQ(cp932.ToWide(byte), ch) << "byte " << b;
        EXPECT_EQ(cp932.FromWide(ch), byte) << "char " << b;
    }
    EXPECT_EQ(cp932.ToWideN(allBytes.data(), static_cast<int>(allBytes.size())), allChars);
    EXPECT_EQ(cp932.FromWide(allChars.substr(1)), allBytes.substr(1));
}

TEST(QxCharConverter, CodePage932ControlsNextToDoubleByteCharacters) {
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring text;
    };
    const std::vector<Case> cases = {
        {"end-of-text after a kanji", "\x8D\x48\x1A", L"\u5DE5\x1A"},
        {"DEL between kanji", "\x8D\x48\x7F\x8B\xEF", L"\u5DE5\x7F\u5177"},
        {"file separator before a kanji", "\x1C\x8C\xF0", L"\x1C\u4EA4"},
        {"all three around katakana", "\x1A\xB1\x1C\xB1\x7F", L"\x1A\uFF71\x1C\uFF71\x7F"},
        {"escape and unit separator", "\x1B\x1F\x8A\xB7", L"\x1B\x1F\u63DB"},
    };
    CQxCharConverter cp932(932);
    for (const auto& c : cases) {
        EXPECT_EQ(cp932.ToWide(c.bytes), c.text) << c.what;
        EXPECT_EQ(cp932.ToWideN(c.bytes.data(), static_cast<int>(c.bytes.size())), c.text) << c.what;
        EXPECT_EQ(cp932.FromWide(c.text), c.bytes) << c.what;
    }
    // A control byte right after a lead byte is no trail byte: the lead is substituted and the
    // control keeps its own code point.
    const std::wstring cut = cp932.ToWide("\x81\x7F");
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1], L'\x7F');
}

// A byte that does not decode must never read as U+001A: written back, that is 0x1A, the text
// file's end-of-text marker, and the next read would stop there.
TEST(QxCharConverter, UndecodableBytesReadAsReplacementAndWriteBackAsNoEndOfText) {
    CQxCharConverter cp932(932);
    const struct {
        const char* what;
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"lead byte before a blank", "0\xE3 0", L"0\uFFFD 0"},
        {"lead byte at the end", "A\xE3", L"A\uFFFD"},
        {"unassigned single byte", "\xA0", L"\uFFFD"},
        {"lead byte before a control", "\x81\x1A", L"\uFFFD\x1A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp932.ToWide(c.bytes), c.text) << c.what;
        EXPECT_EQ(cp932.ToWideN(c.bytes.data(), static_cast<int>(c.bytes.size())), c.text) << c.what;
        wchar_t out[16] = {};
        const size_t n = cp932.ToWideNInto(c.bytes.data(), static_cast<int>(c.bytes.size()), out, 16, true);
        EXPECT_EQ(std::wstring(out, n), c.text) << c.what;
        const std::string written = cp932.FromWide(c.text.substr(0, c.text.find(L'\x1A')));
        EXPECT_EQ(written.find('\x1A'), std::string::npos) << c.what;
    }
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

// Wide text here holds code points, but text handed on from 16-bit sources keeps a character
// outside the basic plane as two surrogate units. A stray surrogate or a value beyond Unicode is one
// unconvertible character: it takes the code page's substitute, and the rest of the text is kept
// (an empty result dropped the whole line, line end included, from a written file).
TEST(QxCharConverter, SurrogatesAndOutOfRangeValuesKeepTheRestOfTheText) {
    const std::wstring high(1, static_cast<wchar_t>(0xD83D));
    const std::wstring low(1, static_cast<wchar_t>(0xDE00));
    const std::wstring beyond(1, static_cast<wchar_t>(0x110000));
    const std::wstring negative(1, static_cast<wchar_t>(-5));
    const struct {
        const char* what;
        int codePage;
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {"pair as two units, UTF-8", 65001, L"A" + high + low + L"B\n", "A\xF0\x9F\x98\x80" "B\n"},
        {"lone high surrogate, UTF-8", 65001, L"A" + high + L"B\n", "A\xEF\xBF\xBD" "B\n"},
        {"lone low surrogate, UTF-8", 65001, L"A" + low + L"B", "A\xEF\xBF\xBD" "B"},
        {"reversed pair, UTF-8", 65001, L"A" + low + high + L"B", "A\xEF\xBF\xBD\xEF\xBF\xBD" "B"},
        {"high surrogate at the end, UTF-8", 65001, L"AB" + high, "AB\xEF\xBF\xBD"},
        {"beyond U+10FFFF, UTF-8", 65001, L"A" + beyond + L"B", "A\xEF\xBF\xBD" "B"},
        {"negative value, UTF-8", 65001, L"A" + negative + L"B", "A\xEF\xBF\xBD" "B"},
        {"lone surrogate, 932", 932, L"G01" + high + L"X1.\n", "G01\xFC\xFCX1.\n"},
        {"pair as two units, 932", 932, L"G01" + high + low + L"X1.", "G01\xFC\xFCX1."},
        {"beyond U+10FFFF, 932", 932, L"(" + beyond + L"\u5DE5)", "(\xFC\xFC\x8D\x48)"},
    };
    for (const auto& c : cases) {
        CQxCharConverter converter(c.codePage);
        EXPECT_EQ(converter.FromWide(c.text), c.bytes) << c.what;
    }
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
