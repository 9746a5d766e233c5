// The list's combo and colour editors, its click, right-click, double-click and Delete notices and
// the column drag inside the rows.
#include "simstudio/uikit/UikitFrameFixture.h"

#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/uikit/wx/QxListEditors.h"

#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/panel.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Columns: 0 a check box, 1 a text edit, 2 a drop-down list (row 0) or an editable combo (row 1),
// 3 a colour whose background is the row's colour; row 4 is disabled.
class ListEditorsFixture : public simtest::UikitFrameFixture {
protected:
    // When no display can be opened, GTEST_SKIP returns from here with the window pointers still
    // null, and GoogleTest does not run the test body, so the tests may use list and rows without
    // checking them.
    void SetUp() override {
        if (!OpenFrame("editors", wxSize(500, 300))) GTEST_SKIP() << "no X display (Xvfb could not start)";
        panel = new wxPanel(frame);
        panel->SetSize(0, 0, 500, 300);
        // The list holds no texts of its own here: it asks for each cell through this event. The
        // handler reads cellText at the time of the question, so a test changes what every cell
        // says by assigning the field before it opens an editor.
        panel->Bind(wxEVT_LISTEX_GETCELLINFO, [this](CQxListCellEvent& e) {
            LISTEXCELLINFO& info = *e.GetCellInfo();
            info.strText = cellText;
            info.bEnabled = info.nRow != 4;
            switch (info.nColumn) {
            case 0:
                info.bCheckBox = 1;
                info.nCheckWidth = 20;
                break;
            case 1: info.nKind = LISTEX_CELL_EDIT; break;
            case 2: info.nKind = info.nRow == 1 ? LISTEX_CELL_COMBO : LISTEX_CELL_DROPLIST; break;
            default:
                info.nKind = LISTEX_CELL_COLOR;
                // The factor makes each row's colour different and easy to work out: row 0 gives
                // 0x010203, row 1 gives 0x020406 and row 4 gives 0x050A0F. No byte overflows into
                // the next for these five rows.
                info.clrBack = 0x010203u * static_cast<std::uint32_t>(info.nRow + 1);
                break;
            }
        });
        // The text is noted before the answer goes back, so begun also counts the requests that
        // the parent refuses. With answer at 2 the editor opens, with 0 it does not.
        panel->Bind(wxEVT_LISTEX_BEGINEDIT, [this](CQxListNotifyEvent& e) {
            begun.push_back(*e.GetText());
            e.SetAnswer(answer);
        });
        panel->Bind(wxEVT_LISTEX_ENDEDIT, [this](CQxListNotifyEvent& e) {
            // A null text means the edit was cancelled. It is stored as nullopt so that a
            // cancelled edit cannot be mistaken for one that was committed with an empty text.
            ended.push_back(e.GetText() ? std::optional<std::wstring>(*e.GetText()) : std::nullopt);
        });
        // One handler serves both buttons and tells them apart by the event type, so left and
        // right clicks land in a single list in the order in which they arrived.
        for (const auto& type : {wxEVT_LISTEX_CLICK, wxEVT_LISTEX_RCLICK})
            panel->Bind(type, [this](CQxListNotifyEvent& e) {
                // A failed ASSERT only returns from this lambda, not from the test: the click is
                // then missing from clicks and the test runs on to its own comparison.
                ASSERT_NE(e.GetClick(), nullptr);
                clicks.push_back({e.GetEventType() == wxEVT_LISTEX_RCLICK ? 1 : 0, e.GetClick()->nRow,
                                  e.GetClick()->nColumn, e.GetClick()->bOnCheck, e.GetClick()->bOnImage});
            });
        // Double clicks and Delete presses share the one vector posted, and the leading number
        // tells them apart, so a test can compare their order as well as their rows.
        panel->Bind(wxEVT_LISTEX_DBLCLK, [this](CQxListNotifyEvent& e) { posted.push_back({2026, e.GetRow()}); });
        panel->Bind(wxEVT_LISTEX_DELETEKEY, [this](CQxListNotifyEvent& e) { posted.push_back({2031, e.GetRow()}); });
        list = new CQxListCtrlEx(panel, 982, 0);
        list->SetSize(0, 0, 480, 250);
        // Four columns of 100 start at x 0, 100, 200 and 300 and take 400 of the list's 480
        // pixels. The hit tests and drags below count on these widths.
        for (int c = 0; c < 4; ++c)
            list->AppendColumn(wxString::Format("C%d", c), wxLIST_FORMAT_LEFT, 100);
        // Entry i of the choices belongs to entry i of the column numbers, and likewise for the
        // palettes. The entries are pointers to the fixture's vectors, so a test that assigns
        // choices changes what the next combo offers, and the vectors must live as long as the
        // list reads them.
        list->m_arrComboColumns = {2};
        list->m_arrComboChoices = {&choices};
        list->m_arrColorColumns = {3};
        list->m_arrColorPalettes = {&palette};
        list->SetItemCount(5);
        frame->Show();
        simtest::ToolkitSession::Settle();
        // This is the inner window that shows the rows. Mouse and key events for cells are sent to
        // it, not to the list around it.
        rows = list->RowsWindow();
    }
    // A point of the rows window inside a cell, dx from its left edge.
    wxPoint At(long row, long column, int dx) const {
        wxRect cell;
        EXPECT_TRUE(list->GetCellRect(row, column, cell));
        // The cell's rectangle is in the list's client coordinates while mouse events carry those
        // of the rows window, which need not start at the same point. Going through screen
        // coordinates takes the difference out. The y is the middle of the row, so small rounding
        // cannot slip into a neighbour.
        return rows->ScreenToClient(list->ClientToScreen(cell.GetPosition() + wxPoint(dx, cell.GetHeight() / 2)));
    }
    // The event goes straight to the window's handler and not through the system's pointer, so the
    // handler has finished when this returns. What it posts for later still needs a Settle before
    // it can be checked.
    void Mouse(wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.m_x = at.x;
        event.m_y = at.y;
        // A press always reports the left button as down, a motion only while leftHeld is set.
        // That lets a test tell a drag from a plain move, and a release reports the button as up.
        event.m_leftDown = type == wxEVT_LEFT_DOWN || (type == wxEVT_MOTION && leftHeld);
        event.SetEventObject(rows);
        rows->GetEventHandler()->ProcessEvent(event);
    }
    // Window and event type are free to choose because the tests send the same key by different
    // routes: as a key press, as a character, or through wxEVT_CHAR_HOOK, which wxWidgets raises
    // ahead of the ordinary key events.
    static void Key(wxWindow* window, wxEventType type, int code) {
        wxKeyEvent key(type);
        key.m_keyCode = code;
        key.m_uniChar = code;
        key.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(key);
    }
    // Used to tell a combo that its drop-down opened or closed. No popup has to appear, so the
    // test controls that state without depending on the window manager.
    static void Command(wxWindow* window, wxEventType type) {
        wxCommandEvent event(type, window->GetId());
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }

