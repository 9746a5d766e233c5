/*
 * Runs a component picker over a tree, a view and check boxes held by reference. SetStart and the
 * public fields set what Open shows: it fills the tree from m_rootId, ticks the ids in m_ticked
 * and selects m_chosenId. Ok then overwrites those same fields with the user's choice, so they
 * serve as both input and result.
 */
#include "simstudio/workui/VmCompSelectModel.h"

#include <algorithm>

void VmCompSelectModel::SetStart(long initialId, long rootId) {
    if (initialId < 0) {
        m_chosenId = 0;
        m_rootId = 0;
    } else {
        m_chosenId = initialId;
        m_rootId = rootId;
    }
}

// Uses a stack, not recursion. Siblings are pushed in reverse so that the first is popped first:
// tops A, B with children A1, A2 under A give A, A1, A2, B.
std::vector<VmTreeItem> VmCompSelectModel::PreOrder() const {
    std::vector<VmTreeItem> order;
    // A stack of the items still to visit, the next one last.
    std::vector<VmTreeItem> pending;
    std::vector<VmTreeItem> tops;
    for (VmTreeItem top = m_view.FirstChild(0); top != 0; top = m_view.NextSibling(top))
        tops.push_back(top);
    pending.assign(tops.rbegin(), tops.rend());
    while (!pending.empty()) {
        const VmTreeItem item = pending.back();
        pending.pop_back();
        order.push_back(item);
        std::vector<VmTreeItem> children;
        for (VmTreeItem child = m_view.FirstChild(item); child != 0; child = m_view.NextSibling(child))
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return order;
}

void VmCompSelectModel::Open() {
    m_tree.SetShowRoot(false);
    m_tree.SetShowStations(false);
    m_tree.FillTree(m_rootId);
    if (m_multiple != 0 && !m_ticked.empty())
        for (VmTreeItem item : PreOrder()) {
            const long id = m_view.ItemData(item);
            if (std::find(m_ticked.begin(), m_ticked.end(), id) != m_ticked.end())
                m_checks.SetChecked(item, true);
        }
    m_tree.SelectComponent(m_chosenId);
}

// With no caret the choice becomes id 0 and empty text. In single choice m_ticked stays untouched.
void VmCompSelectModel::Ok() {
    const VmTreeItem caret = m_view.Caret();
    m_chosenId = caret != 0 ? m_view.ItemData(caret) : 0;
    m_chosenText = caret != 0 ? m_view.ItemText(caret) : std::wstring();
    if (m_multiple == 0) return;
    m_ticked.clear();
    for (VmTreeItem item : PreOrder())
        if (m_checks.IsChecked(item)) m_ticked.push_back(static_cast<std::int32_t>(m_view.ItemData(item)));
}
