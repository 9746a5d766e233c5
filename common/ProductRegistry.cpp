/*
 * The constructor settles the edition's value name, then Fill sets the key paths, deriving those
 * under the maker's key by appending to it.
 */
#include "common/ProductRegistry.h"

ProductRegistryTable::ProductRegistryTable(int languageEdition) {
    switch (languageEdition) {
    case 1:
        installDirValueName = L"InstallDirEn";
        break;
    case 2:
        installDirValueName = L"InstallDirZh";
        break;
    default:
        installDirValueName = L"InstallDir";
        break;
    }
    // Shared by all three cases, so edition 2 ends up with "InstallDirZh64".
    installDirValueName += L"64";
    Fill();
}

void ProductRegistryTable::Fill() {
    // Must be set first: the paths below copy its text, and changing it later leaves them as they
    // were.
    makerKey = L"SOFTWARE\\Orvane Technology";
    productsKey = L"SOFTWARE\\Orvane Products";
    standardSettingsKey = makerKey + L"\\MILVOX\\Settings";
    kivSettingsKey = makerKey + L"\\MILVOX Kiv\\Settings";
    vornSettingsKey = makerKey + L"\\MILVOX Vorn\\Settings";
    solidModeKey = makerKey + L"\\MILVOX\\SOLID";
    tirsoModeKey = makerKey + L"\\MILVOX\\TIRSO";
    toolModeKey = makerKey + L"\\MILVOX\\TOOL";
    turnModeKey = makerKey + L"\\MILVOX\\TURN";
    kivKey = makerKey + L"\\MILVOX Kiv";
    vornKey = makerKey + L"\\MILVOX Vorn";
    demoDataKey = makerKey + L"\\MILVOX DemoData";
    machineModelManagerKey = makerKey + L"\\Ostrel";
    // Unlike the paths above, these two start with a backslash and carry no root, so they need a
    // parent key in front.
    mainProgramSubKey = L"\\simstudio";
    batchManagerSubKey = L"\\Tolvar";
}
