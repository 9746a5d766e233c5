// Drawing the tool path into a kernel view: the strips handed to GL (their vertices, dash and colour)
// for small hand-made point lists, the pixels they leave in an offscreen view, the filter, print
// settings, the mark points and the arrow heads.

#include "nckernel/views/ToolPathDraw.h"

#include "cutsolid/slcolor.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewOverlay.h"
#include "nckernel/workactions/ToolPathSegments.h"

#include "../support/NcKernelTestSupport.h"
#include "nckernel/support/OffscreenKernelView.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Recorded {
    bool dashed;
    std::vector<double> vertices;
    std::array<float, 3> colour;
    float lineWidth;
};

std::vector<qxpos> Line(std::initializer_list<qxpos> points) {
    return points;
}

class ToolPathDrawTest : public NcKernelTest, protected OffscreenKernelView {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        OpenView();
        if (!surface || HasFatalFailure()) return;
        UseCentredBox();
        FreePathPointList();
        ASSERT_NE(StartPathPointList(), nullptr);
        SetToolPathStripObserver([this](const ToolPathStrip& s) {
            Recorded r{s.dashed, s.vertices, {}, 0};
            GLfloat c[4];
            glGetFloatv(GL_CURRENT_COLOR, c);
            r.colour = {c[0], c[1], c[2]};
            glGetFloatv(GL_LINE_WIDTH, &r.lineWidth);
            strips.push_back(r);
        });
        m_settings = GetGuiSimSettings();
    }
    void TearDown() override {
        SetToolPathStripObserver(nullptr);
        GetToolPathDisplaySettings() = ToolPathDisplaySettings{};
        if (surface) GetGuiSimSettings() = m_settings;
        FreePathPointList();
        CloseView();
        NcKernelTest::TearDown();
    }

    static void Add(uint8_t kind, uint8_t colour, const std::vector<qxpos>& points, ToolPathAttributes a = {}) {
        for (const qxpos& p : points)
            AddPendingPathPoint(p.x, p.y, p.z);
        uint8_t* header = PendingPathGroupHeader();
        header[kSegmentKindByte] = kind;
        header[kSegmentColourByte] = colour;
        PutToolPathAttributes(header, a);
        ASSERT_EQ(FlushPathPointGroup(0), 0);
    }

    static std::vector<double> Flat(const std::vector<qxpos>& points) {
        std::vector<double> v;
        for (const qxpos& p : points)
            v.insert(v.end(), {p.x, p.y, p.z});
        return v;
    }

    static std::array<float, 3> MapColour(int index) {
        float rgba[4];
        slGetColor(index, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    static bool LitNear(const std::vector<uint8_t>& rgb, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const std::vector<int> p = PixelAt(rgb, x + dx, y + dy);
                if (p[0] + p[1] + p[2] > 60) return true;
            }
        return false;
    }

    std::vector<Recorded> strips;
    GuiSimSettings m_settings;
};

// Window pixel of a model point in the centred box: 120 units over 100 pixels around the origin.
int Px(double v) {
    return static_cast<int>(std::floor(50 + v * 100.0 / 120.0));
}

