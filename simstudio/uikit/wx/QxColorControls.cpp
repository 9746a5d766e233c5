#include "simstudio/uikit/wx/QxColorControls.h"

#include "simstudio/uikit/wx/QxColorRef.h"

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/gdicmn.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

// The side of a menu image in the toolkit.
constexpr int kMenuImageSize = 16;

bool HoldsColor(const std::vector<std::uint32_t>& colors, std::uint32_t color) {
    return std::find(colors.begin(), colors.end(), color) != colors.end();
}

} // namespace

wxString CQxToolBarColorButton::TooltipText() const {
    if (m_bDisabled || m_bSeparator || (!m_bTooltip && !m_bCutCell)) return wxString();
    if (!IsPlainColor()) return m_strText;
    const wxColour colour = FromColorRef(m_Color);
    if (m_bCutCell) return wxString::Format("%d, %d, %d", colour.Red(), colour.Green(), colour.Blue());
    return wxString::Format("Hex={%02X,%02X,%02X}", colour.Red(), colour.Green(), colour.Blue());
}

wxColour NumberTextColour(std::uint32_t color) {
    const wxColour c = FromColorRef(color);
    return c.Red() + c.Green() + c.Blue() < 384 ? *wxWHITE : *wxBLACK;
}

// ---- palette

CQxColorBar::CQxColorBar() = default;

CQxColorBar::~CQxColorBar() = default;

std::vector<std::uint32_t> CQxColorBar::DefaultColors() {
    return {0x000000, 0x808080, 0x000080, 0x008080, 0x008000, 0x808000, 0x800000, 0x800080, 0x408080, 0x404000,
            0xFFFFFF, 0xC0C0C0, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x80FFFF, 0x8080FF};
}

bool CQxColorBar::CreateControl(wxWindow* parent, const wxRect& rect, int id, int columns) {
    if (m_colors.empty()) m_colors = DefaultColors();
    m_nNumColumns = columns;
    m_nCommandID = id;
    if (!Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
        return false;
    SetUpCells();
    return true;
}

bool CQxColorBar::CreateInPopup(wxWindow* popup, CQxColorButton* button) {
    m_pParentBtn = button;
    m_nCommandID = -1;
    if (!Create(popup, 1, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)) return false;
    SetUpCells();
    SetSize(ContentSize());
    return true;
}

void CQxColorBar::SetUpCells() {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CQxColorBar::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        m_bPressedOnCell = HitTestCell(e.GetPosition()) >= 0;
        e.Skip();
    });
    Bind(wxEVT_LEFT_UP, &CQxColorBar::OnLeftUp, this);
    // In a drop-down, Escape closes it; a click outside is the transient window's own dismissal.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (m_pParentBtn && e.GetKeyCode() == WXK_ESCAPE)
            ClosePopup();
        else
            e.Skip();
    });
    Bind(wxEVT_MOTION, &CQxColorBar::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CQxColorBar::OnLeave, this);
    if (m_BoxSize.x <= 0) m_BoxSize = wxSize(kMenuImageSize + 1, kMenuImageSize + 1);
    m_nRowHeight = m_BoxSize.y * 3 / 2;
    Rebuild();
}

void CQxColorBar::Rebuild() {
    m_cells.clear();
    m_iHot = -1;
    bool matched = false;
    if (!m_strAutoColor.empty()) {
        CQxToolBarColorButton cell;
        cell.m_bIsAutomatic = true;
        cell.m_Color = m_ColorAutomatic;
        cell.m_bHighlight = m_ColorSelected == kQxAutoColor;
        cell.m_strText = m_strAutoColor;
        matched = cell.m_bHighlight;
        m_cells.push_back(cell);
    }
    for (std::uint32_t color : m_colors) {
        CQxToolBarColorButton cell;
        cell.m_Color = color;
        cell.m_bHighlight = color == m_ColorSelected;
        matched = matched || cell.m_bHighlight;
        m_cells.push_back(cell);
    }
    if (!m_strOtherColor.empty()) {
        CQxToolBarColorButton separator;
        separator.m_bSeparator = true;
        m_cells.push_back(separator);
        CQxToolBarColorButton other;
        other.m_bIsOther = true;
        other.m_Color = kQxAutoColor;
        other.m_strText = m_strOtherColor;
        m_cells.push_back(other);
        CQxToolBarColorButton last;
        last.m_bIsLastColor = true;
        last.m_Color = m_ColorSelected;
        last.m_bHighlight = !matched;
        m_cells.push_back(last);
    }
    for (CQxToolBarColorButton& cell : m_cells) {
        cell.m_bTooltip = m_bTooltip;
        cell.m_bDisabled = !m_bCellsEnabled;
    }
    AdjustLocations();
}

