#include "simstudio/nceditor/NcColumns.h"

#include <unicode/uchar.h>

namespace {
constexpr int kTabColumns = 4;
}

int CharColumns(wchar_t c) {
    const int32_t width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_AMBIGUOUS || width == U_EA_FULLWIDTH || width == U_EA_WIDE ? 2 : 1;
}

int AdvanceColumn(int column, wchar_t c) {
    if (c == L'\t') return (column / kTabColumns + 1) * kTabColumns;
    if (c == L'\n' || c == L'\r') return column + 1;
    return column + CharColumns(c);
}

int ColumnToCharIndex(std::wstring_view text, int column) {
    if (column <= 0) return 0;
    int left = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int right = AdvanceColumn(left, text[i]);
        if (right >= column) return column - left <= right - column ? static_cast<int>(i) : static_cast<int>(i + 1);
        left = right;
    }
    return static_cast<int>(text.size());
}

int CharIndexToColumn(std::wstring_view text, int index) {
    if (index <= 0 || static_cast<size_t>(index) > text.size()) return 0;
    int column = 0;
    for (int i = 0; i < index; ++i)
        column = AdvanceColumn(column, text[static_cast<size_t>(i)]);
    return column;
}
