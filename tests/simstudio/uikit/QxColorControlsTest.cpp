// Colour controls: the button's colour list and drop-down, the palette's cells, selection and the
// commands it sends, and the cut-colour twins that choose by number.
#include "simstudio/uikit/UikitFrameFixture.h"

#include "simstudio/uikit/wx/QxCutColorControls.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <algorithm>
#include <vector>

namespace {

// Answers the colour dialog without showing it.
template <class Bar>
class ScriptedColorBar : public Bar {
public:
    // Keeps the colour the dialog would have started with, then plays the user. A null `answer`
    // stands for Cancel: the result is false and `chosen` stays untouched.
    bool RunColorDialog(std::uint32_t initial, std::uint32_t& chosen) override {
        asked.push_back(initial);
        if (!answer) return false;
        chosen = *answer;
        return true;
    }
    std::vector<std::uint32_t> asked;
    // Not owned. It points to a local of the test, which has to live until the last click that may
    // ask for a colour.
    const std::uint32_t* answer = nullptr;
};

class ColorFixture : public simtest::UikitFrameFixture {
protected:
    void SetUp() override {
        if (!OpenFrame("colours", wxSize(500, 400))) GTEST_SKIP() << "no X display (Xvfb could not start)";
        panel = new wxPanel(frame);
        // The handler sits on the parent, so an id gets into `commands` only when the control's
        // event propagates up to its owner. The order and the number of entries are part of what
        // the tests check.
        panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { commands.push_back(e.GetId()); });
        frame->Show();
        simtest::ToolkitSession::Settle();
    }
    void TearDown() override {
        // The tests' sources capture their local vectors by reference, and those are gone once the
        // test body has ended, so the source must not outlive the test.
        SetQxCutColorSource({});
        UikitFrameFixture::TearDown();
    }
    // Index of the first palette cell with this colour, or -1. The current-colour cell is passed
    // over because it can hold the same value as a palette cell. For a colour listed twice this
    // finds only the lower index.
    static int CellOfColor(const CQxColorBar& bar, std::uint32_t color) {
        for (size_t i = 0; i < bar.m_cells.size(); ++i)
            if (bar.m_cells[i].IsPlainColor() && !bar.m_cells[i].m_bIsLastColor && bar.m_cells[i].m_Color == color)
                return static_cast<int>(i);
        return -1;
    }
    static std::vector<int> Highlighted(const CQxColorBar& bar) {
        std::vector<int> marked;
        for (size_t i = 0; i < bar.m_cells.size(); ++i)
            if (bar.m_cells[i].m_bHighlight) marked.push_back(static_cast<int>(i));
        return marked;
    }
    // The pointer leads into the bar's own cell vector, so fetch it again after anything that may
    // lay out the cells anew.
    static const CQxToolBarColorButton* LastColorCell(const CQxColorBar& bar) {
        for (const CQxToolBarColorButton& cell : bar.m_cells)
            if (cell.m_bIsLastColor) return &cell;
        return nullptr;
    }
    // Both halves of the click are needed, since the palette ignores a release that had no press
    // on a cell. The position is relative to the window, like the cell rectangles.
    static void Click(wxWindow* window, const wxPoint& at) {
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent mouse(type);
            mouse.SetPosition(at);
            mouse.SetEventObject(window);
            window->GetEventHandler()->ProcessEvent(mouse);
        }
    }
    wxPanel* panel = nullptr;
    std::vector<int> commands;
};

