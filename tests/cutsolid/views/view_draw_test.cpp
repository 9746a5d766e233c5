/*
 * Draws into a 100 x 100 offscreen view and checks the pixels, pick names, converted points and GL
 * state that come back. A frame runs from slBeginDraw or slBeginPick, which make the view's
 * context current, through the drawing calls to slEndDraw, which releases it; pixels and GL state
 * must therefore be read before slEndDraw. With the default camera one pixel covers 2.4 units and
 * the centre is pixel (50, 50), which is where most expected positions come from. Sampled frames
 * count rows from the top, whereas GL window coordinates count from the bottom.
 */
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "platform/GlFont.h"
#include "platform/GlSurface.h"
#include "platform/PngWriter.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "cutsolid/views/glfixture.h"

namespace {

namespace fs = std::filesystem;

// A square parallel to the screen in the default view, wound counter-clockwise as seen from +z,
// the side the camera is on.
void Square(double half, double z = 0.0) {
    glBegin(GL_QUADS);
    glVertex3d(-half, -half, z);
    glVertex3d(half, -half, z);
    glVertex3d(half, half, z);
    glVertex3d(-half, half, z);
    glEnd();
}

// The corners of every face run counter-clockwise seen from outside, so the cube keeps its outer
// faces if back faces are culled.
void Cube(double half) {
    const double h = half;
    const double faces[6][4][3] = {
        {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}},
        {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}},
        {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}},
        {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}},
        {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}},
        {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}},
    };
    glBegin(GL_QUADS);
    for (const auto& face : faces)
        for (const auto& v : face)
            glVertex3dv(v);
    glEnd();
}

TEST_F(OffscreenView, BoxDrawsAtTheCentreAndLeavesTheCornersAndWritesPng) {
    slSetBackgroundColor(view, 0, 0, 64);
    EXPECT_FLOAT_EQ(view->clearColour[2], 64.0f / 255.0f);
    slSetViewPlane(view, 3); // isometric
    ASSERT_EQ(slBeginDraw(view, 1), 1);
    EXPECT_EQ(view->glCurrent, 1);
    glColor3f(1.0f, 1.0f, 0.0f);
    Cube(40.0);
    // The frame has to be read here, since slEndDraw leaves no context current to read from.
    const auto rgb = Frame();
    ASSERT_EQ(rgb.size(), 100u * 100u * 3u);
    EXPECT_TRUE(IsColour(At(rgb, 100, 50, 50), 255, 255, 0));
    for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 99}, {99, 99}})
        EXPECT_TRUE(IsColour(At(rgb, 100, x, y), 0, 0, 64)) << x << "," << y;

    // The process id in the name keeps test runs going on at the same time from sharing, and then
    // deleting, one folder.
    const fs::path folder = fs::temp_directory_path() / ("view_frame_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path png = folder / "box.png";
    EXPECT_TRUE(platform::WritePngRgb(png, 100, 100, rgb.data()));
    EXPECT_GT(fs::file_size(png), 60u);
    fs::remove_all(folder);

    slEndDraw(view, 1);
    EXPECT_EQ(view->glCurrent, 0);
    EXPECT_EQ(platform::GlGetCurrentContext(), nullptr);
}

TEST_F(OffscreenView, PickFindsTheNamedPolygonAndNothingInEmptySpace) {
    // Runs one whole pick: the names are loaded between slBeginPick and slEndPick, and slEndDraw
    // then releases the context so that the next pick can start afresh.
    auto pick = [&](int x, int y) {
        EXPECT_EQ(slBeginPick(view, x, y), 0);
        glLoadName(7);
        Square(50.0, 10.0); // window pixels about 29 .. 71
        glLoadName(9);
        Square(20.0, 0.0); // behind the first (the camera looks down -z)
        const int name = slEndPick(view);
        slEndDraw(view, 0);
        return name;
    };
    // Both squares cover the centre; the one at z = 10 is nearer to the camera, so 7 wins although
    // 9 is drawn later.
    EXPECT_EQ(pick(50, 50), 7);
    EXPECT_EQ(view->pickPoint[0], 50);
    EXPECT_EQ(view->pickPoint[1], 50);
    // The small square spans 20 / 2.4, about 8 pixels, either side of the centre (42 to 58), so x
    // = 35 meets the large one alone. The stored y is 100 - 40 = 60.
    EXPECT_EQ(pick(35, 40), 7);
    EXPECT_EQ(view->pickPoint[1], 60); // GL window coordinates: y up
    EXPECT_EQ(pick(3, 3), 0);
    EXPECT_EQ(pick(97, 50), 0);
}

