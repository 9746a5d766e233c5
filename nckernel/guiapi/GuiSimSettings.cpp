#include "nckernel/guiapi/GuiSimSettings.h"

#include "common/QxFormat.h"
#include "cutsolid/slgeometry.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/dialects/IndexRotationStep.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolstock.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/workactions/MachineModel.h"

namespace {

GuiSimSettings g_sim;
GuiOptimSettings g_optim;

} // namespace

GuiSimSettings& GetGuiSimSettings() {
    return g_sim;
}

GuiOptimSettings& GetGuiOptimSettings() {
    return g_optim;
}

namespace {

// The standard optimisation has the machine model check collisions in the dexel editions.
void ArmModelCollisionCheck() {
    if (!IsDexelEdition()) return;
    g_sim.vmColCheck = 1;
    if (MachineModelLoaded()) vmlSetColCheck(GetKernelMachineModel().slot, 1);
}

} // namespace

namespace {

// The display queue reads the break point as the mode's bit; a reset of the mode resets its copy.
void FollowBreakMode() {
    const int32_t mode = g_sim.stdBreakMode;
    if (mode >= 0 && mode <= 4) GetNcKernelSettings().stdBreakPoint = 1L << mode;
}

} // namespace

void ResetGuiSettings() {
    g_sim = GuiSimSettings{};
    g_optim = GuiOptimSettings{};
    FollowFeedOptimisation();
    FollowBreakMode();
    GetIndexStepSettings().FeedOptimizeOn = 0;
}

void UpdateOptimisationSwitches() {
    GuiSimSettings& s = g_sim;
    GuiOptimSettings& o = g_optim;
    // The load-based optimisation is the load settings' switch (guiSetLoadSetting bit 0x8000).
    if (GetCuttingLoadTotals().feedOptimisation) {
        s.solidCut = 1;
        o.a = o.c = o.airCut = o.approach = 0;
        o.fs = 0;
        o.m = 0;
        o.feedRestriction = 1;
        o.routine = 2;
        if (o.t) s.collision = 1;
        return;
    }
    if (o.t) {
        if (o.t == 1 && GetTempEnvFlag(0) != 0) s.jigCollision = 1;
    } else if (!o.z && !o.f && !o.h) {
        return;
    }
    s.solidCut = 1;
    s.collision = 1;
    ArmModelCollisionCheck();
    o.routine = 1;
}

void PrepareOptimisationRun() {
    GuiOptimSettings& o = g_optim;
    if (GetCuttingLoadTotals().feedOptimisation) {
        o.routine = 2;
        return;
    }
    // Modes switched off since the last run leave no routine armed.
    if (!o.f && !o.z && !o.h) {
        o.routine = 0;
        return;
    }
    o.routine = 1;
    ArmModelCollisionCheck();
}

namespace {

GuiSimSettings g_simDefaults;
GuiOptimSettings g_optimDefaults;

// The run settings a project load restores that live outside the two settings records.
struct RunSettingDefaults {
    int32_t modelMemory = 0;
    bool loadPerRevolution = false, loadMaximumOnly = false;
    // No project line carries these two: kept from the project before, a project would measure loads
    // (and set its feeds from them) because an earlier one did.
    bool loadCalculation = false, loadFeedOptimisation = false;
    int16_t saveInNcFolder = 0;
    std::wstring optimisedOutput;
    int16_t m00NoStop = 0;
    // Switches of the settings groups kept in the kernel's and the views' records.
    uint32_t group17 = 0, group24 = 0;
    int16_t threadShow = 0, dxfShow = 0;
    int32_t plotLineWidth = 1;
    int16_t plotBlack = 0;
};
RunSettingDefaults g_runDefaults;

} // namespace

void CaptureSimSettingsDefaults() {
    g_simDefaults = g_sim;
    g_optimDefaults = g_optim;
    const CuttingLoadTotals& load = GetCuttingLoadTotals();
    const ViewLayerSwitches& views = GetViewLayerSwitches();
    const PlotOutSettings& plot = GetPlotOutSettings();
    g_runDefaults = {guiGetMdlMemSize(),
                     load.perRevolution,
                     load.maximumOnly,
                     load.calculation,
                     load.feedOptimisation,
                     LoadOptSaveInNcFolder(),
                     LoadOptOutputName(),
                     GetRunControlState().m00NoStop,
                     GetNcKernelSettings().simFlags17,
                     GetNcKernelSettings().messFlags24,
                     views.thread,
                     views.dxf,
                     plot.lineWidthFactor,
                     plot.black};
}

void ResetSimSettingsToDefaults() {
    // The extended process sheet has no way back once switched on; a project does not carry it.
    const int16_t prSheetEx = g_sim.prSheetEx;
    g_sim = g_simDefaults;
    g_sim.prSheetEx = prSheetEx;
    g_optim = g_optimDefaults;
    FollowFeedOptimisation();
    FollowBreakMode();
    GetIndexStepSettings().FeedOptimizeOn = g_optim.f != 0 ? 1 : 0;
    guiSetMdlMemSize(g_runDefaults.modelMemory);
    CuttingLoadTotals& load = GetCuttingLoadTotals();
    load.perRevolution = g_runDefaults.loadPerRevolution;
    load.maximumOnly = g_runDefaults.loadMaximumOnly;
    load.calculation = g_runDefaults.loadCalculation;
    load.feedOptimisation = g_runDefaults.loadFeedOptimisation;
    LoadOptSaveInNcFolder() = g_runDefaults.saveInNcFolder;
    // A project that names no optimised output must not write to the one the previous project named.
    guiSetLoadOptFilePath(g_runDefaults.optimisedOutput);
    GetRunControlState().m00NoStop = g_runDefaults.m00NoStop;
    // The project switches of groups 5, 17 and 24 and the plot-out settings: a project without their
    // lines must not take them from the project before. The message stamps of group 24 (0x4, 0x8,
    // 0x10) are the settings file's and stay.
    NcKernelSettings& kernel = GetNcKernelSettings();
    kernel.simFlags17 = g_runDefaults.group17;
    constexpr uint32_t kProjectMessageSwitches = 0x3;
    kernel.messFlags24 = (kernel.messFlags24 & ~kProjectMessageSwitches) | (g_runDefaults.group24 & kProjectMessageSwitches);
    ViewLayerSwitches& views = GetViewLayerSwitches();
    views.thread = g_runDefaults.threadShow;
    views.dxf = g_runDefaults.dxfShow;
    PlotOutSettings& plot = GetPlotOutSettings();
    plot.lineWidthFactor = g_runDefaults.plotLineWidth;
    plot.black = g_runDefaults.plotBlack;
    SetOpSkipProjectValue(0);
    GetRunControlState().optionalStopSwitch = 0;
}
