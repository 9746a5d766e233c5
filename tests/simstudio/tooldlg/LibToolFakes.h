// A kernel of one tool library in memory and a recording tab window, for the library editor's tabs
// and the library browser.
#pragma once

#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiToolLib.h"
#include "nckernel/GuiToolView.h"
#include "simstudio/tooldlg/ToolSettingLibModel.h"

#include <algorithm>
#include <cwchar>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace libfake {

// A search by kind and name alone.
inline LibSearchFields ByName(long kind, std::wstring name) {
    LibSearchFields fields;
    fields.kindCode = kind;
    fields.name = std::move(name);
    return fields;
}

// Side -1 means a tool without hand; otherwise side and letter are positions in the name lists
// that LibTab gives the model.
struct Entry {
    long number = 0;
    long code = 90001;
    std::wstring name;
    double d = 0, l = 0, e = 0;
    int side = -1, letter = 0;
};

// The attachment bits are tested before the decimal ranges, because 0x10000002 is a number far
// above 100000 and would otherwise end up as a holder. A plain code below 80000 is an index
// attachment, and 100001 falls through to holder.
inline std::uint32_t KindBits(long code) {
    if (code & 0x10000000) return kToolViewStdAttachment;
    if ((code & 0x20000000) || code < 80000) return kToolViewIndexAttachment;
    if (code >= 90000 && code < 100000) return kToolViewMill;
    if (code >= 80000 && code < 90000) return kToolViewTurning;
    return kToolViewHolder;
}

// Position in the table of kind names: 90001 gives 0, 80000 gives 17, 100003 gives 32, and
// attachments share 39. 80111 needs its own case, since 80111 - 79983 = 128 lies outside the 48
// names of the tests.
inline int KindIndex(long code) {
    if ((code & 0x30000000) || code < 80000) return 39;
    if (code >= 90000 && code < 100000) return static_cast<int>(code - 90001);
    if (code >= 80000 && code < 90000) return code == 80111 ? 29 : static_cast<int>(code - 79983);
    return static_cast<int>(code - 99971);
}

// The entries are the stored library and m_items the view made from it; a change to entries
// reaches the view only through Build. Many calls append to log, so tests can check their order,
// while searches and sorts have vectors of their own.
class FakeLibKernel : public LibToolCalls {
public:
    std::vector<Entry> entries;
    std::vector<std::string> log;
    std::map<long, std::wstring> remembered; // load-file kind -> path
    std::map<long, std::wstring> paths;      // path kind -> path
    long loadResult = 0, saveResult = 0, importResult = 0, emptyId = 7;
    std::vector<Entry> imported; // what a successful import adds
    std::vector<tagToolViewSearch> searches;
    std::vector<std::pair<long, long>> sorts;
    std::vector<std::wstring> loadedPaths;
    bool viewExists = false;

