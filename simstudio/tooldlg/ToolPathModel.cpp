/*
 * Builds a check-box tree for up to twelve tool data sets and keeps its checks in step with the
 * kernel's hide lists. FillTree makes the items, which start out checked, so a fill has to be
 * followed by ApplyPostureToChecks or SyncPostureChecks before the tree shows what is hidden. A
 * click goes the other way: OnCheckClick settles the checks above and below the item, collects
 * unchecked items in m_hidden and posts them to the kernel. ReadPosture refills the same m_hidden
 * from the kernel, so its content is that of the latest click or read.
 */
#include "simstudio/tooldlg/ToolPathModel.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cwchar>
#include <utility>

using namespace tool_path;

namespace {

std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Bit numbers are unique only within a group: bit 0 appears in both the third and the fourth
// group, so the group index has to travel with the bit. The first entry of the fourth group has to
// stay the rapid item, because the click and posture code find it by position.
struct CategoryItem {
    std::uint32_t text;
    int bit;
};
// The fixed items of the four category groups and the bit number each stands for.
const std::vector<CategoryItem> kCategoryItems[kGroupCount] = {
    {},
    {},
    {{33071, 0}, {20693, 1}, {33073, 2}},
    {{kRapidItemText, 0}, {20689, 1}, {20679, 2}, {20692, 3}},
    {{20678, 4}, {20681, 5}},
    {{20680, 6}, {20682, 7}, {20683, 8}, {20698, 9}},
};

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// True for an empty list, so a group without items counts as checked and does not keep its root
// unchecked.
bool AllChecked(const std::vector<ToolPathItem>& items) {
    return std::all_of(items.begin(), items.end(), [](const ToolPathItem& i) { return i.checked; });
}

ToolPathItem MakeItem(std::wstring text, long data = 0) {
    ToolPathItem item;
    item.text = std::move(text);
    item.data = data;
    return item;
}

void CheckAll(ToolPathItem& item, bool checked) {
    item.checked = checked;
    for (ToolPathItem& child : item.children)
        CheckAll(child, checked);
}

} // namespace

CToolPathModel::CToolPathModel(ToolPathCalls& calls, ToolPathHost& host) : m_calls(calls), m_host(host) {
    for (int g = 0; g < kGroupCount; ++g)
        m_groupTexts[static_cast<std::size_t>(g)] = Text(kGroupText[g]);
}

// Walks down level by level and stops at the first negative index, so a ref with only root set
// gives the root itself. An index past the end gives null. The pointer leads into m_roots and is
// dead after the next FillTree.
ToolPathItem* CToolPathModel::Item(const ToolPathRef& ref) {
    if (ref.root < 0 || ref.root >= static_cast<int>(m_roots.size())) return nullptr;
    ToolPathItem* item = &m_roots[static_cast<std::size_t>(ref.root)];
    if (ref.group < 0) return item;
    if (ref.group >= static_cast<int>(item->children.size())) return nullptr;
    item = &item->children[static_cast<std::size_t>(ref.group)];
    if (ref.leaf < 0) return item;
    if (ref.leaf >= static_cast<int>(item->children.size())) return nullptr;
    return &item->children[static_cast<std::size_t>(ref.leaf)];
}

void CToolPathModel::SetExpanded(const ToolPathRef& ref, bool expanded) {
    if (ToolPathItem* item = Item(ref)) item->expanded = expanded;
}

int CToolPathModel::RootOfSet(long set) const {
    for (std::size_t i = 0; i < m_roots.size(); ++i)
        if (m_roots[i].data == set) return static_cast<int>(i);
    return -1;
}

// Takes the text up to the first space, or all of it when there is none: "12 Drill (long)" gives
// 12. Text that does not start with a number gives 0, as wcstol does.
long CToolPathModel::ToolItemNumber(const std::wstring& text) {
    const std::wstring head = text.substr(0, text.find(L' '));
    return std::wcstol(head.c_str(), nullptr, 10);
}

// One coordinate is shown under another text than the kernel's name for it. This undoes the swap
// that FillToolDataItems makes, so both have to use the same pair of strings or the lookup gets a
// name the kernel does not use.
long CToolPathModel::CoordItemIndex(const std::wstring& text) {
    const std::wstring name = text == Text(kCoordShownText) ? Text(kCoordNameText) : text;
    return m_calls.guiGetWorkCoordIndex(name);
}

