// The macro recorder dialog and the NC code list on a virtual display: the recorder over the
// kernel's records after a run on the sample Fanuc machine (pages, break block, export, close), the
// code list over a file beside a machine path.
#include "NcSampleKernel.h"
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/nceditor/NcEditorFrame.h"
#include "simstudio/nceditor/wx/MdbgRecorder.h"
#include "simstudio/nceditor/wx/NcCodeList.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiMacroDebug.h"
#include "nckernel/MacroDebugRecords.h"
#include "nckernel/MacroDebugVariables.h"
#include "nckernel/interp/RunControl.h"
#include "platform/FileSystem.h"

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs a small macro program on the sample kernel and then drives the recorder dialog and the code
// list by calling their handlers directly. The editor frame is replaced by this fake, which notes
// posted messages in order and delivers none, so tests compare what the dialog asks of the main
// window. The fixture runs the program before a dialog opens, because the dialog works on a copy
// of the kernel's records taken on opening or refreshing. The derived fixture switches macro
// recording on before that run; with the plain one, the tests do not count on records being there.
class RecorderFakeFrame : public INcEditorFrame {
public:
    uint32_t RunningJobWord() const override { return 0; }
    uint32_t InteractionModeWord() const override { return 0; }
    bool IsBatchOrAutoRun() const override { return false; }
    void PostToMainWindow(unsigned message, uintptr_t wParam, intptr_t lParam) override {
        posted.push_back({message, wParam, lParam});
    }
    struct Post {
        unsigned message;
        uintptr_t wParam;
        intptr_t lParam;
        // Lets a whole post be compared at once, including both parameters.
        bool operator==(const Post&) const = default;
    };
    std::vector<Post> posted;
};

// Owns what the dialogs reach back to: the folder, the parent frame, the fake editor frame, and
// the counters their callbacks write to. All of it has to outlive the dialog under test.
class MdbgRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves the test body out, but TearDown still runs; the frame is then null,
        // which delete accepts.
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display or toolkit";
        ASSERT_TRUE(nctest::StartSampleKernel());
        dir = fs::temp_directory_path() / ("mdbg-recorder-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const fs::path program = dir / "o0002.nc";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the kernel opens it. The main program and the subprogram it calls with M98 P3
        // share this one file.
        std::ofstream(program, std::ios::binary) << "%\nO0002\n#1=5.5\n#2=#1*2\nM98 P3\nM30\nO0003\n#100=#1\nM99\n%\n";
        ASSERT_EQ(guiFileOpenNc(0, 0, program.wstring().c_str()), 0);
        // The reset comes before the run, so the program starts from its beginning and its records
        // are there when a test opens the dialog.
        treset_sw(0);
        contexec();
        SetNcEditorFrame(&fakeFrame);
        frame = new wxFrame(nullptr, wxID_ANY, L"recorder", wxDefaultPosition, wxSize(700, 500));
    }
    void TearDown() override {
        // The fake is a member of the fixture and dies with it, so the global pointer to it must
        // be withdrawn first.
        SetNcEditorFrame(nullptr);
        // Deletes the child windows still open as well, for instance a dialog left behind when an
        // assertion ended the test early.
        delete frame;
        frame = nullptr;
        fs::remove_all(dir);
    }
    // The dialog is a child of the frame and is not deleted by the tests. Its callbacks capture
    // the fixture. EXPECT is used because ASSERT would return without a value, which does not
    // compile in a function returning a pointer.
    CMdbgRecorder* Open() {
        MdbgRecorderEnv env;
        env.userDataFolder = dir.wstring() + L"/";
        env.closed = [this] { ++closed; };
        env.showInformation = [this](const std::wstring& text) { shown.push_back(text); };
        auto* dialog = new CMdbgRecorder(frame, std::move(env));
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }
    static long VarRow(const CMdbgRecorderVar& page, const std::wstring& name) {
        for (long r = 0; r < page.VarList()->GetItemCount(); ++r)
            if (page.VarList()->GetCellInfo(r, 0)->strText == name) return r;
        return -1;
    }

    fs::path dir;
    wxFrame* frame = nullptr;
    RecorderFakeFrame fakeFrame;
    int closed = 0;
    std::vector<std::wstring> shown;
};

