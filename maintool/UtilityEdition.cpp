/*
 * Turns an edition's flag bit or type index into its constants, registry part and labels, and
 * builds the titles that carry the year. Flags and type indexes are numbered apart, TOOL being
 * flag 0x04 but type 3, so one cannot stand for the other. The window-layout page finds its labels
 * by flag and its key parts by type, both in one constant table.
 */
#include "maintool/UtilityEdition.h"

#include "common/QxFormat.h"

#include <cwchar>
#include <iterator>

namespace {

// In the order in which the flags are tested.
const EditionRow kRows[] = {
    {0x01, 0, L"\\SOLID", L"MILVOX SOLIDvorl", L"Batch SOLID", L"Tolvar SOLID"},
    {0x02, 1, L"\\TIRSO", L"MILVOX TRISOvorl", L"Batch TIRSO", L"Tolvar TIRSO"},
    {0x08, 2, L"\\TURN", L"MILVOX TURNvorl", nullptr, nullptr},
    {0x04, 3, L"\\TOOL", L"MILVOX TOOLvorl", nullptr, nullptr},
    {0x10, 4, L"\\Kiv", L"MILVOX Kiv", L"Batch Kiv", L"Tolvar Kiv"},
    {0x20, 7, L"\\Vorn", L"MILVOX Vorn", L"Batch Vorn", L"Tolvar Vorn"},
};

std::wstring WithYear(const std::wstring& title, const std::wstring& productWord) {
    wchar_t year[16];
    FormatWideString(year, std::size(year), L"%ld", kUtilityYear);
    return title + L" " + productWord + L" " + year;
}

} // namespace

UtilityEdition ToolEdition() {
    return EditionForFlag(0x04);
}

UtilityEdition EditionForFlag(std::uint32_t flag) {
    switch (flag) {
    case 0x01:
        return {0x01, 0, 27, L"SOLID"};
    case 0x02:
        return {0x02, 1, 27, L"TIRSO"};
    case 0x04:
        return {0x04, 3, 27, L"TOOL"};
    case 0x08:
        return {0x08, 2, 27, L"TURN"};
    case 0x10:
        return {0x10, 4, 14, L"Kiv"};
    case 0x20:
        return {0x20, 7, 7, L"Vorn"};
    default:
        // Combined bits land here too: 0x05 gives type -1, while EditionRowForFlags answers 0x05
        // with the SOLID row.
        return {0, -1, 0, L""};
    }
}

const EditionRow* EditionRowForFlags(std::uint32_t flags) {
    // Table order decides between several bits: 0x0C gives TURN, as the 0x08 row stands before
    // 0x04.
    for (const EditionRow& row : kRows)
        if (flags & row.flag) return &row;
    return nullptr;
}

const wchar_t* RegistryPartForType(std::int32_t type) {
    // Matches the type field, not the row position: type 7 is the sixth row.
    for (const EditionRow& row : kRows)
        if (row.type == type) return row.registryPart;
    return nullptr;
}

std::wstring UtilityTitle(const std::wstring& title, const std::wstring& productWord) {
    return WithYear(title, productWord) + L" (" + L"x64" + L")";
}

std::wstring AboutLabel(const std::wstring& title, const std::wstring& productWord) {
    return WithYear(title, productWord);
}
