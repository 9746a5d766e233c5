/*
 * Applies batch settings by writing straight into state shared with the rest of the kernel: the
 * machine position record, the simulation and optimisation settings, the run state and the batch
 * tool display. Nothing is queued, so a value is in place once its call returns. Text and point
 * arguments are checked for null first, and a null one leaves its target untouched. Tool colour
 * and its on switch are stored by separate calls that may come in either order.
 */
#include "nckernel/guiapi/StockCutBatch.h"

#include <algorithm>
#include <string>

#include "cutsolid/slutil.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/dialects/IndexRotationStep.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcKernelState.h"
#include "toolform/qxltoollib.h"
#include "nckernel/nctext/NcMessageList.h"

void guiBatchGetDate(wchar_t* text, long size) {
    if (text == nullptr || size <= 0) return;
    slGetDate(text, static_cast<unsigned long long>(size));
}

void guiBatchSetDetailString(const wchar_t* text) {
    if (text != nullptr) SetMessageWordText(text);
}

void guiBatchGetCurrPos(qxpos* out) {
    if (out == nullptr) return;
    const double* p = ProgramPosition();
    *out = qxpos{p[0], p[1], p[2]};
}

void guiBatchSetSaveOptTolFile(const wchar_t* path) {
    if (path != nullptr) SaveToolFile(0, path);
}

void guiBatchSetFromPoint(const qxpos* point, const qxpos* uvw) {
    MachinePositionRecord& record = GetMachinePositionRecord();
    if (point != nullptr) {
        double* from = record.channelXyz[CurrentToolChannel()];
        from[0] = point->x, from[1] = point->y, from[2] = point->z;
    }
    // The two points use different indexes: XYZ goes by tool channel, UVW by channel number
    // clamped into the table, so -1 lands on entry 0.
    if (uvw != nullptr) {
        double* from = record.channelUvw[std::clamp(CurrentChannel(), 0, kNcChannelCount - 1)];
        from[0] = uvw->x, from[1] = uvw->y, from[2] = uvw->z;
    }
    // Runs after both writes so that it sees the new values, and also when both points are null;
    // the result in out is not read here.
    double out[3];
    GetChannelXyzFromAxes(out, 0, record, 202);
}

void guiBatchSetReturnPoint(const qxpos* point, long n) {
    if (point == nullptr) return;
    const double xyz[3] = {point->x, point->y, point->z};
    SetReturnPoint(static_cast<int>(n), xyz);
}

void guiBatchSetHolderSize(double size, double) {
    GetMachinePositionRecord().holderSize = size;
}

BatchToolDisplay& GetBatchToolDisplay() {
    static BatchToolDisplay display;
    return display;
}

void guiBatchPrompt(long mode) {
    GetNcKernelSettings().batchPrompt = mode;
}

void guiBatchSetToolColor(int flag, long colour) {
    GetBatchToolDisplay().colour = flag != 0 ? static_cast<double>(colour) : -1.0;
}

void guiBatchSetTool(int flag) {
    GetBatchToolDisplay().on = flag != 0 ? 1 : 0;
}

void guiBatchSetOptimize(int flag) {
    // The rotary index steps follow the optimisation the batch switches.
    GetIndexStepSettings().FeedOptimizeOn = flag != 0 ? 1 : 0;
    // Clearing the flag leaves solid cutting and the collision check as they are, since they may
    // be wanted without optimisation.
    if (flag != 0) {
        GuiSimSettings& s = GetGuiSimSettings();
        s.solidCut = 1;
        s.collision = 1;
    }
    // The batch run that follows starts from the normal run state, whatever an earlier job left.
    GetNcRunState().RunMode = 0;
}

long guiBatchSetOptimizeFMT(long number) {
    GetGuiOptimSettings().formatNumber = static_cast<int32_t>(number);
    const ToolChannelRecord* rec = GetToolChannel(CurrentToolChannel());
    // The number is already stored by now, so it stays even when no list matches. A missing tool
    // channel record gives an empty walk and the result 0.
    for (const tagAttachList* list = rec != nullptr ? rec->attachments : nullptr; list != nullptr;
         list = list->next)
        if (list->number == number) {
            // The match alone decides the result: with a channel index out of range no kinematics
            // change, but 1 is still returned.
            const int channel = GetNcChannelTable().current;
            if (channel >= 0 && channel < kNcChannelCount)
                GetChannelKinematics(channel).typeRow = FindKinematicType(L"TABLE_B");
            return 1;
        }
    return 0;
}
