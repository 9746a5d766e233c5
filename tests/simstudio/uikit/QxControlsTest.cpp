// Small controls: the numeric edit's commit and formatting, the path edit's caret, the combo's
// Enter handling and read-only view, the colour sample's gradient, the grey icon and tree clicks.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/uikit/wx/QxControls.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <iterator>
#include <vector>

namespace {

// Records the menu instead of opening it (the toolkit's pop-up would wait for the user).
class RecordingPopupEdit : public CQxPopupEdit {
public:
    using CQxPopupEdit::CQxPopupEdit;
    // Label and state are copied during the call, since the menu need not live longer than that.
    // Item 1 is the one the test's loader appends.
    void ShowPopup(wxWindow& owner, wxMenu& menu, const wxPoint& at) override {
        shownOwner = &owner;
        shownLabel = menu.GetLabel(1);
        shownEnabled = menu.IsEnabled(1);
        shownAt = at;
    }
    wxWindow* shownOwner = nullptr;
    wxString shownLabel;
    // Starts as true, so the later check for false holds only if the menu got here with the item
    // disabled.
    bool shownEnabled = true;
    wxPoint shownAt;
};

class ControlsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "controls", wxDefaultPosition, wxSize(400, 300));
        panel = new wxPanel(frame);
        // A frame stretches its only child over the whole client area. The second panel prevents
        // that, so the first keeps the size set below.
        new wxPanel(frame);
        panel->SetSize(0, 0, 400, 300);
        // The handlers are on the parent, so an entry in these lists means that the control's
        // event really propagated to its owner.
        panel->Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) { editCommits.push_back(e.GetId()); });
        panel->Bind(EVT_QXCOMBO_COMMIT, [this](wxCommandEvent& e) { comboCommits.push_back(e.GetId()); });
        panel->Bind(EVT_QXTREE_CLICK, [this](QxTreeClickEvent& e) { clicks.push_back(e.GetItem()); });
        panel->Bind(EVT_QXTREE_DBLCLK, [this](QxTreeClickEvent& e) { doubleClicks.push_back(e.GetItem()); });
        frame->Show();
        simtest::ToolkitSession::Settle();
    }
    void TearDown() override {
        // The frame is null when SetUp skipped for want of a display; TearDown runs even then.
        if (!frame) return;
        // Destroying a frame is deferred by the toolkit. Settle lets it finish before the next
        // test opens its own.
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // True means that the control kept the key, false that it let it pass on to the toolkit. Many
    // checks below are about this result.
    static bool PressEnter(wxWindow* window) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_RETURN;
        key.SetEventObject(window);
        return window->GetEventHandler()->ProcessEvent(key);
    }
    // Sends only the event; the real focus does not move, so the tests do not depend on a window
    // manager.
    static void LoseFocus(wxWindow* window) {
        wxFocusEvent focus(wxEVT_KILL_FOCUS, window->GetId());
        focus.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(focus);
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    std::vector<int> editCommits;
    std::vector<int> comboCommits;
    std::vector<wxTreeItemId> clicks;
    std::vector<wxTreeItemId> doubleClicks;
};

TEST_F(ControlsFixture, NumberModeEvaluatesAndFormatsOnEnter) {
    auto* edit = new CQxEdit(panel, 701);
    edit->m_mode = CQxEdit::kModeNumber;
    // With trimming off, four decimals are shown: 1/3 gives "0.3333", and -0.00001 rounds to zero
    // and loses its sign. Trimming keeps one digit after the point, so 3 gives "3.0". The unclosed
    // "2*(3" cannot be evaluated and stays as typed.
    const struct {
        const char* typed;
        bool trim;
        const char* shown;
    } cases[] = {
        {"1/3", false, "0.3333"},      {"-0.00001", false, "0.0000"}, {"(1+1.5)*2/2", true, "2.5"},
        {"3", true, "3.0"},            {"2*(3", false, "2*(3"},       {"-7.25", true, "-7.25"},
    };
    for (const auto& c : cases) {
        edit->m_trimZeros = c.trim;
        // Emptied for each case, so the check below asks for exactly one notice per Enter.
        editCommits.clear();
        edit->ChangeValue(c.typed);
        // ChangeValue leaves the field marked as unmodified, and an unmodified field is not
        // committed, so the typing has to be imitated by marking it.
        edit->MarkDirty();
        EXPECT_TRUE(PressEnter(edit)) << c.typed; // swallowed
        EXPECT_EQ(edit->GetValue(), c.shown) << c.typed;
        // Also a text that is no expression is committed and notified.
        EXPECT_EQ(editCommits, std::vector<int>{701}) << c.typed;
        // The commit clears the mark, so a focus loss after Enter finds nothing left to commit.
        EXPECT_FALSE(edit->IsModified());
    }
    // Rewriting the text must leave the caret behind the last character.
    EXPECT_EQ(edit->GetInsertionPoint(), edit->GetLastPosition());
}

