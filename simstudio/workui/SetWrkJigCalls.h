// The kernel's exports that the work, jig and chuck set-up dialog and its pages call, as one
// interface: the program wires it to nckernel (SetWrkJigKernelCalls), tests record the calls. The
// default bodies behave like a kernel that is not there.
#pragma once

#include "nckernel/GuiPackParams.h"
#include "nckernel/WrkJigInterface.h"

#include <array>
#include <cstdint>

// X, Y, Z of a point, or the angles about X, Y, Z.
using WjPoint = std::array<double, 3>;

struct SetWrkJigParams {
    bool machineModel = false;
    bool diameterMode = false;
    double bufferMin = 0;
    double bufferMax = 0;
};

class SetWrkJigCalls {
public:
    virtual ~SetWrkJigCalls() = default;

    virtual long guiGetEnableWorkCnt() { return 0; }
    virtual SetWrkJigParams guiGetParamsWJ() { return {}; }
    virtual long guiGetWUDCnt() { return 0; }
    virtual long guiGetWUDParamsWJ(long /*entry*/, tagGUIPackParams* /*pack*/) { return -1; }
    // The first `count` records of the entry's works, jigs or chucks; the export's result.
    virtual long guiGetWorkParamsWJ(long /*entry*/, long /*count*/, tagWrkJigInterface* /*records*/) { return -1; }
    virtual long guiGetJigParamsWJ(long /*entry*/, long /*count*/, tagWrkJigInterface* /*records*/) { return -1; }
    virtual long guiGetChuckParamsWJ(long /*entry*/, long /*count*/, tagWrkJigInterface* /*records*/) { return -1; }
    virtual long guiIsModifiedStock(long /*id*/) { return 0; }
    virtual long guiFileSaveWrk(long /*id*/, long /*mode*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiFileSaveWrkForBatch(long /*id*/, long /*mode*/, const wchar_t* /*path*/) { return -1; }
    virtual void guiSetWUDParamsWJ(long /*entry*/, long /*kind*/, const WjPoint& /*origin*/, int16_t /*rewriteAll*/) {}
    virtual long guiSetWorkParamsWJ(long /*entry*/, tagWrkJigInterface* /*record*/) { return -1; }
    virtual long guiSetJigParamsWJ(long /*entry*/, tagWrkJigInterface* /*record*/) { return -1; }
    virtual long guiSetChuckParamsWJ(long /*entry*/, tagWrkJigInterface* /*record*/) { return -1; }
    virtual long guiGetErrorCount() { return 0; }
    virtual long guiTermPreview(long /*view*/, long /*kind*/) { return -1; }
    virtual void guiInitProgressWJ(tagGUIPackParams* /*pack*/) {}
    // The centre of the box's top face (top 1) or bottom face (0) with the item turned by the angles.
    virtual WjPoint guiCalcCenterPosWJ(const WjPoint& /*min*/, const WjPoint& /*max*/, const WjPoint& /*angles*/,
                                       long /*top*/) {
        return {0, 0, 0};
    }
    virtual long guiAutoCalcWorkSize(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiLoadModelInfo(const wchar_t* /*path*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiCheckRvlStock(const wchar_t* /*path*/) { return 0; }
    virtual void guiSetMinToolDia() {}

    // The preview's objects: facets and boxes 0 to 63, axis crosses and labelled points.
    virtual long guiCreatePreviewFacet(long /*preview*/, long /*object*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiDestroyPreviewFacet(long /*preview*/, long /*object*/) { return -1; }
    virtual long guiSetPreviewFacetOffset(long /*preview*/, long /*object*/, const WjPoint& /*offset*/) { return -1; }
    virtual long guiSetPreviewFacetMatrix(long /*preview*/, long /*object*/, const WjPoint& /*angles*/) { return -1; }
    virtual long guiSetPreviewFacetColor(long /*preview*/, long /*object*/, long /*r*/, long /*g*/, long /*b*/) {
        return -1;
    }
    // The object's facet box in program coordinates; the export's result (0 with the box untouched for
    // an object that does not exist).
    virtual long guiGetPreviewFacetMinMax(long /*preview*/, long /*object*/, WjPoint& /*min*/, WjPoint& /*max*/) {
        return -1;
    }
    // The box turned by the angles, replaced by its new axis-aligned extent.
    virtual long guiRotateMinMax(WjPoint& /*min*/, WjPoint& /*max*/, const WjPoint& /*angles*/) { return -1; }
    // The machine model's work/jig component of the entry, placed as on the machine (placement 1
    // relative to the point, 2 to its set point).
    virtual long guiCreatePvWorkCompFacet(long /*preview*/, long /*object*/, long /*entry*/, long /*placement*/,
                                          const WjPoint* /*point*/) {
        return -1;
    }
    // Both corners null removes the object's box.
    virtual long guiSetPvMinMaxBox(long /*preview*/, long /*object*/, const WjPoint* /*min*/, const WjPoint* /*max*/) {
        return -1;
    }
    virtual long guiSetPvMinMaxBoxOffset(long /*preview*/, long /*object*/, const WjPoint& /*offset*/) { return -1; }
    virtual long guiSetPvMinMaxBoxMatrix(long /*preview*/, long /*object*/, const WjPoint& /*angles*/) { return -1; }
    virtual long guiSetPvMinMaxBoxHiLight(long /*preview*/, long /*object*/, int16_t /*on*/) { return -1; }
    // Red, green, blue for each of the three axes.
    virtual long guiCreatePreviewAxis(long /*preview*/, long /*axis*/, const std::array<long, 9>& /*colours*/) {
        return -1;
    }
    virtual long guiSetPreviewAxisOrigin(long /*preview*/, long /*axis*/, const WjPoint& /*origin*/) { return -1; }
    virtual long guiDestroyPreviewAxis(long /*preview*/, long /*axis*/) { return -1; }
    // The axis cross turned to the work coordinates.
    virtual long guiSetPrevieAxisMcWorkTable(long /*preview*/, long /*axis*/) { return -1; }
    virtual long guiCreatePreviewPoint(long /*preview*/, long /*point*/, const WjPoint& /*position*/,
                                       const wchar_t* /*label*/, long /*convert*/) {
        return -1;
    }
    virtual long guiDestroyPreviewPoint(long /*preview*/, long /*point*/) { return -1; }
    virtual long guiSetPreviewPointColor(long /*preview*/, long /*point*/, long /*r*/, long /*g*/, long /*b*/) {
        return -1;
    }
    // A work coordinate's point as the channel's rotary table at the angles places it, and an axis
    // cross turned with that table.
    virtual WjPoint guiPreviewWorkCoord(const WjPoint& point, const WjPoint& /*angles*/) { return point; }
    virtual long guiSetPreviewWorkCoordAxisRotate(long /*preview*/, long /*axis*/, const WjPoint& /*angles*/) {
        return -1;
    }
    virtual WjPoint guiGetSettingOrigin() { return {0, 0, 0}; }
    // The arrow from start along the direction.
    virtual long guiSetPreviewArrow(long /*preview*/, long /*arrow*/, const WjPoint& /*start*/, const WjPoint& /*direction*/,
                                    double /*length*/) {
        return -1;
    }
    virtual long guiSetPreviewArrowColor(long /*preview*/, long /*arrow*/, long /*r*/, long /*g*/, long /*b*/) {
        return -1;
    }
    virtual long guiDestroyPreviewArrow(long /*preview*/, long /*arrow*/) { return -1; }
    // The last pick of the preview: its kind, object, point and face normal; non-zero without one.
    virtual long guiGetPreviewPickInfo(long /*preview*/, long& /*kind*/, long& /*object*/, WjPoint& /*point*/,
                                       WjPoint& /*normal*/) {
        return -1;
    }
    // 1 and the shift along the first normal that brings face 1 into the plane of point 2, for faces
    // parallel within 0.1 degree; else 0.
    virtual long guiGetFaceToFaceDist(const WjPoint& /*point1*/, const WjPoint& /*normal1*/, const WjPoint& /*point2*/,
                                      const WjPoint& /*normal2*/, WjPoint& /*offset*/) {
        return 0;
    }
};
