// Wide printf-style formatting and small wide-string helpers.
//
// Format strings throughout the system follow the Windows C runtime: in a wide format "%s" takes a
// wide string and "%c" a wide character. ConvertWideFormat rewrites them to "%ls" and "%lc" for the C
// library here; every wide format goes through it, so never pass such a format to swprintf directly.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// The format with every "%s" turned into "%ls", then every "%c" into "%lc" (each search continues
// after the inserted text). Conversions with flags, width or precision are left alone.
std::wstring ConvertWideFormat(const wchar_t* format);

// The format rewritten by the Windows C runtime's rules for wide formats, in full: "%s" and "%c" take
// wide arguments whatever their flags, width or precision ("%ls", "%lc"); "%ws" is wide too; "%hs",
// "%hc", "%S" and "%C" take narrow ones ("%s", "%c"); "%I64" is "%ll", "%I32" nothing, "%I" "%z".
// For texts that must come out as they do on Windows (debug output); the formatters of this header
// use ConvertWideFormat.
std::wstring ConvertWindowsWideFormat(const wchar_t* format);
// The whole text formatted by those rules, however long; empty for a null or bad format.
std::wstring FormatWindowsWide(const wchar_t* format, va_list args);
// The same with the arguments given directly.
std::wstring FormatWindowsWideText(const wchar_t* format, ...);

// Formats into buffer of `size` characters. The number of characters written, or -1: the buffer
// then holds an empty text when the formatted text is longer than `size` or the format is bad, and
// the text cut to size - 1 characters when only the terminator does not fit.
int FormatWideString(wchar_t* buffer, size_t size, const wchar_t* format, ...);
// The step of FormatWideString after the conversion: `format` is already in the C library's form.
int FormatWideStringV(wchar_t* buffer, size_t size, const wchar_t* format, va_list args);
// The number of characters the format produces, without the terminator; -1 for a bad format.
int CountFormattedLength(const wchar_t* format, ...);

// Bounded formatting into `capacity` characters (terminator included). With maxCount -1 a longer
// text is cut and terminated and the result is -1; otherwise at most maxCount characters are
// written, and a text that does not fit the capacity leaves the buffer empty (-1).
int FormatWide(wchar_t* destination, size_t capacity, int maxCount, const wchar_t* format, ...);
int FormatWideV(wchar_t* destination, size_t capacity, int maxCount, const wchar_t* format, va_list args);

// Formats into `count` characters (terminator included): the number written, or -1 with an empty
// buffer when the text does not fit or the format is bad.
long FormatWidePortable(wchar_t* buffer, size_t count, const wchar_t* format, ...);
// The length FormatWidePortable would write; -1 for a null or bad format.
long FormatWidePortableLength(const wchar_t* format, ...);

// The number at the start of the text (locale-free), or 0 when there is none or it is out of range.
double ParseDouble(const wchar_t* text);
// Four digits after the point: fixed for 0 and magnitudes in [1e-4, 1e12), scientific otherwise.
std::wstring FormatDoubleText(double value);

void WideTrimLeft(std::wstring& text);
void WideTrimRight(std::wstring& text);
// Removes trailing characters found in `set`.
void WideTrimRightOf(std::wstring& text, const std::wstring& set);
std::wstring WideLeft(const std::wstring& text, size_t n);
// Up to n characters from start; throws std::out_of_range when start is beyond the end.
std::wstring WideMid(const std::wstring& text, int start, unsigned n);
std::wstring WideMidToEnd(const std::wstring& text, int start);
// Replaces every occurrence, continuing after each replacement; the count. Nothing for an empty find.
int WideReplaceAll(std::wstring& text, const std::wstring& find, const std::wstring& replacement);
int WideReplaceCharBySpace(std::wstring& text, wchar_t c);
// Replaces every `from` by `to` in place; the count.
int ReplaceWideChar(std::wstring& text, wchar_t from, wchar_t to);
int ReplaceWideChar(wchar_t* text, wchar_t from, wchar_t to);