TEST_F(MdbgRecorderTest, PagesBreakBlockAndClosing) {
    CMdbgRecorder* dialog = Open();
    ASSERT_EQ(dialog->Tabs()->GetPageCount(), 2u);
    EXPECT_EQ(dialog->Tabs()->GetPageText(0), "var");
    EXPECT_EQ(dialog->Tabs()->GetPageText(1), "call");
    EXPECT_EQ(dialog->GetTitle(), "Macro Recorder");
    CMdbgRecorderVar& var = *dialog->VarPage();
    EXPECT_TRUE(var.AssignsBox()->GetValue());
    EXPECT_TRUE(var.ReferencesBox()->GetValue());
    // The list rows follow the copy; nothing chosen gives no accesses.
    EXPECT_EQ(var.VarList()->GetItemCount(), var.Model().VariableCount());
    EXPECT_EQ(var.AccessList()->GetItemCount(), 0);
    EXPECT_EQ(dialog->CallPage()->CountList()->GetItemCount(),
              static_cast<long>(dialog->Records()->callCounts.size()));

    // Break at a block the kernel did not record: no line shown, the break block set all the same.
    dialog->OnBreakAtBlock(999999);
    ASSERT_EQ(fakeFrame.posted.size(), 1u);
    EXPECT_EQ(fakeFrame.posted[0], (RecorderFakeFrame::Post{11063, 0, 999999}));
    EXPECT_EQ(dialog->BreakEdit()->GetValue(), "999999");
    // No context block: the menu commands do nothing.
    fakeFrame.posted.clear();
    var.OnCommand(ID_MDBGREC_SHOW_BLOCK);
    EXPECT_TRUE(fakeFrame.posted.empty());
    dialog->OnClearBreak();
    // Clearing uses the same message as setting, with -1 for no block, and the edit field shows
    // that -1 too.
    ASSERT_EQ(fakeFrame.posted.size(), 1u);
    EXPECT_EQ(fakeFrame.posted[0], (RecorderFakeFrame::Post{11063, 0, -1}));
    EXPECT_EQ(dialog->BreakEdit()->GetValue(), "-1");

    // A refresh leaves the single call entry "main" in the tree.
    dialog->OnRefresh();
    wxTreeCtrl* tree = dialog->CallPage()->CallTree();
    // wx keeps the position of a child enumeration in the cookie, so each enumeration has its own.
    wxTreeItemIdValue cookie;
    const wxTreeItemId main = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(main.IsOk());
    EXPECT_EQ(tree->GetItemText(main), "main");

    fakeFrame.posted.clear();
    // Closing calls the callback once and also withdraws the break block. The posts were cleared
    // just before, so the single -1 comes from here and not from the earlier clearing.
    dialog->OnOK();
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(fakeFrame.posted.size(), 1u);
    EXPECT_EQ(fakeFrame.posted[0], (RecorderFakeFrame::Post{11063, 0, -1}));
}