    wxPanel* panel = nullptr;
    CQxListCtrlEx* list = nullptr;
    wxWindow* rows = nullptr;
    std::wstring cellText = L"beta";
    std::vector<std::wstring> choices{L"alpha", L"beta", L"gamma"};
    std::vector<std::uint32_t> palette{0xFF, 0xFF00, 0xFF0000};
    // What the parent answers to a begin-edit request. The default lets editors open, so a test
    // has to change it only to see a refusal.
    int answer = 2;
    bool leftHeld = false;
    std::vector<std::wstring> begun;
    // One entry for each end notice: the committed text, or nullopt for a cancelled edit.
    std::vector<std::optional<std::wstring>> ended;
    std::vector<std::vector<int>> clicks; // right?, row, column, on check, on image
    // Each entry is a pair of the notice's number and its row.
    std::vector<std::vector<long>> posted;
};

// Each case sets the cell text and the choices, opens the combo and checks selection and shown
// text together, since an editable combo can show a text with nothing selected. Row 0 is the
// read-only kind and row 1 the editable one. In the last case even an empty choice list still
// opens a combo, with selection -1.
TEST_F(ListEditorsFixture, ComboOpensOnTheChoiceEqualToTheCellText) {
    const struct {
        long row;
        std::wstring cell;
        std::vector<std::wstring> choices;
        int selection;
        std::wstring shown;
    } cases[] = {
        {0, L"beta", {L"alpha", L"beta", L"gamma"}, 1, L"beta"},
        // Equal texts: the last of them.
        {0, L"beta", {L"beta", L"alpha", L"beta"}, 2, L"beta"},
        // Case counts.
        {0, L"Beta", {L"alpha", L"beta"}, 0, L"alpha"},
        // No equal choice: the first, and the editable kind shows the cell text over it (a field
        // text that is no choice leaves none selected).
        {1, L"delta", {L"alpha", L"beta"}, -1, L"delta"},
        {0, L"delta", {L"alpha", L"beta"}, 0, L"alpha"},
        {0, L"delta", {}, -1, L""},
    };
    for (const auto& c : cases) {
        // Both fields must be set before BeginComboCell, because the list fetches the cell text
        // and reads the choices while it opens the editor.
        cellText = c.cell;
        choices = c.choices;
        ASSERT_TRUE(list->BeginComboCell(c.row, 2)) << c.cell;
        CQxListComboBoxCtrl* combo = list->GetComboCtrl();
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetId(), kListExEditorId);
        EXPECT_EQ(combo->GetSelection(), c.selection) << c.cell << " among " << c.choices.size();
        EXPECT_EQ(combo->GetValue().ToStdWstring(), c.shown) << c.cell;
        // The row alone decides the kind here: the cell-info handler gives row 1 the editable
        // combo and the others the drop-down list, which must carry the read-only style.
        EXPECT_EQ(combo->HasFlag(wxCB_READONLY), c.row == 0);
        EXPECT_EQ(combo->GetCount(), c.choices.size());
        list->EndEditors();
        // The pointer is cleared as part of ending the editor, without waiting for the event loop.
        // Settle then works off whatever the closing left queued, so that it cannot reach the next
        // case's combo.
        EXPECT_EQ(list->GetComboCtrl(), nullptr);
        simtest::ToolkitSession::Settle();
    }
    EXPECT_EQ(begun.size(), std::size(cases)) << "the parent is asked before every combo";
}

