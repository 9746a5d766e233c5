/*
 * Keeps the set-up slots, each with a chain of works, jigs and chucks, and converts between these
 * items and the flat records that callers fill or read. A record passes through SetItem, which
 * finds or appends the item, into CopyInterfaceToWorkJigItem, which drops the built shapes and
 * marks the item changed; the models are built in a separate step. CreateWorkJigList must have
 * made the slot before it takes items. A work's file path lives in the kernel's path table under
 * the work's id, not on the item. The chains own their items, so a pointer from FindWorkJigItem
 * ends with the unload of its slot.
 */
#include "nckernel/workactions/WorkJigItems.h"

#include "machmodel/machmodel.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/StockSlotWorkSolids.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkModels.h"
#include "toolform/toolstock.h"

#include <cmath>
#include <cwchar>
#include <new>
#include <string>

namespace {

// Null means that the slot was never created or was freed; an unloaded slot still has its list,
// with empty chains.
tagWUD* g_wud[kWudCount] = {};
bool g_setupChanged = false;

constexpr int kWorkPathKind = 4;

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kWudCount;
}

// Cuts the text so that the terminator always fits: "abcdef" into a capacity of 4 gives "abc". A
// null source gives an empty text. The capacity must be at least 1.
void CopyText(wchar_t* to, size_t capacity, const wchar_t* from) {
    size_t i = 0;
    for (; from != nullptr && from[i] != 0 && i + 1 < capacity; ++i)
        to[i] = from[i];
    to[i] = 0;
}

template <size_t N> void CopyText(wchar_t (&to)[N], const wchar_t* from) {
    CopyText(to, N, from);
}

// Returns the head pointer by reference so that callers can relink the chain. A kind other than
// jig or chuck means the works.
tagWrkJigItem*& ChainOf(tagWUD* wud, int kind) {
    if (kind == kKindJig) return wud->jigs;
    if (kind == kKindChuck) return wud->chucks;
    return wud->works;
}

// Frees only what was built from the shape; its parameters and path stay, so that it can be built
// again.
void FreeShapeForms(tagWrkJigShape& shape) {
    shape.facets = slDestroyFacets(shape.facets);
    shape.turnFacets = slDestroyFacets(shape.turnFacets);
    if (shape.rvl != nullptr) shape.rvl = slDestroyRvl(shape.rvl);
}

// The built forms go even when the path is the same, because the parameters copied beside it may
// have changed.
void SetShapePath(tagWrkJigShape& shape, const wchar_t* path) {
    CopyText(shape.path, path);
    FreeShapeForms(shape);
}

// Resource text and id + 1, cut to the name field.
void DefaultName(wchar_t (&name)[kWorkNameLen], long textId, int32_t id) {
    // Ids count from 0 but names from 1: id 0 gets the text followed by "1".
    const std::wstring text = LoadResString(textId) + std::to_wstring(static_cast<long>(id) + 1);
    CopyText(name, text.c_str());
}

int32_t DefaultFineness() {
    double level = 5;
    slGetBassItems(nullptr, 5, &level);
    return static_cast<int32_t>(level);
}

bool IdAccepted(int kind, int32_t id) {
    if (kind == kKindWork) return id >= 0 && id < WorkIdLimit();
    return ValidJigOrChuckId(kind, id);
}

