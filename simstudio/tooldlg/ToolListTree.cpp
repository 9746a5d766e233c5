/*
 * Shows the kernel's tool lists as a tree, with one root per list and its tools, holders and D, H
 * and P offsets as children. A child stores only its kind bits; its number is parsed back from its
 * text and its list is taken from its parent's data, so text layout and nesting are part of the
 * data model. Filling walks the kernel's sorted lists with a cursor, and each read returns the
 * entry the cursor stands on. Opening an entry's dialog remembers the tree item, and the later
 * change notification uses it to rewrite that row.
 */
#include "simstudio/tooldlg/ToolListTree.h"

#include "simstudio/tooldlg/ToolKindTables.h"
#include "simstudio/tooldlg/ToolListOpen.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kListIndexMask = 0xFFFF;
constexpr long kNamedTool = -2;
// Outline buffers of the user-defined kinds, whose shape read writes their points.
constexpr long kMillUserOutline = 90012, kTurnUserOutline = 80011;
// Sizes are given in bytes and divided into doubles: 129 for the milling outline, 135 for the
// turning one.
constexpr std::size_t kMillOutlineDoubles = 1032 / sizeof(double);
constexpr std::size_t kTurnOutlineDoubles = 1080 / sizeof(double);

std::unique_ptr<tagGUIPackParams> ClearedPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    return pack;
}

// A list root holds its index in the low 16 bits and no kind bit, so the top byte alone tells an
// entry from a root.
bool IsEntry(std::uint32_t data) {
    return (data & tool_item::kAllKinds) != 0;
}

// The number must come first with a space behind it, because EntryNumberOfText recovers it from
// there. Number 5, label Drill and name A1 give "5 Drill (A1)"; an empty name drops the brackets.
std::wstring EntryText(long number, const std::wstring& label, const std::wstring& name) {
    return name.empty() ? ToolFormat(L"%ld %ls", number, label.c_str())
                        : ToolFormat(L"%ld %ls (%ls)", number, label.c_str(), name.c_str());
}

} // namespace

CToolListTree::CToolListTree(ToolListCalls& kernel, ToolTreeView& tree, ToolListPaneHost& host)
    : m_kernel(kernel), m_tree(tree), m_host(host) {}

ToolTreeItem CToolListTree::ListNode(int list) const {
    return list >= 0 && list < kToolListSlots ? m_listNodes[static_cast<std::size_t>(list)] : nullptr;
}

// Expects a pack that already holds the number, type, colour and the milling flag of the kernel's
// current entry, and completes it with a second read of that same entry. The cursor must therefore
// not move between the caller's read and this call.
CToolListTree::Shown CToolListTree::FormatToolItem(tagGUIPackParams& pack) {
    const long number = PackIntSlot(pack, 1);
    const long type = PackIntSlot(pack, 2);
    PackIntSlot(pack, 4) = static_cast<std::int32_t>(type);
    std::vector<double> outline;
    // Only the two user-defined kinds get a buffer; for every other type the vector stays empty
    // and the kernel receives null.
    if (type == kMillUserOutline) outline.assign(kMillOutlineDoubles, 0.0);
    if (type == kTurnUserOutline) outline.assign(kTurnOutlineDoubles, 0.0);
    m_kernel.guiGetCurToollistData(0x10, &pack, outline.empty() ? nullptr : outline.data());

    std::wstring label;
    const auto code = static_cast<std::uint32_t>(type);
    // Milling kinds are looked up first and turning kinds only if that fails. A type found in
    // neither table leaves the label empty, but the entry is still listed with its number.
    if (const MillKindInfo* mill = FindMillKind(code)) label = ToolText(mill->nameString);
    else if (const BiteKindInfo* bite = FindBiteKind(code); bite != nullptr && bite->nameString != 0)
        label = ToolText(bite->nameString);

    Shown shown;
    shown.text = EntryText(number, label, ToolPackText(pack, 1));
    const int colour = PackIntSlot(pack, 3);
    // The picture grid's row is the tool's colour and its column the kind. Turning kinds start
    // after the kMillKindRows milling columns and are shifted further by slot 6; a colour or
    // column outside the grid yields -1.
    if (pack.bFlag[4] != 0) {
        const int row = MillKindRow(code);
        if (row >= 0) shown.picture = ToolPictureIndex(colour, row);
    } else {
        const int row = BiteKindRow(code);
        if (row >= 0) shown.picture = ToolPictureIndex(colour, kMillKindRows + row + PackIntSlot(pack, 6));
    }
    return shown;
}

