// Names under which the product family keeps its state in the registry store: the maker's key, the
// settings keys of the editions and product modes, the sibling programs' keys and the name of the
// value that holds the install folder. Names only; reading and writing is done by the users.
#pragma once

#include <string>

class ProductRegistryTable {
public:
    // Language edition 1 selects "InstallDirEn", 2 "InstallDirZh", anything else "InstallDir"; the
    // value name then ends in "64".
    explicit ProductRegistryTable(int languageEdition);
    virtual ~ProductRegistryTable() = default;

    std::wstring makerKey;
    std::wstring productsKey;
    std::wstring standardSettingsKey;
    std::wstring kivSettingsKey;
    std::wstring vornSettingsKey;
    std::wstring solidModeKey;
    std::wstring tirsoModeKey;
    std::wstring toolModeKey;
    std::wstring turnModeKey;
    std::wstring kivKey;
    std::wstring vornKey;
    std::wstring demoDataKey;
    std::wstring machineModelManagerKey;
    std::wstring mainProgramSubKey;
    std::wstring batchManagerSubKey;
    std::wstring installDirValueName;

private:
    void Fill();
};