TEST_F(ColorFixture, ButtonKeepsEachColourOnceAndItsDropDownTogglesOpen) {
    auto* button = new CQxColorButton(panel, 900, wxPoint(10, 10));
    button->AddColor(0x0000FF);
    button->AddColor(0x00FF00);
    // A repeat of the first colour: the list stays at two entries and keeps the order in which
    // they were first added.
    button->AddColor(0x0000FF);
    EXPECT_EQ(button->m_lstColors, (std::vector<std::uint32_t>{0x0000FF, 0x00FF00}));
    button->SetColor(0x00FF00);
    button->OnShowColorPopup();
    ASSERT_NE(button->GetPopup(), nullptr);
    CQxColorBar* bar = button->GetPopup()->GetMenuBar();
    // The drop-down gets the button's list, and the button's current colour decides which cell is
    // marked.
    EXPECT_EQ(bar->m_colors, button->m_lstColors);
    EXPECT_EQ(Highlighted(*bar), std::vector<int>{CellOfColor(*bar, 0x00FF00)});
    // A second click closes the drop-down and opens nothing.
    button->OnShowColorPopup();
    // Checked before Settle, so the button has to let go of the drop-down within the call itself
    // and not when pending events are handled.
    EXPECT_EQ(button->GetPopup(), nullptr);
    simtest::ToolkitSession::Settle();
    // Escape in the drop-down closes it.
    button->OnShowColorPopup();
    ASSERT_NE(button->GetPopup(), nullptr);
    CQxColorBar* dropped = button->GetPopup()->GetMenuBar();
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    // The key goes to the palette inside the drop-down, not to the button; closing from there must
    // still reset the button's popup pointer.
    escape.SetEventObject(dropped);
    dropped->GetEventHandler()->ProcessEvent(escape);
    EXPECT_EQ(button->GetPopup(), nullptr);
    simtest::ToolkitSession::Settle();
    // Colours added later do not change the palette made on the first drop-down.
    button->AddColor(0x112233);
    button->OnShowColorPopup();
    ASSERT_NE(button->GetPopup(), nullptr);
    EXPECT_EQ(button->GetPopup()->GetMenuBar()->m_colors.size(), 2u);
    button->OnShowColorPopup();
}

TEST_F(ColorFixture, EmptyButtonDropsDownTheDefaultColoursAndAChoiceReachesTheOwner) {
    auto* button = new CQxColorButton(panel, 901, wxPoint(10, 10));
    button->OnShowColorPopup();
    ASSERT_NE(button->GetPopup(), nullptr);
    CQxColorBar* bar = button->GetPopup()->GetMenuBar();
    EXPECT_EQ(bar->m_colors, CQxColorBar::DefaultColors());
    const int cell = CellOfColor(*bar, 0x00FF00);
    // CellOfColor gives -1 for a missing colour, which the cast to size_t below would turn into a
    // huge index, so the test stops here first.
    ASSERT_GE(cell, 0);
    // Chooses the cell without the mouse. This one call has to set the button's colour, notify the
    // owner once and close the drop-down. The owner sees 901, the id of the button, because the
    // palette is only a part of it.
    EXPECT_TRUE(bar->OnSendCommand(bar->m_cells[static_cast<size_t>(cell)]));
    EXPECT_EQ(button->GetColor(), 0x00FF00u);
    EXPECT_EQ(commands, std::vector<int>{901});
    EXPECT_EQ(button->GetPopup(), nullptr);
    simtest::ToolkitSession::Settle();
}

TEST_F(ColorFixture, AutomaticSelectionMarksTheAutomaticCell) {
    // Not deleted by the test: once created as a child of the panel, the window is destroyed with
    // its parent.
    auto* bar = new CQxColorBar;
    bar->m_colors = {0x0000FF, 0x00FF00};
    bar->m_strAutoColor = "Automatic";
    bar->m_ColorAutomatic = 0x808080;
    // The automatic choice is stored as the marker kQxAutoColor, not as the 0x808080 given for
    // that cell. The click at the end of the test must bring the marker back.
    bar->m_ColorSelected = kQxAutoColor;
    ASSERT_TRUE(bar->CreateControl(panel, wxRect(0, 0, 200, 120), 1181, 5));
    ASSERT_TRUE(bar->m_cells.front().m_bIsAutomatic);
    EXPECT_EQ(Highlighted(*bar), std::vector<int>{0});
    EXPECT_FALSE(bar->m_cells.front().m_rect.IsEmpty());
    bar->SelectColor(0x0000FF);
    // The automatic cell takes index 0 and moves the colours up by one, so the first colour,
    // 0x0000FF, is cell 1.
    EXPECT_EQ(Highlighted(*bar), std::vector<int>{1});
    // Three pixels in from the corner, to hit the cell clear of its edge.
    Click(bar, bar->m_cells.front().m_rect.GetPosition() + wxPoint(3, 3));
    EXPECT_EQ(bar->m_ColorSelected, kQxAutoColor);
    // One entry for the click; the SelectColor call before it changed the selection without
    // notifying the owner.
    EXPECT_EQ(commands, std::vector<int>{1181});
}

