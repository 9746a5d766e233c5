#include "simstudio/uikit/QxToolBarsCodec.h"

#include <cwchar>

std::wstring EncodeButtonLetters(const std::string& bytes) {
    std::wstring letters;
    letters.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        letters.push_back(static_cast<wchar_t>(L'A' + (byte & 0x0F)));
        letters.push_back(static_cast<wchar_t>(L'A' + (byte >> 4)));
    }
    return letters;
}

std::string DecodeButtonLetters(const std::wstring& letters) {
    std::string bytes;
    bytes.reserve(letters.size() / 2);
    for (std::size_t i = 0; i + 1 < letters.size(); i += 2) {
        const auto first = static_cast<unsigned long>(letters[i]);
        const auto second = static_cast<unsigned long>(letters[i + 1]);
        bytes.push_back(static_cast<char>(static_cast<unsigned char>((second * 16 + first - 81) & 0xFF)));
    }
    return bytes;
}

std::wstring FormatRectText(const QxRect& rect) {
    wchar_t text[96];
    std::swprintf(text, 96, L"%ld:%ld:%ld:%ld", rect.top, rect.left, rect.bottom, rect.right);
    return text;
}

QxRect ParseRectText(const std::wstring& text) {
    long values[4] = {0, 0, 0, 0};
    std::size_t start = 0;
    for (int n = 0; n < 4 && start <= text.size(); ++n) {
        const std::size_t end = text.find(L':', start);
        const std::wstring part = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        values[n] = std::wcstol(part.c_str(), nullptr, 10);
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    return {values[1], values[0], values[3], values[2]};
}
