// Holder outlines and extents, the largest section radius of a built tool.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "cutsolid/slcolor.h"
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

// The sign of a user holder's radius picks the side of the arc: a negative one bends the other way
// (centre (5, 5) instead of the origin), and either way the arc ends at its own point.
TEST(HolderDrawing, UserArcRadiusSignPicksTheSide) {
    struct Case {
        double radius, cx, cz;
    };
    for (const Case& c : {Case{5, 0, 0}, Case{-5, 5, 5}}) {
        SCOPED_TRACE(c.radius);
        tagHolderList h = Holder(1, kHolderUser, {5, 0, 0, 5});
        h.radii[1] = c.radius;
        std::vector<toollib::OutlinePoint> points;
        ASSERT_EQ(toollib::HolderOutline(h, points), 0);
        ASSERT_EQ(points.size(), 2u * 6 + 1);
        EXPECT_NEAR(points[5].x, 0, 1e-9);
        EXPECT_NEAR(points[5].z, 5, 1e-9);
        for (int k = 1; k <= 5; ++k) {
            EXPECT_NEAR(std::hypot(points[k].x - c.cx, points[k].z - c.cz), 5, 1e-9) << k;
            // The walk leaves (5, 0) and comes nearer to (0, 5) at every step.
            EXPECT_LT(std::hypot(points[k].x, points[k].z - 5), std::hypot(points[k - 1].x, points[k - 1].z - 5))
                << k;
        }
    }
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

namespace {

// One primitive of GL feedback (GL_3D_COLOR): its kind token and each vertex with its colour.
struct Primitive {
    GLfloat token;
    std::vector<std::array<GLfloat, 7>> vertices; // x, y, z, r, g, b, a
};

// Draws into feedback with a view wide enough for a tool and its holder (x -100 ... 100, z -100 ... 200),
// one window unit per unit: window (x + 100, z + 100).
std::vector<Primitive> CaptureWide(const std::function<void()>& draw) {
    glViewport(0, 0, 200, 300);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -100, 200, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    std::vector<GLfloat> buffer(1 << 21);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    EXPECT_GE(n, 0) << "feedback buffer overflow";
    std::vector<Primitive> out;
    auto vertex = [&](GLint& i) {
        std::array<GLfloat, 7> v{};
        for (GLfloat& f : v)
            f = buffer[i++];
        return v;
    };
    for (GLint i = 0; i < n;) {
        const GLfloat token = buffer[i++];
        Primitive p{token, {}};
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            p.token = GL_LINE_TOKEN;
            p.vertices = {vertex(i), vertex(i)};
        } else if (token == GL_POLYGON_TOKEN) {
            const int count = static_cast<int>(buffer[i++]);
            for (int k = 0; k < count; ++k)
                p.vertices.push_back(vertex(i));
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            p.vertices = {vertex(i)};
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
            continue;
        } else {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        out.push_back(p);
    }
    return out;
}

size_t CountOf(const std::vector<Primitive>& drawn, GLfloat token) {
    return static_cast<size_t>(
        std::count_if(drawn.begin(), drawn.end(), [&](const Primitive& p) { return p.token == token; }));
}

std::array<GLfloat, 3> ColourOf(const Primitive& p) {
    return {p.vertices[0][3], p.vertices[0][4], p.vertices[0][5]};
}

// The colour of a map entry as wireframe drawing sets it.
std::array<GLfloat, 3> MapColour(int index) {
    float rgba[4] = {};
    slGetColor(index, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

// The default colour map is current while the test draws.
struct DefaultColours {
    DefaultColours() {
        slSetDefaultColorMap(map);
        slColorMap(map);
    }
    ~DefaultColours() {
        slColorMap(nullptr);
        slDestroyColorMap(map);
    }
    tagColorMap* map = slCreateColorMap();
};

// A FLAT tool D10 L50 E20 on a STD_HOLDER D40 L60.
struct BuiltFlat {
    BuiltFlat() {
        holder.id = 1, holder.type = kHolderStd, holder.paramCount = 2;
        holder.params[0] = 40, holder.params[1] = 60;
        tool.kind = L'T', tool.number = 1, tool.type = kToolFlat, tool.cutcolor = 136, tool.holderid = 1;
        tool.diameter = 10, tool.length = 50, tool.edgelength = 20, tool.shankdia = 10;
        built = qxlBuildToolShape(&tool, &holder, 1, 0, 36) == 0;
    }
    tagHolderList holder{};
    tagToolList tool;
    bool built = false;
};

} // namespace

// Wireframe: every triangle is three lines, edge facets in the first colour, then shank facets in the
// second; the holder only with flag 2, in the third.
TEST_F(FeedbackDrawing, MillToolSetsAreDrawnInTheirColours) {
    BuiltFlat flat;
    ASSERT_TRUE(flat.built);
    const tagToolShape& s = *flat.tool.shape;
    const size_t edge = 3 * s.edgefacet->triCount, shank = 3 * s.shankfacet->triCount;
    const size_t holder = 3 * s.holderfacet->triCount;
    ASSERT_GT(edge, 0u);
    ASSERT_GT(shank, 0u);

    DefaultColours colours;
    const auto both = CaptureWide([&] { qxlShowToolEx(1, &flat.tool, 1, 2, 3); });
    ASSERT_EQ(both.size(), edge + shank);
    EXPECT_EQ(CountOf(both, GL_LINE_TOKEN), edge + shank);
    const auto edgeColour = MapColour(1), shankColour = MapColour(2);
    ASSERT_NE(edgeColour, shankColour);
    for (size_t i = 0; i < both.size(); ++i)
        ASSERT_EQ(ColourOf(both[i]), i < edge ? edgeColour : shankColour) << i;
    // The lines of the edge facets stay within the edge length.
    for (size_t i = 0; i < edge; ++i)
        for (const auto& v : both[i].vertices)
            ASSERT_LE(v[1], 100 + 20 + 1e-3); // window y = z + 100

    const auto holderOnly = CaptureWide([&] { qxlShowToolEx(2, &flat.tool, 1, 2, 3); });
    EXPECT_EQ(holderOnly.size(), holder);
    EXPECT_EQ(ColourOf(holderOnly.front()), MapColour(3));
    EXPECT_EQ(CaptureWide([&] { qxlShowToolEx(3, &flat.tool, 1, 2, 3); }).size(), edge + shank + holder);
    // Shaded: the same triangles as filled polygons.
    const auto shaded = CaptureWide([&] { qxlShowToolEx(0x10 | 1, &flat.tool, 1, 2, 3); });
    EXPECT_EQ(CountOf(shaded, GL_POLYGON_TOKEN), (edge + shank) / 3);

    tagToolList unbuilt;
    EXPECT_TRUE(CaptureWide([&] { qxlShowToolEx(3, &unbuilt, 1, 2, 3); }).empty());
}

// Translucent drawing leaves blending, depth writes and polygon offset as the drawing found them off.
TEST_F(FeedbackDrawing, TranslucentDrawingRestoresTheState) {
    BuiltFlat flat;
    ASSERT_TRUE(flat.built);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    const auto drawn = CaptureWide([&] { qxlShowToolEx(0x20 | 0x10 | 1, &flat.tool, 1, 2, 3); });
    EXPECT_FALSE(drawn.empty());
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    GLint src = -1, dst = -1;
    GLboolean mask = GL_FALSE;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ZERO);
    EXPECT_EQ(mask, GL_TRUE);
}

// A turning tool: flag 1 the insert, flag 2 the holder, each in its colour.
TEST_F(FeedbackDrawing, BiteInsertAndHolder) {
    tagToolList tool;
    tool.kind = L'T', tool.number = 2, tool.type = tool.bitetype = 80000, tool.letter2 = 'S', tool.hand = 1;
    const double p[] = {80, 20, 25, 100, 12, 30}, h[] = {12.7, 0.8};
    for (double v : p)
        tool.cells[tool.count1++].value = v;
    for (double v : h)
        tool.cells[48 + tool.count2++].value = v;
    tagBiteShape* shape = qxlCreateBiteShape();
    ASSERT_EQ(qxlBuildBiteShape(shape, 0, 0, &tool), 0);
    DefaultColours colours;
    const size_t insert = 3 * shape->insertFacets->triCount, holder = 3 * shape->holderFacets->triCount;
    // The bite is about 100 long: scale it into the view.
    glPushMatrix();
    glScaled(0.25, 0.25, 0.25);
    const auto one = CaptureWide([&] { qxlShowBite(1, shape, 4, 5); });
    const auto two = CaptureWide([&] { qxlShowBite(2, shape, 4, 5); });
    const auto all = CaptureWide([&] { qxlShowBite(3, shape, 4, 5); });
    glPopMatrix();
    EXPECT_EQ(one.size(), insert);
    EXPECT_EQ(two.size(), holder);
    ASSERT_EQ(all.size(), insert + holder);
    EXPECT_EQ(ColourOf(all.front()), MapColour(4));
    EXPECT_EQ(ColourOf(all.back()), MapColour(5));
    EXPECT_EQ(ColourOf(one.back()), MapColour(4));
    EXPECT_EQ(ColourOf(two.front()), MapColour(5));
    EXPECT_NE(MapColour(4), MapColour(5));
    EXPECT_TRUE(CaptureWide([&] { qxlShowBite(3, nullptr, 4, 5); }).empty());
}

// A combined holder draws its parts from the tool end up, each at the base grown by the stacking
// lengths of the parts below it.
TEST_F(FeedbackDrawing, CombinedHolderPartsAreStacked) {
    Magazine m = NewMagazine();
    tagHolderList* top = qxlMallocNewHolderList();
    *top = Holder(1, kHolderStd, {60, 50});
    tagHolderList* tip = qxlMallocNewHolderList();
    *tip = Holder(2, kHolderStd, {30, 40}); // its own length differs from its stacking length, 30
    top->next = tip;
    m->holders = top;
    tagHolderList combined = Holder(9, kHolderCombine, {});
    qxlSetTypeHolderList(&combined, m.get(), kHolderCombine);
    combined.combine->parts = {{1, 50}, {7, 99}, {2, 30}}; // part 7 does not exist
    const auto drawn = CaptureWide([&] { qxlDrawHolderOutline(&combined, 10); });
    ASSERT_EQ(drawn.size(), 8u);
    // Holder 2 first, from z 10 to 50; then holder 1 from 10 + 30 to 90 (window y = z + 100).
    EXPECT_NEAR(drawn[0].vertices[0][0], 100 + 15, 1e-3);
    EXPECT_NEAR(drawn[0].vertices[0][1], 100 + 10, 1e-3);
    EXPECT_NEAR(drawn[2].vertices[0][1], 100 + 50, 1e-3);
    EXPECT_NEAR(drawn[4].vertices[0][0], 100 + 30, 1e-3);
    EXPECT_NEAR(drawn[4].vertices[0][1], 100 + 40, 1e-3);
    EXPECT_NEAR(drawn[6].vertices[0][1], 100 + 90, 1e-3);
    qxlSetTypeHolderList(&combined, m.get(), kHolderStd);
}

// A chamfer tool with a tip is drawn from its tip and shank solids; its outline shows the profiles
// and their mirror images, in the warning colour where the tip could not be reshaped, and three points.
TEST_F(FeedbackDrawing, ChamferWithTipSolidsAndOutline) {
    tagToolList t;
    t.kind = L'T', t.number = 3, t.type = kToolChamfer, t.cutcolor = 136;
    t.diameter = 10, t.length = 50, t.shankdia = 10, t.angle = 45, t.subvalue2 = 2;
    ASSERT_EQ(qxlBuildToolShape(&t, nullptr, 1, 0, 36), 0);
    ASSERT_TRUE(t.reshapedtip.empty());
    DefaultColours colours;
    const size_t edge = 3 * t.GetEdgeFacet()->triCount, shank = 3 * t.GetShankFacet()->triCount;
    const auto solids = CaptureWide([&] { qxlShowToolEx(1, &t, 1, 2, 3); });
    ASSERT_EQ(solids.size(), edge + shank);
    EXPECT_EQ(ColourOf(solids.front()), MapColour(1));
    EXPECT_EQ(ColourOf(solids.back()), MapColour(2));

    const auto outline = CaptureWide([&] { qxlShowToolOutlineEx(&t, 1, 2); });
    EXPECT_EQ(CountOf(outline, GL_POINT_TOKEN), 3u);
    const size_t lines = CountOf(outline, GL_LINE_TOKEN);
    // Tip: three corners and the closing copy, twice; shank: six and the copy, twice.
    EXPECT_EQ(lines, 2u * 4 + 2u * 7);
    EXPECT_EQ(ColourOf(outline.front()), MapColour(6));
    // The mirrored tip section reaches radius -5 (window x 95).
    double least = 1e9;
    for (size_t i = 0; i < 8; ++i)
        for (const auto& v : outline[i].vertices)
            least = std::min<double>(least, v[0]);
    EXPECT_NEAR(least, 95, 1e-3);
    tagToolList none;
    EXPECT_TRUE(CaptureWide([&] { qxlShowToolOutlineEx(&none, 1, 2); }).empty());
}
