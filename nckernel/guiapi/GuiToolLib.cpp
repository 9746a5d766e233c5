/*
 * Keeps three libraries, for tools, holders and attachments, and serves them to the GUI. Each kind
 * has a slot with the library itself, a bitmap of used ids and an optional view, a linked list of
 * display items derived from the entries. Entries travel to and from the GUI in a parameter pack
 * plus an array of doubles, and the slot tables say which parameter sits in which pack field.
 * Adding and importing take the same path: get an entry, mark its id, fill it, then refresh its
 * view item. Libraries must exist before entries are added, through guiInitToolLib or
 * guiLoadToolLib.
 */
#include "nckernel/GuiToolLib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <vector>

#include "common/QxWordOrder.h"
#include "cutsolid/slgeometry.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiToolView.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/guiapi/ToolListCursor.h"
#include "nckernel/guiapi/ToolViewUpdate.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"

namespace {

// Bits 0 to 9999, one for each possible id. FreeId starts its search at 1, so id 0 can be marked
// but is not handed out.
constexpr int kIdBits = 10000;
constexpr long kLastId = 9999;
constexpr double kZero = 1e-10;

struct LibrarySlot {
    tagLibrary* library = nullptr;
    tagToolView* view = nullptr;
    tagBitmem* ids = nullptr;
};

LibrarySlot g_slots[3];

// Every kind other than 1 and 2 lands in the third slot, so kind 7 is treated like 3. SlotKind
// uses this to reduce a kind to 1, 2 or 3 before a switch.
int SlotIndex(long kind) {
    return kind == 1 ? 0 : kind == 2 ? 1 : 2;
}

LibrarySlot& Slot(long kind) {
    return g_slots[SlotIndex(kind)];
}

long SlotKind(long kind) {
    return SlotIndex(kind) + 1;
}

// The shift binds tighter than the or: the index goes into the bits from 24 up and the place stays
// below. Origin(429, 1) is 16777216 + 429 = 16777645. A place must stay under 2 to the power of 24
// to keep the two apart.
constexpr long Origin(long place, long index) {
    return place | index << 24;
}

tagBitmem* NewIdMap() {
    tagBitmem* b = slCreateBitmem();
    if (b != nullptr) slBuildBitmem(b, kIdBits);
    return b;
}

// Ids outside the bitmap are ignored without an error, so an entry with such an id can exist
// without being tracked here.
void MarkId(LibrarySlot& s, long id) {
    if (s.ids != nullptr && id >= 0 && id < kIdBits) slSetBitmem(s.ids, static_cast<int>(id));
}

// The smallest free id, or -1.
long FreeId(LibrarySlot& s) {
    if (s.library == nullptr || s.ids == nullptr) return -1;
    // A linear scan from the bottom, so gaps left by deleted entries are filled first: with 1, 2
    // and 4 in use the answer is 3. The id is not reserved; it stays free until MarkId runs.
    for (long id = 1; id <= kLastId; ++id)
        if (slGetBitmem(s.ids, static_cast<int>(id)) == 0) return id;
    return -1;
}

// The size counts the terminator, so at most size - 1 characters are kept. wcsncpy writes no
// terminator when the source fills the range, which is why the last one is set by hand.
void CopyName(wchar_t* out, size_t size, const wchar_t* in) {
    std::wcsncpy(out, in, size - 1);
    out[size - 1] = 0;
}

bool IsTurningType(long type) {
    return type <= 89999;
}

// First-list positions of the turning types and the pack slots they map to.
struct TurnSlots {
    int32_t type;
    int count;
    int slots[10];
};

// The position in a row is the index into biteValues and the number there is the index into
// dValue. For type 80002 the four values go to dValue 4, 9, 8 and 2. Reading and writing both use
// these rows, so a change here moves both directions together.
constexpr TurnSlots kTurnSlots[] = {
    {80000, 6, {0, 4, 9, 1, 8, 2}},        {80001, 5, {4, 9, 1, 8, 2}},
    {80002, 4, {4, 9, 8, 2}},              {80003, 4, {4, 9, 8, 2}},
    {80004, 9, {0, 2, 6, 5, 1, 8, 3, 4, 7}}, {80005, 10, {9, 3, 2, 0, 6, 1, 8, 4, 5, 7}},
    {80006, 8, {2, 0, 5, 1, 7, 3, 4, 6}},  {80007, 8, {2, 0, 5, 1, 7, 3, 4, 6}},
    {80008, 4, {7, 9, 4, 0}},              {80009, 3, {7, 9, 4}},
};

const TurnSlots* FindTurnSlots(long type) {
    for (const TurnSlots& t : kTurnSlots)
        if (t.type == type) return &t;
    return nullptr;
}

// Mill parameter positions (P index) for pack slots d0..d6; -1 none.
struct MillSlots {
    int32_t type;
    int p[7];
};

// The column is the pack slot and the number is the parameter index, the reverse direction of
// kTurnSlots. In row 90005 slot d3 holds P6 and d6 holds P9. Row 90013 has no slot for P0. The
// highest index used is P10, which sets the size of the arrays built from this table.
constexpr MillSlots kMillSlots[] = {
    {90001, {0, 1, 2, -1, -1, -1, -1}}, {90002, {0, 1, 2, -1, -1, -1, -1}}, {90008, {0, 1, 2, -1, -1, -1, -1}},
    {90009, {0, 1, 2, -1, -1, -1, -1}}, {90003, {0, 1, 2, -1, -1, -1, 4}},  {90004, {0, 1, 2, 6, 7, -1, 4}},
    {90005, {0, 1, 2, 6, 7, 8, 9}},     {90006, {0, 1, 2, 5, -1, -1, 4}},   {90017, {0, 1, 2, 5, -1, -1, 4}},
    {90007, {0, 1, 2, 5, 3, -1, -1}},   {90010, {0, 1, 10, -1, 2, -1, -1}}, {90013, {-1, 1, 2, 6, 7, -1, 4}},
    {90014, {0, 1, 2, 6, 7, -1, -1}},
};

const MillSlots* FindMillSlots(long type) {
    for (const MillSlots& m : kMillSlots)
        if (m.type == type) return &m;
    return nullptr;
}

// Gives the dValue indices for the values that belong to the tip letter, in the order of
// tipValues, and returns how many there are. For L the first value goes to 27, the second to 28
// and the third to 26. Entries of slots past the returned count are not set, so callers must loop
// to that count.
int SecondSlots(int32_t letter, int slots[3]) {
    switch (letter) {
    case L'L':
    case L'Q':
        slots[0] = 27, slots[1] = 28, slots[2] = 26;
        return 3;
    case L'R':
        slots[0] = 26;
        return 1;
    case L'S':
    case L'T':
        slots[0] = 28, slots[1] = 26;
        return 2;
    default:
        return 0;
    }
}

// Looks for an L entry ahead of the first N, since N ends the used part of the list. The answer
// picks icon 29 over 28 for type 80011.
bool HasLengthEntry(const tagToolData& t) {
    for (int i = 0; t.udefPoints != nullptr && i < t.udefCount; ++i) {
        if (t.udefPoints[i].kind == L'N') return false;
        if (t.udefPoints[i].kind == L'L') return true;
    }
    return false;
}

// Rebuilds a display item from its entry. The item is zeroed first so that nothing of an earlier
// tool stays behind; the link and the mark are saved across that, as the first keeps the list
// whole and the second is the user's selection. The item holds copies, so it must be filled again
// whenever the entry changes.
void FillLibraryItem(tagToolViewItem& item, long kind, tagLibList& e) {
    tagToolViewItem* next = item.next;
    const uint32_t marked = item.flags & kToolViewMarked;
    std::memset(static_cast<void*>(&item), 0, sizeof item);
    item.next = next;
    item.number = e.number;
    item.flags = kToolViewShown | marked;
    if (SlotKind(kind) == 1 && e.tool != nullptr) {
        tagToolData& t = *e.tool;
        CopyName(item.comment, 64, t.name);
        if (IsTurningType(t.type)) {
            item.flags |= kToolViewTurning;
            // The icons of the turning types follow their numbers: 80000 becomes 17 and 80009
            // becomes 26. Mills start at 0 for 90001. SearchIcon uses the same offsets, so both
            // have to change together.
            item.icon = t.type == 80011 ? (HasLengthEntry(t) ? 29 : 28) : t.type - 79983;
            item.side = t.orientation;
            item.letter = ToolViewLetterCode(static_cast<uint32_t>(t.tipLetter));
        } else {
            item.flags |= kToolViewMill;
            item.icon = t.type - 90001;
            if (t.type == kToolUserDef) qxlUpdateToolData(&t);
            if (t.params != nullptr && t.paramCount >= 3) {
                item.size1 = t.params[0];
                item.size2 = t.params[1];
                item.edgeLength = t.params[2];
            }
        }
    } else if (SlotKind(kind) == 2 && e.holder != nullptr) {
        tagHolderData& h = *e.holder;
        item.flags |= kToolViewHolder;
        item.icon = h.type - 99971;
        CopyName(item.comment, 64, h.name);
        qxlUpdateHolderData(&h);
        item.size1 = h.diameter;
        item.size2 = h.length;
    } else if (e.attachment != nullptr) {
        const tagAttachDef& a = *e.attachment;
        item.flags |= (a.kind & 0x10000000) ? kToolViewStdAttachment : kToolViewIndexAttachment;
        item.icon = static_cast<int32_t>(AttachTypeToViewIcon(a.kind));
        CopyName(item.comment, 64, a.name);
    }
}

// Decides whether an entry belongs in a view. For tools bit 0x1 lets in types from 90001 and bit
// 0x2 types up to 89999; for attachments bit 0x2 lets in kinds with 0x10000000 set and bit 0x1 the
// rest. Holders are listed whatever the flags are.
bool Listed(long kind, const tagLibList& e, int16_t flags) {
    switch (SlotKind(kind)) {
    case 1:
        if (e.tool == nullptr) return false;
        if (e.tool->type >= 90001) return (flags & 0x1) != 0;
        if (e.tool->type <= 89999) return (flags & 0x2) != 0;
        return true;
    case 2:
        return true;
    default:
        if (e.attachment == nullptr) return false;
        return (e.attachment->kind & 0x10000000) ? (flags & 0x2) != 0 : (flags & 0x1) != 0;
    }
}

// Brings the view in step with one entry, without rebuilding it. An item with the same number is
// refilled in place; otherwise a new one goes in before the first larger number, so 5 lands
// between 3 and 7. With no view there is nothing to do, as a later guiToolLib_CreateView reads the
// library afresh.
void UpdateLibraryItem(long kind, tagLibList& e) {
    tagToolView* view = Slot(kind).view;
    if (view == nullptr) return;
    // Points at the link that leads to the item rather than at the item, so inserting at the head
    // needs no case of its own.
    tagToolViewItem** link = &view->first;
    for (; *link != nullptr; link = &(*link)->next) {
        if ((*link)->number == e.number) {
            FillLibraryItem(**link, kind, e);
            return;
        }
        if ((*link)->number > e.number) break;
    }
    tagToolViewItem* item = NewToolViewItem();
    if (item == nullptr) return;
    FillLibraryItem(*item, kind, e);
    item->next = *link;
    *link = item;
    ++view->total;
    ++view->shown;
}

// Fills the pack from a tool. Fields that the tool's type does not use are left untouched, so the
// caller should clear the pack beforehand. For type 80011 the values array needs room for 45 rows
// of three, 135 doubles; for a user-defined mill 43 rows are enough.
void ReadToolEntry(const tagToolData& t, tagGUIPackParams& p, double* values) {
    p.lValue[10] = t.type;
    WideToText(p.szText[1], 256, t.name, 64);
    p.bFlag[0] = static_cast<int16_t>(t.flagB);
    p.lValue[22] = t.orientation;
    p.lValue[21] = t.tipLetter;
    p.lValue[20] = t.biteInteger;
    if (const TurnSlots* s = FindTurnSlots(t.type))
        for (int i = 0; i < s->count && i < t.biteCount; ++i)
            p.dValue[s->slots[i]] = t.biteValues[i];
    if (t.type == 80011 && values != nullptr && t.udefPoints != nullptr) {
        const int n = std::min(t.udefCount, 96);
        int points = 0;
        // Turns the flat entry list into rows of x, z and radius. The entries x 10, z -5, R 2, L
        // 30 give row 0 as 10, -5, 2, then set lValue[14] to 1, lValue[13] to 0 and dValue[8] to
        // 30. lValue[13] is the row of the point just before the L or H entry, and a point without
        // R gets radius 0.
        for (int i = 0; i < n && points < 45;) {
            const tagToolUdefPoint& u = t.udefPoints[i];
            if (u.kind == L'N') break;
            if (u.kind == L'A') {
                p.dValue[0] = u.value, ++i;
            } else if (u.kind == L'D') {
                p.dValue[7] = u.value, ++i;
            } else if (u.kind == L'H' || u.kind == L'L') {
                p.lValue[14] = u.kind == L'L' ? 1 : 0;
                p.lValue[13] = points - 1;
                p.dValue[8] = u.value;
                ++i;
            } else {
                // A point takes two entries, so a lone x at the end of the list is dropped instead
                // of reading past it.
                if (i + 1 >= n) break;
                double r = 0;
                const double x = u.value, z = t.udefPoints[i + 1].value;
                i += 2;
                if (i < n && t.udefPoints[i].kind == L'R') r = t.udefPoints[i++].value;
                values[3 * points] = x, values[3 * points + 1] = z, values[3 * points + 2] = r;
                ++points;
            }
        }
    }
    int slots[3];
    const int n = SecondSlots(t.tipLetter, slots);
    for (int i = 0; i < n; ++i)
        p.dValue[slots[i]] = t.tipValues[i];
    const double* P = t.params;
    const int count = P != nullptr ? t.paramCount : 0;
    if (const MillSlots* m = FindMillSlots(t.type)) {
        for (int d = 0; d < 7; ++d)
            if (m->p[d] >= 0 && m->p[d] < count) p.dValue[d] = P[m->p[d]];
    } else if (t.type == kToolUserDef && count > 2) {
        p.dValue[6] = P[2];
        // The profile starts at P4 and fills whole rows only: with 9 parameters just row 0 is
        // copied, because row 1 would need P7 to P9.
        for (int k = 0; values != nullptr && k < 43 && 4 + 3 * k + 2 < count; ++k)
            for (int j = 0; j < 3; ++j)
                values[3 * k + j] = P[4 + 3 * k + j];
    }
}

// The user profile of a turning tool from (x, z, radius) triples; false when it did not fit.
bool WriteBiteProfile(tagToolData& t, const tagGUIPackParams& p, const double* values, long count) {
    if (qxlCreateToolUdefPoints(&t, count) != 0) return true;
    // Fills the list with N entries first, so that whatever part of it the profile does not use
    // ends the reading in ReadToolEntry.
    for (int i = 0; i < t.udefCount; ++i)
        t.udefPoints[i] = {static_cast<int16_t>(L'N'), 0.0};
    const int limit = std::min(t.udefCount, 96);
    int n = 0;
    // Appends one entry and reports false when the list is full. A point costs two entries, a
    // radius one more, and the special entries one or three, so 45 points with radii would need at
    // least 135 and cannot fit into 96.
    const auto add = [&](wchar_t kind, double v) {
        if (n >= limit) return false;
        t.udefPoints[n++] = {static_cast<int16_t>(kind), v};
        return true;
    };
    // Reads up to 45 rows of values regardless of count, which only sizes the entry list. One row
    // at 0, 0 is a valid point; two such rows in succession end the profile.
    for (int k = 0; values != nullptr && k < 45; ++k) {
        const double* q = values + 3 * k;
        const bool zero = std::fabs(q[0]) < kZero && std::fabs(q[1]) < kZero;
        // The last of the 45 rows has no row after it.
        if (zero && k + 1 < 45 && std::fabs(q[3]) < kZero && std::fabs(q[4]) < kZero) break;
        if (!add(0, q[0]) || !add(0, q[1])) return false;
        if (std::fabs(q[2]) > kZero && !add(L'R', q[2])) return false;
        // The special entries go directly behind the point of this row, because the reader
        // recovers the row number from their place in the list.
        if (k != p.lValue[13]) continue;
        if (p.lValue[14] != 0) {
            if (!add(L'L', p.dValue[8])) return false;
        } else if (!add(L'H', p.dValue[8]) || !add(L'D', p.dValue[7]) || !add(L'A', p.dValue[0])) {
            return false;
        }
    }
    return true;
}

// The counterpart of ReadToolEntry, using the same tables and pack fields; a field moved in one
// has to move in the other. The type is stored first, as the later steps choose their layout by
// it.
void WriteToolEntry(tagToolData& t, const tagGUIPackParams& p, const double* values, long count) {
    t.type = p.lValue[10];
    TextToWide(t.name, 64, p.szText[1]);
    t.flagB = p.bFlag[0];
    t.orientation = p.lValue[22];
    t.tipLetter = p.lValue[21];
    t.biteInteger = p.lValue[20];
    if (const TurnSlots* s = FindTurnSlots(t.type)) {
        t.biteCount = s->count;
        for (int i = 0; i < s->count; ++i)
            t.biteValues[i] = p.dValue[s->slots[i]];
    }
    // When the profile does not fit, the entries written so far stay in the tool and the flag is
    // raised for others to read. Nothing here lowers it again.
    if (t.type == 80011 && !WriteBiteProfile(t, p, values, count)) ToolProfileOverflow() = 1;
    int slots[3];
    const int n = SecondSlots(t.tipLetter, slots);
    if (n > 0) {
        t.tipCount = n;
        for (int i = 0; i < n; ++i)
            t.tipValues[i] = p.dValue[slots[i]];
    }
    if (t.type == kToolUserDef) {
        if (values != nullptr && count > 0) qxlSetToolParam(&t, t.type, values, count);
        return;
    }
    const MillSlots* m = FindMillSlots(t.type);
    if (m == nullptr) return;
    double v[11] = {};
    for (int d = 0; d < 7; ++d)
        if (m->p[d] >= 0) v[m->p[d]] = p.dValue[d];
    // A drill's P2 is computed from three pack values and replaces the number the slot table put
    // there, while P10 keeps the value of d2 as entered.
    if (t.type == kToolDrill) {
        v[2] = qxlGetDrillEdgeLen(p.dValue[2], p.dValue[0], p.dValue[1]);
        v[10] = p.dValue[2];
    }
    if (t.type == kToolBallTaper) v[0] = qxlGetTaperBallDia(p.dValue[3], p.dValue[6]);
    qxlSetToolParam(&t, t.type, v, 11);
}

// The row is the type minus kHolderStd, the column the parameter index and the number the dValue
// slot, the other way round from kMillSlots. For 100003, P1 goes to d2 and P3 to d1. The last row
// is empty because user holders pass their parameters through the values array.
constexpr int kHolderSlots[5][5] = {
    {0, 1, -1, -1, -1}, // 100001: P0 d0, P1 d1
    {0, 1, -1, -1, 3},  // 100002: P4 d3
    {0, 2, 3, 1, -1},   // 100003
    {0, 2, 3, 1, 4},    // 100004
    {-1, -1, -1, -1, -1},
};

void ReadHolderEntry(const tagHolderData& h, tagGUIPackParams& p, double* values) {
    p.lValue[10] = h.type;
    WideToText(p.szText[0], 256, h.name, 64);
    const int count = h.params != nullptr ? h.paramCount : 0;
    if (h.type == kHolderUser) {
        for (int i = 0; values != nullptr && i < count && i < 120; ++i)
            values[i] = h.params[i];
        return;
    }
    // Guards the table index below: types outside this range have no row, and for them just the
    // type and the name are passed on.
    if (h.type < kHolderStd || h.type > kHolderTstep) return;
    const int* slots = kHolderSlots[h.type - kHolderStd];
    for (int i = 0; i < 5; ++i)
        if (slots[i] >= 0 && i < count) p.dValue[slots[i]] = h.params[i];
}

void WriteHolderEntry(tagHolderData& h, const tagGUIPackParams& p, double* values, long count) {
    h.type = p.lValue[10];
    TextToWide(h.name, 64, p.szText[0]);
    if (h.type == kHolderUser) {
        if (values == nullptr) return;
        qxlSetHolderParam(&h, h.type, values, count);
        // Copies the parameters back after they are set, so the caller's array shows what the
        // holder now contains. The copy stops at the shorter of the two lengths.
        for (int i = 0; h.params != nullptr && i < h.paramCount && i < count; ++i)
            values[i] = h.params[i];
        return;
    }
    if (h.type < kHolderStd || h.type > kHolderTstep) return;
    const int* slots = kHolderSlots[h.type - kHolderStd];
    double v[5] = {};
    for (int i = 0; i < 5; ++i)
        if (slots[i] >= 0) v[i] = p.dValue[slots[i]];
    qxlSetHolderParam(&h, h.type, v, 5);
}

// Packs an attachment with its values in dValue 0 to 10, the linear deflections in 11 and 12 and
// the angular ones in 13 and 14. WriteAttachEntry unpacks the same ranges. The kind sits in
// lValue[9], where tools and holders have their number, so the number of an attachment goes to
// lValue[8].
void ReadAttachEntry(const tagAttachDef& a, tagGUIPackParams& p) {
    p.lValue[9] = a.kind;
    WideToText(p.szText[0], 256, a.name, 64);
    std::copy(a.values, a.values + 11, p.dValue);
    std::copy(a.linearDeflection, a.linearDeflection + 2, p.dValue + 11);
    std::copy(a.angularDeflection, a.angularDeflection + 2, p.dValue + 13);
    WideToText(p.szPath[0], 260, a.partFiles[0], 260);
    WideToText(p.szPath[1], 260, a.partFiles[1], 260);
}

void WriteAttachEntry(tagAttachDef& a, const tagGUIPackParams& p) {
    a.kind = p.lValue[9];
    TextToWide(a.name, 64, p.szText[0]);
    std::copy(p.dValue, p.dValue + 11, a.values);
    std::copy(p.dValue + 11, p.dValue + 13, a.linearDeflection);
    std::copy(p.dValue + 13, p.dValue + 15, a.angularDeflection);
    TextToWide(a.partFiles[0], 260, p.szPath[0]);
    TextToWide(a.partFiles[1], 260, p.szPath[1]);
}

void CopyAttachment(tagAttachDef& to, const tagAttachDef& from) {
    to.kind = from.kind;
    CopyName(to.name, 64, from.name);
    std::copy(from.values, from.values + 11, to.values);
    std::copy(from.linearDeflection, from.linearDeflection + 2, to.linearDeflection);
    std::copy(from.angularDeflection, from.angularDeflection + 2, to.angularDeflection);
    CopyName(to.partFiles[0], 260, from.partFiles[0]);
    CopyName(to.partFiles[1], 260, from.partFiles[1]);
}

// A table tool as a library tool.
void CopyTool(tagToolData& d, const tagToolList& t) {
    d.type = t.type == kToolMill ? kToolFlat : t.type;
    CopyName(d.name, 64, t.name);
    d.flagB = t.bmark;
    d.orientation = t.hand;
    d.tipLetter = static_cast<int32_t>(t.letter2);
    d.biteInteger = t.bitedigit;
    if (t.type >= 80000 && t.type <= 80009) {
        // The cells form two lists of up to 48, the first from cell 0 and the second from cell 48.
        // Counts are clamped to 48 so that a bad count cannot run one list into the other or past
        // the end.
        d.biteCount = std::clamp(t.count1, 0, 48);
        for (int i = 0; i < d.biteCount; ++i)
            d.biteValues[i] = t.cells[i].value;
    }
    if (t.type == 80011 && qxlCreateToolUdefPoints(&d, 96) == 0) {
        for (int i = 0; i < d.udefCount; ++i)
            d.udefPoints[i] = {static_cast<int16_t>(L'N'), 0.0};
        std::vector<udefps> entries;
        for (int i = 0; i < std::clamp(t.count1, 0, 48); ++i)
            entries.push_back(t.cells[i].item);
        for (int i = 0; i < std::clamp(t.count2, 0, 48); ++i)
            entries.push_back(t.cells[48 + i].item);
        // The whole profile: 45 is the library's point limit, not its entry limit; a profile of
        // points with radii and special entries runs past 45 entries.
        const size_t room = static_cast<size_t>(std::max(d.udefCount, 0));
        // A code of -1 ends the profile early; the places after it keep the N written above.
        for (size_t i = 0; i < entries.size() && i < room && entries[i].code != -1; ++i)
            d.udefPoints[i] = {static_cast<int16_t>(entries[i].code), entries[i].value};
    }
    if (t.letter2 != 0 && std::wcschr(L"LQRST", static_cast<wchar_t>(t.letter2)) != nullptr) {
        d.tipCount = std::clamp(t.count2, 0, 48);
        for (int i = 0; i < d.tipCount; ++i)
            d.tipValues[i] = t.cells[48 + i].value;
    }
    if (d.type == kToolUserDef) {
        // 133 values are four leading ones and 43 rows of three. The fourth stays 0. The entries x
        // 5, z -2, R 1 fill v[4], v[5] and v[6]; special entries with other codes are passed over,
        // since a mill profile has points and radii only.
        std::vector<double> v(133, 0.0);
        v[0] = t.diameter, v[1] = t.length, v[2] = t.edgelength;
        std::vector<udefparam> pts;
        std::vector<udefps> entries;
        for (int i = 0; i < std::clamp(t.count1, 0, 48); ++i)
            entries.push_back(t.cells[i].item);
        for (int i = 0; i < std::clamp(t.count2, 0, 48); ++i)
            entries.push_back(t.cells[48 + i].item);
        int k = 0;
        for (size_t i = 0; i + 1 < entries.size() && 4 + 3 * k + 2 < 133;) {
            if (entries[i].code != 0) {
                ++i;
                continue;
            }
            v[4 + 3 * k] = entries[i].value;
            v[4 + 3 * k + 1] = entries[i + 1].value;
            i += 2;
            if (i < entries.size() && entries[i].code == 'R') v[4 + 3 * k + 2] = entries[i++].value;
            ++k;
        }
        qxlSetToolParam(&d, d.type, v.data(), 133);
        return;
    }
    const MillSlots* m = FindMillSlots(d.type);
    if (m == nullptr) return;
    // The table tool's dimensions in the pack slots of the library layout.
    double slot[7] = {t.diameter, t.length, t.edgelength, 0, 0, 0, 0};
    // Puts the dimensions into the same slots the GUI pack would use, so that kMillSlots can place
    // them. For 90004 the angle goes through slot 3 to P6, the sublength through slot 4 to P7 and
    // subvalue1 through slot 6 to P4. Types without a case need just the first three.
    switch (d.type) {
    case 90003:
        slot[6] = t.subvalue1;
        break;
    case 90004:
        slot[3] = t.angle, slot[4] = t.sublength, slot[6] = t.subvalue1;
        break;
    case 90005:
        slot[3] = t.angle, slot[4] = t.sublength, slot[5] = t.subvalue1, slot[6] = t.subvalue2;
        break;
    case 90006:
    case 90017:
        slot[3] = t.subvalue1, slot[6] = t.subvalue2;
        break;
    case 90007:
        slot[3] = t.subvalue1, slot[4] = t.subvalue2;
        break;
    case 90010:
        slot[2] = qxlGetDrillAngle(t.edgelength, t.diameter), slot[4] = t.edgelength;
        break;
    case 90013:
        slot[3] = t.angle, slot[4] = t.sublength, slot[6] = t.subvalue1;
        break;
    case 90014:
        slot[3] = t.angle, slot[4] = t.sublength;
        break;
    default:
        break;
    }
    double v[11] = {};
    for (int i = 0; i < 7; ++i)
        if (m->p[i] >= 0) v[m->p[i]] = slot[i];
    // Runs after the table loop because P0 is not a stored dimension here: it is calculated from
    // the angle and subvalue1. WriteToolEntry does the same with d3 and d6.
    if (d.type == kToolBallTaper) v[0] = qxlGetTaperBallDia(t.angle, t.subvalue1);
    qxlSetToolParam(&d, d.type, v, 11);
}

void FreeView(LibrarySlot& s) {
    if (s.view == nullptr) return;
    FreeToolViewItems(s.view->first);
    delete s.view;
    s.view = nullptr;
}

// Merge sort of the shown items by the key; ascending 1 keeps equal keys in order, 0 reverses them.
bool Greater(const tagToolViewItem* l, const tagToolViewItem* r, long key, CQxWordOrder& comments) {
    switch (key) {
    case 1:
        return l->number > r->number;
    case 2:
        return l->icon > r->icon;
    case 4:
        return comments.Compare(l->comment, wcsnlen(l->comment, 64), r->comment, wcsnlen(r->comment, 64)) > 0;
    default:
        return false;
    }
}

void MergeSort(std::vector<tagToolViewItem*>& items, long key, long ascending, CQxWordOrder& comments) {
    if (items.size() < 2) return;
    const size_t half = items.size() / 2;
    std::vector<tagToolViewItem*> left(items.begin(), items.begin() + static_cast<long>(half));
    std::vector<tagToolViewItem*> right(items.begin() + static_cast<long>(half), items.end());
    MergeSort(left, key, ascending, comments);
    MergeSort(right, key, ascending, comments);
    size_t l = 0, r = 0, o = 0;
    while (l < left.size() && r < right.size()) {
        const bool greater = Greater(left[l], right[r], key, comments);
        // On equal keys the left item goes first when ascending and the right one when descending.
        // An unknown key makes all items equal, so ascending keeps the whole order and descending
        // turns it round.
        const bool takeRight = ascending == 1 ? greater : !greater;
        items[o++] = takeRight ? right[r++] : left[l++];
    }
    while (l < left.size())
        items[o++] = left[l++];
    while (r < right.size())
        items[o++] = right[r++];
}

// Threads the items in the given order and closes the list. The order must contain every item of
// the view, as one left out could no longer be reached or freed. Without the final null the last
// item would keep its old link and might lead back into the list.
void Relink(tagToolView& view, const std::vector<tagToolViewItem*>& order) {
    tagToolViewItem** link = &view.first;
    for (tagToolViewItem* it : order) {
        *link = it;
        link = &it->next;
    }
    *link = nullptr;
}

// Translates the type a search asks for into an icon number, because view items carry an icon and
// not the type. Several attachment kinds share an icon, so searching for 4 also finds 64.
long SearchIcon(long kind, long value) {
    switch (SlotKind(kind)) {
    case 1:
        if (value == 80111) return 29;
        return IsTurningType(value) ? value - 79983 : value - 90001;
    case 2:
        return value - 99971;
    default:
        switch (value) {
        case 1:
            return 39;
        case 2:
            return 40;
        case 4:
        case 64:
            return 41;
        case 0x10000001:
        case 0x10000008:
            return 44;
        case 0x10000002:
            return 45;
        case 0x10000004:
            return 46;
        case 0x20000008:
        case 0x20000080:
            return 42;
        case 0x20000010:
        case 0x20000100:
            return 43;
        case 0x20000020:
        case 0x20000200:
            return 47;
        default:
            return 39;
        }
    }
}

// Each flag bit switches on one condition and all that are on must hold; with no bits set every
// item matches. Both size limits are inclusive.
bool Matches(const tagToolViewItem& it, const tagToolViewSearch& s) {
    if ((s.flags & 0x1) && it.icon != s.kind) return false;
    if ((s.flags & 0x2) && std::wcsstr(it.comment, s.name) == nullptr) return false;
    if ((s.flags & 0x4) && !(it.size1 >= s.size1Min)) return false;
    if ((s.flags & 0x8) && !(it.size1 <= s.size1Max)) return false;
    if ((s.flags & 0x10) && !(it.size2 >= s.size2Min)) return false;
    if ((s.flags & 0x20) && !(it.size2 <= s.size2Max)) return false;
    if ((s.flags & 0x10000000) && (it.flags & 0x82000000u)) return false;
    if ((s.flags & 0x20000000) && (it.flags & 0x41000000u)) return false;
    return true;
}

// The id is marked only once the library has returned an entry, so a failed add leaves it free.
// Entries made without this step would have their id offered again by FreeId.
tagLibList* AddEntry(long kind, long id) {
    LibrarySlot& s = Slot(kind);
    tagLibList* e = qxlAddLibraryList(s.library, id);
    if (e != nullptr) MarkId(s, id);
    return e;
}

long ImportMagazine(long kind, const wchar_t* path) {
    tagToolMagazine* mag = qxlCreateToolMagazine();
    if (mag == nullptr) return -1;
    const long r = qxlBuildToolMagazine(mag, path, 40, 100, false);
    // This result ends the import before anything is added and leaves the path as the message
    // word.
    if (r == -1005) {
        SetMessageWordText(path);
        qxlDestroyToolMagazine(mag);
        return -1;
    }
    LibrarySlot& s = Slot(kind);
    long result = 0;
    if (SlotKind(kind) == 1) {
        for (const tagToolList* t = mag->tools; t != nullptr && result == 0; t = t->next) {
            if (t->kind != L'T' || t->type == 90015 || t->type == 90016 || t->type == 90017) continue;
            const long id = FreeId(s);
            tagLibList* e = id > 0 ? AddEntry(kind, id) : nullptr;
            // The import stops at the first tool that gets no id or no entry. Tools added before
            // it stay in the library and in the view, so -1 can mean a partial import.
            if (e == nullptr || e->tool == nullptr) {
                result = -1;
                break;
            }
            CopyTool(*e->tool, *t);
            UpdateLibraryItem(kind, *e);
        }
    } else {
        for (const tagHolderList* h = mag->holders; h != nullptr; h = h->next) {
            const long id = FreeId(s);
            tagLibList* e = id > 0 ? AddEntry(kind, id) : nullptr;
            if (e == nullptr || e->holder == nullptr) {
                result = -1;
                break;
            }
            e->holder->type = h->type;
            CopyName(e->holder->name, 64, h->name);
            std::vector<double> v(120, 0.0);
            const double* hv = h->params;
            long count = 5;
            switch (h->type) {
            case kHolderStd:
                v[0] = hv[0], v[1] = hv[1];
                break;
            case kHolderTaper:
                v[0] = hv[0], v[1] = hv[1], v[4] = hv[2];
                break;
            case kHolderStep:
                v[0] = hv[0], v[1] = hv[1], v[2] = hv[2], v[3] = hv[3];
                break;
            case kHolderTstep:
                // The magazine keeps this holder's parameters in another order than the library:
                // its third value is P4, and the fourth and fifth are P2 and P3.
                v[0] = hv[0], v[1] = hv[1], v[4] = hv[2], v[2] = hv[3], v[3] = hv[4];
                break;
            case kHolderUser:
                count = 120;
                // Merges coordinate pairs and separate radii into rows of three. The pairs 20, 0
                // and 20, 30 with radii 0 and 2 become 20, 0, 0, 20, 30, 2. At most 40 points fit
                // into the 120 values.
                for (int k = 0; 2 * k < h->paramCount && 3 * k + 2 < 120 && 2 * k <= 81; ++k) {
                    v[3 * k] = hv[2 * k];
                    v[3 * k + 1] = hv[2 * k + 1];
                    v[3 * k + 2] = h->radii[k];
                }
                break;
            default:
                count = 0;
                break;
            }
            if (count > 0) qxlSetHolderParam(e->holder, h->type, v.data(), count);
            UpdateLibraryItem(kind, *e);
        }
    }
    qxlDestroyToolMagazine(mag);
    return result;
}

long ImportAttachments(long kind, const wchar_t* path) {
    tagAttachList* list = nullptr;
    const long r = qxlLoadAttachList(&list, path);
    if (r == -1005) {
        SetMessageWordText(path);
        qxlAllDeleteAttachList(&list);
        return -1;
    }
    LibrarySlot& s = Slot(kind);
    long result = 0;
    for (const tagAttachList* a = list; a != nullptr; a = a->next) {
        if (a->attachment == nullptr || a->attachment->definition == nullptr) continue;
        const long id = FreeId(s);
        tagLibList* e = id > 0 ? AddEntry(kind, id) : nullptr;
        if (e == nullptr || e->attachment == nullptr) {
            result = -1;
            break;
        }
        // The definition is copied field by field because the loaded list is destroyed at the end,
        // while the entry lives on in the library.
        CopyAttachment(*e->attachment, *a->attachment->definition);
        UpdateLibraryItem(kind, *e);
    }
    qxlAllDeleteAttachList(&list);
    return result;
}

// Face mills and chamfer tools have no library form: an entry has no place for their profiles or a
// chamfer's tip, and qxlSetToolParam refuses their dimensions (the imports and the export skip them too).
bool WithoutLibraryForm(long type) {
    return type == kToolFaceMill || type == kToolChamfer;
}

} // namespace

