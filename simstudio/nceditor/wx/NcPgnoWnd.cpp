/*
 * Shows the programs of each channel as a tree in a dockable pane and lets the user pick a jump
 * target or a start program. Under a hidden root stands one item per channel, with that channel's
 * programs below it; the item data tells the two kinds apart. Fill rebuilds these branches from
 * the store, which is read and written under its lock. User choices arrive by double click or
 * through the pane's context menu, go to the store as markers and are then posted to the main
 * window. Selecting an item or focusing the tree also makes its channel the current one.
 */
#include "simstudio/nceditor/wx/NcPgnoWnd.h"

#include "simstudio/nceditor/NcEditorFrame.h"
#include "simstudio/nceditor/NcStoreLock.h"
#include "simstudio/uikit/wx/QxResourceMenu.h"

#include "nckernel/GuiInactive.h"
#include "nckernel/NcDataManager.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Holds the channel index for a channel item and kProgramItem for a program. The tree control owns
// the object and deletes it with its item.
class PgnoItemData : public wxTreeItemData {
public:
    explicit PgnoItemData(long value) : value(value) {}
    long value;
};

// Two rows of five 16 x 16 images: the program and start-program marks, then one per channel root.
wxImageList* MakePgnoImages() {
    auto* images = new wxImageList(16, 16, true, 10);
    const wxColour colours[10] = {{150, 150, 150}, {0, 160, 0},   {0, 0, 0},      {0, 0, 0},     {0, 0, 0},
                                  {40, 90, 200},   {200, 90, 40}, {120, 60, 170}, {20, 150, 150}, {170, 150, 20}};
    for (const wxColour& colour : colours) {
        wxBitmap bitmap(16, 16);
        {
            // The inner block ends the device context before the bitmap is used, since a bitmap
            // should not be read while it is still selected into one.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetBrush(wxBrush(colour));
            dc.SetPen(wxPen(colour));
            dc.DrawRectangle(3, 3, 10, 10);
        }
        // White is the mask colour, so the background around the square becomes transparent.
        images->Add(bitmap, *wxWHITE);
    }
    return images;
}

bool IsSingleBlockStep() { return (NcRunningJobWord() & 0x1u) != 0; }

// The program-number tree's menus; submenu 1 is a program item's.
constexpr std::uint32_t kPgnoMenu = 600;

} // namespace

CNcPgnoTreeCtrl::CNcPgnoTreeCtrl(wxWindow* parent)
    : CQxTreeCtrlEx(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                    wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE) {
    m_pImages = MakePgnoImages();
    // SetImageList leaves ownership with the caller, unlike AssignImageList, so the destructor
    // detaches the list and deletes it.
    SetImageList(m_pImages);
    AddRoot(wxString());
    Bind(wxEVT_LEFT_DCLICK, &CNcPgnoTreeCtrl::OnDoubleClick, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &CNcPgnoTreeCtrl::OnSelChanged, this);
    Bind(wxEVT_SET_FOCUS, &CNcPgnoTreeCtrl::OnSetFocus, this);
}

CNcPgnoTreeCtrl::~CNcPgnoTreeCtrl() {
    SetImageList(nullptr);
    delete m_pImages;
}

// With -1 all slots are rebuilt: if two channels are reported, slots 0 and 1 get items and the
// other slots lose theirs. A slot number rebuilds that slot alone, whatever the channel count. A
// number past the last slot only repaints.
void CNcPgnoTreeCtrl::Fill(int channel) {
    if (channel > kChannelSlots - 1) {
        Refresh();
        return;
    }
    const int shown = channel == -1 ? static_cast<int>(std::clamp<long>(guiGetChCount(), 0, kChannelSlots)) : kChannelSlots;
    wxWindowUpdateLocker freeze(this);
    for (int slot = 0; slot < kChannelSlots; ++slot) {
        if (channel != -1 && slot != channel) continue;
        bool expanded = false;
        wxTreeItemId& root = m_roots[static_cast<size_t>(slot)];
        if (root.IsOk()) {
            // The expanded state is read before the item is deleted and restored once the new one
            // has its programs, because an item without children cannot be expanded.
            expanded = IsExpanded(root);
            DeleteTreeChildren(*this, root);
            Delete(root);
            // The stored id is cleared because the search below takes any valid id as an existing
            // neighbour.
            root = wxTreeItemId();
        }
        if (slot >= shown) continue;
        // After the nearest root of a lower channel, first when there is none.
        wxTreeItemId previous;
        // For slot 4 with items at 0 and 2, slot 3 is skipped and the new item goes after slot
        // 2's, which keeps the channels in ascending order.
        for (int lower = slot - 1; lower >= 0 && !previous.IsOk(); --lower)
            previous = m_roots[static_cast<size_t>(lower)];
        const wxString text = wxString::Format("CH %d", slot + 1);
        root = previous.IsOk() ? InsertItem(GetRootItem(), previous, text, kImageFirstRoot + slot)
                               : InsertItem(GetRootItem(), 0, text, kImageFirstRoot + slot);
        SetItemData(root, new PgnoItemData(slot));
        FillPrograms(slot, root);
        if (expanded) Expand(root);
    }
    Refresh();
}

