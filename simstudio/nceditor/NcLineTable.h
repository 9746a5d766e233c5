// The editor's line records in a gap buffer: edits cluster around the caret, so inserting or removing
// records there moves only the records between the old and the new gap position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct QXNCLINEDATA {
    int32_t nChars = 0;  // UTF-16 units, no line terminator
    int32_t nWidth = 0;  // display column after the last character
    int32_t nFlags = 0;  // line mark bits
    int32_t nWords = 0;  // words of the word parser
};

class CNcLineTable {
public:
    CNcLineTable() : m_array(kInitialCapacity), m_gapLength(kInitialCapacity), m_capacity(kInitialCapacity) {}

    int64_t GetCount() const { return m_capacity - m_gapLength; }
    int64_t GetCapacity() const { return m_capacity; }
    int64_t GetGapStart() const { return m_gapStart; }
    QXNCLINEDATA& At(int64_t i) { return m_array[static_cast<size_t>(Slot(i))]; }
    const QXNCLINEDATA& At(int64_t i) const { return m_array[static_cast<size_t>(Slot(i))]; }

    void MoveGap(int64_t index);
    void Insert(int64_t index, const QXNCLINEDATA& record);
    void Remove(int64_t index, int64_t count);
    // Room for n records; nothing when the table already holds n or more.
    void Reserve(int64_t n);
    // Drops every record; the capacity stays.
    void RemoveAll();

private:
    static constexpr int64_t kInitialCapacity = 10;
    static constexpr int64_t kGrowStep = 0;
    static constexpr double kGrowFactor = 0.3;

    int64_t Slot(int64_t i) const { return i < m_gapStart ? i : i + m_gapLength; }
    void Grow(int64_t n);

    std::vector<QXNCLINEDATA> m_array;
    int64_t m_gapStart = 0;
    int64_t m_gapLength;
    int64_t m_capacity;
};
