// The machine-model component tree control: a tree control whose items carry component ids, filled
// by VmTreeModel. Include only from files built with the toolkit.
#pragma once

#include "simstudio/workui/VmTreeModel.h"

#include <wx/treectrl.h>

#include <memory>

class CQxImageList;
class VmModelCalls;

class CVmTreeCtrl : public wxTreeCtrl, public VmTreeView {
public:
    explicit CVmTreeCtrl(VmModelCalls& kernel);
    ~CVmTreeCtrl() override;

    // Creates the window with its image list (bitmap 523, nine images).
    bool Create(wxWindow* parent, wxWindowID id, long style);

    void FillTree(long component) { m_model.FillTree(component); }
    void SelectComponent(long id) { m_model.SelectComponent(id); }
    long AddComponent() { return m_model.AddComponent(); }
    VmTreeItem CopyBranch(VmTreeItem source, VmTreeItem newParent) {
        return m_model.CopyBranch(source, newParent);
    }
    void SortBranch(VmTreeItem item) { m_model.SortBranch(item); }
    VmTreeModel& Model() { return m_model; }

    // The component id of an item of the toolkit's tree, 0 for none.
    long ComponentOf(const wxTreeItemId& item) const;
    static wxTreeItemId ToId(VmTreeItem item) { return wxTreeItemId(reinterpret_cast<void*>(item)); }
    static VmTreeItem FromId(const wxTreeItemId& id) { return reinterpret_cast<VmTreeItem>(id.GetID()); }

    // VmTreeView
    VmTreeItem AppendItem(VmTreeItem parent, const std::wstring& text, long data, int image) override;
    VmTreeItem InsertSorted(VmTreeItem parent, const std::wstring& text, long data, int image,
                            int selectedImage) override;
    void DeleteItem(VmTreeItem item) override;
    void DeleteAllItems() override;
    void SetRedraw(bool on) override;
    void Expand(VmTreeItem item) override;
    void SortChildren(VmTreeItem parent) override;
    VmTreeItem FirstChild(VmTreeItem parent) const override;
    VmTreeItem NextSibling(VmTreeItem item) const override;
    VmTreeItem ParentOf(VmTreeItem item) const override;
    long ItemData(VmTreeItem item) const override;
    std::wstring ItemText(VmTreeItem item) const override;
    int ItemImage(VmTreeItem item) const override;
    int ItemSelectedImage(VmTreeItem item) const override;
    VmTreeItem Caret() const override;
    void SelectCaret(VmTreeItem item) override;

protected:
    int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override;

private:
    // The hidden root stands for the top level.
    wxTreeItemId Parent(VmTreeItem item) const { return item == 0 ? m_root : ToId(item); }

    VmTreeModel m_model;
    std::unique_ptr<CQxImageList> m_images;
    wxTreeItemId m_root;
    int m_frozen = 0;
};
