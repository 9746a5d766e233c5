// A kernel for the tool-path pane that answers from settable tool lists, work coordinates and hide
// lists and records the posture calls, and a host that records what the pane sent.
#pragma once

#include "simstudio/tooldlg/ToolPathModel.h"

#include <map>
#include <string>
#include <vector>

namespace toolpathfake {

// A default entry is a numbered 'T' tool of type 90001 with no comment, so a test spells out only
// the fields it cares about.
struct Entry {
    char16_t kind = u'T';
    long number = 0;
    long type = 90001;
    std::u16string comment;
};

// Equality compares the value list element by element, so expectations also fix the order in which
// the model lists hidden items.
struct PostureCall {
    long mode;
    std::vector<std::int32_t> values;
    long type;
    bool operator==(const PostureCall&) const = default;
};

class FakeToolPathKernel : public ToolPathCalls {
public:
    // Per set, the entries in ascending number order as the kernel's sorted walk gives them.
    std::vector<std::vector<Entry>> sets;
    std::map<long, std::wstring> coords;
    std::map<long, std::set<long>> run;
    long initialCoord = 2;
    ToolPathHideLists lists;
    long showFlags = 0x60;
    long viewKind = 0;
    long postureResult = 0;
    std::vector<PostureCall> postures;
    std::vector<std::pair<long, long>> runWrites;

    long guiGetTUDCnt() override { return static_cast<long>(sets.size()); }
    // Mode 0 restarts the walk with copies of the set's entries of the given kind, and another
    // mode steps on by one. The result is 1 while an entry lies under the cursor. A set holding
    // three 'T' entries and one 'D' answers 1, 1, 1, 0 for 'T'. A set number out of range leaves
    // the walk empty and gives 0.
    long guiSetSortToolList(long set, long mode, std::int16_t kind) override {
        if (mode == 0) {
            walk.clear();
            at = 0;
            if (set >= 0 && set < static_cast<long>(sets.size()))
                for (const Entry& e : sets[static_cast<std::size_t>(set)])
                    if (e.kind == static_cast<char16_t>(kind)) walk.push_back(e);
        } else {
            ++at;
        }
        return at < walk.size() ? 1 : 0;
    }
    // Reads the entry under the cursor without moving it. Past the end it returns -1 and leaves
    // the pack untouched, though the flags are still recorded.
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override {
        lastFlags = flags;
        if (at >= walk.size()) return -1;
        const Entry& e = walk[at];
        pack->bFlag[3] = static_cast<std::int16_t>(e.kind);
        PackIntSlot(*pack, 1) = static_cast<std::int32_t>(e.number);
        PackIntSlot(*pack, 2) = static_cast<std::int32_t>(e.type);
        std::copy(e.comment.begin(), e.comment.end(), pack->szText[1]);
        return 0;
    }
    // A type never written answers with an empty set, which stands for "no run yet".
    std::set<long> guiGetRunNCData(long type) override { return run[type]; }
    void guiSetRunNCData(long type, long value) override {
        // Logged apart from the set, because inserting a value already present would leave no
        // trace there.
        runWrites.push_back({type, value});
        run[type].insert(value);
    }
    // The search is strictly greater than the index. With coordinates 0, 2 and 3, starting from -1
    // gives 0, 2, 3 and then -1 for the end.
    long guiGetNextCoord(long, long index) override {
        const auto it = coords.upper_bound(index);
        return it == coords.end() ? -1 : it->first;
    }
    std::wstring guiGetWorkCoordName(long index) override {
        const auto it = coords.find(index);
        return it == coords.end() ? std::wstring() : it->second;
    }
    // The map is walked in index order, so the lowest index wins where two coordinates share a
    // name.
    long guiGetWorkCoordIndex(const std::wstring& name) override {
        for (const auto& [index, n] : coords)
            if (n == name) return index;
        return -1;
    }
    long guiGetInitialWorkCoord() override { return initialCoord; }
    long guiSetPostureValue(long mode, std::vector<std::int32_t> values, long type) override {
        postures.push_back({mode, values, type});
        return 0;
    }
    // The outputs are filled even when postureResult reports failure, so a test can show that the
    // model heeds the result.
    long guiGetPostureValue(ToolPathHideLists& out, long& flags, long& kind) override {
        out = lists;
        flags = showFlags;
        kind = viewKind;
        return postureResult;
    }

    unsigned long lastFlags = 0;

private:
    std::vector<Entry> walk;
    std::size_t at = 0;
};

struct Sent {
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool operator==(const Sent&) const = default;
};

class FakeToolPathHost : public ToolPathHost {
public:
    std::vector<Sent> sent;
    int redraws = 0;
    void SendToMainWindow(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
        sent.push_back({message, wParam, lParam});
    }
    void RedrawAllViews() override { ++redraws; }
    // Puts the type number into the text, so 90001 reads "K90001" and a test sees which type was
    // looked up.
    std::wstring KindName(long kind) override { return L"K" + std::to_wstring(kind); }
};

} // namespace toolpathfake