// Adds the item of the kind or updates the one with the same id (kinds 2 and 3).
long SetItem(int kind, int slot, tagWrkJigInterface* record) {
    tagWUD* wud = GetWorkJigList(slot);
    if (wud == nullptr || record == nullptr) return -1;
    if (!IdAccepted(kind, record->id)) return -1;
    tagWrkJigItem*& head = ChainOf(wud, kind);
    for (tagWrkJigItem* item = head; item != nullptr; item = item->next)
        if (item->id == record->id) return CopyInterfaceToWorkJigItem(kind, item, record);
    auto* item = new (std::nothrow) tagWrkJigItem;
    if (item == nullptr) return -100;
    // The default name is written into the caller's record, which is why the record is not const.
    // An update of an existing work takes an empty name as it is.
    if (kind == kKindWork && record->name[0] == 0) DefaultName(record->name, 500, record->id);
    tagWrkJigItem** tail = &head;
    while (*tail != nullptr)
        tail = &(*tail)->next;
    *tail = item;
    // The id must be set before the copy, which uses it to find the work's stock and its kernel
    // path.
    item->id = record->id;
    return CopyInterfaceToWorkJigItem(kind, item, record);
}

// Fills out from the chains of one slot, or of all slots when which is -1. With more items than n
// it answers -1 although the first n records are already filled, so callers size the array by a
// count taken just before.
long GetInterfaces(int kind, int which, int n, tagWrkJigInterface* out) {
    if (out == nullptr || n < 0) return -1;
    for (int i = 0; i < n; ++i)
        out[i] = tagWrkJigInterface{};
    int used = 0;
    for (int s = 0; s < kWudCount; ++s) {
        if (g_wud[s] == nullptr || (which != -1 && which != s)) continue;
        for (tagWrkJigItem* item = ChainOf(g_wud[s], kind); item != nullptr; item = item->next) {
            if (used >= n) return -1;
            out[used].id = item->id;
            CopyWorkJigItemToInterface(kind, FindWorkJigItem(kind, item->id), &out[used]);
            ++used;
        }
        if (which == s) break;
    }
    return 0;
}

// Inserts before the first item with a greater id, keeping the chain ordered by id.
void InsertById(tagWrkJigItem*& head, tagWrkJigItem* item) {
    tagWrkJigItem** at = &head;
    // An equal id is passed over, so the new item goes behind it: 2 put into 1, 4 gives 1, 2, 4.
    // This relies on a chain that is already ordered, while SetItem appends whatever the id.
    while (*at != nullptr && (*at)->id <= item->id)
        at = &(*at)->next;
    item->next = *at;
    *at = item;
}

} // namespace

// The id must be set first, as the name is made from it.
long tagWrkJigInterface::SetDefaultName() {
    DefaultName(name, 506, id);
    col = 0x008080;
    wud = 0;
    return 0;
}

// Null stands both for an index out of range and for a slot without a list, so callers may pass -1
// unchecked.
tagWUD* GetWorkJigList(int slot) {
    return ValidSlot(slot) ? g_wud[slot] : nullptr;
}

tagWUD* CurrentChannelWorkJigList() {
    const NcChannelTable& channels = GetNcChannelTable();
    if (channels.current < 0 || channels.current >= kNcChannelCount) return nullptr;
    return GetWorkJigList(channels.records[channels.current].pathListIndex);
}

bool IsItemTurned(const double rot[3]) {
    return std::fabs(rot[0]) > 1e-10 || std::fabs(rot[1]) > 1e-10 || std::fabs(rot[2]) > 1e-10;
}

// Hands out the flag itself, so a caller can lower it as well as read it.
// CopyInterfaceToWorkJigItem raises it.
bool& WorkSetupChanged() {
    return g_setupChanged;
}

// One of the three edition bits is enough for the full range. Without them the limit is 1, which
// leaves only id 0.
int32_t WorkIdLimit() {
    return (GetEditionBits() & (0x04 | 0x10 | 0x20)) != 0 ? kMaxWorkId : 1;
}

bool ValidJigOrChuckId(int kind, int32_t id) {
    const int32_t limit = kind == kKindChuck ? kMaxChuckId : kMaxJigId;
    return id >= 0 && id < limit;
}

