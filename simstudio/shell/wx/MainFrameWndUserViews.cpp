// The stored views of the tool bars: combo box 33082 with the kernel's stored views, shown in the
// active view under their plane codes; from a menu or key the command opens the same entries as a
// popup (33143..33152).
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/shell/UserViewCombo.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/SimstudioView.h"
#include "simstudio/uikit/wx/QxResourceMenu.h"
#include "simstudio/uikit/wx/QxToolBarEx.h"

#include "nckernel/GuiPostures.h"

#include <wx/combobox.h>
#include <wx/menu.h>

#include <memory>

namespace {

// Keeps the stored-view combo boxes filled from the kernel and turns a choice in them into a plane
// switch of the active view. An entry's client data is its slot number cast to a pointer, which
// SlotOf reads back, since an item's position need not equal its slot. Box choices, popup entries
// and keys all end in ShowUserView, and m_nUserViewSelection remembers the slot so that refilled
// or rebuilt boxes can select it again.
int SlotOf(const wxComboBox& combo, unsigned item) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(combo.GetClientData(item)));
}

} // namespace

// Searches the bars anew at each call, so no pointer to a box destroyed by a rebuild is kept. Null
// bars and windows of another type under this id are skipped.
std::vector<wxComboBox*> CMainFrameWnd::UserViewCombos() const {
    std::vector<wxComboBox*> combos;
    const int windowId = MenuItemOfCommand(static_cast<int>(kCmdStoredViews));
    for (CQxToolBarEx* bar : m_toolBars)
        if (bar)
            if (auto* combo = dynamic_cast<wxComboBox*>(bar->FindWindow(windowId))) combos.push_back(combo);
    return combos;
}

// Returns the kernel's negative result on failure; the box is then left empty and the remembered
// slot unchanged. Returns 0 on success.
long CMainFrameWnd::FillUserViewCombo(wxComboBox& combo, long selection) {
    combo.Clear();
    auto table = std::make_unique<tagGUIPstInfoNames>();
    const long result = guiGetPstInfoName(table.get());
    if (result < 0) return result;
    const UserViewComboFill fill = FillUserViewEntries(*table, selection);
    // The client data is a number, not an allocation, so nothing has to be freed on Clear. With
    // slots 0 and 4, item 1 carries 4.
    for (std::size_t i = 0; i < fill.names.size(); ++i)
        combo.Append(wxString(fill.names[i]), reinterpret_cast<void*>(static_cast<std::intptr_t>(fill.slots[i])));
    // Taken from the fill and not from the parameter, so the member follows what
    // FillUserViewEntries settled on.
    m_nUserViewSelection = fill.selection;
    if (fill.selectedItem >= 0) combo.SetSelection(fill.selectedItem);
    return 0;
}

void CMainFrameWnd::RefreshUserViewCombos() {
    for (wxComboBox* combo : UserViewCombos()) {
        const int item = combo->GetSelection();
        // The slot is an argument and so is read before the fill clears the box. A box with no
        // selection falls back to the remembered slot.
        FillUserViewCombo(*combo, item >= 0 ? SlotOf(*combo, static_cast<unsigned>(item)) : m_nUserViewSelection);
        combo->GetParent()->Refresh();
    }
}

wxControl* CMainFrameWnd::MakeUserViewCombo(CQxToolBarEx& bar) {
    const int windowId = MenuItemOfCommand(static_cast<int>(kCmdStoredViews));
    // The bar's rebuild keeps the old window: it goes before the new one comes.
    if (wxWindow* old = bar.FindWindow(windowId)) old->Destroy();
    auto* combo = new wxComboBox(&bar, windowId, wxString(), wxDefaultPosition, FromDIP(wxSize(150, -1)), 0, nullptr,
                                 wxCB_READONLY);
    FillUserViewCombo(*combo, m_nUserViewSelection);
    combo->Bind(wxEVT_COMBOBOX, [this, combo](wxCommandEvent&) {
        const int item = combo->GetSelection();
        // A choice made while the command is disabled changes nothing in the view.
        if (item < 0 || !UserViewCommandEnabled(kCmdStoredViews)) return;
        ShowUserView(SlotOf(*combo, static_cast<unsigned>(item)));
    });
    return combo;
}

