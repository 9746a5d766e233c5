// The milling tool dialog's windows over a recording kernel: the controls the logic drives by id, the
// pages in their tabs, and a stored tool reaching the kernel and the notify window.
#include "simstudio/tooldlg/wx/ToolDialogWindows.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/wx/ToolListPickers.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"
#include "simstudio/tooldlg/wx/ToolOptWx.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <cstring>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

using namespace millfake;

namespace {

// The program's toolkit session is the one ToolCatalogWxTest registers: a second would start the
// toolkit twice.

class ToolMillWindows : public tooldlg_wx::ToolDialogWindows<DrillCatalogKernel> {
protected:
    void SetUp() override {
        ToolDialogWindows::SetUp();
        env.showMessages = [this] { ++messageLists; };
    }
    void TearDown() override {
        SetToolDialogLaunch(nullptr, nullptr);
        SetToolDialogLaunchKernel(nullptr);
        ToolDialogWindows::TearDown();
    }

    int messageLists = 0;
};

TEST_F(ToolMillWindows, NewDrillShowsItsPagesAndStoresIntoTheChannel) {
    CToolMill dialog(env, 0, 1, frame, 0);
    ASSERT_TRUE(dialog.Prepare(0, 90010, nullptr));
    ASSERT_NE(dialog.ParamPage(), nullptr);
    CToolMillParam* page = dialog.ParamPage();
    EXPECT_EQ(Text(page, 1761), "20.00");
    EXPECT_EQ(Text(page, 1763), "120.00");
    EXPECT_EQ(Text(page, 1765), "5.77");
    EXPECT_TRUE(page->FindWindow(1765)->IsShown());
    EXPECT_FALSE(page->FindWindow(1764)->IsShown());
    ASSERT_EQ(dialog.Tabs()->GetPageCount(), 3u);
    EXPECT_EQ(dialog.Tabs()->GetPageText(0), wxString(ToolString(20005)));
    EXPECT_EQ(dialog.Tabs()->GetPageText(1), wxString(ToolString(20006)));
    // The report page is the first tab: a new tool has no usage yet.
    ASSERT_NE(dialog.ReportPage(), nullptr);
    EXPECT_EQ(dialog.Tabs()->GetPage(0), dialog.ReportPage());
    EXPECT_EQ(dialog.ReportPage()->Value(4), "0.00");
    // The drill's hole value is shown, the tap's are not.
    EXPECT_TRUE(dialog.HolePage()->FindWindow(1022)->IsShown());
    EXPECT_FALSE(dialog.HolePage()->FindWindow(1594)->IsShown());
    EXPECT_EQ(Text(&dialog, 1027), "100.00");

    // A committed diameter recomputes the point length and rebuilds the preview.
    page->FindWindow(1761)->SetFocus();
    dialog.Model().OnPresetFocus(1, 1);
    page->Model().OnFocus(1761);
    static_cast<wxComboBox*>(page->FindWindow(1761))->ChangeValue("10");
    kernel.previewParams.clear();
    wxCommandEvent commit(EVT_QXCOMBO_COMMIT, 1761);
    page->GetEventHandler()->ProcessEvent(commit);
    EXPECT_EQ(Text(page, 1765), "2.89");
    ASSERT_FALSE(kernel.previewParams.empty());
    EXPECT_DOUBLE_EQ(kernel.previewParams.back().second.dValue[0], 10);

    static_cast<wxTextCtrl*>(dialog.FindWindow(1022))->ChangeValue("12");
    static_cast<wxTextCtrl*>(dialog.FindWindow(1023))->ChangeValue("drill 10");
    static_cast<wxComboBox*>(dialog.CutPage()->FindWindow(1585))->ChangeValue("350");
    static_cast<wxChoice*>(dialog.CutPage()->FindWindow(2231))->SetSelection(1);
    dialog.Model().OnRegister();
    ASSERT_EQ(kernel.tools.size(), 1u);
    const FakeTool& tool = kernel.tools[0];
    EXPECT_EQ(PackIntSlot(tool.data, 2), 90010);
    EXPECT_EQ(MillPackText(tool.data, 1), L"drill 10");
    EXPECT_DOUBLE_EQ(tool.data.dValue[0], 10);
    EXPECT_DOUBLE_EQ(tool.data.dValue[42], 350);
    EXPECT_EQ(tool.data.bFlag[5], 1);
    // Continuous input: the dialog stays open, its caption tells of the store.
    EXPECT_EQ(dialog.GetTitle(), wxString(ToolString(531) + L" / 12" + ToolString(40003)));
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(stored, (std::vector<std::pair<int, long>>{{12, 0x1000000}}));
    // The hole page's tool lists offer the stored tool.
    auto* refs = static_cast<wxChoice*>(dialog.HolePage()->FindWindow(1588));
    EXPECT_EQ(refs->GetString(refs->GetCount() - 1), "12 (drill 10)");
}

TEST_F(ToolMillWindows, TheOptimisationPageCalculatesFromItsButtonAndIsStored) {
    env.editionFlags = tool_edition::kSolid;
    CToolMill dialog(env, 0, 1, frame, 0);
    ASSERT_TRUE(dialog.Prepare(0, 90001, nullptr));
    ASSERT_EQ(dialog.Tabs()->GetPageCount(), 4u);
    EXPECT_EQ(dialog.Tabs()->GetPageText(3), wxString(ToolString(20008)));
    CToolOpt* opt = dialog.OptPage();
    ASSERT_NE(opt, nullptr);
    EXPECT_EQ(Text(opt, 1557), "5.00");
    EXPECT_EQ(Text(opt, 1565), "3000.00");
    EXPECT_EQ(Text(opt, 1558), wxString(ToolString(20188) + L"1(%)"));

    // The button goes through the dialog, which hands over the shape and has the page calculate.
    wxWindow* button = opt->FindWindow(1097);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, 1097);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(Text(opt, 1004), "");
    // u does not depend on the diameter; the measured cut at 10 % keeps its feed.
    EXPECT_EQ(Text(opt, 1005), "0.01");
    EXPECT_EQ(Text(opt, 1008), " 10.00%");
    EXPECT_EQ(Text(opt, 1378), "    200");

