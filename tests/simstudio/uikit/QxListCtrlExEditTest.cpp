// The list's in-place text editor (the parent's leave, typed characters, how it ends and what the
// parent hears), the cell cursor's column, the text area of a cell and the column editor tables.
#include "simstudio/uikit/UikitFrameFixture.h"

#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The panel plays the list's parent: it answers every cell query and logs what the list reports.
// Of the five rows and four columns only column 1 has an editor, row 2 is disabled and row 3 is a
// button, so the cells that can be edited are (0,1), (1,1) and (4,1). Many row numbers expected
// below follow from this.
class ListEditFixture : public simtest::UikitFrameFixture {
protected:
    void SetUp() override {
        // The skip returns from SetUp, and the test body is then not run, so tests may use panel
        // and list without a null check.
        if (!OpenFrame("list", wxSize(500, 300))) GTEST_SKIP() << "no X display (Xvfb could not start)";
        panel = new wxPanel(frame);
        panel->SetSize(0, 0, 500, 300);
        panel->Bind(wxEVT_LISTEX_GETCELLINFO, [this](CQxListCellEvent& e) {
            LISTEXCELLINFO& info = *e.GetCellInfo();
            info.strText = L"r" + std::to_wstring(info.nRow) + L"c" + std::to_wstring(info.nColumn);
            info.nKind = info.nColumn == 1 ? LISTEX_CELL_EDIT : LISTEX_CELL_NONE;
            info.bEnabled = info.nRow != 2;
            info.bButton = info.nRow == 3;
            info.nAlign = 2;
            if (info.nColumn == 0) info.strTip = L"tip" + std::to_wstring(info.nRow);
        });
        // The text is logged before the answer is given, so a refused opening is counted too. An
        // empty log means that the list never asked.
        panel->Bind(wxEVT_LISTEX_BEGINEDIT, [this](CQxListNotifyEvent& e) {
            begun.push_back(*e.GetText());
            e.SetAnswer(answer);
        });
        panel->Bind(wxEVT_LISTEX_ENDEDIT, [this](CQxListNotifyEvent& e) {
            // A null text pointer means the edit was cancelled. It is kept as nullopt so that it
            // stays distinct from an edit committed with empty text.
            ended.push_back(e.GetText() ? std::optional<std::wstring>(*e.GetText()) : std::nullopt);
        });
        panel->Bind(wxEVT_LISTEX_COLUMNCHANGE, [this](CQxListNotifyEvent& e) {
            LISTEXCOLCHANGE& change = *e.GetColumnChange();
            // Logged before the refusal or redirection is applied, so the entry holds the column
            // asked for and not the one finally reached.
            changes.push_back({change.nNewColumn, change.nOldColumn, change.bByMouse});
            if (change.nNewColumn == refuseColumn) change.bAllow = 0;
            if (change.nNewColumn == redirectFrom) change.nNewColumn = redirectTo;
        });
        list = new CQxListCtrlEx(panel, 980, 0);
        list->SetSize(0, 0, 480, 250);
        for (int c = 0; c < 4; ++c)
            list->AppendColumn(wxString::Format("C%d", c), wxLIST_FORMAT_LEFT, 100);
        list->SetItemCount(5);
        frame->Show();
        simtest::ToolkitSession::Settle();
    }
    // The event is handled synchronously, so the outcome can be checked on the next line. The
    // window may be the editor that this very key closes; nothing touches it after the event is
    // processed.
    static void Key(wxWindow* window, int code) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(key);
    }
    wxPanel* panel = nullptr;
    CQxListCtrlEx* list = nullptr;
    // 0 refuses the edit, 1 lets a typed character replace the text, 2 opens with the text kept.
    int answer = 2;
    // -1 matches no column, so every move is allowed until a test sets these.
    int refuseColumn = -1, redirectFrom = -1, redirectTo = -1;
    std::vector<std::wstring> begun;
    std::vector<std::optional<std::wstring>> ended;
    std::vector<std::vector<int>> changes;
};

