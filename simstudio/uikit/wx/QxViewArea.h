// The area of the main window that holds the 3-D views side by side: our stand-in for the MDI client,
// because the toolkit's MDI client on GTK is a notebook that shows one child at a time. Children are
// placed by their owner (or tiled / cascaded here), can be maximised over the whole area or minimised
// to a title strip along its bottom edge, and are stacked with the active one on top. A child that a
// window above it covers completely is hidden, so that GL canvases (native windows) never paint
// through the window in front of them. Ctrl+F6 / Ctrl+Shift+F6 activate the next / previous child,
// Ctrl+F4 closes the active one. Include only from files built with the toolkit.
#pragma once

#include <wx/window.h>

#include <vector>

class CQxViewArea;

class CQxAreaChild : public wxWindow {
public:
    // Joins the area on top of its children and becomes the active one; `maximized` starts it
    // maximised.
    CQxAreaChild(CQxViewArea* area, const wxString& title, bool maximized = false);
    ~CQxAreaChild() override;

    CQxViewArea* GetArea() const { return m_area; }
    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title);
    // The window laid over the whole child while it is not minimised (the child's only content).
    void SetContent(wxWindow* content);
    wxWindow* GetContent() const { return m_content; }

    void Activate();
    void Maximize(bool maximize = true);
    void Iconize(bool iconize = true);
    void Restore();
    bool IsMaximized() const { return m_state == State::Maximized; }
    bool IsIconized() const { return m_state == State::Iconized; }
    // The rectangle of the normal state (area coordinates), kept while the child is maximised or
    // minimised; setting it moves a child in the normal state at once.
    wxRect GetNormalRect() const { return m_normal; }
    void SetNormalRect(const wxRect& rect);
    // Close() sends the close event to the child's handlers; when the last of them lets it through
    // (skips) without a veto, the child leaves the area at once, so that no stale entry stays, and
    // its window is destroyed once the event has been handled.

private:
    enum class State { Normal, Maximized, Iconized };
    friend class CQxViewArea;
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnStripClick(wxMouseEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnDefaultClose(wxCloseEvent& event);
    void LayoutContent();

    CQxViewArea* m_area;
    wxString m_title;
    wxWindow* m_content = nullptr;
    State m_state = State::Normal;
    wxRect m_normal;
    bool m_bClosing = false;
    bool m_bContentStripped = false; // the content is hidden because the child is minimised
};

class CQxViewArea : public wxWindow {
public:
    static constexpr int kStripWidth = 160, kStripHeight = 24;
    // The offset of each cascaded child from the one below it.
    static constexpr int kCascadeStep = 24;

    explicit CQxViewArea(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~CQxViewArea() override;

    // The children in stacking order, the topmost (the active one) first.
    const std::vector<CQxAreaChild*>& Children() const { return m_children; }
    // The children in the order they joined (the window list's order).
    std::vector<CQxAreaChild*> ChildrenInJoinOrder() const { return m_joined; }
    CQxAreaChild* GetActiveChild() const { return m_children.empty() ? nullptr : m_children.front(); }
    // The next (or previous) child in join order after the active one becomes active; a maximised
    // active child hands its maximised state on.
    void ActivateNext(bool forward = true);
    // Side by side (wxVERTICAL, columns) or one above the other (wxHORIZONTAL, rows), every child
    // that is not minimised; up to three in one row or column, more in a grid.
    void Tile(wxOrientation orientation);
    // Every child that is not minimised, each offset from the one below it, the active one on top.
    void Cascade();
    // The minimised children's strips along the bottom edge, left to right in join order.
    void ArrangeIcons();
    // Ctrl+F6 / Ctrl+Shift+F6 / Ctrl+F4; true when the key was one of them.
    bool HandleKey(int keyCode, int modifiers);
    // Where the strip of the k-th minimised child goes.
    wxRect StripRect(std::size_t k) const;
    // Re-applies the places (maximised child, strips) and the stacking; hides covered children.
    void Relayout();

private:
    friend class CQxAreaChild;
    void Join(CQxAreaChild* child);
    void Leave(CQxAreaChild* child);
    void DestroyClosed();
    void BringToTop(CQxAreaChild* child);
    // The stacking order on screen follows the list; each child fully covered by one above is hidden.
    void ApplyStacking();
    void OnSize(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);

    std::vector<CQxAreaChild*> m_children; // stacking order, top first
    std::vector<CQxAreaChild*> m_joined;   // join order
    std::vector<CQxAreaChild*> m_closed;   // closed children whose windows go next
    bool m_bInRelayout = false;
};

// The places of n tiled windows in an area of width x height (MDI tiling): up to three in one row
// (vertical) or column (horizontal); more in a grid of floor(sqrt(n)) columns (rows), the remainder
// going to the last columns (rows). Toolkit-independent geometry; exposed for the tests.
std::vector<wxRect> QxTileRects(int n, int width, int height, wxOrientation orientation);
