#include "simstudio/shell/SimstudioApp.h"
#include "simstudio/shell/FrameTitle.h"
#include "simstudio/shell/SplashWnd.h"

#include "simstudio/project/PrjKernelApi.h"
#include "simstudio/project/PrjKernelBinding.h"
#include "simstudio/project/PrjSerializeManager.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/KeyMouseBind.h"
#include "simstudio/settings/NcKernelCalls.h"
#include "simstudio/shell/AppWindow.h"
#include "simstudio/shell/CommandLineInfo.h"
#include "simstudio/uikit/QxMessageDlg.h"
#include "simstudio/shell/MainFrame.h"
#include "simstudio/tooldlg/NcToolCatalogKernel.h"
#include "simstudio/tooldlg/TextImport.h"
#include "simstudio/tooldlg/ToolDialogLaunch.h"
#include "simstudio/tooldlg/ToolMillKernelCalls.h"
#include "simstudio/tooldlg/ToolFacemillKernelCalls.h"
#include "simstudio/tooldlg/ToolTurnKernelCalls.h"
#include "simstudio/tooldlg/ToolTurnLaunch.h"
#include "simstudio/tooldlg/ToolHolderLaunch.h"
#include "simstudio/tooldlg/IndexHeadModel.h"
#include "simstudio/tooldlg/LibToolCalls.h"
#include "simstudio/shell/NcKernelShell.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/SimstudioAppAddIns.h"
#include "simstudio/shell/SimstudioAppBatchKernel.h"
#include "simstudio/shell/SimstudioAppSupport.h"
#include "simstudio/shell/SimstudioAppProjectLoad.h"
#include "simstudio/shell/SimstudioAppReport.h"
#include "simstudio/shell/SimstudioAppServices.h"
#include "simstudio/shell/ThreadJob.h"
#include "simstudiores/StringTable.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMessages.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>

namespace {
// The numbered messages of the start-up.
constexpr std::uint32_t kMsgDisplay = 40040, kMsgEdition = 40049, kMsgRunNumber = 40050,
                        kMsgKernelStart = 40051, kMsgMainFrame = 40052, kMsgDataFolder = 40199;
// The command line's flag of the "grdump" switch.
constexpr int kGraphicDumpFlag = 69;
// Set when the bracketed tool-list argument ("fm_in_tp") was complete.
constexpr int kToolListCompleteFlag = 44;
// Message classes the exit report counts.
constexpr long kErrorClass = 4, kWarningClass = 2;
// The command line's fields of a test run.
constexpr int kTestListPath = 11, kTestLogRoot = 13, kTestController = 7;
// Settings bits.
constexpr std::uint32_t kCommonSaveEachWatch = 0x2, kCommonPrjSaveAbsPath = 0x40, kRunTwo = 0x1;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
} // namespace

AppEnvironment AppEnvironment::FromProcess() {
    AppEnvironment env;
    env.xdgDataHome = Env("XDG_DATA_HOME");
    env.home = Env("HOME");
    env.xdgRuntimeDir = Env("XDG_RUNTIME_DIR");
    std::error_code ec;
    env.currentFolder = platform::WideFromNative(std::filesystem::current_path(ec).string());
    return env;
}

CSimstudioApp::CSimstudioApp(IShellOutput& out, AppEnvironment env)
    : m_out(out), m_env(std::move(env)), m_pValues(std::make_unique<EnvValues>()),
      m_pKernelCalls(std::make_unique<NcKernelCalls>()) {}

CSimstudioApp::~CSimstudioApp() {
    if (m_bStarted || m_bKernelStarted || m_pFrame) ExitInstance();
}

int CSimstudioApp::DoMessageBox(const std::wstring& text) {
    m_out.Err(text);
    return 1;
}

bool CSimstudioApp::AskYesNo(const std::wstring& text) {
    m_out.Err(text);
    return false;
}

int CSimstudioApp::DoMessageBox(std::uint32_t stringId) {
    return DoMessageBox(platform::WideFromUtf8(simstudiores::LoadString(stringId)));
}

long CSimstudioApp::ShowMessageDialog(bool* shown) {
    if (shown) *shown = false;
    if (!m_pFrame || !m_pKernel) return 0;
    // Nothing to show: the answer is OK, and no stop may follow from a dialog nobody saw.
    if (m_pKernel->guiGetErrorCount() <= 0) return 1;
    if (shown) *shown = true;
    CQxMessageDlg dialog(*m_pKernel, [this](const std::wstring& row) { m_out.Err(row); });
    return dialog.DoModalErrors(1);
}

