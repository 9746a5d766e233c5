/*
 * Edits the holders of a channel's magazine through one shared cursor and keeps dependent data in
 * step. A caller first places the cursor by stepping, by id or by adding a holder, then writes
 * fields chosen by flag bits, and finally calls the same setter with flags 0 to commit. The commit
 * recomputes the measures, refreshes the combinations and, where needed, rebuilds the current
 * tool's shape. The preview functions share the shape writer but work on a record outside the
 * magazines. The sorted walks at the end move the same cursors the editing functions use.
 */
#include "nckernel/GuiHolderList.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "nckernel/GuiHolderCombine.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/guiapi/ToolPreviewRecords.h"
#include "nckernel/views/PreviewHelpers.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/guiapi/ToolListCursor.h"
#include "nckernel/guiapi/ToolViewUpdate.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"

namespace {

// A profile point takes two entries of params and one of radii, so a full profile fills 80 params.
constexpr int kHolderProfilePoints = 40;
constexpr double kZero = 1e-10;

tagToolMagazine* HolderMagazine(long channel) {
    return ToolChannelMagazine(static_cast<int>(channel));
}

// Rounds to single precision while keeping the type double, so 0.1 becomes about 0.1000000015.
double AsFloat(double v) {
    return static_cast<double>(static_cast<float>(v));
}

// Slots of dValue for each parameter of the standard holder types.
struct HolderLayout {
    int32_t type;
    int count;
    int slots[5];
};

// The slot order differs from the parameter order. For the step type, dValue 10, 20, 30, 40 is
// stored as params 10, 30, 40, 20.
constexpr HolderLayout kHolderLayouts[] = {
    {kHolderStd, 2, {0, 1}},
    {kHolderTaper, 3, {0, 1, 3}},
    {kHolderStep, 4, {0, 2, 3, 1}},
    {kHolderTstep, 5, {0, 2, 4, 3, 1}},
};

// Null means the type has no fixed layout, which sends the callers on to the user profile branch.
const HolderLayout* FindHolderLayout(long type) {
    for (const HolderLayout& l : kHolderLayouts)
        if (l.type == type) return &l;
    return nullptr;
}

void WriteHolderShape(tagHolderList& h, long layout, const double* d, const double* points) {
    // Both arrays are cleared first, so a shorter shape leaves no values of a longer one behind.
    std::fill(std::begin(h.params), std::end(h.params), 0.0);
    std::fill(std::begin(h.radii), std::end(h.radii), 0.0);
    if (const HolderLayout* l = FindHolderLayout(layout)) {
        h.paramCount = l->count;
        for (int i = 0; i < l->count; ++i)
            h.params[i] = d[l->slots[i]];
    } else if (layout == kHolderUser) {
        int n = 0;
        for (; points != nullptr && n < kHolderProfilePoints; ++n) {
            const double* p = points + 3 * n;
            // A point with both coordinates near zero ends the profile, so the origin itself
            // cannot be a profile point. Points (10, 0), (20, 50), (0, 0) store two points and a
            // paramCount of 4.
            if (std::fabs(p[0]) < kZero && std::fabs(p[1]) < kZero) break;
            h.params[2 * n] = AsFloat(p[0]);
            h.params[2 * n + 1] = AsFloat(p[1]);
            h.radii[n] = AsFloat(p[2]);
        }
        h.paramCount = 2 * n;
    }
    qxlReturnHolderLength(&h);
    qxlReturnHolderDia(&h);
}

// Reverses WriteHolderShape with the same slot table. The layout comes from the caller, not from
// the holder's own type.
void ReadHolderShape(const tagHolderList& h, long layout, double* d, double* points) {
    if (const HolderLayout* l = FindHolderLayout(layout)) {
        for (int i = 0; i < l->count; ++i)
            d[l->slots[i]] = h.params[i];
    } else if (layout == kHolderUser && points != nullptr) {
        // The clamp keeps the loop within 40 points whatever paramCount says. The end of the
        // profile is not marked in the output.
        const int n = std::clamp(h.paramCount / 2, 0, kHolderProfilePoints);
        for (int k = 0; k < n; ++k) {
            points[3 * k] = h.params[2 * k];
            points[3 * k + 1] = h.params[2 * k + 1];
            points[3 * k + 2] = h.radii[k];
        }
    }
}

// The measures are computed before the view items and combinations that are refreshed after them.
// The result is -1 just when the current tool's shape cannot be built; having nothing to rebuild
// counts as success.
long CommitHolder(long channel, tagHolderList& h) {
    const int c = static_cast<int>(channel);
    qxlReturnHolderLength(&h);
    qxlReturnHolderDia(&h);
    UpdateToolViewHolderItem(channel);
    // A plain holder may be a part of combinations, so these are checked and their view items
    // renewed after it changes.
    if (h.type != kHolderCombine) {
        VerifyCombinedHolders(c, -1, true);
        RefreshCombinedHolderItems(channel);
    }
    ToolChannelRecord* rec = GetToolChannel(c);
    // The cursor is read again because the check above can free combinations and clear the cursor.
    tagHolderList* cur = CurrentHolderEntry();
    if (rec == nullptr || rec->magazine == nullptr || cur == nullptr || rec->current.tool == nullptr) return 0;
    tagToolList* tool = rec->current.tool;
    const tagHolderList* used = qxlGetHolderList(rec->magazine, tool->holderid);
    // The rebuild concerns the current tool, and goes on only if its holder is or includes the
    // edited one.
    if (used == nullptr || qxlIsIncludedHolderID(cur, used) == 0) return 0;
    if (!qxlIsMillTool(tool) || tool->IsMillShapeBuilt()) return 0;
    if (BuildChannelToolShape(c, tool) != 0) {
        // A failed build may leave a partial shape, so the tool is left with none.
        tool->DeleteShape();
        return -1;
    }
    return 0;
}

} // namespace

