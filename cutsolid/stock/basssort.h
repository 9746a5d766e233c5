// Stable ordering of the short lists of the cutting hot path (the records of one tile's
// packet, a handful as a rule): an insertion sort orders them without the temporary
// buffer std::stable_sort allocates on every call.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

template <class T, class Less> void BassStableSort(T* first, T* last, Less less) {
    constexpr std::ptrdiff_t kInsertionMax = 32;
    if (last - first > kInsertionMax) {
        std::stable_sort(first, last, less);
        return;
    }
    for (T* i = first + (first != last ? 1 : 0); i < last; ++i) {
        if (!less(*i, *(i - 1))) continue;
        T t = std::move(*i);
        T* j = i;
        for (; j > first && less(t, *(j - 1)); --j)
            *j = std::move(*(j - 1));
        *j = std::move(t);
    }
}
