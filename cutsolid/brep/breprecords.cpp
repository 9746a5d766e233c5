// B-rep table services beyond growth by request: reserve growth, raw table slots, counters, record
// access, wing-edge navigation round facet loops, facet colours and the id list.
#include "cutsolid/slbrep.h"

#include <cstdlib>

#include "cutsolid/brep/brepinternal.h"
#include "cutsolid/slgeometry.h"

using namespace cutsolid::brep;

namespace {

constexpr int64_t kMaxCapacity = 2147483647;

// Room for 1,000 more records: capacity raised in steps of 1,000 while count + 1,000 reaches it.
template <class T> long Expand(T*& table, int32_t count, int32_t& size) {
    if (size == 2147482646 || size == 2147482647) return -2;
    // Counted in 64 bits, so that the steps can pass the 32-bit limit and be compared with it
    // instead of wrapping.
    int64_t s = size;
    while (int64_t{count} + 1000 >= s)
        s += 1000;
    if (s > kMaxCapacity) return -2;
    // A missing table is allocated even when the recorded size already suffices.
    if (s != size || !table) {
        if (!ResizeTable(table, size, s)) return -6;
        size = static_cast<int32_t>(s);
    }
    return static_cast<long>(s - count);
}

// Only the pointer is set: count and capacity stay with the caller, and a table already in the
// slot is not freed here.
template <class T> long Malloc(T*& slot, long n) {
    slot = AllocTable<T>(n);
    return slot ? 0 : -1;
}

// The table reallocated to n records; its capacity follows, so that growth never writes past it.
template <class T> long Realloc(T*& table, int32_t& count, int32_t& size, long n) {
    if (n < 0 || n > kMaxCapacity) return -1;
    if (!ResizeTable(table, size < n ? size : n, n)) return -1;
    size = static_cast<int32_t>(n);
    // Shrinking drops the records at the end: 50 records cut to n = 20 leave count 20. Indices to
    // them held in the other tables are not adjusted.
    if (count > size) count = size;
    return 0;
}

// The result of a failed navigation step: all indices are -1, so it must be tested before it is
// used to index a table.
tagBrepWels NotFound() {
    tagBrepWels s{};
    for (int k = 0; k < 2; ++k)
        s.vrtx[k] = s.wel[k] = s.facet[k] = -1;
    s.mark = 0xFFFF;
    return s;
}

} // namespace

long brEXPANDvtbl(tagBreps* brep) {
    return Expand(brep->vtbl, brep->vcnt, brep->vsize);
}
long brEXPANDwtbl(tagBreps* brep) {
    return Expand(brep->wtbl, brep->wcnt, brep->wsize);
}
long brEXPANDftbl(tagBreps* brep) {
    return Expand(brep->ftbl, brep->fcnt, brep->fsize);
}

long brMALLOCvrtx(tagBreps* brep, long n) {
    return Malloc(brep->vtbl, n);
}
long brMALLOCwel(tagBreps* brep, long n) {
    return Malloc(brep->wtbl, n);
}
long brMALLOCfacet(tagBreps* brep, long n) {
    return Malloc(brep->ftbl, n);
}
long brREALLOCvrtx(tagBreps* brep, long n) {
    return Realloc(brep->vtbl, brep->vcnt, brep->vsize, n);
}
long brREALLOCwel(tagBreps* brep, long n) {
    return Realloc(brep->wtbl, brep->wcnt, brep->wsize, n);
}
long brREALLOCfacet(tagBreps* brep, long n) {
    return Realloc(brep->ftbl, brep->fcnt, brep->fsize, n);
}

// Capacity is not checked, so room must be reserved first. The result is the new count; the added
// record's index is one less.
long brINCRfcnt(tagBreps* brep) {
    return ++brep->fcnt;
}
long brINCRwcnt(tagBreps* brep) {
    return ++brep->wcnt;
}
long brINCRvcnt(tagBreps* brep) {
    return ++brep->vcnt;
}
long brDECRfcnt(tagBreps* brep) {
    return --brep->fcnt;
}
long brDECRwcnt(tagBreps* brep) {
    return --brep->wcnt;
}
long brDECRvcnt(tagBreps* brep) {
    return --brep->vcnt;
}

// The pointer goes into the table itself, so it must not be kept across a call that may reallocate
// ftbl.
tagBrepFacets* slGetFacetBrep(tagBreps* brep, long index) {
    return &brep->ftbl[index];
}

