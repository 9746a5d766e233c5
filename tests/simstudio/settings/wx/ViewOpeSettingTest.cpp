// The view-operation tab: its lists over its own tables, the binding dialog with its conflict
// checks, and the key field.
#include "SettingsPageFixture.h"

#include "simstudio/settings/KeyMouseBind.h"
#include "simstudio/settings/wx/BindEdit.h"
#include "simstudio/settings/wx/ViewOpeSetting.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>

#include <functional>

namespace {

using BindingScript = std::function<void(CViewOpeSettingDlg&)>;

// The page with the binding dialog run by a script instead of the user: the script sets the
// dialog's controls and presses OK as often as it likes; what the dialog then returns counts.
class ScriptedViewOpeSetting : public CViewOpeSetting {
public:
    // Runs inside RunBindingDialog once the dialog's controls exist. An empty script leaves the
    // dialog unanswered.
    BindingScript script;
    int dialogs = 0;
    bool lastWasNew = false;
    bool operationLocked = false;

protected:
    // Creates the dialog without a modal loop, lets the script act on it and passes its return
    // code to the page. A refused OK leaves that code at 0, so the page then takes over nothing.
    int RunBindingDialog(CViewOpeSettingDlg& dialog) override {
        ++dialogs;
        EXPECT_TRUE(dialog.CreateDialog());
        lastWasNew = dialog.m_bNew;
        // Noted before the script runs, so it tells how the dialog opened and not what the script
        // did to it.
        operationLocked = !dialog.FindWindow(1523)->IsEnabled();
        if (script) script(dialog);
        return dialog.GetReturnCode();
    }
};

// These lookups give null if the control is missing or of another class, and their callers use the
// result directly.
CQxComboBox* ViewOpeOperationBox(CViewOpeSettingDlg& d) {
    return dynamic_cast<CQxComboBox*>(d.FindWindow(1523));
}
wxChoice* ViewOpeInputBox(CViewOpeSettingDlg& d) {
    return dynamic_cast<wxChoice*>(d.FindWindow(1964));
}
wxCheckBox* ViewOpeCheck(CViewOpeSettingDlg& d, int id) {
    return dynamic_cast<wxCheckBox*>(d.FindWindow(id));
}
// Chooses the operation of value `operation` in the dialog's list.
void ViewOpeChoose(CViewOpeSettingDlg& d, int operation) {
    // The list position differs from the operation value, so it is looked up. An operation the
    // dialog does not offer ends this helper before anything is selected.
    const int index = d.m_pAction->OperationIndex(operation);
    ASSERT_GE(index, 0) << operation;
    ViewOpeOperationBox(d)->SetSelection(index);
    // SetSelection sends no event in wx, so the dialog's reaction to a new operation has to be
    // called by hand.
    d.OnOperationChanged();
}

class ViewOpeSettingFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked here before
        // a page is opened.
        if (IsSkipped()) return;
        // The binding tables are shared by the whole process. They are copied before the defaults
        // go in, and TearDown puts the copy back so that later tests do not see these changes.
        saved = KeyMouseBindTables();
        bind.KeyDefaults(1, 0, 0);
        bind.MouseDefaults(1, 0, 0);
        GetSettingsPageEnv().envFile.bindings = &bind;
        // The page is opened after the defaults are loaded because it works on its own copy of the
        // tables, taken when it opens.
        page = Open(new ScriptedViewOpeSetting);
    }
    void TearDown() override {
        KeyMouseBindTables() = saved;
        SettingsPageFixture::TearDown();
    }
    static wxString Cell(wxListCtrl* list, long row, int column) { return list->GetItemText(row, column); }
    static long Selected(wxListCtrl* list) {
        return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }
    static void Select(wxListCtrl* list, long row) {
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    // Finds a mouse row by the place and modifiers packed into its item data, which holds good
    // however the list is sorted. For example (2, 2) is button 2 with Shift. Gives -1 if there is
    // no such row.
    long FindMouseRow(int kind, int combination) const {
        for (long r = 0; r < page->MouseList()->GetItemCount(); ++r) {
            const int data = static_cast<int>(page->MouseList()->GetItemData(r));
            if (ViewOpeSettingModel::PlaceOf(data) == kind &&
                ViewOpeSettingModel::CombinationOf(data) == combination)
                return r;
        }
        return -1;
    }
    // Compares the whole text of the input column, so "Up" does not match "Ctrl-Up". Gives -1 if
    // there is no such row.
    long FindKeyRow(const wxString& input) const {
        for (long r = 0; r < page->KeyList()->GetItemCount(); ++r)
            if (Cell(page->KeyList(), r, 1) == input) return r;
        return -1;
    }
    // A new key binding through the dialog; the dialog's answer.
    int AddKey(int operation, int key, bool ctrl = false, bool shift = false) {
        // Overwritten by the script while OnAddKey runs: wxID_OK for an accepted binding, 0 for a
        // refused one. If the dialog is not opened at all, the cancel value remains.
        int answer = wxID_CANCEL;
        // The script refers to locals of this call, so it is good for this call only. A test that
        // opens the dialog in another way sets its own script first.
        page->script = [&](CViewOpeSettingDlg& d) {
            ViewOpeChoose(d, operation);
            d.KeyField()->TakeKey(key);
            ViewOpeCheck(d, 1520)->SetValue(ctrl);
            ViewOpeCheck(d, 1521)->SetValue(shift);
            d.OnOK();
            answer = d.GetReturnCode();
        };
        page->OnAddKey();
        return answer;
    }

    KeyMouseTables saved;
    CKeyMouseBind bind{nullptr, nullptr};
    ScriptedViewOpeSetting* page = nullptr;
};

} // namespace