// Starts all three kinds empty, dropping the entries and used ids of an earlier session. Library
// and bitmap are renewed together, since FreeId relies on them matching.
void guiInitToolLib() {
    for (long kind = 1; kind <= 3; ++kind) {
        LibrarySlot& s = Slot(kind);
        s.library = qxlDestroyLibrary(s.library);
        s.library = qxlCreateLibrary(kind);
        s.ids = slDestroyBitMem(s.ids);
        s.ids = NewIdMap();
    }
}

void guiTermToolLib() {
    for (LibrarySlot& s : g_slots) {
        s.library = qxlDestroyLibrary(s.library);
        s.ids = slDestroyBitMem(s.ids);
    }
}

long guiLoadToolLib(long kind, const wchar_t* path, int16_t viewFlags) {
    LibrarySlot& s = Slot(kind);
    const long k = SlotKind(kind);
    if (s.library == nullptr) s.library = qxlCreateLibrary(k);
    if (s.library == nullptr) return 0;
    const std::wstring text = path != nullptr ? path : L"";
    // Holder and attachment paths are recorded before loading, whatever comes of it. The tool path
    // waits for the result, because its last argument tells success, 17, from failure, 18.
    if (k != 1) SetKernelPath(k == 2 ? 20 : 21, 0, text, 17);
    const long r = qxlLoadLibrary(s.library, path);
    if (k == 1) SetKernelPath(19, 0, text, r == 0 ? 17 : 18);
    if (r == 0) {
        // Has to follow the load, since the view is built from the entries. With viewFlags 0 no
        // view is made and an existing one is left as it is.
        if (viewFlags != 0) guiToolLib_CreateView(kind, viewFlags);
        if (s.ids == nullptr) s.ids = NewIdMap();
        for (const tagLibList* e = s.library->entries; e != nullptr; e = e->next)
            MarkId(s, e->number);
        return 0;
    }
    PostNcMessage(k == 1 ? -1170 : k == 2 ? -1171 : -1172, r == -1160 ? -1173 : 0, Origin(429, k), 0);
    return r;
}

