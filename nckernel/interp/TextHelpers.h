#pragma once

// Text helpers of the kernel: replace-all, the loader's replacement pairs (plain or regular
// expression) and backslash unescaping of machine-file texts.

#include <cstddef>
#include <string>

struct DncWordEntry;

// Replaces every occurrence of pattern, searching on behind each inserted replacement. The count, or 0
// when nothing changed (also when the result and its terminator would not fit capacity characters).
long ReplaceAllInText(wchar_t* text, size_t capacity, const wchar_t* pattern, const wchar_t* replacement);
long ReplaceAllInText(std::wstring& text, const wchar_t* pattern, const wchar_t* replacement);

// The first occurrence of pattern in text, or null.
const wchar_t* FindText(const wchar_t* text, const wchar_t* pattern);

// Replaces every match of the pair's pattern in text (a regular expression when the pair says so,
// with $ references in the replacement). A pattern that does not compile, or a match that exceeds the
// matcher's stack or time limits, leaves the text unchanged and posts a warning. The number of
// replacements made.
long ApplyReplacePair(const DncWordEntry& pair, std::wstring& text, int syntaxFlags);

// True when the pattern compiles as a regular expression.
bool IsValidReplacePattern(const std::wstring& pattern);

// Backslash escapes: \" \0 \\ \n \r \t; any other escaped character keeps its backslash.
void UnescapeText(const wchar_t* source, wchar_t* destination, size_t count);
std::wstring UnescapeText(const std::wstring& source);

// Two paths that name the same file on a case-insensitive system (ICU case folding, unit by unit).
bool SamePathIgnoringCase(const std::wstring& a, const std::wstring& b);
