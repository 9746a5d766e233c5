// The NC editor window on a virtual display, driven by synthetic key and mouse events: typed text
// reaches the program store, selections are deleted and replaced, the clipboard round-trips, block
// indent and undo restore the text exactly.
#include "NcEditorTestSupport.h"
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/nceditor/NcDoc.h"
#include "simstudio/nceditor/wx/NArrange.h"
#include "simstudio/nceditor/wx/NcView.h"
#include "simstudio/uikit/wx/QxControls.h"

#include "nckernel/GuiPackParams.h"

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"

#include <wx/fontenum.h>

#include <wx/clipbrd.h>
#include <wx/frame.h>

#include <cstring>

namespace {

using nctest::EditorStoreTest;
using nctest::kChannel;

// A view whose drag drops at a chosen position of itself instead of running the toolkit's drag.
class DropHereView : public CNcView {
public:
    using CNcView::CNcView;
    // Position in the view, column and line, where the next drag lets go; a test sets it before
    // the motion event that starts the drag.
    NcPos dropAt;
    // Chooses the effect reported back for an accepted drop: true for a copy, false for a move,
    // after which the view removes the source.
    bool copy = false;
    int drags = 0;

protected:
    // Runs the whole drag at once: the drop happens inside this call and its result is returned as
    // an effect, 1 for a copy, 2 for a move and 0 for a refused drop. The offered effects must be
    // 3, both of them together.
    int DoDragDrop(const std::wstring& text, int effects) override {
        ++drags;
        EXPECT_EQ(effects, 3);
        // The point is worked out before the drop alters the text, and one pixel is added below so
        // that it falls within the row and not on its upper edge.
        const wxPoint p = PositionToPoint(dropAt);
        return DropText(&text, {p.x, p.y + 1}) ? (copy ? 1 : 2) : 0;
    }
};

// Holds the window, the document and the settings for a test and feeds events straight to the
// view's handler. A test calls OpenView first; Key, Type and Click then act on that view at once,
// without waiting for the event loop.
class NcViewTest : public EditorStoreTest {
protected:
    void SetUp() override {
        // Without a toolkit the test stops before the base set-up runs, and TearDown tests the
        // same condition so that it does not undo what was not done.
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display or toolkit";
        EditorStoreTest::SetUp();
        SetDefaultEditorSettings(numbered);
        // Bit 1 turns the line numbers on, which the margin and line-number tests rely on.
        numbered.NcEditorShowOption = 0x3;
    }
    void TearDown() override {
        // The order matters: Destroy only schedules the frame for deletion and Settle lets the
        // pending work run, so the view is gone before the document it refers to is reset. The
        // store is torn down last.
        if (frameWindow) frameWindow->Destroy();
        frameWindow = nullptr;
        if (simtest::ToolkitSession::Ready()) simtest::ToolkitSession::Settle();
        doc.reset();
        if (simtest::ToolkitSession::Ready()) EditorStoreTest::TearDown();
    }
    // A shown window with the view over the program.
    template <class View = CNcView>
    View& OpenView(const std::string& text) {
        // The program has to be in the store before the document reloads from it, and the view
        // exists by then so that it takes part in that reload.
        LoadProgram(text);
        frameWindow = new wxFrame(nullptr, wxID_ANY, "nc", wxDefaultPosition, wxSize(600, 400));
        doc = std::make_unique<CNcDoc>();
        // The frame is the parent and deletes the view with itself; the returned reference holds
        // until TearDown.
        View* created = new View(frameWindow, *doc, kChannel, 0, viewSettings);
        ncView = created;
        doc->Reload();
        frameWindow->Show();
        ncView->SetFocus();
        simtest::ToolkitSession::Settle();
        return *created;
    }
    // Only a key-down event is sent, which covers navigation, editing keys and shortcuts.
    // Printable text goes through Type, which sends character events.
    void Key(int code, bool shift = false, bool control = false) {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = code;
        e.SetShiftDown(shift);
        e.SetControlDown(control);
        e.SetEventObject(ncView);
        ncView->GetEventHandler()->ProcessEvent(e);
    }
    void Type(const std::wstring& text) {
        for (wchar_t c : text) {
            wxKeyEvent e(wxEVT_CHAR);
            // A line break arrives from the keyboard as Return, not as a newline character, so it
            // is translated in both the key code and the Unicode field.
            e.m_keyCode = c == L'\n' ? WXK_RETURN : static_cast<int>(c);
            e.m_uniChar = c == L'\n' ? static_cast<wxChar>(WXK_RETURN) : c;
            e.SetEventObject(ncView);
            ncView->GetEventHandler()->ProcessEvent(e);
        }
    }
    // Sends a single mouse event, so a full click takes a press and a release. The left button
    // counts as held for presses and motions, which makes a motion after a press a drag.
    void Click(wxEventType type, NcPos at, bool shift = false) {
        wxMouseEvent e(type);
        e.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
        const wxPoint p = ncView->PositionToPoint(at);
        // One pixel right and half a line down puts the pointer inside the character's cell and
        // clear of its borders.
        e.SetPosition({p.x + 1, p.y + ncView->GetLineHeight() / 2});
        e.SetShiftDown(shift);
        e.SetEventObject(ncView);
        ncView->GetEventHandler()->ProcessEvent(e);
    }
    static std::string Pos(NcPos p) { return "(" + std::to_string(p.column) + ", " + std::to_string(p.line) + ")"; }

    // The editor defaults with line numbers shown: the settings of every view unless a test gives others.
    EnvValues numbered;
    // The view receives this pointer when it is created, so a test must change it before OpenView.
    // Null makes the view work on its own copy of the defaults.
    EnvValues* viewSettings = &numbered;
    wxFrame* frameWindow = nullptr;
    std::unique_ptr<CNcDoc> doc;
    // The same view that OpenView returns, kept for the event helpers; the frame owns it.
    CNcView* ncView = nullptr;
};

TEST_F(NcViewTest, TypedTextReachesTheStoreAndUndoRestoresIt) {
    CNcView& view = OpenView("G00 X1.\nY2.\n");
    Key(WXK_END);
    Type(L" Z3.");
    EXPECT_EQ(StoreText(), L"G00 X1. Z3.\nY2.");
    // The line had 7 characters and 4 were typed, so the caret stands at column 11.
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({11, 0}));
    Type(L"\nM30");
    EXPECT_EQ(StoreText(), L"G00 X1. Z3.\nM30\nY2.");
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({3, 1}));
    ExpectTableMatchesText(*view.GetBuffer());

    // Two steps: " Z3." (a space starts a step), and the line break with the run typed after it.
    Key('Z', false, true);
    EXPECT_EQ(StoreText(), L"G00 X1. Z3.\nY2.");
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({11, 0}));
    Key('Z', false, true);
    EXPECT_EQ(StoreText(), L"G00 X1.\nY2.");
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({7, 0}));
    // Undoing back to the loaded text also clears the modified flag, not just the text.
    EXPECT_FALSE(view.GetBuffer()->IsModified());
    Key('Y', false, true);
    EXPECT_EQ(StoreText(), L"G00 X1. Z3.\nY2.");
}

