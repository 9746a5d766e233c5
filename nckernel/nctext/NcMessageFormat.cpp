/*
 * Formats message texts with printf-like conversions, checking each argument's kind before it is
 * used. FormatNcMessage parses a conversion into a Spec and passes it with the next argument to
 * FormatOne, which lets snprintf do numbers and handles text and characters itself. After the
 * first conversion that does not fit, the remaining ones are copied unchanged. PlainMessageText
 * serves texts without arguments by taking the conversions out.
 */
#include "nckernel/nctext/NcMessageFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Message texts are cut to 255 characters, so a wider field or a longer precision shows nothing
// more; the bound keeps a width taken from an argument from asking the runtime for gigabytes.
constexpr int kMaxField = 300;

// A width or precision of -1 means that none was given.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    bool wide64 = false; // ll, I64
    wchar_t conv = 0;
};

bool IsFlag(wchar_t c) {
    return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0';
}
bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Reads a width or precision: digits, or '*' taking an integer argument (negative sets negative).
bool ReadNumber(const wchar_t*& p, int& out, bool& negative, const NcMessageArg* args, size_t count,
                size_t& next) {
    if (*p == L'*') {
        ++p;
        // This is the only way to fail: a '*' without an integer argument. The '*' is already
        // passed by then, so the caller can go on parsing.
        if (next >= count || args[next].GetKind() != NcMessageArg::Kind::Integer) return false;
        const long long v = args[next++].Int();
        negative = v < 0;
        // The range test comes before the negation, so even the smallest long long is never
        // negated. An argument of -20 gives 20 with negative set.
        out = static_cast<int>(v < -kMaxField || v > kMaxField ? kMaxField : (negative ? -v : v));
        return true;
    }
    int v = 0;
    bool any = false;
    // The bound keeps v at 999999 or less, so it cannot overflow.
    while (IsDigit(*p) && v < 100000) {
        v = v * 10 + (*p++ - L'0');
        any = true;
    }
    // Without digits out keeps the caller's value: -1 for a width, 0 for a precision after a bare
    // point.
    if (any) out = std::min(v, kMaxField);
    return true;
}

// Going through unsigned char keeps bytes from 0x80 up from turning into negative values.
std::wstring Widen(const char* s) {
    std::wstring w;
    for (; *s; ++s)
        w += static_cast<wchar_t>(static_cast<unsigned char>(*s));
    return w;
}

// Fills with spaces only, even under the '0' flag, and never shortens: width 5 turns "ab" into
// three spaces and "ab".
std::wstring Pad(std::wstring s, const Spec& spec) {
    if (spec.width > 0 && static_cast<int>(s.size()) < spec.width) {
        const std::wstring fill(static_cast<size_t>(spec.width) - s.size(), L' ');
        s = spec.flags.find('-') != std::string::npos ? s + fill : fill + s;
    }
    return s;
}

// Rebuilds the conversion from the bounded numbers, for example "%-5.2f". No '*' is left in it, so
// snprintf takes exactly one value.
std::string NarrowSpec(const Spec& spec, const char* length, char conv) {
    // Appended piece by piece: g++ 12 warns (-Wrestrict) on the inlined "." + std::string.
    std::string f = "%";
    f += spec.flags;
    if (spec.width >= 0) f += std::to_string(spec.width);
    if (spec.precision >= 0) {
        f += '.';
        f += std::to_string(spec.precision);
    }
    f += length;
    f += conv;
    return f;
}