TEST_F(OffscreenView, PointConversionsFollowTheCamera) {
    ASSERT_EQ(slBeginDraw(view, 1), 1);
    // 100 pixels span 240 units: 60 units are 25 pixels from the centre.
    const tagSLintpos origin = slGetScreenPoint2i({0, 0, 0});
    EXPECT_EQ(origin.x, 50);
    EXPECT_EQ(origin.y, 50);
    const tagSLintpos upDown = slGetScreenPoint2i({60, 60, 0});
    EXPECT_EQ(upDown.x, 75);
    EXPECT_EQ(upDown.y, 25); // y down
    const tagSLintpos upGl = slGetGLScreenPoint2i({60, 60, 0});
    EXPECT_EQ(upGl.y, 75);
    // Window position and depth together must lead back to the same world point, so the z of the
    // window point has to be kept along with x and y.
    const qxpos s = slGetScreenPoint3f({-30, 12, 5});
    const qxpos back = slGetWorldPoint3f(&s);
    EXPECT_NEAR(back.x, -30, 1e-6);
    EXPECT_NEAR(back.y, 12, 1e-6);
    EXPECT_NEAR(back.z, 5, 1e-6);
    const qxpos g = slGetGLScreenPoint3f({-30, 12, 5});
    EXPECT_NEAR(g.y, 100 - s.y, 1e-9);
    // The depth read back under a drawn square gives its world point.
    glEnable(GL_DEPTH_TEST); // depth is only written with the test on
    glColor3f(1, 1, 1);
    Square(50.0, 20.0);
    // Pixel (60, 40) is 10 pixels right of and 10 above the centre, so x and y are near 10 * 2.4 =
    // 24, give or take one pixel. The z comes from the depth buffer, which is why the square is
    // drawn first.
    const qxpos hit = slGetWorldPointFromScreenPoint(60, 40);
    EXPECT_NEAR(hit.z, 20.0, 0.01);
    EXPECT_NEAR(hit.x, 10.0 * 2.4, 2.4);
    EXPECT_NEAR(hit.y, 10.0 * 2.4, 2.4);
    slEndDraw(view, 0);
}