TEST_F(NcViewTest, ShiftArrowsSelectAndDeleteOrTypingReplaces) {
    CNcView& view = OpenView("ABCDEF\nGHIJ\n");
    Key(WXK_RIGHT);
    Key(WXK_RIGHT, true);
    Key(WXK_RIGHT, true);
    EXPECT_EQ(Pos(view.GetSelectionAnchor()), Pos({1, 0}));
    EXPECT_EQ(Pos(view.GetSelectionEnd()), Pos({3, 0}));
    Key(WXK_DELETE);
    // Two Shift+Right from column 1 selected B and C; the caret falls back to the start of the
    // deleted range.
    EXPECT_EQ(StoreText(), L"ADEF\nGHIJ");
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({1, 0}));

    // Down with Shift runs the selection over the line break; a typed character replaces it in
    // the same undo step.
    Key(WXK_DOWN, true);
    Type(L"x");
    EXPECT_EQ(StoreText(), L"AxHIJ");
    // Record 0 is the Delete, record 1 the removal of the replaced selection and record 2 the
    // typed character.
    ASSERT_EQ(view.GetBuffer()->GetUndoCount(), 3);
    EXPECT_EQ(view.GetBuffer()->GetUndoRecord(1).nKind, kNcEditReplaceSelection);
    EXPECT_EQ(view.GetBuffer()->GetUndoRecord(2).nFlags & QXNCUNDODATA::kGroupStart, 0)
        << "the character continues the step of the deletion";
    // A typed run joins the step before it, here the Delete: one undo restores everything.
    Key('Z', false, true);
    EXPECT_EQ(StoreText(), L"ABCDEF\nGHIJ");
    Key('Y', false, true);
    EXPECT_EQ(StoreText(), L"AxHIJ");
}

// Joining lines is tried from both sides: Backspace at column 0 removes the break in front of the
// caret, Delete at a line's end the one behind it.
TEST_F(NcViewTest, BackspaceAndDeleteAtLineEnds) {
    CNcView& view = OpenView("N1\nN2\nN3\n");
    Key(WXK_DOWN);
    Key(WXK_BACK);
    EXPECT_EQ(StoreText(), L"N1N2\nN3");
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({2, 0})) << "at the former end of the line before";
    Key(WXK_END, false, true);
    Key(WXK_DELETE);
    // There is no line break after the last line in the store, so there is nothing to join.
    EXPECT_EQ(StoreText(), L"N1N2\nN3") << "Delete at the end of the last line does nothing";
    Key(WXK_HOME, false, true);
    Key(WXK_HOME, false, true);
    Key(WXK_END);
    Key(WXK_DELETE);
    EXPECT_EQ(StoreText(), L"N1N2N3");
}

TEST_F(NcViewTest, CopyAndPasteThroughTheClipboard) {
    CNcView& view = OpenView("G01 X10.\nY20.\n");
    Key(WXK_END, true);
    Key('C', false, true);
    {
        // The locker holds the clipboard open only within this block. It must be released before
        // the paste below, which has to open the clipboard itself.
        wxClipboardLocker locker;
        if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) GTEST_SKIP() << "no clipboard on this display";
    }
    Key(WXK_END, false, true);
    Type(L"\n");
    Key('V', false, true);
    EXPECT_EQ(StoreText(), L"G01 X10.\nY20.\nG01 X10.");
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({8, 2}));

    // Outside text with CR LF line ends comes in with single line breaks.
    ASSERT_TRUE(view.CopyToClipboard(L"A\r\nB\rC"));
    Key('V', false, true);
    EXPECT_EQ(StoreText(), L"G01 X10.\nY20.\nG01 X10.A\nB\nC");
    Key('Z', false, true);
    EXPECT_EQ(StoreText(), L"G01 X10.\nY20.\nG01 X10.") << "the paste is one step";

    // Cut removes the selection and puts it on the clipboard.
    Key(WXK_HOME, false, true);
    // Ctrl+Shift+Right takes the word together with the blank behind it, so the cut text is "G01 "
    // and the line begins with X10. afterwards.
    Key(WXK_RIGHT, true, true);
    Key('X', false, true);
    EXPECT_EQ(StoreText(), L"X10.\nY20.\nG01 X10.");
    Key(WXK_END, false, true);
    Key('V', false, true);
    EXPECT_EQ(StoreText(), L"X10.\nY20.\nG01 X10.G01 ");
}

TEST_F(NcViewTest, TabOverSeveralLinesIndentsTheBlockAsOneStep) {
    CNcView& view = OpenView("L0\nL1\nL2\nL3\nL4\n");
    // From (1, 1) to (0, 3): lines 1 and 2, not line 3.
    Key(WXK_DOWN);
    Key(WXK_RIGHT);
    Key(WXK_DOWN, true);
    Key(WXK_DOWN, true);
    Key(WXK_HOME, true);
    ASSERT_EQ(Pos(view.GetSelectionEnd()), Pos({0, 3}));
    // A selection end at column 0 does not include that line, which is why L3 stays where it is.
    Key(WXK_TAB);
    EXPECT_EQ(StoreText(), L"L0\n\tL1\n\tL2\nL3\nL4");
    // The anchor moved from column 1 to 0: the selection now covers whole lines, so the following
    // Shift+Tab works on the same block.
    EXPECT_EQ(Pos(view.GetSelectionAnchor()), Pos({0, 1}));
    Key(WXK_TAB, true);
    EXPECT_EQ(StoreText(), L"L0\nL1\nL2\nL3\nL4");
    Key('Z', false, true);
    // Indent and unindent are separate steps. The first undo brings the tabs back and the second
    // removes them.
    EXPECT_EQ(StoreText(), L"L0\n\tL1\n\tL2\nL3\nL4");
    Key('Z', false, true);
    EXPECT_EQ(StoreText(), L"L0\nL1\nL2\nL3\nL4");
}

TEST_F(NcViewTest, UnindentRemovesATabOrUpToFourSpaces) {
    // Four spaces are a whole tab stop: a tab behind them is the next level and stays.
    OpenView("\tA\n      B\n  \tC\nD\n    \tE\n");
    Key('A', false, true);
    Key(WXK_TAB, true);
    // Six spaces lose four and keep two. Two spaces and a tab reach the same first tab stop and go
    // together, while D has nothing to lose.
    EXPECT_EQ(StoreText(), L"A\n  B\nC\nD\n\tE");
}

// The block's selection ends at the end of the program's last line, behind a tab whose width the
// unindent changes: the selection still holds the whole line and the caret stays at its end.
TEST_F(NcViewTest, UnindentKeepsTheBlockEndAtTheEndOfTheLastLine) {
    CNcView& view = OpenView("  A\n  X\tY");
    Key('A', false, true);
    Key(WXK_TAB, true);
    ASSERT_EQ(StoreText(), L"A\nX\tY");
    // In the unindented line X takes column 0, the tab runs up to column 4 and Y ends at 5.
    // Before, with two more spaces, it ended at 5 as well, so taking the two removed columns off
    // the caret would wrongly give 3.
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({5, 1}));
    EXPECT_EQ(Pos(view.GetSelectionEnd()), Pos({5, 1}));
    Type(L"Z");
    EXPECT_EQ(StoreText(), L"Z") << "typing replaces the whole block";
}

