#include "simstudio/analysis/ReportCalls.h"

#include <algorithm>

namespace {
std::wstring FromUnits(const char16_t* text, std::size_t room) {
    std::wstring out;
    if (!text) return out;
    for (std::size_t i = 0; i < room && text[i]; ++i)
        out += static_cast<wchar_t>(text[i]);
    return out;
}
void ToUnits(char16_t* slot, std::size_t room, const std::wstring& text) {
    const std::size_t n = std::min(text.size(), room - 1);
    for (std::size_t i = 0; i < n; ++i)
        slot[i] = static_cast<char16_t>(text[i]);
    slot[n] = 0;
}
} // namespace

std::wstring ReportPackText(const tagGUIPackParams& pack, int slot) {
    return FromUnits(PackTextSlot(pack, slot), kPackTextChars);
}

std::wstring ReportPackPath(const tagGUIPackParams& pack, int slot) {
    if (slot < 0 || slot >= 16) return {};
    return FromUnits(pack.szPath[slot], 260);
}

void SetReportPackPath(tagGUIPackParams& pack, int slot, const std::wstring& text) {
    if (slot < 0 || slot >= 16) return;
    ToUnits(pack.szPath[slot], 260, text);
}

void SetReportPackText(tagGUIPackParams& pack, int slot, const std::wstring& text) {
    if (char16_t* p = PackTextSlot(pack, slot)) ToUnits(p, kPackTextChars, text);
}
