/*
 * Indexes the lines of the shared program text buffer and carries line edits through to it.
 * RebuildLines makes a store the buffer's one indexer and cuts the text into records of offset and
 * length; edits then change buffer and record together, and offsets behind the edit move by one
 * pending shift. ReleaseBuffer has to run before another program is loaded: it makes the indexer
 * copy its lines, and from then on that store edits only its copy. An indexer that missed this
 * step sees a changed load count and refuses to touch text.
 */
#include "nckernel/nctext/NcDataObject.h"

#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/coords/TextScan.h"

#include <algorithm>
#include <iterator>

namespace {

// The store whose lines index the buffer now.
CNcDataObjectOld* g_bufferIndexer = nullptr;

// Cuts a line's new text at the first line feed or NUL, as the buffer would. The other characters
// that end a block in the buffer come as their stand-ins, as the loader reads them.
std::wstring LineText(const std::wstring& text) {
    // The explicit length of 2 keeps the NUL in the search set; built from the bare literal, the
    // set would end before it.
    const size_t cut = text.find_first_of(std::wstring(L"\n\0", 2));
    std::wstring line = cut == std::wstring::npos ? text : text.substr(0, cut);
    for (wchar_t& c : line)
        if (IsReservedTextChar(c)) c = static_cast<wchar_t>(kReservedCharStandIn + c);
    return line;
}

} // namespace

// Taking the current load count keeps a store that is still empty from counting as stale.
CNcDataObjectOld::CNcDataObjectOld() : m_bufferLoad(GetNcTextBuffer().generationCounter) {}

bool CNcDataObjectOld::Stale() const {
    return GetNcTextBuffer().generationCounter != m_bufferLoad;
}

CNcDataObjectOld::~CNcDataObjectOld() {
    // Otherwise ReleaseBuffer would later call Detach on a destroyed store.
    if (g_bufferIndexer == this) g_bufferIndexer = nullptr;
    // The array points at pool nodes, so it is emptied before their blocks go.
    m_lines.Clear();
    m_pool.DeleteAll();
}

// Call this while the old text is still in the buffer. Once the load count has changed,
// GetLineChars returns null and Detach could keep only flags and empty lines.
void CNcDataObjectOld::ReleaseBuffer() {
    CNcDataObjectOld* indexer = g_bufferIndexer;
    g_bufferIndexer = nullptr;
    if (indexer) indexer->Detach();
}

void CNcDataObjectOld::Detach() {
    if (m_detached) return;
    if (g_bufferIndexer == this) g_bufferIndexer = nullptr;
    const NcTextBuffer& b = GetNcTextBuffer();
    // The copy is built aside, and m_detached is set last, because GetLineChars and GetLinePtr
    // must still read the index during the loop.
    std::vector<OwnLine> own;
    const int64_t count = m_lines.GetCount();
    own.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        OwnLine line;
        line.flags = m_lines.At(i)->flags;
        long length = 0;
        // A line that cannot be read still gets its entry, empty but with its flags, so line
        // numbers stay the same.
        if (const wchar_t* chars = GetLineChars(i, length)) {
            line.text.assign(chars, static_cast<size_t>(length));
            line.lineFeed = IsBlockEnd(b.At(GetLinePtr(i) + length));
            line.separator = b.maclibSeparator && length == 0 && GetLinePtr(i) == b.mainEnd - 1;
        }
        own.push_back(std::move(line));
    }
    m_lines.Clear();
    m_pool.FreeAll();
    ResetCache();
    m_shiftStart = 0;
    m_shiftAmount = 0;
    m_own = std::move(own);
    m_detached = true;
}

// Also null while the store is attached, whatever the line number.
CNcDataObjectOld::OwnLine* CNcDataObjectOld::Own(int64_t line) {
    if (!m_detached || line < 0 || line >= static_cast<int64_t>(m_own.size())) return nullptr;
    return &m_own[static_cast<size_t>(line)];
}

LINE_NODE* CNcDataObjectOld::Node(int64_t line) {
    if (line < 0 || line >= m_lines.GetCount()) return nullptr;
    return m_lines.At(line);
}

