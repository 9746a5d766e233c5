#include "simstudio/uikit/wx/QxCaptionWnd.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/settings.h>

namespace {

constexpr int kRightMargin = 4;
constexpr int kCaptionMargin = 2;

// Short faces for the buttons: the bar has no pictures of its own.
const char* const kFaces[CQxCaptionWnd::kViewButtons] = {"F", "v", "^", ">", "<", "+", "-", "z", "Z", "x", "X", "S"};

} // namespace

const std::array<CQxCaptionWnd::ButtonInfo, CQxCaptionWnd::kViewButtons>& CQxCaptionWnd::Buttons() {
    static const std::array<ButtonInfo, kViewButtons> buttons = {{
        {"Fit", 11, 12},
        {"Down", 10, 11},
        {"Up", 9, 10},
        {"Right", 8, 9},
        {"Left", 7, 8},
        {"Zoom In", 6, 7},
        {"Zoom Out", 5, 6},
        {"Rotate Clw Z", 4, 5},
        {"Rotate Ccw Z", 3, 4},
        {"Rotate Clw X", 2, 3},
        {"Rotate Ccw X", 1, 2},
        {"Switch View", 0, 1},
    }};
    return buttons;
}

wxSize CQxCaptionWnd::MenuImageSize() {
    return {16, 16};
}

int CQxCaptionWnd::CaptionHeight() {
    return MenuImageSize().y + 12;
}

std::vector<CQxCaptionWnd::Place> CQxCaptionWnd::Layout(int barWidth, int captionHeight, const wxSize& image,
                                                        const std::array<bool, kViewButtons>& visible,
                                                        bool withMenu) {
    const int width = image.x + 6, height = image.y + 6;
    const int top = captionHeight >= image.y + 8 ? (captionHeight - image.y - 6) / 2 + 1 : kCaptionMargin;
    int right = barWidth - kRightMargin;
    std::vector<Place> places;
    for (int order = 0; order < kViewButtons; ++order) {
        if (!visible[static_cast<std::size_t>(order)]) continue;
        places.push_back({order, wxRect(right - width, top, width, height)});
        right -= image.x + 7;
    }
    if (withMenu) places.push_back({-1, wxRect(right - width, top, width, height)});
    return places;
}

CQxCaptionWnd::CQxCaptionWnd(std::function<void(int)> sendCode, std::uint32_t* menuOpen)
    : m_sendCode(std::move(sendCode)), m_pMenuOpen(menuOpen) {
    m_bVisible.fill(true);
}

CQxCaptionWnd::~CQxCaptionWnd() {
    m_activity.Stop();
}

bool CQxCaptionWnd::Create(wxWindow* owner, wxMenu* menu, const wxPoint& screenPos) {
    if (!owner) return false;
    m_owner = owner;
    m_menu = menu;
    const wxSize size(owner->GetClientSize().x, CaptionHeight());
    if (!wxFrame::Create(owner, wxID_ANY, wxString(), screenPos, size,
                         wxFRAME_TOOL_WINDOW | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT |
                             wxBORDER_NONE))
        return false;
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    for (const Place& place : Layout(size.x, size.y, MenuImageSize(), m_bVisible, menu != nullptr)) {
        if (place.order < 0) {
            m_menuButton = new wxButton(this, wxID_ANY, "=", place.rect.GetPosition(), place.rect.GetSize(),
                                        wxBU_EXACTFIT | wxBORDER_NONE);
            m_menuButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMenuButton(); });
            continue;
        }
        const ButtonInfo& info = Buttons()[static_cast<std::size_t>(place.order)];
        auto* button = new wxButton(this, wxID_ANY, kFaces[place.order], place.rect.GetPosition(),
                                    place.rect.GetSize(), wxBU_EXACTFIT | wxBORDER_NONE);
        button->SetToolTip(info.tip);
        const int order = place.order;
        button->Bind(wxEVT_BUTTON, [this, order](wxCommandEvent&) { OnButton(order); });
        m_buttons[static_cast<std::size_t>(place.order)] = button;
    }
    Bind(wxEVT_PAINT, &CQxCaptionWnd::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    // The bar is not dragged by the user.
    Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent&) {});
    m_activity.SetOwner(this, kActivityTimer);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CheckActivity(wxGetMousePosition()); }, kActivityTimer);
    ShowWithoutActivating();
    m_activity.Start(kActivityMilliseconds);
    return true;
}

void CQxCaptionWnd::CheckActivity(const wxPoint& screenCursor) {
    if (m_bClosing) return;
    // An open menu keeps the bar, wherever the cursor goes meanwhile.
    if (m_pMenuOpen && *m_pMenuOpen) return;
    wxRect inner = GetScreenRect();
    inner.Deflate(2);
    if (inner.Contains(screenCursor)) return;
    CloseBar();
}

void CQxCaptionWnd::CloseBar() {
    if (m_bClosing) return;
    m_bClosing = true;
    m_activity.Stop();
    Hide();
    // Posted: the owner destroys the bar, which must not happen inside the bar's own handler.
    auto send = m_sendCode;
    if (m_owner && send)
        m_owner->CallAfter([send] { send(0); });
}

void CQxCaptionWnd::OnButton(int order) {
    if (m_sendCode) m_sendCode(Buttons()[static_cast<std::size_t>(order)].code);
}

int CQxCaptionWnd::ShowMenu(wxMenu& menu, const wxPoint& at) {
    return GetPopupMenuSelectionFromUser(menu, at);
}

void CQxCaptionWnd::OnMenuButton() {
    if (!m_menu || !m_menuButton) return;
    if (m_pMenuOpen) *m_pMenuOpen = 1;
    const wxRect rect = m_menuButton->GetRect();
    const int chosen = ShowMenu(*m_menu, wxPoint(rect.GetLeft(), rect.GetBottom()));
    if (m_pMenuOpen) *m_pMenuOpen = 0;
    if (chosen != wxID_NONE && m_owner) {
        wxCommandEvent command(wxEVT_MENU, chosen);
        command.SetEventObject(m_owner);
        wxPostEvent(m_owner, command);
    }
}

void CQxCaptionWnd::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);
    const wxString title = GetTitle();
    if (title.empty()) return;
    int leftmost = size.x;
    for (wxWindow* child : GetChildren())
        leftmost = std::min(leftmost, child->GetPosition().x);
    const int left = 4, right = leftmost - 4;
    if (right <= left) return;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT));
    const wxString shown = wxControl::Ellipsize(title, dc, wxELLIPSIZE_END, right - left);
    const int height = dc.GetCharHeight();
    dc.DrawText(shown, left, (size.y - height) / 2);
}
