// The output commands of the main window: screenshots (the capture commands, the delayed capture
// after the cursor has left the picture, the repeat of the last mode), the STL view, the tool-path
// DXF output and the user views of the active 3-D view.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiViews.h"
#include "platform/GlSurface.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "simstudio/analysis/NcStlViewCalls.h"
#include "simstudio/analysis/NcToolPathOutCalls.h"
#include "simstudio/analysis/NcUserViewCalls.h"
#include "simstudio/analysis/ToolPathPrint.h"
#include "simstudio/analysis/wx/ScreenShot.h"
#include "simstudio/analysis/wx/StlView.h"
#include "simstudio/analysis/wx/ToolPathOut.h"
#include "simstudio/analysis/wx/UserView.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/SimstudioView.h"
#include "simstudiores/StringTable.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcprint.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/utils.h>

#include <cstring>
#include <functional>
#include <memory>
#include <wx/stdpaths.h>

namespace {

// Handles the commands that turn what is on the screen into a picture, a file or a printed page.
// Captures run in two halves: StartScreenShot keeps the mode and the cursor position, hides the
// cursor and sets a timer; TakeScreenShot works from those two members and puts the cursor back.
// Printing goes through a host and a printer object, which hide the toolkit's dialogs and device
// context from the print routine. The remaining commands each open one modal dialog and save its
// settings through the environment file where they have any.
constexpr int kCmdToolpathDxf = 32837, kCmdStlView = 32988, kCmdUserViews = 33083, kCmdToolPathPrint = 32838;

wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// The printer the print dialog gave, as the tool-path printout drives it.
class WxToolPathPrinter final : public IToolPathPrinter {
public:
    // Takes ownership of the device context, which is deleted with this object.
    explicit WxToolPathPrinter(wxDC* dc) : m_dc(dc) {}
    bool StartDoc(const std::wstring& name) override { return m_dc->StartDoc(wxString(name)); }
    bool StartPage() override {
        // The toolkit's StartPage returns nothing, so the state of the device context stands in
        // for the result.
        m_dc->StartPage();
        return m_dc->IsOk();
    }
    void EndPage() override { m_dc->EndPage(); }
    void EndDoc() override { m_dc->EndDoc(); }
    // The toolkit has no abort: the document ends with the page it has.
    void AbortDoc() override { m_dc->EndDoc(); }
    void PrintableSize(int& width, int& height) const override { m_dc->GetSize(&width, &height); }
    bool Stretch(const std::vector<std::uint8_t>& rgb, int width, int height,
                 const ToolPathPrintPlacement& at) override {
        // The image holds three bytes per pixel, so rgb must match the size: 100 by 50 takes 15000
        // bytes. It is not cleared first, as the copy fills it.
        wxImage image(width, height, false);
        if (!image.IsOk()) return false;
        std::memcpy(image.GetData(), rgb.data(), rgb.size());
        wxBitmap bitmap(image);
        // A blit needs a device context as its source, so the bitmap is selected into one. Being
        // declared after the bitmap, it is destroyed first and lets the bitmap go.
        wxMemoryDC source(bitmap);
        return source.IsOk() && m_dc->StretchBlit(at.x, at.y, at.width, at.height, &source, 0, 0, width, height);
    }

private:
    std::unique_ptr<wxDC> m_dc;
};

class WxToolPathPrintHost final : public IToolPathPrintHost {
public:
    WxToolPathPrintHost(wxWindow* owner, CSimstudioView& view, std::function<void()> showMessages)
        : m_owner(owner), m_view(view), m_showMessages(std::move(showMessages)) {}
    bool RunPlotDialog() override {
        static NcToolPathOutCalls kernel;
        // Kept in the member after the dialog has closed, because StorePlotSettings reads its
        // model later. A new run replaces it.
        m_dialog = std::make_unique<CToolpathOut>(m_owner, kernel);
        return m_dialog->DoModal() == wxID_OK;
    }
    std::unique_ptr<IToolPathPrinter> ChoosePrinter() override {
        wxPrintDialogData data;
        data.EnableSelection(false);
        data.EnablePageNumbers(false);
        data.EnablePrintToFile(false);
        data.EnableHelp(false);
        wxPrintDialog dialog(m_owner, &data);
        if (dialog.ShowModal() != wxID_OK) return nullptr;
        // The dialog hands over ownership of the context. It is deleted here when unusable and
        // otherwise passes to the printer object; null means cancelled or no usable printer.
        wxDC* dc = dialog.GetPrintDC();
        if (dc == nullptr) return nullptr;
        if (!dc->IsOk()) {
            delete dc;
            return nullptr;
        }
        return std::make_unique<WxToolPathPrinter>(dc);
    }
    void StorePlotSettings() override {
        if (m_dialog) m_dialog->Model().Store();
    }
    void ViewSize(int& width, int& height) const override { m_view.GetClientSize(&width, &height); }
    // Draws the view at the size asked for, not its size on the screen, into an offscreen surface
    // and reads the pixels into rgb. The answer is 0 for success, -1 when the surface or the
    // reading fails, or else the kernel's own code.
    long DrawView(int width, int height, std::vector<std::uint8_t>& rgb) override {
        platform::GlSurface* surface = platform::GlCreateOffscreenSurface(width, height);
        if (surface == nullptr) return -1;
        long result = guiPrintQxView(m_view.KernelView(), surface, 1, width, height);
        if (result == 0) {
            // The kernel's pass has left its picture in the surface; a context of our own reads it.
            platform::GlContext* reader = platform::GlCreateContext(surface);
            if (reader == nullptr || !platform::GlMakeCurrent(reader) || !platform::GlReadPixelsRgb(width, height, rgb))
                result = -1;
            // The context was made on this surface, so it goes first.
            platform::GlDeleteContext(reader);
        }
        platform::GlDestroySurface(surface);
        m_view.Refresh(false);
        return result;
    }
    void Information(std::uint32_t message) override {
        wxMessageBox(Res(message), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_INFORMATION, m_owner);
    }
    void ShowMessageDialog() override {
        if (m_showMessages) m_showMessages();
    }

private:
    wxWindow* m_owner;
    CSimstudioView& m_view;
    std::function<void()> m_showMessages;
    std::unique_ptr<CToolpathOut> m_dialog;
};

// wxRect's right and bottom are the last pixels inside, while the result has them one past the
// end: left 0 and width 100 give GetRight 99 and an edge of 100.
ScreenShot::Rect ScreenRect(const wxRect& r) {
    return {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
}

ScreenShot::StoredSettings StoredScreenShot(const EnvValues& v) {
    ScreenShot::StoredSettings s;
    s.format = v.ScreenShotSaveFormat;
    s.folder = v.ScreenShotSaveFolder;
    // An empty stored name falls back to Image, so the template is never empty.
    s.nameTemplate = v.ScreenShotFileName.empty() ? std::wstring(L"Image") : v.ScreenShotFileName;
    s.widthRatio = v.ScreenShotWidth;
    s.heightRatio = v.ScreenShotHeight;
    s.flags = v.ScreenShotFlags;
    return s;
}

// The size values the size dialog keeps for the program run.
ScreenShot::RememberedSize& RememberedScreenShotSize() {
    static ScreenShot::RememberedSize size;
    return size;
}

} // namespace

// True means the id was handled, even when the state forbids the command and nothing happens.
// Captures are taken out before the switch and do not depend on idle.
bool CMainFrameWnd::OnOutputCommand(int id) {
    const bool idle = m_frame.RunFlags() < 0x10000 && m_frame.ModeFlags() < 0x10000 && m_frame.BatchWord() == 0;
    if (id >= ScreenShot::kCmdActiveView && id <= ScreenShot::kCmdApplication) {
        StartScreenShot(id);
        return true;
    }
    switch (id) {
    case kCmdToolpathDxf: {
        // Nothing while a job runs.
        if ((m_frame.RunFlags() & 0x10000) || !idle) return true;
        static NcToolPathOutCalls kernel;
        EnvValues* values = GetSettingsPageEnv().envFile.values;
        ToolPathDxfSettings settings;
        // Without loaded environment values the dialog starts from the defaults of the settings,
        // and saving does nothing.
        if (values) settings = {values->ToolpathDxfType, values->ToolpathDxfRapid};
        ToolPathOutEnv env;
        env.showMessages = [this] { m_frame.ShowMessageDialog(); };
        env.showError = [this](std::uint32_t text) {
            wxMessageBox(Res(text), GetTitle(), wxOK | wxICON_ERROR, this);
        };
        // Refers to the local settings, which outlive the modal dialog. The choice goes into the
        // shared values before the file is written.
        env.saveSettings = [&settings, values] {
            if (!values) return;
            values->ToolpathDxfType = settings.plane;
            values->ToolpathDxfRapid = settings.rapid;
            CEnvFile(GetSettingsPageEnv().envFile).SaveToolpathDxf();
        };
        CToolpathDxf dialog(this, kernel, settings, env);
        dialog.DoModal();
        return true;
    }
    case kCmdStlView: {
        if ((m_frame.RunFlags() & 0x10000) || !idle) return true;
        static NcStlViewCalls kernel;
        StlViewEnv env;
        env.showMessages = [this] { m_frame.ShowMessageDialog(); };
        env.askYesNo = [this](std::uint32_t text) {
            return wxMessageBox(Res(text), GetTitle(), wxYES_NO | wxICON_QUESTION, this) == wxYES;
        };
        auto* dialog = new CStlViewDlg(this, kernel, env);
        dialog->DoModal();
        dialog->Destroy();
        return true;
    }
    case kCmdToolPathPrint: {
        if (m_frame.RunFlags() & RunBit::kSingleStep) return true;
        CChildFrame* child = ActiveView();
        // The enabled rule is asked again here instead of relying on the menu state, and the view
        // must exist before it is dereferenced below.
        if (child == nullptr || child->GetView() == nullptr || !ToolPathPrintEnabled()) return true;
        WxToolPathPrintHost host(this, *child->GetView(), [this] { m_frame.ShowMessageDialog(); });
        PrintToolPath(host);
        return true;
    }
    case kCmdUserViews: {
        CChildFrame* child = ActiveView();
        if (child == nullptr || child->GetView() == nullptr) return true;
        static NcUserViewCalls kernel;
        CUserView dialog(this, kernel, false, [] {});
        // The dialog works on the active view's kernel view. Just an OK writes the user views to
        // the file and refills the combo boxes.
        if (dialog.DoModalForChannel(child->GetView()->KernelView()) == wxID_OK) {
            CEnvFile(GetSettingsPageEnv().envFile).SaveUserViews();
            RefreshUserViewCombos();
        }
        return true;
    }
    default:
        return false;
    }
}

void CMainFrameWnd::BindOutputCommands() {
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            const int id = event.GetId();
            // Looser than the idle test: one mode bit blocks captures, so they stay available with
            // a modeless window open. Mode 0x1000000, for example, is not idle but passes here.
            bool enable = m_frame.RunFlags() < 0x10000 && (m_frame.ModeFlags() & 0x80000000u) == 0;
            if (id >= ScreenShot::kCmdActiveView && id <= ScreenShot::kCmdViewLast) {
                // A visible view: the active one, or the numbered one.
                const std::size_t n = id == ScreenShot::kCmdActiveView
                                          ? 0
                                          : static_cast<std::size_t>(id - ScreenShot::kCmdViewFirst);
                // A numbered view must exist: the command two above the first has index 2 and
                // needs at least three views.
                enable = enable && (id == ScreenShot::kCmdActiveView ? ActiveView() != nullptr
                                                                     : n < m_views.Entries().size());
            }
            event.Enable(enable);
        },
        ScreenShot::kCmdActiveView, ScreenShot::kCmdApplication);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            event.Enable(m_frame.RunFlags() < 0x10000 && m_frame.ModeFlags() < 0x10000 && ActiveView() != nullptr);
        },
        kCmdUserViews);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(ToolPathPrintEnabled()); }, kCmdToolPathPrint);
}

