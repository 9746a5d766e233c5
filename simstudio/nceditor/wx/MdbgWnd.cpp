/*
 * Shows the kernel's macro call stack and the variables of the last block in two lists that hold
 * no data of their own. Create fetches the kernel's stack and variable records once and keeps the
 * pointers; RedrawLists sets the row counts from them, and the lists then ask for each cell
 * through OnListCell, which reads the records under the kernel state lock. Refresh and reset first
 * update the kernel's records and then redraw. Choosing a stack row sets m_bStackRowChosen, which
 * enables the show-source command, and SelectStackLevel carries that command out.
 */
#include "simstudio/nceditor/wx/MdbgWnd.h"

#include "common/QxFormat.h"
#include "nckernel/GuiMacroDebug.h"
#include "nckernel/KernelStateLockGuard.h"
#include "nckernel/MacroDebugVariables.h"
#include "simstudio/nceditor/NcEditorFrame.h"

#include <wx/artprov.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace {

constexpr int kStackColumnWidth = 200;
constexpr int kVarColumnWidth = 100;

// State 0 means there is no value to show, so the null text appears whatever number is stored; a
// real 0.0 with a non-zero state is formatted as a number.
std::wstring StackVarValue(int16_t state, double value) {
    return state != 0 ? FormatDoubleText(value) : std::wstring(kMdbgNullText);
}

} // namespace

// Until Create finds a kernel stack, the count pointer refers to the member that holds 0, so
// StackCount reads an empty stack.
CMdbgWnd::CMdbgWnd() : m_pStackCount(&m_zeroCount) {}

CMdbgWnd::~CMdbgWnd() = default;

bool CMdbgWnd::Create(const wxString& caption, wxWindow* parent, int windowId, bool macroRecorder) {
    if (!CQxDockablePane::Create(caption, parent, wxSize(200, 200), MdbgWxId(windowId),
                                 wxTAB_TRAVERSAL | wxCLIP_CHILDREN, CQxDockablePane::kTwoClients))
        return false;
    m_nVarRows = 0;
    const long style = wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxLC_NO_SORT_HEADER;
    m_pStackList = new CQxListCtrlEx(this, MdbgWxId(ID_MDBG_STACK_LIST), style);
    m_pStackList->InsertColumn(0, L"Call stack", wxLIST_FORMAT_LEFT, kStackColumnWidth);
    m_pStackList->SetItemCount(0);
    m_pStack = guiGetMacroStacks();
    // The address of the count is kept, not its value, so later calls of StackCount see the
    // kernel's current depth.
    if (m_pStack != nullptr) m_pStackCount = &m_pStack->count;

    m_pVarList = new CQxListCtrlEx(this, MdbgWxId(ID_MDBG_STACK_VAR_LIST), style);
    m_pVarList->InsertColumn(0, L"Variable", wxLIST_FORMAT_LEFT, kVarColumnWidth);
    m_pVarList->InsertColumn(1, L"Before", wxLIST_FORMAT_LEFT, kVarColumnWidth);
    m_pVarList->InsertColumn(2, L"After", wxLIST_FORMAT_LEFT, kVarColumnWidth);
    m_pVarList->SetItemCount(0);
    m_pStackVars = guiGetMacroStackVars();
    // Neither list scrolls sideways.
    m_pStackList->m_bNoHorzScroll = 1;
    m_pVarList->m_bNoHorzScroll = 1;

    Bind(wxEVT_LISTEX_GETCELLINFO, &CMdbgWnd::OnListCell, this);
    m_pStackList->Bind(wxEVT_LIST_ITEM_SELECTED, &CMdbgWnd::OnStackSelected, this);
    m_pStackList->Bind(wxEVT_LIST_ITEM_DESELECTED, &CMdbgWnd::OnStackDeselected, this);
    m_pStackList->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CMdbgWnd::OnStackActivated, this);
    Bind(wxEVT_CONTEXT_MENU, &CMdbgWnd::OnContextMenu, this);
    // Needs both lists and the kernel pointers set above; it gives the lists their first row
    // counts.
    RedrawLists();

    m_pToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL);
    m_pToolBar->AddTool(MdbgWxId(ID_MDBG_SHOW_SOURCE), wxString(),
                        wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_TOOLBAR), wxString(L"Show source"));
    if (macroRecorder)
        m_pToolBar->AddTool(MdbgWxId(ID_MDBG_OPEN_RECORDER), wxString(),
                            wxArtProvider::GetBitmap(wxART_REPORT_VIEW, wxART_TOOLBAR), wxString(L"Macro recorder"));
    m_pToolBar->Realize();
    // The commands are bound on the pane and on the toolbar. The handlers do not skip the event,
    // so a click handled at the toolbar does not travel up and run a second time at the pane.
    for (wxEvtHandler* h : {static_cast<wxEvtHandler*>(this), static_cast<wxEvtHandler*>(m_pToolBar)}) {
        h->Bind(wxEVT_TOOL, &CMdbgWnd::OnShowSourceCmd, this, MdbgWxId(ID_MDBG_SHOW_SOURCE));
        h->Bind(wxEVT_UPDATE_UI, &CMdbgWnd::OnUpdateShowSource, this, MdbgWxId(ID_MDBG_SHOW_SOURCE));
        h->Bind(wxEVT_TOOL, &CMdbgWnd::OnRecorderCmd, this, MdbgWxId(ID_MDBG_OPEN_RECORDER));
        h->Bind(wxEVT_UPDATE_UI, &CMdbgWnd::OnUpdateRecorder, this, MdbgWxId(ID_MDBG_OPEN_RECORDER));
    }
    SetToolBar(m_pToolBar);
    SetClients(m_pStackList, m_pVarList);
    AdjustLayout();
    // Bound last, because OnPaneSize lays out the toolbar and lists that exist only by now.
    Bind(wxEVT_SIZE, &CMdbgWnd::OnPaneSize, this);
    return true;
}

