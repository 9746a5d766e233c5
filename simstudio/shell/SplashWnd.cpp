/*
 * Keeps the state of the start-up splash and drives its window through an ISplashSurface it does
 * not own. CreateSplash attaches the surface and makes the window, after which progress texts,
 * dialogs and the final close act on it. Most window operations do nothing while no window exists,
 * so a start-up without a splash can make the same calls. Painting runs the other way: the surface
 * asks PaintLayout for positions, and the first request measures the font.
 */
#include "simstudio/shell/SplashWnd.h"

#include "simstudio/shell/SimstudioAppServices.h"

#include <algorithm>
#include <cwchar>

namespace {
// No title font grows past this, whatever a measurement says.
constexpr int kLargestTitlePoints = 200;
} // namespace

CQxSplashWnd::CQxSplashWnd(std::uint32_t productMode, std::uint32_t batchFlags, bool showFlag)
    : m_nProductMode(productMode), m_nBatchFlags(batchFlags),
      m_strTitle(MakeEditionTitle(productMode, batchFlags)), m_strRelease(MakeReleaseText()),
      m_bShow(showFlag ? 1 : 0) {}

CQxSplashWnd::~CQxSplashWnd() {
    // The surface must still exist here. Clearing its owner afterwards keeps it from asking a
    // destroyed splash for its layout.
    CloseSplash();
    if (m_pSurface) m_pSurface->SetOwner(nullptr);
}

// The tool edition in a batch run gives "TOOLvorl(x64) / Batch"; Kiv outside a batch run gives
// just "x64".
std::wstring CQxSplashWnd::MakeEditionTitle(std::uint32_t productMode, std::uint32_t batchFlags) {
    std::wstring title;
    switch (productMode) {
    case ProductMode::kTurn:
        title = L"TURNvorl";
        break;
    case ProductMode::kTool:
        title = L"TOOLvorl";
        break;
    case ProductMode::kSolid:
        title = L"SOLIDvorl";
        break;
    case ProductMode::kTirso:
        title = L"TIRSOvorl";
        break;
    default: // Kiv and Vorn carry no edition title
        break;
    }
    title = title.empty() ? std::wstring(L"x64") : title + L"(" + L"x64" + L")";
    if (batchFlags != 0) title += std::wstring(L" / ") + L"Batch";
    return title;
}

std::wstring CQxSplashWnd::MakeReleaseText() {
    wchar_t minor[16];
    std::swprintf(minor, 16, L".%ld", 3L);
    std::wstring text = std::wstring(L"R0") + minor;
    return text.empty() ? std::wstring(L" ") : text;
}

int CQxSplashWnd::PictureId(std::uint32_t productMode) {
    if (productMode == ProductMode::kKiv) return kPictureKiv;
    if (productMode == ProductMode::kVorn) return kPictureVorn;
    return kPictureOther;
}

int CQxSplashWnd::CreateSplash(ISplashSurface* surface, std::uint32_t externalStart) {
    // A second call while the window exists returns 1 and leaves the first surface in place.
    if (surface == nullptr || m_bWindow) return m_bWindow ? 1 : 0;
    // The surface is kept even if a later step fails, so SetProgress can still load texts and the
    // destructor still clears the owner.
    m_pSurface = surface;
    surface->SetOwner(this);
    m_strProgress = surface->LoadText(kStartText);
    int width = 0, height = 0;
    if (!surface->LoadPicture(PictureId(m_nProductMode), width, height) || width <= 0 || height <= 0)
        return 0;
    m_pictureWidth = width;
    m_pictureHeight = height;
    int screenWidth = 0, screenHeight = 0;
    surface->ScreenSize(screenWidth, screenHeight);
    // Centred on the work area: a width of 1920 and a picture of 600 give x = 660.
    if (!surface->CreateWindow((screenWidth - width) / 2, (screenHeight - height) / 2, width, height,
                               m_bShow != 0))
        return 0;
    m_bWindow = true;
    if (m_bShow) {
        m_bTopmost = 1;
    } else if (externalStart & 0x1) {
        // Started by another program with a tool list: hidden, and the frame comes to the front
        // when the splash closes.
        m_bHidden = 1;
        // The window is created invisible in this case; the topmost flag is set so that
        // CloseSplash takes its topmost branch.
        m_bTopmost = 1;
    }
    if (m_bTopmost) surface->SetTopmost(true);
    return 1;
}