void CQxColorBar::AdjustLocations() {
    if (!GetHandle()) return;
    const int columns = m_nNumColumns > 0 ? m_nNumColumns : 8;
    const int left = m_nHorzMargin + m_nHorzOffset;
    const int top = m_nVertMargin + m_nVertOffset;
    // A drop-down is as wide as its columns; a fixed palette as its window.
    const int right = m_pParentBtn ? left + columns * m_BoxSize.x : std::max(GetClientSize().x - left, left + 1);
    int x = left;
    int y = top;
    bool pending = !(!m_strAutoColor.empty() && m_ColorSelected == kQxAutoColor);
    for (const CQxToolBarColorButton& cell : m_cells)
        if (cell.IsPlainColor() && !cell.m_bIsLastColor && cell.m_Color == m_ColorSelected) pending = false;
    bool afterSeparator = false;
    for (CQxToolBarColorButton& cell : m_cells) {
        if (cell.m_bSeparator) {
            if (afterSeparator) {
                cell.m_rect = wxRect();
                continue;
            }
            if (x != left) y += m_BoxSize.y + m_nVertOffset;
            cell.m_rect = wxRect(left, y, right - left, 2);
            y += 4;
            x = left;
            afterSeparator = true;
            continue;
        }
        afterSeparator = false;
        if (cell.m_bIsAutomatic || cell.m_bIsOther || cell.m_bIsLabel) {
            if (x != left) {
                y += m_BoxSize.y + m_nVertOffset;
                x = left;
            }
            if (cell.m_bIsOther && pending) {
                const int bottom = y + m_nRowHeight - m_nVertOffset / 2;
                cell.m_rect = wxRect(x, y, right - m_BoxSize.x - x, bottom - y);
                y += (bottom - m_BoxSize.y - y) / 2;
                x = right - m_BoxSize.x;
            } else {
                cell.m_rect = wxRect(left, y, right - left, m_nRowHeight - m_nVertOffset / 2);
                y += m_nRowHeight - m_nVertOffset / 2;
            }
            if (cell.m_bIsOther) cell.m_rect.Deflate(m_nHorzOffset / 2, m_nVertOffset / 2);
            continue;
        }
        if (cell.m_bIsLastColor && !pending) {
            cell.m_rect = wxRect();
            continue;
        }
        if (x + m_BoxSize.x > right) {
            y += m_BoxSize.y;
            x = left;
        }
        cell.m_rect = wxRect(x, y, m_BoxSize.x, m_BoxSize.y);
        x += m_BoxSize.x;
    }
    Refresh();
}

wxSize CQxColorBar::ContentSize() const {
    int w = 0;
    int h = 0;
    for (const CQxToolBarColorButton& cell : m_cells) {
        w = std::max(w, cell.m_rect.GetRight() + 1);
        h = std::max(h, cell.m_rect.GetBottom() + 1);
    }
    return wxSize(w + m_nHorzMargin + m_nHorzOffset, h + m_nVertMargin + m_nVertOffset);
}

int CQxColorBar::HitTestCell(const wxPoint& point) const {
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (!m_cells[i].m_bSeparator && !m_cells[i].m_rect.IsEmpty() && m_cells[i].m_rect.Contains(point))
            return static_cast<int>(i);
    return -1;
}