// Shared by the update-UI handler and the command, so both keep one rule. A missing child or view
// gives false, as does a view that shows the machine model.
bool CMainFrameWnd::ToolPathPrintEnabled() {
    CChildFrame* child = ActiveView();
    const CSimstudioView* view = child ? child->GetView() : nullptr;
    return view != nullptr && m_frame.RunFlags() < 0x10000 && m_frame.ModeFlags() < 0x10000 &&
           m_frame.BatchWord() == 0 && (view->DisplayWord() & CSimstudioView::kShowMachineModel) == 0;
}

void CMainFrameWnd::StartScreenShot(int id) {
    if (m_frame.RunFlags() & RunBit::kSingleStep) return;
    // The repeat command is not stored, so the member still holds the last real mode for
    // TakeScreenShot to use.
    if (id != ScreenShot::kCmdRepeat) m_nScreenShotMode = id;
    // The cursor leaves the picture: hidden and moved to the centre before the capture.
    m_screenShotCursor = wxGetMousePosition();
    SetCursor(wxCursor(wxCURSOR_BLANK));
    const wxSize size = GetClientSize();
    // WarpPointer takes client coordinates: a client area of 1200 by 800 puts the pointer at 600,
    // 400.
    WarpPointer(size.GetWidth() / 2, size.GetHeight() / 2);
    m_frame.SetTimer(ShellTimer::kDelayedUpdate, 510);
}