void CQxSplashWnd::ShowSplash() {
    if (!m_bWindow) return;
    m_pSurface->Show(m_bShow != 0);
    m_pSurface->Redraw();
}

void CQxSplashWnd::CloseSplash() {
    // Makes a repeated close harmless, such as the destructor's after an explicit one.
    if (!m_bWindow) return;
    if (m_bTopmost) {
        // Only a topmost splash sets the mark here; closing a plain one leaves it as it was.
        m_bHidden = 1;
        m_bTopmost = 0;
        m_pSurface->SetTopmost(false);
    }
    m_pSurface->DestroyWindow();
    m_bWindow = false;
}

void CQxSplashWnd::SetProgress(std::uint32_t stringId) {
    if (m_pSurface == nullptr) return;
    // The text is stored even without a window, so ProgressText stays current.
    m_strProgress = m_pSurface->LoadText(stringId);
    if (m_bWindow) m_pSurface->Redraw();
}

bool CQxSplashWnd::HideForDialog() {
    if (!m_bWindow) return false;
    // Visibility is read before hiding, because RestoreAfterDialog must not show a splash that was
    // hidden already.
    const bool visible = m_pSurface->IsShown();
    m_bHidden = 1;
    if (visible) m_pSurface->Show(false);
    return visible;
}

// Only the window comes back; the hidden mark set by HideForDialog stays set.
void CQxSplashWnd::RestoreAfterDialog(bool wasVisible) {
    if (!m_bWindow || !wasVisible) return;
    m_pSurface->Show(true);
    m_pSurface->Redraw();
}

bool CQxSplashWnd::TakeHiddenMark() {
    const bool before = m_bHidden != 0;
    // The mark is set whatever it was, so a second call returns true.
    m_bHidden = 1;
    return before;
}

// Tries even sizes from 8 points up and keeps the last one at which the wider of the two lines
// fits.
void CQxSplashWnd::MeasureTitleFont() {
    // The texts run from x = 12 to the picture's width less 20: a picture 584 wide leaves 552.
    const int widthLimit = m_pictureWidth - 20 - 12;
    // The height limit follows the display's scale: 12 pixels at 1.0, 18 at 1.5.
    const int heightLimit = static_cast<int>(12.0 * m_pSurface->VerticalScale());
    int fitted = 0, fittedHeight = 0;
    for (int points = 8; points <= kLargestTitlePoints; points += 2) {
        int widest = 0, widestHeight = 0;
        for (const std::wstring* line : {&m_strRelease, &m_strTitle}) {
            int w = 0, h = 0;
            m_pSurface->MeasureTitle(points, *line, w, h);
            // The height kept is that of the widest line; at equal widths the taller line counts.
            if (w > widest || (w == widest && h > widestHeight)) {
                widest = w;
                widestHeight = h;
            }
        }
        // A size that exactly meets a limit still fits. The first one over ends the search, as
        // larger sizes are not expected to fit again.
        if (widest > widthLimit || widestHeight > heightLimit) break;
        fitted = points;
        fittedHeight = widestHeight;
    }
    // If not even 8 points fit, 6 is used with the full height limit. Either way the size is now
    // positive, which stops PaintLayout from measuring again.
    m_nTitlePoints = fitted > 0 ? fitted : 6;
    m_nLineHeight = fitted > 0 ? fittedHeight : heightLimit;
}

CQxSplashWnd::Layout CQxSplashWnd::PaintLayout() {
    if (m_nTitlePoints < 0 && m_pSurface != nullptr) MeasureTitleFont();
    Layout layout;
    layout.titlePoints = m_nTitlePoints;
    layout.lineHeight = m_nLineHeight;
    // The lines are stacked upwards from y = 154: with a height of 12 the title covers 142 to 154
    // and the release 128 to 140, two pixels apart.
    const int W = m_pictureWidth - 20, h = m_nLineHeight;
    layout.title = {12, 154 - h, W, 154};
    layout.release = {12, 152 - 2 * h, W, 152 - h};
    layout.progress = m_progressRect;
    return layout;
}
