#include "simstudio/nceditor/wx/MdbgVarWnd.h"

#include "common/QxFormat.h"
#include "nckernel/GuiMacroDebug.h"
#include "nckernel/KernelStateLockGuard.h"
#include "nckernel/MacroDebugVariables.h"

#include <wx/artprov.h>
#include <wx/choice.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cwctype>

wxDEFINE_EVENT(EVT_MDBG_REFRESH_WATCH, wxCommandEvent);

const wchar_t kMdbgNullText[] = L"<null>";

namespace {

const wchar_t* const kNullText = kMdbgNullText;

// The column headings and the column menu's items.
const wchar_t kNameHeading[] = L"Name";
const wchar_t kValueHeading[] = L"Value";

constexpr int kColumnWidth = 100;
constexpr int kFilterWidth = 150;

// The list kind's rows taken again from the kernel's block.
void FillRows(std::vector<tagMDBGVarItem*>& rows, tagMDBGVar* block) {
    rows.clear();
    if (block == nullptr) return;
    rows.reserve(block->items.size());
    for (tagMDBGVarItem& item : block->items)
        rows.push_back(&item);
}

const tagMDBGVarItem* RowEntry(const std::vector<tagMDBGVarItem*>& rows, long index) {
    return index >= 0 && static_cast<size_t>(index) < rows.size() ? rows[static_cast<size_t>(index)] : nullptr;
}

} // namespace

double MdbgReadNumber(const std::wstring& text, bool clamp) {
    // A number starts with digits or a point after blanks and a sign; anything else (also the words
    // "inf" and "nan" that the C library would read) counts as 0.
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
    if (i >= text.size() || !(std::iswdigit(text[i]) || text[i] == L'.')) return 0.0;
    double value = std::wcstod(text.c_str(), nullptr);
    if (std::isnan(value)) return 0.0;
    if (clamp) {
        if (value > DBL_MAX) value = DBL_MAX;
        if (value < -DBL_MAX) value = -DBL_MAX;
        if (std::fabs(value) < DBL_MIN) value = 0.0;
    }
    return value;
}