void CToolPathModel::FillTree(long start) {
    if (start != -1 && (start < 0 || start >= kMaxSets)) return;
    // Expansion as it was: per root, and one record of the groups that the last root with groups
    // leaves.
    std::array<bool, kMaxSets> rootExpanded{};
    std::array<bool, kGroupCount> groupExpanded{};
    for (const ToolPathItem& root : m_roots) {
        if (root.data >= 0 && root.data < kMaxSets)
            rootExpanded[static_cast<std::size_t>(root.data)] = root.expanded;
        if (root.children.size() < kGroupCount) continue;
        for (int g = 0; g < kGroupCount; ++g)
            groupExpanded[static_cast<std::size_t>(g)] = root.children[static_cast<std::size_t>(g)].expanded;
    }
    long first = start, last = start;
    if (start == -1) {
        m_roots.clear();
        first = 0;
        // The cap keeps set numbers inside rootExpanded, which is indexed by them. A count of 3
        // gives sets 0 to 2, shown as TUD 1 to TUD 3; a count of 0 gives last = -1 and the loop
        // does not run.
        last = std::min<long>(m_calls.guiGetTUDCnt(), kMaxSets) - 1;
    } else if (const int at = RootOfSet(start); at >= 0) {
        m_roots.erase(m_roots.begin() + at);
    }
    for (long i = first; i <= last; ++i) {
        ToolPathItem root;
        root.text = L"TUD " + std::to_wstring(i + 1);
        root.data = i;
        FillToolDataItems(root, i);
        // After the last root of a lower set.
        const auto at =
            std::find_if(m_roots.begin(), m_roots.end(), [i](const ToolPathItem& r) { return r.data > i; });
        m_roots.insert(at, std::move(root));
    }
    // Leaving before the flag is set keeps the start-up layout, with just the first root open, for
    // the first fill that does produce roots.
    if (m_roots.empty()) return;
    if (!m_bFilledOnce) {
        m_bFilledOnce = true;
        for (ToolPathItem& root : m_roots) {
            root.expanded = false;
            for (ToolPathItem& group : root.children)
                group.expanded = false;
        }
        m_roots.front().expanded = true;
        return;
    }
    // The single group record is laid over every root, even those this call did not rebuild, so
    // after a refill the same groups stand open under all sets.
    for (ToolPathItem& root : m_roots) {
        root.expanded = rootExpanded[static_cast<std::size_t>(root.data)];
        for (std::size_t g = 0; g < root.children.size() && g < groupExpanded.size(); ++g)
            root.children[g].expanded = groupExpanded[g];
    }
}

void CToolPathModel::FillToolDataItems(ToolPathItem& root, long set) {
    root.children.clear();
    root.children.resize(kGroupCount);
    for (int g = 0; g < kGroupCount; ++g) {
        ToolPathItem& group = root.children[static_cast<std::size_t>(g)];
        group.text = m_groupTexts[static_cast<std::size_t>(g)];
        group.data = kGroupCategory[g];
    }
    const bool usedOnly = m_nListMode == kListUsed;

    ToolPathItem& tools = root.children[kTools];
    tools.children.push_back(MakeItem(Text(kNoToolText)));
    const std::set<long> usedTools = usedOnly ? m_calls.guiGetRunNCData(1) : std::set<long>();
    for (long r = m_calls.guiSetSortToolList(set, 0, 'T'); r == 1;
         r = m_calls.guiSetSortToolList(set, 1, 'T')) {
        tagGUIPackParams pack{};
        m_calls.guiGetCurToollistData(0x800000 | 0x200000F, &pack);
        const long number = PackIntSlot(pack, 1);
        // Named tools have no number to hide them by.
        if (pack.bFlag[3] != 'T' || number == -2) continue;
        if (usedOnly && usedTools.count(number) == 0) continue;
        // The number has to come first with a space after it, because ToolItemNumber reads it back
        // from this text. Tool items carry no number in data.
        std::wstring text = std::to_wstring(number) + L" " + m_host.KindName(PackIntSlot(pack, 2));
        const std::wstring comment = platform::GetUtf16(pack.szText[1]);
        if (!comment.empty()) text += L" (" + comment + L")";
        tools.children.push_back(MakeItem(text));
    }

    ToolPathItem& coords = root.children[kCoords];
    const std::wstring internalName = Text(kCoordNameText);
    const auto appendCoord = [&](long index) {
        std::wstring name = m_calls.guiGetWorkCoordName(index);
        if (name == internalName) name = Text(kCoordShownText);
        coords.children.push_back(MakeItem(name, index));
    };
    std::set<long> usedCoords = usedOnly ? m_calls.guiGetRunNCData(2) : std::set<long>();
    // Index 0 is taken without asking the kernel; a negative next index ends the walk. In used
    // mode each hit is erased, so the walk stops once the used set is empty: with {0, 3} it lists
    // 0, goes on to 3 and breaks at the following index.
    for (long index = 0; index >= 0; index = m_calls.guiGetNextCoord(0, index)) {
        if (!usedOnly) {
            appendCoord(index);
            continue;
        }
        if (usedCoords.empty()) break;
        if (usedCoords.erase(index) != 0) appendCoord(index);
    }
    if (usedOnly && coords.children.empty()) {
        // Before any run: the coordinate the run will start in. A kernel that has none selected
        // gives no index to list.
        const long initial = m_calls.guiGetInitialWorkCoord();
        if (initial >= 0) {
            appendCoord(initial);
            // Recorded under the same type 2 that the used coordinates are read from, so the run
            // record is told of the coordinate listed here.
            m_calls.guiSetRunNCData(2, initial);
        }
    }

    for (int g = kPlanes; g < kGroupCount; ++g)
        for (const CategoryItem& c : kCategoryItems[g])
            root.children[static_cast<std::size_t>(g)].children.push_back(MakeItem(Text(c.text), c.bit));
}

