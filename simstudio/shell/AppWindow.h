// The interactive program's windows as the application object sees them: the toolkit on the
// display, the main window over the frame and its event loop. Toolkit-free; the toolkit's side
// (MakeAppWindow) is linked into the program only.
#pragma once

#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/shell/SplashWnd.h"

#include <cstdint>
#include <memory>
#include <string>

class CMainFrame;
class CQxKeyMouseBind;


struct AppWindowSettings {
    std::uint32_t productMode = 0;
    std::uint32_t defaultDisplayWord = 0;
    CQxKeyMouseBind* bindings = nullptr;
    bool graphicDump = false;
    // The tool-setting mode: the main window is never shown.
    bool hidden = false;
    // The main window's command keys (table 130, or the stored run-control shortcuts over it).
    AccelList accelerators;
    // What the settings sheet's pages save to, and the number format they show.
    EnvFileContext settingsFile;
    int decimals = kDisplayDecimals;
    // The main window's title (empty: the window keeps its own).
    std::wstring title;
};

class IAppWindow {
public:
    virtual ~IAppWindow() = default;
    // Starts the toolkit on the display; false, with the reason, when there is none to open.
    virtual bool OpenDisplay(std::wstring& problem) = 0;
    // The start-up splash's window, once the display is open; null when the toolkit has none.
    virtual std::unique_ptr<ISplashSurface> MakeSplashSurface() { return nullptr; }
    // The main window over the frame, with its first view, shown maximised (unless hidden); false
    // when it cannot be made.
    virtual bool CreateMainWindow(CMainFrame& frame, const AppWindowSettings& settings) = 0;
    // The event loop, until the main window has closed. SIGINT and SIGTERM close the window.
    virtual void Run() = 0;
};

// The toolkit's implementation (simstudio_shell_wx).
std::unique_ptr<IAppWindow> MakeAppWindow();