TEST_F(ViewOpeSettingFixture, ListsShowTheRunningTables) {
    wxListCtrl* keys = page->KeyList();
    ASSERT_EQ(keys->GetItemCount(), 14);
    EXPECT_EQ(keys->GetColumnCount(), 2);
    EXPECT_EQ(Cell(keys, 0, 0), "Toggle fine display");
    EXPECT_EQ(Cell(keys, 0, 1), "F");
    EXPECT_EQ(Cell(keys, 13, 1), "Up");
    EXPECT_EQ(Selected(keys), 0);
    wxListCtrl* mouse = page->MouseList();
    ASSERT_EQ(mouse->GetItemCount(), 6);
    EXPECT_EQ(mouse->GetColumnCount(), 3);
    EXPECT_EQ(Cell(mouse, 5, 0), "Area zoom");
    EXPECT_EQ(Selected(mouse), 0);
    EXPECT_FALSE(page->FindWindow(2289)->IsShown());
    EXPECT_FALSE(page->FindWindow(2290)->IsShown());
    // A stored binding to a key operation the dialog does not offer is listed without a name.
    KeyMouseBindTables().keyOperation[4][3] = 5;
    // Combination 3 is Ctrl (1) plus Shift (2), so the entry just stored reads as Ctrl-Shift with
    // the key of slot 4, which is S. A second page is opened because the first one keeps the
    // tables it took earlier.
    auto* other = Open(new ScriptedViewOpeSetting);
    const long row = [&] {
        for (long r = 0; r < other->KeyList()->GetItemCount(); ++r)
            if (Cell(other->KeyList(), r, 1) == "Ctrl-Shift-S") return r;
        return -1L;
    }();
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(other->KeyList(), row, 0), "");
}

