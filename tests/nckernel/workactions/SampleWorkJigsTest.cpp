// The sample work-holding definitions beside the machine file: walked by kind and shape type,
// handed out by ID as a file path or as interface values, and the load errors.
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/nctext/NcMessageList.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class SampleWorkJigsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearKernelPathTable();
        SetKernelPath(2, 0, WriteFile("mill.mch", ""), kPathStore | kPathSlot);
    }
    void TearDown() override {
        guiTermSampleWJ();
        ClearKernelPathTable();
        NcKernelTest::TearDown();
    }
    static std::vector<std::wstring> Walk(long kind, long type) {
        std::vector<std::wstring> ids;
        auto pack = std::make_unique<tagGUIPackParams>();
        guiResetSampleWJ(kind);
        while (guiGetNextSampleWJ(type, pack.get()) == 1) {
            EXPECT_EQ(pack->lValue[3], 2);
            ids.push_back(PackTextAt(*pack, 0) + L"/" + PackTextAt(*pack, 1));
        }
        EXPECT_EQ(pack->lValue[3], 0);
        return ids;
    }
};

TEST_F(SampleWorkJigsTest, EntriesAreWalkedByKindAndHandedOutById) {
    WriteFile("mill.cwj", "STOCK 0001 Block BOX\r\n<  100 60 25\r\n"
                          "STOCK 0002 Shaft CYLINDER\r\n<  40 80\r\n"
                          "CHUCK 0001 Bar BAR\r\n< 10 20\r\n"
                          "JIG 0001 Vice STL\r\n< C:\\jigs\\vice.stl\r\n");
    ASSERT_EQ(guiInitSampleWJ(), 0);
    EXPECT_EQ(Walk(1, -1), (std::vector<std::wstring>{L"0002/Shaft", L"0001/Block"}));
    EXPECT_EQ(Walk(1, 0x2103), (std::vector<std::wstring>{L"0001/Block"}));
    EXPECT_EQ(Walk(2, -1), (std::vector<std::wstring>{L"0001/Vice"}));
    EXPECT_EQ(Walk(3, -1), (std::vector<std::wstring>{L"0001/Bar"}));

    auto pack = std::make_unique<tagGUIPackParams>();
    pack->dValue[3] = 9; // cleared with the whole pack
    ASSERT_EQ(guiGetSampleWJ(1, L"0001", 4, pack.get()), 1);
    EXPECT_EQ(pack->lValue[8], 0x2103);
    EXPECT_EQ(pack->lValue[0], 1);
    EXPECT_EQ(pack->lValue[2], 13);
    EXPECT_EQ(pack->dValue[0], 100);
    EXPECT_EQ(pack->dValue[1], 60);
    EXPECT_EQ(pack->dValue[4], 25);
    EXPECT_EQ(pack->dValue[3], 0);
    ASSERT_EQ(guiGetSampleWJ(2, L"0001", 4, pack.get()), 1);
    EXPECT_EQ(pack->lValue[4], 1);
    EXPECT_EQ(PackPathAt(*pack, 0), L"C:\\jigs\\vice.stl");
    EXPECT_EQ(guiGetSampleWJ(2, L"0001", 4, nullptr), 1);
    EXPECT_EQ(guiGetSampleWJ(2, L"0002", 4, pack.get()), 0);
    EXPECT_EQ(guiGetSampleWJ(2, L"\n", 1, pack.get()), 0);
    guiTermSampleWJ();
    EXPECT_EQ(guiGetSampleWJ(1, L"0001", 4, pack.get()), 0);
}

TEST_F(SampleWorkJigsTest, MissingFileGivesAnEmptySetAndABadOneIsReported) {
    ASSERT_EQ(guiInitSampleWJ(), 0);
    EXPECT_TRUE(Walk(1, -1).empty());
    WriteFile("mill.cwj", "STOCK 0001 Block SPHERE\r\n< 1\r\n");
    const long before = GetMessageTotalCount();
    EXPECT_EQ(guiInitSampleWJ(), -1600);
    EXPECT_GT(GetMessageTotalCount(), before);
    EXPECT_TRUE(Walk(1, -1).empty());
}

} // namespace
