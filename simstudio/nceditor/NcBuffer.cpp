/*
 * Turns positions given as display column and line into character edits on one NC program in the
 * kernel's store, and keeps a table of measured lines in step with that store. InsertText and
 * DeleteText change the store first, then shift and re-measure the table, notify the view and
 * correct the executed line. InsertWithUndo and DeleteWithUndo wrap them and append to the
 * history, while Undo and Redo replay records through the bare edits and so record nothing. Attach
 * has to come first, because it picks the program and creates the word parsers that measuring,
 * colouring and word movement use; Reload then fills the table.
 */
#include "simstudio/nceditor/NcBuffer.h"

#include "simstudio/nceditor/NcColumns.h"
#include "simstudio/nceditor/NcEditorFrame.h"
#include "simstudio/nceditor/NcStoreLock.h"
#include "simstudio/settings/EnvValues.h"

#include "nckernel/NcData.h"
#include "nckernel/NcDataManager.h"
#include "nckernel/NcDataWordParser.h"

#include <algorithm>

// The flag decides which union member is valid, so it is tested before the union is read. Without
// kOwnedText, a zero raw value means the record holds no text and anything else is a single
// character. A record emptied by FreeRecords yields an empty string on either path.
std::wstring QXNCUNDODATA::Text() const {
    if (nFlags & kOwnedText) return text.owned ? std::wstring(text.owned) : std::wstring();
    return text.raw ? std::wstring(1, text.ch) : std::wstring();
}

// Built once on first use and kept until the program ends, so callers may hold on to the
// reference.
const EnvValues& NcEditorDefaultSettings() {
    static const EnvValues values = [] {
        EnvValues v;
        SetDefaultEditorSettings(v);
        return v;
    }();
    return values;
}

const std::wstring& NcEditorFontFace(const EnvValues& values, int language) {
    return language == 2 ? values.NcEditorFontNameZh : values.NcEditorFontName;
}

CNcBuffer::CNcBuffer() : m_pStore(&CNcDataManager::GetInstance()) {}

// QXNCUNDODATA has no destructor, so the vector would drop its records without releasing the text
// they own.
CNcBuffer::~CNcBuffer() { FreeRecords(0, m_history.size()); }

void CNcBuffer::Notify(const CNcContext* context, int32_t hints, int32_t line) {
    if (m_pView) m_pView->OnBufferChanged(context, hints, line);
}

void CNcBuffer::Attach(int32_t channel, int32_t file) {
    m_nChannel = channel;
    m_nFile = file;
    m_lines = CNcLineTable();
    m_pNcWordParser = std::make_unique<CNcDataNcWordParser>();
    m_pWordParser = std::make_unique<CNcDataWordParser>(1);
    m_lines.Insert(0, QXNCLINEDATA{});
    RefreshLines(0, 0);
    Notify(nullptr, kNcHintReset, -1);
}

// Leaves the table with no line at all and does not tell the view; Reload puts lines back and
// sends the reset. FreeRecords has to run before the history is cleared, since the pointers to the
// owned texts are gone afterwards.
void CNcBuffer::Clear() {
    m_lines.RemoveAll();
    FreeRecords(0, m_history.size());
    m_history.clear();
    m_nUndoPos = 0;
    m_nSavePoint = 0;
}

// The lock is held from the first query to the last so that line count, line contents and executed
// line belong to the same state of the store. MeasureLine takes the lock again inside, so it has
// to nest.
void CNcBuffer::Reload() {
    const CNcStoreLock lock;
    Clear();
    m_nMaclib = m_pStore->IsMaclib(m_nChannel, m_nFile);
    const int64_t n = m_pStore->GetLineCount(m_nChannel, m_nFile);
    // A program without lines still gets one blank record, which gives the caret a line to stand
    // on. InsertText later creates the matching line in the store.
    if (n < 1)
        m_lines.Insert(0, QXNCLINEDATA{});
    else
        m_lines.Reserve(n);
    if (m_pStore->GetNcData(m_nChannel, m_nFile) && n >= 1) {
        for (int64_t i = 0; i < n; ++i)
            m_lines.Insert(i, MeasureLine(i));
    }
    m_bGroupOpen = false;
    m_bGroupStartPending = false;
    m_nUndoPos = 0;
    m_nSavePoint = 0;
    m_bModified = false;
    Notify(nullptr, kNcHintReset, -1);

    // The old index refers to records that were just thrown away, so it is forgotten before the
    // store is asked. The store reports one executed line per channel, which is why its file must
    // match before the mark is set here.
    m_nExecLine = -1;
    long file = 0;
    long long line = -1;
    if (m_pStore->GetExecLine(m_nChannel, file, line) && file == m_nFile && IsValidLine(line)) {
        QXNCLINEDATA& record = m_lines.At(line);
        const bool wasSet = record.nFlags & kNcLineExec;
        record.nFlags |= kNcLineExec;
        if (!wasSet) Notify(nullptr, kNcHintMarks, static_cast<int32_t>(line));
        m_nExecLine = line;
        if (m_pView) {
            m_pView->SetSelectionAlwaysShown(false);
            m_pView->ScrollToLine(static_cast<int32_t>(std::max<int64_t>(0, line - m_pView->GetHalfPage())), true);
        }
    }
}