bool MdbgIsNullText(const std::wstring& text) {
    if (text.empty()) return true;
    const std::wstring null = kNullText;
    if (text.size() != null.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (static_cast<wchar_t>(std::towlower(text[i])) != null[i]) return false;
    return true;
}

// ---- base pane ----

CMdbgBasePane::CMdbgBasePane(int columnCommand, int columnPairs)
    : m_nColumnCommand(columnCommand), m_nColumnPairs(columnPairs) {}

CMdbgBasePane::~CMdbgBasePane() = default;

bool CMdbgBasePane::Create(const wxString& caption, wxWindow* parent, int windowId, int listKind) {
    m_nListKind = listKind;
    if (!CQxDockablePane::Create(caption, parent, wxSize(200, 200), MdbgWxId(windowId),
                                 wxTAB_TRAVERSAL | wxCLIP_CHILDREN, 0))
        return false;
    m_pList = new CMdbgListCtrl(this, MdbgWxId(ListId()), ListStyle());
    // Values and expressions are typed from the keyboard as well: the arrows move a cell cursor
    // (which the pane keeps on the editable columns), a character opens its cell, Tab the next one.
    m_pList->m_bCellCursor = 1;
    m_pList->m_bTabNavigation = 1;
    m_pList->SetItemCount(0);
    Bind(wxEVT_LISTEX_GETCELLINFO, &CMdbgBasePane::OnListCell, this);
    m_pList->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CMdbgBasePane::OnListRightClick, this);
    // The list's editor asks before it opens and reports what was typed.
    Bind(wxEVT_LISTEX_BEGINEDIT, &CMdbgBasePane::OnListBeginEdit, this);
    Bind(wxEVT_LISTEX_ENDEDIT, &CMdbgBasePane::OnListEndEdit, this);
    Bind(wxEVT_LISTEX_COLUMNCHANGE, &CMdbgBasePane::OnListColumnChange, this);
    Bind(wxEVT_CONTEXT_MENU, &CMdbgBasePane::OnContextMenu, this);
    if (!HasToolBar()) {
        ClearList();
        CreateColumns();
        SetClients(m_pList);
        AdjustLayout();
        return true;
    }

    m_pToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL);
    m_pToolBar->AddTool(MdbgWxId(ID_MDBG_COLUMN_MENU), wxString(), wxArtProvider::GetBitmap(wxART_LIST_VIEW, wxART_TOOLBAR),
                        wxString(L"Column pairs"), wxITEM_DROPDOWN);
    auto* columns = new wxMenu;
    for (int c = ID_MDBG_COLUMNS1; c <= ID_MDBG_COLUMNS5; ++c)
        columns->AppendRadioItem(MdbgWxId(c), wxString::Format(L"%d", c - ID_MDBG_COLUMNS1 + 1));
    m_pToolBar->SetDropdownMenu(MdbgWxId(ID_MDBG_COLUMN_MENU), columns);
    AddToolBarItems();
    m_pToolBar->Realize();
    m_pToolBar->Bind(wxEVT_TOOL, &CMdbgBasePane::OnColumnMenu, this, MdbgWxId(ID_MDBG_COLUMN_MENU));
    // The column commands reach the pane from the drop-down, the context menu and the frame.
    Bind(wxEVT_MENU, &CMdbgBasePane::OnColumnsCmd, this, MdbgWxId(ID_MDBG_COLUMNS1), MdbgWxId(ID_MDBG_COLUMNS5));
    Bind(wxEVT_UPDATE_UI, &CMdbgBasePane::OnUpdateColumns, this, MdbgWxId(ID_MDBG_COLUMNS1), MdbgWxId(ID_MDBG_COLUMNS5));
    Bind(wxEVT_MENU, &CMdbgBasePane::OnEditValueCmd, this, MdbgWxId(ID_MDBG_EDIT_VALUE));
    Bind(wxEVT_UPDATE_UI, &CMdbgBasePane::OnUpdateEditValue, this, MdbgWxId(ID_MDBG_EDIT_VALUE));
    Bind(wxEVT_MENU, &CMdbgBasePane::OnAddToWatchCmd, this, MdbgWxId(ID_MDBG_ADD_WATCH1), MdbgWxId(ID_MDBG_ADD_WATCH2));
    Bind(wxEVT_UPDATE_UI, &CMdbgBasePane::OnUpdateAddToWatch, this, MdbgWxId(ID_MDBG_ADD_WATCH1),
         MdbgWxId(ID_MDBG_ADD_WATCH2));

    ClearList();
    CreateColumns();
    SetToolBar(m_pToolBar);
    SetClients(m_pList);
    AdjustLayout();
    RecomputeCommandFlags();
    return true;
}

int CMdbgBasePane::ListId() const {
    return IsLocalPane() ? ID_MDBG_LOCAL_LIST : ID_MDBG_VAR_LIST0 + m_nListKind;
}

long CMdbgBasePane::ListStyle() const {
    return wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES;
}

void CMdbgBasePane::PostWatchRefresh(int list) {
    wxWindow* target = wxGetTopLevelParent(this);
    if (target == nullptr) target = GetParent();
    if (target == nullptr) return;
    auto* event = new wxCommandEvent(EVT_MDBG_REFRESH_WATCH, GetId());
    event->SetInt(list);
    target->GetEventHandler()->QueueEvent(event);
}

void CMdbgBasePane::AddContextVariableToWatch(int list) {
    if (list < 0 || list > 1 || m_nContextRow < 0 || m_nContextColumn < 0) return;
    const long e = EntryAt(m_nContextRow, m_nContextColumn);
    const tagMDBGVarItem* item = e >= 0 ? Entry(e) : nullptr;
    if (item == nullptr) return;
    guiSetValueMacroWatch(list, -1, item->displayName);
    PostWatchRefresh(list);
}

void CMdbgBasePane::OnAddToWatchCmd(wxCommandEvent& event) {
    AddContextVariableToWatch(event.GetId() + kMdbgWxIdShift - ID_MDBG_ADD_WATCH1);
}

void CMdbgBasePane::OnUpdateAddToWatch(wxUpdateUIEvent& event) {
    event.Enable(IsEnabledState());
}