// The rows window of the toolkit's list, where the pointer and the keys arrive (its class is the
// toolkit's private one: it is known by the list's pointer to it).
wxWindow* RowsOf(CQxListCtrlEx* list) {
    // The addresses are compared as untyped pointers because the private class cannot be converted
    // to wxWindow here. This relies on the wxWindow part lying at the start of that object.
    for (wxWindow* child : list->GetChildren())
        if (static_cast<void*>(child) == static_cast<void*>(list->m_mainWin)) return child;
    ADD_FAILURE() << "the list has no rows window";
    // The list is returned instead of null so that callers can go on using the pointer; the test
    // has already been marked as failed.
    return list;
}

TEST_F(ListEditFixture, ParentsAnswerDecidesWhetherAndWithWhatTheEditorOpens) {
    answer = 0;
    EXPECT_FALSE(list->BeginEditCell(1, 1, 0));
    EXPECT_EQ(list->GetEditCtrl(), nullptr);
    // The parent was asked, with the cell's current text, although its answer then kept the editor
    // shut.
    EXPECT_EQ(begun, std::vector<std::wstring>{L"r1c1"});
    // Allowed but keeping the text: the typed 7 does not replace it.
    answer = 2;
    ASSERT_TRUE(list->BeginEditCell(1, 1, L'7'));
    ASSERT_NE(list->GetEditCtrl(), nullptr);
    EXPECT_EQ(list->GetEditCtrl()->GetValue(), "r1c1");
    EXPECT_EQ(list->GetEditCtrl()->GetId(), kListExEditorId);
    // The fixture's nAlign of 2 shows up here as the right-aligned style.
    EXPECT_TRUE(list->GetEditCtrl()->HasFlag(wxTE_RIGHT));
    list->EndEditors();
    // Allowed with the typed character replacing the text.
    answer = 1;
    ASSERT_TRUE(list->BeginEditCell(0, 1, L'7'));
    EXPECT_EQ(list->GetEditCtrl()->GetValue(), "7");
    // The caret stands behind the typed character, so further typing continues the number instead
    // of going in front of it.
    EXPECT_EQ(list->GetEditCtrl()->GetInsertionPoint(), 1);
    list->EndEditors();
    simtest::ToolkitSession::Settle();
}

TEST_F(ListEditFixture, OnlyEnabledEditCellsOfWideColumnsOpen) {
    EXPECT_FALSE(list->BeginEditCell(1, 0, 0)) << "no editor kind";
    EXPECT_FALSE(list->BeginEditCell(2, 1, 0)) << "disabled";
    EXPECT_FALSE(list->BeginEditCell(3, 1, 0)) << "button";
    EXPECT_FALSE(list->BeginEditCell(9, 1, 0)) << "no such row";
    list->SetColumnWidth(1, 4);
    EXPECT_FALSE(list->BeginEditCell(1, 1, 0)) << "too narrow";
    // All five refusals came before the parent was asked. A check moved behind the begin event
    // would show up here.
    EXPECT_TRUE(begun.empty());
    // The width is put back to 100 so that only the read-only flag can be the cause. The fixture's
    // handler marks row 1 as enabled, so the flag has to win over the parent's answer.
    list->m_bReadOnly = 1;
    list->SetColumnWidth(1, 100);
    EXPECT_FALSE(list->BeginEditCell(1, 1, 0)) << "read-only lists report every cell disabled";
}

TEST_F(ListEditFixture, EndingAnEditTellsTheParentAndRecordsTheKey) {
    ASSERT_TRUE(list->BeginEditCell(1, 1, 0));
    list->GetEditCtrl()->ChangeValue("12.5");
    Key(list->GetEditCtrl(), WXK_RETURN);
    EXPECT_EQ(list->GetEditCtrl(), nullptr);
    EXPECT_EQ(list->m_nEndEditKey, 13);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], std::optional<std::wstring>(L"12.5"));
    simtest::ToolkitSession::Settle();
    // Escape cancels: no text.
    ASSERT_TRUE(list->BeginEditCell(4, 1, 0));
    Key(list->GetEditCtrl(), WXK_ESCAPE);
    EXPECT_EQ(list->m_nEndEditKey, 27);
    ASSERT_EQ(ended.size(), 2u);
    // The parent still hears of a cancelled edit; only the text is missing.
    EXPECT_FALSE(ended[1].has_value());
    simtest::ToolkitSession::Settle();
    // Ended by the list: committed with key 0, once.
    ASSERT_TRUE(list->BeginEditCell(0, 1, 0));
    list->EndEditors();
    // With no editor open the second call does nothing, which is why the parent's count below is 3
    // and not 4.
    list->EndEditors();
    // The 27 left by the Escape edit must be overwritten, otherwise a caller would take this
    // commit for a cancel.
    EXPECT_EQ(list->m_nEndEditKey, 0);
    ASSERT_EQ(ended.size(), 3u);
    EXPECT_EQ(ended[2], std::optional<std::wstring>(L"r0c1"));
    simtest::ToolkitSession::Settle();
}

