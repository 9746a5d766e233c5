// Numbers as the calculators and coordinate dialogs show and read them: the application's fixed
// format with its decimals (no negative zero), and the leading number of a typed text.
#pragma once

#include <string>

// "%.<decimals>lf" of the value; a value that would round to zero from below shows as 0. With
// `trim`, trailing zeros after the point go, but one digit stays after it.
std::wstring CalcFormatNumber(double value, int decimals = 4, bool trim = false);

// The number at the start of the text (blanks before it allowed), 0 when it starts with none.
double CalcReadNumber(const std::wstring& text);