TEST_F(ControlsFixture, IntegerModeRoundsHalfAwayFromZeroOnFocusLoss) {
    auto* edit = new CQxEdit(panel, 702);
    edit->m_mode = CQxEdit::kModeInteger;
    // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. The division is not a
    // whole-number one, since 10/4 is taken as 2.5 and also gives 3, and 7-0.4 = 6.6 gives 7.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"2.5", "3"},
                 {"-2.5", "-3"},
                 {"10/4", "3"},
                 {"7-0.4", "7"},
                 // Too large for a whole number of the field: kept as typed, not wrapped.
                 {"99999999999999999999", "99999999999999999999"},
                 {"-4000000000*4000000000", "-4000000000*4000000000"}};
    for (const auto& c : cases) {
        edit->ChangeValue(c.typed);
        edit->MarkDirty();
        LoseFocus(edit);
        EXPECT_EQ(edit->GetValue(), c.shown) << c.typed;
    }
    // One notice per case, which includes the two texts that were too large and stayed as typed.
    EXPECT_EQ(editCommits.size(), std::size(cases));
}

TEST_F(ControlsFixture, UnchangedTextIsNotCommittedAndTextModeKeepsWhatWasTyped) {
    // Text given to the constructor does not count as typed, so neither the focus loss nor Enter
    // commits it. Enter is swallowed all the same.
    auto* edit = new CQxEdit(panel, 703, "1+1");
    LoseFocus(edit);
    EXPECT_TRUE(PressEnter(edit));
    EXPECT_TRUE(editCommits.empty());
    edit->ChangeValue("1+1");
    edit->MarkDirty();
    // Called directly, without a key or focus event. In the default text mode "1+1" is committed
    // as it is and not evaluated to 2.
    EXPECT_TRUE(edit->CommitValue());
    EXPECT_EQ(edit->GetValue(), "1+1");
    EXPECT_EQ(editCommits, std::vector<int>{703});
    // With Enter passing on, Enter neither commits nor is swallowed.
    edit->m_enterPasses = true;
    edit->MarkDirty();
    EXPECT_FALSE(PressEnter(edit));
    EXPECT_EQ(editCommits.size(), 1u);
}

TEST_F(ControlsFixture, TrimmingRemovesOnlyDigitsAfterThePoint) {
    auto* edit = new CQxEdit(panel, 704);
    edit->m_decimalCount = 0;
    edit->m_trimZeros = true;
    // With no decimals there is no point in "30", so its zero belongs to the number; trimming it
    // would show 3.
    EXPECT_EQ(edit->FormatNumber(30.0), "30");
    EXPECT_EQ(edit->FormatNumber(-0.2), "0");
    auto* two = new CQxEdit(panel, 705);
    two->m_decimalCount = 2;
    two->m_trimZeros = true;
    // "100.00" loses one zero and keeps the digit after the point; the zeros before the point are
    // not touched.
    EXPECT_EQ(two->FormatNumber(100.0), "100.0");
    EXPECT_EQ(two->FormatNumber(-0.004), "0.0");
    // The sign depends on the rounded value: -0.006 becomes -0.01 and keeps it, while -0.004
    // becomes zero and drops it.
    EXPECT_EQ(two->FormatNumber(-0.006), "-0.01");
}

TEST_F(ControlsFixture, PathEditPutsTheCaretAtTheEndOnlyWhenAsked) {
    // Far wider than the 80-pixel fields below, so the caret decides which end of the path can be
    // seen.
    const wxString path = "/very/long/folder/name/that/does/not/fit/into/the/field/program.nc";
    auto* plain = new CQxFilePathEdit(panel, 710, wxDefaultPosition, wxSize(80, -1));
    plain->SetPathText(path);
    EXPECT_EQ(plain->GetValue(), path);
    EXPECT_EQ(plain->GetInsertionPoint(), 0);
    auto* end = new CQxFilePathEdit(panel, 711, wxDefaultPosition, wxSize(80, -1));
    // Set before the text, because SetPathText is where the caret gets placed.
    end->m_showEnd = true;
    end->SetPathText(path);
    EXPECT_EQ(end->GetInsertionPoint(), static_cast<long>(path.length()));
    // A path set by the program does not mark the field as edited.
    EXPECT_FALSE(end->IsModified());
}