// The slot is remembered even when no view is active. The plane code is the slot plus
// kUserViewPlaneBase, so slot 2 gives base + 2; OnUserViewShown does the reverse.
void CMainFrameWnd::ShowUserView(int slot) {
    if (slot < 0) return;
    m_nUserViewSelection = slot;
    CChildFrame* active = ActiveView();
    if (active && active->GetView()) active->GetView()->SetPlane(slot + kUserViewPlaneBase);
}

bool CMainFrameWnd::UserViewCommandEnabled(unsigned id) const {
    const CChildFrame* active = ActiveView();
    const CSimstudioView* view = active ? active->GetView() : nullptr;
    // The lock needs three things at once: an active view, the run flag and one of the view's lock
    // bits. Without a view nothing is locked.
    const bool locked = view && (m_frame.RunFlags() & 0x20000u) && (view->LockWord() & CSimstudioView::kLockBits);
    const bool modal = (m_frame.ModeFlags() & 0x80000000u) != 0;
    // The mode bit blocks the box command but not the single stored-view commands.
    if (id == kCmdStoredViews) return !locked && !modal;
    return id >= kCmdFirstStoredView && id <= kCmdLastStoredView && !locked;
}

// False means the id belongs to someone else. True also covers a command that is disabled or has
// no box or entry to act on, so it is not offered elsewhere.
bool CMainFrameWnd::OnUserViewCommand(int id) {
    const unsigned command = static_cast<unsigned>(id);
    if (command != kCmdStoredViews && (command < kCmdFirstStoredView || command > kCmdLastStoredView)) return false;
    if (!UserViewCommandEnabled(command)) return true;
    const std::vector<wxComboBox*> combos = UserViewCombos();
    if (combos.empty()) return true;
    if (command >= kCmdFirstStoredView) {
        wxComboBox* combo = combos.front();
        // The id gives the position, not the slot: 33145 - 33143 = 2, the third entry, whose slot
        // is then read from its client data.
        const unsigned item = command - kCmdFirstStoredView;
        if (item >= combo->GetCount()) return true;
        combo->SetSelection(static_cast<int>(item));
        ShowUserView(SlotOf(*combo, item));
        return true;
    }
    // With the focus in a box, the command applies that box's current entry instead of opening the
    // popup.
    for (wxComboBox* combo : combos)
        if (combo->HasFocus()) {
            const int item = combo->GetSelection();
            if (item >= 0) ShowUserView(SlotOf(*combo, static_cast<unsigned>(item)));
            return true;
        }
    wxComboBox* combo = combos.front();
    std::vector<std::wstring> texts;
    for (unsigned i = 0; i < combo->GetCount(); ++i) texts.push_back(combo->GetString(i).ToStdWstring());
    // Built from the first box, the same one the 33143..33152 branch reads, so positions in the
    // popup and in the box agree.
    const FramePopupMenu items = StoredViewsPopup(texts);
    const wxRect r = combo->GetScreenRect();
    ShowFramePopup(items, ScreenToClient(r.GetTopLeft()));
    return true;
}

void CMainFrameWnd::BindUserViewUpdates() {
    // Uses the test that OnUserViewCommand applies, so what is shown as enabled and what is
    // carried out do not drift apart.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(UserViewCommandEnabled(static_cast<unsigned>(event.GetId()))); },
         static_cast<int>(kCmdStoredViews));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(UserViewCommandEnabled(static_cast<unsigned>(event.GetId()))); },
         static_cast<int>(kCmdFirstStoredView), static_cast<int>(kCmdLastStoredView));
}