long guiSaveToolLib(long kind, const wchar_t* path) {
    LibrarySlot& s = Slot(kind);
    return s.library != nullptr ? qxlSaveLibrary(s.library, path) : 0;
}

// The values array may be null, in which case profiles and user holder parameters are skipped.
// Returns -1 when the id is unknown or the entry lacks the part for its kind.
long guiGetToolLibList(long kind, long id, tagGUIPackParams* pack, double* values) {
    LibrarySlot& s = Slot(kind);
    tagLibList* e = s.library != nullptr ? qxlGetLibraryList(s.library, id) : nullptr;
    if (e == nullptr || pack == nullptr) return -1;
    switch (SlotKind(kind)) {
    case 1:
        if (e->tool == nullptr) return -1;
        pack->lValue[9] = e->number;
        ReadToolEntry(*e->tool, *pack, values);
        return 0;
    case 2:
        if (e->holder == nullptr) return -1;
        pack->lValue[9] = e->number;
        ReadHolderEntry(*e->holder, *pack, values);
        return 0;
    default:
        if (e->attachment == nullptr) return -1;
        pack->lValue[8] = e->number;
        ReadAttachEntry(*e->attachment, *pack);
        return 0;
    }
}

long guiAddToolLibList(long kind, long id, tagGUIPackParams* pack, double* values, long count) {
    LibrarySlot& s = Slot(kind);
    if (s.library == nullptr || pack == nullptr) return -1;
    // Refused before the entry is made, so that an entry already under the id stays as it was.
    if (SlotKind(kind) == 1 && WithoutLibraryForm(pack->lValue[10])) return -1;
    tagLibList* e = AddEntry(kind, id);
    if (e == nullptr) return -1;
    switch (SlotKind(kind)) {
    case 1:
        if (e->tool == nullptr) return -1;
        WriteToolEntry(*e->tool, *pack, values, count);
        break;
    case 2:
        if (e->holder == nullptr) return -1;
        WriteHolderEntry(*e->holder, *pack, values, count);
        break;
    default:
        if (e->attachment == nullptr) return -1;
        WriteAttachEntry(*e->attachment, *pack);
        break;
    }
    // Comes last because the view item copies the name and sizes out of the finished entry.
    UpdateLibraryItem(kind, *e);
    return 0;
}