CToolListTree::Shown CToolListTree::FormatHolderItem(const tagGUIPackParams& pack) const {
    const auto kind = static_cast<std::uint32_t>(PackIntSlot(pack, 2));
    const HolderKindInfo* info = FindHolderKind(kind);
    Shown shown;
    // A holder's name comes from text slot 0, unlike a tool's, which is in slot 1. An unknown kind
    // gives an empty label.
    shown.text = EntryText(PackIntSlot(pack, 1), info ? ToolText(info->nameString) : std::wstring(), ToolPackText(pack, 0));
    const int row = HolderKindRow(kind);
    if (row >= 0) shown.picture = ToolPictureIndex(kHolderPictureRow, row);
    return shown;
}

// The value's place depends on the kind: D and H are doubles in dValue 37 and 38, while the three
// P values are single-precision bit patterns in integer slots 49 to 51. Any kind bit other than D
// or H is treated as P.
CToolListTree::Shown CToolListTree::FormatOffsetItem(std::uint32_t kindBit, const tagGUIPackParams& pack) const {
    const int decimals = m_host.NumberDecimals();
    const long number = PackIntSlot(pack, 1);
    Shown shown;
    if (kindBit == tool_item::kOffsetD) {
        shown.text = EntryText(number, ToolText(20090), ToolLengthText(pack.dValue[37], decimals));
        shown.picture = ToolPictureIndex(kOffsetPictureRow, 0);
    } else if (kindBit == tool_item::kOffsetH) {
        shown.text = EntryText(number, ToolText(20091), ToolLengthText(pack.dValue[38], decimals));
        shown.picture = ToolPictureIndex(kOffsetPictureRow, 1);
    } else {
        const std::wstring values =
            ToolFormat(L"X:%ls, Z:%ls, R:%ls, [%ld]", ToolLengthText(ToolSlotFloat(pack.lValue[49]), decimals).c_str(),
                       ToolLengthText(ToolSlotFloat(pack.lValue[50]), decimals).c_str(),
                       ToolLengthText(ToolSlotFloat(pack.lValue[51]), decimals).c_str(),
                       static_cast<long>(pack.lValue[27]));
        shown.text = EntryText(number, ToolText(20198), values);
        shown.picture = ToolPictureIndex(kOffsetPictureRow, 2);
    }
    return shown;
}

void CToolListTree::FillChildren(int list, ToolTreeItem node) {
    const auto pack = ClearedPack();
    // Argument 0 places the cursor on the first entry and 1 moves it on; any answer but 1 ends the
    // walk. A continue in the body still runs the advancing call, so a skipped entry cannot stall
    // the loop.
    for (long more = m_kernel.guiSetSortToolList(list, 0, u'T'); more == 1;
         more = m_kernel.guiSetSortToolList(list, 1, u'T')) {
        // The pack is reused, so it is cleared to keep one entry's values from showing up in the
        // next.
        std::memset(pack.get(), 0, sizeof *pack);
        // A first, smaller read checks that the entry really is a tool before its data is fetched.
        if (m_kernel.guiGetCurToollistData(0x800000, pack.get(), nullptr) < 0 || pack->bFlag[3] != u'T') continue;
        if (m_kernel.guiGetCurToollistData(0x200000F, pack.get(), nullptr) < 0) continue;
        // Tools numbered -2 get no row in the tree.
        if (PackIntSlot(*pack, 1) == kNamedTool) continue;
        const std::uint32_t data = pack->bFlag[4] != 0 ? tool_item::kMill : tool_item::kTurn;
        const Shown shown = FormatToolItem(*pack);
        m_tree.AppendChild(node, shown.text, shown.picture, data);
    }
    for (long more = m_kernel.guiSetSortHolderList(list, 0); more == 1; more = m_kernel.guiSetSortHolderList(list, 1)) {
        std::memset(pack.get(), 0, sizeof *pack);
        if (m_kernel.guiGetCurHolderlistData(11, pack.get(), nullptr) < 0) continue;
        const Shown shown = FormatHolderItem(*pack);
        m_tree.AppendChild(node, shown.text, shown.picture, tool_item::kHolder);
    }
    struct OffsetGroup {
        char16_t letter;
        unsigned long mask;
        std::uint32_t kind;
    };
    // Each group pairs the letter that selects the kernel's walk with the read mask for that
    // offset and the kind bit stored in the item. OnEntryChanged repeats these masks, so a change
    // here has to be made there too.
    for (const OffsetGroup& group : {OffsetGroup{u'D', 0x900001, tool_item::kOffsetD},
                                     OffsetGroup{u'H', 0xA00001, tool_item::kOffsetH},
                                     OffsetGroup{u'P', 0xC00001, tool_item::kOffsetP}}) {
        const auto letter = static_cast<std::int16_t>(group.letter);
        for (long more = m_kernel.guiSetSortToolList(list, 0, letter); more == 1;
             more = m_kernel.guiSetSortToolList(list, 1, letter)) {
            std::memset(pack.get(), 0, sizeof *pack);
            if (m_kernel.guiGetCurToollistData(group.mask, pack.get(), nullptr) < 0) continue;
            const Shown shown = FormatOffsetItem(group.kind, *pack);
            m_tree.AppendChild(node, shown.text, shown.picture, group.kind);
        }
    }
}