TEST_F(ListEditorsFixture, ComboEndsWithEnterOrEscapeOnlyWhileItsDropDownIsClosed) {
    ASSERT_TRUE(list->BeginComboCell(1, 2));
    CQxListComboBoxCtrl* combo = list->GetComboCtrl();
    // With the default choices this selects "gamma", which differs from the cell's "beta". The
    // committed text further down therefore proves that the combo's own value was taken and not
    // the old cell text.
    combo->SetSelection(2);
    // From this notice until the close-up notice the combo must treat Enter as meant for the
    // drop-down. The first Enter leaves the editor in place and reports nothing, the second one
    // commits.
    Command(combo, wxEVT_COMBOBOX_DROPDOWN);
    Key(combo, wxEVT_KEY_DOWN, WXK_RETURN);
    EXPECT_EQ(list->GetComboCtrl(), combo) << "Enter belongs to the open drop-down";
    EXPECT_TRUE(ended.empty());
    Command(combo, wxEVT_COMBOBOX_CLOSEUP);
    Key(combo, wxEVT_KEY_DOWN, WXK_RETURN);
    EXPECT_EQ(list->GetComboCtrl(), nullptr);
    EXPECT_EQ(list->m_nEndEditKey, 13);
    EXPECT_EQ(ended, (std::vector<std::optional<std::wstring>>{L"gamma"}));
    simtest::ToolkitSession::Settle();
    // Escape through the key hook, before a dialog could take it: cancelled, no text.
    ASSERT_TRUE(list->BeginComboCell(0, 2));
    Key(list->GetComboCtrl(), wxEVT_CHAR_HOOK, WXK_ESCAPE);
    EXPECT_EQ(list->GetComboCtrl(), nullptr);
    EXPECT_EQ(list->m_nEndEditKey, 27);
    // Fatal on purpose: the next line reads ended[1], which does not exist if the cancelled edit
    // was not reported.
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_FALSE(ended[1].has_value());
    simtest::ToolkitSession::Settle();
    // Losing the focus commits, once.
    ASSERT_TRUE(list->BeginComboCell(0, 2));
    // The earlier pointer belonged to an editor that has ended, so it has to be fetched again
    // after each opening.
    combo = list->GetComboCtrl();
    wxFocusEvent lost(wxEVT_KILL_FOCUS, combo->GetId());
    lost.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(lost);
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(list->GetComboCtrl(), nullptr);
    // The editor is already gone, so this second ending must find nothing to do. The total of 3
    // (gamma, the cancelled edit, beta) would be 4 if the commit were reported twice, and the end
    // key stays 0 because no key ended the edit.
    list->EndEditors();
    EXPECT_EQ(list->m_nEndEditKey, 0);
    EXPECT_EQ(ended.size(), 3u);
    EXPECT_EQ(ended[2], std::optional<std::wstring>(L"beta"));
    // Not while its drop-down is open.
    ASSERT_TRUE(list->BeginComboCell(0, 2));
    combo = list->GetComboCtrl();
    Command(combo, wxEVT_COMBOBOX_DROPDOWN);
    wxFocusEvent away(wxEVT_KILL_FOCUS, combo->GetId());
    away.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(away);
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(list->GetComboCtrl(), combo);
    // The combo outlived the loss of focus, so it is closed here by hand to leave no open editor
    // behind for the fixture's teardown.
    list->EndEditors();
    simtest::ToolkitSession::Settle();
}