TEST_F(ViewOpeSettingFixture, AddingAKeyBindingGoesToTheTopOfTheList) {
    EXPECT_EQ(AddKey(14, 'Q', true, true), wxID_OK);
    EXPECT_TRUE(page->lastWasNew);
    EXPECT_FALSE(page->operationLocked);
    wxListCtrl* keys = page->KeyList();
    ASSERT_EQ(keys->GetItemCount(), 15);
    EXPECT_EQ(Cell(keys, 0, 0), "Zoom (in)");
    EXPECT_EQ(Cell(keys, 0, 1), "Ctrl-Shift-Q");
    EXPECT_EQ(ViewOpeSettingModel::CombinationOf(static_cast<int>(keys->GetItemData(0))), 3);
    // The default keys fill slots 0 to 5, so a new key goes into slot 6. Its operation is stored
    // under combination 3, Ctrl plus Shift.
    EXPECT_EQ(page->Model().m_keyCode[6], 'Q');
    EXPECT_EQ(page->Model().m_keyOperation[6][3], 14);
    EXPECT_EQ(KeyMouseBindTables().keyCode[6], -1) << "the running tables wait for the sheet's OK";
}

TEST_F(ViewOpeSettingFixture, TheDialogRefusesConflictsAndKeepsOpen) {
    const struct {
        const char* what;
        int operation, key;
        int answer;
        std::vector<int> errors;
    } cases[] = {
        {"Right is bound to scrolling right", 0, 39, 0, {40079}},
        {"the same operation is no conflict", 11, 39, wxID_OK, {}},
        {"a free key", 0, 'W', wxID_OK, {}},
    };
    for (const auto& c : cases) {
        // The fixture collects the message ids, so they are cleared to keep each case's errors
        // apart.
        errors.clear();
        // An answer of 0 means the dialog refused and stayed open. Key 39 is Right: binding it to
        // operation 0 is a conflict, while giving it the operation 11 that it already has is
        // accepted.
        EXPECT_EQ(AddKey(c.operation, c.key), c.answer) << c.what;
        EXPECT_EQ(errors, c.errors) << c.what;
    }
    EXPECT_EQ(page->Model().m_keyOperation[1][0], 11);
    // With twenty keys bound a 21st is refused with its own message.
    for (int key = 'A'; !page->Model().KeyTableFull(); ++key) {
        // F and S are bound by default and W by the last case above. Those seven keys and the
        // thirteen from A to E and G to N make twenty, so the loop ends with Z still free.
        if (key == 'F' || key == 'S' || key == 'W') continue;
        ASSERT_EQ(AddKey(15, key), wxID_OK);
    }
    errors.clear();
    // Since Z is not bound to anything, the refusal can only come from the full table, and the
    // message differs from that of a conflict.
    EXPECT_EQ(AddKey(15, 'Z'), 0);
    EXPECT_EQ(errors, std::vector<int>{40078});
}

TEST_F(ViewOpeSettingFixture, OkWithoutAnAcceptedKeyLeavesTheDialogOpen) {
    page->script = [](CViewOpeSettingDlg& d) {
        ViewOpeChoose(d, 0);
        d.OnOK();
        EXPECT_EQ(d.GetReturnCode(), 0) << "no key";
        d.KeyField()->TakeKey(112); // F1 is no key of the views' bindings
        // A key that is not accepted empties the field, so OK finds no key, just as it did before
        // the first press.
        EXPECT_EQ(d.KeyField()->GetValue(), "");
        d.OnOK();
        EXPECT_EQ(d.GetReturnCode(), 0) << "F1";
    };
    page->OnAddKey();
    // The dialog ended with 0 and not wxID_OK, so the page added no row.
    EXPECT_EQ(page->KeyList()->GetItemCount(), 14);
}

