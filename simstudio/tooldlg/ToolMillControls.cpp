/*
 * Stateless helpers that convert between numbers, control text, resource strings and pack text
 * slots, and rebuild a combo box's preset list from the kernel's values.
 */
#include "simstudio/tooldlg/ToolMillControls.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

std::wstring ToolNumberText(double value, int decimals) {
    // The largest double has 309 digits before the point, which leaves room for the usual few
    // decimals; snprintf cuts anything longer. With 4 decimals, 2.5 becomes "2.5000".
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals < 0 ? 0 : decimals, value);
    return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

double ToolTextToDouble(const std::wstring& text) {
    // The process keeps LC_NUMERIC at "C", so wcstod reads '.' as the decimal point.
    return std::wcstod(text.c_str(), nullptr);
}

long ToolTextToLong(const std::wstring& text) {
    return std::wcstol(text.c_str(), nullptr, 10);
}

std::wstring ToolTrim(const std::wstring& text) {
    std::size_t first = 0, last = text.size();
    // For text of blanks alone, first reaches last here, the second loop does not run and the
    // result is empty.
    while (first < last && std::iswspace(text[first]))
        ++first;
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

void FillPresetList(ToolControls& controls, int comboId, long index, ToolMillCalls& kernel, int decimals,
                    bool redraw) {
    int16_t defined = 0;
    ToolPresetValues values{};
    // Leaves before redraw is switched off, so this exit has nothing to restore.
    if (kernel.guiGetToolDefineParams(index, &defined, &values) != 0 || defined == 0) return;
    if (redraw) controls.SetRedraw(comboId, false);
    // Taken before the reset and written back at the end, so rebuilding the list cannot lose it.
    const std::wstring typed = controls.GetText(comboId);
    controls.ResetList(comboId);
    for (double v : values) {
        const std::wstring text = ToolNumberText(v, decimals);
        // Duplicates are judged by the shown text, not the number: with 2 decimals, 1.001 and
        // 1.004 both read "1.00" and give one item.
        bool listed = false;
        for (int i = 0, n = controls.ListCount(comboId); i < n && !listed; ++i)
            listed = controls.ListText(comboId, i) == text;
        if (!listed) controls.AddListItem(comboId, text, 0);
    }
    controls.SetText(comboId, typed);
    if (redraw) controls.SetRedraw(comboId, true);
}

std::wstring ToolString(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

std::wstring MillPackText(const tagGUIPackParams& pack, int slot) {
    return platform::GetUtf16(pack.szText[slot]);
}

void SetMillPackText(tagGUIPackParams& pack, int slot, const std::wstring& text) {
    platform::PutUtf16(pack.szText[slot], text);
}