void CNcPgnoTreeCtrl::FillPrograms(int channel, const wxTreeItemId& root) {
    std::wstring start;
    std::vector<std::wstring> names;
    {
        // The names are copied under the lock, and the tree items are built after it is released.
        const CNcStoreLock lock;
        CNcDataManager& store = CNcDataManager::GetInstance();
        store.GetStartPrgName(channel, start);
        store.GetPrgNameList(channel, -1, names, 1);
    }
    for (const std::wstring& name : names) {
        // An empty name is shown as "ERROR" and never gets the start image, even when the channel
        // has no start name either.
        const wxString text = name.empty() ? wxString("ERROR") : wxString(name);
        const wxTreeItemId item =
            AppendItem(root, text, !name.empty() && name == start ? kImageStart : kImageProgram);
        SetItemData(item, new PgnoItemData(kProgramItem));
    }
}

wxTreeItemId CNcPgnoTreeCtrl::GetChannelRoot(int channel) const {
    return channel >= 0 && channel < kChannelSlots ? m_roots[static_cast<size_t>(channel)] : wxTreeItemId();
}

// Gives -1 for an invalid item and for the hidden root, which carries no data.
long CNcPgnoTreeCtrl::GetItemValue(const wxTreeItemId& item) const {
    if (!item.IsOk()) return -1;
    const auto* data = static_cast<const PgnoItemData*>(GetItemData(item));
    return data ? data->value : -1;
}

int CNcPgnoTreeCtrl::GetItemChannel(const wxTreeItemId& item) const {
    if (!item.IsOk() || item == GetRootItem()) return -1;
    wxTreeItemId top = item;
    // Climbs until the parent is the hidden root. A program under "CH 3" leads to that channel
    // item, whose value is 2.
    for (wxTreeItemId parent = GetItemParent(top); parent.IsOk() && parent != GetRootItem(); parent = GetItemParent(top))
        top = parent;
    return static_cast<int>(GetItemValue(top));
}

// Mode 8 passes 1 to the store, other modes pass 0, and the mode itself goes out with the message.
// An item that is no program, or a name the store refuses, gives -1 and posts nothing.
int CNcPgnoTreeCtrl::SetMarker(const wxTreeItemId& item, int mode) {
    if (!IsProgramItem(item)) return -1;
    const int channel = GetItemChannel(item);
    const CNcStoreLock lock;
    if (!CNcDataManager::GetInstance().SetMarkerPrgName(channel, GetItemText(item).ToStdWstring(), mode == 8 ? 1 : 0))
        return -1;
    NcPostToMainWindow(kNcMsgPgnoMarker, 1, mode);
    return 0;
}

void CNcPgnoTreeCtrl::ToggleStartProgram(const wxTreeItemId& item) {
    if (!item.IsOk()) return;
    const int channel = GetItemChannel(item);
    // The item's image is the record of its state: any image but the plain one means that it is
    // the start program, and an empty name then clears the store's marker.
    if (IsProgramItem(item) && GetItemImage(item) != kImageProgram) {
        const CNcStoreLock lock;
        CNcDataManager::GetInstance().SetMarkerPrgName(channel, std::wstring(), 1);
        SetItemImage(item, kImageProgram);
        return;
    }
    // The images change only after the store has accepted the name. An item that is no program
    // also ends here, since SetMarker refuses it.
    if (SetMarker(item, 8) != 0) return;
    NcPostToMainWindow(kNcMsgPgnoStartChosen, 0, channel);
    wxTreeItemIdValue cookie;
    // All programs of the channel get the plain image first, so that one start mark at most
    // remains.
    for (wxTreeItemId child = GetFirstChild(GetChannelRoot(channel), cookie); child.IsOk();
         child = GetNextChild(GetChannelRoot(channel), cookie))
        SetItemImage(child, kImageProgram);
    SetItemImage(item, kImageStart);
}

