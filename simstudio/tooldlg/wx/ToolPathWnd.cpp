/*
 * Shows the tool-path model as a tree with three levels (roots, groups, leaves) and native-looking
 * check boxes. The model owns the texts, checks, expansion and list mode; the tree is a copy that
 * is either rebuilt by RebuildTree when the items change or only repainted by ShowChecks when just
 * the checks do. User actions take the opposite way: the handlers translate a tree item into a
 * ToolPathRef, call the model and then show its state again. Create must have succeeded before
 * anything can be shown.
 */
#include "simstudio/tooldlg/wx/ToolPathWnd.h"

#include "simstudiores/ToolBarsMenus.h"

#include <wx/aui/framemanager.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/toolbar.h>

namespace {

// What a tree item stands for in the model.
class RefData : public wxTreeItemData {
public:
    // Holds the index path of the item, not a pointer into the model. The tree owns this object
    // and deletes it with its item.
    explicit RefData(const ToolPathRef& ref) : ref(ref) {}
    ToolPathRef ref;
};

// Draws the platform's own check box into a bitmap, so that the state images look like the boxes
// in other windows.
wxBitmap CheckBoxImage(wxWindow* window, bool checked) {
    const wxSize size = wxRendererNative::Get().GetCheckBoxSize(window);
    wxBitmap bitmap(size.x, size.y);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxRendererNative::Get().DrawCheckBox(window, dc, wxRect(size),
                                         checked ? static_cast<int>(wxCONTROL_CHECKED) : 0);
    // The bitmap must be released from the device context before it is handed out, as a selected
    // bitmap may not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

CToolPathWnd::CToolPathWnd(ToolPathCalls& calls, ToolPathHost& host) : m_model(calls, host) {}

CToolPathWnd::~CToolPathWnd() = default;

bool CToolPathWnd::Create(wxWindow* parent, const wxString& caption) {
    // On failure m_pTree stays null. RebuildTree, ShowChecks and ItemOf test for that, so updates
    // still reach the model but draw nothing.
    if (!CQxDockablePane::Create(caption, parent, wxSize(200, 200), kPaneId,
                                 wxTAB_TRAVERSAL | wxCLIP_CHILDREN, 0))
        return false;
    // Several roots: the toolkit's own root stays hidden. The toolkit takes no window ids above
    // 32767, so the tree has none of its own.
    m_pTree =
        new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_NONE);
    auto* images = new wxImageList(wxRendererNative::Get().GetCheckBoxSize(this).x,
                                   wxRendererNative::Get().GetCheckBoxSize(this).y, true, 2);
    // The order of the two calls gives the images their indices, 0 for unchecked and 1 for
    // checked, which must agree with kImageUnchecked and kImageChecked.
    images->Add(CheckBoxImage(this, false));
    images->Add(CheckBoxImage(this, true));
    // Assign, unlike Set, hands the list over to the tree, which deletes it.
    m_pTree->AssignStateImageList(images);
    // The hidden root; the roots of the model become its children.
    m_pTree->AddRoot(wxString());

    m_pToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxTB_NOICONS | wxTB_HORZ_LAYOUT);
    const wxString tip = wxString::FromUTF8(simstudiores::CommandTip(kCmdListMode));
    m_pToolBar->AddTool(kCmdListMode, tip, wxNullBitmap, tip, wxITEM_CHECK)
        ->SetLongHelp(wxString::FromUTF8(simstudiores::CommandStatusText(kCmdListMode)));
    m_pToolBar->Realize();
    SetToolBar(m_pToolBar);
    SetClients(m_pTree);

    m_pTree->Bind(wxEVT_LEFT_DOWN, &CToolPathWnd::OnTreeMouse, this);
    // The second of two quick clicks arrives as a double click. Without this binding it would not
    // toggle the check box.
    m_pTree->Bind(wxEVT_LEFT_DCLICK, &CToolPathWnd::OnTreeMouse, this);
    m_pTree->Bind(wxEVT_TREE_ITEM_EXPANDED, &CToolPathWnd::OnExpansion, this);
    m_pTree->Bind(wxEVT_TREE_ITEM_COLLAPSED, &CToolPathWnd::OnExpansion, this);
    m_pToolBar->Bind(wxEVT_TOOL, &CToolPathWnd::OnTool, this);
    m_pToolBar->Bind(wxEVT_UPDATE_UI, &CToolPathWnd::OnUpdateTool, this);
    // The pane has nothing to do with the keyboard focus itself and passes it to the tree.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_pTree->SetFocus(); });
    AdjustLayout();
    FillTree(-1);
    return true;
}

