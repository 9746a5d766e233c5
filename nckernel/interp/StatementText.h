#pragma once

// Text helpers with which the dialect evaluators read statements out of the block text. A delimiter
// set is a wide string whose terminating NUL counts as a delimiter too, so every copy also stops at
// the end of the text.

#include <cstddef>

// Copies from position up to the first delimiter, each carriage return turned into a blank, and
// terminates the copy (a null position gives an empty text). destination must hold the whole text.
void CopyLineText(wchar_t* destination, const wchar_t* position, const wchar_t* delimiters);

// The same without the carriage-return rule, at most size - 1 characters.
void CopyUntilDelimiterN(wchar_t* destination, size_t size, const wchar_t* position,
                         const wchar_t* delimiters);

// Characters before the first delimiter; 0 for a null position.
size_t SpanUntilDelimiter(const wchar_t* position, const wchar_t* delimiters);

// Copies the word text up to the first delimiter with the comments left out: the machine's comment
// brackets nest, a comment that closes leaves one blank, the line-comment character ends the copy.
// At most 255 characters are examined; destination holds 256.
void CopyUntilDelimiter(wchar_t* destination, const wchar_t* position, const wchar_t* delimiters);
