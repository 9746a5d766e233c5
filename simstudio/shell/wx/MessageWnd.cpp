/*
 * Puts the message pane on screen: a tool bar above a one-column list whose cells are filled on
 * request from the model. Tool clicks pass through RunCommand to the model's OnCommand, and the
 * Action that comes back is applied to the list; row selections go to OnClick and activations to
 * OnDoubleClick. ShowRefresh turns the model's change flags into new labels, row count and
 * scrolling. Create has to come first, since it makes the tool bar and the list that the rest
 * works on.
 */
#include "simstudio/shell/wx/MessageWnd.h"

#include "nckernel/NcMessage.h"
#include "simstudio/shell/wx/PaneToolBar.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

namespace {

// Colours as the list takes them (0x00BBGGRR).
constexpr std::uint32_t kBack = 0x000000;
constexpr std::uint32_t kText = 0xFFFFFF;
constexpr std::uint32_t kSelBack = 0xFFFFFF;
constexpr std::uint32_t kSelText = 0x000000;

// The counter buttons get their counts as labels; the others name their action.
const PaneToolDef kMessageTools[] = {
    {MessageCmd::kFilterA, "", "", true},
    {MessageCmd::kFilterB, "", "", true},
    {MessageCmd::kFilterC, "", "", true},
    {MessageCmd::kJump, "Jump", "Jump to the NC line", false},
    {MessageCmd::kPrevious, "Previous", "Previous message", false},
    {MessageCmd::kNext, "Next", "Next message", false},
    {MessageCmd::kOpen, "Open", "Open the message", false},
    {MessageCmd::kShowPosition, "Show", "Show the position", false},
    {MessageCmd::kHidePosition, "Hide", "Hide the position", false},
    {MessageCmd::kClear, "Clear", "Clear the messages", false},
};

} // namespace

// The model keeps a reference to *m_ownKernel, so m_ownKernel has to be declared before m_model in
// the class: members are initialised in declaration order, whatever order is written here.
CMessageWnd::CMessageWnd(IMessagePaneHost& host)
    : m_ownKernel(std::make_unique<CKernelMessageList>()), m_model(*m_ownKernel, host) {}

// The kernel and the host are only referenced by the model, so both must outlive the pane.
CMessageWnd::CMessageWnd(IMessagePaneHost& host, IMessagePaneKernel& kernel) : m_model(kernel, host) {}

// Deleting a wx child window takes it out of its parent, so the base class does not delete it
// again. m_images is destroyed after this body, when the list no longer uses it.
CMessageWnd::~CMessageWnd() {
    // The list asks this pane for cells while it goes: it must go first.
    delete m_pList;
}

bool CMessageWnd::Create(wxWindow* parent, const wxString& caption) {
    if (!CQxDockablePane::Create(caption, parent, wxSize(400, 200), kPaneId, wxTAB_TRAVERSAL | wxCLIP_CHILDREN, 0))
        return false;
    // The toolkit takes window ids below 32767 only: the pane knows its list by the window itself.
    m_pList = new CQxListCtrlEx(this, wxID_ANY, wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_NONE);
    m_pToolBar = CreatePaneToolBar(this, kMessageTools);
    SetCounterLabels();
    SetToolBar(m_pToolBar);
    SetClients(m_pList);

    m_pList->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    m_pList->AppendColumn("Message", wxLIST_FORMAT_LEFT);
    // wxColour takes red first, which is the low byte of 0x00BBGGRR.
    m_pList->SetBackgroundColour(wxColour(kBack & 0xFF, (kBack >> 8) & 0xFF, (kBack >> 16) & 0xFF));
    // Image index = message kind: information, warning, alarm, position note, information.
    m_images = std::make_unique<wxImageList>(16, 16, true);
    // OnCellInfo uses the message kind directly as image index, so the order here is fixed: kind 2
    // shows wxART_ERROR.
    const wxArtID arts[] = {wxART_INFORMATION, wxART_WARNING, wxART_ERROR, wxART_TIP, wxART_INFORMATION};
    for (const wxArtID& art : arts)
        m_images->Add(wxArtProvider::GetBitmap(art, wxART_LIST, wxSize(16, 16)));
    // SetImageList leaves ownership with the caller, so m_images must live as long as the list.
    m_pList->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
    m_pList->m_pImageList = m_images.get();
    m_pList->SetItemCount(0);

    Bind(wxEVT_LISTEX_GETCELLINFO, &CMessageWnd::OnCellInfo, this);
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, &CMessageWnd::OnItemSelected, this);
    m_pList->Bind(wxEVT_LIST_ITEM_DESELECTED, &CMessageWnd::OnItemDeselected, this);
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CMessageWnd::OnItemActivated, this);
    // Context menus of the list are not offered.
    m_pList->Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    m_pToolBar->Bind(wxEVT_TOOL, &CMessageWnd::OnTool, this);
    m_pToolBar->Bind(wxEVT_UPDATE_UI, &CMessageWnd::OnUpdateTool, this);

    // The kernel's list is emptied before the first refresh, so the pane starts without older
    // messages. The refresh does not touch m_nPosMark, hence its own reset afterwards.
    m_model.m_nListed = 0;
    m_model.ResetKernelList();
    RefreshMessages();
    m_model.m_nPosMark = 0;
    AdjustLayout();
    return true;
}

