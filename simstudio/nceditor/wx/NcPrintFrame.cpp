#include "simstudio/nceditor/wx/NcPrintFrame.h"

#include "simstudio/nceditor/NcPrint.h"
#include "simstudio/nceditor/wx/NcPrintWx.h"
#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace QXNCPRINT {

namespace {

wxString Text(unsigned id) {
    const std::string_view text = simstudiores::LoadString(id);
    return wxString::FromUTF8(text.data(), text.size());
}

constexpr unsigned kHelpTextString = 57670, kPrintSetupTextString = 57606;
constexpr unsigned kZoomInString = 20112, kZoomOutString = 20113;

} // namespace

// ---------------------------------------------------------------- bar

CNcPrintBar::CNcPrintBar(wxWindow* parent) : wxPanel(parent, kBarId) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto button = [this, row](int id, const wxString& text) {
        auto* b = new wxButton(this, id, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        row->Add(b, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        return b;
    };
    button(kPrint, Text(kPrint));
    button(kPageSetup, Text(kPageSetup));
    // The help text is the second line of its command string; a table whose string has none falls
    // back to the button's own string, so the button is never blank.
    const wxString setupText = CNcPrintFrame::SecondLineOf(kPrintSetupTextString);
    button(kPrintSetup, setupText.empty() ? Text(kPrintSetup) : setupText);
    button(kPrevious, Text(kPrevious));
    button(kNext, Text(kNext));
    button(kZoom, Text(kZoomInString));
    const wxString helpText = CNcPrintFrame::SecondLineOf(kHelpTextString);
    button(kHelp, helpText.empty() ? Text(kHelp) : helpText);
    m_pLabel = new wxStaticText(this, kPageLabel, wxString());
    row->Add(m_pLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 6);
    SetSizerAndFit(row);
}

// ---------------------------------------------------------------- frame

wxString CNcPrintFrame::SecondLineOf(unsigned id) {
    const wxString text = Text(id);
    const int at = text.Find('\n');
    if (at == wxNOT_FOUND) return wxString();
    return text.Mid(static_cast<size_t>(at) + 1).BeforeFirst('\n');
}

CNcPrintFrame::CNcPrintFrame(const CNcBuffer* source, std::wstring path, INcPrintHost* host)
    : m_pSource(source), m_path(std::move(path)), m_pHost(host) {
    if (!m_pHost) {
        m_ownHost = std::make_unique<CNcPrintHostWx>(this);
        m_pHost = m_ownHost.get();
    }
}

CNcPrintFrame::~CNcPrintFrame() {
    ReportPlacement();
}

void CNcPrintFrame::ReportPlacement() {
    if (!m_onClosed) return;
    uintptr_t w = 0;
    intptr_t l = 0;
    NcPreviewEncodePlacement(m_savedRect.GetLeft(), m_savedRect.GetTop(), m_savedRect.GetRight() + 1,
                             m_savedRect.GetBottom() + 1, m_bSavedMaximised, w, l);
    ClosedHandler handler = std::move(m_onClosed);
    m_onClosed = nullptr;
    handler(this, w, l);
}

bool CNcPrintFrame::Create(const wxString& title, const wxPoint& position, const wxSize& size) {
    if (!wxFrame::Create(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE)) return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetSizeHints(kMinWidth, kMinHeight);
    if (wxTheApp && wxTheApp->GetTopWindow() && wxTheApp->GetTopWindow() != this)
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxTheApp->GetTopWindow())) SetIcons(top->GetIcons());

    m_pBar = new CNcPrintBar(this);
    m_pBar->SetSize(0, 0, GetClientSize().x, m_pBar->GetBestSize().y);
    m_pVScroll =
        new wxScrollBar(this, NcPrintWxId(kVScrollId), wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    m_pHScroll =
        new wxScrollBar(this, NcPrintWxId(kHScrollId), wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    m_pSizeBox = new wxWindow(this, NcPrintWxId(kSizeBoxId));
    for (wxWindow* w : {static_cast<wxWindow*>(m_pVScroll), static_cast<wxWindow*>(m_pHScroll), m_pSizeBox})
        w->Hide();

    m_pPrint = std::make_unique<CNcPrintPreview>(m_pSource, m_path, m_pHost);
    if (!m_pPrint->Open()) {
        m_pPrint.reset();
        m_onClosed = nullptr;
        Destroy();
        return false;
    }
    ApplyPageMetrics();

    Bind(wxEVT_PAINT, &CNcPrintFrame::OnPaint, this);
    Bind(wxEVT_SIZE, &CNcPrintFrame::OnSize, this);
    Bind(wxEVT_CLOSE_WINDOW, &CNcPrintFrame::OnClose, this);
    for (wxScrollBar* bar : {m_pVScroll, m_pHScroll}) {
        for (const wxEventTypeTag<wxScrollEvent>& type :
             {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
              wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM})
            bar->Bind(type, &CNcPrintFrame::OnScroll, this);
    }
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Print(); }, CNcPrintBar::kPrint);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PageSetup(); }, CNcPrintBar::kPageSetup);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PrintSetup(); }, CNcPrintBar::kPrintSetup);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PreviousPage(); }, CNcPrintBar::kPrevious);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { NextPage(); }, CNcPrintBar::kNext);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ToggleZoom(); }, CNcPrintBar::kZoom);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Help(); }, CNcPrintBar::kHelp);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_bPreviousAllowed); },
        CNcPrintBar::kPrevious);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_bNextAllowed); }, CNcPrintBar::kNext);
    m_savedRect = GetRect();
    return true;
}

