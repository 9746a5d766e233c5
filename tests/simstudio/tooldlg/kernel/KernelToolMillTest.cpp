// The milling tool dialog's logic on the kernel's own tool list, through the program's wiring of the
// exports: a new tool stored into channel 0 and read back, reopened, and a faulty tool refused.
#include "simstudio/tooldlg/ToolMillViewFakes.h"
#include "simstudio/tooldlg/kernel/KernelToolDialogTest.h"

#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiToolList.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/views/MillToolPreview.h"
#include "simstudio/tooldlg/NcToolCatalogKernel.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolMillKernelCalls.h"

#include <gtest/gtest.h>

using namespace millfake;

namespace {

class KernelToolMill : public tooldlg_kernel::KernelToolDialogTest {
protected:
    void TearDown() override {
        GetMillToolPreview() = MillToolPreview{};
        KernelToolDialogTest::TearDown();
    }
    // A dialog over the real shape page: the view hands it out for every kind.
    struct Dialog {
        Dialog(KernelToolMill& t, int newTool, int mode, long argument)
            : view(t.unused), page(window, t.calls, t.catalog, 3) {
            view.pageOverride = &page;
            model = std::make_unique<ToolMillModel>(t.env, view, 0, newTool, 0);
            opened = model->Open(mode, argument, nullptr) == 0;
            if (opened) model->Init();
        }
        FakeMillView view;
        FakeParamWindow window;
        ToolMillParamModel page;
        std::unique_ptr<ToolMillModel> model;
        bool opened = false;
    };

    FakeMillKernel unused; // the fake view's pages ask this one only for preset lists
};

TEST_F(KernelToolMill, ANewToolIsStoredIntoTheChannelAndOpensAgain) {
    {
        Dialog d(*this, 1, 0, 90003);
        ASSERT_TRUE(d.opened);
        EXPECT_EQ(d.window[1767].text, L"4.000"); // the bull nose's corner radius
        d.view[1022].text = L"41";
        d.view[1023].text = L"bull 20";
        d.window[1761].text = L"16";
        d.view.cutControls[1581].text = L"900";
        d.model->OnRegister();
        EXPECT_EQ(d.view.ended, std::vector<int>{0});
        EXPECT_EQ(messageLists, 0);
    }
    ASSERT_EQ(guiSetNextToolItem(0, 3, 41, nullptr), 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    ASSERT_GE(guiGetCurToollistData(0x1 | 0x2 | 0x4 | 0x40, pack.get(), nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(PackIntSlot(*pack, 1), 41);
    EXPECT_EQ(PackIntSlot(*pack, 2), 90003);
    EXPECT_EQ(MillPackText(*pack, 1), L"bull 20");
    EXPECT_DOUBLE_EQ(pack->dValue[40], 900);

    Dialog again(*this, 0, 1, 41);
    ASSERT_TRUE(again.opened);
    EXPECT_EQ(again.view.caption, L"T41");
    EXPECT_EQ(again.window[1761].text, L"16.000");
    EXPECT_EQ(again.window[1767].text, L"4.000");
    EXPECT_EQ(again.view[1023].text, L"bull 20");
    EXPECT_EQ(again.view.cutControls[1581].text, L"900.000");
    // The holder length of the default holder counts into the total length.
    EXPECT_NE(again.view[1027].text, L"");
}

TEST_F(KernelToolMill, AFaultyToolIsRefusedAndNotStored) {
    Dialog d(*this, 1, 0, 90003);
    ASSERT_TRUE(d.opened);
    d.view[1022].text = L"42";
    d.window[1761].text = L"6"; // smaller than twice the corner radius
    EXPECT_EQ(d.model->StoreTool(0), -1);
    EXPECT_EQ(messageLists, 1);
    EXPECT_EQ(guiExistToollist(0, 3, 42, nullptr), 0);
    EXPECT_EQ(d.view.caption, ToolString(531));
}

TEST_F(KernelToolMill, AToolThatIsNotInTheChannelDoesNotOpen) {
    Dialog d(*this, 0, 1, 77);
    EXPECT_FALSE(d.opened);
}

} // namespace
