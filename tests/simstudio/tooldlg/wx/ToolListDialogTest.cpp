// The tool-list setting dialog's window over a scripted kernel: its tabs and buttons by product
// mode, the list's cells, new items going into the list the chooser shows, and the views released
// when the window goes.
#include "../ToolListFakes.h"
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/tooldlg/TextImport.h"
#include "simstudio/tooldlg/ToolListOpen.h"
#include "simstudio/tooldlg/ToolOffsetModel.h"
#include "simstudio/tooldlg/wx/TextImportWx.h"
#include "simstudio/tooldlg/wx/ToolListDialog.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

#ifndef REQUIRE_TOOLKIT
// The guard lets several of these test sources share one translation unit without defining the
// macro twice.
#define REQUIRE_TOOLKIT()                                                                                    \
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display"
#endif

// Two lists are set up, the first with three items and the second with one, so the row count alone
// tells which list the dialog is showing. Requests to open a tool dialog are recorded and nothing
// is opened.
class ToolListDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        kernel.lists = 2;
        kernel.items[0] = {toolfake::Item(kToolViewMill, 1, 0), toolfake::Item(kToolViewHolder, 0, 30),
                           toolfake::Item(kToolViewD, 3, 36)};
        kernel.items[1] = {toolfake::Item(kToolViewTurning, 8, 17)};
        // The opener is program-wide and captures this fixture, so TearDown must remove it before
        // the fixture is destroyed. Returning 1 answers the caller in place of a real dialog.
        SetToolDialogOpener([this](const ToolDialogRequest& r) {
            opened.push_back(r);
            return 1;
        });
    }
    void TearDown() override { SetToolDialogOpener(nullptr); }
    // The dialog works on the fixture's kernel by reference, so the returned pointer must be
    // released before the test ends, as a local variable does.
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
    // Rows follow the order of kernel.items[0]; the second row, the holder, shows dashes in column
    // 4 where it has no value to give.
    EXPECT_EQ(dialog->List()->GetCellInfo(2, 3)->strText, L"0.0000");
    EXPECT_EQ(dialog->List()->GetCellInfo(1, 4)->strText, L"--");
    ASSERT_EQ(dialog->Chooser()->GetCount(), 2u);
    // The chooser counts from 1 and the kernel from 0: list index 1 reads "TUD 2".
    EXPECT_EQ(dialog->Chooser()->GetString(1), "TUD 2");

    // SetSelection does not send a choice event, so the test builds one, with the index in its
    // int, and passes it to the control's handler.
    dialog->Chooser()->SetSelection(1);
    wxCommandEvent change(wxEVT_CHOICE, dialog->Chooser()->GetId());
    change.SetEventObject(dialog->Chooser());
    change.SetInt(1);
    dialog->Chooser()->GetEventHandler()->ProcessEvent(change);
    EXPECT_EQ(dialog->List()->GetItemCount(), 1);
    EXPECT_EQ(dialog->PagesList(), 1);

    // Both presses come after the switch to the second list, so both requests must carry list 1,
    // whichever tab the button is on.
    dialog->PressPageButton(ToolSettingPage::kMill, 1706);
    dialog->PressPageButton(ToolSettingPage::kTurn, 1727);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].list, 1);
    EXPECT_EQ(opened[0].type, 90001);
    EXPECT_TRUE(opened[0].create);
    // Compared while the dialog still exists; the recorded pointer is of no use after the reset
    // below.
    EXPECT_EQ(opened[0].parent, static_cast<void*>(dialog.get()));
    EXPECT_EQ(opened[1].list, 1);
    EXPECT_EQ(opened[1].kind, ToolDialogKind::kTurn);

    // Emptying the log first means that the two entries looked for can come only from the dialog's
    // destruction.
    kernel.log.clear();
    dialog.reset();
    EXPECT_NE(std::find(kernel.log.begin(), kernel.log.end(), "free"), kernel.log.end());
    EXPECT_NE(std::find(kernel.log.begin(), kernel.log.end(), "term lib"), kernel.log.end());
}

