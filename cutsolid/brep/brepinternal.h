// Helpers shared by the B-rep sources: vector arithmetic and the zero-filled table allocation.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cutsolid/slbrep.h"

namespace cutsolid::brep {

inline qxpos Sub(const qxpos& a, const qxpos& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline qxpos Cross(const qxpos& a, const qxpos& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Dot(const qxpos& a, const qxpos& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A zero-filled table of n records (at least one, so that an empty table is still a valid pointer).
template <class T> T* AllocTable(int64_t n) {
    return static_cast<T*>(std::calloc(n > 0 ? static_cast<size_t>(n) : 1, sizeof(T)));
}

// Reallocates a table to exactly `to` records, zero-filling those past `used`; false (table unchanged)
// without memory.
template <class T> bool ResizeTable(T*& table, int64_t used, int64_t to) {
    void* p = std::realloc(table, static_cast<size_t>(to > 0 ? to : 1) * sizeof(T));
    if (!p) return false;
    table = static_cast<T*>(p);
    if (to > used)
        std::memset(static_cast<void*>(table + used), 0, static_cast<size_t>(to - used) * sizeof(T));
    return true;
}

} // namespace cutsolid::brep