// Unlike Node, this vouches for the characters: the record has text, the load is the one indexed,
// and the end character at start + length is not behind textEnd.
LINE_NODE* CNcDataObjectOld::TextNode(int64_t line) {
    LINE_NODE* n = Node(line);
    if (!n || n->length < 0 || Stale()) return nullptr;
    // The buffer may have been reloaded behind this store: a stale line reads as missing instead
    // of reaching past the text.
    const int64_t start = GetLinePtr(line);
    if (start < 1 || start + n->length > GetNcTextBuffer().textEnd) return nullptr;
    return n;
}

void CNcDataObjectOld::ResetCache() {
    m_cacheIndex = -1;
    m_cachePos = -1;
}

int64_t CNcDataObjectOld::GetLineCount() {
    if (m_detached) return static_cast<int64_t>(m_own.size());
    return m_lines.GetCount();
}

int64_t CNcDataObjectOld::GetStoredOffset(int64_t line) {
    LINE_NODE* n = Node(line);
    return n ? n->offset : -1;
}

int64_t CNcDataObjectOld::GetLinePtr(int64_t line) {
    LINE_NODE* n = Node(line);
    if (!n) return -1;
    return n->offset + (m_shiftAmount != 0 && line >= m_shiftStart ? m_shiftAmount : 0);
}

void CNcDataObjectOld::RebuildLines() {
    // The buffer holds another text now; this one's lines are its own copy.
    if (m_detached) return;
    // An earlier indexer is only replaced here, not detached; that is ReleaseBuffer's work.
    g_bufferIndexer = this;
    m_busy = 1;
    m_bufferLoad = GetNcTextBuffer().generationCounter;
    m_lines.Clear();
    m_pool.FreeAll();
    ResetCache();
    m_firstMaclibLine = -1;
    m_shiftStart = 0;
    m_shiftAmount = 0;

    const NcTextBuffer& b = GetNcTextBuffer();
    const wchar_t* t = b.Data();
    const int64_t M = b.mainEnd;
    const int64_t L = GetIndexedTextEnd();
    // Text starts at offset 1. With "G0", a line feed and "M30" there, the first record gets
    // offset 1 and length 2, and the next starts at 4: the end character is passed over but not
    // counted.
    int64_t r = 1;
    while (r < b.Capacity() && t[r] != 0) {
        int64_t q = r;
        bool eol = false;
        while (q <= L && t[q] != 0) {
            const wchar_t c = t[q++];
            if (IsBlockEnd(c)) {
                eol = true;
                break;
            }
        }
        const int64_t taken = q - r;
        const int64_t length = eol ? taken - 1 : taken;
        // Nothing taken means r has passed the indexed end. A last single character without a line
        // end is no line either when the program text ends at that same position.
        if (taken == 0 || (!eol && r == L && M == L)) break;
        LINE_NODE* node = m_pool.Alloc();
        node->offset = r;
        node->length = static_cast<int32_t>(length);
        // Break points come back from the 0x01 that stands in place of the line feed; other flags
        // start cleared.
        node->flags = (eol && t[q - 1] == 0x01) ? kLineBreakPoint : 0;
        // The count before appending is this line's index. Without a line starting exactly at
        // mainEnd the field stays -1 and no line counts as library text.
        if (M != kNoTextPos && r == M) m_firstMaclibLine = m_lines.GetCount();
        m_lines.Append(node);
        r += taken;
    }
    m_busy = 0;
}

