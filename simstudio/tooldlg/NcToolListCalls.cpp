/*
 * Passes tool-list and holder-list requests straight to the kernel's global functions, keeping no
 * state and returning their results unchanged. Time settings and time text take another path,
 * through the helpers of KernelTimeCalls.h. Forwards to a function of the same name need the
 * leading ::, because inside a member the bare name would resolve to the method itself and
 * recurse.
 */
#include "simstudio/tooldlg/NcToolListCalls.h"
#include "simstudio/tooldlg/KernelTimeCalls.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiToolDxf.h"
#include "nckernel/GuiToolLib.h"
#include "nckernel/GuiToolList.h"
#include "nckernel/GuiToolStations.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/ToolChannelParams.h"

long NcToolListCalls::guiGetTUDCnt() {
    return ::guiGetTUDCnt();
}
long NcToolListCalls::guiSetSortToolList(long list, long mode, std::int16_t letter) {
    return ::guiSetSortToolList(list, mode, letter);
}
long NcToolListCalls::guiSetSortHolderList(long list, long mode) {
    return ::guiSetSortHolderList(list, mode);
}
long NcToolListCalls::guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double* points) {
    // The kernel function takes two further pointers that this interface does not expose; both go
    // in as null, while points is passed as the caller gave it.
    return ::guiGetCurToollistData(flags, pack, points, nullptr, nullptr);
}
long NcToolListCalls::guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack, double* points) {
    return ::guiGetCurHolderlistData(flags, pack, points);
}
void NcToolListCalls::guiSortToollist(long list) {
    ::guiSortToollist(list);
}
tagToolView* NcToolListCalls::guiTool_CreateView(long list) {
    // The kernel's raw pointer is handed on without an owner. guiTool_FreeView takes no argument,
    // so a caller cannot pick which list's view is released.
    return ::guiTool_CreateView(list);
}
tagToolView* NcToolListCalls::guiTool_GetView(long list) {
    return ::guiTool_GetView(list);
}
void NcToolListCalls::guiTool_FreeView() {
    ::guiTool_FreeView();
}
void NcToolListCalls::guiTool_SetViewShowMode(long list, std::uint32_t mask) {
    ::guiTool_SetViewShowMode(list, mask);
}
void NcToolListCalls::guiTool_SetFlags(tagToolViewItem* item, std::uint32_t flags) {
    ::guiTool_SetFlags(item, flags);
}
void NcToolListCalls::guiTool_Delete(long list) {
    ::guiTool_Delete(list);
}
void NcToolListCalls::guiTool_Switch(long list, long a, long b) {
    ::guiTool_Switch(list, a, b);
}
long NcToolListCalls::guiLoadTolFile(long list, const wchar_t* path, std::int16_t view, bool append) {
    return ::guiLoadTolFile(list, path, view, append);
}
long NcToolListCalls::guiSaveTolFile(long list, const wchar_t* path) {
    return ::guiSaveTolFile(list, path);
}
long NcToolListCalls::guiGetPathName(tagGUIPackParams* pack) {
    return ::guiGetPathName(pack);
}
long NcToolListCalls::guiCheckDefaultHolder(long list) {
    return ::guiCheckDefaultHolder(list);
}
double NcToolListCalls::guiGetToolSettingCoordRotY(long list) {
    return ::guiGetToolSettingCoordRotY(list);
}
void NcToolListCalls::guiSetMinToolDia() {
    ::guiSetMinToolDia();
}
long NcToolListCalls::guiTool_CheckAllExistHolder(long list) {
    return ::guiTool_CheckAllExistHolder(list);
}
void NcToolListCalls::guiTermToolLib() {
    ::guiTermToolLib();
}
long NcToolListCalls::guiSetNextHolderItem(long list, long mode, long id) {
    // Positions the kernel rather than returning an item: a walk calls it with mode 1, then with
    // mode 2 while the answer is 0, and reads each item through guiGetCurHolderlistData.
    return ::guiSetNextHolderItem(list, mode, id);
}
long NcToolListCalls::guiGetToolDefineParams(long index, std::int16_t* set, double** values) {
    return ::guiGetToolDefineParams(index, set, values);
}
long NcToolListCalls::guiSetToolDefineParams(long index, const double* values) {
    return ::guiSetToolDefineParams(index, values);
}
int NcToolListCalls::guiGetTimeSetting() {
    return KernelTimeDisplayMode();
}
std::wstring NcToolListCalls::TimeText(double minutes, const std::wstring& format) {
    return KernelTimeText(minutes, format);
}
long NcToolListCalls::guiGetMaxLayerCnt() {
    return ::guiGetMaxLayerCnt();
}
long NcToolListCalls::guiGetLayerName(long index, wchar_t* name) {
    // No length goes with the buffer, so the caller has to provide enough room for the name.
    return ::guiGetLayerName(index, name);
}
