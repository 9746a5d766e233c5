#include "nckernel/motion/WordDuplication.h"

#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/NumberParsers.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<CWordDuplicationManager> g_manager;
bool g_checkOn = false;

constexpr int kHeidenhain = 25;
constexpr int kSiemens = 28;

bool IsNumberStart(const wchar_t* p) {
    if (*p == L'+' || *p == L'-') ++p;
    if (*p == L'.') ++p;
    return *p >= L'0' && *p <= L'9';
}

} // namespace

CWordDuplicationPart::~CWordDuplicationPart() = default;
CWordDuplicationGroup::~CWordDuplicationGroup() = default;
CWordDuplication::~CWordDuplication() = default;
CWordDuplicationManager::~CWordDuplicationManager() = default;

CWordDuplicationManager* GetWordDuplicationManager() {
    return g_manager.get();
}

void CreateWordDuplicationManager() {
    g_manager = std::make_unique<CWordDuplicationManager>();
}

void DestroyWordDuplicationManager() {
    g_manager.reset();
}

void ClearWordDuplications(CWordDuplication& d) {
    for (CWordDuplicationGroup& g : d.groups) {
        g.parts.clear();
        g.inUse = 0;
        g.metInBlock = 0;
    }
    d.gIndex.clear();
    d.metMask = 0;
}

void FillWordDuplications() {
    if (!g_manager) return;
    const int controller = GetControllerSelection().controllerId;
    if (controller == kHeidenhain || controller == kSiemens) return;
    CWordDuplication& d = g_manager->duplication;
    const NcAddressTable& t = GetNcAddressTable();
    for (int i = 0; i < kWordDuplicationGroups && i < kNcGModalGroups; ++i) {
        const NcModalGroup& m = t.gGroups[i];
        for (int w = 0; w < m.wordCount && w < kNcModalWordsMax; ++w) {
            const wchar_t* text = m.words[w];
            const wchar_t* g = std::wcschr(text, L'G');
            const wchar_t* number = g ? g + 1 : text;
            // A code without a number would stand for G0 and flag every G0 as a second code.
            if (!IsNumberStart(number)) continue;
            MachineFileCursor() = number;
            d.groups[i].parts.emplace_back(L"G", 1, ParseNumberAtCursor());
            d.groups[i].inUse = 1;
        }
    }
    // One entry per value and group: a group that lists a code twice (G90 ... G090) still meets it
    // once per word, as its first part does.
    d.gIndex.clear();
    for (int i = 0; i < kWordDuplicationGroups; ++i)
        for (const CWordDuplicationPart& p : d.groups[i].parts)
            d.gIndex.emplace_back(p.value, i);
    std::sort(d.gIndex.begin(), d.gIndex.end());
    d.gIndex.erase(std::unique(d.gIndex.begin(), d.gIndex.end()), d.gIndex.end());
}

namespace {

// Marks the group as met; true when it was met already in this block.
bool MeetGroup(CWordDuplication& d, int index) {
    CWordDuplicationGroup& g = d.groups[index];
    if (g.metInBlock) return true;
    g.metInBlock = 1;
    d.metMask |= 1u << index;
    return false;
}

} // namespace

int FindWordDuplication(CWordDuplication& d, const std::wstring& word, double value) {
    if (!d.gIndex.empty() && word == L"G") {
        // Entries of one value are in group order, as the scan below meets them.
        auto it = std::lower_bound(d.gIndex.begin(), d.gIndex.end(), std::make_pair(value, -1));
        for (; it != d.gIndex.end() && it->first == value; ++it)
            if (d.groups[it->second].inUse && MeetGroup(d, it->second)) return -1;
        return 0;
    }
    for (int i = 0; i < kWordDuplicationGroups; ++i) {
        const CWordDuplicationGroup& g = d.groups[i];
        if (!g.inUse) continue;
        for (const CWordDuplicationPart& p : g.parts) {
            // The value first: it rules out nearly every part without touching the text.
            if (p.value != value || !p.defined || p.address != word) continue;
            if (MeetGroup(d, i)) return -1;
            break;
        }
    }
    return 0;
}

void SetWordDuplicationCheck(bool on) {
    g_checkOn = on;
}

bool GetWordDuplicationCheck() {
    return g_checkOn;
}

void ResetWordDuplicationFlags() {
    if (!g_manager || !g_checkOn) return;
    CWordDuplication& d = g_manager->duplication;
    for (uint32_t mask = d.metMask; mask != 0; mask &= mask - 1)
        d.groups[__builtin_ctz(mask)].metInBlock = 0;
    d.metMask = 0;
}

void CheckWordDuplication(wchar_t letter, double value, const wchar_t* blockText, int16_t& blockAlarm) {
    if (!g_manager || GetNcRunState().RunMode == 1205 || blockAlarm || !g_checkOn) return;
    const wchar_t word[2] = {letter, 0};
    if (FindWordDuplication(g_manager->duplication, word, value) == 0) return;
    blockAlarm = 1;
    const NcTextBuffer& b = GetNcTextBuffer();
    if (blockText >= b.Data() && blockText < b.Data() + b.Capacity()) {
        SetMessageWord(blockText - b.Data());
    } else if (blockText) {
        std::wstring word;
        for (const wchar_t* p = blockText; *p && !IsBlockEnd(*p); ++p)
            word += *p;
        SetMessageWordText(word);
    }
    PostNcMessage(-2040, 0, 249, 0);
}
