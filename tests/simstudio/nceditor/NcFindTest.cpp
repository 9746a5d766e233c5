// The NC panes' find dialog and searching on a virtual display: the dialog's options as flags, find
// next in both directions through the active pane, the notice when a search runs round the end,
// the not-found notice, marking every matching line, and where the dialog reopens.
#include "NcEditorTestSupport.h"
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/nceditor/wx/NcFindReplace.h"
#include "simstudio/nceditor/wx/NcStatManager.h"
#include "simstudio/nceditor/wx/NcStatWndWx.h"
#include "simstudio/nceditor/wx/NcView.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudiores/StringTable.h"

#include "nckernel/NcDataManager.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Each test makes a main window, a pane manager with its settings and one pane whose program comes
// from a temporary file, then searches through the find dialog or by calling the pane directly.
// The manager keeps the find text, which the dialog hands over when it searches, marks or closes.
// Results are read from the view's selection, the buffer's line flags and the message ids recorded
// by the fake frame. Tests change NcEditorFindOption between searches, and the next search follows
// the new value.
class NcFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display or toolkit";
        SetNcEditorFrame(&frame);
        store.Initialize();
        mainWindow = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(800, 600));
        manager = std::make_unique<CNcStatManager>(mainWindow);
        // With 2 a text found nowhere is reported but a wrap is not. The tests switch to 3 to get
        // the wrap notice as well, and to 1 to silence the not-found notice.
        settings.NcEditorFindOption = 2;
        // The manager gets the address, so a test that writes to the settings later need not pass
        // them again.
        manager->SetSettings(&settings);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped the test, and then no window or
        // manager exists.
        if (!simtest::ToolkitSession::Ready()) return;
        // The manager goes first, while the main window it was made with and the settings it
        // points to still exist.
        manager.reset();
        // For a top-level window Destroy only queues the deletion, so Settle follows before the
        // store is emptied.
        if (mainWindow) mainWindow->Destroy();
        simtest::ToolkitSession::Settle();
        nctest::ReleaseStore(files);
        SetNcEditorFrame(nullptr);
    }
    // Writes the text to a new file, makes the pane of channel 0 and replaces its program with
    // that file. The checks are EXPECT because GoogleTest's ASSERT macros work only in functions
    // that return void.
    CNcStatWndWx& LoadedPane(const std::string& text) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("ncfind-" + std::to_string(::getpid()) + "-" + std::to_string(files.size()) + ".nc");
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // OpenFiles reads it. Binary mode keeps the line ends as given.
        std::ofstream(file, std::ios::binary) << text;
        files.push_back(file);
        EXPECT_TRUE(manager->CreatePane(CNcStatManager::kFirstPaneId));
        CNcStatWndWx* pane = manager->GetPane(0);
        EXPECT_NE(pane, nullptr);
        EXPECT_EQ(pane->OpenFiles(CNcStatWnd::kReplace, {file.wstring()}), 0);
        return *pane;
    }
    static wxWindow* Control(CNcFindReplace& dialog, int id) { return dialog.FindWindow(id); }
    // The casts find out which kind of control the id names. A missing control gives null in both
    // casts and so ends in the same failure as a wrong kind.
    static bool Checked(CNcFindReplace& dialog, int id) {
        wxWindow* control = Control(dialog, id);
        if (auto* radio = dynamic_cast<wxRadioButton*>(control)) return radio->GetValue();
        if (auto* box = dynamic_cast<wxCheckBox*>(control)) return box->GetValue();
        ADD_FAILURE() << "control " << id << " is no check box or radio button";
        return false;
    }
    // SetValue on a radio button or check box sends no command event, so a change made here counts
    // only when the dialog next reads its controls.
    static void Check(CNcFindReplace& dialog, int id, bool on) {
        wxWindow* control = Control(dialog, id);
        if (auto* radio = dynamic_cast<wxRadioButton*>(control))
            radio->SetValue(on);
        else if (auto* box = dynamic_cast<wxCheckBox*>(control))
            box->SetValue(on);
        else
            ADD_FAILURE() << "control " << id << " is no check box or radio button";
    }
    // Builds the expected wording from the same string table, so the tests hold no copy of it. The
    // size goes along with the pointer, so the conversion does not depend on a closing null.
    static std::wstring LoadText(unsigned id) {
        return wxString::FromUTF8(simstudiores::LoadString(id).data(), simstudiores::LoadString(id).size())
            .ToStdWstring();
    }

    CNcDataManager& store = CNcDataManager::GetInstance();
    nctest::FakeFrame frame;
    EnvValues settings;
    // A plain pointer, because wxWidgets deletes the frame itself after Destroy.
    wxFrame* mainWindow = nullptr;
    std::unique_ptr<CNcStatManager> manager;
    // Files to remove at the end; the count also numbers the next file's name.
    std::vector<std::filesystem::path> files;
};