TEST_F(ListEditFixture, EscapeAndEnterEndTheEditBeforeTheWindowsAroundSeeThem) {
    // A dialog takes Escape from the key hook as Cancel: it must never get there while a cell is edited.
    int reachedParent = 0;
    // The hook event travels up from the editor through its parents until somebody handles it.
    // This handler only counts and skips, so it does not change the outcome itself.
    panel->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& e) {
        ++reachedParent;
        e.Skip();
    });
    for (const int key : {WXK_ESCAPE, WXK_RETURN}) {
        ASSERT_TRUE(list->BeginEditCell(1, 1, 0));
        // Fetched before the event, as the list's own pointer is null once the key has ended the
        // edit.
        CQxListEditCtrl* editor = list->GetEditCtrl();
        wxKeyEvent hook(wxEVT_CHAR_HOOK);
        hook.m_keyCode = key;
        hook.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(hook);
        EXPECT_EQ(list->GetEditCtrl(), nullptr) << key;
        EXPECT_EQ(list->m_nEndEditKey, key == WXK_ESCAPE ? 27 : 13);
        simtest::ToolkitSession::Settle();
    }
    EXPECT_EQ(reachedParent, 0);
    // Escape runs first and gives no text; Enter then commits the text that was never changed.
    EXPECT_EQ(ended, (std::vector<std::optional<std::wstring>>{std::nullopt, L"r1c1"}));
}