bool CMdbgWnd::IsEnabledState() const {
    return MdbgIsEnabled(m_words, m_bDebuggerOn);
}

bool CMdbgWnd::IsIdle() const {
    return MdbgIsIdle(m_words);
}

long CMdbgWnd::StackCount() const {
    return m_pStackCount != nullptr ? *m_pStackCount : 0;
}

// Sets both row counts and repaints. With the debugger off both lists show no rows, though the
// variables are still counted: three nodes give m_nVarRows 3 and a list of 0 rows. The chosen mark
// is dropped too, so show source stays disabled until a stack row is selected again.
void CMdbgWnd::RedrawLists() {
    if (m_pStackList != nullptr) {
        m_pStackList->SetItemCount(m_bDebuggerOn ? StackCount() : 0);
        m_pStackList->Refresh();
    }
    m_nVarRows = 0;
    {
        // The block keeps the lock just for the walk along the linked nodes; it is released before
        // the list control is touched.
        const CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
        if (m_pStackVars != nullptr)
            for (const tagMDBGStackVarItem* n = m_pStackVars->head; n != nullptr; n = n->next)
                ++m_nVarRows;
    }
    if (m_pVarList != nullptr) {
        m_pVarList->SetItemCount(m_bDebuggerOn ? m_nVarRows : 0);
        m_pVarList->Refresh();
    }
    m_bStackRowChosen = 0;
}

void CMdbgWnd::OnDebuggerRefresh() {
    // The kernel's stack must be updated before the redraw, which takes its row count from it.
    guiSetMacroStacks();
    RedrawLists();
}

void CMdbgWnd::OnDebuggerReset() {
    guiResetMacroStacks();
    guiResetMacroStackVars();
    RedrawLists();
}

void CMdbgWnd::OnStackCell(LISTEXCELLINFO& info) const {
    // The row is checked against the kernel's current count, which may have dropped since the list
    // was given its rows; a row beyond it leaves the cell as it was.
    if (m_pStack == nullptr || m_pStack->entries == nullptr || info.nRow < 0 || info.nRow >= m_pStack->count ||
        info.nColumn != 0)
        return;
    info.strText = m_pStack->entries[info.nRow].label;
}

