/*
 * Shows the tool lists of a model as a tree with a tool bar and carries the user's actions back to
 * that model. The model reaches the tree through an adapter that turns toolkit item ids into plain
 * handles and back. The adapter works on the window's own tree pointer, so Create has to run
 * before the model may touch the tree. Tool bar and context menu both ask the model whether a
 * command is enabled and let it run the command, while activating an item opens its dialog
 * directly. A free function at the end passes the news of a changed entry to the window that is to
 * hear of it.
 */
#include "simstudio/tooldlg/wx/ToolListWnd.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/wx/ToolCatalogWx.h"
#include "simstudio/tooldlg/wx/ToolListDialog.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <vector>

namespace {

// The tree control owns the data object attached to an item and deletes it with the item, so the
// adapter creates one per item and never frees it.
class ItemData : public wxTreeItemData {
public:
    explicit ItemData(std::uint32_t data) : value(data) {}
    std::uint32_t value;
};

wxTreeItemId Id(ToolTreeItem item) {
    return wxTreeItemId(item);
}
// An invalid id becomes null, which is how a walk over children or siblings learns that it has
// reached the end.
ToolTreeItem Handle(const wxTreeItemId& id) {
    return id.IsOk() ? id.GetID() : nullptr;
}

// Menu items take ids below 0x7FFF only: a pop-up's items are numbered from here and mapped back.
constexpr int kFirstMenuItem = 1000;

// A submenu of a menu resource: the entries below its `index`-th top-level popup; `commands` gets
// the command of each item id.
wxMenu* LoadSubMenu(std::uint32_t menuId, int index, std::vector<int>& commands) {
    // The caller owns the menu. It comes back empty when the resource has no top-level entry with
    // that index.
    auto* menu = new wxMenu;
    // Starts at -1 so that the first top-level entry counts as 0; index 1 therefore picks the
    // second one.
    int popup = -1;
    for (const simstudiores::MenuEntry& entry : simstudiores::LoadMenu(menuId)) {
        if (entry.depth == 0) {
            ++popup;
            continue;
        }
        // Only direct children of the chosen popup are taken; entries nested deeper are left out,
        // and so are the nested popups themselves.
        if (popup != index || entry.depth != 1) continue;
        if (entry.IsSeparator()) menu->AppendSeparator();
        else if (!entry.IsPopup())
        {
            // Pushed before the id is worked out, so that size minus 1 is this command's own
            // index: the first item gets id 1000 for commands[0], the third 1002 for commands[2].
            // Separators take no index.
            commands.push_back(entry.command);
            menu->Append(kFirstMenuItem + static_cast<int>(commands.size()) - 1,
                         wxString::FromUTF8(simstudiores::CommandTip(entry.command)),
                         wxString::FromUTF8(simstudiores::CommandStatusText(entry.command)));
        }
    }
    return menu;
}

} // namespace

