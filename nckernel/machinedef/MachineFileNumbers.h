#pragma once

// The three ways machine-file values are read. Each returns false when the value is not finite or does
// not fit its type; text without a number reads as 0.

#include <cstdint>

// Optional sign, digits, optional fraction and exponent; text after the number is ignored.
bool ReadMachineNumber(const wchar_t* text, double& value);
// The leading decimal integer (blanks and a sign allowed before it).
bool ReadMachineInteger(const wchar_t* text, int32_t& value);
// The item as a C conversion to double reads it (locale-free).
bool ReadMachineReal(const wchar_t* text, double& value);