// Searches the slots in ascending order and returns the first match. The slot is written only on a
// hit, so callers preset the value they want for a miss.
tagWrkJigItem* FindWorkJigItem(int kind, int32_t id, int* slot) {
    for (int s = 0; s < kWudCount; ++s) {
        if (g_wud[s] == nullptr) continue;
        for (tagWrkJigItem* item = ChainOf(g_wud[s], kind); item != nullptr; item = item->next) {
            if (item->id != id) continue;
            if (slot != nullptr) *slot = s;
            return item;
        }
    }
    return nullptr;
}

long CreateWorkJigList(int slot) {
    if (!ValidSlot(slot)) return -1;
    // An existing list is kept with its items and gets no second default work.
    if (g_wud[slot] != nullptr) return 0;
    g_wud[slot] = new (std::nothrow) tagWUD;
    if (g_wud[slot] == nullptr) return -100;
    if (slot != 0) return 0;
    tagWrkJigInterface record;
    SetDefaultWorkInterface(&record);
    return SetWorkItem(0, &record);
}

// Leaves id, position and rotation alone. The id should be set before the call, since the default
// name is made from it.
long SetDefaultWorkInterface(tagWrkJigInterface* record) {
    if (record == nullptr) return -1;
    for (double& p : record->param)
        p = 0;
    // A lathe by its machine definition gets a bar; toolform's mill-turn switch is no lathe.
    if (GetNcMachineSettings().lathe != 0) {
        record->form = kShapeCylinder;
        record->param[1] = record->param[5] = 100;
    } else {
        record->form = kShapeBox;
        record->param[0] = record->param[1] = record->param[4] = 100;
    }
    record->prec = 0.2;
    record->fineness = DefaultFineness();
    DefaultName(record->name, 500, record->id);
    record->col = 0x008080;
    record->wud = 0;
    return 0;
}

long SetWorkItem(int slot, tagWrkJigInterface* record) {
    if (GetWorkJigList(slot) == nullptr || record == nullptr) return -1;
    // Ids outside the stock table are refused; ids the edition cannot hold are ignored.
    if (record->id < 0 || record->id >= kMaxWorkId) return -1;
    // A 0 is therefore no proof that the work exists: where the limit is 1, id 3 answers 0 and no
    // item is made.
    if (record->id >= WorkIdLimit()) return 0;
    return SetItem(kKindWork, slot, record);
}

long SetJigItem(int slot, tagWrkJigInterface* record) {
    return SetItem(kKindJig, slot, record);
}

long SetChuckItem(int slot, tagWrkJigInterface* record) {
    return SetItem(kKindChuck, slot, record);
}