tagToolView* guiToolLib_CreateView(long kind, int16_t viewFlags) {
    LibrarySlot& s = Slot(kind);
    // Frees the previous view first, so a pointer obtained earlier from guiToolLib_GetView is no
    // longer valid after this call.
    FreeView(s);
    auto* view = new (std::nothrow) tagToolView{0, 0, nullptr};
    if (view == nullptr) return nullptr;
    s.view = view;
    tagToolViewItem** link = &view->first;
    for (tagLibList* e = s.library != nullptr ? s.library->entries : nullptr; e != nullptr; e = e->next) {
        if (!Listed(kind, *e, viewFlags)) continue;
        tagToolViewItem* item = NewToolViewItem();
        if (item == nullptr) continue;
        FillLibraryItem(*item, kind, *e);
        *link = item;
        link = &item->next;
        ++view->total;
        ++view->shown;
    }
    return view;
}

tagToolView* guiToolLib_GetView(long kind) {
    // The range is checked here because Slot would answer any other kind with the attachment view.
    return kind >= 1 && kind <= 3 ? Slot(kind).view : nullptr;
}

void guiToolLib_FreeView(long kind) {
    if (kind >= 1 && kind <= 3) FreeView(Slot(kind));
}

// Removes the library entries of all marked items, hidden ones included, and frees their ids for
// reuse. The view items stay, so the caller creates the view again to see the change.
void guiToolLib_Delete(long kind) {
    LibrarySlot& s = Slot(kind);
    if (s.view == nullptr || s.library == nullptr) return;
    for (const tagToolViewItem* it = s.view->first; it != nullptr; it = it->next) {
        if ((it->flags & kToolViewMarked) == 0) continue;
        qxlDeleteLibraryList(s.library, it->number);
        if (s.ids != nullptr && it->number >= 0 && it->number < kIdBits) slSetOffBitmem(s.ids, it->number);
    }
}

