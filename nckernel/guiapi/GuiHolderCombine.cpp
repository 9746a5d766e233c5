/*
 * Builds a combined holder out of the plain holders of one magazine and draws or measures its
 * outline. Init has to come first: it lists the candidates and creates an empty working record,
 * into which Set can load an existing combination. Each part is kept twice at the same index, in
 * params by candidate position and in the working record by holder id, so every edit changes both
 * lists. Entry then copies the parts into the real holder of the magazine.
 */
#include "nckernel/GuiHolderCombine.h"

#include <GL/gl.h>

#include <algorithm>
#include <limits>

#include "nckernel/GuiToolView.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/guiapi/ToolListCursor.h"
#include "nckernel/guiapi/ToolViewUpdate.h"
#include "toolform/qxltoollib.h"

// The instance is created at the first call and shared by all callers, so there is one editing
// session at a time.
CHolderCombine& CHolderCombine::GetInstance() {
    static CHolderCombine instance;
    return instance;
}

CHolderCombine::~CHolderCombine() {
    Clear();
}

void CHolderCombine::Clear() {
    for (tagToolViewItem* item : items)
        delete item;
    items.clear();
    params.clear();
    selected = -1;
    if (combined != nullptr) {
        // The record is freed through a list function, so its link is cut first to keep the
        // freeing to this one record.
        combined->next = nullptr;
        qxlFreeHolderList(combined);
        combined = nullptr;
    }
}

tagHolderList* CHolderCombine::MagazineHolder(long id) const {
    return qxlGetHolderList(ToolChannelMagazine(magazine), id);
}

// Refers to the magazine's list head itself, not to its first holder, so a holder put in front
// later is found too. Drawing and measuring call this first because the magazine is looked up anew
// each time.
void CHolderCombine::BindCombined() {
    tagToolMagazine* mag = ToolChannelMagazine(magazine);
    if (combined != nullptr && combined->combine != nullptr)
        combined->combine->holders = mag != nullptr ? &mag->holders : nullptr;
}

void CHolderCombine::Init(long index) {
    enable = 1;
    magazine = static_cast<int32_t>(index);
    Clear();
    tagToolMagazine* mag = ToolChannelMagazine(magazine);
    for (const tagHolderList* h = mag != nullptr ? mag->holders : nullptr; h != nullptr; h = h->next) {
        // Combinations are not offered as candidates, so AddParam cannot nest one in another.
        if (h->type == kHolderCombine) continue;
        tagToolViewItem* item = NewToolViewItem();
        if (item == nullptr) continue;
        FillHolderViewItem(*item, *h);
        item->next = nullptr;
        items.push_back(item);
    }
    // The positions stored in params refer to this sorted order, so it must be settled before the
    // first part is added. Holders 7, 3 and 5 become positions 2, 0 and 1.
    std::stable_sort(items.begin(), items.end(),
                     [](const tagToolViewItem* a, const tagToolViewItem* b) { return a->number < b->number; });
    combined = qxlMallocNewHolderList();
    if (combined != nullptr && mag != nullptr) qxlSetTypeHolderList(combined, mag, kHolderCombine);
}

long CHolderCombine::GetHolderItemIndex(long id) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->number == id) return static_cast<long>(i);
    return -1;
}

// Returns 1 for any holder found, even one that is not a combination and adds nothing. Parts are
// appended to those already there, so a fresh load needs Init before it.
long CHolderCombine::Set(long id) {
    if (enable == 0) return 0;
    const tagHolderList* h = MagazineHolder(id);
    if (h == nullptr) return 0;
    if (h->combine != nullptr && combined != nullptr && combined->combine != nullptr) {
        for (const auto& part : h->combine->parts) {
            // A part whose holder is not among the candidates gets position -1 here, while its id
            // and length are still kept in the working record.
            params.push_back({static_cast<int32_t>(GetHolderItemIndex(part.id)), part.length});
            combined->combine->parts.push_back(part);
        }
    }
    return 1;
}

// Replaces the target's whole part list. The check that follows may free the target, so callers
// must look it up again instead of using their pointer.
long CHolderCombine::Entry(tagHolderList* target) {
    if (target == nullptr) return -1;
    if (combined != nullptr && combined->combine != nullptr && target->combine != nullptr)
        target->combine->parts = combined->combine->parts;
    // The refresh may remove a combination it cannot repair; no cursor may keep pointing at it.
    VerifyCombinedHolders(magazine, target->id, true);
    return 0;
}

