// Drawing revolved solids on an offscreen GL context: the triangles of the sweep (counted in feedback
// mode), the capped part of a turn, and the section cap (read back as depth under a top view).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "cutsolid/slcolor.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slview.h"
#include "cutsolid/views/topviewfixture.h"
#include "platform/GlSurface.h"

namespace {

constexpr int kSide = TopViewFixture::kSide;

struct RvlDraw : TopViewFixture {
    void SetUp() override {
        TopViewFixture::SetUp();
        if (!Ready()) return;
        rvl = slCreateRvl();
        // A cylinder of diameter 20 and height 20 on the axis.
        ASSERT_EQ(slBuildRvl(rvl, RVL_BUILD_FRUSTUM, 20, 20, 20, nullptr, 3), 0);
    }
    void TearDown() override {
        if (rvl) slDestroyRvl(rvl);
        TopViewFixture::TearDown();
    }
    int OffAxisElements() const {
        int n = 0;
        for (const tagRvlForms* e = rvl->forms; e; e = e->next)
            n += !(e->start.x <= 0 && e->end.x <= 0);
        return n;
    }
    // Polygons the call emits, counted in feedback mode.
    template <class F>
    static int Polygons(F draw) {
        std::vector<GLfloat> buffer(1 << 20);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint used = glRenderMode(GL_RENDER);
        EXPECT_GE(used, 0) << "feedback buffer overflow";
        int polygons = 0;
        for (GLint i = 0; i < used;) {
            const GLfloat token = buffer[i++];
            if (token == GL_POLYGON_TOKEN) {
                const int n = static_cast<int>(buffer[i++]);
                ++polygons;
                i += 3 * n;
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                i += 6;
            } else if (token == GL_POINT_TOKEN) {
                i += 3;
            } else {
                i += 1; // pass-through and bitmap tokens carry one value
            }
        }
        return polygons;
    }
    float CentreDepth() const {
        float d = 0;
        glReadPixels(kSide / 2, kSide / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
        return d;
    }
    void Clear() const {
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);
    }

    tagRvls* rvl = nullptr;
};

TEST_F(RvlDraw, WholeTurnIsOneBandOfTwoTrianglesPerStepAndElement) {
    ASSERT_EQ(rvl->stepCount, 72);
    const int m = OffAxisElements();
    ASSERT_GT(m, 0);
    EXPECT_EQ(Polygons([&] { EXPECT_EQ(slShowRvl(0x2000, rvl, 0, 0, 0, 0), 0); }), 72 * 2 * m);
    // A quarter turn gives 18 bands; its two cut faces are capped with further polygons.
    const int quarter = Polygons([&] { EXPECT_EQ(slShowRvl(0x2000, rvl, 1, 90, 0, 0), 0); });
    EXPECT_GT(quarter, 18 * 2 * m);
    EXPECT_LT(quarter, 19 * 2 * m + 20);
    // The translucent rest of the turn adds its 54 bands.
    const int ghost = Polygons([&] { EXPECT_EQ(slShowRvl(0x2000, rvl, 1, 90, 0, 1), 0); });
    EXPECT_EQ(ghost, quarter + 54 * 2 * m);
    EXPECT_EQ(slShowRvl(0x2000, nullptr, 0, 0, 0, 0), -1);
}

// A step that is no whole number of degrees: the sweep still ends at its end angle, in bands of
// the step itself. A turn of 100 steps (3.6 degrees) and one of 720 (half a degree) give 100 and
// 720 bands, a quarter turn a quarter of them.
TEST_F(RvlDraw, FractionalStepsSweepToTheEndAngle) {
    const int m = OffAxisElements();
    ASSERT_GT(m, 0);
    for (int32_t steps : {100, 720}) {
        SCOPED_TRACE(steps);
        rvl->stepCount = steps;
        EXPECT_EQ(Polygons([&] { EXPECT_EQ(slShowRvl(0x2000, rvl, 0, 0, 0, 0), 0); }), steps * 2 * m);
        const int caps = Polygons([&] { EXPECT_EQ(slShowRvl(0x2000, rvl, 1, 90, 0, 0), 0); }) -
                         Polygons([&] { EXPECT_EQ(slShowRvl(0x2000, rvl, 1, 0, 0, 0), 0); });
        EXPECT_EQ(caps, steps / 4 * 2 * m);
    }
}

// Shaded (depth-tested). Cut at z = 10 keeping the lower half: looking down, the cap at z = 10 is seen, not the top at 20
// nor the inside of the bottom at 0.
TEST_F(RvlDraw, SectionCapsTheCutWhereTheTopWasClippedAway) {
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    if (stencil == 0) GTEST_SKIP() << "no stencil buffer";
    Clear();
    ASSERT_EQ(slShowRvlSection(1, rvl), 0);
    EXPECT_NEAR(CentreDepth(), 0.5 - 20 / 100.0, 1e-3) << "without a section the top is seen";
    slSetRvlSection(rvl, RVL_SECTION_Z, qxpos{0, 0, 10}, 0, 5);
    ASSERT_NE(rvl->section, nullptr);
    Clear();
    ASSERT_EQ(slShowRvlSection(1, rvl), 0);
    EXPECT_NEAR(CentreDepth(), 0.5 - 10 / 100.0, 1e-3);
    EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE0), GL_FALSE);
}

// Drawing leaves no state behind for the next call: the model matrix and its stack depth, blending,
// polygon offset, the depth mask, the stencil test and the clip plane are as they were.
TEST_F(RvlDraw, DrawingLeavesTheGlStateAsItWas) {
    glMatrixMode(GL_MODELVIEW);
    glTranslated(1, 2, 3);
    GLint depthBefore = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    GLdouble before[16] = {};
    glGetDoublev(GL_MODELVIEW_MATRIX, before);
    slSetRvlSection(rvl, RVL_SECTION_Z, qxpos{0, 0, 10}, 0, 5);
    for (int draw = 0; draw < 3; ++draw) {
        SCOPED_TRACE(draw);
        const long result = draw == 0   ? slShowRvl(1, rvl, 1, 90, 0, 1)
                            : draw == 1 ? slShowRvlSection(1, rvl)
                                        : slShowRvlContour(2, rvl);
        EXPECT_EQ(result, 0);
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, depthBefore);
        GLdouble after[16] = {};
        glGetDoublev(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(after[i], before[i]) << i;
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE0), GL_FALSE);
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        EXPECT_EQ(mask, GL_TRUE);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// The outline: each element off the axis and its mirror image, as lines.
TEST_F(RvlDraw, ContourDrawsEachElementAndItsMirror) {
    int lines = 0;
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    EXPECT_EQ(slShowRvlContour(2, rvl), 0);
    const GLint used = glRenderMode(GL_RENDER);
    double lowestX = 1e9;
    for (GLint i = 0; i < used;) {
        const GLfloat token = buffer[i++];
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            ++lines;
            lowestX = std::min<double>(lowestX, std::min(buffer[i], buffer[i + 3]));
            i += 6;
        } else {
            ++i;
        }
    }
    int onAxis = 0, total = 0;
    for (const tagRvlForms* e = rvl->forms; e; e = e->next, ++total)
        onAxis += e->start.x == 0 && e->end.x == 0;
    EXPECT_EQ(lines, 2 * (total - onAxis));
    // The mirror reaches x = -10, a quarter of the 64-pixel window of width 30 left of the centre.
    EXPECT_NEAR(lowestX, kSide / 2.0 - 10 * kSide / 30.0, 0.6);
    EXPECT_EQ(slShowRvlContour(2, nullptr), -1);
}

} // namespace
