// Arrows, 2-D marks, the measuring ruler, circle markers and 2-D box outlines.
#include "cutsolid/sloverlay.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <numbers>

namespace {

// Draws overlay shapes in immediate mode and keeps circles as point records that can be drawn
// again. Trigonometry works in radians, and this factor converts the values given in degrees. The
// ruler checks its spacings, then draws four quadrants, each through its own matrix, as a square
// or polar grid. Marks are drawn in window pixels between slInit2DGL and slTerm2DGL. A circle is
// created, built, drawn and destroyed in that order, and drawing it uses the current GL colour.
constexpr double kDegree = std::numbers::pi / 180.0;

// More grid lines than this per quadrant are refused: far finer than any screen shows, and the line
// counts must stay within an int.
constexpr double kMaxRulerLines = 1 << 20;

// A ruler quadrant: points (x, y, 0) through the quadrant's matrix, then shifted to the origin.
struct Quadrant {
    tagSLm4x4s m;
    qxpos origin;

    void Vertex(double x, double y) const {
        const qxpos p = slMultiM4x4({x, y, 0.0}, &m);
        glVertex3d(p.x + origin.x, p.y + origin.y, p.z + origin.z);
    }
    void Line(double x1, double y1, double x2, double y2) const {
        glBegin(GL_LINES);
        Vertex(x1, y1);
        Vertex(x2, y2);
        glEnd();
    }
    void QuarterArc(double r) const {
        glBegin(GL_LINE_STRIP);
        // Takes 91 points with both ends included, so the arcs of neighbouring quadrants meet.
        for (int d = 0; d <= 90; ++d)
            Vertex(r * std::cos(d * kDegree), r * std::sin(d * kDegree));
        glEnd();
    }
    void Radial(double degrees, double from, double to) const {
        const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
        Line(from * c, from * s, to * c, to * s);
    }
};

void DrawRulerSquareGrid(const Quadrant& q, double fine, double major) {
    const double extent = 5 * major;
    glLineWidth(1.0f);
    // The cast drops a partial step, so no line falls beyond the extent: with major 10 and fine 3
    // the last fine line is at 48 of 50.
    for (int i = 0; i <= static_cast<int>(extent / fine); ++i) {
        q.Line(0, i * fine, extent, i * fine);
        q.Line(i * fine, 0, i * fine, extent);
    }
    // The thick major lines come second and cover the fine lines at the same places.
    glLineWidth(3.0f);
    for (int i = 0; i <= 5; ++i) {
        q.Line(0, i * major, extent, i * major);
        q.Line(i * major, 0, i * major, extent);
    }
    glLineWidth(1.0f);
}

void DrawRulerPolarGrid(const Quadrant& q, double fine, double major, double fineAngle, double majorAngle) {
    const double extent = 5 * major;
    glLineWidth(1.0f);
    for (int i = 1; i <= static_cast<int>(extent / fine); ++i)
        if (i * fine >= major) q.QuarterArc(i * fine);
    for (int i = 0; i <= static_cast<int>(90 / fineAngle); ++i)
        q.Radial(i * fineAngle, major, extent);
    glLineWidth(3.0f);
    for (int i = 1; i <= 5; ++i)
        q.QuarterArc(i * major);
    // The radial at 0 degrees starts at the centre and the others at the first major ring, so the
    // four quadrants together draw a cross in the middle.
    for (int i = 0; i <= static_cast<int>(90 / majorAngle); ++i)
        q.Radial(i * majorAngle, i == 0 ? 0.0 : major, extent);
    glLineWidth(1.0f);
}

} // namespace

// angle is in radians and is the way the arrow points, while the half angle is in degrees. The
// back corners lie at the opposite direction plus and minus the half angle, and length is the
// slanted side. Tip (100, 100), angle 0, half angle 20 and length 14 give corners (86, 95) and
// (86, 104).
void slDrawArrowHead2D(tagSLintpos tip, double angle, double halfAngleDeg, double length) {
    const double h = halfAngleDeg * kDegree;
    glBegin(GL_TRIANGLES);
    glVertex2i(tip.x, tip.y);
    for (double side : {h, -h})
        glVertex2i(static_cast<int>(tip.x + length * std::cos(angle + std::numbers::pi + side)),
                   static_cast<int>(tip.y + length * std::sin(angle + std::numbers::pi + side)));
    glEnd();
}

