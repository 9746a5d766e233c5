// UTF-16, the form of the wide text slots in records and files shared with 16-bit code, to and
// from wide text (wchar_t holds UTF-32 code points here).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Stores the text up to its first zero in slot[0, capacity) as UTF-16 and terminates it; the number
// of units stored, the terminator not counted. A character beyond U+FFFF takes a surrogate pair; a
// pair that does not fit before the terminator is dropped whole, and the text ends there, so the
// slot never holds half a character. A surrogate the text holds on its own (a file-name byte escape,
// half a pair from a 16-bit source) is stored as that unit; a value beyond U+10FFFF as U+FFFD.
// Nothing is stored for a null slot or a capacity of zero.
std::size_t PutUtf16(char16_t* slot, std::size_t capacity, std::wstring_view text);
template <std::size_t N> std::size_t PutUtf16(char16_t (&slot)[N], std::wstring_view text) {
    return PutUtf16(slot, N, text);
}

// The units of slot[0, capacity) up to the first zero as wide text: a surrogate pair becomes its one
// character, a surrogate outside a pair stays as it is, but a lead unit in the last place of an
// unterminated slot is half a pair cut by the bound and is dropped. Empty for a null slot.
std::wstring GetUtf16(const char16_t* slot, std::size_t capacity);
template <std::size_t N> std::wstring GetUtf16(const char16_t (&slot)[N]) {
    return GetUtf16(slot, N);
}

// The number of UTF-16 units of the whole text (a character beyond U+FFFF takes two): what a bound
// on a slot, counted in units as the 16-bit program counts it, must be checked against.
std::size_t Utf16Length(std::wstring_view text);

// Whole-string forms of the same mapping (zero characters are kept).
std::u16string Utf16FromWide(std::wstring_view text);
std::wstring WideFromUtf16(std::u16string_view units);

} // namespace platform
