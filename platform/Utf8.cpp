#include "platform/Utf8.h"

#include <cstddef>
#include <cstdint>

namespace platform {

namespace {

bool IsScalarValue(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Decodes the sequence at bytes[at]: its length, or 0 when the lead byte starts none, the text ends
// inside it or a continuation byte is wrong. The value is not checked for range or shortest form.
std::size_t DecodeSequence(std::string_view bytes, std::size_t at, char32_t& c) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto trail = static_cast<unsigned char>(bytes[at + k]);
        if ((trail & 0xC0) != 0x80) return 0;
        c = (c << 6) | (trail & 0x3F);
    }
    return length;
}

// The smallest value each sequence length may carry; below it the form is overlong.
constexpr char32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};

// A byte b of a name that is not UTF-8 stands as kEscapeBase + b (only b >= 0x80 occurs).
constexpr char32_t kEscapeBase = 0xDC00;

} // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (!IsScalarValue(c)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8FromWide(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text)
        AppendUtf8(out, static_cast<char32_t>(w));
    return out;
}

namespace {

// An overlong form or a value beyond Unicode is no character: its bytes are broken like any other
// broken sequence (an overlong '/' must not pass as one). Text shows a broken byte as U+FFFD; a
// file name keeps it as its escape, so the name maps back to the same bytes.
std::wstring DecodeUtf8(std::string_view bytes, bool escapeBrokenBytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t c = 0;
        const std::size_t length = DecodeSequence(bytes, at, c);
        if (length == 0 || c < kShortest[length] || !IsScalarValue(c)) {
            out += escapeBrokenBytes
                       ? static_cast<wchar_t>(kEscapeBase + static_cast<unsigned char>(bytes[at]))
                       : L'\uFFFD';
            ++at;
            continue;
        }
        out += static_cast<wchar_t>(c);
        at += length;
    }
    return out;
}

} // namespace

std::wstring WideFromUtf8(std::string_view bytes) {
    return DecodeUtf8(bytes, false);
}

std::wstring WideFromFileName(std::string_view bytes) {
    return DecodeUtf8(bytes, true);
}

void AppendFileNameChar(std::string& out, wchar_t w) {
    const auto c = static_cast<char32_t>(static_cast<std::uint32_t>(w));
    if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF)
        out += static_cast<char>(c - kEscapeBase);
    else
        AppendUtf8(out, c);
}

bool Utf8FromWideStrict(std::wstring_view text, std::string& utf8) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        const auto c = static_cast<char32_t>(static_cast<std::uint32_t>(w));
        if (c == 0 || !IsScalarValue(c)) return false;
        AppendUtf8(out, c);
    }
    utf8 = std::move(out);
    return true;
}

bool WideFromUtf8Strict(std::string_view bytes, std::wstring& wide) {
    std::wstring out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t c = 0;
        const std::size_t length = DecodeSequence(bytes, at, c);
        if (length == 0 || c < kShortest[length] || c == 0 || !IsScalarValue(c)) return false;
        out += static_cast<wchar_t>(c);
        at += length;
    }
    wide = std::move(out);
    return true;
}

} // namespace platform
