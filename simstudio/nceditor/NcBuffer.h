// The editor's view of one NC program of the kernel's program store: a line table that caches what
// painting and caret movement need, (display column, line) positions, edits through the store with
// the editor's refusal rules, the undo history, and the line marks. The text itself stays in the
// store.
#pragma once

#include "simstudio/nceditor/NcContext.h"
#include "simstudio/nceditor/NcLineTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CNcDataManager;
class CNcDataNcWordParser;
class CNcDataWordParser;
struct EnvValues;

// Line mark bits of QXNCLINEDATA::nFlags.
enum : int32_t {
    kNcLineExec = 0x01,
    kNcLineBreakPoint = 0x02,
    kNcLineBookmark = 0x08,
    kNcLineMaclib = 0x10,
};

// Change hints sent to the view.
enum : int32_t {
    kNcHintReset = 0x1000,
    kNcHintLines = 0x3,
    kNcHintWidths = 0x101,
    kNcHintMarks = 0x300,
};

// What produced an edit.
enum : int32_t {
    kNcEditPaste = 1,
    kNcEditReplaceSelection = 2,
    kNcEditCut = 3,
    kNcEditTyping = 4,
    kNcEditBackspace = 5,
    kNcEditIndent = 6,
    kNcEditDragDrop = 7,
    kNcEditDelete = 9,
};

struct QXNCUNDODATA {
    enum : int32_t { kInsert = 0x001, kOwnedText = 0x010, kGroupStart = 0x100 };
    int32_t nStartColumn = 0;
    int32_t nStartLine = 0;
    int32_t nEndColumn = 0;
    int32_t nEndLine = 0;
    int32_t nFlags = 0;
    int32_t nKind = 0;
    // One character in place, or an owned zero-terminated copy (kOwnedText), or nothing.
    union {
        uint64_t raw;
        wchar_t ch;
        wchar_t* owned;
    } text = {0};

    std::wstring Text() const;
};

// The calls the buffer makes into the view that shows it.
class INcBufferView {
public:
    virtual ~INcBufferView() = default;
    virtual void OnBufferChanged(const CNcContext* context, int32_t hints, int32_t line) = 0;
    virtual void OnUndoGroupEnd(int32_t kind, const std::wstring& text) = 0;
    virtual void ScrollToLine(int32_t top, bool immediate) = 0;
    virtual int32_t GetHalfPage() = 0;
    virtual int32_t GetTopLine() const = 0;
    virtual void SetSelectionAlwaysShown(bool shown) = 0;
};

// The NC editor settings of a program that has loaded none: the start-up defaults.
const EnvValues& NcEditorDefaultSettings();
// The editor's font face for a user-interface language: language 2 keeps a name of its own.
const std::wstring& NcEditorFontFace(const EnvValues& values, int language);

struct NcColorSpan {
    int32_t start = 0;
    uint32_t textColor = 0;
    uint32_t backColor = 0;
};

class CNcBuffer {
public:
    static constexpr int64_t kUndoLimit = 1024;

    CNcBuffer();
    ~CNcBuffer();
    CNcBuffer(const CNcBuffer&) = delete;
    CNcBuffer& operator=(const CNcBuffer&) = delete;

    void Attach(int32_t channel, int32_t file);
    void Reload();
    void Clear();
    void RefreshLines(int64_t first, int64_t last);

    int32_t ColumnToIndex(int64_t line, int32_t column) const;
    int32_t IndexToColumn(int64_t line, int32_t index) const;
    // The column of the character boundary that `column` stands for on the line (inside a tab or a
    // double-width character it may lie between two).
    int32_t SnapColumn(int64_t line, int32_t column) const { return IndexToColumn(line, ColumnToIndex(line, column)); }
    void GetText(int64_t startLine, int32_t startColumn, int64_t endLine, int32_t endColumn, std::wstring& text) const;
    // The line's characters from the store; empty when there is none.
    std::wstring GetLineText(int64_t line) const;

