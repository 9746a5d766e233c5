// B-rep solid tables: life cycle, copies and growth of the three record tables.
#include "cutsolid/slbrep.h"

#include <cstdlib>
#include <cstring>

#include "cutsolid/brep/brepinternal.h"

using namespace cutsolid::brep;

namespace {

constexpr int64_t kSizeLimit = 2147483645;
constexpr int64_t kGrowStep = 1000;

// Appends n records: while count + n reaches the capacity, the capacity grows by steps of 1,000, so that
// one free record always remains. The reallocation is done once for the final capacity.
template <class T> long AddRecords(T*& table, int32_t& count, int32_t& size, long n) {
    // The sums are done in 64 bits, so count + n cannot overflow before it is compared with the
    // limit.
    const int64_t c = count;
    if (c + n > kSizeLimit) return -2;
    int64_t s = size;
    // With 995 records, a capacity of 1,000 and n = 5, the sum equals the capacity and it grows to
    // 2,000.
    while (c + n >= s)
        s += kGrowStep;
    if (s != size || !table) {
        if (!ResizeTable(table, size, s)) return -6;
        size = static_cast<int32_t>(s);
    }
    count = static_cast<int32_t>(c + n);
    // The old count is the index of the first new record.
    return static_cast<long>(c);
}

template <class T> bool CopyTable(T*& dst, const T* src, int32_t used, int32_t size) {
    dst = AllocTable<T>(size);
    if (!dst) return false;
    // An empty source may have a null table, which memcpy must not be given even for zero bytes.
    if (used > 0) std::memcpy(static_cast<void*>(dst), src, static_cast<size_t>(used) * sizeof(T));
    return true;
}

} // namespace

// All zero is the empty state: null tables and zero counts, as slResetBrep leaves it.
tagBreps* slCreateBrep() {
    return static_cast<tagBreps*>(std::calloc(1, sizeof(tagBreps)));
}

// Returns null so that the caller can clear its pointer in the same statement.
tagBreps* slDestroyBrep(tagBreps* brep) {
    if (!brep) return nullptr;
    slResetBrep(brep);
    std::free(brep);
    return nullptr;
}

long slResetBrep(tagBreps* brep) {
    if (!brep) return 0;
    std::free(brep->ftbl);
    std::free(brep->wtbl);
    std::free(brep->vtbl);
    std::free(brep->sav_ftbl);
    std::free(brep->sav_wtbl);
    std::free(brep->sav_vtbl);
    // Clearing the pointers makes a second reset harmless, as free accepts null.
    std::memset(static_cast<void*>(brep), 0, sizeof(tagBreps));
    return 0;
}

long slCopyBrep(tagBreps* dst, const tagBreps* src) {
    if (!dst || !src) return -1;
    // Must come before the reset, which would wipe the source of a self-copy.
    if (dst == src) return 0;
    slResetBrep(dst);
    if (!CopyTable(dst->ftbl, src->ftbl, src->fcnt, src->fsize) ||
        !CopyTable(dst->wtbl, src->wtbl, src->wcnt, src->wsize) ||
        !CopyTable(dst->vtbl, src->vtbl, src->vcnt, src->vsize)) {
        // Frees whichever tables were already copied, so a failed copy leaves dst empty and not
        // half filled.
        slResetBrep(dst);
        return -6;
    }
    dst->fcnt = src->fcnt;
    dst->wcnt = src->wcnt;
    dst->vcnt = src->vcnt;
    dst->fsize = src->fsize;
    dst->wsize = src->wsize;
    dst->vsize = src->vsize;
    dst->minmax = src->minmax;
    return 0;
}

// Growth may move the table, so pointers and references into it must be fetched again afterwards.
long brADDvrtx(tagBreps* brep, long n) {
    return AddRecords(brep->vtbl, brep->vcnt, brep->vsize, n);
}
long brADDwel(tagBreps* brep, long n) {
    return AddRecords(brep->wtbl, brep->wcnt, brep->wsize, n);
}
long brADDfacet(tagBreps* brep, long n) {
    return AddRecords(brep->ftbl, brep->fcnt, brep->fsize, n);
}

long slSetBrepFattrs(tagBreps* brep, int64_t value) {
    for (int32_t i = 0; i < brep->fcnt; ++i)
        brep->ftbl[i].fattr = value;
    return 0;
}
