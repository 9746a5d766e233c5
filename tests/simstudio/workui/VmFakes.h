// A machine model the kernel would hold, answered through the pane's kernel calls, and a tree that
// keeps its items as a plain structure.
#pragma once

#include "simstudio/workui/VmModelCalls.h"
#include "simstudio/workui/VmTreeModel.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vmfake {

// These fakes replace the kernel and the tree control, so that the work panes' logic can be tested
// without either. FakeVmKernel keeps components in a map, linked through parent, children and
// station lists, with group entries naming the top-level ones; its calls read or change that state
// and log many of the requests. FakeTree keeps items and ordered child lists under numeric
// handles, where 0 means no item or the root level. Tests set the fields directly, run the code
// under test, and compare the logs or the dumped tree. Narrow turns wide text into the plain
// strings used in those dumps.
inline std::string Narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

struct Comp {
    std::wstring name;
    // Zero means a top-level component, which has no parent to list it.
    long parent = 0;
    std::vector<long> children;
    // stations[s] = the components attached at station s
    std::vector<std::vector<long>> stations;
    // Makes the name query fail for this one component while its links stay intact.
    bool nameFails = false;
};

class FakeVmKernel : public VmModelCalls {
public:
    bool loaded = true;
    std::wstring machineName = L"Mill";
    std::map<long, Comp> comps;
    // The mounting-group entries of the machine: component and kind.
    std::vector<std::pair<long, long>> groups;
    long current = 0;
    // New components are numbered from 50, below the 1000 at which guiIsSpecComp starts to answer
    // 1.
    long nextId = 50;
    long addResult = 0; // non-zero: guiAddVmComp fails with it
    long deleteResult = 0;
    std::vector<std::string> calls;
    std::map<std::string, long> result; // failures by call name

    // A call name without an entry succeeds with 0, so a test lists only the calls it wants to
    // fail.
    long R(const std::string& name) const {
        auto it = result.find(name);
        return it == result.end() ? 0 : it->second;
    }
    void Add(long id, const std::wstring& name, long parent) {
        comps[id].name = name;
        comps[id].parent = parent;
        // The parent gets the child at the end of its list, so the order of Add calls is the order
        // of siblings. Parent 0 links nothing, and the caller adds a group entry if the component
        // is to be found.
        if (parent > 0) comps[parent].children.push_back(id);
    }

