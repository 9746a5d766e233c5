#include "simstudio/workui/SetWrkJigKernelCalls.h"

#include "cutsolid/sltypes.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiWork.h"
#include "nckernel/GuiWorkSetup.h"

namespace {
qxpos ToPos(const WjPoint& p) {
    return qxpos{p[0], p[1], p[2]};
}
} // namespace

long SetWrkJigKernelCalls::guiGetEnableWorkCnt() {
    return ::guiGetEnableWorkCnt();
}
SetWrkJigParams SetWrkJigKernelCalls::guiGetParamsWJ() {
    uint8_t model = 0, diameter = 0;
    SetWrkJigParams p;
    ::guiGetParamsWJ(&model, &diameter, &p.bufferMin, &p.bufferMax);
    p.machineModel = model != 0;
    p.diameterMode = diameter != 0;
    return p;
}
long SetWrkJigKernelCalls::guiGetWUDCnt() {
    return ::guiGetWUDCnt();
}
long SetWrkJigKernelCalls::guiGetWUDParamsWJ(long entry, tagGUIPackParams* pack) {
    return ::guiGetWUDParamsWJ(entry, pack);
}
long SetWrkJigKernelCalls::guiGetWorkParamsWJ(long entry, long count, tagWrkJigInterface* records) {
    return ::guiGetWorkParamsWJ(entry, count, records);
}
long SetWrkJigKernelCalls::guiGetJigParamsWJ(long entry, long count, tagWrkJigInterface* records) {
    return ::guiGetJigParamsWJ(entry, count, records);
}
long SetWrkJigKernelCalls::guiGetChuckParamsWJ(long entry, long count, tagWrkJigInterface* records) {
    return ::guiGetChuckParamsWJ(entry, count, records);
}
long SetWrkJigKernelCalls::guiIsModifiedStock(long id) {
    return ::guiIsModifiedStock(id);
}
long SetWrkJigKernelCalls::guiFileSaveWrk(long id, long mode, const wchar_t* path) {
    return ::guiFileSaveWrk(id, mode, path);
}
long SetWrkJigKernelCalls::guiFileSaveWrkForBatch(long id, long mode, const wchar_t* path) {
    return ::guiFileSaveWrkForBatch(id, mode, path);
}
void SetWrkJigKernelCalls::guiSetWUDParamsWJ(long entry, long kind, const WjPoint& origin, int16_t rewriteAll) {
    const qxpos p = ToPos(origin);
    ::guiSetWUDParamsWJ(entry, kind, &p, rewriteAll);
}
long SetWrkJigKernelCalls::guiSetWorkParamsWJ(long entry, tagWrkJigInterface* record) {
    return ::guiSetWorkParamsWJ(entry, record);
}
long SetWrkJigKernelCalls::guiSetJigParamsWJ(long entry, tagWrkJigInterface* record) {
    return ::guiSetJigParamsWJ(entry, record);
}
long SetWrkJigKernelCalls::guiSetChuckParamsWJ(long entry, tagWrkJigInterface* record) {
    return ::guiSetChuckParamsWJ(entry, record);
}
long SetWrkJigKernelCalls::guiGetErrorCount() {
    return ::guiGetErrorCount();
}
long SetWrkJigKernelCalls::guiTermPreview(long view, long kind) {
    return ::guiTermPreview(view, kind);
}
WjPoint SetWrkJigKernelCalls::guiCalcCenterPosWJ(const WjPoint& min, const WjPoint& max, const WjPoint& angles,
                                                 long top) {
    const qxpos a = ToPos(min);
    const qxpos b = ToPos(max);
    const qxpos c = ::guiCalcCenterPosWJ(&a, &b, angles.data(), top);
    return {c.x, c.y, c.z};
}
long SetWrkJigKernelCalls::guiAutoCalcWorkSize(tagGUIPackParams* pack) {
    return ::guiAutoCalcWorkSize(pack);
}
long SetWrkJigKernelCalls::guiLoadModelInfo(const wchar_t* path, tagGUIPackParams* pack) {
    return ::guiLoadModelInfo(path, pack);
}
long SetWrkJigKernelCalls::guiCheckRvlStock(const wchar_t* path) {
    return ::guiCheckRvlStock(path);
}
void SetWrkJigKernelCalls::guiSetMinToolDia() {
    ::guiSetMinToolDia();
}
