// The three-view drawing's planes around the work, their base circles, and the gravity option's
// adjust and base turn.

#include "nckernel/Dxf3View.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/dxf/DxfCtrl.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "nckernel/workactions/WorkJigItems.h"

#include "cutsolid/slgeometry.h"

#include <algorithm>
#include <cmath>

namespace {

tagSLm4x4s Identity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

tagSLm4x4s Translation(double x, double y, double z) {
    tagSLm4x4s m;
    slM4x4pTransn(&m, x, y, z);
    return m;
}

// Base plane codes of the machine definition.
constexpr int kPlaneXY = 10;
constexpr int kPlaneZX = 11;

bool LatheDiameter() {
    return GetNcMachineSettings().lathe != 0;
}

// The reference point of the work box: the first work with id 0, in machine coordinates; zero
// without one.
qxpos WorkReferencePoint() {
    // The zero point also comes back when the work exists but its record cannot be copied.
    qxpos p{0, 0, 0};
    const tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
    tagWrkJigInterface record{};
    if (work == nullptr || CopyWorkJigItemToInterface(kKindWork, work, &record) != 0) return p;
    p = {record.pos[0], record.pos[1], record.pos[2]};
    ProgramToMachinePoint(&p);
    return p;
}

} // namespace

qxDxfPlaneDraw::qxDxfPlaneDraw() : placement(Identity()), offset(Identity()) {}
qxDxfPlaneDraw::~qxDxfPlaneDraw() = default;

qxDxf3ViewDraw::qxDxf3ViewDraw() = default;
qxDxf3ViewDraw::~qxDxf3ViewDraw() = default;

// A negative layer is turned away before the search, so it can't match a plane that holds a
// negative layer number. If two planes share a layer, the lower index wins.
int32_t qxDxf3ViewDraw::GetPlane(int32_t layer) const {
    if (layer < 0) return -1;
    for (int32_t k = 0; k < kPlaneCount; ++k)
        if (planes[k].layer == layer) return k;
    return -1;
}

// Places plane k against the box of the work. The side planes take in the top plane's placement as
// it stands at the call, so the top has to be placed first, and placing it again does not move
// sides that were already set.
long qxDxf3ViewDraw::SetPlaneMc(DxfPlane k, const qxpos& c) {
    if (k < kTop || k >= kPlaneCount) return -1;
    double min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
    GetWorkJigItemMinMax(0, min, max, WorkReferencePoint());
    if (k == kTop) {
        // The top plane is only lifted to the upper face; the circle centre c plays no part in it.
        planes[kTop].placement = Translation(0, 0, max[2]);
        return 0;
    }
    // The side planes: the base circle's centre to the origin, turned into the side, moved onto the
    // work's face and lifted with the top plane.
    struct Side {
        double rotation[3];
        int axis; // 0 about X, 1 about Y
        double angle;
    };
    // Indexed by k, so the rows must keep the order of DxfPlane. The stored rotation is in degrees
    // and the matrix angle in radians with the opposite sign: 90 goes with -M_PI / 2.
    static const Side kSides[kPlaneCount] = {
        {{0, 0, 0}, 0, 0},        {{90, 0, 0}, 0, -M_PI / 2}, {{0, 90, 0}, 1, -M_PI / 2},
        {{-90, 0, 0}, 0, M_PI / 2}, {{0, -90, 0}, 1, M_PI / 2},
    };
    const Side& side = kSides[k];
    tagSLm4x4s turn;
    if (side.axis == 0)
        slM4x4pRotX(&turn, side.angle);
    else
        slM4x4pRotY(&turn, side.angle);
    tagSLm4x4s face;
    switch (k) {
    case kFront: face = Translation(0, min[1], 0); break;
    case kRight: face = Translation(max[0], 0, 0); break;
    case kBack: face = Translation(0, max[1], 0); break;
    default: face = Translation(min[0], 0, 0); break;
    }
    qxDxfPlaneDraw& plane = planes[k];
    std::copy(side.rotation, side.rotation + 3, plane.rotation);
    // The order of the factors matters: the centre has to reach the origin before the turn, or it
    // would swing away from the axis. With min[1] = -50 and a top lifted by 40, the front's circle
    // centre ends at (0, -50, 40).
    plane.placement = slM4x4Concate(
        slM4x4Concate(slM4x4Concate(Translation(-c.x, -c.y, -c.z), turn), face), planes[kTop].placement);
    return 0;
}