TEST_F(ToolPathDrawTest, StripsBreakAtColourKindAndHiddenEntriesAndStartAtThePreviousPoint) {
    if (!surface) return;
    Add(3, 5, Line({{0, 0, 0}, {10, 0, 0}}));   // first entry: no previous point
    Add(3, 5, Line({{20, 0, 0}}));              // same colour and kind: the strip goes on
    Add(3, 7, Line({{20, 10, 0}}));             // new colour: a strip from (20, 0)
    Add(4, 7, Line({{30, 10, 0}}));             // rapid: dashed, from (20, 10)
    Add(0, 7, Line({{30, 20, 0}}));             // not shown: breaks the line
    Add(9, 7, Line({{99, 99, 0}}));             // a mark never joins a line
    Add(3, 7, Line({{40, 20, 0}}));             // after the break: from (30, 20)
    DrawToolPath(view, static_cast<long>(kDrawFrame));
    ASSERT_EQ(strips.size(), 4u);
    EXPECT_EQ(strips[0].vertices, Flat({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
    EXPECT_EQ(strips[1].vertices, Flat({{20, 0, 0}, {20, 10, 0}}));
    EXPECT_EQ(strips[2].vertices, Flat({{20, 10, 0}, {30, 10, 0}}));
    EXPECT_EQ(strips[3].vertices, Flat({{30, 20, 0}, {40, 20, 0}}));
    const bool dashed[] = {false, false, true, false};
    const int colour[] = {5, 7, 7, 7};
    for (size_t i = 0; i < strips.size(); ++i) {
        EXPECT_EQ(strips[i].dashed, dashed[i]) << i;
        EXPECT_EQ(strips[i].colour, MapColour(colour[i])) << i;
    }
    EXPECT_DOUBLE_EQ(GetToolPathDrawState().lastDrawn[0].x, 40);
}

TEST_F(ToolPathDrawTest, HiddenRapidsAndFilteredEntriesLeaveTheNextLineStartingWhereTheyEnded) {
    if (!surface) return;
    ToolPathAttributes rapid, feed, otherTool;
    rapid.modal = 1, feed.modal = 2, otherTool.modal = 2, otherTool.toolNo = 7;
    const auto fill = [&] {
        FreePathPointList();
        ASSERT_NE(StartPathPointList(), nullptr);
        Add(3, 5, Line({{0, 0, 0}, {10, 0, 0}}), feed);
        Add(4, 5, Line({{10, 10, 0}}), rapid);
        Add(3, 5, Line({{20, 10, 0}}), otherTool);
        Add(3, 5, Line({{30, 10, 0}}), feed);
    };
    struct Case {
        const char* what;
        int32_t show;
        int16_t filterOn;
        std::vector<int32_t> tools, motion;
        std::vector<std::vector<qxpos>> want;
    };
    const std::vector<Case> cases = {
        {"everything shown", 0x60, 0, {}, {}, {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}, {{10, 10, 0}, {20, 10, 0}, {30, 10, 0}}}},
        {"rapids not shown", 0x40, 0, {}, {}, {{{0, 0, 0}, {10, 0, 0}}, {{10, 10, 0}, {20, 10, 0}, {30, 10, 0}}}},
        {"list 4 holding 1 hides rapids", 0x60, 1, {}, {1}, {{{0, 0, 0}, {10, 0, 0}}, {{10, 10, 0}, {20, 10, 0}, {30, 10, 0}}}},
        {"list 4 holding 3 hides nothing", 0x60, 1, {}, {3}, {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}, {{10, 10, 0}, {20, 10, 0}, {30, 10, 0}}}},
        {"tool 7 hidden", 0x60, 1, {7}, {}, {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}, {{20, 10, 0}, {30, 10, 0}}}},
        {"lists ignored while the filter is off", 0x60, 0, {7}, {1}, {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}, {{10, 10, 0}, {20, 10, 0}, {30, 10, 0}}}},
        {"tool path not shown", 0x20, 0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        fill();
        view->toolPathShow = c.show;
        view->filterOn = c.filterOn;
        view->hideLists[0] = c.tools;
        view->hideLists[3] = c.motion;
        strips.clear();
        DrawToolPath(view, static_cast<long>(kDrawFrame));
        ASSERT_EQ(strips.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < strips.size(); ++i)
            EXPECT_EQ(strips[i].vertices, Flat(c.want[i])) << c.what << " strip " << i;
    }
}

TEST_F(ToolPathDrawTest, FilterComparesValuesAndBits) {
    if (!surface) return;
    ToolPathAttributes a;
    a.toolNo = 3, a.workCoord = 54, a.plane = 2, a.modal = 4, a.displayClass = 32, a.displayFlags = 0x100;
    struct Case {
        int list;
        std::vector<int32_t> values;
        int shown;
    };
    const Case cases[] = {
        {0, {3}, 0},   {0, {4}, 1},   {1, {54}, 0},   {2, {2}, 0},      {2, {1}, 1},  {3, {4}, 0},
        {3, {2, 8}, 1}, {3, {6}, 1},  {4, {32}, 0},   {4, {16}, 1},     {5, {256}, 0}, {5, {512, 64}, 1},
        {5, {0x300}, 1},
    };
    for (const Case& c : cases) {
        for (auto& l : view->hideLists)
            l.clear();
        view->hideLists[c.list] = c.values;
        EXPECT_EQ(IsToolPathEntryShown(a, view), c.shown) << "list " << c.list + 1 << " first " << c.values[0];
    }
    EXPECT_EQ(IsToolPathEntryShown(a, nullptr), 1);
}

TEST_F(ToolPathDrawTest, ALongRunIsFlushedInPiecesThatJoinUp) {
    if (!surface) return;
    std::vector<qxpos> run;
    for (int i = 0; i < 3000; ++i)
        run.push_back({-50 + i * 0.03, std::sin(i * 0.01) * 20, 0});
    Add(3, 5, run);
    DrawToolPath(view, static_cast<long>(kDrawFrame));
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].vertices.size(), kToolPathStripFlushDoubles);
    // The second piece starts at the first one's last vertex; together they hold every point once.
    std::vector<double> joined = strips[0].vertices;
    ASSERT_GE(strips[1].vertices.size(), 3u);
    EXPECT_TRUE(std::equal(strips[1].vertices.begin(), strips[1].vertices.begin() + 3, joined.end() - 3));
    joined.insert(joined.end(), strips[1].vertices.begin() + 3, strips[1].vertices.end());
    EXPECT_EQ(joined, Flat(run));
}

