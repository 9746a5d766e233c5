/*
 * Converts between wide text and UTF-16 units in both directions. Everything that writes or counts
 * units goes through EncodeAt, which takes one character at a time and reports how many wide
 * characters it used up, so the callers' loops advance by that amount. Everything that reads units
 * goes through Decode, which joins surrogate pairs. The slot forms add a bound and a zero
 * terminator; the whole-string forms have neither.
 */
#include "platform/Utf16.h"

#include <cstdint>

namespace platform {

namespace {

bool IsLead(std::uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsTrail(std::uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The units of the character that starts at text[at]: 1 or 2, and how many wide characters it
// takes (2 for a pair already split into two wide characters).
std::size_t EncodeAt(std::wstring_view text, std::size_t at, char16_t units[2], std::size_t& consumed) {
    const auto c = static_cast<std::uint32_t>(text[at]);
    consumed = 1;
    // A pair split over two wide characters is taken as one step, so PutUtf16 keeps or drops both
    // halves together. The test of at + 1 keeps a lead at the end of the text from reading past
    // it.
    if (IsLead(c) && at + 1 < text.size() && IsTrail(static_cast<std::uint32_t>(text[at + 1]))) {
        units[0] = static_cast<char16_t>(c);
        units[1] = static_cast<char16_t>(text[at + 1]);
        consumed = 2;
        return 2;
    }
    if (c > 0x10FFFF) {
        units[0] = u'\uFFFD';
        return 1;
    }
    if (c >= 0x10000) {
        // The offset above 0x10000 has 20 bits, ten for each unit: U+1F600 gives 0xF600, so 0xD800
        // + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        units[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        return 2;
    }
    units[0] = static_cast<char16_t>(c);
    return 1;
}

template <class Units> std::wstring Decode(const Units& units, std::size_t count) {
    std::wstring out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto u = static_cast<std::uint32_t>(units[i]);
        if (IsLead(u) && i + 1 < count && IsTrail(static_cast<std::uint32_t>(units[i + 1]))) {
            const auto t = static_cast<std::uint32_t>(units[i + 1]);
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (t - 0xDC00));
            ++i;
        } else {
            out += static_cast<wchar_t>(u);
        }
    }
    return out;
}

} // namespace

std::size_t PutUtf16(char16_t* slot, std::size_t capacity, std::wstring_view text) {
    if (!slot || capacity == 0) return 0;
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size() && text[at] != 0;) {
        char16_t units[2];
        std::size_t consumed = 0;
        const std::size_t size = EncodeAt(text, at, units, consumed);
        // One place is held back for the terminator. With capacity 4 and "ab" followed by U+1F600,
        // n is 2 and 2 + 2 exceeds 3, so the slot ends as "ab" and a zero.
        if (n + size > capacity - 1) break;
        for (std::size_t k = 0; k < size; ++k)
            slot[n++] = units[k];
        at += consumed;
    }
    slot[n] = 0;
    return n;
}

std::wstring GetUtf16(const char16_t* slot, std::size_t capacity) {
    if (!slot) return {};
    std::size_t count = 0;
    while (count < capacity && slot[count] != 0)
        ++count;
    // A lead unit in the last place read is half a pair cut by the bound.
    if (count == capacity && count > 0 && IsLead(static_cast<std::uint32_t>(slot[count - 1]))) --count;
    return Decode(slot, count);
}

std::size_t Utf16Length(std::wstring_view text) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        char16_t pair[2];
        std::size_t consumed = 0;
        units += EncodeAt(text, at, pair, consumed);
        at += consumed;
    }
    return units;
}

std::u16string Utf16FromWide(std::wstring_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char16_t units[2];
        std::size_t consumed = 0;
        const std::size_t size = EncodeAt(text, at, units, consumed);
        out.append(units, size);
        at += consumed;
    }
    return out;
}

std::wstring WideFromUtf16(std::u16string_view units) {
    return Decode(units, units.size());
}

} // namespace platform
