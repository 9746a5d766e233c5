/*
 * Small conversions between stored values and the strings or picture indices a window shows. The
 * tool list tree writes an entry's number at the front of its text and reads it back through the
 * parser here, so both sides depend on the same layout.
 */
#include "simstudio/tooldlg/ToolListTexts.h"

#include "nckernel/GuiPackParams.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

int ToolPictureIndex(int row, int column) {
    if (row < 0 || row >= kPictureRows || column < 0 || column >= kPictureColumns) return -1;
    // Row by row numbering: row 121, column 2 gives 121 * 30 + 2 = 3632.
    return row * kPictureColumns + column;
}

std::wstring ToolText(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

std::wstring ToolListName(int list) {
    return ToolFormat(L"TUD %ld", static_cast<long>(list) + 1);
}

std::wstring ToolLengthText(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    // Keeps a minus sign off a zero: with 4 decimals the limit is -0.00005, so -0.00004 prints as
    // 0.0000 while -0.00006 prints as -0.0001.
    if (value <= 0 && value > -0.5 * std::pow(10.0, -decimals)) value = 0;
    return ToolFormat(L"%.*lf", decimals, value);
}

long EntryNumberOfText(const std::wstring& text) {
    const std::wstring head = text.substr(0, text.find(L' '));
    return std::wcstol(head.c_str(), nullptr, 10);
}

std::wstring ToolPackText(const tagGUIPackParams& pack, int slot) {
    return platform::GetUtf16(PackTextSlot(pack, slot), kPackTextChars);
}

double ToolSlotFloat(std::int32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return static_cast<double>(f);
}

std::wstring ToolFormat(const wchar_t* format, ...) {
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list args;
        // The argument list is started afresh on each pass, since a formatting call uses it up.
        va_start(args, format);
        const int n = std::vswprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (n >= 0 && static_cast<std::size_t>(n) < buffer.size()) return std::wstring(buffer.data(), n);
        // swprintf reports only failure when the buffer is short: grow until it fits.
        if (buffer.size() > (1u << 20)) return std::wstring();
        buffer.resize(buffer.size() * 4);
    }
}
