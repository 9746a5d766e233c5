/*
 * Keeps one list of display items per channel, filled from the channel's tools, holders,
 * attachments and offset entries. guiTool_CreateView builds the whole list, and the update
 * functions refill or insert a single item after an entry has changed. guiTool_Delete works the
 * other way and removes the entries behind the marked items. Items hold no pointers to entries:
 * they are matched by category flags and number, and by name where the number is -2.
 */
#include "nckernel/GuiToolView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/guiapi/ToolListCursor.h"
#include "nckernel/guiapi/ToolViewUpdate.h"
#include "toolform/qxltoollib.h"

namespace {

// The views are owned here. FreeView deletes a view and clears its slot, so an occupied slot holds
// a live view.
tagToolView* g_views[kToolChannelCount] = {};

// The order of the masks is the sort order of the categories. Milling and turning tools share the
// first one, both kinds of attachment the third.
constexpr uint32_t kCategoryMasks[6] = {kToolViewMill | kToolViewTurning, kToolViewHolder,
                                        kToolViewIndexAttachment | kToolViewStdAttachment,
                                        kToolViewD,
                                        kToolViewH,
                                        kToolViewP};

// Category index by item flags; 6 for an item of none.
int CategoryOf(const tagToolViewItem& item) {
    for (int c = 0; c < 6; ++c)
        if (item.flags & kCategoryMasks[c]) return c;
    return 6;
}

// Gives null for a channel out of range as well as for one without a view, so callers need a
// single test.
tagToolView* ViewOf(long channel) {
    return channel >= 0 && channel < kToolChannelCount ? g_views[channel] : nullptr;
}

void CopyWide(wchar_t* out, size_t size, const wchar_t* in) {
    // wcsncpy writes no terminator when the text fills the space, so the last place is set
    // separately. With a size of 64, a longer text is cut to 63 characters.
    std::wcsncpy(out, in, size - 1);
    out[size - 1] = 0;
}

bool Near(double a, double b) {
    return std::fabs(a - b) < 1e-10;
}

int32_t OrientationCode(double angle) {
    // The sign makes no difference: 90 and -90 both give 3. Angles are not wrapped, and those that
    // match none of the three cases, such as 0 or 45, give 0.
    if (Near(angle, 180) || Near(angle, -180)) return 2;
    if (Near(angle, 90) || Near(angle, -90)) return 3;
    if (Near(angle, 270) || Near(angle, -270)) return 1;
    return 0;
}

int32_t ToolIcon(tagToolList& t) {
    if (qxlIsMillTool(&t)) {
        const long type = t.type == kToolTapered ? qxlGetTaperMillType(&t) : t.type;
        return static_cast<int32_t>(type - 90001);
    }
    // The rule below would give type 80011 the icon 28 too (80011 - 79983); the case is needed for
    // user-defined bites, which get 29.
    if (t.type == 80011) return qxlIsUserDefBite(&t) ? 29 : 28;
    return t.type - 79983;
}

void FillToolItem(tagToolViewItem& item, tagToolList& t, tagToolMagazine* mag) {
    // A refill rebuilds the item from zero but carries over its chain link and its marked flag, so
    // that neither the list nor the selection is lost. The shown flag is set in any case, even if
    // the item was hidden before.
    const uint32_t keep = item.flags & (kToolViewShown | kToolViewMarked);
    tagToolViewItem* next = item.next;
    std::memset(static_cast<void*>(&item), 0, sizeof item);
    item.next = next;
    const bool mill = qxlIsMillTool(&t);
    item.flags = keep | kToolViewShown | (mill ? kToolViewMill : kToolViewTurning);
    if (t.type == kToolFaceMill) item.flags |= kToolViewFaceMill;
    item.number = t.number;
    // The name is stored for number -2 only, where FindItem and DeleteEntry need it to tell the
    // entries apart.
    if (t.number == -2) CopyWide(item.name, 128, t.name);
    item.colour = t.cutcolor - 136;
    CopyWide(item.comment, 64, t.comment);
    item.icon = ToolIcon(t);
    if (mill) {
        item.size1 = t.GetMaxEdgeDia(false);
        item.size2 = t.length;
        item.edgeLength = t.edgelength;
        if (t.type == kToolFaceMill) item.tipType = t.tiptype;
        // Without a matching holder, holderId and reach stay 0 from the memset. With one, a tool
        // of length 80 in a holder of length 50 has a reach of 130.
        if (const tagHolderList* h = qxlGetHolderList(mag, t.holderid)) {
            item.holderId = h->id;
            item.reach = t.length + h->length;
        }
    } else {
        item.orientation = OrientationCode(t.setangle);
        item.side = t.hand;
        item.letter = ToolViewLetterCode(t.letter2);
    }
    item.faceMillDefect = t.CheckFacemillParams() ? 1 : 0;
}

void FillHolderItem(tagToolViewItem& item, const tagHolderList& h) {
    tagToolViewItem* next = item.next;
    // Link and flags are saved before the memset, for the same reason as in FillToolItem.
    const uint32_t keep = item.flags & (kToolViewShown | kToolViewMarked);
    std::memset(static_cast<void*>(&item), 0, sizeof item);
    item.next = next;
    item.flags = keep | kToolViewShown | kToolViewHolder;
    item.number = h.id;
    item.icon = h.type - 99971;
    CopyWide(item.comment, 64, h.comment);
    item.size1 = h.diameter;
    item.size2 = h.length;
}

// Gives 0 when the attachment or its definition is missing; FillAttachItem then files the item
// under the index attachments and leaves its comment empty.
int32_t AttachmentType(const tagAttachList& a) {
    return a.attachment != nullptr && a.attachment->definition != nullptr ? a.attachment->definition->kind : 0;
}

void FillAttachItem(tagToolViewItem& item, const tagAttachList& a) {
    tagToolViewItem* next = item.next;
    const uint32_t keep = item.flags & (kToolViewShown | kToolViewMarked);
    std::memset(static_cast<void*>(&item), 0, sizeof item);
    item.next = next;
    const int32_t type = AttachmentType(a);
    // One bit of the kind decides between the two attachment categories.
    item.flags = keep | kToolViewShown | ((type & 0x10000000) ? kToolViewStdAttachment : kToolViewIndexAttachment);
    item.number = a.number;
    item.icon = static_cast<int32_t>(AttachTypeToViewIcon(type));
    if (a.attachment != nullptr && a.attachment->definition != nullptr)
        CopyWide(item.comment, 64, a.attachment->definition->name);
}

void FillOffsetItem(tagToolViewItem& item, const tagToolList& t) {
    tagToolViewItem* next = item.next;
    const uint32_t keep = item.flags & (kToolViewShown | kToolViewMarked);
    std::memset(static_cast<void*>(&item), 0, sizeof item);
    item.next = next;
    item.number = t.number;
    item.flags = keep | kToolViewShown;
    switch (t.kind) {
    case L'D':
        item.flags |= kToolViewD;
        item.offset = t.doffset;
        item.icon = 36;
        break;
    case L'H':
        item.flags |= kToolViewH;
        item.offset = t.hoffset;
        item.icon = 37;
        break;
    // Any kind other than D and H ends up here, not just P.
    default:
        item.flags |= kToolViewP;
        item.pdata[0] = t.pnumber;
        // The number takes the first place and the values follow as raw bytes, so pdata has to
        // have the element type of pvalues and room for one element more.
        std::memcpy(&item.pdata[1], t.pvalues, sizeof t.pvalues);
        item.icon = 38;
        break;
    }
}

void FillEntryItem(tagToolViewItem& item, tagToolList& t, tagToolMagazine* mag) {
    if (t.kind == L'T')
        FillToolItem(item, t, mag);
    else
        FillOffsetItem(item, t);
}

// The item's own link is not touched, so it has to be null already, as it is after
// NewToolViewItem. A null item is skipped: when memory runs out, the list is shorter but still
// intact.
void Append(tagToolView& view, tagToolViewItem*& last, tagToolViewItem* item) {
    if (item == nullptr) return;
    (last != nullptr ? last->next : view.first) = item;
    last = item;
    ++view.total;
    ++view.shown;
}

void FreeView(long channel) {
    if (tagToolView* v = ViewOf(channel)) {
        // Pointers handed out by guiTool_CreateView and guiTool_GetView are invalid after this.
        FreeToolViewItems(v->first);
        delete v;
        g_views[channel] = nullptr;
    }
}

// Inserts a new item before the first item of the same category with a greater number or of a later
// category; appends without one.
void InsertItem(tagToolView& view, tagToolViewItem* item) {
    const int category = CategoryOf(*item);
    // Walks the links instead of the items, so inserting at the head needs no case of its own.
    tagToolViewItem** link = &view.first;
    for (; *link != nullptr; link = &(*link)->next) {
        const int c = CategoryOf(**link);
        // In a category with the numbers 1, 3 and 5, a new 4 goes before the 5. An item with an
        // equal number goes behind those already there.
        if (c > category || (c == category && (*link)->number > item->number)) break;
    }
    item->next = *link;
    *link = item;
    ++view.total;
    ++view.shown;
}

tagToolViewItem* FindItem(tagToolView& view, uint32_t mask, int32_t number, const wchar_t* name) {
    for (tagToolViewItem* it = view.first; it != nullptr; it = it->next) {
        if ((it->flags & mask) == 0 || it->number != number) continue;
        // The name counts only for number -2; for other numbers category and number are enough.
        if (name != nullptr && number == -2 && std::wcscmp(it->name, name) != 0) continue;
        return it;
    }
    return nullptr;
}

uint32_t EntryMask(const tagToolList& t) {
    switch (t.kind) {
    case L'D':
        return kToolViewD;
    case L'H':
        return kToolViewH;
    case L'P':
        return kToolViewP;
    default:
        // Both tool flags are searched, so the item is still found after its tool has changed
        // between milling and turning.
        return kToolViewMill | kToolViewTurning;
    }
}

// One match clears the whole previous-station record, not just the matching part. Null arguments
// match nothing, so a caller passes only what it is about to delete. The comparison is by pointer
// and has to come before the entry is freed.
void ClearPreviousIf(ToolChannelRecord& rec, const tagToolList* tool, const tagHolderList* holder,
                     const tagAttachList* attachment) {
    ToolStationRecord& p = rec.previous;
    if ((tool != nullptr && p.tool == tool) || (holder != nullptr && p.holder == holder) ||
        (attachment != nullptr && p.attachment == attachment))
        p = ToolStationRecord{};
}

void DeleteHolder(int channel, ToolChannelRecord& rec, int32_t id) {
    tagToolMagazine* mag = rec.magazine;
    tagHolderList* h = qxlGetHolderList(mag, id);
    if (h == nullptr) return;
    // The links to the holder in the channel's current record, the stations, the previous record
    // and the cursor are dealt with while it still exists, because they are plain pointers.
    SetCurrentHolderEntry(channel, h);
    if (rec.current.holder == h) ClearChannelAttachment(channel, true);
    for (tagToolStation* s = mag->stations; s != nullptr; s = s->next)
        if (s->holder == h) s->holder = nullptr;
    ClearPreviousIf(rec, nullptr, h, nullptr);
    ForgetHolderEntry(h);
    // The deletion returns the head of the list, which changes when the first holder goes.
    mag->holders = qxlDeleteHolderList(mag->holders, h);
    SetCurrentHolderEntry(channel, nullptr);
    // Comes after the deletion, so the check sees the list without this holder.
    VerifyCombinedHolders(channel, -1, true);
}

void DeleteEntry(int channel, ToolChannelRecord& rec, const tagToolViewItem& item) {
    tagToolMagazine* mag = rec.magazine;
    // Items without an offset flag are taken as tools.
    wchar_t kind = L'T';
    if (item.flags & kToolViewD) kind = L'D';
    if (item.flags & kToolViewH) kind = L'H';
    if (item.flags & kToolViewP) kind = L'P';
    // The station with the tool's number goes as well. Named tools, all numbered -2, have no
    // number that could select a station.
    if (kind == L'T' && item.number != -2) qxlDeleteToolStation(mag, item.number);
    tagToolList* t = FindToolEntry(channel, kind, item.number, kind == L'T' && item.number == -2 ? item.name : nullptr);
    // When nothing is found, this clears the current entry before the early return.
    SetCurrentToolEntry(channel, t);
    if (t == nullptr) return;
    // Compared by number, not by pointer, so an offset entry with the current tool's number clears
    // the attachment too.
    if (rec.current.tool != nullptr && rec.current.tool->number == t->number) ClearChannelAttachment(channel, true);
    // A station of another number may still link the entry.
    for (tagToolStation* s = mag->stations; s != nullptr; s = s->next)
        if (s->tool == t) s->tool = nullptr;
    ClearPreviousIf(rec, t, nullptr, nullptr);
    if (kind != L'T') {
        // The zeroed values have to be applied while the entry still exists; once it is deleted
        // there is nothing left to pass on.
        t->doffset = t->hoffset = 0;
        t->pnumber = 0;
        std::fill(std::begin(t->pvalues), std::end(t->pvalues), 0.0f);
        // The zeroed entry only: what a program wrote into the other entries stays.
        ApplyOffsetTableEntry(*t);
    }
    // The entry is forgotten before it is freed, as with the holders, and the cursor is cleared
    // afterwards.
    ForgetToolEntry(t);
    mag->tools = qxlDeleteToolList(mag->tools, t);
    SetCurrentToolEntry(channel, nullptr);
}

} // namespace

