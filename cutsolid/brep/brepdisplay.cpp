// B-rep display: points, shaded triangles or edges drawn into the current GL context, with GL names for
// picking.
#include "cutsolid/slbrep.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "cutsolid/brep/brepinternal.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"

using namespace cutsolid::brep;

namespace {

// Draws a solid's tables in immediate-mode GL as points, shaded triangles or lines, and also
// measures, moves, picks and sections the solid. slShowBrep chooses the drawing mode from flag
// bits and hands over to Triangles or ShowWire, and ShowWire lets an EdgeSet decide which edges
// reach Lines. While selecting, the name loaded for a triangle or line is its table index, the
// kind of facet index slGetBrepPickResult takes. slShowBrepSection draws through slShowBrep while
// a clip plane and the stencil are active. GL state is shared by all of these, so the order of the
// enable, draw and restore steps matters.
constexpr long kPoints = 0x100;
constexpr long kShaded = 0x1;
constexpr long kSelect = 0x10000000;
constexpr long kOwnColour = 0x8;
constexpr long kFlat = 0x10;
// One bit with two meanings: blending when kShaded is set, outline edges when it is not. So 0x41
// gives blended facets and 0x40 an outline.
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

// Colour is sent only when it differs from the last one, starting from b->color, so with
// kOwnColour the caller must already have set b->color.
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
        // Each facet has its own glBegin/glEnd pair because glLoadName is not allowed between
        // them.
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
        // Turns GL's upward window y downward. This flips the sign of every area alike, so
        // comparing two facets is unaffected: (0,0), (10,0), (0,10) gives -100 instead of 100.
        y[i] = vp[3] - y[i];
    }
    return (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
}

// The edges to draw: all in use, or with the outline flag the characteristic and then the silhouette ones.
// They are chosen as they are drawn rather than gathered first, so that drawing needs no memory.
class EdgeSet {
public:
    // The matrices and viewport are captured here, so the view must be set before construction,
    // and the set is valid for that view only.
    EdgeSet(const tagBreps* b, long flags) : b_(b), outline_((flags & kBlendOrOutline) != 0) {
        if (!outline_) return;
        double angle = 30.0;
        slGetCharAngleBrep(&angle);
        // Kept as a cosine so that ForEach needs no acos: 30 degrees gives 0.866, and a dot
        // product of unit normals below that means a sharper bend.
        limit_ = std::cos(angle * M_PI / 180);
        glGetDoublev(GL_MODELVIEW_MATRIX, model_);
        glGetDoublev(GL_PROJECTION_MATRIX, proj_);
        glGetIntegerv(GL_VIEWPORT, vp_);
    }

    // In outline mode an edge that is both sharp and on the silhouette is passed to fn twice, so
    // fn must tolerate repeats.
    template <class Fn> void ForEach(Fn&& fn) const {
        if (!outline_) {
            for (int32_t e = 0; e < b_->wcnt; ++e)
                if (InUse(b_->wtbl[e].mark)) fn(e);
            return;
        }
        for (int32_t e = 0; e < b_->wcnt; ++e) {
            const tagBrepWels& w = b_->wtbl[e];
            if (!InUse(w.mark)) continue;
            const qxpos n0 = brGETnormal_of_facet(b_, &b_->ftbl[w.facet[0]], 1);
            const qxpos n1 = brGETnormal_of_facet(b_, &b_->ftbl[w.facet[1]], 1);
            if (Dot(n0, n1) < limit_) fn(e);
        }
        for (int32_t e = 0; e < b_->wcnt; ++e) {
            const tagBrepWels& w = b_->wtbl[e];
            if (!InUse(w.mark)) continue;
            const double a0 = WindowArea(b_, w.facet[0], model_, proj_, vp_);
            const double a1 = WindowArea(b_, w.facet[1], model_, proj_, vp_);
            // Areas of opposite sign mean one facet faces the viewer and the other faces away: 50
            // and -20 multiply to -1000 and the edge is drawn, 50 and 20 give 1000 and it is not.
            // Facets seen almost edge-on have no reliable sign, so their edges are drawn too.
            if (a0 * a1 <= 0.001 || std::fabs(a0) < 0.01 || std::fabs(a1) < 0.01) fn(e);
        }
    }

private:
    const tagBreps* b_;
    bool outline_;
    double limit_ = 1.0;
    GLdouble model_[16] = {}, proj_[16] = {};
    GLint vp_[4] = {};
};