// Finds the holders the library call removed by comparing the magazine's addresses before and
// after it. The cursor and the channel's current and previous holder are cleared where they point
// at one of these; otherwise later calls would read freed memory.
void VerifyCombinedHolders(int channel, long id, bool refresh) {
    ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr || rec->magazine == nullptr) return;
    std::set<const tagHolderList*> before;
    for (const tagHolderList* h = rec->magazine->holders; h != nullptr; h = h->next)
        before.insert(h);
    qxlVerifyCombineHolder(rec->magazine, id, refresh);
    for (const tagHolderList* h = rec->magazine->holders; h != nullptr; h = h->next)
        before.erase(h);
    // What is left was freed by the refresh.
    for (const tagHolderList* gone : before) {
        ForgetHolderEntry(gone);
        if (rec->current.holder == gone) rec->current.holder = nullptr;
        if (rec->previous.holder == gone) rec->previous.holder = nullptr;
    }
}

// Mode 1 goes to the first holder, 2 to the next and 3 to the given id; other modes just report
// whether the cursor is set. Moving past the last holder gives -1.
long guiSetNextHolderItem(long channel, long mode, long id) {
    tagToolMagazine* mag = HolderMagazine(channel);
    if (mag == nullptr) return -1;
    const int c = static_cast<int>(channel);
    switch (mode) {
    case 1:
        SetCurrentHolderEntry(c, mag->holders);
        break;
    case 2:
        // Without a cursor there is no next holder.
        if (CurrentHolderEntry() == nullptr) return -1;
        SetCurrentHolderEntry(c, CurrentHolderEntry()->next);
        break;
    case 3:
        SetCurrentHolderEntry(c, nullptr);
        SetCurrentHolderEntry(c, qxlGetHolderList(mag, id));
        break;
    default:
        break;
    }
    return CurrentHolderEntry() != nullptr ? 0 : -1;
}

// Returns -1 when the id is taken and 0 when it is free, the reverse of guiCheckDefaultHolderlist.
long guiExistHolderlist(long channel, long id) {
    return qxlExistHolder(HolderMagazine(channel), id) ? -1 : 0;
}

long guiAddHolderlist(long channel, long id) {
    const int c = static_cast<int>(channel);
    SetCurrentHolderEntry(c, nullptr);
    tagToolMagazine* mag = HolderMagazine(channel);
    if (mag == nullptr) return -1;
    // An id already present is not added twice; the cursor moves to that holder and the call
    // succeeds.
    if (tagHolderList* h = qxlGetHolderList(mag, id)) {
        SetCurrentHolderEntry(c, h);
        return 0;
    }
    tagHolderList* h = qxlMallocNewHolderList();
    if (h == nullptr) {
        PostNcMessage(-1144, 0, 0, 0);
        return -1;
    }
    h->id = static_cast<int32_t>(id);
    // The new holder becomes the list head, so the old head must be linked behind it before the
    // head changes.
    h->next = mag->holders;
    mag->holders = h;
    SetCurrentHolderEntry(c, h);
    return 0;
}

long guiCheckDefaultHolderlist(long channel) {
    return qxlExistHolder(HolderMagazine(channel), 0) ? 0 : -1;
}