void CQxColorBar::SelectColor(std::uint32_t color) {
    if (color == m_ColorSelected) return;
    m_ColorSelected = color;
    if (!GetHandle()) return;
    bool otherColor = !(m_ColorAutomatic != kQxAutoColor && color == kQxAutoColor);
    m_iHot = -1;
    bool lastShown = false;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        CQxToolBarColorButton& cell = m_cells[i];
        if (cell.m_bSeparator || cell.m_bIsOther || cell.m_bIsLabel) continue;
        cell.m_bHighlight = false;
        if (cell.m_bIsLastColor) {
            cell.m_Color = color;
            cell.m_bHighlight = true;
            lastShown = !cell.m_rect.IsEmpty();
            continue;
        }
        if ((cell.m_bIsAutomatic && color == kQxAutoColor) || (!cell.m_bIsAutomatic && cell.m_Color == color)) {
            cell.m_bHighlight = true;
            m_iHot = static_cast<int>(i);
            otherColor = false;
        }
    }
    if (lastShown != otherColor) AdjustLocations();
    Refresh();
}

bool CQxColorBar::RunColorDialog(std::uint32_t initial, std::uint32_t& chosen) {
    wxColourData data;
    data.SetColour(FromColorRef(initial == kQxAutoColor ? 0 : initial));
    wxColourDialog dialog(wxGetTopLevelParent(this), &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    chosen = ToColorRef(dialog.GetColourData().GetColour());
    return true;
}

void CQxColorBar::NotifyOwner() {
    wxWindow* owner = GetParent();
    if (!owner) return;
    wxCommandEvent command(wxEVT_BUTTON, m_nCommandID);
    command.SetEventObject(this);
    owner->GetEventHandler()->ProcessEvent(command);
}

void CQxColorBar::ClosePopup() {
    if (auto* popup = dynamic_cast<CQxColorPopupMenu*>(GetParent())) popup->CloseMenu();
}

bool CQxColorBar::OnSendCommand(const CQxToolBarColorButton& cell) {
    if (cell.m_bIsLabel || cell.m_bSeparator) return false;
    std::uint32_t color = kQxAutoColor;
    if (cell.m_bIsOther) {
        if (!RunColorDialog(m_ColorSelected == kQxAutoColor ? m_ColorAutomatic : m_ColorSelected, color)) {
            if (m_pParentBtn) ClosePopup();
            return true;
        }
    } else if (!cell.m_bIsAutomatic) {
        color = cell.m_Color;
    }
    if (m_pParentBtn) {
        CQxColorButton* button = m_pParentBtn;
        button->UpdateColor(color);
        ClosePopup();
        return true;
    }
    SelectColor(color);
    NotifyOwner();
    return true;
}

void CQxColorBar::DoUpdateWindowUI(wxUpdateUIEvent& event) {
    // Only palettes with a command of their own are enabled by handlers; the window stays usable.
    if (m_nCommandID == 0 || m_nCommandID == -1 || !event.GetSetEnabled()) return;
    const bool enabled = event.GetEnabled();
    if (enabled == m_bCellsEnabled) return;
    m_bCellsEnabled = enabled;
    for (CQxToolBarColorButton& cell : m_cells)
        cell.m_bDisabled = !enabled;
    Refresh();
}

void CQxColorBar::OnLeftUp(wxMouseEvent& event) {
    const int hit = HitTestCell(event.GetPosition());
    m_bPressedOnCell = false;
    if (hit < 0 || m_cells[static_cast<size_t>(hit)].m_bDisabled) return;
    const CQxToolBarColorButton cell = m_cells[static_cast<size_t>(hit)];
    OnSendCommand(cell);
}

void CQxColorBar::OnMotion(wxMouseEvent& event) {
    const int hit = HitTestCell(event.GetPosition());
    if (hit != m_iHot) {
        m_iHot = hit;
        Refresh();
    }
    const wxString tip = hit >= 0 ? m_cells[static_cast<size_t>(hit)].TooltipText() : wxString();
    if (tip.empty())
        UnsetToolTip();
    else if (GetToolTipText() != tip)
        SetToolTip(tip);
}

void CQxColorBar::OnLeave(wxMouseEvent& event) {
    if (m_iHot >= 0) {
        m_iHot = -1;
        Refresh();
    }
    event.Skip();
}

void CQxColorBar::DrawCell(wxDC& dc, const CQxToolBarColorButton& cell) const {
    if (cell.m_rect.IsEmpty()) return;
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    if (cell.m_bSeparator) {
        dc.SetPen(wxPen(shadow));
        dc.DrawLine(cell.m_rect.GetLeft(), cell.m_rect.GetTop(), cell.m_rect.GetRight(), cell.m_rect.GetTop());
        return;
    }
    if (cell.m_bHighlight) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(cell.m_rect);
    }
    wxRect frame = cell.m_rect;
    frame.Deflate(2);
    if (cell.IsPlainColor()) {
        if (!cell.m_bDisabled) {
            dc.SetPen(wxPen(shadow));
            dc.SetBrush(wxBrush(FromColorRef(cell.m_Color)));
            dc.DrawRectangle(frame.x, frame.y, frame.width - 1, frame.height - 1);
        }
        return;
    }
    dc.SetTextForeground(wxSystemSettings::GetColour(cell.m_bDisabled ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_BTNTEXT));
    wxRect text = frame;
    if (cell.m_bIsAutomatic && cell.m_Color != kQxAutoColor) {
        wxRect square = cell.m_rect;
        square.Deflate(3);
        square.width = square.height;
        dc.SetPen(wxPen(shadow));
        dc.SetBrush(wxBrush(FromColorRef(cell.m_Color)));
        dc.DrawRectangle(square);
        text.SetLeft(square.GetRight() + 2);
    }
    dc.DrawLabel(cell.m_strText, text, cell.m_bIsLabel ? wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL : wxALIGN_CENTER);
}