// Two separate guards are tried: a running job blocks edits of the whole program, the
// macro-library flag those of its line. In both cases the history must stay empty too.
TEST_F(NcViewTest, NothingIsTypedWhileAJobRunsOrOnAMacroLibraryLine) {
    CNcView& view = OpenView("N1\nN2\n");
    frame.job = 0x1;
    Type(L"abc");
    Key(WXK_BACK);
    EXPECT_EQ(StoreText(), L"N1\nN2");
    EXPECT_FALSE(view.IsCommandEnabled(kNcCmdUndo));
    frame.job = 0;
    view.GetBuffer()->SetLineFlags(0, kNcLineMaclib, true);
    Type(L"abc\n");
    EXPECT_EQ(StoreText(), L"N1\nN2");
    EXPECT_EQ(view.GetBuffer()->GetUndoCount(), 0);
    // Joining the next line to the macro-library line is refused; the caret stays where it was.
    Key(WXK_DOWN);
    ASSERT_EQ(Pos(view.GetCaretPosition()), Pos({0, 1}));
    Key(WXK_BACK);
    EXPECT_EQ(StoreText(), L"N1\nN2");
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({0, 1}));
    EXPECT_EQ(view.GetBuffer()->GetUndoCount(), 0);
    Key(WXK_UP);
    // A break point is no edit: it is set on a macro-library line too.
    Key(WXK_F9);
    EXPECT_EQ(store.IsBreakPoint(kChannel, 0, 0), 1);
}

// The execution line is asked of the buffer and its line flags, the bookmark of the store, since
// the commands leave their marks in different places.
TEST_F(NcViewTest, MarkCommandsOnTheCaretLine) {
    CNcView& view = OpenView("N1\nN2\nN3\nN4\n");
    Key(WXK_DOWN);
    Key(WXK_DOWN);
    EXPECT_TRUE(view.OnCommand(kNcCmdSetExecLine));
    EXPECT_EQ(view.GetBuffer()->GetExecLine(), 2);
    EXPECT_NE(view.GetBuffer()->GetLineData(2).nFlags & kNcLineExec, 0);
    Key(WXK_F2, false, true);
    EXPECT_EQ(store.IsBookmark(kChannel, 0, 2), 1);
    EXPECT_TRUE(view.IsCommandEnabled(kNcCmdNextBookmark));
    Key(WXK_HOME, false, true);
    Key(WXK_F2);
    EXPECT_EQ(view.GetCaretPosition().line, 2) << "next bookmark";
    view.OnCommand(kNcCmdSettings);
    ASSERT_EQ(frame.posts.size(), 1u);
    // The settings command opens nothing itself; it posts one message with its parameter to the
    // main frame, and the recorded post is compared.
    EXPECT_EQ(frame.posts[0].message, 11049u);
    EXPECT_EQ(frame.posts[0].wParam, 631u);
    frame.job = 0x1;
    view.OnCommand(kNcCmdCodeList);
    EXPECT_EQ(frame.posts.size(), 1u) << "nothing while a single-block step runs";
}

// Takes the place of the pane around the view and records what the view asks of it, so the
// requests can be compared without a find dialog or a real pane.
struct RecordingPane : INcViewPane {
    std::vector<std::wstring> findTexts;
    struct Find {
        int32_t file;
        int64_t line;
        int32_t index;
        bool forward;
    };
    std::vector<Find> finds;
    int clearedBreakPoints = 0, clearedBookmarks = 0, activations = 0, execShown = 0;
    // Returning true reports the dialog as opened; the text it would have been filled with is
    // kept.
    bool OpenFindDialog(const std::wstring& text) override {
        findTexts.push_back(text);
        return true;
    }
    void FindFrom(int32_t file, int64_t line, int32_t index, bool forward) override {
        finds.push_back({file, line, index, forward});
    }
    void ClearBreakPoints() override { ++clearedBreakPoints; }
    void ClearBookmarks() override { ++clearedBookmarks; }
    void Activate(int32_t, int32_t) override { ++activations; }
    void ShowExecLine() override { ++execShown; }
};

// A shortcut could easily bypass the check a menu entry makes. The same keys are therefore sent
// during a run and after it, and the refused ones must leave neither the store nor the line flags
// changed.
TEST_F(NcViewTest, KeysRunOnlyTheCommandsTheirEnableRulesAllow) {
    CNcView& view = OpenView("N1\nN2\n");
    RecordingPane pane;
    view.SetPane(&pane);
    // A continuous run holds the kernel's text: the break-point key and the find key wait for it,
    // as their menu entries do; the bookmark key has no rule of its own and still works.
    frame.job = 0x20000;
    Key(WXK_F9);
    EXPECT_EQ(store.IsBreakPoint(kChannel, 0, 0), 0);
    EXPECT_EQ(view.GetBuffer()->GetLineData(0).nFlags & kNcLineBreakPoint, 0);
    Key('F', false, true);
    EXPECT_TRUE(pane.findTexts.empty());
    Key(WXK_F2, false, true);
    EXPECT_EQ(store.IsBookmark(kChannel, 0, 0), 1);
    frame.job = 0;
    Key(WXK_F9);
    EXPECT_EQ(store.IsBreakPoint(kChannel, 0, 0), 1);
    Key('F', false, true);
    // One text in all: the request made during the run was dropped, not kept for later.
    EXPECT_EQ(pane.findTexts.size(), 1u);
}

TEST_F(NcViewTest, FindRequestsGoToThePane) {
    CNcView& view = OpenView("G01 \tX10.\nY20.\n");
    RecordingPane pane;
    view.SetPane(&pane);
    // Switched off first so that the find command can be seen to turn it on. With it on, the
    // selection stays painted after the focus has left the view.
    view.SetSelectionAlwaysShown(false);
    Key(WXK_END, true);
    Key('F', false, true);
    ASSERT_EQ(pane.findTexts.size(), 1u);
    EXPECT_EQ(pane.findTexts[0], L"G01 \tX10.") << "a selection on one line is the search text";
    EXPECT_TRUE(view.IsSelectionAlwaysShown());
    Key(WXK_DOWN, true);
    Key('F', false, true);
    EXPECT_EQ(pane.findTexts.back(), L"") << "over several lines: no search text";

    // Find previous starts at the selection's anchor, find next at the caret; both as indexes.
    Key(WXK_F3, true);
    Key(WXK_F3);
    ASSERT_EQ(pane.finds.size(), 2u);
    EXPECT_EQ(pane.finds[0].line, 0);
    EXPECT_EQ(pane.finds[0].index, 0);
    EXPECT_FALSE(pane.finds[0].forward);
    EXPECT_EQ(pane.finds[1].line, 1);
    EXPECT_EQ(pane.finds[1].index, 4) << "the caret at the end of the next line";
    EXPECT_TRUE(pane.finds[1].forward);

    view.OnCommand(kNcCmdClearBreakPoints);
    view.OnCommand(kNcCmdClearBookmarks);
    view.OnCommand(kNcCmdSetExecLine);
    EXPECT_EQ(pane.clearedBreakPoints, 1);
    EXPECT_EQ(pane.clearedBookmarks, 1);
    EXPECT_EQ(pane.execShown, 1);
    // Both the find key and the command that clears break points are refused during a job, so the
    // counts below keep their earlier values.
    frame.job = 0x1;
    Key('F', false, true);
    view.OnCommand(kNcCmdClearBreakPoints);
    EXPECT_EQ(pane.findTexts.size(), 2u);
    EXPECT_EQ(pane.clearedBreakPoints, 1);
    frame.job = 0;
    // The pane is a local object and goes away before TearDown destroys the window, so the view is
    // made to let go of it.
    view.SetPane(nullptr);
}

