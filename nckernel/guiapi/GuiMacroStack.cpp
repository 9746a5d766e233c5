#include "nckernel/GuiMacroDebug.h"
#include "nckernel/guiapi/MacroDebugRefresh.h"

#include "nckernel/MacroDebugVariables.h"
#include "nckernel/cnc/vardats.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/LookAhead.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kChangeTolerance = 1e-10;

struct StackList {
    tagMDBGStack list;
    std::vector<tagMDBGStackEntry> storage;
    long selectedId = -1;
    int64_t selectedPosition = -1;
    bool selected = false;
};

StackList& Stack() {
    static StackList s;
    return s;
}

struct StackVarList {
    tagMDBGStackVar list;
    std::vector<std::unique_ptr<tagMDBGStackVarItem>> nodes; // owns every node, listed or spare
};

StackVarList& StackVars() {
    static StackVarList s;
    return s;
}

int g_quietReads = 0;

bool IsBlockEnd(wchar_t c) {
    return c == 0 || c == L'\n' || c == L'\r' || c == 0x02 || c == 0x03;
}

// The block at a text position, up to its end (at most 511 characters).
std::wstring BlockTextAt(int64_t position) {
    const NcTextBuffer& b = GetNcTextBuffer();
    std::wstring text;
    if (position < 1 || static_cast<size_t>(position) >= b.text.size()) return text;
    for (size_t i = static_cast<size_t>(position); i < b.text.size() && !IsBlockEnd(b.text[i]) && text.size() < 511;
         ++i)
        text.push_back(b.text[i]);
    return text;
}

const wchar_t* BlockPointer(int64_t position) {
    const NcTextBuffer& b = GetNcTextBuffer();
    if (position < 1 || static_cast<size_t>(position) >= b.text.size()) return nullptr;
    return b.text.data() + position;
}

void FillEntry(tagMDBGStackEntry& e, double programNumber, const std::wstring& programName, int64_t position) {
    const NcProgramNaming& naming = GetNcProgramNaming();
    const wchar_t letter = naming.pnumAddress.empty() ? L' ' : naming.pnumAddress[0];
    const std::wstring block = BlockTextAt(position);
    e.id = 0;
    e.textPosition = position;
    e.block = BlockPointer(position);
    if (naming.namingMode != 0)
        std::swprintf(e.label, 256, L"[CH%ld] %lc%ls>%ls", 1L, static_cast<wint_t>(letter), programName.c_str(),
                      block.c_str());
    else
        std::swprintf(e.label, 256, L"[CH%ld] %lc%.0lf>%ls", 1L, static_cast<wint_t>(letter), programNumber,
                      block.c_str());
    // A label longer than the field keeps its first 255 characters.
    e.label[255] = 0;
}

void ReadVariable(long number, int16_t& state, double& value) {
    MdbgQuietReads quiet;
    vardats v;
    CncReadVariable(&v, number);
    state = v.state != 0 ? 1 : 0;
    value = state != 0 ? v.value : 0.0;
}

// The block the run takes next: the first block read ahead, else the block at the execution
// cursor; none once the main program has ended.
const wchar_t* NextBlockText() {
    if (LookAheadNode* node = FindStackedBlock(-1)) return node->Text();
    if (AtMainProgramEnd()) return nullptr;
    return BlockPointer(GetNcTextBuffer().execBlockStart);
}

// The dialect lists the variables of the block that runs next, with their values before it.
void ListNextBlockVariables() {
    CncResetMacroStackVars(NextBlockText());
}

bool Changed(int16_t oldState, double oldValue, int16_t state, double value) {
    return oldState != state || (state == 1 && std::fabs(value - oldValue) > kChangeTolerance);
}

void ClearStackVars() {
    StackVarList& s = StackVars();
    s.list.head = nullptr;
    s.list.spare = nullptr;
    s.nodes.clear();
}

} // namespace

MdbgQuietReads::MdbgQuietReads() {
    ++g_quietReads;
}

MdbgQuietReads::~MdbgQuietReads() {
    --g_quietReads;
}

bool MdbgQuietReads::Active() {
    return g_quietReads > 0;
}

