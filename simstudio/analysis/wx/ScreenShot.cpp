/*
 * Cuts a rectangle out of a picture taken beforehand, scales it, and puts it on the clipboard or
 * in a file. Run gets the rectangle from the mode or from a mouse drag; both ways end in
 * CaptureSelection, which hands the piece to WriteImage. SetWindowRect and SetSource must come
 * before Run: targets arrive in screen coordinates, while the selection and the picture are
 * measured from the window's top left corner. If the settings ask for a size each time, WriteImage
 * calls back into the capture, which opens the size dialog.
 */
#include "simstudio/analysis/wx/ScreenShot.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/imagbmp.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

namespace ScreenShot {

namespace {

wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// The writers for the three formats, registered once.
void EnsureImageHandlers() {
    // wxImage owns the handlers it is given. The lookup keeps a format from being registered
    // twice, as this runs on each search.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP)) wxImage::AddHandler(new wxBMPHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
}

// A MIME type compared ignoring case and the "x-" of unregistered subtypes: the toolkit's writer
// of "image/bmp" calls itself "image/x-bmp".
wxString MimeKey(const wxString& mime) {
    // "Image/X-BMP" becomes "image/bmp". Both sides of a comparison must go through this function.
    wxString key = mime.Lower();
    key.Replace("/x-", "/", false);
    return key;
}

// The first match among all registered handlers wins, null when there is none. The handler still
// belongs to wxImage, so the caller must not delete it.
wxImageHandler* HandlerForMime(const std::wstring& mime) {
    EnsureImageHandlers();
    const wxString wanted = MimeKey(wxString(mime));
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext()) {
        auto* handler = static_cast<wxImageHandler*>(node->GetData());
        if (MimeKey(handler->GetMimeType()) == wanted) return handler;
    }
    return nullptr;
}

} // namespace

wxBitmap CaptureScreen(const Rect& area) {
    if (area.Empty()) return wxBitmap();
    wxBitmap bitmap(static_cast<int>(area.Width()), static_cast<int>(area.Height()), 32);
    if (!bitmap.IsOk()) return wxBitmap();
    wxScreenDC screen;
    wxMemoryDC memory(bitmap);
    const bool copied = memory.Blit(0, 0, static_cast<int>(area.Width()), static_cast<int>(area.Height()), &screen,
                                    static_cast<int>(area.left), static_cast<int>(area.top), wxCOPY);
    // The bitmap has to leave the memory DC before others use it, and this also completes the
    // drawing.
    memory.SelectObject(wxNullBitmap);
    return copied ? bitmap : wxBitmap();
}

Rect MonitorWorkArea(long x, long y) {
    const int index = wxDisplay::GetFromPoint(wxPoint(static_cast<int>(x), static_cast<int>(y)));
    if (index == wxNOT_FOUND) return {};
    const wxRect r = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
    // wxRect's right and bottom are the last pixels inside, while Rect's lie one past them: a 1920
    // wide area at 0 has GetRight() 1919 and gives right = 1920.
    return {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
}

// Settles the size first, then the destination. Every failure, a cancelled size dialog included,
// gives kResultNone, and `written` is set only once a file has been committed.
int WriteImage(const wxImage& captured, const CaptureSettings& settings, const WriteContext& context,
               std::wstring* written) {
    if (!captured.IsOk()) return kResultNone;
    long width = captured.GetWidth(), height = captured.GetHeight();
    if (settings.askEachTime) {
        if (!context.askSize) return kResultNone;
        const auto chosen = context.askSize(width, height);
        if (!chosen) return kResultNone;
        width = chosen->first;
        height = chosen->second;
    } else {
        width = ScaledSize(width, settings.widthRatio);
        height = ScaledSize(height, settings.heightRatio);
    }
    // Guards both branches: a chosen or scaled size may come out as zero, which Scale cannot take.
    if (width <= 0 || height <= 0) return kResultNone;
    // At an unchanged size the pixels are copied as they are, with no resampling blur.
    wxImage image = width == captured.GetWidth() && height == captured.GetHeight()
                        ? captured.Copy()
                        : captured.Scale(static_cast<int>(width), static_cast<int>(height), wxIMAGE_QUALITY_BICUBIC);
    if (!image.IsOk()) return kResultNone;
    // The locker keeps the clipboard open for this block only, and the clipboard takes ownership
    // of the data object. The MIME type, folder and name template play no part here.
    if (settings.toClipboard) {
        wxClipboardLocker locker;
        if (!locker) return kResultNone;
        return wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image))) ? kResultDone : kResultNone;
    }
    wxImageHandler* handler = HandlerForMime(settings.mimeType);
    if (handler == nullptr) return kResultNone;
    // The file is written without transparency, whatever alpha values the bitmap carried.
    if (image.HasAlpha()) image.ClearAlpha();
    // Read by the JPEG writer; the other two formats are lossless.
    image.SetOption(wxIMAGE_OPTION_QUALITY, 100);
    // A caller may supply its own test for taken names; otherwise the file system is asked.
    auto exists = context.exists ? context.exists : [](const std::wstring& p) { return platform::PathExists(p); };
    const std::wstring path =
        FreeImagePath(settings.folder, ExpandFileName(settings.nameTemplate, context.now), settings.extension, exists);
    // Encoded in memory and written by the platform: wx's file name conversion cannot give the bytes
    // of a folder whose name is not UTF-8.
    wxMemoryOutputStream encoded;
    // Encoding finishes before any file is opened, so a failure here touches nothing on disk.
    if (!image.SaveFile(encoded, handler->GetType())) return kResultNone;
    std::vector<char> bytes(encoded.GetLength());
    if (encoded.CopyTo(bytes.data(), bytes.size()) != bytes.size()) return kResultNone;
    platform::ReplacingFile file;
    // Commit is reached only after every byte has been written.
    if (!file.Open(path) || !platform::WriteAll(file.get(), bytes.data(), bytes.size()) || !file.Commit())
        return kResultNone;
    if (written) *written = path;
    return kResultDone;
}

} // namespace ScreenShot

