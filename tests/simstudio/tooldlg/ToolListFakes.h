// A scripted kernel of tool lists and a tree control in memory, for the tool-list pane and dialog.
#pragma once

#include "simstudio/tooldlg/ToolListCalls.h"
#include "simstudio/tooldlg/ToolListTree.h"

#include <algorithm>
#include <cwchar>
#include <deque>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace toolfake {

// The text is cut to kPackTextChars - 1 units so that the terminator always fits, and whatever the
// slot held behind the terminator stays there. Each wchar_t is narrowed to one char16_t without
// making surrogate pairs.
inline void PutText(tagGUIPackParams& pack, int slot, const std::wstring& text) {
    char16_t* out = PackTextSlot(pack, slot);
    std::size_t i = 0;
    for (; i < text.size() && i + 1 < static_cast<std::size_t>(kPackTextChars); ++i)
        out[i] = static_cast<char16_t>(text[i]);
    out[i] = 0;
}

inline std::int32_t FloatBits(float f) {
    std::int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// One entry of a tool table ('T', 'D', 'H' or 'P').
struct Entry {
    char16_t letter = u'T';
    long number = 0;
    long type = 0;
    std::wstring comment;
    long colour = 0;
    bool mill = true;
    // Reaches a caller only when the type it asks about equals this entry's type; see the 0x10
    // read below.
    long variant = 0;
    double d = 0, h = 0;
    float px = 0, pz = 0, pr = 0;
    long pnumber = 0;
};
struct Holder {
    long id = 0;
    long kind = 100001;
    std::wstring name;
};

// Works through cursors: a sorted walk picks the current entry or holder, and the matching Get
// call then copies the requested fields of it into a pack. Mode 0 starts a walk, any other mode
// goes one step on. Tools and holders have separate cursors, so the two walks can be interleaved.
class FakeToolKernel : public ToolListCalls {
public:
    // Keyed by list number; walking an unknown list creates it empty. A walk keeps pointers into
    // these vectors, so fill a list before its walk starts: growing the vector may move the
    // entries and leave the walk dangling.
    std::map<long, std::vector<Entry>> entries;
    std::map<long, std::vector<Holder>> holders;
    long lists = 1;
    std::vector<std::string> log;
    // The entry the Get exports read; set by the walks (or by a test, as a dialog leaves it).
    const Entry* current = nullptr;
    const Holder* currentHolder = nullptr;
    // Outline buffers the shape reads got (their length in doubles, 0 for none).
    std::vector<long> shapeTypes;

    long guiGetTUDCnt() override { return lists; }
    // List and letter count only when a walk starts; later steps go on through the last selection,
    // whatever they pass. The result is 1 while there is a current entry and 0 for an empty
    // selection or past the end, where current becomes null.
    long guiSetSortToolList(long list, long mode, std::int16_t letter) override {
        if (mode == 0) {
            walk.clear();
            for (const Entry& e : entries[list])
                if (e.letter == static_cast<char16_t>(letter)) walk.push_back(&e);
            // Stable, so entries with equal numbers keep the order in which the test added them:
            // 5, 2, 5 is walked as 2, the first 5, the second 5.
            std::stable_sort(walk.begin(), walk.end(), [](const Entry* a, const Entry* b) { return a->number < b->number; });
            at = 0;
        } else {
            ++at;
        }
        current = at < walk.size() ? walk[at] : nullptr;
        return current ? 1 : 0;
    }
    // Same protocol as the tool walk, but ordered by id and without a letter filter.
    long guiSetSortHolderList(long list, long mode) override {
        if (mode == 0) {
            hwalk.clear();
            for (const Holder& h : holders[list])
                hwalk.push_back(&h);
            std::stable_sort(hwalk.begin(), hwalk.end(), [](const Holder* a, const Holder* b) { return a->id < b->id; });
            hat = 0;
        } else {
            ++hat;
        }
        currentHolder = hat < hwalk.size() ? hwalk[hat] : nullptr;
        return currentHolder ? 1 : 0;
    }
    // Each flag bit selects one field, and fields that were not asked for keep their old pack
    // content. Without a current entry or a pack it returns -1 and writes nothing.
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double* points) override {
        if (current == nullptr || pack == nullptr) return -1;
        const Entry& e = *current;
        if (flags & 0x1) PackIntSlot(*pack, 1) = static_cast<std::int32_t>(e.number);
        if (flags & 0x2) PackIntSlot(*pack, 2) = static_cast<std::int32_t>(e.type);
        if (flags & 0x4) PutText(*pack, 1, e.comment);
        if (flags & 0x8) PackIntSlot(*pack, 3) = static_cast<std::int32_t>(e.colour);
        // The pack is input as well as output here: the caller must fill int slot 4 before the
        // call. The type is logged even when it does not match the entry, so a test can check
        // every question asked.
        if (flags & 0x10) {
            // The shape read answers for the type the caller put into int slot 4.
            shapeTypes.push_back(PackIntSlot(*pack, 4));
            // On a mismatch slot 6 is left as it was, so a caller that did not clear it beforehand
            // reads its own old value.
            if (PackIntSlot(*pack, 4) == e.type) PackIntSlot(*pack, 6) = static_cast<std::int32_t>(e.variant);
            // Records what the caller's buffer held on entry; the fake never writes an outline. A
            // buffer that is passed needs at least one double.
            if (points != nullptr) outlineSeen.push_back(points[0]);
        }
        if (flags & 0x100000) pack->dValue[37] = e.d;
        if (flags & 0x200000) pack->dValue[38] = e.h;
        // The number is stored as an integer, while the three values beside it are float bits and
        // must be turned back with a bit copy, not a cast.
        if (flags & 0x400000) {
            pack->lValue[27] = static_cast<std::int32_t>(e.pnumber);
            pack->lValue[49] = FloatBits(e.px);
            pack->lValue[50] = FloatBits(e.pz);
            pack->lValue[51] = FloatBits(e.pr);
        }
        if (flags & 0x800000) pack->bFlag[3] = static_cast<std::int16_t>(e.letter);
        if (flags & 0x2000000) pack->bFlag[4] = e.mill ? 1 : 0;
        return 0;
    }
    // The name goes to text slot 0, whereas the tool read above puts its comment into text slot 1.
    // Other flag bits are ignored.
    long guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack, double*) override {
        if (currentHolder == nullptr || pack == nullptr) return -1;
        if (flags & 0x1) PackIntSlot(*pack, 1) = static_cast<std::int32_t>(currentHolder->id);
        if (flags & 0x2) PackIntSlot(*pack, 2) = static_cast<std::int32_t>(currentHolder->kind);
        if (flags & 0x8) PutText(*pack, 0, currentHolder->name);
        return 0;
    }
    std::vector<double> outlineSeen;