TEST_F(NcViewTest, MouseSelectsAndTheGutterTogglesBreakPoints) {
    CNcView& view = OpenView("G01 X10.\nY20.\nZ30.\n");
    Click(wxEVT_LEFT_DOWN, {4, 0});
    Click(wxEVT_LEFT_UP, {4, 0});
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({4, 0}));
    // Shift with the press keeps the anchor at the earlier click and moves only the selection's
    // end.
    Click(wxEVT_LEFT_DOWN, {2, 1}, true);
    Click(wxEVT_LEFT_UP, {2, 1}, true);
    EXPECT_EQ(Pos(view.GetSelectionAnchor()), Pos({4, 0}));
    EXPECT_EQ(Pos(view.GetSelectionEnd()), Pos({2, 1}));

    // A press inside the selection and a release without moving collapse it there.
    Click(wxEVT_LEFT_DOWN, {6, 0});
    Click(wxEVT_LEFT_UP, {6, 0});
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({6, 0}));

    wxMouseEvent down(wxEVT_LEFT_DOWN);
    // Three pixels from the left edge lies in the gutter, and two line heights plus 2 in row 2.
    // Click cannot reach this place, because it aims at text positions.
    down.SetPosition({3, view.GetLineHeight() * 2 + 2});
    view.GetEventHandler()->ProcessEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition({3, view.GetLineHeight() * 2 + 2});
    view.GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(store.IsBreakPoint(kChannel, 0, 2), 1);
    EXPECT_EQ(view.GetCaretPosition().line, 2);
    // The same press a second time takes the break point away again, so the gutter works as a
    // toggle.
    view.GetEventHandler()->ProcessEvent(down);
    view.GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(store.IsBreakPoint(kChannel, 0, 2), 0);
}

TEST_F(NcViewTest, MovingAWordEarlierOnItsLineIsOneUndoStep) {
    DropHereView& view = OpenView<DropHereView>("G01 X10. Y20.\nM30\n");
    // Two clicks select columns 9 to 13, the word Y20., with a release between them so that
    // neither starts a drag.
    Click(wxEVT_LEFT_DOWN, {9, 0});
    Click(wxEVT_LEFT_UP, {9, 0});
    Click(wxEVT_LEFT_DOWN, {13, 0}, true);
    Click(wxEVT_LEFT_UP, {13, 0}, true);
    ASSERT_TRUE(view.HasSelection());

    // A press inside the selection and a move start the drag.
    view.dropAt = {4, 0};
    Click(wxEVT_LEFT_DOWN, {10, 0});
    Click(wxEVT_MOTION, {11, 0});
    Click(wxEVT_LEFT_UP, {11, 0});
    EXPECT_EQ(view.drags, 1);
    // Dropping 4 characters at column 4 pushes the source from 9 to 13, and it is the moved source
    // that has to be removed. The blank in front of the word stays behind at the end of the line.
    EXPECT_EQ(StoreText(), L"G01 Y20.X10. \nM30");
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({8, 0})) << "after the dropped text";
    // Insertion and removal form one step, so a single undo restores the line.
    Key('Z', false, true);
    EXPECT_EQ(StoreText(), L"G01 X10. Y20.\nM30");

    // A copy leaves the source; a drop into the dragged selection moves nothing.
    view.copy = true;
    view.dropAt = {0, 1};
    view.SelectRange(0, 0, 3);
    Click(wxEVT_LEFT_DOWN, {1, 0});
    Click(wxEVT_MOTION, {2, 0});
    EXPECT_EQ(StoreText(), L"G01 X10. Y20.\nG01M30");
    view.copy = false;
    view.dropAt = {1, 0};
    view.SelectRange(0, 0, 3);
    Click(wxEVT_LEFT_DOWN, {1, 0});
    Click(wxEVT_MOTION, {2, 0});
    EXPECT_EQ(StoreText(), L"G01 X10. Y20.\nG01M30");
    // The drop point lies within the dragged range 0 to 3, so the text stays and the caret simply
    // goes there.
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({1, 0}));

    // Nothing is dropped on a macro-library line.
    view.GetBuffer()->SetLineFlags(1, kNcLineMaclib, true);
    const std::wstring text = L"N5";
    const wxPoint p = view.PositionToPoint({0, 1});
    // The line is refused both while hovering and on the drop itself, so a drop that skips the
    // hover is stopped as well.
    EXPECT_FALSE(view.DragOverAt({p.x, p.y + 1}));
    EXPECT_FALSE(view.DropText(&text, {p.x, p.y + 1}));
    view.EndDragOver();
    EXPECT_EQ(StoreText(), L"G01 X10. Y20.\nG01M30");
}

// Text dragged in from elsewhere may end its lines with CR LF or CR; each becomes one line break and
// no carriage return is left in the program's lines.
TEST_F(NcViewTest, DroppedTextComesInWithSingleLineBreaks) {
    CNcView& view = OpenView("G0\nM30\n");
    const std::wstring text = L"A\r\nB\rC";
    const wxPoint p = view.PositionToPoint({2, 0});
    ASSERT_TRUE(view.DropText(&text, {p.x, p.y + 1}));
    EXPECT_EQ(StoreText(), L"G0A\nB\nC\nM30");
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({1, 2}));
    ExpectTableMatchesText(*view.GetBuffer());
    view.OnCommand(kNcCmdUndo);
    EXPECT_EQ(StoreText(), L"G0\nM30");
}

TEST_F(NcViewTest, MovingTextInFrontOfATabRemovesTheSource) {
    // The dropped text shortens the tab behind it, so the source does not move by the text's width.
    const struct {
        int32_t from, to; // characters of line 0 that are dragged
        NcPos drop;
        const wchar_t* moved;
    } cases[] = {
        {1, 2, {0, 0}, L"A\tB C\nM30"},
        {4, 5, {0, 0}, L"C\tAB \nM30"},
        {1, 3, {0, 0}, L"AB\t C\nM30"},
        {1, 2, {1, 1}, L"\tB C\nMA30"},
    };
    DropHereView& view = OpenView<DropHereView>("\tAB C\nM30\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.moved)));
        view.drags = 0;
        view.SelectRange(0, c.from, c.to);
        // The anchor is a display column: character 1 stands behind the tab and so at column 4.
        // The mouse helpers need this column and not the index.
        const NcPos start = view.GetSelectionAnchor();
        view.dropAt = c.drop;
        Click(wxEVT_LEFT_DOWN, start);
        Click(wxEVT_MOTION, {start.column + 1, 0});
        Click(wxEVT_LEFT_UP, {start.column + 1, 0});
        ASSERT_EQ(view.drags, 1);
        // In the first case the A dropped at column 0 makes the tab one column narrower, so the
        // source A is still at column 4 and not at 5. Removing it by the shifted column would take
        // the wrong character.
        EXPECT_EQ(StoreText(), c.moved);
        Key('Z', false, true);
        // The undo also gives the next case the same starting line.
        EXPECT_EQ(StoreText(), L"\tAB C\nM30") << "one undo step puts the text back";
    }
}

