// The component picker without the toolkit: a tree of the model's own components (no machine root,
// no attached set-spec components), one chosen component and, with multiple choice, ticked ones.
#pragma once

#include "simstudio/workui/VmTreeModel.h"

#include <cstdint>
#include <string>
#include <vector>

// The tree's check boxes.
class VmTreeChecks {
public:
    virtual ~VmTreeChecks() = default;
    virtual bool IsChecked(VmTreeItem item) const = 0;
    virtual void SetChecked(VmTreeItem item, bool on) = 0;
};

class VmCompSelectModel {
public:
    VmCompSelectModel(VmTreeModel& tree, VmTreeView& view, VmTreeChecks& checks)
        : m_tree(tree), m_view(view), m_checks(checks) {}

    // The picker's start: a negative initial id opens the whole model on its first component.
    void SetStart(long initialId, long rootId);
    // Fills the tree, ticks the ticked ids and selects the chosen one.
    void Open();
    // Whether OK is enabled while an item carrying `id` is selected.
    static bool OkEnabled(long id) { return id != 0; }
    // Takes the selection and, with multiple choice, the ticked items in tree order.
    void Ok();

    // Items in pre-order: an item, its children, then its next sibling.
    std::vector<VmTreeItem> PreOrder() const;

    long m_chosenId = 0;
    std::wstring m_chosenText;
    long m_rootId = 0;
    int m_multiple = 0;
    std::vector<std::int32_t> m_ticked;

private:
    VmTreeModel& m_tree;
    VmTreeView& m_view;
    VmTreeChecks& m_checks;
};
