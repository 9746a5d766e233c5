// The stock-edit and scrap commands: the stock editing and stock erase dialogs over the kernel's
// work edit, with the frame's message list and view redraw.
#include "simstudio/shell/wx/MainFrameWndPanes.h"

#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/JobsSimstudioAnalysis.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/wx/SimstudioView.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"
#include "simstudio/workui/NcWorkEditCalls.h"
#include "simstudio/workui/SetWrkJigKernelCalls.h"
#include "simstudio/workui/ShapeSelKernelCalls.h"
#include "simstudio/workui/StockDensityKernelCalls.h"
#include "simstudio/workui/WorkPosKernelCalls.h"
#include "simstudio/settings/ProcessCalls.h"
#include "simstudio/workui/wx/SetWrkJigDlg.h"
#include "simstudio/workui/wx/ShapeChoiceDlg.h"
#include "simstudio/workui/wx/ShapeSelDlg.h"
#include "simstudio/workui/wx/WorkPosDlg.h"
#include "simstudio/workui/wx/WCoordSelect.h"
#include "simstudio/workui/wx/WorkEdit.h"
#include "simstudio/workui/wx/WorkErase.h"
#include "platform/FileSystem.h"

#include <wx/utils.h>

#include <filesystem>

namespace {

// Opens the stock, set-up and position dialogs over kernel call objects that exist once for the
// whole program, as function-local statics built on first use. Envs carry these objects with
// settings and callbacks into the dialogs. For a stock import, OpenWorkSetup collects source and
// target paths, and the set-up dialog starts a conversion job whose messages come back through
// ConvertJobOwner. Only a written set-up leads on to the rebuild in the frame.
NcWorkEditCalls& WorkKernel() {
    static NcWorkEditCalls calls;
    return calls;
}

SetWrkJigKernelCalls& SetupKernel() {
    static SetWrkJigKernelCalls calls;
    return calls;
}

WorkPosKernelCalls& WorkPosKernel() {
    static WorkPosKernelCalls calls;
    return calls;
}

ShapeSelKernelCalls& ShapeKernel() {
    static ShapeSelKernelCalls calls;
    return calls;
}

StockDensityKernelCalls& DensityKernel() {
    static StockDensityKernelCalls calls;
    return calls;
}

// Where the jig library lies, from the settings file.
JigLibEnv JigLibrarySettings() {
    const EnvFileContext& file = GetSettingsPageEnv().envFile;
    JigLibEnv env;
    env.kernel = &ShapeKernel();
    env.dataFolder = file.dataFolder;
    env.decimals = GetSettingsPageEnv().decimals;
    // Without settings values the per-machine flag and the library path keep the defaults of
    // JigLibEnv.
    if (const EnvValues* values = file.values) {
        env.perMachine = values->WrkJigLIBMch;
        env.libPath = values->WrkJigLIBPath;
    }
    return env;
}

} // namespace

// Used for stock edit, erase and scrap. Product mode, decimals and batch mode are fixed when the
// env is made, while the callbacks ask the frame at each call. They capture the window, so the env
// must not outlive it.
WorkDialogEnv CMainFrameWnd::MakeWorkDialogEnv() {
    WorkDialogEnv env;
    env.kernel = &WorkKernel();
    env.productMode = ProductMode();
    env.decimals = GetSettingsPageEnv().decimals;
    env.batchMode = m_frame.IsBatchMode();
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    env.redrawViews = [this] { RedrawViews(); };
    env.windowMessageType = EVT_SIM_WINDOW_MESSAGE;
    // The Shift key is read when the dialog calls this, not when the env is made.
    env.takeAddInRequest = [this] { return m_frame.TakeWorkFileRequest(ShiftKeyDown()); };
    env.saveFileByAddIn = [this](long item,
                                 const std::wstring& path) -> std::optional<std::vector<std::wstring>> {
        // The argument order turns round: the dialog passes item and path, the frame takes path
        // and item. An empty optional is handed on as it is; a single written name becomes a list
        // of one.
        auto written = m_frame.SaveWorkFileByAddIn(path, item);
        if (!written) return std::nullopt;
        return std::vector<std::wstring>{*written};
    };
    return env;
}

