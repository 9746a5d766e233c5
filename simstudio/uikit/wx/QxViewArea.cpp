/*
 * Places, stacks and activates child windows inside one parent window. The area keeps its open
 * children in two lists, by stacking and by joining, which must hold the same children. A child's
 * state change sets its own fields and then calls the area, where Relayout turns states into
 * window sizes and ApplyStacking settles what is shown and raised. BringToTop reorders the
 * stacking list, lays out again and only then sends the activate events. A closed child leaves
 * both lists at once and is deleted later, from a call queued on the area.
 */
#include "simstudio/uikit/wx/QxViewArea.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

std::vector<wxRect> QxTileRects(int n, int width, int height, wxOrientation orientation) {
    std::vector<wxRect> rects;
    if (n <= 0) return rects;
    // Worked out as columns side by side; the rows case is the same with the axes swapped.
    const bool columns = orientation == wxVERTICAL;
    const int across = columns ? width : height;
    const int along = columns ? height : width;
    // Seven windows give floor(sqrt(7)) = 2 lines with base 3 and extra 1, so the lines hold 3 and
    // 4 windows. Up to three windows each get a line of their own.
    const int lines = n <= 3 ? n : static_cast<int>(std::floor(std::sqrt(static_cast<double>(n))));
    const int base = n <= 3 ? 1 : n / lines;
    const int extra = n <= 3 ? 0 : n % lines;
    for (int line = 0; line < lines; ++line) {
        // The last `extra` lines take one window more.
        const int count = base + (line >= lines - extra ? 1 : 0);
        // Both edges come from the same multiply-then-divide, so neighbours share an edge and the
        // last line ends exactly at the border: 100 pixels over 3 lines give edges 0, 33, 66 and
        // 100.
        const int a0 = line * across / lines, a1 = (line + 1) * across / lines;
        for (int k = 0; k < count; ++k) {
            const int b0 = k * along / count, b1 = (k + 1) * along / count;
            rects.push_back(columns ? wxRect(a0, b0, a1 - a0, b1 - b0) : wxRect(b0, a0, b1 - b0, a1 - a0));
        }
    }
    return rects;
}

// ---------------------------------------------------------------- child

CQxAreaChild::CQxAreaChild(CQxViewArea* area, const wxString& title, bool maximized)
    : wxWindow(area, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE),
      m_area(area), m_title(title) {
    Bind(wxEVT_SIZE, &CQxAreaChild::OnSize, this);
    Bind(wxEVT_PAINT, &CQxAreaChild::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CQxAreaChild::OnStripClick, this);
    // wxWidgets calls the handler bound last first, so a close handler that an owner binds later
    // runs before this one, and this one is reached only when that handler skips the event.
    Bind(wxEVT_CLOSE_WINDOW, &CQxAreaChild::OnDefaultClose, this);
    Bind(wxEVT_CHILD_FOCUS, &CQxAreaChild::OnChildFocus, this);
    m_normal = wxRect(wxPoint(0, 0), area->GetClientSize());
    // The state must be set before Join, whose layout pass reads it.
    if (maximized) m_state = State::Maximized;
    m_area->Join(this);
}

CQxAreaChild::~CQxAreaChild() {
    if (!m_bClosing) m_area->Leave(this);
}

void CQxAreaChild::SetTitle(const wxString& title) {
    m_title = title;
    if (IsIconized()) Refresh();
}

void CQxAreaChild::SetContent(wxWindow* content) {
    m_content = content;
    LayoutContent();
}

void CQxAreaChild::Activate() {
    // A closing child is no longer in the lists, and BringToTop would insert it again, leaving a
    // pointer to a window about to be deleted.
    if (m_bClosing) return;
    m_area->BringToTop(this);
}

void CQxAreaChild::Maximize(bool maximize) {
    if (!maximize) {
        Restore();
        return;
    }
    if (m_bClosing) return;
    // One maximised child at a time: the one before goes back to its normal place.
    for (CQxAreaChild* other : m_area->m_children)
        if (other != this && other->IsMaximized()) other->m_state = State::Normal;
    // With the other states reset, BringToTop has no maximised state to hand over; when this child
    // is already on top, that call still does the layout.
    m_state = State::Maximized;
    m_area->BringToTop(this);
}

