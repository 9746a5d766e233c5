/*
 * Holds the kernel table in use and converts between wide strings and the pack's fixed UTF-16
 * slots.
 */
#include "simstudio/project/PrjKernelApi.h"

#include "platform/Utf16.h"

#include <algorithm>

namespace {

// Not owned: the table passed in must outlive its use here, because only its address is kept.
const PrjKernelApi* g_api = nullptr;

std::wstring FromUnits(const char16_t* units, size_t capacity) {
    return platform::GetUtf16(units, capacity);
}

void ToUnits(char16_t* units, size_t capacity, const std::wstring& text) {
    const size_t n = platform::PutUtf16(units, capacity, text);
    // Zeroing the rest of the slot removes what a longer earlier text left behind.
    std::fill(units + n, units + capacity, u'\0');
}

} // namespace

void SetPrjKernelApi(const PrjKernelApi* api) {
    g_api = api;
}

const PrjKernelApi& CurrentPrjKernelApi() {
    // Its std::function entries are all empty, so callers must test an entry before calling it.
    static const PrjKernelApi empty;
    return g_api ? *g_api : empty;
}

std::wstring PackPath(const tagGUIPackParams& pack, int slot) {
    return FromUnits(pack.szPath[slot], 260);
}
bool FitsPackPath(const std::wstring& path) {
    return platform::Utf16Length(path) < 260;
}
void SetPackPath(tagGUIPackParams& pack, int slot, const std::wstring& text) {
    // A path cut to the slot would name another file: one that does not fit goes as no path.
    ToUnits(pack.szPath[slot], 260, FitsPackPath(text) ? text : std::wstring());
}
std::wstring PackText(const tagGUIPackParams& pack, int slot) {
    return FromUnits(pack.szText[slot], 256);
}
void SetPackText(tagGUIPackParams& pack, int slot, const std::wstring& text) {
    ToUnits(pack.szText[slot], 256, text);
}