TEST_F(ControlsFixture, EnterInAComboNotifiesAndClosesOnlyAnOpenEditableList) {
    wxArrayString choices;
    choices.Add("one");
    choices.Add("two");
    auto* editable = new CQxComboBox(panel, 720, "", wxDefaultPosition, wxDefaultSize, choices, wxCB_DROPDOWN);
    auto* list = new CQxComboBox(panel, 721, "", wxDefaultPosition, wxDefaultSize, choices, wxCB_READONLY);
    // With its list closed, the editable combo notifies and keeps the key.
    EXPECT_TRUE(PressEnter(editable));
    EXPECT_EQ(comboCommits, std::vector<int>{720});
    for (CQxComboBox* combo : {editable, list}) {
        // No real list is opened: the combo takes its open state from this event, which
        // IsListDropped then confirms.
        wxCommandEvent drop(wxEVT_COMBOBOX_DROPDOWN, combo->GetId());
        drop.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(drop);
        ASSERT_TRUE(combo->IsListDropped());
    }
    // The open editable list goes on to the toolkit (which closes it); the list combo only notifies.
    EXPECT_FALSE(PressEnter(editable));
    EXPECT_TRUE(PressEnter(list));
    // Three notices for three presses: an open list changes who gets the key next, not whether the
    // owner is told.
    EXPECT_EQ(comboCommits, (std::vector<int>{720, 720, 721}));
    LoseFocus(list);
    // Losing the focus notifies as well, without any change to the selection.
    EXPECT_EQ(comboCommits.back(), 721);
    EXPECT_EQ(comboCommits.size(), 4u);
}

TEST_F(ControlsFixture, ReadOnlyViewOfADropDownListShowsItsSelectionInACompanion) {
    wxArrayString choices;
    choices.Add("metric");
    choices.Add("inch");
    auto* list = new CQxComboBox(panel, 730, "", wxPoint(10, 20), wxSize(120, -1), choices, wxCB_READONLY);
    list->SetSelection(1);
    ASSERT_TRUE(list->MakeReadOnly());
    CQxReadOnlyComboBox* companion = list->GetReadOnlyCompanion();
    ASSERT_NE(companion, nullptr);
    // The companion's id is derived from the combo's own, so the panel can look it up; here it is
    // 730 plus the offset.
    EXPECT_EQ(companion->GetId(), 730 + CQxComboBox::kReadOnlyIdOffset);
    EXPECT_EQ(companion->GetValue(), "inch");
    EXPECT_EQ(companion->GetPosition(), list->GetPosition());
    EXPECT_FALSE(companion->IsEditable());
    // The original stays alive behind the companion, hidden and disabled, and keeps the selection.
    EXPECT_FALSE(list->IsShown());
    EXPECT_FALSE(list->IsEnabled());
    // A second call replaces the companion.
    ASSERT_TRUE(list->MakeReadOnly());
    EXPECT_NE(list->GetReadOnlyCompanion(), nullptr);
    // Both companions would have the same id. If the first were still in the panel, the lookup
    // would find that older child before the new one.
    EXPECT_EQ(panel->FindWindow(730 + CQxComboBox::kReadOnlyIdOffset), list->GetReadOnlyCompanion());
    // The companion goes with the combo.
    list->Destroy();
    // Checked straight after Destroy, without Settle: the companion has to go in the same step.
    // `list` must not be used from here on.
    EXPECT_EQ(panel->FindWindow(730 + CQxComboBox::kReadOnlyIdOffset), nullptr);

    // A single entry shows an empty field.
    wxArrayString single;
    single.Add("only");
    auto* one = new CQxComboBox(panel, 731, "", wxDefaultPosition, wxDefaultSize, single, wxCB_READONLY);
    one->SetSelection(0);
    ASSERT_TRUE(one->MakeReadOnly());
    EXPECT_EQ(one->GetReadOnlyCompanion()->GetValue(), "");
    // An editable combo is only disabled.
    auto* editable = new CQxComboBox(panel, 732, "x", wxDefaultPosition, wxDefaultSize, single, wxCB_DROPDOWN);
    ASSERT_TRUE(editable->MakeReadOnly());
    EXPECT_EQ(editable->GetReadOnlyCompanion(), nullptr);
    EXPECT_TRUE(editable->IsShown());
    EXPECT_FALSE(editable->IsEnabled());
}

