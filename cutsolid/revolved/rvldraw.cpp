// Drawing of revolved solids: the profile swept about Z in the solid's angular steps, a part of a
// turn with capped cut faces and a translucent rest, the section clipped and capped by the stencil,
// and the axial outline.
#include <GL/gl.h>

#include <cmath>

#include "cutsolid/slcolor.h"
#include "cutsolid/slgltess.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slview.h"

namespace {

constexpr long kSelection = 0x10000000;
constexpr long kElementColours = 0x8;
constexpr long kKeepColour = 0x100;
constexpr float kBandAlpha = 0.52f;

void Vertex(const qxpos& p, const qxpos& n) {
    glNormal3d(n.x, n.y, n.z);
    glVertex3d(p.x, p.y, p.z);
}

// The colour-map entry with its alpha forced for this one call.
void SetBandColour(int colour) {
    float rgba[4] = {};
    slGetColor(colour, rgba);
    slSetAlpha(colour, kBandAlpha);
    slSetColor(colour);
    slSetAlpha(colour, rgba[3]);
}

// One band: each element with its copy one step further, as two triangles.
void DrawBand(long flags, const tagRvls* rvl, const tagRvlForms* turned, int& colour) {
    const bool selecting = (flags & kSelection) != 0;
    for (const tagRvlForms *e = rvl->forms, *t = turned; e && t; e = e->next, t = t->next) {
        if (e->start.x <= 0 && e->end.x <= 0) continue;
        if (selecting) glLoadName(static_cast<GLuint>(e->id));
        const int c = (flags & kElementColours) ? e->color : rvl->color;
        if (!selecting && c != colour) {
            SetBandColour(c);
            colour = c;
        }
        glBegin(GL_TRIANGLES);
        Vertex(e->start, e->startNormal);
        Vertex(t->start, t->startNormal);
        Vertex(e->end, e->endNormal);
        Vertex(t->start, t->startNormal);
        Vertex(t->end, t->endNormal);
        Vertex(e->end, e->endNormal);
        glEnd();
    }
}

// The bands from `from` to `to` degrees (round past 360 when `to` is below `from`). A whole-degree
// step counts in whole degrees; any other step (a turn of more than 360 steps, or of a count that
// leaves fractions of a degree) counts by the step itself, so that the sweep ends at `to` and never
// runs on with a step whose whole part is 0.
long BandCount(float step, double from, double to) {
    const double end = to < from ? to + 360.0 : to;
    if (step >= 1.0f && step == std::trunc(step)) {
        const long first = static_cast<long>(from), whole = static_cast<long>(step), last = static_cast<long>(end);
        return last > first ? (last - first) / whole : 0;
    }
    // The float step is off by a few units in its last place: a hundredth of a band absorbs that.
    const double bands = std::floor((end - from) / step + 0.01);
    return bands > 0 ? static_cast<long>(bands) : 0;
}

// Bands from `from` to `to` degrees, turning the model matrix instead of the geometry.
void Sweep(long flags, const tagRvls* rvl, const tagRvlForms* turned, float step, double from, double to,
           int& colour) {
    glPushMatrix();
    glRotated(from, 0, 0, 1);
    const long bands = BandCount(step, from, to);
    for (long k = 0; k < bands; ++k) {
        DrawBand(flags, rvl, turned, colour);
        glRotated(step, 0, 0, 1);
    }
    glPopMatrix();
}

// The profile polygon turned by `angle` (the start points, repeats left out) as one flat face.
int CapFace(GLUtesselator* tess, const tagRvls* rvl, double angle, double ny) {
    const double a = angle * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    glNormal3d(-s * ny, c * ny, 0);
    if (slBeginPolygonGLTess(tess) != 0) return -6;
    const qxpos* last = nullptr;
    for (const tagRvlForms* e = rvl->forms; e; e = e->next) {
        if (last && std::fabs(e->start.x - last->x) <= 1e-10 && std::fabs(e->start.y - last->y) <= 1e-10 &&
            std::fabs(e->start.z - last->z) <= 1e-10)
            continue;
        slPushVertexGLTess(tess, qxpos{e->start.x * c, e->start.x * s, e->start.z});
        last = &e->start;
    }
    return slEndPolygonGLTess(tess) == 0 ? 0 : -6;
}

} // namespace

