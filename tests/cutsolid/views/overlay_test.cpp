/*
 * Draws the overlay items, from axis gizmo to ruler, and checks them in two ways. Where position
 * matters, the tests read the frame back and count lit pixels in small rectangles; where the
 * number of primitives matters, they draw in GL feedback mode and count tokens. Both need a
 * current context, so these tests run between slBeginDraw and slEndDraw, which their fixture
 * supplies. The view shows 2.4 world units per pixel with the world origin at pixel (50, 50), and
 * the expected pixels follow from that.
 */
#include "cutsolid/slgeometry.h"
#include "cutsolid/sloverlay.h"
#include "platform/GlFont.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/views/glfixture.h"

namespace {

TEST(GlAxisSetters, CreationValuesMasksAndLimits) {
    SLglaxis* axis = slCreateGLAxis();
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->size, 150);
    EXPECT_EQ(axis->flags, 0x777u);
    EXPECT_STREQ(axis->label[2], L"Z");
    EXPECT_EQ(axis->matrix.m[1][1], 1.0);
    struct SizeCase {
        int given, stored;
    };
    for (const SizeCase c : {SizeCase{10, 50}, {50, 50}, {51, 51}, {-5, 50}, {300, 300}}) {
        slSetSizeGLAxis(axis, c.given);
        EXPECT_EQ(axis->size, c.stored) << c.given;
    }
    // Each setter replaces its own hex digit of the flags and leaves the other two: 0x777 becomes
    // 0x775, then 0x725, then 0x125.
    slSetDrawGLAxis(axis, 0x5);
    EXPECT_EQ(axis->flags, 0x775u);
    slSetDrawArrowGLAxis(axis, 0x20);
    EXPECT_EQ(axis->flags, 0x725u);
    slSetDrawCharGLAxis(axis, 0x100);
    EXPECT_EQ(axis->flags, 0x125u);
    slSetColorGLAxis(axis, 300, 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(axis->axisColour[0][0], 44); // truncated to a byte
    EXPECT_EQ(axis->labelColour[2][2], 8);
    // The long label keeps its first six characters, and a null leaves that axis's label as it
    // was.
    slSetAxisCharGLAxis(axis, L"Longer label", nullptr, L"W");
    EXPECT_STREQ(axis->label[0], L"Longer");
    EXPECT_STREQ(axis->label[1], L"Y");
    EXPECT_STREQ(axis->label[2], L"W");
    tagSLm4x4s turn;
    slM4x4pRotZ(&turn, 1.0);
    slSetMatrixGLAxis(axis, &turn);
    EXPECT_EQ(axis->matrix.m[0][1], turn.m[0][1]);
    slSetMatrixGLAxis(axis, nullptr);
    EXPECT_EQ(axis->matrix.m[0][1], 0.0);
    axis->position = {1, 2, 3};
    slInitGLAxis(axis);
    EXPECT_EQ(axis->size, 150);
    EXPECT_EQ(axis->flags, 0x777u);
    EXPECT_STREQ(axis->label[0], L"X");
    EXPECT_EQ(axis->position.z, 3.0); // kept
    EXPECT_EQ(slSetSizeGLAxis(nullptr, 1), -1);
    EXPECT_EQ(slInitGLAxis(nullptr), -1);
    EXPECT_EQ(slDestroyGLAxis(axis), nullptr);
}

struct OverlayTest : OffscreenView {
    void SetUp() override {
        OffscreenView::SetUp();
        ASSERT_EQ(slBeginDraw(view, 1), 1);
    }
    // The draw is ended before the base fixture destroys the view and surface it runs on.
    void TearDown() override {
        slEndDraw(view, 0);
        OffscreenView::TearDown();
    }
    // Counts the pixels with a non-zero channel in a rectangle that includes both corners, rows
    // counted from the top. The channel sum is compared with 0 before it is added, so a pixel
    // counts once whatever its brightness.
    int Ink(const std::vector<std::uint8_t>& rgb, int x0, int y0, int x1, int y1) const {
        int ink = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                ink += At(rgb, 100, x, y)[0] + At(rgb, 100, x, y)[1] + At(rgb, 100, x, y)[2] > 0;
        return ink;
    }
};

TEST_F(OverlayTest, GizmoPointsFollowSizeAndScale) {
    SLglaxis* axis = slCreateGLAxis();
    slSetSizeGLAxis(axis, 100); // (50 - 16) pixels per axis
    tagSLm4x4s turn;
    slM4x4pRotZ(&turn, -M_PI / 2); // rows: X -> +y direction
    slSetMatrixGLAxis(axis, &turn);
    // 24 / 2.4 = 10 pixels puts the origin at (60, 50). With 34 pixels per axis, X ends at y = 50
    // + 34 = 84 and Y at x = 60 - 34 = 26.
    slSetPosWorldGLAxis(axis, view, {24, 0, 0}); // 10 pixels right of the centre
    EXPECT_EQ(axis->screenOrigin.x, 60);
    EXPECT_EQ(axis->screenOrigin.y, 50);
    EXPECT_EQ(axis->screenEnd[0].x, 60);
    EXPECT_EQ(axis->screenEnd[0].y, 84); // GL coordinates: up
    EXPECT_EQ(axis->screenEnd[1].x, 26);
    EXPECT_EQ(axis->screenEnd[2].x, 60); // Z seen end-on: on the origin
    EXPECT_EQ(axis->screenEnd[2].y, 50);

    slInit2DGL();
    slShowGLAxis(axis, view);
    slTerm2DGL();
    auto rgb = Frame();
    // Frame rows run down while the gizmo's points run up, so y from 55 to 80 is looked up in rows
    // 20 to 45.
    EXPECT_GT(Ink(rgb, 59, 100 - 80, 61, 100 - 55), 20); // X axis line going up
    EXPECT_GT(Ink(rgb, 30, 49, 55, 51), 20);             // Y axis line going left
    EXPECT_EQ(Ink(rgb, 65, 0, 99, 99), 0);               // nothing right of the origin

    // A gizmo whose ends all fall on the origin draws nothing, labels included.
    ASSERT_TRUE(platform::GlBuildBitmapFontLists(kSLglyphListBase));
    view->glyphsReady = 1;
    glClear(GL_COLOR_BUFFER_BIT);
    // An all-zero matrix gives the axes no length, which puts their ends on the origin.
    tagSLm4x4s flat{};
    slSetMatrixGLAxis(axis, &flat);
    slSetPosWorldGLAxis(axis, view, {0, 0, 0});
    slInit2DGL();
    slShowGLAxis(axis, view);
    slTerm2DGL();
    rgb = Frame();
    EXPECT_EQ(Ink(rgb, 0, 0, 99, 99), 0);
    slDestroyGLAxis(axis);
}

TEST_F(OverlayTest, MarksAndTheirSectors) {
    float red[3] = {1, 0, 0};
    tagSLintpos point{50, 50};
    GLdouble before[16], after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, before);
    EXPECT_EQ(slDrawMarkGL(view, &point, 0.0, 4, red), 0);
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    EXPECT_EQ(before[0], after[0]); // entered and left 2-D mode
    auto rgb = Frame();
    EXPECT_EQ(Ink(rgb, 0, 0, 99, 99), 0);