// The refusals come in two stages. A wrong kind, a disabled row or a row past the last one (9 of 5
// rows) is turned down before the parent is asked, so begun stays empty. Only a cell that could be
// edited leads to a question, and then the parent's answer decides.
TEST_F(ListEditorsFixture, EditorsOpenOnlyOnCellsOfTheirKindThatAllowIt) {
    EXPECT_FALSE(list->BeginComboCell(0, 1)) << "a text cell";
    EXPECT_FALSE(list->BeginColorCell(0, 2)) << "a combo cell";
    EXPECT_FALSE(list->BeginComboCell(4, 2)) << "disabled";
    EXPECT_FALSE(list->BeginColorCell(4, 3)) << "disabled";
    EXPECT_FALSE(list->BeginComboCell(9, 2)) << "no such row";
    EXPECT_TRUE(begun.empty());
    answer = 0;
    EXPECT_FALSE(list->BeginComboCell(0, 2)) << "refused by the parent";
    EXPECT_EQ(list->GetComboCtrl(), nullptr);
    // The colour editor asks nobody.
    ASSERT_TRUE(list->BeginColorCell(0, 3));
    // The single entry comes from the refused combo just above. The colour editor added none, and
    // it opened although answer is still 0.
    EXPECT_EQ(begun.size(), 1u);
    list->EndEditors();
    simtest::ToolkitSession::Settle();
}

TEST_F(ListEditorsFixture, ColourEditorStartsFromTheCellAndTellsTheChosenColourInDecimal) {
    // Row 1 has the background 0x010203 * 2 = 0x020406, and that must be the colour the button
    // starts with.
    ASSERT_TRUE(list->BeginColorCell(1, 3));
    CQxListColorButtonCtrl* button = list->GetColorCtrl();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetId(), kListExEditorId);
    EXPECT_EQ(button->GetColor(), 0x020406u);
    EXPECT_EQ(button->m_lstColors, palette);
    EXPECT_FALSE(button->m_strOtherText.empty());
    // Picking pure red from the palette commits once the pick is over, with key 0.
    button->UpdateColor(0x0000FFu);
    EXPECT_TRUE(ended.empty());
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(list->GetColorCtrl(), nullptr);
    EXPECT_EQ(list->m_nEndEditKey, 0);
    EXPECT_EQ(ended, (std::vector<std::optional<std::wstring>>{L"255"}));
    // Enter commits the shown colour.
    ASSERT_TRUE(list->BeginColorCell(0, 3));
    Key(list->GetColorCtrl(), wxEVT_KEY_DOWN, WXK_RETURN);
    EXPECT_EQ(list->m_nEndEditKey, 13);
    ASSERT_EQ(ended.size(), 2u);
    // Nothing was picked, so the cell's own colour comes back: 0x010203 is 66051 in decimal.
    EXPECT_EQ(ended[1], std::optional<std::wstring>(std::to_wstring(0x010203)));
    simtest::ToolkitSession::Settle();
    // Escape ends it without a word to the parent.
    ASSERT_TRUE(list->BeginColorCell(2, 3));
    Key(list->GetColorCtrl(), wxEVT_CHAR_HOOK, WXK_ESCAPE);
    EXPECT_EQ(list->GetColorCtrl(), nullptr);
    EXPECT_EQ(list->m_nEndEditKey, 27);
    // Still 2, unlike the combo, whose cancelled edit does reach the parent as an end notice
    // without text.
    EXPECT_EQ(ended.size(), 2u);
    simtest::ToolkitSession::Settle();
}

