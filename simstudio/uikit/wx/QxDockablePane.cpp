/*
 * Stacks up to three client windows under an optional toolbar and lets the user drag the borders
 * between them. The two ratios are the lasting state: AdjustLayout turns them into pixel bands,
 * which hit testing, dragging and painting read, and releasing a border turns pixels back into
 * ratios. LoadState and SaveState keep the ratios and the docking manager's description of the
 * pane in the configuration. The clients the layout flags call for must be set first, or
 * AdjustLayout does nothing.
 */
#include "simstudio/uikit/wx/QxDockablePane.h"

#include <wx/aui/framemanager.h>
#include <wx/aui/floatpane.h>
#include <wx/config.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

// Text that is no number reads as 0.
double ReadRatio(wxConfigBase& config, const wxString& name) {
    // A missing value reads as 0 too, which RatioInvalid refuses, so LoadState falls back to its
    // default.
    wxString text;
    if (!config.Read(name, &text)) return 0.0;
    const std::wstring wide = text.ToStdWstring();
    return std::wcstod(wide.c_str(), nullptr);
}

// Not a number passes every comparison: it is refused first, or the layout's band heights would be
// its conversion to an integer.
bool RatioInvalid(double ratio) {
    return !std::isfinite(ratio) || ratio < 0.0 || std::fabs(ratio) <= 1e-10 || ratio > 1.0;
}

const wxString kPaneStateValue = "PaneState";

// The docks keep their depth once laid out; a stretched pane needs its dock to take the new depth.
struct DockAccess : wxAuiManager {
    static wxAuiDockInfoArray& Docks(wxAuiManager& manager) {
        wxAuiDockInfoArray wxAuiManager::*docks = &DockAccess::m_docks;
        return manager.*docks;
    }
};

} // namespace

CQxDockablePane::CQxDockablePane() = default;

CQxDockablePane::~CQxDockablePane() = default;

bool CQxDockablePane::Create(const wxString& caption, wxWindow* parent, const wxSize& defaultSize, int controlId,
                             long style, int layoutFlags) {
    m_layoutFlags = layoutFlags;
    // Two clients share the height evenly; with three, the third gets what is left, 0.4. With both
    // flags set the two-client case wins.
    if (layoutFlags & kTwoClients)
        m_ratio1 = m_ratio2 = 0.5;
    else if (layoutFlags & kThreeClients)
        m_ratio1 = m_ratio2 = 0.3;
    if (!wxPanel::Create(parent, controlId, wxDefaultPosition, defaultSize, style | wxFULL_REPAINT_ON_RESIZE, caption))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_SIZE, &CQxDockablePane::OnSize, this);
    Bind(wxEVT_PAINT, &CQxDockablePane::OnPaint, this);
    Bind(wxEVT_SET_CURSOR, &CQxDockablePane::OnSetCursor, this);
    Bind(wxEVT_LEFT_DOWN, &CQxDockablePane::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CQxDockablePane::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CQxDockablePane::OnLeftUp, this);
    return true;
}

// Only stores the pointers; nothing moves until AdjustLayout runs. Clients are placed in this
// pane's coordinates, so they have to be its children.
void CQxDockablePane::SetClients(wxWindow* client1, wxWindow* client2, wxWindow* client3) {
    m_client1 = client1;
    m_client2 = client2;
    m_client3 = client3;
}

void CQxDockablePane::SetRatios(double ratio1, double ratio2) {
    m_ratio1 = ratio1;
    m_ratio2 = ratio2;
}