void CNcPgnoTreeCtrl::OnDoubleClick(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    // Hits on the expand button or the empty area are passed on, so the tree's own double-click
    // handling still works there and on channel items.
    if (item.IsOk() && (flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMSTATEICON)) &&
        IsProgramItem(item)) {
        SetMarker(item, 4);
        return;
    }
    event.Skip();
}

void CNcPgnoTreeCtrl::ReportChannel() {
    // The toolkit selects the hidden root by itself when nothing is selected; it is no channel's.
    const int channel = GetItemChannel(GetSelection());
    if (channel < 0) return;
    if (INcEditorFrame* frame = GetNcEditorFrame()) frame->SetCurrentChannel(channel, -1);
}

void CNcPgnoTreeCtrl::OnSelChanged(wxTreeEvent& event) {
    ReportChannel();
    event.Skip();
}

// Coming back to the tree reports the channel again although the selection has not changed.
void CNcPgnoTreeCtrl::OnSetFocus(wxFocusEvent& event) {
    ReportChannel();
    event.Skip();
}

bool CNcPgnoWnd::Create(const wxString& caption, wxWindow* parent) {
    if (!CQxDockablePane::Create(caption, parent, wxSize(200, 200), wxID_ANY, wxTAB_TRAVERSAL | wxCLIP_CHILDREN, 0))
        return false;
    m_pTree = new CNcPgnoTreeCtrl(this);
    m_pTree->Fill(-1);
    SetClients(m_pTree);
    AdjustLayout();
    Bind(wxEVT_SET_FOCUS, &CNcPgnoWnd::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CNcPgnoWnd::OnKillFocus, this);
    Bind(wxEVT_CONTEXT_MENU, &CNcPgnoWnd::OnContextMenu, this);
    return true;
}

void CNcPgnoWnd::OnContextMenu(wxContextMenuEvent& event) {
    if (!m_pTree || event.GetEventObject() != m_pTree) {
        event.Skip();
        return;
    }
    const wxPoint screen = event.GetPosition();
    // Asked from the keyboard: no point to show the menu at.
    if (screen == wxDefaultPosition) {
        m_pTree->SetFocus();
        return;
    }
    int flags = 0;
    // HitTest needs the tree's client coordinates, whereas the menu is opened by the pane and gets
    // the point in the pane's.
    const wxTreeItemId item = m_pTree->HitTest(m_pTree->ScreenToClient(screen), flags);
    if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEM)) {
        // OnCommand works on the selection, so the clicked item must be selected before the menu
        // opens.
        m_pTree->SelectItem(item);
        if (m_pTree->IsProgramItem(item) && ShowProgramMenu(ScreenToClient(screen))) return;
    }
    m_pTree->SetFocus();
}

bool CNcPgnoWnd::ShowProgramMenu(wxPoint at) {
    const QxResourceMenu popup = QxLoadResourceSubMenu(kPgnoMenu, 1);
    if (!popup.menu) return false;
    // The handler holds popup by reference, which works because PopupMenu returns only when the
    // menu has closed, before popup goes out of scope.
    popup.menu->Bind(wxEVT_MENU, [this, &popup](wxCommandEvent& e) {
        const int command = popup.CommandOf(e.GetId());
        if (command >= 0) OnCommand(command);
    });
    PopupMenu(popup.menu.get(), at);
    return true;
}

// True means that the command belongs to this pane, not that it did anything: both commands are
// swallowed while the lowest bit of the running job word is set. Without a selection SetMarker and
// ToggleStartProgram refuse the invalid item.
bool CNcPgnoWnd::OnCommand(int id) {
    if (id != kNcPgnoCmdJump && id != kNcPgnoCmdToggleStart) return false;
    if (IsSingleBlockStep() || !m_pTree) return true;
    const wxTreeItemId item = m_pTree->GetSelection();
    if (id == kNcPgnoCmdJump)
        m_pTree->SetMarker(item, 4);
    else
        m_pTree->ToggleStartProgram(item);
    return true;
}

void CNcPgnoWnd::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
    if (m_pTree) m_pTree->SetFocus();
}

// The 0 posted here is the counterpart of the 1 that SetMarker posts with mode 4 for a jump.
void CNcPgnoWnd::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    // The marker's jump link ends; the NC views stop keeping their selection shown.
    NcPostToMainWindow(kNcMsgPgnoMarker, 0, 4);
}
