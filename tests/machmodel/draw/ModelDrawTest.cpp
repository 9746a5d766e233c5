// Drawing models into an offscreen view: passes, filters, selection names and the host's callback.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassview.h"
#include "cutsolid/slbrep.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slview.h"
#include "machmodel/machmodel.h"
#include "platform/GlSurface.h"

namespace {

using Report = std::vector<std::pair<long, long>>; // component ID, shape kind

void Collect(void* context, long id, long kind, long /*specId*/) {
    static_cast<Report*>(context)->push_back({id, kind});
}

// Two boxes of 100 side by side in X (IDs 1 at -60 and 2 at +60) and a child box 3 on top of box 1.
const char* kModel = "MSFVER 2.0\n"
                     "COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_PRIMTYPE BOX 100 100 100\n"
                     "COMP_OFFSET -60 0 0\nCOMP_COLOR 1 0 0\nCOLLISION_CHECK YES\nCOMP_END\n"
                     "COMP_START\nCOMP_ID 2\nPARENT_ID ROOT\nCOMP_PRIMTYPE BOX 100 100 100\n"
                     "COMP_OFFSET 60 0 0\nCOMP_COLOR 0 0 1\nCOMP_END\n"
                     "COMP_START\nCOMP_ID 3\nPARENT_ID 1\nCOMP_PRIMTYPE BOX 20 20 20\n"
                     "COMP_OFFSET 0 0 60\nCOMP_END\n";

struct ModelDraw : ::testing::Test {
    void SetUp() override {
        vmlUnloadVM(-1);
        vmlSetOptionRenderMode(0);
        surface = platform::GlCreateOffscreenSurface(100, 100);
        ASSERT_NE(surface, nullptr) << "no offscreen GL available";
        view = slCreateView();
        ASSERT_EQ(slBuildView(view, surface, ""), 0);
        map = slCreateColorMap();
        slColorMap(map);
        slot = LoadModel("machmodel_draw_test.msfx", kModel);
        ASSERT_EQ(slot, 0);
        ASSERT_EQ(slBeginDraw(view, 1), 1);
    }
    // Replaces every loaded model by the one the text describes.
    static long LoadModel(const char* name, const std::string& text) {
        vmlUnloadVM(-1);
        const auto path = std::filesystem::temp_directory_path() / name;
        std::ofstream(path, std::ios::binary) << text;
        const long loaded = vmlLoadVM(path.wstring().c_str(), -1, 0);
        std::filesystem::remove(path);
        return loaded;
    }
    void TearDown() override {
        slEndDraw(view, 0);
        vmlUnloadVM(-1);
        slColorMap(nullptr);
        slDestroyColorMap(map);
        slDestroyView(view);
        platform::GlDestroySurface(surface);
    }
    Report Draw(long flags, long value = 0, long pick = -1) {
        Report report;
        vmlDrawVM(slot, view, flags, value, pick, Collect, &report);
        return report;
    }
    // Pixel of the world point (x, y) on the default camera: 100 pixels over 240 units, looking down Z.
    // The frame, rows top first. Read with GL directly: the current context is known to the copy of the
    // platform layer inside cutsolid, not to the one linked into this program.
    std::vector<std::uint8_t> Frame() const {
        std::vector<std::uint8_t> bottomUp(100 * 100 * 3), rgb(100 * 100 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 100, 100, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
        for (int y = 0; y < 100; ++y)
            std::copy_n(bottomUp.data() + 300 * (99 - y), 300, rgb.data() + 300 * y);
        return rgb;
    }
    // Whether anything is drawn within two pixels of the world point (lines of a wireframe included).
    static bool LitNear(const std::vector<std::uint8_t>& rgb, double x, double y) {
        const int px = static_cast<int>(50 + x * 100.0 / 240.0),
                  py = static_cast<int>(50 - y * 100.0 / 240.0);
        for (int v = std::max(py - 2, 0); v <= std::min(py + 2, 99); ++v)
            for (int u = std::max(px - 2, 0); u <= std::min(px + 2, 99); ++u) {
                const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(v) * 100 + u) * 3;
                if (p[0] + p[1] + p[2] > 0) return true;
            }
        return false;
    }
    static const std::uint8_t* At(const std::vector<std::uint8_t>& rgb, double x, double y) {
        const int px = static_cast<int>(50 + x * 100.0 / 240.0),
                  py = static_cast<int>(50 - y * 100.0 / 240.0);
        return rgb.data() + (static_cast<std::size_t>(py) * 100 + px) * 3;
    }