    long guiGetVmMachineName(std::wstring& name) override {
        if (!loaded) return -22001;
        name = machineName;
        return 0;
    }
    long guiGetVmCompName(long id, std::wstring& name) override {
        auto it = comps.find(id);
        if (!loaded || it == comps.end() || it->second.nameFails) return -22003;
        name = it->second.name;
        return 0;
    }
    long guiGetVmChildCompID(long id, long index) override {
        auto it = comps.find(id);
        // Past the last child the answer is 0, which lets a caller count the index up until it
        // meets 0.
        if (it == comps.end() || index >= static_cast<long>(it->second.children.size())) return 0;
        return it->second.children[index];
    }
    long guiGetVmSpecChildCompID(long id, long s, long j) override {
        auto it = comps.find(id);
        if (it == comps.end() || s >= static_cast<long>(it->second.stations.size())) return 0;
        const auto& station = it->second.stations[s];
        // Stations may hold different numbers of components; 0 marks the end of this one, and the
        // number of stations comes from guiGetVmCompSetSpecCnt.
        return j < static_cast<long>(station.size()) ? station[j] : 0;
    }
    long guiGetVmCompSetSpecCnt(long id) override {
        auto it = comps.find(id);
        return it == comps.end() ? 0 : static_cast<long>(it->second.stations.size());
    }
    long guiGetVmGroupEntryInfo(long n, long* id, long* kind) override {
        // Here the end of the list is an error code, not 0, because the component comes back
        // through a pointer.
        if (!loaded || n >= static_cast<long>(groups.size())) return -22010;
        // Either pointer may be null when the caller wants only the other value.
        if (id) *id = groups[n].first;
        if (kind) *kind = groups[n].second;
        return 0;
    }
    long guiAddVmComp(long parent) override {
        calls.push_back("add " + std::to_string(parent));
        // The request is logged before the failure, and a failed add uses up no id.
        if (addResult != 0) return addResult;
        const long id = nextId++;
        Add(id, L"Component " + std::to_wstring(id), parent);
        return id;
    }
    long guiDeleteVmComp(long id) override {
        calls.push_back("delete " + std::to_string(id));
        if (deleteResult != 0) return deleteResult;
        auto it = comps.find(id);
        if (it == comps.end()) return -22003;
        // The children move up to the parent.
        const long parent = it->second.parent;
        // Deleting Head (4) from Column (3) > Head > Spindle (5) appends 5 to Column's children.
        // Deleting Column instead makes Head a top-level component with a group entry of kind -1.
        // The component's own record is still needed for this loop, so it is erased last.
        for (long c : it->second.children) {
            comps[c].parent = parent;
            if (parent > 0)
                comps[parent].children.push_back(c);
            else
                groups.push_back({c, -1});
        }
        if (parent > 0) {
            auto& siblings = comps[parent].children;
            // The component must also leave its parent's list, or a walk over the children would
            // still return the deleted id.
            siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
        }
        groups.erase(std::remove_if(groups.begin(), groups.end(), [id](auto& g) { return g.first == id; }),
                     groups.end());
        comps.erase(it);
        return 0;
    }
    long guiIsSpecComp(long id) override { return loaded ? (id >= 1000 ? 1 : 0) : -1; }
    long guiSetCurVmCompID(long id) override {
        // The attempt is logged even when no machine is loaded, in which case current keeps its
        // old value.
        calls.push_back("current " + std::to_string(id));
        if (!loaded) return -1;
        current = id;
        return 0;
    }
    long guiGetCurVmCompID() override { return current; }
    long guiSetHiLightVmComp() override {
        calls.push_back("highlight");
        return loaded ? 0 : -1;
    }

    // Properties: a record per component, the machine's pack values.
    std::map<long, tagGUIVmCompProperty> records;
    std::wstring vmName = L"Mill";
    double margin = 0.5;
    int16_t renderOption = 1;
    int32_t transparency = 30;
    std::vector<std::pair<long, std::wstring>> setVm;                    // kind, text
    std::vector<std::pair<long, std::pair<long, std::wstring>>> setComp; // id, kind, text
    std::vector<std::pair<long, tagGUIPackParams>> shapes;               // id, pack
    std::vector<std::pair<long, long>> messages;
    qxpos movedPosition{7, 8, 9};
    int positionQueries = 0;

    long guiGetVmCompProperty(tagGUIVmCompProperty* p) override {
        calls.push_back("property " + std::to_string(current));
        if (long r = R("property")) return r;
        // Properties come from records, not from comps, and always for the current component, so a
        // test needs both a record and a matching current id.
        auto it = records.find(current);
        if (it == records.end()) return -22003;
        *p = it->second;
        return 0;
    }
    long guiGetVmCompMchPos(tagGUIVmCompProperty* p) override {
        // The query is counted before the null check, so a call with no record to fill is counted
        // too.
        ++positionQueries;
        if (p == nullptr) return -1;
        if (long r = R("position")) return r;
        p->machinePosition = movedPosition;
        return 0;
    }
    long guiGetVmProperty(tagGUIPackParams* pack) override {
        calls.push_back("vm property");
        if (!loaded) return -22001;
        // The terminator is not written and at most 255 characters are copied, so the text ends
        // properly only in a cleared pack.
        for (std::size_t i = 0; i < vmName.size() && i < 255; ++i)
            pack->szText[0][i] = static_cast<char16_t>(vmName[i]);
        pack->dValue[0] = margin;
        pack->bFlag[1] = renderOption;
        pack->lValue[8] = transparency;
        return 0;
    }
    long guiSetVmProperty(const wchar_t* text, long kind) override {
        setVm.push_back({kind, text});
        return R("set vm");
    }
    long guiSetVmCompProperty(long id, const wchar_t* text, long kind) override {
        setComp.push_back({id, {kind, text}});
        return R("set comp");
    }
    long guiSetVmCompShape(long id, const tagGUIPackParams* pack) override {
        shapes.push_back({id, *pack});
        // A failure can be tied to one value of lValue[8], as in "shape 30"; without such an entry
        // the general "shape" result applies. The pack is recorded in both cases.
        if (long r = R("shape " + std::to_string(pack->lValue[8]))) return r;
        return R("shape");
    }
    void guiSetMessageID(long code, long value) override { messages.push_back({code, value}); }