// Carries a whole record into an item. A new set-up number is only noted in the item's wud; the
// item changes chains later, in RelocateWorkJigItems.
long CopyInterfaceToWorkJigItem(int kind, tagWrkJigItem* item, const tagWrkJigInterface* record) {
    if (item == nullptr || record == nullptr) return -1;
    // An item stays in its set-up when the record names none.
    if (ValidSlot(record->wud)) item->wud = record->wud;
    item->shape.form = record->form;
    for (int i = 0; i < 13; ++i)
        item->shape.param[i] = record->param[i];
    item->pos = qxpos{record->pos[0], record->pos[1], record->pos[2]};
    for (int i = 0; i < 3; ++i)
        item->rot[i] = record->rot[i];
    // Red is the lowest byte: 0x008080 gives red 128, green 128, blue 0.
    item->red = record->col & 0xff;
    item->green = (record->col >> 8) & 0xff;
    item->blue = (record->col >> 16) & 0xff;
    CopyText(item->name, record->name);
    item->donot_collisioncheck = record->donot_collisioncheck;
    // From here until the next build the item has no facets, so drawing it from them answers -1.
    SetShapePath(item->shape, record->path);
    if (kind == kKindWork) {
        item->shape.prec = record->prec;
        item->shape.fineness = record->fineness;
        // A stock that already exists is told the new fineness at once; without one the value just
        // waits in the shape.
        if (IsDexelEdition())
            if (QXLstock* stock = GetStockSlot(item->id); stock != nullptr && stock->bass != nullptr)
                slSetBassItems(stock->bass, 2, record->fineness);
        item->donotcut = record->donotcut;
        item->vmstl = record->vmstl;
        CopyText(item->vmstlpath, record->vmstlpath);
        for (int i = 0; i < 3; ++i)
            item->vmdiff[i] = record->vmdiff[i];
        item->vmstlFacets = slDestroyFacets(item->vmstlFacets);
        item->chucktype = record->chucktype;
        if (record->hasWrkfile == 0) {
            SetKernelPath(kWorkPathKind, item->id, L"", kPathStore | kPathSlot | kPathFolderSlot);
        } else {
            // The wanted path is cut to the field length before the comparison, so that it is
            // compared in the form in which it would be stored.
            wchar_t wanted[kWorkPathLen] = {};
            CopyText(wanted, record->wrkfile);
            if (GetKernelPath(kWorkPathKind, item->id) != wanted) {
                SetKernelPath(kWorkPathKind, item->id, wanted,
                              kPathStore | kPathSlot | kPathDeriveFolder | kPathFolderSlot);
                item->flags |= kItemPathChanged;
            }
        }
    }
    if (kind == kKindChuck) {
        item->jaw.form = record->jawform;
        for (int i = 0; i < 13; ++i)
            item->jaw.param[i] = record->jawparam[i];
        SetShapePath(item->jaw, record->jawpath);
        // One record field sets both members, but only clamp is read back into a record.
        item->clamp = item->chucking = record->clamp;
        item->clampval = record->clampval;
    }
    g_setupChanged = true;
    // Even a record equal to the item marks it changed, since its built forms were dropped above.
    // The other flags, such as kItemPathChanged, survive.
    item->flags = (item->flags & ~kItemSaved) | kItemChanged;
    return 0;
}

// The reverse of CopyInterfaceToWorkJigItem. It does not write the record's id, so the caller must
// have set it.
long CopyWorkJigItemToInterface(int kind, const tagWrkJigItem* item, tagWrkJigInterface* record) {
    if (item == nullptr || record == nullptr) return -1;
    record->wud = item->wud;
    record->form = item->shape.form;
    for (int i = 0; i < 13; ++i)
        record->param[i] = item->shape.param[i];
    record->pos[0] = item->pos.x, record->pos[1] = item->pos.y, record->pos[2] = item->pos.z;
    for (int i = 0; i < 3; ++i)
        record->rot[i] = item->rot[i];
    // The masks keep a component outside 0..255 from spilling into its neighbour's byte.
    record->col =
        uint32_t(item->red & 0xff) | uint32_t(item->green & 0xff) << 8 | uint32_t(item->blue & 0xff) << 16;
    CopyText(record->name, item->name);
    record->donot_collisioncheck = item->donot_collisioncheck;
    CopyText(record->path, item->shape.path);
    if (kind == kKindWork) {
        const std::wstring path = GetKernelPath(kWorkPathKind, item->id);
        // A standard-stock file is reported as no file, so writing the record back clears the path
        // instead of naming that file as the work's own.
        record->hasWrkfile = IsStdStockName(path.c_str()) ? 0 : 1;
        CopyText(record->wrkfile, record->hasWrkfile != 0 ? path.c_str() : L"");
        record->donotcut = item->donotcut;
        record->prec = item->shape.prec;
        record->fineness = item->shape.fineness;
        record->vmstl = item->vmstl;
        CopyText(record->vmstlpath, item->vmstlpath);
        for (int i = 0; i < 3; ++i)
            record->vmdiff[i] = item->vmdiff[i];
        record->chucktype = item->chucktype;
    }
    if (kind == kKindChuck) {
        record->jawform = item->jaw.form;
        for (int i = 0; i < 13; ++i)
            record->jawparam[i] = item->jaw.param[i];
        CopyText(record->jawpath, item->jaw.path);
        record->clamp = item->clamp;
        record->clampval = item->clampval;
    }
    return 0;
}

