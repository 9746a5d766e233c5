// The toolkit's side of the interactive program: wxWidgets started on the display, the main window
// and its event loop.
#include "simstudio/shell/wx/AppWindowWx.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiSettings.h"
#include "platform/FileSystem.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/uikit/wx/QxCutColorControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxPreview.h"

#include "simstudio/shell/ShellMessages.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/wx/KeyMouseHostWx.h"
#include "simstudio/shell/wx/MainFrameWnd.h"
#include "simstudio/shell/wx/SplashWndWx.h"
#include "simstudio/tooldlg/wx/ToolCatalogWx.h"
#include "simstudio/workui/wx/SetPointDlg.h"

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace {

std::atomic<int> g_closeSignal{0};

extern "C" void OnCloseSignal(int) {
    g_closeSignal.store(1);
}

bool HasDisplayVariable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// The folder maintool's window-layout reset clears: both must take it from the same rule.
std::filesystem::path ConfigFolder() {
    const std::string base = platform::UserBaseFolder("XDG_CONFIG_HOME", "/.config");
    return base.empty() ? std::filesystem::path(".") : std::filesystem::path(base);
}

class CAppWindowWx final : public IAppWindow {
public:
    ~CAppWindowWx() override {
        if (m_bStarted) wxEntryCleanup();
    }

    bool OpenDisplay(std::wstring& problem) override {
        if (!HasDisplayVariable()) {
            problem = L"no display to open (DISPLAY is not set): start simstudio with -headless";
            return false;
        }
        static char name[] = "simstudio";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        // A GUI application object: without one the toolkit starts as a console program.
        wxApp::SetInstance(new wxApp);
        m_bStarted = wxEntryStart(argc, argv);
        // The toolkit's start takes the user's locale for everything; numbers keep the point.
        std::setlocale(LC_NUMERIC, "C");
        if (m_bStarted) {
            // The toolkit's own complaints go to stderr: a message box of them would wait for an
            // answer nobody may be there to give.
            wxLog::DontCreateOnDemand();
            delete wxLog::SetActiveTarget(new wxLogStderr);
            // The window and bar layout lives in the per-user config folder.
            const std::filesystem::path file = ConfigFolder() / "simstudio" / "simstudio.conf";
            std::error_code ignored;
            std::filesystem::create_directories(file.parent_path(), ignored);
            delete wxConfigBase::Set(new wxFileConfig("simstudio", "", wxString::FromUTF8(file.string()), "",
                                                      wxCONFIG_USE_LOCAL_FILE));
        }
        if (!m_bStarted) {
            const char* display = std::getenv("DISPLAY");
            problem = L"the display " + std::wstring(display ? wxString(display).ToStdWstring() : L"") +
                      L" cannot be opened: start simstudio with -headless";
            return false;
        }
        return true;
    }

    std::unique_ptr<ISplashSurface> MakeSplashSurface() override { return MakeSplashSurfaceWx(); }

    bool CreateMainWindow(CMainFrame& frame, const AppWindowSettings& settings) override {
        CMainFrameWnd::Options options;
        options.productMode = settings.productMode;
        options.defaultDisplayWord = settings.defaultDisplayWord;
        options.bindings = settings.bindings;
        options.accelerators = settings.accelerators;
        options.graphicDump = settings.graphicDump;
        InstallWindowServices(frame, settings);
        auto* window = new CMainFrameWnd(frame, options);
        if (!window->Created()) {
            window->Destroy();
            return false;
        }
        if (!settings.title.empty()) window->SetTitle(wxString(settings.title));
        m_pWindow = window;
        wxTheApp->SetTopWindow(window);
        if (!settings.hidden) {
            window->Maximize(true);
            window->Show();
        }
        // The shell command of a start without a document: one new view.
        window->OpenNewView();
        return true;
    }

    void Run() override {
        if (m_pWindow == nullptr) return;
        struct sigaction action {};
        action.sa_handler = OnCloseSignal;
        sigemptyset(&action.sa_mask);
        struct sigaction oldInt {}, oldTerm{};
        sigaction(SIGINT, &action, &oldInt);
        sigaction(SIGTERM, &action, &oldTerm);
        // A signal closes the window as its close button does (a running job is stopped first).
        wxTimer signals;
        signals.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!g_closeSignal.exchange(0) || m_pWindow == nullptr) return;
            m_pWindow->OnCommand(ShellMessage::kCmdStop);
            m_pWindow->Close(true);
        });
        signals.Start(100);
        m_pWindow->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == m_pWindow) m_pWindow = nullptr;
            event.Skip();
        });
        wxTheApp->OnRun();
        signals.Stop();
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
    }

private:
    bool m_bStarted = false;
    CMainFrameWnd* m_pWindow = nullptr;
};

} // namespace

void InstallWindowServices(CMainFrame& frame, const AppWindowSettings& settings) {
    SettingsPageEnv& pages = GetSettingsPageEnv();
    pages.editionFlags = settings.settingsFile.editionFlags;
    pages.decimals = settings.decimals;
    pages.envFile = settings.settingsFile;
    pages.accelerators = settings.accelerators;
    pages.isInteractiveIdle = [&frame] { return frame.Job() == nullptr; };
    pages.projectPath = [&frame] { return frame.ProjectPath(); };
    QxFileDialogSettings dialogs;
    dialogs.kernel = settings.settingsFile.kernel;
    dialogs.edition = settings.productMode;
    if (settings.settingsFile.values) dialogs.ncExtensions = settings.settingsFile.values->NcExt;
    dialogs.defaultFolder = settings.settingsFile.dataFolder;
    // The shape-file dialog's options button: the tessellation of the typed STEP file.
    dialogs.shapeFileOptions = [decimals = settings.decimals](wxWindow* owner, const std::wstring& path,
                                                              double& linear, double& angular) {
        double proposal = 0;
        ::guiGetOCCDeflection(path.c_str(), proposal);
        CShapeFileOption options(owner, path, proposal, decimals);
        if (options.ShowModal() != wxID_OK) return false;
        linear = options.m_dLinear;
        angular = options.m_dAngular;
        return true;
    };
    SetQxFileDialogSettings(dialogs);
    // The bindings reach the windows through the toolkit's capture, cursors and messages.
    static CKeyMouseHostWx bindingHost;
    if (settings.bindings) settings.bindings->SetHost(&bindingHost);
    SetQxPreviewServices(settings.settingsFile.kernel, settings.bindings);
    InstallToolClipboard();
    SetQxCutColorSource([](std::vector<std::uint32_t>& colors) {
        auto pack = std::make_unique<tagGUIPackParams>();
        if (guiGetCutColor(pack.get()) != 0) return false;
        const int count = std::clamp(pack->lValue[7], 0, 128);
        colors.assign(pack->crColor, pack->crColor + count);
        return true;
    });
}

std::unique_ptr<IAppWindow> MakeAppWindow() {
    return std::make_unique<CAppWindowWx>();
}
