/*
 * Puts the splash on screen as a borderless frame with a gradient picture drawn in code and three
 * texts over it. CQxSplashWnd drives it through ISplashSurface; at each paint the frame calls the
 * surface, which asks that owner for layout, texts and colours. LoadPicture has to succeed before
 * a paint for the picture to appear, and SetOwner has to be called for the texts. Without a frame
 * the calls that act on it do nothing.
 */
#include "simstudio/shell/wx/SplashWndWx.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/settings.h>

#include <wx/bitmap.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>

namespace {

constexpr int kPictureWidth = 576, kPictureHeight = 192;

// Red is in the lowest byte: 0x00C86432 gives red 50, green 100 and blue 200. The top byte is
// ignored.
wxColour FromColorRef(std::uint32_t c) {
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Used for measuring and for painting alike, so that the measured title size fits the drawn one.
wxFont TitleFont(int points) {
    return wxFont(wxFontInfo(points).FaceName(CQxSplashWnd::kTitleFace).Family(wxFONTFAMILY_SWISS));
}

// Surface and frame refer to each other, so the surface methods that use the frame are defined
// after both classes.
class SplashFrame;

class SplashSurfaceWx final : public ISplashSurface {
public:
    SplashSurfaceWx() = default;
    ~SplashSurfaceWx() override { DestroyWindow(); }

    void SetOwner(CQxSplashWnd* splash) override { m_pSplash = splash; }

    bool LoadPicture(int id, int& width, int& height) override {
        // An unknown id gives an invalid bitmap: the earlier picture is lost, and width and height
        // are left untouched.
        m_picture = SplashPicture(id);
        if (!m_picture.IsOk()) return false;
        width = m_picture.GetWidth();
        height = m_picture.GetHeight();
        return true;
    }
    void ScreenSize(int& width, int& height) override {
        // The whole of the first display, with any panels, since the geometry is not the client
        // area.
        const wxRect area = wxDisplay(0u).GetGeometry();
        width = area.width;
        height = area.height;
    }
    bool CreateWindow(int x, int y, int width, int height, bool visible) override;
    void SetTopmost(bool topmost) override;
    void Show(bool show) override;
    bool IsShown() const override;
    void Redraw() override;
    void DestroyWindow() override;
    void MeasureTitle(int points, const std::wstring& text, int& width, int& height) override {
        // A screen DC lets the title be measured before there is a window.
        wxScreenDC dc;
        dc.SetFont(TitleFont(points));
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(wxString(text), &w, &h);
        width = w;
        height = h;
    }
    double VerticalScale() override {
        // 96 dots per inch count as 1.0, so 144 give 1.5. The value is read once and kept for the
        // run of the program.
        static const double scale = wxScreenDC().GetPPI().y / 96.0;
        return scale > 0 ? scale : 1.0;
    }
    std::wstring LoadText(std::uint32_t id) override {
        return platform::WideFromUtf8(simstudiores::LoadString(id));
    }

    void Paint(wxDC& dc);

private:
    // Not owned. While it is null, Paint draws the picture alone.
    CQxSplashWnd* m_pSplash = nullptr;
    wxBitmap m_picture;
    // Null whenever there is no window; released only through DestroyWindow.
    SplashFrame* m_pFrame = nullptr;
};

// Holds a reference to the surface, which must therefore exist whenever the frame paints.
class SplashFrame final : public wxFrame {
public:
    SplashFrame(SplashSurfaceWx& surface, const wxPoint& at, const wxSize& size)
        : wxFrame(nullptr, wxID_ANY, wxString(), at, size,
                  wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxBORDER_NONE),
          m_surface(surface) {
        // wxAutoBufferedPaintDC requires this style, so it is set before the first paint.
        // Buffering keeps repeated redraws from flickering.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            m_surface.Paint(dc);
        });
        SetCursor(*wxSTANDARD_CURSOR);
        // The splash is slightly see-through where the window manager can blend windows.
        if (CanSetTransparent()) SetTransparent(240);
    }

private:
    SplashSurfaceWx& m_surface;
};