// ---------------------------------------------------------------- the size dialog

namespace {
constexpr int kRatioTemplate = 759;
constexpr int kIdWidthLabel = 2486, kIdHeightLabel = 2484, kIdResult = 2488, kIdWidth = 2474, kIdHeight = 2475,
              kIdWidthSpin = 2479, kIdHeightSpin = 2480, kIdKeep = 2481;
} // namespace

CScreenShotRatio::CScreenShotRatio(wxWindow* parent, ScreenShot::RememberedSize& remembered, long capturedWidth,
                                   long capturedHeight)
    : CQxDialog(kRatioTemplate, parent), m_model(remembered, capturedWidth, capturedHeight) {
    using ScreenShot::Res;
    Create(kRatioTemplate, parent, Res(kRatioTemplate));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 4, 4);
    // Each row holds the address of a member pointer, so the loop creates both lines and fills
    // m_width and m_height.
    struct Row {
        int label, edit, spin;
        std::uint32_t text;
        wxTextCtrl** target;
    } rows[] = {{kIdWidthLabel, kIdWidth, kIdWidthSpin, 20285, &m_width}, {kIdHeightLabel, kIdHeight, kIdHeightSpin, 20291, &m_height}};
    for (auto& row : rows) {
        grid->Add(new wxStaticText(this, row.label, Res(row.text)), 0, wxALIGN_CENTER_VERTICAL);
        *row.target = new wxTextCtrl(this, row.edit, wxString(), wxDefaultPosition, wxSize(60, -1));
        (*row.target)->SetMaxLength(3);
        grid->Add(*row.target);
        auto* spin = new wxSpinButton(this, row.spin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        spin->SetRange(1, 200);
        // The handler outlives the row table, so it captures the control's pointer and not the
        // row.
        wxTextCtrl* edit = *row.target;
        // SetValue sends a text event, unlike ChangeValue, so an arrow click reaches the model by
        // the same path as typing.
        spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& e) { edit->SetValue(wxString::Format("%d", e.GetPosition())); });
        grid->Add(spin);
    }
    top->Add(grid, 0, wxALL, 6);
    m_keep = new wxCheckBox(this, kIdKeep, Res(kIdKeep));
    top->Add(m_keep, 0, wxALL, 6);
    m_result = new wxStaticText(this, kIdResult, wxString());
    top->Add(m_result, 0, wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"));
    buttons->Add(new wxButton(this, wxID_CANCEL, Res(2)), 0, wxLEFT, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);
    // Fills the fields before the handlers are bound.
    ShowModel();
    m_width->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // Despite its name, the flag is true while edits are accepted and false while ShowModel
        // writes the fields.
        if (!m_updating) return;
        m_model.SetWidthText(m_width->GetValue().ToStdWstring());
        // Setting one dimension may change the other or correct the text, so everything is shown
        // again.
        ShowModel();
    });
    m_height->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_updating) return;
        m_model.SetHeightText(m_height->GetValue().ToStdWstring());
        ShowModel();
    });
    m_keep->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_model.SetKeepAspect(m_keep->GetValue());
        ShowModel();
    });
    // Bound without an id, so it sees each button. Those other than OK go on to the default
    // handling, which ends the dialog on Cancel without Update.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() != wxID_OK) {
            e.Skip();
            return;
        }
        m_model.Update();
        EndModal(wxID_OK);
    });
}

