/*
 * Forwards the tool and holder dialogs' kernel interfaces to nckernel's global functions of the
 * same names. The methods mostly pass their arguments straight through and fill in null or zero
 * for the kernel parameters that their interface leaves out. Results go back unchanged, so judging
 * them and showing messages is left to the dialogs. The objects keep no state of their own; what
 * one call selects for a later one lives in the kernel, so the caller decides the order.
 */
#include "simstudio/tooldlg/ToolMillKernelCalls.h"
#include "simstudio/tooldlg/KernelTimeCalls.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiToolLib.h"
#include "nckernel/GuiToolList.h"
#include "nckernel/GuiToolStations.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/ToolChannelParams.h"

#include <algorithm>

long ToolMillKernelCalls::guiSetNextToolItem(long channel, long mode, long number, const wchar_t* name) {
    // The leading :: is essential in these wrappers. Without it the name would resolve to the
    // member function itself, and a call with matching arguments would recurse without end.
    return ::guiSetNextToolItem(channel, mode, number, name);
}

long ToolMillKernelCalls::guiExistToollist(long channel, long kind, long number, const wchar_t* name) {
    return ::guiExistToollist(channel, kind, number, name);
}

long ToolMillKernelCalls::guiAddToollist(long channel, long kind, long number, const wchar_t* name) {
    return ::guiAddToollist(channel, kind, number, name);
}

long ToolMillKernelCalls::guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) {
    // The kernel function has three more pointer parameters, which this interface does not offer;
    // they are passed as null here and in the set and preview calls for tools.
    return ::guiGetCurToollistData(flags, pack, nullptr, nullptr, nullptr);
}

long ToolMillKernelCalls::guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack) {
    return ::guiSetCurToollistData(flags, pack, nullptr, nullptr, nullptr);
}

// Nothing is returned, so the caller cannot tell a failure from the call itself and has only the
// pack to look at.
void ToolMillKernelCalls::guiGetOptimParams(tagGUIPackParams* pack) {
    ::guiGetOptimParams(pack);
}

long ToolMillKernelCalls::guiGetToolLibList(long kind, long id, tagGUIPackParams* pack) {
    return ::guiGetToolLibList(kind, id, pack, nullptr);
}

long ToolMillKernelCalls::guiAddToolLibList(long kind, long id, tagGUIPackParams* pack) {
    // Tools are stored without a point list, hence the null pointer with a count of 0. The holder
    // version below passes both through.
    return ::guiAddToolLibList(kind, id, pack, nullptr, 0);
}

long ToolMillKernelCalls::guiGetToolLibListEmptyID(long kind) {
    return ::guiGetToolLibListEmptyID(kind);
}

long ToolMillKernelCalls::guiInitPreviewToolData() {
    return ::guiInitPreviewToolData();
}

long ToolMillKernelCalls::guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack) {
    return ::guiSetPreviewToolParam(flags, pack, nullptr, nullptr, nullptr);
}

long ToolMillKernelCalls::guiSetPreviewTool() {
    return ::guiSetPreviewTool();
}

long ToolMillKernelCalls::guiCheckMillParams() {
    return ::guiCheckMillParams();
}

long ToolMillKernelCalls::guiSetMinMaxPreview(long view, long mode, long kind, int16_t keep) {
    return ::guiSetMinMaxPreview(view, mode, kind, keep);
}

long ToolMillKernelCalls::guiTermPreview(long view, long kind) {
    return ::guiTermPreview(view, kind);
}

// The kernel hands back a pointer to a list instead of filling the caller's array. The list is
// copied at once and not freed here. It must hold kToolPresetCount numbers, since that many are
// read.
long ToolMillKernelCalls::guiGetToolDefineParams(long index, int16_t* defined, ToolPresetValues* values) {
    double* list = nullptr;
    const long result = ::guiGetToolDefineParams(index, defined, &list);
    // On an error, a null list or a null target nothing is copied, and the caller's values stay as
    // they were. The caller should therefore initialise them, as ToolMillModel::OnParamDefine
    // does.
    if (result == 0 && list != nullptr && values != nullptr) std::copy(list, list + kToolPresetCount, values->begin());
    return result;
}

double ToolMillKernelCalls::guiUpdateDrillParam(long id, double diameter, double pointAngle, double pointLength,
                                                double length) {
    return ::guiUpdateDrillParam(id, diameter, pointAngle, pointLength, length);
}

long ToolMillKernelCalls::guiExistHolderlist(long channel, long id) {
    return ::guiExistHolderlist(channel, id);
}

long ToolMillKernelCalls::guiSetNextHolderItem(long channel, long mode, long id) {
    return ::guiSetNextHolderItem(channel, mode, id);
}

long ToolMillKernelCalls::guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack) {
    // The milling dialog reads a holder's pack without its outline, so the points argument is
    // null.
    return ::guiGetCurHolderlistData(flags, pack, nullptr);
}

void ToolMillKernelCalls::guiSetMinToolDia() {
    ::guiSetMinToolDia();
}

void ToolMillKernelCalls::guiAddStation(long channel, tagGUIPackParams* pack) {
    ::guiAddStation(channel, pack);
}

int ToolMillKernelCalls::guiGetTimeSetting() {
    // The time mode and the time text come from the helpers of KernelTimeCalls and not from a
    // global function of the same name.
    return KernelTimeDisplayMode();
}

std::wstring ToolMillKernelCalls::TimeText(double minutes, const std::wstring& format) {
    return KernelTimeText(minutes, format);
}

// Unlike the tool dialog's method of this name, this one takes a point buffer and passes it on.
// The buffer belongs to the caller, and no size goes with it, so the caller must provide enough
// room.
long ToolHolderKernelCalls::guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack, double* points) {
    return ::guiGetCurHolderlistData(flags, pack, points);
}

long ToolHolderKernelCalls::guiSetCurHolderlistData(long channel, unsigned long flags, tagGUIPackParams* pack,
                                                    double* points) {
    return ::guiSetCurHolderlistData(channel, flags, pack, points);
}

long ToolHolderKernelCalls::guiGetToolLibList(long kind, long id, tagGUIPackParams* pack, double* points) {
    return ::guiGetToolLibList(kind, id, pack, points);
}

// The count goes to the kernel unchecked and must match the points behind the pointer.
long ToolHolderKernelCalls::guiAddToolLibList(long kind, long id, tagGUIPackParams* pack, double* points,
                                              long count) {
    return ::guiAddToolLibList(kind, id, pack, points, count);
}

long ToolHolderKernelCalls::guiSetPreviewHolderParam(long channel, unsigned long flags, tagGUIPackParams* pack,
                                                     double* points) {
    return ::guiSetPreviewHolderParam(channel, flags, pack, points);
}

long ToolHolderKernelCalls::guiSetPreviewHolder() {
    return ::guiSetPreviewHolder();
}

long ToolHolderKernelCalls::guiCheckHolderParams() {
    return ::guiCheckHolderParams();
}