void CQxAreaChild::Iconize(bool iconize) {
    if (!iconize) {
        Restore();
        return;
    }
    if (m_bClosing || IsIconized()) return;
    m_state = State::Iconized;
    m_area->Relayout();
}

void CQxAreaChild::Restore() {
    if (m_bClosing || m_state == State::Normal) return;
    m_state = State::Normal;
    m_area->Relayout();
}

void CQxAreaChild::SetNormalRect(const wxRect& rect) {
    m_normal = rect;
    if (m_state == State::Normal && !m_bClosing) m_area->Relayout();
}

void CQxAreaChild::OnSize(wxSizeEvent& event) {
    LayoutContent();
    event.Skip();
}

void CQxAreaChild::LayoutContent() {
    if (m_content == nullptr) return;
    if (IsIconized()) {
        if (!m_bContentStripped) m_content->Hide();
        m_bContentStripped = true;
        Refresh();
        return;
    }
    m_content->SetSize(wxRect(wxPoint(0, 0), GetClientSize()));
    // Only the strip's hiding is undone: the owner may hide the content for reasons of its own.
    if (m_bContentStripped) m_content->Show();
    m_bContentStripped = false;
}

void CQxAreaChild::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (!IsIconized()) return;
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION)));
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVEBORDER)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT));
    dc.DrawText(m_title, 4, std::max(0, (size.y - dc.GetCharHeight()) / 2));
}

void CQxAreaChild::OnStripClick(wxMouseEvent& event) {
    // A click on a minimised child's strip brings the child back.
    if (!IsIconized()) {
        event.Skip();
        return;
    }
    // Restore goes first: BringToTop passes the maximised state and the focus only to a child that
    // is not minimised.
    Restore();
    Activate();
}

// BringToTop moves the focus into the content itself, which can bring this event back; by then the
// child is on top and the test ends the chain.
void CQxAreaChild::OnChildFocus(wxChildFocusEvent& event) {
    // Focus moving into a child that is not on top (a click into its view) activates it.
    if (!m_bClosing && m_area->GetActiveChild() != this) Activate();
    event.Skip();
}

void CQxAreaChild::OnDefaultClose(wxCloseEvent& event) {
    if (m_bClosing) return;
    // Set before anything else, so that a second close event is ignored and the child is not
    // queued twice for deletion; it also makes the later destructor skip Leave.
    m_bClosing = true;
    m_area->Leave(this);
    Hide();
    // Not deleted here: the close event is still being handled on this window.
    m_area->m_closed.push_back(this);
    // Several closes before the queued call runs queue several calls; the first deletes all the
    // closed children and the rest find an empty list.
    m_area->CallAfter(&CQxViewArea::DestroyClosed);
    (void)event;
}

// ---------------------------------------------------------------- area

CQxViewArea::CQxViewArea(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
    Bind(wxEVT_SIZE, &CQxViewArea::OnSize, this);
    Bind(wxEVT_CHAR_HOOK, &CQxViewArea::OnCharHook, this);
}

CQxViewArea::~CQxViewArea() {
    // The children go while this is still the area they leave (no relayout, no activations then);
    // the closed ones are among them.
    m_closed.clear();
    // With the flag set, Leave drops the child from the lists and returns at once. The children
    // are destroyed here because their destructors still use the lists, which are gone by the time
    // the base class destructor runs.
    m_bInRelayout = true;
    DestroyChildren();
}

void CQxViewArea::Join(CQxAreaChild* child) {
    CQxAreaChild* before = GetActiveChild();
    // A child joining while the active one is maximised is shown maximised in its place (as in MDI).
    if (before != nullptr && before->IsMaximized()) {
        before->m_state = CQxAreaChild::State::Normal;
        child->m_state = CQxAreaChild::State::Maximized;
    }
    m_children.insert(m_children.begin(), child);
    m_joined.push_back(child);
    Relayout();
    // Join runs inside the child's constructor, when nobody can have bound a handler on it yet, so
    // only the deactivation of the former child is sent.
    if (before != nullptr) {
        wxActivateEvent off(wxEVT_ACTIVATE, false, before->GetId());
        off.SetEventObject(before);
        before->HandleWindowEvent(off);
    }
}

