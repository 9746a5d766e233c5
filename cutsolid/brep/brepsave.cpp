// The save area of a B-rep: a copy of the three tables that an operation restores when it gives up.
#include "cutsolid/slbrep.h"

#include <cstdlib>
#include <cstring>

#include "cutsolid/brep/brepinternal.h"

using namespace cutsolid::brep;

namespace {

// Makes the saved table as large as the current one (anew when `fresh`) and copies the records in use.
template <class T>
bool SaveTable(T*& saved, int32_t& savedCount, int32_t& savedSize, const T* table, int32_t count,
               int32_t size, bool fresh) {
    if (fresh || saved == nullptr || savedSize != size) {
        std::free(saved);
        saved = nullptr;
        savedCount = 0;
        saved = AllocTable<T>(size);
        if (!saved) {
            savedSize = 0;
            return false;
        }
        savedSize = size;
    }
    if (count > 0) std::memcpy(static_cast<void*>(saved), table, static_cast<size_t>(count) * sizeof(T));
    savedCount = count;
    return true;
}

// Tables grown since the save keep their size; a table too small for the saved records is replaced.
template <class T>
bool RestoreTable(T*& table, int32_t& count, int32_t& size, const T* saved, int32_t savedCount,
                  int32_t savedSize) {
    if (size < savedCount || table == nullptr) {
        T* fresh = AllocTable<T>(savedSize);
        if (!fresh) return false;
        std::free(table);
        table = fresh;
        size = savedSize;
    }
    if (savedCount > 0)
        std::memcpy(static_cast<void*>(table), saved, static_cast<size_t>(savedCount) * sizeof(T));
    count = savedCount;
    return true;
}

long Save(tagBreps* b, bool fresh) {
    if (!b) return 0;
    if (!SaveTable(b->sav_ftbl, b->sav_fcnt, b->sav_fsize, b->ftbl, b->fcnt, b->fsize, fresh) ||
        !SaveTable(b->sav_wtbl, b->sav_wcnt, b->sav_wsize, b->wtbl, b->wcnt, b->wsize, fresh) ||
        !SaveTable(b->sav_vtbl, b->sav_vcnt, b->sav_vsize, b->vtbl, b->vcnt, b->vsize, fresh))
        return -6;
    b->sav_minmax = b->minmax;
    b->sav_color = b->color;
    return 0;
}

} // namespace

long slSaveBrep(tagBreps* brep) {
    return Save(brep, false);
}

long slInitBrep_sav(tagBreps* brep) {
    return Save(brep, true);
}

long slRestoreBrep(tagBreps* brep) {
    if (!brep) return 0;
    tagBreps& b = *brep;
    if (!RestoreTable(b.ftbl, b.fcnt, b.fsize, b.sav_ftbl, b.sav_fcnt, b.sav_fsize) ||
        !RestoreTable(b.wtbl, b.wcnt, b.wsize, b.sav_wtbl, b.sav_wcnt, b.sav_wsize) ||
        !RestoreTable(b.vtbl, b.vcnt, b.vsize, b.sav_vtbl, b.sav_vcnt, b.sav_vsize))
        return -6;
    b.minmax = b.sav_minmax;
    b.color = b.sav_color;
    return 0;
}

long brRECORY_and_DESTORYbrep(tagBreps* a, tagBreps* b) {
    const long ra = slRestoreBrep(a);
    const long rb = slRestoreBrep(b);
    return ra != 0 ? ra : rb;
}
