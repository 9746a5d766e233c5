// The application object: the program's start-up, its services and its shutdown. main() builds one,
// runs the main frame's loop between InitInstance and ExitInstance and returns the exit status; the
// windowed program calls the same two.
#pragma once

#include "simstudio/settings/Shortcuts.h"
#include "simstudio/shell/SimstudioAppLock.h"
#include "simstudio/shell/SimstudioAppTexts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CEnvFile;
class CKeyMouseBind;
class CQxAddInManager;
class AppAddInHost;
class AppSupportSource;
class IAppWindow;
class ISplashSurface;
class CQxSplashWnd;
class CMainFrame;
class CQxPrjSerializeManagerEx;
class CTextInputManager;
class CToolCatalog;
class IBatchHost;
class IProjectLoadHost;
class IShellOutput;
class KernelCalls;
class NcKernelShell;
class ToolCatalogKernel;
struct EnvFileContext;
struct EnvValues;
struct PrjKernelApi;

// What the program takes from its process environment (tests give scratch values).
struct AppEnvironment {
    std::string xdgDataHome;
    std::string home;
    std::string xdgRuntimeDir;
    std::wstring currentFolder;
    static AppEnvironment FromProcess();
};

class CSimstudioApp {
public:
    // Process exit statuses that do not come from a batch run.
    static constexpr int kExitStartFailure = 1;
    static constexpr int kExitBatchNotStarted = 4;

    CSimstudioApp(IShellOutput& out, AppEnvironment env);
    ~CSimstudioApp();
    CSimstudioApp(const CSimstudioApp&) = delete;
    CSimstudioApp& operator=(const CSimstudioApp&) = delete;

    // The interactive program's windows: without -headless and outside batch runs the start-up
    // opens the display through them and the loop is the main window's. Without a factory every
    // run is headless.
    void SetWindowFactory(std::function<std::unique_ptr<IAppWindow>()> factory) {
        m_windowFactory = std::move(factory);
    }
    bool Interactive() const { return m_pWindow != nullptr; }
    // The start-up from the arguments (without the program name); false ends the program.
    bool InitInstance(const std::vector<std::wstring>& arguments);
    // The main frame's loop; returns at once when the start-up failed.
    void Run();
    // The shutdown: exit report, kernel stop, run number freed. Returns the process exit status.
    int ExitInstance();

    // The data folder from the environment, created; 0 when it cannot be found or made.
    int InitDataFolder();

    // ---- services ----
    std::wstring FormatNumber(double value, bool trim) const;
    // Reads a project; on failure the default project of the data folder. The reader's result.
    std::int32_t LoadProject(const std::wstring& path);
    // The axis section's finishing step of the last load (old start points, fifteen-axis work
    // offsets from the older layout): it needs the project's machine, so it runs once that and the
    // project's programs are in.
    void ApplyPendingProject();
    // Writes the current state as a project with this edition's writer tag.
    std::int32_t SaveProject(const std::wstring& path, std::int32_t kind);
    void SetProjectPath(const std::wstring& path);
    const std::wstring& ProjectPath() const { return m_strProjectPath; }
    const std::wstring& ProjectFolder() const { return m_strProjectFolder; }
    // The default project of this edition.
    std::wstring DefaultProjectPath() const;
    // The kernel's errors as the message dialog shows them: 0 without a main frame, 1 at once when
    // there are none, else the dialog's answer (1 OK, 2 continue, 3 close). A caller at a job's end
    // raises the stop flag only for an answer given after errors were shown (`shown` true).
    long ShowMessageDialog(bool* shown = nullptr);
    // What a settings-file object needs from the program: the data folder, the edition, the settings
    // record and the kernel. Every saver builds its CEnvFile from it, so it reads the kernel's values.
    EnvFileContext SettingsContext() const;
    // An error box: the text on the error stream. Returns 1 (OK).
    int DoMessageBox(const std::wstring& text);
    int DoMessageBox(std::uint32_t stringId);
    // A Yes/No question. Headless it goes to the error stream and is answered No.
    bool AskYesNo(const std::wstring& text);

