#pragma once

// The line store: an index of lines over the interpreter's program text buffer. It keeps no
// characters; for every line it keeps the offset of its first character and its length. Line
// records come from a pool of fixed-size blocks, the ordered records sit in a gap array (cheap
// inserts and deletes near the last edit), and offset changes after an edit are kept as one
// pending shift instead of touching every later line.

#include <cstdint>
#include <string>
#include <vector>

struct LINE_NODE {
    int64_t offset; // first character, counted from the buffer start (before any pending shift)
    int32_t length; // characters before the end-of-line character; -1 while it has no text
    uint32_t flags; // 1 break point, 8 changed by the DNC replacement, 16 bookmark
};

inline constexpr uint32_t kLineBreakPoint = 1;
inline constexpr uint32_t kLineDnc = 8;
inline constexpr uint32_t kLineBookmark = 16;

class INcDataObject {
public:
    virtual ~INcDataObject() = default;
    virtual int64_t GetLineCount() = 0;
    virtual int InsertLine(int64_t line, const std::wstring& text) = 0;
    virtual int DeleteLine(int64_t line) = 0;
    virtual int SetLineText(int64_t line, const std::wstring& text) = 0;
    virtual int GetLine(int64_t line, std::wstring& out) = 0;
    virtual const wchar_t* GetLineChars(int64_t line, long& length) = 0;
    virtual long GetLineLength(int64_t line) = 0;
    virtual void SetLineFlags(int64_t line, uint32_t set, uint32_t clear) = 0;
    virtual uint32_t GetLineFlags(int64_t line) = 0;
    virtual void ReserveLines(int64_t count) = 0;
    virtual void ReserveText(int64_t size) = 0;
    virtual bool HasLineFeed(int64_t line) = 0;
};

// Gap array of line record pointers.
class CLineGapArray {
public:
    CLineGapArray();
    ~CLineGapArray();
    CLineGapArray(const CLineGapArray&) = delete;
    CLineGapArray& operator=(const CLineGapArray&) = delete;

    int64_t GetCount() const { return m_capacity - m_gapLength; }
    int64_t GetCapacity() const { return m_capacity; }
    int64_t GetGapStart() const { return m_gapStart; }
    LINE_NODE*& At(int64_t i) { return i < m_gapStart ? m_items[i] : m_items[i + m_gapLength]; }

    void Grow(int64_t wanted);
    void Insert(int64_t p, LINE_NODE* node);
    void Remove(int64_t p);
    void Append(LINE_NODE* node);
    void Clear();

private:
    void MoveGap(int64_t p);

    LINE_NODE** m_items = nullptr;
    int64_t m_gapStart = 0;
    int64_t m_gapLength = 0;
    int64_t m_capacity = 0;
    int64_t m_growthStep = 0;
    double m_growthFactor = 0.3;
};

// Pool of fixed-size nodes in blocks; the head block is the one nodes are taken from.
template <class T> class CQxAllocator {
public:
    explicit CQxAllocator(int32_t perBlock = 1000) : m_perBlock(perBlock) {}
    virtual ~CQxAllocator() { DeleteAll(); }
    CQxAllocator(const CQxAllocator&) = delete;
    CQxAllocator& operator=(const CQxAllocator&) = delete;

    T* Alloc();
    void Free(T* node);
    // Gives every node back at once; keeps the head block.
    void FreeAll();
    void DeleteAll();
    int BlockCount() const;
    const void* HeadBlock() const { return m_head; }

private:
    struct ALLOC_BLOCK {
        ALLOC_BLOCK* next;
        T* nodes;
        int32_t* nextFree;
        int32_t freeHead;
        int32_t freeCount;
    };
    ALLOC_BLOCK* AddBlock();
    void DeleteBlock(ALLOC_BLOCK* b);
    void ResetBlock(ALLOC_BLOCK* b);

    ALLOC_BLOCK* m_head = nullptr;
    ALLOC_BLOCK* m_tail = nullptr;
    int32_t m_perBlock;
};

class CNcDataObjectOld : public INcDataObject {
public:
    CNcDataObjectOld();
    ~CNcDataObjectOld() override;

    int64_t GetLineCount() override;
    int InsertLine(int64_t line, const std::wstring& text) override;
    int DeleteLine(int64_t line) override;
    int SetLineText(int64_t line, const std::wstring& text) override;
    int GetLine(int64_t line, std::wstring& out) override;
    const wchar_t* GetLineChars(int64_t line, long& length) override;
    long GetLineLength(int64_t line) override;
    void SetLineFlags(int64_t line, uint32_t set, uint32_t clear) override;
    uint32_t GetLineFlags(int64_t line) override;
    void ReserveLines(int64_t count) override;
    void ReserveText(int64_t size) override;
    bool HasLineFeed(int64_t line) override;

    void RebuildLines();
    // The kernel has one program buffer, and the store the text whose lines index it. Before
    // anything loads another program into the buffer, that store keeps its lines itself, so that
    // a text of another slot or channel is never lost or read as this one's.
    static void ReleaseBuffer();
    // Copies the lines out of the buffer; from then on the store reads and edits its own copy and
    // never indexes the buffer again.
    void Detach();
    bool IsDetached() const { return m_detached; }
    // True when another program was loaded into the buffer while this store indexed it without
    // keeping its lines first: its text is gone, and indexing the buffer anew would take the other
    // program for this one.
    bool LostToReload() const { return !m_detached && m_lines.GetCount() > 0 && Stale(); }
    // True for the line that separates the program from the appended libraries while it is still
    // empty and ends the program text.
    bool IsMaclibSeparator(int64_t line);
    // Index of the line starting exactly at the buffer offset, -1 when none.
    int64_t GetLineFromPtr(int64_t position);
    // Buffer offset of the line's first character.
    int64_t GetLinePtr(int64_t line);
    void ShiftLineOffsets(int64_t from, int32_t amount);
    int64_t GetFirstMaclibLine() const { return m_firstMaclibLine; }

    // Inspection for tests and benchmarks.
    int64_t GetStoredOffset(int64_t line);
    int64_t GetPendingShiftStart() const { return m_shiftStart; }
    int32_t GetPendingShift() const { return m_shiftAmount; }
    int64_t GetCapacity() const { return m_lines.GetCapacity(); }
    int GetPoolBlockCount() const { return m_pool.BlockCount(); }

private:
    LINE_NODE* Node(int64_t line);
    // The line's node when its text (and end character) lies inside the buffer's text, else null.
    LINE_NODE* TextNode(int64_t line);
    void ResetCache();

    CLineGapArray m_lines;
    CQxAllocator<LINE_NODE> m_pool;
    int64_t m_cacheIndex = -1;
    int64_t m_cachePos = -1;
    int64_t m_firstMaclibLine = -1;
    int m_busy = 0;
    int64_t m_shiftStart = 0;
    int32_t m_shiftAmount = 0;

    // A line kept by a store that gave up the buffer.
    struct OwnLine {
        std::wstring text;
        uint32_t flags = 0;
        bool lineFeed = true;   // false only for a last line that ended at the end of the text
        bool separator = false; // the line feed put between the program and the libraries
    };
    OwnLine* Own(int64_t line);
    // Lines from the first macro-library line on are not editable, as in the buffer.
    bool OwnEditable(int64_t line) const { return m_firstMaclibLine < 0 || line < m_firstMaclibLine; }
    bool m_detached = false;
    std::vector<OwnLine> m_own;
    // The buffer's load count the index was built for: a program loaded behind the store's back
    // leaves every line stale, and a stale line must neither be read nor written.
    int32_t m_bufferLoad = 0;
    bool Stale() const;
};
