// The axis gizmo at a world point, the view's axis triad and the turning tripod in the corner.
#include "cutsolid/sloverlay.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/views/viewstate.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <initializer_list>
#include <numbers>

namespace {

// Draws three separate axis displays. For the SLglaxis gizmo, slSetPosWorldGLAxis projects the
// origin and axis ends to window pixels and slShowGLAxis draws from those stored pixels, so a new
// size or matrix shows only after the position is set again. The gizmo's flags hold lines in bits
// 0 to 2, arrowheads in bits 4 to 6 and labels in bits 8 to 10. The view's triad is drawn from
// screen ends already held in the view, while the corner tripod is a display list built on first
// use and turned by the view's angles.
constexpr double kDegree = std::numbers::pi / 180.0;

void SetLabel(wchar_t* slot, const wchar_t* text) {
    // The slot must hold seven characters. wcsncpy adds no terminator when the text fills all six
    // places, so the next line does.
    std::wcsncpy(slot, text, 6);
    slot[6] = L'\0';
}

// The bits are merged without shifting, so they must already sit within the mask: 0x20 with mask
// 0x70 leaves only the Y arrowhead.
void SetBits(SLglaxis* axis, uint32_t mask, long bits) {
    axis->flags = (axis->flags & ~mask) | static_cast<uint32_t>(bits);
}

// Axis k of the gizmo: line, optional arrowhead pointing away from the origin, optional label.
void DrawGLAxisLine(SLglaxis* axis, SLview* view, int k) {
    const tagSLintpos o = axis->screenOrigin, e = axis->screenEnd[k];
    // An axis seen end on shrinks to a point and has no direction for an arrowhead.
    if (e.x == o.x && e.y == o.y) return;
    glBegin(GL_LINES);
    glVertex2i(o.x, o.y);
    glVertex2i(e.x, e.y);
    glEnd();
    if (axis->flags & (0x10u << k)) {
        // Adding pi turns the direction back toward the origin, and the two barbs open 15 degrees
        // to either side. For an axis from (0, 0) to (100, 0) they end at (86, 3) and (86, -3).
        const double alpha =
            std::atan2(static_cast<double>(o.y - e.y), static_cast<double>(e.x - o.x)) + std::numbers::pi;
        glBegin(GL_TRIANGLES);
        glVertex2i(e.x, e.y);
        for (double h : {15.0 * kDegree, -15.0 * kDegree})
            glVertex2i(static_cast<int>(e.x + 14 * std::cos(alpha + h)),
                       static_cast<int>(e.y - 14 * std::sin(alpha + h)));
        glEnd();
    }
    if (axis->flags & (0x100u << k)) {
        glPushMatrix();
        glColor3ubv(axis->labelColour[k]);
        // The label starts one pixel beyond the end, on the side away from the origin.
        const float x = static_cast<float>(e.x < o.x ? e.x - 1 : e.x + 1);
        const float y = static_cast<float>(o.y < e.y ? e.y + 1 : e.y - 1);
        slDrawGlyphString(view, x, y, axis->label[k], std::wcslen(axis->label[k]));
        glPopMatrix();
    }
}

void ApplyViewRotations(const SLview* view) {
    const auto ax = static_cast<float>(view->angle[0]), ay = static_cast<float>(view->angle[1]),
               az = static_cast<float>(view->angle[2]);
    // GL applies the last rotation to the vertices first, so swapping these calls gives a
    // different view.
    if (view->rotationOrder == '2') {
        glRotatef(ay, 0, 1, 0);
        glRotatef(az, 0, 0, 1);
        glRotatef(ax, 1, 0, 0);
    } else {
        glRotatef(ax, 1, 0, 0);
        if (ay != 0.0f) glRotatef(ay, 0, 1, 0);
        glRotatef(az, 0, 0, 1);
    }
}

} // namespace

long slInitGLAxis(SLglaxis* axis) {
    if (!axis) return -1;
    axis->size = 150;
    // Turns on all three lines, arrowheads and labels.
    axis->flags = 0x777;
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            axis->axisColour[k][c] = axis->labelColour[k][c] = 255;
    SetLabel(axis->label[0], L"X");
    SetLabel(axis->label[1], L"Y");
    SetLabel(axis->label[2], L"Z");
    slM4x4pReset(&axis->matrix);
    return 0;
}