private:
    std::vector<const Entry*> walk;
    std::size_t at = 0;
    std::vector<const Holder*> hwalk;
    std::size_t hat = 0;
};

// A tree control in memory: items keep their order, expanded state and the scroll position.
class FakeTree : public ToolTreeView {
public:
    // The address of a node serves as its ToolTreeItem handle. Each parent owns its children
    // through unique_ptr, so a handle stays valid while siblings come and go and dies with its
    // node or with an ancestor.
    struct Node {
        std::wstring text;
        int picture = -1;
        std::uint32_t data = 0;
        bool expanded = false;
        Node* parent = nullptr;
        std::list<std::unique_ptr<Node>> children;
    };
    // Holds the top-level nodes and is not an item itself: Parent answers null instead of handing
    // it out.
    Node root;
    Node* top = nullptr;
    Node* selected = nullptr;
    int locks = 0;
    // Starts true and drops to false for good at the first insert made without an update lock. It
    // also stays true when nothing was inserted at all, so a test should check the nodes too.
    bool lockedWhileInserting = true;

    // A null position means the very front, a known one the place right behind it, and one that is
    // not a top-level node the end. With roots A and B, inserting X after A gives A, X, B.
    ToolTreeItem InsertRoot(ToolTreeItem after, const std::wstring& text, int picture, std::uint32_t data) override {
        auto it = root.children.begin();
        if (after != nullptr) {
            it = std::find_if(root.children.begin(), root.children.end(), [&](auto& n) { return n.get() == after; });
            if (it != root.children.end()) ++it;
        }
        return Make(root, it, text, picture, data);
    }
    ToolTreeItem AppendChild(ToolTreeItem parent, const std::wstring& text, int picture, std::uint32_t data) override {
        Node& p = *static_cast<Node*>(parent);
        return Make(p, p.children.end(), text, picture, data);
    }
    // Scroll position and selection are tested before the removal, because Contains climbs through
    // the parent pointers of nodes that the removal frees. Both are also dropped when they lie
    // deeper inside the deleted subtree.
    void DeleteItem(ToolTreeItem item) override {
        Node* n = static_cast<Node*>(item);
        if (Contains(n, top)) top = nullptr;
        if (Contains(n, selected)) selected = nullptr;
        n->parent->children.remove_if([&](auto& c) { return c.get() == n; });
    }
    ToolTreeItem Parent(ToolTreeItem item) const override {
        Node* p = static_cast<Node*>(item)->parent;
        return p == &root ? nullptr : p;
    }
    ToolTreeItem FirstChild(ToolTreeItem item) const override {
        Node* n = static_cast<Node*>(item);
        return n->children.empty() ? nullptr : n->children.front().get();
    }
    // Searches the parent's list for the node and steps once; the step is valid because every item
    // was put into that list by Make.
    ToolTreeItem NextSibling(ToolTreeItem item) const override {
        Node* n = static_cast<Node*>(item);
        auto& siblings = n->parent->children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == n; });
        ++it;
        return it == siblings.end() ? nullptr : it->get();
    }
    std::uint32_t Data(ToolTreeItem item) const override { return static_cast<Node*>(item)->data; }
    std::wstring Text(ToolTreeItem item) const override { return static_cast<Node*>(item)->text; }
    void SetItem(ToolTreeItem item, const std::wstring& text, int picture) override {
        static_cast<Node*>(item)->text = text;
        static_cast<Node*>(item)->picture = picture;
    }
    bool IsExpanded(ToolTreeItem item) const override { return static_cast<Node*>(item)->expanded; }
    void SetExpanded(ToolTreeItem item, bool expanded) override { static_cast<Node*>(item)->expanded = expanded; }
    // Until something was scrolled to, or after the top node was deleted, the first root stands
    // in; an empty tree gives null.
    ToolTreeItem FirstVisible() const override {
        if (top) return top;
        return root.children.empty() ? nullptr : root.children.front().get();
    }
    void ScrollToTop(ToolTreeItem item) override { top = static_cast<Node*>(item); }
    ToolTreeItem Selected() const override { return selected; }
    // A counter, so nested locks balance out and a test can expect 0 at the end.
    void LockUpdates(bool locked) override { locks += locked ? 1 : -1; }

    // The texts of the top-level nodes, and of one node's children.
    std::vector<std::wstring> RootTexts() const {
        std::vector<std::wstring> out;
        for (auto& n : root.children)
            out.push_back(n->text);
        return out;
    }
    static std::vector<std::wstring> ChildTexts(ToolTreeItem item) {
        std::vector<std::wstring> out;
        for (auto& n : static_cast<Node*>(item)->children)
            out.push_back(n->text);
        return out;
    }
    // The index is clamped to the child count so that the iterator stops at the end: with two
    // children, index 5 becomes 2 and the result is null.
    static Node* Child(ToolTreeItem item, std::size_t index) {
        auto& c = static_cast<Node*>(item)->children;
        auto it = c.begin();
        std::advance(it, static_cast<long>(std::min(index, c.size())));
        return it == c.end() ? nullptr : it->get();
    }