// Has to run before a dialog uses one of these selections. Decimals are handed over by value at
// this moment.
void CMainFrameWnd::BindShapeSelection() {
    InstallShapeSelection(&ShapeKernel(), [this] { m_frame.ShowMessageDialog(); }, GetSettingsPageEnv().decimals);
    InstallWorkPosSelect(&WorkPosKernel(), GetSettingsPageEnv().decimals);
    InstallWCoordSelect(&ProcessKernelCalls(), GetSettingsPageEnv().decimals);
}

bool CMainFrameWnd::SelectWorkPosition(qxpos& position) {
    return RunQxWorkPosSelect(this, wxString(), position);
}

bool CMainFrameWnd::SelectWorkCoordinate(WCoordSelection& selection) {
    CWCoordSelect dialog(this, ProcessKernelCalls(), GetSettingsPageEnv().decimals);
    // On cancel the caller's selection stays as it was.
    if (dialog.DoModal() != wxID_OK) return false;
    selection = dialog.m_result;
    return true;
}

bool CMainFrameWnd::RunAssemblyShapeChoice(tagGUIPackParams& pack) {
    ShapeChoiceEnv env;
    env.kernel = &ShapeKernel();
    env.productMode = ProductMode();
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    env.library = JigLibrarySettings();
    env.library.decimals = GetSettingsPageEnv().decimals;
    CSetWrkJigShape dialog(this, env);
    constexpr int kAssemblyComponent = 3;
    // The pack goes in by address, so it has to live until Run returns. The result tells only
    // whether the dialog ended with OK.
    return dialog.Run(kAssemblyComponent, false, &pack, nullptr) == wxID_OK;
}

void CMainFrameWnd::OpenZSpecify() {
    CZSpecify dialog(this, WorkPosKernel(), GetSettingsPageEnv().decimals, [this] { RefreshMessages(); });
    dialog.ShowModal();
}

void CMainFrameWnd::OpenWorkEdit() {
    const WorkDialogEnv env = MakeWorkDialogEnv();
    // Either bit of 0x30 is enough: product mode 0x10 or 0x20 with Shift held opens the erase
    // dialog, 0x01 opens the editor despite Shift.
    if ((env.productMode & 0x30) != 0 && wxGetKeyState(WXK_SHIFT)) {
        CWorkErase dialog(this, 0, env);
        dialog.DoModal();
        return;
    }
    CWorkEdit dialog(this, env);
    // The views are refitted only after OK; cancelling leaves their zoom alone.
    if (dialog.DoModal() == wxID_OK) FitAllViews();
}

void CMainFrameWnd::OpenWorkScrap() {
    const EnvValues* values = GetSettingsPageEnv().envFile.values;
    // The scrap command needs the value 1 exactly. Other values, or no settings at all, make it do
    // nothing.
    if (values == nullptr || values->WorkScrap != 1) return;
    CWorkErase dialog(this, 1, MakeWorkDialogEnv());
    dialog.DoModal();
}

namespace {

// While a stock import's set-up dialog is open it is the conversion job's notify window.
class ConvertJobOwner final : public IJobWindow {
public:
    // Forwards a job's messages to the open dialog. Start/stop and done carry their value in
    // lparam, progress in wparam. Without a dialog they are dropped, so a job that reports late
    // does no harm.
    long SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
        if (m_pDialog == nullptr) return 0;
        if (message == ShellMessage::kThreadStartStop) m_pDialog->OnThreadStartStop(lparam != 0);
        else if (message == ShellMessage::kThreadProgress) m_pDialog->OnThreadProgress(static_cast<int>(wparam));
        else if (message == JobMessage::kAnalysisDone) m_pDialog->OnConvertDone(static_cast<long>(lparam));
        return 0;
    }
    // Not owned: points at a dialog on OpenWorkSetup's stack and must be null again before that
    // dialog is destroyed.
    CSetWrkJigDlg* m_pDialog = nullptr;
};

// Static, so the address given to the job stays valid after the dialog has gone.
ConvertJobOwner& ConvertOwner() {
    static ConvertJobOwner owner;
    return owner;
}

// The source's open-dialog kind of a stock import type (2 to 6), 0 for any other type.
int SourceFileKind(long type) {
    // Written out because the kinds do not follow the types in order: type 4 gives 11 and type 5
    // gives 10.
    switch (type) {
    case 2: return 8;
    case 3: return 9;
    case 4: return 11;
    case 5: return 10;
    case 6: return 12;
    default: return 0;
    }
}