TEST_F(ListEditFixture, ScrollingTheWheelAndResizingAColumnEndTheEdit) {
    wxWindow* rows = RowsOf(list);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    // One wheel notch downwards: a rotation of -120 against a delta of 120.
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    wxScrollWinEvent line(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
    wxScrollWinEvent thumb(wxEVT_SCROLLWIN_THUMBTRACK, 10, wxHORIZONTAL);
    // The casts give the list one element type; the three different pointer types could not be
    // deduced together.
    for (wxEvent* event : {static_cast<wxEvent*>(&wheel), static_cast<wxEvent*>(&line), static_cast<wxEvent*>(&thumb)}) {
        ASSERT_TRUE(list->BeginEditCell(1, 1, 0));
        // Differs from the cell's own r1c1, so the parent's log shows that the text came from the
        // editor.
        list->GetEditCtrl()->ChangeValue("typed");
        event->SetEventObject(rows);
        rows->GetEventHandler()->ProcessEvent(*event);
        EXPECT_EQ(list->GetEditCtrl(), nullptr) << event->GetEventType();
        simtest::ToolkitSession::Settle();
    }
    ASSERT_TRUE(list->BeginEditCell(1, 1, 0));
    // The header's drag notice goes to the list itself and not to the rows window, so it needs its
    // own handling.
    wxListEvent drag(wxEVT_LIST_COL_BEGIN_DRAG, list->GetId());
    drag.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(drag);
    EXPECT_EQ(list->GetEditCtrl(), nullptr);
    EXPECT_EQ(list->m_nEndEditKey, 0);
    // Three scroll events and one column drag, each ending exactly one edit.
    ASSERT_EQ(ended.size(), 4u);
    EXPECT_EQ(ended[0], std::optional<std::wstring>(L"typed")) << "committed, not lost";
}

TEST_F(ListEditFixture, OpeningASecondEditorEndsTheFirst) {
    ASSERT_TRUE(list->BeginEditCell(0, 1, 0));
    ASSERT_TRUE(list->BeginEditCell(1, 1, 0));
    // Only the first edit has been reported. The second is still open, so it must not appear in
    // the log yet.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], std::optional<std::wstring>(L"r0c1"));
    EXPECT_EQ(list->GetEditCtrl()->GetRow(), 1);
    list->EndEditors();
    simtest::ToolkitSession::Settle();
}

TEST_F(ListEditFixture, CurrentColumnMovesOnlyAsTheParentAllows) {
    list->SetCurrentColumn(2, true);
    EXPECT_EQ(list->m_nCurColumn, 0) << "no cell cursor";
    EXPECT_TRUE(changes.empty());
    list->m_bCellCursor = 1;
    list->SetCurrentColumn(2, true);
    EXPECT_EQ(list->m_nCurColumn, 2);
    refuseColumn = 3;
    list->SetCurrentColumn(3, false);
    EXPECT_EQ(list->m_nCurColumn, 2);
    redirectFrom = 1;
    redirectTo = 0;
    list->SetCurrentColumn(1, false);
    EXPECT_EQ(list->m_nCurColumn, 0);
    // Only columns 0 to 3 exist, so the parent is not asked: the log below still has three
    // entries.
    list->SetCurrentColumn(7, false);
    // Each entry is new column, old column, by mouse. The third still has 2 as its old column
    // because the refused move to 3 left the cursor there.
    EXPECT_EQ(changes, (std::vector<std::vector<int>>{{2, 0, 1}, {3, 2, 0}, {1, 2, 0}}));
}

TEST_F(ListEditFixture, TextAreaLiesRightOfTheCheckPartAndTheImage) {
    wxRect cell;
    ASSERT_TRUE(list->GetCellRect(1, 2, cell));
    // The record is filled in by hand instead of being queried, so only the fields set here can
    // shift the text area.
    LISTEXCELLINFO info;
    info.nRow = 1;
    info.nColumn = 2;
    wxRect text;
    ASSERT_TRUE(list->GetTextRect(info, text));
    EXPECT_EQ(text, cell);
    info.bCheckBox = 1;
    ASSERT_TRUE(list->GetTextRect(info, text));
    // A check width of 0 falls back to the cell's height.
    EXPECT_EQ(text.GetLeft(), cell.GetLeft() + cell.GetHeight()) << "a square check part";
    info.nCheckWidth = 30;
    CQxImageList images;
    wxImage strip(32, 16);
    // A strip 32 pixels wide cut into two images gives the 16 pixels added for the image below.
    ASSERT_TRUE(images.CreateFromBitmap(wxBitmap(strip), 2, 0xFFFFFF));
    info.pImageList = &images;
    info.nImage = 1;
    ASSERT_TRUE(list->GetTextRect(info, text));
    EXPECT_EQ(text.GetLeft(), cell.GetLeft() + 30 + 16);
    info.bCheckBox = 0;
    ASSERT_TRUE(list->GetTextRect(info, text));
    // Without a check box the width of 30 still in the record is ignored, and the image starts one
    // pixel inside the cell: 1 + 16 = 17.
    EXPECT_EQ(text.GetLeft(), cell.GetLeft() + 1 + 16);
    EXPECT_EQ(text.GetRight(), cell.GetRight());
    info.nRow = 9;
    EXPECT_FALSE(list->GetTextRect(info, text));
}

TEST_F(ListEditFixture, RemovingAColumnEditorDropsItFromBothTables) {
    const std::vector<std::wstring> choices{L"a", L"b"};
    const std::vector<std::uint32_t> palette{0xFF, 0xFF00};
    // The arrays are parallel: entry i of the columns belongs to entry i of the choices or
    // palettes, so both must lose the same index. They hold pointers only, and the vectors must
    // live as long as the tables are used.
    list->m_arrComboColumns = {1, 3};
    list->m_arrComboChoices = {&choices, &choices};
    list->m_arrColorColumns = {3};
    list->m_arrColorPalettes = {&palette};
    list->RemoveColumnEditor(3);
    EXPECT_EQ(list->m_arrComboColumns, std::vector<int>{1});
    EXPECT_EQ(list->m_arrComboChoices.size(), 1u);
    EXPECT_TRUE(list->m_arrColorColumns.empty());
    EXPECT_TRUE(list->m_arrColorPalettes.empty());
    // Column 2 is in neither table, so the call must leave the remaining entry alone.
    list->RemoveColumnEditor(2);
    EXPECT_EQ(list->m_arrComboColumns, std::vector<int>{1});
    // Redrawing the text of a cell off the page or out of range is harmless.
    list->RedrawCellText(1, 1);
    list->RedrawCellText(40, 1);
}

TEST_F(ListEditFixture, TabCommitsAndOpensTheNextEditableCellRowByRow) {
    list->m_bTabNavigation = 1;
    // A failed ASSERT in here leaves only the lambda and not the test, so the test checks the
    // editor again before using it.
    auto tab = [this](bool shift) {
        CQxListEditCtrl* editor = list->GetEditCtrl();
        ASSERT_NE(editor, nullptr);
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_TAB;
        key.SetShiftDown(shift);
        key.SetEventObject(editor);
        // The key closes this editor and may open another one, so the tests fetch the editor anew
        // after each call.
        editor->GetEventHandler()->ProcessEvent(key);
    };
    // Row 0 is selected and focused by hand so that the later check can tell that Tab took both
    // states away from it.
    list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ASSERT_TRUE(list->BeginEditCell(0, 1, 0));
    list->GetEditCtrl()->SetValue("typed");
    tab(false);
    // The edit was committed and the next row's value cell opened.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], std::optional<std::wstring>(L"typed"));
    ASSERT_NE(list->GetEditCtrl(), nullptr);
    EXPECT_EQ(list->GetEditCtrl()->GetRow(), 1);
    EXPECT_EQ(list->GetEditCtrl()->GetColumn(), 1);
    EXPECT_EQ(list->GetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED), 0) << "the row left behind";
    EXPECT_NE(list->GetItemState(1, wxLIST_STATE_SELECTED), 0);
    // Rows 2 (disabled) and 3 (a button) are passed over.
    tab(false);
    ASSERT_NE(list->GetEditCtrl(), nullptr);
    EXPECT_EQ(list->GetEditCtrl()->GetRow(), 4);
    tab(true);
    ASSERT_NE(list->GetEditCtrl(), nullptr);
    EXPECT_EQ(list->GetEditCtrl()->GetRow(), 1);
    tab(true);
    tab(true);
    // Nothing before the first row: the edit just ends.
    EXPECT_EQ(list->GetEditCtrl(), nullptr);
    // Five Tabs ended five edits, in rows 0, 1, 4, 1 and 0. The last one was committed too,
    // although no cell followed.
    EXPECT_EQ(ended.size(), 5u);
}