TEST_F(NcFindTest, DialogOptionsBecomeFlags) {
    LoadedPane("G0 X1\n");
    ASSERT_TRUE(manager->ShowFindDialog(L"X1"));
    CNcFindReplace& dialog = *manager->GetFindDialog();
    struct Case {
        bool down, whole, matchCase;
        int flags;
    };
    // Down adds 1, whole word 2 and match case 4, so down with match case gives 1 + 4 = 5. The
    // eight rows cover every combination.
    const Case cases[] = {{false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
                          {false, false, true, 4},  {true, true, false, 3},  {true, false, true, 5},
                          {false, true, true, 6},   {true, true, true, 7}};
    for (const Case& c : cases) {
        // The direction is set by switching one radio button on, which switches the other off;
        // neither is switched off directly.
        Check(dialog, c.down ? CNcFindReplace::kIdDown : CNcFindReplace::kIdUp, true);
        Check(dialog, CNcFindReplace::kIdWholeWord, c.whole);
        Check(dialog, CNcFindReplace::kIdMatchCase, c.matchCase);
        EXPECT_EQ(dialog.GetOptionFlags(), c.flags) << "down " << c.down << " whole " << c.whole << " case "
                                                    << c.matchCase;
        // Flags put into the controls come back the same, both direction buttons set.
        dialog.SetOptionFlags(c.flags ^ 7);
        // The xor flips all three options: after 5 the dialog must report 2. Putting back the
        // flags just read would pass even if setting them did nothing.
        EXPECT_EQ(dialog.GetOptionFlags(), c.flags ^ 7);
        EXPECT_NE(Checked(dialog, CNcFindReplace::kIdDown), Checked(dialog, CNcFindReplace::kIdUp));
    }
}

TEST_F(NcFindTest, OpeningFillsTheDialogFromTheManager) {
    LoadedPane("G0 X1\n");
    // Forward is left out on purpose, so the dialog has to come up with its Up button set.
    manager->SetFindOptions(CNcStatManager::kFindWholeWord | CNcStatManager::kFindMatchCase);
    ASSERT_TRUE(manager->ShowFindDialog(L"X1"));
    CNcFindReplace* dialog = manager->GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetTitle(), "Find");
    EXPECT_EQ(dialog->GetFindText(), L"X1");
    EXPECT_FALSE(Checked(*dialog, CNcFindReplace::kIdDown));
    EXPECT_TRUE(Checked(*dialog, CNcFindReplace::kIdUp));
    EXPECT_TRUE(Checked(*dialog, CNcFindReplace::kIdWholeWord));
    EXPECT_TRUE(Checked(*dialog, CNcFindReplace::kIdMatchCase));
    EXPECT_TRUE(dialog->GetMarkButton()->IsEnabled());
    // Typing switches the mark button on exactly while the box holds text.
    dialog->GetTextCtrl()->SetValue(wxString());
    // On a text control SetValue sends a text event, unlike ChangeValue, and so acts like typing
    // here.
    EXPECT_FALSE(dialog->GetMarkButton()->IsEnabled());
    dialog->GetTextCtrl()->SetValue("G");
    EXPECT_TRUE(dialog->GetMarkButton()->IsEnabled());
    // An empty text keeps the last one.
    ASSERT_TRUE(manager->ShowFindDialog(std::wstring()));
    EXPECT_NE(manager->GetFindDialog(), nullptr);
    // The G typed above is not taken over when the open dialog is replaced; only the text the
    // manager kept comes back.
    EXPECT_EQ(manager->GetFindDialog()->GetFindText(), L"X1");
}