// Builds a fresh record from the store; without a program it is a default one. The executed-line
// bit is never set here, so re-measuring a line drops that mark and the caller has to restore it.
QXNCLINEDATA CNcBuffer::MeasureLine(int64_t line) const {
    const CNcStoreLock lock;
    QXNCLINEDATA record;
    const CNcData* data = m_pStore->GetNcData(m_nChannel, m_nFile);
    if (!data) return record;
    long length = 0;
    const wchar_t* chars = data->GetLineChars(line, length);
    if (!chars) length = 0;
    const std::wstring_view text(chars ? chars : L"", static_cast<size_t>(length));
    record.nChars = static_cast<int32_t>(length);
    // The column of the index just past the last character is the display width of the whole line.
    record.nWidth = CharIndexToColumn(text, record.nChars);
    if (data->IsBreakPoint(line)) record.nFlags |= kNcLineBreakPoint;
    if (data->IsBookmark(line)) record.nFlags |= kNcLineBookmark;
    if (data->IsMaclib(line)) record.nFlags |= kNcLineMaclib;
    if (m_pWordParser) {
        m_pWordParser->SetTarget(chars, length);
        record.nWords = static_cast<int32_t>(m_pWordParser->GetCount());
    }
    return record;
}

// A negative last line means up to the end of the table, and both ends are clamped: with 10 lines,
// (0, -1) measures 0 to 9. Records are replaced whole, including their marks. Without a program
// the existing records stay as they are.
void CNcBuffer::RefreshLines(int64_t first, int64_t last) {
    const CNcStoreLock lock;
    if (first < 0) first = 0;
    if (last < 0) last = GetLineCount() - 1;
    if (!m_pStore->GetNcData(m_nChannel, m_nFile)) return;
    last = std::min(last, GetLineCount() - 1);
    for (int64_t i = first; i <= last; ++i)
        m_lines.At(i) = MeasureLine(i);
}

std::wstring CNcBuffer::GetLineText(int64_t line) const {
    const CNcStoreLock lock;
    std::wstring text;
    if (!m_pStore->GetLine(m_nChannel, m_nFile, line, text)) text.clear();
    return text;
}

int32_t CNcBuffer::ColumnToIndex(int64_t line, int32_t column) const {
    return ColumnToCharIndex(GetLineText(line), column);
}

int32_t CNcBuffer::IndexToColumn(int64_t line, int32_t index) const {
    return CharIndexToColumn(GetLineText(line), index);
}

void CNcBuffer::GetText(int64_t startLine, int32_t startColumn, int64_t endLine, int32_t endColumn,
                        std::wstring& text) const {
    text.clear();
    if (endLine < startLine) return;
    const std::wstring first = GetLineText(startLine);
    const size_t startIndex = static_cast<size_t>(ColumnToCharIndex(first, startColumn));
    if (startLine == endLine) {
        const size_t endIndex = static_cast<size_t>(ColumnToCharIndex(first, endColumn));
        if (endIndex > startIndex) text = first.substr(startIndex, endIndex - startIndex);
        return;
    }
    text = first.substr(startIndex);
    text += L'\n';
    for (int64_t line = startLine + 1; line < endLine; ++line) {
        text += GetLineText(line);
        text += L'\n';
    }
    const std::wstring last = GetLineText(endLine);
    text += last.substr(0, static_cast<size_t>(ColumnToCharIndex(last, endColumn)));
}

bool CNcBuffer::IsEditRefused() const { return m_nMaclib == 1 || NcIsEditLocked(); }

bool CNcBuffer::IsLineEditable(int64_t line) const {
    return IsValidLine(line) && !(m_lines.At(line).nFlags & kNcLineMaclib);
}

