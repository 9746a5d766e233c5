// Hole circles in an offscreen kernel view (120 units over 100 pixels around the origin): which
// holes are drawn and in which colour, and a pick of a circle that finds its hole and the point on
// its disc.

#include "nckernel/views/HoleCircles.h"

#include "cutsolid/slcolor.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/PickedElements.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewPick.h"
#include "toolform/qxlholelist.h"
#include "toolform/toolform.h"

#include "../support/NcKernelTestSupport.h"
#include "nckernel/support/OffscreenKernelView.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

int Px(double v) {
    return static_cast<int>(std::lround(50 + v / 1.2));
}

class HoleCirclesTest : public NcKernelTest, protected OffscreenKernelView {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        OpenView();
        if (!surface || HasFatalFailure()) return;
        UseCentredBox();
        FreeKernelHoleList();
        ResetKernelHoleList();
        m_drill.number = 1, m_drill.type = kToolDrill, m_drill.diameter = 5;
        m_map = slCreateColorMap();
        ASSERT_NE(m_map, nullptr);
        const unsigned char colours[][4] = {{0, 255, 0, 0}, {2, 0, 0, 255}, {5, 255, 255, 0}, {6, 0, 255, 0}};
        for (const auto& c : colours)
            slChangeColorMap(m_map, c[0], c[1], c[2], c[3]);
        slColorMap(m_map);
        ResetPickState();
        // The circles are read back without the hole marks over their centres.
        m_marks = GetGuiSimSettings().markingShow;
        GetGuiSimSettings().markingShow = 0;
    }
    void TearDown() override {
        if (surface) {
            slColorMap(nullptr);
            slDestroyColorMap(m_map);
            ResetPickState();
            GetHoleReportState().pickedHole = nullptr;
            FreeKernelHoleList();
            GetGuiSimSettings().markingShow = m_marks;
        }
        CloseView();
        NcKernelTest::TearDown();
    }

    // A plunge along -Z at (x, y) from z 5, recorded as a shown hole of 24 units across.
    tagHole* Plunge(double x, double y) {
        tagSLm4x4s I{};
        for (int i = 0; i < 4; ++i)
            I.m[i][i] = 1;
        tagHole* hole = nullptr;
        qxlAddHoleList(GetKernelHoleList(), {x, y, 5}, {x, y, -10}, &m_drill, I, -1, 3000, 250, L"G81", 5, -10, 0, 0,
                       &hole, 0, 0, 0, 0, 0, 0, 0);
        if (hole) {
            hole->state = 1;
            hole->maxToolDia = 24;
        }
        return hole;
    }

    static std::vector<int> Colour(int index) {
        float rgba[4];
        slGetColor(index, rgba);
        return {static_cast<int>(std::lround(rgba[0] * 255)), static_cast<int>(std::lround(rgba[1] * 255)),
                static_cast<int>(std::lround(rgba[2] * 255))};
    }

    tagToolList m_drill{};
    tagColorMap* m_map = nullptr;
    int16_t m_marks = 1;
};

TEST_F(HoleCirclesTest, ShownHolesAreCirclesInTheColourOfTheirState) {
    if (!surface) return;
    tagHole* hole = Plunge(-30, 0);
    tagHole* hidden = Plunge(30, 0);
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(hidden, nullptr);
    hidden->state = 0;
    struct Case {
        const char* what;
        long state;
        std::vector<long> messageKinds;
        int colour;
    };
    const Case cases[] = {
        {"no check message", 1, {}, 0},
        {"current hole", 3, {2}, 2},
        {"a message of kind 2", 1, {1, 2}, 6},
        {"other messages", 1, {1, 3}, 5},
    };
    for (const Case& c : cases) {
        hole->state = c.state;
        hole->messageCount = static_cast<long>(c.messageKinds.size());
        for (size_t i = 0; i < c.messageKinds.size(); ++i)
            hole->messages[i].kind = c.messageKinds[i];
        glClear(GL_COLOR_BUFFER_BIT);
        DrawHoleCircles(view, static_cast<long>(kDrawFrame));
        const std::vector<uint8_t> rgb = WindowPixels();
        // The circle's leftmost point (radius 12 units, 10 pixels) lies on the circle.
        const std::vector<int> rim = PixelAt(rgb, Px(-42), Px(0));
        const std::vector<int> rimInside = PixelAt(rgb, Px(-42) + 1, Px(0));
        const std::vector<int> onRim = rim[0] + rim[1] + rim[2] > 0 ? rim : rimInside;
        EXPECT_EQ(onRim, Colour(c.colour)) << c.what;
        EXPECT_EQ(PixelAt(rgb, Px(-30), Px(0)), (std::vector<int>{0, 0, 0})) << c.what << ": the centre stays empty";
        EXPECT_EQ(PixelAt(rgb, Px(42), Px(0)), (std::vector<int>{0, 0, 0})) << c.what << ": a hole not shown";
        EXPECT_EQ(PixelAt(rgb, Px(42) - 1, Px(0)), (std::vector<int>{0, 0, 0})) << c.what << ": a hole not shown";
    }
}

TEST_F(HoleCirclesTest, AHoveredHoleIsHighlightedUntilItIsDrawnAgain) {
    if (!surface) return;
    tagHole* hole = Plunge(-30, 0);
    ASSERT_NE(hole, nullptr);
    PickRecord hovered;
    hovered.kind = kPickHole;
    hovered.holeIndex = hole->index;
    const auto litOnRim = [] {
        glReadBuffer(GL_FRONT);
        const std::vector<uint8_t> rgb = WindowPixels();
        glReadBuffer(GL_BACK);
        int n = 0;
        for (int dx = -2; dx <= 2; ++dx) {
            const std::vector<int> c = PixelAt(rgb, Px(-42) + dx, Px(0));
            n += c[0] + c[1] + c[2] > 0 ? 1 : 0;
        }
        return n;
    };
    ToggleHoverHighlight(&hovered);
    EXPECT_GT(litOnRim(), 0);
    ToggleHoverHighlight(&hovered);
    EXPECT_EQ(litOnRim(), 0);
}