// With no context current there is no camera to convert through: every conversion answers the
// origin instead of one made of whatever the last call left behind (GL reads nothing then).
TEST_F(OffscreenView, PointConversionsWithoutAContextAnswerTheOrigin) {
    ASSERT_EQ(slBeginDraw(view, 1), 1);
    const qxpos p{-30, 12, 5};
    // Shows that this point gives a nonzero x while the context is current (50 - 30 / 2.4 = 37.5),
    // so the zeros below come from the missing context and not from the point.
    const tagSLintpos drawn = slGetScreenPoint2i(p);
    ASSERT_NE(drawn.x, 0);
    slEndDraw(view, 0);
    ASSERT_EQ(platform::GlGetCurrentContext(), nullptr);
    const qxpos window{40, 60, 0.5};
    // The conversions run while this array is being filled, so it has to stand after slEndDraw.
    const struct {
        const char* name;
        qxpos got;
    } cases[] = {
        {"screen 3f", slGetScreenPoint3f(p)},
        {"GL screen 3f", slGetGLScreenPoint3f(p)},
        {"world from window", slGetWorldPoint3f(&window)},
        {"world under pixel", slGetWorldPointFromScreenPoint(40, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got.x, 0.0);
        EXPECT_EQ(c.got.y, 0.0);
        EXPECT_EQ(c.got.z, 0.0);
    }
    for (const tagSLintpos at : {slGetScreenPoint2i(p), slGetGLScreenPoint2i(p)}) {
        EXPECT_EQ(at.x, 0);
        EXPECT_EQ(at.y, 0);
    }
}

// A point whose window position lies beyond the integer range (far away, or seen through a huge zoom)
// keeps its side of the window instead of wrapping to the other one.
TEST_F(OffscreenView, FarPointsStayOnTheirSideOfTheWindow) {
    ASSERT_EQ(slBeginDraw(view, 0), 1);
    struct Case {
        qxpos p;
        bool right, above; // beyond the right edge / beyond the top edge
    };
    // At 2.4 units per pixel, 1e12 units are about 4.2e11 pixels, far above the 2^31 limit of a
    // 32-bit integer. A coordinate of 0 is left unchecked on its axis.
    const Case cases[] = {
        {{1e12, 0, 0}, true, false},
        {{-1e12, 0, 0}, false, false},
        {{0, 1e12, 0}, false, true},
        {{1e12, -1e12, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        const tagSLintpos gl = slGetGLScreenPoint2i(c.p);
        const tagSLintpos down = slGetScreenPoint2i(c.p);
        if (c.right) {
            EXPECT_GT(gl.x, 100);
            EXPECT_GT(down.x, 100);
        } else if (c.p.x < 0) {
            EXPECT_LT(gl.x, 0);
            EXPECT_LT(down.x, 0);
        }
        if (c.above) {
            EXPECT_GT(gl.y, 100);
            EXPECT_LT(down.y, 0); // y runs down
        } else if (c.p.y < 0) {
            EXPECT_LT(gl.y, 0);
            EXPECT_GT(down.y, 100);
        }
    }
    slEndDraw(view, 0);
}

TEST_F(OffscreenView, AxisPointsAreRefreshedWhenShown) {
    // Set before slBeginDraw, because that call computes the axis points for the camera of this
    // frame.
    view->showAxis = 1;
    ASSERT_EQ(slBeginDraw(view, 0), 1);
    EXPECT_EQ(view->axisOrigin.x, 50);
    EXPECT_EQ(view->axisOrigin.y, 50);
    EXPECT_EQ(view->axisEndX.x, 100); // 50 pixels of axis: axisLength 120 units at 100/240
    // The y axis ends 50 pixels above the centre, and rows count downwards, so 50 - 50 = 0.
    EXPECT_EQ(view->axisEndY.y, 0);
    EXPECT_EQ(view->axisEndZ.x, 50); // seen end-on
    slEndDraw(view, 0);
}

TEST_F(OffscreenView, TwoDimensionalModeRestoresTheCameraState) {
    ASSERT_EQ(slBeginDraw(view, 1), 1);
    GLdouble before[16], after[16], inside[16];
    glGetDoublev(GL_PROJECTION_MATRIX, before);
    ASSERT_EQ(slInit2DGL(), 0);
    glGetDoublev(GL_PROJECTION_MATRIX, inside);
    // Element 0 is the x scale of the projection: 2 / 100 when 100 pixels span the window, against
    // 2 / 240 for the camera.
    EXPECT_NEAR(inside[0], 2.0 / 100.0, 1e-7); // pixel coordinates
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // Changed on purpose inside 2D mode, to show that slTerm2DGL brings back the viewport as well
    // as the matrices.
    glViewport(0, 0, 10, 10);
    slTerm2DGL();
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(after[i], before[i]) << i;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 100);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

    // With a viewport of zero width there is no pixel scale to set up. slInit2DGL then fails
    // before changing the projection, so no slTerm2DGL follows.
    glViewport(0, 0, 0, 100);
    EXPECT_EQ(slInit2DGL(), -1);
    GLdouble unchanged[16];
    glGetDoublev(GL_PROJECTION_MATRIX, unchanged);
    EXPECT_DOUBLE_EQ(unchanged[0], before[0]);
    slEndDraw(view, 0);
}

TEST_F(OffscreenView, RenderModesSetTheFixedFunctionState) {
    ASSERT_EQ(slBeginDraw(view, 0), 1);
    slRender(1);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    GLint mode[2];
    slRender(2);
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    slRender(0x2000);
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
    // The depth test is off at this point; an unknown mode that fell back to mode 1 would switch
    // it on.
    slRender(0x4); // unknown: nothing changes
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // Entry i of the array switches light i, here light 0 off and light 1 on. GL_LIGHTING must be
    // on as well, or an enabled light has no effect.
    wchar_t lights[2] = {0, 1};
    slRenderLightMode(1, lights);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    slEndDraw(view, 0);
}

TEST_F(OffscreenView, GlInformationQueries) {
    ASSERT_EQ(slBeginDraw(view, 0), 1);
    ASSERT_NE(slGetOpenGLVersion(), nullptr);
    EXPECT_EQ(slCheckOpenGLError(), nullptr);
    // Raises a GL error deliberately. The check before it makes sure no older error is pending
    // that could be taken for this one.
    glEnable(0xFFFF); // an invalid enum
    const unsigned char* text = slCheckOpenGLError();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(slCheckOpenGLError(), nullptr); // reading cleared it
    EXPECT_EQ(slIsSupportOpenGLExtension(const_cast<wchar_t*>(L"GL_ARB_multitexture")), 1);
    // A prefix of a real name must not count: a plain substring search of the extension list would
    // find it. Empty text would match anywhere in the same way, and a name holding a space cannot
    // be a single entry.
    EXPECT_EQ(slIsSupportOpenGLExtension(const_cast<wchar_t*>(L"GL_ARB_multi")), 0);
    EXPECT_EQ(slIsSupportOpenGLExtension(const_cast<wchar_t*>(L"")), 0);
    EXPECT_EQ(slIsSupportOpenGLExtension(const_cast<wchar_t*>(L"GL_ARB_multitexture GL_X")), 0);
    slEndDraw(view, 0);
}

TEST_F(OffscreenView, GradientBackImageFillsRowsOrColumns) {
    // Colours run from the first to the second as i * 100 / 100 for row i. The divisor is the
    // number of rows, not rows - 1, so the last row stops one step short of the end colour.
    slSetBackgroundGradColor(view, 0, 0, 0, 100, 100, 100);
    ASSERT_EQ(slSetUseBackImage(view, 1), 0);
    ASSERT_EQ(slCreateViewBackImage(view), 0);
    ASSERT_NE(view->backImage, nullptr);
    EXPECT_EQ(view->backImage[0], 0);
    EXPECT_EQ(view->backImage[(37 * 100 + 5) * 3], 37); // row 37 from the bottom
    EXPECT_EQ(view->backImage[(99 * 100) * 3 + 1], 99); // top row is 99, not 100
    // It is drawn behind everything by a clearing slBeginDraw.
    ASSERT_EQ(slBeginDraw(view, 1), 1);
    auto rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, 10, 0), 99, 99, 99, 0));
    EXPECT_TRUE(IsColour(At(rgb, 100, 10, 99), 0, 0, 0, 0));
    slEndDraw(view, 0);

    // Mode 2 runs the gradient over the columns. It is set before the resize because the rebuild
    // there reads it, together with the new colours.
    view->backImageMode = 2;
    slSetBackgroundGradColor(view, 200, 10, 50, 0, 10, 250);
    slSetViewSize(view, 50, 100); // rebuilds
    ASSERT_NE(view->backImage, nullptr);
    // Rows are packed without padding, 50 * 3 = 150 bytes each, so an index is (row * width +
    // column) * 3. Green is 10 at both ends and stays constant.
    EXPECT_EQ(view->backImage[(20 * 50 + 25) * 3 + 0], 100); // 200 - 25 * 200 / 50
    EXPECT_EQ(view->backImage[(20 * 50 + 25) * 3 + 1], 10);
    EXPECT_EQ(view->backImage[(20 * 50 + 25) * 3 + 2], 150);
    EXPECT_EQ(slClearViewBackImage(nullptr), -1);
    // Frees the image and also resets the gradient colours, so the clear that follows finds
    // nothing to free and returns -1.
    EXPECT_EQ(slInitViewBackImage(view), 0);
    EXPECT_EQ(view->backImage, nullptr);
    EXPECT_EQ(view->gradTo[2], 0);
    EXPECT_EQ(slClearViewBackImage(view), -1);
}

