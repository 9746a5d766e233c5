#include "simstudio/analysis/ReportCalls.h"

#include "platform/Utf16.h"

#include <algorithm>

namespace {
std::wstring FromUnits(const char16_t* text, std::size_t room) {
    return platform::GetUtf16(text, room);
}
void ToUnits(char16_t* slot, std::size_t room, const std::wstring& text) {
    platform::PutUtf16(slot, room, text);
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
