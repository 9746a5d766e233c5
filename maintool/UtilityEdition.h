// The edition the utility is built for, and what each edition shows and touches.
#pragma once

#include <cstdint>
#include <string>

// The four constants of the application object that every page reads.
struct UtilityEdition {
    std::uint32_t editionFlags = 0; // 0x01 SOLID, 0x02 TIRSO, 0x04 TOOL, 0x08 TURN, 0x10 Kiv, 0x20 Vorn
    std::int32_t editionType = -1;  // index in registry keys: 0 SOLID, 1 TIRSO, 2 TURN, 3 TOOL, 4 Kiv, 7 Vorn
    std::int32_t version = 0;       // major version of the main program whose state is cleaned
    std::wstring productWord;       // title word and name of the per-edition settings folder
};

// The year that belongs to version 27.
inline constexpr long kUtilityYear = 2025;

// The edition of the deliverable: TOOL, version 27.
UtilityEdition ToolEdition();
// The constants of the edition with this one flag bit; no edition (all zero) for any other value.
UtilityEdition EditionForFlag(std::uint32_t flag);

// One row of the window-layout page: the edition's registry part and its check-box labels; a null
// label hides the check box.
struct EditionRow {
    std::uint32_t flag;
    std::int32_t type;
    const wchar_t* registryPart;
    const wchar_t* mainLabel;
    const wchar_t* batchLabel;
    const wchar_t* tolvarLabel;
};

// The row chosen by the first flag set, tested in the order 0x01, 0x02, 0x08, 0x04, 0x10, 0x20; null
// when no edition bit is set.
const EditionRow* EditionRowForFlags(std::uint32_t flags);
// The registry part ("\TOOL", ...) of a type index; null for 5, 6 and anything out of the table.
const wchar_t* RegistryPartForType(std::int32_t type);

// "<title> <word> 2025 (x64)" and "<title> <word> 2025", from string 102 and the product word.
std::wstring UtilityTitle(const std::wstring& title, const std::wstring& productWord);
std::wstring AboutLabel(const std::wstring& title, const std::wstring& productWord);