void CMdbgBasePane::AppendContextCommands(wxMenu& menu) {
    menu.Append(MdbgWxId(ID_MDBG_EDIT_VALUE), L"Edit value");
    if (!IsLocalPane()) menu.Append(MdbgWxId(ID_MDBG_CLEAR), L"Clear");
    menu.Append(MdbgWxId(ID_MDBG_ADD_WATCH1), L"Add to watch 1");
    menu.Append(MdbgWxId(ID_MDBG_ADD_WATCH2), L"Add to watch 2");
}

bool MdbgIsEnabled(const MdbgFrameWords& words, int debuggerOn) {
    const std::uint32_t job = words.runningJob != nullptr ? *words.runningJob : 0;
    const std::uint32_t mode = words.interactionMode != nullptr ? *words.interactionMode : 0;
    const int batch = words.batchMode != nullptr ? *words.batchMode : 0;
    return (job & 0xFFFF0000u) == 0 && (mode & 0xFFFF0000u) == 0 && batch == 0 && debuggerOn == 1;
}

bool MdbgIsIdle(const MdbgFrameWords& words) {
    return words.runningJob == nullptr || (*words.runningJob & 1u) == 0;
}

bool CMdbgBasePane::IsEnabledState() const {
    return MdbgIsEnabled(m_words, m_bDebuggerOn);
}

bool CMdbgBasePane::IsIdle() const {
    return MdbgIsIdle(m_words);
}

bool CMdbgBasePane::IsActive() const {
    return m_pList != nullptr && m_bDebuggerOn == 1;
}

void CMdbgBasePane::RedrawList() {
    if (m_pList == nullptr) return;
    m_pList->Refresh();
    m_pList->Update();
}

void CMdbgBasePane::ClearList() {
    if (m_pList != nullptr) m_pList->SetItemCount(0);
    ReloadList();
}

void CMdbgBasePane::ReloadList() {
    ComputeRowsPerPair();
    if (m_pList != nullptr) m_pList->SetItemCount(m_bDebuggerOn ? m_nRowsPerPair : 0);
    RedrawList();
}

void CMdbgBasePane::ComputeRowsPerPair() {
    const int pairs = std::clamp(m_nColumnPairs, 1, 5);
    m_nRowsPerPair = m_nEntryCount > 0 ? (m_nEntryCount + pairs - 1) / pairs : 0;
}

void CMdbgBasePane::RebuildColumns() {
    if (m_pList == nullptr) return;
    m_pList->Freeze();
    m_pList->SetItemCount(0);
    m_pList->DeleteAllColumns();
    for (int k = 0; k < m_nColumnPairs; ++k) {
        m_pList->InsertColumn(2 * k, kNameHeading, wxLIST_FORMAT_LEFT, kColumnWidth);
        m_pList->InsertColumn(2 * k + 1, kValueHeading, wxLIST_FORMAT_LEFT, kColumnWidth);
    }
    ComputeRowsPerPair();
    m_pList->Thaw();
    m_pList->SetItemCount(m_bDebuggerOn ? m_nRowsPerPair : 0);
    if (m_bDebuggerOn && m_nRowsPerPair > 0) m_pList->EnsureVisible(0);
    RedrawList();
}

void CMdbgBasePane::SetColumnPairsCommand(int command) {
    m_nColumnCommand = command;
    m_nColumnPairs = command - (ID_MDBG_COLUMNS1 - 1);
    ComputeRowsPerPair();
    RebuildColumns();
    if (m_pToolBar != nullptr) {
        m_pToolBar->SetToolShortHelp(MdbgWxId(ID_MDBG_COLUMN_MENU), wxString::Format(L"Column pairs: %d", m_nColumnPairs));
        m_pToolBar->Refresh();
    }
    RecomputeCommandFlags();
}

void CMdbgBasePane::OnColumnCommand(int command) {
    if (command < ID_MDBG_COLUMNS1 || command > ID_MDBG_COLUMNS5) return;
    if (command == m_nColumnCommand || !IsIdle()) return;
    SetColumnPairsCommand(command);
}