class CToolListWnd::TreeAdapter final : public ToolTreeView {
public:
    // Holds a reference to the window's pointer, not a copy, because the adapter is built before
    // the tree exists and must see the pointer Create stores later.
    explicit TreeAdapter(wxTreeCtrl*& tree) : m_tree(tree) {}
    // The model's top-level items are children of the hidden root. A null `after` puts the new
    // item in front of all others, not at the end.
    ToolTreeItem InsertRoot(ToolTreeItem after, const std::wstring& text, int picture, std::uint32_t data) override {
        const wxTreeItemId root = m_tree->GetRootItem();
        const wxTreeItemId id = after ? m_tree->InsertItem(root, Id(after), text, picture, picture, new ItemData(data))
                                      : m_tree->InsertItem(root, 0, text, picture, picture, new ItemData(data));
        return Handle(id);
    }
    ToolTreeItem AppendChild(ToolTreeItem parent, const std::wstring& text, int picture, std::uint32_t data) override {
        return Handle(m_tree->AppendItem(Id(parent), text, picture, picture, new ItemData(data)));
    }
    void DeleteItem(ToolTreeItem item) override { m_tree->Delete(Id(item)); }
    // The hidden root is never handed out: a top-level item reports null as its parent.
    ToolTreeItem Parent(ToolTreeItem item) const override {
        const wxTreeItemId parent = m_tree->GetItemParent(Id(item));
        return parent == m_tree->GetRootItem() ? nullptr : Handle(parent);
    }
    // The cookie serves only the toolkit's own child iteration and can be dropped, as further
    // children are reached through NextSibling.
    ToolTreeItem FirstChild(ToolTreeItem item) const override {
        wxTreeItemIdValue cookie;
        return Handle(m_tree->GetFirstChild(Id(item), cookie));
    }
    ToolTreeItem NextSibling(ToolTreeItem item) const override { return Handle(m_tree->GetNextSibling(Id(item))); }
    // The cast relies on item data being attached by this adapter alone. An item without data,
    // such as the hidden root, yields 0.
    std::uint32_t Data(ToolTreeItem item) const override {
        auto* data = static_cast<ItemData*>(m_tree->GetItemData(Id(item)));
        return data ? data->value : 0;
    }
    std::wstring Text(ToolTreeItem item) const override { return m_tree->GetItemText(Id(item)).ToStdWstring(); }
    void SetItem(ToolTreeItem item, const std::wstring& text, int picture) override {
        m_tree->SetItemText(Id(item), text);
        m_tree->SetItemImage(Id(item), picture);
        // The toolkit keeps a separate picture for the selected state; without this call a
        // selected item would go on showing its old one.
        m_tree->SetItemImage(Id(item), picture, wxTreeItemIcon_Selected);
        m_tree->Refresh();
    }
    bool IsExpanded(ToolTreeItem item) const override { return m_tree->IsExpanded(Id(item)); }
    void SetExpanded(ToolTreeItem item, bool expanded) override {
        if (expanded) m_tree->Expand(Id(item));
        else m_tree->Collapse(Id(item));
    }
    ToolTreeItem FirstVisible() const override { return Handle(m_tree->GetFirstVisibleItem()); }
    void ScrollToTop(ToolTreeItem item) override {
        // Scrolling to the last item first makes the item end up at the top when brought back.
        wxTreeItemId last = m_tree->GetLastChild(m_tree->GetRootItem());
        // Descends only through expanded items, since the children of a collapsed one take up no
        // row. The count check stops at an expanded item without children, where GetLastChild
        // would give an invalid id.
        while (last.IsOk() && m_tree->IsExpanded(last) && m_tree->GetChildrenCount(last, false) > 0)
            last = m_tree->GetLastChild(last);
        if (last.IsOk()) m_tree->ScrollTo(last);
        m_tree->ScrollTo(Id(item));
    }
    ToolTreeItem Selected() const override { return Handle(m_tree->GetSelection()); }
    // Freezes nest in the toolkit, so each lock needs its own unlock; an unlock without a lock is
    // ignored.
    void LockUpdates(bool locked) override {
        if (locked) m_tree->Freeze();
        else if (m_tree->IsFrozen()) {
            m_tree->Thaw();
            m_tree->Refresh();
        }
    }

private:
    wxTreeCtrl*& m_tree;
};