// A back image made for one window size and drawn after the size changed without a rebuild (the image
// switched off while resizing, or the size written straight into the record as the kernel does) must not
// be read as if it had the new size: it is made again for the size it is drawn at.
TEST_F(OffscreenView, BackImageDrawnAfterAResizeWithoutRebuildFitsTheNewSize) {
    // Three ways to leave an image of the old size behind. Read as 200 pixels wide, a 100 x 100
    // image would show its row 20 at row 10 and run out of data halfway up; with the height grown
    // to 200, row 40 should hold 40 * 100 / 200 = 20, not the old 40.
    const std::pair<const char*, void (*)(SLview*)> resizes[] = {
        {"resized while off",
         [](SLview* v) {
             slSetUseBackImage(v, 0);
             slSetViewSize(v, 200, 100);
             slSetUseBackImage(v, 1);
         }},
        {"size written into the record",
         [](SLview* v) {
             v->width = 200;
             v->height = 100;
         }},
        {"height grown while off",
         [](SLview* v) {
             slSetUseBackImage(v, 0);
             slSetViewSize(v, 100, 200);
             slSetUseBackImage(v, 1);
         }},
    };
    for (const auto& [name, resize] : resizes) {
        SCOPED_TRACE(name);
        // The view is shared by the rounds, so each one starts by undoing the size left by the
        // round before.
        slSetViewSize(view, 100, 100);
        slSetBackgroundGradColor(view, 0, 0, 0, 100, 100, 100);
        ASSERT_EQ(slSetUseBackImage(view, 1), 0);
        ASSERT_EQ(slCreateViewBackImage(view), 0);
        resize(view);
        ASSERT_EQ(slBeginDraw(view, 1), 1);
        std::vector<std::uint8_t> rgb;
        // The surface stays 100 x 100 whatever size the view records, so this is the part that can
        // be read back.
        ASSERT_TRUE(platform::GlReadPixelsRgb(100, 100, rgb));
        slEndDraw(view, 0);
        // Row i from the bottom of a window h rows high holds i * 100 / h.
        const int rows = view->height;
        for (int i : {0, 10, 40, 80, 99})
            EXPECT_TRUE(IsColour(At(rgb, 100, 30, 99 - i), i * 100 / rows, i * 100 / rows, i * 100 / rows, 0))
                << "row " << i << " is " << int(At(rgb, 100, 30, 99 - i)[0]);
    }
}