int slDrawArrowGL(qxpos from, qxpos direction, double length, int lineWidth) {
    glPushMatrix();
    glTranslated(from.x, from.y, from.z);
    // The two rotations carry the z axis onto the direction, so the arrow can be drawn along z.
    // Direction (1, 0, 0) gives 0 degrees about x, then 90 about y. The length of direction has no
    // effect, and a zero direction leaves the arrow along z.
    glRotated(std::atan2(-direction.y, direction.z) / kDegree, 1, 0, 0);
    glRotated(std::atan2(direction.x, std::sqrt(direction.z * direction.z + direction.y * direction.y)) /
                  kDegree,
              0, 1, 0);
    glLineWidth(static_cast<float>(lineWidth));
    glBegin(GL_LINES);
    glVertex3d(0, 0, 0);
    glVertex3d(0, 0, length);
    glEnd();
    // Line width 1 also gets a head, a wire cone of 12 lines: length 8 gives radius 1 and a base
    // at z = 6.
    if (lineWidth == 1) {
        const double r = length * 0.125;
        glBegin(GL_LINES);
        for (int i = 0; i < 12; ++i) {
            glVertex3d(0, 0, length);
            glVertex3d(r * std::cos(i * 30 * kDegree), r * std::sin(i * 30 * kDegree), length - 2 * r);
        }
        glEnd();
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 12; ++i)
            glVertex3d(r * std::cos(i * 30 * kDegree), r * std::sin(i * 30 * kDegree), length - 2 * r);
        glEnd();
    }
    glPopMatrix();
    return 0;
}

int slDrawMarkGL(SLview* view, tagSLintpos* point, double angle, int kind, float* rgb) {
    // Tested before slInit2DGL, so an early return leaves no 2-D state to undo. An unknown kind
    // draws nothing but still passes through the restoring calls at the end.
    if (!view || !point || !rgb) return -1;
    slInit2DGL();
    glColor3fv(rgb);
    glRasterPos2i(0, 0);
    glDepthMask(GL_FALSE);
    slRender(0x2000);
    glPushMatrix();
    glLineWidth(1.0f);
    // Window y runs down and GL y runs up: at height 600, y 100 becomes 500.
    const tagSLintpos c{point->x, view->height - point->y};
    // The top four bits are options, not part of the kind: 0x20000003 is kind 3 with its sectors
    // filled.
    switch (kind & 0x0FFFFFFF) {
    case 1:
        slDrawArrowHead2D(c, angle, 20.0, 14.0);
        break;
    case 2: {
        // Two neighbouring corners are enough, since the opposite ones are their negatives. At
        // angle 0 they are (3, 3) and (-3, 3), a square 6 pixels wide.
        const int ax = static_cast<int>(5 * std::cos(angle + 45 * kDegree));
        const int ay = static_cast<int>(5 * std::sin(angle + 45 * kDegree));
        const int bx = static_cast<int>(5 * std::cos(angle + 135 * kDegree));
        const int by = static_cast<int>(5 * std::sin(angle + 135 * kDegree));
        glBegin(GL_POLYGON);
        glVertex2i(c.x + ax, c.y + ay);
        glVertex2i(c.x + bx, c.y + by);
        glVertex2i(c.x - ax, c.y - ay);
        glVertex2i(c.x - bx, c.y - by);
        glEnd();
        break;
    }
    case 3: {
        tagSLintpos ring[36];
        for (int i = 0; i < 36; ++i)
            ring[i] = {static_cast<int32_t>(c.x + 10 * std::cos(i * 10 * kDegree)),
                       static_cast<int32_t>(c.y + 10 * std::sin(i * 10 * kDegree))};
        glBegin(GL_LINE_LOOP);
        for (const tagSLintpos& p : ring)
            glVertex2i(p.x, p.y);
        glEnd();
        if (kind & 0x20000000) {
            // Fills two opposite quarters, ring points 0 to 9 and 18 to 27; the tenth point closes
            // each quarter at 90 degrees.
            for (int first : {0, 18}) {
                glBegin(GL_TRIANGLE_FAN);
                glVertex2i(c.x, c.y);
                for (int i = first; i <= first + 9; ++i)
                    glVertex2i(ring[i].x, ring[i].y);
                glEnd();
            }
        }
        break;
    }
    default:
        break;
    }
    glPopMatrix();
    glDepthMask(GL_TRUE);
    slTerm2DGL();
    return 0;
}

