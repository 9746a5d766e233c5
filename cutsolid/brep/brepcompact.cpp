// Table compaction: records whose in-use bit was cleared are taken out and every reference renumbered.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "cutsolid/slbrep.h"

namespace {

// Slides the surviving records down in their old order; `kept` never passes `i`, so no record is
// overwritten before it is read. Marks 1, 0, 1 give the map 0, -1, 1 and a count of 2.
template <class T> void Compact(T* table, int32_t& count, std::vector<int32_t>& map) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        if ((table[i].mark & 1) == 0) continue;
        if (kept != i) table[kept] = table[i];
        // Bits other than the in-use bit are dropped here, even for a record that did not move.
        table[kept].mark = 1;
        map[i] = kept++;
    }
    count = kept;
}

// A reference outside the old table (such as -1) stays as it is.
void Renumber(int32_t& index, const std::vector<int32_t>& map) {
    // A reference to a removed record becomes -1, the value its map entry still holds.
    if (index >= 0 && static_cast<size_t>(index) < map.size()) index = map[index];
}

} // namespace

long brbGarbageCollection(tagBreps* brep) {
    if (!brep) return -1;
    std::vector<int32_t> vmap, wmap, fmap;
    try {
        // All three maps are allocated before any table changes, so a -6 return leaves the B-rep
        // as it was.
        vmap.assign(static_cast<size_t>(brep->vcnt), -1);
        wmap.assign(static_cast<size_t>(brep->wcnt), -1);
        fmap.assign(static_cast<size_t>(brep->fcnt), -1);
    } catch (const std::bad_alloc&) {
        return -6;
    }
    Compact(brep->vtbl, brep->vcnt, vmap);
    Compact(brep->wtbl, brep->wcnt, wmap);
    Compact(brep->ftbl, brep->fcnt, fmap);
    // Edges refer to all three tables, so every map must be complete by now; the counts already
    // cover survivors only.
    for (int32_t i = 0; i < brep->wcnt; ++i) {
        tagBrepWels& w = brep->wtbl[i];
        for (int k = 0; k < 2; ++k) {
            Renumber(w.vrtx[k], vmap);
            Renumber(w.wel[k], wmap);
            Renumber(w.facet[k], fmap);
        }
    }
    for (int32_t i = 0; i < brep->fcnt; ++i) {
        tagBrepFacets& f = brep->ftbl[i];
        for (int k = 0; k < 3; ++k) {
            Renumber(f.wel[k], wmap);
            Renumber(f.vrtx[k], vmap);
        }
    }
    return 0;
}