bool CSimstudioApp::Fail(std::uint32_t stringId) {
    DoMessageBox(stringId);
    // A batch run that could not start tells its starter so; a plain start failed.
    m_nStartStatus = m_nBatchFlags ? kExitBatchNotStarted : kExitStartFailure;
    return false;
}

int CSimstudioApp::InitDataFolder() {
    m_strDataFolder = DataFolderFromEnvironment(m_env.xdgDataHome.c_str(), m_env.home.c_str());
    if (m_strDataFolder.empty()) return 0;
    std::error_code ec;
    std::filesystem::create_directories(m_strDataFolder, ec);
    if (!std::filesystem::is_directory(m_strDataFolder, ec)) return 0;
    m_strKernelDataFolder = m_strDataFolder;
    if ((m_pValues->CommonFlags & kCommonSaveEachWatch) && !m_strEdition.empty()) {
        m_strKernelDataFolder += m_strEdition + "/";
        std::filesystem::create_directories(m_strKernelDataFolder, ec);
        if (!std::filesystem::is_directory(m_strKernelDataFolder, ec)) return 0;
    }
    return 1;
}

EnvFileContext CSimstudioApp::SettingsContext() const {
    EnvFileContext context;
    context.dataFolder = platform::WideFromNative(m_strDataFolder);
    context.editionFlags = m_nProductMode;
    context.values = m_pValues.get();
    context.kernel = m_pKernelCalls.get();
    context.textInput = m_pTextInput.get();
    context.bindings = m_pBindings.get();
    context.addIns = m_pAddInManager.get();
    return context;
}

void CSimstudioApp::ReadSettings() {
    // Before the kernel's start: the start takes the simulation settings it finds as the defaults
    // that every project load returns to, and the run switches' tolerance as its base tolerance.
    // The bindings come first, so that the settings file knows their defaults.
    m_pBindings = std::make_unique<CKeyMouseBind>(m_pKernelCalls.get(), nullptr);
    m_pStartSettings = std::make_unique<CEnvFile>(SettingsContext());
    m_pStartSettings->Load(0);
    // The defaults of the three binding groups, then the user's bindings over them.
    m_pBindings->KeyDefaults(1, -1, -1);
    m_pBindings->MouseDefaults(1, -1, -1);
    m_pBindings->ClickDefaults(1, -1, -1);
    m_pStartSettings->ApplyKeyMouseBindings();
    m_accelerators = StartupAccelerators(m_pStartSettings->m_shortcutKeys);
}

void CSimstudioApp::BindTestRun(const std::wstring& listPath, const std::wstring& logRoot,
                                const std::wstring& controller) {
    // "testf" asks for the run; "testcontroller" names the descriptor the controlling program
    // reads, one line per item that starts.
    if (listPath.empty() || !m_pFrame) return;
    std::function<void(long)> report;
    if (!controller.empty()) {
        const int fd = std::atoi(platform::Utf8FromWide(controller).c_str());
        if (fd >= 3 && ::fcntl(fd, F_GETFD) != -1)
            report = [fd](long index) {
                const std::string line = std::to_string(0x3B79) + " " + std::to_string(index) + " 0\n";
                platform::WriteAll(fd, line.data(), line.size());
            };
        else
            m_out.Err(L"/testcontroller " + controller + L" is no open descriptor: no test report");
    }
    m_pFrame->SetTestRun(listPath, logRoot, std::move(report));
    m_pFrame->SetTestSettingsLoader([this](const std::wstring& path) {
        SetDefaultEditorSettings(*m_pValues);
        CEnvFile file(SettingsContext());
        if (!path.empty()) file.m_path = path;
        file.Load(0);
    });
}

void CSimstudioApp::SplashProgress(std::uint32_t stringId) {
    if (m_pSplash) m_pSplash->SetProgress(stringId);
}

