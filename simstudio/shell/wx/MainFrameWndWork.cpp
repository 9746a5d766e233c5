// The stock-edit and scrap commands: the stock editing and stock erase dialogs over the kernel's
// work edit, with the frame's message list and view redraw.
#include "simstudio/shell/wx/MainFrameWndPanes.h"

#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/wx/SimstudioView.h"
#include "simstudio/workui/NcWorkEditCalls.h"
#include "simstudio/workui/SetWrkJigKernelCalls.h"
#include "simstudio/workui/ShapeSelKernelCalls.h"
#include "simstudio/workui/StockDensityKernelCalls.h"
#include "simstudio/workui/WorkPosKernelCalls.h"
#include "simstudio/settings/ProcessCalls.h"
#include "simstudio/workui/wx/SetWrkJigDlg.h"
#include "simstudio/workui/wx/ShapeSelDlg.h"
#include "simstudio/workui/wx/WorkPosDlg.h"
#include "simstudio/workui/wx/WCoordSelect.h"
#include "simstudio/workui/wx/WorkEdit.h"
#include "simstudio/workui/wx/WorkErase.h"

#include <wx/utils.h>

namespace {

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
    if (const EnvValues* values = file.values) {
        env.perMachine = values->WrkJigLIBMch;
        env.libPath = values->WrkJigLIBPath;
    }
    return env;
}

} // namespace

WorkDialogEnv CMainFrameWnd::MakeWorkDialogEnv() {
    WorkDialogEnv env;
    env.kernel = &WorkKernel();
    env.productMode = ProductMode();
    env.decimals = GetSettingsPageEnv().decimals;
    env.batchMode = m_frame.IsBatchMode();
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    env.redrawViews = [this] { RedrawViews(); };
    env.windowMessageType = EVT_SIM_WINDOW_MESSAGE;
    return env;
}

void CMainFrameWnd::BindShapeSelection() {
    InstallShapeSelection(&ShapeKernel(), [this] { m_frame.ShowMessageDialog(); }, GetSettingsPageEnv().decimals);
    InstallWorkPosSelect(&WorkPosKernel(), GetSettingsPageEnv().decimals);
    InstallWCoordSelect(&ProcessKernelCalls(), GetSettingsPageEnv().decimals);
}

void CMainFrameWnd::OpenZSpecify() {
    CZSpecify dialog(this, WorkPosKernel(), GetSettingsPageEnv().decimals, [this] { RefreshMessages(); });
    dialog.ShowModal();
}

void CMainFrameWnd::OpenWorkEdit() {
    const WorkDialogEnv env = MakeWorkDialogEnv();
    if ((env.productMode & 0x30) != 0 && wxGetKeyState(WXK_SHIFT)) {
        CWorkErase dialog(this, 0, env);
        dialog.DoModal();
        return;
    }
    CWorkEdit dialog(this, env);
    if (dialog.DoModal() == wxID_OK) FitAllViews();
}

void CMainFrameWnd::OpenWorkScrap() {
    const EnvValues* values = GetSettingsPageEnv().envFile.values;
    if (values == nullptr || values->WorkScrap != 1) return;
    CWorkErase dialog(this, 1, MakeWorkDialogEnv());
    dialog.DoModal();
}

void CMainFrameWnd::OpenWorkSetup() {
    SetWrkJigEnv env;
    env.kernel = &SetupKernel();
    env.productMode = ProductMode();
    env.decimals = GetSettingsPageEnv().decimals;
    env.batchMode = m_frame.IsBatchMode();
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    env.windowMessageType = EVT_SIM_WINDOW_MESSAGE;
    env.runWords = [this] {
        return std::array<std::uint32_t, 3>{m_frame.RunFlags(), m_frame.PickMode(), m_frame.BatchWord()};
    };
    env.shapeKernel = &ShapeKernel();
    env.jigLibrary = JigLibrarySettings();
    env.densityKernel = &DensityKernel();
    bool written = false;
    {
        CSetWrkJigDlg dialog(this, 0, 0, std::wstring(), std::wstring(), env);
        written = dialog.DoModal() == wxID_OK && dialog.Written();
    }
    if (!written) return;
    SetupKernel().guiSetMinToolDia();
    // While another job runs no rebuild starts.
    m_frame.StartWrkJigBuild();
}