TEST_F(NcViewTest, GoingToALineBeyondTheProgramChangesNothing) {
    CNcView& view = OpenView("G0 X1\nG1 Y2\n");
    view.GoToLine(1, true);
    EXPECT_EQ(Pos(view.GetSelectionAnchor()), Pos({0, 1}));
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({5, 1}));
    // The line count is the first index past the program, the smallest value that must be refused.
    const int32_t past = static_cast<int32_t>(view.GetBuffer()->GetLineCount());
    for (bool select : {true, false}) {
        view.GoToLine(past, select);
        EXPECT_EQ(Pos(view.GetSelectionAnchor()), Pos({0, 1}));
        EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({5, 1}));
    }
    // A match the searcher found on such a line is not selected either.
    view.SelectRange(past, 0, 2);
    EXPECT_EQ(Pos(view.GetSelectionAnchor()), Pos({0, 1}));
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({5, 1}));
    Key(WXK_DELETE);
    Type(L"Z");
    EXPECT_EQ(StoreText(), L"G0 X1\nZ");
}

TEST_F(NcViewTest, MovementKeepsTheDesiredColumnAndHomeToggles) {
    CNcView& view = OpenView("ABCDEFGHIJKL\nAB\n  XYZ0123456789\n");
    for (int i = 0; i < 10; ++i)
        Key(WXK_RIGHT);
    Key(WXK_DOWN);
    // The short line holds the caret at column 2, but the wanted column 10 is remembered and used
    // again on the longer line below.
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({2, 1}));
    Key(WXK_DOWN);
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({10, 2}));
    Key(WXK_HOME);
    // Home goes to the first character behind the blanks, then to column 0, and back again when
    // pressed there.
    EXPECT_EQ(view.GetCaretPosition().column, 2);
    Key(WXK_HOME);
    EXPECT_EQ(view.GetCaretPosition().column, 0);
    Key(WXK_HOME);
    EXPECT_EQ(view.GetCaretPosition().column, 2);
    Key(WXK_RIGHT, false, true);
    // The word starts at column 2 and has 13 characters, 3 letters and 10 digits, which gives 15.
    EXPECT_EQ(view.GetCaretPosition().column, 15) << "one NC word: the letters and their number";
    Key(WXK_LEFT, false, true);
    EXPECT_EQ(view.GetCaretPosition().column, 2);
}

// The keypad's keys with Num Lock off are the same keys to the editor as the main block's.
TEST_F(NcViewTest, KeypadKeysMoveAndDeleteAsTheMainKeysDo) {
    CNcView& view = OpenView("ABCDEF\nGHIJKL\nMNOPQR\n");
    struct Case {
        int key;
        bool shift;
        NcPos caret;
    };
    // The rows are a chain, each starting from the caret the row before left. Three lines fit on
    // one page, so Page Down stops at the last line. The final row selects the A for the Delete
    // that follows.
    const Case moves[] = {
        {WXK_NUMPAD_RIGHT, false, {1, 0}},    {WXK_NUMPAD_DOWN, false, {1, 1}},
        {WXK_NUMPAD_END, false, {6, 1}},      {WXK_NUMPAD_LEFT, false, {5, 1}},
        {WXK_NUMPAD_UP, false, {5, 0}},       {WXK_NUMPAD_HOME, false, {0, 0}},
        {WXK_NUMPAD_PAGEDOWN, false, {0, 2}}, {WXK_NUMPAD_PAGEUP, false, {0, 0}},
        {WXK_NUMPAD_RIGHT, true, {1, 0}},
    };
    for (const Case& c : moves) {
        Key(c.key, c.shift);
        EXPECT_EQ(Pos(view.GetCaretPosition()), Pos(c.caret)) << "key " << c.key;
    }
    EXPECT_TRUE(view.HasSelection()) << "Shift with a keypad arrow extends the selection";
    Key(WXK_NUMPAD_DELETE);
    EXPECT_EQ(StoreText(), L"BCDEF\nGHIJKL\nMNOPQR");
    Key(WXK_NUMPAD_INSERT);
    EXPECT_TRUE(view.IsOverwrite());
}

// In overwrite mode the line break is not overwritten: typing at a line's end appends, and Enter
// steps to the next line without changing the text.
TEST_F(NcViewTest, OverwriteModeReplacesAndEnterOnlyMovesAboveTheLastLine) {
    CNcView& view = OpenView("ABC\nDE\n");
    Key(WXK_INSERT);
    ASSERT_TRUE(view.IsOverwrite());
    Type(L"xy");
    EXPECT_EQ(StoreText(), L"xyC\nDE");
    Key(WXK_END);
    Type(L"z");
    EXPECT_EQ(StoreText(), L"xyCz\nDE") << "at the end of a line typing appends";
    Type(L"\n");
    EXPECT_EQ(StoreText(), L"xyCz\nDE");
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({0, 1}));
    Key(WXK_END);
    Type(L"\n");
    // There is no line below to step to, so Enter inserts a break here even in overwrite mode.
    EXPECT_EQ(StoreText(), L"xyCz\nDE\n") << "on the last line Enter breaks the line";
    Key(WXK_INSERT);
    EXPECT_FALSE(view.IsOverwrite());
}

TEST_F(NcViewTest, TheLineNumberColumnWidensWithATenthLine) {
    CNcView& view = OpenView("1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    ASSERT_EQ(view.GetBuffer()->GetLineCount(), 9);
    // The column is as wide as the digits of the line count plus 13 pixels: one digit for 9 lines,
    // two for 10.
    EXPECT_EQ(view.GetLineNumberWidth(), view.GetColumnWidth() + 13);
    Key(WXK_END, false, true);
    Type(L"\n");
    EXPECT_EQ(view.GetLineNumberWidth(), 2 * view.GetColumnWidth() + 13);
    Key(WXK_BACK);
    // Removing the tenth line narrows the column again, so the width follows the count in both
    // directions.
    EXPECT_EQ(view.GetLineNumberWidth(), view.GetColumnWidth() + 13);
}

// Bit 0 of the option word is always set (the default 1 hides the numbers); bit 1 shows them.
TEST_F(NcViewTest, LineNumbersFollowBitOneOfTheOptionWord) {
    CNcView& view = OpenView("1\n2\n");
    // The part of the margin that does not depend on the numbers is measured once; the text must
    // then start right behind it when the number column shrinks to 0.
    const int32_t gutter = view.GetTextLeft() - view.GetLineNumberWidth();
    const struct {
        int32_t option;
        bool shown;
    } cases[] = {{0x1, false}, {0x0, false}, {0x2, true}, {0x3, true}};
    for (const auto& c : cases) {
        // The view reads these settings through its pointer, but a change takes effect only when
        // ApplyLineNumberSetting is called.
        numbered.NcEditorShowOption = c.option;
        view.ApplyLineNumberSetting();
        EXPECT_EQ(view.GetLineNumberWidth(), c.shown ? view.GetColumnWidth() + 13 : 0) << c.option;
        EXPECT_EQ(view.GetTextLeft(), gutter + view.GetLineNumberWidth()) << c.option;
    }
}

TEST_F(NcViewTest, CtrlWheelZoomsBetweenSixAndTwentyFourPoints) {
    CNcView& view = OpenView("G0\n");
    auto wheel = [&](int notches) {
        wxMouseEvent e(wxEVT_MOUSEWHEEL);
        // One notch is 120 units of rotation, so a single event can stand for many notches and
        // reach past a limit in one go.
        e.m_wheelRotation = 120 * notches;
        e.m_wheelDelta = 120;
        e.SetControlDown(true);
        view.GetEventHandler()->ProcessEvent(e);
    };
    // The zoom is the font size setting, written there.
    const int32_t start = view.GetFontSize();
    const int32_t lines = view.GetLineHeight();
    wheel(2);
    EXPECT_EQ(view.GetFontSize(), start + 2);
    EXPECT_EQ(numbered.NcEditorFontSize, start + 2);
    EXPECT_GT(view.GetLineHeight(), lines);
    wheel(40);
    // 40 notches from start + 2 would go far beyond the range; the size stops at 24, and the
    // setting gets the limited value, not the requested one.
    EXPECT_EQ(view.GetFontSize(), 24);
    EXPECT_EQ(numbered.NcEditorFontSize, 24);
    wheel(1);
    EXPECT_EQ(view.GetFontSize(), 24);
    wheel(-40);
    EXPECT_EQ(view.GetFontSize(), 6);
    EXPECT_EQ(numbered.NcEditorFontSize, 6);
    wheel(-1);
    EXPECT_EQ(view.GetFontSize(), 6);

    // After the settings dialog the font follows the size set there, and a zoom goes on from it.
    numbered.NcEditorFontSize = 14;
    view.OnFontChanged();
    EXPECT_EQ(view.GetFontSize(), 14);
    wheel(1);
    EXPECT_EQ(numbered.NcEditorFontSize, 15);
    view.OnFontChanged();
    EXPECT_EQ(view.GetFontSize(), 15);
}

TEST_F(NcViewTest, TheFontFaceIsTheOneKeptForTheInterfaceLanguage) {
    const wxArrayString faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, true);
    // With a single face installed the two names would be equal and the test could not tell which
    // setting was used.
    if (faces.size() < 2) GTEST_SKIP() << "fewer than two fixed-pitch faces installed";
    numbered.NcEditorFontName = faces[0].ToStdWstring();
    numbered.NcEditorFontNameZh = faces[1].ToStdWstring();
    CNcView& view = OpenView("G0\n");
    // The language is kept outside the fixture, so it is saved here and put back at the end for
    // the tests that follow.
    const int language = GetSettingsPageEnv().uiLanguage;
    for (int uiLanguage : {0, 1, 2}) {
        GetSettingsPageEnv().uiLanguage = uiLanguage;
        view.OnFontChanged();
        // Language 2 takes the name from NcEditorFontNameZh; 0 and 1 both take the one from
        // NcEditorFontName.
        EXPECT_EQ(view.GetFontFaceName(), faces[uiLanguage == 2 ? 1 : 0]) << uiLanguage;
    }
    GetSettingsPageEnv().uiLanguage = language;
}