    // Axes.
    VmAxisList axes;
    long axisListResult = 0;
    std::vector<std::pair<long, long>> jogs;
    std::vector<long> renders;
    long guiVmJogMove(long axis, long direction) override {
        jogs.push_back({axis, direction});
        return 0;
    }
    long guiGetMoveAxisList(VmAxisList& list) override {
        if (axisListResult != 0) return axisListResult;
        list = axes;
        return 0;
    }
    std::wstring MoveDirName(long code) override { return L"dir" + std::to_wstring(code); }
    void guiSetVmOptionRender(long mode) override { renders.push_back(mode); }

    // The check: the summary it gives, its messages, and what a new check finds.
    long initResult = 0;
    std::wstring checkName = L"Mill";
    int32_t checkAxes = 3, checkComps = 5, checkCollision = 2;
    std::vector<tagGUIVmErrCheckMess> errors;
    std::vector<tagGUIVmErrCheckMess> foundByCheck;
    long checkResult = 0; // negative: the check fails
    int clears = 0;
    static tagGUIVmErrCheckMess Message(const wchar_t* text, const wchar_t* detail, int32_t level) {
        tagGUIVmErrCheckMess m{};
        std::wcsncpy(m.text, text, 255);
        std::wcsncpy(m.detail, detail, 255);
        m.level = level;
        return m;
    }
    long guiInitVmErrCheck(tagGUIPackParams* pack) override {
        if (initResult != 0) return initResult;
        // As in guiGetVmProperty, the terminator has to come from a cleared pack.
        for (std::size_t i = 0; i < checkName.size(); ++i)
            pack->szText[0][i] = static_cast<char16_t>(checkName[i]);
        PackIntSlot(*pack, 0) = checkAxes;
        PackIntSlot(*pack, 1) = checkComps;
        PackIntSlot(*pack, 2) = checkCollision;
        return 0;
    }
    long guiClearVmErrList() override {
        // The counter tells a list that was cleared from one that was empty all along.
        ++clears;
        errors.clear();
        return 0;
    }
    long guiVmErrCheck() override {
        // A failed check keeps the messages already there; otherwise the new ones replace them and
        // their number is returned.
        if (checkResult < 0) return checkResult;
        errors = foundByCheck;
        return static_cast<long>(errors.size());
    }
    long guiGetVmErrListCount(long kind) override {
        long n = 0;
        for (const auto& e : errors)
            n += (kind == 1 || kind == 2) ? (e.level == kind) : 1;
        return n;
    }
    const tagGUIVmErrCheckMess* guiGetVmErrList(long n) override {
        // The pointer leads into errors itself, so it holds only until the list is cleared,
        // refilled or changed by a test.
        return n >= 0 && n < static_cast<long>(errors.size()) ? &errors[n] : nullptr;
    }
};

// A tree control as a plain structure; items are numbered from 1 in creation order.
class FakeTree : public VmTreeView {
public:
    struct Item {
        std::wstring text;
        long data = 0;
        int image = 0, selectedImage = 0;
        VmTreeItem parent = 0;
        bool expanded = false;
        bool alive = true;
    };
    std::map<VmTreeItem, Item> items;
    std::map<VmTreeItem, std::vector<VmTreeItem>> children; // 0: the root items
    VmTreeItem caret = 0;
    int selectionChanges = 0;
    // Numbers start at 1 and are not reused after a deletion, so an old handle cannot come to mean
    // a new item.
    VmTreeItem next = 1;