// Returns null if memory runs out. The caller owns the result and releases it with
// slDestroyGLAxis.
SLglaxis* slCreateGLAxis() {
    auto* axis = static_cast<SLglaxis*>(std::calloc(1, sizeof(SLglaxis)));
    if (axis) slInitGLAxis(axis);
    return axis;
}

// Returns null so that the caller can clear its pointer in the same statement. Null is accepted.
SLglaxis* slDestroyGLAxis(SLglaxis* axis) {
    std::free(axis);
    return nullptr;
}

int slSetColorGLAxis(SLglaxis* axis, int r1, int g1, int b1, int r2, int g2, int b2, int r3, int g3, int b3) {
    if (!axis) return -1;
    const int values[3][3] = {{r1, g1, b1}, {r2, g2, b2}, {r3, g3, b3}};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            axis->axisColour[k][c] = axis->labelColour[k][c] = static_cast<uint8_t>(values[k][c]);
    return 0;
}

int slSetDrawGLAxis(SLglaxis* axis, long bits) {
    if (!axis) return -1;
    SetBits(axis, 0x7, bits);
    return 0;
}

int slSetDrawArrowGLAxis(SLglaxis* axis, long bits) {
    if (!axis) return -1;
    SetBits(axis, 0x70, bits);
    return 0;
}

int slSetDrawCharGLAxis(SLglaxis* axis, int bits) {
    if (!axis) return -1;
    SetBits(axis, 0x700, bits);
    return 0;
}

int slSetSizeGLAxis(SLglaxis* axis, int size) {
    if (!axis) return -1;
    // The minimum keeps the axis length in slSetPosWorldGLAxis positive: 50 * 0.5 - 16 leaves 9
    // pixels.
    axis->size = size <= 50 ? 50 : size;
    return 0;
}

int slSetAxisCharGLAxis(SLglaxis* axis, const wchar_t* x, const wchar_t* y, const wchar_t* z) {
    if (!axis) return -1;
    const wchar_t* texts[3] = {x, y, z};
    for (int k = 0; k < 3; ++k)
        if (texts[k]) SetLabel(axis->label[k], texts[k]);
    return 0;
}

long slSetMatrixGLAxis(SLglaxis* axis, tagSLm4x4s* m) {
    if (!axis) return -1;
    if (m)
        axis->matrix = *m;
    else
        slM4x4pReset(&axis->matrix);
    return 0;
}

void slSetPosWorldGLAxis(SLglaxis* axis, SLview* view, qxpos position) {
    if (!axis || !view) return;
    axis->position = position;
    // Dividing pixels by the view scale keeps the gizmo the same size at any zoom: size 150 gives
    // axes of 59 pixels. pixelsPerUnitX must not be zero.
    const double length = (axis->size * 0.5 - 16) / view->pixelsPerUnitX;
    auto toGl = [&](qxpos p) {
        tagSLintpos w = slGetScreenPoint2i(p);
        // Turns y from counting down from the top into GL's count from the bottom.
        w.y = view->height - w.y;
        return w;
    };
    axis->screenOrigin = toGl(position);
    for (int k = 0; k < 3; ++k) {
        // Row k of the matrix is the direction of axis k.
        const double* d = axis->matrix.m[k];
        axis->screenEnd[k] =
            toGl({position.x + length * d[0], position.y + length * d[1], position.z + length * d[2]});
    }
}

void slShowGLAxis(SLglaxis* axis, SLview* view) {
    if (!axis || !view) return;
    for (int k = 0; k < 3; ++k) {
        if (!(axis->flags & (1u << k))) continue;
        // Set again for each axis, because drawing a label leaves the label colour current.
        glColor3ubv(axis->axisColour[k]);
        DrawGLAxisLine(axis, view, k);
    }
}

