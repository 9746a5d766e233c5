#include "nckernel/GuiMacroDebug.h"

#include "nckernel/MacroDebugVariables.h"
#include "nckernel/guiapi/MacroDebugRefresh.h"
#include "nckernel/cnc/CNC.h"
#include "nckernel/cnc/vardats.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/NcKernelState.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr long kMacroVarBlocks = 6;

struct MacroVarBlocks {
    tagMDBGVar blocks[kMacroVarBlocks];
    long current = 0;
};

MacroVarBlocks& VarBlocks() {
    static MacroVarBlocks blocks;
    return blocks;
}

tagMDBGVar* Block(long block) {
    return block >= 0 && block < kMacroVarBlocks ? &VarBlocks().blocks[block] : nullptr;
}

void ClearBlock(tagMDBGVar& block) {
    block.items.clear();
    block.filterIndex = -1;
}

// Fills a block through the controller object: 0 local, 1 common, 2 system.
bool ListBlock(long kind, tagMDBGVar& block) {
    CNC* cnc = GetActiveCnc();
    if (cnc == nullptr) return false;
    switch (kind) {
    case 0: return cnc->ListLocalVariables(&block);
    case 1: return cnc->ListCommonVariables(&block);
    case 2: return cnc->ListSystemVariables(&block);
    default: return false;
    }
}

bool WriteVariable(long kind, vardats& v, long number) {
    CNC* cnc = GetActiveCnc();
    if (cnc == nullptr) return false;
    // The OSP objects take common and system variables by name through one entry.
    if (kind != 0 && cnc->IsOspFamily()) return cnc->SetVariable(&v, number);
    switch (kind) {
    case 0: return cnc->SetLocalVariable(&v, number);
    case 1: return cnc->SetCommonVariable(&v, number);
    case 2: return cnc->SetSystemVariable(&v, number);
    default: return cnc->SetVariable(&v, number);
    }
}

tagMDBGWatch& WatchList(long list) {
    static tagMDBGWatch lists[2];
    return lists[list];
}

tagMDBGWatchItem EmptyWatchEntry() {
    tagMDBGWatchItem item;
    item.flags = 0x11;
    return item;
}

// Evaluates the entry's text as a macro expression of the installed dialect.
void EvaluateWatchEntry(tagMDBGWatchItem& item) {
    MacroExprResult r;
    const int length = static_cast<int>(std::wcslen(item.text));
    {
        // Quiet: a faulty expression posts no message and its reads are no block's variables.
        MdbgQuietReads quiet;
        int32_t& silent = GetNcRunState().silentEvaluation;
        const int32_t wasSilent = silent;
        silent = 1;
        EvaluateExpressionText(r, item.text, length, 1.0, 0);
        silent = wasSilent;
    }
    if (r.error != 0 || r.kind != 1 || r.endPosition <= 0) {
        item.flags |= 0x20;
        return;
    }
    item.flags &= ~0x20;
    // A lone variable brings its own state; a computed value always has one.
    const int16_t state = r.operationCount == 0 ? (r.valueState != 0 ? 1 : 0) : 1;
    const double value = r.value;
    if (state != item.state || (state != 0 && std::fabs(value - item.value) > 1e-10)) item.flags |= 0x4;
    item.state = state;
    item.value = state != 0 ? value : 0.0;
}

} // namespace

bool tagMDBGVarItem::get_value(double& out) const {
    if (valuePointer != nullptr) {
        out = *valuePointer;
        return hasValue != nullptr && *hasValue != 0;
    }
    CNC* cnc = GetActiveCnc();
    if (cnc == nullptr) return false;
    MdbgQuietReads quiet;
    vardats v;
    // An item of a named table is its name's element, not the common variable of its number.
    name.copy(v.name, 15);
    if (!cnc->GetVariableForDisplay(&v, number)) return false;
    out = v.value;
    return v.state != 0;
}

tagMDBGVar* guiGetMacroLocal() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    tagMDBGVar& block = VarBlocks().blocks[0];
    ClearBlock(block);
    // The local list has one page: the current call level's variables.
    block.filterIndex = 0;
    ListBlock(0, block);
    return &block;
}