TEST_F(ToolListDialogTest, ProductModeChoosesTabsAndAttachmentButtons) {
    REQUIRE_TOOLKIT();
    {
        // In this mode the turning page comes first and the milling page second, and both carry
        // their attachment buttons.
        auto turn = Make(0x08);
        ASSERT_EQ(turn->Tabs()->GetPageCount(), 2u);
        EXPECT_EQ(turn->Tabs()->GetPage(0), turn->Page(ToolSettingPage::kTurn));
        EXPECT_NE(turn->Page(ToolSettingPage::kMill)->FindWindow(2315), nullptr);
        EXPECT_NE(turn->Page(ToolSettingPage::kTurn)->FindWindow(2400), nullptr);
        EXPECT_EQ(turn->Page(ToolSettingPage::kMill)->FindWindow(1706)->GetLabel(), wxString(ToolText(20010)));
    }
    // A second argument of 0 turns selecting off, which disables the pick button checked below.
    // This mode has the milling page alone, so asking for the turning page gives null.
    auto vorn = Make(0x20, 0);
    ASSERT_EQ(vorn->Tabs()->GetPageCount(), 1u);
    EXPECT_EQ(vorn->Page(ToolSettingPage::kTurn), nullptr);
    wxWindow* mill = vorn->Page(ToolSettingPage::kMill);
    // These buttons are not created at all in this mode, while the kTableP control further down
    // exists and is merely hidden.
    for (int id : {2314, 2315, 2316, 2317, 2318, 2319, 2404})
        EXPECT_EQ(mill->FindWindow(id), nullptr) << id;
    EXPECT_NE(mill->FindWindow(1706), nullptr);
    EXPECT_FALSE(vorn->FindWindow(tool_setting::kTableP)->IsShown());
    EXPECT_FALSE(vorn->FindWindow(tool_setting::kPick)->IsEnabled());
    // With nothing picked the tool number is 0 but the attachment number is -1, so the two need
    // different tests for "none".
    EXPECT_EQ(vorn->Model().SelectedToolNumber(), 0);
    EXPECT_EQ(vorn->Model().SelectedAttachmentNumber(), -1);
}

} // namespace

namespace {

// Logs added offsets and the closing diameter call in one vector, which lets the test check their
// order as well. Setting the list data succeeds without leaving an entry.
class WholeListOffsetKernel : public ToolOffsetCalls {
public:
    std::vector<std::string> calls;
    long guiAddToollist(long channel, long kind, long number) override {
        calls.push_back("add " + std::to_string(channel) + " " + std::to_string(kind) + " " + std::to_string(number));
        return 0;
    }
    long guiSetCurToollistData(unsigned long, tagGUIPackParams*) override { return 0; }
    void guiSetMinToolDia() override { calls.push_back("min dia"); }
    // The offset number 6 used in the import lies well below this limit.
    long guiGetMaxOffset() override { return 10000; }
};

} // namespace

TEST_F(ToolListDialogTest, WholeListButtonsImportOffsetsAndAskForLibrariesBeforeClosing) {
    REQUIRE_TOOLKIT();
    CTextInputManager manager;
    manager.BuildTables();
    TextInputFormat format;
    format.delimiter = 1;
    // The order of the items is the order of the columns, so the line "6,2.5" is read as offset
    // number 6 with diameter 2.5.
    format.items = {{text_import::kOffsetNumber, {}}, {text_import::kOffsetDia, {}}};
    manager.AddFormat(text_import::kOffsetData, format);
    // The dialog finds its formats through this global, so it is set before the dialog is built.
    // It points at a local object and has to be cleared before that goes out of scope.
    g_pTextInputManager = &manager;
    // The process id in the name keeps test programs running at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("dlgimport_" + std::to_string(getpid()) + ".csv");
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // the file closed before the import reads it.
    std::ofstream(file) << "6,2.5\n";
    std::vector<int> importKinds;
    // Takes the place of the import window: it notes the kind and lets the dialog's parser read
    // the prepared file. It captures locals by reference, so it is removed again before the test
    // ends.
    SetTextImportRunner([&](int kind, CTextInput& parser, wxWindow*) {
        importKinds.push_back(kind);
        return parser.ReadFile(file.wstring(), format);
    });
    WholeListOffsetKernel offsets;
    std::vector<long> asked;
    std::vector<bool> modified;
    ToolListDialogEnv env;
    env.offsetKernel = &offsets;
    env.setToolModified = [&](bool m) { modified.push_back(m); };
    // Returning false for library 2 plays the user's Cancel, so a third question would show up in
    // asked as an error.
    env.querySaveLibrary = [&](long library) {
        asked.push_back(library);
        return library != 2;
    };
    auto dialog = std::make_unique<CToolListDialog>(nullptr, kernel, 1, env);
    for (int id : {2289, 2528, 2558}) ASSERT_NE(dialog->FindWindow(id), nullptr) << id;
    EXPECT_FALSE(dialog->FindWindow(2289)->IsEnabled()); // no library kernel
    EXPECT_TRUE(dialog->FindWindow(2528)->IsEnabled());
    dialog->RunCommand(2528);
    EXPECT_EQ(importKinds, std::vector<int>{0});
    // The entry reads channel 0, kind 4, number 6. The minimum diameter is updated once, after the
    // offset has been added.
    EXPECT_EQ(offsets.calls, (std::vector<std::string>{"add 0 4 6", "min dia"}));
    EXPECT_EQ(modified, std::vector<bool>{true});
    // The close button asks for the libraries in turn; Cancel on the holder library stops there.
    dialog->RunCommand(wxID_OK);
    EXPECT_EQ(asked, (std::vector<long>{1, 2}));

    // The runner and the manager are both withdrawn before the second dialog is built, so it finds
    // no format and disables the command that was enabled above.
    SetTextImportRunner(nullptr);
    g_pTextInputManager = nullptr;
    std::filesystem::remove(file);
    // Without a format for offsets the import is grey.
    auto plain = std::make_unique<CToolListDialog>(nullptr, kernel, 1, env);
    EXPECT_FALSE(plain->FindWindow(2528)->IsEnabled());
}