TEST_F(ColorFixture, OtherColourShowsInTheCurrentCellUntilAPaletteColourIsChosen) {
    auto* bar = new ScriptedColorBar<CQxColorBar>;
    bar->m_colors = {0x0000FF, 0x00FF00, 0xFF0000};
    bar->m_strOtherColor = "Other...";
    bar->m_ColorSelected = 0x0000FF;
    ASSERT_TRUE(bar->CreateControl(panel, wxRect(0, 0, 200, 120), 1180, 5));
    const CQxToolBarColorButton* last = LastColorCell(*bar);
    ASSERT_NE(last, nullptr);
    // The current-colour cell exists from the start but takes no room while the selected colour is
    // one of the palette's own. An empty rectangle is how it is hidden.
    EXPECT_TRUE(last->m_rect.IsEmpty());
    const std::uint32_t picked = 0x123456;
    bar->answer = &picked;
    const auto other = std::find_if(bar->m_cells.begin(), bar->m_cells.end(),
                                    [](const CQxToolBarColorButton& c) { return c.m_bIsOther; });
    ASSERT_NE(other, bar->m_cells.end());
    EXPECT_TRUE(bar->OnSendCommand(*other));
    // The colour dialog opens on the colour selected at that moment, 0x0000FF.
    EXPECT_EQ(bar->asked, std::vector<std::uint32_t>{0x0000FF});
    // Fetched again because choosing a colour changes the layout and the old pointer may no longer
    // fit the cells.
    last = LastColorCell(*bar);
    EXPECT_EQ(bar->m_ColorSelected, picked);
    EXPECT_EQ(last->m_Color, picked);
    EXPECT_FALSE(last->m_rect.IsEmpty());
    EXPECT_TRUE(last->m_bHighlight);
    // Same row as the other button, at its right end.
    const CQxToolBarColorButton* otherCell = &*std::find_if(
        bar->m_cells.begin(), bar->m_cells.end(), [](const CQxToolBarColorButton& c) { return c.m_bIsOther; });
    // Only overlap in height is asked for: the current cell begins above the bottom of the other
    // button. The next check puts it wholly to the right.
    EXPECT_LT(last->m_rect.GetTop(), otherCell->m_rect.GetBottom());
    EXPECT_GT(last->m_rect.GetLeft(), otherCell->m_rect.GetRight());
    bar->SelectColor(0x00FF00);
    EXPECT_TRUE(LastColorCell(*bar)->m_rect.IsEmpty());
    // Still one command after SelectColor(0x00FF00): a selection made by the program is silent,
    // one made by the user is not.
    EXPECT_EQ(commands, std::vector<int>{1180});
}