TEST_F(ViewOpeSettingFixture, KeyFieldTakesKeyPressesOnly) {
    CViewOpeSettingDlg dialog(CViewOpeSettingDlg::kKeyKind, page, true, 0, 0, 0, 0);
    ASSERT_TRUE(dialog.CreateDialog());
    CBindEdit* field = dialog.KeyField();
    // Sends a synthetic key event straight to the field, which needs no keyboard focus.
    const auto press = [&](wxEventType type, int code) {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(event);
    };
    press(wxEVT_KEY_DOWN, WXK_PAGEUP);
    // The field stores virtual key codes, not the toolkit's: WXK_PAGEUP becomes 33.
    EXPECT_EQ(field->GetKey(), 33);
    EXPECT_EQ(field->GetValue(), "Page Up");
    // The field shows the name of a key, so the character event that follows a real key press must
    // not add text to it.
    press(wxEVT_CHAR, 'x');
    EXPECT_EQ(field->GetValue(), "Page Up") << "typed characters are not inserted";
    press(wxEVT_KEY_DOWN, WXK_NUMPAD7);
    // The number pad digits start at 0x60, so 7 gives 0x67 and stays distinct from the 7 in the
    // top row.
    EXPECT_EQ(field->GetKey(), 0x67);
    EXPECT_EQ(field->GetValue(), "Num 7");
    // Return cannot be bound. Pressing it clears the earlier Num 7 instead of leaving it in place.
    press(wxEVT_KEY_DOWN, WXK_RETURN);
    EXPECT_EQ(field->GetKey(), 0);
    EXPECT_EQ(field->GetValue(), "");
    // The dialog shows the hidden controls of the key kind hidden.
    EXPECT_FALSE(dialog.FindWindow(1964)->IsShown());
    EXPECT_FALSE(dialog.FindWindow(2299)->IsShown());
    EXPECT_FALSE(dialog.FindWindow(1522)->IsShown());
    EXPECT_FALSE(dialog.FindWindow(1522)->IsEnabled());
}

TEST_F(ViewOpeSettingFixture, EditingMovesTheBindingAndKeepsItsOperation) {
    wxListCtrl* keys = page->KeyList();
    // Row 0 is F, fine display: move it to Ctrl-G.
    page->script = [](CViewOpeSettingDlg& d) {
        EXPECT_EQ(d.KeyField()->GetValue(), "F") << "the dialog shows the bound key";
        d.KeyField()->TakeKey('G');
        ViewOpeCheck(d, 1520)->SetValue(true);
        d.OnOK();
    };
    // The first argument picks the list, 0 for keys and 1 for the mouse; the second is the row in
    // that list.
    page->EditBinding(0, 0);
    EXPECT_FALSE(page->lastWasNew);
    // An edit may move a binding to another input but may not change what it does, so the
    // operation box is disabled.
    EXPECT_TRUE(page->operationLocked);
    ASSERT_EQ(keys->GetItemCount(), 14);
    EXPECT_EQ(Cell(keys, 0, 0), "Toggle fine display");
    // The edited binding keeps its row and its selection, unlike a new one, which goes to the top.
    // F had no other binding and drops out of the list.
    EXPECT_EQ(Cell(keys, 0, 1), "Ctrl-G");
    EXPECT_EQ(FindKeyRow("F"), -1);
    EXPECT_EQ(Selected(keys), 0);

    // An operation that the dialog does not offer can still move.
    KeyMouseBindTables().keyOperation[0][2] = 6;
    // Slot 0 is the Up key and combination 2 is Shift, so the row changed here is Shift-Up. The
    // tables changed after the first page was opened, hence the new page.
    auto* other = Open(new ScriptedViewOpeSetting);
    // FindKeyRow searches the page held by the fixture, so that pointer has to follow the new
    // page.
    page = other;
    const long shiftUp = FindKeyRow("Shift-Up");
    ASSERT_GE(shiftUp, 0);
    other->script = [](CViewOpeSettingDlg& d) {
        d.KeyField()->TakeKey('H');
        // Shift belongs to the old binding and is cleared so that the result is plain H.
        ViewOpeCheck(d, 1521)->SetValue(false);
        d.OnOK();
    };
    other->EditBinding(0, static_cast<int>(shiftUp));
    EXPECT_EQ(FindKeyRow("Shift-Up"), -1);
    const long moved = FindKeyRow("H");
    ASSERT_GE(moved, 0);
    // The operation is read from the item data, since an operation that the dialog does not offer
    // has no name in the list.
    EXPECT_EQ(ViewOpeSettingModel::OperationOf(static_cast<int>(other->KeyList()->GetItemData(moved))), 6);
}

