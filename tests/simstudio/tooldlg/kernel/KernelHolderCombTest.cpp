// The combined holder's page on the kernel's own combined-holder editor, through the program's wiring:
// the channel's holders listed, a stack built and stored into a combined holder, read back by a new
// page, and the kernel's checks.
#include "nckernel/support/NcKernelTestSupport.h"
#include "simstudio/tooldlg/ToolMillFakes.h"

#include "nckernel/GuiHolderCombine.h"
#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "simstudio/tooldlg/NcToolCatalogKernel.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolHolderCombKernelCalls.h"
#include "simstudio/tooldlg/ToolMillKernelCalls.h"

#include <gtest/gtest.h>

#include <map>

using namespace millfake;
using namespace holdercomb_id;

namespace {

// Stands in for the page's window by keeping row counts and selections in memory under the list
// id. A test writes the selection before calling the page and reads the row counts afterwards.
// CreateWindow reports success so that CreatePage can go on without a real window.
class KhcWindow : public FakePageView<ToolHolderCombWindow> {
public:
    std::map<int, long> rows;
    std::map<int, std::vector<long>> selection;
    bool CreateWindow() override { return true; }
    void SetRowCount(int listId, long n) override { rows[listId] = n; }
    void RedrawList(int) override {}
    // A list that was never given a selection yields an empty vector, and the lookup adds no entry
    // to the map.
    std::vector<long> SelectedRows(int listId) const override {
        const auto it = selection.find(listId);
        return it == selection.end() ? std::vector<long>{} : it->second;
    }
    void SelectRow(int listId, long row) override { selection[listId] = {row}; }
    void FitColumns() override {}
};

class KernelHolderComb : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateToolMagazine(0), 0);
        ASSERT_EQ(guiCheckDefaultHolder(0), 0); // holder 0: diameter 40, length 100
        AddHolder(4, 100001, 30, 50);
        AddHolder(7, 100001, 60, 20);
        AddHolder(20, 100006, 0, 0);
    }
    // The combine editor is a singleton that outlives a test, so it is ended here even when a
    // failed assertion left the test early, and before the magazines go.
    void TearDown() override {
        CHolderCombine::GetInstance().Term();
        DestroyToolMagazines(0);
        NcKernelTest::TearDown();
    }
    // Writes the kind into both slots 10 and 11. Kind 100006 is stored without bit 0x4, so
    // AddHolder(20, 100006, 0, 0) does not ask for its zero sizes to be set. A failed ASSERT
    // leaves only this helper, not SetUp.
    static void AddHolder(long id, long kind, double diameter, double length) {
        ASSERT_EQ(guiAddHolderlist(0, id), 0);
        tagGUIPackParams pack{};
        pack.lValue[10] = pack.lValue[11] = static_cast<int32_t>(kind);
        pack.dValue[0] = diameter;
        pack.dValue[1] = length;
        ASSERT_EQ(guiSetCurHolderlistData(0, kind == 100006 ? 0x2 : 0x2 | 0x4, &pack, nullptr), 0);
        pack.lValue[8] = 0;
        ASSERT_EQ(guiSetCurHolderlistData(0, 0, &pack, nullptr), 0);
    }

    // Must stay above catalog, which is constructed from it; members are initialised in the order
    // of declaration.
    NcToolCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    ToolHolderKernelCalls holderCalls;
    KhcWindow window;
};

TEST_F(KernelHolderComb, AStackBuiltOnThePageIsStoredAndReadBack) {
    ToolHolderCombCalls* combine = holderCalls.CombineCalls();
    ASSERT_NE(combine, nullptr);
    {
        ToolHolderCombParamModel page(window, *combine, catalog, 3);
        ASSERT_TRUE(page.CreatePage(0, 100006, false, false));
        EXPECT_EQ(CHolderCombine::GetInstance().IsEnable(), 1);
        ASSERT_EQ(window.rows[kItemList], 3) << "holders 0, 4 and 7; the combined holder is left out";
        EXPECT_EQ(page.CellText(kItemList, 1, 0), L"4");
        EXPECT_EQ(page.CellText(kItemList, 2, 0), L"7");
        EXPECT_EQ(page.CellText(kItemList, 1, 1), ToolString(20035));
        EXPECT_FALSE(page.CheckValues(20)) << "an empty combination";
        // These are row indices, not holder numbers: rows 1 and 2 hold holders 4 and 7, while row
        // 0 is the default holder.
        window.selection[kItemList] = {1, 2};
        page.OnAdd();
        EXPECT_EQ(window.rows[kPartList], 2);
        EXPECT_EQ(page.CellText(kPartList, 0, 0), L"4");
        EXPECT_EQ(page.CellText(kPartList, 1, 0), L"7");
        // Holder 7 (length 20) at the bottom raises holder 4 (length 50): 70 high, 60 wide.
        EXPECT_EQ(window.GetText(kLengthEdit), L"70.000");
        // Lengths add up but the diameter is the larger one: max(30, 60) = 60.
        EXPECT_EQ(window.GetText(kDiameterEdit), L"60.000");
        EXPECT_FALSE(page.CheckValues(4)) << "the holder being registered is part of it";
        EXPECT_TRUE(page.CheckValues(20));

        // Selecting the missing holder 99 fails and leaves no current holder, which is what the
        // refused store below depends on.
        EXPECT_EQ(guiSetNextHolderItem(0, 3, 99), -1);
        EXPECT_EQ(page.StoreToHolderList(), -1) << "no current holder";
        ASSERT_EQ(guiSetNextHolderItem(0, 3, 20), 0);
        EXPECT_EQ(page.StoreToHolderList(), 0);
    }
    EXPECT_EQ(CHolderCombine::GetInstance().IsEnable(), 0) << "the page's end ends the editor";

    ToolHolderCombParamModel again(window, *combine, catalog, 3);
    ASSERT_TRUE(again.CreatePage(0, 100006, true, false));
    // The window is shared with the first page, which left 2 here, so 0 shows that the new page
    // reset the list.
    EXPECT_EQ(window.rows[kPartList], 0);
    again.LoadFromHolderList(20);
    EXPECT_EQ(window.rows[kPartList], 2);
    EXPECT_EQ(again.CellText(kPartList, 0, 0), L"4");
    EXPECT_EQ(again.CellText(kPartList, 1, 0), L"7");
    EXPECT_EQ(window.GetText(kLengthEdit), L"70.000");
}

} // namespace
