/*
 * Fills a tree by asking the kernel for children by index and recursing into each one, then sorts
 * every level once all items exist. The machine's entries set an image base that the components
 * below them inherit through a member, so it has to be set before descending. Each item carries
 * its component id as data, which is how selecting and adding get from an item back to the
 * kernel's component. Copying and sorting work on the tree alone and do not call the kernel.
 */
#include "simstudio/workui/VmTreeModel.h"

#include "simstudio/workui/VmModelCalls.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace {

// Image offsets within a group's images.
constexpr int kHasSetSpec = 1;
// Added to the group's base, so a tool item is 3 plain, 4 with set-specs and 5 attached; a work
// item is 6, 7 or 8.
constexpr int kAttached = 2;

// Image bases of the group entries by their kind.
int GroupImageBase(long kind) {
    if (kind == 1) return 6; // work
    if (kind == 0) return 3; // tool
    return 1;
}

// A new component takes its parent's image group at its plain image.
int PlainImageOf(int image) {
    // 4 and 7 are the tool and work images with kHasSetSpec added, which a new component does not
    // take over. 0 is the root item's image. The attached images 5 and 8 are kept.
    switch (image) {
    case 0:
        return 1;
    case 4:
        return 3;
    case 7:
        return 6;
    default:
        return image;
    }
}

} // namespace

bool VmTreeTextLess(const std::wstring& a, const std::wstring& b) {
    // Compares character by character in lower case, so "ARM" and "arm" rank as equal and "Arm"
    // comes before "Arm2".
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
    });
}

std::wstring VmTreeModel::NameOf(long id) {
    std::wstring name;
    // A failed lookup gives an empty text; the item is still created with its id.
    if (m_kernel.guiGetVmCompName(id, name) != 0) name.clear();
    return name;
}

void VmTreeModel::FillTree(long component) {
    VmTreeItem top = 0;
    if (component > 0) {
        std::wstring name;
        if (m_kernel.guiGetVmCompName(component, name) != 0) {
            m_view.AppendItem(0, kNoComponentText, 0, 0);
            return;
        }
        top = m_view.AppendItem(0, name, component, 0);
        m_imageBase = 0;
    } else {
        std::wstring name;
        if (m_kernel.guiGetVmMachineName(name) != 0) {
            m_view.AppendItem(0, kNoModelText, 0, 0);
            return;
        }
        // Without the root item, top stays 0 and the machine's entries become root items
        // themselves.
        if (m_showRoot) {
            top = m_view.AppendItem(0, name.empty() ? std::wstring(kRootText) : name, 0, 0);
            m_imageBase = 0;
        }
    }
    InsertChildren(top, component, false);
    SortAll();
}

void VmTreeModel::SortAll() {
    for (VmTreeItem root = m_view.FirstChild(0); root != 0; root = m_view.NextSibling(root))
        SortBranch(root);
    m_view.SortChildren(0);
}

