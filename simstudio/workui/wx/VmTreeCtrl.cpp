/*
 * Adapts the toolkit's tree control to the item interface that m_model works through. Items travel
 * as VmTreeItem handles, with 0 for none, and are converted to toolkit ids on each call. A hidden
 * root holds the top-level items and is reported as 0, so callers do not see it. Create must
 * succeed before the other tree methods are used, because it makes the window, the root and the
 * images.
 */
#include "simstudio/workui/wx/VmTreeCtrl.h"

#include "simstudio/uikit/wx/QxImageList.h"

#include <wx/artprov.h>

namespace {

// Carries the component id on a tree item. The tree owns the object and deletes it with the item.
class ComponentData : public wxTreeItemData {
public:
    explicit ComponentData(long id) : m_id(id) {}
    long Id() const { return m_id; }

private:
    long m_id;
};

// Both image sources must supply this many pictures, so the list of art names in Create has to
// keep nine entries.
constexpr int kImageCount = 9;
constexpr int kImageBitmap = 523;

} // namespace

CVmTreeCtrl::CVmTreeCtrl(VmModelCalls& kernel) : m_model(kernel, *this) {}

CVmTreeCtrl::~CVmTreeCtrl() = default;

bool CVmTreeCtrl::Create(wxWindow* parent, wxWindowID id, long style) {
    if (!wxTreeCtrl::Create(parent, id, wxDefaultPosition, wxDefaultSize, style | wxTR_HIDE_ROOT))
        return false;
    m_root = AddRoot(wxString());
    m_images = std::make_unique<CQxImageList>();
    if (!m_images->CreateFromResource(kImageBitmap, kImageCount, 0xFFFFFF)) {
        // Without the program's bitmap the groups take the toolkit's art: machine, plain, with
        // set-spec points, attached, in three groups.
        wxArrayString art;
        for (const char* name :
             {wxART_HARDDISK, wxART_NORMAL_FILE, wxART_FOLDER, wxART_EXECUTABLE_FILE, wxART_FOLDER_OPEN,
              wxART_TIP, wxART_NORMAL_FILE, wxART_FOLDER, wxART_GO_DOWN})
            art.Add(name);
        m_images->CreateFromBitmap(MakeArtStrip(art, 16), kImageCount, 0xFFFFFF);
    }
    // SetImageList does not take ownership, so m_images has to keep the list alive while the tree
    // uses it.
    SetImageList(m_images.get());
    return true;
}

long CVmTreeCtrl::ComponentOf(const wxTreeItemId& item) const {
    // The root is created without data and counts as no component, like an invalid item. The cast
    // relies on items being given ComponentData and no other data type.
    if (!item.IsOk() || item == m_root) return 0;
    const auto* data = static_cast<const ComponentData*>(GetItemData(item));
    return data != nullptr ? data->Id() : 0;
}

VmTreeItem CVmTreeCtrl::AppendItem(VmTreeItem parent, const std::wstring& text, long data, int image) {
    return FromId(
        wxTreeCtrl::AppendItem(Parent(parent), wxString(text), image, image, new ComponentData(data)));
}

VmTreeItem CVmTreeCtrl::InsertSorted(VmTreeItem parent, const std::wstring& text, long data, int image,
                                     int selectedImage) {
    const wxTreeItemId under = Parent(parent);
    // Before the first sibling whose text sorts after the new one.
    size_t position = 0;
    wxTreeItemIdValue cookie;
    // Equal texts do not stop the search, so a new item goes after its equals. If none sorts
    // later, position ends at the child count and the item is added last.
    for (wxTreeItemId c = GetFirstChild(under, cookie); c.IsOk(); c = GetNextChild(under, cookie), ++position)
        if (VmTreeTextLess(text, GetItemText(c).ToStdWstring())) break;
    return FromId(wxTreeCtrl::InsertItem(under, position, wxString(text), image, selectedImage,
                                         new ComponentData(data)));
}

void CVmTreeCtrl::DeleteItem(VmTreeItem item) {
    Delete(ToId(item));
}

void CVmTreeCtrl::DeleteAllItems() {
    // Removes only the children, so m_root stays valid for later inserts.
    DeleteChildren(m_root);
}

// Calls nest: off, off, on, on freezes at the first and thaws at the last. An extra "on" is
// ignored.
void CVmTreeCtrl::SetRedraw(bool on) {
    if (!on) {
        if (m_frozen++ == 0) Freeze();
    } else if (m_frozen > 0 && --m_frozen == 0) {
        Thaw();
    }
}

void CVmTreeCtrl::Expand(VmTreeItem item) {
    const wxTreeItemId id = Parent(item);
    // The toolkit does not allow a hidden root to be expanded.
    if (id != m_root && ItemHasChildren(id)) wxTreeCtrl::Expand(id);
}

void CVmTreeCtrl::SortChildren(VmTreeItem parent) {
    wxTreeCtrl::SortChildren(Parent(parent));
}

VmTreeItem CVmTreeCtrl::FirstChild(VmTreeItem parent) const {
    wxTreeItemIdValue cookie;
    const wxTreeItemId c = GetFirstChild(Parent(parent), cookie);
    return c.IsOk() ? FromId(c) : 0;
}

VmTreeItem CVmTreeCtrl::NextSibling(VmTreeItem item) const {
    const wxTreeItemId next = GetNextSibling(ToId(item));
    return next.IsOk() ? FromId(next) : 0;
}

VmTreeItem CVmTreeCtrl::ParentOf(VmTreeItem item) const {
    const wxTreeItemId parent = GetItemParent(ToId(item));
    return parent.IsOk() && parent != m_root ? FromId(parent) : 0;
}

long CVmTreeCtrl::ItemData(VmTreeItem item) const {
    return ComponentOf(ToId(item));
}

std::wstring CVmTreeCtrl::ItemText(VmTreeItem item) const {
    return GetItemText(ToId(item)).ToStdWstring();
}

int CVmTreeCtrl::ItemImage(VmTreeItem item) const {
    return GetItemImage(ToId(item), wxTreeItemIcon_Normal);
}

int CVmTreeCtrl::ItemSelectedImage(VmTreeItem item) const {
    return GetItemImage(ToId(item), wxTreeItemIcon_Selected);
}

VmTreeItem CVmTreeCtrl::Caret() const {
    // GetSelection works only without wxTR_MULTIPLE, so Create must not be given that style.
    const wxTreeItemId selected = GetSelection();
    return selected.IsOk() && selected != m_root ? FromId(selected) : 0;
}

void CVmTreeCtrl::SelectCaret(VmTreeItem item) {
    const wxTreeItemId id = ToId(item);
    SelectItem(id);
    EnsureVisible(id);
}

// Called by the toolkit's SortChildren. It uses the same comparison as InsertSorted, so both agree
// on order; 0 means neither text sorts before the other.
int CVmTreeCtrl::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) {
    const std::wstring x = GetItemText(a).ToStdWstring(), y = GetItemText(b).ToStdWstring();
    if (VmTreeTextLess(x, y)) return -1;
    return VmTreeTextLess(y, x) ? 1 : 0;
}