void DeleteAttachment(int channel, ToolChannelRecord& rec, int32_t id) {
    tagAttachList* a = qxlGetAttachList(&rec.attachments, id);
    if (a == nullptr) return;
    if (rec.current.attachment == a) ClearChannelAttachment(channel, true);
    // Attachments belong to the channel record, not to the magazine, so they can be deleted
    // without one; the magazine is needed only to clear the station links.
    if (rec.magazine != nullptr)
        for (tagToolStation* s = rec.magazine->stations; s != nullptr; s = s->next)
            if (s->attachment == a) s->attachment = nullptr;
    ClearPreviousIf(rec, nullptr, nullptr, a);
    qxlDeleteAttachList(&rec.attachments, id);
}

// The zeroed item has a null link, as Append needs, and no flags. The result is null when memory
// runs out.
tagToolViewItem* NewToolViewItem() {
    auto* item = new (std::nothrow) tagToolViewItem;
    if (item != nullptr) std::memset(static_cast<void*>(item), 0, sizeof *item);
    return item;
}

void FreeToolViewItems(tagToolViewItem* first) {
    while (first != nullptr) {
        // The link is read before the item that holds it is deleted.
        tagToolViewItem* next = first->next;
        delete first;
        first = next;
    }
}

// S, T, Q, L and R give 0 to 4; any other letter, as well as 0, gives 5.
int32_t ToolViewLetterCode(uint32_t letter) {
    switch (letter) {
    case L'S':
        return 0;
    case L'T':
        return 1;
    case L'Q':
        return 2;
    case L'L':
        return 3;
    case L'R':
        return 4;
    default:
        return 5;
    }
}