TEST_F(ColorFixture, UpdateHandlersOfTheCommandEnableThePalette) {
    bool enable = false;
    // `enable` is captured by reference, so the same handler first refuses and later allows the
    // command. It is bound to 1183, the id the bar is created with.
    panel->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& e) { e.Enable(enable); }, 1183);
    auto* bar = new CQxColorBar;
    bar->m_colors = {0x0000FF, 0x00FF00};
    ASSERT_TRUE(bar->CreateControl(panel, wxRect(0, 0, 200, 60), 1183, 5));
    // Asks the handler for the command's state, which then applies to each cell alike, as the
    // palette has a single command.
    bar->UpdateWindowUI();
    for (const CQxToolBarColorButton& cell : bar->m_cells)
        EXPECT_TRUE(cell.m_bDisabled);
    EXPECT_EQ(bar->m_cells[0].TooltipText(), "");
    Click(bar, bar->m_cells[1].m_rect.GetPosition() + wxPoint(3, 3));
    EXPECT_TRUE(commands.empty()) << "a disabled cell cannot be chosen";
    enable = true;
    bar->UpdateWindowUI();
    EXPECT_FALSE(bar->m_cells[1].m_bDisabled);
    // The same click as before, now accepted. One command in total shows that the refused click
    // was not kept and sent later.
    Click(bar, bar->m_cells[1].m_rect.GetPosition() + wxPoint(3, 3));
    EXPECT_EQ(commands, std::vector<int>{1183});
}

TEST_F(ColorFixture, CellTipsAreSwitchedAndPlainCellsWithoutANameShowHex) {
    CQxToolBarColorButton cell;
    cell.m_Color = 0x0100FF; // red FF, green 00, blue 01: no colour name
    // Tips are off on a fresh cell, so the colour alone gives an empty text.
    EXPECT_EQ(cell.TooltipText(), "");
    cell.m_bTooltip = true;
    EXPECT_EQ(cell.TooltipText(), "Hex={FF,00,01}");
    cell.m_bDisabled = true;
    // Disabled wins over a tip that is switched on.
    EXPECT_EQ(cell.TooltipText(), "");
    CQxToolBarColorButton other;
    other.m_bIsOther = true;
    other.m_bTooltip = true;
    other.m_strText = "Other...";
    EXPECT_EQ(other.TooltipText(), "Other...");
    CQxToolBarColorButton red;
    red.m_Color = 0x0000FF;
    red.m_bTooltip = true;
    EXPECT_EQ(red.TooltipText(), "Hex={FF,00,00}") << "pure red has no name either";
}

TEST_F(ColorFixture, CutCellsAlwaysTipTheirColourInDecimal) {
    auto* bar = new CQxCutColorBar;
    bar->m_colors = {0x0000FF, 0x102030};
    ASSERT_TRUE(bar->CreateControl(panel, wxRect(0, 0, 200, 60), 1180, 2));
    ASSERT_GE(CellOfColor(*bar, 0x102030), 0);
    EXPECT_EQ(bar->m_cells[static_cast<size_t>(CellOfColor(*bar, 0x0000FF))].TooltipText(), "255, 0, 0");
    // The lowest byte is red: 0x102030 has red 0x30 = 48, green 0x20 = 32 and blue 0x10 = 16. No
    // m_bTooltip is set here, unlike for the plain cells above.
    EXPECT_EQ(bar->m_cells[static_cast<size_t>(CellOfColor(*bar, 0x102030))].TooltipText(), "48, 32, 16");
    // A copy, so that disabling it leaves the bar's own cell as it was.
    CQxToolBarColorButton disabled = bar->m_cells[0];
    disabled.m_bDisabled = true;
    EXPECT_EQ(disabled.TooltipText(), "");
}

// The switch lies between 0x808080, which gets black text, and 0x7F8080, which gets white: taking
// one step from a single component is enough to cross it.
TEST_F(ColorFixture, NumbersAreWhiteOnDarkColoursOnly) {
    const struct {
        std::uint32_t color;
        wxColour text;
    } cases[] = {{0x646464, *wxWHITE}, {0x808080, *wxBLACK}, {0x000000, *wxWHITE}, {0x7F8080, *wxWHITE},
                 {0xFFFFFF, *wxBLACK}};
    for (const auto& c : cases)
        EXPECT_EQ(NumberTextColour(c.color), c.text) << std::hex << c.color;
}

