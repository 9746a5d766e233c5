#include "nckernel/GuiRuler.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/RulerDrawing.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/Postures.h"
#include "nckernel/workactions/WorkJigExtents.h"

#include <bit>
#include <cmath>

namespace {

constexpr int32_t kPickedEdge = 4;
constexpr int kRulerTablePlaneXy = 10;
constexpr int16_t kRulerSwitches = 1, kRulerSteps = 2, kRulerPlacement = 4, kRulerColour = 8;

// The major step for a work `extent` wide: the first candidate ten of which exceed it.
double RulerMajorStep(double extent) {
    for (const double step : {1.0, 5.0, 10.0, 50.0, 100.0})
        if (10.0 * step > extent) return step;
    return 100.0;
}

} // namespace

long guiGetRulerInfo(tagGUIPackParams* pack) {
    if (pack == nullptr) return 0;
    const RulerState& r = GetRulerState();
    for (int i = 0; i < 4; ++i) {
        pack->lValue[8 + i] = r.kinds[i];
        pack->lValue[40 + i] = std::bit_cast<int32_t>(r.rgb[i]);
    }
    pack->dValue[0] = r.fine;
    pack->dValue[1] = r.major;
    pack->dValue[2] = r.fineAngle;
    pack->dValue[3] = r.majorAngle;
    pack->dValue[4] = r.angle;
    for (int i = 0; i < 3; ++i) {
        pack->dValueEx[i] = r.start[i];
        pack->dValueEx[3 + i] = r.direction[i];
    }
    return 0;
}

long guiSetRulerInfo(tagGUIPackParams* pack) {
    if (pack == nullptr) return 0;
    RulerState& r = GetRulerState();
    const int16_t groups = pack->bFlag[0] & 0xff;
    if (groups & kRulerSwitches)
        for (int i = 0; i < 4; ++i)
            r.kinds[i] = pack->lValue[8 + i];
    if (groups & kRulerSteps) {
        r.fine = pack->dValue[0];
        r.major = pack->dValue[1];
        r.fineAngle = pack->dValue[2];
        r.majorAngle = pack->dValue[3];
    }
    if (groups & kRulerPlacement) {
        r.angle = pack->dValue[4];
        for (int i = 0; i < 3; ++i) {
            r.start[i] = pack->dValueEx[i];
            r.direction[i] = pack->dValueEx[3 + i];
        }
        UpdateRulerGeometry();
    }
    if (groups & kRulerColour)
        for (int i = 0; i < 4; ++i)
            r.rgb[i] = std::bit_cast<float>(pack->lValue[40 + i]);
    return 0;
}

long guiInitRuler() {
    RulerState& r = GetRulerState();
    if (r.firstUse == 1) {
        double min[3] = {}, max[3] = {};
        GetWorkJigItemMinMax(0, min, max, qxpos{0, 0, 0});
        r.major = RulerMajorStep(std::fabs(max[0] - min[0]));
        r.fine = r.major / 5.0;
        if (GetNcMachineSettings().lathe == 1) {
            r.direction[0] = 0.0, r.direction[1] = 1.0, r.direction[2] = 0.0;
            UpdateRulerGeometry();
        }
        r.firstUse = 0;
    }
    GetViewLayerSwitches().ruler = 1;
    return 0;
}

long guiTermRuler() {
    GetViewLayerSwitches().ruler = 0;
    return 0;
}

long guiConvertPosRuler(qxpos* point) {
    if (point == nullptr) return 0;
    const tagSLm4x4s& m = GetRulerState().matrix;
    const double p[3] = {point->x, point->y, point->z};
    double out[3];
    for (int j = 0; j < 3; ++j)
        out[j] = p[0] * m.m[0][j] + p[1] * m.m[1][j] + p[2] * m.m[2][j] + m.m[3][j];
    *point = qxpos{out[0], out[1], out[2]};
    return 0;
}

long guiPickedRuler(tagGUIPackParams* pack) {
    if (pack == nullptr) return 0;
    const PickRecord* hit = GetKernelPickState().records;
    if (hit == nullptr) return 0;
    double p[3] = {hit->point.x, hit->point.y, hit->point.z};
    const bool edge = hit->kind == kPickedEdge;
    double q[3] = {hit->segmentEnd.x, hit->segmentEnd.y, hit->segmentEnd.z};
    PlaceRulerAtPicks(p, edge ? q : nullptr);
    pack->lValue[6] = edge ? 2 : 1;
    for (int i = 0; i < 3; ++i) {
        pack->dValueEx[i] = p[i];
        if (edge) pack->dValueEx[3 + i] = q[i];
    }
    return 0;
}

long guiStraightViewRuler(long index) {
    const RulerState& r = GetRulerState();
    double d[3] = {r.direction[0], r.direction[1], r.direction[2]};
    if (MachinePlane() != kRulerTablePlaneXy) {
        // A direction turns with the work coordinates; their shift does not move it.
        const double* m = CurrentChannelState().programTransform;
        double out[3];
        for (int row = 0; row < 3; ++row)
            out[row] = m[row * 4] * d[0] + m[row * 4 + 1] * d[1] + m[row * 4 + 2] * d[2];
        d[0] = out[0], d[1] = out[1], d[2] = out[2];
    }
    if (index >= 0 && index <= 8) SetViewNormalToPlane(GetKernelView(static_cast<int>(index)), d);
    return 0;
}