// Gives the value in the form used for posting, which for category items differs from the form
// read back. An item with bit number 5 is posted as 5, while ApplyPostureToChecks looks for 1 << 5
// = 32 in the list.
std::int32_t CToolPathModel::HideValue(int group, const ToolPathItem& item) {
    switch (group) {
    case kTools:
        return static_cast<std::int32_t>(ToolItemNumber(item.text));
    case kCoords:
        return static_cast<std::int32_t>(CoordItemIndex(item.text));
    // The kernel takes the category items by bit number and keeps them as bit masks.
    default:
        return static_cast<std::int32_t>(item.data);
    }
}

long CToolPathModel::Post(long mode, std::vector<std::int32_t> values, long category) {
    return m_calls.guiSetPostureValue(mode, std::move(values), category);
}

void CToolPathModel::SendRapidState(bool shown) {
    m_host.SendToMainWindow(kMsgCategoryShown, 2, shown ? 1 : 0);
}

void CToolPathModel::ClickCheck(const ToolPathRef& ref) {
    ToolPathItem* item = Item(ref);
    if (item == nullptr) return;
    item->checked = !item->checked;
    OnCheckClick(ref);
}

// Expects the item's check to hold its new state already; ClickCheck toggles first, and a caller
// whose control has toggled the item must not go through ClickCheck. All six lists are emptied
// first, so afterwards m_hidden holds just what this click collected, not the view's full state.
void CToolPathModel::OnCheckClick(const ToolPathRef& ref) {
    ToolPathItem* item = Item(ref);
    if (item == nullptr) return;
    for (auto& list : m_hidden)
        list.clear();
    m_selected = ref;
    ToolPathItem& root = m_roots[static_cast<std::size_t>(ref.root)];
    const bool hasGroups = root.children.size() == kGroupCount;

    if (ref.leaf >= 0) {
        ToolPathItem& group = root.children[static_cast<std::size_t>(ref.group)];
        auto& list = m_hidden[static_cast<std::size_t>(ref.group)];
        // The list is built from all unchecked siblings, not just the clicked item, so the kernel
        // gets the group's complete hidden set. With leaves 1 and 3 unchecked, both are posted
        // even if only 3 was clicked.
        for (const ToolPathItem& sibling : group.children)
            if (!sibling.checked) list.push_back(HideValue(ref.group, sibling));
        group.checked = AllChecked(group.children);
        root.checked = AllChecked(root.children);
        const long category = kGroupCategory[ref.group];
        // The parents are settled before this test, group first, as the root's check is computed
        // from the groups. Mode 1 therefore goes out only when nothing under the root is
        // unchecked, and the list is then empty.
        if (group.checked && root.checked)
            Post(1, list, category);
        else
            Post(0, list, category);
    } else if (ref.group >= 0) {
        ToolPathItem& group = *item;
        for (ToolPathItem& child : group.children)
            child.checked = group.checked;
        auto& list = m_hidden[static_cast<std::size_t>(ref.group)];
        if (!group.checked) {
            for (const ToolPathItem& child : group.children)
                list.push_back(HideValue(ref.group, child));
            root.checked = false;
        }
        if (ref.group == kMotion)
            for (std::size_t i = 0; i < group.children.size(); ++i)
                SendRapidState(group.checked);
        root.checked = AllChecked(root.children);
        const long mode = root.checked ? 1 : 0;
        Post(mode, list, kGroupCategory[ref.group]);
        Post(mode, {}, 127);
    } else {
        // Every descendant takes the root's state before the lists are built. Unchecking posts
        // each group's full list under its own category, while checking needs one post with an
        // empty list.
        CheckAll(root, root.checked);
        SendRapidState(root.checked);
        if (!root.checked && hasGroups) {
            for (int g = 0; g < kGroupCount; ++g) {
                auto& list = m_hidden[static_cast<std::size_t>(g)];
                for (const ToolPathItem& child : root.children[static_cast<std::size_t>(g)].children)
                    list.push_back(HideValue(g, child));
                Post(0, list, kGroupCategory[g]);
            }
        } else if (root.checked) {
            Post(1, {}, 127);
        }
    }
    // Covers a click on the rapid item itself; the group and root branches above send their own
    // message. The item pointer still holds, since no branch adds or removes children.
    if (ref.group == kMotion && ref.leaf == 0) SendRapidState(item->checked);
    m_host.RedrawAllViews();
}