TEST_F(NcFindTest, FindNextFromTheDialogFollowsItsDirection) {
    CNcStatWndWx& pane = LoadedPane("G0 X1\nG1 X1 Y2\nG1 X1\n");
    CNcView& view = *pane.GetFileView(0);
    view.GoToLine(1, false);
    ASSERT_TRUE(manager->ShowFindDialog(L"x1"));
    CNcFindReplace& dialog = *manager->GetFindDialog();
    dialog.OnFindNext();
    // NcPos holds the column first, then the line, both from 0. The end lies one past the match:
    // X1 fills columns 3 and 4, so it ends at 5.
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 1}));
    EXPECT_EQ(view.GetSelectionEnd(), (NcPos{5, 1}));
    EXPECT_TRUE(view.IsSelectionAlwaysShown()) << "the match stays visible while the dialog has the focus";
    dialog.OnFindNext();
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 2}));
    Check(dialog, CNcFindReplace::kIdUp, true);
    dialog.OnFindNext();
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 1})) << "up searches backwards";
    // Up, no whole word and no match case add up to 0.
    EXPECT_EQ(manager->GetFindOptions(), 0);
    EXPECT_EQ(pane.GetFindOptions(), 0) << "the pane searches with the dialog's options";
    // Match case finds no lower-case text: the selection stays and the user is told.
    Check(dialog, CNcFindReplace::kIdMatchCase, true);
    dialog.OnFindNext();
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 1}));
    // The single entry also proves that the three searches before it, which all found a match,
    // reported nothing.
    EXPECT_EQ(frame.messages, (std::vector<unsigned>{40072}));
}

TEST_F(NcFindTest, WholeWordSkipsLongerWords) {
    CNcStatWndWx& pane = LoadedPane("G0 X10\nG1 X1\n");
    CNcView& view = *pane.GetFileView(0);
    manager->SetFindText(L"X1");
    pane.SetFindOptions(CNcStatManager::kFindForward | CNcStatManager::kFindWholeWord);
    pane.FindNext(0, 0, 0, false);
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 1}));
    pane.SetFindOptions(CNcStatManager::kFindForward);
    pane.FindNext(0, 0, 0, false);
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 0}));
}

TEST_F(NcFindTest, RunningRoundTheEndTellsOnceWhenAsked) {
    CNcStatWndWx& pane = LoadedPane("G1 X5\nG0\nM30\n");
    CNcView& view = *pane.GetFileView(0);
    manager->SetFindText(L"X5");
    settings.NcEditorFindOption = 3;
    view.GoToLine(2, false);
    pane.FindNext(0, 2, 0, false);
    EXPECT_EQ(frame.messages, (std::vector<unsigned>{20652}));
    EXPECT_EQ(view.GetSelectionAnchor(), view.GetSelectionEnd()) << "the first time nothing is selected";
    EXPECT_FALSE(view.IsSelectionAlwaysShown());
    pane.FindNext(0, 2, 0, false);
    EXPECT_EQ(frame.messages.size(), 1u) << "the same search from the same place goes on";
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 0}));
    // A search that did not run round forgets the place: the next wrap from there tells again.
    pane.FindNext(0, 0, 0, false);
    pane.FindNext(0, 2, 0, false);
    EXPECT_EQ(frame.messages, (std::vector<unsigned>{20652, 20652}));

    // With the notice off the match is selected at once.
    frame.messages.clear();
    settings.NcEditorFindOption = 2;
    // Moving the caret also drops the selection, so the match seen below comes from the new
    // search.
    view.GoToLine(2, false);
    pane.FindNext(0, 2, 0, false);
    EXPECT_TRUE(frame.messages.empty());
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 0}));
}