    platform::GlSurface* surface = nullptr;
    SLview* view = nullptr;
    tagColorMap* map = nullptr;
    long slot = -1;
};

TEST_F(ModelDraw, CallbackReceivesComponentsInWalkOrder) {
    EXPECT_EQ(Draw(0x1), (Report{{1, 1}, {3, 1}, {2, 1}}));
    // Show mode 2 draws only components that take part in collision checks.
    ASSERT_EQ(vmlSetVmOption(slot, L"2", 103), 0);
    EXPECT_EQ(Draw(0x1), (Report{{1, 1}}));
    // Mode 0 hides components whose show flag is off; mode 1 shows them all.
    vmlSetVmOption(slot, L"0", 103);
    vmlSetCompProperty(slot, 3, L"0", 23);
    EXPECT_EQ(Draw(0x1), (Report{{1, 1}, {2, 1}}));
    vmlSetVmOption(slot, L"1", 103);
    EXPECT_EQ(Draw(0x1), (Report{{1, 1}, {3, 1}, {2, 1}}));
}

TEST_F(ModelDraw, TransparentComponentsAreBlendedAfterTheOpaqueOnes) {
    vmlSetCompProperty(slot, 1, L"1", 21);
    EXPECT_EQ(Draw(0x1), (Report{{3, 1}, {2, 1}, {1, 1}})) << "shaded: a second, blended pass";
    EXPECT_EQ(Draw(0x2), (Report{{1, 1}, {3, 1}, {2, 1}})) << "wireframe: one pass";
}

TEST_F(ModelDraw, ComponentsAppearWhereTheyArePlaced) {
    vmlDrawVM(slot, view, 0x2000, 0, -1, nullptr, nullptr);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    auto rgb = Frame();
    const std::uint8_t* left = At(rgb, -90, 0); // beside box 3, which sits on box 1
    const std::uint8_t* right = At(rgb, 60, 0);
    const std::uint8_t* gap = At(rgb, 0, 100);
    EXPECT_GT(left[0], 100);
    EXPECT_LT(left[2], 50) << "box 1 is red";
    EXPECT_GT(right[2], 100);
    EXPECT_LT(right[0], 50) << "box 2 is blue";
    EXPECT_EQ(gap[0] + gap[1] + gap[2], 0) << "background above both";
    // Hidden components are not drawn.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    vmlSetCompProperty(slot, 2, L"0", 23);
    vmlDrawVM(slot, view, 0x2000, 0, -1, nullptr, nullptr);
    rgb = Frame();
    right = At(rgb, 60, 0);
    EXPECT_EQ(right[0] + right[1] + right[2], 0);
}

TEST_F(ModelDraw, SelectionNamesCarryComponentIds) {
    slEndDraw(view, 0);
    struct Case {
        double x;
        int id;
    } cases[] = {{-90, 1}, {-60, 3}, {60, 2}};
    for (const Case& c : cases) {
        ASSERT_EQ(slBeginPick(view, static_cast<int>(50 + c.x * 100 / 240), 50), 0);
        vmlDrawVM(slot, view, 0x10000000 | 0x1, 0, -1, nullptr, nullptr);
        EXPECT_EQ(slEndPick(view), c.id) << c.x;
        slEndDraw(view, 0);
    }
    ASSERT_EQ(slBeginDraw(view, 1), 1);
}

// The arrow ghost moves its component for the drawing only: afterwards every component stands where
// the axes had put it, also one that an axis had moved.
TEST_F(ModelDraw, ArrowGhostLeavesThePlacementAsItWas) {
    ASSERT_EQ(vmlSetAxisProperty(slot, 0, L"1", 300), 0); // +X
    ASSERT_EQ(vmlSetAxisComponet(slot, 0, 2, nullptr), 0);
    const double x[15] = {30};
    ASSERT_EQ(vmlTranslate(slot, x, nullptr, 0), 0);
    const qxpos start{0, 0, 0}, end{0, 50, 0};
    ASSERT_EQ(vmlSetArrowPosition(slot, 1, &start, &end), 0);
    vmlSetOptionRenderMode(0x40);
    Draw(0x1);
    vmlSetOptionRenderMode(0);
    struct Case {
        long id;
        qxpos expected;
    } cases[] = {{1, {-60, 0, 0}}, {2, {90, 0, 0}}, {3, {-60, 0, 60}}};
    for (const Case& c : cases) {
        qxpos p{};
        ASSERT_EQ(vmlGetVmCompGravPos(slot, c.id, &p, nullptr), 0);
        EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.id;
        EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.id;
        EXPECT_NEAR(p.z, c.expected.z, 1e-9) << c.id;
    }
}

// A cut stock hung at the work set point is drawn by the model in shaded mode, and also reported to
// the host's callback, which picks on it.
TEST_F(ModelDraw, StockComponentsAreDrawnAndReported) {
    slot = LoadModel(
        "machmodel_draw_stock.msfx",
        "MSFVER 2.0\nCOMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_SETPOINT WORK 0 0 0 0\nCOMP_END\n");
    ASSERT_EQ(slot, 0);
    SLbass* stock = slCreateBass();
    ASSERT_EQ(slDbgBuildBassBox(stock, 50, 50, 20, 1, qxpos{0, 0, 0}), 0);
    tagSpecCompInterfaces work{};
    work.stock = stock;
    work.shapeKind = 2;
    work.setSpecKind = VM_SETSPEC_WORK;
    work.specId = VM_SPEC_WORK;
    work.show = 1;
    std::wcscpy(work.name, L"stock");
    ASSERT_EQ(vmlAttachSpecComponet(slot, &work), 0);
    ASSERT_EQ(vmlSetCompProperty(slot, 1, L"0", 23), 0); // only the stock is seen

    ASSERT_EQ(slBuildBassViewBuf(view, 1), 0); // the stock images, as the host's view keeps them
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    vmlDrawVM(slot, view, 0x1, 0, -1, nullptr, nullptr);
    const auto rgb = Frame();
    const std::uint8_t* on = At(rgb, 25, 25);
    const std::uint8_t* beside = At(rgb, -60, 25);
    EXPECT_GT(on[0] + on[1] + on[2], 0) << "the stock is drawn";
    EXPECT_EQ(beside[0] + beside[1] + beside[2], 0);
    const Report report = Draw(0x1);
    EXPECT_EQ(std::count_if(report.begin(), report.end(), [](const auto& r) { return r.second == 2; }), 1);
    vmlUnloadVM(-1);
    slDestroyBass(stock);
}

// A revolved solid and a B-rep hung at the work set point are drawn by the model itself when the host
// takes no component over; with a callback they are only reported.
TEST_F(ModelDraw, RevolvedAndBrepComponentsAreDrawnWithoutACallback) {
    slot = LoadModel(
        "machmodel_draw_solids.msfx",
        "MSFVER 2.0\nCOMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_SETPOINT WORK 0 0 0 0\nCOMP_SHOW NO\n"
        "COMP_END\n");
    ASSERT_EQ(slot, 0);
    ASSERT_EQ(vmlSetVmOption(slot, L"0", 103), 0); // the carrier is hidden
    tagRvls* rvl = slCreateRvl();
    ASSERT_EQ(slBuildRvl(rvl, RVL_BUILD_FRUSTUM, 40, 40, 40, nullptr, 1), 0);
    tagBreps* brep = slCreateBrep();
    ASSERT_EQ(slBuildBrepBox(brep, 40, 40, 40, 1, qxpos{0, 0, 0}), 0);
    tagSpecCompInterfaces turned{};
    turned.rvl = rvl;
    turned.shapeKind = 3;
    turned.setSpecKind = VM_SETSPEC_WORK;
    turned.specId = VM_SPEC_FIXTURE | 1;
    turned.offset = {-60, 0, 0};
    turned.show = 1;
    ASSERT_EQ(vmlAttachSpecComponet(slot, &turned), 0);
    tagSpecCompInterfaces solid = turned;
    solid.rvl = nullptr;
    solid.brep = brep;
    solid.shapeKind = 4;
    solid.specId = VM_SPEC_FIXTURE | 2;
    solid.offset = {60, 0, 0};
    ASSERT_EQ(vmlAttachSpecComponet(slot, &solid), 0);

    struct Case {
        long flags;
        const char* what;
    } cases[] = {{0x1, "shaded"}, {0x2, "wireframe"}};
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vmlDrawVM(slot, view, c.flags, 0, -1, nullptr, nullptr);
        const auto rgb = Frame();
        // Shaded the middle is covered; as lines the outline at radius 20 (the box's side at 20).
        const double edge = c.flags == 0x2 ? 20 : 0;
        EXPECT_TRUE(LitNear(rgb, -60 + edge, 0)) << c.what << ": the revolved solid is drawn";
        EXPECT_TRUE(LitNear(rgb, 60 + edge, 0)) << c.what << ": the B-rep is drawn";
        EXPECT_FALSE(LitNear(rgb, 0, 100)) << c.what;
    }
    // A host callback takes both over: reported, nothing drawn.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Report report = Draw(0x1);
    std::sort(report.begin(), report.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].second, 3);
    EXPECT_EQ(report[1].second, 4);
    const auto rgb = Frame();
    EXPECT_FALSE(LitNear(rgb, -60, 0));
    EXPECT_FALSE(LitNear(rgb, 60, 0));
    vmlUnloadVM(-1);
    slDestroyRvl(rvl);
    slDestroyBrep(brep);
}

