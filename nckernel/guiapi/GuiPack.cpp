#include "nckernel/guiapi/GuiPack.h"

#include <algorithm>

std::wstring PackText(const char16_t* slot, size_t capacity) {
    std::wstring text;
    if (!slot) return text;
    for (size_t i = 0; i < capacity && slot[i] != 0; ++i)
        text += static_cast<wchar_t>(slot[i]);
    return text;
}

void SetPackText(char16_t* slot, size_t capacity, const std::wstring& text) {
    if (!slot || capacity == 0) return;
    const size_t n = std::min(text.size(), capacity - 1);
    for (size_t i = 0; i < n; ++i)
        slot[i] = static_cast<char16_t>(text[i]);
    slot[n] = 0;
}

void CopyWideText(wchar_t* buffer, size_t capacity, const std::wstring& text) {
    if (!buffer || capacity == 0) return;
    const size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
}

std::wstring WideOrEmpty(const wchar_t* text) {
    return text ? std::wstring(text) : std::wstring();
}