TEST_F(ViewOpeSettingFixture, DeletingTheOnlyBindingOfAKeyMovesTheLaterKeysUp) {
    wxListCtrl* keys = page->KeyList();
    // The Up key holds two bindings, listed last: Ctrl-Up (12), then Up (13).
    ASSERT_EQ(FindKeyRow("Ctrl-Up"), 12);
    Select(keys, 12);
    page->OnDeleteKey();
    EXPECT_EQ(keys->GetItemCount(), 13);
    EXPECT_EQ(Selected(keys), 12) << "the same row index stays selected";
    // A key slot is freed only when its last combination goes. Plain Up is still bound, so slot 0
    // stays as it is.
    EXPECT_EQ(page->Model().m_keyCode[0], 38) << "Up still has a binding";
    Select(keys, FindKeyRow("Up"));
    page->OnDeleteKey();
    EXPECT_EQ(keys->GetItemCount(), 12);
    // The deleted row was 12, but twelve rows end at index 11.
    EXPECT_EQ(Selected(keys), 11) << "clamped to the last row";
    EXPECT_EQ(FindKeyRow("Up"), -1);
    // With its last binding gone the slot is closed and the later keys move down by one index:
    // Right goes to 0 and F from 5 to 4, which leaves slot 5 free. The keys in use stay together
    // at the front of the table.
    EXPECT_EQ(page->Model().m_keyCode[0], 39) << "Right moved up";
    EXPECT_EQ(page->Model().m_keyCode[4], 70);
    EXPECT_EQ(page->Model().m_keyCode[5], -1);
}

TEST_F(ViewOpeSettingFixture, AreaZoomNeverRunsReversed) {
    const struct {
        int operation, button, combination;
        bool reverseAsked;
        int param;
        const char* option;
    } cases[] = {
        {3, 2, 2, true, 0, ""},
        {0, 4, 2, true, 1, "Reverse"},
        {1, 2, 1, false, 0, ""},
    };
    for (const auto& c : cases) {
        // The case is captured by reference, which works because the script runs inside the
        // OnAddMouse call of the same pass.
        page->script = [&](CViewOpeSettingDlg& d) {
            EXPECT_TRUE(d.FindWindow(2299)->IsShown());
            ViewOpeChoose(d, c.operation);
            EXPECT_EQ(d.FindWindow(2299)->IsEnabled(), c.operation != 3);
            // SetValue also works on a disabled box. For the area zoom the tick is therefore
            // really there, and the dialog has to drop the reverse bit when it stores the binding.
            ViewOpeCheck(d, 2299)->SetValue(c.reverseAsked);
            // The position in the list is not the button's number, so it is looked up.
            ViewOpeInputBox(d)->SetSelection(d.m_pAction->InputIndex(c.button));
            // Bit 0 of the combination is Ctrl and bit 1 is Shift, so 2 means Shift alone.
            ViewOpeCheck(d, 1520)->SetValue((c.combination & 1) != 0);
            ViewOpeCheck(d, 1521)->SetValue((c.combination & 2) != 0);
            d.OnOK();
            EXPECT_EQ(d.GetReturnCode(), wxID_OK);
        };
        page->OnAddMouse();
        EXPECT_EQ(page->Model().m_mouseOperation[c.button][c.combination], c.operation);
        // Of the two cases that ask for reverse, only operation 0 stores a 1; operation 3, the
        // area zoom, stores 0.
        EXPECT_EQ(page->Model().m_mouseParam[c.button][c.combination], c.param) << c.operation;
        const long row = FindMouseRow(c.button, c.combination);
        ASSERT_GE(row, 0);
        EXPECT_EQ(Cell(page->MouseList(), row, 2), c.option);
    }
    EXPECT_EQ(Cell(page->MouseList(), FindMouseRow(2, 2), 1),
              "Shift-" + SettingsString(20239) + SettingsString(20241));

    // An area zoom that holds the reverse bit is shown cleared and stored cleared.
    KeyMouseBindTables().mouseParam[1][0] = 1;
    // The bit was put straight into the running tables, past the dialog's own check, and a new
    // page is needed to pick it up.
    page = Open(new ScriptedViewOpeSetting);
    page->script = [](CViewOpeSettingDlg& d) {
        EXPECT_FALSE(d.FindWindow(2299)->IsEnabled());
        EXPECT_FALSE(ViewOpeCheck(d, 2299)->GetValue());
        d.OnOK();
        EXPECT_EQ(d.GetReturnCode(), wxID_OK);
    };
    page->EditBinding(1, static_cast<int>(FindMouseRow(1, 0)));
    EXPECT_EQ(page->Model().m_mouseOperation[1][0], 3);
    // Pressing OK without touching anything is enough to remove the stored bit.
    EXPECT_EQ(page->Model().m_mouseParam[1][0], 0);
}

