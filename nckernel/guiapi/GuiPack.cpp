/*
 * Moves texts between UTF-16 slots, wide strings and caller buffers, and splits colon-separated
 * settings, from which ColonColour takes its three numbers.
 */
#include "nckernel/guiapi/GuiPack.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cwchar>

std::wstring PackText(const char16_t* slot, size_t capacity) {
    return platform::GetUtf16(slot, capacity);
}

void SetPackText(char16_t* slot, size_t capacity, const std::wstring& text) {
    platform::PutUtf16(slot, capacity, text);
}

void CopyWideText(wchar_t* buffer, size_t capacity, const std::wstring& text) {
    if (!buffer || capacity == 0) return;
    // One place is kept for the terminator: with capacity 4, "abcde" becomes "abc".
    const size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
}

std::wstring WideOrEmpty(const wchar_t* text) {
    return text ? std::wstring(text) : std::wstring();
}

std::vector<std::wstring> ColonFields(const wchar_t* text) {
    // Starting with one empty field keeps front() valid even for null or empty text; "255::0"
    // gives "255", "" and "0".
    std::vector<std::wstring> fields(1);
    for (const wchar_t* p = text; p != nullptr && *p != 0; ++p) {
        if (*p == L':')
            fields.emplace_back();
        else
            fields.back().push_back(*p);
    }
    return fields;
}

bool ColonColour(const wchar_t* text, long rgb[3]) {
    const std::vector<std::wstring> fields = ColonFields(text);
    // Too few fields leave rgb untouched.
    if (fields.size() <= 2) return false;
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::wcstol(fields[static_cast<size_t>(i)].c_str(), nullptr, 10);
    return true;
}

