// Camera of a view: the orthographic box fitted around the rotated view range, zoom, scroll and the GL
// projection and model-view built from them.
#include "cutsolid/slview.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/views/viewstate.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kTiny = 1e-10;

void FitHomeAndBox(SLview* view, double s, double depth) {
    view->boxLeft = view->homeLeft = -s / 2;
    view->boxRight = view->homeRight = s / 2;
    view->boxBottom = view->homeBottom = -s / 2;
    view->boxTop = view->homeTop = s / 2;
    view->boxNear = view->homeNear = 0.0;
    view->boxFar = view->homeFar = 5.0 * std::max(s, depth);
}

} // namespace

void slComposeViewRotation(SLview* view) {
    switch (view->rotationOrder) {
    case '1':
        view->rotView = slM4x4Concate(view->rotZ, view->rotY);
        break;
    case '2':
        view->rotView = slM4x4Concate(slM4x4Concate(view->rotX, view->rotZ), view->rotY);
        break;
    case '3':
        view->rotView = slM4x4Concate(view->rotX, view->rotY);
        break;
    case '4': {
        tagSLm4x4s quarter;
        slM4x4pRotY(&quarter, -std::numbers::pi / 2);
        view->rotView = slM4x4Concate(slM4x4Concate(view->rotY, view->rotZ), quarter);
        break;
    }
    case '5':
        view->rotView = slM4x4Concate(view->rotY, view->rotX);
        break;
    default: // '0' and unknown codes
        view->rotView = slM4x4Concate(view->rotZ, view->rotX);
        break;
    }
}

void slUpdateViewBox(SLview* view) {
    for (int i = 0; i < 3; ++i)
        view->rotateCentre[i] = (view->rangeMax[i] + view->rangeMin[i]) / 2;
    slM4x4pRotX(&view->rotX, -view->angle[0] * kDegree);
    slM4x4pRotY(&view->rotY, -view->angle[1] * kDegree);
    slM4x4pRotZ(&view->rotZ, -view->angle[2] * kDegree);
    slComposeViewRotation(view);

    double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (int corner = 0; corner < 8; ++corner) {
        const qxpos p{(corner & 1) ? view->rangeMax[0] : view->rangeMin[0],
                      (corner & 2) ? view->rangeMax[1] : view->rangeMin[1],
                      (corner & 4) ? view->rangeMax[2] : view->rangeMin[2]};
        const qxpos q = slMultiM4x4(p, &view->rotView);
        const double c[3] = {q.x, q.y, q.z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], c[i]);
            hi[i] = std::max(hi[i], c[i]);
        }
    }
    view->sceneCentreX = (lo[0] + hi[0]) / 2;
    view->sceneCentreY = (lo[1] + hi[1]) / 2;
    const double s = 1.2 * std::max(hi[0] - lo[0], hi[1] - lo[1]);
    FitHomeAndBox(view, s, hi[2] - lo[2]);
    slZoomViewBox(view, 1.0);
}

void slZoomViewBox(SLview* view, double f) {
    if (f < kTiny) f = 1.0;
    if (f != 1.0) {
        const double cx = (view->homeLeft + view->homeRight) / 2,
                     hx = (view->homeRight - view->homeLeft) / 2 / f;
        const double cy = (view->homeBottom + view->homeTop) / 2,
                     hy = (view->homeTop - view->homeBottom) / 2 / f;
        view->homeLeft = cx - hx;
        view->homeRight = cx + hx;
        view->homeBottom = cy - hy;
        view->homeTop = cy + hy;
    }
    double w = (view->boxRight - view->boxLeft) / f;
    double h = (view->boxTop - view->boxBottom) / f;
    // An unsized view (no window yet) keeps a square aspect instead of dividing by zero.
    const double aspect = view->height > 0 ? static_cast<double>(view->width) / view->height : 1.0;
    if (w > aspect * h)
        h = w / aspect;
    else
        w = h * aspect;
    const double cx = (view->boxLeft + view->boxRight) / 2, cy = (view->boxBottom + view->boxTop) / 2;
    view->boxLeft = cx - w / 2;
    view->boxRight = cx + w / 2;
    view->boxBottom = cy - h / 2;
    view->boxTop = cy + h / 2;
    view->boxWidth = view->boxRight - view->boxLeft;
    view->boxHeight = view->boxTop - view->boxBottom;
    view->pixelsPerUnitX = std::fabs(view->boxWidth) < kTiny ? 1.0 : view->width / view->boxWidth;
    view->pixelsPerUnitY = std::fabs(view->boxHeight) < kTiny ? 1.0 : view->height / view->boxHeight;
    view->axisLength = 50.0 / view->pixelsPerUnitX;
}