// Rebuilds one list, or all of them for -1, while keeping the view in place. The scroll position
// and open lists are recorded first, because deleting the nodes destroys the items they are read
// from. Any other index outside the slots deletes and inserts nothing.
void CToolListTree::FillTree(int list) {
    m_tree.LockUpdates(true);
    // Where the user was: the first visible item, and which lists were open.
    int topList = -1;
    std::uint32_t topKind = 0;
    long topNumber = 0;
    if (ToolTreeItem top = m_tree.FirstVisible()) {
        const std::uint32_t data = m_tree.Data(top);
        if (IsEntry(data)) {
            if (ToolTreeItem parent = m_tree.Parent(top)) {
                topList = static_cast<int>(m_tree.Data(parent) & kListIndexMask);
                topKind = data & tool_item::kAllKinds;
                // Kind and number are kept instead of the item handle, which does not survive the
                // rebuild. If the top item is a list root, the number stays 0 and the root itself
                // is the scroll target.
                topNumber = EntryNumberOfText(m_tree.Text(top));
            }
        } else {
            topList = static_cast<int>(data & kListIndexMask);
        }
    }
    std::array<bool, kToolListSlots> expanded{};
    for (int i = 0; i < kToolListSlots; ++i)
        expanded[static_cast<std::size_t>(i)] = m_listNodes[static_cast<std::size_t>(i)] != nullptr &&
                                                m_tree.IsExpanded(m_listNodes[static_cast<std::size_t>(i)]);

    int first = list, last = list;
    if (list == -1) {
        first = 0;
        last = static_cast<int>(m_kernel.guiGetTUDCnt()) - 1;
        // The node array has 12 slots, so a kernel with more lists shows only the first 12.
        if (last >= kToolListSlots) last = kToolListSlots - 1;
        for (ToolTreeItem& node : m_listNodes) {
            if (node != nullptr) m_tree.DeleteItem(node);
            node = nullptr;
        }
    } else if (list >= 0 && list < kToolListSlots) {
        ToolTreeItem& node = m_listNodes[static_cast<std::size_t>(list)];
        if (node != nullptr) m_tree.DeleteItem(node);
        node = nullptr;
        // Only lists the kernel has get a node again.
        if (list >= m_kernel.guiGetTUDCnt()) last = list - 1;
    } else {
        // Leaves an empty range, so the insertion loop below does not run.
        last = first - 1;
    }
    if (m_editedItem != nullptr) {
        // The edited item may have gone with its node; a later notification must not touch it.
        bool alive = false;
        // Runs after the deletion and before the refill, so the remembered item is compared only
        // with children that survived. It is compared as a handle and never passed to the tree.
        for (ToolTreeItem node : m_listNodes)
            for (ToolTreeItem child = node ? m_tree.FirstChild(node) : nullptr; child; child = m_tree.NextSibling(child))
                alive = alive || child == m_editedItem;
        if (!alive) m_editedItem = nullptr;
    }

    for (int i = first; i <= last; ++i) {
        // Finds the nearest lower list that has a node, so the root returns to its place in index
        // order. With roots 0 and 3 present, list 2 goes after root 0; with no lower root, null is
        // passed.
        ToolTreeItem after = nullptr;
        for (int lower = i - 1; lower >= 0 && after == nullptr; --lower)
            after = m_listNodes[static_cast<std::size_t>(lower)];
        ToolTreeItem node = m_tree.InsertRoot(after, ToolListName(i), ToolPictureIndex(kListPictureRow, i),
                                              static_cast<std::uint32_t>(i));
        m_listNodes[static_cast<std::size_t>(i)] = node;
        FillChildren(i, node);
    }
    // Done after filling, when the roots have their children again. A list that had no node before
    // ends up collapsed.
    for (int i = 0; i < kToolListSlots; ++i)
        if (ToolTreeItem node = m_listNodes[static_cast<std::size_t>(i)])
            m_tree.SetExpanded(node, expanded[static_cast<std::size_t>(i)]);

    if (ToolTreeItem node = ListNode(topList)) {
        ToolTreeItem target = node;
        // The root remains the target if the entry that was on top no longer exists.
        if (topNumber > 0) {
            for (ToolTreeItem child = m_tree.FirstChild(node); child != nullptr; child = m_tree.NextSibling(child)) {
                // Numbers are unique only together with the kind: tool 5 and D offset 5 can stand
                // under the same root.
                if ((m_tree.Data(child) & tool_item::kAllKinds) == topKind &&
                    EntryNumberOfText(m_tree.Text(child)) == topNumber) {
                    target = child;
                    break;
                }
            }
        }
        m_tree.ScrollToTop(target);
    }
    m_tree.LockUpdates(false);
}

