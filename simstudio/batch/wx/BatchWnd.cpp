#include "simstudio/batch/wx/BatchWnd.h"

#include "simstudio/batch/BatchPaneCells.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/StringTable.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace {

// The state strip (images of equal width side by side on magenta, which is transparent): one mark
// per display state, in the state's order.
wxBitmap StateStrip(int size) {
    static const unsigned char kMarks[CBatchWnd::kStateImages][3] = {
        {255, 0, 255},   // 0 empty line: nothing
        {160, 160, 160}, // 1 ready
        {255, 140, 0},   // 2 refused
        {0, 120, 255},   // 3 running
        {230, 200, 0},   // 4 stopped
        {120, 180, 120}, // 5 remark
        {0, 170, 0},     // 6 done
        {200, 200, 255}, // 7 skipped
        {90, 90, 90},    // 8 after the end
        {220, 0, 0},     // 9 failed
    };
    wxBitmap strip(size * CBatchWnd::kStateImages, size, 24);
    wxMemoryDC dc(strip);
    dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    const int inset = size / 4;
    for (int n = 1; n < CBatchWnd::kStateImages; ++n) {
        dc.SetBrush(wxBrush(wxColour(kMarks[n][0], kMarks[n][1], kMarks[n][2])));
        dc.DrawEllipse(n * size + inset, inset, size - 2 * inset, size - 2 * inset);
    }
    dc.SelectObject(wxNullBitmap);
    return strip;
}

// An image list cut from a strip: the strip's width divided by the count, the mask colour clear.
std::unique_ptr<wxImageList> ImageListFromStrip(const wxBitmap& strip, int count, const wxColour& mask) {
    const int width = strip.GetWidth() / count;
    auto list = std::make_unique<wxImageList>(width, strip.GetHeight(), true, count);
    list->Add(strip, mask);
    return list;
}

// The pane's bar from its resource less its first two buttons, labelled with the commands' tips.
wxToolBar* CreateBatchToolBar(wxWindow* parent) {
    auto* bar = new wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxTB_NOICONS | wxTB_HORZ_LAYOUT);
    const auto buttons = simstudiores::LoadToolBar(CBatchWnd::kToolBarId);
    for (std::size_t i = 2; i < buttons.size(); ++i) {
        const std::uint16_t command = buttons[i];
        if (command == 0) {
            bar->AddSeparator();
            continue;
        }
        const wxString tip = wxString::FromUTF8(simstudiores::CommandTip(command));
        bar->AddTool(command, tip, wxNullBitmap, tip)->SetLongHelp(wxString::FromUTF8(simstudiores::CommandStatusText(command)));
    }
    bar->Realize();
    return bar;
}

} // namespace

CBatchWnd::CBatchWnd(wxWindow* parent, bool largeImages) {
    Create(Caption(), parent, wxSize(200, 200), kPaneId, wxTAB_TRAVERSAL | wxCLIP_CHILDREN, 0);
    // The toolkit takes window ids below 32767 only: the list gets one of its own, and the pane
    // knows its list by the window itself.
    m_wndList = new CQxListCtrlEx(this, wxID_ANY,
                                  wxLC_SINGLE_SEL | wxLC_NO_HEADER | wxLC_HRULES | wxLC_VRULES | wxCLIP_CHILDREN);
    for (int column = 0; column < 3; ++column)
        m_wndList->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, column == 2 ? 100 : 20);
    m_imageList = ImageListFromStrip(StateStrip(largeImages ? 24 : 16), kStateImages, wxColour(255, 0, 255));
    m_wndList->SetImageList(m_imageList.get(), wxIMAGE_LIST_SMALL);
    Bind(wxEVT_LISTEX_GETCELLINFO, &CBatchWnd::OnGetCellInfo, this);
    Bind(wxEVT_SIZE, &CBatchWnd::OnSize, this);
    m_wndToolBar = CreateBatchToolBar(this);
    SetToolBar(m_wndToolBar);
    SetClients(m_wndList);
    AdjustLayout();
    RefreshList();
}

CBatchWnd::~CBatchWnd() {
    // The list asks this pane for cells while it goes: it must go first.
    if (m_wndList) m_wndList->SetItemCount(0);
}

wxString CBatchWnd::Caption() {
    const std::string_view text = simstudiores::LoadString(kCaptionString);
    return wxString::FromUTF8(text.data(), text.size());
}

void CBatchWnd::SetBatch(const CQxBatch* runner) {
    m_pBatch = runner;
    RefreshList();
}

void CBatchWnd::OnGetCellInfo(CQxListCellEvent& event) {
    // Only the pane's own list.
    if (event.GetList() != m_wndList) {
        event.Skip();
        return;
    }
    LISTEXCELLINFO* info = event.GetCellInfo();
    const BatchPaneCell cell = BatchPaneCellInfo(m_pBatch, static_cast<std::size_t>(info->nRow), info->nColumn);
    info->strText = cell.text;
    info->strTip = cell.tip;
    info->nImage = cell.image;
}

void CBatchWnd::RefreshList() {
    if (!m_wndList) return;
    m_wndList->SetItemCount(static_cast<long>(BatchPaneRowCount(m_pBatch)));
    m_wndList->Freeze();
    SetColumnWidths();
    m_wndList->Thaw();
    m_wndList->Refresh(false);
}

void CBatchWnd::EnsureVisible(long row) {
    if (!m_wndList || row < 0 || row >= m_wndList->GetItemCount()) return;
    m_wndList->Freeze();
    m_wndList->EnsureVisible(row);
    m_wndList->Thaw();
    m_wndList->Refresh(false);
}

void CBatchWnd::SetColumnWidths() {
    if (!m_wndList) return;
    const bool rows = BatchPaneRowCount(m_pBatch) > 0;
    m_wndList->SetColumnWidth(0, 20);
    m_wndList->SetColumnWidth(1, rows ? wxLIST_AUTOSIZE : 20);
    // A negative width would read as one of the toolkit's automatic widths.
    m_wndList->SetColumnWidth(2, rows ? wxLIST_AUTOSIZE : std::max(0, m_wndList->GetClientSize().GetWidth() - 40));
}

void CBatchWnd::OnSize(wxSizeEvent&) {
    AdjustLayout();
    Refresh();
    Update();
    SetColumnWidths();
}