void Lines(const tagBreps* b, const EdgeSet& edges, bool names) {
    edges.ForEach([&](int32_t e) {
        if (names) glLoadName(static_cast<GLuint>(e));
        glBegin(GL_LINES);
        Vertex(b->vtbl[b->wtbl[e].vrtx[0]].pos);
        Vertex(b->vtbl[b->wtbl[e].vrtx[1]].pos);
        glEnd();
    });
}

void ShowWire(const tagBreps* b, long flags, bool names) {
    slSetColor(b->color);
    const EdgeSet edges(b, flags);
    if ((flags & (kHidden | kHiddenDashed)) != 0) {
        // Depth of the faces first, so that the lines behind them fail the depth test.
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the faces slightly back in depth; otherwise the edges lying on them would fail
        // the depth test in patches.
        glPolygonOffset(3, 1);
        glEnable(GL_DEPTH_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // With colour writes off, this pass leaves only depth behind.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        Triangles(b, 0, false);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        if ((flags & kHiddenDashed) != 0) {
            // All edges are first drawn dimmed and dotted without a depth test; the solid pass at
            // the end then covers the visible ones, so the dots remain only where an edge is
            // hidden.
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
    // Depth testing is off on return, whatever it was on entry.
    glDisable(GL_DEPTH_TEST);
}

} // namespace

// Points take precedence over shading, and shading over wire: 0x101 draws points. When selecting,
// slRender is skipped in each mode.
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
    // The flat shade model is not put back afterwards, so a caller that needs smooth shading sets
    // it itself, as slShowBrepSection does.
    if ((flags & kFlat) != 0) glShadeModel(GL_FLAT);
    if ((flags & kBlendOrOutline) != 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
        // Without depth writes a near facet drawn early cannot hide the ones behind it, which must
        // still blend in.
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

// Works through the shared min/max accumulator and leaves its margin at 0.01. Vertices count
// whether in use or not.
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

// The vector is checked before any vertex moves, so a refused one leaves the solid unchanged.
long slTransBrep(tagBreps* b, qxpos v) {
    if (!b) return -1;
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return -1;
    for (int32_t i = 0; i < b->vcnt; ++i) {
        qxpos& p = b->vtbl[i].pos;
        p = {p.x + v.x, p.y + v.y, p.z + v.z};
    }
    return brSetMinMax(b);
}

// Returns 1 for a hit and 0 otherwise. The ray is met with the facet's plane only, not tested
// against its sides, so the caller must already know that the facet was picked.
long slGetBrepPickResult(const tagBreps* brep, long facet, tagSLintpos window, qxpos* point, qxpos* normal) {
    if (!brep || facet < 0 || facet >= brep->fcnt) return 0;
    const tagBrepFacets& f = brep->ftbl[facet];
    const qxpos& a = brep->vtbl[f.vrtx[0]].pos;
    const qxpos& b = brep->vtbl[f.vrtx[1]].pos;
    const qxpos& c = brep->vtbl[f.vrtx[2]].pos;
    SLg3plane plane{};
    if (slG3BuildPlane3Vrtx(&plane, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z) != 0) return 0;
    const qxpos n{plane.a, plane.b, plane.c};
    const qxpos nearPoint{static_cast<double>(window.x), static_cast<double>(window.y), 0.0};
    const qxpos farPoint{static_cast<double>(window.x), static_cast<double>(window.y), 1.0};
    const qxpos e = slGetWorldPoint3f(&nearPoint);
    const qxpos dir = Sub(slGetWorldPoint3f(&farPoint), e);
    const double lengths = std::sqrt(Dot(n, n) * Dot(dir, dir));
    // Only a ray that meets the facet from its front side picks it.
    if (!(lengths > 0) || Dot(n, dir) / lengths > -0.05) return 0;
    const double w = Dot(n, dir);
    if (std::fabs(w) <= 1e-10) return 0;
    // Solves n . (e + u * dir) + d = 0. With n = (0,0,1), d = -5, e.z = 20 and dir.z = -10, u is
    // 1.5 and the point has z = 5.
    const double u = -(Dot(n, e) + plane.d) / w;
    if (point) *point = {e.x + u * dir.x, e.y + u * dir.y, e.z + u * dir.z};
    if (normal) {
        const qxpos v = nrm8tofpos3(f.vnrm[0]);
        const double lv = std::sqrt(Dot(n, n) * Dot(v, v));
        // The plane normal follows the corner order; it is turned round when the first corner's
        // stored normal clearly opposes it.
        const bool against = lv > 0 && Dot(n, v) / lv <= -0.05;
        *normal = against ? qxpos{-n.x, -n.y, -n.z} : n;
    }
    return 1;
}

long slShowBrepSection(const tagBreps* brep, long capColor, qxpos point, qxpos normal) {
    if (!brep) return -1;
    const double ln = std::sqrt(Dot(normal, normal));
    const qxpos n = ln > 0 ? qxpos{normal.x / ln, normal.y / ln, normal.z / ln} : qxpos{0, 0, 1};
    // Keeps n . (x - p) <= 0.
    const GLdouble equation[4] = {-n.x, -n.y, -n.z, Dot(n, point)};
    // GL transforms the equation by the modelview matrix current at this call, so the view must
    // already be in place.
    glClipPlane(GL_CLIP_PLANE0, equation);
    double h = 0;
    qxpos lo, hi;
    if (slMinMaxBrep(&lo, &hi, brep) == 0 && brep->vcnt > 0) {
        for (int i = 0; i < 8; ++i) {
            const qxpos corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
            const qxpos d = Sub(corner, point);
            // Ends as the distance from the point to the farthest box corner, so no part of the
            // section lies farther away. It stays 0 for a solid without vertices.
            h = std::fmax(h, std::sqrt(Dot(d, d)));
        }
    }
    qxpos u, v;
    const double r = std::sqrt(n.x * n.x + n.y * n.y);
    // u and v span the cutting plane with u x v = n. For a normal along z the general formula
    // would divide by almost zero, so fixed axes are used.
    if (r < 1e-6) {
        const double a = (n.z > 0 ? 90.0 : -90.0) * M_PI / 180.0;
        u = {0, 1, 0};
        v = {-std::sin(a), 0, std::cos(a)};
    } else {
        u = {-n.y / r, n.x / r, 0};
        v = {-n.z * n.x / r, -n.z * n.y / r, r};
    }
    // Inside faces seen through the cut leave an odd count in the stencil.
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_CLIP_PLANE0);
    glStencilFunc(GL_ALWAYS, 1, 1);
    // Inverts on all three outcomes, so a fragment counts even when depth hides it. A ray through
    // an entry and an exit face flips twice, back to 0; one whose entry face is cut away flips
    // once and leaves bit 0 set.
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    glShadeModel(GL_SMOOTH);
    const long rc = slShowBrep(1, brep);
    // The cap lies exactly in the clip plane and could be clipped by rounding, so the plane is
    // switched off first.
    glDisable(GL_CLIP_PLANE0);
    if (rc == 0 && capColor >= 0) {
        slRender(1);
        slSetColor(static_cast<int>(capColor));
        glShadeModel(GL_FLAT);
        glStencilFunc(GL_EQUAL, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glBegin(GL_POLYGON);
        glNormal3d(n.x, n.y, n.z);
        // The corners sit 2h out along u and v, so the square's sides are about 1.41h from the
        // point and enclose the whole section: for h = 10, corners at 20 and sides at 14.1.
        const double s = 2 * h;
        Vertex({point.x + s * u.x, point.y + s * u.y, point.z + s * u.z});
        Vertex({point.x + s * v.x, point.y + s * v.y, point.z + s * v.z});
        Vertex({point.x - s * u.x, point.y - s * u.y, point.z - s * u.z});
        Vertex({point.x - s * v.x, point.y - s * v.y, point.z - s * v.z});
        glEnd();
    }
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
    return rc;
}
