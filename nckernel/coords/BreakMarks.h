#pragma once

// Break marks in the program text buffer and the small number formatters of the status texts.

#include <cstddef>
#include <vector>

inline constexpr wchar_t kBreakMark = 0x01;
inline constexpr wchar_t kEndOfBlock = 0x0A;

// Where RestoreBlockSeparators replaced break marks, counted from the buffer's second character.
std::vector<int>& GetBreakMarkPositions();

// Puts the break marks back at the recorded positions; a position that no longer holds the
// end-of-block character (the text was edited since) is left alone.
void RestoreBreakMarks();

// value with "%.4lf"; unless keepZeros, trailing zeros and then a trailing point removed. out holds
// 256 characters.
void FormatNumber4(int keepZeros, double value, wchar_t* out);

// The low-order digits of value (at most width - 2 of them, at least one when width > 2), a "-" in
// front of a negative value, copied into destination (size characters with the terminator).
void FormatIntDigits(long value, wchar_t* destination, size_t size, int width);