// Holder 0 is the default. When it is missing, it is made by the same steps a caller would use:
// add, write type and shape, commit.
long guiCheckDefaultHolder(long channel) {
    if (guiCheckDefaultHolderlist(channel) == 0) return 0;
    if (const long r = guiAddHolderlist(channel, 0); r != 0) return r;
    tagGUIPackParams pack{};
    // The commit takes its channel from this slot and not from its argument, so it must be filled.
    pack.lValue[8] = static_cast<int32_t>(channel);
    pack.lValue[10] = kHolderStd;
    pack.lValue[11] = kHolderStd;
    // The standard layout reads slots 0 and 1 in order, so these become params[0] and params[1].
    pack.dValue[0] = 40.0;
    pack.dValue[1] = 100.0;
    if (const long r = guiSetCurHolderlistData(channel, 0x2 | 0x4, &pack, nullptr); r != 0) return r;
    return guiSetCurHolderlistData(channel, 0, &pack, nullptr);
}

long guiSetCurHolderlistData(long channel, unsigned long flags, tagGUIPackParams* pack, double* points) {
    tagHolderList* h = CurrentHolderEntry();
    if (h == nullptr || pack == nullptr) return -1;
    // No flags at all means commit: the fields are left as they are and the dependent data is
    // brought up to date.
    if (flags == 0) return CommitHolder(pack->lValue[8], *h);
    tagGUIPackParams& p = *pack;
    if (flags & 0x1) h->id = p.lValue[9];
    if (flags & 0x2) qxlSetTypeHolderList(h, HolderMagazine(channel), p.lValue[10]);
    if (flags & 0x8) TextToWide(h->comment, 64, p.szText[0]);
    // The layout in lValue[11] decides how the values are read, separately from the type set
    // through lValue[10], so a caller writing both must keep them matched.
    if (flags & 0x4) WriteHolderShape(*h, p.lValue[11], p.dValue, points);
    return 0;
}

namespace {

constexpr long kHolderCheckMessage = -1142;
constexpr long kHolderPointsDetail = -1143, kHolderValuesDetail = -1145;
constexpr int32_t kUserHolder = 100005;
constexpr long kHolderPointLimit = 40;

// Static storage keeps the address handed out by guiSetPreviewHolder valid while the program runs.
tagHolderList g_previewHolder{};

} // namespace

tagHolderList& PreviewHolderRecord() {
    return g_previewHolder;
}

// Takes the same flag bits and slots as guiSetCurHolderlistData, but flags 0 changes nothing here:
// the preview record has no commit.
long guiSetPreviewHolderParam(long channel, unsigned long flags, tagGUIPackParams* pack, double* points) {
    if (pack == nullptr) return -1;
    tagHolderList& h = g_previewHolder;
    const tagGUIPackParams& p = *pack;
    if (flags & 0x1) h.id = p.lValue[9];
    if (flags & 0x2) qxlSetTypeHolderList(&h, HolderMagazine(channel), p.lValue[10]);
    if (flags & 0x8) TextToWide(h.comment, 64, p.szText[0]);
    if (flags & 0x4) WriteHolderShape(h, p.lValue[11], p.dValue, points);
    return 0;
}

long guiSetPreviewHolder() {
    // The address is handed over, not a copy, so later changes to the record reach the preview
    // without another call.
    PreviewHolder() = &g_previewHolder;
    return 0;
}

// A user profile is judged by its point count after division, where 40 passes and 41 is refused.
// Other types are judged by their values. Each refusal posts the same message with its own detail
// number.
long guiCheckHolderParams() {
    const tagHolderList& h = g_previewHolder;
    if (h.type == kUserHolder) {
        long count = 0;
        if (qxlCheckHolderDivide(&h, &count) == 0 && count > kHolderPointLimit) {
            PostNcMessage(kHolderCheckMessage, kHolderPointsDetail, 0, 0);
            return -1;
        }
        return 0;
    }
    if (qxlChkHolderParams(&h) < 0) {
        PostNcMessage(kHolderCheckMessage, kHolderValuesDetail, 0, 0);
        return -1;
    }
    return 0;
}

// The cursor may be cleared by this call, since Entry's check can remove the holder it pointed at.
long guiSetCurCombineHolderlistData() {
    tagHolderList* h = CurrentHolderEntry();
    if (h == nullptr) return -1;
    const long r = CHolderCombine::GetInstance().Entry(h);
    if (r != 0) PostNcMessage(-1144, r, 0, 0);
    return r;
}

long guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack, double* points) {
    const tagHolderList* h = CurrentHolderEntry();
    if (h == nullptr || pack == nullptr) return -1;
    tagGUIPackParams& p = *pack;
    p.lValue[0] = 0;
    p.lValue[3] = 0;
    // lValue[0] counts the values returned: asking for id and type gives 2, either alone gives 1.
    if (flags & 0x1) p.lValue[9] = h->id, p.lValue[0] = 1;
    if (flags & 0x2) p.lValue[10] = h->type, ++p.lValue[0];
    if (flags & 0x8) WideToText(p.szText[0], 256, h->comment, 64), p.lValue[3] = 1;
    if (flags & 0x4) ReadHolderShape(*h, p.lValue[11], p.dValue, points);
    if (flags & 0x10) p.dValue[5] = h->diameter;
    if (flags & 0x20) p.dValue[6] = h->length;
    if (flags & 0x40) p.dValue[7] = h->bottomDiameter;
    return 0;
}

void guiInitHolderShape(long channel, long id) {
    tagToolMagazine* mag = HolderMagazine(channel);
    if (mag == nullptr) return;
    // Collects the holder and the combinations that directly contain it. If combination 9 has
    // holder 3 as a part, a call for 3 drops the shapes of tools using 3 or 9.
    std::set<long> ids{id};
    for (const tagHolderList* h = mag->holders; h != nullptr; h = h->next) {
        if (h->type != kHolderCombine || h->combine == nullptr) continue;
        for (const auto& part : h->combine->parts)
            if (part.id == id) ids.insert(h->id);
    }
    for (tagToolList* t = mag->tools; t != nullptr; t = t->next)
        if (t->kind == L'T' && ids.count(t->holderid) != 0 && (t->shape != nullptr || t->biteshape != nullptr))
            t->DeleteShape();
}

namespace {

// The walk step shared by the tool and holder walks: the list holds the entries still to visit and
// the end marker; the cursor is its first element.
template <class T> long StepWalk(std::vector<T*>& list, long mode, T*& cursor) {
    // The entry just visited is dropped and the next one becomes the cursor. For entries 2 and 5
    // the list is 2, 5, null: the start gives 2, the next step 5, and the one after meets null,
    // clears the list and returns 0.
    if (mode == 1 && !list.empty()) list.erase(list.begin());
    if (mode == 0 || mode == 1) cursor = list.empty() ? nullptr : list.front();
    if (cursor == nullptr) {
        list.clear();
        return 0;
    }
    return 1;
}

} // namespace

long guiSetSortToolList(long channel, long mode, int16_t kind) {
    std::vector<tagToolList*>& list = ToolWalkList();
    const int c = static_cast<int>(channel);
    if (mode == 0) {
        // A new walk drops what an unfinished one left.
        list.clear();
        // The channel is remembered at the start, and later steps set the cursor for this one
        // whatever channel they are given.
        ToolWalkChannel() = c;
        if (tagToolMagazine* mag = HolderMagazine(channel))
            for (tagToolList* t = mag->tools; t != nullptr; t = t->next)
                if (t->kind == static_cast<wchar_t>(kind)) list.push_back(t);
        // Tools with equal numbers keep their magazine order.
        std::stable_sort(list.begin(), list.end(),
                         [](const tagToolList* a, const tagToolList* b) { return a->number < b->number; });
        // The end marker goes in after sorting, because the comparison reads through each pointer.
        list.push_back(nullptr);
    }
    tagToolList* cursor = CurrentToolEntry();
    const long r = StepWalk(list, mode, cursor);
    if (mode == 0 || mode == 1) SetCurrentToolEntry(ToolWalkChannel(), cursor);
    return r;
}

// Works like the tool walk but takes every holder of the magazine, combinations included, in order
// of id.
long guiSetSortHolderList(long channel, long mode) {
    std::vector<tagHolderList*>& list = HolderWalkList();
    const int c = static_cast<int>(channel);
    if (mode == 0) {
        list.clear();
        HolderWalkChannel() = c;
        if (tagToolMagazine* mag = HolderMagazine(channel))
            for (tagHolderList* h = mag->holders; h != nullptr; h = h->next)
                list.push_back(h);
        std::stable_sort(list.begin(), list.end(),
                         [](const tagHolderList* a, const tagHolderList* b) { return a->id < b->id; });
        list.push_back(nullptr);
    }
    tagHolderList* cursor = CurrentHolderEntry();
    const long r = StepWalk(list, mode, cursor);
    if (mode == 0 || mode == 1) SetCurrentHolderEntry(HolderWalkChannel(), cursor);
    return r;
}