long guiGetToolLibListEmptyID(long kind) {
    const long id = FreeId(Slot(kind));
    if (id > 0) return id;
    PostNcMessage(-1173, 0, Origin(429, 4), 0);
    return -1;
}

tagToolView* guiToolLib_SearchView(long kind, tagToolViewSearch* search) {
    tagToolView* view = Slot(kind).view;
    if (view == nullptr || search == nullptr) return view;
    // Overwrites the caller's search record: type 90003 becomes icon 2. The kind must be set anew
    // before the record is used for another search.
    if (search->flags & 0x1) search->kind = static_cast<int32_t>(SearchIcon(kind, search->kind));
    std::vector<tagToolViewItem*> hits, misses;
    for (tagToolViewItem* it = view->first; it != nullptr; it = it->next) {
        if (Matches(*it, *search)) {
            it->flags |= kToolViewShown;
            hits.push_back(it);
        } else {
            it->flags &= ~kToolViewShown;
            misses.push_back(it);
        }
    }
    view->shown = static_cast<int32_t>(hits.size());
    // Items that do not match are moved behind the hits and not freed, so a later search can bring
    // them back. The first view->shown items are then the visible ones.
    hits.insert(hits.end(), misses.begin(), misses.end());
    Relink(*view, hits);
    return view;
}