// Works for a root and for an entry, whose list is its parent's index. Null, or an entry without a
// parent, gives -1.
int CToolListTree::ListOfItem(ToolTreeItem item) const {
    if (item == nullptr) return -1;
    const std::uint32_t data = m_tree.Data(item);
    if (!IsEntry(data)) return static_cast<int>(data & kListIndexMask);
    ToolTreeItem parent = m_tree.Parent(item);
    return parent ? static_cast<int>(m_tree.Data(parent) & kListIndexMask) : -1;
}

void CToolListTree::OpenItemDialog(ToolTreeItem item, void* window) {
    if (item == nullptr) return;
    const std::uint32_t data = m_tree.Data(item);
    if (!IsEntry(data)) {
        // A list root has no dialog, and forgetting the earlier item keeps a late notification
        // from rewriting that row.
        m_editedItem = nullptr;
        return;
    }
    ToolDialogRequest request;
    if (data & tool_item::kMill) request.kind = ToolDialogKind::kMill;
    else if (data & tool_item::kTurn) request.kind = ToolDialogKind::kTurn;
    else if (data & tool_item::kHolder) request.kind = ToolDialogKind::kHolder;
    else if (data & tool_item::kOffsetD) request.kind = ToolDialogKind::kOffsetD;
    else if (data & tool_item::kOffsetH) request.kind = ToolDialogKind::kOffsetH;
    else if (data & tool_item::kOffsetP) request.kind = ToolDialogKind::kOffsetP;
    else request.kind = ToolDialogKind::kAttachment;
    request.list = ListOfItem(item);
    request.number = EntryNumberOfText(m_tree.Text(item));
    request.mode = 0;
    request.parent = window;
    request.notify = window;
    // Set before the dialog opens, so a change reported while it is open already finds its row.
    m_editedItem = item;
    OpenToolDialog(request);
}