long slShowRvl(long flags, tagRvls* rvl, long partial, double endAngle, double startAngle, long ghost) {
    if (!rvl || !rvl->forms || rvl->stepCount < 1) return -1;
    const float step = 360.0f / static_cast<float>(rvl->stepCount);
    const double from = partial ? startAngle : 0.0, to = partial ? endAngle : 360.0;
    tagRvlForms* turned = slRotateRvlForm(rvl->forms, step);
    if (!turned) return -6;
    const bool selecting = (flags & kSelection) != 0;
    if (selecting) slNumberingRvlForm(rvl);
    slRender(flags);
    int colour = -1;
    Sweep(flags, rvl, turned, step, from, to, colour);
    long result = 0;
    if (partial && !selecting) {
        const GLfloat grey[4] = {0.7f, 0.7f, 0.7f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, grey);
        GLUtesselator* tess = slCreateGLTess();
        if (!tess) {
            result = -6;
        } else {
            if (CapFace(tess, rvl, startAngle, -1.0) != 0 || CapFace(tess, rvl, endAngle, 1.0) != 0) result = -6;
            slDestroyGLTess(tess);
        }
        if (ghost) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
            glDepthMask(GL_FALSE);
            colour = -1;
            Sweep(flags, rvl, turned, step, endAngle, startAngle + 360.0, colour);
            glDepthMask(GL_TRUE);
            glBlendFunc(GL_ONE, GL_ZERO);
            glDisable(GL_BLEND);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
    slFreeRvlForm(turned);
    return result;
}

long slShowRvlSection(long flags, tagRvls* rvl) {
    if (!rvl) return 0;
    const tagRvlSection* section = rvl->section;
    if (!section) return slShowRvl(flags, rvl, 0, 0, 0, 0);
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    const GLdouble plane[4] = {section->plane[0], section->plane[1], section->plane[2], section->plane[3]};
    glClipPlane(GL_CLIP_PLANE0, plane);
    glEnable(GL_CLIP_PLANE0);
    // Every surface drawn over a pixel inverts its stencil: an odd count marks the inside of the cut.
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    const long result = slShowRvl(flags, rvl, 0, 0, 0, 0);
    glDisable(GL_CLIP_PLANE0);
    if (flags != kSelection) {
        glShadeModel(GL_FLAT);
        glStencilFunc(GL_EQUAL, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        slSetColor(section->color);
        glBegin(GL_POLYGON);
        glNormal3d(-section->plane[0], -section->plane[1], -section->plane[2]);
        for (const qxpos& c : section->corners)
            glVertex3d(c.x, c.y, c.z);
        glEnd();
    }
    glDisable(GL_STENCIL_TEST);
    return result;
}

long slShowRvlContour(long flags, tagRvls* rvl) {
    if (!rvl) return -1;
    const bool selecting = (flags & kSelection) != 0;
    if (selecting) slNumberingRvlForm(rvl);
    slRender(flags);
    for (const tagRvlForms* e = rvl->forms; e; e = e->next) {
        if (e->start.x == 0 && e->end.x == 0) continue;
        if (!(flags & kKeepColour)) slSetColor(e->color);
        // Names below the caller's: the element, then 0 for it and 1 for its mirror image.
        if (selecting) {
            glPushName(static_cast<GLuint>(e->id));
            glPushName(0);
        }
        glBegin(GL_LINES);
        glVertex3d(e->start.x, e->start.y, e->start.z);
        glVertex3d(e->end.x, e->end.y, e->end.z);
        glEnd();
        if (selecting) glLoadName(1);
        glBegin(GL_LINES);
        glVertex3d(-e->start.x, e->start.y, e->start.z);
        glVertex3d(-e->end.x, e->end.y, e->end.z);
        glEnd();
        if (selecting) {
            glPopName();
            glPopName();
        }
    }
    return 0;
}

long slShowRvlForm(tagRvlForms* first) {
    if (!first) return -1;
    slSetColor(0);
    slRender(2);
    glBegin(GL_LINE_STRIP);
    glNormal3d(0, -1, 0);
    glVertex3d(first->start.x, first->start.y, first->start.z);
    for (const tagRvlForms* e = first; e; e = e->next)
        glVertex3d(e->end.x, e->end.y, e->end.z);
    glEnd();
    return 0;
}