bool DxfThreeViewMode() {
    return GetDxfDisplaySettings().mode == 2;
}

// Only the translation goes into the offset, because the turn is already part of the placement. As
// the two matrices are kept apart, SetPlaneMc can renew the placement without losing the shift.
void BuildDxf3ViewPlaneMatrix(int k) {
    qxDxf3ViewDraw* view = GetDxfDisplay().threeView.get();
    if (view == nullptr || k < 0 || k >= qxDxf3ViewDraw::kPlaneCount) return;
    qxDxfPlaneDraw& plane = view->planes[k];
    const double none[3] = {0, 0, 0};
    plane.offset = BuildPlacementMatrix(plane.translation, none);
}

// Succeeds only when exactly one circle of the layer matches; none or several give -1 and leave
// centre as it was. The finder compares radii, so a diameter of 10 is searched as 5.
long FindDxfBaseCircle(double diameter, int32_t colour, int layer, qxpos& centre) {
    const CDxfLayer* shapes = GetDxfDisplay().GetLayer(layer);
    if (shapes == nullptr) return -1;
    CDxfUniqueCircleFinder finder(diameter * 0.5, colour);
    for (const auto& s : shapes->shapes) {
        s->Find(finder);
        if (finder.stop == 1) break;
    }
    if (finder.results.size() != 1) return -1;
    centre = finder.results.front().centre;
    return 0;
}

long SetDxf3ViewBaseCircle(int layer, int k) {
    qxDxf3ViewDraw* view = GetDxfDisplay().threeView.get();
    if (view == nullptr || k < 0 || k >= qxDxf3ViewDraw::kPlaneCount) return -1;
    // The top plane's layer can't serve as a base-circle layer, whichever plane k names.
    if (layer == view->planes[qxDxf3ViewDraw::kTop].layer) return -1;
    qxpos c{};
    const long r = FindDxfBaseCircle(view->baseCircleDiameter, view->baseCircleColour, layer, c);
    if (r != 0) return r;
    // Assigned only once the circle is found, so a failed search leaves the plane with its former
    // layer and placement.
    view->planes[k].layer = layer;
    view->SetPlaneMc(static_cast<qxDxf3ViewDraw::DxfPlane>(k), c);
    return 0;
}

void UpdateDxfGravityCoord() {
    CQxDxf& d = GetDxfDisplay();
    const DxfDisplaySettings& s = GetDxfDisplaySettings();
    const int basePlane = MachinePlane();
    // Cleared first, so that an adjust matrix from an earlier setting does not stay in force when
    // the condition below no longer holds.
    d.adjustOn = false;
    if (!s.gravity && basePlane != kPlaneXY) {
        d.adjustOn = true;
        // The channel's transform is a flat array whose index order is the transpose of m: w[12]
        // goes to m[0][3], w[3] to m[3][0].
        const double* w = CurrentChannelState().programTransform;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                d.adjust.m[i][j] = w[4 * j + i];
    }
    // A lathe gets type 1 or 7 from its plane, whatever the gravity option says. Another machine
    // gets 1 only with gravity on and plane 11, otherwise 0.
    int type = 0;
    if (LatheDiameter()) {
        const int lathePlane = GetNcMachineSettings().machinePlane;
        type = lathePlane == 10 || lathePlane == 18 ? 1 : 7;
    }
    if (s.gravity && !LatheDiameter() && basePlane == kPlaneZX) type = 1;
    SetDxfBaseRotation(type);
    BuildDxfDisplayMatrix(s.translation, s.rotation);
    for (size_t n = 0; n < d.layers.size(); ++n)
        BuildDxfLayerMatrix(static_cast<int>(n));
}