constexpr int kWorkFileKind = 4;

} // namespace

long CMainFrameWnd::WorkSetupType(int command) {
    // The first import command becomes type 2, the third 2 + 2 = 4. Any other command gives -1.
    return command >= kCmdImportStl && command <= kCmdImportDxf ? command - kCmdImportStl + 2 : -1;
}

// Type 0 opens the set-up without files. Other types need a source and a target first, and
// cancelling either file dialog ends the command before anything is started.
void CMainFrameWnd::OpenWorkSetup(long type) {
    std::wstring sourcePath;
    std::wstring workPath;
    long itemIndex = 0;
    if (type != 0) {
        const int sourceKind = SourceFileKind(type);
        // Also stops the -1 that WorkSetupType gives for a foreign command.
        if (sourceKind == 0) return;
        {
            CQxFileDialog source(true, this, sourceKind, 0, false, -1, false);
            if (source.DoModal() != wxID_OK || source.m_aPaths.empty()) return;
            sourcePath = source.m_aPaths.front();
        }
        CQxFileDialog work(false, this, kWorkFileKind, 0, false, -1, false);
        // Proposes the source's name without folder and extension: part.stl gives part. The path
        // goes through the native form for std::filesystem and comes back as wide text.
        work.m_strStartPath = platform::WideFromNative(std::filesystem::path(platform::NativePath(sourcePath)).stem().string());
        if (work.DoModal() != wxID_OK || work.m_aPaths.empty()) return;
        workPath = work.m_aPaths.front();
        // Read straight after the dialog, because this state lies outside it and another file
        // dialog could change it.
        itemIndex = QxFileDialogSlotState().slot;
    }
    SetWrkJigEnv env;
    env.kernel = &SetupKernel();
    env.coordKernel = &ProcessKernelCalls();
    env.productMode = ProductMode();
    env.decimals = GetSettingsPageEnv().decimals;
    env.batchMode = m_frame.IsBatchMode();
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    env.windowMessageType = EVT_SIM_WINDOW_MESSAGE;
    // A callback and not a snapshot, so the dialog sees the run, pick and batch words as they are
    // when it asks.
    env.runWords = [this] {
        return std::array<std::uint32_t, 3>{m_frame.RunFlags(), m_frame.PickMode(), m_frame.BatchWord()};
    };
    env.shapeKernel = &ShapeKernel();
    env.jigLibrary = JigLibrarySettings();
    env.densityKernel = &DensityKernel();
    env.redrawViews = [this] { RedrawViews(); };
    env.takeAddInRequest = [this] { return m_frame.TakeWorkFileRequest(ShiftKeyDown()); };
    env.saveFileByAddIn = [this](long work, const std::wstring& path) {
        return m_frame.SaveWorkFileByAddIn(path, work);
    };
    env.startConvertJob = [this](const WjConvertJob& job, CSetWrkJigDlg& dialog) {
        JobParamPack pack;
        // Positions count in these lists: shape kind before item index, source path before target
        // path.
        pack.ints = {job.shapeKind, job.itemIndex};
        pack.strings = {job.sourcePath, job.workPath};
        pack.shorts = {1};
        // Set before the start, so that messages sent while the job is starting already find the
        // dialog.
        ConvertOwner().m_pDialog = &dialog;
        const long started = m_frame.StartWorkJob(pack, &ConvertOwner());
        // Any result but 0 means that no job was started, so the owner lets go of the dialog at
        // once.
        if (started != 0) ConvertOwner().m_pDialog = nullptr;
        return started;
    };
    bool written = false;
    {
        CSetWrkJigDlg dialog(this, type, itemIndex, workPath, sourcePath, env);
        // OK alone is not enough: the dialog must also report that it wrote the stock.
        written = dialog.DoModal() == wxID_OK && dialog.Written();
        // Must come before the block ends and destroys the dialog; a conversion still running then
        // reaches the null test in SendMessage.
        ConvertOwner().m_pDialog = nullptr;
    }
    if (!written) return;
    // Reached only after a written set-up, and called before the build is requested.
    SetupKernel().guiSetMinToolDia();
    // While another job runs no rebuild starts.
    m_frame.StartWrkJigBuild();
}
