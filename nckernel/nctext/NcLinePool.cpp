// The node pool and the gap array of the line store.

#include "nckernel/nctext/NcDataObject.h"

#include <algorithm>
#include <cstring>

// A new block goes to the front, since Alloc looks only at the head. Blocks never move in memory,
// so node pointers stay valid while their block lives.
template <class T> typename CQxAllocator<T>::ALLOC_BLOCK* CQxAllocator<T>::AddBlock() {
    ALLOC_BLOCK* b = new ALLOC_BLOCK;
    b->nodes = new T[static_cast<size_t>(m_perBlock)];
    b->nextFree = new int32_t[static_cast<size_t>(m_perBlock)];
    ResetBlock(b);
    b->next = m_head;
    m_head = b;
    if (!m_tail) m_tail = b;
    return b;
}

// Chains the free slots by index, with -1 as the end: four slots give 1, 2, 3, -1.
template <class T> void CQxAllocator<T>::ResetBlock(ALLOC_BLOCK* b) {
    for (int32_t i = 0; i < m_perBlock; ++i)
        b->nextFree[i] = i + 1;
    b->nextFree[m_perBlock - 1] = -1;
    b->freeHead = 0;
    b->freeCount = m_perBlock;
}

template <class T> void CQxAllocator<T>::DeleteBlock(ALLOC_BLOCK* b) {
    delete[] b->nodes;
    delete[] b->nextFree;
    delete b;
}

template <class T> T* CQxAllocator<T>::Alloc() {
    // Blocks with room stay ahead of full ones, so a full head means that every block is full.
    if (!m_head || m_head->freeHead < 0) AddBlock();
    ALLOC_BLOCK* b = m_head;
    const int32_t i = b->freeHead;
    b->freeHead = b->nextFree[i];
    --b->freeCount;
    T* node = &b->nodes[i];
    *node = T{0, -1, 0};
    if (b->freeHead < 0 && b != m_tail) {
        // A full head moves behind the others so that the next block with room serves.
        m_head = b->next;
        b->next = nullptr;
        m_tail->next = b;
        m_tail = b;
    }
    return node;
}

// Finds the owning block by address range; a pointer from no block is ignored. The freed slot is
// the first to be reused once its block is at the head.
template <class T> void CQxAllocator<T>::Free(T* node) {
    ALLOC_BLOCK* prev = nullptr;
    ALLOC_BLOCK* b = m_head;
    while (b && !(node >= b->nodes && node < b->nodes + m_perBlock)) {
        prev = b;
        b = b->next;
    }
    if (!b) return;
    const int32_t i = static_cast<int32_t>(node - b->nodes);
    b->nextFree[i] = b->freeHead;
    b->freeHead = i;
    ++b->freeCount;
    // The head is kept even when it becomes empty, so alternating Alloc and Free does not create
    // and delete a block each time.
    if (b == m_head) return;
    prev->next = b->next;
    if (m_tail == b) m_tail = prev;
    if (b->freeCount == m_perBlock) {
        DeleteBlock(b);
        return;
    }
    // The block has room again and must come before the full ones.
    b->next = m_head;
    m_head = b;
}

// Keeps one block for reuse; all nodes handed out before become invalid.
template <class T> void CQxAllocator<T>::FreeAll() {
    if (!m_head) return;
    ALLOC_BLOCK* keep = m_head;
    for (ALLOC_BLOCK* b = keep->next; b;) {
        ALLOC_BLOCK* next = b->next;
        DeleteBlock(b);
        b = next;
    }
    keep->next = nullptr;
    m_tail = keep;
    ResetBlock(keep);
}

template <class T> void CQxAllocator<T>::DeleteAll() {
    for (ALLOC_BLOCK* b = m_head; b;) {
        ALLOC_BLOCK* next = b->next;
        DeleteBlock(b);
        b = next;
    }
    m_head = m_tail = nullptr;
}

template <class T> int CQxAllocator<T>::BlockCount() const {
    int n = 0;
    for (const ALLOC_BLOCK* b = m_head; b; b = b->next)
        ++n;
    return n;
}

// The member bodies are visible only here, so LINE_NODE is the one type other sources can link
// against.
template class CQxAllocator<LINE_NODE>;

CLineGapArray::CLineGapArray() {
    Grow(0);
}

CLineGapArray::~CLineGapArray() {
    delete[] m_items;
}

// Full at 10 with a growth factor of 0.5, 10 * 1.5 gives 15, and the minimum of wanted + 10 raises
// it to 20.
void CLineGapArray::Grow(int64_t wanted) {
    int64_t cap =
        m_growthStep > 0 ? m_growthStep + wanted : static_cast<int64_t>(wanted * (1.0 + m_growthFactor));
    if (cap < wanted + 10) cap = wanted + 10;
    if (cap == m_capacity || GetCount() >= cap) return;
    // With the gap at the end the pointers lie in one run, and a single copy moves them.
    MoveGap(GetCount());
    LINE_NODE** items = new LINE_NODE*[static_cast<size_t>(cap)];
    if (m_items) std::memcpy(items, m_items, static_cast<size_t>(m_gapStart) * sizeof(LINE_NODE*));
    delete[] m_items;
    m_items = items;
    m_gapLength += cap - m_capacity;
    m_capacity = cap;
}

// Moving the gap from 3 to 1 turns "a b c _ _" into "a _ _ b c". Source and target may overlap,
// hence memmove.
void CLineGapArray::MoveGap(int64_t p) {
    if (p < m_gapStart)
        std::memmove(m_items + p + m_gapLength, m_items + p,
                     static_cast<size_t>(m_gapStart - p) * sizeof(LINE_NODE*));
    else if (p > m_gapStart)
        std::memmove(m_items + m_gapStart, m_items + m_gapStart + m_gapLength,
                     static_cast<size_t>(p - m_gapStart) * sizeof(LINE_NODE*));
    m_gapStart = p;
}

void CLineGapArray::Insert(int64_t p, LINE_NODE* node) {
    if (m_gapLength == 0) Grow(m_capacity);
    MoveGap(p);
    m_items[m_gapStart++] = node;
    --m_gapLength;
}

// An item touching the gap is simply swallowed by it. The node itself is not freed, here or in
// Clear.
void CLineGapArray::Remove(int64_t p) {
    if (m_gapStart == p || m_gapStart == p + 1)
        m_gapStart = p;
    else
        MoveGap(p);
    ++m_gapLength;
}

void CLineGapArray::Append(LINE_NODE* node) {
    Insert(GetCount(), node);
}

void CLineGapArray::Clear() {
    m_gapStart = 0;
    m_gapLength = m_capacity;
}