TEST_F(ViewOpeSettingFixture, MouseConflictsAndEdits) {
    // The left button without modifiers does the area zoom.
    page->script = [](CViewOpeSettingDlg& d) {
        ViewOpeChoose(d, 0);
        ViewOpeInputBox(d)->SetSelection(d.m_pAction->InputIndex(1));
        d.OnOK();
        // Operation 0 would replace the area zoom, operation 3, on the same button, so the dialog
        // refuses and its return code stays 0.
        EXPECT_EQ(d.GetReturnCode(), 0);
    };
    page->OnAddMouse();
    EXPECT_EQ(errors, std::vector<int>{40079});
    // Editing the wheel binding (row 1) into a reversed one on the same place.
    page->script = [](CViewOpeSettingDlg& d) {
        // The dialog opens on the input of the binding being edited, here the wheel, which has
        // place 8.
        EXPECT_EQ(ViewOpeInputBox(d)->GetSelection(), d.m_pAction->InputIndex(8));
        ViewOpeCheck(d, 2299)->SetValue(true);
        d.OnOK();
        // The place is taken, but by the very binding being edited, so this does not count as a
        // conflict.
        EXPECT_EQ(d.GetReturnCode(), wxID_OK);
    };
    // The edit below goes by row number, so this makes sure that row 1 really is the wheel.
    ASSERT_EQ(ViewOpeSettingModel::PlaceOf(static_cast<int>(page->MouseList()->GetItemData(1))), 8);
    page->EditBinding(1, 1);
    EXPECT_EQ(page->Model().m_mouseOperation[8][0], 1);
    EXPECT_EQ(page->Model().m_mouseParam[8][0], 1);
    EXPECT_EQ(Cell(page->MouseList(), 1, 2), "Reverse");
    EXPECT_EQ(Selected(page->MouseList()), 1);
    Select(page->MouseList(), 1);
    page->OnDeleteMouse();
    EXPECT_EQ(page->MouseList()->GetItemCount(), 5);
    EXPECT_EQ(page->Model().m_mouseOperation[8][0], -1);
    // Deleting clears the option together with the operation, so a later binding on the wheel does
    // not start out reversed.
    EXPECT_EQ(page->Model().m_mouseParam[8][0], 0);
}

