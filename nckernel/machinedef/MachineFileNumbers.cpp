/*
 * Reads numbers from machine-file text without depending on the locale. ReadMachineReal skips
 * leading white space, refuses infinity and NaN spellings and hands the rest to ReadMachineNumber;
 * ReadMachineInteger works alone. Null or non-numeric text mostly counts as 0 with success, so
 * false chiefly means a value out of range.
 */
#include "nckernel/machinedef/MachineFileNumbers.h"

#include <charconv>
#include <cmath>
#include <cwctype>
#include <limits>
#include <string>

namespace {

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Narrow copy of an ASCII run for std::from_chars.
bool ToDouble(const std::string& text, double& value) {
    if (text.empty() || text == "+" || text == "-" || text == ".") {
        value = 0.0;
        return true;
    }
    const char* first = text.data();
    // std::from_chars accepts a leading minus but no plus.
    if (*first == '+') ++first;
    const auto r = std::from_chars(first, text.data() + text.size(), value);
    // Remnants without a digit, such as "-.", also count as 0.
    if (r.ec == std::errc::invalid_argument) {
        value = 0.0;
        return true;
    }
    return r.ec == std::errc() && std::isfinite(value);
}

} // namespace

// Reads the longest numeric start and ignores what follows: "12.5mm" gives 12.5. Leading blanks
// aren't skipped here.
bool ReadMachineNumber(const wchar_t* text, double& value) {
    value = 0.0;
    if (text == nullptr) return true;
    std::string s;
    const wchar_t* p = text;
    if (*p == L'+' || *p == L'-') s += static_cast<char>(*p++);
    const size_t mantissaStart = s.size();
    while (IsDigit(*p))
        s += static_cast<char>(*p++);
    if (*p == L'.') {
        s += static_cast<char>(*p++);
        while (IsDigit(*p))
            s += static_cast<char>(*p++);
    }
    if (s.size() == mantissaStart) return true;
    // The exponent is taken only if a digit follows, so "3e" reads as 3.
    if ((*p == L'e' || *p == L'E') && (IsDigit(p[1]) || ((p[1] == L'+' || p[1] == L'-') && IsDigit(p[2])))) {
        s += 'e';
        ++p;
        if (*p == L'+' || *p == L'-') s += static_cast<char>(*p++);
        while (IsDigit(*p))
            s += static_cast<char>(*p++);
    }
    return ToDouble(s, value);
}

bool ReadMachineInteger(const wchar_t* text, int32_t& value) {
    value = 0;
    if (text == nullptr) return true;
    const wchar_t* p = text;
    while (*p == L' ' || *p == L'\t')
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
    int64_t v = 0;
    for (; IsDigit(*p); ++p) {
        v = v * 10 + (*p - L'0');
        // Stops before the 64-bit sum can overflow. One above the maximum must pass, since
        // -2147483648 is valid; the check after the sign refuses +2147483648.
        if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
    }
    v = negative ? -v : v;
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool ReadMachineReal(const wchar_t* text, double& value) {
    value = 0.0;
    if (text == nullptr) return true;
    const wchar_t* p = text;
    while (std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    // Infinity and NaN spellings are not machine values.
    if (*p == L'+' || *p == L'-')
        if (p[1] == L'i' || p[1] == L'I' || p[1] == L'n' || p[1] == L'N') return false;
    if (*p == L'i' || *p == L'I' || *p == L'n' || *p == L'N') return false;
    return ReadMachineNumber(p, value);
}