TEST_F(NcViewTest, AViewWithoutSettingsZoomsItsOwnCopyOfTheDefaults) {
    // Must come before OpenView, which hands the pointer to the view's constructor.
    viewSettings = nullptr;
    CNcView& view = OpenView("G0\n");
    const int32_t start = view.GetFontSize();
    EXPECT_EQ(start, NcEditorDefaultSettings().NcEditorFontSize);
    wxMouseEvent e(wxEVT_MOUSEWHEEL);
    e.m_wheelRotation = 120;
    e.m_wheelDelta = 120;
    e.SetControlDown(true);
    view.GetEventHandler()->ProcessEvent(e);
    EXPECT_EQ(view.GetFontSize(), start + 1);
    view.OnFontChanged();
    // OnFontChanged reads the size again from the view's own copy, so the zoom survives it, while
    // the shared defaults below stay as they were.
    EXPECT_EQ(view.GetFontSize(), start + 1);
    EXPECT_EQ(NcEditorDefaultSettings().NcEditorFontSize, start);
}

TEST_F(NcViewTest, PageDownMovesTheCaretAndTheTopLineByAPageLessOne) {
    std::string program;
    for (int i = 0; i < 100; ++i)
        program += "N" + std::to_string(i) + "\n";
    CNcView& view = OpenView(program);
    const int32_t page = view.GetLinesPerPage();
    ASSERT_GT(page, 2);
    Key(WXK_PAGEDOWN);
    // A page step is one line less than the visible lines, so the last line of the old page
    // becomes the top line of the new one.
    EXPECT_EQ(view.GetCaretPosition().line, page - 1);
    EXPECT_EQ(view.GetTopLine(), page - 1);
    Key(WXK_PAGEUP, true);
    EXPECT_EQ(view.GetCaretPosition().line, 0);
    EXPECT_EQ(Pos(view.GetSelectionAnchor()), Pos({0, page - 1})) << "Shift keeps the command anchor";
    Key(WXK_END, false, true);
    EXPECT_EQ(view.GetCaretPosition().line, 99);
    EXPECT_GE(view.GetTopLine() + page, 100) << "the caret is kept visible";
}

TEST_F(NcViewTest, RenumberDialogKeepsEntriesInRangeAndStoresThem) {
    OpenView("N10 G0\n");
    // Reads the five values back from the store into a fresh pack, so the comparisons see what was
    // stored and not what a dialog still shows. Their order is digits, first number, increment,
    // leading zeros and second switch.
    auto settings = [&] {
        auto pack = std::make_unique<tagGUIPackParams>();
        store.GetNArrange(pack.get());
        return std::vector<int32_t>{PackIntSlot(*pack, 0), PackIntSlot(*pack, 1), PackIntSlot(*pack, 2),
                                    PackIntSlot(*pack, 3), PackIntSlot(*pack, 4)};
    };
    const std::vector<int32_t> before = settings();
    {
        CNArrange dialog(frameWindow);
        EXPECT_EQ(dialog.GetEdit(CNArrange::kDigits)->GetValue(), wxString::Format("%d", before[0]));
        struct Case {
            int id;
            const char* typed;
            const char* kept;
        } cases[] = {
            {CNArrange::kDigits, "20", "16"}, {CNArrange::kDigits, "0", "1"},     {CNArrange::kDigits, "-3", "1"},
            {CNArrange::kDigits, "6", "6"},   {CNArrange::kFirstNumber, "0", "1"}, {CNArrange::kFirstNumber, "100", "100"},
            {CNArrange::kIncrement, "-5", "1"}, {CNArrange::kIncrement, "10", "10"},
        };
        // The upper bound for the digits, which the entry 20 is brought back to; the lower bound
        // is 1 for all three fields.
        ASSERT_EQ(dialog.GetLimit(), 16);
        for (const Case& c : cases) {
            // ChangeValue sends no text event, so the correction is called by hand in the next
            // step.
            dialog.GetEdit(c.id)->ChangeValue(c.typed);
            dialog.CorrectEntry(c.id);
            EXPECT_EQ(dialog.GetEdit(c.id)->GetValue(), c.kept) << c.id << " " << c.typed;
        }
    } // cancelled: nothing reaches the store
    EXPECT_EQ(settings(), before);
    {
        CNArrange dialog(frameWindow);
        dialog.GetEdit(CNArrange::kDigits)->ChangeValue("5");
        dialog.GetEdit(CNArrange::kFirstNumber)->ChangeValue("100");
        dialog.GetEdit(CNArrange::kIncrement)->ChangeValue("10");
        dialog.GetCheck(CNArrange::kLeadingZeros)->SetValue(false);
        dialog.GetCheck(CNArrange::kSecondSwitch)->SetValue(true);
        // This call writes the entries to the store; the dialog above was destroyed without it and
        // left the store unchanged.
        dialog.SaveSettings();
    }
    EXPECT_EQ(settings(), (std::vector<int32_t>{5, 100, 10, 0, 1}));
    {
        // Numbers beyond the store's range are read as its end, not cut to their low bits (which
        // gave 0 and 1 here).
        CNArrange dialog(frameWindow);
        dialog.GetEdit(CNArrange::kFirstNumber)->ChangeValue("4294967296");
        dialog.GetEdit(CNArrange::kIncrement)->ChangeValue("4294967297");
        dialog.SaveSettings();
    }
    // Both numbers end at INT32_MAX. The digits and the two switches were not touched in this
    // dialog and keep the values saved before.
    EXPECT_EQ(settings(), (std::vector<int32_t>{5, INT32_MAX, INT32_MAX, 0, 1}));
}