// Called after the table has been shifted. The remembered index is reset first, because
// SetExecLine would otherwise clear the mark on whatever line now stands at the old index. If the
// store's executed line is in another file, nothing changes.
void CNcBuffer::RemarkExecLine() {
    const CNcStoreLock lock;
    long file = 0;
    long long line = -1;
    if (m_pStore->GetExecLine(m_nChannel, file, line) && file == m_nFile) {
        m_nExecLine = -1;
        SetExecLine(IsValidLine(line) ? line : -1);
    }
}

bool CNcBuffer::InsertText(int64_t line, int32_t column, const std::wstring& text, int64_t& endLine,
                           int32_t& endColumn) {
    if (IsEditRefused() || !IsLineEditable(line)) return false;
    const CNcStoreLock lock;
    if (!m_pStore->GetNcData(m_nChannel, m_nFile)) return false;
    // An empty program shows one empty line; the store gets that line before the first edit so that
    // its line count and the table's agree.
    if (m_pStore->GetLineCount(m_nChannel, m_nFile) == 0 && !m_pStore->InsertLine(m_nChannel, m_nFile, 0, L""))
        return false;
    const int32_t index = ColumnToIndex(line, column);
    const int64_t n = m_pStore->InsertText(m_nChannel, m_nFile, line, index, text);
    endLine = line + n;
    int32_t endIndex;
    // With line feeds in the text, the end index counts only the characters after the last one:
    // "ab", a line feed and "cd" have size 5 with the feed at 2, so the index is 5 - 2 - 1 = 2.
    // Without one, the insertion simply advances the start index.
    if (n > 0)
        endIndex = static_cast<int32_t>(text.size() - text.rfind(L'\n') - 1);
    else
        endIndex = index + static_cast<int32_t>(text.size());
    endColumn = IndexToColumn(endLine, endIndex);
    // The blank records go in at the edited line itself and push its old record down to line + n.
    // Both ends of that range have new contents, so the refresh covers all of it.
    for (int64_t i = 0; i < n; ++i)
        m_lines.Insert(line, QXNCLINEDATA{});
    RefreshLines(line, line + n);

    const CNcInsert context({column, static_cast<int32_t>(line)}, {endColumn, static_cast<int32_t>(endLine)});
    Notify(&context, n > 0 ? kNcHintLines : kNcHintWidths, static_cast<int32_t>(line));
    // The executed line's record moved with the lines behind the insertion.
    if (m_nExecLine >= line && m_nExecLine <= line + n)
        RemarkExecLine();
    else if (m_nExecLine > line)
        m_nExecLine += n;
    m_bModified = true;
    return true;
}

bool CNcBuffer::DeleteText(int64_t startLine, int32_t startColumn, int64_t endLine, int32_t endColumn) {
    if (IsEditRefused() || !IsLineEditable(startLine) || !IsLineEditable(endLine) || endLine < startLine)
        return false;
    const CNcStoreLock lock;
    if (!m_pStore->GetNcData(m_nChannel, m_nFile)) return false;
    // Both indices are taken before the store changes, because they are computed from the text
    // that is about to go.
    const int32_t startIndex = ColumnToIndex(startLine, startColumn);
    const int32_t endIndex = ColumnToIndex(endLine, endColumn);
    const int64_t n = m_pStore->DeleteText(m_nChannel, m_nFile, startLine, startIndex, endLine, endIndex);
    if (n > 0) m_lines.Remove(startColumn != 0 ? startLine + 1 : startLine, n);
    RefreshLines(startLine, startLine);

    const CNcDelete context({startColumn, static_cast<int32_t>(startLine)},
                            {endColumn, static_cast<int32_t>(endLine)});
    Notify(&context, n > 0 ? kNcHintLines : kNcHintWidths, static_cast<int32_t>(startLine));
    if (m_nExecLine >= startLine && m_nExecLine <= endLine)
        RemarkExecLine();
    else if (m_nExecLine > endLine)
        m_nExecLine -= n;
    m_bModified = true;
    return true;
}

// Releases the owned texts in the half-open range [from, to) but leaves the records in the vector;
// callers erase or overwrite them. Zeroing the union makes a second pass harmless.
void CNcBuffer::FreeRecords(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        QXNCUNDODATA& r = m_history[i];
        if (r.nFlags & QXNCUNDODATA::kOwnedText) delete[] r.text.owned;
        r.text.raw = 0;
    }
}