void guiSetMacroStacks() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    StackList& s = Stack();
    const CallStackState& calls = GetCallStackState();
    const NcProgramNaming& naming = GetNcProgramNaming();
    const int depth = std::clamp<int>(GetCallDepth(), 0, kCallLevels - 1);
    s.storage.assign(static_cast<size_t>(depth) + 1, tagMDBGStackEntry{});
    // The current level shows the block being executed, each outer level the block that made its call.
    FillEntry(s.storage[0], naming.programNumber, naming.programName, GetNcTextBuffer().currentBlockPos);
    for (int level = depth - 1, row = 1; level >= 0; --level, ++row) {
        const CallLevel& l = calls.levels[level];
        FillEntry(s.storage[static_cast<size_t>(row)], l.programNumber, l.programName, l.callingBlockPosition);
    }
    s.list.capacity = static_cast<int32_t>(s.storage.capacity());
    s.list.count = static_cast<int32_t>(s.storage.size());
    s.list.entries = s.storage.data();
}

void guiResetMacroStacks() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    StackList& s = Stack();
    s.storage.clear();
    s.storage.shrink_to_fit();
    s.list = tagMDBGStack{};
    guiSetMacroStacks();
}

tagMDBGStack* guiGetMacroStacks() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    return &Stack().list;
}

long guiSetMacroStackObj(long entry) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    StackList& s = Stack();
    if (s.list.entries == nullptr || entry < 0 || entry >= s.list.count) {
        s.selected = false;
        s.selectedId = -1;
        s.selectedPosition = -1;
        return -1;
    }
    const tagMDBGStackEntry& e = s.list.entries[entry];
    s.selected = true;
    s.selectedId = e.id;
    s.selectedPosition = e.textPosition;
    return 0;
}

const wchar_t* guiGetMacroStackObj(long* id) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    const StackList& s = Stack();
    if (id != nullptr) *id = s.selected ? s.selectedId : -1;
    // The pointer is taken from the text as it is now: the text may have moved since the list was built.
    return s.selected ? BlockPointer(s.selectedPosition) : nullptr;
}

tagMDBGStackVar* guiGetMacroStackVars() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    return &StackVars().list;
}

void guiResetMacroStackVars() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    ClearStackVars();
    ListNextBlockVariables();
}

long MdbgRegisterStackVar(long number, const wchar_t* name) {
    if (number < 0) return -1;
    if (MdbgQuietReads::Active()) return 0;
    StackVarList& s = StackVars();
    tagMDBGStackVarItem** tail = &s.list.head;
    for (tagMDBGStackVarItem* n = s.list.head; n != nullptr; n = n->next) {
        if (n->number == number) {
            n->flags |= 0x40;
            return 0;
        }
        tail = &n->next;
    }
    tagMDBGStackVarItem* node = s.list.spare;
    if (node != nullptr) {
        s.list.spare = node->next;
    } else {
        s.nodes.push_back(std::make_unique<tagMDBGStackVarItem>());
        node = s.nodes.back().get();
    }
    *node = tagMDBGStackVarItem{};
    node->flags = 0x41;
    node->number = static_cast<int32_t>(number);
    if (name != nullptr) {
        const size_t length = std::min<size_t>(std::wcslen(name), 15);
        std::wmemcpy(node->displayName, name, length);
        node->displayName[length] = 0;
    }
    ReadVariable(number, node->state, node->value);
    node->previousState = node->state;
    node->previousValue = node->value;
    *tail = node;
    return 0;
}

void MdbgUpdateStackVars() {
    StackVarList& s = StackVars();
    tagMDBGStackVarItem** link = &s.list.head;
    while (tagMDBGStackVarItem* n = *link) {
        if (!(n->flags & 0x40)) {
            // Not used by the block just run: back to the spare nodes.
            *link = n->next;
            n->next = s.list.spare;
            s.list.spare = n;
            continue;
        }
        n->flags &= ~(0x40 | 0x04);
        n->previousState = n->state;
        n->previousValue = n->value;
        ReadVariable(n->number, n->state, n->value);
        if (Changed(n->previousState, n->previousValue, n->state, n->value)) n->flags |= 0x04;
        link = &n->next;
    }
    ListNextBlockVariables();
}

void MdbgRefreshLists(bool markChanges, bool post) {
    guiSetMacroStacks();
    MdbgRefreshVariableBlocks(markChanges);
    MdbgRefreshWatchLists(markChanges);
    if (post) PostKernelNotification(kMsgResetDone, 0, 0);
}

void MdbgResetLists(bool post) {
    guiResetMacroStackVars();
    MdbgRefreshLists(false, post);
}
