#include "nckernel/guiapi/GuiSimSettings.h"

#include "common/QxFormat.h"
#include "cutsolid/slgeometry.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolstock.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/RunControl.h"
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

void ResetGuiSettings() {
    g_sim = GuiSimSettings{};
    g_optim = GuiOptimSettings{};
}

void UpdateOptimisationSwitches() {
    GuiSimSettings& s = g_sim;
    GuiOptimSettings& o = g_optim;
    if (o.loadBased) {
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
    if (IsDexelEdition()) {
        s.vmColCheck = 1;
        if (MachineModelLoaded()) vmlSetColCheck(GetKernelMachineModel().slot, 1);
    }
    o.routine = 1;
}

long SkipMoveTouchRatio(long slot, const qxpos& start, const qxpos& end, double* out) {
    if (out == nullptr) return -1;
    if (!IsDexelEdition()) {
        *out = 1;
        return 0;
    }
    QXLstock* stock = GetStockSlot(slot);
    if (stock == nullptr) return 0;
    const ToolChannelRecord* channel = GetToolChannel(CurrentToolChannel());
    tagToolList* tool = channel != nullptr && channel->magazine != nullptr ? channel->current.tool : nullptr;
    const int32_t number = GetActiveToolState().ActiveToolNumber;
    if (number != 0 && tool != nullptr) {
        if (!qxlIsMillTool(tool)) return 0;
        const tagSLm4x4s posture = RowMatrixOf(CurrentChannelState().headOrientation);
        double distance = 0;
        const long touched = qxlMillTouchStock(stock, tool, start, end, &posture, &distance);
        if (touched > 0) {
            double length = 0;
            slG3DistVrtxToVrtx(start.x, start.y, start.z, end.x, end.y, end.z, 0, &length);
            *out = length > 1e-10 ? distance / length : 1.0;
            return 0;
        }
        if (touched != -7012) return 0;
    } else {
        *out = 0;
    }
    // No tool to touch with: reported with the block that asked.
    wchar_t text[512];
    FormatWideString(text, 512, LoadResString(9129).c_str(), static_cast<long>(number));
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(-7012, 0, 281, 0, std::wstring(text));
    return 0;
}

namespace {

GuiSimSettings g_simDefaults;
GuiOptimSettings g_optimDefaults;

} // namespace

void CaptureSimSettingsDefaults() {
    g_simDefaults = g_sim;
    g_optimDefaults = g_optim;
}

void ResetSimSettingsToDefaults() {
    g_sim = g_simDefaults;
    g_optim = g_optimDefaults;
    SetOpSkipProjectValue(0);
    GetRunControlState().optionalStopSwitch = 0;
}