void CMdbgBasePane::SetColumnPairs(long pairs) {
    // The list file may hold anything: the pane keeps to one to five pairs.
    const long p = std::clamp(pairs, 1L, 5L);
    SetColumnPairsCommand(static_cast<int>(ID_MDBG_COLUMNS1 - 1 + p));
}

long CMdbgBasePane::EntryAt(long row, long column) const {
    if (row < 0 || column < 0 || row >= m_nRowsPerPair) return -1;
    const long e = (column / 2) * m_nRowsPerPair + row;
    return e < m_nEntryCount ? e : -1;
}

void CMdbgBasePane::OnCellRequest(LISTEXCELLINFO& info) const {
    const long e = EntryAt(info.nRow, info.nColumn);
    const tagMDBGVarItem* item = e >= 0 ? Entry(e) : nullptr;
    if (item == nullptr) return;
    if (info.nColumn % 2 == 0) {
        info.strText = item->displayName;
        return;
    }
    double value = 0.0;
    info.strText = item->get_value(value) ? FormatDoubleText(value) : std::wstring(kNullText);
    if (item->flags & 0x4) info.clrText = kChangedColour;
    if (item->flags & 0x8) info.nKind = LISTEX_CELL_EDIT;
}

int CMdbgBasePane::OnCellCursorMove(int target, int current, bool fromMouse, int* scrollTo) {
    int t = target;
    if (t % 2 == 0) t = (!fromMouse && t < current) ? t - 1 : t + 1;
    const int columns = 2 * m_nColumnPairs;
    int scroll;
    if (t < 0) {
        t = 1;
        scroll = 0;
    } else if (t >= columns) {
        t = columns - 1;
        scroll = columns - 2;
    } else {
        scroll = t - 1;
    }
    if (scrollTo != nullptr) *scrollTo = scroll;
    return t;
}

void CMdbgBasePane::OnEditEnded(long row, long column, const std::wstring* text) {
    if (column % 2 == 0 || m_pList == nullptr) return;
    m_pList->Freeze();
    if (text != nullptr) {
        const long e = EntryAt(row, column);
        if (e >= 0) SetEntryValue(e, *text);
    }
    m_pList->Thaw();
    RedrawList();
}

bool CMdbgBasePane::OnRightClick(long row, long column) {
    m_nContextRow = -1;
    m_nContextColumn = -1;
    if (IsLocalPane()) m_nCommandFlags = 0;
    if (row < 0 || column < 0) return false;
    const long e = EntryAt(row, column);
    if (e < 0) return false;
    m_nContextRow = row;
    m_nContextColumn = column % 2 == 0 ? column + 1 : column;
    if (!IsLocalPane()) RecomputeCommandFlags();
    const tagMDBGVarItem* item = Entry(e);
    if (m_pList != nullptr && m_pList->GetSelectedItemCount() == 1 && item != nullptr && (item->flags & 0x8))
        m_nCommandFlags |= 0x8;
    return true;
}

void CMdbgBasePane::OnListCell(CQxListCellEvent& event) {
    if (event.GetList() != m_pList || event.GetCellInfo() == nullptr) {
        event.Skip();
        return;
    }
    // The cells read the kernel's records and the interpreter's variables, which a running job
    // rewrites: a repaint waits for the block in progress.
    const CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    OnCellRequest(*event.GetCellInfo());
}

void CMdbgBasePane::OnListRightClick(wxListEvent& event) {
    int flags = 0;
    long column = -1;
    const wxPoint point = m_pList->ScreenToClient(wxGetMousePosition());
    const long row = m_pList->HitTest(point, flags, &column);
    if (!OnRightClick(row, column)) return;
    wxMenu menu;
    AppendContextCommands(menu);
    PopupMenu(&menu, ScreenToClient(wxGetMousePosition()));
}

void CMdbgBasePane::OnColumnMenu(wxCommandEvent&) {
    // A click on the button itself opens its menu as the arrow does.
    wxToolBarToolBase* tool = m_pToolBar->FindById(MdbgWxId(ID_MDBG_COLUMN_MENU));
    if (tool != nullptr && tool->GetDropdownMenu() != nullptr) m_pToolBar->PopupMenu(tool->GetDropdownMenu());
}

