/*
 * Converts between numbers and edit text with a fixed number of decimals, limited to 0 to 15.
 */
#include "simstudio/analysis/DxfNumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

std::wstring DxfNumberText(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    // -0.5e-d < v <= 0 rounds to a zero that printf would sign.
    if (value <= 0 && value > -0.5 * std::pow(10.0, -decimals)) value = 0;
    // The largest double needs 309 digits, which with sign, point and 15 decimals still fits.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::wstring out;
    for (const char* p = text; *p != 0; ++p)
        out += static_cast<wchar_t>(*p);
    return out;
}

std::wstring DxfTrimmedNumberText(double value, int decimals) {
    std::wstring text = DxfNumberText(value, decimals);
    if (text.find(L'.') == std::wstring::npos) return text;
    // "2.500" becomes "2.5"; "3.000" shrinks to "3." and then regains one zero.
    while (!text.empty() && text.back() == L'0')
        text.pop_back();
    if (!text.empty() && text.back() == L'.') text += L'0';
    return text;
}

double DxfReadNumber(const std::wstring& text) {
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    const double v = std::wcstod(begin, &end);
    // Empty text, infinity and NaN read as 0; trailing characters are ignored, so "12abc" gives
    // 12.
    if (end == begin || !std::isfinite(v)) return 0.0;
    return v;
}