// A new edit ends the possibility of redo: records at or beyond the undo position are freed and
// cut off before the new one is appended.
void CNcBuffer::AddUndoRecord(bool isInsert, NcPos start, NcPos end, const std::wstring& text, int32_t kind) {
    const size_t done = static_cast<size_t>(m_nUndoPos);
    FreeRecords(done, m_history.size());
    m_history.resize(done);
    // At the limit the oldest group is dropped whole, since half a group could not be undone as
    // one step. If it holds 3 records, a save point of 5 becomes 2 and one of 2 becomes -1, a
    // position the undo counter never takes, so the program then stays modified however far it is
    // undone.
    if (static_cast<int64_t>(m_history.size()) >= kUndoLimit) {
        size_t next = 1;
        while (next < m_history.size() && !(m_history[next].nFlags & QXNCUNDODATA::kGroupStart))
            ++next;
        FreeRecords(0, next);
        m_history.erase(m_history.begin(), m_history.begin() + static_cast<std::ptrdiff_t>(next));
        // The text at the save point can no longer be reached by undoing once its records went.
        m_nSavePoint = m_nSavePoint >= static_cast<int64_t>(next) ? m_nSavePoint - static_cast<int64_t>(next) : -1;
    }
    QXNCUNDODATA record;
    record.nStartColumn = start.column;
    record.nStartLine = start.line;
    record.nEndColumn = end.column;
    record.nEndLine = end.line;
    record.nKind = kind;
    if (isInsert) record.nFlags |= QXNCUNDODATA::kInsert;
    if (m_bGroupStartPending) {
        record.nFlags |= QXNCUNDODATA::kGroupStart;
        m_bGroupStartPending = false;
    }
    if (text.size() == 1) {
        record.text.ch = text[0];
    } else if (!text.empty()) {
        record.nFlags |= QXNCUNDODATA::kOwnedText;
        record.text.owned = new wchar_t[text.size() + 1];
        std::copy(text.begin(), text.end(), record.text.owned);
        record.text.owned[text.size()] = 0;
    }
    // The vector takes a plain copy of the record and with it the ownership of the text; the local
    // record has no destructor that could release it.
    m_history.push_back(record);
    // A group longer than the history lost its first record: what is kept is undone as its own step.
    m_history.front().nFlags |= QXNCUNDODATA::kGroupStart;
    m_nUndoPos = static_cast<int64_t>(m_history.size());
}

// Without notify, or with nothing to undo, only the open flag is cleared. Otherwise the next
// record is marked to start a new group, and the view receives the kind and text of the last
// record in the group just ended.
void CNcBuffer::EndUndoGroup(bool notify) {
    if (notify && m_nUndoPos > 0) {
        m_bGroupStartPending = true;
        const QXNCUNDODATA& last = m_history[static_cast<size_t>(m_nUndoPos - 1)];
        if (m_pView) m_pView->OnUndoGroupEnd(last.nKind, last.Text());
    }
    m_bGroupOpen = false;
}

bool CNcBuffer::InsertWithUndo(int64_t line, int32_t column, const std::wstring& text, int64_t& endLine,
                               int32_t& endColumn, int32_t kind, bool notify) {
    // Undo deletes from the recorded start in the edited line, where a column inside a tab or a
    // double-width character may stand for another character boundary than before the insertion.
    const int32_t start = SnapColumn(line, column);
    if (!InsertText(line, column, text, endLine, endColumn)) return false;
    // Inside a group opened by the caller the record joins that group and the caller ends it.
    // Otherwise this edit forms a group of its own, opened only after the edit succeeded so that a
    // refused one leaves no trace.
    const bool ownGroup = !m_bGroupOpen;
    if (ownGroup) OpenUndoGroup();
    AddUndoRecord(true, {start, static_cast<int32_t>(line)}, {endColumn, static_cast<int32_t>(endLine)}, text, kind);
    if (ownGroup) EndUndoGroup(notify);
    return true;
}

bool CNcBuffer::DeleteWithUndo(int64_t startLine, int32_t startColumn, int64_t endLine, int32_t endColumn,
                               int32_t kind) {
    std::wstring text;
    // The text and the snapped columns have to be read before DeleteText, which removes the
    // characters they depend on.
    GetText(startLine, startColumn, endLine, endColumn, text);
    // Undo inserts at the recorded start in the shortened line, where a column inside a tab or a
    // double-width character may stand for another character boundary.
    const int32_t start = SnapColumn(startLine, startColumn);
    const int32_t end = SnapColumn(endLine, endColumn);
    if (!DeleteText(startLine, startColumn, endLine, endColumn)) return false;
    const bool ownGroup = !m_bGroupOpen;
    if (ownGroup) OpenUndoGroup();
    AddUndoRecord(false, {start, static_cast<int32_t>(startLine)}, {end, static_cast<int32_t>(endLine)}, text, kind);
    if (ownGroup) EndUndoGroup(true);
    return true;
}