void CMdbgBasePane::OnColumnsCmd(wxCommandEvent& event) {
    OnColumnCommand(event.GetId() + kMdbgWxIdShift);
}

void CMdbgBasePane::OnUpdateColumns(wxUpdateUIEvent& event) {
    event.Enable(IsEnabledState());
    event.Check(event.GetId() + kMdbgWxIdShift == m_nColumnCommand);
}

void CMdbgBasePane::OnEditValueCmd(wxCommandEvent&) {
    EditContextCell();
}

bool CMdbgBasePane::EditContextCell() {
    if (!IsIdle() || m_pList == nullptr || m_nContextRow < 0 || m_nContextColumn < 0) return false;
    return m_pList->BeginEditCell(m_nContextRow, m_nContextColumn, 0);
}

void CMdbgBasePane::OnListBeginEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_pList) {
        event.Skip();
        return;
    }
    event.SetAnswer(OnMayEdit() ? 1 : 0);
}

void CMdbgBasePane::OnListEndEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_pList) {
        event.Skip();
        return;
    }
    OnEditEnded(event.GetRow(), event.GetColumn(), event.GetText());
}

void CMdbgBasePane::OnListColumnChange(CQxListNotifyEvent& event) {
    LISTEXCOLCHANGE* change = event.GetColumnChange();
    if (event.GetList() != m_pList || change == nullptr) {
        event.Skip();
        return;
    }
    int scrollTo = 0;
    change->nNewColumn = OnCellCursorMove(change->nNewColumn, change->nOldColumn, change->bByMouse != 0, &scrollTo);
    if (scrollTo >= 0 && scrollTo < m_pList->GetColumnCount()) m_pList->EnsureColumnVisible(scrollTo);
}

void CMdbgBasePane::OnUpdateEditValue(wxUpdateUIEvent& event) {
    event.Enable(IsEnabledState() && (m_nCommandFlags & 0x8) != 0);
}

void CMdbgBasePane::OnContextMenu(wxContextMenuEvent& event) {
    // Over the list the list's own right click handles it.
    const wxPoint point = event.GetPosition();
    if (m_pList != nullptr && point != wxDefaultPosition &&
        m_pList->GetScreenRect().Contains(point))
        return;
    event.Skip();
}

// ---- local pane ----

void CMdbgLocalWnd::ReloadList() {
    FillRows(m_rows, guiGetMacroLocal());
    m_nEntryCount = static_cast<int>(m_rows.size());
    CMdbgBasePane::ReloadList();
}

const tagMDBGVarItem* CMdbgLocalWnd::Entry(long index) const {
    return RowEntry(m_rows, index);
}

void CMdbgLocalWnd::SetEntryValue(long entry, const std::wstring& text) {
    guiSetValueMacroLocal(entry, MdbgReadNumber(text, false), MdbgIsNullText(text));
}

// ---- variable panes ----

void CMdbgVarWnd::AddToolBarItems() {
    static int s_scaledWidth = 0;
    if (s_scaledWidth == 0) s_scaledWidth = kFilterWidth * wxScreenDC().GetPPI().x / 96;
    m_pFilter = new wxChoice(m_pToolBar, MdbgWxId(ID_MDBG_FILTER0 + m_nListKind), wxDefaultPosition, wxSize(s_scaledWidth, -1));
    m_pToolBar->AddControl(m_pFilter);
    m_pToolBar->AddTool(MdbgWxId(ID_MDBG_CLEAR), wxString(), wxArtProvider::GetBitmap(wxART_DELETE, wxART_TOOLBAR),
                        wxString(L"Clear"));
    m_pFilter->Bind(wxEVT_CHOICE, &CMdbgVarWnd::OnFilterCmd, this);
    Bind(wxEVT_UPDATE_UI, &CMdbgVarWnd::OnUpdateFilter, this, MdbgWxId(ID_MDBG_FILTER0 + m_nListKind));
    m_pToolBar->Bind(wxEVT_TOOL, &CMdbgVarWnd::OnClearCmd, this, MdbgWxId(ID_MDBG_CLEAR));
    Bind(wxEVT_MENU, &CMdbgVarWnd::OnClearCmd, this, MdbgWxId(ID_MDBG_CLEAR));
    m_pToolBar->Bind(wxEVT_UPDATE_UI, &CMdbgVarWnd::OnUpdateClear, this, MdbgWxId(ID_MDBG_CLEAR));
    Bind(wxEVT_UPDATE_UI, &CMdbgVarWnd::OnUpdateClear, this, MdbgWxId(ID_MDBG_CLEAR));
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, &CMdbgVarWnd::OnListClick, this);
    m_pList->Bind(wxEVT_LIST_ITEM_DESELECTED, &CMdbgVarWnd::OnListClick, this);
    FillFilterCombo();
}