    void guiInitToolLib() override { log.push_back("init"); }
    void guiTermToolLib() override { log.push_back("term"); }
    long guiGetPrjLoadFile(long kind, long, std::wstring& path, const std::wstring&) override {
        auto it = remembered.find(kind);
        if (it == remembered.end()) return 1;
        path = it->second;
        return 0;
    }
    std::wstring guiGetPathName(long kind) override {
        return paths.count(kind) ? paths[kind] : std::wstring();
    }
    // Nothing is read from the path, so entries stay as the test set them. View flags 0 load
    // without making a view, and a failing load leaves the old view standing.
    long guiLoadToolLib(long kind, const wchar_t* path, int16_t viewFlags) override {
        log.push_back("load " + std::to_string(kind) + " " + std::to_string(viewFlags));
        loadedPaths.push_back(path);
        if (loadResult == 0 && viewFlags != 0) Build(viewFlags);
        return loadResult;
    }
    long guiSaveToolLib(long kind, const wchar_t*) override {
        log.push_back("save " + std::to_string(kind));
        return saveResult;
    }
    long guiLibImport(long kind, const wchar_t*) override {
        log.push_back("import " + std::to_string(kind));
        // Zero or more counts as success. The rebuild uses the flags of the last view and replaces
        // m_items, so item pointers taken before an import must not be used after it.
        if (importResult >= 0) {
            entries.insert(entries.end(), imported.begin(), imported.end());
            Build(m_flags);
        }
        return importResult;
    }
    long guiCheckDefaultHolder(long channel) override {
        log.push_back("defaultholder " + std::to_string(channel));
        return 0;
    }
    tagToolView* guiToolLib_CreateView(long kind, int16_t viewFlags) override {
        log.push_back("create " + std::to_string(kind) + " " + std::to_string(viewFlags));
        Build(viewFlags);
        return &m_view;
    }
    tagToolView* guiToolLib_GetView(long) override { return viewExists ? &m_view : nullptr; }
    void guiToolLib_FreeView(long kind) override {
        log.push_back("free " + std::to_string(kind));
        viewExists = false;
    }
    // Relies on m_items and m_sources being filled in step, so that index i means the same entry
    // in both. Marked items go even when hidden, and the view keeps its old items until it is
    // created again.
    void guiToolLib_Delete(long kind) override {
        log.push_back("delete " + std::to_string(kind));
        std::vector<Entry> kept;
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (!(m_items[i].flags & kToolViewMarked)) kept.push_back(m_sources[i]);
        entries = kept;
    }
    // Each item is tested anew, also those an earlier search hid, so a search replaces the last
    // one instead of narrowing it. Bounds are inclusive: with size1Min 5 an entry of d = 5 passes.
    // The name may match anywhere and is case sensitive.
    tagToolView* guiToolLib_SearchView(long, tagToolViewSearch* s) override {
        searches.push_back(*s);
        std::vector<tagToolViewItem*> chain = Chain(), shown, hidden;
        for (tagToolViewItem* item : chain) {
            const Entry& e = m_sources[static_cast<std::size_t>(item->holderId)];
            bool pass = true;
            if ((s->flags & 1) && e.code != s->kind) pass = false;
            if ((s->flags & 2) && e.name.find(s->name) == std::wstring::npos) pass = false;
            if ((s->flags & 4) && e.d < s->size1Min) pass = false;
            if ((s->flags & 8) && e.d > s->size1Max) pass = false;
            if ((s->flags & 0x10) && e.l < s->size2Min) pass = false;
            if ((s->flags & 0x20) && e.l > s->size2Max) pass = false;
            item->flags = pass ? item->flags | kToolViewShown : item->flags & ~kToolViewShown;
            (pass ? shown : hidden).push_back(item);
        }
        // Matches move to the front and the rest follow, each group in its former order. Hidden
        // items must stay linked, or the next search could not find them again.
        shown.insert(shown.end(), hidden.begin(), hidden.end());
        Link(shown);
        m_view.shown = static_cast<int32_t>(std::count_if(
            chain.begin(), chain.end(), [](auto* i) { return (i->flags & kToolViewShown) != 0; }));
        return &m_view;
    }
    // Only records the request; the chain keeps its order, so tests can check key and direction
    // but not sorted rows.
    tagToolView* guiToolLib_SortView(long, long key, long ascending) override {
        sorts.emplace_back(key, ascending);
        return &m_view;
    }
    void guiTool_SetFlags(tagToolViewItem* item, uint32_t flags) override {
        if (flags & kToolViewMarked) item->flags |= kToolViewMarked;
    }
    long guiGetToolLibListEmptyID(long kind) override {
        log.push_back("emptyid " + std::to_string(kind));
        return emptyId;
    }

