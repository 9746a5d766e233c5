/*
 * Passes the set-up dialog's calls on to the global kernel functions of the same names. Points are
 * converted on the way: the dialog works with WjPoint arrays, the kernel with qxpos structures, so
 * inputs are copied into locals whose addresses go to the kernel, and outputs are copied back
 * afterwards. Result codes are returned as they come, without being interpreted here. The class
 * keeps no state of its own, so any order of calls that matters is set by the kernel and the
 * callers.
 */
#include "simstudio/workui/SetWrkJigKernelCalls.h"

#include "cutsolid/sltypes.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWork.h"
#include "nckernel/GuiWorkSetup.h"

namespace {
// Elements 0, 1 and 2 become x, y and z. Angles take the same route, so a turn of 90 in element 2
// arrives as z = 90.
qxpos ToPos(const WjPoint& p) {
    return qxpos{p[0], p[1], p[2]};
}
} // namespace

long SetWrkJigKernelCalls::guiGetEnableWorkCnt() {
    // The leading :: is essential in these methods. Without it the name would find the method
    // itself, and the call would recurse instead of reaching the kernel.
    return ::guiGetEnableWorkCnt();
}
SetWrkJigParams SetWrkJigKernelCalls::guiGetParamsWJ() {
    // The kernel writes these two flags as bytes, so they are received in locals and turned into
    // truth values below, where any nonzero byte counts as set. Starting at 0, they read as false
    // if the kernel leaves them alone.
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
    // Entry, count and array go through unchecked, here and in the jig and chuck variants, so the
    // caller answers for the array matching the count.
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
    // The kernel takes the origin by address. The copy has to be a named local so that it lives
    // until the call returns.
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

void SetWrkJigKernelCalls::guiInitProgressWJ(tagGUIPackParams* pack) {
    ::guiInitProgressWJ(pack);
}
WjPoint SetWrkJigKernelCalls::guiCalcCenterPosWJ(const WjPoint& min, const WjPoint& max, const WjPoint& angles,
                                                 long top) {
    const qxpos a = ToPos(min);
    const qxpos b = ToPos(max);
    // The corners go over as qxpos, but the angles go as a plain pointer to the array's elements,
    // so their order in WjPoint is what the kernel reads.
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
long SetWrkJigKernelCalls::guiCreatePreviewFacet(long preview, long object, tagGUIPackParams* pack) {
    return ::guiCreatePreviewFacet(preview, object, pack);
}
long SetWrkJigKernelCalls::guiDestroyPreviewFacet(long preview, long object) {
    return ::guiDestroyPreviewFacet(preview, object);
}
long SetWrkJigKernelCalls::guiSetPreviewFacetOffset(long preview, long object, const WjPoint& offset) {
    const qxpos p = ToPos(offset);
    // The last argument is fixed at 0 here and in guiSetPreviewFacetMatrix; callers of the
    // interface have no way to choose another value.
    return ::guiSetPreviewFacetOffset(preview, object, &p, 0);
}
long SetWrkJigKernelCalls::guiSetPreviewFacetMatrix(long preview, long object, const WjPoint& angles) {
    const qxpos p = ToPos(angles);
    return ::guiSetPreviewFacetMatrix(preview, object, &p, 0);
}
long SetWrkJigKernelCalls::guiSetPreviewFacetColor(long preview, long object, long r, long g, long b) {
    return ::guiSetPreviewFacetColor(preview, object, r, g, b);
}
long SetWrkJigKernelCalls::guiGetPreviewFacetMinMax(long preview, long object, WjPoint& min, WjPoint& max) {
    // The locals start from the caller's box rather than from zero. If the kernel writes nothing,
    // copying them back below returns the same corners, so min and max survive such a call.
    qxpos a = ToPos(min), b = ToPos(max);
    const long result = ::guiGetPreviewFacetMinMax(preview, object, &a, &b);
    min = {a.x, a.y, a.z};
    max = {b.x, b.y, b.z};
    return result;
}
long SetWrkJigKernelCalls::guiRotateMinMax(WjPoint& min, WjPoint& max, const WjPoint& angles) {
    // The box is turned in place: the copies go in with the old corners and come out with the new
    // ones. A caller that turns the same box again turns the result of the first call, so it must
    // keep the unturned corners if it needs them.
    qxpos a = ToPos(min), b = ToPos(max);
    const qxpos turn = ToPos(angles);
    const long result = ::guiRotateMinMax(&a, &b, &turn);
    min = {a.x, a.y, a.z};
    max = {b.x, b.y, b.z};
    return result;
}
long SetWrkJigKernelCalls::guiCreatePvWorkCompFacet(long preview, long object, long entry, long placement,
                                                    const WjPoint* point) {
    // A null point has a meaning of its own and is passed on as null. The zero position only gives
    // p a value in that case and is not handed over. Declaring p outside the call keeps its
    // address valid while the kernel runs.
    const qxpos p = point != nullptr ? ToPos(*point) : qxpos{0, 0, 0};
    return ::guiCreatePvWorkCompFacet(preview, object, entry, placement, point != nullptr ? &p : nullptr);
}
long SetWrkJigKernelCalls::guiSetPrevieAxisMcWorkTable(long preview, long axis) {
    return ::guiSetPrevieAxisMcWorkTable(preview, axis);
}
long SetWrkJigKernelCalls::guiSetPvMinMaxBox(long preview, long object, const WjPoint* min, const WjPoint* max) {
    // One missing corner counts as no box at all: the kernel gets either two corners or two nulls,
    // not a mixture.
    if (min == nullptr || max == nullptr) return ::guiSetPvMinMaxBox(preview, object, nullptr, nullptr);
    const qxpos a = ToPos(*min);
    const qxpos b = ToPos(*max);
    return ::guiSetPvMinMaxBox(preview, object, &a, &b);
}
long SetWrkJigKernelCalls::guiSetPvMinMaxBoxOffset(long preview, long object, const WjPoint& offset) {
    const qxpos p = ToPos(offset);
    return ::guiSetPvMinMaxBoxOffset(preview, object, &p);
}
long SetWrkJigKernelCalls::guiSetPvMinMaxBoxMatrix(long preview, long object, const WjPoint& angles) {
    const qxpos p = ToPos(angles);
    return ::guiSetPvMinMaxBoxMatrix(preview, object, &p);
}
long SetWrkJigKernelCalls::guiSetPvMinMaxBoxHiLight(long preview, long object, int16_t on) {
    return ::guiSetPvMinMaxBoxHiLight(preview, object, on);
}
long SetWrkJigKernelCalls::guiCreatePreviewAxis(long preview, long axis, const std::array<long, 9>& c) {
    // The nine values are spread out in array order, so reordering the array changes which kernel
    // parameter each one reaches.
    return ::guiCreatePreviewAxis(preview, axis, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]);
}
long SetWrkJigKernelCalls::guiSetPreviewAxisOrigin(long preview, long axis, const WjPoint& origin) {
    const qxpos p = ToPos(origin);
    return ::guiSetPreviewAxisOrigin(preview, axis, &p);
}
long SetWrkJigKernelCalls::guiDestroyPreviewAxis(long preview, long axis) {
    return ::guiDestroyPreviewAxis(preview, axis);
}
long SetWrkJigKernelCalls::guiCreatePreviewPoint(long preview, long point, const WjPoint& position,
                                                 const wchar_t* label, long convert) {
    // This copy is not const because the kernel's parameter is not. Whatever the kernel might do
    // to it stays here, and the caller's position is unchanged.
    qxpos p = ToPos(position);
    return ::guiCreatePreviewPoint(preview, point, &p, label, convert);
}
long SetWrkJigKernelCalls::guiDestroyPreviewPoint(long preview, long point) {
    return ::guiDestroyPreviewPoint(preview, point);
}
long SetWrkJigKernelCalls::guiSetPreviewPointColor(long preview, long point, long r, long g, long b) {
    return ::guiSetPreviewPointColor(preview, point, r, g, b);
}
WjPoint SetWrkJigKernelCalls::guiPreviewWorkCoord(const WjPoint& point, const WjPoint& angles) {
    const qxpos p = ToPos(point), a = ToPos(angles);
    const qxpos placed = ::guiPreviewWorkCoord(&p, &a);
    return {placed.x, placed.y, placed.z};
}
long SetWrkJigKernelCalls::guiSetPreviewWorkCoordAxisRotate(long preview, long axis, const WjPoint& angles) {
    const qxpos a = ToPos(angles);
    return ::guiSetPreviewWorkCoordAxisRotate(preview, axis, &a);
}
WjPoint SetWrkJigKernelCalls::guiGetSettingOrigin() {
    const qxpos p = ::guiGetSettingOrigin();
    return {p.x, p.y, p.z};
}
long SetWrkJigKernelCalls::guiSetPreviewArrow(long preview, long arrow, const WjPoint& start, const WjPoint& direction,
                                              double length) {
    const qxpos a = ToPos(start);
    const qxpos b = ToPos(direction);
    // The kernel wants the length by address, so it gets that of the by-value parameter, which is
    // valid only until this method returns. The final optional argument is left null.
    return ::guiSetPreviewArrow(preview, arrow, &a, &b, &length, nullptr);
}
long SetWrkJigKernelCalls::guiSetPreviewArrowColor(long preview, long arrow, long r, long g, long b) {
    return ::guiSetPreviewArrowColor(preview, arrow, r, g, b);
}
long SetWrkJigKernelCalls::guiDestroyPreviewArrow(long preview, long arrow) {
    return ::guiDestroyPreviewArrow(preview, arrow);
}
long SetWrkJigKernelCalls::guiGetPreviewPickInfo(long preview, long& kind, long& object, WjPoint& point,
                                                 WjPoint& normal) {
    // Unlike the box calls, these start at zero. The caller's point and normal are overwritten
    // whatever the result is, and become zero if the kernel fills in nothing, while kind and
    // object are written directly into the caller's variables.
    qxpos p{0, 0, 0}, n{0, 0, 0};
    const long result = ::guiGetPreviewPickInfo(preview, &kind, &object, &p, &n);
    point = {p.x, p.y, p.z};
    normal = {n.x, n.y, n.z};
    return result;
}
long SetWrkJigKernelCalls::guiGetFaceToFaceDist(const WjPoint& point1, const WjPoint& normal1, const WjPoint& point2,
                                                const WjPoint& normal2, WjPoint& offset) {
    const qxpos p1 = ToPos(point1), n1 = ToPos(normal1), p2 = ToPos(point2), n2 = ToPos(normal2);
    // Here too the offset is replaced regardless of the result, so a previous offset does not
    // survive a call that finds none.
    qxpos out{0, 0, 0};
    const long result = ::guiGetFaceToFaceDist(&p1, &n1, &p2, &n2, &out);
    offset = {out.x, out.y, out.z};
    return result;
}