TEST_F(ViewOpeSettingFixture, DefaultsRestoreTheProgramsRowsAndClearReverseBits) {
    // Both tables are changed first, by an added key, a deleted key row and a reversed mouse
    // binding, so the defaults have something to undo.
    AddKey(0, 'Q');
    Select(page->KeyList(), 3);
    page->OnDeleteKey();
    page->script = [](CViewOpeSettingDlg& d) {
        ViewOpeChoose(d, 1);
        ViewOpeInputBox(d)->SetSelection(d.m_pAction->InputIndex(4));
        ViewOpeCheck(d, 2299)->SetValue(true);
        d.OnOK();
    };
    page->OnAddMouse();
    ASSERT_EQ(page->Model().m_mouseParam[4][0], 1);
    page->OnKeyDefaults();
    page->OnMouseDefaults();
    EXPECT_EQ(page->KeyList()->GetItemCount(), 14);
    EXPECT_EQ(page->MouseList()->GetItemCount(), 6);
    // Goes over all 16 places with 8 combinations each, since a leftover reverse bit on an unbound
    // place would not show in the list.
    for (int k = 0; k < 16; ++k)
        for (int m = 0; m < 8; ++m)
            EXPECT_EQ(page->Model().m_mouseParam[k][m], 0);
    // F is back in slot 5 as the last default key, and slot 6, which Q had taken, is free again.
    EXPECT_EQ(page->Model().m_keyCode[5], 70);
    EXPECT_EQ(page->Model().m_keyCode[6], -1);
    EXPECT_EQ(Selected(page->KeyList()), 0);
}

TEST_F(ViewOpeSettingFixture, StoringWithTheApplyFlagReachesTheViews) {
    AddKey(16, 'Q');
    EnvValues values;
    UseSettingsFile("viewopestore", values);
    // A separate copy of the environment's file object receives the bindings, so what was stored
    // can be read from it directly.
    auto file = std::make_shared<CEnvFile>(GetSettingsPageEnv().envFile);
    page->StoreBindings(file, false);
    EXPECT_EQ(file->m_keyCode[6], 'Q');
    // Without the flag only the file object gets the binding; the running tables change with the
    // second call.
    EXPECT_EQ(KeyMouseBindTables().keyCode[6], -1);
    page->StoreBindings(file, true);
    EXPECT_EQ(KeyMouseBindTables().keyCode[6], 'Q');
    EXPECT_EQ(KeyMouseBindTables().keyOperation[6][0], 16);
    // Six default keys and Q make seven.
    EXPECT_EQ(KeyMouseBindTables().keyCount, 7);
    // A view's key press now runs the new binding.
    struct Host : IKeyMouseHost {
        // Slot 0 means no modifier is held, which matches the plain Q stored under combination 0.
        // The other calls do nothing.
        int ModifierSlot() override { return 0; }
        void SetCapture(KeyMouseWindow) override {}
        void ReleaseCapture() override {}
        bool HasCapture(KeyMouseWindow) override { return false; }
        void SetCursor(int) override {}
        void PostMessage(KeyMouseWindow, uint32_t, intptr_t, intptr_t) override {}
        void SendMessage(KeyMouseWindow, uint32_t, intptr_t, intptr_t) override {}
        void Repaint(KeyMouseWindow) override {}
    } host;
    // This object was not involved in storing, so it can know about Q only through the shared
    // tables.
    CKeyMouseBind live(nullptr, &host);
    KeyMouseMessage press;
    press.message = kMsgKeyDown;
    press.virtualKey = 'Q';
    int view = 0;
    // The address of a local integer is enough as a window here, since the host ignores the
    // windows it is given. A key that runs an operation gives 0, and the unbound R gives -1.
    EXPECT_EQ(live.Dispatch(&view, press, &view, 0, 0), 0) << "fit runs";
    press.virtualKey = 'R';
    EXPECT_EQ(live.Dispatch(&view, press, &view, 0, 0), -1);
}