TEST_F(OffscreenView, GlyphTextDrawsOnlyWhenTheListsAreReady) {
    // Counts the pixels with red above 128 after drawing white text on the dark background. The 2D
    // mode makes the text position a pixel position.
    auto inkAfter = [&](auto draw) {
        EXPECT_EQ(slBeginDraw(view, 1), 1);
        slInit2DGL();
        glColor3f(1, 1, 1);
        draw();
        slTerm2DGL();
        const auto rgb = Frame();
        slEndDraw(view, 0);
        int ink = 0;
        for (std::size_t i = 0; i < rgb.size(); i += 3)
            ink += rgb[i] > 128;
        return ink;
    };
    EXPECT_EQ(inkAfter([&] { slDrawStringGL(view, L"XYZ", 10, 10); }), 0);
    ASSERT_EQ(slBeginDraw(view, 0), 1);
    // Display lists belong to the current context, so they are built within a frame of this view.
    // They outlast slEndDraw and serve the later frames.
    ASSERT_TRUE(platform::GlBuildBitmapFontLists(kSLglyphListBase));
    view->glyphsReady = 1;
    slEndDraw(view, 0);
    const int three = inkAfter([&] { slDrawStringGL(view, L"XYZ", 10, 10); });
    EXPECT_GT(three, 20);
    EXPECT_GT(inkAfter([&] { slDrawStringGL(view, L"XYZXYZ", 10, 10); }), three);
    EXPECT_EQ(inkAfter([&] { slDrawStringGL(view, L"\x4E00", 10, 10); }), 0); // no list beyond 255
    EXPECT_EQ(slDrawStringGL(nullptr, L"X", 0, 0), -1);
    tagSLintpos point{50, 50}, offset{5, 5};
    EXPECT_GT(inkAfter([&] { slDrawPointStringGL(const_cast<wchar_t*>(L"A"), view, &point, &offset); }), 5);
    EXPECT_EQ(slDrawPointStringGL(nullptr, view, nullptr, nullptr), -1);
}

