/*
 * Presents a list of files with check boxes and passes what the user does to m_model, which owns
 * the entries and decides what each action means. The list is virtual: OnCellInfo fetches an entry
 * whenever a cell is drawn, and m_nCount has to be copied into the list after any call that may
 * change the entries. Create builds the window with no rows; UpdateItemCount or RebuildAll brings
 * them in.
 */
#include "simstudio/shell/wx/FileView.h"

#include "platform/Utf8.h"
#include "simstudio/shell/wx/PaneCheckList.h"
#include "simstudio/shell/wx/PaneToolBar.h"
#include "simstudiores/StringTable.h"

#include <wx/settings.h>

#include <algorithm>

namespace {

constexpr std::uint32_t kCheckedState = CPaneCheckList::kCheckedState;

// The resource strings are UTF-8 and are widened before the toolkit gets them.
wxString ResText(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

const PaneToolDef kFileTools[] = {
    {FileViewCmd::kOpenEditor, "Edit", "Open the file in the editor", false},
    {FileViewCmd::kOpenFolder, "Folder", "Open the file's folder", false},
    {FileViewCmd::kSupportArchive, "Archive", "Collect the checked files into a support archive", false},
    {FileViewCmd::kRefresh, "Refresh", "Refresh the list", false},
};

} // namespace

// The model is given the object behind m_ownKernel, so that member must stay declared ahead of
// m_model: members are initialised in declaration order.
CFileView::CFileView(IFileViewHost& host)
    : m_ownKernel(std::make_unique<CKernelFileList>()), m_model(*m_ownKernel, host) {}

// Here m_ownKernel stays null and the kernel belongs to the caller.
CFileView::CFileView(IFileViewHost& host, IFileViewKernel& kernel) : m_model(kernel, host) {}

CFileView::~CFileView() {
    // The list asks this pane for cells while it goes: it must go first.
    delete m_pList;
}

bool CFileView::Create(wxWindow* parent, const wxString& caption) {
    if (!CQxDockablePane::Create(caption, parent, wxSize(400, 200), kPaneId, wxTAB_TRAVERSAL | wxCLIP_CHILDREN, 0))
        return false;
    m_pList = new CPaneNoTrackCheckList(this, wxLC_HRULES | wxLC_VRULES | wxCLIP_SIBLINGS | wxCLIP_CHILDREN);
    // The untitled first column carries the check boxes. These widths are only starting values,
    // which AdjustLayout replaces.
    m_pList->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, 20);
    m_pList->AppendColumn(ResText(20327), wxLIST_FORMAT_LEFT, 100);
    m_pList->AppendColumn(ResText(20081), wxLIST_FORMAT_LEFT, 50);
    m_pList->AppendColumn(ResText(20565), wxLIST_FORMAT_LEFT, 100);
    m_pList->SetItemCount(0);

    m_pToolBar = CreatePaneToolBar(this, kFileTools);
    SetToolBar(m_pToolBar);
    SetClients(m_pList);

    Bind(wxEVT_LISTEX_GETCELLINFO, &CFileView::OnCellInfo, this);
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, &CFileView::OnItemSelected, this);
    m_pList->Bind(wxEVT_LIST_ITEM_CHECKED, &CFileView::OnItemChecked, this);
    m_pList->Bind(wxEVT_LIST_ITEM_UNCHECKED, &CFileView::OnItemChecked, this);
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CFileView::OnItemActivated, this);
    // Context menus of the list are not offered.
    m_pList->Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    m_pToolBar->Bind(wxEVT_TOOL, &CFileView::OnTool, this);
    m_pToolBar->Bind(wxEVT_UPDATE_UI, &CFileView::OnUpdateTool, this);
    // Focus given to the pane goes on to the list.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_pList->SetFocus(); });
    AdjustLayout();
    return true;
}