void CToolPathWnd::FillTree(long start) {
    m_model.FillTree(start);
    RebuildTree();
}

// The items stay the same here, so the checks are refreshed without a rebuild, which keeps the
// selection and the scroll position.
void CToolPathWnd::SyncPostureChecks(long view) {
    m_model.SyncPostureChecks(view);
    ShowChecks();
}

void CToolPathWnd::ApplyPostureToChecks(long view) {
    m_model.ApplyPostureToChecks(view);
    ShowChecks();
}

void CToolPathWnd::Refill() {
    m_model.Refill();
    RebuildTree();
}

void CToolPathWnd::Rebuild() {
    m_model.Rebuild();
    RebuildTree();
}

// Walks down from the hidden root, one level for each index that is not negative. The path {1, 0,
// 2} gives the second root, its first group and that group's third leaf; with a negative leaf the
// walk stops at the group. An index past the last child yields an invalid item, and the deeper
// levels are then skipped.
wxTreeItemId CToolPathWnd::ItemOf(const ToolPathRef& ref) const {
    if (!m_pTree || ref.root < 0) return {};
    const auto nth = [this](const wxTreeItemId& parent, int n) {
        wxTreeItemIdValue cookie;
        wxTreeItemId child = m_pTree->GetFirstChild(parent, cookie);
        // The cookie carries the position among the children, so one cookie has to serve the whole
        // walk.
        for (int i = 0; child.IsOk() && i < n; ++i)
            child = m_pTree->GetNextChild(parent, cookie);
        return child;
    };
    wxTreeItemId item = nth(m_pTree->GetRootItem(), ref.root);
    if (item.IsOk() && ref.group >= 0) item = nth(item, ref.group);
    if (item.IsOk() && ref.group >= 0 && ref.leaf >= 0) item = nth(item, ref.leaf);
    return item;
}

// The opposite of ItemOf. An invalid item and one without RefData, such as the hidden root, both
// give a default reference.
ToolPathRef CToolPathWnd::RefOf(const wxTreeItemId& item) const {
    if (!item.IsOk()) return {};
    const auto* data = dynamic_cast<const RefData*>(m_pTree->GetItemData(item));
    return data ? data->ref : ToolPathRef{};
}

void CToolPathWnd::RebuildTree() {
    if (!m_pTree) return;
    // Expand raises the same events as a click by the user. The flag makes OnExpansion ignore
    // them, so that building the tree never writes back to the model.
    m_bRebuilding = true;
    m_pTree->Freeze();
    // The root at the top of the tree stays there.
    long firstSet = -1;
    const wxTreeItemId first = m_pTree->GetFirstVisibleItem();
    if (first.IsOk() && m_pTree->GetItemParent(first) == m_pTree->GetRootItem()) {
        const ToolPathRef ref = RefOf(first);
        if (ref.root >= 0 && ref.root < static_cast<int>(m_model.Roots().size()))
            firstSet = m_model.Roots()[static_cast<std::size_t>(ref.root)].data;
    }
    const wxTreeItemId top = m_pTree->GetRootItem();
    m_pTree->DeleteChildren(top);
    const auto& roots = m_model.Roots();
    for (std::size_t r = 0; r < roots.size(); ++r) {
        const ToolPathItem& root = roots[r];
        const int ri = static_cast<int>(r);
        const wxTreeItemId rootItem =
            m_pTree->AppendItem(top, wxString(root.text), -1, -1, new RefData({ri}));
        for (std::size_t g = 0; g < root.children.size(); ++g) {
            const ToolPathItem& group = root.children[g];
            const int gi = static_cast<int>(g);
            const wxTreeItemId groupItem =
                m_pTree->AppendItem(rootItem, wxString(group.text), -1, -1, new RefData({ri, gi}));
            for (std::size_t l = 0; l < group.children.size(); ++l)
                m_pTree->AppendItem(groupItem, wxString(group.children[l].text), -1, -1,
                                    new RefData({ri, gi, static_cast<int>(l)}));
            // Expanded only after the leaves are in, because an item without children cannot be
            // expanded. The root below waits for its groups for the same reason.
            if (group.expanded) m_pTree->Expand(groupItem);
        }
        if (root.expanded) m_pTree->Expand(rootItem);
    }
    m_bRebuilding = false;
    // New items carry no state image yet; this call gives them their check boxes.
    ShowChecks();
    if (firstSet >= 0) {
        const int at = m_model.RootOfSet(firstSet);
        if (at >= 0) m_pTree->ScrollTo(ItemOf({at}));
    }
    m_pTree->Thaw();
}

