#include "simstudio/settings/EnvNumbers.h"

#include <clocale>
#include <cmath>
#include <cwchar>
#include <locale.h>
#include <limits>

namespace {

// wcstoll saturates at the 64-bit range; the callers narrow to what the 32-bit conversion gives.
long long LeadingNumber(const std::wstring& text) {
    return std::wcstoll(text.c_str(), nullptr, 10);
}

} // namespace

int32_t EnvParseInt(const std::wstring& text) {
    const long long value = LeadingNumber(text);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

uint32_t EnvParseColor(const std::wstring& text) {
    // wcstoul: a leading minus negates the magnitude modulo 2^32; a magnitude beyond 32 bits gives
    // ULONG_MAX of the 32-bit type.
    const wchar_t* p = text.c_str();
    while (*p == L' ' || *p == L'\t' || *p == L'\n' || *p == L'\r' || *p == L'\f' || *p == L'\v')
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
    if (*p < L'0' || *p > L'9') return 0;
    unsigned long long magnitude = 0;
    bool overflow = false;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        magnitude = magnitude * 10 + static_cast<unsigned>(*p - L'0');
        if (magnitude > 0xFFFFFFFFull) overflow = true, magnitude = 0x100000000ull;
    }
    if (overflow) return 0xFFFFFFFFu;
    const uint32_t value = static_cast<uint32_t>(magnitude);
    return negative ? static_cast<uint32_t>(0u - value) : value;
}

double EnvParseDouble(const std::wstring& text, double defaultValue) {
    // The C library's conversion, independent of the process locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const double value = wcstod_l(text.c_str(), nullptr, cLocale);
    return std::isfinite(value) ? value : defaultValue;
}

std::wstring EnvFormatInt(int32_t value) {
    return std::to_wstring(value);
}

std::vector<std::wstring> EnvSplit(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    return pieces;
}

std::vector<std::wstring> EnvSplitNonEmpty(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> pieces;
    for (auto& piece : EnvSplit(text, separator))
        if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}