    static_cast<wxComboBox*>(opt->FindWindow(1567))->ChangeValue("45.5");
    static_cast<wxTextCtrl*>(dialog.FindWindow(1022))->ChangeValue("14");
    dialog.Model().OnRegister();
    ASSERT_EQ(kernel.tools.size(), 1u);
    float feed;
    std::memcpy(&feed, &PackIntSlot(kernel.tools[0].data, 39), sizeof feed);
    EXPECT_EQ(feed, 45.5f);
    EXPECT_DOUBLE_EQ(kernel.tools[0].data.dValue[23], 0.01);
    simtest::ToolkitSession::Settle();
}

TEST_F(ToolMillWindows, ExistingToolFromThePaneHasAFixedNumber) {
    FakeTool& t = kernel.AddTool(0, 7, 90001, L"rough");
    t.data.dValue[1] = 80;
    CToolMill dialog(env, 0, 0, frame, 0);
    ASSERT_TRUE(dialog.Prepare(1, 7, nullptr));
    EXPECT_EQ(dialog.GetTitle(), "T7");
    EXPECT_FALSE(static_cast<wxTextCtrl*>(dialog.FindWindow(1022))->IsEditable());
    EXPECT_FALSE(dialog.FindWindow(2310)->IsShown());
    EXPECT_EQ(Text(dialog.ParamPage(), 1762), "80.00");
    EXPECT_EQ(Text(&dialog, 1023), "rough");
}

TEST_F(ToolMillWindows, InstalledLaunchersOpenNothingForAMissingTool) {
    ToolMillEnv program = env;
    program.kernel = nullptr;
    SetToolDialogLaunchKernel(&kernel);
    InstallToolMillDialogs(program);
    EXPECT_EQ(catalog.OpenMillTool(0, 99, frame, 0, nullptr, nullptr), 2);
    EXPECT_EQ(catalog.OpenMillFromLibrary(0, 5, frame, nullptr), 2);
}

} // namespace