TEST_F(ListEditorsFixture, ClickOpensTheCellsComboOrColourEditorOrTellsTheParent) {
    // On a combo cell: the combo opens and the parent hears no click.
    Mouse(wxEVT_LEFT_DOWN, At(0, 2, 30));
    simtest::ToolkitSession::Settle();
    ASSERT_NE(list->GetComboCtrl(), nullptr);
    EXPECT_EQ(list->GetComboCtrl()->GetRow(), 0);
    EXPECT_TRUE(clicks.empty());
    list->EndEditors();
    Mouse(wxEVT_LEFT_DOWN, At(2, 3, 30));
    simtest::ToolkitSession::Settle();
    ASSERT_NE(list->GetColorCtrl(), nullptr);
    EXPECT_EQ(list->GetColorCtrl()->GetRow(), 2);
    list->EndEditors();
    simtest::ToolkitSession::Settle();
    // On the check part, beside it, on a text cell (single clicks open no text editor) and below
    // the rows.
    Mouse(wxEVT_LEFT_DOWN, At(3, 0, 5));
    Mouse(wxEVT_LEFT_DOWN, At(3, 0, 40));
    Mouse(wxEVT_LEFT_DOWN, At(1, 1, 30));
    // Two pixels above the lower end of the window there is no row, because five rows do not fill
    // the list's height. Such a click is still told, with -1 for both row and column.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(30, rows->GetClientSize().y - 2));
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(list->GetEditCtrl(), nullptr);
    EXPECT_EQ(clicks, (std::vector<std::vector<int>>{{0, 3, 0, 1, 0}, {0, 3, 0, 0, 0}, {0, 1, 1, 0, 0}, {0, -1, -1, 0, 0}}));
}

TEST_F(ListEditorsFixture, RightClickIsToldOnCellsAndBesideThem) {
    // The cell cursor has to be on for the column check below: it is what makes a click move the
    // current column, here to 2.
    list->m_bCellCursor = 1;
    Mouse(wxEVT_RIGHT_DOWN, At(1, 2, 30));
    Mouse(wxEVT_RIGHT_DOWN, wxPoint(30, rows->GetClientSize().y - 2));
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(list->GetComboCtrl(), nullptr) << "a right click opens no editor";
    EXPECT_EQ(list->m_nCurColumn, 2) << "the cell cursor follows the right click";
    EXPECT_EQ(clicks, (std::vector<std::vector<int>>{{1, 1, 2, 0, 0}, {1, -1, -1, 0, 0}}));
}