void CScreenShotRatio::ShowModel() {
    // The dialog's own changes do not count as typing; a corrected text is selected whole.
    m_updating = false;
    for (auto [edit, text] : {std::pair{m_width, m_model.WidthText()}, std::pair{m_height, m_model.HeightText()}}) {
        // An equal text is left alone, or the caret would jump and the text be selected at each
        // key typed.
        if (edit->GetValue().ToStdWstring() == text) continue;
        edit->ChangeValue(wxString(text));
        edit->SelectAll();
    }
    m_keep->SetValue(m_model.KeepAspect());
    m_result->SetLabel(wxString(m_model.ResultText()));
    m_updating = true;
}

// ---------------------------------------------------------------- the capture

CScreenShot::CScreenShot(int mode, wxWindow* parent, Env env)
    : CQxDialog(kTemplateId, parent), m_mode(mode), m_env(std::move(env)) {}

// Fixes the origin for all later conversions and the work area that limits a drag. Without
// monitorAt the work area stays as it was.
void CScreenShot::SetWindowRect(const ScreenShot::Rect& rect) {
    m_window = rect;
    if (m_env.monitorAt) m_workArea = ScreenShot::ComputeCaptureArea(rect, m_env.mainMaximized, m_env.monitorAt);
}

// Several paths may need the cursor back, so the flag allows one call per object.
void CScreenShot::ShowCursorOnce() {
    if (m_cursorShown) return;
    m_cursorShown = true;
    if (m_env.showCursor) m_env.showCursor();
}

// Without a target rectangle the result is kResultNone, but the cursor is still shown.
int CScreenShot::Run() {
    using namespace ScreenShot;
    std::optional<Rect> target;
    if (m_mode >= kCmdActiveView && m_mode <= kCmdViewLast) {
        if (m_env.activeViewArea) target = m_env.activeViewArea();
    } else if (m_mode == kCmdMainWindow) {
        target = m_window;
    } else if (m_mode == kCmdApplication) {
        target = m_env.applicationWindow;
    } else if (m_mode == kCmdInteractive) {
        // The shell has shown the cursor for the drag.
        m_cursorShown = true;
        // With no border, the client area starts exactly at m_window's corner, so mouse positions
        // match the picture's pixels.
        if (!wxDialog::Create(GetParentWindow(), wxID_ANY, wxString(), wxPoint(m_window.left, m_window.top),
                              wxSize(m_window.Width(), m_window.Height()), wxBORDER_NONE | wxSTAY_ON_TOP))
            return kResultNone;
        // OnPaint covers the whole window, so erasing it first would only flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetCursor(wxCursor(wxCURSOR_CROSS));
        Bind(wxEVT_PAINT, &CScreenShot::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            // A further press during a drag is ignored. The capture brings the release here even
            // when it happens outside the window.
            if (!m_dragging && !HasCapture()) {
                CaptureMouse();
                BeginDrag(e.GetPosition());
            }
        });
        Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            if (m_dragging) DragTo(e.GetPosition());
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            // A release after a lost capture finds m_dragging false and saves nothing.
            if (!m_dragging) return;
            DragTo(e.GetPosition());
            // The mouse is let go before EndDrag, which may open the size dialog.
            if (HasCapture()) ReleaseMouse();
            EndModal(EndDrag());
        });
        // Used for the right button and for any key.
        auto cancel = [this] {
            if (HasCapture()) ReleaseMouse();
            EndModal(wxID_CANCEL);
        };
        Bind(wxEVT_RIGHT_UP, [cancel](wxMouseEvent&) { cancel(); });
        Bind(wxEVT_CHAR_HOOK, [cancel](wxKeyEvent&) { cancel(); });
        // The toolkit requires a window that captures the mouse to handle this event. The window
        // stays open for another try.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
        const int result = ShowModal();
        ShowCursorOnce();
        // wxID_CANCEL also becomes kResultNone.
        return result == kResultDone ? kResultDone : kResultNone;
    }
    int result = kResultNone;
    if (target) {
        // The part of the target inside the capture area is moved to window coordinates: with the
        // window at (100, 50), a left edge of 300 becomes 200 and a top of 200 becomes 150.
        const Rect area = ComputeCaptureArea(*target, m_env.mainMaximized, m_env.monitorAt);
        Rect selection = Intersect(area, *target);
        selection.left -= m_window.left;
        selection.right -= m_window.left;
        selection.top -= m_window.top;
        selection.bottom -= m_window.top;
        m_selection = selection;
        result = CaptureSelection();
    }
    ShowCursorOnce();
    return result;
}