// Column 0 is made as wide as a row is high, which keeps the check box cell square. For a client
// width of 520, a 17-pixel scroll bar and rows 20 high, 503 remain; less 20 and 100 that is 383,
// split into 76 and 307.
void CFileView::AdjustLayout() {
    CQxDockablePane::AdjustLayout();
    if (!m_pList || m_pList->GetColumnCount() < 4) return;
    // The count is tested first so that the list is not asked for the rectangle of a row it lacks;
    // such a row counts as height 0.
    auto rowHeight = [this](long row) {
        wxRect rect;
        return row < m_pList->GetItemCount() && m_pList->GetItemRect(row, rect) ? rect.GetHeight() : 0;
    };
    const int width0 = rowHeight(0);
    const int width1 = std::max(100, rowHeight(1));
    int rest = m_pList->GetClientSize().GetWidth();
    if (m_pList->GetItemCount() > m_pList->GetCountPerPage())
        rest -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pList);
    // Never below zero: in a narrow pane the last two columns shrink to nothing, whereas negative
    // widths would be taken by the toolkit as automatic sizing.
    rest = std::max(0, rest - width0 - width1);
    const int width2 = rest * 20 / 100;
    m_pList->SetColumnWidth(0, width0);
    m_pList->SetColumnWidth(1, width1);
    m_pList->SetColumnWidth(2, width2);
    // Taking the remainder instead of 80 per cent leaves no gap from the integer division.
    m_pList->SetColumnWidth(3, rest - width2);
}

// The model is updated even before the window exists; RebuildAll, in contrast, does nothing
// without the list.
void CFileView::UpdateItemCount() {
    m_model.UpdateItemCount();
    if (m_pList) m_pList->SetItemCount(static_cast<long>(m_model.m_nCount));
}

void CFileView::RebuildAll() {
    if (!m_pList) return;
    // Frozen, the list does not paint while entries are replaced, and the new count is in place
    // before it thaws, so no vanished row is drawn.
    m_pList->Freeze();
    m_model.RebuildAll();
    m_pList->SetItemCount(static_cast<long>(m_model.m_nCount));
    m_pList->Thaw();
    m_pList->Refresh(true);
}

// The first selected row, or -1 for no selection or no list; RunCommand hands either to the model.
long CFileView::SelectedRow() const {
    return m_pList ? m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
}

void CFileView::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (!info || event.GetList() != m_pList) return;
    const QXFILEVIEWDATA* entry = m_model.Entry(info->nRow);
    // Without an entry the cell information stays as it came.
    if (!entry) return;
    switch (info->nColumn) {
    case 0:
        info->bCheckBox = 1;
        info->nCheckState = (entry->nFlags & FileViewFlag::kChecked) ? kCheckedState : 0;
        // An entry that is not checkable still shows its box, but disabled.
        info->bEnabled = (entry->nFlags & FileViewFlag::kCheckable) ? 1 : 0;
        break;
    case 1: info->strText = entry->szName; break;
    case 2: info->strText = entry->szLabel; break;
    case 3: info->strText = entry->szFolder; break;
    default: break;
    }
}

// The model decides whether the click counts; the row is repainted only when it answers true.
void CFileView::ClickCheck(long row) {
    if (m_model.OnClick(row, true, 0) && m_pList) m_pList->RefreshItem(row);
}

void CFileView::OnItemSelected(wxListEvent& event) {
    m_model.OnClick(event.GetIndex(), false, -1);
}

void CFileView::OnItemChecked(wxListEvent& event) {
    ClickCheck(event.GetIndex());
}

// The toolkit sends this event for Enter as well as for a double click, so both act alike.
void CFileView::OnItemActivated(wxListEvent& event) {
    m_model.OnDoubleClick(event.GetIndex());
}

void CFileView::RunCommand(int command) {
    if (!m_pList) return;
    m_pList->Freeze();
    // The selection is read before the command runs, as the command may rebuild the entries. Every
    // path from here must reach Thaw, or the list stays frozen.
    const bool handled = m_model.OnCommand(command, SelectedRow());
    // Entries may have been rebuilt or their check marks cleared.
    if (handled) m_pList->SetItemCount(static_cast<long>(m_model.m_nCount));
    m_pList->Thaw();
    if (handled) m_pList->Refresh(true);
}

void CFileView::OnTool(wxCommandEvent& event) {
    RunCommand(event.GetId());
}

void CFileView::OnUpdateTool(wxUpdateUIEvent& event) {
    event.Enable(m_model.IsEnabled(event.GetId()));
}
