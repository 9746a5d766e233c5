/*
 * Builds the real wxWidgets dialogs on a virtual display and works them through their members,
 * without user input. The fixture fills a CQxUtilityApp by hand, as a start would, and the dialog
 * takes its texts, tabs and visible boxes from it. Messages go through a callback that stores
 * them, so OnExecute can be called directly and judged by the stored text and the files left on
 * disk. The edition and the tab flag are set before a dialog is constructed.
 */
#include "maintool/UtilityApp.h"
#include "maintool/wx/UtilityDlg.h"

#include "MaintoolScratch.h"
#include "simstudio/support/ToolkitSession.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace fs = std::filesystem;
using maintooltest::Scratch;
using maintooltest::WriteFile;

// The variable exists so that its initialiser registers the toolkit session before main runs the
// tests. GoogleTest owns the object and deletes it, so nothing here may do so.
const ::testing::Environment* const kToolkit =
    ::testing::AddGlobalTestEnvironment(new simtest::ToolkitSession);

struct Shown {
    std::wstring text;
    bool information;
};

class UtilityDlgFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to come first: a skip in SetUp also keeps the test body from running, so no
        // window is created without a display.
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display";
        ASSERT_FALSE(scratch.root.empty());
        ASSERT_TRUE(app.m_hResourceLib.Load(MAINTOOLRES_PATH));
        const UtilityEdition tool = ToolEdition();
        SetEdition(tool);
        app.isMainProgramClosed = [this] { return closed; };
        app.m_strSettingsFolder = (scratch.root / "TOOL").wstring() + L"/";
        app.m_bFileTabShown = true;
    }
    // Copies the edition's four values into the app together, since the title, the labels and the
    // visible boxes depend on them.
    void SetEdition(const UtilityEdition& e) {
        app.m_nEditionFlags = e.editionFlags;
        app.m_nEditionType = e.editionType;
        app.m_nVersion = e.version;
        app.m_strProductWord = e.productWord;
    }
    // The callback holds a pointer to the fixture. That is sound because each dialog is a local of
    // its test and is gone before the fixture is.
    UtilityMessage Recorder() {
        return [this](const std::wstring& text, bool information) { shown.push_back({text, information}); };
    }

    Scratch scratch;
    CQxUtilityApp app;
    bool closed = true;
    std::vector<Shown> shown;
};

TEST_F(UtilityDlgFixture, ToolEditionTitleTabsAndBoxes) {
    CQxUtilityDlg dlg(app, Recorder());
    EXPECT_EQ(dlg.GetTitle().ToStdWstring(), L"MILVOX ユーティリティ TOOL 2025 (x64)");
    ASSERT_NE(dlg.m_btnClose, nullptr);
    EXPECT_EQ(dlg.m_btnClose->GetLabel().ToStdWstring(), L"閉じる");
    ASSERT_NE(dlg.m_tabCtrl, nullptr);
    ASSERT_EQ(dlg.m_tabCtrl->GetPageCount(), 2u);
    EXPECT_EQ(dlg.m_tabCtrl->GetPageText(0).ToStdWstring(), L"ウィンドウ");
    EXPECT_EQ(dlg.m_tabCtrl->GetPageText(1).ToStdWstring(), L"ファイル");
    // These are the template ids of the pages in tab order, the window page before the file page.
    EXPECT_EQ(dlg.m_pageIds, (std::vector<int>{129, 130}));
    EXPECT_EQ(dlg.m_tabCtrl->GetSelection(), 0);
    CCleanPage& page = *dlg.m_cleanPage;
    EXPECT_EQ(page.m_btnExecute->GetLabel().ToStdWstring(), L"実行");
    EXPECT_EQ(page.m_lblClean->GetLabel().ToStdWstring(), L"ウィンドウ情報の初期化");
    EXPECT_TRUE(page.m_chkMain->IsShown());
    EXPECT_EQ(page.m_chkMain->GetLabel().ToStdWstring(), L"MILVOX TOOLvorl");
    EXPECT_FALSE(page.m_chkBatch->IsShown());
    EXPECT_FALSE(page.m_chkTolvar->IsShown());
    CFileCleanPage& files = *dlg.m_fileCleanPage;
    EXPECT_EQ(files.m_chkKeepFile->GetLabel().ToStdWstring(), L"初期状態で起動(keep.mlxx削除)");
    EXPECT_EQ(files.m_chkMofFiles->GetLabel().ToStdWstring(), L"MOFファイル削除");
    EXPECT_TRUE(files.m_chkKeepFile->IsShown());
}