// A line number equal to the count appends. Inserting at the first library line is allowed, since
// the new line goes in front of it and becomes program text.
int CNcDataObjectOld::InsertLine(int64_t line, const std::wstring& text) {
    if (m_detached) {
        if (line < 0 || line > GetLineCount() || (m_firstMaclibLine >= 0 && line > m_firstMaclibLine))
            return 0;
        OwnLine added;
        added.text = LineText(text);
        // A line behind the last one needs the line end that the text was missing.
        if (line > 0) m_own[static_cast<size_t>(line - 1)].lineFeed = true;
        m_own.insert(m_own.begin() + line, std::move(added));
        if (m_firstMaclibLine >= 0) ++m_firstMaclibLine;
        return 1;
    }
    if (m_busy || line < 0 || line > m_lines.GetCount() || Stale()) return 0;
    // The record needs the offset without the pending shift, the buffer check the real one: behind
    // a line stored at 10 with length 4 and +3 pending, stored is 15 and start is 18.
    int64_t stored = 1;
    int64_t start = 1;
    if (line > 0) {
        LINE_NODE* prev = TextNode(line - 1);
        if (!prev) return 0;
        stored = prev->offset + prev->length + 1;
        start = GetLinePtr(line - 1) + prev->length + 1;
    }
    // A line whose start lies in the macro-library text could never receive its characters.
    const NcTextBuffer& b = GetNcTextBuffer();
    if (b.mainEnd == kNoTextPos || start > b.mainEnd) return 0;
    // SetLineText finds the record by index, so it is inserted first, and takes length -1 as the
    // sign of a new line with nothing to delete.
    LINE_NODE* node = m_pool.Alloc();
    node->offset = stored;
    m_lines.Insert(line, node);
    // A line put in at or before the shift's start is stored with its real offset, so the shift
    // must begin one line later and leave it out.
    const bool shiftMoved = m_shiftAmount != 0 && line <= m_shiftStart;
    if (shiftMoved) ++m_shiftStart;
    ResetCache();
    if (!SetLineText(line, text)) {
        // No record may stay without its text in the buffer.
        m_lines.Remove(line);
        m_pool.Free(node);
        if (shiftMoved) --m_shiftStart;
        return 0;
    }
    // The new line is program text: the libraries' first line moves down with the lines behind it.
    if (m_firstMaclibLine >= 0 && line <= m_firstMaclibLine) ++m_firstMaclibLine;
    return 1;
}

int CNcDataObjectOld::DeleteLine(int64_t line) {
    if (m_detached) {
        if (!Own(line) || !OwnEditable(line)) return 0;
        m_own.erase(m_own.begin() + line);
        if (m_firstMaclibLine >= 0) --m_firstMaclibLine;
        return 1;
    }
    LINE_NODE* node = TextNode(line);
    if (m_busy || !node) return 0;
    const int64_t n = node->length;
    const int64_t start = GetLinePtr(line);
    // The end character goes too, hence n + 1. On failure the index has not been touched yet and
    // still fits the buffer.
    if (DeleteNcTextChars(start, start + n + 1) != 0) return 0;
    m_pool.Free(node);
    m_lines.Remove(line);
    if (m_shiftAmount != 0 && line < m_shiftStart) --m_shiftStart;
    // The lines behind now start at the deleted index: removing a line of 5 characters moves them
    // by -6.
    ShiftLineOffsets(line, static_cast<int32_t>(-(n + 1)));
    if (m_firstMaclibLine >= 0 && line < m_firstMaclibLine) --m_firstMaclibLine;
    ResetCache();
    return 1;
}

