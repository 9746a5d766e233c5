/*
 * Prints Windows-style wide formats through the C library in two stages: the format text is first
 * rewritten specifier by specifier, then handed with the arguments to vswprintf. The rewrite
 * touches only length modifiers and the string and character conversions; plain text, flags, width
 * and precision pass through. The printing stage retries with a growing buffer until the text
 * fits.
 */
#include "cutsolid/geometry/wideformat.h"

#include <cwchar>
#include <vector>

namespace cutsolid {

namespace {

bool IsFlag(wchar_t c) { return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0'; }
bool IsDigitOrStar(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'*'; }

} // namespace

std::wstring TranslateWindowsFormat(const wchar_t* format)
{
    std::wstring out;
    if (!format) return out;
    const wchar_t* p = format;
    while (*p) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        out += *p++;
        // Both signs of "%%" are consumed together, or the second would be taken as the start of a
        // new specifier.
        if (*p == L'%') {
            out += *p++;
            continue;
        }
        while (IsFlag(*p)) out += *p++;
        while (IsDigitOrStar(*p)) out += *p++;
        if (*p == L'.') {
            out += *p++;
            while (IsDigitOrStar(*p)) out += *p++;
        }
        // Length: 'h' narrow, 'l'/'w' wide, none: wide for s/c (Windows wide-function rules).
        enum { kNone, kNarrow, kWide } width = kNone;
        // Collected apart from the output because string and character conversions drop it and
        // write their own prefix. The loop takes one modifier per round, so "ll" needs two.
        std::wstring length;
        for (;;) {
            if (*p == L'h' && (p[1] == L's' || p[1] == L'c' || p[1] == L'S' || p[1] == L'C')) {
                width = kNarrow;
                ++p;
            } else if ((*p == L'l' || *p == L'w') &&
                       (p[1] == L's' || p[1] == L'c' || p[1] == L'S' || p[1] == L'C')) {
                width = kWide;
                ++p;
            } else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
                length += L"ll";
                p += 3;
            } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
                // Dropped without a replacement, since a plain int already has 32 bits here:
                // "%I32d" becomes "%d", while "%I64d" becomes "%lld" and "%Id" becomes "%zd".
                p += 3;
            } else if (*p == L'I') {
                length += L'z';
                ++p;
            } else if (*p == L'h' || *p == L'l' || *p == L'L' || *p == L'z' || *p == L'j' || *p == L't') {
                length += *p++;
            } else {
                break;
            }
        }
        const wchar_t conv = *p;
        if (conv == L's' || conv == L'c' || conv == L'S' || conv == L'C') {
            const bool upper = conv == L'S' || conv == L'C';
            // An explicit modifier wins over the letter's case: "%s" gives "%ls", "%S" and "%hs"
            // give "%s", "%lS" gives "%ls".
            const bool wide = width == kWide || (width == kNone && !upper);
            if (wide) out += L'l';
            out += (conv == L's' || conv == L'S') ? L's' : L'c';
            ++p;
            continue;
        }
        out += length;
        // A format that ends inside a specifier has conv zero; p then stays on the terminator and
        // the outer loop ends.
        if (conv) out += *p++;
    }
    return out;
}

std::wstring FormatWindowsWide(const wchar_t* format, va_list args)
{
    const std::wstring fmt = TranslateWindowsFormat(format);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        // vswprintf uses up the list it is given, so each try needs a fresh copy of args.
        va_copy(copy, args);
        const int n = std::vswprintf(buffer.data(), buffer.size(), fmt.c_str(), copy);
        va_end(copy);
        if (n >= 0 && size_t(n) < buffer.size()) return std::wstring(buffer.data(), size_t(n));
        // vswprintf reports a short buffer and an unprintable argument alike, by a negative result
        // and no needed size. Doubling handles the first; this limit of 16,777,216 characters ends
        // the loop for the second.
        if (buffer.size() >= (size_t(1) << 24)) return std::wstring(); // not a formattable text
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace cutsolid