int slDrawRulerGL(qxpos origin, tagSLm4x4s* frame, int* kinds, double fine, double major, double fineAngle,
                  double majorAngle, float* rgb) {
    // The negated comparisons also refuse NaN. Both tests stand before any GL call, so a refusal
    // changes no state.
    if (!frame || !kinds || !rgb || !(fine > 0) || !(major > 0) || !(fineAngle > 0) || !(majorAngle > 0))
        return -1;
    // Must precede the grid functions, which cast these quotients to int. Major 10 with fine
    // 0.00001 would need 5,000,000 lines and is refused.
    if (!(5 * major / fine <= kMaxRulerLines) || !(90 / fineAngle <= kMaxRulerLines) ||
        !(90 / majorAngle <= kMaxRulerLines))
        return -1;
    // The ruler shows over the scene whatever its depth. The test is switched on at the end even
    // if it was off before.
    glDisable(GL_DEPTH_TEST);
    glColor3fv(rgb);
    glPushMatrix();
    glLineWidth(3.0f);
    // A thick stub one major step long beyond the grid marks the y axis of the first quadrant.
    Quadrant(Quadrant{*frame, origin}).Line(0, 5 * major, 0, 6 * major);
    for (int q = 0; q < 4; ++q) {
        Quadrant quadrant{*frame, origin};
        if (q > 0) {
            // The first quadrant uses the frame as it is; the others add -90, -180 and -270
            // degrees about z.
            const double phi = -90.0 * q * kDegree;
            tagSLm4x4s turn{};
            turn.m[0][0] = std::cos(phi), turn.m[0][1] = -std::sin(phi);
            turn.m[1][0] = std::sin(phi), turn.m[1][1] = std::cos(phi);
            turn.m[2][2] = turn.m[3][3] = 1.0;
            quadrant.m = slM4x4Concate(turn, *frame);
        }
        // kinds must hold four entries, one per quadrant: 0 selects the square grid, other values
        // the polar one.
        if (kinds[q] == 0)
            DrawRulerSquareGrid(quadrant, fine, major);
        else
            DrawRulerPolarGrid(quadrant, fine, major, fineAngle, majorAngle);
    }
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    return 0;
}

SLcircle* slCreateCircle() {
    auto* c = static_cast<SLcircle*>(std::calloc(1, sizeof(SLcircle)));
    if (c) c->axisPoint = {0, 0, 1};
    return c;
}

SLcircle* slDestroyCircle(SLcircle* c) {
    std::free(c);
    return nullptr;
}

long slBuildCircle(SLcircle* c, double radius, qxpos* centre, tagSLm4x4s* m, unsigned long colorRef) {
    if (!c || !centre || !m) return -1;
    // Takes 36 points, 10 degrees apart, through the matrix and then shifts them: for radius 2, k
    // = 9 starts as (0, 2, 0).
    for (int k = 0; k < 36; ++k) {
        const qxpos p =
            slMultiM4x4({radius * std::cos(10 * k * kDegree), radius * std::sin(10 * k * kDegree), 0}, m);
        c->points[k] = {p.x + centre->x, p.y + centre->y, p.z + centre->z};
    }
    c->centre = *centre;
    // Unlike the points, this is not shifted by the centre.
    c->axisPoint = slMultiM4x4({0, 0, 1}, m);
    c->colorRef = static_cast<uint32_t>(colorRef);
    c->radius = radius;
    return 0;
}

long slSetColorCircle(SLcircle* c, unsigned long colorRef) {
    if (!c) return -1;
    c->colorRef = static_cast<uint32_t>(colorRef);
    return 0;
}

void slDrawCircle(SLcircle* c) {
    if (!c) return;
    glBegin(GL_LINE_LOOP);
    for (const qxpos& p : c->points)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
}

// Lies in the plane z = 0 around the current origin, so the caller places it with the model-view
// matrix. Zero, negative and NaN radii draw nothing.
void slDrawInstantCircle(double radius) {
    if (!(radius > 0)) return;
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < 36; ++k)
        glVertex3d(radius * std::cos(10 * k * kDegree), radius * std::sin(10 * k * kDegree), 0.0);
    glEnd();
}

int slShow2DMinMaxDbl(const SL2dminmaxDbl* box, int colour) {
    if (!box) return -1;
    slRender(2);
    slSetColor(colour);
    glBegin(GL_LINE_LOOP);
    // The corners go round the box in order; another order would cross the outline.
    glVertex2d(box->xmin, box->ymin);
    glVertex2d(box->xmax, box->ymin);
    glVertex2d(box->xmax, box->ymax);
    glVertex2d(box->xmin, box->ymax);
    glEnd();
    return 0;
}