void CQxDockablePane::AdjustLayout() {
    if (!GetHandle() || !m_client1) return;
    if ((m_layoutFlags & kTwoClients) && !m_client2) return;
    if ((m_layoutFlags & kThreeClients) && (!m_client2 || !m_client3)) return;
    {
        wxClientDC dc(this);
        m_minBandHeight = dc.GetCharHeight() + 4;
    }
    const wxRect rc(wxPoint(0, 0), GetClientSize());
    m_toolBarHeight = m_toolBar ? m_toolBar->GetBestSize().GetHeight() : 0;
    m_splitterSpace = (m_client2 ? kSplitterGap : 0) + (m_client3 ? kSplitterGap : 0);
    const int bottom = rc.GetBottom() + 1;
    // The height the bands share. With three clients, no toolbar, a height of 408 and ratios of
    // 0.3, h is 408 - 8 = 400 and the bands run 0 to 120, 124 to 244 and 248 to 408. The third
    // runs to the bottom instead of using a ratio, so it absorbs what rounding loses.
    const int h = bottom - m_toolBarHeight - m_splitterSpace - rc.GetTop();
    const int d1 = static_cast<int>(h * m_ratio1);
    const int d2 = static_cast<int>(h * m_ratio2);
    // Bands as top/bottom pairs; the 4-pixel gaps between them are the splitters.
    const int top1 = rc.GetTop() + m_toolBarHeight;
    const int bottom1 = top1 + d1;
    const int top2 = bottom1 + kSplitterGap;
    const int bottom2 = top1 + d1 + d2 + kSplitterGap;
    const int top3 = bottom2 + kSplitterGap;
    m_band1 = wxRect(rc.GetLeft(), top1, rc.GetWidth(), bottom1 - top1);
    m_band2 = wxRect(rc.GetLeft(), top2, rc.GetWidth(), bottom2 - top2);
    m_band3 = wxRect(rc.GetLeft(), top3, rc.GetWidth(), bottom - top3);
    if (m_toolBar) m_toolBar->SetSize(rc.GetLeft(), rc.GetTop(), rc.GetWidth(), m_toolBarHeight);
    const auto place = [&](wxWindow* client, const wxRect& band) {
        if (!client) return;
        // One pixel is left free at top and bottom for the frame line OnPaint draws: a band at 124
        // of height 120 puts its client at 125 with height 118.
        const int y = band.GetTop() + 1;
        const int height = (band.GetTop() + band.GetHeight() - 1) - y;
        client->SetSize(rc.GetLeft(), y, rc.GetWidth(), std::max(height, 0));
    };
    place(m_client1, m_band1);
    place(m_client2, m_band2);
    place(m_client3, m_band3);
}

// Returns 1 or 2 for the border hit, 0 for none. With band 1 ending at 120, y from 121 to 125 hits
// it.
int CQxDockablePane::SplitterHitTest(int y) const {
    const int bottom1 = m_band1.GetTop() + m_band1.GetHeight();
    const int bottom2 = m_band2.GetTop() + m_band2.GetHeight();
    if (m_client2 && std::abs(y - bottom1 - 3) <= 2) return 1;
    if (m_client3 && std::abs(y - bottom2 - 3) <= 2) return 2;
    return 0;
}

// Leaves both bands beside the dragged border m_minBandHeight, the 4 being the gap. With two
// clients, no toolbar, a height of 408 and a minimum of 20, y stays within 20 to 384. In a pane
// too small for both, the upper limit wins because it is applied last.
int CQxDockablePane::ClampTrack(int y) const {
    const int rcBottom = GetClientSize().GetHeight();
    const int bottom2 = m_band2.GetTop() + m_band2.GetHeight();
    if (m_dragging1) {
        y = std::max(y, m_minBandHeight + m_toolBarHeight);
        y = std::min(y, m_client3 ? bottom2 - m_minBandHeight - 4 : rcBottom - m_minBandHeight - 4);
    } else if (m_dragging2) {
        y = std::max(y, m_band2.GetTop() + m_minBandHeight);
        y = std::min(y, rcBottom - m_minBandHeight - 4);
    }
    return y;
}

// Moves the drag mark only; the clients stay put until the button is released. The old and the new
// strip are both invalidated, so OnPaint erases one and draws the other.
void CQxDockablePane::TrackSplitter(int y) {
    if (!m_trackRect.IsEmpty()) RefreshRect(m_trackRect);
    if (y == kNoTrack) {
        m_trackRect = wxRect();
        return;
    }
    y = ClampTrack(y);
    m_trackRect = wxRect(0, y - 1, GetClientSize().GetWidth(), 2);
    RefreshRect(m_trackRect);
}

void CQxDockablePane::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    const int hit = SplitterHitTest(event.GetY());
    if (hit == 0) {
        // Not on a splitter: the docking manager's handling (dragging the pane).
        event.Skip();
        return;
    }
    // Capture keeps motion and release events coming while the pointer is over a client or outside
    // the pane. The drag flag is set before TrackSplitter because ClampTrack picks its limits by
    // it.
    if (!HasCapture()) CaptureMouse();
    (hit == 1 ? m_dragging1 : m_dragging2) = 1;
    TrackSplitter(event.GetY());
}

