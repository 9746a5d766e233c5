/*
 * Checks that the names built from an edition number come out as exact strings: one install value
 * name chosen by edition, and a set of keys that each consist of the maker key and a fixed suffix.
 */
#include "common/ProductRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(ProductRegistryTable, InstallValueNameByLanguageEdition) {
    struct Case {
        int edition;
        const wchar_t* name;
    };
    // Editions 1 and 2 have names of their own; 0, 3 and -1 share InstallDir64, so a number
    // outside that pair falls back instead of failing.
    const Case cases[] = {{0, L"InstallDir64"},
                          {1, L"InstallDirEn64"},
                          {2, L"InstallDirZh64"},
                          {3, L"InstallDir64"},
                          {-1, L"InstallDir64"}};
    for (const auto& c : cases)
        EXPECT_EQ(ProductRegistryTable(c.edition).installDirValueName, c.name) << c.edition;
}

TEST(ProductRegistryTable, KeysAreJoinedWithSingleBackslashes) {
    const ProductRegistryTable table(0);
    EXPECT_EQ(table.makerKey, L"SOFTWARE\\Orvane Technology");
    EXPECT_EQ(table.productsKey, L"SOFTWARE\\Orvane Products");
    const std::pair<const std::wstring*, const wchar_t*> keys[] = {
        {&table.standardSettingsKey, L"\\MILVOX\\Settings"},
        {&table.kivSettingsKey, L"\\MILVOX Kiv\\Settings"},
        {&table.vornSettingsKey, L"\\MILVOX Vorn\\Settings"},
        {&table.solidModeKey, L"\\MILVOX\\SOLID"},
        {&table.tirsoModeKey, L"\\MILVOX\\TIRSO"},
        {&table.toolModeKey, L"\\MILVOX\\TOOL"},
        {&table.turnModeKey, L"\\MILVOX\\TURN"},
        {&table.kivKey, L"\\MILVOX Kiv"},
        {&table.vornKey, L"\\MILVOX Vorn"},
        {&table.demoDataKey, L"\\MILVOX DemoData"},
        {&table.machineModelManagerKey, L"\\Ostrel"},
    };
    for (const auto& [key, suffix] : keys) {
        EXPECT_EQ(*key, table.makerKey + suffix);
        // The comparison above would still pass if makerKey ended in a backslash, as both sides
        // would hold the doubled separator; this search would not.
        EXPECT_EQ(key->find(L"\\\\"), std::wstring::npos) << *key;
    }
    EXPECT_EQ(table.vornSettingsKey, L"SOFTWARE\\Orvane Technology\\MILVOX Vorn\\Settings");
    EXPECT_EQ(table.mainProgramSubKey, L"\\simstudio");
    EXPECT_EQ(table.batchManagerSubKey, L"\\Tolvar");
}

} // namespace
