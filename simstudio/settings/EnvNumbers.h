// Numbers in the settings file read and written the way the Windows program did, where long is 32
// bits: a leading decimal number, saturated to the 32-bit range; colours as unsigned 32-bit values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The leading decimal number of the text (blanks and a sign allowed first), 0 when there is none,
// saturated to the int32 range.
int32_t EnvParseInt(const std::wstring& text);
// A COLORREF: the leading number as unsigned 32-bit ("-1" gives 0xFFFFFFFF), saturated.
uint32_t EnvParseColor(const std::wstring& text);
// The C library's decimal conversion; a result that is not finite gives the default.
double EnvParseDouble(const std::wstring& text, double defaultValue);
// "%ld" of a 32-bit value.
std::wstring EnvFormatInt(int32_t value);
// The text split at ':', empty pieces kept.
std::vector<std::wstring> EnvSplit(const std::wstring& text, wchar_t separator = L':');
// The pieces of the text that are not empty.
std::vector<std::wstring> EnvSplitNonEmpty(const std::wstring& text, wchar_t separator = L':');