private:
    Node* Make(Node& parent, std::list<std::unique_ptr<Node>>::iterator at, const std::wstring& text, int picture,
               std::uint32_t data) {
        if (locks <= 0) lockedWhileInserting = false;
        auto n = std::make_unique<Node>();
        n->text = text;
        n->picture = picture;
        n->data = data;
        n->parent = &parent;
        // Taken before the move below, which leaves the unique_ptr empty.
        Node* raw = n.get();
        parent.children.insert(at, std::move(n));
        return raw;
    }
    // Climbs from the target to the root, so a node counts as containing itself; a null target is
    // contained nowhere.
    static bool Contains(const Node* n, const Node* target) {
        if (target == nullptr) return false;
        for (const Node* t = target; t != nullptr; t = t->parent)
            if (t == n) return true;
        return false;
    }
};

// Items of a view as the kernel builds them.
inline tagToolViewItem Item(std::uint32_t kind, long number, int icon = 0) {
    // Value initialisation leaves next null; the chain is made later by Link.
    tagToolViewItem it{};
    it.flags = kind;
    it.number = static_cast<std::int32_t>(number);
    it.icon = icon;
    return it;
}

// The kernel's views of the tool lists: the items of each list, linked anew whenever a view is
// (re)built, deleted entries gone, numbers exchanged.
class ViewKernel : public toolfake::FakeToolKernel {
public:
    // The items are chained by address, and appending to a deque leaves the existing elements
    // where they are. A vector could move them and break the links.
    std::map<long, std::deque<tagToolViewItem>> items;
    // A list has a view exactly while it has an entry here. Link creates the entry and
    // guiTool_FreeView removes those of all lists.
    std::map<long, tagToolView> views;
    std::map<long, std::wstring> paths;
    long loadResult = 0, saveResult = 0;
    std::map<long, long> holderCheck;

