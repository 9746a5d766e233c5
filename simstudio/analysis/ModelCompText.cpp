#include "simstudio/analysis/ModelCompDialogView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

std::wstring ModelCompNumberText(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    // A tiny negative would print as "-0.000".
    if (value <= 0 && value > -0.5 * std::pow(10.0, -decimals)) value = 0;
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::wstring(text, text + std::strlen(text));
}

std::wstring ModelCompTrimmedText(double value, int decimals) {
    std::wstring text = ModelCompNumberText(value, decimals);
    // Only a fraction loses its zeros: "100" stays a hundred.
    if (text.find(L'.') == std::wstring::npos) return text;
    while (!text.empty() && text.back() == L'0')
        text.pop_back();
    if (!text.empty() && text.back() == L'.') text += L'0';
    return text;
}

namespace {
std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) {
        if (c >= 0x80) break;
        narrow += static_cast<char>(c);
    }
    return narrow;
}
} // namespace

double ModelCompTextToDouble(const std::wstring& text) {
    // strtod honours the process's LC_NUMERIC, which the program keeps at "C".
    const std::string narrow = Narrow(text);
    const double value = std::strtod(narrow.c_str(), nullptr);
    // "nan", "inf" or an overflowing exponent are no value either: they would pass every range
    // check (a NaN compares false) and reach the kernel's bands, areas and placements.
    return std::isfinite(value) ? value : 0.0;
}

long ModelCompTextToLong(const std::wstring& text) {
    const std::string narrow = Narrow(text);
    return std::strtol(narrow.c_str(), nullptr, 10);
}
