#include "simstudio/project/PrjKernelApi.h"

#include <algorithm>

namespace {

const PrjKernelApi* g_api = nullptr;

std::wstring FromUnits(const char16_t* units, size_t capacity) {
    std::wstring out;
    for (size_t i = 0; i < capacity && units[i]; ++i)
        out += static_cast<wchar_t>(units[i]);
    return out;
}

void ToUnits(char16_t* units, size_t capacity, const std::wstring& text) {
    const size_t n = std::min(text.size(), capacity - 1);
    for (size_t i = 0; i < n; ++i)
        units[i] = static_cast<char16_t>(text[i]); // code page 932 texts stay in the BMP
    std::fill(units + n, units + capacity, u'\0');
}

} // namespace

void SetPrjKernelApi(const PrjKernelApi* api) {
    g_api = api;
}

const PrjKernelApi& CurrentPrjKernelApi() {
    static const PrjKernelApi empty;
    return g_api ? *g_api : empty;
}

std::wstring PackPath(const tagGUIPackParams& pack, int slot) {
    return FromUnits(pack.szPath[slot], 260);
}
void SetPackPath(tagGUIPackParams& pack, int slot, const std::wstring& text) {
    // A path cut to the slot would name another file: one that does not fit goes as no path.
    ToUnits(pack.szPath[slot], 260, text.size() < 260 ? text : std::wstring());
}
std::wstring PackText(const tagGUIPackParams& pack, int slot) {
    return FromUnits(pack.szText[slot], 256);
}
void SetPackText(tagGUIPackParams& pack, int slot, const std::wstring& text) {
    ToUnits(pack.szText[slot], 256, text);
}
