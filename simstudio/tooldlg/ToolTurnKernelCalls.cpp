/*
 * Forwards the turning tool and holder dialogs' virtual calls to the kernel's global functions of
 * the same names. Arguments and results mostly pass through untouched, so the kernel's own rules
 * on pointers and return codes apply to the dialogs directly. Exceptions are the lathe switch,
 * reduced to 0 or 1, and the command switches, put together here.
 */
#include "simstudio/tooldlg/ToolTurnKernelCalls.h"
#include "simstudio/tooldlg/ToolMillKernelCalls.h"

#include "nckernel/GuiPreview.h"
#include "nckernel/GuiPreviewLine.h"
#include "nckernel/GuiToolLib.h"
#include "nckernel/GuiToolList.h"
#include "nckernel/GuiToolStations.h"
#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiToolDxf.h"
#include "nckernel/guiapi/ToolChannelParams.h"

// The kernel function takes two more pointers than the dialog's interface offers; they are passed
// as null here and in the two current-tool-list calls below.
long ToolTurnKernelCalls::guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack, double* points) {
    return ::guiSetPreviewToolParam(flags, pack, points, nullptr, nullptr);
}

// The leading :: is essential in these wrappers. Without it the name would find the member itself,
// and this call would recurse without end.
long ToolTurnKernelCalls::guiSetPreviewBite() {
    return ::guiSetPreviewBite();
}

long ToolTurnKernelCalls::guiCheckBiteParams() {
    return ::guiCheckBiteParams();
}

long ToolTurnKernelCalls::guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double* points) {
    return ::guiSetCurToollistData(flags, pack, points, nullptr, nullptr);
}

long ToolTurnKernelCalls::guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double* points) {
    return ::guiGetCurToollistData(flags, pack, points, nullptr, nullptr);
}

long ToolTurnKernelCalls::guiAddToolLibList(long kind, long id, tagGUIPackParams* pack, double* points, long count) {
    return ::guiAddToolLibList(kind, id, pack, points, count);
}

long ToolTurnKernelCalls::guiGetToolLibList(long kind, long id, tagGUIPackParams* pack, double* points) {
    return ::guiGetToolLibList(kind, id, pack, points);
}

double ToolTurnKernelCalls::guiGetToolSettingCoordRotY(long channel) {
    return ::guiGetToolSettingCoordRotY(channel);
}

long ToolTurnKernelCalls::guiGetToolSettingCoordNose(long channel, long nose) {
    return ::guiGetToolSettingCoordNose(channel, nose);
}

long ToolTurnKernelCalls::guiGetToolSettingCoordNoseInv(long channel, long nose) {
    return ::guiGetToolSettingCoordNoseInv(channel, nose);
}

void ToolTurnKernelCalls::guiGetToolSettingCoordPos(long channel, qxpos* point) {
    ::guiGetToolSettingCoordPos(channel, point);
}

void ToolTurnKernelCalls::guiGetToolSettingCoordPosInv(long channel, qxpos* point) {
    ::guiGetToolSettingCoordPosInv(channel, point);
}

// Any nonzero kernel value becomes 1, so a result of -1 also reads as on and callers may compare
// with 1.
long ToolTurnKernelCalls::guiGetMcLatheOnOff() {
    return ::guiGetMcLatheOnOff() != 0 ? 1 : 0;
}

ToolTurnSwitches ToolTurnKernelCalls::CommandSwitches() {
    // The kernel hands back only some start-up fields: sorbane (41) is one, attstd is not.
    constexpr long kSorbaneField = 41;
    // The values are matched by position: the first switch is fixed at false, the second is true
    // for any nonzero field value.
    return {false, ::guiGetParamFieldU(kSorbaneField) != 0};
}

long ToolTurnKernelCalls::guiBeginGetPosDXF(long maxElements) {
    return ::guiBeginGetPosDXF(maxElements);
}

long ToolTurnKernelCalls::guiReadDxfFile(const wchar_t* path) {
    return ::guiReadDxfFile(path);
}

long ToolTurnKernelCalls::guiGetMaxLayerCnt() {
    return ::guiGetMaxLayerCnt();
}

long ToolTurnKernelCalls::guiGetLayerName(long index, wchar_t* name) {
    return ::guiGetLayerName(index, name);
}

long ToolTurnKernelCalls::guiLoadDxfPosForTool(long kind, long layer) {
    return ::guiLoadDxfPosForTool(kind, layer);
}

long ToolTurnKernelCalls::guiGetDxfPos(double* values, long count, long* index, long kind) {
    return ::guiGetDxfPos(values, count, index, kind);
}

long ToolTurnKernelCalls::guiEndGetPosDXF() {
    return ::guiEndGetPosDXF();
}

long ToolHolderDialogKernelCalls::guiAddHolderlist(long channel, long id) {
    return ::guiAddHolderlist(channel, id);
}

void ToolHolderDialogKernelCalls::guiInitHolderShape(long channel, long id) {
    ::guiInitHolderShape(channel, id);
}

// Hands out one shared object, built on the first call and kept until the program ends. The caller
// does not own it and must not delete it.
OutlineDxfCalls* ToolHolderKernelCalls::DxfCalls() {
    // The drawing import has no state of its own beyond the kernel's.
    static ToolTurnKernelCalls calls;
    return &calls;
}
