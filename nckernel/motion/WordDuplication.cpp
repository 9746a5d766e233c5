#include "nckernel/motion/WordDuplication.h"

#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/NumberParsers.h"
#include "nckernel/nctext/NcMessageList.h"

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
}

int FindWordDuplication(CWordDuplication& d, const std::wstring& word, double value) {
    for (CWordDuplicationGroup& g : d.groups) {
        if (!g.inUse) continue;
        for (const CWordDuplicationPart& p : g.parts) {
            if (p.address != word || !p.defined || p.value != value) continue;
            if (g.metInBlock) return -1;
            g.metInBlock = 1;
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
    for (CWordDuplicationGroup& g : g_manager->duplication.groups)
        g.metInBlock = 0;
}

void CheckWordDuplication(wchar_t letter, double value, const wchar_t* blockText, int16_t& blockAlarm) {
    if (!g_manager || GetNcRunState().RunMode == 1205 || blockAlarm || !g_checkOn) return;
    if (FindWordDuplication(g_manager->duplication, std::wstring(1, letter), value) == 0) return;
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
