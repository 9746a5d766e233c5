/*
 * Offers a palette of numbered colours and a button that opens it as a popup. Colours come from a
 * source function set by the application, or from a list given directly, and a colour is
 * identified by its index, so equal colours remain separate choices. Rebuild gives the cells their
 * indices, and MarkSelected, OnSendCommand and DrawCell rely on them. In a popup a click is
 * written back to the button; in a standalone bar it changes the bar's own selection, may open the
 * colour dialog and notifies the owner.
 */
#include "simstudio/uikit/wx/QxCutColorControls.h"

#include "simstudio/uikit/wx/QxColorRef.h"

#include <wx/arrstr.h>
#include <wx/dc.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>

#include <cmath>

namespace {

QxCutColorSource& CutColorSource() {
    static QxCutColorSource source;
    return source;
}

// The cell's own colour is passed in because the text colour is derived from it.
void DrawCellNumber(wxDC& dc, const wxRect& rect, int number, std::uint32_t color) {
    dc.SetTextForeground(NumberTextColour(color));
    dc.DrawLabel(wxString::Format("%d", number), rect, wxALIGN_CENTER);
}

} // namespace

void SetQxCutColorSource(QxCutColorSource source) {
    CutColorSource() = std::move(source);
}

// Returns the number of colours, 0 without a source. A source that reports failure may have filled
// in part of the list, so the list is cleared again.
int GetCutColorList(std::vector<std::uint32_t>& colors) {
    colors.clear();
    const QxCutColorSource& source = CutColorSource();
    if (!source || !source(colors)) colors.clear();
    return static_cast<int>(colors.size());
}

// ---- numbered palette

int CQxCutColorBar::NumberedBoxSide(double dpi) {
    const double ratio = dpi / 96.0;
    if (std::fabs(ratio - 1.0) <= 1e-10) return 25;
    return static_cast<int>(std::lround(25.0 * ratio));
}

// A positive request wins, and 12 or more colours take 12 columns. Fewer are fitted to the space:
// for 8 colours in 200x60 without offsets, n = 8 to 5 fail, then n = 4 gives a cell of 50 and 2
// rows, 60 < 100 holds, and the result is 5. If no n fits, or there are fewer than two colours, it
// is -1.
int CQxCutColorBar::ColumnsFor(int requested, int colorCount, const wxSize& rect, int horzOffset, int vertOffset) {
    if (requested > 0) return requested;
    if (colorCount >= 12) return 12;
    const int width = rect.x - 2 * horzOffset;
    const int height = rect.y - 2 * vertOffset;
    for (int n = colorCount; n > 1; --n) {
        // Zero when there are more columns than pixels; such an n is passed over.
        const int cell = width / n;
        if (cell != 0 && height < cell * (colorCount / n)) return n + 1;
    }
    return -1;
}

void CQxCutColorBar::SetUpCells() {
    // The box size is set before the base sets up the cells, from the screen's horizontal
    // resolution.
    if (m_bNumbered) {
        const int side = NumberedBoxSide(wxScreenDC().GetPPI().x);
        m_BoxSize = wxSize(side, side);
    }
    CQxColorBar::SetUpCells();
}

bool CQxCutColorBar::CreateControl(wxWindow* parent, const wxRect& rect, int id, int columns) {
    // Loaded before the call below because the column count depends on the number of colours. A
    // list given earlier through SetColorList is kept unless it is empty.
    if (m_colors.empty()) GetCutColorList(m_colors);
    return CQxColorBar::CreateControl(
        parent, rect, id, ColumnsFor(columns, static_cast<int>(m_colors.size()), rect.GetSize(), m_nHorzOffset,
                                     m_nVertOffset));
}

void CQxCutColorBar::SetColorList(const std::vector<std::uint32_t>& colors) {
    m_colors = colors;
    // Before the window exists the colours are only stored, so this may be called ahead of
    // CreateControl.
    if (GetHandle()) Rebuild();
}

void CQxCutColorBar::Rebuild() {
    CQxColorBar::Rebuild();
    // 0 shows no number, 1 shows it on the numbered cells, 2 only on the hot cell.
    const int mode = !m_bNumbered ? 0 : (m_bHotNumber ? 2 : 1);
    int index = 0;
    bool matched = false;
    for (CQxToolBarColorButton& cell : m_cells) {
        cell.m_bCutCell = true;
        // Only plain colour cells are counted, so their indices run without gaps from 0; -1 marks
        // a cell that has no place in the list.
        if (!cell.IsPlainColor() || cell.m_bIsLastColor || cell.m_bIsDocument) {
            cell.m_nIndex = -1;
            cell.m_nNumberMode = 0;
            continue;
        }
        cell.m_nIndex = index;
        cell.m_nNumberMode = mode;
        cell.m_bHighlight = index == m_nSelectedIndex;
        matched = matched || cell.m_bHighlight;
        ++index;
    }
    // Needs a second pass, since the last-colour cell is highlighted only if no other cell
    // matched, which is known once the first pass is over.
    for (CQxToolBarColorButton& cell : m_cells) {
        if (cell.m_bIsAutomatic) matched = matched || cell.m_bHighlight;
        if (cell.m_bIsLastColor) cell.m_bHighlight = !matched;
    }
}

