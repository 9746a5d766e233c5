/*
 * Keeps one process-wide list of assembly items, each a full copy of the parameter pack that
 * created it. Initialising empties the list, packs then add, change or move items, and reading
 * copies them back out by index or one after another through a shared cursor. Every function that
 * touches the list holds the kernel state lock while it does so. Items are known only by position,
 * so a deletion shifts the later indices down by one.
 */
#include "nckernel/GuiAssembly.h"

#include "nckernel/interp/KernelStateLock.h"

#include <memory>
#include <vector>

namespace {

// An item keeps the whole pack that describes it: the shape dialog's sizes travel with it.
struct AssemItem {
    std::unique_ptr<tagGUIPackParams> pack;
};

struct AssemList {
    int mode = 0;
    std::vector<AssemItem> items;
    std::size_t cursor = 0;
    long selected = 0;
};

AssemList& List() {
    static AssemList list;
    return list;
}

constexpr int kIndex = 8;

bool ValidIndex(const AssemList& list, long index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.items.size();
}

std::unique_ptr<tagGUIPackParams> CopyOf(const tagGUIPackParams& pack) {
    return std::make_unique<tagGUIPackParams>(pack);
}

// Placement is dValue[0] and the first three of dValueEx. A change carries it from the stored pack
// into the new one; a move takes nothing else from the caller's pack.
void KeepPlacement(tagGUIPackParams& to, const tagGUIPackParams& from) {
    to.dValue[0] = from.dValue[0];
    for (int i = 0; i < 3; ++i)
        to.dValueEx[i] = from.dValueEx[i];
}

} // namespace

long guiInitAssem(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    AssemList& list = List();
    list = AssemList{};
    list.mode = pack->lValue[kIndex];
    return 0;
}

void guiResetListAssem() {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    List().cursor = 0;
}

long guiGetListAssem(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    AssemList& list = List();
    long index = pack->lValue[kIndex];
    // Index -1 steps the cursor, and 0 is returned at the end; an explicit index leaves the cursor
    // alone.
    if (index == -1) {
        if (list.cursor >= list.items.size()) return 0;
        index = static_cast<long>(list.cursor++);
    } else if (!ValidIndex(list, index)) {
        return 0;
    }
    *pack = *list.items[static_cast<std::size_t>(index)].pack;
    // Replaces the index stored with the item by its present position. A caller stepping through
    // the list must therefore set -1 again before each call.
    pack->lValue[kIndex] = index;
    return 1;
}

long guiSetListAssem(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    AssemList& list = List();
    const long index = pack->lValue[kIndex];
    switch (pack->bFlag[0]) {
    case kAssemChange: {
        if (!ValidIndex(list, index)) return -1;
        auto& stored = list.items[static_cast<std::size_t>(index)].pack;
        // The copy is completed first because the old pack still supplies the placement.
        auto changed = CopyOf(*pack);
        KeepPlacement(*changed, *stored);
        stored = std::move(changed);
        return 0;
    }
    case kAssemAddShape:
    case kAssemAddItem:
        list.items.push_back(AssemItem{CopyOf(*pack)});
        return 0;
    case kAssemMove: {
        if (!ValidIndex(list, index)) return -1;
        KeepPlacement(*list.items[static_cast<std::size_t>(index)].pack, *pack);
        return 0;
    }
    default:
        return -1;
    }
}

void guiDeleteListAssem(long item) {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    AssemList& list = List();
    if (!ValidIndex(list, item)) return;
    list.items.erase(list.items.begin() + item);
    // With three items and selection 2, deleting one leaves two, so the selection becomes 1.
    if (list.selected >= static_cast<long>(list.items.size())) list.selected = list.items.empty() ? 0 : static_cast<long>(list.items.size()) - 1;
    if (list.cursor > list.items.size()) list.cursor = list.items.size();
}

void guiSelectedListAssem(tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    AssemList& list = List();
    if (pack->bFlag[0] == 1)
        list.selected = pack->lValue[kIndex];
    else
        pack->lValue[kIndex] = list.selected;
}

long guiGoAssem() {
    return -1;
}

long guiTermAssem() {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    List() = AssemList{};
    return 0;
}
