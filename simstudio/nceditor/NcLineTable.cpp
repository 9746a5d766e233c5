#include "simstudio/nceditor/NcLineTable.h"

#include <algorithm>
#include <cstring>

void CNcLineTable::MoveGap(int64_t index) {
    if (index == m_gapStart) return;
    QXNCLINEDATA* a = m_array.data();
    if (index < m_gapStart)
        std::memmove(a + index + m_gapLength, a + index, static_cast<size_t>(m_gapStart - index) * sizeof *a);
    else
        std::memmove(a + m_gapStart, a + m_gapStart + m_gapLength,
                     static_cast<size_t>(index - m_gapStart) * sizeof *a);
    m_gapStart = index;
}

void CNcLineTable::Insert(int64_t index, const QXNCLINEDATA& record) {
    index = std::clamp<int64_t>(index, 0, GetCount());
    if (m_gapLength == 0) Grow(m_capacity);
    MoveGap(index);
    m_array[static_cast<size_t>(m_gapStart)] = record;
    ++m_gapStart;
    --m_gapLength;
}

void CNcLineTable::Remove(int64_t index, int64_t count) {
    if (index < 0 || count <= 0 || index >= GetCount()) return;
    count = std::min(count, GetCount() - index);
    MoveGap(index);
    m_gapLength += count;
}

void CNcLineTable::Reserve(int64_t n) {
    if (GetCount() >= n) return;
    Grow(n);
}

void CNcLineTable::Grow(int64_t n) {
    int64_t capacity = kGrowStep > 0 ? kGrowStep + n : static_cast<int64_t>((1.0 + kGrowFactor) * static_cast<double>(n));
    capacity = std::max(capacity, n + 10);
    if (capacity == m_capacity) return;
    const int64_t count = GetCount();
    MoveGap(count);
    std::vector<QXNCLINEDATA> array(static_cast<size_t>(capacity));
    std::copy(m_array.begin(), m_array.begin() + count, array.begin());
    m_array.swap(array);
    m_gapLength = capacity - count;
    m_capacity = capacity;
}

void CNcLineTable::RemoveAll() {
    m_gapStart = 0;
    m_gapLength = m_capacity;
}