// A nonzero result leaves empty lists and zero flags, whatever the call may have written. Callers
// then see nothing hidden, and SyncPostureChecks disables the tree because bit 0x40 is missing.
void CToolPathModel::ReadPosture() {
    for (auto& list : m_hidden)
        list.clear();
    m_nViewFlags = 0;
    m_nViewKind = 0;
    if (m_calls.guiGetPostureValue(m_hidden, m_nViewFlags, m_nViewKind) != 0) {
        // No active view: nothing to show choices of.
        for (auto& list : m_hidden)
            list.clear();
        m_nViewFlags = 0;
        m_nViewKind = 0;
    }
}

void CToolPathModel::SyncPostureChecks(long view) {
    ReadPosture();
    // This is the one place that can enable the tree again: it needs 0x40 set in the flags and
    // 0x20 clear in the kind. ApplyPostureToChecks only ever turns it off, so ToggleListMode
    // cannot enable a disabled tree.
    m_bTreeEnabled = (m_nViewKind & 0x20) == 0 && (m_nViewFlags & 0x40) != 0;
    if (!m_roots.empty() && m_roots.front().children.size() == kGroupCount) {
        ToolPathItem& root = m_roots.front();
        ToolPathItem& motion = root.children[kMotion];
        const bool rapid = (m_nViewFlags & 0x20) != 0;
        if (!motion.children.empty()) motion.children.front().checked = rapid;
        if (!rapid) {
            root.checked = false;
            motion.checked = false;
        } else if (AllChecked(motion.children)) {
            motion.checked = true;
            root.checked = AllChecked(root.children);
        }
    }
    ApplyPostureToChecks(view);
}

void CToolPathModel::ApplyPostureToChecks(long view) {
    // The view number only feeds the caption, counted from 1 there, so view 0 reads "View: 1". The
    // hide lists come from ReadPosture, which passes no view number.
    if (view != -1) m_nCurrentView = view;
    ReadPosture();
    if ((m_nViewKind & 0x20) != 0) m_bTreeEnabled = false;
    m_strCaption = Text(210) + L"  View:" + L" " + std::to_wstring(m_nCurrentView + 1);
    const bool nothingHidden =
        std::all_of(m_hidden.begin(), m_hidden.end(), [](const auto& l) { return l.empty(); });
    for (ToolPathItem& root : m_roots) {
        // All roots share this value because the hide lists belong to the view and not to a set.
        root.checked = nothingHidden;
        if (root.children.size() != kGroupCount) continue;
        for (int g = 0; g < kGroupCount; ++g) {
            ToolPathItem& group = root.children[static_cast<std::size_t>(g)];
            const auto& list = m_hidden[static_cast<std::size_t>(g)];
            if (g == kTools || g == kCoords) {
                // Taken from the list and not from the children: a hidden tool number that this
                // set does not have, or that used mode leaves out, still unchecks the group while
                // all its items stay checked.
                group.checked = list.empty();
                for (ToolPathItem& child : group.children)
                    child.checked = !Contains(list, HideValue(g, child));
                continue;
            }
            group.checked = true;
            for (ToolPathItem& child : group.children) {
                child.checked = !Contains(list, static_cast<std::int32_t>(1u << child.data));
                if (!child.checked) group.checked = false;
            }
        }
    }
}

void CToolPathModel::ToggleListMode() {
    m_nListMode = m_nListMode == kListAll ? kListUsed : kListAll;
    // The fill comes first because it replaces the items, and the new ones are all checked until
    // the hide lists are applied.
    FillTree(-1);
    ApplyPostureToChecks(-1);
}

void CToolPathModel::Refill() {
    FillTree(-1);
    SyncPostureChecks(-1);
}

void CToolPathModel::Rebuild() {
    // Both clears have to precede Refill, which reads the run record in used mode and the hide
    // lists for the checks; the other way round the tree would show the old state.
    m_calls.guiClearRunNCData();
    m_calls.guiClearPostureValue(-1);
    Refill();
}