SLg3lseg brGetGeomWel(const tagBreps* brep, long index) {
    const tagBrepWels& w = brep->wtbl[index];
    const qxpos& a = brep->vtbl[w.vrtx[0]].pos;
    const qxpos& b = brep->vtbl[w.vrtx[1]].pos;
    SLg3lseg s{};
    slG3BuildLSeg2Vrtx(&s, a.x, a.y, a.z, b.x, b.y, b.z);
    return s;
}

qxpos slGetNrmFacetBrep(const tagBreps* brep, long index, wchar_t unit) {
    return brGETnormal_of_facet(brep, &brep->ftbl[index], unit);
}

// Steps to w.wel[0], the edge met at w's end vertex vrtx[1], and has it standardized on that
// vertex; out receives its index.
tagBrepWels brRIGHTswel(const tagBreps* brep, tagBrepWels w, long* out) {
    if (out) *out = w.wel[0];
    return brSTNDRZwel(brep, w.vrtx[1], w.wel[0]);
}

tagBrepWels brLEFTswel(const tagBreps* brep, tagBrepWels w, long* out) {
    return brRIGHTswel(brep, w, out);
}

tagBrepWels brLEFT2swel(const tagBreps* brep, tagBrepWels w, long* out) {
    const tagBrepWels& next = brep->wtbl[w.wel[0]];
    int32_t third;
    // The link to follow depends on which way the next edge is stored: wel[0] if it starts at the
    // shared vertex, wel[1] if it ends there.
    if (next.vrtx[0] == w.vrtx[1])
        third = next.wel[0];
    else if (next.vrtx[1] == w.vrtx[1])
        third = next.wel[1];
    else {
        if (out) *out = -1;
        return NotFound();
    }
    if (out) *out = third;
    return brSTNDRZwel(brep, w.vrtx[0], third);
}

void brGET3SWELccw(const tagBreps* brep, long facet, tagBrepWels* out3) {
    const tagBrepFacets& f = brep->ftbl[facet];
    for (int k = 0; k < 3; ++k)
        out3[k] = brSTNDRZwel(brep, f.vrtx[k], f.wel[k]);
}

long brUPDATEswel(tagBreps* brep, tagBrepWels w, long index) {
    brep->wtbl[index] = w;
    return index;
}

long slChangeColorBrep(tagBreps* brep, long color) {
    if (!brep) return -1;
    for (int32_t k = 0; k < brep->fcnt; ++k)
        brSetFacetColor(brep->ftbl[k], static_cast<uint8_t>(color & 0xff));
    return 0;
}

long slChangeColorBrepFacet(tagBreps* brep, long index, long color) {
    if (!brep || index < 0 || index >= brep->fcnt) return -1;
    brSetFacetColor(brep->ftbl[index], static_cast<uint8_t>(color & 0xff));
    return 0;
}

long brSet4Color(tagBreps* brep, long c0, long c1, long c2, long c3) {
    if (!brep) return -1;
    // Old colours are cleared first, so that they don't block a choice; a neighbour not yet
    // visited counts as colour 0.
    for (int32_t k = 0; k < brep->fcnt; ++k)
        brSetFacetColor(brep->ftbl[k], 0);
    const long palette[4] = {c0, c1, c2, c3};
    for (int32_t k = 0; k < brep->fcnt; ++k) {
        bool used[4] = {false, false, false, false};
        for (int32_t e : brep->ftbl[k].wel) {
            const tagBrepWels& w = brep->wtbl[e];
            const int32_t other = w.facet[0] == k ? w.facet[1] : w.facet[0];
            const uint8_t colour = brFacetColor(brep->ftbl[other]);
            // A palette value beyond a byte never equals a facet colour.
            for (int i = 0; i < 4; ++i)
                if (palette[i] == colour) used[i] = true;
        }
        // The first free palette entry wins: with palette 1, 2, 3, 4 and neighbours 1, 2, 0 the
        // facet gets 3. Three sides can block at most three of four distinct values; with repeated
        // values a facet may find none and stay 0.
        for (int i = 0; i < 4; ++i)
            if (!used[i]) {
                brSetFacetColor(brep->ftbl[k], static_cast<uint8_t>(palette[i] & 0xff));
                break;
            }
    }
    return 0;
}

long brLISTid_front(idlists** head, long id) {
    if (!head) return -1;
    auto* node = static_cast<idlists*>(std::malloc(sizeof(idlists)));
    if (!node) return -1;
    node->next = *head;
    node->id = static_cast<int32_t>(id);
    *head = node;
    return 0;
}

// Returns null so that the caller can clear its head in the same statement; an empty list is
// accepted.
idlists* brFREEidlist(idlists* head) {
    while (head) {
        idlists* next = head->next;
        std::free(head);
        head = next;
    }
    return nullptr;
}
