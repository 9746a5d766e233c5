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
    // The centre of the box's top face (top 1) or bottom face (0) with the item turned by the angles.
    virtual WjPoint guiCalcCenterPosWJ(const WjPoint& /*min*/, const WjPoint& /*max*/, const WjPoint& /*angles*/,
                                       long /*top*/) {
        return {0, 0, 0};
    }
    virtual long guiAutoCalcWorkSize(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiLoadModelInfo(const wchar_t* /*path*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiCheckRvlStock(const wchar_t* /*path*/) { return 0; }
    virtual void guiSetMinToolDia() {}
};