    VmTreeItem AppendItem(VmTreeItem parent, const std::wstring& text, long data, int image) override {
        const VmTreeItem id = next++;
        // The one image serves for both the normal and the selected state; InsertSorted takes them
        // separately.
        items[id] = Item{text, data, image, image, parent};
        children[parent].push_back(id);
        return id;
    }
    VmTreeItem InsertSorted(VmTreeItem parent, const std::wstring& text, long data, int image,
                            int selectedImage) override {
        const VmTreeItem id = next++;
        items[id] = Item{text, data, image, selectedImage, parent};
        auto& list = children[parent];
        // The new item goes before the first sibling that sorts after it, so an equal text lands
        // behind those already there. This yields a sorted list only if the siblings were in that
        // order before.
        auto at = std::find_if(list.begin(), list.end(),
                               [&](VmTreeItem o) { return VmTreeTextLess(text, items[o].text); });
        list.insert(at, id);
        return id;
    }
    void DeleteItem(VmTreeItem item) override {
        // The loop runs over a copy because each recursive call removes its item from this same
        // list.
        for (VmTreeItem c : std::vector<VmTreeItem>(children[item]))
            DeleteItem(c);
        children.erase(item);
        auto& siblings = children[items[item].parent];
        siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
        items.erase(item);
        // Deleting the selected item clears the caret without calling onSelect or counting a
        // selection change.
        if (caret == item) caret = 0;
    }
    VmTreeItem ParentOf(VmTreeItem item) const override { return items.at(item).parent; }
    void DeleteAllItems() override {
        items.clear();
        children.clear();
        caret = 0;
    }
    void Expand(VmTreeItem item) override {
        if (item != 0) items[item].expanded = true;
    }
    void SortChildren(VmTreeItem parent) override {
        auto& list = children[parent];
        // The sort is stable, so siblings with equal texts keep their order.
        std::stable_sort(list.begin(), list.end(), [&](VmTreeItem a, VmTreeItem b) {
            return VmTreeTextLess(items[a].text, items[b].text);
        });
    }
    VmTreeItem FirstChild(VmTreeItem parent) const override {
        auto it = children.find(parent);
        // A missing entry and an empty list both mean no children; the lookup uses find because a
        // const method cannot let the map create an entry.
        return it == children.end() || it->second.empty() ? 0 : it->second.front();
    }
    VmTreeItem NextSibling(VmTreeItem item) const override {
        // Root items have parent 0, and children keeps their list under that key, so they need no
        // separate case. An unknown item makes at throw.
        const auto& list = children.at(items.at(item).parent);
        auto it = std::find(list.begin(), list.end(), item);
        return ++it == list.end() ? 0 : *it;
    }
    long ItemData(VmTreeItem item) const override { return items.at(item).data; }
    std::wstring ItemText(VmTreeItem item) const override { return items.at(item).text; }
    int ItemImage(VmTreeItem item) const override { return items.at(item).image; }
    int ItemSelectedImage(VmTreeItem item) const override { return items.at(item).selectedImage; }
    VmTreeItem Caret() const override { return caret; }
    void SelectCaret(VmTreeItem item) override {
        // The caret is set before the callback runs, so a handler that asks for Caret gets the new
        // item. Selecting the same item again still counts and still calls the handler.
        caret = item;
        ++selectionChanges;
        if (onSelect) onSelect(item);
    }
    std::function<void(VmTreeItem)> onSelect;

    // The tree as indented lines "text [data] image", children under their parent.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        Dump(0, 0, out);
        return out;
    }
    void Dump(VmTreeItem parent, int depth, std::vector<std::string>& out) const {
        auto it = children.find(parent);
        if (it == children.end()) return;
        for (VmTreeItem c : it->second) {
            const Item& i = items.at(c);
            // Each level indents by two spaces: an item Head with data 4 and image 2, one level
            // down, becomes "  Head [4] 2".
            out.push_back(std::string(depth * 2, ' ') + Narrow(i.text) + " [" + std::to_string(i.data) +
                          "] " + std::to_string(i.image));
            Dump(c, depth + 1, out);
        }
    }
    VmTreeItem Find(long data) const {
        // The map is ordered by item number, so if several items carry the same data the one
        // created first is returned.
        for (const auto& [id, item] : items)
            if (item.data == data) return id;
        return 0;
    }
};

} // namespace vmfake