void guiSetValueMacroLocal(long item, double value, bool isNull) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    guiSetValueMacroVar(0, item, value, isNull);
}

tagMDBGVar* guiInitMacroVar(long kind) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if (kind != 1 && kind != 2) return nullptr;
    tagMDBGVar& block = VarBlocks().blocks[kind];
    ClearBlock(block);
    ListBlock(kind, block);
    return &block;
}

tagMDBGVar* guiGetMacroVar(long block) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    tagMDBGVar* b = Block(block);
    if (b != nullptr) VarBlocks().current = block;
    return b;
}

long guiGetMacroVarCount(long block) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    const tagMDBGVar* b = Block(block);
    return b != nullptr ? static_cast<long>(b->items.size()) : 0;
}

void guiSetValueMacroVar(long block, long item, double value, bool isNull) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    tagMDBGVar* b = Block(block);
    if (b == nullptr || item < 0 || static_cast<size_t>(item) >= b->items.size()) return;
    tagMDBGVarItem& entry = *std::next(b->items.begin(), item);
    const int16_t state = isNull ? 0 : 1;
    // The user's write is no block's use of the variable.
    MdbgQuietReads quiet;
    if (entry.valuePointer != nullptr) {
        // The item links to the interpreter's own cells.
        *const_cast<double*>(entry.valuePointer) = value;
        if (entry.hasValue != nullptr) *const_cast<int16_t*>(entry.hasValue) = state;
    } else {
        CNC* cnc = GetActiveCnc();
        if (cnc == nullptr) return;
        vardats v;
        entry.name.copy(v.name, 15);
        cnc->GetVariableForDisplay(&v, entry.number);
        v.state = state;
        v.value = isNull ? 0.0 : value;
        if (!WriteVariable(block, v, entry.number)) return;
    }
    entry.state = state;
    entry.value = isNull ? 0.0 : value;
    entry.previousState = entry.state;
    entry.previousValue = entry.value;
}

bool guiGetMacroVarFilter(long kind, std::vector<std::wstring>& names) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    CNC* cnc = GetActiveCnc();
    if (cnc == nullptr || (kind != 1 && kind != 2)) return false;
    names.clear();
    const bool listed = kind == 1 ? cnc->GetCommonVariableFilter(names) : cnc->GetSystemVariableFilter(names);
    return listed && !names.empty();
}

bool guiSetMacroVarFilter(long kind, long filter) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if (kind != 1 && kind != 2) return false;
    tagMDBGVar& block = VarBlocks().blocks[kind];
    ClearBlock(block);
    block.filterIndex = filter;
    ListBlock(kind, block);
    return true;
}

void guiAddMacroVarFromTo(long kind, long first, long last) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if ((kind != 1 && kind != 2) || first > last) return;
    tagMDBGVar& block = VarBlocks().blocks[kind];
    block.lowNumber = static_cast<int32_t>(first);
    block.highNumber = static_cast<int32_t>(last);
    std::vector<std::wstring> filters;
    if (!guiGetMacroVarFilter(kind, filters)) return;
    // A named table has one element of each number per name (VZOFX[3], VZOFY[3], ...); numbered
    // tables leave the name empty, so there the number alone tells items apart.
    std::set<std::pair<std::wstring, int32_t>> listed;
    for (const tagMDBGVarItem& item : block.items)
        listed.emplace(item.name, item.number);
    // The controller lists through its filters: every filter's variables in the range are taken once.
    for (size_t f = 0; f < filters.size(); ++f) {
        tagMDBGVar part;
        part.filterIndex = static_cast<int64_t>(f);
        if (!ListBlock(kind, part)) continue;
        for (tagMDBGVarItem& item : part.items)
            if (item.number >= first && item.number <= last && listed.emplace(item.name, item.number).second)
                block.items.push_back(std::move(item));
    }
    block.items.sort([](const tagMDBGVarItem& a, const tagMDBGVarItem& b) {
        if (a.number != b.number) return a.number < b.number;
        return static_cast<uint32_t>(a.entryIndex) < static_cast<uint32_t>(b.entryIndex);
    });
}

