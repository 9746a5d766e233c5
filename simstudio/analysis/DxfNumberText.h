// The application's number texts as the DXF and hole-check windows show them.
#pragma once

#include <string>

// "%.<decimals>lf"; a value that would print as a negative zero prints as 0 (the value is not changed).
std::wstring DxfNumberText(double value, int decimals);
// The number text without the trailing zeros of its fraction, keeping one digit after the point.
std::wstring DxfTrimmedNumberText(double value, int decimals);
// The standard text-to-number conversion: a text that is no number reads as 0.
double DxfReadNumber(const std::wstring& text);