bool CSimstudioApp::InitInstance(const std::vector<std::wstring>& arguments) {
    m_bStarted = true;
    std::setlocale(LC_ALL, "");
    // Numbers in files and reports keep the point whatever the user's locale says.
    std::setlocale(LC_NUMERIC, "C");

    CCLInfo commandLine(m_env.currentFolder);
    commandLine.ParseCommandLine(arguments);
    m_nBatchFlags = commandLine.BatchWord();
    // A complete bracketed tool file: another program started this one for its tool settings.
    m_nExternalStart = commandLine.m_bFlag[kToolListCompleteFlag] != 0 ? 0x1u : 0u;
    if (const std::wstring problem = commandLine.HeadlessProblem(); !problem.empty()) {
        m_out.Err(problem);
        m_out.Err(CCLInfo::Usage());
        m_nStartStatus = CCLInfo::kUsageExit;
        return false;
    }
    const EditionInfo edition = EditionOf(static_cast<std::uint32_t>(commandLine.ProductMode()));
    m_nProductMode = edition.mode;
    m_strEdition = edition.word;
    m_nVersion = edition.version;
    m_strBatchFile = commandLine.m_szPath[0];
    if (m_nBatchFlags & 0x40000) {
        m_nReportFd = std::atoi(platform::Utf8FromWide(commandLine.m_szText[6]).c_str());
        // Checked before the program opens anything: a number the starter did not pass would, by
        // the exit, be one of the program's own files, and the report would be written into it.
        if (::fcntl(m_nReportFd, F_GETFD) == -1) {
            m_out.Err(L"/tolvar " + commandLine.m_szText[6] + L" is no open descriptor: no exit report");
            m_nReportFd = -1;
        }
    }
    m_strProjectPath = commandLine.m_szPath[5]; // "prjf", "fm_in" or a bare project argument

    if (m_nProductMode == 0) return Fail(kMsgEdition);
    // The kernel runs only the TOOL, Kiv and Vorn editions; the others are refused even when one
    // of those is given beside them.
    if (m_nProductMode & (ProductMode::kSolid | ProductMode::kTirso | ProductMode::kTurn))
        return Fail(kMsgEdition);
    if (m_windowFactory && !commandLine.m_bHeadless && m_nBatchFlags == 0) {
        // Without a display there is nothing to show: the start ends at once instead of waiting.
        m_pWindow = m_windowFactory();
        std::wstring problem;
        if (!m_pWindow->OpenDisplay(problem)) {
            m_out.Err(problem);
            m_nStartStatus = kExitStartFailure;
            return false;
        }
        m_pSplashSurface = m_pWindow->MakeSplashSurface();
        if (m_pSplashSurface) {
            m_pSplash = std::make_unique<CQxSplashWnd>(m_nProductMode, m_nBatchFlags, commandLine.m_bShowSplash);
            if (m_pSplash->CreateSplash(m_pSplashSurface.get(), m_nExternalStart)) m_pSplash->ShowSplash();
        }
    }
    if (!InitDataFolder()) {
        // Going on would leave every path relative to the working folder.
        const std::wstring text = platform::WideFromUtf8(simstudiores::LoadString(kMsgDataFolder));
        DoMessageBox(text + L" " + platform::WideFromNative(m_strDataFolder));
        m_nStartStatus = m_nBatchFlags ? kExitBatchNotStarted : kExitStartFailure;
        return false;
    }
    SplashProgress(40056);
    if (const long refused = commandLine.InitKernelParamFields(); refused != 0)
        return Fail(refused == -9993 ? kMsgDisplay : kMsgEdition);

    // The import formats' tables come before the settings file that names their codes.
    m_pTextInput = std::make_unique<CTextInputManager>();
    m_pTextInput->BuildTables();
    g_pTextInputManager = m_pTextInput.get();
    {
        AppAddInHost::Hooks hooks;
        hooks.warn = [this](const std::wstring& text) { DoMessageBox(text); };
        // Until the frame exists every check is the start-up load's.
        hooks.runningJobWord = [this]() -> std::uint32_t { return m_pFrame ? m_pFrame->RunFlags() : 0x10000u; };
        hooks.productMode = m_nProductMode;
        hooks.edition = platform::WideFromUtf8(m_strEdition);
        m_pAddInHost = std::make_unique<AppAddInHost>(std::move(hooks));
        m_pAddInManager = std::make_unique<CQxAddInManager>(*m_pAddInHost, platform::ExecutableFolder(),
                                                             ProgramAddInFolder());
    }
    SplashProgress(40057);
    ReadSettings();
    if (!InitDataFolder()) return Fail(kMsgDataFolder);
    guiSetAppDataPath(platform::WideFromNative(m_strKernelDataFolder).c_str());

    const std::string lockFolder = RunLockFolder(m_env.xdgRuntimeDir.c_str(), m_strDataFolder);
    if (m_lock.Take(lockFolder, m_strEdition, m_nVersion, (m_pValues->RunFlags & kRunTwo) != 0) < 0)
        return Fail(kMsgRunNumber);
    SplashProgress(40058);
    // The bindings were made with the settings; the kernel starts next.
    SplashProgress(40059);

    // The texts go in before the kernel starts: its start names the first work from them, and
    // without them every report heading, label and item name reads "unknown".
    m_kernelTexts.Install();
    if (guiInitDll(1) != 0) return Fail(kMsgKernelStart);
    m_bKernelStarted = true;
    guiSetRunNo(m_lock.RunNumber());
    // The cut colours go into the kernel's colour map, which exists only from its start on.
    m_pStartSettings->ApplyCutColors();
    m_pStartSettings.reset();
    // The tool catalogue draws its image strips in the cut colours just applied.
    m_pToolCatalogKernel = std::make_unique<NcToolCatalogKernel>();
    m_pToolCatalog = std::make_unique<CToolCatalog>(*m_pToolCatalogKernel);
    g_pToolCatalog = m_pToolCatalog.get();
    // The tool dialogs' launchers ask the kernel whether a tool to edit still exists.
    static ToolMillKernelCalls toolMillKernel;
    SetToolDialogLaunchKernel(&toolMillKernel);
    static ToolTurnKernelCalls toolTurnKernel;
    SetToolTurnLaunchKernel(&toolTurnKernel);
    static ToolFacemillKernelCalls toolFacemillKernel;
    SetToolFacemillKernel(&toolFacemillKernel);
    static ToolHolderKernelCalls holderPageKernel;
    static ToolHolderDialogKernelCalls holderDialogKernel;
    SetToolHolderLaunchKernel(&holderPageKernel, &holderDialogKernel);
    // The tool-library editor and browser reach the kernel's libraries through these.
    static LibToolKernelCalls libToolKernel;
    SetLibToolKernel(&libToolKernel);
    static IndexHeadKernelCalls indexHeadKernel;
    SetIndexHeadKernel(&indexHeadKernel);

    m_pPrjApi = std::make_unique<PrjKernelApi>();
    BindKernelExports(*m_pPrjApi);
    m_pPrjApi->productMode = static_cast<std::int32_t>(m_nProductMode);
    m_pPrjApi->processSheetCustom = m_pValues->ProcessSheetCustom != 0;
    SetPrjKernelApi(m_pPrjApi.get());

    m_pKernel = std::make_unique<NcKernelShell>();
    m_pBatchKernel = MakeKernelBatchHost();
    m_pFrame = std::make_unique<CMainFrame>(*m_pKernel, *m_pBatchKernel, m_out);
    m_pFrame->SetBatchWord(m_nBatchFlags);
    m_pFrame->SetToolSettingStart((m_nExternalStart & 0x1u) != 0);
    m_pFrame->SetBatchPath(m_strBatchFile);
    m_pFrame->SetDataFolder(platform::WideFromNative(m_strKernelDataFolder));
    m_pFrame->SetUserDataFolder(platform::WideFromNative(m_strDataFolder));
    m_pFrame->SetEditionWord(platform::WideFromUtf8(m_strEdition));
    m_pFrame->SetRunNumber(m_lock.RunNumber());
    m_pFrame->SetStockKernel(m_pKernel.get());
    m_pFrame->SetProjectPath(m_strProjectPath);
    m_pFrame->SetCommonFlags(m_pValues->CommonFlags);
    m_pFrame->SetRenderOptionStore(&m_pValues->VmOptionRender);
    m_pFrame->SetFileWatcher(m_pValues->FileWatcher != 0);
    m_pFrame->SetVmSaveWord(m_pValues->VmFlags);
    m_pFrame->SetProductMode(m_nProductMode);
    m_pFrame->SetToolSysValueManual(m_pValues->ToolSysValueManual);
    m_pFrame->SetProjectLoader(
        [this](const std::wstring& path, int) { return static_cast<long>(LoadProject(path)); });
    m_pFrame->SetProjectWriter(
        [this](const std::wstring& path, int type) { return SaveProject(path, type) >= 0; });
    m_pFrame->SetProjectBackup([](const std::wstring& path) { KeepBackup(path.c_str()); });
    m_pProjectLoad = std::make_unique<CAppProjectLoad>(*this, *m_pFrame);
    m_pFrame->SetProjectLoadHost(m_pProjectLoad.get());
    if (m_pWindow) {
        AppWindowSettings settings;
        settings.productMode = m_nProductMode;
        settings.graphicDump = commandLine.m_bFlag[kGraphicDumpFlag] != 0;
        settings.settingsFile = SettingsContext();
        settings.bindings = m_pBindings.get();
        settings.accelerators = m_accelerators;
        settings.hidden = (m_nExternalStart & 0x1u) != 0;
        settings.title = FrameWindowTitle({commandLine.m_szText[1], L"MILVOX", platform::WideFromUtf8(m_strEdition),
                                           m_nProductMode, m_pValues->HideVersion != 0,
                                           commandLine.m_bFlag[41] != 0, commandLine.m_bFlag[42] != 0});
        if (!m_pWindow->CreateMainWindow(*m_pFrame, settings)) return Fail(kMsgMainFrame);
    }
    SetCurrentMainWnd(m_pFrame->FrameSink());
    NcKernelShell::ConnectFrame(m_pFrame->FrameSink());
    m_pFrame->SetAddInManager(m_pAddInManager.get());
    m_pSupportSource = std::make_unique<AppSupportSource>(*this, *m_pKernel);
    {
        CMainFrame::SupportArchiveSetup support;
        support.source = m_pSupportSource.get();
        support.productLine = SupportProductLine(commandLine.m_szText[1], platform::WideFromUtf8(m_strEdition),
                                                 m_nProductMode);
        support.systemLine = SystemVersionLine();
        support.gatherSystem = [this] { return m_pValues->GatherOSVersion != 0; };
        m_pFrame->SetSupportArchiveSetup(std::move(support));
    }
    // The settings' text editor; without one no file opens in an outside editor.
    m_pFrame->SetEditorProgram([this] { return m_pValues->TextEditor; });
    BindTestRun(commandLine.m_szPath[kTestListPath], commandLine.m_szPath[kTestLogRoot],
                commandLine.m_szText[kTestController]);
    m_pAddInManager->LoadAddIns();
    m_pFrame->SetStartupSplash(m_pSplash && m_pSplash->HasWindow() ? m_pSplash.get() : nullptr);
    SplashProgress(40060);
    m_pFrame->RestoreLastProject();
    return true;
}