    bool InsertText(int64_t line, int32_t column, const std::wstring& text, int64_t& endLine, int32_t& endColumn);
    bool DeleteText(int64_t startLine, int32_t startColumn, int64_t endLine, int32_t endColumn);
    bool InsertWithUndo(int64_t line, int32_t column, const std::wstring& text, int64_t& endLine,
                        int32_t& endColumn, int32_t kind, bool notify);
    bool DeleteWithUndo(int64_t startLine, int32_t startColumn, int64_t endLine, int32_t endColumn, int32_t kind);

    void AddUndoRecord(bool isInsert, NcPos start, NcPos end, const std::wstring& text, int32_t kind);
    void EndUndoGroup(bool notify);
    // Opens an undo group; the next record starts it unless `continuePrevious`.
    void OpenUndoGroup(bool continuePrevious = false) {
        m_bGroupOpen = true;
        m_bGroupStartPending = !continuePrevious;
    }
    std::optional<NcPos> Undo();
    std::optional<NcPos> Redo();

    void SetLineFlags(int64_t line, int32_t bits, bool on);
    void SetExecLine(int64_t line);
    void ClearExecLine();

    bool GetColorSpans(int64_t line, std::vector<NcColorSpan>& spans) const;
    int32_t GetWordStart(int64_t line, int32_t index, bool ignoreComment) const;
    int32_t GetWordEnd(int64_t line, int32_t index, bool ignoreComment) const;

    // Edits are refused in a macro-library program and while a job runs.
    bool IsEditRefused() const;

    int32_t GetChannel() const { return m_nChannel; }
    int32_t GetFile() const { return m_nFile; }
    CNcDataManager* GetStore() const { return m_pStore; }
    INcBufferView* GetView() const { return m_pView; }
    void SetView(INcBufferView* view) { m_pView = view; }
    int64_t GetLineCount() const { return m_lines.GetCount(); }
    const QXNCLINEDATA& GetLineData(int64_t line) const { return m_lines.At(line); }
    bool IsValidLine(int64_t line) const { return line >= 0 && line < m_lines.GetCount(); }
    int64_t GetExecLine() const { return m_nExecLine; }
    bool IsMaclib() const { return m_nMaclib == 1; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }
    int64_t GetUndoPosition() const { return m_nUndoPos; }
    int64_t GetUndoCount() const { return static_cast<int64_t>(m_history.size()); }
    const QXNCUNDODATA& GetUndoRecord(int64_t i) const { return m_history[static_cast<size_t>(i)]; }
    bool IsGroupOpen() const { return m_bGroupOpen; }
    bool IsGroupStartPending() const { return m_bGroupStartPending; }
    void SetGroupOpen(bool open) { m_bGroupOpen = open; }
    void SetGroupStartPending(bool pending) { m_bGroupStartPending = pending; }
    const CNcLineTable& GetLineTable() const { return m_lines; }
    // Colours of the spans; the editor defaults when none are given.
    void SetSettings(const EnvValues* settings) { m_pSettings = settings; }

private:
    QXNCLINEDATA MeasureLine(int64_t line) const;
    void Notify(const CNcContext* context, int32_t hints, int32_t line);
    void RemarkExecLine();
    void FreeRecords(size_t from, size_t to);
    bool IsLineEditable(int64_t line) const;

    int32_t m_nChannel = -1;
    int32_t m_nFile = 0;
    bool m_bModified = false;
    INcBufferView* m_pView = nullptr;
    int64_t m_nExecLine = -1;
    bool m_bExecGuard = false;
    int32_t m_nMaclib = 0;
    CNcDataManager* m_pStore;
    CNcLineTable m_lines;
    std::unique_ptr<CNcDataNcWordParser> m_pNcWordParser;
    std::unique_ptr<CNcDataWordParser> m_pWordParser;
    bool m_bGroupOpen = false;
    bool m_bGroupStartPending = false;
    int64_t m_nUndoPos = 0;
    int64_t m_nSavePoint = 0;
    std::vector<QXNCUNDODATA> m_history;
    const EnvValues* m_pSettings = nullptr;
};