// Replaces a line's characters but keeps its end character; for a record of length -1 it only
// inserts, with a line feed. Returns 0 when the line is missing, stale or library text, or when
// the buffer refuses the edit.
int CNcDataObjectOld::SetLineText(int64_t line, const std::wstring& text) {
    if (m_detached) {
        OwnLine* own = Own(line);
        if (!own || !OwnEditable(line)) return 0;
        own->text = LineText(text);
        return 1;
    }
    LINE_NODE* node = Node(line);
    if (m_busy || !node || Stale()) return 0;
    NcTextBuffer& b = GetNcTextBuffer();
    const int64_t old = node->length;
    const int64_t start = GetLinePtr(line);
    if (b.mainEnd == kNoTextPos || start > b.mainEnd) return 0; // macro-library text is not editable
    if (old != -1 && !TextNode(line)) return 0;
    std::wstring chars = LineText(text);
    const int64_t added = static_cast<int64_t>(chars.size());
    // Make room first, so that a failed growth leaves the old text in place.
    if (!EnsureTextRoom(added + 1)) return 0;
    // Used for a new line; an existing one gets its own end character back below, so a break-point
    // mark survives the edit.
    wchar_t e = 0x0A;
    // The buffer moves a position only when an edit starts before it. A line is replaced by a
    // deletion and an insertion at its start, so the interpreter's positions at the start of the next
    // line (for a new line: of the line it goes in front of) would end up on this line, and the
    // executed line would no longer be the one the editor marks. They go with their line instead.
    const int64_t next = old == -1 ? start : start + old + 1;
    // For a line at 20 growing from 5 to 8 characters, next is 26, and a position found there is
    // set to 29 afterwards.
    int64_t* positions[] = {&b.cursor, &b.scanPos, &b.firstBlock, &b.currentBlockPos};
    bool onNext[std::size(positions)];
    for (size_t i = 0; i < std::size(positions); ++i)
        onNext[i] = *positions[i] == next;
    if (old != -1) {
        e = b.Data()[start + old];
        // A line ended by the NUL is refused, as the deletion would take the terminator with it.
        if (e == 0 || DeleteNcTextChars(start, start + old + 1) != 0) return 0;
    }
    chars += e;
    if (!InsertNcTextChars(start, chars.data(), static_cast<int64_t>(chars.size()))) return 0;
    if (std::find(std::begin(onNext), std::end(onNext), true) != std::end(onNext)) {
        for (size_t i = 0; i < std::size(positions); ++i)
            if (onNext[i]) *positions[i] = start + static_cast<int64_t>(chars.size());
        // The block and word bounds were found for the old positions and have to be found again.
        FindBlockBounds();
        FindWordBounds();
        b.blockStart = b.execBlockStart = b.foundBlockStart;
        b.blockEnd = b.execBlockEnd = b.foundBlockEnd;
    }
    node->length = static_cast<int32_t>(added);
    // This line's start stays put, so the shift begins behind it. A replaced line counts only the
    // difference, 5 to 8 giving +3; a new one of 8 characters adds 9 with its line end.
    ShiftLineOffsets(line + 1, static_cast<int32_t>(old == -1 ? added + 1 : added - old));
    ResetCache();
    return 1;
}

int CNcDataObjectOld::GetLine(int64_t line, std::wstring& out) {
    long length = 0;
    const wchar_t* p = GetLineChars(line, length);
    if (!p) return 0;
    out.assign(p, static_cast<size_t>(length));
    return 1;
}

// The pointer leads into the buffer, or into the store's copy once detached, so use it before the
// next edit or load. In the buffer no NUL follows the line; rely on length, which is left unset on
// null.
const wchar_t* CNcDataObjectOld::GetLineChars(int64_t line, long& length) {
    if (m_detached) {
        const OwnLine* own = Own(line);
        if (!own) return nullptr;
        length = static_cast<long>(own->text.size());
        return own->text.c_str();
    }
    LINE_NODE* node = TextNode(line);
    if (m_busy || !node) return nullptr;
    length = node->length;
    return GetNcTextBuffer().Data() + GetLinePtr(line);
}

// Gives 0 for a missing line as well as for an empty one.
long CNcDataObjectOld::GetLineLength(int64_t line) {
    if (m_detached) {
        const OwnLine* own = Own(line);
        return own ? static_cast<long>(own->text.size()) : 0;
    }
    LINE_NODE* node = TextNode(line);
    if (m_busy || !node) return 0;
    return node->length;
}

// Set wins over clear when both name a flag. Flags 17 with set 8 and clear 1 become 24.
void CNcDataObjectOld::SetLineFlags(int64_t line, uint32_t set, uint32_t clear) {
    if (m_detached) {
        if (OwnLine* own = Own(line)) own->flags = set | (own->flags & ~clear);
        return;
    }
    LINE_NODE* node = Node(line);
    if (m_busy || !node) return;
    node->flags = set | (node->flags & ~clear);
    if (!TextNode(line)) return;
    // The break point is also written into the text, where RebuildLines finds it again.
    wchar_t& e = GetNcTextBuffer().Data()[GetLinePtr(line) + node->length];
    // Only a real line end carries the break-point mark; the terminating NUL stays.
    if (e != 0x0A && e != 0x01) return;
    if (set & kLineBreakPoint)
        e = 0x01;
    else if (clear & kLineBreakPoint)
        e = 0x0A;
}