    EXPECT_EQ(slDrawMarkGL(view, &point, 0.0, 3 | 0x20000000, red), 0);
    rgb = Frame();
    EXPECT_GT(Ink(rgb, 52, 44, 56, 48), 20); // 0-90 degrees: right and up (rows above the centre)
    EXPECT_GT(Ink(rgb, 44, 52, 48, 56), 20); // 180-270 degrees: left and down
    EXPECT_EQ(Ink(rgb, 44, 44, 48, 48), 0);  // 90-180 degrees: only the ring
    EXPECT_GT(Ink(rgb, 38, 49, 42, 51), 0);  // the ring itself at radius 10

    glClear(GL_COLOR_BUFFER_BIT);
    // Mark points count y down from the top: y = 80 is found in frame rows 78 to 82, unlike the
    // gizmo's points, which count up.
    tagSLintpos corner{20, 80};
    EXPECT_EQ(slDrawMarkGL(view, &corner, 0.0, 2, red), 0);
    rgb = Frame();
    EXPECT_GT(Ink(rgb, 18, 78, 22, 82), 10);
    EXPECT_EQ(Ink(rgb, 40, 0, 99, 99), 0);
    EXPECT_EQ(slDrawMarkGL(view, nullptr, 0.0, 2, red), -1);
    EXPECT_EQ(slDrawMarkGL(view, &point, 0.0, 2, nullptr), -1);
}