// A page is as wide as the notebook makes it, while its template is 290 dialog units wide. Half of
// the difference is added to the horizontal positions of the controls.
TEST_F(UtilityDlgFixture, PagesAreCentredAcrossTheTabsArea) {
    CQxUtilityDlg dlg(app, Recorder());
    dlg.Show();
    // A notebook page gets its real size through size events, so the events have to be handled
    // before any width is read.
    simtest::ToolkitSession::SettleFor(100);
    for (CTemplatePage* page :
         {static_cast<CTemplatePage*>(dlg.m_cleanPage), static_cast<CTemplatePage*>(dlg.m_fileCleanPage)}) {
        const int templateWidth = page->ConvertDialogToPixels(wxSize(290, 0)).x;
        const int area = page->GetClientSize().x;
        EXPECT_EQ(page->CentringOffset(area), (area - templateWidth) / 2);
        // An excess of 9 pixels gives 9 / 2 = 4. In the next line -3 / 2 gives -1, where rounding
        // down would give -2.
        EXPECT_EQ(page->CentringOffset(templateWidth + 9), 4);
        EXPECT_EQ(page->CentringOffset(templateWidth - 3), -1); // toward zero
    }
    const int offset = dlg.m_cleanPage->CentringOffset(dlg.m_cleanPage->GetClientSize().x);
    // The box stands at x = 15 in template 129, so its place is 15 converted units plus the
    // offset. The label's y = 7 is only converted, because nothing is centred vertically.
    EXPECT_EQ(dlg.m_cleanPage->m_chkMain->GetPosition().x,
              dlg.m_cleanPage->ConvertDialogToPixels(wxPoint(15, 0)).x + offset);
    EXPECT_EQ(dlg.m_cleanPage->m_lblClean->GetPosition().y,
              dlg.m_cleanPage->ConvertDialogToPixels(wxPoint(0, 7)).y);
    dlg.Hide();
}

TEST_F(UtilityDlgFixture, WithoutTheSettingsFileOnlyTheWindowTab) {
    app.m_bFileTabShown = false;
    CQxUtilityDlg dlg(app, Recorder());
    ASSERT_EQ(dlg.m_tabCtrl->GetPageCount(), 1u);
    EXPECT_EQ(dlg.m_pageIds, std::vector<int>{129});
    ASSERT_NE(dlg.m_fileCleanPage, nullptr); // made, but no tab leads to it
    EXPECT_FALSE(dlg.m_fileCleanPage->IsShown());
}

// The first dialog lives in its own block, so it is destroyed before the edition changes to the
// one without any boxes.
TEST_F(UtilityDlgFixture, SolidEditionShowsThreeBoxesAndNoEditionNone) {
    SetEdition(EditionForFlag(0x01));
    {
        CQxUtilityDlg dlg(app, Recorder());
        EXPECT_TRUE(dlg.m_cleanPage->m_chkBatch->IsShown());
        EXPECT_EQ(dlg.m_cleanPage->m_chkTolvar->GetLabel().ToStdWstring(), L"Tolvar SOLID");
    }
    SetEdition(EditionForFlag(0));
    CQxUtilityDlg dlg(app, Recorder());
    for (wxCheckBox* box :
         {dlg.m_cleanPage->m_chkMain, dlg.m_cleanPage->m_chkBatch, dlg.m_cleanPage->m_chkTolvar,
          dlg.m_fileCleanPage->m_chkKeepFile, dlg.m_fileCleanPage->m_chkMofFiles})
        EXPECT_FALSE(box->IsShown());
    dlg.m_fileCleanPage->m_chkKeepFile->SetValue(true); // hidden boxes take no part
    dlg.m_fileCleanPage->OnExecute();
    // A box is checked, yet the answer is the text for an empty selection, because the box is
    // hidden.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, L"初期化する項目を選択してください");
}

