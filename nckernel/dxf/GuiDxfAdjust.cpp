/*
 * Turns two picked or typed points into the translation that moves a DXF drawing, and points a
 * view at one DXF layer or fits it. Start and end live in one static record that every call
 * shares, and storing either recomputes the translation, which a separate getter hands out.
 * bFlag[0] of the parameter pack selects the point: zero for start, nonzero for end.
 */
#include "nckernel/GuiDxfAdjust.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/dxf/DxfAdjust.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/Postures.h"
#include "nckernel/views/ViewCamera.h"

#include "cutsolid/slgeometry.h"

#include <cmath>

namespace {

// Kinds of pick records: a DXF shape carries 0x20; the target also takes picked points.
constexpr int32_t kSourceMask = 0x20;
constexpr int32_t kTargetMask = 0x32;
// Shapes picked by their centre (arcs, circles and points).
constexpr int32_t kCentreKinds = 0x60010;

// The first match in list order wins, so a record of another kind ahead of it is skipped.
const PickRecord* FirstRecord(int32_t mask) {
    for (const PickRecord* r = GetKernelPickState().records; r != nullptr; r = r->next)
        if ((r->kind & mask) != 0) return r;
    return nullptr;
}

} // namespace

DxfAdjustInfo& GetDxfAdjustInfo() {
    static DxfAdjustInfo info;
    return info;
}

void ApplyDxfAdjustInfo(const qxpos& point, bool start) {
    DxfAdjustInfo& a = GetDxfAdjustInfo();
    if (start) {
        a.start = point;
        a.startSet = true;
    } else {
        a.end = point;
    }
    // Start (10,0,0) and end (15,2,0) give (5,2,0). Until both points are renewed, the other one
    // keeps its earlier value and still counts.
    const qxpos move{a.end.x - a.start.x, a.end.y - a.start.y, a.end.z - a.start.z};
    a.translation = slMultiM3x3(move, &GetDxfDisplay().displayInverse);
}

long guiGetDxfAdjustInfo(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    const bool start = pack->bFlag[0] == 0;
    const PickRecord* r = FirstRecord(start ? kSourceMask : kTargetMask);
    if (r == nullptr) {
        FreePickList();
        return -1;
    }
    qxpos p = (r->kind & kCentreKinds) != 0 ? r->centre : r->point;
    const CQxDxf& d = GetDxfDisplay();
    // Undoes the adjustment in force, so that the stored points do not already contain it.
    if (d.adjustOn) {
        const tagSLm4x4s inverse = slM4x4Inverse(d.adjust);
        p = slMultiM4x4(p, &inverse);
    }
    pack->dValueEx[0] = p.x, pack->dValueEx[1] = p.y, pack->dValueEx[2] = p.z;
    const int32_t layer = (r->kind & 0x20) != 0 ? r->dxfLayer : -1;
    PackIntSlot(*pack, 0) = layer;
    ApplyDxfAdjustInfo(p, start);
    // Only a start pick sets the layer; its mask demands 0x20, so -1 cannot get in here.
    if (start) GetDxfAdjustInfo().layer = layer;
    return 0;
}

long guiSetDxfAdjustInfo(tagGUIPackParams* pack) {
    if (pack == nullptr) return 0;
    // Typed points are stored as given, without the inverse adjustment, and leave the layer alone.
    ApplyDxfAdjustInfo({pack->dValueEx[0], pack->dValueEx[1], pack->dValueEx[2]}, pack->bFlag[0] == 0);
    return 0;
}

long guiGetDxfAdjustTrans(qxpos& translation) {
    translation = GetDxfAdjustInfo().translation;
    return 0;
}

long guiDxfClearPickInfo() {
    FreePickList();
    return 0;
}

long guiClearPickInfo() {
    return guiDxfClearPickInfo();
}

void guiUpdateDxfLayerDrawDL() {
    InvalidateDxfDisplayLists();
}

void guiSetDxfLayerVerticalView(int32_t view, int32_t layer) {
    QxViewCtx* v = GetKernelView(view);
    tagSLm4x4s placement;
    if (v == nullptr || !GetDxfDisplay().GetLayerPlacement(layer, placement)) return;
    // Points are rows times the matrix: the layer's own Z axis is the third row.
    double normal[3] = {placement.m[2][0], placement.m[2][1], placement.m[2][2]};
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // A collapsed Z axis has no direction, so the view stays as it was instead of dividing by
    // almost zero.
    if (length < 1e-12) return;
    for (double& c : normal)
        c /= length;
    SetViewNormalToPlane(v, normal);
}

void guiFitDxfLayerView(int32_t view, int32_t layer) {
    QxViewCtx* v = GetKernelView(view);
    qxpos min, max;
    if (v == nullptr || !GetDxfLayerBox(layer, min, max)) return;
    const double box[6] = {min.x, min.y, min.z, max.x, max.y, max.z};
    // A named local, so it lives until the fit below has run.
    ViewFitBoxScope scope(box);
    FitViewToScene(v);
}