void CMainFrameWnd::TakeScreenShot() {
    const int mode = m_nScreenShotMode;
    // A repeat before any capture leaves no valid mode; then nothing is taken, but the cursor
    // hidden by StartScreenShot must still come back.
    if (mode < ScreenShot::kCmdActiveView || mode > ScreenShot::kCmdApplication || mode == ScreenShot::kCmdRepeat) {
        SetCursor(wxNullCursor);
        return;
    }
    // Paints what is still pending at once, as the capture copies what the screen shows.
    Update();
    if (mode >= ScreenShot::kCmdViewFirst && mode <= ScreenShot::kCmdViewLast) {
        const std::size_t n = static_cast<std::size_t>(mode - ScreenShot::kCmdViewFirst);
        // If the numbered view has been closed since, the active view stays as it is.
        if (n < m_views.Entries().size()) m_views.Entries()[n].frame->ActivateView();
    }
    EnvValues* values = GetSettingsPageEnv().envFile.values;
    const ScreenShot::StoredSettings stored = values ? StoredScreenShot(*values) : ScreenShot::StoredSettings();
    ScreenShot::FolderServices folders;
    folders.picturesFolder = [] { return wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures).ToStdWstring(); };
    folders.userDataFolder = m_frame.UserDataFolder();
    folders.createFolders = [](const std::wstring& f) { return platform::CreateFolders(f); };
    folders.folderExists = [](const std::wstring& f) { return platform::IsDirectory(f); };

    CScreenShot::Env env;
    env.settings = ScreenShot::LoadCaptureSettings(stored, folders);
    env.remembered = &RememberedScreenShotSize();
    env.stored = stored;
    // Worked out when the capture asks for it. The client rectangle starts in the child's own
    // coordinates, so its corner is moved to the screen while its size is kept; without an active
    // view there is no area.
    env.activeViewArea = [this]() -> std::optional<ScreenShot::Rect> {
        CChildFrame* child = ActiveView();
        if (child == nullptr) return std::nullopt;
        const wxRect client = child->GetClientRect();
        return ScreenRect(wxRect(child->ClientToScreen(client.GetTopLeft()), client.GetSize()));
    };
    env.applicationWindow = ScreenRect(GetScreenRect());
    env.mainMaximized = IsMaximized();
    env.monitorAt = &ScreenShot::MonitorWorkArea;
    env.showCursor = [this] { SetCursor(wxNullCursor); };

    // The views on the plain capture background while the picture is taken.
    std::unique_ptr<tagGUIPackParams> background;
    if (stored.flags & 0x8) {
        auto pack = std::make_unique<tagGUIPackParams>();
        std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
        if (guiGetSimSetting(7, pack.get()) == 0) {
            auto plain = std::make_unique<tagGUIPackParams>(*pack);
            // The change is made in a copy, so pack keeps the original settings for putting back.
            // When UsePlainBackground returns false, the kernel is not touched.
            if (ScreenShot::UsePlainBackground(plain->bFlag, values ? values->ScreenShotBkColor : 0xFFFFFF)) {
                guiSetSimSetting(7, plain.get(), 0);
                RedrawViews();
                // RedrawViews alone may leave painting for later; Update forces it before the
                // screen is copied.
                Update();
                // A filled pointer marks that the settings were changed; the end of this method
                // restores them on that mark alone.
                background = std::move(pack);
            }
        }
    }

    const ScreenShot::Rect window = ScreenRect(GetScreenRect());
    CScreenShot capture(mode, this, env);
    capture.SetWindowRect(window);
    // The screen is copied while the cursor is still hidden and the plain background is up, and
    // before Run can show a window of its own. Moving this below the next steps could put the
    // cursor in the picture.
    capture.SetSource(ScreenShot::CaptureScreen(window));
    const wxPoint back = ScreenToClient(m_screenShotCursor);
    WarpPointer(back.x, back.y);
    // In the interactive mode the cursor has to be visible while Run works; the other modes get it
    // back afterwards or through env.showCursor.
    if (mode == ScreenShot::kCmdInteractive) SetCursor(wxNullCursor);
    capture.Run();
    SetCursor(wxNullCursor);
    if (background) {
        // Runs after the capture has finished, so the views keep the plain background until then.
        guiSetSimSetting(7, background.get(), 0);
        RedrawViews();
    }
}