// The caller owns the list. Null also comes back when the strip gives no bitmap or is smaller than
// one pixel per cell.
wxImageList* CreateToolPictureList() {
    if (g_pToolCatalog == nullptr) return nullptr;
    const wxBitmap strip = ToolStripBitmap(g_pToolCatalog->ColourRowStrip());
    if (!strip.IsOk()) return nullptr;
    // Whole-number division drops leftover pixels: with 30 columns, a strip 485 pixels wide gives
    // cells of 16 and leaves the last 5 pixels unused.
    const int width = strip.GetWidth() / kPictureColumns, height = strip.GetHeight() / kPictureRows;
    if (width <= 0 || height <= 0) return nullptr;
    auto* list = new wxImageList(width, height, true, kPictureRows * kPictureColumns);
    const wxImage image = strip.ConvertToImage();
    // Images are added row by row, so a picture's index is row * kPictureColumns + column: row 2,
    // column 3 of 30 columns is image 63. Swapping the loops would renumber them all.
    for (int row = 0; row < kPictureRows; ++row)
        for (int column = 0; column < kPictureColumns; ++column)
            list->Add(wxBitmap(image.GetSubImage(wxRect(column * width, row * height, width, height))));
    return list;
}

// Members are set up in the order of their declaration: the adapter, then the model that uses it,
// and m_pTree after both. Neither constructor may therefore read the tree through the adapter.
CToolListWnd::CToolListWnd(ToolListCalls& kernel, ToolListPaneHost& host)
    : m_adapter(std::make_unique<TreeAdapter>(m_pTree)),
      m_model(std::make_unique<CToolListTree>(kernel, *m_adapter, host)), m_kernel(kernel), m_host(host) {}

CToolListWnd::~CToolListWnd() {
    // SetImageList leaves ownership with the caller, unlike AssignImageList, so the pictures are
    // freed here; deleting null is harmless when none were made.
    delete m_pPictures;
}

bool CToolListWnd::Create(wxWindow* parent, const wxString& caption) {
    if (!CQxDockablePane::Create(caption, parent, wxSize(200, 200), kPaneId, wxTAB_TRAVERSAL | wxCLIP_CHILDREN, 0))
        return false;
    // The toolkit refuses window ids from 32767 on: the tree takes one of its own.
    m_pTree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
    if (m_pTree->GetHandle() == nullptr) return false;
    // The hidden root has to exist before the lists are filled, as InsertRoot hangs its items
    // below it.
    m_pTree->AddRoot(wxString());
    m_pPictures = CreateToolPictureList();
    // Without a picture list the tree still works and shows text only.
    if (m_pPictures) m_pTree->SetImageList(m_pPictures);
    m_model->FillTree(-1);

    m_pToolBar = new wxToolBar(this, kToolBarId, wxDefaultPosition, wxDefaultSize,
                               wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxTB_NOICONS | wxTB_HORZ_LAYOUT);
    for (const std::uint16_t command : simstudiores::LoadToolBar(kToolBarId)) {
        // A command of 0 in the resource marks a separator.
        if (command == 0) {
            m_pToolBar->AddSeparator();
            continue;
        }
        const wxString tip = wxString::FromUTF8(simstudiores::CommandTip(command));
        m_pToolBar->AddTool(command, tip, wxNullBitmap, tip)
            ->SetLongHelp(wxString::FromUTF8(simstudiores::CommandStatusText(command)));
    }
    // Realize comes after the last tool, because the toolkit shows added tools only once it has
    // run.
    m_pToolBar->Realize();
    SetToolBar(m_pToolBar);
    SetClients(m_pTree);

    m_pTree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &CToolListWnd::OnActivated, this);
    m_pTree->Bind(wxEVT_CONTEXT_MENU, &CToolListWnd::OnContextMenu, this);
    m_pToolBar->Bind(wxEVT_TOOL, &CToolListWnd::OnCommand, this);
    m_pToolBar->Bind(wxEVT_UPDATE_UI, &CToolListWnd::OnUpdateCommand, this);
    AdjustLayout();
    return true;
}

void CToolListWnd::OnActivated(wxTreeEvent& event) {
    // Goes by the item of the event and not by the selection. The pane is passed as wxWindow*, the
    // type to which NotifyToolEntryChanged casts its untyped pointer back.
    m_model->OpenItemDialog(Handle(event.GetItem()), static_cast<wxWindow*>(this));
}