TEST_F(ToolPathDrawTest, LinesReachThePixelsAndHiddenRapidsDoNot) {
    if (!surface) return;
    tagColorMap* map = slCreateColorMap();
    ASSERT_NE(map, nullptr);
    slChangeColorMap(map, 1, 255, 255, 255);
    slColorMap(map);
    Add(3, 1, Line({{-40, -30, 0}, {40, -30, 0}}));
    Add(4, 1, Line({{40, 30, 0}}));
    Add(3, 1, Line({{-40, 30, 0}}));
    view->toolPathShow = 0x40;
    DrawToolPath(view, static_cast<long>(kDrawFrame));
    const std::vector<uint8_t> rgb = WindowPixels();
    slColorMap(nullptr);
    slDestroyColorMap(map);
    EXPECT_TRUE(LitNear(rgb, Px(0), Px(-30))) << "feed line";
    EXPECT_TRUE(LitNear(rgb, Px(0), Px(30))) << "line after the hidden rapid";
    EXPECT_FALSE(LitNear(rgb, Px(40), Px(0))) << "hidden rapid";
    EXPECT_FALSE(LitNear(rgb, Px(0), Px(0)));

    // A pick pass draws nothing.
    glClear(GL_COLOR_BUFFER_BIT);
    strips.clear();
    DrawToolPath(view, 0x10000);
    EXPECT_TRUE(strips.empty());
    EXPECT_FALSE(LitNear(WindowPixels(), Px(0), Px(-30)));
}

// The stocks' section clips the path to the side they keep (below the point for axis code 58).
TEST_F(ToolPathDrawTest, TheSectionClipsThePathToTheSideTheStocksKeep) {
    if (!surface) return;
    tagColorMap* map = slCreateColorMap();
    ASSERT_NE(map, nullptr);
    slChangeColorMap(map, 1, 255, 255, 255);
    slColorMap(map);
    Add(3, 1, Line({{-40, -30, -50}, {40, -30, -50}}));
    Add(0, 1, Line({{-40, 30, 50}}));
    Add(3, 1, Line({{40, 30, 50}}));
    StockSectionSettings& section = GetStockSectionSettings();
    section.on = 1;
    section.axis = 58;
    section.point = {0, 0, 0};
    DrawToolPath(view, static_cast<long>(kDrawFrame));
    std::vector<uint8_t> rgb = WindowPixels();
    EXPECT_TRUE(LitNear(rgb, Px(0), Px(-30))) << "below the section";
    EXPECT_FALSE(LitNear(rgb, Px(0), Px(30))) << "above the section";
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0)) << "the clip plane is switched off again";

    section.axis = -58;
    glClear(GL_COLOR_BUFFER_BIT);
    DrawToolPath(view, static_cast<long>(kDrawFrame));
    rgb = WindowPixels();
    EXPECT_FALSE(LitNear(rgb, Px(0), Px(-30)));
    EXPECT_TRUE(LitNear(rgb, Px(0), Px(30)));
    GetStockSectionSettings() = StockSectionSettings{};
    slColorMap(nullptr);
    slDestroyColorMap(map);
}

TEST_F(ToolPathDrawTest, PrintsWidenTheLineAndMonochromePrintsDrawBlack) {
    if (!surface) return;
    Add(3, 5, Line({{0, 0, 0}, {10, 0, 0}}));
    Add(3, 7, Line({{20, 0, 0}}));
    glLineWidth(1.0f);
    GetPlotOutSettings().lineWidthFactor = 3;
    GetPlotOutSettings().black = 1;
    DrawToolPath(view, static_cast<long>(kDrawPrint));
    ASSERT_EQ(strips.size(), 2u);
    for (const Recorded& r : strips) {
        EXPECT_EQ(r.colour, (std::array<float, 3>{0, 0, 0}));
        EXPECT_FLOAT_EQ(r.lineWidth, 3.0f);
    }
    GLfloat width;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 1.0f) << "the width is restored";

    // A screen frame keeps the colours and the width.
    strips.clear();
    DrawToolPath(view, static_cast<long>(kDrawFrame));
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[1].colour, MapColour(7));
    EXPECT_FLOAT_EQ(strips[1].lineWidth, 1.0f);
}