// Walks back until it has reversed a record that starts a group. With group starts at records 0
// and 3 and the position at 5, it reverses 4 and 3 and stops at position 3. Refusal is checked
// before the loop so that the position does not move while the text cannot change.
std::optional<NcPos> CNcBuffer::Undo() {
    if (m_nUndoPos == 0 || IsEditRefused()) return std::nullopt;
    NcPos caret;
    while (m_nUndoPos > 0) {
        --m_nUndoPos;
        const QXNCUNDODATA& r = m_history[static_cast<size_t>(m_nUndoPos)];
        if (r.nFlags & QXNCUNDODATA::kInsert) {
            DeleteText(r.nStartLine, r.nStartColumn, r.nEndLine, r.nEndColumn);
            caret = {r.nStartColumn, r.nStartLine};
        } else {
            int64_t endLine = 0;
            int32_t endColumn = 0;
            InsertText(r.nStartLine, r.nStartColumn, r.Text(), endLine, endColumn);
            caret = {r.nEndColumn, r.nEndLine};
        }
        if (r.nFlags & QXNCUNDODATA::kGroupStart) break;
    }
    // InsertText and DeleteText set the modified flag on every success, so the real state is
    // worked out only after the whole group is replayed.
    m_bModified = m_nUndoPos != m_nSavePoint;
    return caret;
}

// Mirror of Undo: applies the record at the position, then goes on until the next one starts a
// group. With starts at 0 and 3 and the position at 3, it applies 3 and 4 and ends at 5.
std::optional<NcPos> CNcBuffer::Redo() {
    if (m_nUndoPos >= GetUndoCount() || IsEditRefused()) return std::nullopt;
    NcPos caret;
    do {
        const QXNCUNDODATA& r = m_history[static_cast<size_t>(m_nUndoPos)];
        if (r.nFlags & QXNCUNDODATA::kInsert) {
            int64_t endLine = 0;
            int32_t endColumn = 0;
            InsertText(r.nStartLine, r.nStartColumn, r.Text(), endLine, endColumn);
            caret = {r.nEndColumn, r.nEndLine};
        } else {
            DeleteText(r.nStartLine, r.nStartColumn, r.nEndLine, r.nEndColumn);
            caret = {r.nStartColumn, r.nStartLine};
        }
        ++m_nUndoPos;
    } while (m_nUndoPos < GetUndoCount() &&
             !(m_history[static_cast<size_t>(m_nUndoPos)].nFlags & QXNCUNDODATA::kGroupStart));
    m_bModified = m_nUndoPos != m_nSavePoint;
    return caret;
}

// Acts only on a real change, so setting a mark twice neither calls the store nor repaints. Flags
// 0x02 with bits 0x08 become 0x0A when switched on. Breakpoints and bookmarks are passed on to the
// store; the executed-line bit lives only in the table.
void CNcBuffer::SetLineFlags(int64_t line, int32_t bits, bool on) {
    if (!IsValidLine(line)) return;
    QXNCLINEDATA& record = m_lines.At(line);
    const int32_t flags = on ? record.nFlags | bits : record.nFlags & ~bits;
    if (flags == record.nFlags) return;
    record.nFlags = flags;
    const CNcStoreLock lock;
    if (bits & kNcLineBreakPoint) m_pStore->SetBreakPoint(m_nChannel, m_nFile, line, on ? 1 : 0);
    if (bits & kNcLineBookmark) m_pStore->SetBookmark(m_nChannel, m_nFile, line, on ? 1 : 0);
    Notify(nullptr, kNcHintMarks, static_cast<int32_t>(line));
}

// The guard swallows nested calls, which could arise when the view reacts to the notifications or
// the scrolling below. The old mark is cleared before the new index is stored, as that index is
// the only record of where the mark is. A line of -1 just removes the mark.
void CNcBuffer::SetExecLine(int64_t line) {
    if (m_bExecGuard) return;
    m_bExecGuard = true;
    if (IsValidLine(m_nExecLine)) SetLineFlags(m_nExecLine, kNcLineExec, false);
    m_nExecLine = line;
    if (line >= 0) {
        SetLineFlags(line, kNcLineExec, true);
        if (m_pView) {
            m_pView->SetSelectionAlwaysShown(false);
            const int32_t top = static_cast<int32_t>(std::max<int64_t>(0, line - m_pView->GetHalfPage()));
            if (top != m_pView->GetTopLine()) m_pView->ScrollToLine(top, true);
        }
    }
    m_bExecGuard = false;
}