    tagToolView& View() { return m_view; }
    // The view's items in chain order.
    std::vector<tagToolViewItem*> Chain() {
        std::vector<tagToolViewItem*> out;
        for (tagToolViewItem* i = m_view.first; i != nullptr; i = i->next)
            out.push_back(i);
        return out;
    }

private:
    // Flags 1 leave out turning tools and std attachments, 2 leave out mills and index
    // attachments, and 3 keeps everything. Marks and search results are lost, because the items
    // are made afresh from entries.
    void Build(int16_t flags) {
        m_flags = flags;
        m_items.clear();
        m_sources.clear();
        for (const Entry& e : entries) {
            const std::uint32_t bits = KindBits(e.code);
            if (flags == 1 && !(bits & (kToolViewMill | kToolViewIndexAttachment | kToolViewHolder)))
                continue;
            if (flags == 2 && !(bits & (kToolViewTurning | kToolViewStdAttachment | kToolViewHolder)))
                continue;
            tagToolViewItem item{};
            item.number = static_cast<int32_t>(e.number);
            item.icon = KindIndex(e.code);
            item.flags = bits | kToolViewShown;
            // wcsncpy writes no terminator when the name has 63 characters or more; the zero after
            // a cut name comes from the item{} above.
            std::wcsncpy(item.comment, e.name.c_str(), 63);
            item.size1 = e.d, item.size2 = e.l, item.edgeLength = e.e;
            item.side = e.side, item.letter = e.letter;
            // Taken before the push, so it equals the item's index in m_items and m_sources.
            // SearchView needs it to find the entry once the chain has been reordered.
            item.holderId = static_cast<int32_t>(m_items.size()); // the fake's own index
            m_items.push_back(item);
            m_sources.push_back(e);
        }
        std::vector<tagToolViewItem*> chain;
        for (auto& i : m_items)
            chain.push_back(&i);
        Link(chain);
        m_view.total = m_view.shown = static_cast<int32_t>(m_items.size());
        viewExists = true;
    }
    void Link(const std::vector<tagToolViewItem*>& chain) {
        m_view.first = chain.empty() ? nullptr : chain.front();
        for (std::size_t i = 0; i < chain.size(); ++i)
            chain[i]->next = i + 1 < chain.size() ? chain[i + 1] : nullptr;
    }

    int16_t m_flags = 3;
    std::deque<tagToolViewItem> m_items;
    std::vector<Entry> m_sources;
    tagToolView m_view{};
};

class FakeLibView : public ToolSettingLibView {
public:
    // -1 is no real count, so a test can tell a list set to 0 rows from one that was never set.
    int itemCount = -1;
    std::wstring path;
    long total = -1;
    std::vector<std::string> log;
    std::deque<LibAnswer> answers; // next answers of Ask; No when empty
    std::vector<std::uint32_t> asked, informed;
    std::deque<std::optional<std::wstring>> files; // next file dialog results; Cancel when empty
    std::vector<std::pair<bool, int>> fileDialogs;
    int messageLists = 0, focused = 0;
    std::optional<bool> sizeEnabled, sizeShown;
    int window = 0;

    void SetItemCount(int count) override { itemCount = count; }
    void ShowPath(const std::wstring& p) override { path = p; }
    void ShowTotal(long t) override { total = t; }
    void SetRedraw(bool on) override { log.push_back(on ? "redraw on" : "redraw off"); }
    void Repaint() override { log.push_back("repaint"); }
    void ShowMessageDialog() override { ++messageLists; }
    void ShowInformation(std::uint32_t id) override { informed.push_back(id); }
    LibAnswer Ask(std::uint32_t id, bool) override {
        asked.push_back(id);
        if (answers.empty()) return LibAnswer::kNo;
        const LibAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::wstring> ChooseFile(bool save, int kind) override {
        fileDialogs.emplace_back(save, kind);
        if (files.empty()) return std::nullopt;
        auto f = files.front();
        files.pop_front();
        return f;
    }
    void EnableSizeFilter(bool enable) override { sizeEnabled = enable; }
    void ShowSizeFilter(bool show) override { sizeShown = show; }
    void FocusList() override { ++focused; }
    void* Window() override { return &window; }
};

// Records what the tabs and the browser ask the launchers to open.
struct OpenerRecorder {
    std::vector<ToolDialogRequest> requests;
    std::vector<tagGUIPackParams> packs;
    // The lambda holds this, so the recorder must stay where it was built. The destructor removes
    // the opener, which would otherwise write into a dead object.
    OpenerRecorder() {
        SetToolDialogOpener([this](const ToolDialogRequest& r) {
            requests.push_back(r);
            // The pack is copied during the call and the stored pointer set to null, so no test
            // follows it later. A request without a pack adds an empty one, which keeps packs and
            // requests at the same index.
            packs.push_back(r.pack ? *r.pack : tagGUIPackParams{});
            requests.back().pack = nullptr;
            return 1;
        });
    }
    ~OpenerRecorder() { SetToolDialogOpener(nullptr); }
};

} // namespace libfake