TEST_F(ListEditFixture, DoubleClickOpensTheTextEditorUnlessTheParentTakesIt) {
    wxWindow* rows = RowsOf(list);
    auto doubleClick = [&](long row, long column, int dx) {
        wxRect cell;
        ASSERT_TRUE(list->GetCellRect(row, column, cell));
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        // Cell rectangles are in the list's coordinates, but the event needs those of the rows
        // window, which lies below the header. Going through screen coordinates accounts for that
        // offset.
        const wxPoint at = rows->ScreenToClient(list->ClientToScreen(cell.GetPosition() + wxPoint(dx, cell.GetHeight() / 2)));
        click.m_x = at.x;
        click.m_y = at.y;
        click.SetEventObject(rows);
        rows->GetEventHandler()->ProcessEvent(click);
    };
    doubleClick(1, 1, 20);
    ASSERT_NE(list->GetEditCtrl(), nullptr);
    EXPECT_EQ(list->GetEditCtrl()->GetRow(), 1);
    EXPECT_EQ(list->GetEditCtrl()->GetColumn(), 1);
    list->EndEditors();
    simtest::ToolkitSession::Settle();
    doubleClick(1, 2, 20);
    EXPECT_EQ(list->GetEditCtrl(), nullptr) << "column 2 has no editor";
    list->m_bNotifyDblClk = 1;
    doubleClick(1, 1, 20);
    EXPECT_EQ(list->GetEditCtrl(), nullptr);
    // Only the first double click got as far as asking the parent; neither the column without an
    // editor nor the click left to the parent did.
    EXPECT_EQ(begun.size(), 1u);
}

