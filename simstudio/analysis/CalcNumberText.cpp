/*
 * Formats numbers with a fixed count of decimals and reads them back from typed text, giving 0 for
 * unusable input.
 */
#include "simstudio/analysis/CalcNumberText.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

std::wstring CalcFormatNumber(double value, int decimals, bool trim) {
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    // With 4 decimals the limit is -0.00005, so -0.00004 shows as 0.0000 and not -0.0000.
    if (value <= 0.0 && value > -0.5 * std::pow(10.0, -decimals)) value = 0.0;
    // The largest double has 309 digits before the point; sign, point and 15 decimals still fit.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::wstring out(text, text + std::char_traits<char>::length(text));
    if (trim && out.find(L'.') != std::wstring::npos) {
        while (!out.empty() && out.back() == L'0')
            out.pop_back();
        if (!out.empty() && out.back() == L'.') out.push_back(L'0');
    }
    return out;
}

double CalcReadNumber(const std::wstring& text) {
    // The process keeps LC_NUMERIC at "C", so wcstod reads '.' as the point, as the typed text has it.
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value)) return 0.0;
    return value;
}