// File-based types share an icon with their sibling, and an unknown type gets 39, the same as the
// first standard type.
long AttachTypeToViewIcon(long type) {
    switch (type) {
    case kAttachStdType1:
        return 39;
    case kAttachStdType2:
        return 40;
    case kAttachStl:
    case kAttachStep:
        return 41;
    case kAttachUniversal:
    case kAttachUniversalStep:
        return 42;
    case kAttachUnivPdif:
    case kAttachUnivPdifStep:
        return 43;
    case kAttachStdStl:
    case kAttachStdStep:
        return 44;
    case kAttachStdBox:
        return 45;
    case kAttachStdCyl:
        return 46;
    case kAttachUnivEx:
    case kAttachUnivExStep:
        return 47;
    default:
        return 39;
    }
}

tagToolView* guiTool_CreateView(long channel) {
    if (channel < 0 || channel >= kToolChannelCount) return nullptr;
    // The old view goes first, so a caller must not go on using a pointer from an earlier call,
    // even if this one returns null.
    FreeView(channel);
    auto* view = new (std::nothrow) tagToolView{0, 0, nullptr};
    if (view == nullptr) return nullptr;
    g_views[channel] = view;
    ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    tagToolMagazine* mag = rec->magazine;
    tagToolViewItem* last = nullptr;
    // Tools and offset entries share one list in the magazine, so each kind takes a pass of its
    // own. All passes append through the same last pointer and form a single chain.
    const auto entries = [&](wchar_t kind) {
        if (mag == nullptr) return;
        for (tagToolList* t = mag->tools; t != nullptr; t = t->next) {
            if (t->kind != kind) continue;
            tagToolViewItem* item = NewToolViewItem();
            if (item != nullptr) FillEntryItem(*item, *t, mag);
            Append(*view, last, item);
        }
    };
    entries(L'T');
    for (const tagHolderList* h = mag != nullptr ? mag->holders : nullptr; h != nullptr; h = h->next) {
        tagToolViewItem* item = NewToolViewItem();
        if (item != nullptr) FillHolderItem(*item, *h);
        Append(*view, last, item);
    }
    for (const tagAttachList* a = rec->attachments; a != nullptr; a = a->next) {
        tagToolViewItem* item = NewToolViewItem();
        if (item != nullptr) FillAttachItem(*item, *a);
        Append(*view, last, item);
    }
    entries(L'D');
    entries(L'H');
    entries(L'P');
    // The passes have already put the categories in order; what is left is the order of the
    // numbers within them.
    guiSortViewItem(channel);
    return view;
}