int slDrawAxisGL(SLview* view) {
    if (!view || !view->showAxis) return 0;
    slInit2DGL();
    glRasterPos2i(0, 0);
    // The triad must not leave depth values that would hide later drawing. Writing is switched on
    // again at the end whatever the earlier state.
    glDepthMask(GL_FALSE);
    glPushMatrix();
    glLineWidth(1.0f);
    glColor3fv(view->axisColour);
    const tagSLintpos o{view->axisOrigin.x, view->height - view->axisOrigin.y};
    for (const tagSLintpos& end : {view->axisEndX, view->axisEndY, view->axisEndZ}) {
        const tagSLintpos e{end.x, view->height - end.y};
        if (e.x == o.x && e.y == o.y) continue;
        glBegin(GL_LINES);
        glVertex2i(o.x, o.y);
        glVertex2i(e.x, e.y);
        glEnd();
        slDrawArrowHead2D(e, std::atan2(double(e.y - o.y), double(e.x - o.x)), 20.0, 14.0);
    }
    glPopMatrix();
    glDepthMask(GL_TRUE);
    slTerm2DGL();
    return 0;
}

void slBuildCustomGLAxisList(SLview* view) {
    if (!view) return;
    const GLuint list = glGenLists(1);
    if (list == 0) return;
    // The old list number is overwritten, so this must be called with none held, as
    // slShowCustomGLAxis does.
    view->customAxisList = list;
    glNewList(list, GL_COMPILE);
    slRender(0x2000);
    glPushMatrix();
    glPushAttrib(GL_ENABLE_BIT);
    const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glBegin(GL_LINES);
    for (int k = 0; k < 3; ++k) {
        glColor3fv(colours[k]);
        glVertex3d(0, 0, 0);
        glVertex3d(k == 0, k == 1, k == 2);
    }
    glEnd();
    if (GLUquadric* cone = gluNewQuadric()) {
        gluQuadricDrawStyle(cone, GLU_FILL);
        // gluCylinder builds along +Z. A turn of 90 about Y points it to +X, -90 about X points it
        // to +Y, and Z needs no turn.
        const double turns[3][4] = {{90, 0, 1, 0}, {-90, 1, 0, 0}, {0, 0, 0, 1}};
        for (int k = 0; k < 3; ++k) {
            glColor3fv(colours[k]);
            glPushMatrix();
            glRotated(turns[k][0], turns[k][1], turns[k][2], turns[k][3]);
            // The cone runs from 0.8 to 1.1, covering the end of the unit line and stopping short
            // of the label at 1.2.
            glTranslated(0, 0, 0.8);
            gluCylinder(cone, 0.1, 0.0, 0.3, 8, 1);
            glPopMatrix();
        }
        gluDeleteQuadric(cone);
    }
    glPopAttrib();
    if (view->glyphsReady) {
        const wchar_t* names[3] = {L"X", L"Y", L"Z"};
        for (int k = 0; k < 3; ++k) {
            glColor3fv(colours[k]);
            glRasterPos3d(k == 0 ? 1.2 : 0, k == 1 ? 1.2 : 0, k == 2 ? 1.2 : 0);
            glCallList(kSLglyphListBase + static_cast<GLuint>(names[k][0]));
        }
    }
    glPopMatrix();
    glEndList();
}

void slDestroyCustomGLAxis(SLview* view) {
    if (!view || view->customAxisList == 0) return;
    glDeleteLists(view->customAxisList, 1);
    // Zero makes the next slShowCustomGLAxis build the list again.
    view->customAxisList = 0;
}

void slShowCustomGLAxis(SLview* view) {
    if (!view) return;
    GLdouble projection[16], modelView[16];
    GLint viewport[4];
    // Projection, model view and viewport are saved here and loaded back at the end, so the tripod
    // does not disturb the scene.
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLineWidth(2.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Half a width of 1.4 leaves room for the labels at 1.2. The depth range 0 to 2.8 has its
    // middle at 1.4, which is why the tripod is moved back by that much.
    glOrtho(-1.4, 1.4, -1.4, 1.4, 0.0, 2.8);
    glViewport(0, 0, 100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (view->customAxisList == 0) slBuildCustomGLAxisList(view);
    glTranslated(0, 0, -1.4);
    ApplyViewRotations(view);
    if (view->customAxisList != 0) glCallList(view->customAxisList);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glLoadMatrixd(modelView);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glLineWidth(1.0f);
}