    // ---- state ----
    std::uint32_t ProductMode() const { return m_nProductMode; }
    const std::string& EditionWord() const { return m_strEdition; }
    std::uint32_t BatchFlags() const { return m_nBatchFlags; }
    // Bit 0x1: another program started this one with a tool file in brackets, for its tool
    // settings only (the tool-setting mode).
    std::uint32_t ExternalStartFlags() const { return m_nExternalStart; }
    long BatchState() const;
    int RunNumber() const { return m_lock.RunNumber(); }
    const std::string& DataFolder() const { return m_strDataFolder; }
    // The folder handed to the kernel (per edition when the settings ask for it).
    const std::string& KernelDataFolder() const { return m_strKernelDataFolder; }
    int ReportDescriptor() const { return m_nReportFd; }
    CMainFrame* MainFrame() const { return m_pFrame.get(); }
    // The main window's command keys of this start.
    const AccelList& Accelerators() const { return m_accelerators; }
    // Null when the program runs without add-ins.
    CQxAddInManager* AddInManager() const { return m_pAddInManager.get(); }
    bool KernelStarted() const { return m_bKernelStarted; }

private:
    bool Fail(std::uint32_t stringId);
    void SplashProgress(std::uint32_t stringId);
    // The test run the command line asked for, handed to the frame.
    void BindTestRun(const std::wstring& listPath, const std::wstring& logRoot, const std::wstring& controller);
    void ReadSettings();

    IShellOutput& m_out;
    AppEnvironment m_env;
    std::uint32_t m_nProductMode = 0;
    std::string m_strEdition;
    long m_nVersion = 0;
    std::uint32_t m_nBatchFlags = 0;
    std::uint32_t m_nExternalStart = 0;
    std::wstring m_strBatchFile;
    int m_nReportFd = -1;
    int m_nStartStatus = 0; // the exit status of a start-up that failed
    bool m_bStarted = false;
    bool m_bKernelStarted = false;
    std::string m_strDataFolder;
    std::string m_strKernelDataFolder;
    CRunNumberLock m_lock;
    std::unique_ptr<EnvValues> m_pValues;
    std::unique_ptr<KernelCalls> m_pKernelCalls; // the settings' way to the kernel's exports
    // The views' key and mouse bindings: the one object every view and preview dispatches to.
    std::unique_ptr<CKeyMouseBind> m_pBindings;
    // The main window's command keys, built from the settings file at the start.
    AccelList m_accelerators;
    // The start-up's settings file, kept from its load until the kernel has taken the cut colours.
    std::unique_ptr<CEnvFile> m_pStartSettings;
    std::unique_ptr<NcKernelShell> m_pKernel;
    std::unique_ptr<IBatchHost> m_pBatchKernel;
    std::unique_ptr<IProjectLoadHost> m_pProjectLoad; // outlives the frame that points to it
    std::unique_ptr<ToolCatalogKernel> m_pToolCatalogKernel;
    std::unique_ptr<CToolCatalog> m_pToolCatalog; // before the frame, which reads it
    // The text-import formats: filled by the settings file, used by the offset and work-coordinate imports.
    std::unique_ptr<CTextInputManager> m_pTextInput;
    // Filled by the settings file; its list is read once the frame exists.
    std::unique_ptr<AppAddInHost> m_pAddInHost;
    std::unique_ptr<CQxAddInManager> m_pAddInManager;
    std::unique_ptr<AppSupportSource> m_pSupportSource; // read by the frame's archive job
    std::unique_ptr<CMainFrame> m_pFrame;
    std::function<std::unique_ptr<IAppWindow>()> m_windowFactory;
    std::unique_ptr<IAppWindow> m_pWindow; // after the frame: the toolkit goes last
    // The start-up splash, from the display's opening until the first job's end or the exit.
    std::unique_ptr<ISplashSurface> m_pSplashSurface;
    std::unique_ptr<CQxSplashWnd> m_pSplash;
    std::unique_ptr<PrjKernelApi> m_pPrjApi;
    CKernelTexts m_kernelTexts;

    // The project manager is used by the load job's worker and by saves: one at a time.
    std::mutex m_projectMutex;
    std::unique_ptr<CQxPrjSerializeManagerEx> m_pProject;
    std::wstring m_strProjectPath;
    std::wstring m_strProjectFolder;
};
