#include "maintool/UtilityEdition.h"
#include "maintool/WindowReset.h"

#include <gtest/gtest.h>

namespace {

TEST(UtilityEdition, ToolEditionCarriesItsFourConstants) {
    const UtilityEdition e = ToolEdition();
    EXPECT_EQ(e.editionFlags, 4u);
    EXPECT_EQ(e.editionType, 3);
    EXPECT_EQ(e.version, 27);
    EXPECT_EQ(e.productWord, L"TOOL");
}

TEST(UtilityEdition, CheckBoxLabelsFollowTheFirstEditionBitInTestOrder) {
    struct Case {
        std::uint32_t flags;
        const wchar_t *main, *batch, *tolvar;
    } cases[] = {
        {0x01, L"MILVOX SOLIDvorl", L"Batch SOLID", L"Tolvar SOLID"},
        {0x02, L"MILVOX TRISOvorl", L"Batch TIRSO", L"Tolvar TIRSO"},
        {0x08, L"MILVOX TURNvorl", L"", L""},
        {0x04, L"MILVOX TOOLvorl", L"", L""},
        {0x10, L"MILVOX Kiv", L"Batch Kiv", L"Tolvar Kiv"},
        {0x20, L"MILVOX Vorn", L"Batch Vorn", L"Tolvar Vorn"},
        // SOLID is tested before TOOL, TURN before TOOL, TIRSO before Kiv.
        {0x01 | 0x04, L"MILVOX SOLIDvorl", L"Batch SOLID", L"Tolvar SOLID"},
        {0x04 | 0x08, L"MILVOX TURNvorl", L"", L""},
        {0x02 | 0x10, L"MILVOX TRISOvorl", L"Batch TIRSO", L"Tolvar TIRSO"},
        {0x04 | 0x20, L"MILVOX TOOLvorl", L"", L""},
        // No edition bit: every box hidden.
        {0x00, L"", L"", L""},
        {0x40, L"", L"", L""},
    };
    for (const Case& c : cases) {
        const CleanPageBoxes boxes = CleanPageBoxesFor(c.flags);
        EXPECT_EQ(boxes.mainLabel, c.main) << std::hex << c.flags;
        EXPECT_EQ(boxes.batchLabel, c.batch) << std::hex << c.flags;
        EXPECT_EQ(boxes.tolvarLabel, c.tolvar) << std::hex << c.flags;
    }
}

TEST(UtilityEdition, TypeIndexesFiveAndSixNameNoRegistryPart) {
    const struct {
        std::int32_t type;
        const wchar_t* part;
    } cases[] = {{0, L"\\SOLID"}, {1, L"\\TIRSO"}, {2, L"\\TURN"}, {3, L"\\TOOL"}, {4, L"\\Kiv"},
                 {7, L"\\Vorn"},  {5, nullptr},    {6, nullptr},   {-1, nullptr},  {8, nullptr}};
    for (const auto& c : cases) {
        const wchar_t* part = RegistryPartForType(c.type);
        if (c.part == nullptr)
            EXPECT_EQ(part, nullptr) << c.type;
        else
            EXPECT_STREQ(part, c.part) << c.type;
    }
}

TEST(UtilityEdition, EveryEditionsConstantsAgreeWithItsRow) {
    for (std::uint32_t flag : {0x01u, 0x02u, 0x04u, 0x08u, 0x10u, 0x20u}) {
        const UtilityEdition e = EditionForFlag(flag);
        EXPECT_EQ(e.editionFlags, flag);
        const EditionRow* row = EditionRowForFlags(flag);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(e.editionType, row->type) << flag;
        EXPECT_EQ(L"\\" + e.productWord, row->registryPart) << flag;
    }
    EXPECT_EQ(EditionForFlag(0x03).editionFlags, 0u);
}

TEST(UtilityEdition, TitleAndAboutLabelCarryWordAndYear) {
    EXPECT_EQ(UtilityTitle(L"MILVOX ユーティリティ", L"TOOL"), L"MILVOX ユーティリティ TOOL 2025 (x64)");
    EXPECT_EQ(AboutLabel(L"MILVOX ユーティリティ", L"TOOL"), L"MILVOX ユーティリティ TOOL 2025");
}

} // namespace