// Brings the checks, the enabled state and the caption in line with the model. It expects the tree
// to have the same shape as the model, so after a change of the items RebuildTree has to run
// instead.
void CToolPathWnd::ShowChecks() {
    if (!m_pTree) return;
    const auto& roots = m_model.Roots();
    const auto state = [](bool checked) { return checked ? kImageChecked : kImageUnchecked; };
    for (std::size_t r = 0; r < roots.size(); ++r) {
        const int ri = static_cast<int>(r);
        m_pTree->SetItemState(ItemOf({ri}), state(roots[r].checked));
        for (std::size_t g = 0; g < roots[r].children.size(); ++g) {
            const int gi = static_cast<int>(g);
            const ToolPathItem& group = roots[r].children[g];
            const wxTreeItemId groupItem = ItemOf({ri, gi});
            m_pTree->SetItemState(groupItem, state(group.checked));
            wxTreeItemIdValue cookie;
            // The leaves are walked with one cookie rather than through ItemOf, which would count
            // from the first child again for each leaf.
            wxTreeItemId leaf = m_pTree->GetFirstChild(groupItem, cookie);
            for (std::size_t l = 0; l < group.children.size() && leaf.IsOk(); ++l) {
                m_pTree->SetItemState(leaf, state(group.children[l].checked));
                leaf = m_pTree->GetNextChild(groupItem, cookie);
            }
        }
    }
    m_pTree->Enable(m_model.TreeEnabled());
    const wxString caption(m_model.Caption());
    // Updating the manager lays out the panes of the frame again, so it is done only for a caption
    // that is new and not empty.
    if (caption != m_caption && !caption.empty()) {
        m_caption = caption;
        if (wxAuiManager* manager = wxAuiManager::GetManager(this)) {
            wxAuiPaneInfo& info = manager->GetPane(this);
            if (info.IsOk()) {
                info.Caption(caption);
                manager->Update();
            }
        }
    }
}

// The reference is negative for an item that stands for nothing in the model, and the click is
// then dropped. Afterwards all checks are shown again, so that others the model changed along with
// this one appear too.
void CToolPathWnd::OnCheckBoxClick(const wxTreeItemId& item) {
    const ToolPathRef ref = RefOf(item);
    if (ref.root < 0) return;
    m_model.ClickCheck(ref);
    m_pTree->SelectItem(item);
    ShowChecks();
}

void CToolPathWnd::OnTreeMouse(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId item = m_pTree->HitTest(event.GetPosition(), flags);
    if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEMSTATEICON) != 0) {
        // The event is not skipped here, so the tree's own handling of the click does not run;
        // this is why OnCheckBoxClick selects the item itself.
        OnCheckBoxClick(item);
        return;
    }
    event.Skip();
}

void CToolPathWnd::OnExpansion(wxTreeEvent& event) {
    // The state is read back from the tree, which lets one handler serve both expanding and
    // collapsing.
    if (!m_bRebuilding) m_model.SetExpanded(RefOf(event.GetItem()), m_pTree->IsExpanded(event.GetItem()));
    event.Skip();
}

void CToolPathWnd::OnTool(wxCommandEvent& event) {
    if (event.GetId() != kCmdListMode) {
        event.Skip();
        return;
    }
    m_model.ToggleListMode();
    // The other list mode can hold other items, so the tree is built anew rather than just its
    // checks.
    RebuildTree();
}

void CToolPathWnd::OnUpdateTool(wxUpdateUIEvent& event) {
    // The button's pressed look follows the model, not the button's own toggling, so it is right
    // even when the mode changes elsewhere.
    if (event.GetId() == kCmdListMode) event.Check(m_model.ListMode() == tool_path::kListUsed);
}
