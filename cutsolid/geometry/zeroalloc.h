// Allocation of the library's C-style records: zero-filled with calloc and released with free, so that
// callers may hand them across the exported C interface.
#pragma once

#include <cmath>
#include <cstdlib>

namespace cutsolid {

// A zero-filled T, or null when out of memory.
template <class T> T* AllocZeroed() {
    return static_cast<T*>(std::calloc(1, sizeof(T)));
}

// Frees p; returns null for the caller to store.
template <class T> T* FreeRecord(T* p) {
    std::free(p);
    return nullptr;
}

// Length fields of a direction or normal: with `unit` the components are divided by the length and
// both length fields are 1, otherwise the components stay and the fields hold the length and its
// square. `length` is the length of the vector given.
struct VectorLengths {
    double divisor;
    double len;
    double sqlen;
    double length;
};

inline VectorLengths MeasureVector(double squaredLength, bool unit) {
    const double length = std::sqrt(squaredLength);
    return unit ? VectorLengths{length, 1.0, 1.0, length} : VectorLengths{1.0, length, squaredLength, length};
}

} // namespace cutsolid