void CToolListTree::OnEntryChanged(std::uint32_t kindBit) {
    ToolTreeItem item = m_editedItem;
    // The item is used up by the first notification, even if the read below fails. Further ones do
    // nothing until OpenItemDialog sets an item again.
    m_editedItem = nullptr;
    if (item == nullptr) return;
    const auto pack = ClearedPack();
    Shown shown;
    if (kindBit & tool_item::kTools) {
        // Reads whichever entry the kernel has current, so that must be the edited one when the
        // notification arrives. The mask combines the two reads FillChildren makes, which supplies
        // the milling flag as well as the data.
        if (m_kernel.guiGetCurToollistData(0x280001F, pack.get(), nullptr) < 0) return;
        shown = FormatToolItem(*pack);
    } else if (kindBit & tool_item::kHolder) {
        if (m_kernel.guiGetCurHolderlistData(11, pack.get(), nullptr) < 0) return;
        shown = FormatHolderItem(*pack);
    } else if (kindBit & (tool_item::kOffsetD | tool_item::kOffsetH | tool_item::kOffsetP)) {
        const std::uint32_t kind = (kindBit & tool_item::kOffsetD)   ? tool_item::kOffsetD
                                   : (kindBit & tool_item::kOffsetH) ? tool_item::kOffsetH
                                                                     : tool_item::kOffsetP;
        const unsigned long mask = kind == tool_item::kOffsetD ? 0x900001 : kind == tool_item::kOffsetH ? 0xA00001 : 0xC00001;
        if (m_kernel.guiGetCurToollistData(mask, pack.get(), nullptr) < 0) return;
        shown = FormatOffsetItem(kind, *pack);
    } else {
        return;
    }
    // Only text and picture are replaced. A changed number reaches later commands through the new
    // text, but the item keeps its position until the list is refilled.
    m_tree.SetItem(item, shown.text, shown.picture);
}

// Only the high 16 bits of both words count: 0x00010000 blocks the commands, 0x00000001 does not.
bool CToolListTree::NoJobRuns() const {
    return (m_host.RunningJobWord() & 0xFFFF0000u) == 0 && (m_host.InteractionModeWord() & 0xFFFF0000u) == 0 &&
           !m_host.BatchRunning();
}

bool CToolListTree::CommandEnabled(int command) const {
    switch (command) {
    // Mounting also needs m_mountAllowed to be exactly 1; the other commands depend on the job
    // state alone.
    case tool_pane::kCmdMount: return NoJobRuns() && m_mountAllowed == 1;
    case tool_pane::kCmdToolSetting:
    case tool_pane::kCmdOpenEntry: return NoJobRuns();
    default: return false;
    }
}

void CToolListTree::RunCommand(int command, void* window) {
    // Tests the lowest bit of the job word, a bit that NoJobRuns ignores.
    if ((m_host.RunningJobWord() & 0x1u) != 0) return;
    switch (command) {
    case tool_pane::kCmdMount: {
        ToolTreeItem item = m_tree.Selected();
        if (item == nullptr) return;
        const std::uint32_t data = m_tree.Data(item);
        const auto list = static_cast<std::uintptr_t>(ListOfItem(item));
        const auto number = static_cast<std::intptr_t>(EntryNumberOfText(m_tree.Text(item)));
        // The kind picks the message, and list index and entry number travel as its two
        // parameters. Holders, offsets and list roots match neither test, so nothing is sent for
        // them.
        if (data & tool_item::kTools) m_host.SendToMainWindow(tool_pane::kMsgMountTool, list, number);
        else if (data & tool_item::kAttachments) m_host.SendToMainWindow(tool_pane::kMsgMountAttachment, list, number);
        return;
    }
    case tool_pane::kCmdToolSetting: m_host.PostCommandToMainWindow(tool_pane::kCmdToolSetting); return;
    case tool_pane::kCmdOpenEntry: OpenItemDialog(m_tree.Selected(), window); return;
    default: return;
    }
}

ToolPaneMenu CToolListTree::ContextMenuFor(ToolTreeItem item) const {
    if (item == nullptr) return ToolPaneMenu::kNone;
    const std::uint32_t data = m_tree.Data(item);
    if (!IsEntry(data)) return ToolPaneMenu::kNone;
    // Only milling and turning tools get the menu with the mount command; list roots and empty
    // space have no menu.
    return (data & tool_item::kTools) ? ToolPaneMenu::kEntry : ToolPaneMenu::kEntryNoMount;
}