// Also makes the selected cell the hot one, so in hot-number mode its number shows. Cells with
// index -1 keep their highlight as it was.
void CQxCutColorBar::MarkSelected() {
    m_iHot = -1;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        CQxToolBarColorButton& cell = m_cells[i];
        if (cell.m_nIndex < 0) continue;
        cell.m_bHighlight = cell.m_nIndex == m_nSelectedIndex;
        if (cell.m_bHighlight) m_iHot = static_cast<int>(i);
    }
}

// The colour is searched for only while the index is out of range; one not found selects entry 0.
// For a list of red, blue, red with index 2, a call with blue still ends at the third entry, red.
// The automatic colour leaves the index alone.
void CQxCutColorBar::SelectColor(std::uint32_t color) {
    const int count = static_cast<int>(m_colors.size());
    if (color != kQxAutoColor) {
        if (m_nSelectedIndex < 0 || m_nSelectedIndex >= count) {
            const auto found = std::find(m_colors.begin(), m_colors.end(), color);
            m_nSelectedIndex = found == m_colors.end() ? 0 : static_cast<int>(found - m_colors.begin());
        }
        // A valid index wins over the colour given: equal colours stay apart by number.
        if (m_nSelectedIndex < count) color = m_colors[static_cast<size_t>(m_nSelectedIndex)];
    }
    m_ColorSelected = color;
    if (!GetHandle()) return;
    MarkSelected();
    Refresh();
}

bool CQxCutColorBar::OnSendCommand(const CQxToolBarColorButton& cell) {
    if (cell.m_bIsLabel || cell.m_bSeparator) return false;
    // -1 stands for a click that names no list entry, such as one on the last-colour cell.
    const int index = cell.IsPlainColor() && !cell.m_bIsLastColor ? cell.m_nIndex : -1;
    const int count = static_cast<int>(m_colors.size());
    if (m_pParentBtn) {
        auto* button = dynamic_cast<CQxCutColorButton*>(m_pParentBtn);
        // Checked against the button's list, since that is the one read below. The index is stored
        // before UpdateColor, so number and colour already agree when the button reacts.
        if (button && index >= 0 && index < static_cast<int>(button->m_Colors.size())) {
            button->m_nSelectedIndex = index;
            button->UpdateColor(button->m_Colors[static_cast<size_t>(index)]);
        }
        // Closes also when the click named no entry; the button then keeps its colour.
        ClosePopup();
        return true;
    }
    if (index >= 0 && index != m_nSelectedIndex && index < count) {
        // Has to be set first: SelectColor takes the colour from a valid index, so the old index
        // would bring back the old colour.
        m_nSelectedIndex = index;
        SelectColor(m_colors[static_cast<size_t>(index)]);
    }
    if (m_bEditMode && m_nSelectedIndex >= 0 && m_nSelectedIndex < count) {
        std::uint32_t chosen = 0;
        if (RunColorDialog(m_colors[static_cast<size_t>(m_nSelectedIndex)], chosen)) {
            m_colors[static_cast<size_t>(m_nSelectedIndex)] = chosen;
            // The selection is put back after the cells are rebuilt, and MarkSelected then applies
            // it to the new ones.
            const int keep = m_nSelectedIndex;
            Rebuild();
            m_nSelectedIndex = keep;
            m_ColorSelected = chosen;
            MarkSelected();
        }
    }
    // A cancelled dialog still reports the click.
    NotifyOwner();
    return true;
}

void CQxCutColorBar::OnLeftUp(wxMouseEvent& event) {
    // Only a press that began on a cell and ends on one chooses it.
    const bool pressed = m_bPressedOnCell;
    // Cleared before any return, so a release outside the cells does not leave the press pending.
    m_bPressedOnCell = false;
    const int hit = HitTestCell(event.GetPosition());
    if (!pressed || hit < 0 || m_cells[static_cast<size_t>(hit)].m_bDisabled) return;
    // A copy, because OnSendCommand may rebuild m_cells while it is still using the cell.
    const CQxToolBarColorButton cell = m_cells[static_cast<size_t>(hit)];
    OnSendCommand(cell);
}

