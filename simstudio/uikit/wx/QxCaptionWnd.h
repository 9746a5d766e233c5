// The floating caption bar of a kernel preview: up to twelve small view buttons (fit, moves, zooms,
// rotations, switch view) and an optional menu button along the preview's top edge. A button click
// reaches the owner as a numeric code; the bar closes itself (code 0) once the cursor leaves it, but
// not while its menu is open. Include only from files built with the toolkit.
#pragma once

#include <wx/frame.h>
#include <wx/timer.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class wxButton;
class wxMenu;

class CQxCaptionWnd : public wxFrame {
public:
    static constexpr int kViewButtons = 12;
    static constexpr int kActivityTimer = 33;
    static constexpr int kActivityMilliseconds = 100;

    // Tool-tip, image index and the code sent to the owner of the view buttons, from the bar's right
    // edge to its left.
    struct ButtonInfo {
        const char* tip;
        int image;
        int code;
    };
    static const std::array<ButtonInfo, kViewButtons>& Buttons();

    struct Place {
        int order; // index into Buttons(), -1 for the menu button
        wxRect rect;
    };
    // Where the created buttons go: each w + 6 by h + 6 for menu images of w by h, right to left from
    // the bar's width less the right margin, w + 7 apart; hidden buttons leave no gap.
    static std::vector<Place> Layout(int barWidth, int captionHeight, const wxSize& image,
                                     const std::array<bool, kViewButtons>& visible, bool withMenu);

    // `sendCode` gets the button codes and 0 when the bar closes; `menuOpen` (the owner's flag) is
    // set while the menu is shown.
    CQxCaptionWnd(std::function<void(int)> sendCode, std::uint32_t* menuOpen);
    ~CQxCaptionWnd() override;

    // The flags are read at creation; the owner clears some first.
    std::array<bool, kViewButtons> m_bVisible{};
    // Over the owner's top-left client corner, as wide as its client area. False when no window
    // could be made (the caller deletes the object then).
    bool Create(wxWindow* owner, wxMenu* menu, const wxPoint& screenPos);

    // The created view button of an order, null when hidden.
    wxButton* ViewButton(int order) const { return m_buttons[static_cast<std::size_t>(order)]; }
    wxButton* MenuButton() const { return m_menuButton; }
    // One activity check: closes when the cursor is outside the bar shrunk by 2 pixels, unless the
    // owner's menu is open. The cursor position is given for tests.
    void CheckActivity(const wxPoint& screenCursor);
    // Hides the bar and tells the owner (code 0) after the current event.
    void CloseBar();
    bool IsClosing() const { return m_bClosing; }
    static int CaptionHeight();
    static wxSize MenuImageSize();

protected:
    // The chosen command of the menu, or wxID_NONE; tests give their own.
    virtual int ShowMenu(wxMenu& menu, const wxPoint& at);

private:
    void OnButton(int order);
    void OnMenuButton();
    void OnPaint(wxPaintEvent& event);

    std::function<void(int)> m_sendCode;
    std::uint32_t* m_pMenuOpen;
    wxWindow* m_owner = nullptr;
    wxMenu* m_menu = nullptr;
    std::array<wxButton*, kViewButtons> m_buttons{};
    wxButton* m_menuButton = nullptr;
    wxTimer m_activity;
    bool m_bClosing = false;
};