void CQxViewArea::Leave(CQxAreaChild* child) {
    const bool wasActive = GetActiveChild() == child;
    const bool wasMaximized = child->IsMaximized();
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    m_joined.erase(std::remove(m_joined.begin(), m_joined.end(), child), m_joined.end());
    if (m_bInRelayout) return;
    CQxAreaChild* next = GetActiveChild();
    if (wasActive && next != nullptr) {
        // The maximised state goes on to the child that comes to the top.
        if (wasMaximized && !next->IsIconized()) next->m_state = CQxAreaChild::State::Maximized;
        Relayout();
        wxActivateEvent on(wxEVT_ACTIVATE, true, next->GetId());
        on.SetEventObject(next);
        next->HandleWindowEvent(on);
        return;
    }
    Relayout();
}

void CQxViewArea::DestroyClosed() {
    std::vector<CQxAreaChild*> closed;
    closed.swap(m_closed);
    for (CQxAreaChild* child : closed)
        delete child;
}

void CQxViewArea::BringToTop(CQxAreaChild* child) {
    CQxAreaChild* before = GetActiveChild();
    if (before != child) {
        // In the maximised mode the newly active child takes the maximised state.
        if (before != nullptr && before->IsMaximized() && !child->IsIconized()) {
            before->m_state = CQxAreaChild::State::Normal;
            child->m_state = CQxAreaChild::State::Maximized;
        }
        m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
        m_children.insert(m_children.begin(), child);
    }
    // Run even when the child was already on top, because Maximize relies on it to apply the new
    // state.
    Relayout();
    if (before == child) return;
    if (before != nullptr) {
        wxActivateEvent off(wxEVT_ACTIVATE, false, before->GetId());
        off.SetEventObject(before);
        before->HandleWindowEvent(off);
    }
    wxActivateEvent on(wxEVT_ACTIVATE, true, child->GetId());
    on.SetEventObject(child);
    child->HandleWindowEvent(on);
    if (wxWindow* content = child->GetContent(); content != nullptr && !child->IsIconized()) content->SetFocus();
}

void CQxViewArea::ActivateNext(bool forward) {
    if (m_joined.size() < 2) return;
    CQxAreaChild* active = GetActiveChild();
    // Join order is used because activation reorders the stacking list: stepping through that one
    // would only swap the top two. Going back from index 0 of 3 gives (0 + 3 - 1) % 3 = 2, with no
    // unsigned underflow.
    const auto at = std::find(m_joined.begin(), m_joined.end(), active);
    const std::size_t n = m_joined.size();
    const std::size_t i = static_cast<std::size_t>(at - m_joined.begin());
    m_joined[forward ? (i + 1) % n : (i + n - 1) % n]->Activate();
}

wxRect CQxViewArea::StripRect(std::size_t k) const {
    const wxSize size = GetClientSize();
    // At least one per row, so an area narrower than a strip does not divide by zero. With a width
    // of 500 there are 3 per row, and k = 4 lands in row 1, column 1: x = 160, its top 48 pixels
    // above the bottom edge.
    const int perRow = std::max(1, size.x / kStripWidth);
    const int row = static_cast<int>(k) / perRow, column = static_cast<int>(k) % perRow;
    return wxRect(column * kStripWidth, size.y - (row + 1) * kStripHeight, kStripWidth, kStripHeight);
}

namespace {
// The room left above the strips of minimised children.
wxSize RoomAboveStrips(const wxSize& size, bool anyIconized) {
    return wxSize(size.x, std::max(0, size.y - (anyIconized ? CQxViewArea::kStripHeight : 0)));
}
} // namespace

