#pragma once

// The orthographic camera of a kernel view: the standard postures, the fit to the scene, the
// rotation matrices and the window size. Computation only; the GL projection is loaded by drawing.

#include <cstdint>

struct QxViewCtx;

// The drag under way, which the drawing shows (8: the rotation axis marker): 0 none, 1 rubber band,
// 2 zoom, 4 pan, 8 rotate.
int32_t& MouseOperationMode();

// Row-major 4x4 rotations about X, Y and Z by `radians`, for column vectors.
void SetRotationX(double m[16], double radians);
void SetRotationY(double m[16], double radians);
void SetRotationZ(double m[16], double radians);
// The view rotation from the elementary matrices by the view's rotation order.
void UpdateViewRotation(QxViewCtx* view);
// The posture's angles and matrices from zero, then the fit (postures 0-13); a stored posture that
// does not exist gives -1 with the camera at zero angles.
long BuildViewProjection(QxViewCtx* view);
// -1 for a negative posture; else the centre and angles cleared, the box restore armed and the
// posture built.
long ResetViewTransform(QxViewCtx* view);
// The rotation centre to the scene's middle, and both boxes to 1.2 times the scene's turned extent.
long FitViewToScene(QxViewCtx* view);
// While it lives, fits take the box (minimum x, y, z, maximum x, y, z) for both their centre and
// their extent in place of the scene's; previews fit to their own content this way, so the scene's
// box stays as other views see it.
class ViewFitBoxScope {
public:
    explicit ViewFitBoxScope(const double box[6]);
    ~ViewFitBoxScope();
    ViewFitBoxScope(const ViewFitBoxScope&) = delete;
    ViewFitBoxScope& operator=(const ViewFitBoxScope&) = delete;

private:
    const double* saved_;
};
// A new window size for the view and its GL view; a window with height rebuilds the stock images, and
// while a restore is pending the current box becomes the home box again.
void SetViewSize(QxViewCtx* view, int32_t width, int32_t height);
// An angle brought into [0, 360), values within 1e-10 of 0 or 360 becoming 0.
double NormaliseViewAngle(double degrees);
// The mounting angle of the current turning tool, which postures 10-13 look along.
double& TurningToolMountAngle();
// Whether stored posture `record` (0-99 named, 100-105 last views) exists.
bool ViewPostureExists(int record);