// The set-point labels mark each set point of the highlighted component where its world matrix puts
// it (a red point under the "SPn" text); the local drawing marks them in the component's own frame.
TEST_F(ModelDraw, SetPointLabelsMarkTheHighlightedComponentsSetPoints) {
    slot = LoadModel("machmodel_draw_setpoints.msfx",
                     "MSFVER 2.0\nCOMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_PRIMTYPE BOX 40 40 40\n"
                     "COMP_OFFSET 60 0 0\nCOMP_COLOR 0 0 1\nCOMP_SETPOINT TOOL 0 0 80 0\nCOMP_END\n");
    ASSERT_EQ(slot, 0);
    auto redNear = [](const std::vector<std::uint8_t>& rgb, double x, double y) {
        const int px = static_cast<int>(50 + x * 100.0 / 240.0),
                  py = static_cast<int>(50 - y * 100.0 / 240.0);
        for (int v = std::max(py - 3, 0); v <= std::min(py + 3, 99); ++v)
            for (int u = std::max(px - 3, 0); u <= std::min(px + 3, 99); ++u) {
                const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(v) * 100 + u) * 3;
                if (p[0] > 200 && p[1] < 50 && p[2] < 50) return true;
            }
        return false;
    };
    struct Case {
        long mode;
        long highlight; // 99 names no component: nothing is highlighted
        bool marked;
    } cases[] = {{0x20, 1, true}, {0x20, 99, false}, {0x01, 1, false}};
    for (const Case& c : cases) {
        vmlSetHiLightComp(slot, c.highlight);
        vmlSetOptionRenderMode(c.mode);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vmlDrawVM(slot, view, 0x1, 0, -1, nullptr, nullptr);
        const auto rgb = Frame();
        EXPECT_EQ(redNear(rgb, 60, 80), c.marked) << c.mode << " " << c.highlight;
        EXPECT_FALSE(redNear(rgb, 0, 80)) << "not at the point's own coordinates";
        EXPECT_FALSE(redNear(rgb, 60, -80));
    }
    // In the local drawing the component stands at the position given.
    vmlSetOptionRenderMode(0x20);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const qxpos at{-60, 0, 0};
    ASSERT_EQ(vmlDrawLocalComponent(slot, 1, view, 0x1, &at, 0), 0);
    const auto rgb = Frame();
    EXPECT_TRUE(redNear(rgb, -60, 80));
    EXPECT_FALSE(redNear(rgb, 60, 80));
    vmlSetOptionRenderMode(0);
}

