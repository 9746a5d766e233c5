// The machine-model dialogs' kernel calls wired to nckernel's exports.
#include "simstudio/workui/NcVmModelCalls.h"

#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiVmAxes.h"
#include "nckernel/GuiVmMotion.h"

long NcVmModelCalls::guiGetMoveDirType(tagGUIPackParams* pack) {
    return ::guiGetMoveDirType(pack);
}
long NcVmModelCalls::guiGetMoveAxisProperty(long axis, tagGUIVmMoveAxisProperty* property) {
    return ::guiGetMoveAxisProperty(axis, property);
}
long NcVmModelCalls::guiSetMoveAxisProperty(long axis, const wchar_t* text, long kind) {
    return ::guiSetMoveAxisProperty(axis, text, kind);
}
bool NcVmModelCalls::guiGetAxisLimitByMch() {
    return ::guiGetAxisLimitByMch() != 0;
}
long NcVmModelCalls::guiGetMoveAxisComp(long axis, tagGUIVmMoveAxisComp* record, long k) {
    return ::guiGetMoveAxisComp(axis, record, k);
}
long NcVmModelCalls::guiSetMoveAxisComp(long axis, const tagGUIVmMoveAxisComp* record) {
    return ::guiSetMoveAxisComp(axis, record);
}
long NcVmModelCalls::guiDeleteMoveAxisComp(long axis, long id) {
    return ::guiDeleteMoveAxisComp(axis, id);
}
long NcVmModelCalls::guiSetShowMoveAxis(long axis) {
    return ::guiSetShowMoveAxis(axis);
}
long NcVmModelCalls::guiVmManualMove(const double* axes) {
    return ::guiVmManualMove(axes, nullptr);
}
long NcVmModelCalls::guiGetVmMchAxisAngle(qxpos* angles) {
    return ::guiGetVmMchAxisAngle(angles);
}
long NcVmModelCalls::guiSetVmMchAxisAngle(const qxpos* angles) {
    return ::guiSetVmMchAxisAngle(angles);
}
long NcVmModelCalls::guiGetSpecInfo(long isWork, long unit, tagGUIVmSetSpecInfo* info) {
    return ::guiGetSpecInfo(isWork, unit, info);
}
long NcVmModelCalls::guiInitSetSpecInfo() {
    return ::guiInitSetSpecInfo();
}
long NcVmModelCalls::guiSetSpecInfo(const tagGUIVmSetSpecInfo* info) {
    return ::guiSetSpecInfo(info);
}
long NcVmModelCalls::guiTermSetSpecInfo() {
    return ::guiTermSetSpecInfo();
}
long NcVmModelCalls::guiGetVmGroupEntryCompID(long kind, long n) {
    return ::guiGetVmGroupEntryCompID(kind, n);
}
long NcVmModelCalls::guiGetVmSameCol(tagGUIVmSameGrpCol* record) {
    return ::guiGetVmSameCol(record);
}
long NcVmModelCalls::guiSetVmSameCol(const tagGUIVmSameGrpCol* record) {
    return ::guiSetVmSameCol(record);
}
long NcVmModelCalls::guiCreatePreviewVmAxis(long view, long index, long kind) {
    return ::guiCreatePreviewVmAxis(view, index, kind);
}
long NcVmModelCalls::guiSetPreviewVmAxisRotate(long view, long index, const qxpos* angles) {
    return ::guiSetPreviewVmAxisRotate(view, index, angles);
}
long NcVmModelCalls::guiTermPreview(long view, long kind) {
    return ::guiTermPreview(view, kind);
}
long NcVmModelCalls::guiGetVmCompShape(tagGUIPackParams* pack) {
    return ::guiGetVmCompShape(pack);
}
long NcVmModelCalls::guiCreatePvVmCompFacet(long view, long index, long component) {
    return ::guiCreatePvVmCompFacet(view, index, component);
}
long NcVmModelCalls::guiCreatePreviewPoint(long view, long index, const qxpos& at, const wchar_t* label) {
    qxpos point = at;
    return ::guiCreatePreviewPoint(view, index, &point, label, 0);
}
long NcVmModelCalls::guiDestroyPreviewPoint(long view, long index) {
    return ::guiDestroyPreviewPoint(view, index);
}
long NcVmModelCalls::guiSetPreviewPointColor(long view, long index, long red, long green, long blue) {
    return ::guiSetPreviewPointColor(view, index, red, green, blue);
}
long NcVmModelCalls::guiCalcRotSetSpec(tagGUIVmSetSpecInfo* info, long index) {
    return ::guiCalcRotSetSpec(info, index);
}
long NcVmModelCalls::guiGetCompGroupNo(long id) {
    return ::guiGetCompGroupNo(id);
}
long NcVmModelCalls::guiStartVmMotionReplay() {
    return ::guiStartVmMotionReplay();
}
long NcVmModelCalls::guiGetVmMotionIndex(std::vector<long>& index) {
    return ::guiGetVmMotionIndex(index);
}
long NcVmModelCalls::guiSetVmMotionReplayPos(long n) {
    return ::guiSetVmMotionReplayPos(n);
}
long NcVmModelCalls::guiLoadVmAxisVal() {
    return ::guiLoadVmAxisVal();
}