TEST_F(ControlsFixture, ColourSampleBlendsEachComponentByIntegerDivision) {
    auto* sample = new CQxColorStatic(panel, 740, wxDefaultPosition, wxSize(100, 10));
    sample->SetColors(wxColour(0, 200, 255), wxColour(255, 0, 255));
    EXPECT_TRUE(sample->IsGradient());
    sample->m_horizontal = true;
    wxBitmap bitmap(100, 10, 24);
    {
        // The inner block ends the device context, which releases the bitmap; only then can it be
        // read reliably.
        wxMemoryDC dc(bitmap);
        sample->Draw(dc, wxSize(100, 10));
    }
    const wxImage image = bitmap.ConvertToImage();
    // Column x: c1 + (c2 - c1) * x / 100.
    EXPECT_EQ(image.GetRed(0, 5), 0);
    // 255 * 50 / 100 = 127.5, cut to 127.
    EXPECT_EQ(image.GetRed(50, 5), 127);
    EXPECT_EQ(image.GetGreen(50, 5), 100);
    EXPECT_EQ(image.GetRed(99, 5), 252);
    // A falling component: 200 + (0 - 200) * 99 / 100 = 200 - 198 = 2. The last column has x = 99,
    // not 100, so the second colour is never quite reached.
    EXPECT_EQ(image.GetGreen(99, 5), 2);
    EXPECT_EQ(image.GetBlue(99, 5), 255);
    // One colour: plain.
    sample->SetColors(wxColour(10, 20, 30));
    EXPECT_FALSE(sample->IsGradient());
    // With one argument the second colour is set to the first as well, so nothing of the earlier
    // gradient remains.
    EXPECT_EQ(sample->GetColour2(), wxColour(10, 20, 30));
}

TEST_F(ControlsFixture, GreyIconKeepsTransparentBlackAndNeverTurnsWhite) {
    wxImage icon(4, 1);
    icon.InitAlpha();
    // Each row is red, green, blue and alpha. The grey is the plain mean: (30 + 60 + 90) / 3 = 60.
    // White comes out as 254, both blacks stay 0, and no alpha value changes.
    const unsigned char pixels[4][4] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {30, 60, 90, 128}, {0, 0, 0, 255}};
    for (int x = 0; x < 4; ++x) {
        icon.SetRGB(x, 0, pixels[x][0], pixels[x][1], pixels[x][2]);
        icon.SetAlpha(x, 0, pixels[x][3]);
    }
    const wxImage grey = CQxBitmapStatic::GreyImage(icon);
    ASSERT_TRUE(grey.IsOk());
    const unsigned char expected[4][4] = {{0, 0, 0, 0}, {254, 254, 254, 255}, {60, 60, 60, 128}, {0, 0, 0, 255}};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(grey.GetRed(x, 0), expected[x][0]) << x;
        EXPECT_EQ(grey.GetGreen(x, 0), expected[x][1]) << x;
        EXPECT_EQ(grey.GetBlue(x, 0), expected[x][2]) << x;
        EXPECT_EQ(grey.GetAlpha(x, 0), expected[x][3]) << x;
    }
    // An invalid bitmap gives an invalid icon back, which the caller can test with IsOk.
    EXPECT_FALSE(CQxBitmapStatic::CreateDisabledIcon(wxBitmap()).IsOk());
    EXPECT_TRUE(CQxBitmapStatic::CreateDisabledIcon(wxBitmap(icon)).IsOk());
}

