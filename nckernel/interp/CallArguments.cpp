#include "nckernel/interp/CallArguments.h"

#include "nckernel/cnc/CNC.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcWordTable.h"

#include <algorithm>
#include <cwchar>

namespace {

CallArgument* Arguments() {
    return GetMacroVariableStorage().CallArgumentArray;
}

void ClearArguments() {
    for (int i = 0; i < kLocalVariableCount; ++i) {
        CallArgument& a = Arguments()[i];
        a.value.state = 0;
        a.value.value = 0.0;
        a.value.attribute = 0;
        a.orderIndex = 0;
    }
}

// Hands one entry to the controller's variable store, or to the flat local table without one.
void Store(int number) {
    EnsureControllerHolder();
    vardats& v = Arguments()[number].value;
    CNC* cnc = GetActiveCnc();
    if (cnc != nullptr && cnc->Valid != 0)
        cnc->SetLocalVariable(&v, number);
    else
        GetMacroVariableStorage().locals[number] = v;
}

void StoreSet() {
    for (int i = 0; i < kLocalVariableCount; ++i)
        if (Arguments()[i].value.state == 1) Store(i);
}

const NcWordSlot* FirstSlot(wchar_t letter) {
    return &GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

// A word given by a variable or an expression carries the statement's operator as its mark: it is
// set all the same.
bool IsSet(const NcWordSlot* w) {
    return w != nullptr && w->setMark != 0;
}

// The order index a word must pass to replace the entry: an entry no word has set yet takes any
// word, the block's first one (position 0) included.
int StoredOrder(int number) {
    const CallArgument& a = Arguments()[number];
    return a.value.state == 1 ? a.orderIndex : -1;
}

void Put(int number, const NcWordSlot& w, double scale) {
    if (number <= 0 || number >= kLocalVariableCount) return;
    CallArgument& a = Arguments()[number];
    a.value.value = w.decimalPoint ? w.value : w.value * scale;
    a.value.state = 1;
    a.orderIndex = w.orderIndex;
}

void AssignLetters(const MacroArgumentEntry map[26], bool later, int activeModalCalls) {
    for (int l = 0; l < 26; ++l) {
        const wchar_t letter = static_cast<wchar_t>(L'A' + l);
        if (letter == L'I' || letter == L'J' || letter == L'K') continue;
        const int target = map[l].variable;
        if (target <= 0 || target >= kLocalVariableCount) continue;
        for (const NcWordSlot* w = FirstSlot(letter); IsSet(w); w = w->next) {
            if (w->orderIndex < 0) continue;
            const int stored = StoredOrder(target);
            const bool takes =
                w->orderIndex > stored || (later && activeModalCalls > 0 && w->orderIndex == stored);
            if (!takes) continue;
            Put(target, *w, map[l].scale);
            if (!(later && letter == L'G')) break; // of several G words the last one wins
        }
    }
}

// Ten I, J, K groups in block order: group n takes I to #(3n+1), J to #(3n+2), K to #(3n+3).
void AssignIjkGroups(const MacroArgumentEntry map[26], bool scaled) {
    const NcWordSlot* next[3] = {FirstSlot(L'I'), FirstSlot(L'J'), FirstSlot(L'K')};
    const double scale[3] = {map[8].scale, map[9].scale, map[10].scale};
    auto order = [&](int k) {
        const NcWordSlot* w = next[k];
        if (!IsSet(w)) return 256;
        return std::min(w->orderIndex, 256);
    };
    for (int group = 0; group < 10; ++group) {
        for (int k = 0; k < 3; ++k) {
            const int mine = order(k);
            if (mine >= 256) continue;
            if (!(mine < order((k + 1) % 3) && mine < order((k + 2) % 3))) continue;
            const int number = 3 * (group + 1) + 1 + k;
            const NcWordSlot& w = *next[k];
            if (w.orderIndex > StoredOrder(number)) {
                CallArgument& a = Arguments()[number];
                a.value.value = (scaled && !w.decimalPoint) ? w.value * scale[k] : w.value;
                a.value.state = 1;
                a.orderIndex = w.orderIndex;
            }
            next[k] = w.next;
        }
    }
}

} // namespace

void AssignCallArguments(const MacroArgumentEntry map[26]) {
    ClearArguments();
    AssignLetters(map, false, 0);
    AssignIjkGroups(map, false);
    StoreSet();
}

void AssignCallArgumentsAlt(const MacroArgumentEntry map[26], int activeModalCalls) {
    ClearArguments();
    AssignLetters(map, true, activeModalCalls);
    AssignIjkGroups(map, true);
    StoreSet();
}

void SetPresetVariables(const MacroArgumentEntry map[26], int event) {
    if (event == 6062) {
        for (int l = 0; l < 26; ++l) {
            const wchar_t letter = static_cast<wchar_t>(L'A' + l);
            if (letter == L'G' || letter == L'M' || letter == L'N' || letter == L'O') continue;
            const NcWordSlot& w = *FirstSlot(letter);
            if (w.setMark == 0) continue;
            const wchar_t name[3] = {L'P', letter, 0};
            for (int i = 0; i < kLocalVariableCount; ++i) {
                CallArgument& a = Arguments()[i];
                if (a.value.state != 0 && std::wcscmp(a.value.name, name) != 0) continue;
                a.value.value = w.decimalPoint ? w.value : w.value * map[l].scale;
                a.value.attribute = w.decimalPoint ? 0 : 1;
                std::wcscpy(a.value.name, name);
                a.value.state = 1;
                break;
            }
        }
    }
    for (int i = 0; i < kLocalVariableCount; ++i)
        Store(i);
}

void ResetTosnucPattern() {
    const NcWordSlot& g = *FirstSlot(L'G');
    const bool keep = g.setMark != 0 && (g.value == 72 || g.value == 74 || g.value == 75);
    if (!keep) {
        for (int n = 31; n <= 56; ++n) {
            CallArgument& a = Arguments()[n];
            a.value.state = 0;
            a.value.value = 0.0;
            a.orderIndex = 0;
        }
        for (int l = 0; l < 26; ++l) {
            for (const NcWordSlot* w = FirstSlot(static_cast<wchar_t>(L'A' + l)); w != nullptr && w->setMark;
                 w = w->next) {
                if (w->orderIndex < 0) continue;
                CallArgument& a = Arguments()[31 + l];
                a.value.value = w->value;
                a.value.state = 1;
                break;
            }
        }
    }
    for (int n = 31; n <= 56; ++n)
        Store(n);
    for (int n = 1; n <= 30; ++n)
        Store(n);
}

void StoreCallArguments() {
    StoreSet();
}

void ClearCallArguments() {
    ClearArguments();
}

void ReapplyLocalVariables() {
    ClearArguments();
    MacroVariableStorage& v = GetMacroVariableStorage();
    const int level = std::clamp(GetNcInterpreterState().callDepth, 0, kCallLevels - 1);
    for (int i = 0; i < kLocalVariableCount; ++i)
        Arguments()[i].value = v.savedLocals[level][i];
    StoreSet();
}