// The new part starts with the candidate's own size2 as its length; SetParam can change it later.
void CHolderCombine::AddParam(long item) {
    if (combined == nullptr || combined->combine == nullptr || item < 0 || item >= static_cast<long>(items.size()))
        return;
    const tagToolViewItem& it = *items[item];
    params.push_back({static_cast<int32_t>(item), it.size2});
    combined->combine->parts.push_back({it.number, it.size2});
}

void CHolderCombine::RemoveParam(long param) {
    if (combined == nullptr || combined->combine == nullptr || param < 0 || param >= static_cast<long>(params.size()))
        return;
    params.erase(params.begin() + param);
    combined->combine->parts.erase(combined->combine->parts.begin() + param);
}

void CHolderCombine::SetParam(long param, double length) {
    if (combined == nullptr || combined->combine == nullptr || param < 0 || param >= static_cast<long>(params.size()))
        return;
    params[param].length = length;
    combined->combine->parts[param].length = length;
}

void CHolderCombine::SwapParam(long a, long b) {
    const long n = static_cast<long>(params.size());
    if (combined == nullptr || combined->combine == nullptr || a < 0 || a >= n || b < 0 || b >= n) return;
    std::swap(params[a], params[b]);
    std::swap(combined->combine->parts[a], combined->combine->parts[b]);
}

// An index outside the candidates is kept but gives length 0, and drawing and measuring check the
// index again.
void CHolderCombine::SetSelectParam(long item) {
    selected = static_cast<int32_t>(item);
    selectedLength = item >= 0 && item < static_cast<long>(items.size()) ? items[item]->size2 : 0;
}

// Gives -1155 when there are no parts yet and -1156 when the given id is already one of them,
// which would make that holder a part of itself.
long CHolderCombine::ValidateParam(long id) const {
    if (params.empty()) return -1155;
    if (combined != nullptr && combined->combine != nullptr)
        for (const auto& part : combined->combine->parts)
            if (part.id == id) return -1156;
    return 0;
}

const tagToolViewItem* CHolderCombine::Get(int64_t index) const {
    return index >= 0 && index < static_cast<int64_t>(items.size()) ? items[index] : nullptr;
}

const CHolderCombine::HolderCombineParam* CHolderCombine::GetParam(int64_t index) const {
    return index >= 0 && index < static_cast<int64_t>(params.size()) ? &params[index] : nullptr;
}

int64_t CHolderCombine::GetHolderCount() const {
    return static_cast<int64_t>(items.size());
}

int64_t CHolderCombine::GetParamCount() const {
    return static_cast<int64_t>(params.size());
}

long CHolderCombine::IsEnable() const {
    return enable;
}

void CHolderCombine::Term() {
    enable = 0;
}

// The selected candidate is drawn dashed from 0 and the combination is shifted behind it by the
// selected length, for instance to 30 for a length of 30. If the candidate cannot be drawn, the
// combination stays at 0.
void CHolderCombine::DrawOutLine() {
    BindCombined();
    glLineWidth(2.0f);
    glColor3d(0.9, 0.9, 0.9);
    double x = 0;
    if (selected >= 0 && selected < static_cast<int32_t>(items.size())) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(3, 0xAAAA);
        const tagHolderList* h = MagazineHolder(items[selected]->number);
        const bool drawn = h != nullptr && qxlDrawHolderOutline(h, 0) == 0;
        glDisable(GL_LINE_STIPPLE);
        if (drawn) x = selectedLength;
    }
    if (combined != nullptr && combined->combine != nullptr && combined->combine->holders != nullptr)
        qxlDrawHolderOutline(combined, x);
}

// Uses the same offsets as DrawOutLine, so the box fits what is drawn. Smallest x and largest x
// and z start at opposite extremes for the first measured point to replace; with nothing measured
// they stay there and the result is false.
bool CHolderCombine::GetMinMax(qxpos& min, qxpos& max) {
    BindCombined();
    const double big = std::numeric_limits<double>::max();
    min = qxpos{big, 0, 0};
    max = qxpos{-big, 100.0, -big};
    double x = 0;
    if (selected >= 0 && selected < static_cast<int32_t>(items.size())) {
        const tagHolderList* h = MagazineHolder(items[selected]->number);
        if (h != nullptr && qxlGetMinMaxHolderOutline(h, 0, min, max) == 0) x = selectedLength;
    }
    if (combined != nullptr && combined->combine != nullptr && combined->combine->holders != nullptr)
        qxlGetMinMaxHolderOutline(combined, x, min, max);
    return max.x >= 1e-10 && max.z >= 1e-10;
}
