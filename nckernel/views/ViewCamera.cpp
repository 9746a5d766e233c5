#include "nckernel/views/ViewCamera.h"

#include "cutsolid/slview.h"
#include "nckernel/coords/ViewFit.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/Postures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

int32_t g_mouseMode = 0;
double g_toolMountAngle = 0.0;
const double* g_fitBox = nullptr;

constexpr double kDegree = std::numbers::pi / 180.0;
// The edge of the cube from the origin that a view without a scene box fits to.
constexpr double kDefaultSceneSize = 100.0;

struct PostureRow {
    double x, y, z;
    int32_t order;
};

// Standard postures 0-13; a stands for the turning tool's mounting angle in 10-13.
PostureRow StandardPosture(int posture, double a) {
    static const PostureRow rows[10] = {{0, 0, 0, 48},     {-90, 0, 0, 48},  {-90, 0, -90, 48}, {-30, 0, -45, 48},
                                        {0, 90, -90, 49},  {0, 90, 0, 49},   {0, 0, 90, 49},    {0, 90, 90, 49},
                                        {150, -90, 45, 50}, {45, -45, 0, 53}};
    switch (posture) {
    case 10:
        return {-90, 0, 180 - a, 48};
    case 11:
        return {-90, 0, -a, 48};
    case 12:
        return {0, 90 - a, 90, 49};
    case 13:
        return {0, 270 - a, 90, 49};
    default:
        return rows[posture];
    }
}

void Identity(double m[16]) {
    std::fill(m, m + 16, 0.0);
    m[0] = m[5] = m[10] = m[15] = 1.0;
}

void Multiply(const double a[16], const double b[16], double out[16]) {
    double r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = sum;
        }
    std::memcpy(out, r, sizeof r);
}

void Transform(const double m[16], const double p[3], double out[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = m[i * 4] * p[0] + m[i * 4 + 1] * p[1] + m[i * 4 + 2] * p[2];
}

void ClearCamera(QxViewCtx* view) {
    for (int i = 0; i < 3; ++i)
        view->rotateCentre[i] = view->angle[i] = 0.0;
    Identity(view->rotX);
    Identity(view->rotY);
    Identity(view->rotZ);
}

// The box the view is fitted to: the machine model's in a machine-model view, else the scene's; a
// cube of 100 from the origin when there is none.
bool HasSceneBox() {
    const ViewSceneSource& source = GetViewSceneSource();
    double lo[3], hi[3];
    return source.sceneBox != nullptr && source.sceneBox(lo, hi);
}

void SceneBox(const QxViewCtx* view, double lo[3], double hi[3]) {
    if (g_fitBox != nullptr) {
        std::copy(g_fitBox, g_fitBox + 3, lo);
        std::copy(g_fitBox + 3, g_fitBox + 6, hi);
        return;
    }
    const ViewSceneSource& source = GetViewSceneSource();
    bool found = false;
    if (view->displayMode & kViewMachineModel) {
        const int slot = source.machineModelSlot ? source.machineModelSlot() : -1;
        found = slot >= 0 && source.worldMinMax && source.worldMinMax(slot, lo, hi) == 0;
    } else if (source.sceneBox) {
        found = source.sceneBox(lo, hi);
    }
    if (found) return;
    for (int i = 0; i < 3; ++i) {
        lo[i] = 0.0;
        hi[i] = kDefaultSceneSize;
    }
}

} // namespace

int32_t& MouseOperationMode() {
    return g_mouseMode;
}

ViewFitBoxScope::ViewFitBoxScope(const double box[6]) : saved_(g_fitBox) {
    g_fitBox = box;
}

ViewFitBoxScope::~ViewFitBoxScope() {
    g_fitBox = saved_;
}

double& TurningToolMountAngle() {
    return g_toolMountAngle;
}

void SetRotationX(double m[16], double r) {
    Identity(m);
    m[5] = std::cos(r);
    m[6] = -std::sin(r);
    m[9] = std::sin(r);
    m[10] = std::cos(r);
}

void SetRotationY(double m[16], double r) {
    Identity(m);
    m[0] = std::cos(r);
    m[2] = std::sin(r);
    m[8] = -std::sin(r);
    m[10] = std::cos(r);
}

void SetRotationZ(double m[16], double r) {
    Identity(m);
    m[0] = std::cos(r);
    m[1] = -std::sin(r);
    m[4] = std::sin(r);
    m[5] = std::cos(r);
}

void UpdateViewRotation(QxViewCtx* view) {
    if (view == nullptr) return;
    double t[16];
    switch (view->rotationOrder) {
    case 49:
        Multiply(view->rotY, view->rotZ, view->rotView);
        break;
    case 50:
        Multiply(view->rotY, view->rotZ, t);
        Multiply(t, view->rotX, view->rotView);
        break;
    case 51:
        Multiply(view->rotY, view->rotX, view->rotView);
        break;
    case 52:
        Multiply(view->rotZ, view->rotY, view->rotView);
        break;
    case 53:
        Multiply(view->rotX, view->rotY, view->rotView);
        break;
    default:
        Multiply(view->rotX, view->rotZ, view->rotView);
        break;
    }
}