void CMessageWnd::AdjustLayout() {
    if (!GetHandle() || !m_pList || !m_pToolBar) return;
    const wxSize client = GetClientSize();
    const int barHeight = m_pToolBar->GetBestSize().GetHeight();
    m_pToolBar->SetSize(0, 0, client.GetWidth(), barHeight);
    // The list gets its size before GetCountPerPage is asked below, because that result depends on
    // the list's height.
    m_pList->SetSize(0, barHeight, client.GetWidth(), std::max(0, client.GetHeight() - barHeight));
    // The column takes the client width less 4 pixels and, when there are more rows than fit, less
    // the vertical scroll bar: 400 with a 17-pixel bar gives 379.
    int width = client.GetWidth() - 4;
    if (m_pList->GetItemCount() > m_pList->GetCountPerPage())
        width -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pList);
    if (m_pList->GetColumnCount() > 0) m_pList->SetColumnWidth(0, std::max(0, width));
}

void CMessageWnd::ShowRefresh(const CMessagePaneModel::Refresh& refresh) {
    if (!m_pList) return;
    if (refresh.countsChanged) {
        SetCounterLabels();
        AdjustLayout();
        Refresh();
    }
    // Set even when neither flag is true: hiding a group with 0 messages changes no count and no
    // row, but does take its entry out of the tip.
    m_pList->SetToolTip(m_model.Tip());
    if (!refresh.listChanged) return;
    m_pList->Freeze();
    // The new row count goes in before AdjustLayout, which compares it with the page size to leave
    // room for the scroll bar. Freeze holds back drawing until count, column width and scroll
    // position agree.
    m_pList->SetItemCount(m_model.m_nListed);
    AdjustLayout();
    if (m_model.m_nListed > 0) m_pList->EnsureVisible(m_model.m_nListed - 1);
    m_pList->Thaw();
    m_pList->Refresh();
    m_pList->Update();
}

// Relies on the three filter ids being consecutive, 33125 to 33127, in the order of the model's
// groups 0 to 2. The bar is realised again at the end so that it is laid out for the changed
// labels.
void CMessageWnd::SetCounterLabels() {
    for (int g = 0; g < 3; ++g) {
        wxToolBarToolBase* tool = m_pToolBar->FindById(MessageCmd::kFilterA + g);
        if (tool) tool->SetLabel(m_model.ButtonText(g));
        m_pToolBar->SetToolShortHelp(MessageCmd::kFilterA + g, m_model.ButtonText(g));
    }
    m_pToolBar->Realize();
}

void CMessageWnd::RefreshMessages() {
    ShowRefresh(m_model.RefreshMessages());
}

void CMessageWnd::OpenMessage(long row) {
    m_model.OpenMessage(row);
}

// Sends m_nFilter as it stands, so a caller changes the model's filter first. The selection is
// dropped because the same row may stand for another message under the new filter.
void CMessageWnd::SetFilter() {
    ShowRefresh(m_model.SetFilter());
    Deselect(SelectedRow());
}

long CMessageWnd::SelectedRow() const {
    return m_pList ? m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
}

void CMessageWnd::Deselect(long row) {
    // Row -1 returns before m_pList is touched, which also covers a pane without a list, where
    // SelectedRow gives -1. The upper test drops a row that a shorter list no longer has.
    if (row < 0 || row >= m_pList->GetItemCount()) return;
    // The pane's own selection changes are no clicks.
    m_bSelecting = true;
    m_pList->SetItemState(row, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_bSelecting = false;
}

void CMessageWnd::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (!info || event.GetList() != m_pList) return;
    const tagMessage* message = m_model.Message(info->nRow);
    // A row the kernel no longer has stays empty.
    if (!message) return;
    info->strText = MessagePaneRowText(*message);
    info->pImageList = m_images.get();
    info->nImage = message->kind;
    info->clrBack = kBack;
    info->clrText = kText;
    info->clrSelBack = kSelBack;
    info->clrSelText = kSelText;
    // The current row gets the colours of a selected one, so both look alike.
    info->clrCurBack = kSelBack;
    info->clrCurText = kSelText;
}

void CMessageWnd::OnItemSelected(wxListEvent& event) {
    if (!m_bSelecting) m_model.OnClick(event.GetIndex());
}

// Without the m_bSelecting test, the pane's own deselecting would reach OnClick as row -1 and
// clear m_bSelected, which turns Previous and Next off.
void CMessageWnd::OnItemDeselected(wxListEvent&) {
    if (!m_bSelecting) m_model.OnClick(-1);
}

// wx sends this event for the Enter key as well as for a double click.
void CMessageWnd::OnItemActivated(wxListEvent& event) {
    m_model.OnDoubleClick(event.GetIndex());
}

// The order matters: the old row is deselected before a refresh can change the row count, and the
// new row is selected last, after a check against the current count.
void CMessageWnd::RunCommand(int command) {
    const CMessagePaneModel::Action action = m_model.OnCommand(command, SelectedRow());
    if (!action.handled) return;
    Deselect(action.deselectRow);
    ShowRefresh(action.refresh);
    if (action.clearSelection) Deselect(SelectedRow());
    if (action.selectRow >= 0 && action.selectRow < m_pList->GetItemCount()) {
        m_bSelecting = true;
        m_pList->SetItemState(action.selectRow, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_bSelecting = false;
        m_pList->EnsureVisible(action.selectRow);
    }
}

void CMessageWnd::OnTool(wxCommandEvent& event) {
    RunCommand(event.GetId());
}

// Only the filter tools carry a check state. The range test keeps Check(false) away from the other
// tools and relies on the filter ids being consecutive.
void CMessageWnd::OnUpdateTool(wxUpdateUIEvent& event) {
    event.Enable(m_model.IsEnabled(event.GetId()));
    if (m_model.IsChecked(event.GetId())) event.Check(true);
    else if (event.GetId() >= MessageCmd::kFilterA && event.GetId() <= MessageCmd::kFilterC) event.Check(false);
}