void CQxCutColorBar::DrawCell(wxDC& dc, const CQxToolBarColorButton& cell) const {
    CQxColorBar::DrawCell(dc, cell);
    if (cell.m_bDisabled || cell.m_nIndex < 0 || cell.m_rect.IsEmpty()) return;
    // Compares addresses, so the cell passed in must be the element of m_cells itself; a copy
    // would not count as hot.
    const bool hot = m_iHot >= 0 && &m_cells[static_cast<size_t>(m_iHot)] == &cell;
    if (cell.m_nNumberMode == 1 || (cell.m_nNumberMode == 2 && hot))
        DrawCellNumber(dc, cell.m_rect, cell.m_nIndex + 1, cell.m_Color);
}

// Lists equal colours by their numbers from 1: for A, B, A, C, B, A the groups are "1,3,6" and
// "2,5". Colours that occur once are left out.
void CQxCutColorBar::GetDuplicateGroups(wxArrayString& groups) const {
    groups.clear();
    std::vector<bool> grouped(m_colors.size(), false);
    for (size_t i = 0; i < m_colors.size(); ++i) {
        if (grouped[i]) continue;
        wxString text;
        for (size_t j = i + 1; j < m_colors.size(); ++j) {
            if (grouped[j] || m_colors[j] != m_colors[i]) continue;
            // Marks the entry as taken, so the outer loop does not start a second group from it.
            grouped[j] = true;
            text += text.empty() ? wxString::Format("%d,%d", static_cast<int>(i) + 1, static_cast<int>(j) + 1)
                                 : wxString::Format(",%d", static_cast<int>(j) + 1);
        }
        if (!text.empty()) groups.Add(text);
    }
}

// ---- button

CQxCutColorButton::CQxCutColorButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : CQxColorButton(parent, id, pos, size) {}

void CQxCutColorButton::OnShowColorPopup() {
    // Defaults are filled in only while no popup is open; a column count set by the caller is
    // kept.
    if (!GetPopup()) {
        if (m_Colors.empty()) m_Colors = CQxColorBar::DefaultColors();
        if (m_nColumns <= 0 && m_Colors.size() >= 12) m_nColumns = 12;
    }
    CQxColorButton::OnShowColorPopup();
}

CQxColorBar* CQxCutColorButton::MakePopupBar() {
    return new CQxCutColorBar;
}

// The cast relies on MakePopupBar returning a CQxCutColorBar; an override there must return that
// type or one derived from it.
void CQxCutColorButton::ConfigurePopupBar(CQxColorBar& bar) {
    auto& cut = static_cast<CQxCutColorBar&>(bar);
    // Stays automatic when the index lies outside the button's list.
    cut.m_ColorSelected = kQxAutoColor;
    cut.m_nSelectedIndex = m_nSelectedIndex;
    if (m_nSelectedIndex >= 0 && m_nSelectedIndex < static_cast<int>(m_Colors.size()))
        cut.m_ColorSelected = m_Colors[static_cast<size_t>(m_nSelectedIndex)];
    cut.m_bNumbered = m_bShowNumber;
    cut.m_bHotNumber = m_bHotNumber;
    cut.m_bEditMode = false;
}

void CQxCutColorButton::Draw(wxDC& dc, const wxRect& rect) const {
    const int arrowWidth = 16 + 8;
    // The right 24 pixels belong to the arrow: a width of 100 leaves 76 for the colour frame, and
    // the arrow starts at x = 76.
    const wxRect box =
        DrawColourFrame(dc, wxRect(rect.GetLeft(), rect.GetTop(), rect.GetWidth() - arrowWidth, rect.GetHeight()));
    // A disabled button or the automatic colour shows the frame without a fill.
    if (IsEnabled() && m_Color != kQxAutoColor) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(FromColorRef(m_Color)));
        dc.DrawRectangle(box);
    }
    if (m_bShowNumber) {
        dc.SetFont(GetFont());
        DrawCellNumber(dc, box, m_nSelectedIndex + 1, m_Color);
    }
    const wxRect arrow(rect.GetRight() - arrowWidth + 1, rect.GetTop(), arrowWidth, rect.GetHeight());
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(arrow);
    // The point of a triangle 8 pixels wide and 4 high, set 2 below the middle so that the shape
    // is centred vertically.
    const wxPoint tip(arrow.GetLeft() + arrow.GetWidth() / 2, arrow.GetTop() + arrow.GetHeight() / 2 + 2);
    const wxPoint triangle[] = {tip + wxPoint(-4, -4), tip + wxPoint(4, -4), tip};
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT)));
    dc.DrawPolygon(3, triangle);
}
