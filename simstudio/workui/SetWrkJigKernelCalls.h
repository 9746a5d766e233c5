// The set-up dialog's kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/workui/SetWrkJigCalls.h"

// Concrete kernel behind the SetWrkJigCalls interface, which the dialog's models take by
// reference; they depend on the interface and not on this class. It has no data members, so one
// object can serve several models. A new kernel call needs an entry in the interface, an override
// here and a forwarding body.
class SetWrkJigKernelCalls : public SetWrkJigCalls {
public:
    long guiGetEnableWorkCnt() override;
    // Gathers the kernel's four output values into one structure returned by value.
    SetWrkJigParams guiGetParamsWJ() override;
    long guiGetWUDCnt() override;
    long guiGetWUDParamsWJ(long entry, tagGUIPackParams* pack) override;
    long guiGetWorkParamsWJ(long entry, long count, tagWrkJigInterface* records) override;
    long guiGetJigParamsWJ(long entry, long count, tagWrkJigInterface* records) override;
    long guiGetChuckParamsWJ(long entry, long count, tagWrkJigInterface* records) override;
    long guiIsModifiedStock(long id) override;
    long guiFileSaveWrk(long id, long mode, const wchar_t* path) override;
    long guiFileSaveWrkForBatch(long id, long mode, const wchar_t* path) override;
    // Gives no result, so a caller cannot learn from it whether the settings were accepted.
    void guiSetWUDParamsWJ(long entry, long kind, const WjPoint& origin, int16_t rewriteAll) override;
    long guiSetWorkParamsWJ(long entry, tagWrkJigInterface* record) override;
    long guiSetJigParamsWJ(long entry, tagWrkJigInterface* record) override;
    long guiSetChuckParamsWJ(long entry, tagWrkJigInterface* record) override;
    long guiGetErrorCount() override;
    long guiTermPreview(long view, long kind) override;
    void guiInitProgressWJ(tagGUIPackParams* pack) override;
    // The list model passes top as 1 for the centre of the top face and 0 for that of the bottom.
    WjPoint guiCalcCenterPosWJ(const WjPoint& min, const WjPoint& max, const WjPoint& angles, long top) override;
    long guiAutoCalcWorkSize(tagGUIPackParams* pack) override;
    long guiLoadModelInfo(const wchar_t* path, tagGUIPackParams* pack) override;
    long guiCheckRvlStock(const wchar_t* path) override;
    void guiSetMinToolDia() override;
    long guiCreatePreviewFacet(long preview, long object, tagGUIPackParams* pack) override;
    long guiDestroyPreviewFacet(long preview, long object) override;
    long guiSetPreviewFacetOffset(long preview, long object, const WjPoint& offset) override;
    long guiSetPreviewFacetMatrix(long preview, long object, const WjPoint& angles) override;
    long guiSetPreviewFacetColor(long preview, long object, long r, long g, long b) override;
    // Both corners are input and output: they are handed to the kernel with their current values.
    long guiGetPreviewFacetMinMax(long preview, long object, WjPoint& min, WjPoint& max) override;
    // Replaces min and max with the box after the turn; angles is only read.
    long guiRotateMinMax(WjPoint& min, WjPoint& max, const WjPoint& angles) override;
    // The point may be null, and the kernel is then told that there is none.
    long guiCreatePvWorkCompFacet(long preview, long object, long entry, long placement, const WjPoint* point) override;
    // The spelling is that of the kernel function it calls, so it has to stay the same in the
    // interface, here and in the call.
    long guiSetPrevieAxisMcWorkTable(long preview, long axis) override;
    // Leaving out either corner has the same effect as leaving out both.
    long guiSetPvMinMaxBox(long preview, long object, const WjPoint* min, const WjPoint* max) override;
    long guiSetPvMinMaxBoxOffset(long preview, long object, const WjPoint& offset) override;
    long guiSetPvMinMaxBoxMatrix(long preview, long object, const WjPoint& angles) override;
    long guiSetPvMinMaxBoxHiLight(long preview, long object, int16_t on) override;
    // The array must be in the order of the kernel's nine colour parameters, as nothing rearranges
    // it.
    long guiCreatePreviewAxis(long preview, long axis, const std::array<long, 9>& colours) override;
    long guiSetPreviewAxisOrigin(long preview, long axis, const WjPoint& origin) override;
    long guiDestroyPreviewAxis(long preview, long axis) override;
    long guiDestroyPreviewPoint(long preview, long point) override;
    long guiSetPreviewPointColor(long preview, long point, long r, long g, long b) override;
    WjPoint guiPreviewWorkCoord(const WjPoint& point, const WjPoint& angles) override;
    long guiSetPreviewWorkCoordAxisRotate(long preview, long axis, const WjPoint& angles) override;
    long guiCreatePreviewPoint(long preview, long point, const WjPoint& position, const wchar_t* label,
                               long convert) override;
    WjPoint guiGetSettingOrigin() override;
    long guiSetPreviewArrow(long preview, long arrow, const WjPoint& start, const WjPoint& direction,
                            double length) override;
    long guiSetPreviewArrowColor(long preview, long arrow, long r, long g, long b) override;
    long guiDestroyPreviewArrow(long preview, long arrow) override;
    // The last four parameters are outputs. Point and normal lose their old values even when the
    // result reports no pick.
    long guiGetPreviewPickInfo(long preview, long& kind, long& object, WjPoint& point, WjPoint& normal) override;
    // The two points and normals are only read; the answer comes in offset, next to the result
    // code.
    long guiGetFaceToFaceDist(const WjPoint& point1, const WjPoint& normal1, const WjPoint& point2,
                              const WjPoint& normal2, WjPoint& offset) override;
};
