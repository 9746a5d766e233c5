/*
 * Builds the pane in two steps, constructor then Create, and connects its list and tool bar to the
 * model. The list holds no texts: it asks for each cell by event, and OnCellInfo answers from the
 * model's records. Refresh renews those records first and only then the row count and header. Tool
 * clicks and the state of the buttons go through the pane host.
 */
#include "simstudio/shell/wx/WorkRecorderWnd.h"

#include "simstudio/shell/ShellMessages.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/toolbar.h>

namespace {

// The recorder's tool bar from its resource; each button labelled with its command's tip.
wxToolBar* CreateRecorderToolBar(wxWindow* parent) {
    auto* bar = new wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxTB_NOICONS | wxTB_HORZ_LAYOUT);
    // Command 0 in the resource stands for a separator.
    for (const std::uint16_t command : simstudiores::LoadToolBar(CWorkRecorderWnd::kToolBarId)) {
        if (command == 0) {
            bar->AddSeparator();
            continue;
        }
        const wxString tip = wxString::FromUTF8(simstudiores::CommandTip(command));
        const wxString status = wxString::FromUTF8(simstudiores::CommandStatusText(command));
        // Only the on/off command becomes a check tool, which is what lets OnUpdateTool set its
        // check mark.
        bar->AddTool(command, tip, wxNullBitmap, tip, command == ShellMessage::kCmdRecorderOnOff ? wxITEM_CHECK : wxITEM_NORMAL)
            ->SetLongHelp(status);
    }
    bar->Realize();
    return bar;
}

} // namespace

CWorkRecorderWnd::~CWorkRecorderWnd() {
    // The list asks this pane for cells while it goes: it must go first.
    delete m_pList;
}

bool CWorkRecorderWnd::Create(wxWindow* parent, const wxString& caption) {
    if (!CQxDockablePane::Create(caption, parent, wxSize(200, 200), kPaneId, wxTAB_TRAVERSAL | wxCLIP_CHILDREN, 0))
        return false;
    m_pList = new CQxListCtrlEx(this, wxID_ANY,
                                wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxCLIP_SIBLINGS | wxCLIP_CHILDREN);
    // After this failure m_pList stays set, and the destructor deletes it.
    if (m_pList->GetHandle() == nullptr) return false;
    m_pList->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, 200);
    m_pList->SetItemCount(0);
    m_pToolBar = CreateRecorderToolBar(this);
    SetToolBar(m_pToolBar);
    SetClients(m_pList);

    // The cell handler is bound before the first Refresh gives the list rows, so there is an
    // answer as soon as a row is painted.
    Bind(wxEVT_LISTEX_GETCELLINFO, &CWorkRecorderWnd::OnCellInfo, this);
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CWorkRecorderWnd::OnItemActivated, this);
    m_pToolBar->Bind(wxEVT_TOOL, &CWorkRecorderWnd::OnTool, this);
    m_pToolBar->Bind(wxEVT_UPDATE_UI, &CWorkRecorderWnd::OnUpdateTool, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_pList->SetFocus(); });
    AdjustLayout();
    Refresh();
    return true;
}

long CWorkRecorderWnd::Refresh() {
    const long count = CWorkRecorderModel::Refresh();
    // Without a list, before Create has made it, only the model is renewed.
    if (!m_pList) return count;
    // Frozen so that the new row count and the new header appear together.
    m_pList->Freeze();
    m_pList->SetItemCount(count);
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    column.SetText(wxString(HeaderText()));
    m_pList->SetColumn(0, column);
    m_pList->Thaw();
    // The same count can stand for other records, so the rows are repainted regardless.
    m_pList->Refresh();
    return count;
}

long CWorkRecorderWnd::SelectedRow() const {
    return m_pList ? m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
}

void CWorkRecorderWnd::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    // Requests from another list are passed on to other handlers.
    if (!info || event.GetList() != m_pList) {
        event.Skip();
        return;
    }
    if (info->nColumn != 0) return;
    info->strText = CellText(info->nRow);
    info->strTip = info->strText;
}

void CWorkRecorderWnd::OnItemActivated(wxListEvent& event) {
    OnDoubleClick(event.GetIndex());
}

void CWorkRecorderWnd::OnTool(wxCommandEvent& event) {
    m_host.SendCommand(event.GetId());
}

void CWorkRecorderWnd::OnUpdateTool(wxUpdateUIEvent& event) {
    event.Enable(m_host.RecorderCommandEnabled(event.GetId()));
    // Check is called for the on/off tool alone, as the other tools cannot be toggled.
    if (event.GetId() == static_cast<int>(ShellMessage::kCmdRecorderOnOff)) event.Check(m_host.RecorderCommandChecked(event.GetId()));
}