void CQxDockablePane::OnMotion(wxMouseEvent& event) {
    if (m_dragging1 || m_dragging2)
        TrackSplitter(event.GetY());
    else
        event.Skip();
}

void CQxDockablePane::OnLeftUp(wxMouseEvent& event) {
    if (!m_dragging1 && !m_dragging2) {
        event.Skip();
        return;
    }
    TrackSplitter(kNoTrack);
    // ClampTrack reads the drag flags, so they are cleared only further down.
    const int y = ClampTrack(event.GetY());
    const int rcBottom = GetClientSize().GetHeight();
    const double available = rcBottom - m_splitterSpace - m_toolBarHeight;
    if (m_dragging1) {
        // With no toolbar, 400 available and band 2 ending at 244, a release at 160 gives ratio2 =
        // (244 - 160 - 4) / 400 = 0.2 and ratio1 = 160 / 400 = 0.4, so band 2 still ends at 160 +
        // 80 + 4 = 244.
        if (m_client3) {
            // Only the border between clients 1 and 2 moves: client 3 keeps its place.
            m_ratio2 = (m_band2.GetTop() + m_band2.GetHeight() - y - 4) / available;
            m_ratio1 = (y - m_toolBarHeight) / available;
        } else {
            m_ratio1 = (y - m_toolBarHeight) / available;
            m_ratio2 = 1.0 - m_ratio1;
        }
    } else {
        m_ratio2 = (y - m_band2.GetTop()) / available;
    }
    m_dragging1 = m_dragging2 = 0;
    if (HasCapture()) ReleaseMouse();
    AdjustLayout();
    Refresh();
    Update();
}

void CQxDockablePane::OnSetCursor(wxSetCursorEvent& event) {
    if (SplitterHitTest(event.GetY()) != 0) {
        event.SetCursor(wxCursor(wxCURSOR_SIZENS));
        return;
    }
    event.Skip();
}

void CQxDockablePane::OnSize(wxSizeEvent& event) {
    event.Skip();
    AdjustLayout();
    Refresh();
}

void CQxDockablePane::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (m_client1) dc.DrawRectangle(m_band1);
    if (m_client2) dc.DrawRectangle(m_band2);
    if (m_client3) dc.DrawRectangle(m_band3);
    if (!m_trackRect.IsEmpty()) {
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.DrawRectangle(m_trackRect);
    }
}

// With no profile name, index -1, window id 1005 and extraId 31 the key is
// QxDockablePanes/QxDockablePane-10051f: the extra id follows in hexadecimal without a separator.
// A given profile name is put in front unchanged, with no slash added.
wxString CQxDockablePane::StateKey(const wxString& profileName, long index, long extraId) const {
    const wxString path = profileName.empty() ? wxString("QxDockablePanes/") : profileName;
    if (index == -1) index = GetId();
    wxString key = path + wxString::Format("QxDockablePane-%ld", index);
    if (extraId != -1) key += wxString::Format("%lx", extraId);
    return key;
}

wxAuiManager* CQxDockablePane::Manager() const {
    return wxAuiManager::GetManager(const_cast<CQxDockablePane*>(this));
}

// Returns 0 and leaves the ratios alone when there is no configuration or no saved group;
// otherwise 1, even if no docking state was restored. The ratios take effect with the next
// AdjustLayout.
int CQxDockablePane::LoadState(const wxString& profileName, long index, long extraId) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config) return 0;
    const wxString key = StateKey(profileName, index, extraId);
    if (!config->HasGroup("/" + key)) return 0;
    const wxString old = config->GetPath();
    config->SetPath("/" + key);
    double ratio1 = ReadRatio(*config, "Ratio1");
    double ratio2 = ReadRatio(*config, "Ratio2");
    wxString paneState;
    const bool hasPaneState = config->Read(kPaneStateValue, &paneState);
    config->SetPath(old.empty() ? wxString("/") : old);
    // Two clients use only the first ratio: 0.7 gives 0.7 and 0.3. Three also need a sum of at
    // most 1, so 0.6 with 0.5 resets both to 0.3. Without either flag the first band gets
    // everything.
    if (m_layoutFlags & kTwoClients) {
        if (RatioInvalid(ratio1)) ratio1 = 0.5;
        ratio2 = 1.0 - ratio1;
    } else if (m_layoutFlags & kThreeClients) {
        if (RatioInvalid(ratio1)) ratio1 = 0.3;
        if (RatioInvalid(ratio2)) ratio2 = 0.3;
        if (ratio1 + ratio2 > 1.0) ratio1 = ratio2 = 0.3;
    } else {
        ratio1 = 1.0;
        ratio2 = 0.0;
    }
    m_ratio1 = ratio1;
    m_ratio2 = ratio2;
    if (wxAuiManager* manager = Manager(); manager && hasPaneState) {
        wxAuiPaneInfo& info = manager->GetPane(const_cast<CQxDockablePane*>(this));
        if (info.IsOk()) {
            // The stored text restores placement and visibility, never the window it belongs to.
            wxAuiPaneInfo restored = info;
            manager->LoadPaneInfo(paneState, restored);
            restored.Window(this);
            info = restored;
            manager->Update();
        }
    }
    return 1;
}

