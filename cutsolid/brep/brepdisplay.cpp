// B-rep display: points, shaded triangles or edges drawn into the current GL context, with GL names for
// picking.
#include "cutsolid/slbrep.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <vector>

#include "cutsolid/brep/brepinternal.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"

using namespace cutsolid::brep;

namespace {

constexpr long kPoints = 0x100;
constexpr long kShaded = 0x1;
constexpr long kSelect = 0x10000000;
constexpr long kOwnColour = 0x8;
constexpr long kFlat = 0x10;
constexpr long kBlendOrOutline = 0x40;
constexpr long kHidden = 0x20;
constexpr long kHiddenDashed = 0x80;
constexpr float kFacetAlpha = 0.52f;

bool InUse(uint16_t mark) {
    return (mark & 1) != 0;
}

void Vertex(const qxpos& p) {
    glVertex3d(p.x, p.y, p.z);
}

void ColourWithAlpha(int index) {
    slSetAlpha(index, kFacetAlpha);
    slSetColor(index);
}

void Triangles(const tagBreps* b, long flags, bool names) {
    int current = b->color;
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const tagBrepFacets& f = b->ftbl[k];
        if (!InUse(f.mark)) continue;
        if (names) glLoadName(static_cast<GLuint>(k));
        if ((flags & kOwnColour) != 0 && brFacetColor(f) != current) {
            current = brFacetColor(f);
            ColourWithAlpha(current);
        }
        glBegin(GL_TRIANGLES);
        if ((flags & kFlat) != 0) {
            const qxpos n = brGETnormal_of_facet(b, &f, 1);
            glNormal3d(n.x, n.y, n.z);
        }
        for (int i = 0; i < 3; ++i) {
            if ((flags & kFlat) == 0)
                glNormal3d(f.vnrm[i].x / 127.0, f.vnrm[i].y / 127.0, f.vnrm[i].z / 127.0);
            Vertex(b->vtbl[f.vrtx[i]].pos);
        }
        glEnd();
    }
}

// Twice the signed window area of a facet.
double WindowArea(const tagBreps* b, int32_t facet, const GLdouble* model, const GLdouble* proj,
                  const GLint* vp) {
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        const qxpos& p = b->vtbl[b->ftbl[facet].vrtx[i]].pos;
        double z;
        gluProject(p.x, p.y, p.z, model, proj, vp, &x[i], &y[i], &z);
        y[i] = vp[3] - y[i];
    }
    return (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
}

// The edges to draw: all in use, or with the outline flag the characteristic and then the silhouette ones.
std::vector<int32_t> EdgeSet(const tagBreps* b, long flags) {
    std::vector<int32_t> out;
    if ((flags & kBlendOrOutline) == 0) {
        for (int32_t e = 0; e < b->wcnt; ++e)
            if (InUse(b->wtbl[e].mark)) out.push_back(e);
        return out;
    }
    double angle = 30.0;
    slGetCharAngleBrep(&angle);
    const double limit = std::cos(angle * M_PI / 180);
    for (int32_t e = 0; e < b->wcnt; ++e) {
        const tagBrepWels& w = b->wtbl[e];
        if (!InUse(w.mark)) continue;
        const qxpos n0 = brGETnormal_of_facet(b, &b->ftbl[w.facet[0]], 1);
        const qxpos n1 = brGETnormal_of_facet(b, &b->ftbl[w.facet[1]], 1);
        if (Dot(n0, n1) < limit) out.push_back(e);
    }
    GLdouble model[16], proj[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, vp);
    for (int32_t e = 0; e < b->wcnt; ++e) {
        const tagBrepWels& w = b->wtbl[e];
        if (!InUse(w.mark)) continue;
        const double a0 = WindowArea(b, w.facet[0], model, proj, vp);
        const double a1 = WindowArea(b, w.facet[1], model, proj, vp);
        if (a0 * a1 <= 0.001 || std::fabs(a0) < 0.01 || std::fabs(a1) < 0.01) out.push_back(e);
    }
    return out;
}

void Lines(const tagBreps* b, const std::vector<int32_t>& edges, bool names) {
    for (int32_t e : edges) {
        if (names) glLoadName(static_cast<GLuint>(e));
        glBegin(GL_LINES);
        Vertex(b->vtbl[b->wtbl[e].vrtx[0]].pos);
        Vertex(b->vtbl[b->wtbl[e].vrtx[1]].pos);
        glEnd();
    }
}

void ShowWire(const tagBreps* b, long flags, bool names) {
    slSetColor(b->color);
    const std::vector<int32_t> edges = EdgeSet(b, flags);
    if ((flags & (kHidden | kHiddenDashed)) != 0) {
        // Depth of the faces first, so that the lines behind them fail the depth test.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(3, 1);
        glEnable(GL_DEPTH_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        Triangles(b, 0, false);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        if ((flags & kHiddenDashed) != 0) {
            glDisable(GL_DEPTH_TEST);
            GLfloat colour[4];
            glGetFloatv(GL_CURRENT_COLOR, colour);
            glColor4f(colour[0] * 0.7f, colour[1] * 0.7f, colour[2] * 0.7f, colour[3]);
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(1, 0xAAAA);
            Lines(b, edges, names);
            glDisable(GL_LINE_STIPPLE);
            glEnable(GL_DEPTH_TEST);
            glColor4fv(colour);
        }
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    Lines(b, edges, names);
    glDisable(GL_DEPTH_TEST);
}

} // namespace

long slShowBrep(long flags, const tagBreps* b) {
    if (!b) return -1;
    const bool names = (flags & kSelect) != 0;
    if ((flags & kPoints) != 0) {
        if (!names) slRender(2);
        slSetColor(b->color);
        GLfloat size = 1;
        glGetFloatv(GL_POINT_SIZE, &size);
        glPointSize(3);
        glBegin(GL_POINTS);
        for (int32_t i = 0; i < b->vcnt; ++i)
            if (InUse(b->vtbl[i].mark)) Vertex(b->vtbl[i].pos);
        glEnd();
        glPointSize(size);
        return 0;
    }
    if ((flags & kShaded) == 0) {
        if (!names) slRender(2);
        ShowWire(b, flags, names);
        return 0;
    }
    if (!names) slRender(1);
    ColourWithAlpha(b->color);
    if ((flags & kFlat) != 0) glShadeModel(GL_FLAT);
    if ((flags & kBlendOrOutline) != 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
        glDepthMask(GL_FALSE);
    }
    Triangles(b, flags, names);
    if ((flags & kBlendOrOutline) != 0) {
        glDepthMask(GL_TRUE);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_BLEND);
    }
    return 0;
}

long slMinMaxBrep(qxpos* min, qxpos* max, const tagBreps* b) {
    if (!min || !max || !b) return -1;
    slSetMarginMinMaxD(0.0);
    slInitMinMaxD();
    for (int32_t i = 0; i < b->vcnt; ++i)
        slCompPoint3DMinMaxD(b->vtbl[i].pos);
    tagMinMax3 box{};
    slGet3DMinMaxD(&box);
    slSetMarginMinMaxD(0.01);
    *min = {box.xmin, box.ymin, box.zmin};
    *max = {box.xmax, box.ymax, box.zmax};
    return 0;
}

long slTransBrep(tagBreps* b, qxpos v) {
    if (!b) return -1;
    for (int32_t i = 0; i < b->vcnt; ++i) {
        qxpos& p = b->vtbl[i].pos;
        p = {p.x + v.x, p.y + v.y, p.z + v.z};
    }
    return brSetMinMax(b);
}