// Runs the page three times: with nothing checked, with the main program running, and with the way
// clear. Only the last run deletes the file and clears the box; after the refusal the box stays
// checked, so the user can simply execute again.
TEST_F(UtilityDlgFixture, WindowPageExecutesAndClearsItsBoxes) {
    const fs::path config = scratch.root / "config";
    WriteFile(config / "simstudio" / "simstudio.conf", "[Workspace]\n");
    // Set before the dialog is made, so that the deletion works on the scratch folder and not on
    // the user's own configuration.
    maintooltest::ScopedEnv env("XDG_CONFIG_HOME", config.c_str());
    CQxUtilityDlg dlg(app, Recorder());
    CCleanPage& page = *dlg.m_cleanPage;
    page.OnExecute();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, L"初期化する項目を選択してください");
    EXPECT_FALSE(shown[0].information);
    page.m_chkMain->SetValue(true);
    closed = false;
    page.OnExecute();
    EXPECT_EQ(shown.back().text, L"simstudio.exe running");
    EXPECT_TRUE(fs::exists(config / "simstudio" / "simstudio.conf"));
    EXPECT_TRUE(page.m_chkMain->GetValue());
    closed = true;
    page.OnExecute();
    EXPECT_EQ(shown.back().text, L"正常に終了しました");
    EXPECT_TRUE(shown.back().information);
    EXPECT_FALSE(fs::exists(config / "simstudio" / "simstudio.conf"));
    EXPECT_FALSE(page.m_chkMain->GetValue());
}

TEST_F(UtilityDlgFixture, FilePageExecutesInTheSettingsFolder) {
    WriteFile(scratch.root / "TOOL" / "keep.mlxx", "k");
    WriteFile(scratch.root / "TOOL" / "a.mof", "m");
    CQxUtilityDlg dlg(app, Recorder());
    CFileCleanPage& page = *dlg.m_fileCleanPage;
    page.m_chkKeepFile->SetValue(true);
    page.m_chkMofFiles->SetValue(true);
    page.OnExecute();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, L"正常に終了しました");
    EXPECT_FALSE(fs::exists(scratch.root / "TOOL" / "keep.mlxx"));
    EXPECT_FALSE(fs::exists(scratch.root / "TOOL" / "a.mof"));
    EXPECT_FALSE(page.m_chkKeepFile->GetValue());
    EXPECT_FALSE(page.m_chkMofFiles->GetValue());

    // A project file that cannot be removed: its error, and the boxes stay checked.
    fs::create_directories(scratch.root / "TOOL" / "keep.mlxx");
    page.m_chkKeepFile->SetValue(true);
    // A folder now stands where the file was. std::filesystem::remove would delete an empty folder
    // without an error, so a plain switch to it in the page would break this check.
    page.OnExecute();
    EXPECT_NE(shown.back().text.find(L"keep.mlxx"), std::wstring::npos);
    EXPECT_TRUE(page.m_chkKeepFile->GetValue());
}

TEST_F(UtilityDlgFixture, AboutItemOpensTheAboutBoxWithItsLabel) {
    CQxUtilityDlg dlg(app, Recorder());
    int opened = 0;
    // Replaces the step that opens the about box, so that no modal window holds up the test.
    dlg.runAbout = [&opened] { ++opened; };
    // The menu is not attached to a window, so the caller owns it and has to delete it.
    std::unique_ptr<wxMenu> menu(CQxUtilityDlg::CreateSystemMenu(app.m_hResourceLib.String(101)));
    ASSERT_NE(menu, nullptr);
    wxMenuItem* item = menu->FindItem(CQxUtilityDlg::kAboutCommand);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabel().ToStdWstring(), L"バージョン情報(&A)...");
    EXPECT_EQ(CQxUtilityDlg::CreateSystemMenu(L""), nullptr); // an empty string 101: no about item
    wxCommandEvent command(wxEVT_MENU, CQxUtilityDlg::kAboutCommand);
    // ProcessWindowEvent runs the handler before it returns, so the counter can be checked at
    // once.
    dlg.ProcessWindowEvent(command);
    EXPECT_EQ(opened, 1);

    CAboutDlg about(&dlg, app);
    ASSERT_NE(about.m_label, nullptr);
    // The label has the same parts as the main title, but without the closing "(x64)".
    EXPECT_EQ(about.m_label->GetLabel().ToStdWstring(), L"MILVOX ユーティリティ TOOL 2025");
    EXPECT_EQ(about.GetTitle().ToStdWstring(), L"IDD_ABOUTBOX");
}

} // namespace
