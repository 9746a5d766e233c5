#include "cutsolid/geometry/widetext.h"

#include <cwchar>

namespace cutsolid {

std::string WideToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        char32_t c = static_cast<char32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::filesystem::path WideToPath(const wchar_t* path)
{
    std::wstring text = path ? path : L"";
    for (wchar_t& c : text) {
        if (c == L'\\') c = L'/';
    }
    const std::string utf8 = WideToUtf8(text);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace cutsolid

namespace cutsolid {

std::wstring Utf8ToWide(const std::string& bytes)
{
    std::wstring out;
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + extra >= n + (extra ? 0 : 1)) {
            out += wchar_t(0xFFFD);
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cont = static_cast<unsigned char>(bytes[i + k]);
            if ((cont & 0xC0) != 0x80) ok = false;
            c = c << 6 | (cont & 0x3F);
        }
        if (!ok) {
            out += wchar_t(0xFFFD);
            ++i;
            continue;
        }
        out += wchar_t(c);
        i += size_t(extra) + 1;
    }
    return out;
}

bool CopyTruncated(const std::wstring& text, wchar_t* out, unsigned long long capacity)
{
    if (!out || capacity == 0) return false;
    const size_t n = text.size() < capacity ? text.size() : size_t(capacity - 1);
    std::wmemmove(out, text.data(), n);
    out[n] = 0;
    return true;
}

} // namespace cutsolid
