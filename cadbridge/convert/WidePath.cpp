/*
 * Converts paths between UTF-32 wide strings and UTF-8, one code point at a time. Both directions
 * apply IsScalarValue to each code point, so they accept the same set of characters. Each builds
 * its result in a local string and moves it out at the end, leaving the caller's string untouched
 * on failure.
 */
#include "cadbridge/convert/WidePath.h"

#include <cstdint>

namespace cadbridge {
namespace {

// U+0000 is refused too: a path with an embedded NUL would name another file once it reaches the OS.
bool IsScalarValue(std::uint32_t cp) { return cp != 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

}  // namespace

bool WideToUtf8(std::wstring_view wide, std::string& utf8) {
  std::string out;
  out.reserve(wide.size());
  for (wchar_t wc : wide) {
    const auto cp = static_cast<std::uint32_t>(wc);
    if (!IsScalarValue(cp)) return false;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // U+20AC splits into 4, 6 and 6 bits and gives E2 82 AC.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  utf8 = std::move(out);
  return true;
}

bool Utf8ToWide(std::string_view utf8, std::wstring& wide) {
  std::wstring out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length;
    std::uint32_t cp;
    if (lead < 0x80) {
      length = 1;
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      cp = lead & 0x07;
    } else {
      // A stray continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
      return false;
    }
    // Checked before the trail bytes are read, so a sequence cut off at the end does not index
    // past the text.
    if (i + length > utf8.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto trail = static_cast<unsigned char>(utf8[i + k]);
      if ((trail & 0xC0) != 0x80) return false;
      // Each trail byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (trail & 0x3F);
    }
    // The shortest form only: an overlong encoding could smuggle a '/' or NUL past a check.
    static constexpr std::uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMinimum is indexed by sequence length. C0 AF decodes to 0x2F, below the two-byte minimum
    // 0x80, and is refused; ED A0 80 passes the minimum but is the surrogate U+D800.
    if (cp < kMinimum[length] || !IsScalarValue(cp)) return false;
    out += static_cast<wchar_t>(cp);
    i += length;
  }
  wide = std::move(out);
  return true;
}

}  // namespace cadbridge