TEST(BindEditKeys, ToolkitAndVirtualKeyCodesMeetBothWays) {
    const struct {
        int wxKey;
        unsigned vk;
    } cases[] = {
        {'Q', 'Q'},       {'7', '7'},          {WXK_F5, 0x74},         {WXK_F12, 0x7B},    {WXK_PAGEUP, 0x21},
        {WXK_LEFT, 0x25}, {WXK_NUMPAD3, 0x63}, {WXK_NUMPAD_ADD, 0x6B}, {WXK_RETURN, 0x0D}, {WXK_DELETE, 0x2E},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BindVirtualKeyOf(c.wxKey), c.vk) << c.wxKey;
        // Each pair must also map back, so a stored virtual key leads to the same toolkit key
        // again.
        EXPECT_EQ(BindKeyCodeOf(c.vk), c.wxKey) << c.vk;
    }
    EXPECT_EQ(BindVirtualKeyOf('q'), static_cast<unsigned>('Q'));
    // This holds in one direction only: the number pad's left arrow shares 0x25 with the ordinary
    // one, and 0x25 maps back to WXK_LEFT.
    EXPECT_EQ(BindVirtualKeyOf(WXK_NUMPAD_LEFT), 0x25u);
    EXPECT_EQ(BindKeyCodeOf(0x5B), 0) << "no toolkit key";
}

TEST(BindEditKeys, AcceleratorRecordsBecomeToolkitEntries) {
    // Each record holds flags, a virtual key and a command. In the flags 0x04 is Shift, 0x08 is
    // Ctrl and 0x10 is Alt, so 0x0B gives Ctrl and 0x07 | 0x08 gives both Shift and Ctrl.
    const simstudiores::AccelRecord records[] = {{0x03, 0x74, 32832},
                                                 {0x0B, 0x75, 32831},
                                                 {0x07 | 0x08, 0x7B, 33086},
                                                 {0x13, 0x76, 32833},
                                                 {0x03, 0x5B, 1}};
    const std::vector<wxAcceleratorEntry> entries = BindAcceleratorEntries(records);
    // The size is asserted because the loop below indexes the expected table by entry, and that
    // table has four rows.
    ASSERT_EQ(entries.size(), 4u) << "the key without a toolkit code is left out";
    const struct {
        int flags, key, command;
    } expected[] = {
        {wxACCEL_NORMAL, WXK_F5, 32832},
        {wxACCEL_CTRL, WXK_F6, 32831},
        {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F12, 33086},
        {wxACCEL_ALT, WXK_F7, 32833},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].GetFlags(), expected[i].flags) << i;
        EXPECT_EQ(entries[i].GetKeyCode(), expected[i].key) << i;
        EXPECT_EQ(entries[i].GetCommand(), expected[i].command) << i;
    }
}

TEST_F(ViewOpeSettingFixture, TheModalDialogClosesOnlyOnAnAcceptedBinding) {
    // The page as the program runs it: the dialog modal, answered from inside its loop.
    auto* plain = Open(new CViewOpeSetting);
    int presses = 0;
    // Posts itself again until the modal dialog is up. It refers to locals of the test, which stay
    // alive because OnAddKey does not return before the dialog has closed.
    std::function<void()> answer = [&] {
        CViewOpeSettingDlg* dialog = nullptr;
        // The page creates the dialog inside OnAddKey and does not hand it out, so it is looked up
        // among the open top-level windows.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* d = dynamic_cast<CViewOpeSettingDlg*>(window); d && d->IsModal()) dialog = d;
        if (!dialog) {
            plain->CallAfter(answer);
            return;
        }
        ++presses;
        if (presses == 1) {
            dialog->OnOK(); // no key yet: stays open
            EXPECT_TRUE(dialog->IsModal());
            // The second answer is posted and not given right here, so it arrives in a later round
            // of the same modal loop and shows that the loop is still running.
            plain->CallAfter(answer);
            return;
        }
        ViewOpeChoose(*dialog, 15);
        dialog->KeyField()->TakeKey('M');
        dialog->OnOK();
    };
    // Has to be queued before OnAddKey, which blocks in the modal loop; the loop then runs the
    // queued call.
    plain->CallAfter(answer);
    plain->OnAddKey();
    // Two presses mean that the refused OK left the dialog open and the accepted one closed it.
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(plain->KeyList()->GetItemCount(), 15);
    EXPECT_EQ(plain->KeyList()->GetItemText(0, 1), "M");
    EXPECT_EQ(plain->KeyList()->GetItemText(0, 0), "Zoom (out)");
}