TEST_F(MdbgRecorderTest, ExportWritesTheFourFilesAndSaysWhere) {
    CMdbgRecorder* dialog = Open();
    dialog->OnExport();
    const fs::path out = dir / "MdbgRec";
    for (const char* name : {"mdbg-storevar.csv", "mdbg-var-list.csv", "mdbg-callsub.txt", "mdbg-callsub-list.txt"})
        EXPECT_TRUE(fs::exists(out / name)) << name;
    // The message appears once for the whole export, not once for each file.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], L"Output file >> " + dir.wstring() + L"/MdbgRec/");
    std::ifstream list(out / "mdbg-callsub-list.txt", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The names after the heading depend on what was recorded.
    EXPECT_EQ(all.rfind("output calls list\r\n", 0), 0u) << all;
    dialog->OnOK();
}

TEST_F(MdbgRecorderTest, CodeListShowsTheMachinesFileInItsColumns) {
    // The list is found by the machine path with its extension exchanged: mill.mch leads to
    // mill.xml, and mill.mch itself need not exist. The children of A, B and C fill one row each,
    // and missing ones such as the function of M30 do not drop the row.
    std::ofstream(dir / "mill.xml") << "<NcCodeList><H><FontSize>12</FontSize><NameNcCode>Code</NameNcCode>"
                                       "<NameFunction>Function</NameFunction><ShowGroup>0</ShowGroup></H>"
                                       "<A><NcCode>G00</NcCode><Function>Rapid</Function><Note>modal</Note></A>"
                                       "<B><NcCode>G01</NcCode><Function>Linear</Function></B>"
                                       "<C><NcCode>M30</NcCode></C></NcCodeList>";
    int closes = 0;
    auto* list = new CNcCodeList(frame, (dir / "mill.mch").wstring(), L"Monospace", [&closes] { ++closes; });
    EXPECT_EQ(list->GetTitle(), "NC Code List");
    EXPECT_EQ(list->RowCount(), 3);
    ASSERT_EQ(list->GetList()->GetColumnCount(), 3); // no group column
    wxListItem heading;
    // Without the text bit in the mask, GetColumn would not fill in the heading.
    heading.SetMask(wxLIST_MASK_TEXT);
    list->GetList()->GetColumn(1, heading);
    EXPECT_EQ(heading.GetText(), "Function");
    EXPECT_EQ(list->GetList()->GetCellInfo(1, 0)->strText, L"G01");
    EXPECT_EQ(list->GetList()->GetCellInfo(1, 1)->strText, L"Linear");
    EXPECT_EQ(list->GetList()->GetCellInfo(0, 2)->strText, L"modal");
    ASSERT_NE(list->ListFont(), nullptr);
    EXPECT_EQ(list->ListFont()->GetPointSize(), 12);
    // A column's right edge is dragged inside the rows as well.
    list->Show();
    // Cell positions and widths mean something only after the window is laid out, so pending
    // events are handled before anything is measured.
    simtest::ToolkitSession::Settle();
    CQxListCtrlEx& codes = *list->GetList();
    wxRect cell;
    ASSERT_TRUE(codes.GetCellRect(0, 0, cell));
    const int before = codes.GetColumnWidth(0);
    wxWindow* rows = codes.RowsWindow();
    // The cell rectangle is in the list's coordinates, but the rows are a window of their own, so
    // a point goes through screen coordinates to reach them. The button counts as held for the
    // press and the move, as in a real drag. ProcessEvent runs the handlers at once, so the width
    // can be read straight after the release.
    auto mouse = [&](wxEventType type, int x) {
        wxMouseEvent event(type);
        event.SetPosition(rows->ScreenToClient(codes.ClientToScreen(wxPoint(x, cell.GetTop() + cell.GetHeight() / 2))));
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.SetEventObject(rows);
        rows->GetEventHandler()->ProcessEvent(event);
    };
    // GetRight is the last pixel inside the cell, so this press lands within the row, just short
    // of the edge.
    mouse(wxEVT_LEFT_DOWN, cell.GetRight() - 1);
    mouse(wxEVT_MOTION, cell.GetLeft() + before + 40);
    mouse(wxEVT_LEFT_UP, cell.GetLeft() + before + 40);
    // The new width is the distance from the column's left edge to the pointer: a width of 80
    // would become 120. The small offset of the press from the edge is not added.
    EXPECT_EQ(codes.GetColumnWidth(0), before + 40);
    list->CloseModeless();
    EXPECT_EQ(closes, 1);

    // Without a file: no rows, default font.
    auto* empty = new CNcCodeList(frame, (dir / "other.mch").wstring(), L"Monospace", [] {});
    // other.xml does not exist in the folder. The list still opens, with all four columns, since
    // nothing switches the group column off.
    EXPECT_EQ(empty->RowCount(), 0);
    EXPECT_EQ(empty->GetList()->GetItemCount(), 0);
    EXPECT_EQ(empty->ListFont(), nullptr);
    EXPECT_EQ(empty->GetList()->GetColumnCount(), 4);
    empty->CloseModeless();
}

// The same run with the kernel's macro-recording setting on, so that the copy holds records.
class MdbgRecorderRecordedTest : public MdbgRecorderTest {
protected:
    static void SetRecording(bool on) {
        tagGUIPackParams pack{};
        // The current settings are read first and written back with one flag changed, so the
        // others keep their values.
        guiGetTempEnvSetting(pack);
        pack.bFlag[7] = on ? 1 : 0;
        guiSetTempEnvSetting(pack);
        // The controller object takes the setting when the machine is loaded.
        const std::wstring mch =
            platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch");
        ASSERT_EQ(guiFileOpenMch(mch.c_str()), 0);
    }
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display or toolkit";
        ASSERT_TRUE(nctest::StartSampleKernel());
        // Recording has to be on before the base class runs the program, or that run would leave
        // no variables to show. The kernel is therefore started here already, and the setting must
        // last through the second start in the base.
        SetRecording(true);
        MdbgRecorderTest::SetUp();
    }
    void TearDown() override {
        // The dialog and its frame go first, then the machine is loaded again with recording off,
        // so later tests start without it. After a skip the kernel may not have been started,
        // hence the check.
        MdbgRecorderTest::TearDown();
        if (!IsSkipped()) SetRecording(false);
    }
};

