// The synthetic command definitions with which the dialect drives the kernel's handlers, and its
// access to the block's word slots.

#include "nckernel/dialects/HeidenhainDialect.h"

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"

#include <cwchar>
#include <deque>

namespace {

// Handlers may keep a definition as their modal command: every distinct one lives as long as the
// kernel.
std::deque<NcCommandDef> g_commands;
std::deque<NcAddressGroup> g_addresses;

bool SameOption(const wchar_t* held, const wchar_t* wanted) {
    return std::wcscmp(held, wanted != nullptr ? wanted : L"") == 0;
}

void CopyOption(wchar_t* to, const wchar_t* from) {
    if (from == nullptr) return;
    std::wcsncpy(to, from, kNcOptionLength);
    to[kNcOptionLength] = 0;
}

} // namespace

NcAddressGroup* HeidenhainAddress(wchar_t letter) {
    // The machine's own address carries its digit counts and bindings; an undefined letter gets one.
    if (NcAddressGroup* g = FindAddressGroup(letter)) return g;
    for (NcAddressGroup& g : g_addresses)
        if (g.letter == letter) return &g;
    g_addresses.emplace_back();
    g_addresses.back().letter = letter;
    return &g_addresses.back();
}

NcCommandDef* HeidenhainCommand(double value, const wchar_t* option, const wchar_t* option2) {
    for (NcCommandDef& d : g_commands)
        if (d.value == value && SameOption(d.options[0], option) && SameOption(d.options[1], option2)) return &d;
    g_commands.emplace_back();
    NcCommandDef& d = g_commands.back();
    d.value = value;
    d.kind = 1;
    CopyOption(d.options[0], option);
    CopyOption(d.options[1], option2);
    return &d;
}

NcWordSlot& HeidenhainSlot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

NcWordSlot* FreeHeidenhainSlot(wchar_t letter) {
    for (NcWordSlot* s = &HeidenhainSlot(letter); s != nullptr; s = s->next)
        if (s->setMark == 0) return s;
    return nullptr;
}

void SetHeidenhainWord(wchar_t letter, double value, int wordIndex) {
    NcWordSlot& s = HeidenhainSlot(letter);
    s.setMark = 1;
    s.value = value;
    s.orderIndex = wordIndex;
    s.negative = value < 0.0 ? 1 : 0;
}

void ClearHeidenhainWords() {
    for (NcWordSlot& s : GetNcWordTable().slots)
        s.setMark = 0;
    ForgetBlockSlotLists();
}

void ApplyFeedrateWord() {
    if (!HeidenhainSlot(L'F').setMark) return;
    NcAddressGroup* group = HeidenhainAddress(L'F');
    for (NcCommandDef* d = group->definitions; d != nullptr; d = d->next)
        if (d->handler != nullptr && d->kind == 2) {
            d->handler(group, d);
            return;
        }
}