// The monitor under the press is kept for the whole drag. Start and end coincide at first, so a
// click without movement selects nothing and writes nothing.
void CScreenShot::BeginDrag(const wxPoint& at) {
    m_start = m_end = at;
    m_startMonitor = m_env.monitorAt ? m_env.monitorAt(m_window.left + at.x, m_window.top + at.y) : ScreenShot::Rect{};
    m_dragging = true;
    UpdateSelection();
}

void CScreenShot::DragTo(const wxPoint& at) {
    m_end = at;
    UpdateSelection();
    // The IsShown test lets the drag methods run without a visible window.
    if (IsShown()) Refresh(false);
}

void CScreenShot::UpdateSelection() {
    using namespace ScreenShot;
    const long sx = m_window.left + m_start.x, sy = m_window.top + m_start.y;
    const Rect endMonitor = m_env.monitorAt ? m_env.monitorAt(m_window.left + m_end.x, m_window.top + m_end.y) : Rect{};
    // Monitors and the work area are in screen coordinates, so the clip is computed there and then
    // moved back to the window's.
    Rect clip = DragClip(m_window, m_workArea, m_startMonitor, endMonitor, sx, sy);
    clip = {clip.left - m_window.left, clip.top - m_window.top, clip.right - m_window.left, clip.bottom - m_window.top};
    // Puts the corners in order, so a drag may go in any direction: from (300, 200) to (100, 50)
    // spans 100 to 300 across and 50 to 200 down.
    const Rect spanned = Normalised({m_start.x, m_start.y, m_end.x, m_end.y});
    m_selection = Intersect(clip, spanned);
}

int CScreenShot::EndDrag() {
    m_dragging = false;
    const int result = CaptureSelection();
    ShowCursorOnce();
    return result;
}

// Works the same for a dragged and for a computed selection, and leaves m_selection unchanged.
int CScreenShot::CaptureSelection() {
    using namespace ScreenShot;
    const Rect s = Normalised(m_selection);
    if (s.Width() <= 0 || s.Height() <= 0 || !m_source.IsOk()) return kResultNone;
    const wxRect inside = wxRect(static_cast<int>(s.left), static_cast<int>(s.top), static_cast<int>(s.Width()),
                                 static_cast<int>(s.Height()));
    // GetSubBitmap needs a rectangle wholly inside the bitmap. One that sticks out is refused, not
    // trimmed: left 700 and width 200 do not fit a picture 800 wide.
    if (!wxRect(0, 0, m_source.GetWidth(), m_source.GetHeight()).Contains(inside)) return kResultNone;
    const wxImage picture = m_source.GetSubBitmap(inside).ConvertToImage();
    if (!picture.IsOk()) return kResultNone;
    WriteContext context;
    const std::time_t now = std::time(nullptr);
    // localtime returns shared storage, so the value is copied; if it fails, the time stays
    // zeroed.
    if (const std::tm* local = std::localtime(&now)) context.now = *local;
    // Called only inside WriteImage below, so capturing this is enough. The cursor must be visible
    // for the dialog, and InitOnce has to load the stored values before the dialog reads them.
    // Nothing to remember into counts as a cancel.
    context.askSize = [this](long width, long height) -> std::optional<std::pair<long, long>> {
        ShowCursorOnce();
        if (!m_env.remembered) return std::nullopt;
        m_env.remembered->InitOnce(m_env.stored);
        CScreenShotRatio ratio(GetParentWindow(), *m_env.remembered, width, height);
        if (ratio.ShowModal() != wxID_OK) return std::nullopt;
        return std::pair{ratio.ResultWidth(), ratio.ResultHeight()};
    };
    return WriteImage(picture, m_env.settings, context, &m_written);
}

void CScreenShot::OnPaint(wxPaintEvent&) {
    // A paint handler must create this DC even when it draws nothing, or the system keeps asking
    // for a repaint.
    wxPaintDC dc(this);
    // Redrawing the whole picture wipes out the previous frame of the drag.
    if (m_source.IsOk()) dc.DrawBitmap(m_source, 0, 0);
    if (!m_dragging) return;
    dc.SetPen(wxPen(wxColour(255, 0, 0), 3));
    // The default brush would fill the frame and hide the picture beneath.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(static_cast<int>(m_selection.left), static_cast<int>(m_selection.top),
                     static_cast<int>(m_selection.Width()), static_cast<int>(m_selection.Height()));
}
