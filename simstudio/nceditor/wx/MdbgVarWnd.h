// The macro debugger's list panes over the kernel's variable blocks: a shared base (a tool bar over one
// virtual list whose name/value column pairs run the entries down one pair and on at the top of the
// next), the local-variable pane and the common/system variable panes. The panes copy nothing: every
// cell is read from the kernel's records when it is painted. Include only from toolkit files.
#pragma once

#include "simstudio/shell/MacroDebugPanes.h"
#include "simstudio/uikit/wx/QxDockablePane.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <cstdint>
#include <string>
#include <vector>

class wxChoice;
class wxCommandEvent;
class wxContextMenuEvent;
class wxListEvent;
class wxMenu;
class wxToolBar;
class wxUpdateUIEvent;
struct tagMDBGVarItem;

// Command and window ids of the macro-debugger panes.
enum : int {
    ID_MDBG_STACK_PANE = 32855,
    ID_MDBG_LOCAL_PANE = 32979,
    ID_MDBG_WATCH1_PANE = 32980,
    ID_MDBG_WATCH2_PANE = 32981,
    ID_MDBG_LOCAL_LIST = 32975,
    ID_MDBG_COMMON_PANE = 33158,
    ID_MDBG_SYSTEM_PANE = 33159,
    ID_MDBG_VAR_LIST0 = 33159, // + list kind
    ID_MDBG_COLUMN_MENU = 33119,
    ID_MDBG_FILTER0 = 33162, // + list kind
    ID_MDBG_CLEAR = 33170,
    ID_MDBG_COLUMNS1 = 33175, // to 33179: one to five pairs
    ID_MDBG_COLUMNS5 = 33179,
    ID_MDBG_EDIT_VALUE = 33180,
    ID_MDBG_WATCH_COPY = 33181,
    ID_MDBG_WATCH_ADD = 33182,
    ID_MDBG_WATCH_DELETE = 33169,
    ID_MDBG_ADD_WATCH1 = 33319,
    ID_MDBG_ADD_WATCH2 = 33320,
    ID_MDBG_WATCH_LIST0 = 32982, // + watch list number
};

// Asks the frame to reload a watch pane: the event's int is the watch list number. Queued to the
// pane's top-level window.
wxDECLARE_EVENT(EVT_MDBG_REFRESH_WATCH, wxCommandEvent);

// The toolkit takes window and command ids below 32767 only: the program's ids above shift down by
// a fixed amount (pane, list, tool and menu ids alike) and back when a command arrives.
inline constexpr int kMdbgWxIdShift = 16384;
constexpr int MdbgWxId(int id) {
    return id - kMdbgWxIdShift;
}

// The report list of the panes; the watch panes enable dragging and fix their first column.
class CMdbgListCtrl : public CQxListCtrlEx {
public:
    CMdbgListCtrl(wxWindow* parent, wxWindowID id, long style) : CQxListCtrlEx(parent, id, style) {}
    bool m_bDragEnabled = false;
    int m_nFixedColumn = -1;
};

// The frame's words the panes' conditions read (the frame owns them).
struct MdbgFrameWords {
    const std::uint32_t* runningJob = nullptr;
    const std::uint32_t* interactionMode = nullptr;
    const int* batchMode = nullptr;
};

// The panes' conditions over the frame's words: enabled (no job or mode bit above bit 15, no batch
// run, the debugger on) and idle (no single-block step running).
bool MdbgIsEnabled(const MdbgFrameWords& words, int debuggerOn);
bool MdbgIsIdle(const MdbgFrameWords& words);

class CMdbgBasePane : public CQxDockablePane, public IMdbgListPane {
public:
    CMdbgBasePane(int columnCommand, int columnPairs);
    ~CMdbgBasePane() override;

    // Creates the pane (200 by 200 before docking) with its list and tool bar.
    bool Create(const wxString& caption, wxWindow* parent, int windowId, int listKind);

    virtual void RedrawList();
    virtual void OnDebuggerRefresh() { ReloadList(); }
    virtual void OnDebuggerReset() { ClearList(); }
    virtual std::wstring GetDragText(long /*row*/, long /*column*/) const { return std::wstring(); }
    virtual void ClearList();
    void ReloadList() override;
    virtual void RebuildColumns();
    virtual void ComputeRowsPerPair();
    virtual void AddDroppedText(const std::wstring& /*text*/) {}

    // Column command 33175-33179: nothing when current or while a step runs.
    void OnColumnCommand(int command);
    void SetColumnPairsCommand(int command);

    // The frame sets these.
    void SetDebuggerOn(bool on) { m_bDebuggerOn = on ? 1 : 0; }
    void SetFrameWords(const MdbgFrameWords& words) { m_words = words; }

    bool IsEnabledState() const;
    bool IsIdle() const;
    bool IsEditable() const { return IsEnabledState() && IsIdle(); }

    // Command 33180: the list's editor opens on the value cell of the last right click; true when
    // it opened.
    bool EditContextCell();

    // Commands 33319/33320: the context cell's variable goes into watch list 0 or 1.
    void AddContextVariableToWatch(int list);

    // The list's notifications, as the list kit delivers them.
    virtual void OnCellRequest(LISTEXCELLINFO& info) const;
    // Target column of a cell-cursor move; the column to scroll into view goes to `scrollTo`.
    virtual int OnCellCursorMove(int target, int current, bool fromMouse, int* scrollTo);
    bool OnMayEdit() const { return IsEditable(); }
    // An ended edit: no text when cancelled.
    virtual void OnEditEnded(long row, long column, const std::wstring* text);
    // A right click: the context cell and the command flags; true when the menu would open.
    virtual bool OnRightClick(long row, long column);