TEST_F(ListEditFixture, CellCursorKeysMoveTheColumnAndTypingOpensTheEditor) {
    wxWindow* rows = RowsOf(list);
    auto key = [&](wxEventType type, int code) {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        // A character event can be read through either code, so both are filled in.
        event.m_uniChar = code;
        event.SetEventObject(rows);
        rows->GetEventHandler()->ProcessEvent(event);
    };
    list->m_bCellCursor = 1;
    list->SetItemState(3, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    // The focus moves on from row 3 to row 4, and the editor is expected to follow the latest
    // focus.
    list->SetItemState(4, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    key(wxEVT_KEY_DOWN, WXK_RIGHT);
    key(wxEVT_KEY_DOWN, WXK_RIGHT);
    key(wxEVT_KEY_DOWN, WXK_LEFT);
    // Right, right, left: 0 to 1 to 2 and back to 1.
    EXPECT_EQ(list->m_nCurColumn, 1);
    key(wxEVT_KEY_DOWN, WXK_LEFT);
    key(wxEVT_KEY_DOWN, WXK_LEFT);
    EXPECT_EQ(list->m_nCurColumn, 0) << "no column before the first";
    // Back to column 1, the only one whose cells open an editor.
    key(wxEVT_KEY_DOWN, WXK_RIGHT);
    // A typed character opens the focused row's current cell; answer 1 starts from the character.
    answer = 1;
    key(wxEVT_CHAR, '7');
    ASSERT_NE(list->GetEditCtrl(), nullptr);
    EXPECT_EQ(list->GetEditCtrl()->GetRow(), 4);
    EXPECT_EQ(list->GetEditCtrl()->GetValue(), "7");
    list->EndEditors();
    simtest::ToolkitSession::Settle();
    // Enter opens it with the cell's text.
    key(wxEVT_KEY_DOWN, WXK_RETURN);
    ASSERT_NE(list->GetEditCtrl(), nullptr);
    // The parent still answers 1, but with no typed character there is nothing to replace the text
    // with, so it stays.
    EXPECT_EQ(list->GetEditCtrl()->GetValue(), "r4c1");
    list->EndEditors();
    simtest::ToolkitSession::Settle();
    // Outside cell-cursor mode typing is the toolkit's.
    list->m_bCellCursor = 0;
    key(wxEVT_CHAR, '8');
    EXPECT_EQ(list->GetEditCtrl(), nullptr);
}

TEST_F(ListEditFixture, CellsOfADisabledListStartDisabled) {
    // A parent that answers with texts only: the record keeps what the list filled in.
    auto* quiet = new wxPanel(frame);
    quiet->Bind(wxEVT_LISTEX_GETCELLINFO, [](CQxListCellEvent& e) {
        e.GetCellInfo()->strText = L"text";
        // bEnabled is left untouched on purpose: the value checked below is the one the list put
        // in before asking.
        e.GetCellInfo()->nKind = LISTEX_CELL_EDIT;
    });
    quiet->Bind(wxEVT_LISTEX_BEGINEDIT, [](CQxListNotifyEvent& e) { e.SetAnswer(2); });
    auto* other = new CQxListCtrlEx(quiet, 981, 0);
    other->AppendColumn("C0", wxLIST_FORMAT_LEFT, 100);
    other->SetItemCount(2);
    EXPECT_EQ(other->GetCellInfo(0, 0)->bEnabled, 1);
    other->Disable();
    EXPECT_EQ(other->GetCellInfo(0, 0)->bEnabled, 0);
    EXPECT_FALSE(other->BeginEditCell(0, 0, 0)) << "a disabled list opens no editor";
    other->Enable();
    EXPECT_TRUE(other->BeginEditCell(0, 0, 0));
    other->EndEditors();
}

TEST_F(ListEditFixture, AutoSizedColumnsShareTheWidthByWeight) {
    // Four pixels of the list's width are not shared out: 304 leaves 300, so weights 1 and 2 give
    // 100 and 200. At 305 each of three equal shares of 301 is cut to 100, and the last weighted
    // column gets 101. Columns without a weight keep their width, and a weight sum of 0 changes
    // nothing.
    const struct {
        int width;
        std::vector<int> weights;
        std::vector<int> columns; // C0..C3 after sizing; 0 marks a column left at 100
    } cases[] = {
        {304, {1, 1, 1}, {100, 100, 100, 100}},
        {304, {1, 2}, {100, 200, 100, 100}},
        // Truncated shares leave the rest to the last column.
        {305, {1, 1, 1}, {100, 100, 101, 100}},
        {304, {}, {100, 100, 100, 100}},
        {304, {0, 0}, {100, 100, 100, 100}},
    };
    for (const auto& c : cases) {
        // Widths left by the previous case would otherwise show in the columns that have no
        // weight.
        for (int column = 0; column < 4; ++column)
            list->SetColumnWidth(column, 100);
        list->SetSize(0, 0, c.width, 250);
        AutoSizeListColumns(list, c.weights);
        std::vector<int> widths;
        for (int column = 0; column < 4; ++column)
            widths.push_back(list->GetColumnWidth(column));
        EXPECT_EQ(widths, c.columns) << c.width << " with " << c.weights.size() << " weights";
    }
    // Rows beyond a page take the scroll bar's width off.
    list->SetItemCount(500);
    list->SetSize(0, 0, 304, 250);
    AutoSizeListColumns(list, {1, 1, 1, 1});
    const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    int total = 0;
    for (int column = 0; column < 4; ++column)
        total += list->GetColumnWidth(column);
    // The sum is exact for whatever bar width the system reports, since the last column takes up
    // the rounding loss.
    EXPECT_EQ(total, 300 - bar);
}

TEST_F(ListEditFixture, TabInTheListOpensTheNextEditableCellAndLeavesTheLastOneAlone) {
    wxWindow* rows = RowsOf(list);
    auto tab = [&](bool shift) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_TAB;
        key.SetShiftDown(shift);
        key.SetEventObject(rows);
        rows->GetEventHandler()->ProcessEvent(key);
    };
    tab(false);
    EXPECT_EQ(list->GetEditCtrl(), nullptr) << "off unless switched on";
    list->m_bTabNavigation = 1;
    tab(false);
    ASSERT_NE(list->GetEditCtrl(), nullptr) << "no row focused: from row 0";
    EXPECT_EQ(list->GetEditCtrl()->GetRow(), 0);
    EXPECT_EQ(list->GetEditCtrl()->GetColumn(), 1);
    list->EndEditors();
    simtest::ToolkitSession::Settle();
    // From the last editable cell there is nothing further on.
    list->SetItemState(4, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    list->m_bCellCursor = 1;
    list->SetCurrentColumn(1, false);
    tab(false);
    EXPECT_EQ(list->GetEditCtrl(), nullptr);
    tab(true);
    ASSERT_NE(list->GetEditCtrl(), nullptr);
    EXPECT_EQ(list->GetEditCtrl()->GetRow(), 1) << "rows 2 and 3 have no editable cell";
    list->EndEditors();
}

TEST_F(ListEditFixture, WithoutTheTabSwitchTabLeavesTheEditorAlone) {
    ASSERT_TRUE(list->BeginEditCell(0, 1, 0));
    CQxListEditCtrl* editor = list->GetEditCtrl();
    EXPECT_FALSE(editor->HasFlag(wxTE_PROCESS_TAB));
    Key(editor, WXK_TAB);
    // The same pointer shows that the editor was neither closed nor replaced by a new one.
    EXPECT_EQ(list->GetEditCtrl(), editor);
    EXPECT_TRUE(ended.empty());
}

} // namespace

TEST_F(ListEditFixture, CellTipsPauseWhileAnEditorIsOpenAndFollowTheScrolledColumns) {
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(0, row));
    // The pointer's place in the rows window, where it moves: row 0 starts at its top.
    const wxPoint onTip(10, row.height / 2);
    EXPECT_EQ(list->GetCellTipAt(onTip), L"tip0");
    ASSERT_TRUE(list->BeginEditCell(1, 1, 0));
    // The tip would cover the editor's row or the cells the user is about to edit.
    EXPECT_EQ(list->GetCellTipAt(onTip), L"");
    list->EndEditors();
    EXPECT_EQ(list->GetCellTipAt(onTip), L"tip0");
    // Scrolled sideways, the point lies over column 1, which has no tip.
    for (int c = 0; c < 4; ++c)
        list->SetColumnWidth(c, 300);
    simtest::ToolkitSession::Settle();
    // The toolkit's list scrolls sideways only through its scroll units.
    int unitX = 0, unitY = 0;
    list->GetScrollPixelsPerUnit(&unitX, &unitY);
    // Guards the division below against a unit of 0.
    ASSERT_GT(unitX, 0);
    // Rounded up to whole units so that at least 350 pixels are scrolled. With a unit of 15, 364 /
    // 15 gives 24 units or 360 pixels, and the point at 10 then lies at 370, inside column 1 (300
    // to 599). The -1 leaves the vertical position alone.
    list->Scroll((350 + unitX - 1) / unitX, -1);
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(list->GetCellTipAt(onTip), L"");
    simtest::ToolkitSession::Settle();
}