TEST_F(MdbgRecorderRecordedTest, PagesShowTheRecordsAndTheirBlocks) {
    CMdbgRecorder* dialog = Open();
    CMdbgRecorderVar& var = *dialog->VarPage();
    ASSERT_GT(var.VarList()->GetItemCount(), 0);
    long one = -1, hundred = -1;
    for (long r = 0; r < var.VarList()->GetItemCount(); ++r) {
        const std::wstring name = var.VarList()->GetCellInfo(r, 0)->strText;
        // The number after the first character is compared instead of the text, so a padded name
        // such as "#001" would be found too. Names of one character have no number and are passed
        // over.
        if (name.size() > 1 && std::wcstol(name.c_str() + 1, nullptr, 10) == 1) one = r;
        if (name.size() > 1 && std::wcstol(name.c_str() + 1, nullptr, 10) == 100) hundred = r;
    }
    ASSERT_GE(one, 0);
    ASSERT_GE(hundred, 0);
    // #1 is written and read; #2 only written (the kernel counts the left side of #100= as read).
    EXPECT_EQ(var.VarList()->GetCellInfo(one, 1)->strText, L"AR");
    var.ChooseVariable(one);
    EXPECT_GE(var.AccessList()->GetItemCount(), 3); // written once, read for #2 and for #100
    // SetValue sends no event in wx, so the list has to be told to follow the box.
    var.AssignsBox()->SetValue(false);
    var.ShowAccesses();
    ASSERT_GE(var.AccessList()->GetItemCount(), 2);
    for (long r = 0; r < var.AccessList()->GetItemCount(); ++r)
        EXPECT_EQ(var.AccessList()->GetCellInfo(r, 0)->clrBack, kMdbgRecorderReferenceColour) << r;
    var.AssignsBox()->SetValue(true);
    var.ShowAccesses();

    // The call tree: main with the call from the M98 block below it, both expanded or leaves.
    wxTreeCtrl* tree = dialog->CallPage()->CallTree();
    wxTreeItemIdValue cookie;
    const wxTreeItemId main = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(main.IsOk());
    EXPECT_EQ(tree->GetItemText(main), "main");
    wxTreeItemIdValue inner;
    // A cookie of its own, since this enumerates the children of main and not those of the root.
    const wxTreeItemId call = tree->GetFirstChild(main, inner);
    ASSERT_TRUE(call.IsOk());
    EXPECT_NE(tree->GetItemText(call).Find("M98 P3"), wxNOT_FOUND) << tree->GetItemText(call);
    EXPECT_TRUE(tree->IsExpanded(main));
    EXPECT_GE(dialog->CallPage()->CountList()->GetItemCount(), 1);

    // A double click on #100's assignment shows its block; the kernel selected it.
    var.ChooseVariable(hundred);
    // With reads hidden, the only row left is the assignment in O0003; the left side that the
    // kernel counts as a read would otherwise add another.
    var.ReferencesBox()->SetValue(false);
    var.ShowAccesses();
    ASSERT_EQ(var.AccessList()->GetItemCount(), 1);
    var.OnAccessDoubleClick(0);
    ASSERT_EQ(fakeFrame.posted.size(), 1u);
    EXPECT_EQ(fakeFrame.posted[0], (RecorderFakeFrame::Post{11054, 1, 0x200}));
    long unused = 0;
    const wchar_t* text = guiGetMacroRecorderObj(&unused);
    ASSERT_NE(text, nullptr);
    // Only the first seven characters are compared, the length of "#100=#1", so whatever follows
    // them in the kernel's text does not matter.
    EXPECT_EQ(std::wstring(text, 7), L"#100=#1");

    // The right-clicked row's block is broken at, then forgotten.
    fakeFrame.posted.clear();
    // The right click only remembers the block; the menu command uses it and sets it back to -1,
    // so a second command without a new click would find no block. That is why it is copied before
    // the command.
    var.OnAccessRightClick(0);
    const long ibn = var.ContextBlock();
    EXPECT_EQ(ibn, var.Model().AccessBlock(0));
    var.OnCommand(ID_MDBGREC_BREAK_AT);
    EXPECT_EQ(var.ContextBlock(), -1);
    ASSERT_EQ(fakeFrame.posted.size(), 2u);
    // The break message is the second post, after the one that shows the recorded block.
    EXPECT_EQ(fakeFrame.posted[1], (RecorderFakeFrame::Post{11063, 0, ibn}));

    // The chosen variable goes into watch list 1, whose pane is then reloaded.
    fakeFrame.posted.clear();
    // The watch list belongs to the kernel and outlasts the dialog. Starting it afresh puts the
    // chosen name at the front, and doing so again afterwards leaves nothing behind for other
    // tests.
    guiInitMacroWatch(1);
    var.OnCommand(ID_MDBGREC_WATCH1);
    ASSERT_EQ(fakeFrame.posted.size(), 1u);
    EXPECT_EQ(fakeFrame.posted[0], (RecorderFakeFrame::Post{11154, 1, 0}));
    const tagMDBGWatch* watch = guiGetMacroWatch(1);
    ASSERT_NE(watch, nullptr);
    ASSERT_GE(watch->items.size(), 2u);
    EXPECT_EQ(std::wstring(watch->items.front().text), var.Model().ChosenName());
    guiInitMacroWatch(1);

    // Later runs leave the copy alone until it is refreshed.
    const size_t blocks = dialog->Records()->blocks.size();
    // Without this, the final comparison with 0 would also hold for a copy that had been empty
    // from the start.
    ASSERT_GT(blocks, 0u);
    // The reset empties the kernel's records while the dialog still holds its own copy, so the
    // size changes only with OnRefresh.
    treset_sw(0);
    EXPECT_EQ(dialog->Records()->blocks.size(), blocks);
    dialog->OnRefresh();
    EXPECT_EQ(dialog->Records()->blocks.size(), 0u);
    dialog->OnOK();
}

} // namespace