tagToolView* guiToolLib_SortView(long kind, long key, long ascending) {
    tagToolView* view = Slot(kind).view;
    if (view == nullptr) return nullptr;
    std::vector<tagToolViewItem*> shown, hidden;
    for (tagToolViewItem* it = view->first; it != nullptr; it = it->next)
        ((it->flags & kToolViewShown) ? shown : hidden).push_back(it);
    // Other values of ascending skip the sort, but the shown items are still gathered ahead of the
    // hidden ones.
    if (ascending == 0 || ascending == 1) {
        CQxWordOrder comments;
        MergeSort(shown, key, ascending, comments);
    }
    shown.insert(shown.end(), hidden.begin(), hidden.end());
    Relink(*view, shown);
    return view;
}

long guiLibImport(long kind, const wchar_t* path) {
    if (path == nullptr) return 0;
    if (Slot(kind).library == nullptr) return -1;
    return SlotKind(kind) <= 2 ? ImportMagazine(kind, path) : ImportAttachments(kind, path);
}

// Copies the tools numbered -2 of a channel's magazine into the tool library. Returns 0 when at
// least one was copied, 2 when there was nothing to copy and -1 when the ids ran out; tools copied
// up to then remain.
long guiLibExportMasterTool(long channel, int16_t updateView) {
    LibrarySlot& s = Slot(1);
    tagToolMagazine* mag = ToolChannelMagazine(static_cast<int>(channel));
    if (s.library == nullptr || mag == nullptr || mag->tools == nullptr) return 2;
    long copied = 0;
    for (const tagToolList* t = mag->tools; t != nullptr; t = t->next) {
        if (t->kind != L'T' || t->number != -2) continue;
        // Asking for an id does not use it up, so a tool skipped further down leaves no gap in the
        // numbering.
        const long id = guiGetToolLibListEmptyID(1);
        if (id < 0) return -1;
        if (t->type == 90015 || t->type == 90016) continue;
        tagLibList* e = AddEntry(1, id);
        if (e == nullptr || e->tool == nullptr) continue;
        CopyTool(*e->tool, *t);
        if (updateView != 0) UpdateLibraryItem(1, *e);
        ++copied;
    }
    return copied > 0 ? 0 : 2;
}