// Numbers count from 1 and the groups come in the order of each colour's first place. In the first
// row `a` stands at indices 0, 2 and 5, giving "1,3,6", and `b` at 1 and 4, giving "2,5"; `c`
// occurs once and is left out.
TEST_F(ColorFixture, DuplicateGroupsListEveryNumberSharingAColour) {
    const std::uint32_t a = 0x0000FF, b = 0x00FF00, c = 0xFF0000;
    const struct {
        std::vector<std::uint32_t> colors;
        std::vector<wxString> groups;
    } cases[] = {
        {{a, b, a, c, b, a}, {"1,3,6", "2,5"}},
        {{a, b, a}, {"1,3"}},
        {{a, b, c}, {}},
        {{}, {}},
        {{c, c, c, c}, {"1,2,3,4"}},
    };
    for (const auto& t : cases) {
        // Never created as a window; grouping needs only the colour list.
        CQxCutColorBar bar;
        bar.SetColorList(t.colors);
        wxArrayString groups;
        // Left over on purpose: the result must replace what the array held, also when the list is
        // empty and there is nothing to add.
        groups.Add("stale");
        bar.GetDuplicateGroups(groups);
        EXPECT_EQ(std::vector<wxString>(groups.begin(), groups.end()), t.groups);
    }
}

TEST_F(ColorFixture, NumberedCellsGrowWithTheScreenDensity) {
    // The side is 25 at 96 dpi and scales to the nearest whole pixel: 25 * 144 / 96 = 37.5 gives
    // 38, and 25 * 120 / 96 = 31.25 gives 31.
    EXPECT_EQ(CQxCutColorBar::NumberedBoxSide(96), 25);
    EXPECT_EQ(CQxCutColorBar::NumberedBoxSide(144), 38);
    EXPECT_EQ(CQxCutColorBar::NumberedBoxSide(120), 31);
}

TEST_F(ColorFixture, FixedPaletteColumnsFollowTheRequestTheListOrTheRectangle) {
    // A positive request is used as it stands, here 5 for 120 colours. With 0 or -1 the count
    // comes from the other arguments.
    EXPECT_EQ(CQxCutColorBar::ColumnsFor(5, 120, wxSize(300, 300), 2, 2), 5);
    EXPECT_EQ(CQxCutColorBar::ColumnsFor(0, 120, wxSize(300, 300), 2, 2), 12);
    EXPECT_EQ(CQxCutColorBar::ColumnsFor(-1, 12, wxSize(10, 10), 2, 2), 12);
    // 8 colours in 204 x 54 (200 x 50 inside): n = 8 down to 5 give one row no taller than 50; n = 4
    // gives cells of 50 in two rows (100 > 50), so 5 columns.
    EXPECT_EQ(CQxCutColorBar::ColumnsFor(0, 8, wxSize(204, 54), 2, 2), 5);
    // Too flat for any count to need more height: the platform default.
    EXPECT_EQ(CQxCutColorBar::ColumnsFor(0, 3, wxSize(4, 4), 2, 2), -1);
}

TEST_F(ColorFixture, EqualColoursStaySelectedByTheirNumber) {
    auto* bar = new CQxCutColorBar;
    const std::uint32_t a = 0x0000FF, b = 0x00FF00;
    // Cells 0 and 2 share a colour, so the colour alone cannot say which of them is selected; the
    // index has to.
    bar->m_colors = {a, b, a};
    ASSERT_TRUE(bar->CreateControl(panel, wxRect(0, 0, 300, 60), 1182, 0));
    // Choosing the second cell of colour a marks only that number.
    Click(bar, bar->m_cells[2].m_rect.GetPosition() + wxPoint(3, 3));
    EXPECT_EQ(bar->m_nSelectedIndex, 2);
    EXPECT_EQ(Highlighted(*bar), std::vector<int>{2});
    bar->SelectColor(a);
    // A search by colour would stop at cell 0. The selection stays on cell 2 because its index is
    // still valid.
    EXPECT_EQ(bar->m_nSelectedIndex, 2);
    EXPECT_EQ(Highlighted(*bar), std::vector<int>{2});
    // A valid index wins over the colour asked for.
    bar->SelectColor(b);
    // Asking for `b` changes nothing while index 2 is valid: the selected colour remains that of
    // cell 2. To select another number, the index has to change.
    EXPECT_EQ(bar->m_ColorSelected, a);
    EXPECT_EQ(commands, std::vector<int>{1182});
    // A release without a press on a cell chooses nothing.
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(bar->m_cells[1].m_rect.GetPosition() + wxPoint(3, 3));
    bar->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(bar->m_nSelectedIndex, 2);
}