    // Rebuilds the whole chain from the current items. Hidden items stay in the chain and in total
    // and are left out of shown only: three items with one hidden give total 3 and shown 2.
    tagToolView* Link(long list) {
        auto& v = items[list];
        tagToolView& view = views[list];
        view.total = static_cast<std::int32_t>(v.size());
        view.shown = 0;
        view.first = v.empty() ? nullptr : &v.front();
        for (std::size_t i = 0; i < v.size(); ++i) {
            v[i].next = i + 1 < v.size() ? &v[i + 1] : nullptr;
            if (v[i].flags & kToolViewShown) ++view.shown;
        }
        return &view;
    }
    tagToolView* guiTool_CreateView(long list) override {
        log.push_back("create " + std::to_string(list));
        // A new view keeps only the top byte and bit 16 of the old flags and then shows
        // everything: 0x01020003 is first reduced to 0x01000000.
        for (auto& it : items[list])
            it.flags = (it.flags & 0xFF010000u) | kToolViewShown;
        return Link(list);
    }
    tagToolView* guiTool_GetView(long list) override { return views.count(list) ? Link(list) : nullptr; }
    void guiTool_FreeView() override {
        log.push_back("free");
        views.clear();
    }
    // An item is shown when it shares at least one bit with the mask. The relink is limited to
    // existing views, since Link would otherwise create one.
    void guiTool_SetViewShowMode(long list, std::uint32_t mask) override {
        for (auto& it : items[list])
            it.flags = (it.flags & mask) ? (it.flags | kToolViewShown) : (it.flags & ~kToolViewShown);
        if (views.count(list)) Link(list);
    }
    // Can only set the mark; other bits are ignored and a mark is not taken back here.
    void guiTool_SetFlags(tagToolViewItem* item, std::uint32_t flags) override {
        if (flags & kToolViewMarked) item->flags |= kToolViewMarked;
    }
    // Erasing shifts the remaining elements, so pointers from an earlier view no longer hold.
    // Fetch the view again through guiTool_GetView, which relinks.
    void guiTool_Delete(long list) override {
        log.push_back("delete " + std::to_string(list));
        auto& v = items[list];
        std::erase_if(v, [](const tagToolViewItem& it) { return (it.flags & kToolViewMarked) != 0; });
    }
    void guiTool_Switch(long list, long a, long b) override {
        log.push_back("switch " + std::to_string(a) + " " + std::to_string(b));
        // Both directions are decided in one expression per item, so a changed number is not
        // changed back: switching 3 and 7 turns 3 into 7 and 7 into 3. Items without one of the
        // two kind bits keep their number.
        for (auto& it : items[list])
            if (it.flags & 0x03000000u) it.number = it.number == a ? b : it.number == b ? a : it.number;
    }
    // Returns the scripted result and leaves items alone. The path is remembered only for a
    // successful replace, so appending a file keeps the name of the list. The log narrows the path
    // character by character, which suits ASCII paths.
    long guiLoadTolFile(long list, const wchar_t* path, std::int16_t view, bool append) override {
        log.push_back("load " + std::to_string(list) + " " + std::string(path, path + std::wcslen(path)) + " " +
                      std::to_string(view) + (append ? " add" : " replace"));
        if (!append && loadResult >= 0) paths[list] = path;
        return loadResult;
    }
    long guiSaveTolFile(long list, const wchar_t* path) override {
        log.push_back("save " + std::to_string(list) + " " + std::string(path, path + std::wcslen(path)));
        return saveResult;
    }
    // Answers only the request 3 in int slot 0, with the list number in slot 1. The loop runs up
    // to and including size() to write the terminator as well.
    long guiGetPathName(tagGUIPackParams* pack) override {
        if (PackIntSlot(*pack, 0) != 3) return -1;
        const auto it = paths.find(PackIntSlot(*pack, 1));
        if (it == paths.end()) return -1;
        for (std::size_t i = 0; i <= it->second.size(); ++i)
            pack->szPath[0][i] = i < it->second.size() ? static_cast<char16_t>(it->second[i]) : 0;
        return 0;
    }
    long guiCheckDefaultHolder(long list) override {
        log.push_back("default holder " + std::to_string(list));
        return 0;
    }
    void guiSortToollist(long list) override { log.push_back("sort " + std::to_string(list)); }
    double rotY = 0;
    double guiGetToolSettingCoordRotY(long) override { return rotY; }
    void guiSetMinToolDia() override { log.push_back("min dia"); }
    // A list without a scripted answer gives 0.
    long guiTool_CheckAllExistHolder(long list) override { return holderCheck[list]; }
    void guiTermToolLib() override { log.push_back("term lib"); }
};

} // namespace toolfake