TEST_F(ToolPathDrawTest, MarkPointsAreRememberedWithoutTouchingTheLine) {
    if (!surface) return;
    Add(3, 5, Line({{0, 0, 0}, {10, 0, 0}}));
    Add(8, 5, Line({{5, 5, 5}, {6, 6, 6}}));
    Add(10, 5, Line({{7, 7, 7}}));
    Add(3, 5, Line({{20, 0, 0}}));
    DrawToolPath(view, static_cast<long>(kDrawFrame));
    const ToolPathDrawState& s = GetToolPathDrawState();
    EXPECT_TRUE(s.markFFound[0]);
    EXPECT_DOUBLE_EQ(s.markF[0].z, 5);
    EXPECT_TRUE(s.markMFound);
    EXPECT_DOUBLE_EQ(s.markM.x, 7);
    EXPECT_FALSE(s.otherMarks);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].vertices, Flat({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
    Add(12, 5, Line({{1, 1, 1}}));
    DrawToolPath(view, static_cast<long>(kDrawFrame));
    EXPECT_TRUE(GetToolPathDrawState().otherMarks);
}

// The overlay of marks: with point display on, every shown point gets an arrow head pointing back
// along the path; a highlighted entry gets none.
TEST_F(ToolPathDrawTest, ArrowHeadsMarkThePointsOfShownEntries) {
    if (!surface) return;
    GetGuiSimSettings().arrowShow = 1;
    GetToolPathDisplaySettings().arrowRgb[0] = 255;
    Add(3, 5, Line({{-40, 0, 0}, {0, 0, 0}}));
    DrawToolPathMarks(view, static_cast<long>(kDrawFrame));
    std::vector<uint8_t> rgb = WindowPixels();
    // The head at (0, 0) points back to -x: its barbs lie left of the point, none to the right.
    EXPECT_TRUE(LitNear(rgb, Px(0) - 6, Px(0)));
    EXPECT_FALSE(LitNear(rgb, Px(0) + 8, Px(0)));

    FreePathPointList();
    ASSERT_NE(StartPathPointList(), nullptr);
    Add(3, 16, Line({{-40, 0, 0}, {0, 0, 0}}));
    glClear(GL_COLOR_BUFFER_BIT);
    DrawToolPathMarks(view, static_cast<long>(kDrawFrame));
    rgb = WindowPixels();
    EXPECT_FALSE(LitNear(rgb, Px(0) - 6, Px(0))) << "highlighted entry";
}

TEST_F(ToolPathDrawTest, AnArrowHeadLosesOnlyTheBarbThatWouldLeaveTheView) {
    if (!surface) return;
    ASSERT_EQ(BeginViewOverlay2D(), 0);
    glColor3f(1, 1, 1);
    // Pointing back to -x from (90, 1): the lower barb would end below the picture.
    const double from[2] = {60, 1}, to[2] = {90, 1};
    DrawMarkerArrowHead(view, from, to);
    // Too short a step draws nothing.
    const double near[2] = {30, 50}, at[2] = {31, 50};
    DrawMarkerArrowHead(view, near, at);
    EndViewOverlay2D();
    const std::vector<uint8_t> rgb = WindowPixels();
    int upper = 0, lower = 0;
    for (int x = 78; x <= 86; ++x) {
        const std::vector<int> up = PixelAt(rgb, x, 1), up2 = PixelAt(rgb, x, 2), down = PixelAt(rgb, x, 0);
        upper += up[0] > 100 || up2[0] > 100 ? 1 : 0;
        lower += down[0] > 100 ? 1 : 0;
    }
    EXPECT_GT(upper, 0);
    EXPECT_EQ(lower, 0);
    EXPECT_FALSE(LitNear(rgb, 25, 50));
}

} // namespace

// A scene frame lays the marks over the tool path only where the path is shown: not while the view
// hides its tool path, and not in a view that shows nothing but the machine model.
TEST_F(ToolPathDrawTest, TheSceneDrawsTheMarksOnlyWhereTheToolPathIsShown) {
    if (!surface) return;
    GetGuiSimSettings().arrowShow = 1;
    GetGuiSimSettings().axisShow = 0;
    GetToolPathDisplaySettings().arrowRgb[0] = 255;
    Add(3, 5, Line({{-40, 0, 0}, {0, 0, 0}}));
    const int32_t mode = view->displayMode, show = view->toolPathShow;
    const struct {
        int32_t displayMode, toolPathShow;
        bool marked;
    } cases[] = {{kViewWire, 0x60, true}, {kViewWire, 0x20, false}, {kViewMachineModel, 0x60, false}};
    for (const auto& c : cases) {
        view->displayMode = c.displayMode;
        view->toolPathShow = c.toolPathShow;
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(DrawViewScene(view, kDrawFrame), 0);
        EXPECT_EQ(LitNear(WindowPixels(), Px(0) - 6, Px(0)), c.marked) << c.displayMode << " " << c.toolPathShow;
    }
    view->displayMode = mode;
    view->toolPathShow = show;
}