TEST_F(NcFindTest, NotFoundNoticeFollowsTheSetting) {
    CNcStatWndWx& pane = LoadedPane("G0 X1\n");
    CNcView& view = *pane.GetFileView(0);
    manager->SetFindText(L"Z9");
    pane.FindNext(0, 0, 0, false);
    EXPECT_EQ(frame.messages, (std::vector<unsigned>{40072}));
    settings.NcEditorFindOption = 1;
    pane.FindNext(0, 0, 0, false);
    // The count stays at 1: the second miss was silent.
    EXPECT_EQ(frame.messages.size(), 1u);
    EXPECT_EQ(view.GetSelectionAnchor(), view.GetSelectionEnd());
    // An empty text searches nothing and tells nothing.
    settings.NcEditorFindOption = 3;
    manager->SetFindText(std::wstring());
    // Both notices are on here, so the silence is due to the empty text and not to the setting.
    pane.FindNext(0, 0, 0, false);
    EXPECT_EQ(frame.messages.size(), 1u);
    EXPECT_EQ(pane.MarkAll(), 0);
}

TEST_F(NcFindTest, MarkAllCountsEachMatchingLineOnce) {
    CNcStatWndWx& pane = LoadedPane("G1 X1 X1\nG0 Y2\nG1 X1\nX1\n");
    CNcBuffer& buffer = *pane.GetFileView(0)->GetBuffer();
    buffer.SetLineFlags(2, kNcLineBreakPoint, true);
    ASSERT_TRUE(manager->ShowFindDialog(L"X1"));
    CNcFindReplace& dialog = *manager->GetFindDialog();
    dialog.OnMarkAll();
    EXPECT_EQ(dialog.GetMarkResult()->GetValue().ToStdWstring(), LoadText(20609) + L" : 3");
    for (int64_t line : {0, 2, 3})
        EXPECT_TRUE(buffer.GetLineData(line).nFlags & kNcLineBreakPoint) << "line " << line;
    EXPECT_FALSE(buffer.GetLineData(1).nFlags & kNcLineBreakPoint);
    // Marking again counts the lines that have their break point already.
    EXPECT_EQ(pane.MarkAll(), 3);

    // Clears one line's mark first, so a wrong mark made by the failed search would show.
    buffer.SetLineFlags(0, kNcLineBreakPoint, false);
    dialog.GetTextCtrl()->SetValue("Q7");
    dialog.OnMarkAll();
    EXPECT_EQ(dialog.GetMarkResult()->GetValue().ToStdWstring(), LoadText(40072));
    EXPECT_FALSE(buffer.GetLineData(0).nFlags & kNcLineBreakPoint) << "a text found nowhere marks nothing";
    // Marking hands the typed text to the manager even when nothing is found.
    EXPECT_EQ(manager->GetFindText(), L"Q7");
}

// The dialog takes 128 characters; all of them are searched, not a shorter text that the program holds.
TEST_F(NcFindTest, AFindTextOfTheDialogsFullLengthIsSearchedWhole) {
    // Both lines share their first 127 characters and differ only in the last. A search cut to 127
    // would match both and report 2 instead of 1.
    const std::string typed(127, 'A');
    CNcStatWndWx& pane = LoadedPane(typed + "C\n" + typed + "B\n");
    ASSERT_TRUE(manager->ShowFindDialog(L"X"));
    CNcFindReplace& dialog = *manager->GetFindDialog();
    dialog.GetTextCtrl()->SetValue(wxString(typed + "B"));
    ASSERT_EQ(dialog.GetFindText().size(), 128u);
    dialog.OnMarkAll();
    EXPECT_EQ(manager->GetFindText().size(), 128u);
    EXPECT_EQ(dialog.GetMarkResult()->GetValue().ToStdWstring(), LoadText(20609) + L" : 1");
    CNcBuffer& buffer = *pane.GetFileView(0)->GetBuffer();
    EXPECT_FALSE(buffer.GetLineData(0).nFlags & kNcLineBreakPoint) << "the line without the last character";
    EXPECT_TRUE(buffer.GetLineData(1).nFlags & kNcLineBreakPoint);
}