TEST_F(ListEditorsFixture, DeleteAndDoubleClickArePostedWhenSwitchedOn) {
    // Both notices are off at first, so the same two actions that report further down must leave
    // nothing here, even after the event loop has run.
    Key(rows, wxEVT_KEY_DOWN, WXK_DELETE);
    Mouse(wxEVT_LEFT_DCLICK, At(3, 2, 30));
    simtest::ToolkitSession::Settle();
    EXPECT_TRUE(posted.empty());
    list->m_bNotifyDelete = 1;
    list->m_bNotifyDblClk = 1;
    Key(rows, wxEVT_KEY_DOWN, WXK_DELETE);
    Mouse(wxEVT_LEFT_DCLICK, At(3, 2, 30));
    // Not on a check part: that is a click of its own.
    Mouse(wxEVT_LEFT_DCLICK, At(2, 0, 5));
    EXPECT_TRUE(posted.empty()) << "posted, not sent";
    simtest::ToolkitSession::Settle();
    // Delete names row 0 although the double click before it was on row 3, so a double click does
    // not move the row that Delete reports. The double click on the check part adds no entry.
    EXPECT_EQ(posted, (std::vector<std::vector<long>>{{2031, 0}, {2026, 3}}));
    posted.clear();
    // The double-click switch is still on at this point. Read-only therefore outranks it.
    list->m_bReadOnly = 1;
    Mouse(wxEVT_LEFT_DCLICK, At(3, 2, 30));
    simtest::ToolkitSession::Settle();
    EXPECT_TRUE(posted.empty()) << "a read-only list reports no double click";
}