void CQxColorBar::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU)));
    dc.Clear();
    for (const CQxToolBarColorButton& cell : m_cells)
        DrawCell(dc, cell);
}

// ---- drop-down

CQxColorPopupMenu::CQxColorPopupMenu(wxWindow* parent, CQxColorBar* bar)
    : wxPopupTransientWindow(parent, wxBORDER_SIMPLE), m_bar(bar) {}

CQxColorPopupMenu::~CQxColorPopupMenu() {
    if (m_bar && m_bar->m_pParentBtn) m_bar->m_pParentBtn->PopupClosed();
}

void CQxColorPopupMenu::OnDismiss() {
    if (m_bar && m_bar->m_pParentBtn) {
        CQxColorButton* button = m_bar->m_pParentBtn;
        m_bar->m_pParentBtn = nullptr;
        button->PopupClosed();
        button->SetFocus();
    }
    // Often reached from the palette's own handler: deleted once that has returned.
    Hide();
    wxTheApp->ScheduleForDestruction(this);
}

// ---- button

CQxColorButton::CQxColorButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CQxColorButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CQxColorButton::OnLeftDown, this);
}

CQxColorButton::~CQxColorButton() {
    if (m_pPopup) {
        if (CQxColorBar* bar = m_pPopup->GetMenuBar()) bar->m_pParentBtn = nullptr;
        m_pPopup->Destroy();
    }
}

void CQxColorButton::AddColor(std::uint32_t color) {
    if (!HoldsColor(m_lstColors, color)) m_lstColors.push_back(color);
}

void CQxColorButton::SetColor(std::uint32_t color) {
    m_Color = color;
    Refresh();
}

void CQxColorButton::UpdateColor(std::uint32_t color) {
    SetColor(color);
    wxCommandEvent clicked(wxEVT_BUTTON, GetId());
    clicked.SetEventObject(this);
    if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(clicked);
}