TEST_F(ColorFixture, EditablePaletteReplacesOnlyTheClickedNumber) {
    std::vector<std::uint32_t> stored;
    // Ten different greys, 0x010101 to 0x0A0A0A, so that a change in the wrong cell cannot go
    // unnoticed.
    for (std::uint32_t i = 0; i < 10; ++i)
        stored.push_back(0x010101 * (i + 1));
    SetQxCutColorSource([&](std::vector<std::uint32_t>& out) {
        out = stored;
        return true;
    });
    auto* bar = new ScriptedColorBar<CQxCutColorBar>;
    // Edit mode and the source are both set before CreateControl. The test never fills m_colors
    // itself; after creation it must already hold the source's list.
    bar->EnableEditMode();
    ASSERT_TRUE(bar->CreateControl(panel, wxRect(0, 0, 300, 100), 1180, 0));
    ASSERT_EQ(bar->m_colors, stored);
    const std::uint32_t picked = 0x00A0B0;
    bar->answer = &picked;
    Click(bar, bar->m_cells[6].m_rect.GetPosition() + wxPoint(3, 3));
    // The dialog starts with the colour of the clicked cell, whatever was selected before.
    EXPECT_EQ(bar->asked, std::vector<std::uint32_t>{stored[6]});
    std::vector<std::uint32_t> expected = stored;
    expected[6] = picked;
    EXPECT_EQ(bar->m_colors, expected);
    EXPECT_EQ(Highlighted(*bar), std::vector<int>{6});
    // Cancelled: unchanged, but the owner still hears of the click.
    bar->answer = nullptr;
    Click(bar, bar->m_cells[2].m_rect.GetPosition() + wxPoint(3, 3));
    EXPECT_EQ(bar->m_colors, expected);
    // Two entries for two clicks: the first replaced a colour, the second was cancelled.
    EXPECT_EQ(commands, (std::vector<int>{1180, 1180}));
}

TEST_F(ColorFixture, CutButtonDropsDownTwelveColumnsAndTakesTheChosenNumber) {
    std::vector<std::uint32_t> list(120);
    // The largest value is 119 * 0x020202 = 0xEEEEEE. No component overflows into the next, so all
    // 120 colours differ and one can be told from another by value.
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = static_cast<std::uint32_t>(i * 0x020202);
    SetQxCutColorSource([&](std::vector<std::uint32_t>& out) {
        out = list;
        return true;
    });
    auto* button = new CQxCutColorButton(panel, 910, wxPoint(10, 10));
    // Fills the button's own list and returns the number of colours in it.
    EXPECT_EQ(GetCutColorList(button->m_Colors), 120);
    button->m_nSelectedIndex = 4;
    button->SetColor(button->m_Colors[4]);
    // The index counts from 0 and the number shown from 1, so index 4 reads "5".
    EXPECT_EQ(button->NumberText(), "5");
    button->OnShowColorPopup();
    ASSERT_NE(button->GetPopup(), nullptr);
    // The drop-down comes from the base class as a plain colour bar; the cast checks that the cut
    // button puts its own kind of palette there.
    auto* bar = dynamic_cast<CQxCutColorBar*>(button->GetPopup()->GetMenuBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(button->m_nColumns, 12);
    // Index and colour are both handed to the palette. The index marks the cell even where the
    // list has equal colours.
    EXPECT_EQ(bar->m_nSelectedIndex, 4);
    EXPECT_EQ(bar->m_ColorSelected, list[4]);
    EXPECT_EQ(Highlighted(*bar), std::vector<int>{4});
    // Twelve cells to a row: cell 12 starts the second row.
    EXPECT_EQ(bar->m_cells[12].m_rect.GetLeft(), bar->m_cells[0].m_rect.GetLeft());
    EXPECT_GT(bar->m_cells[12].m_rect.GetTop(), bar->m_cells[11].m_rect.GetTop());
    EXPECT_EQ(bar->m_cells[0].m_nNumberMode, 1);
    // On the way back the button takes the cell's index as well as its colour, and the owner hears
    // once under the button's id, 910.
    EXPECT_TRUE(bar->OnSendCommand(bar->m_cells[37]));
    EXPECT_EQ(button->m_nSelectedIndex, 37);
    EXPECT_EQ(button->GetColor(), list[37]);
    EXPECT_EQ(commands, std::vector<int>{910});
    EXPECT_EQ(button->GetPopup(), nullptr);
    simtest::ToolkitSession::Settle();
}

TEST_F(ColorFixture, WithoutASourceThereAreNoCutColours) {
    // Starts with two entries to show that the list is emptied, and not just left alone, when
    // there is no source.
    std::vector<std::uint32_t> colors{1, 2};
    EXPECT_EQ(GetCutColorList(colors), 0);
    EXPECT_TRUE(colors.empty());
    SetQxCutColorSource([](std::vector<std::uint32_t>& out) {
        out = {5};
        // The result of the source decides: it wrote a colour but returned false, so the count is
        // 0 all the same.
        return false;
    });
    EXPECT_EQ(GetCutColorList(colors), 0);
}

} // namespace