void slApplyViewProjection(SLview* view, long flags) {
    if (std::fabs(view->boxRight - view->boxLeft) <= kTiny ||
        std::fabs(view->boxTop - view->boxBottom) <= kTiny ||
        std::fabs(view->boxFar - view->boxNear) <= kTiny)
        return;
    if (flags & cutsolid::kApplyPick) {
        glOrtho(view->boxLeft, view->boxRight, view->boxBottom, view->boxTop, view->boxNear, view->boxFar);
        glFlush();
        return;
    }
    if (flags & cutsolid::kApplyProjection) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(view->boxLeft, view->boxRight, view->boxBottom, view->boxTop, view->boxNear, view->boxFar);
    }
    if (flags & cutsolid::kApplyViewport) glViewport(0, 0, view->width, view->height);
    glMatrixMode(GL_MODELVIEW);
    if (flags & cutsolid::kApplyModelView) {
        glLoadIdentity();
        glTranslated(0.0, 0.0, (view->boxNear - view->boxFar) / 2 - view->boxNear);
        const auto ax = static_cast<float>(view->angle[0]);
        const auto ay = static_cast<float>(view->angle[1]);
        const auto az = static_cast<float>(view->angle[2]);
        if (view->rotationOrder == '2') {
            glRotatef(ay, 0.0f, 1.0f, 0.0f);
            glRotatef(az, 0.0f, 0.0f, 1.0f);
            glRotatef(ax, 1.0f, 0.0f, 0.0f);
        } else {
            glRotatef(ax, 1.0f, 0.0f, 0.0f);
            if (ay != 0.0f) glRotatef(ay, 0.0f, 1.0f, 0.0f);
            glRotatef(az, 0.0f, 0.0f, 1.0f);
        }
        glTranslated(-view->rotateCentre[0], -view->rotateCentre[1], -view->rotateCentre[2]);
    }
    glFlush();
    if (view->showAxis) {
        view->axisOrigin = slGetScreenPoint2i({0, 0, 0});
        view->axisEndX = slGetScreenPoint2i({view->axisLength, 0, 0});
        view->axisEndY = slGetScreenPoint2i({0, view->axisLength, 0});
        view->axisEndZ = slGetScreenPoint2i({0, 0, view->axisLength});
    }
}

void slSetViewRange(SLview* view, double x1, double y1, double z1, double x2, double y2, double z2) {
    if (!view) return;
    view->rangeMax[0] = x1;
    view->rangeMax[1] = y1;
    view->rangeMax[2] = z1;
    view->rangeMin[0] = x2;
    view->rangeMin[1] = y2;
    view->rangeMin[2] = z2;
    slUpdateViewBox(view);
    slApplyViewProjection(view, cutsolid::kApplyAll);
}

void slSetViewAngle(SLview* view, double x, double y, double z) {
    if (!view) return;
    view->angle[0] = x;
    view->angle[1] = y;
    view->angle[2] = z;
}

void slGetViewAngle(SLview* view, double* x, double* y, double* z) {
    if (!view) return;
    if (x) *x = view->angle[0];
    if (y) *y = view->angle[1];
    if (z) *z = view->angle[2];
}

void slSetRotateCenterView(SLview* view, double x, double y, double z) {
    if (!view) return;
    view->rotateCentre[0] = x;
    view->rotateCentre[1] = y;
    view->rotateCentre[2] = z;
}

void slSetViewSize(SLview* view, int width, int height) {
    if (!view || width == 0 || height == 0) return;
    view->width = width;
    view->height = height;
    view->boxLeft = view->homeLeft;
    view->boxRight = view->homeRight;
    view->boxBottom = view->homeBottom;
    view->boxTop = view->homeTop;
    view->boxNear = view->homeNear;
    view->boxFar = view->homeFar;
    slZoomViewBox(view, 1.0);
    if (view->backImageMode != 0 && slCreateViewBackImage(view) != 0) {
        slDestroyViewBackImage(view);
        view->backImageMode = 0;
    }
}

void slSetViewZoom(SLview* view, double factor) {
    if (view) slZoomViewBox(view, factor);
}

void slSetViewScroll(SLview* view, double dx, double dy) {
    if (!view) return;
    const double a = dx * view->boxWidth, b = dy * view->boxHeight;
    view->boxLeft -= a;
    view->boxRight -= a;
    view->boxBottom += b;
    view->boxTop += b;
    slZoomViewBox(view, 1.0);
    view->homeLeft -= a;
    view->homeRight -= a;
    view->homeBottom += b;
    view->homeTop += b;
}
