/*
 * Builds printf-style text in a std::wstring first and copies it to the caller's buffer
 * afterwards, so fitting and cutting are decided on a known length. Formats pass through
 * ConvertWideFormat or ConvertWindowsWideFormat and then FormatToString; FormatWideStringV
 * converts nothing because its caller has done so. When a text is too long, the buffer functions
 * differ in whether they leave it cut or empty. The rest converts doubles independently of the
 * process locale and edits wide strings, and ConvertWideFormat itself relies on WideReplaceAll.
 */
#include "common/QxFormat.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <stdexcept>
#include <vector>

namespace {

// Formats with the C library's wide printf into `out`; the length, or -1 for a format error.
// Short texts are made on the stack; longer ones are measured through a memory stream, which tells a
// format error from a text that is merely long.
int FormatToString(const wchar_t* format, va_list args, std::wstring& out) {
    // vswprintf gives a negative result both for a text that does not fit and for a bad format, so
    // a negative length decides nothing yet and leads to the stream below.
    wchar_t small[512];
    va_list copy;
    // A va_list is used up by the call that reads it; the copy keeps args at the first argument
    // for the second pass.
    va_copy(copy, args);
    int length = std::vswprintf(small, sizeof small / sizeof small[0], format, copy);
    va_end(copy);
    if (length >= 0) {
        out.assign(small, static_cast<size_t>(length));
        return length;
    }
    wchar_t* stream = nullptr;
    size_t streamSize = 0;
    FILE* memory = open_wmemstream(&stream, &streamSize);
    if (!memory) return -1;
    va_copy(copy, args);
    length = std::vfwprintf(memory, format, copy);
    va_end(copy);
    // The stream's pointer and contents are final after the close, so the text is read after it.
    // The buffer is freed even when formatting failed.
    std::fclose(memory);
    if (length >= 0) out.assign(stream, static_cast<size_t>(length));
    std::free(stream);
    return length < 0 ? -1 : length;
}

// Formats a format in this system's form (converted by ConvertWideFormat first) into `out`; the
// length, or -1 for a format error.
int FormatConverted(const wchar_t* format, va_list args, std::wstring& out) {
    const std::wstring converted = ConvertWideFormat(format);
    return FormatToString(converted.c_str(), args, out);
}

// The length of that text alone.
int ConvertedLength(const wchar_t* format, va_list args) {
    std::wstring text;
    return FormatConverted(format, args, text);
}

// The destination needs room for count + 1 characters and text must hold at least count; the
// callers check both.
void CopyCut(wchar_t* destination, const std::wstring& text, size_t count) {
    std::wmemcpy(destination, text.data(), count);
    destination[count] = L'\0';
}

locale_t CLocale() {
    // Made on the first call and kept for the life of the process, so ParseDouble reads '.' as the
    // decimal point whatever locale is set.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

std::wstring ConvertWideFormat(const wchar_t* format) {
    std::wstring converted = format ? format : L"";
    // The inserted "%ls" holds no "%s", so a format converted before passes through unchanged.
    // "%5s" does not match and stays.
    WideReplaceAll(converted, L"%s", L"%ls");
    WideReplaceAll(converted, L"%c", L"%lc");
    return converted;
}

namespace {

bool IsFlag(wchar_t c) {
    return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0';
}

bool IsDigitOrStar(wchar_t c) {
    return (c >= L'0' && c <= L'9') || c == L'*';
}

bool IsTextConversion(wchar_t c) {
    return c == L's' || c == L'c' || c == L'S' || c == L'C';
}

} // namespace

// Walks each conversion in printf's order: flags, width, precision, length, letter. "%-10hs"
// copies "%-10", drops the 'h' and ends as "%-10s"; "%08I64X" becomes "%08llX".
std::wstring ConvertWindowsWideFormat(const wchar_t* format) {
    std::wstring out;
    if (!format) return out;
    const wchar_t* p = format;
    while (*p) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == L'%') {
            out += *p++;
            continue;
        }
        while (IsFlag(*p))
            out += *p++;
        while (IsDigitOrStar(*p))
            out += *p++;
        if (*p == L'.') {
            out += *p++;
            while (IsDigitOrStar(*p))
                out += *p++;
        }
        // Length: 'h' narrow, 'l'/'w' wide, none: wide for s/c (the wide-function rules).
        enum { kNone, kNarrow, kWide } width = kNone;
        // Held back until the letter is known: text conversions write their own 'l' or nothing,
        // the others get this prefix.
        std::wstring length;
        for (;;) {
            if (*p == L'h' && IsTextConversion(p[1])) {
                width = kNarrow;
                ++p;
            } else if ((*p == L'l' || *p == L'w') && IsTextConversion(p[1])) {
                width = kWide;
                ++p;
            } else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
                // Tested before the lone 'I', which would turn "%I64d" into "%z64d". The
                // comparisons stop at the first mismatch and so do not pass the terminator.
                length += L"ll";
                p += 3;
            } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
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
        const wchar_t conversion = *p;
        if (IsTextConversion(conversion)) {
            const bool upper = conversion == L'S' || conversion == L'C';
            // An explicit prefix wins over the letter's case: "%s" and "%lS" come out as "%ls",
            // "%S" and "%hs" as "%s".
            const bool wide = width == kWide || (width == kNone && !upper);
            if (wide) out += L'l';
            out += (conversion == L's' || conversion == L'S') ? L's' : L'c';
            ++p;
            continue;
        }
        out += length;
        // A format that ends inside a conversion, such as "%5", has its terminator here; not
        // stepping over it lets the outer loop end.
        if (conversion) out += *p++;
    }
    return out;
}