    // IMdbgListPane
    bool IsActive() const override;
    long ColumnPairs() const override { return m_nColumnPairs; }
    void SetColumnPairs(long pairs) override;
    std::vector<std::wstring> Expressions() const override { return {}; }
    long RowCount() const override { return m_pList != nullptr ? m_pList->GetItemCount() : 0; }
    void SetWatchExpression(long, const std::wstring&) override {}
    void Reset() override { OnDebuggerReset(); }

    CMdbgListCtrl* GetList() const { return m_pList; }
    wxToolBar* GetToolBar() const { return m_pToolBar; }
    int GetListKind() const { return m_nListKind; }
    int GetColumnCommand() const { return m_nColumnCommand; }
    int GetRowsPerPair() const { return m_nRowsPerPair; }
    int GetEntryCount() const { return m_nEntryCount; }
    std::uint16_t GetCommandFlags() const { return m_nCommandFlags; }
    long GetContextRow() const { return m_nContextRow; }
    long GetContextColumn() const { return m_nContextColumn; }

    static constexpr std::uint32_t kChangedColour = 0x0000FF;

protected:
    // The row's entry, or null past the kernel's list.
    virtual const tagMDBGVarItem* Entry(long /*index*/) const { return nullptr; }
    // Writes a typed value into entry e.
    virtual void SetEntryValue(long /*entry*/, const std::wstring& /*text*/) {}
    virtual void RecomputeCommandFlags() {}
    virtual bool IsLocalPane() const { return true; }
    // Extra tool-bar items after the column button.
    virtual void AddToolBarItems() {}
    // The watch panes have no tool bar, their own list id, style and columns.
    virtual bool HasToolBar() const { return true; }
    virtual int ListId() const;
    virtual long ListStyle() const;
    virtual void CreateColumns() { RebuildColumns(); }
    // Commands that the context menu offers besides the edit command.
    virtual void AppendContextCommands(wxMenu& menu);
    // Sends the frame the request to reload watch pane `list`.
    void PostWatchRefresh(int list);
    long EntryAt(long row, long column) const;

    CMdbgListCtrl* m_pList = nullptr;
    wxToolBar* m_pToolBar = nullptr;
    int m_bDebuggerOn = 0;
    std::uint16_t m_nCommandFlags = 0;
    int m_nListKind = 0;
    int m_nColumnCommand;
    int m_nColumnPairs;
    int m_nRowsPerPair = 0;
    int m_nEntryCount = 0;
    long m_nContextRow = -1;
    long m_nContextColumn = -1;
    MdbgFrameWords m_words;

private:
    void OnListCell(CQxListCellEvent& event);
    void OnListRightClick(wxListEvent& event);
    void OnListBeginEdit(CQxListNotifyEvent& event);
    void OnListEndEdit(CQxListNotifyEvent& event);
    void OnListColumnChange(CQxListNotifyEvent& event);
    void OnColumnMenu(wxCommandEvent& event);
    void OnColumnsCmd(wxCommandEvent& event);
    void OnUpdateColumns(wxUpdateUIEvent& event);
    void OnEditValueCmd(wxCommandEvent& event);
    void OnUpdateEditValue(wxUpdateUIEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnAddToWatchCmd(wxCommandEvent& event);
    void OnUpdateAddToWatch(wxUpdateUIEvent& event);
};

// The local variables of the current call level.
class CMdbgLocalWnd : public CMdbgBasePane {
public:
    CMdbgLocalWnd() : CMdbgBasePane(33177, 3) {}
    void OnDebuggerReset() override { ReloadList(); }
    void ReloadList() override;

protected:
    const tagMDBGVarItem* Entry(long index) const override;
    void SetEntryValue(long entry, const std::wstring& text) override;

private:
    std::vector<tagMDBGVarItem*> m_rows;
};

// The common (list kind 1) or system (2) variables of the chosen filter.
class CMdbgVarWnd : public CMdbgBasePane {
public:
    CMdbgVarWnd() : CMdbgBasePane(33175, 1) {}
    void OnDebuggerReset() override;
    void ClearList() override;
    void ReloadList() override;
    void RebuildColumns() override;
    void FillFilterCombo();
    // Filter chosen from the combo box (its item index).
    void OnFilterChosen(int item);
    wxChoice* GetFilterCombo() const { return m_pFilter; }

protected:
    const tagMDBGVarItem* Entry(long index) const override;
    void SetEntryValue(long entry, const std::wstring& text) override;
    void RecomputeCommandFlags() override;
    bool IsLocalPane() const override { return false; }
    void AddToolBarItems() override;

private:
    void OnFilterCmd(wxCommandEvent& event);
    void OnClearCmd(wxCommandEvent& event);
    void OnUpdateClear(wxUpdateUIEvent& event);
    void OnUpdateFilter(wxUpdateUIEvent& event);
    void OnListClick(wxListEvent& event);

    std::vector<tagMDBGVarItem*> m_rows;
    wxChoice* m_pFilter = nullptr;
};

// The text of a null value in the cells and in the editor.
extern const wchar_t kMdbgNullText[];

// The typed text as a number: not a number reads as 0; clamped to the finite range with tiny
// magnitudes becoming 0 when `clamp` is set.
double MdbgReadNumber(const std::wstring& text, bool clamp);
// An empty text or "<null>" in any letter case.
bool MdbgIsNullText(const std::wstring& text);
