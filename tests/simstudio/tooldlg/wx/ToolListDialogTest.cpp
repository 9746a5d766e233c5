// The tool-list setting dialog's window over a scripted kernel: its tabs and buttons by product
// mode, the list's cells, new items going into the list the chooser shows, and the views released
// when the window goes.
#include "../ToolListFakes.h"
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/tooldlg/ToolListOpen.h"
#include "simstudio/tooldlg/wx/ToolListDialog.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <algorithm>

namespace {

#ifndef REQUIRE_TOOLKIT
#define REQUIRE_TOOLKIT()                                                                                    \
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display"
#endif

class ToolListDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        kernel.lists = 2;
        kernel.items[0] = {toolfake::Item(kToolViewMill, 1, 0), toolfake::Item(kToolViewHolder, 0, 30),
                           toolfake::Item(kToolViewD, 3, 36)};
        kernel.items[1] = {toolfake::Item(kToolViewTurning, 8, 17)};
        SetToolDialogOpener([this](const ToolDialogRequest& r) {
            opened.push_back(r);
            return 1;
        });
    }
    void TearDown() override { SetToolDialogOpener(nullptr); }
    std::unique_ptr<CToolListDialog> Make(std::uint32_t mode, int allowSelect = 1) {
        ToolListDialogEnv env;
        env.productMode = mode;
        return std::make_unique<CToolListDialog>(nullptr, kernel, allowSelect, env);
    }
    toolfake::ViewKernel kernel;
    std::vector<ToolDialogRequest> opened;
};

TEST_F(ToolListDialogTest, ListShowsTheCurrentListsRowsAndNewItemsGoToTheChosenList) {
    REQUIRE_TOOLKIT();
    auto dialog = Make(0x04);
    EXPECT_EQ(dialog->List()->GetItemCount(), 3);
    EXPECT_EQ(dialog->List()->GetCellInfo(0, 0)->strText, L"1");
    EXPECT_EQ(dialog->List()->GetCellInfo(2, 3)->strText, L"0.0000");
    EXPECT_EQ(dialog->List()->GetCellInfo(1, 4)->strText, L"--");
    ASSERT_EQ(dialog->Chooser()->GetCount(), 2u);
    EXPECT_EQ(dialog->Chooser()->GetString(1), "TUD 2");

    dialog->Chooser()->SetSelection(1);
    wxCommandEvent change(wxEVT_CHOICE, dialog->Chooser()->GetId());
    change.SetEventObject(dialog->Chooser());
    change.SetInt(1);
    dialog->Chooser()->GetEventHandler()->ProcessEvent(change);
    EXPECT_EQ(dialog->List()->GetItemCount(), 1);
    EXPECT_EQ(dialog->PagesList(), 1);

    dialog->PressPageButton(ToolSettingPage::kMill, 1706);
    dialog->PressPageButton(ToolSettingPage::kTurn, 1727);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].list, 1);
    EXPECT_EQ(opened[0].type, 90001);
    EXPECT_TRUE(opened[0].create);
    EXPECT_EQ(opened[0].parent, static_cast<void*>(dialog.get()));
    EXPECT_EQ(opened[1].list, 1);
    EXPECT_EQ(opened[1].kind, ToolDialogKind::kTurn);

    kernel.log.clear();
    dialog.reset();
    EXPECT_NE(std::find(kernel.log.begin(), kernel.log.end(), "free"), kernel.log.end());
    EXPECT_NE(std::find(kernel.log.begin(), kernel.log.end(), "term lib"), kernel.log.end());
}

TEST_F(ToolListDialogTest, ProductModeChoosesTabsAndAttachmentButtons) {
    REQUIRE_TOOLKIT();
    {
        auto turn = Make(0x08);
        ASSERT_EQ(turn->Tabs()->GetPageCount(), 2u);
        EXPECT_EQ(turn->Tabs()->GetPage(0), turn->Page(ToolSettingPage::kTurn));
        EXPECT_NE(turn->Page(ToolSettingPage::kMill)->FindWindow(2315), nullptr);
        EXPECT_NE(turn->Page(ToolSettingPage::kTurn)->FindWindow(2400), nullptr);
        EXPECT_EQ(turn->Page(ToolSettingPage::kMill)->FindWindow(1706)->GetLabel(), wxString(ToolText(20010)));
    }
    auto vorn = Make(0x20, 0);
    ASSERT_EQ(vorn->Tabs()->GetPageCount(), 1u);
    EXPECT_EQ(vorn->Page(ToolSettingPage::kTurn), nullptr);
    wxWindow* mill = vorn->Page(ToolSettingPage::kMill);
    for (int id : {2314, 2315, 2316, 2317, 2318, 2319, 2404})
        EXPECT_EQ(mill->FindWindow(id), nullptr) << id;
    EXPECT_NE(mill->FindWindow(1706), nullptr);
    EXPECT_FALSE(vorn->FindWindow(tool_setting::kTableP)->IsShown());
    EXPECT_FALSE(vorn->FindWindow(tool_setting::kPick)->IsEnabled());
    EXPECT_EQ(vorn->Model().SelectedToolNumber(), 0);
    EXPECT_EQ(vorn->Model().SelectedAttachmentNumber(), -1);
}

} // namespace