double NormaliseViewAngle(double degrees) {
    // The remainder, not steps of a turn: past 2^61 a step of 360 no longer changes the value, and an
    // infinite angle never comes to rest.
    if (!std::isfinite(degrees)) return 0.0;
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0) degrees += 360.0;
    if (std::fabs(degrees) < 1e-10 || std::fabs(degrees - 360.0) < 1e-10) degrees = 0.0;
    return degrees;
}

long FitViewToScene(QxViewCtx* view) {
    if (view == nullptr) return -1;
    ViewFitTarget target;
    target.flags = (view->displayMode & kViewMachineModel) ? kViewShowsMachineModel : 0;
    // A wire main view centres on the scene box, which also holds what is drawn beside the works;
    // shaded main views and previews centre on the works. Before anything widened the scene box a
    // wire view centres on the works too: about the origin it would show a corner of them.
    const bool shaded = (view->displayMode & (kViewShadedDexel | kViewShadedTool)) != 0;
    if (!shaded && view->previewKind < 0 && HasSceneBox()) target.flags |= kViewHidesItems;
    std::copy(view->rotateCentre, view->rotateCentre + 3, target.centre);
    if (g_fitBox != nullptr) {
        // Halves first: the sum of two large corners would overflow.
        for (int i = 0; i < 3; ++i)
            target.centre[i] = g_fitBox[i] / 2.0 + g_fitBox[3 + i] / 2.0;
    } else {
        ViewFitCentre(target);
    }
    std::copy(target.centre, target.centre + 3, view->rotateCentre);

    double lo[3], hi[3];
    SceneBox(view, lo, hi);
    double tmin[3] = {1e300, 1e300, 1e300}, tmax[3] = {-1e300, -1e300, -1e300};
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {(corner & 1) ? hi[0] : lo[0], (corner & 2) ? hi[1] : lo[1], (corner & 4) ? hi[2] : lo[2]};
        double q[3];
        Transform(view->rotView, p, q);
        for (int i = 0; i < 3; ++i) {
            tmin[i] = std::min(tmin[i], q[i]);
            tmax[i] = std::max(tmax[i], q[i]);
        }
    }
    double s = 1.2 * std::max(tmax[0] - tmin[0], tmax[1] - tmin[1]);
    // A scene without width across the view (a point, a line along the line of sight), or one too
    // wide for its width to be a number, gets the width of the scene-less default: a box of none
    // or of an infinite size would refuse every frame as degenerate.
    if (!(s > 1e-10) || !std::isfinite(s)) s = 1.2 * kDefaultSceneSize;
    double farZ = 5.0 * std::max(s, tmax[2] - tmin[2]);
    if (!std::isfinite(farZ)) farZ = 5.0 * s;
    const double box[6] = {-s / 2, -s / 2, 0.0, s / 2, s / 2, farZ};
    std::copy(box, box + 6, view->currentBox);
    std::copy(box, box + 6, view->homeBox);
    ZoomView(view, 1.0);
    return 0;
}

long BuildViewProjection(QxViewCtx* view) {
    if (view == nullptr) return -1;
    ClearCamera(view);
    const int posture = view->posture;
    if (posture >= 0 && posture <= 13) {
        const PostureRow row = StandardPosture(posture, g_toolMountAngle);
        view->rotationOrder = row.order;
        view->angle[0] = row.x;
        view->angle[1] = row.y;
        view->angle[2] = row.z;
        SetRotationX(view->rotX, row.x * kDegree);
        SetRotationY(view->rotY, row.y * kDegree);
        SetRotationZ(view->rotZ, row.z * kDegree);
        UpdateViewRotation(view);
        FitViewToScene(view);
    } else if (posture <= 119) {
        if (ApplyViewPosture(view, posture - 14) != 0) return -1;
    }
    view->resetPending[0] = 0;
    UpdateFinestViewScale();
    return 0;
}

long ResetViewTransform(QxViewCtx* view) {
    if (view == nullptr || view->posture < 0) return -1;
    ClearCamera(view);
    view->resetPending[0] = view->resetPending[1] = view->resetPending[2] = 1;
    return BuildViewProjection(view);
}

void SetViewSize(QxViewCtx* view, int32_t width, int32_t height) {
    if (view == nullptr) return;
    slSetViewSize(view->slView, width, height);
    view->imageWidth = view->windowWidth = width;
    view->imageHeight = view->windowHeight = height;
    if (height == 0) return;
    BuildStockViewBuffer(view);
    if (view->resetPending[0] || view->resetPending[1] || view->resetPending[2]) {
        std::copy(view->homeBox, view->homeBox + 6, view->currentBox);
        ZoomView(view, 1.0);
    }
}