void CQxViewArea::Tile(wxOrientation orientation) {
    std::vector<CQxAreaChild*> tiled;
    bool anyIconized = false;
    for (CQxAreaChild* child : m_children) {
        if (child->IsIconized())
            anyIconized = true;
        else
            tiled.push_back(child);
    }
    const wxSize room = RoomAboveStrips(GetClientSize(), anyIconized);
    const std::vector<wxRect> rects = QxTileRects(static_cast<int>(tiled.size()), room.x, room.y, orientation);
    for (std::size_t i = 0; i < tiled.size(); ++i) {
        tiled[i]->m_state = CQxAreaChild::State::Normal;
        tiled[i]->m_normal = rects[i];
    }
    Relayout();
}

void CQxViewArea::Cascade() {
    std::vector<CQxAreaChild*> stacked;
    bool anyIconized = false;
    for (CQxAreaChild* child : m_children) {
        if (child->IsIconized())
            anyIconized = true;
        else
            stacked.push_back(child);
    }
    const wxSize room = RoomAboveStrips(GetClientSize(), anyIconized);
    const int m = static_cast<int>(stacked.size());
    // All children get one size, chosen so that the last one ends at the border: 3 children in 800
    // x 600 are 752 x 552, at offsets 0, 24 and 48.
    const int width = std::max(1, room.x - (m - 1) * kCascadeStep);
    const int height = std::max(1, room.y - (m - 1) * kCascadeStep);
    // The bottom child at the origin, the active one (top) furthest in.
    for (int k = 0; k < m; ++k) {
        CQxAreaChild* child = stacked[static_cast<std::size_t>(m - 1 - k)];
        child->m_state = CQxAreaChild::State::Normal;
        child->m_normal = wxRect(k * kCascadeStep, k * kCascadeStep, width, height);
    }
    Relayout();
}

void CQxViewArea::ArrangeIcons() {
    Relayout();
}

void CQxViewArea::Relayout() {
    // Sizing and showing windows sends events whose handlers may ask for a layout again; such a
    // nested call is dropped.
    if (m_bInRelayout) return;
    m_bInRelayout = true;
    const wxSize size = GetClientSize();
    std::size_t strip = 0;
    for (CQxAreaChild* child : m_joined) {
        switch (child->m_state) {
        case CQxAreaChild::State::Maximized:
            child->SetSize(wxRect(wxPoint(0, 0), size));
            break;
        case CQxAreaChild::State::Iconized:
            child->SetSize(StripRect(strip++));
            break;
        case CQxAreaChild::State::Normal:
            child->SetSize(child->m_normal);
            break;
        }
        // Called even though SetSize may send a size event: when the size stays the same no event
        // comes, yet the state may have changed.
        child->LayoutContent();
    }
    ApplyStacking();
    m_bInRelayout = false;
}

void CQxViewArea::ApplyStacking() {
    // Children above hide those they cover completely; a GL canvas below a partly covering window
    // stays, lowered under it.
    std::vector<wxRect> above;
    for (CQxAreaChild* child : m_children) {
        const wxRect rect = child->GetRect();
        // Each window is tested against single windows above it, so one that two others cover only
        // together stays shown. Hidden ones need not be added to the list, because whatever they
        // cover is also covered by the window that hides them. Of two equal rectangles the upper
        // one stays.
        const bool covered = std::any_of(above.begin(), above.end(), [&rect](const wxRect& r) { return r.Contains(rect); });
        child->Show(!covered);
        if (!covered) above.push_back(rect);
    }
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if ((*it)->IsShown()) (*it)->Raise();
}

void CQxViewArea::OnSize(wxSizeEvent& event) {
    Relayout();
    event.Skip();
}

bool CQxViewArea::HandleKey(int keyCode, int modifiers) {
    if (keyCode == WXK_F6 && (modifiers == wxMOD_CONTROL || modifiers == (wxMOD_CONTROL | wxMOD_SHIFT))) {
        ActivateNext(modifiers == wxMOD_CONTROL);
        return true;
    }
    if (keyCode == WXK_F4 && modifiers == wxMOD_CONTROL) {
        // Close goes through the close event, so a handler can still refuse. The key counts as
        // handled even with no child open.
        if (CQxAreaChild* active = GetActiveChild()) active->Close();
        return true;
    }
    return false;
}

void CQxViewArea::OnCharHook(wxKeyEvent& event) {
    if (!HandleKey(event.GetKeyCode(), event.GetModifiers())) event.Skip();
}