void CSimstudioApp::Run() {
    if (!m_pFrame) return;
    if (m_pWindow)
        m_pWindow->Run();
    else
        m_pFrame->RunHeadless();
}

long CSimstudioApp::BatchState() const {
    if (!m_pFrame) return 4; // the batch never started
    return m_pFrame->ExitCode();
}

int CSimstudioApp::ExitInstance() {
    if (!m_bStarted) return 0;
    int status = m_nStartStatus;
    if (m_pFrame && m_nStartStatus == 0)
        status = m_nBatchFlags ? m_pFrame->Cycle().ExitStatus() : m_pFrame->ExitCode();
    if (m_nReportFd >= 3) {
        long errors = 0, warnings = 0;
        // A kernel that never started has no messages to count.
        if (m_bKernelStarted) {
            errors = std::max(0L, guiGetMessageCount(kErrorClass));
            warnings = std::max(0L, guiGetMessageCount(kWarningClass));
        }
        WriteExitReport(m_nReportFd, errors, warnings, BatchState());
    }
    if (m_pFrame) {
        NcKernelShell::ConnectFrame(nullptr);
        SetCurrentMainWnd(nullptr);
    }
    {
        std::lock_guard<std::mutex> hold(m_projectMutex);
        m_pProject.reset();
    }
    if (m_pFrame) m_pFrame->SetStartupSplash(nullptr);
    m_pSplash.reset(); // closes the window when the first job's end has not
    m_pSplashSurface.reset();
    m_pFrame.reset();
    m_pSupportSource.reset();
    // The toolkit ends once no window of it is left.
    m_pWindow.reset();
    m_pStartSettings.reset();
    m_pBatchKernel.reset();
    m_pKernel.reset();
    g_pToolCatalog = nullptr;
    SetToolDialogLaunchKernel(nullptr);
    m_pToolCatalog.reset();
    g_pTextInputManager = nullptr;
    m_pTextInput.reset();
    m_pAddInManager.reset();
    m_pAddInHost.reset();
    m_pToolCatalogKernel.reset();
    if (m_bKernelStarted) guiTermDll();
    m_bKernelStarted = false;
    if (m_pPrjApi) SetPrjKernelApi(nullptr);
    m_pPrjApi.reset();
    // Held past the kernel's stop so that no second run can start while this one still ends.
    m_lock.Release();
    m_bStarted = false;
    return status;
}