// The ratios are written even when a manager exists but does not know this pane, the case that
// returns 0. Six decimals are stored, so a third becomes 0.333333.
int CQxDockablePane::SaveState(const wxString& profileName, long index, long extraId) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config) return 0;
    const wxString key = StateKey(profileName, index, extraId);
    const wxString old = config->GetPath();
    config->SetPath("/" + key);
    config->Write("Ratio1", wxString::Format("%lf", m_ratio1));
    config->Write("Ratio2", wxString::Format("%lf", m_ratio2));
    int result = 1;
    if (wxAuiManager* manager = Manager()) {
        wxAuiPaneInfo& info = manager->GetPane(this);
        if (info.IsOk())
            config->Write(kPaneStateValue, manager->SavePaneInfo(info));
        else
            result = 0;
    }
    config->SetPath(old.empty() ? wxString("/") : old);
    config->Flush();
    return result;
}

// A floating pane is judged by its frame, a docked one by both the manager's record and the
// window, and a pane no manager knows by the window alone.
bool CQxDockablePane::IsVisible() const {
    if (auto* floating = dynamic_cast<wxAuiFloatingFrame*>(GetParent())) return floating->IsShown();
    if (wxAuiManager* manager = Manager()) {
        const wxAuiPaneInfo& info = manager->GetPane(const_cast<CQxDockablePane*>(this));
        if (info.IsOk()) return info.IsShown() && IsShown();
    }
    return IsShown();
}

// The result differs by case: a floating pane returns its frame's whole new size, a docked one the
// change along the axis, so stretching a width of 200 to 260 gives (60, 0). (0, 0) means refused,
// or already that length.
wxSize CQxDockablePane::StretchPane(int length, bool vertical) {
    if (length < 1) return wxSize(0, 0);
    if (auto* floating = dynamic_cast<wxAuiFloatingFrame*>(GetParent())) {
        wxSize size = floating->GetSize();
        (vertical ? size.y : size.x) = length;
        floating->SetSize(size);
        return size;
    }
    wxAuiManager* manager = Manager();
    if (!manager) return wxSize(0, 0);
    wxAuiPaneInfo& info = manager->GetPane(this);
    if (!info.IsOk() || !info.IsDocked()) return wxSize(0, 0);
    const wxSize current = GetSize();
    const wxSize offset = vertical ? wxSize(0, length - current.y) : wxSize(length - current.x, 0);
    wxSize best = current;
    (vertical ? best.y : best.x) = length;
    // The dock takes the pane's best size as its new depth.
    info.BestSize(best);
    // A dock size of 0 makes the manager work out the depth again during Update.
    wxAuiDockInfoArray& docks = DockAccess::Docks(*manager);
    for (std::size_t d = 0; d < docks.GetCount(); ++d)
        for (std::size_t p = 0; p < docks[d].panes.GetCount(); ++p)
            if (docks[d].panes[p]->window == this) docks[d].size = 0;
    manager->Update();
    return offset;
}

// The point is in the pane's coordinates. A tool with id 1001 gives 0x103E9; where no such tool
// lies, the pane's own id is used, and a pane id of 0 or less gives 0.
long CQxDockablePane::HelpHitTest(const wxPoint& point) const {
    if (auto* bar = dynamic_cast<wxToolBar*>(m_toolBar)) {
        const wxPoint inBar = point - bar->GetPosition();
        if (const wxToolBarToolBase* tool = bar->FindToolForPosition(inBar.x, inBar.y); tool && tool->GetId() > 0)
            return tool->GetId() + 0x10000L;
    }
    const int id = GetId();
    return id > 0 ? id + 0x10000L : 0;
}