tagToolView* guiTool_GetView(long channel) {
    return ViewOf(channel);
}

void guiTool_FreeView() {
    for (long c = 0; c < kToolChannelCount; ++c)
        FreeView(c);
}

// Hides every item that has no bit in common with the mask and counts the rest anew; a mask of 0
// hides all items.
void guiTool_SetViewShowMode(long channel, uint32_t mask) {
    tagToolView* view = ViewOf(channel);
    if (view == nullptr) return;
    int32_t shown = 0;
    for (tagToolViewItem* it = view->first; it != nullptr; it = it->next) {
        if (it->flags & mask) {
            it->flags |= kToolViewShown;
            ++shown;
        } else {
            it->flags &= ~kToolViewShown;
        }
    }
    view->shown = shown;
}

void guiTool_SetFlags(tagToolViewItem* item, uint32_t flags) {
    // Only the marked flag is taken over, and a call without it changes nothing, so this cannot
    // remove a mark.
    if (item != nullptr && (flags & kToolViewMarked)) item->flags |= kToolViewMarked;
}

// Deletes the entries behind the marked items but unlinks none of the items, which is what lets
// the loop run on. The list has to be built again before it matches the magazine.
void guiTool_Delete(long channel) {
    tagToolView* view = ViewOf(channel);
    ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    if (view == nullptr || rec == nullptr || rec->magazine == nullptr) return;
    const int c = static_cast<int>(channel);
    for (const tagToolViewItem* it = view->first; it != nullptr; it = it->next) {
        if ((it->flags & kToolViewMarked) == 0) continue;
        if (it->flags & kToolViewHolder)
            DeleteHolder(c, *rec, it->number);
        else if (it->flags & (kToolViewIndexAttachment | kToolViewStdAttachment))
            DeleteAttachment(c, *rec, it->number);
        else
            DeleteEntry(c, *rec, *it);
    }
}