void CToolListWnd::OnContextMenu(wxContextMenuEvent& event) {
    const wxPoint screen = event.GetPosition();
    // A menu asked for from the keyboard shows nothing.
    if (screen == wxDefaultPosition) return;
    const wxPoint point = m_pTree->ScreenToClient(screen);
    int flags = 0;
    const wxTreeItemId hit = m_pTree->HitTest(point, flags);
    if (!hit.IsOk()) return;
    // The menu commands name no item, so the row under the mouse becomes the selection before the
    // model is asked about them.
    m_pTree->SelectItem(hit);
    m_pTree->SetFocus();
    const ToolPaneMenu kind = m_model->ContextMenuFor(Handle(hit));
    if (kind == ToolPaneMenu::kNone) return;
    std::vector<int> commands;
    wxMenu* menu = LoadSubMenu(kMenuId, 1, commands);
    // `commands` keeps its length when the mount item goes, so the ids of the remaining items
    // still map to the right commands. Afterwards the item at position 1, the second one left, is
    // removed too, provided more than one remains.
    if (kind == ToolPaneMenu::kEntryNoMount) {
        for (std::size_t i = 0; i < commands.size(); ++i)
            if (commands[i] == tool_pane::kCmdMount) menu->Destroy(kFirstMenuItem + static_cast<int>(i));
        if (menu->GetMenuItemCount() > 1) menu->Destroy(menu->FindItemByPosition(1));
    }
    for (wxMenuItem* item : menu->GetMenuItems()) {
        // Separators carry a negative id and fall below 0 here, so they are passed over.
        const int at = item->GetId() - kFirstMenuItem;
        if (at >= 0 && at < static_cast<int>(commands.size())) item->Enable(m_model->CommandEnabled(commands[at]));
    }
    // Dismissing the menu returns wxID_NONE, a negative number, which fails the range check below
    // so that nothing runs. The position is in the pane's coordinates, not the tree's, because the
    // pane shows the menu.
    const int chosen = GetPopupMenuSelectionFromUser(*menu, ScreenToClient(screen));
    delete menu;
    const int at = chosen - kFirstMenuItem;
    if (at >= 0 && at < static_cast<int>(commands.size()) && m_model->CommandEnabled(commands[at]))
        m_model->RunCommand(commands[at], static_cast<wxWindow*>(this));
}

void CToolListWnd::OnCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
    case tool_pane::kCmdMount:
    case tool_pane::kCmdToolSetting:
    case tool_pane::kCmdOpenEntry: m_model->RunCommand(event.GetId(), static_cast<wxWindow*>(this)); return;
    // Skipping lets other handlers up the window chain see commands the pane does not know.
    default: event.Skip();
    }
}

// The toolkit sends these events again and again while idle, so the buttons follow the model's
// state without being told of a change.
void CToolListWnd::OnUpdateCommand(wxUpdateUIEvent& event) {
    switch (event.GetId()) {
    case tool_pane::kCmdMount:
    case tool_pane::kCmdToolSetting:
    case tool_pane::kCmdOpenEntry: event.Enable(m_model->CommandEnabled(event.GetId())); return;
    default: event.Skip();
    }
}

// The receivers are tried in turn and the first match ends the search: the pane gets the kind bit
// alone, a ToolEntryReceiver the list as well. A null pointer fails both casts and goes on to
// NotifyToolSettingChanged, whose answer is returned.
bool NotifyToolEntryChanged(void* notify, long list, std::uint32_t kindBit) {
    auto* window = static_cast<wxWindow*>(notify);
    if (auto* pane = dynamic_cast<CToolListWnd*>(window)) {
        pane->OnEntryChanged(kindBit);
        return true;
    }
    if (auto* receiver = dynamic_cast<ToolEntryReceiver*>(window)) {
        receiver->OnToolEntryStored(list, kindBit);
        return true;
    }
    return NotifyToolSettingChanged(window, list, kindBit);
}