long GetWorkJigInterfaces(int which, int n, tagWrkJigInterface* out) {
    return GetInterfaces(kKindWork, which, n, out);
}

// The record's id is the search key. The answer is the slot, so 0 is a hit in slot 0 and only -1 a
// miss.
int CopyItemInterfaceById(int kind, tagWrkJigInterface* record) {
    if (record == nullptr) return -1;
    int slot = -1;
    const tagWrkJigItem* item = FindWorkJigItem(kind, record->id, &slot);
    if (item == nullptr) return -1;
    CopyWorkJigItemToInterface(kind, item, record);
    return slot;
}

// Looks among the jigs only; a work's id is not searched for.
int GetWorkJigItemInterface(tagWrkJigInterface* record) {
    return CopyItemInterfaceById(kKindJig, record);
}

long GetJigInterfaces(int which, int n, tagWrkJigInterface* out) {
    return GetInterfaces(kKindJig, which, n, out);
}

int CountWorkItems(int which) {
    int count = 0;
    for (int s = 0; s < kWudCount; ++s) {
        if (g_wud[s] == nullptr || (which != -1 && which != s)) continue;
        for (tagWrkJigItem* item = g_wud[s]->works; item != nullptr; item = item->next)
            ++count;
    }
    return count;
}

// Starts from the work's present record, so position, colour and shape values outlast the reload
// and only the file changes. An id without a work gets the default record in slot 0.
long ReloadWorkJigItemFromFile(int32_t id, const wchar_t* path) {
    tagWrkJigInterface record;
    record.id = id;
    int slot = 0;
    if (const tagWrkJigItem* work = FindWorkJigItem(kKindWork, id, &slot); work != nullptr) {
        CopyWorkJigItemToInterface(kKindWork, work, &record);
    } else {
        slot = 0;
        SetDefaultWorkInterface(&record);
    }
    CopyText(record.wrkfile, path);
    record.hasWrkfile = 1;
    const long set = SetWorkItem(slot, &record);
    if (set != 0) return set;
    const long built = BuildWorkModels(id, 1);
    if (built != 0) return built;
    // In the place of a file that does not load the build puts the work's shape, under its
    // standard-stock file, and answers 0: the stock is not the file's all the same.
    return GetKernelPath(kWorkPathKind, id) == record.wrkfile ? 0 : -1;
}

// The works keep their shape values and only lose their files; jigs and chucks are untouched.
// Nothing is rebuilt here, the works are just marked for it.
long ResetWorkItemsToNew() {
    for (tagWUD* wud : g_wud) {
        if (wud == nullptr) continue;
        for (tagWrkJigItem* item = wud->works; item != nullptr; item = item->next) {
            SetKernelPath(kWorkPathKind, item->id, L"", kPathStore | kPathSlot | kPathFolderSlot);
            item->vmstl = 0;
            item->flags = (item->flags & ~kItemSaved) | kItemChanged;
        }
    }
    return 0;
}

long UnloadWorkJigItems(int which) {
    for (int s = 0; s < kWudCount; ++s) {
        tagWUD* wud = g_wud[s];
        if (wud == nullptr || (which != -1 && which != s)) continue;
        // The model lets go of the set-up's items before their stocks and shapes go.
        if (const int32_t model = GetKernelMachineModel().slot; model >= 0) {
            MachineModelChanged() = 1;
            vmlDettachAllSpecComponet(model, VM_SETSPEC_WORK, s);
        }
        for (tagWrkJigItem* item = wud->works; item != nullptr; item = item->next) {
            // A negative id would name every display solid.
            if (item->id >= 0) DestroyWorkSolids(item->id);
            DestroyStockSlot(item->id);
            // The path table outlives the items, so a path left here would pass to the next work
            // with the same id.
            SetKernelPath(kWorkPathKind, item->id, L"", kPathStore | kPathSlot | kPathFolderSlot);
        }
        // The null that comes back clears the head, which would otherwise point at freed items.
        wud->works = FreeWorkJigItems(wud->works);
        wud->jigs = FreeWorkJigItems(wud->jigs);
        wud->chucks = FreeWorkJigItems(wud->chucks);
    }
    return 0;
}