// Formats one conversion with its checked argument; false when the argument does not fit.
bool FormatOne(const Spec& spec, const NcMessageArg& arg, std::wstring& out) {
    using Kind = NcMessageArg::Kind;
    const Kind k = arg.GetKind();
    // snprintf cuts a longer result to 511 characters, which a large %f value with a long
    // precision can reach.
    char buf[512];
    switch (spec.conv) {
    case L'd':
    case L'i': {
        if (k != Kind::Integer && k != Kind::Char) return false;
        // Without a 64-bit modifier only the low 32 bits count, as for an int: 4294967297 prints
        // as 1. The value is then passed as long long to match the "ll".
        const long long v = spec.wide64 ? arg.Int() : static_cast<int32_t>(arg.Int());
        std::snprintf(buf, sizeof buf, NarrowSpec(spec, "ll", 'd').c_str(), v);
        out += Widen(buf);
        return true;
    }
    case L'o':
    case L'u':
    case L'x':
    case L'X': {
        if (k != Kind::Integer && k != Kind::Char) return false;
        // Narrowing to 32 bits first makes -1 print as 4294967295 under %u.
        const unsigned long long v =
            spec.wide64 ? static_cast<unsigned long long>(arg.Int()) : static_cast<uint32_t>(arg.Int());
        std::snprintf(buf, sizeof buf, NarrowSpec(spec, "ll", static_cast<char>(spec.conv)).c_str(), v);
        out += Widen(buf);
        return true;
    }
    case L'f':
    case L'F':
    case L'e':
    case L'E':
    case L'g':
    case L'G':
    case L'a':
    case L'A': {
        if (k != Kind::Real && k != Kind::Integer) return false;
        const double v = k == Kind::Real ? arg.Real() : static_cast<double>(arg.Int());
        Spec s = spec;
        if (s.precision > 300) s.precision = 300;
        std::snprintf(buf, sizeof buf, NarrowSpec(s, "", static_cast<char>(spec.conv)).c_str(), v);
        out += Widen(buf);
        return true;
    }
    case L'c':
    case L'C':
        if (k != Kind::Char && k != Kind::Integer) return false;
        out += Pad(std::wstring(1, static_cast<wchar_t>(arg.Int())), spec);
        return true;
    case L's':
    case L'S': {
        if (k != Kind::Text) return false;
        std::wstring s = arg.Text();
        // Precision cuts before the width pads, so "%5.2s" with "abc" gives three spaces and "ab".
        if (spec.precision >= 0 && static_cast<size_t>(spec.precision) < s.size())
            s.resize(static_cast<size_t>(spec.precision));
        out += Pad(s, spec);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// The result for "Tool %d: %s" with the single argument 5 is "Tool 5: %s". A null format gives an
// empty text.
std::wstring FormatNcMessage(const wchar_t* format, const NcMessageArg* args, size_t count) {
    std::wstring out;
    if (format == nullptr) return out;
    size_t next = 0;
    bool broken = false; // after a mismatch the arguments no longer line up: copy the rest as text
    const wchar_t* p = format;
    while (*p) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        // Remembered so that a conversion that fails can be copied exactly as written.
        const wchar_t* specStart = p++;
        if (*p == L'%') {
            out += L'%';
            ++p;
            continue;
        }
        Spec spec;
        // A '*' may use up arguments before the conversion turns out not to fit; this allows going
        // back.
        const size_t argsBefore = next;
        bool ok = true;
        while (IsFlag(*p))
            spec.flags += static_cast<char>(*p++);
        bool leftAligned = false;
        ok = ReadNumber(p, spec.width, leftAligned, args, count, next);
        if (leftAligned) // a negative '*' width means left alignment
            spec.flags += '-';
        if (ok && *p == L'.') {
            ++p;
            // A point without digits means precision 0, not a missing precision.
            spec.precision = 0;
            bool none = false;
            ok = ReadNumber(p, spec.precision, none, args, count, next);
            if (none) // a negative '*' precision means none
                spec.precision = -1;
        }
        // Length modifiers of the Windows runtime.
        if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
            spec.wide64 = true;
            p += 3;
        } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
            p += 3;
        } else if (p[0] == L'l' && p[1] == L'l') {
            spec.wide64 = true;
            p += 2;
        } else if (*p == L'h' || *p == L'l' || *p == L'L' || *p == L'w' || *p == L'I' || *p == L'z' ||
                   *p == L'j' || *p == L't') {
            // A single 'l' stays at 32 bits, the size of long on Windows, while these four select
            // 64 bits.
            if (*p == L'z' || *p == L'j' || *p == L't' || *p == L'I') spec.wide64 = true;
            ++p;
            if (*p == L'h') ++p;
        }
        spec.conv = *p;
        // At the end of the format p must stay on the terminator. A lone '%' there fits no
        // conversion and stays as text.
        if (spec.conv != 0) ++p;
        if (!broken && ok && next < count && FormatOne(spec, args[next], out)) {
            ++next;
            continue;
        }
        // No fitting argument: this and every later conversion stay as text.
        next = argsBefore;
        broken = true;
        out.append(specStart, p);
    }
    return out;
}

// Turns "Tool %d broken" into "Tool broken" and "Axis: %s" into "Axis".
std::wstring PlainMessageText(const wchar_t* format) {
    std::wstring out;
    if (format == nullptr) return out;
    bool dropped = false;
    for (const wchar_t* p = format; *p;) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        ++p;
        if (*p == L'%') {
            out += L'%';
            ++p;
            continue;
        }
        // Flags, width, precision and length modifiers, then the conversion character.
        while (*p && (IsFlag(*p) || IsDigit(*p) || *p == L'*' || *p == L'.' || *p == L'h' || *p == L'l' ||
                      *p == L'L' || *p == L'w' || *p == L'I' || *p == L'z' || *p == L'j' || *p == L't'))
            ++p;
        if (*p) ++p;
        // "Tool %d broken" keeps one space between its words.
        if (*p == L' ' && !out.empty() && out.back() == L' ') ++p;
        dropped = true;
    }
    // Trailing spaces and colons are trimmed only when a conversion was removed, so a text without
    // any keeps its own ending. If nothing else is left, the result is empty.
    if (dropped) {
        const size_t end = out.find_last_not_of(L" :");
        out.resize(end == std::wstring::npos ? 0 : end + 1);
    }
    return out;
}