// The shape kind of an attached component chooses how it is drawn as the shape-kind setter does: 1 to 4
// that drawing, 0 the facets it is made with, any other kind the one its store holds.
TEST_F(ModelDraw, AttachedComponentIsDrawnByItsShapeKind) {
    slot = LoadModel(
        "machmodel_draw_kinds.msfx",
        "MSFVER 2.0\nCOMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_SETPOINT WORK 0 0 0 0\nCOMP_SHOW NO\n"
        "COMP_END\n");
    ASSERT_EQ(slot, 0);
    ASSERT_EQ(vmlSetVmOption(slot, L"0", 103), 0); // the carrier is hidden
    tagfacets* box = slBoxFacets(10, 10, 10);
    struct Case {
        long shapeKind;
        long drawn;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}, {9, 1}};
    for (const Case& c : cases) {
        tagSpecCompInterfaces record{};
        record.facets = box;
        record.shapeKind = static_cast<int32_t>(c.shapeKind);
        record.setSpecKind = VM_SETSPEC_WORK;
        record.specId = VM_SPEC_FIXTURE | 1;
        record.show = 1;
        ASSERT_EQ(vmlAttachSpecComponet(slot, &record), 0) << c.shapeKind;
        const Report report = Draw(0x1);
        ASSERT_EQ(report.size(), 1u) << c.shapeKind;
        EXPECT_EQ(report[0].second, c.drawn) << c.shapeKind;
        ASSERT_EQ(vmlDettachSpecComponet(slot, VM_SPEC_FIXTURE | 1), 0);
    }
    slDestroyFacets(box);
}

