/*
 * Builds the registry keys of an edition's saved window layouts and deletes the chosen trees. A
 * key is put together from the product table's maker and sub-key parts, the edition's registry
 * part and a version part, then handed to the settings store. The page first asks for its labels,
 * then runs the reset, which checks that the main program is closed before it touches a key.
 */
#include "maintool/WindowReset.h"

#include "common/ProductRegistry.h"
#include "common/QxFormat.h"
#include "maintool/SettingsStore.h"

#include <cwchar>
#include <iterator>

namespace {

// Version 27 becomes "\27.0", with the leading backslash that lets it be appended straight to a
// key.
std::wstring VersionPart(long version) {
    wchar_t text[32];
    FormatWideString(text, std::size(text), L"\\%ld.0", version);
    return text;
}

// The upper bounds equal the versions in EditionForFlag (27, 14 and 7), so a raised version there
// needs its bound raised here, or the deletion is refused.
bool VersionInRange(std::int32_t type, std::int32_t version) {
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
        return version >= 1 && version <= 27;
    case 4:
        return version >= 1 && version <= 14;
    case 7:
        return version >= 1 && version <= 7;
    default:
        return false;
    }
}

} // namespace

bool BuildSettingsKeyPath(const ProductRegistryTable& table, std::wstring& key, std::int32_t type,
                          std::int32_t version, bool batch) {
    const wchar_t* part = RegistryPartForType(type);
    if (part == nullptr) return false;
    std::wstring built = table.makerKey + table.mainProgramSubKey + part;
    // TURN and TOOL have no batch mode of their own: their batch key is the main program's.
    if (batch && type != 2 && type != 3) built += L"\\Batch";
    // Assigned only after the lookup succeeded, so a failure leaves the caller's string as it was.
    // Type 0, version 27, batch ends in "\SOLID\Batch\27.0".
    key = built + VersionPart(version);
    return true;
}

bool DeleteSettingsTree(const SettingsStore& store, const ProductRegistryTable& table, std::int32_t type,
                        std::int32_t version, bool batch) {
    if (!VersionInRange(type, version)) return false;
    std::wstring key;
    if (!BuildSettingsKeyPath(table, key, type, version, batch)) return false;
    return store.DeleteKey(key);
}

bool BuildTolvarKeyPath(const ProductRegistryTable& table, std::wstring& key, std::int32_t type) {
    // Tested before the lookup below, whose null for types such as 5 must not be added to a
    // string.
    if (type != 0 && type != 1 && type != 4 && type != 7) return false;
    key = table.makerKey + table.batchManagerSubKey + RegistryPartForType(type) + VersionPart(3);
    return true;
}

bool DeleteTolvarTree(const SettingsStore& store, const ProductRegistryTable& table, std::int32_t type) {
    std::wstring key;
    if (!BuildTolvarKeyPath(table, key, type)) return false;
    return store.DeleteKey(key);
}

CleanPageBoxes CleanPageBoxesFor(std::uint32_t editionFlags) {
    const EditionRow* row = EditionRowForFlags(editionFlags);
    if (row == nullptr) return {};
    // A std::wstring cannot be built from a null pointer, so a null label becomes an empty one.
    return {row->mainLabel ? row->mainLabel : L"", row->batchLabel ? row->batchLabel : L"",
            row->tolvarLabel ? row->tolvarLabel : L""};
}

PageOutcome ExecuteWindowReset(const UtilityEdition& edition, const WindowResetChoice& choice,
                               const std::function<bool()>& isMainProgramClosed, const SettingsStore& store) {
    if (!isMainProgramClosed()) return PageOutcome::kMainProgramRunning;
    const ProductRegistryTable table(0);
    if (choice.main) DeleteSettingsTree(store, table, edition.editionType, edition.version, false);
    if (choice.batch) DeleteSettingsTree(store, table, edition.editionType, edition.version, true);
    // The else belongs to this test, so kNothingChosen needs all three choices false; with main
    // alone set the result is kDone.
    if (choice.tolvar)
        DeleteTolvarTree(store, table, edition.editionType);
    else if (!choice.main && !choice.batch)
        return PageOutcome::kNothingChosen;
    return PageOutcome::kDone;
}
