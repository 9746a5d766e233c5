/*
 * Checks the conversion between wide paths and UTF-8 in both directions. Valid pairs must convert
 * exactly each way, and input that is malformed or holds a NUL must be refused with the output
 * left as it was.
 */
#include "cadbridge/convert/WidePath.h"

#include <gtest/gtest.h>

#include <string>

namespace cadbridge {
namespace {

// The pairs sit at the edges of the one- to four-byte forms as well as inside them. U+00E9, for
// example, splits into the bits 00011 and 101001, which gives C3 A9.
TEST(WidePathTest, RoundTripsEveryPlane) {
  const struct {
    std::wstring wide;
    std::string utf8;
  } cases[] = {
      {L"/tmp/part.step", "/tmp/part.step"},
      {L"/d/\u00e9t\u00e9.igs", "/d/\xC3\xA9t\xC3\xA9.igs"},                     // two-byte forms
      {L"/\u5de5\u5177/\u30ef\u30fc\u30af.stp", "/\xE5\xB7\xA5\xE5\x85\xB7/\xE3\x83\xAF\xE3\x83\xBC\xE3\x82\xAF.stp"},
      {L"/m/\U0001F527.step", "/m/\xF0\x9F\x94\xA7.step"},                         // outside the BMP
      {L"\u007f\u0080\u07ff\u0800\uffff\U00010000\U0010FFFF",
       "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},  // range edges
      {L"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string utf8;
    ASSERT_TRUE(WideToUtf8(c.wide, utf8));
    EXPECT_EQ(utf8, c.utf8);
    std::wstring wide;
    ASSERT_TRUE(Utf8ToWide(c.utf8, wide));
    EXPECT_EQ(wide, c.wide);
  }
}

TEST(WidePathTest, RefusesWhatNamesNoFile) {
  // These values are single wchar_t units, and 0x110000 fits just where wchar_t is wider than 16
  // bits, as on Linux. The NUL case passes its length, because the constructor would otherwise
  // stop at the NUL.
  const std::wstring badWide[] = {
      std::wstring(L"a") + wchar_t(0xD800),       // lone surrogate
      std::wstring(L"a") + wchar_t(0xDFFF),
      std::wstring(L"a") + wchar_t(0x110000),     // beyond Unicode
      std::wstring(L"a\0b", 3),                   // embedded NUL would cut the path short
  };
  for (const std::wstring& wide : badWide) {
    // The preset text shows whether a refused conversion has touched its output.
    std::string utf8 = "unchanged";
    EXPECT_FALSE(WideToUtf8(wide, utf8));
    EXPECT_EQ(utf8, "unchanged");
  }
  // The overlong forms matter because C0 AF carries the bits of 0x2F, a slash that a search for
  // the plain byte would miss.
  const std::string badUtf8[] = {
      "\xC0\xAF",              // overlong '/'
      "\xE0\x80\xAF",          // overlong '/'
      "\xED\xA0\x80",          // encoded surrogate
      "\xF4\x90\x80\x80",      // beyond U+10FFFF
      "\xC3",                  // cut short
      "\xE3\x83",              // cut short
      "\x80",                  // stray continuation byte
      "\xFF",                  // never valid
      "\xC3\x28",              // bad continuation
      std::string("a\0b", 3),  // embedded NUL
  };
  for (const std::string& utf8 : badUtf8) {
    std::wstring wide = L"unchanged";
    EXPECT_FALSE(Utf8ToWide(utf8, wide)) << testing::PrintToString(utf8);
    EXPECT_EQ(wide, L"unchanged");
  }
}

}  // namespace
}  // namespace cadbridge