TEST_F(ListEditorsFixture, SpaceOnACheckCellOfTheCellCursorIsToldAsAClickOnTheCheck) {
    list->m_bCellCursor = 1;
    // Space acts on the cell where the focused row meets the cursor's column. The row is set to 2
    // here, and the column is still 0, the check-box column.
    list->SetItemState(2, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    Key(rows, wxEVT_CHAR, ' ');
    // Column 1 holds text, so the second space must add no click. The comparison follows without a
    // Settle: this notice is sent during the key event and not posted.
    list->SetCurrentColumn(1, false);
    Key(rows, wxEVT_CHAR, ' ');
    EXPECT_EQ(clicks, (std::vector<std::vector<int>>{{0, 2, 0, 1, 0}}));
}

TEST_F(ListEditorsFixture, ColumnsResizeByDraggingTheirEdgeInsideTheRows) {
    const wxPoint edge = At(1, 1, 99);
    // A whole drag as press, move and release. leftHeld is raised only around the move so that the
    // motion event carries the pressed button, and the width is read only after Settle.
    const auto drag = [&](int dx) {
        Mouse(wxEVT_LEFT_DOWN, edge);
        leftHeld = true;
        Mouse(wxEVT_MOTION, edge + wxPoint(dx, 0));
        leftHeld = false;
        Mouse(wxEVT_LEFT_UP, edge + wxPoint(dx, 0));
        simtest::ToolkitSession::Settle();
    };
    drag(30);
    EXPECT_EQ(list->GetColumnWidth(1), 100) << "off unless switched on";
    list->m_bColumnResize = 1;
    ASSERT_TRUE(list->BeginEditCell(0, 1, 0));
    // Pressed one pixel left of the edge: the width follows the point from the column's left edge.
    drag(30);
    // The press was at 99 from the column's left edge and the pointer moved 30 further, so the
    // width is 99 + 30 = 129 and not 100 + 30.
    EXPECT_EQ(list->GetColumnWidth(1), 129);
    EXPECT_EQ(list->GetEditCtrl(), nullptr) << "a drag ends the editors";
    // After the release neither the resize state nor the mouse capture may remain. A capture left
    // behind would keep sending mouse events to the rows window.
    EXPECT_EQ(list->m_bResizing, 0);
    EXPECT_FALSE(rows->HasCapture());
    // No narrower than the margin.
    const wxPoint newEdge = At(1, 1, 126);
    Mouse(wxEVT_LEFT_DOWN, newEdge);
    Mouse(wxEVT_MOTION, newEdge - wxPoint(200, 0));
    Mouse(wxEVT_LEFT_UP, newEdge - wxPoint(200, 0));
    EXPECT_EQ(list->GetColumnWidth(1), list->m_nResizeMargin);
    // Away from an edge a press is a click.
    EXPECT_FALSE(list->HitColumnDivider(At(1, 2, 50)));
    EXPECT_TRUE(list->HitColumnDivider(At(1, 2, 97)));
    // HitColumnDivider does more than answer yes or no: on a hit it also stores the column whose
    // edge was taken, and the drag goes on from that.
    EXPECT_EQ(list->m_nResizeColumn, 2);
    simtest::ToolkitSession::Settle();
}

// The hot zone reaches both sides of an edge: a press just right of it lies in the next column and
// must still take the edge; where two edges are in reach the nearer one is taken.
TEST_F(ListEditorsFixture, ADividerIsHitFromEitherSideOfTheEdge) {
    // Each case gives a column, an offset in it and the column whose edge is expected. With widths
    // of 100, {2, 4} lies four pixels right of column 1's edge and takes column 1, while {2, 6} is
    // out of reach.
    list->m_bColumnResize = 1;
    struct Case {
        long column;
        int dx;
        int expected; // the column whose edge is taken, -1 for none
    } wide[] = {
        {1, 96, 1}, {1, 50, -1}, {2, 0, 1}, {2, 4, 1}, {2, 6, -1}, {2, 97, 2}, {1, 0, 0}, {1, 3, 0},
    };
    const auto check = [&](const Case& c) {
        // Reset before every case, since a value left by the previous hit could otherwise look
        // like the right answer.
        list->m_nResizeColumn = -1;
        const bool hit = list->HitColumnDivider(At(1, c.column, c.dx));
        EXPECT_EQ(hit ? list->m_nResizeColumn : -1, c.expected) << "column " << c.column << " dx " << c.dx;
        wxRect cell;
        // The stored left edge must be that of the column being resized, even if the press lies in
        // the next one, because the new width is measured from it.
        if (hit && list->GetCellRect(1, c.expected, cell))
            EXPECT_EQ(list->m_nResizeLeft, cell.GetLeft()) << "column " << c.column << " dx " << c.dx;
    };
    for (const Case& c : wide)
        check(c);
    // At 6 pixels both edges of column 2 are within reach of every point in it. Offset 1 is one
    // pixel from column 1's edge and five from its own, so column 1 wins; offset 5 turns that
    // round. Two pixels into column 3, column 2's edge is the nearer.
    list->SetColumnWidth(2, 6);
    simtest::ToolkitSession::Settle();
    const Case narrow[] = {{2, 1, 1}, {2, 5, 2}, {3, 2, 2}};
    for (const Case& c : narrow)
        check(c);
}

TEST_F(ListEditorsFixture, TabStepsOntoComboAndColourCells) {
    list->m_bTabNavigation = 1;
    ASSERT_TRUE(list->BeginEditCell(0, 1, 0));
    // Each Tab commits the open editor and opens the next one within the same key event, so no
    // Settle is needed in between. The editor has to be fetched from the list again for every key.
    Key(list->GetEditCtrl(), wxEVT_KEY_DOWN, WXK_TAB);
    ASSERT_NE(list->GetComboCtrl(), nullptr);
    EXPECT_EQ(list->GetComboCtrl()->GetColumn(), 2);
    Key(list->GetComboCtrl(), wxEVT_KEY_DOWN, WXK_TAB);
    EXPECT_EQ(list->GetComboCtrl(), nullptr);
    ASSERT_NE(list->GetColorCtrl(), nullptr);
    EXPECT_EQ(list->GetColorCtrl()->GetRow(), 0);
    Key(list->GetColorCtrl(), wxEVT_KEY_DOWN, WXK_TAB);
    // Column 3 is the last one, so Tab goes on in row 1. The check box in column 0 has no editor,
    // and the text edit is what opens there.
    ASSERT_NE(list->GetEditCtrl(), nullptr) << "on into the next row";
    EXPECT_EQ(list->GetEditCtrl()->GetRow(), 1);
    EXPECT_EQ(ended.size(), 3u) << "each Tab committed its editor";
    simtest::ToolkitSession::Settle();
}

TEST_F(ListEditorsFixture, ScrollBarsSwitchedOffStayHiddenWhenTheRowsOverflow) {
    // 200 rows and four columns of 300, 1200 pixels in all, overflow a list of 480 by 250 both
    // ways, so both bars would be shown if nothing held them back.
    list->SetItemCount(200);
    for (int c = 0; c < 4; ++c)
        list->SetColumnWidth(c, 300);
    // Every call uses a width other than the last, 470 or 480, because setting an unchanged size
    // may raise no size event, and the list then has no occasion to lay out its bars anew.
    const auto sized = [this](int width) {
        list->SetSize(0, 0, width, 250);
        simtest::ToolkitSession::Settle();
    };
    sized(470);
    ASSERT_TRUE(list->IsScrollbarShown(wxHORIZONTAL)) << "the columns are wider than the list";
    ASSERT_TRUE(list->IsScrollbarShown(wxVERTICAL));
    list->m_bNoHorzScroll = 1;
    sized(480);
    EXPECT_FALSE(list->IsScrollbarShown(wxHORIZONTAL));
    EXPECT_TRUE(list->IsScrollbarShown(wxVERTICAL));
    list->m_bNoVertScroll = 1;
    // Clearing the switch brings the horizontal bar back at the next layout while the vertical one
    // goes, which shows that the two switches work independently and can be undone.
    list->m_bNoHorzScroll = 0;
    sized(470);
    EXPECT_TRUE(list->IsScrollbarShown(wxHORIZONTAL));
    EXPECT_FALSE(list->IsScrollbarShown(wxVERTICAL));
}

// The box around the pixels of the text colour that the empty-list text leaves on a white page.
wxRect EmptyTextInk(CQxListCtrlEx* list, wxWindow* rows) {
    wxBitmap page(rows->GetClientSize());
    wxRect ink;
    {
        // The inner block matters: the bitmap is released only when the device context is
        // destroyed, and it must not be selected into one while it is converted to an image.
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        list->DrawEmptyText(dc);
    }
    const wxImage image = page.ConvertToImage();
    // The text is drawn in red, so a pixel counts if red is high and green and blue are low. White
    // fails on green and blue, and so do the palest smoothed edges of the letters, which makes the
    // box a little tighter than the glyphs. With no such pixel the rectangle stays empty.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) > 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128)
                ink = ink.IsEmpty() ? wxRect(x, y, 1, 1) : ink.Union(wxRect(x, y, 1, 1));
    return ink;
}

TEST_F(ListEditorsFixture, AnEmptyListShowsItsTextBelowTheHeaderWrappedToTheWidth) {
    // The colour has red in its lowest byte, so this is pure red, the one colour EmptyTextInk
    // looks for.
    list->m_clrEmptyText = 0x0000FFu;
    list->m_pEmptyFont = std::make_unique<wxFont>(wxFontInfo(12));
    list->m_strEmptyText = L"No files are loaded";
    EXPECT_TRUE(EmptyTextInk(list, rows).IsEmpty()) << "the list has rows";
    list->SetItemCount(0);
    const wxRect oneLine = EmptyTextInk(list, rows);
    ASSERT_FALSE(oneLine.IsEmpty());
    EXPECT_GE(oneLine.GetLeft(), 10);
    EXPECT_GE(oneLine.GetTop(), 10);
    // The text starts 10 pixels from the top, and its first ink must appear within the next 12. A
    // text centred vertically would fail here.
    EXPECT_LT(oneLine.GetTop(), 10 + 12) << "on the first line";
    // Centred.
    list->m_nEmptyTextFormat = 1;
    const wxRect centred = EmptyTextInk(list, rows);
    // The text's area begins 10 pixels from the left and reaches to the right end of the page, so
    // the 10 comes off the left gap before the two are compared. The tolerance of 4 covers
    // rounding and the blank space at the sides of the letters.
    EXPECT_NEAR(centred.GetLeft() - 10, rows->GetClientSize().x - 1 - centred.GetRight(), 4);
    // Too long for the width: the words wrap onto more lines, all inside the page.
    list->m_nEmptyTextFormat = 0;
    std::wstring text;
    for (int i = 0; i < 30; ++i)
        text += L"word ";
    list->m_strEmptyText = text;
    const wxRect wrapped = EmptyTextInk(list, rows);
    // More than twice the height of a single line can come only from wrapping. The next check
    // makes sure that no word runs past the right end.
    EXPECT_GT(wrapped.GetHeight(), 2 * oneLine.GetHeight());
    EXPECT_LT(wrapped.GetRight(), rows->GetClientSize().x);
    list->m_strEmptyText.clear();
    EXPECT_TRUE(EmptyTextInk(list, rows).IsEmpty()) << "no text, nothing drawn";
}

} // namespace