uint32_t CNcDataObjectOld::GetLineFlags(int64_t line) {
    if (m_detached) {
        const OwnLine* own = Own(line);
        return own ? own->flags : 0;
    }
    LINE_NODE* node = Node(line);
    if (m_busy || !node) return 0;
    return node->flags;
}

// The count is of lines to come, on top of those present.
void CNcDataObjectOld::ReserveLines(int64_t count) {
    if (m_detached) {
        m_own.reserve(m_own.size() + static_cast<size_t>(std::max<int64_t>(count, 0)));
        return;
    }
    m_lines.Grow(m_lines.GetCount() + count);
}

// Nothing to do: SetLineText makes its own room for each edit.
void CNcDataObjectOld::ReserveText(int64_t) {}

// Only the line right before the first library line qualifies, and it stops doing so once it has
// text.
bool CNcDataObjectOld::IsMaclibSeparator(int64_t line) {
    if (m_firstMaclibLine < 0 || line != m_firstMaclibLine - 1) return false;
    if (m_detached) {
        const OwnLine* own = Own(line);
        return own && own->separator && own->text.empty();
    }
    const NcTextBuffer& b = GetNcTextBuffer();
    return b.maclibSeparator && TextNode(line) && GetLineLength(line) == 0 &&
           GetLinePtr(line) == b.mainEnd - 1;
}

bool CNcDataObjectOld::HasLineFeed(int64_t line) {
    if (m_detached) {
        const OwnLine* own = Own(line);
        return own && own->lineFeed;
    }
    LINE_NODE* node = TextNode(line);
    if (!node) return false;
    return GetNcTextBuffer().At(GetLinePtr(line) + node->length) == 0x0A;
}

// Keeps a single pending shift and rewrites only the records between its old start and the new
// one, so edits close together stay cheap.
void CNcDataObjectOld::ShiftLineOffsets(int64_t from, int32_t amount) {
    ResetCache();
    if (amount == 0 || from >= m_lines.GetCount()) return;
    if (m_shiftAmount == 0) {
        m_shiftStart = from;
        m_shiftAmount = amount;
        return;
    }
    if (from == m_shiftStart) {
        m_shiftAmount += amount;
    } else if (from < m_shiftStart) {
        for (int64_t i = from; i < m_shiftStart; ++i)
            m_lines.At(i)->offset += amount;
        m_shiftAmount += amount;
    } else {
        for (int64_t i = m_shiftStart; i < from; ++i)
            m_lines.At(i)->offset += m_shiftAmount;
        m_shiftStart = from;
        m_shiftAmount += amount;
    }
    if (m_shiftAmount == 0) m_shiftStart = 0;
}

// Only exact starts match: with lines at 1, 4 and 8, position 4 gives 1 and position 5 gives -1.
// Starts rise with the index, so the search runs from the last hit towards the position and stops
// once past it. A detached store has no records and gives -1.
int64_t CNcDataObjectOld::GetLineFromPtr(int64_t position) {
    const int64_t count = m_lines.GetCount();
    if (m_cachePos != -1) {
        if (position == m_cachePos) return m_cacheIndex;
        if (position < m_cachePos) {
            for (int64_t i = std::min(m_cacheIndex, count - 1); i >= 0; --i) {
                const int64_t s = GetLinePtr(i);
                if (s == position) {
                    m_cacheIndex = i;
                    m_cachePos = s;
                    return i;
                }
                if (s < position) break;
            }
            return -1;
        }
    }
    for (int64_t i = std::max<int64_t>(m_cacheIndex, 0); i < count; ++i) {
        const int64_t s = GetLinePtr(i);
        if (s == position) {
            m_cacheIndex = i;
            m_cachePos = s;
            return i;
        }
        if (s > position) break;
    }
    return -1;
}