std::wstring FormatWindowsWide(const wchar_t* format, va_list args) {
    if (!format) return {};
    const std::wstring converted = ConvertWindowsWideFormat(format);
    std::wstring text;
    if (FormatToString(converted.c_str(), args, text) < 0) return {};
    return text;
}

// With size 4, "abc" is stored and gives 3; "abcd" leaves "abc" and gives -1; "abcde" leaves an
// empty text and gives -1.
int FormatWideStringV(wchar_t* buffer, size_t size, const wchar_t* format, va_list args) {
    if (!buffer || !format) return -1;
    std::wstring text;
    int length = FormatToString(format, args, text);
    if (length < 0 || static_cast<size_t>(length) > size) {
        if (size > 0) buffer[0] = L'\0';
        return -1;
    }
    if (static_cast<size_t>(length) == size) {
        if (size > 0) CopyCut(buffer, text, size - 1);
        return -1;
    }
    CopyCut(buffer, text, text.size());
    return length;
}

int FormatWideString(wchar_t* buffer, size_t size, const wchar_t* format, ...) {
    // Checked before the conversion, which would turn a null format into an empty one and so into
    // a success.
    if (!buffer || !format) return -1;
    const std::wstring converted = ConvertWideFormat(format);
    va_list args;
    va_start(args, format);
    int result = FormatWideStringV(buffer, size, converted.c_str(), args);
    va_end(args);
    return result;
}

int CountFormattedLength(const wchar_t* format, ...) {
    if (!format) return -1;
    va_list args;
    va_start(args, format);
    const int length = ConvertedLength(format, args);
    va_end(args);
    return length;
}

// With capacity 4 and the text "abcdef", maxCount -1 leaves "abc", maxCount 2 leaves "ab" and
// maxCount 10 leaves an empty text, all with -1; "abc" with maxCount -1 fits and gives 3.
int FormatWideV(wchar_t* destination, size_t capacity, int maxCount, const wchar_t* format, va_list args) {
    if (!destination || !format || capacity == 0) return -1;
    std::wstring text;
    const int length = FormatConverted(format, args, text);
    if (length < 0) {
        destination[0] = L'\0';
        return -1;
    }
    const size_t n = static_cast<size_t>(length);
    // Below capacity, not equal to it, because the terminator may go to index maxCount.
    if (maxCount == -1 || (maxCount >= 0 && static_cast<size_t>(maxCount) < capacity)) {
        const size_t limit = maxCount == -1 ? capacity - 1 : static_cast<size_t>(maxCount);
        if (n <= limit) {
            CopyCut(destination, text, n);
            return length;
        }
        CopyCut(destination, text, limit);
        return -1;
    }
    if (n < capacity) {
        CopyCut(destination, text, n);
        return length;
    }
    destination[0] = L'\0';
    return -1;
}

int FormatWide(wchar_t* destination, size_t capacity, int maxCount, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int result = FormatWideV(destination, capacity, maxCount, format, args);
    va_end(args);
    return result;
}