TEST_F(NcViewTest, RowsShowMarginsSelectionTabMarksAndTheMacroLibraryBackground) {
    EnvValues settings;
    SetDefaultEditorSettings(settings);
    settings.NcEditorShowOption = 0x3;
    for (uint32_t i = 0; i < 9; ++i) {
        // A different colour per index lets one pixel tell which setting painted it: background 6
        // is 0x300070, and foreground 8 is 0x0080F0.
        settings.NcEditorColorBack[i] = 0x10 * (i + 1) | 0x300000; // distinct reds, blue 0x30
        settings.NcEditorColorFore[i] = 0x0000F0 | (0x10 * i) << 8;
    }
    viewSettings = &settings;
    CNcView& view = OpenView("\tA\nA   B\nC\n");
    view.SetSelectionAlwaysShown(true);
    // The whole of line 1 with its line break.
    Click(wxEVT_LEFT_DOWN, {0, 1});
    Click(wxEVT_LEFT_UP, {0, 1});
    Click(wxEVT_LEFT_DOWN, {0, 2}, true);
    Click(wxEVT_LEFT_UP, {0, 2}, true);
    ASSERT_EQ(Pos(view.GetSelectionEnd()), Pos({0, 2}));
    const wxSize size = view.GetClientSize();
    const int h = view.GetLineHeight();
    const int cw = view.GetColumnWidth();
    // Paints into a bitmap in memory, so the result does not depend on what the display shows. The
    // bitmap is taken out of the device context before it is read.
    auto render = [&] {
        wxBitmap bitmap(size.x, size.y);
        wxMemoryDC dc(bitmap);
        view.DrawRows(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    auto colourAt = [](const wxImage& image, int x, int y) {
        // Packs a pixel with red in the low byte, the same layout as the settings, so the two can
        // be compared directly.
        return static_cast<uint32_t>(image.GetRed(x, y) | image.GetGreen(x, y) << 8 | image.GetBlue(x, y) << 16);
    };
    const auto back = [&](int i) { return settings.NcEditorColorBack[i]; };
    wxImage image = render();
    const int text = view.GetTextLeft();
    EXPECT_EQ(colourAt(image, 1, h / 2), back(6)) << "gutter";
    EXPECT_EQ(colourAt(image, view.GetIconSize() + 5, 1), back(8)) << "line-number column";
    EXPECT_EQ(colourAt(image, text - 1, h / 2), settings.NcEditorColorFore[8]) << "separator";
    EXPECT_EQ(colourAt(image, size.x - 2, 1), back(0)) << "right of the text";
    EXPECT_EQ(colourAt(image, text + 2 * cw + cw / 2, h + 1), back(5)) << "a selected blank";
    // The line has 5 characters, so the cell at column 5 stands for its line break; the background
    // returns further right, at column 7.
    EXPECT_EQ(colourAt(image, text + 5 * cw + cw / 2, h + 1), back(5)) << "the selected line break";
    EXPECT_EQ(colourAt(image, text + 7 * cw, h + 1), back(0)) << "right of the selected line break";
    EXPECT_EQ(colourAt(image, text + 2 * cw, 3 * h + 1), back(0)) << "past the last line";

    // The tab from column 0 shows its mark in the first of its four columns only.
    auto inked = [&](int column) {
        for (int y = 0; y < h; ++y)
            for (int x = text + column * cw; x < text + (column + 1) * cw; ++x)
                if (colourAt(image, x, y) != back(0)) return true;
        return false;
    };
    EXPECT_TRUE(inked(0));
    EXPECT_FALSE(inked(1));
    EXPECT_FALSE(inked(2));
    EXPECT_FALSE(inked(3));
    EXPECT_TRUE(inked(4)) << "the letter after the tab";

    // Without the focus and without selection always shown the selection is not painted.
    view.SetSelectionAlwaysShown(false);
    wxFocusEvent lost(wxEVT_KILL_FOCUS);
    view.GetEventHandler()->ProcessEvent(lost);
    image = render();
    EXPECT_EQ(colourAt(image, text + 2 * cw + cw / 2, h + 1), back(0));

    // Past the last line of a macro-library program the macro-library background goes on.
    view.GetBuffer()->SetLineFlags(2, kNcLineMaclib, true);
    image = render();
    EXPECT_EQ(colourAt(image, text + 2 * cw, 2 * h + 1), back(7));
    EXPECT_EQ(colourAt(image, text + 2 * cw, 3 * h + 1), back(7));

    // A document that is being replaced paints nothing.
    doc->SetReadyToDraw(false);
    wxBitmap untouched(size.x, size.y);
    {
        wxMemoryDC dc(untouched);
        // The bitmap is filled with green first; a pixel that is still green shows that DrawRows
        // left it alone.
        dc.SetBackground(*wxGREEN_BRUSH);
        dc.Clear();
        view.DrawRows(dc);
    }
    EXPECT_EQ(colourAt(untouched.ConvertToImage(), 1, 1), 0x00FF00u);
}

TEST_F(NcViewTest, LineNumberClicksSelectLinesAndDoubleClicksSelectWords) {
    CNcView& view = OpenView("G01 X10.\nY20. Z5.\nM30\n");
    // Takes a raw x instead of a text position, since the number column lies outside the text. Two
    // pixels are added to stay inside the row.
    auto press = [&](wxEventType type, int x, int line, bool control = false) {
        wxMouseEvent e(type);
        e.SetPosition({x, line * view.GetLineHeight() + 2});
        e.SetControlDown(control);
        e.m_leftDown = type != wxEVT_LEFT_UP;
        view.GetEventHandler()->ProcessEvent(e);
    };
    // Three pixels left of the text falls into the line-number column, not into the gutter where
    // break points are toggled.
    const int numbers = view.GetTextLeft() - 3;
    press(wxEVT_LEFT_DOWN, numbers, 2);
    press(wxEVT_LEFT_UP, numbers, 2);
    EXPECT_EQ(Pos(view.GetSelectionAnchor()), Pos({0, 2}));
    EXPECT_EQ(Pos(view.GetSelectionEnd()), Pos({3, 2})) << "the last line up to its end";
    press(wxEVT_LEFT_DOWN, numbers, 0);
    press(wxEVT_MOTION, numbers, 1);
    press(wxEVT_LEFT_UP, numbers, 1);
    EXPECT_EQ(Pos(view.GetSelectionAnchor()), Pos({0, 0}));
    // A whole line includes its break, so the selection ends at column 0 of the line after it. The
    // last line has no line after it and ends at its own end.
    EXPECT_EQ(Pos(view.GetSelectionEnd()), Pos({0, 2})) << "lines 0 and 1 whole";
    EXPECT_EQ(Pos(view.GetCaretPosition()), Pos({0, 2}));
    press(wxEVT_LEFT_DOWN, numbers, 1, true);
    EXPECT_EQ(Pos(view.GetSelectionEnd()), Pos({3, 2})) << "Ctrl selects everything";
    EXPECT_EQ(Pos(view.GetSelectionAnchor()), Pos({0, 0}));

    // A double click selects the NC word: the address with its value.
    const wxPoint word = view.PositionToPoint({6, 0});
    wxMouseEvent twice(wxEVT_LEFT_DCLICK);
    twice.SetPosition({word.x, word.y + 2});
    view.GetEventHandler()->ProcessEvent(twice);
    press(wxEVT_LEFT_UP, word.x, 0);
    // The word under column 6 is X10., from column 4 to 8, without the blank in front of it.
    EXPECT_EQ(Pos(view.GetSelectionAnchor()), Pos({4, 0}));
    EXPECT_EQ(Pos(view.GetSelectionEnd()), Pos({8, 0}));
}

TEST_F(NcViewTest, ScrollBarRequestsMoveTheTopLine) {
    std::string program;
    for (int i = 0; i < 200; ++i)
        program += "N" + std::to_string(i) + "\n";
    CNcView& view = OpenView(program);
    const int32_t page = view.GetLinesPerPage();
    auto scroll = [&](wxEventType type, int position = 0) {
        wxScrollWinEvent e(type, position, wxVERTICAL);
        view.GetEventHandler()->ProcessEvent(e);
        return view.GetTopLine();
    };
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_LINEDOWN), 1);
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_PAGEDOWN), page);
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_LINEUP), page - 1);
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_THUMBTRACK, 150), 150);
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_BOTTOM), 200 - page + 1);
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_TOP), 0);
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_LINEUP), 0) << "not above line 0";
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_THUMBTRACK, 5000), 199) << "not past the last line";
}

