// The screenshot capture dialog, its size dialog and the image writer on the toolkit's images.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/ScreenShotModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <functional>
#include <optional>

class wxTextCtrl;
class wxCheckBox;
class wxStaticText;

namespace ScreenShot {

// Copies the screen area (screen coordinates) into a bitmap; an invalid bitmap on failure.
wxBitmap CaptureScreen(const Rect& area);
// The work area of the monitor under a screen point; empty when there is none.
Rect MonitorWorkArea(long x, long y);

// What the writer needs beyond the settings.
struct WriteContext {
    // The size dialog; the chosen size, or nothing when it was cancelled.
    std::function<std::optional<std::pair<long, long>>(long width, long height)> askSize;
    std::function<bool(const std::wstring&)> exists;
    std::tm now{};
};

// Scales the captured image and writes it as the settings say (file or clipboard): 1 done, 2 not.
// `written` receives the path of a saved file.
int WriteImage(const wxImage& captured, const CaptureSettings& settings, const WriteContext& context,
               std::wstring* written = nullptr);

} // namespace ScreenShot

class CScreenShotRatio : public CQxDialog {
public:
    CScreenShotRatio(wxWindow* parent, ScreenShot::RememberedSize& remembered, long capturedWidth, long capturedHeight);
    ScreenShot::RatioModel& Model() { return m_model; }
    long ResultWidth() const { return m_model.ResultWidth(); }
    long ResultHeight() const { return m_model.ResultHeight(); }

private:
    void ShowModel();

    ScreenShot::RatioModel m_model;
    wxTextCtrl* m_width = nullptr;
    wxTextCtrl* m_height = nullptr;
    wxCheckBox* m_keep = nullptr;
    wxStaticText* m_result = nullptr;
    bool m_updating = true;
};

// One capture: every mode but the interactive one writes during Run without showing a window; the
// interactive mode shows the frozen picture over the main window for a dragged rectangle.
class CScreenShot : public CQxDialog {
public:
    static constexpr int kTemplateId = 756;

    struct Env {
        ScreenShot::CaptureSettings settings;
        ScreenShot::RememberedSize* remembered = nullptr;
        ScreenShot::StoredSettings stored;
        // The client area of the active view in screen coordinates; nothing without one.
        std::function<std::optional<ScreenShot::Rect>()> activeViewArea;
        ScreenShot::Rect applicationWindow;
        bool mainMaximized = false;
        ScreenShot::MonitorAt monitorAt;
        std::function<void()> showCursor;
    };

    CScreenShot(int mode, wxWindow* parent, Env env);
    // The main window's screen rectangle, which the dialog covers.
    void SetWindowRect(const ScreenShot::Rect& rect);
    // The frozen picture the selection is copied from.
    void SetSource(const wxBitmap& source) { m_source = source; }
    // Runs the capture: 1 when a picture was saved or put on the clipboard, else 2.
    int Run();

    // The interactive selection, in client coordinates.
    void BeginDrag(const wxPoint& at);
    void DragTo(const wxPoint& at);
    int EndDrag();
    const ScreenShot::Rect& Selection() const { return m_selection; }
    int CaptureSelection();
    const std::wstring& WrittenPath() const { return m_written; }

private:
    void ShowCursorOnce();
    void UpdateSelection();
    void OnPaint(wxPaintEvent& event);

    int m_mode;
    Env m_env;
    ScreenShot::Rect m_window, m_workArea, m_startMonitor, m_selection;
    wxBitmap m_source;
    wxPoint m_start, m_end;
    bool m_dragging = false;
    bool m_cursorShown = false;
    std::wstring m_written;
};
