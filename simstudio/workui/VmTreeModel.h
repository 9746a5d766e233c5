// The machine-model component tree without the toolkit: how the tree is filled from the kernel's
// model, how a component's item is found, added and copied. The tree control itself is reached
// through VmTreeView, so that a fake tree runs the same logic in tests.
#pragma once

#include <cstdint>
#include <string>

class VmModelCalls;

// A tree item; 0 is none (and, as a parent, the top level).
using VmTreeItem = std::uintptr_t;

class VmTreeView {
public:
    virtual ~VmTreeView() = default;
    // Appends an item after the parent's last child (parent 0: a root item); image and selected
    // image both `image`.
    virtual VmTreeItem AppendItem(VmTreeItem parent, const std::wstring& text, long data, int image) = 0;
    // Inserts a copy in sorted position among the parent's children.
    virtual VmTreeItem InsertSorted(VmTreeItem parent, const std::wstring& text, long data, int image,
                                    int selectedImage) = 0;
    virtual void DeleteItem(VmTreeItem item) = 0;
    virtual void DeleteAllItems() = 0;
    // Drawing off while the tree is refilled.
    virtual void SetRedraw(bool /*on*/) {}
    virtual void Expand(VmTreeItem item) = 0;
    // Sorts the parent's children (0: the root items) by VmTreeTextLess.
    virtual void SortChildren(VmTreeItem parent) = 0;
    // The first child (0: the first root item) and the next sibling; 0 past the end.
    virtual VmTreeItem FirstChild(VmTreeItem parent) const = 0;
    virtual VmTreeItem NextSibling(VmTreeItem item) const = 0;
    // The parent, 0 for a root item.
    virtual VmTreeItem ParentOf(VmTreeItem item) const = 0;
    virtual long ItemData(VmTreeItem item) const = 0;
    virtual std::wstring ItemText(VmTreeItem item) const = 0;
    virtual int ItemImage(VmTreeItem item) const = 0;
    virtual int ItemSelectedImage(VmTreeItem item) const = 0;
    // The caret (selected) item, 0 when none.
    virtual VmTreeItem Caret() const = 0;
    // Selects the item as the caret and scrolls it into view; the owner hears of the change.
    virtual void SelectCaret(VmTreeItem item) = 0;
};

// The tree control's plain sort: case-insensitive text order.
bool VmTreeTextLess(const std::wstring& a, const std::wstring& b);

class VmTreeModel {
public:
    VmTreeModel(VmModelCalls& kernel, VmTreeView& view) : m_kernel(kernel), m_view(view) {}

    // Appends the whole model (0) or the subtree of one component (> 0).
    void FillTree(long component);
    // Selects the last item in display order that carries the id, else the first root item.
    void SelectComponent(long id);
    // A new child of the caret item's component: the kernel's result (the new id or its error).
    long AddComponent();
    // Copies an item with its subtree under another item; the copy.
    VmTreeItem CopyBranch(VmTreeItem source, VmTreeItem newParent);
    // Sorts the children of the item (0: the root items) and of all its descendants.
    void SortBranch(VmTreeItem item);

    // The owner sets these before filling when it wants other than the defaults.
    void SetShowRoot(bool on) { m_showRoot = on; }
    void SetShowStations(bool on) { m_showStations = on; }
    bool ShowRoot() const { return m_showRoot; }
    bool ShowStations() const { return m_showStations; }

    // The texts of the message items.
    static constexpr const wchar_t* kNoModelText = L"Unload VirtualMachine";
    static constexpr const wchar_t* kNoComponentText = L"No Component";
    static constexpr const wchar_t* kRootText = L"RootComponent";

private:
    void SortAll();
    void InsertChildren(VmTreeItem parent, long component, bool attached);
    std::wstring NameOf(long id);

    VmModelCalls& m_kernel;
    VmTreeView& m_view;
    int m_imageBase = 0;
    bool m_showRoot = true;
    bool m_showStations = true;
};