bool SplashSurfaceWx::CreateWindow(int x, int y, int width, int height, bool visible) {
    // A second call replaces the frame, so there is at most one per surface.
    DestroyWindow();
    m_pFrame = new SplashFrame(*this, wxPoint(x, y), wxSize(width, height));
    if (visible) m_pFrame->Show();
    return true;
}

void SplashSurfaceWx::SetTopmost(bool topmost) {
    if (!m_pFrame) return;
    // Only the stay-on-top bit changes; the borderless and no-taskbar styles are carried over.
    const long style = m_pFrame->GetWindowStyleFlag();
    m_pFrame->SetWindowStyleFlag(topmost ? style | wxSTAY_ON_TOP : style & ~static_cast<long>(wxSTAY_ON_TOP));
}

void SplashSurfaceWx::Show(bool show) {
    if (m_pFrame) m_pFrame->Show(show);
}

bool SplashSurfaceWx::IsShown() const {
    return m_pFrame && m_pFrame->IsShown();
}

void SplashSurfaceWx::Redraw() {
    if (!m_pFrame) return;
    m_pFrame->Refresh(true);
    // Refresh only marks the area. Update paints at once, so new progress text shows even while
    // the caller is busy and not back in the event loop.
    m_pFrame->Update();
}

void SplashSurfaceWx::DestroyWindow() {
    if (!m_pFrame) return;
    // Destroy instead of delete, as the toolkit puts off deleting a top-level window until its
    // pending events are done. The pointer is cleared at once, which makes a repeated call
    // harmless.
    m_pFrame->Destroy();
    m_pFrame = nullptr;
}

void SplashSurfaceWx::Paint(wxDC& dc) {
    if (m_picture.IsOk()) dc.DrawBitmap(m_picture, 0, 0);
    if (!m_pSplash) return;
    const CQxSplashWnd::Layout layout = m_pSplash->PaintLayout();
    auto draw = [&dc](const std::wstring& text, const SplashRect& r) {
        // SplashRect excludes its right and bottom edges, while a wxRect made from two points
        // includes both corners: 10 to 110 becomes 10 to 109, still 100 wide.
        dc.DrawLabel(wxString(text), wxRect(wxPoint(r.left, r.top), wxPoint(r.right - 1, r.bottom - 1)),
                     wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    };
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(FromColorRef(m_pSplash->TitleColour()));
    dc.SetFont(TitleFont(layout.titlePoints));
    draw(m_pSplash->EditionTitle(), layout.title);
    draw(m_pSplash->ReleaseText(), layout.release);
    dc.SetTextForeground(FromColorRef(m_pSplash->ProgressColour()));
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    draw(m_pSplash->ProgressText(), layout.progress);
}

} // namespace

// The id selects only the two gradient colours. An unknown one returns an invalid bitmap, which
// LoadPicture reports as false.
wxBitmap SplashPicture(int id) {
    wxColour top, bottom;
    switch (id) {
    case CQxSplashWnd::kPictureOther:
        top = wxColour(226, 236, 248), bottom = wxColour(150, 180, 220);
        break;
    case CQxSplashWnd::kPictureKiv:
        top = wxColour(232, 244, 232), bottom = wxColour(150, 200, 160);
        break;
    case CQxSplashWnd::kPictureVorn:
        top = wxColour(248, 238, 226), bottom = wxColour(220, 180, 140);
        break;
    default:
        return wxBitmap();
    }
    wxBitmap bitmap(kPictureWidth, kPictureHeight);
    wxMemoryDC dc(bitmap);
    dc.GradientFillLinear(wxRect(0, 0, kPictureWidth, kPictureHeight), top, bottom, wxSOUTH);
    dc.SetTextForeground(wxColour(40, 60, 100));
    dc.SetFont(wxFont(wxFontInfo(34).Family(wxFONTFAMILY_SWISS).Bold()));
    dc.DrawText("MILVOX", 24, 28);
    dc.SetPen(wxPen(wxColour(40, 60, 100), 2));
    dc.DrawLine(24, 84, kPictureWidth - 24, 84);
    // The bitmap has to leave the DC before it is handed out, as one still selected must not be
    // used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The caller owns the surface, and destroying it takes the frame down too.
std::unique_ptr<ISplashSurface> MakeSplashSurfaceWx() {
    return std::make_unique<SplashSurfaceWx>();
}