void CNcBuffer::ClearExecLine() {
    if (IsValidLine(m_nExecLine)) SetLineFlags(m_nExecLine, kNcLineExec, false);
    m_nExecLine = -1;
}

// Gives one span per parser word, holding only its start. On false the spans must not be used, as
// they may be untouched or only partly filled. The parser is shared with MeasureLine, so its
// target is valid only until the next SetTarget.
bool CNcBuffer::GetColorSpans(int64_t line, std::vector<NcColorSpan>& spans) const {
    if (!m_pWordParser || !IsValidLine(line)) return false;
    const EnvValues& settings = m_pSettings ? *m_pSettings : NcEditorDefaultSettings();
    const uint32_t* fore = settings.NcEditorColorFore;
    const uint32_t* back = settings.NcEditorColorBack;
    const std::wstring text = GetLineText(line);
    m_pWordParser->SetTarget(text.c_str(), static_cast<long>(text.size()));
    const long count = m_pWordParser->GetCount();
    spans.assign(static_cast<size_t>(std::max(0L, count)), NcColorSpan{});
    const bool maclib = m_lines.At(line).nFlags & kNcLineMaclib;
    for (long i = 0; i < count; ++i) {
        long start = 0;
        long length = 0;
        CNcDataWordParser::NCDATA_WORDTYPE type = CNcDataWordParser::NCDATA_WORD_CHAR;
        if (!m_pWordParser->GetWord(i, start, length, &type)) return false;
        NcColorSpan& span = spans[static_cast<size_t>(i)];
        span.start = static_cast<int32_t>(start);
        switch (type) {
        case CNcDataWordParser::NCDATA_WORD_NUMBER:
            span.textColor = fore[1];
            span.backColor = back[0];
            break;
        case CNcDataWordParser::NCDATA_WORD_COMMENT:
            span.textColor = fore[3];
            span.backColor = back[3];
            break;
        case CNcDataWordParser::NCDATA_WORD_ZEN:
            span.textColor = fore[2];
            span.backColor = back[2];
            break;
        case CNcDataWordParser::NCDATA_WORD_SPACE:
            span.textColor = fore[4];
            span.backColor = back[0];
            break;
        case CNcDataWordParser::NCDATA_WORD_CHAR:
        case CNcDataWordParser::NCDATA_WORD_SYMBOL:
            span.textColor = fore[0];
            span.backColor = back[0];
            break;
        }
        // Applied after the switch so that a macro-library line has one background whatever its
        // words are; the text colours stay.
        if (maclib) span.backColor = back[7];
    }
    return true;
}

// Steps from word start to word start and keeps the last one not beyond the index: with starts 0,
// 4 and 8, index 6 gives 4. The test for next <= position ends the loop if the parser does not
// advance. Without a parser the index itself is returned.
int32_t CNcBuffer::GetWordStart(int64_t line, int32_t index, bool ignoreComment) const {
    if (!m_pNcWordParser) return index;
    const std::wstring text = GetLineText(line);
    const long length = static_cast<long>(text.size());
    m_pNcWordParser->SetTarget(text.c_str(), length, ignoreComment ? 1 : 0);
    long position = 0;
    long next = 0;
    while (m_pNcWordParser->GetNextWordStartPos(position, next)) {
        if (next >= length || next > index || next <= position) break;
        position = next;
    }
    return static_cast<int32_t>(position);
}

// The end is where the parser finds the next word start after the index, or the line's length when
// it finds none. Without a parser the step is a single character.
int32_t CNcBuffer::GetWordEnd(int64_t line, int32_t index, bool ignoreComment) const {
    if (!m_pNcWordParser) return index + 1;
    const std::wstring text = GetLineText(line);
    const long length = static_cast<long>(text.size());
    m_pNcWordParser->SetTarget(text.c_str(), length, ignoreComment ? 1 : 0);
    long next = 0;
    if (m_pNcWordParser->GetNextWordStartPos(index, next)) return static_cast<int32_t>(next);
    return static_cast<int32_t>(length);
}