TEST_F(NcFindTest, MarkAllReachesLinesTheBufferHasNotTakenIn) {
    CNcStatWndWx& pane = LoadedPane("G1 X1\n");
    CNcBuffer& buffer = *pane.GetFileView(0)->GetBuffer();
    // The store's text grows behind the buffer, as while a load replaces it before the reload.
    ASSERT_TRUE(store.InsertLine(pane.GetChannel(), 0, 1, L"G0 X1"));
    ASSERT_TRUE(store.InsertLine(pane.GetChannel(), 0, 2, L"X1"));
    // The store holds three lines now while the buffer still knows one, so the 3 below can come
    // only from the store's text.
    ASSERT_EQ(buffer.GetLineCount(), 1);
    manager->SetFindText(L"X1");
    EXPECT_EQ(pane.MarkAll(), 3);
    EXPECT_TRUE(buffer.GetLineData(0).nFlags & kNcLineBreakPoint);
    for (int64_t line : {0, 1, 2})
        EXPECT_TRUE(store.IsBreakPoint(pane.GetChannel(), 0, line)) << "line " << line;
    buffer.Reload();
    for (int64_t line : {1, 2})
        EXPECT_TRUE(buffer.GetLineData(line).nFlags & kNcLineBreakPoint) << "line " << line;
}

TEST_F(NcFindTest, ClosingKeepsTextOptionsAndPlace) {
    CNcStatWndWx& pane = LoadedPane("G0 X1\n");
    ASSERT_TRUE(manager->ShowFindDialog(L"X1"));
    CNcFindReplace* dialog = manager->GetFindDialog();
    dialog->GetTextCtrl()->SetValue("G0");
    Check(*dialog, CNcFindReplace::kIdWholeWord, true);
    pane.SetViewsSyncFlag(true);
    dialog->Move(-40, 30);
    dialog->OnClose();
    // The manager lets go of the dialog at once, before the toolkit settles.
    EXPECT_EQ(manager->GetFindDialog(), nullptr);
    EXPECT_EQ(manager->GetFindText(), L"G0");
    // The direction was never touched, so forward is what the dialog opened with; only whole word
    // was added.
    EXPECT_EQ(manager->GetFindOptions(), CNcStatManager::kFindForward | CNcStatManager::kFindWholeWord);
    EXPECT_EQ(manager->GetFindDialogX(), 0) << "an edge off the screen is kept as 0";
    EXPECT_FALSE(pane.GetFileView(0)->IsSelectionAlwaysShown());
    simtest::ToolkitSession::Settle();
    // Reopened where it was; opening again replaces the open dialog.
    const int y = manager->GetFindDialogY();
    // The height is read back rather than expected to be 30, since a window manager may place the
    // window elsewhere.
    EXPECT_GE(y, 0);
    ASSERT_TRUE(manager->ShowFindDialog(std::wstring()));
    CNcFindReplace* first = manager->GetFindDialog();
    EXPECT_EQ(first->GetFindText(), L"G0");
    EXPECT_EQ(first->GetPosition(), wxPoint(0, y));
    // The dialog that first names is replaced by this call, so the checks below ask the manager
    // again.
    ASSERT_TRUE(manager->ShowFindDialog(L"X1"));
    EXPECT_NE(manager->GetFindDialog(), nullptr);
    EXPECT_EQ(manager->GetFindDialog()->GetFindText(), L"X1");
}

TEST_F(NcFindTest, FirstOpeningSitsAtThePanesTopRight) {
    CNcStatWndWx& pane = LoadedPane("G0 X1\n");
    ASSERT_TRUE(manager->ShowFindDialog(L"X1"));
    const wxRect rect = pane.GetScreenRect();
    // GetRight is the last column inside the rectangle, hence the + 1: a pane at 100 with a width
    // of 300 gives 399, and the kept place is 400.
    EXPECT_EQ(manager->GetFindDialogX(), rect.GetRight() + 1);
    EXPECT_EQ(manager->GetFindDialogY(), rect.GetTop());
}

} // namespace