// A circle stands across its hole: holes drilled along X and along Y are seen edge-on from above,
// as lines through their place across the hole, 12 units to either side.
TEST_F(HoleCirclesTest, ACircleStandsAcrossAHoleNotAlongZ) {
    if (!surface) return;
    tagSLm4x4s I{};
    for (int i = 0; i < 4; ++i)
        I.m[i][i] = 1;
    const struct Case {
        const char* what;
        qxpos start, end;
        double across[2]; // the unit direction the edge-on circle runs in, in the plan
    } cases[] = {
        {"along -X", {30, 0, 0}, {0, 0, 0}, {0, 1}},
        {"along -Y", {0, 30, 0}, {0, 0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreeKernelHoleList();
        ResetKernelHoleList();
        tagHole* hole = nullptr;
        qxlAddHoleList(GetKernelHoleList(), c.start, c.end, &m_drill, I, -1, 3000, 250, L"G81", 0, 0, 0, 0, &hole,
                       0, 0, 0, 0, 0, 0, 0);
        ASSERT_NE(hole, nullptr);
        hole->state = 1;
        hole->maxToolDia = 24;
        glClear(GL_COLOR_BUFFER_BIT);
        DrawHoleCircles(view, static_cast<long>(kDrawFrame));
        const std::vector<uint8_t> rgb = WindowPixels();
        // Lit within a pixel of the model point at distance t across the hole and u along it.
        const auto lit = [&](double t, double u) {
            const double x = c.start.x + t * c.across[0] + u * c.across[1];
            const double y = c.start.y + t * c.across[1] + u * c.across[0];
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const std::vector<int> p = PixelAt(rgb, Px(x) + dx, Px(y) + dy);
                    if (p[0] + p[1] + p[2] > 0) return true;
                }
            return false;
        };
        for (double t : {-10.0, 0.0, 10.0})
            EXPECT_TRUE(lit(t, 0)) << "on the edge-on circle at " << t;
        EXPECT_FALSE(lit(16, 0)) << "past its radius";
        EXPECT_FALSE(lit(0, 10)) << "no circle lying in the plan";
        EXPECT_FALSE(lit(0, -10));
    }
}

// The pick finds the hole by its pick name, reads the point on its disc from the depth buffer and
// makes a candidate that the view picking takes as the picked hole.
TEST_F(HoleCirclesTest, APickFindsTheHoleAndThePointOnItsDisc) {
    if (!surface) return;
    tagHole* left = Plunge(-30, 0);
    tagHole* right = Plunge(30, 0);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    qxlSetIndexHoleList(GetKernelHoleList());
    ASSERT_NE(right->index, left->index);
    view->pickPoint[0] = Px(36);
    view->pickPoint[1] = 100 - Px(6);
    ASSERT_EQ(BeginViewPick(view), 0);
    DrawHoleCircles(view, 0x10000);
    EXPECT_EQ(PickHoleCircle(view), 1);
    const PickedElementRecord& scene = GetPickedElementRecord();
    EXPECT_EQ(scene.filled, 1);
    EXPECT_NEAR(scene.hit[0], 36, 1.5);
    EXPECT_NEAR(scene.hit[1], 6, 1.5);
    EXPECT_NEAR(scene.hit[2], 5, 0.5) << "the disc's depth";
    const PickRecord* r = GetKernelPickState().candidates;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, kPickHole);
    EXPECT_EQ(r->holeIndex, right->index);
    EXPECT_LT(r->depth, 1.0);
    EXPECT_EQ(AcceptPickCandidate(false), 1);
    EXPECT_EQ(GetHoleReportState().pickedHole, right);

    // Nothing under the pick: the result of ending the pick, no candidate.
    view->pickPoint[0] = Px(0);
    view->pickPoint[1] = 100 - Px(40);
    ASSERT_EQ(BeginViewPick(view), 0);
    DrawHoleCircles(view, 0x10000);
    EXPECT_EQ(PickHoleCircle(view), 0);
    EXPECT_EQ(GetKernelPickState().candidates, nullptr);
}

// The hole pass draws the marks of the selected holes after the circles, only with the mark display
// on and never in a pick pass: a drawn mark leaves its window position in the hole. The hole display
// switch runs the pass itself; it does not stand for the marks.
TEST_F(HoleCirclesTest, MarksFollowTheCirclesWithTheMarkDisplayOn) {
    if (!surface) return;
    tagHole* hole = Plunge(30, 30);
    ASSERT_NE(hole, nullptr);
    int16_t& holes = GetViewLayerSwitches().holes;
    int16_t& marks = GetGuiSimSettings().markingShow;
    const int16_t keptHoles = holes, keptMarks = marks;
    holes = 1;
    struct Case {
        int16_t on;
        long flags;
        bool marked;
    };
    for (const Case& c : {Case{0, 0, false}, Case{1, 0x10000, false}, Case{1, 0, true}}) {
        hole->screen[0] = hole->screen[1] = -5;
        marks = c.on;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawHoleCircles(view, c.flags);
        glFinish();
        EXPECT_EQ(hole->screen[0], c.marked ? Px(30) : -5) << c.on << " " << c.flags;
        EXPECT_EQ(hole->screen[1], c.marked ? Px(30) : -5) << c.on << " " << c.flags;
    }
    holes = keptHoles;
    marks = keptMarks;
}

} // namespace