void guiSetDeleteFlagMacroVar(long kind, long item) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if ((kind != 1 && kind != 2) || item < 0) return;
    tagMDBGVar& block = VarBlocks().blocks[kind];
    if (static_cast<size_t>(item) >= block.items.size()) return;
    std::next(block.items.begin(), item)->flags |= 0x2;
}

void guiDeleteMacroVar(long kind) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if (kind != 1 && kind != 2) return;
    VarBlocks().blocks[kind].items.remove_if([](const tagMDBGVarItem& item) { return (item.flags & 0x2) != 0; });
}

long guiGetMacroID() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    return GetControllerSelection().controllerId;
}

tagMDBGWatch* guiInitMacroWatch(long list) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if (list != 0 && list != 1) return nullptr;
    tagMDBGWatch& w = WatchList(list);
    w.items.clear();
    w.items.push_back(EmptyWatchEntry());
    w.count = 1;
    return &w;
}

tagMDBGWatch* guiGetMacroWatch(long list) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if (list != 0 && list != 1) return nullptr;
    tagMDBGWatch& w = WatchList(list);
    w.items.remove_if([](const tagMDBGWatchItem& item) { return (item.flags & 0x2) != 0; });
    if (w.items.empty() || !(w.items.back().flags & 0x10)) w.items.push_back(EmptyWatchEntry());
    w.count = static_cast<int32_t>(w.items.size());
    return &w;
}

void guiSetValueMacroWatch(long list, long entry, const wchar_t* text) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if (text == nullptr || (list != 0 && list != 1)) return;
    tagMDBGWatch& w = WatchList(list);
    if (w.items.empty()) guiInitMacroWatch(list);
    if (entry < 0) entry = static_cast<long>(w.items.size()) - 1;
    if (static_cast<size_t>(entry) >= w.items.size()) return;
    tagMDBGWatchItem& item = *std::next(w.items.begin(), entry);
    const bool wasEmptyEntry = (item.flags & 0x10) != 0;
    item.flags &= ~0x10;
    if (text[0] != 0) {
        const size_t length = std::min<size_t>(std::wcslen(text), 255);
        std::wmemcpy(item.text, text, length);
        item.text[length] = 0;
        item.flags = static_cast<int16_t>((item.flags | 0x1) & ~0x20);
        EvaluateWatchEntry(item);
        item.flags &= ~0x4;
        if (wasEmptyEntry) {
            w.items.push_back(EmptyWatchEntry());
            w.count = static_cast<int32_t>(w.items.size());
        }
    } else if (wasEmptyEntry) {
        item = EmptyWatchEntry();
    } else {
        item.flags |= 0x2;
    }
}

void guiSetDeleteFlagMacroWatch(long list, long entry) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if ((list != 0 && list != 1) || entry < 0) return;
    tagMDBGWatch& w = WatchList(list);
    if (static_cast<size_t>(entry) >= w.items.size()) return;
    tagMDBGWatchItem& item = *std::next(w.items.begin(), entry);
    if (item.flags & 0x10)
        item = EmptyWatchEntry();
    else
        item.flags |= 0x2;
}

void MdbgRefreshVariableBlocks(bool markChanges) {
    for (tagMDBGVar& block : VarBlocks().blocks) {
        for (tagMDBGVarItem& item : block.items) {
            double value = 0.0;
            const int16_t state = item.get_value(value) ? 1 : 0;
            if (state == 0) value = 0.0;
            const bool changed =
                item.state != state || (state == 1 && std::fabs(value - item.value) > 1e-10);
            item.flags = static_cast<int16_t>(markChanges && changed ? item.flags | 0x4 : item.flags & ~0x4);
            item.previousState = item.state;
            item.previousValue = item.value;
            item.state = state;
            item.value = value;
        }
    }
}

void MdbgRefreshWatchLists(bool markChanges) {
    for (long list = 0; list < 2; ++list) {
        for (tagMDBGWatchItem& item : WatchList(list).items) {
            item.flags &= ~0x4;
            if (item.flags & 0x30) continue; // the empty entry and expressions that cannot be evaluated
            EvaluateWatchEntry(item);
            if (!markChanges) item.flags &= ~0x4;
        }
    }
}