void FreeWorkJigList(int slot) {
    if (!ValidSlot(slot) || g_wud[slot] == nullptr) return;
    // The items must go first: the list holds the heads through which they are reached.
    UnloadWorkJigItems(slot);
    delete g_wud[slot];
    g_wud[slot] = nullptr;
}

tagWrkJigItem* FreeWorkJigItems(tagWrkJigItem* first) {
    while (first != nullptr) {
        // The link is read before the item that holds it is deleted.
        tagWrkJigItem* next = first->next;
        delete first->rotMatrix;
        slDestroyFacets(first->vmstlFacets);
        FreeShapeForms(first->shape);
        FreeShapeForms(first->jaw);
        delete first;
        first = next;
    }
    return nullptr;
}

// Adds the saved bits to the present ones instead of replacing them. If the work was marked
// changed at the time of saving, a kItemSaved set since then is dropped: saved kItemChanged and
// present kItemSaved leave kItemChanged alone.
long RestoreWorkItemFlags(int32_t id, uint32_t saved) {
    if (tagWrkJigItem* work = FindWorkJigItem(kKindWork, id); work != nullptr)
        work->flags = saved | ((saved & kItemChanged) != 0 ? (work->flags & ~kItemSaved) : work->flags);
    return 0;
}

// Below 0, least means that no value was taken yet. A result that is not positive becomes 0.2, so
// precisions 0.1 and 0 give 0.2.
double GetMinWorkItemPrecision() {
    double least = -1;
    for (tagWUD* wud : g_wud) {
        if (wud == nullptr) continue;
        for (tagWrkJigItem* item = wud->works; item != nullptr; item = item->next)
            if (least < 0 || item->shape.prec < least) least = item->shape.prec;
    }
    return least > 0 ? least : 0.2;
}

// Unlike GetMinWorkItemPrecision it passes over values that are not positive: 0.1 and 0 give 0.1.
// With no positive value it answers -1, which callers must expect.
double GetMinWorkItemThickness() {
    double least = -1;
    for (tagWUD* wud : g_wud) {
        if (wud == nullptr) continue;
        for (tagWrkJigItem* item = wud->works; item != nullptr; item = item->next)
            if (item->shape.prec > 0 && (least < 0 || item->shape.prec < least)) least = item->shape.prec;
    }
    return least;
}

// Moves each item into the chain of the set-up its wud names, then rebuilds the models and returns
// that result. An item moved to a later slot is met again there, but its wud now matches and it
// stays.
long RelocateWorkJigItems() {
    for (int s = 0; s < kWudCount; ++s) {
        if (g_wud[s] == nullptr) continue;
        for (int kind : {kKindWork, kKindJig, kKindChuck}) {
            tagWrkJigItem** link = &ChainOf(g_wud[s], kind);
            while (*link != nullptr) {
                tagWrkJigItem* item = *link;
                // An item naming no existing set-up stays where it is.
                if (item->wud == s || GetWorkJigList(item->wud) == nullptr) {
                    link = &item->next;
                    continue;
                }
                *link = item->next;
                // The link is not advanced after a move, because it already points at the item
                // that followed.
                InsertById(ChainOf(g_wud[item->wud], kind), item);
            }
        }
    }
    // With the spindle state at 0, drawing goes back from the revolved facets to the ordinary
    // ones.
    for (tagWUD* wud : g_wud)
        if (wud != nullptr) wud->spindleState = 0;
    return RebuildWorkAndJigModels();
}