// As lines a stock component is its box, turned by the stock's own matrix as the stock is (a dexel work
// carries its turn there), not the larger axis-parallel box around the turned one.
TEST_F(ModelDraw, StockBoxAsLinesTurnsWithTheStock) {
    slot = LoadModel(
        "machmodel_draw_stockbox.msfx",
        "MSFVER 2.0\nCOMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_SETPOINT WORK 0 0 0 0\nCOMP_SHOW NO\n"
        "COMP_END\n");
    ASSERT_EQ(slot, 0);
    ASSERT_EQ(vmlSetVmOption(slot, L"0", 103), 0);
    SLbass* stock = slCreateBass();
    slSetBassItems(stock, 1, 0.1); // a coarse grid
    ASSERT_EQ(slDbgBuildBassBox(stock, 50, 50, 20, 1, qxpos{0, 0, 0}), 0);
    const double c = std::sqrt(0.5);
    stock->mRot.m[0][0] = c, stock->mRot.m[0][1] = c; // 45 degrees about Z
    stock->mRot.m[1][0] = -c, stock->mRot.m[1][1] = c;
    tagSpecCompInterfaces work{};
    work.stock = stock;
    work.shapeKind = 2;
    work.setSpecKind = VM_SETSPEC_WORK;
    work.specId = VM_SPEC_FIXTURE | 1;
    work.show = 1;
    ASSERT_EQ(vmlAttachSpecComponet(slot, &work), 0);
    vmlSetCompStatusColor(0x02, std::vector<float>{1, 1, 1, 1}.data());
    vmlSetErrSpecComp(slot, VM_SPEC_FIXTURE | 1, 0x02); // drawn white
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    vmlDrawVM(slot, view, 0x2, 0, -1, nullptr, nullptr);
    const auto rgb = Frame();
    // The edge from the corner at the origin to the turned corner (50, 0) runs through (18, 18)
    // whichever way the turn goes; the axis-parallel box has corners at (35, 71) or (71, 35).
    const double d = 50 * c;
    EXPECT_TRUE(LitNear(rgb, d / 2, d / 2));
    EXPECT_FALSE(LitNear(rgb, d, 2 * d));
    EXPECT_FALSE(LitNear(rgb, 2 * d, d));
    vmlUnloadVM(-1);
    slDestroyBass(stock);
}

TEST_F(ModelDraw, BadArgumentsDrawNothing) {
    Report report;
    vmlDrawVM(5, view, 0x1, 0, -1, Collect, &report);
    vmlDrawVM(slot, nullptr, 0x1, 0, -1, Collect, &report);
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(vmlDrawComponentVM(slot, 0, view, 0x1), -200);
    EXPECT_EQ(vmlDrawComponentVM(slot, 9, view, 0x1), -22003);
    EXPECT_EQ(vmlDrawComponentVM(1, 1, view, 0x1), -21003);
    EXPECT_EQ(vmlDrawComponentVM(slot, 1, view, 0x1), 0);
    EXPECT_EQ(vmlDrawLocalComponent(slot, 3, view, 0x1, nullptr, 1), 0);
}

} // namespace