void CMdbgVarWnd::OnDebuggerReset() {
    ClearList();
    FillFilterCombo();
}

void CMdbgVarWnd::ClearList() {
    if (m_pList != nullptr) m_pList->SetItemCount(0);
    if (m_pFilter != nullptr) m_pFilter->SetSelection(wxNOT_FOUND);
    guiInitMacroVar(m_nListKind);
    ReloadList();
}

void CMdbgVarWnd::ReloadList() {
    FillRows(m_rows, guiGetMacroVar(m_nListKind));
    m_nEntryCount = static_cast<int>(m_rows.size());
    CMdbgBasePane::ReloadList();
}

void CMdbgVarWnd::RebuildColumns() {
    CMdbgBasePane::RebuildColumns();
    if (m_pList != nullptr) m_pList->SetSingleStyle(wxLC_SINGLE_SEL, m_nColumnPairs != 1);
}

void CMdbgVarWnd::FillFilterCombo() {
    m_nCommandFlags &= static_cast<std::uint16_t>(~0x20);
    if (m_pFilter == nullptr) return;
    std::vector<std::wstring> names;
    if (!guiGetMacroVarFilter(m_nListKind, names)) return;
    m_pFilter->Clear();
    for (size_t i = 0; i < names.size(); ++i)
        m_pFilter->Append(names[i], reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
    m_pFilter->SetSelection(wxNOT_FOUND);
    m_pToolBar->Refresh();
    m_nCommandFlags |= 0x20;
}

void CMdbgVarWnd::OnFilterChosen(int item) {
    if (m_pFilter == nullptr || item < 0 || item >= static_cast<int>(m_pFilter->GetCount())) return;
    const auto filter = static_cast<long>(reinterpret_cast<std::intptr_t>(m_pFilter->GetClientData(item)));
    if (!guiSetMacroVarFilter(m_nListKind, filter)) return;
    ReloadList();
    RecomputeCommandFlags();
}

const tagMDBGVarItem* CMdbgVarWnd::Entry(long index) const {
    return RowEntry(m_rows, index);
}

void CMdbgVarWnd::SetEntryValue(long entry, const std::wstring& text) {
    const bool isNull = MdbgIsNullText(text) && m_nListKind == 1;
    guiSetValueMacroVar(m_nListKind, entry, MdbgReadNumber(text, true), isNull);
}

void CMdbgVarWnd::RecomputeCommandFlags() {
    std::uint16_t flags = static_cast<std::uint16_t>((m_nCommandFlags & 0x20) | 0x1);
    if (m_pList != nullptr && m_pList->GetSelectedItemCount() > 0 && m_nColumnPairs == 1) flags |= 0x2;
    if (m_nEntryCount > 0) flags |= 0x4;
    m_nCommandFlags = flags;
}

void CMdbgVarWnd::OnFilterCmd(wxCommandEvent& event) {
    OnFilterChosen(event.GetSelection());
}

void CMdbgVarWnd::OnClearCmd(wxCommandEvent&) {
    if (!IsIdle()) return;
    ClearList();
    RecomputeCommandFlags();
}

void CMdbgVarWnd::OnUpdateClear(wxUpdateUIEvent& event) {
    event.Enable(IsEnabledState() && (m_nCommandFlags & 0x4) != 0);
}

void CMdbgVarWnd::OnUpdateFilter(wxUpdateUIEvent& event) {
    event.Enable(IsEnabledState() && (m_nCommandFlags & 0x20) != 0);
}

void CMdbgVarWnd::OnListClick(wxListEvent& event) {
    RecomputeCommandFlags();
    event.Skip();
}