TEST_F(ControlsFixture, TreeReportsClicksOnItemsOnlyAndDeletesChildrenDeepestFirst) {
    auto* tree = new CQxTreeCtrlEx(panel, 750, wxPoint(0, 0), wxSize(300, 200));
    const wxTreeItemId root = tree->AddRoot("root");
    const wxTreeItemId a = tree->AppendItem(root, "a");
    // Three levels below the root: a, a1 and a11, so that deleting the children of `a` has to go
    // deeper than one step.
    tree->AppendItem(tree->AppendItem(a, "a1"), "a11");
    tree->ExpandAll();
    simtest::ToolkitSession::Settle();
    wxRect rect;
    // True asks for the rectangle of the label only. An item that is not visible has none, hence
    // ExpandAll and Settle first.
    ASSERT_TRUE(tree->GetBoundingRect(a, rect, true));
    const auto mouse = [&](wxEventType type, wxPoint at) {
        wxMouseEvent event(type);
        event.SetEventObject(tree);
        event.SetPosition(at);
        tree->GetEventHandler()->ProcessEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, rect.GetPosition() + wxPoint(2, rect.GetHeight() / 2));
    // The double click adds to its own list and not to `clicks`, which must still hold a single
    // entry.
    mouse(wxEVT_LEFT_DCLICK, rect.GetPosition() + wxPoint(2, rect.GetHeight() / 2));
    // Below every item: nothing.
    mouse(wxEVT_LEFT_DOWN, wxPoint(5, 190));
    EXPECT_EQ(clicks, std::vector<wxTreeItemId>{a});
    EXPECT_EQ(doubleClicks, std::vector<wxTreeItemId>{a});

    EXPECT_EQ(DeleteTreeChildren(*tree, a), 0);
    // Counted through all levels, so a11 must be gone too and not only a1. The item itself keeps
    // its place and its text.
    EXPECT_EQ(tree->GetChildrenCount(a, true), 0u);
    EXPECT_EQ(tree->GetItemText(a), "a");
    EXPECT_EQ(tree->GetChildrenCount(root, false), 1u);
}

TEST_F(ControlsFixture, GroupBoxCaptionIsAccentColouredAndGreyWhileDisabled) {
    auto* box = new CQxGroupboxStatic(panel, 770, "Limits", wxPoint(0, 0), wxSize(150, 80));
    EXPECT_EQ(box->GetCaptionColour(), wxColour(0x00, 0x46, 0xD5));
    EXPECT_EQ(box->GetForegroundColour(), box->GetCaptionColour());
    box->Disable();
    EXPECT_FALSE(box->IsEnabled());
    // Disabling replaces the accent colour with the system's grey, and enabling must bring the
    // accent back without anyone setting it again.
    EXPECT_EQ(box->GetForegroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    box->Enable();
    EXPECT_EQ(box->GetForegroundColour(), box->GetCaptionColour());
}

TEST_F(ControlsFixture, PopupEditOpensTheProgramMenuAfterTellingItsOwner) {
    std::vector<int> notices;
    std::vector<int> asked;
    panel->Bind(EVT_QXEDIT_CONTEXTMENU, [&](wxCommandEvent& e) { notices.push_back(e.GetId()); });
    // The owner's update handler disables the command.
    panel->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, 1);
    SetQxMenuLoader([&](int id) -> std::unique_ptr<wxMenu> {
        asked.push_back(id);
        // Null tells the edit that the program has no such menu.
        if (id != 42) return nullptr;
        auto menu = std::make_unique<wxMenu>();
        menu->Append(1, "Copy value");
        return menu;
    });
    auto* edit = new RecordingPopupEdit(panel, 780);
    const auto rightClick = [&]() {
        wxContextMenuEvent event(wxEVT_CONTEXT_MENU, edit->GetId(), wxPoint(30, 40));
        event.SetEventObject(edit);
        // False means that the edit passed the event on, which leaves the field to the toolkit's
        // own menu.
        return edit->GetEventHandler()->ProcessEvent(event);
    };
    // Without a menu id, or with a menu the program lacks, the toolkit's menu.
    EXPECT_FALSE(rightClick());
    EXPECT_TRUE(asked.empty());
    edit->m_menuId = 7;
    EXPECT_FALSE(rightClick());
    EXPECT_EQ(asked, std::vector<int>{7});
    // The loader was asked for menu 7 but found none, so the owner was not told: a notice comes
    // only when a menu will follow.
    EXPECT_TRUE(notices.empty());
    edit->m_menuId = 42;
    EXPECT_TRUE(rightClick());
    EXPECT_EQ(notices, std::vector<int>{780});
    EXPECT_EQ(edit->shownOwner, panel);
    EXPECT_EQ(edit->shownLabel, "Copy value");
    // The owner's update handler had already run when the menu was about to open, so the item
    // arrives disabled.
    EXPECT_FALSE(edit->shownEnabled);
    // The position in the event is handed on unchanged.
    EXPECT_EQ(edit->shownAt, wxPoint(30, 40));
    // The loader captures a local vector by reference and must be removed before the test returns.
    SetQxMenuLoader(nullptr);
}

} // namespace