void VmTreeModel::InsertChildren(VmTreeItem parent, long component, bool attached) {
    for (long i = 0;; ++i) {
        long child = 0;
        if (component > 0) {
            child = m_kernel.guiGetVmChildCompID(component, i);
            if (child <= 0) break;
        } else {
            long kind = -1;
            if (m_kernel.guiGetVmGroupEntryInfo(i, &child, &kind) != 0) break;
            // Kept in a member so that the recursive calls below this entry use the same base
            // until the next entry replaces it.
            m_imageBase = GroupImageBase(kind);
        }
        int image = m_imageBase;
        // Attached wins over having set-specs: such an item shows the attached image even if it
        // has set-specs of its own.
        if (attached)
            image += kAttached;
        else if (m_kernel.guiGetVmCompSetSpecCnt(child) > 0)
            image += kHasSetSpec;
        const VmTreeItem item = m_view.AppendItem(parent, NameOf(child), child, image);
        // A group entry without a component ends the machine's list; its id 0 would name the
        // machine itself, whose entries would then be listed beneath it without end.
        if (child <= 0) break;
        InsertChildren(item, child, attached);
    }
    if (m_showStations) {
        const long stations = m_kernel.guiGetVmCompSetSpecCnt(component);
        for (long s = 0; s < stations; ++s) {
            const long first = m_kernel.guiGetVmSpecChildCompID(component, s, 0);
            // Empty stations are skipped but keep their number: if only the first and third hold
            // components, the items read "Station 1" and "Station 3".
            if (first <= 0) continue;
            VmTreeItem station = parent;
            // A lone station gets no item of its own; its components go directly under the parent.
            if (stations >= 2) {
                wchar_t text[40];
                std::swprintf(text, 40, L"Station %ld", s + 1);
                station = m_view.AppendItem(parent, text, first, m_imageBase + kAttached);
            }
            for (long j = 0;; ++j) {
                const long id = m_kernel.guiGetVmSpecChildCompID(component, s, j);
                if (id <= 0) break;
                const VmTreeItem item = m_view.AppendItem(station, NameOf(id), id, m_imageBase + kAttached);
                InsertChildren(item, id, true);
            }
            m_view.Expand(station);
        }
    }
    m_view.Expand(parent);
}

void VmTreeModel::SelectComponent(long id) {
    VmTreeItem found = 0;
    // Depth first in display order; the last match wins.
    std::vector<VmTreeItem> pending;
    for (VmTreeItem root = m_view.FirstChild(0); root != 0; root = m_view.NextSibling(root)) {
        pending.push_back(root);
        while (!pending.empty()) {
            const VmTreeItem item = pending.back();
            pending.pop_back();
            // A station item carries the id of its first component and comes before it in this
            // order. Taking the last match therefore moves on from the station to a component
            // item.
            if (m_view.ItemData(item) == id) found = item;
            std::vector<VmTreeItem> children;
            for (VmTreeItem c = m_view.FirstChild(item); c != 0; c = m_view.NextSibling(c))
                children.push_back(c);
            // Pushed in reverse because the stack pops from its end: children A, B, C go in as C,
            // B, A, and A is visited first.
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }
    if (found == 0) found = m_view.FirstChild(0);
    if (found != 0) m_view.SelectCaret(found);
}

long VmTreeModel::AddComponent() {
    const VmTreeItem caret = m_view.Caret();
    const long parent = caret != 0 ? m_view.ItemData(caret) : 0;
    const long r = m_kernel.guiAddVmComp(parent);
    // Zero or a negative result means nothing was added, so the tree is left alone.
    if (r <= 0) return r;
    // The image and the selected image of an item are kept equal: the image stands for both.
    const int image = PlainImageOf(caret != 0 ? m_view.ItemImage(caret) : 0);
    m_view.AppendItem(caret, NameOf(r), r, image);
    // AppendItem puts the new item last, so the order has to be restored.
    SortAll();
    return r;
}

// newParent must lie outside the source's own subtree; otherwise the loop would reach the copy
// just inserted and go on copying without end.
VmTreeItem VmTreeModel::CopyBranch(VmTreeItem source, VmTreeItem newParent) {
    const VmTreeItem copy = m_view.InsertSorted(newParent, m_view.ItemText(source), m_view.ItemData(source),
                                                m_view.ItemImage(source), m_view.ItemSelectedImage(source));
    m_view.Expand(newParent);
    for (VmTreeItem child = m_view.FirstChild(source); child != 0; child = m_view.NextSibling(child))
        CopyBranch(child, copy);
    return copy;
}

void VmTreeModel::SortBranch(VmTreeItem item) {
    const VmTreeItem first = m_view.FirstChild(item);
    if (first == 0) return;
    // Only the levels below each child are reordered during this walk. This level is sorted after
    // it, so NextSibling follows a stable order.
    for (VmTreeItem child = first; child != 0; child = m_view.NextSibling(child))
        SortBranch(child);
    m_view.SortChildren(item);
}