int CNcPrintFrame::BarHeight() const {
    return m_pBar ? m_pBar->GetSize().y : 0;
}

void CNcPrintFrame::ApplyPageMetrics() {
    m_page = m_pPrint ? NcPreviewPageOf(*m_pPrint) : NcPreviewPage();
    UpdatePageLabel();
    if (m_bZoomed) {
        for (wxWindow* w :
             {static_cast<wxWindow*>(m_pVScroll), static_cast<wxWindow*>(m_pHScroll), m_pSizeBox})
            w->Show();
        LayoutScrollBars();
    } else {
        for (wxWindow* w :
             {static_cast<wxWindow*>(m_pVScroll), static_cast<wxWindow*>(m_pHScroll), m_pSizeBox})
            w->Hide();
    }
}

void CNcPrintFrame::UpdatePageLabel() {
    const int64_t current = m_pPrint ? m_pPrint->GetCurrentPage() : 0;
    const int64_t count = m_pPrint ? m_pPrint->GetPageCount() : 0;
    const NcPreviewNavigation nav = NcPreviewNavigate(current, count);
    m_bPreviousAllowed = nav.previousAllowed;
    m_bNextAllowed = nav.nextAllowed;
    if (m_pBar) {
        m_pBar->GetPageLabel()->SetLabel(wxString(nav.label));
        m_pBar->FindWindow(CNcPrintBar::kPrevious)->Enable(m_bPreviousAllowed);
        m_pBar->FindWindow(CNcPrintBar::kNext)->Enable(m_bNextAllowed);
        m_pBar->Layout();
    }
    Refresh();
}

void CNcPrintFrame::SetZoomText() {
    if (wxWindow* zoom = m_pBar->FindWindow(CNcPrintBar::kZoom))
        zoom->SetLabel(Text(m_bZoomed ? kZoomOutString : kZoomInString));
}

void CNcPrintFrame::LayoutScrollBars() {
    const wxSize client = GetClientSize();
    NcScrollMetrics metrics;
    metrics.vScrollWidth = std::max(m_pVScroll->GetBestSize().x, 1);
    metrics.hScrollHeight = std::max(m_pHScroll->GetBestSize().y, 1);
    metrics.hScrollWidth = metrics.vScrollWidth;
    metrics.vScrollHeight = metrics.hScrollHeight;
    const NcPreviewScrollLayout l =
        NcPreviewLayoutScrollBars(m_page, client.x, client.y, BarHeight(), metrics);
    auto place = [](wxWindow* w, const NcScrollRect& r) {
        w->SetSize(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
    };
    place(m_pVScroll, l.vertical);
    place(m_pHScroll, l.horizontal);
    place(m_pSizeBox, l.sizeBox);
    // A range 0..max with a page shows max - page + 1 positions; the control keeps the position in it.
    auto setRange = [](wxScrollBar* bar, int max, int page) {
        const int thumb = std::max(page, 1);
        const int range = max + 1;
        const int last = std::max(0, range - thumb);
        bar->SetScrollbar(std::min(bar->GetThumbPosition(), last), thumb, range, thumb);
    };
    setRange(m_pVScroll, l.verticalMax, l.verticalPage);
    setRange(m_pHScroll, l.horizontalMax, l.horizontalPage);
    m_nLastV = m_pVScroll->GetThumbPosition();
    m_nLastH = m_pHScroll->GetThumbPosition();
}

NcPreviewMapping CNcPrintFrame::GetMapping() const {
    const wxSize client = GetClientSize();
    const int sx = m_bZoomed ? m_pHScroll->GetThumbPosition() : 0;
    const int sy = m_bZoomed ? m_pVScroll->GetThumbPosition() : 0;
    return NcPreviewMap(m_page, m_bZoomed, client.x, client.y, BarHeight(), sx, sy);
}

void CNcPrintFrame::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    const int h = BarHeight();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
    dc.DrawRectangle(0, h, client.x, client.y - h);
    if (m_page.width <= 0 || m_page.height <= 0) return;

    const NcPreviewMapping m = GetMapping();
    if (m.windowExtX == 0 || m.windowExtY == 0) return;
    dc.SetUserScale(static_cast<double>(m.viewportExtX) / m.windowExtX,
                    static_cast<double>(m.viewportExtY) / m.windowExtY);
    dc.SetLogicalOrigin(m.windowOrgX, m.windowOrgY);
    dc.SetDeviceOrigin(m.viewportOrgX, m.viewportOrgY);
    dc.SetPen(wxPen(wxColour(0, 0, 255), 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, m_page.width, m_page.height);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    CNcPrintDCWx device(dc, false);
    m_pPrint->Output(&device);
}

void CNcPrintFrame::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (m_pBar) m_pBar->SetSize(0, 0, GetClientSize().x, m_pBar->GetBestSize().y);
    if (m_bZoomed) LayoutScrollBars();
    if (!IsMaximized() && !IsIconized()) m_savedRect = GetRect();
    Refresh();
}