TEST_F(OverlayTest, ArrowPointsAlongItsDirection) {
    glColor3f(1, 1, 1);
    // 96 / 2.4 = 40 pixels, so the shaft spans x = 50 to 90. The direction's own length of 3 plays
    // no part.
    slDrawArrowGL({0, 0, 0}, {3, 0, 0}, 96, 2); // 40 pixels to the right, no head
    auto rgb = Frame();
    EXPECT_GT(Ink(rgb, 55, 49, 85, 51), 25);
    EXPECT_EQ(Ink(rgb, 0, 0, 45, 99), 0);
    glClear(GL_COLOR_BUFFER_BIT);
    slDrawArrowGL({0, 0, 0}, {0, -2, 0}, 96, 1); // down, with a head
    rgb = Frame();
    EXPECT_GT(Ink(rgb, 49, 55, 51, 85), 25);
    EXPECT_GT(Ink(rgb, 42, 80, 47, 86), 0); // the head's ring is wider than the shaft
    EXPECT_EQ(Ink(rgb, 0, 0, 99, 45), 0);
}

// Lines and polygons GL received, from feedback mode.
struct Feedback {
    int lines = 0;
    int polygons = 0;
};

// Runs the draw in feedback mode, where primitives come back as tokens and the frame is left
// untouched. Clipped primitives are not reported, so the expected counts hold for shapes inside
// the view. The buffer has to be set before the mode is entered.
template <typename Draw> Feedback Capture(Draw draw) {
    std::vector<GLfloat> buffer(1 << 18);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of values written, or a negative number if the
    // buffer was too small, which would leave both counts at 0. The polar ruler's 16601 lines of 5
    // values take 83005 of the 262144 places.
    const int used = glRenderMode(GL_RENDER);
    Feedback f;
    for (int i = 0; i < used;) {
        const GLfloat token = buffer[i];
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            ++f.lines;
            i += 5;
        } else if (token == GL_POLYGON_TOKEN) {
            ++f.polygons;
            // A polygon is its token, a corner count and that many x, y pairs, so a triangle takes
            // 2 + 2 * 3 = 8 values.
            i += 2 + 2 * static_cast<int>(buffer[i + 1]);
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += 3;
        } else {
            i += 2; // pass-through
        }
    }
    return f;
}

TEST_F(OverlayTest, RulerDrawsItsGridLines) {
    tagSLm4x4s frame;
    slM4x4pReset(&frame);
    float white[3] = {1, 1, 1};
    int square[4] = {0, 0, 0, 0};
    // Per quadrant 51 fine and 6 major lines each way; plus the marker line.
    const Feedback f = Capture([&] { slDrawRulerGL({0, 0, 0}, &frame, square, 1, 10, 15, 45, white); });
    // Steps of 1 and of 10 from 0 to 50, both ends included, give 51 and 6 lines, so 1 + 4 * (102
    // + 12) = 457.
    EXPECT_EQ(f.lines, 1 + 4 * (2 * 51 + 2 * 6));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // Polar: arcs of radius 10 .. 50 every 1 (41 arcs of 90 segments), radials every 15 degrees (7), five
    // major arcs and radials every 45 degrees (3).
    int polar[4] = {1, 1, 1, 1};
    const Feedback p = Capture([&] { slDrawRulerGL({0, 0, 0}, &frame, polar, 1, 10, 15, 45, white); });
    EXPECT_EQ(p.lines, 1 + 4 * (41 * 90 + 7 + 5 * 90 + 3));
    EXPECT_EQ(slDrawRulerGL({0, 0, 0}, nullptr, square, 1, 10, 15, 45, white), -1);
    EXPECT_EQ(slDrawRulerGL({0, 0, 0}, &frame, square, 0, 10, 15, 45, white), -1);
    // Steps so fine (or a major step so large) that the line count passes any sane figure draw nothing.
    struct Steps {
        double fine, major, fineAngle, majorAngle;
    };
    for (const Steps s : {Steps{1e-9, 10, 15, 45}, Steps{1, 1e300, 15, 45}, Steps{1, HUGE_VAL, 15, 45},
                          Steps{1, 10, 1e-12, 45}, Steps{1, 10, 15, 1e-12}}) {
        // Both kinds are refused for each set of steps, so a bad angle step fails the square ruler
        // too, although its line count has no angle in it.
        for (int* kinds : {square, polar}) {
            const Feedback none = Capture([&] {
                EXPECT_EQ(slDrawRulerGL({0, 0, 0}, &frame, kinds, s.fine, s.major, s.fineAngle, s.majorAngle,
                                        white),
                          -1);
            });
            EXPECT_EQ(none.lines, 0) << s.fine << " " << s.major << " " << s.fineAngle << " " << s.majorAngle;
        }
    }
}