// Swaps the numbers in the view and in the magazine alike, so items still find their entries. With
// a = 3 and b = 7, tool 3 becomes 7 and 7 becomes 3; if only 3 exists, it is just renumbered.
// Offset entries keep their numbers, and the list is not sorted again here.
void guiTool_Switch(long channel, long a, long b) {
    const auto swap = [a, b](int32_t& n) {
        if (n == a)
            n = static_cast<int32_t>(b);
        else if (n == b)
            n = static_cast<int32_t>(a);
    };
    if (tagToolView* view = ViewOf(channel))
        for (tagToolViewItem* it = view->first; it != nullptr; it = it->next)
            if (it->flags & (kToolViewMill | kToolViewTurning)) swap(it->number);
    if (tagToolMagazine* mag = ToolChannelMagazine(static_cast<int>(channel)))
        for (tagToolList* t = mag->tools; t != nullptr; t = t->next)
            if (t->kind == L'T') swap(t->number);
}

void guiSortViewItem(long channel) {
    tagToolView* view = ViewOf(channel);
    if (view == nullptr) return;
    std::vector<tagToolViewItem*> order;
    std::vector<tagToolViewItem*> orphans;
    for (int c = 0; c < 6; ++c) {
        // Items numbered -2 would sort to the front, so they are kept apart and follow the
        // numbered ones in their present order: 5, -2, 1 becomes 1, 5, -2.
        std::vector<tagToolViewItem*> numbered, named;
        for (tagToolViewItem* it = view->first; it != nullptr; it = it->next) {
            if (CategoryOf(*it) != c) continue;
            (it->number == -2 ? named : numbered).push_back(it);
        }
        // Stable, so that items with equal numbers do not change places from one call to the next.
        std::stable_sort(numbered.begin(), numbered.end(),
                         [](const tagToolViewItem* x, const tagToolViewItem* y) { return x->number < y->number; });
        order.insert(order.end(), numbered.begin(), numbered.end());
        order.insert(order.end(), named.begin(), named.end());
    }
    // An item of no category leaves the chain; it is freed so that it cannot leak.
    for (tagToolViewItem* it = view->first; it != nullptr; it = it->next)
        if (CategoryOf(*it) == 6) orphans.push_back(it);
    // The chain is relinked only after all the walks over the old links are done.
    view->first = nullptr;
    tagToolViewItem** link = &view->first;
    for (tagToolViewItem* it : order) {
        *link = it;
        link = &it->next;
    }
    *link = nullptr;
    for (tagToolViewItem* it : orphans)
        delete it;
}