TEST_F(ListEditFixture, TheFixedColumnOfANoTrackListKeepsItsWidth) {
    auto* fixed = new CQxNoTrackListCtrl(panel, 981, 0);
    fixed->SetSize(0, 0, 480, 200);
    for (int c = 0; c < 3; ++c)
        fixed->AppendColumn(wxString::Format("C%d", c), wxLIST_FORMAT_LEFT, 100);
    fixed->SetItemCount(3);
    simtest::ToolkitSession::Settle();
    wxWindow* header = nullptr;
    for (wxWindow* child : fixed->GetChildren())
        if (static_cast<void*>(child) == static_cast<void*>(fixed->m_headerWin)) header = child;
    ASSERT_NE(header, nullptr);
    const int y = header->GetClientSize().y / 2;
    const auto mouse = [header, y](wxEventType type, int x) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        // The button counts as held during press and motion and as released on the up event;
        // motion without it would be no drag.
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.SetEventObject(header);
        header->GetEventHandler()->ProcessEvent(event);
    };
    const auto drag = [&](int divider) {
        mouse(wxEVT_LEFT_DOWN, divider);
        mouse(wxEVT_MOTION, divider + 30);
        mouse(wxEVT_LEFT_UP, divider + 30);
    };
    // With widths of 100, x = 100 is the right edge of column 0, the fixed one.
    drag(100);
    EXPECT_EQ(fixed->GetColumnWidth(0), 100);
    // A double click on a divider normally fits the column to its content, a second way by which
    // the width could change.
    mouse(wxEVT_LEFT_DCLICK, 100);
    EXPECT_EQ(fixed->GetColumnWidth(0), 100);
    // The next column's divider still works.
    drag(200);
    // Column 0 kept its 100, so this divider is still at 200, and the drag of 30 makes 100 + 30 =
    // 130.
    EXPECT_EQ(fixed->GetColumnWidth(1), 130);
    simtest::ToolkitSession::Settle();
}