TEST_F(NcViewTest, HeldAboveTheWindowTheSelectionGrowsByThreeLinesAStep) {
    std::string program;
    for (int i = 0; i < 100; ++i)
        program += "N" + std::to_string(i) + "\n";
    CNcView& view = OpenView(program);
    view.ScrollToLine(50, true);
    Click(wxEVT_LEFT_DOWN, {1, 55});
    // AutoScrollSelection is called directly below, in place of whatever repeats it while the
    // button is held, so the drag has to be under way first.
    ASSERT_TRUE(view.IsDragSelecting());
    const int h = view.GetLineHeight();
    view.AutoScrollSelection({10, -h - 5});
    EXPECT_EQ(view.GetTopLine(), 47);
    // The pointer is more than one line height above the window, so it stands two rows above the
    // top: 47 - 2 = 45.
    EXPECT_EQ(view.GetCaretPosition().line, 45) << "the line under the cursor, two rows above the top";
    view.AutoScrollSelection({10, -h - 5});
    EXPECT_EQ(view.GetTopLine(), 44);
    view.AutoScrollSelection({10, -2});
    EXPECT_EQ(view.GetTopLine(), 43) << "one line while less than a line height above";
    EXPECT_EQ(Pos(view.GetSelectionAnchor()), Pos({1, 55}));
    EXPECT_EQ(view.GetSelectionEnd().line, 42);
    view.AutoScrollSelection({10, 5});
    EXPECT_EQ(view.GetTopLine(), 43) << "inside the window nothing scrolls";
    Click(wxEVT_LEFT_UP, {0, 43});
    EXPECT_FALSE(view.IsDragSelecting());
}

TEST_F(NcViewTest, PaintingAWideProgramScrolledSideways) {
    std::string program(200, 'X');
    // The literal is split because a hexadecimal escape takes in all hex digits that follow, and B
    // is one of them.
    program += "\n\tA\xE3\x80\x80" "B\n";
    CNcView& view = OpenView(program);
    view.ScrollToColumn(150);
    EXPECT_EQ(view.GetLeftColumn(), 150);
    view.Refresh();
    view.Update();
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(view.GetLineNumberWidth(), view.GetColumnWidth() * 1 + 13);
    // Scrolled to column 150, that column is drawn where the text begins; the margins do not
    // scroll with it.
    EXPECT_EQ(view.PositionToPoint({150, 0}).x, view.GetTextLeft()) << "the margins stay in place";
}

// A line of one long word looks the same wherever it is scrolled to, also beyond the characters one
// drawing call takes.
TEST_F(NcViewTest, ALongLineScrolledFarRightStillShowsItsText) {
    // A line of equal characters makes the two pictures comparable: from column 1300 there are
    // still 200 characters left to fill the window.
    CNcView& view = OpenView(std::string(1500, 'B') + "\n");
    const wxSize size = view.GetClientSize();
    const int h = view.GetLineHeight();
    const int left = view.GetTextLeft();
    auto textArea = [&] {
        wxBitmap bitmap(size.x, size.y);
        {
            // The inner block ends the device context before the bitmap is converted, so the
            // drawing is complete and the bitmap free. The margins are then cut away.
            wxMemoryDC dc(bitmap);
            view.DrawRows(dc);
        }
        return bitmap.ConvertToImage().GetSubImage(wxRect(left, 0, size.x - left, h));
    };
    const wxImage atStart = textArea();
    view.ScrollToColumn(1300);
    ASSERT_EQ(view.GetLeftColumn(), 1300);
    const wxImage scrolled = textArea();
    // The byte comparison below reads the same amount, three bytes per pixel, from both images, so
    // their sizes have to agree first.
    ASSERT_EQ(atStart.GetWidth() * atStart.GetHeight(), scrolled.GetWidth() * scrolled.GetHeight());
    EXPECT_EQ(std::memcmp(atStart.GetData(), scrolled.GetData(), static_cast<size_t>(atStart.GetWidth()) * h * 3), 0);
}

// Dragged data without text (files, say) gets no drop caret and no effect, and its drop is refused
// before any data is asked for; text gets the drop caret and a move, or a copy with Ctrl.
TEST_F(NcViewTest, OnlyDraggedTextIsOfferedADrop) {
    struct Target : CNcOleDropTarget {
        using CNcOleDropTarget::CNcOleDropTarget;
        // Can be changed in the middle of a drag, as if the dragged data had become something
        // else, without a real drag source.
        bool text = true;
        bool OffersText() override { return text; }
    };
    CNcView& view = OpenView("G01 X10.\nY20.\n");
    Target target(&view);
    const wxPoint p = view.PositionToPoint({2, 1}) + wxPoint(0, view.GetLineHeight() / 2);
    EXPECT_EQ(target.OnEnter(p.x, p.y, wxDragMove), wxDragMove);
    EXPECT_TRUE(view.IsDragOver());
    EXPECT_EQ(target.OnDragOver(p.x, p.y, wxDragCopy), wxDragCopy);

    target.text = false;
    EXPECT_EQ(target.OnDragOver(p.x, p.y, wxDragMove), wxDragNone);
    // Data without text also removes a drop caret that an earlier event had put up.
    EXPECT_FALSE(view.IsDragOver());
    EXPECT_EQ(target.OnEnter(p.x, p.y, wxDragMove), wxDragNone);
    EXPECT_FALSE(view.IsDragOver());
    EXPECT_FALSE(target.OnDrop(p.x, p.y));

    target.text = true;
    EXPECT_EQ(target.OnDragOver(p.x, p.y, wxDragMove), wxDragMove);
    EXPECT_TRUE(target.OnDrop(p.x, p.y));
    // Accepting the drop does not insert anything by itself; the text would come with the data,
    // which is not delivered here.
    EXPECT_EQ(StoreText(), L"G01 X10.\nY20.");
}

} // namespace