TEST_F(OverlayTest, CirclesAndBoxOutlines) {
    SLcircle* circle = slCreateCircle();
    EXPECT_EQ(circle->axisPoint.z, 1.0);
    tagSLm4x4s m;
    slM4x4pTransn(&m, 0, 0, 5);
    qxpos centre{10, 20, 0};
    ASSERT_EQ(slBuildCircle(circle, 4, &centre, &m, 0x123456), 0);
    // The 36 points lie 10 degrees apart: point 0 is the centre plus the radius in x, point 9 a
    // quarter turn on, plus the radius in y.
    EXPECT_NEAR(circle->points[0].x, 14.0, 1e-12);
    EXPECT_NEAR(circle->points[9].y, 24.0, 1e-12);
    EXPECT_NEAR(circle->points[9].z, 5.0, 1e-12); // the build matrix's translation is taken too
    EXPECT_DOUBLE_EQ(circle->axisPoint.z, 6.0);
    EXPECT_EQ(circle->colorRef, 0x123456u);
    EXPECT_EQ(slBuildCircle(circle, 4, nullptr, &m, 0), -1);
    EXPECT_EQ(slSetColorCircle(circle, 7), 0);
    EXPECT_EQ(circle->colorRef, 7u);
    EXPECT_EQ(Capture([&] { slDrawCircle(circle); }).lines, 36);
    EXPECT_EQ(Capture([&] { slDrawInstantCircle(0.0); }).lines, 0);
    EXPECT_EQ(Capture([&] { slDrawInstantCircle(30.0); }).lines, 36);
    EXPECT_EQ(slDestroyCircle(circle), nullptr);

    const SL2dminmaxDbl box{-50, 50, -20, 20};
    EXPECT_EQ(Capture([&] { slShow2DMinMaxDbl(&box, 1); }).lines, 4);
    EXPECT_EQ(slShow2DMinMaxDbl(nullptr, 1), -1);
}

TEST_F(OverlayTest, AxisTriadAndCornerTripod) {
    EXPECT_EQ(slDrawAxisGL(view), 0); // showAxis off: nothing
    EXPECT_EQ(Ink(Frame(), 0, 0, 99, 99), 0);
    view->showAxis = 1;
    view->axisColour[0] = 1.0f;
    slEndDraw(view, 0);
    ASSERT_EQ(slBeginDraw(view, 1), 1); // refreshes the triad's points
    EXPECT_EQ(slDrawAxisGL(view), 0);
    auto rgb = Frame();
    EXPECT_GT(Ink(rgb, 60, 49, 90, 51), 20); // X to the right
    EXPECT_GT(Ink(rgb, 49, 10, 51, 40), 20); // Y up

    glClear(GL_COLOR_BUFFER_BIT);
    GLdouble before[16], after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, before);
    slShowCustomGLAxis(view);
    EXPECT_NE(view->customAxisList, 0u);
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(after[i], before[i]);
    rgb = Frame();
    EXPECT_GT(Ink(rgb, 0, 0, 99, 99), 50);
    // The handle is saved because the destroy call clears the field; glIsList then shows that the
    // list itself is gone, and needs the context still current.
    const GLuint list = view->customAxisList;
    slDestroyCustomGLAxis(view);
    EXPECT_EQ(view->customAxisList, 0u);
    EXPECT_FALSE(glIsList(list));
}

} // namespace