void CQxColorButton::EnableAutomaticButton(const wxString& label, std::uint32_t automatic, bool enable) {
    m_strAutoColorText = enable ? label : wxString();
    m_ColorAutomatic = automatic;
}

void CQxColorButton::EnableOtherButton(const wxString& label, bool enable) {
    m_strOtherText = enable ? label : wxString();
}

CQxColorBar* CQxColorButton::MakePopupBar() {
    return new CQxColorBar;
}

void CQxColorButton::OnShowColorPopup() {
    // The program's colours become the palette once; later additions do not change it.
    if (!m_bPaletteMade && !m_lstColors.empty()) {
        m_Colors = m_lstColors;
        m_bPaletteMade = true;
    }
    if (m_pPopup) {
        CQxColorPopupMenu* popup = m_pPopup;
        m_pPopup = nullptr;
        if (CQxColorBar* bar = popup->GetMenuBar()) bar->m_pParentBtn = nullptr;
        popup->Destroy();
        return;
    }
    if (m_Colors.empty()) m_Colors = CQxColorBar::DefaultColors();
    CQxColorBar* bar = MakePopupBar();
    bar->m_colors = m_Colors;
    bar->m_ColorSelected = m_Color;
    bar->m_strAutoColor = m_strAutoColorText;
    bar->m_strOtherColor = m_strOtherText;
    bar->m_nNumColumns = m_nColumns;
    bar->m_ColorAutomatic = m_ColorAutomatic;
    bar->m_bTooltip = m_bTooltip;
    ConfigurePopupBar(*bar);
    auto* popup = new CQxColorPopupMenu(this, bar);
    if (!bar->CreateInPopup(popup, this)) {
        delete bar;
        popup->Destroy();
        return;
    }
    popup->SetClientSize(bar->GetSize());
    m_pPopup = popup;
    const wxRect own = GetScreenRect();
    popup->Position(own.GetBottomLeft(), wxSize(0, 0));
    popup->Popup(bar);
}

wxRect CQxColorButton::DrawColourFrame(wxDC& dc, const wxRect& area) {
    wxRect box = area;
    box.Deflate(2);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    dc.DrawRectangle(box);
    box.Deflate(1);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
    dc.DrawRectangle(box);
    box.Deflate(1);
    return box;
}

void CQxColorButton::Draw(wxDC& dc, const wxRect& rect) const {
    const int arrowWidth = kMenuImageSize + 8;
    const wxRect arrow(rect.GetRight() - arrowWidth + 1, rect.GetTop(), arrowWidth, rect.GetHeight());
    wxRect area(rect.GetLeft(), rect.GetTop(), rect.GetWidth() - arrowWidth, rect.GetHeight());
    const std::uint32_t shown = m_Color == kQxAutoColor ? m_ColorAutomatic : m_Color;
    bool labelDrawn = false;
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    if (m_Color == kQxAutoColor && !m_strAutoColorText.empty()) {
        const wxRect label(area.GetLeft() + area.GetHeight(), area.GetTop(), area.GetWidth() - area.GetHeight(),
                           area.GetHeight());
        dc.DrawLabel(m_strAutoColorText, label, wxALIGN_CENTER);
        area.width = area.height;
        labelDrawn = true;
    }
    const wxRect box = DrawColourFrame(dc, area);
    if (shown != kQxAutoColor && (IsEnabled() || (m_bFillWhenDisabled && !m_bCaption))) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(FromColorRef(shown)));
        dc.DrawRectangle(box);
    }
    if (!labelDrawn && m_bCaption) dc.DrawLabel(m_strCaption, area, wxALIGN_CENTER);
    wxRendererNative::Get().DrawDropArrow(const_cast<CQxColorButton*>(this), dc, arrow,
                                          IsEnabled() ? 0 : static_cast<int>(wxCONTROL_DISABLED));
}

void CQxColorButton::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    Draw(dc, wxRect(GetClientSize()));
}

void CQxColorButton::OnLeftDown(wxMouseEvent&) {
    if (IsEnabled()) OnShowColorPopup();
}