void CMdbgWnd::OnVarCell(LISTEXCELLINFO& info) const {
    // Each step drops and reuses the kernel's nodes and its reset frees them, both before 1528
    // brings the redraw: the row's node is looked up in the list as it is now, never kept.
    if (info.nRow < 0 || m_pStackVars == nullptr) return;
    const tagMDBGStackVarItem* n = m_pStackVars->head;
    // Row 2 is reached by two steps from the head. If the list has become shorter, n ends as null
    // and the cell is left unfilled.
    for (long row = 0; n != nullptr && row < info.nRow; ++row)
        n = n->next;
    if (n == nullptr) return;
    const tagMDBGStackVarItem& v = *n;
    switch (info.nColumn) {
    case 0: info.strText = v.displayName; break;
    case 1: info.strText = StackVarValue(v.previousState, v.previousValue); break;
    case 2:
        info.strText = StackVarValue(v.state, v.value);
        if (v.flags & 0x4) info.clrText = kChangedColour;
        break;
    default: break;
    }
}

void CMdbgWnd::SelectStackLevel(long row) {
    if (m_pStack == nullptr || m_pStack->entries == nullptr) return;
    // A non-zero result ends here, with no message posted and the chosen mark kept. The level is
    // set before the message goes out, because the message carries only the source flag and not
    // the row.
    if (guiSetMacroStackObj(row) != 0) return;
    NcPostToMainWindow(kMdbgMsgShowSource, 1, kMdbgSourceMacroStack);
    m_bStackRowChosen = 0;
}

void CMdbgWnd::OnStackDoubleClick(long row) {
    // The double click checks both the enabled and the idle state itself. OnShowSourceCommand
    // tests only for idle, as its button is already governed by IsShowSourceEnabled.
    if (IsEditable()) SelectStackLevel(row);
}

void CMdbgWnd::OnShowSourceCommand() {
    if (!IsIdle() || m_pStackList == nullptr) return;
    const long row = m_pStackList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row >= 0) SelectStackLevel(row);
}

void CMdbgWnd::OnOpenRecorder() {
    // Calling an empty std::function throws, so without a callback from the frame the command does
    // nothing.
    if (m_openRecorder) m_openRecorder();
}

void CMdbgWnd::OnListCell(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr) return;
    // The rows point into the kernel's records, which a running job rewrites.
    const CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    // OnStackCell and OnVarCell take no lock themselves and rely on the one held here.
    if (event.GetList() == m_pStackList)
        OnStackCell(*info);
    else if (event.GetList() == m_pVarList)
        OnVarCell(*info);
    else
        event.Skip();
}

void CMdbgWnd::OnStackSelected(wxListEvent& event) {
    OnStackClick(event.GetIndex());
    event.Skip();
}

void CMdbgWnd::OnStackDeselected(wxListEvent& event) {
    // A click beside the rows clears the selection; one on another row selects it right after.
    if (m_pStackList->GetSelectedItemCount() == 0) OnStackClick(-1);
    event.Skip();
}

void CMdbgWnd::OnStackActivated(wxListEvent& event) {
    OnStackDoubleClick(event.GetIndex());
}

void CMdbgWnd::OnShowSourceCmd(wxCommandEvent&) {
    OnShowSourceCommand();
}

void CMdbgWnd::OnUpdateShowSource(wxUpdateUIEvent& event) {
    event.Enable(IsShowSourceEnabled());
}

void CMdbgWnd::OnRecorderCmd(wxCommandEvent&) {
    OnOpenRecorder();
}

void CMdbgWnd::OnUpdateRecorder(wxUpdateUIEvent& event) {
    event.Enable(IsRecorderEnabled());
}

void CMdbgWnd::OnContextMenu(wxContextMenuEvent& event) {
    const wxPoint point = event.GetPosition();
    // A right click over either list stops here, without Skip, so the pane's further handling does
    // not see it. A menu opened from the keyboard has wxDefaultPosition and is passed on.
    for (const wxWindow* list : {static_cast<wxWindow*>(m_pStackList), static_cast<wxWindow*>(m_pVarList)})
        if (list != nullptr && point != wxDefaultPosition && list->GetScreenRect().Contains(point)) return;
    event.Skip();
}

void CMdbgWnd::OnPaneSize(wxSizeEvent& event) {
    event.Skip(); // the pane's own sizing places the bands
    AdjustLayout();
    Refresh();
    // The single stack column follows the pane's width: a client width of 340 widens it from its
    // initial 200 to 340.
    if (m_pStackList != nullptr) m_pStackList->SetColumnWidth(0, GetClientSize().GetWidth());
}