TEST_F(ListEditFixture, MovingTheCurrentColumnScrollsItIntoView) {
    list->m_bCellCursor = 1;
    for (int c = 0; c < 4; ++c)
        list->SetColumnWidth(c, 300);
    simtest::ToolkitSession::Settle();
    // The left edge is measured in the scrolled view, so it is negative for a column that starts
    // left of the visible part.
    const auto leftOf = [this](long column) {
        wxRect cell;
        EXPECT_TRUE(list->GetSubItemRect(0, column, cell));
        return cell.GetLeft();
    };
    int unitX = 0, unitY = 0;
    list->GetScrollPixelsPerUnit(&unitX, &unitY);
    ASSERT_GT(unitX, 0);
    // The last column comes fully into view (the list scrolls no further than its end).
    list->SetCurrentColumn(3, false);
    simtest::ToolkitSession::Settle();
    EXPECT_GE(leftOf(3), 0);
    // Together with the check above, this puts all 300 pixels of the column inside the client
    // area.
    EXPECT_LE(leftOf(3) + 300, list->GetClientSize().x);
    // Back to a column left of the view: it starts at the left edge, to within one scroll unit.
    list->SetCurrentColumn(1, false);
    simtest::ToolkitSession::Settle();
    // The view can stop only at multiples of the scroll unit, and 300 need not be one.
    EXPECT_LE(std::abs(leftOf(1)), unitX);
    list->SetCurrentColumn(0, false);
    simtest::ToolkitSession::Settle();
    // Exact this time, because position 0 is a multiple of any unit.
    EXPECT_EQ(leftOf(0), 0);
}
