// The macro debugger's call-stack pane: the kernel's call stack above (the current level first) and
// the variables the last executed block used below, each with its value before and after the block.
// A double click on a stack row shows that entry's NC line. Include only from toolkit files.
#pragma once

#include "simstudio/nceditor/wx/MdbgVarWnd.h"

#include <functional>
#include <vector>

struct tagMDBGStack;
struct tagMDBGStackVar;
struct tagMDBGStackVarItem;

enum : int {
    ID_MDBG_STACK_LIST = 33084,
    ID_MDBG_STACK_VAR_LIST = 33085,
    ID_MDBG_SHOW_SOURCE = 32990,
    ID_MDBG_OPEN_RECORDER = 33321,
    // The main window's show-source message and the macro-stack source flag.
    kMdbgMsgShowSource = 11054,
    kMdbgSourceMacroStack = 0x20,
};

class CMdbgWnd : public CQxDockablePane {
public:
    CMdbgWnd();
    ~CMdbgWnd() override;

    // Creates the pane (200 by 200 before docking) with its two lists sharing the height. The
    // recorder button is left out unless `macroRecorder` (the Common/MacroRecorder setting) is set.
    bool Create(const wxString& caption, wxWindow* parent, int windowId, bool macroRecorder);

    virtual void RedrawLists();
    virtual void OnDebuggerRefresh();
    virtual void OnDebuggerReset();

    // Makes the stack row the kernel's macro-stack source and asks the main window to show its line.
    void SelectStackLevel(long row);
    void OnOpenRecorder();

    // The frame sets these.
    void SetDebuggerOn(bool on) { m_bDebuggerOn = on ? 1 : 0; }
    void SetFrameWords(const MdbgFrameWords& words) { m_words = words; }
    // Common/EnableClassicNC: the recorder command is enabled only while it is 0.
    void SetClassicNc(bool classic) { m_bClassicNc = classic; }
    // The frame opens or activates its single recorder dialog.
    void SetOpenRecorder(std::function<void()> open) { m_openRecorder = std::move(open); }

    bool IsEnabledState() const;
    bool IsIdle() const;
    bool IsEditable() const { return IsEnabledState() && IsIdle(); }

    // The lists' notifications as the list kit delivers them.
    void OnStackCell(LISTEXCELLINFO& info) const;
    void OnVarCell(LISTEXCELLINFO& info) const;
    void OnStackClick(long row) { m_bStackRowChosen = row >= 0 ? 1 : 0; }
    void OnStackDoubleClick(long row);
    // Command 32990: the first selected stack row.
    void OnShowSourceCommand();
    bool IsShowSourceEnabled() const { return IsEnabledState() && m_bStackRowChosen != 0; }
    bool IsRecorderEnabled() const { return !m_bClassicNc; }

    CQxListCtrlEx* GetStackList() const { return m_pStackList; }
    CQxListCtrlEx* GetVarList() const { return m_pVarList; }
    wxToolBar* GetToolBar() const { return m_pToolBar; }
    int IsStackRowChosen() const { return m_bStackRowChosen; }
    long GetVarRowCount() const { return m_nVarRows; }

    static constexpr std::uint32_t kChangedColour = 0x0000FF;

private:
    void OnListCell(CQxListCellEvent& event);
    void OnStackSelected(wxListEvent& event);
    void OnStackDeselected(wxListEvent& event);
    void OnStackActivated(wxListEvent& event);
    void OnShowSourceCmd(wxCommandEvent& event);
    void OnUpdateShowSource(wxUpdateUIEvent& event);
    void OnRecorderCmd(wxCommandEvent& event);
    void OnUpdateRecorder(wxUpdateUIEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnPaneSize(wxSizeEvent& event);
    long StackCount() const;

    wxToolBar* m_pToolBar = nullptr;
    CQxListCtrlEx* m_pStackList = nullptr;
    CQxListCtrlEx* m_pVarList = nullptr;
    int m_bDebuggerOn = 0;
    int m_bStackRowChosen = 0;
    const int32_t m_zeroCount = 0;
    const int32_t* m_pStackCount = nullptr;
    tagMDBGStack* m_pStack = nullptr;
    tagMDBGStackVar* m_pStackVars = nullptr;
    // Rows of the variable list as of the last redraw; a cell takes its node from the kernel's list.
    long m_nVarRows = 0;
    MdbgFrameWords m_words;
    bool m_bClassicNc = false;
    std::function<void()> m_openRecorder;
};