long FormatWidePortable(wchar_t* buffer, size_t count, const wchar_t* format, ...) {
    if (!buffer || !format) return -1;
    std::wstring text;
    va_list args;
    va_start(args, format);
    const int length = FormatConverted(format, args, text);
    va_end(args);
    // The + 1 is the terminator: count 4 takes three characters. Unlike in FormatWideString, a
    // text one character too long is not cut but dropped.
    if (length < 0 || static_cast<size_t>(length) + 1 > count) {
        if (count > 0) buffer[0] = L'\0';
        return -1;
    }
    CopyCut(buffer, text, text.size());
    return length;
}

long FormatWidePortableLength(const wchar_t* format, ...) {
    if (!format) return -1;
    va_list args;
    va_start(args, format);
    const int length = ConvertedLength(format, args);
    va_end(args);
    return length;
}

double ParseDouble(const wchar_t* text) {
    if (!text) return 0.0;
    wchar_t* end = nullptr;
    // Cleared first because a successful wcstod_l does not reset errno. Text after the number is
    // ignored, so "12abc" gives 12.
    errno = 0;
    double value = wcstod_l(text, &end, CLocale());
    if (end == text || errno == ERANGE) return 0.0;
    return value;
}

std::wstring FormatDoubleText(double value) {
    const double magnitude = value < 0 ? -value : value;
    // 0.5 gives "0.5000" and 1234567890123 gives "1.2346e+12". The upper bound also keeps the
    // fixed form well within the 64 characters.
    const bool fixed = value == 0.0 || (magnitude >= 1e-4 && magnitude < 1e12);
    char narrow[64];
    auto result = std::to_chars(narrow, narrow + sizeof narrow, value,
                                fixed ? std::chars_format::fixed : std::chars_format::scientific, 4);
    return std::wstring(narrow, result.ptr);
}

void WideTrimLeft(std::wstring& text) {
    // In a text of blanks alone the search gives npos, and erasing that many characters empties
    // it.
    text.erase(0, text.find_first_not_of(L" \t"));
}

void WideTrimRight(std::wstring& text) {
    WideTrimRightOf(text, L" \t");
}

void WideTrimRightOf(std::wstring& text, const std::wstring& set) {
    const size_t last = text.find_last_not_of(set);
    text.erase(last == std::wstring::npos ? 0 : last + 1);
}

std::wstring WideLeft(const std::wstring& text, size_t n) {
    return text.substr(0, n);
}

std::wstring WideMid(const std::wstring& text, int start, unsigned n) {
    // Rejected before the cast, which would turn -1 into a huge index. A start equal to the length
    // gives an empty text.
    if (start < 0) throw std::out_of_range("WideMid: negative start");
    return text.substr(static_cast<size_t>(start), n);
}

std::wstring WideMidToEnd(const std::wstring& text, int start) {
    if (start < 0) throw std::out_of_range("WideMidToEnd: negative start");
    return text.substr(static_cast<size_t>(start));
}

int WideReplaceAll(std::wstring& text, const std::wstring& find, const std::wstring& replacement) {
    if (find.empty()) return 0;
    // Built into a new string: replacing in place shifts the rest of the text each time, which for
    // a long text of many matches (an XML value read from a file) took quadratic time.
    size_t at = text.find(find);
    if (at == std::wstring::npos) return 0;
    int count = 0;
    std::wstring out;
    out.reserve(text.size());
    size_t from = 0;
    // The search resumes behind the match in the old text, so replacing "&" by "&amp;" does not
    // meet its own output.
    for (; at != std::wstring::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out += replacement;
        from = at + find.size();
        ++count;
    }
    out.append(text, from, std::wstring::npos);
    text = std::move(out);
    return count;
}

int WideReplaceCharBySpace(std::wstring& text, wchar_t c) {
    return ReplaceWideChar(text, c, L' ');
}

int ReplaceWideChar(std::wstring& text, wchar_t from, wchar_t to) {
    int count = 0;
    for (wchar_t& ch : text) {
        if (ch == from) {
            ch = to;
            ++count;
        }
    }
    return count;
}

int ReplaceWideChar(wchar_t* text, wchar_t from, wchar_t to) {
    if (!text || from == L'\0') return 0;
    int count = 0;
    for (; *text; ++text) {
        if (*text == from) {
            *text = to;
            ++count;
        }
    }
    return count;
}

std::wstring FormatWindowsWideText(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring text = FormatWindowsWide(format, args);
    va_end(args);
    return text;
}