// Only codes 0-255 have glyphs. Other display lists of the context (machine parts, the corner tripod) live
// at numbers that a wide or negative character would reach past the glyph lists; text must not draw them.
TEST_F(OffscreenView, CharactersWithoutGlyphsDrawNoOtherDisplayList) {
    ASSERT_EQ(slBeginDraw(view, 0), 1);
    ASSERT_TRUE(platform::GlBuildBitmapFontLists(kSLglyphListBase));
    view->glyphsReady = 1;
    const wchar_t codes[] = {static_cast<wchar_t>(0x4E00), static_cast<wchar_t>(256),
                             static_cast<wchar_t>(-10)};
    // These are the list numbers that an unchecked character would call: for -10 the unsigned sum
    // wraps round to `kSLglyphListBase` - 10. GL_COMPILE stores the rectangle without drawing it.
    for (wchar_t c : codes) {
        // A list that fills the window, at the number the character would call.
        glNewList(kSLglyphListBase + static_cast<GLuint>(c), GL_COMPILE);
        glRecti(0, 0, 100, 100);
        glEndList();
    }
    slEndDraw(view, 0);
    for (wchar_t c : codes) {
        SCOPED_TRACE(static_cast<long>(c));
        const wchar_t text[] = {c, L'\0'};
        for (int how = 0; how < 2; ++how) {
            ASSERT_EQ(slBeginDraw(view, 1), 1);
            slInit2DGL();
            glColor3f(1, 1, 1);
            // slDrawChar takes no position and draws at the current raster position, so it is set
            // here for that path.
            glRasterPos2i(10, 10);
            how == 0 ? static_cast<void>(slDrawStringGL(view, text, 10, 10)) : slDrawChar(view, c);
            slTerm2DGL();
            const auto rgb = Frame();
            slEndDraw(view, 0);
            // A single glyph at (10, 10) does not reach the centre, so any colour at pixel (50,
            // 50) would come from a window-filling list.
            EXPECT_TRUE(IsColour(At(rgb, 100, 50, 50), 0, 0, 0)) << (how == 0 ? "string" : "char");
        }
    }
}

TEST_F(OffscreenView, MakingAnotherViewCurrentReleasesTheFirst) {
    platform::GlSurface* otherSurface = platform::GlCreateOffscreenSurface(100, 100);
    SLview* other = slCreateView();
    ASSERT_EQ(slBuildView(other, otherSurface, nullptr), 0);
    ASSERT_EQ(slMakeCurrentView(view), 1);
    // Line width is state of one GL context, which makes it a marker: the other view must see the
    // default 1, and the first must find its 4 again.
    glLineWidth(4.0f);
    ASSERT_EQ(slMakeCurrentView(other), 1);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f); // the other view's own context
    ASSERT_EQ(slMakeCurrentView(view), 1);
    EXPECT_EQ(view->glCurrent, 1);
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 4.0f);
    slEndDraw(view, 0);
    // The view goes before the surface it was built on, and this test destroys both, as it created
    // them.
    slDestroyView(other);
    platform::GlDestroySurface(otherSurface);
}

TEST_F(OffscreenView, AreaPolylinesAreDrawnAndNamed) {
    tagArea* area = slCreateArea();
    area->plane = 0; // (u, v) -> (u, v, 0): faces the XY view
    // The two lines form an L from (-100, 0) through the origin to (0, 100). On screen that is a
    // run left of the centre and one above it, so pixels (20, 50) and (50, 20) are coloured and
    // (80, 50) stays background.
    slPutAreaPrim(area, 101, {-100, 0}, {0, 0}, {0, 0}, 0);
    slPutAreaPrim(area, 101, {0, 0}, {0, 100}, {0, 0}, 0);
    ASSERT_EQ(slBeginDraw(view, 1), 1);
    slDrawArea(area, false);
    // slDrawArea has to leave the line width at the default for whatever is drawn next.
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
    const auto rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, 20, 50), 255, 165, 0)) << int(At(rgb, 100, 20, 50)[1]);
    EXPECT_TRUE(IsColour(At(rgb, 100, 50, 20), 255, 165, 0));
    EXPECT_TRUE(IsColour(At(rgb, 100, 80, 50), 0, 0, 0));
    slEndDraw(view, 0);

    // Pixel (50, 25) is world point (0, 60), on the vertical line. Passing true makes slDrawArea
    // load names, without which the pick would have nothing to return.
    ASSERT_EQ(slBeginPick(view, 50, 25), 0);
    slDrawArea(area, true);
    EXPECT_EQ(slEndPick(view), 1);
    slEndDraw(view, 0);
    slDestroyArea(area);
}

} // namespace