// Works on the current tool entry, so the caller has to set it first. An item already in the list
// is refilled in place and keeps its position; otherwise a new one is inserted by category and
// number.
void UpdateToolViewToolItem(long channel) {
    tagToolView* view = ViewOf(channel);
    tagToolList* t = CurrentToolEntry();
    if (view == nullptr || t == nullptr) return;
    tagToolMagazine* mag = ToolChannelMagazine(static_cast<int>(channel));
    if (tagToolViewItem* it = FindItem(*view, EntryMask(*t), t->number, t->number == -2 ? t->name : nullptr)) {
        FillEntryItem(*it, *t, mag);
        return;
    }
    tagToolViewItem* item = NewToolViewItem();
    if (item == nullptr) return;
    FillEntryItem(*item, *t, mag);
    InsertItem(*view, item);
}

void UpdateToolViewHolderItem(long channel) {
    tagToolView* view = ViewOf(channel);
    // Uses the current holder entry in the same way and matches it by id.
    const tagHolderList* h = CurrentHolderEntry();
    if (view == nullptr || h == nullptr) return;
    if (tagToolViewItem* it = FindItem(*view, kToolViewHolder, h->id, nullptr)) {
        FillHolderItem(*it, *h);
        return;
    }
    tagToolViewItem* item = NewToolViewItem();
    if (item == nullptr) return;
    FillHolderItem(*item, *h);
    InsertItem(*view, item);
}

// The attachment comes as an argument, not from a cursor. Both attachment flags are searched, so
// an item is found even if its kind has changed.
void UpdateToolViewAttachItem(long channel, const tagAttachList* attachment) {
    tagToolView* view = ViewOf(channel);
    if (view == nullptr || attachment == nullptr) return;
    if (tagToolViewItem* it =
            FindItem(*view, kToolViewIndexAttachment | kToolViewStdAttachment, attachment->number, nullptr)) {
        FillAttachItem(*it, *attachment);
        return;
    }
    tagToolViewItem* item = NewToolViewItem();
    if (item == nullptr) return;
    FillAttachItem(*item, *attachment);
    InsertItem(*view, item);
}

// Combined holders list their parts' lengths; a part's commit refreshes every combined holder item.
void RefreshCombinedHolderItems(long channel) {
    tagToolView* view = ViewOf(channel);
    tagToolMagazine* mag = ToolChannelMagazine(static_cast<int>(channel));
    if (view == nullptr || mag == nullptr) return;
    for (tagToolViewItem* it = view->first; it != nullptr; it = it->next) {
        if ((it->flags & kToolViewHolder) == 0) continue;
        // The item knows just the number, so the holder is looked up again; an item whose holder
        // has gone is left as it is.
        const tagHolderList* h = qxlGetHolderList(mag, it->number);
        if (h != nullptr && h->type == kHolderCombine) FillHolderItem(*it, *h);
    }
}

void FillHolderViewItem(tagToolViewItem& item, const tagHolderList& holder) {
    FillHolderItem(item, holder);
}
