// Holder outlines and extents, the largest section radius of a built tool.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "cutsolid/slfacets.h"
#include "platform/GlSurface.h"
#include "toolfiles.h"
#include "toolform/toollib/HolderProfile.h"

using namespace toolfiles;

namespace {

tagHolderList Holder(int id, int type, std::vector<double> values) {
    tagHolderList h{};
    h.id = id;
    h.type = type;
    for (double v : values)
        h.params[h.paramCount++] = v;
    qxlReturnHolderLength(&h);
    qxlReturnHolderDia(&h);
    return h;
}

} // namespace

TEST(HolderDrawing, StandardOutline) {
    const tagHolderList h = Holder(1, kHolderStd, {40, 100});
    std::vector<toollib::OutlinePoint> points;
    ASSERT_EQ(toollib::HolderOutline(h, points), 0);
    ASSERT_EQ(points.size(), 4u);
    const double expected[4][2] = {{20, 0}, {-20, 0}, {-20, 100}, {20, 100}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(points[i].x, expected[i][0]);
        EXPECT_DOUBLE_EQ(points[i].z, expected[i][1]);
    }
    tagHolderList bad = h;
    bad.type = 7;
    EXPECT_EQ(toollib::HolderOutline(bad, points), -1001);
}

TEST(HolderDrawing, UserArcsAreDividedIntoAtLeastFiveSteps) {
    tagHolderList h = Holder(1, kHolderUser, {5, 0, 0, 5});
    h.radii[1] = 5; // a quarter circle from (5, 0) to (0, 5)
    std::vector<toollib::OutlinePoint> points;
    ASSERT_EQ(toollib::HolderOutline(h, points), 0);
    // (5, 0), five arc points, their mirror images and the closing origin.
    ASSERT_EQ(points.size(), 2u * 6 + 1);
    EXPECT_NEAR(points[5].x, 0, 1e-9);
    EXPECT_NEAR(points[5].z, 5, 1e-9);
    for (int k = 1; k <= 5; ++k)
        EXPECT_NEAR(std::hypot(points[k].x - 0, points[k].z - 0), 5, 1e-9);
}

TEST(HolderDrawing, CombinedExtentUsesTheStackingLengths) {
    Magazine m = NewMagazine();
    tagHolderList* top = qxlMallocNewHolderList();
    *top = Holder(1, kHolderStd, {60, 50});
    tagHolderList* tip = qxlMallocNewHolderList();
    *tip = Holder(2, kHolderStd, {30, 30});
    top->next = tip;
    m->holders = top;
    tagHolderList combined = Holder(9, kHolderCombine, {});
    qxlSetTypeHolderList(&combined, m.get(), kHolderCombine);
    combined.combine->parts = {{1, 50}, {2, 30}};
    qxpos lo{0, 0, 0}, hi{0, 0, 0};
    ASSERT_EQ(qxlGetMinMaxHolderOutline(&combined, 10, lo, hi), 0);
    EXPECT_DOUBLE_EQ(hi.x, 30);
    EXPECT_DOUBLE_EQ(lo.x, -30);
    EXPECT_DOUBLE_EQ(hi.z, 10 + 30 + 50);
    EXPECT_EQ(qxlGetMinMaxHolderOutline(nullptr, 0, lo, hi), -1001);
    qxlSetTypeHolderList(&combined, m.get(), kHolderStd);
}

TEST(HolderDrawing, ToolRadiusOfABuiltTool) {
    tagToolList t;
    t.kind = L'T', t.type = kToolFlat, t.diameter = 10, t.length = 50, t.edgelength = 20, t.shankdia = 12;
    t.type = kToolFlat;
    ASSERT_EQ(qxlBuildToolShape(&t, nullptr, 0, 0, 36), 0);
    EXPECT_NEAR(qxlGetToolRadius(t.shape, 0), 5, 1e-9);
    EXPECT_DOUBLE_EQ(qxlGetToolRadius(t.shape, 7), 0);
    EXPECT_DOUBLE_EQ(qxlGetToolRadius(nullptr, 0), -1);
    EXPECT_EQ(qxlSetToolColor(t.shape, 1, 2, 3), 0);
    EXPECT_EQ(t.shape->holdercolor, 3);
    tagBiteShape* bite = qxlCreateBiteShape();
    EXPECT_EQ(qxlSetBiteColor(bite, 4, 5), 0);
    EXPECT_EQ(bite->word2, 5);
    EXPECT_EQ(qxlSetBiteColor(nullptr, 4, 5), -1001);
    qxlDestroyBiteShape(bite);
    tagAttachment* a = qxlCreateAttachment();
    EXPECT_EQ(qxlShowAttachment(a, 1, 0), 0);
    EXPECT_EQ(qxlShowAttachment(nullptr, 1, 4), -1001);
    qxlDestroyAttachment(a);
}

namespace {

// An offscreen context whose drawing is captured in GL feedback mode: the window coordinates of
// every vertex, with the XZ plane of the outlines shown as x right and z up, 1 pixel per unit.
class FeedbackDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        surface = platform::GlCreateOffscreenSurface(64, 64);
        ASSERT_NE(surface, nullptr) << "no offscreen GL available";
        context = platform::GlCreateContext(surface);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(platform::GlMakeCurrent(context));
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-32, 32, 0, 64, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(-90, 1, 0, 0); // (x, 0, z) is drawn at (x, z)
    }
    void TearDown() override {
        platform::GlMakeCurrent(nullptr);
        if (context) platform::GlDeleteContext(context);
        if (surface) platform::GlDestroySurface(surface);
    }
    // Feedback tokens of the drawing: the vertices of each line, as window (x, y).
    std::vector<std::pair<double, double>> Capture(const std::function<void()>& draw) {
        std::vector<GLfloat> buffer(4096);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint n = glRenderMode(GL_RENDER);
        std::vector<std::pair<double, double>> points;
        for (GLint i = 0; i < n;) {
            const GLfloat token = buffer[i++];
            if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                for (int k = 0; k < 2; ++k, i += 2)
                    points.push_back({buffer[i] - 32.0, buffer[i + 1]});
            } else {
                break;
            }
        }
        return points;
    }
    platform::GlSurface* surface = nullptr;
    platform::GlContext* context = nullptr;
};

} // namespace

TEST_F(FeedbackDrawing, StandardHolderIsALoopAtItsBase) {
    const tagHolderList h = Holder(1, kHolderStd, {40, 20});
    const auto points = Capture([&] { qxlDrawHolderOutline(&h, 20); });
    // Four edges of the loop (20, 20), (-20, 20), (-20, 40), (20, 40), each as its two ends.
    ASSERT_EQ(points.size(), 8u);
    const double corners[4][2] = {{20, 20}, {-20, 20}, {-20, 40}, {20, 40}};
    for (int e = 0; e < 4; ++e) {
        EXPECT_NEAR(points[2 * e].first, corners[e][0], 1e-3);
        EXPECT_NEAR(points[2 * e].second, corners[e][1], 1e-3);
        EXPECT_NEAR(points[2 * e + 1].first, corners[(e + 1) % 4][0], 1e-3);
        EXPECT_NEAR(points[2 * e + 1].second, corners[(e + 1) % 4][1], 1e-3);
    }
    EXPECT_TRUE(Capture([] { qxlDrawHolderOutline(nullptr, 0); }).empty());
}