namespace {

// Asks for the colour in a real modal dialog, as the system's colour dialog is one: the dialog takes
// the mouse and the focus from the drop-down and runs its own event loop.
class ModalColorBar : public CQxColorBar {
public:
    bool RunColorDialog(std::uint32_t, std::uint32_t& chosen) override {
        wxDialog dialog(wxGetTopLevelParent(this), wxID_ANY, "colour");
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) { dialog.EndModal(wxID_OK); });
        // Started before ShowModal, which blocks; the dialog's loop delivers the timer event that
        // ends it after 20 ms.
        timer.StartOnce(20);
        if (dialog.ShowModal() != wxID_OK) return false;
        chosen = 0x123456;
        return true;
    }
};

class ModalColorButton : public CQxColorButton {
public:
    using CQxColorButton::CQxColorButton;

protected:
    // The button builds its drop-down's palette through this function, so overriding it is enough
    // to put the modal version inside a real drop-down.
    CQxColorBar* MakePopupBar() override { return new ModalColorBar; }
};

} // namespace

TEST_F(ColorFixture, OtherColourOfADropDownReachesTheButton) {
    auto* button = new ModalColorButton(panel, 905, wxPoint(10, 10));
    button->AddColor(0x0000FF);
    button->EnableOtherButton("Other...");
    button->OnShowColorPopup();
    ASSERT_NE(button->GetPopup(), nullptr);
    // Lets the drop-down come up fully before the dialog takes the focus from it.
    simtest::ToolkitSession::Settle();
    CQxColorBar* bar = button->GetPopup()->GetMenuBar();
    const auto other = std::find_if(bar->m_cells.begin(), bar->m_cells.end(),
                                    [](const CQxToolBarColorButton& c) { return c.m_bIsOther; });
    ASSERT_NE(other, bar->m_cells.end());
    // A copy, because the iterator points into the bar's own cells, and the choice closes the
    // drop-down that holds the bar.
    const CQxToolBarColorButton cell = *other;
    EXPECT_TRUE(bar->OnSendCommand(cell));
    // The drop-down lost the focus while the dialog was open, yet the chosen colour must still
    // arrive, with a single notice, and the drop-down must be gone afterwards.
    EXPECT_EQ(button->GetColor(), 0x123456u);
    EXPECT_EQ(commands, std::vector<int>{905});
    EXPECT_EQ(button->GetPopup(), nullptr);
    simtest::ToolkitSession::Settle();
}