void CNcPrintFrame::InvalidatePage() {
    const wxSize client = GetClientSize();
    const int h = BarHeight();
    const int right = m_bZoomed ? m_pVScroll->GetPosition().x : client.x;
    const int bottom = m_bZoomed ? m_pHScroll->GetPosition().y : client.y;
    RefreshRect(wxRect(0, h, std::max(right, 0), std::max(bottom - h, 0)));
}

void CNcPrintFrame::Scroll(bool vertical, NcScrollRequest request, int thumb) {
    wxScrollBar* bar = vertical ? m_pVScroll : m_pHScroll;
    const int step = vertical ? m_page.lineHeight : m_page.halfCharWidth;
    const int max = vertical ? m_page.height : m_page.width;
    const int position =
        NcPreviewScroll(bar->GetThumbPosition(), request, thumb, step, bar->GetPageSize(), max);
    bar->SetThumbPosition(position);
    (vertical ? m_nLastV : m_nLastH) = position;
    InvalidatePage();
}

void CNcPrintFrame::OnScroll(wxScrollEvent& event) {
    const wxEventType type = event.GetEventType();
    const bool vertical = event.GetEventObject() == m_pVScroll;
    NcScrollRequest request = kScrollThumbPosition;
    if (type == wxEVT_SCROLL_LINEUP)
        request = kScrollLineBack;
    else if (type == wxEVT_SCROLL_LINEDOWN)
        request = kScrollLineForward;
    else if (type == wxEVT_SCROLL_PAGEUP)
        request = kScrollPageBack;
    else if (type == wxEVT_SCROLL_PAGEDOWN)
        request = kScrollPageForward;
    else if (type == wxEVT_SCROLL_THUMBTRACK)
        request = kScrollThumbTrack;
    else if (type == wxEVT_SCROLL_TOP)
        request = kScrollToStart;
    else if (type == wxEVT_SCROLL_BOTTOM)
        request = kScrollToEnd;
    // The toolkit may have moved the thumb already; line and page steps count from where it was.
    wxScrollBar* bar = vertical ? m_pVScroll : m_pHScroll;
    const int before = vertical ? m_nLastV : m_nLastH;
    if (request != kScrollThumbPosition && request != kScrollThumbTrack) bar->SetThumbPosition(before);
    Scroll(vertical, request, event.GetPosition());
}

void CNcPrintFrame::PreviousPage() {
    if (!m_pPrint) return;
    NcPreviewStep(*m_pPrint, -1);
    UpdatePageLabel();
}

void CNcPrintFrame::NextPage() {
    if (!m_pPrint) return;
    NcPreviewStep(*m_pPrint, +1);
    UpdatePageLabel();
}

void CNcPrintFrame::ToggleZoom() {
    m_bZoomed = !m_bZoomed;
    for (wxWindow* w : {static_cast<wxWindow*>(m_pVScroll), static_cast<wxWindow*>(m_pHScroll), m_pSizeBox})
        w->Show(m_bZoomed);
    if (m_bZoomed) LayoutScrollBars();
    SetZoomText();
    Refresh();
}

void CNcPrintFrame::PrintSetup() {
    if (!m_pPrint) return;
    m_pPrint->PrintSetup();
    ApplyPageMetrics();
}

void CNcPrintFrame::PageSetup() {
    if (!m_pPrint) return;
    m_pPrint->PageSetup();
    ApplyPageMetrics();
}

void CNcPrintFrame::Print() {
    CNcPrintPrinter printer(m_pSource, m_path, m_pHost);
    if (printer.Open()) printer.Output(nullptr);
}

void CNcPrintFrame::Help() {
    QxHtmlHelp(kHelpContextId, kQxHelpContext);
}

void CNcPrintFrame::OnClose(wxCloseEvent& event) {
    Freeze();
    if (IsMaximized()) {
        // The rectangle of the restored window, kept while it was last not maximised.
        m_bSavedMaximised = true;
        Maximize(false);
    } else if (IsIconized()) {
        Iconize(false);
        m_bSavedMaximised = false;
    } else {
        m_bSavedMaximised = false;
        m_savedRect = GetRect();
    }
    Thaw();
    // The toolkit deletes a closed frame later; the placement goes now, as the window is gone for
    // its owner from here on (a new preview may be opened at once).
    ReportPlacement();
    event.Skip();
}

} // namespace QXNCPRINT
