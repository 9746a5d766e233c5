// The start-up splash window: the edition's picture, title and release, and the current start-up
// step. Toolkit-free: the toolkit's side draws it through ISplashSurface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CQxSplashWnd;

struct SplashRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SplashRect&) const = default;
};

// What the splash needs of the toolkit: its picture, a window of the picture's size, text
// measurement and the window's placement.
class ISplashSurface {
public:
    virtual ~ISplashSurface() = default;
    // The splash the window paints (its layout and texts).
    virtual void SetOwner(CQxSplashWnd* /*splash*/) {}
    // The picture `id`; false when it cannot be loaded.
    virtual bool LoadPicture(int id, int& width, int& height) = 0;
    // The screen's full-screen work area.
    virtual void ScreenSize(int& width, int& height) = 0;
    // A popup tool window at (x, y) of the picture's size, 240/255 opaque; false when it cannot be made.
    virtual bool CreateWindow(int x, int y, int width, int height, bool visible) = 0;
    virtual void SetTopmost(bool topmost) = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsShown() const = 0;
    // Repaints at once (the painting asks the splash for its layout).
    virtual void Redraw() = 0;
    virtual void DestroyWindow() = 0;
    // The size of one line of `text` in the title face at `points`.
    virtual void MeasureTitle(int points, const std::wstring& text, int& width, int& height) = 0;
    // Logical pixels per inch / 96, vertically.
    virtual double VerticalScale() = 0;
    // The texts of the resource strings.
    virtual std::wstring LoadText(std::uint32_t id) = 0;
};

class CQxSplashWnd {
public:
    static constexpr int kPictureKiv = 475, kPictureVorn = 480, kPictureOther = 474;
    static constexpr std::uint32_t kStartText = 40055;
    static constexpr const wchar_t* kTitleFace = L"MS UI Gothic";

    // `showFlag`: the command line's show-splash flag ("hidesplash" and the bracketed tool-list
    // argument clear it).
    CQxSplashWnd(std::uint32_t productMode, std::uint32_t batchFlags, bool showFlag);
    ~CQxSplashWnd();
    CQxSplashWnd(const CQxSplashWnd&) = delete;
    CQxSplashWnd& operator=(const CQxSplashWnd&) = delete;

    // 1 when the window exists, else 0 (no picture, no window: the start-up goes on without one).
    // `externalStart`: bit 0 of the application's external-start flags.
    int CreateSplash(ISplashSurface* surface, std::uint32_t externalStart);
    // Shown when the show flag is set, hidden otherwise; repainted at once.
    void ShowSplash();
    // Drops a topmost placement (marking the splash hidden) and destroys the window.
    void CloseSplash();
    bool HasWindow() const { return m_bWindow; }

    // The start-up step's text (a resource string), drawn at once.
    void SetProgress(std::uint32_t stringId);

    // A message box or the message dialog steps over the splash: it is marked hidden and hidden;
    // returns whether it was visible, for RestoreAfterDialog.
    bool HideForDialog();
    void RestoreAfterDialog(bool wasVisible);
    // Reads the hidden mark and sets it (the frame closing the splash brings itself to the front
    // when the mark was already set).
    bool TakeHiddenMark();
    bool HiddenMark() const { return m_bHidden != 0; }
    bool Topmost() const { return m_bTopmost != 0; }

    // Where a paint draws its three texts; the first call measures the title font.
    struct Layout {
        int titlePoints = 0;
        int lineHeight = 0;
        SplashRect title, release, progress;
    };
    Layout PaintLayout();

    const std::wstring& EditionTitle() const { return m_strTitle; }
    const std::wstring& ReleaseText() const { return m_strRelease; }
    const std::wstring& ProgressText() const { return m_strProgress; }
    std::uint32_t TitleColour() const { return m_titleColour; }
    std::uint32_t ProgressColour() const { return m_progressColour; }
    int PictureWidth() const { return m_pictureWidth; }
    int PictureHeight() const { return m_pictureHeight; }

    static std::wstring MakeEditionTitle(std::uint32_t productMode, std::uint32_t batchFlags);
    static std::wstring MakeReleaseText();
    static int PictureId(std::uint32_t productMode);

private:
    void MeasureTitleFont();

    std::uint32_t m_nProductMode;
    std::uint32_t m_nBatchFlags;
    ISplashSurface* m_pSurface = nullptr;
    int m_pictureWidth = 0, m_pictureHeight = 0;
    std::uint32_t m_titleColour = 0xFF0000; // blue, as 0x00BBGGRR
    std::uint32_t m_progressColour = 0;
    std::wstring m_strTitle;
    std::wstring m_strRelease;
    std::wstring m_strProgress;
    int m_nTitlePoints = -1;
    int m_nLineHeight = -1;
    SplashRect m_progressRect{12, 158, 564, 182};
    std::int32_t m_bShow;
    std::int32_t m_bTopmost = 0;
    std::int32_t m_bHidden = 0;
    bool m_bWindow = false;
};
