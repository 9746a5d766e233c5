// The B-rep form of a turning stock drawn cut open: two clip planes through a vertical axis remove the
// wedge from the start angle to the end angle, and the cut faces are filled through the stencil buffer.
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "cutsolid/slbrep.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "toolform/qxlturnshow.h"

namespace {

constexpr double kDeg = M_PI / 180.0;
constexpr int kPoints = 0x100;
constexpr int kLines = 0x002;
constexpr int kOwnColours = 0x8;

struct Plane {
    double eq[4];
    qxpos cap[4];
};

// The plane through the centre with normal n, and the cap on the ray at `angle` over the solid's height,
// reaching twice the solid's x extent from the centre.
Plane MakePlane(qxpos n, double angle, qxpos c, qxpos min, qxpos max) {
    SLg3plane p{};
    slG3BuildPlane1Nrm1Vrtx(&p, n.x, n.y, n.z, c.x, c.y, c.z);
    Plane out{{p.a, p.b, p.c, p.d}, {}};
    const double outer = 2 * (max.x - c.x);
    const qxpos far{c.x + outer * std::cos(angle * kDeg), c.y + outer * std::sin(angle * kDeg), 0};
    out.cap[0] = {c.x, c.y, min.z};
    out.cap[1] = {c.x, c.y, max.z};
    out.cap[2] = {far.x, far.y, max.z};
    out.cap[3] = {far.x, far.y, min.z};
    return out;
}

void DrawCap(const Plane& p) {
    glBegin(GL_POLYGON);
    glNormal3d(-p.eq[0], -p.eq[1], -p.eq[2]);
    for (const qxpos& v : p.cap)
        glVertex3d(v.x, v.y, v.z);
    glEnd();
}

void StencilInvert() {
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
}

void StencilInside() {
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// A removed wedge of half a turn or more: the caps that face the viewer are filled where the solid's
// back faces show through the open side.
void WideWedge(int mode, const tagBreps* b, Plane planes[2]) {
    const qxpos o = slGetScreenPoint3f({0, 0, 0});
    bool visible[2];
    for (int k = 0; k < 2; ++k) {
        const qxpos q = slGetScreenPoint3f({-planes[k].eq[0], -planes[k].eq[1], -planes[k].eq[2]});
        visible[k] = !(q.z > o.z);
    }
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    for (int k = 0; k < 2; ++k)
        if (visible[k]) glEnable(GL_CLIP_PLANE0 + k);
    StencilInvert();
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    slShowBrep(mode, b);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    StencilInside();
    slSetColor(0);
    for (int k = 0; k < 2; ++k)
        if (visible[k]) DrawCap(planes[k]);
    glDisable(GL_STENCIL_TEST);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CLIP_PLANE0);
    glEnable(GL_CLIP_PLANE1);
    slShowBrep(mode, b);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
}

// A narrower wedge: each plane in turn keeps its half of the solid, and its cap is filled where the
// stencil count of that half is odd.
void NarrowWedge(int mode, const tagBreps* b, Plane planes[2], int showRemoved) {
    for (int k = 0; k < 2; ++k) {
        glEnable(GL_STENCIL_TEST);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_CLIP_PLANE0 + k);
        StencilInvert();
        glShadeModel(GL_SMOOTH);
        slShowBrep(mode, b);
        glDisable(GL_CLIP_PLANE0 + k);
        glShadeModel(GL_FLAT);
        StencilInside();
        slSetColor(0);
        DrawCap(planes[k]);
    }
    glDisable(GL_STENCIL_TEST);
    if (showRemoved == 0) return;
    for (int k = 0; k < 2; ++k) {
        const double eq[4] = {-planes[k].eq[0], -planes[k].eq[1], -planes[k].eq[2], -planes[k].eq[3]};
        glClipPlane(GL_CLIP_PLANE0 + k, eq);
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CLIP_PLANE0);
    glEnable(GL_CLIP_PLANE1);
    slShowBrep(mode & ~kOwnColours, b);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void DrawBrepCutOpen(int mode, const tagBreps* b, double start, double end, int showRemoved,
                     const qxpos* centre) {
    // Angles a whole turn or more from the first turn open the same wedge as their first-turn values.
    for (double* a : {&start, &end}) {
        *a = std::fmod(*a, 360.0);
        if (*a < 0) *a += 360;
    }
    // An angle that is not a number opens nothing.
    if (!std::isfinite(start - end) || static_cast<long>(start - end) % 360 == 0) {
        slShowBrep(mode, b);
        return;
    }
    const qxpos c = centre != nullptr ? *centre : qxpos{0, 0, 0};
    qxpos min{}, max{};
    slMinMaxBrep(&min, &max, b);
    Plane planes[2] = {
        MakePlane({std::sin(start * kDeg), -std::cos(start * kDeg), 0}, start, c, min, max),
        MakePlane({-std::sin(end * kDeg), std::cos(end * kDeg), 0}, end, c, min, max),
    };
    for (int k = 0; k < 2; ++k)
        glClipPlane(GL_CLIP_PLANE0 + k, planes[k].eq);
    const long width = static_cast<long>(start > end ? end + 360 : end) - static_cast<long>(start);
    if (width >= 180) {
        WideWedge(mode, b, planes);
        if (showRemoved != 0) {
            // The removed part, translucent under the planes turned round: the half on each side of the
            // start ray beyond the end ray.
            for (int k = 0; k < 2; ++k) {
                const double eq[4] = {-planes[k].eq[0], -planes[k].eq[1], -planes[k].eq[2], -planes[k].eq[3]};
                glClipPlane(GL_CLIP_PLANE0 + k, eq);
            }
            glEnable(GL_POLYGON_OFFSET_FILL);
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
            for (int k = 0; k < 2; ++k) {
                glEnable(GL_CLIP_PLANE0 + k);
                slShowBrep(mode & ~kOwnColours, b);
                glDisable(GL_CLIP_PLANE0 + k);
            }
            glDepthMask(GL_TRUE);
            glBlendFunc(GL_ONE, GL_ZERO);
            glDisable(GL_BLEND);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        return;
    }
    NarrowWedge(mode, b, planes, showRemoved);
}

} // namespace

int qxlShowBrepRvl(int mode, const tagBreps* brep, int cutOpen, double start, double end, int showRemoved,
                   const qxpos* centre) {
    if (brep == nullptr) return 0;
    if ((mode & (kPoints | kLines)) != 0 || cutOpen == 0)
        slShowBrep(mode, brep);
    else
        DrawBrepCutOpen(mode, brep, start, end, showRemoved, centre);
    return 0;
}
