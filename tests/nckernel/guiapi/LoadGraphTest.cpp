// The cutting-load graph: scaling and axis labels, the polyline over time or length, the pick modes,
// the graph view's fit and drawing, and the CSV text of the records.

#include "nckernel/guiapi/LoadGraph.h"

#include "nckernel/GuiGraph.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slview.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewContext.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "platform/GlSurface.h"

#include "nckernel/guiapi/FrameTestSupport.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Builds a record from the fields the graph reads. The argument line is a one-based character
// position in the NC text, not a line number, and 0 is used where the text plays no part.
CuttingLoadRecord GraphRecord(float volume, float seconds, float length, int32_t tool, float feed = 100,
                              float speed = 1000, int64_t line = 0) {
    CuttingLoadRecord r;
    r.volume = volume, r.seconds = seconds, r.length = length, r.tool = tool;
    r.feed = feed, r.speed = speed, r.textPosition = line;
    return r;
}

// Resets the shared records, graph state and tool filter before and after each test. The filter
// lives in the cutting-load totals, not in the graph state, so replacing that state alone would
// let a filter leak into the next test.
class LoadGraphTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearGraphRecords();
        GetLoadGraphState() = LoadGraphState{};
        GetCuttingLoadTotals().toolFilter = 0;
    }
    void TearDown() override {
        ClearGraphRecords();
        GetLoadGraphState() = LoadGraphState{};
        GetCuttingLoadTotals().toolFilter = 0;
        NcKernelTest::TearDown();
    }
    // A view of the graph's kind without a GL view: the camera only.
    static QxViewCtx CameraView(int width, int height) {
        QxViewCtx view;
        view.displayMode = static_cast<int32_t>(kGraphViewKind);
        view.windowWidth = view.imageWidth = width;
        view.windowHeight = view.imageHeight = height;
        return view;
    }
};

TEST_F(LoadGraphTest, EmptyHistoryScalesTo500By300) {
    QxViewCtx view = CameraView(200, 100);
    ComputeGraphScale(&view);
    const LoadGraphState& g = GetLoadGraphState();
    // With no records the fallback ranges apply: the scaled extent is 500 * 200 / 100 = 1000, and
    // the X scale divides that by the 300 units of the axis.
    EXPECT_EQ(g.maxY, 500);
    EXPECT_EQ(g.totalX, 300);
    EXPECT_DOUBLE_EQ(g.scaledX, 1000);
    EXPECT_DOUBLE_EQ(g.xScale, 1000.0 / 300);
    EXPECT_TRUE(BuildGraphPolyline().empty());
}

TEST_F(LoadGraphTest, YKindsAndXUnitsOfARecord) {
    // The derived kinds come from these fields: 6 / 2 = 3 for the volume rate and 300 / 1500 = 0.2
    // for the feed per revolution.
    const CuttingLoadRecord r = GraphRecord(6, 2, 5, 1, 300, 1500);
    const struct {
        int32_t kind;
        double value;
    } ys[] = {{kGraphVolume, 6}, {kGraphVolumeRate, 3}, {kGraphFeed, 300}, {kGraphFeedPerRev, 0.2}, {kGraphSpindle, 1500},
              // Roughness needs the tool's turning entry: none here.
              {8, 0}};
    for (const auto& c : ys)
        EXPECT_NEAR(GraphYValue(r, c.kind), c.value, 1e-6) << c.kind;
    // No spindle: no feed per revolution, and no rate without time.
    EXPECT_EQ(GraphYValue(GraphRecord(6, 2, 5, 1, 300, 0), kGraphFeedPerRev), 0);
    EXPECT_EQ(GraphYValue(GraphRecord(6, 0, 5, 1), kGraphVolumeRate), 0);
    EXPECT_EQ(GraphXStep(r, kGraphSeconds), 2);
    EXPECT_NEAR(GraphXStep(r, kGraphMinutes), 2.0 / 60, 1e-12);
    EXPECT_EQ(GraphXStep(r, 2), 5);
    // A unit that is not known falls back to the length, the same as unit 2.
    EXPECT_EQ(GraphXStep(r, 9), 5);
}

TEST_F(LoadGraphTest, PolylineFollowsTheFilterAndTheUnit) {
    AppendGraphRecord(GraphRecord(4, 60, 10, 1));
    AppendGraphRecord(GraphRecord(9, 30, 20, 2));
    AppendGraphRecord(GraphRecord(2, 90, 5, 1));
    LoadGraphState& g = GetLoadGraphState();
    QxViewCtx view = CameraView(300, 100);
    ComputeGraphScale(&view);
    // Maximum 9 and total 60 + 30 + 90 = 180 seconds. The 300 x 100 window makes the scaled extent
    // 9 * 3 = 27, so one second is 0.15 wide.
    EXPECT_EQ(g.maxY, 9);
    EXPECT_EQ(g.totalX, 180);
    EXPECT_DOUBLE_EQ(g.scaledX, 27);
    std::vector<GraphVertex> line = BuildGraphPolyline();
    ASSERT_EQ(line.size(), 3u);
    // A vertex sits at the end of its record, after the record's own step has been added: the
    // first lies at 60 seconds, not at 0.
    EXPECT_DOUBLE_EQ(line[0].x, 60 * g.xScale);
    EXPECT_DOUBLE_EQ(line[2].x, 180 * g.xScale);
    EXPECT_EQ(line[1].y, 9);
    EXPECT_EQ(line[1].record, &GetCuttingLoadRecords()[1]);

    // Filter 1 leaves the first and third record: 60 + 90 seconds are 2.5 minutes, and the skipped
    // record adds nothing to the X position.
    GetCuttingLoadTotals().toolFilter = 1;
    g.xUnit = kGraphMinutes;
    g.yKind = kGraphFeed;
    ComputeGraphScale(&view);
    EXPECT_EQ(g.maxY, 100);
    EXPECT_DOUBLE_EQ(g.totalX, 2.5);
    line = BuildGraphPolyline();
    ASSERT_EQ(line.size(), 2u);
    EXPECT_DOUBLE_EQ(line[0].x, 1 * g.xScale);
    EXPECT_DOUBLE_EQ(line[1].x, 2.5 * g.xScale);
    // The vertex points to the record in the full list, here index 2, although it is only the
    // second vertex; picking relies on that link.
    EXPECT_EQ(line[1].record, &GetCuttingLoadRecords()[2]);
    // A filter that matches nothing: no polyline, and the empty scale.
    GetCuttingLoadTotals().toolFilter = 7;
    ComputeGraphScale(&view);
    EXPECT_TRUE(BuildGraphPolyline().empty());
    EXPECT_EQ(g.maxY, 500);
}

TEST_F(LoadGraphTest, LabelTextsKeepTheDecimalsTheirDecadeNeeds) {
    const struct {
        double value, decade;
        const wchar_t* text;
    } cases[] = {{0.5, 1, L"0.5"},           {2, 10, L"2."},          {0, 100, L"0."},
                 {0.00005, 1e-4, L"0.00005"}, {0.0002, 1e-3, L"0.0002"}, {123456789.5, 1e6, L"123456789.5"},
                 {1e12, 1e6, L"1000000000000."}};
    for (const auto& c : cases) {
        // The longest text expected, 1000000000000. with its final point, takes 14 characters plus
        // the terminator, so it fits into 16.
        wchar_t text[16];
        FormatGraphLabel(c.value, c.decade, text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

TEST_F(LoadGraphTest, AxisLabelsTakeTheirDecadeAndShowInsideTheVisibleArea) {
    AppendGraphRecord(GraphRecord(0.35f, 200, 1, 1));
    QxViewCtx view = CameraView(200, 100);
    // The fit comes first because it sets both the scale and the visible box against which the
    // labels are then judged.
    ASSERT_EQ(FitGraphView(&view, true), 0);
    const LoadGraphState& g = GetLoadGraphState();
    UpdateGraphAxisLabels(&view);
    // Y decade 1 for 0.35: 0, 0.1, ... 1.9; X decade 500 for 200 seconds: 0, 50, ... 950.
    EXPECT_NEAR(g.labels[3].value, 0.3, 1e-12);
    EXPECT_STREQ(g.labels[3].text, L"0.3");
    EXPECT_NEAR(g.labels[kGraphFirstXLabel + 3].value, 150, 1e-12);
    EXPECT_STREQ(g.labels[kGraphFirstXLabel + 3].text, L"150.");
    // Label values are in data units while the box is in scaled ones, so an X label has to be
    // multiplied by xScale before it can be compared; Y is not scaled. A label exactly on the
    // border counts as outside.
    const double yTop = view.currentBox[4], xRight = view.currentBox[3];
    for (int i = 0; i < kGraphLabelCount; ++i) {
        const GraphAxisLabel& l = g.labels[i];
        const bool inside = i < kGraphFirstXLabel
                                ? l.value > view.currentBox[1] && l.value < yTop
                                : l.value * g.xScale > view.currentBox[0] && l.value * g.xScale < xRight;
        EXPECT_EQ(l.visible, inside ? 1 : 0) << i;
    }
    // The label at the origin lies on the axis, inside the area; one far up does not.
    EXPECT_EQ(g.labels[0].visible, 1);
    // The fit for 0.35 ends at 0.55 * 0.7 = 0.385, far below this label's 1.9.
    EXPECT_EQ(g.labels[19].visible, 0);
    // Above a million the Y axis has no labels.
    AppendGraphRecord(GraphRecord(2e6f, 1, 1, 1));
    // Puts the new maximum of 2e6 into the shared graph state before the labels are worked out
    // again. The old texts must then be emptied, not just hidden.
    ComputeGraphScale(&view);
    UpdateGraphAxisLabels(&view);
    EXPECT_EQ(g.labels[1].value, 0);
    EXPECT_EQ(g.labels[1].visible, 0);
    EXPECT_STREQ(g.labels[1].text, L"");
}

TEST_F(LoadGraphTest, FitPutsTheOriginAtFortyFivePercentOfTheView) {
    AppendGraphRecord(GraphRecord(40, 10, 1, 1));
    QxViewCtx view = CameraView(200, 100);
    // A posture other than 0, so that the check below shows the fit putting it back.
    view.posture = 5;
    ASSERT_EQ(FitGraphView(&view, true), 0);
    EXPECT_EQ(view.posture, 0);
    const double* b = view.currentBox;
    const double w = b[3] - b[0], h = b[4] - b[1];
    EXPECT_NEAR(-b[0] / w, 0.45, 1e-12);
    EXPECT_NEAR(-b[1] / h, 0.45, 1e-12);
    // Twice min(40, 80) is the box height; the window's ratio widens it. The graph lies inside.
    EXPECT_NEAR(h, 80, 1e-9);
    EXPECT_NEAR(w, 160, 1e-9);
    EXPECT_GT(b[4], 40);
    EXPECT_GT(b[3], GetLoadGraphState().scaledX);
    EXPECT_EQ(FitGraphView(nullptr, false), -1);
}

// Three records worked by hand: volumes 10, 30, 20 over 1, 2 and 1 seconds in a 200 x 100 window give
// a maximum of 30, a total of 4 s, a scaled extent of 60 and an X scale of 15; the box of twice 30 is
// widened to 120 x 60 and moved so that the origin sits at 0.45 of it. Windows without a width or a
// height must still give finite cameras.
TEST_F(LoadGraphTest, FitOfThreeRecordsWorkedByHand) {
    AppendGraphRecord(GraphRecord(10, 1, 1, 1));
    AppendGraphRecord(GraphRecord(30, 2, 1, 1));
    AppendGraphRecord(GraphRecord(20, 1, 1, 1));
    const struct {
        int width, height;
        double scaledX, xScale;
        double box[4]; // x min, y min, x max, y max
    } cases[] = {
        {200, 100, 60, 15, {-54, -27, 66, 33}},
        {200, 0, 30, 7.5, {-27, -27, 33, 33}}, // no height: the ratio is taken as 1 and no zoom is made
        {0, 100, 0, 0, {0, 0, 0, 0}},          // no width: nothing to scale along X
    };
    const LoadGraphState& g = GetLoadGraphState();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        QxViewCtx view = CameraView(c.width, c.height);
        ASSERT_EQ(FitGraphView(&view, true), 0);
        EXPECT_EQ(g.maxY, 30);
        EXPECT_EQ(g.totalX, 4);
        EXPECT_DOUBLE_EQ(g.scaledX, c.scaledX);
        EXPECT_DOUBLE_EQ(g.xScale, c.xScale);
        // The box keeps the minima of x and y at 0 and 1 and their maxima at 3 and 4, so the four
        // expected numbers map to indices 0, 1, 3 and 4.
        EXPECT_NEAR(view.currentBox[0], c.box[0], 1e-9);
        EXPECT_NEAR(view.currentBox[1], c.box[1], 1e-9);
        EXPECT_NEAR(view.currentBox[3], c.box[2], 1e-9);
        EXPECT_NEAR(view.currentBox[4], c.box[3], 1e-9);
        // With an X scale of 0, as in the window without width, any division by it would give
        // infinity or NaN; the labels must stay finite even then.
        UpdateGraphAxisLabels(&view);
        for (const GraphAxisLabel& l : g.labels)
            EXPECT_TRUE(std::isfinite(l.value));
    }
    // The last case above left the shared X scale at 0. The polyline uses that state, so a proper
    // window has to be fitted again first.
    QxViewCtx view = CameraView(200, 100);
    ASSERT_EQ(FitGraphView(&view, true), 0);
    const std::vector<GraphVertex> line = BuildGraphPolyline();
    ASSERT_EQ(line.size(), 3u);
    // X is the running time times 15: after 1, 3 and 4 seconds that gives 15, 45 and 60.
    const double expected[3][2] = {{15, 10}, {45, 30}, {60, 20}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(line[static_cast<size_t>(i)].x, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(line[static_cast<size_t>(i)].y, expected[i][1]) << i;
        // Every vertex lies inside the fitted view.
        EXPECT_GT(line[static_cast<size_t>(i)].x, view.currentBox[0]);
        EXPECT_LT(line[static_cast<size_t>(i)].x, view.currentBox[3]);
        EXPECT_LT(line[static_cast<size_t>(i)].y, view.currentBox[4]);
    }
}

TEST_F(LoadGraphTest, PickModesTakeTheFilteredRecordNumber) {
    // Tools alternate 1, 2, 1, 2, so with filter 2 the pick number 1 means list index 3, while
    // without a filter number and index agree.
    for (int i = 0; i < 4; ++i)
        AppendGraphRecord(GraphRecord(static_cast<float>(i + 1), 1, 1, i % 2 + 1));
    const auto& records = GetCuttingLoadRecords();
    LoadGraphState& g = GetLoadGraphState();
    g.pickMode = kGraphPickOne;
    GetCuttingLoadTotals().toolFilter = 2;
    ApplyGraphPick(1); // the second record of tool 2
    EXPECT_EQ(g.selected, &records[3]);
    ApplyGraphPick(5); // no such record: nothing changes
    EXPECT_EQ(g.selected, &records[3]);

    GetCuttingLoadTotals().toolFilter = 0;
    g.pickMode = kGraphPickTwo;
    ApplyGraphPick(0);
    EXPECT_EQ(g.firstPicked, &records[0]);
    EXPECT_EQ(g.secondPicked, nullptr);
    ApplyGraphPick(0); // the first again is not the second
    EXPECT_EQ(g.secondPicked, nullptr);
    ApplyGraphPick(2);
    EXPECT_EQ(g.secondPicked, &records[2]);
    ApplyGraphPick(3); // both set: a new first
    EXPECT_EQ(g.firstPicked, &records[3]);
    EXPECT_EQ(g.secondPicked, nullptr);

    // The picks are pointers into the record list, so emptying the list has to reset them or they
    // would dangle.
    ClearGraphRecords();
    EXPECT_EQ(g.selected, nullptr);
    EXPECT_EQ(g.firstPicked, nullptr);
}

TEST_F(LoadGraphTest, AppendAndClearRefitTheGraphView) {
    QxViewCtx* view = new QxViewCtx(CameraView(200, 100));
    view->previewKind = 1;
    KernelViewTable& table = GetKernelViewTable();
    ASSERT_EQ(table.slots[7], nullptr);
    // The table gets a plain pointer; the test keeps ownership, so it must empty the slot again
    // before the delete at the end.
    table.slots[7] = view;
    EXPECT_EQ(FindGraphView(), view);
    GetLoadGraphState().autoFit = true;
    AppendGraphRecord(GraphRecord(10, 1, 1, 1));
    // One record of 10 in a 2:1 window has a scaled extent of 20, and the box height is twice the
    // smaller of the two, 20.
    EXPECT_NEAR(view->currentBox[4] - view->currentBox[1], 20, 1e-9);
    // Without auto-fit the view keeps its camera.
    GetLoadGraphState().autoFit = false;
    AppendGraphRecord(GraphRecord(30, 1, 1, 1));
    // A refit to the new maximum of 30 would have given a height of 60.
    EXPECT_NEAR(view->currentBox[4] - view->currentBox[1], 20, 1e-9);
    view->posture = 3;
    ClearGraphRecords();
    // Clearing refits even with auto-fit off. The empty scale of 500 by 1000 gives a box height of
    // 2 * 500 = 1000.
    EXPECT_EQ(view->posture, 0);
    EXPECT_NEAR(view->currentBox[4] - view->currentBox[1], 1000, 1e-9);
    table.slots[7] = nullptr;
    delete view;
}

TEST_F(LoadGraphTest, PickModeExportTogglesAndClearsThePicks) {
    AppendGraphRecord(GraphRecord(1, 1, 1, 1));
    LoadGraphState& g = GetLoadGraphState();
    // Asking for the mode that is already on switches picking off and returns 0; asking for the
    // other one switches straight over and returns 1.
    const struct {
        int16_t twoPoints;
        long result;
        int32_t mode;
    } steps[] = {{0, 1, kGraphPickOne}, {0, 0, 0}, {0, 1, kGraphPickOne}, {1, 1, kGraphPickTwo}, {1, 0, 0}};
    for (const auto& s : steps) {
        // Picks and interval are set again before every step, so each transition, switching off
        // included, must clear them itself.
        g.selected = g.firstPicked = &GetCuttingLoadRecords()[0];
        g.intervalTime = 7;
        EXPECT_EQ(guiSetPickModeGraph(s.twoPoints), s.result);
        EXPECT_EQ(g.pickMode, s.mode);
        EXPECT_EQ(g.selected, nullptr);
        EXPECT_EQ(g.firstPicked, nullptr);
        EXPECT_EQ(g.intervalTime, 0);
    }
}

TEST_F(LoadGraphTest, TwoPointResultSumsFromOnePickToTheOtherInclusive) {
    // Seconds are powers of two and lengths ten times that, so a sum tells which records were
    // counted: 14 is 2 + 4 + 8 and 10 is 2 + 8.
    AppendGraphRecord(GraphRecord(1, 1, 10, 3));
    AppendGraphRecord(GraphRecord(2, 2, 20, 3));
    AppendGraphRecord(GraphRecord(4, 4, 40, 5));
    AppendGraphRecord(GraphRecord(8, 8, 80, 3));
    const auto& records = GetCuttingLoadRecords();
    LoadGraphState& g = GetLoadGraphState();
    auto pack = std::make_unique<tagGUIPackParams>();
    // Nothing picked.
    pack->bFlag[0] = 1;
    EXPECT_EQ(guiGetPickResultGraph(pack.get()), -1);
    // Only the first point.
    g.firstPicked = &records[1];
    pack->bFlag[0] = 1;
    ASSERT_EQ(guiGetPickResultGraph(pack.get()), 0);
    EXPECT_EQ(pack->bFlag[0], 1);
    EXPECT_EQ(pack->bFlag[1], 0);
    EXPECT_EQ(pack->dValue[0], 2);
    EXPECT_EQ(pack->dValue[4], 3);
    EXPECT_EQ(pack->dValue[10], 0);
    // The second picked before the first in the list: records 1 to 3 counted once each.
    g.firstPicked = &records[3];
    g.secondPicked = &records[1];
    pack->bFlag[0] = 1;
    ASSERT_EQ(guiGetPickResultGraph(pack.get()), 0);
    EXPECT_EQ(pack->bFlag[1], 1);
    EXPECT_EQ(pack->dValue[1], 2);
    EXPECT_EQ(pack->dValue[10], 14);
    EXPECT_EQ(pack->dValue[11], 140);
    // The filter skips record 2 (tool 5).
    GetCuttingLoadTotals().toolFilter = 3;
    pack->bFlag[0] = 1;
    ASSERT_EQ(guiGetPickResultGraph(pack.get()), 0);
    EXPECT_EQ(pack->dValue[10], 10);
    EXPECT_EQ(pack->dValue[11], 100);
    // A filter the picks fail: the walk meets neither, the last interval stays.
    GetCuttingLoadTotals().toolFilter = 5;
    pack->bFlag[0] = 1;
    ASSERT_EQ(guiGetPickResultGraph(pack.get()), 0);
    EXPECT_EQ(pack->dValue[10], 10);
    // Switching the mode on clears the interval and both picks, so the picks are put back by hand.
    // The same walk now gives 0, which shows that the 10 before was a kept value and not a new
    // sum.
    EXPECT_EQ(guiSetPickModeGraph(1), 1);
    g.firstPicked = &records[3];
    g.secondPicked = &records[1];
    pack->bFlag[0] = 1;
    ASSERT_EQ(guiGetPickResultGraph(pack.get()), 0);
    EXPECT_EQ(pack->dValue[10], 0);
}

TEST_F(LoadGraphTest, OnePointResultAndTotalsOfTheFilteredRecords) {
    AppendGraphRecord(GraphRecord(3, 30, 5, 1, 200, 400));
    AppendGraphRecord(GraphRecord(6, 60, 7, 2, 300, 0));
    AppendGraphRecord(GraphRecord(9, 90, 9, 1, 100, 1000));
    const auto& records = GetCuttingLoadRecords();
    LoadGraphState& g = GetLoadGraphState();
    // The pack starts zeroed, so bFlag[0] is 0 and the calls below ask for the one-point result.
    auto pack = std::make_unique<tagGUIPackParams>();
    EXPECT_EQ(guiGetPickResultGraph(pack.get()), -1);
    g.selected = &records[1];
    ASSERT_EQ(guiGetPickResultGraph(pack.get()), 0);
    EXPECT_EQ(pack->dValue[0], 6);
    EXPECT_EQ(pack->dValue[2], 60);
    EXPECT_EQ(pack->dValue[3], 7);
    EXPECT_EQ(pack->dValue[4], 2);
    EXPECT_EQ(pack->dValue[6], 0);
    EXPECT_EQ(pack->dValue[7], 300);
    EXPECT_EQ(pack->dValue[8], 0); // no spindle speed
    EXPECT_EQ(pack->dValue[9], 0);
    // The time runs from the start of the list through the selected record: 30 + 60 = 90 seconds.
    EXPECT_EQ(pack->dValue[10], 90); // the time up to and including it
    g.selected = &records[2];
    GetCuttingLoadTotals().toolFilter = 1;
    ASSERT_EQ(guiGetPickResultGraph(pack.get()), 0);
    // Feed over spindle speed, 100 / 1000.
    EXPECT_DOUBLE_EQ(pack->dValue[8], 0.1);
    EXPECT_EQ(pack->dValue[10], 0); // only without a filter

    // With one null pointer the call must fail before writing anything, and the starting value of
    // -1 shows that the other output was left alone.
    double volume = -1, minutes = -1;
    EXPECT_EQ(guiGetTotalValueGraph(&volume, nullptr), -1);
    EXPECT_EQ(volume, -1);
    ASSERT_EQ(guiGetTotalValueGraph(&volume, &minutes), 0);
    // Filter 1 takes 3 + 9 = 12 of volume and 30 + 90 = 120 seconds, returned as 2 minutes.
    EXPECT_EQ(volume, 12);
    EXPECT_EQ(minutes, 2);
    GetCuttingLoadTotals().toolFilter = 0;
    ASSERT_EQ(guiGetTotalValueGraph(&volume, &minutes), 0);
    EXPECT_EQ(volume, 18);
    EXPECT_EQ(minutes, 3);
}

TEST_F(LoadGraphTest, SettingExportsAndTheSelectedBlock) {
    guiSetToolNumGraph(4);
    EXPECT_EQ(guiGetToolNumGraph(), 4);
    EXPECT_EQ(GetCuttingLoadTotals().toolFilter, 4);
    const long x = 1, y = 7;
    // A null argument leaves that axis's unit unchanged when setting and is skipped when reading,
    // so each axis can be handled alone.
    guiSetUnitGraph(&x, nullptr);
    long gx = -1, gy = -1;
    guiGetUnitGraph(&gx, &gy);
    EXPECT_EQ(gx, 1);
    EXPECT_EQ(gy, kGraphVolume);
    guiSetUnitGraph(nullptr, &y);
    guiGetUnitGraph(nullptr, &gy);
    EXPECT_EQ(gy, 7);

    auto pack = std::make_unique<tagGUIPackParams>();
    pack->bFlag[0] = 1;
    pack->dValue[0] = 2, pack->dValue[1] = 5;
    guiShowUserRectGraph(pack.get());
    const LoadGraphState& g = GetLoadGraphState();
    EXPECT_EQ(g.userRect, 1);
    EXPECT_EQ(g.userRectY[1], 5);
    // A null pack changes nothing, whereas a pack with bFlag[0] at 0 hides the rectangle and also
    // clears its stored Y values.
    guiShowUserRectGraph(nullptr);
    EXPECT_EQ(g.userRect, 1);
    pack->bFlag[0] = 0;
    guiShowUserRectGraph(pack.get());
    EXPECT_EQ(g.userRect, 0);
    EXPECT_EQ(g.userRectY[1], 0);

    const std::wstring program = L"G01 X1\nG01 X2\n";
    ASSERT_TRUE(InsertNcTextChars(1, program.c_str(), static_cast<int64_t>(program.size())));
    // Position 8 is the G of the second block: the first block takes six characters and its line
    // end the seventh.
    AppendGraphRecord(GraphRecord(1, 1, 1, 1, 100, 1000, 8));
    // Starts at 5 to show that the call without a selection writes -1 and does not just return
    // null.
    long id = 5;
    EXPECT_EQ(guiGetGraphObj(&id), nullptr);
    EXPECT_EQ(id, -1);
    GetLoadGraphState().selected = &GetCuttingLoadRecords()[0];
    const wchar_t* text = guiGetGraphObj(&id);
    ASSERT_NE(text, nullptr);
    // Only the six characters of the block are compared, since the returned text need not end
    // where the block does.
    EXPECT_EQ(std::wstring(text, 6), L"G01 X2");
    EXPECT_EQ(id, 0);

    EXPECT_EQ(guiCheckListCntGraph(), 0);
    // Starts at 1 because one record is already in the list, so the loop ends at exactly 65000,
    // which is still accepted; record 65001 is the first that is refused.
    for (int i = 1; i < 65000; ++i)
        AppendGraphRecord(GraphRecord(1, 1, 1, 1));
    EXPECT_EQ(guiCheckListCntGraph(), 0);
    AppendGraphRecord(GraphRecord(1, 1, 1, 1));
    EXPECT_EQ(guiCheckListCntGraph(), -1);
}

// Binary mode keeps the CRLF line ends that the CSV comparison expects. A file that cannot be
// opened reads as an empty string.
std::string ReadFileBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(LoadGraphTest, CsvHoldsTheHeaderThenOneLinePerFilteredRecord) {
    // The header line is looked up as language text 1524, so the test installs a table of its own
    // and removes it at the end; otherwise later tests would still see it.
    static const mlxConstLanguageTag texts[] = {{1524, L"Volume,Time,Length,Program,Tool"}};
    SetMessLanguageTable(texts, 1);
    const std::wstring program = L"G01 X10 F100\nG01 Y5\n";
    ASSERT_TRUE(InsertNcTextChars(1, program.c_str(), static_cast<int64_t>(program.size())));
    AppendGraphRecord(GraphRecord(1.5f, 0.25f, 10, 1, 100, 1000, 1));
    // Position 14 is the start of the second block, after twelve characters and a line end. The
    // volume 0.00005 needs a fifth decimal, while the other numbers, zero included, keep four.
    AppendGraphRecord(GraphRecord(0.00005f, 2, 3.5f, 2, 100, 1000, 14));
    AppendGraphRecord(GraphRecord(0, 1, 1, 1, 100, 1000, 14));
    const std::wstring path = (m_dir / "load.csv").wstring();
    ASSERT_EQ(WriteGraphCsv(path.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(path), "Volume,Time,Length,Program,Tool\r\n"
                                   "1.5000,0.2500,10.0000,G01 X10 F100,1\r\n"
                                   "0.00005,2.0000,3.5000,G01 Y5,2\r\n"
                                   "0.0000,1.0000,1.0000,G01 Y5,1\r\n");
    GetCuttingLoadTotals().toolFilter = 2;
    ASSERT_EQ(WriteGraphCsv(path.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(path), "Volume,Time,Length,Program,Tool\r\n"
                                   "0.00005,2.0000,3.5000,G01 Y5,2\r\n");
    GetCuttingLoadTotals().toolFilter = 9;
    // Each call writes the same path again, so a result with the header alone also shows that the
    // earlier lines were replaced and not appended to.
    ASSERT_EQ(WriteGraphCsv(path.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(path), "Volume,Time,Length,Program,Tool\r\n");
    // A folder that does not exist: -5.
    EXPECT_EQ(WriteGraphCsv((m_dir / "no" / "load.csv").wstring().c_str()), -5);
    SetMessLanguageTable(nullptr, 0);
}

// The graph drawn into a preview view on an offscreen surface: the Y axis in its colour, and a pick
// at a record's point selects that record.
TEST(LoadGraphView, DrawsTheAxesAndPicksTheRecordUnderThePoint) {
    // This test does not use the fixture above, so it brings up its own kernel and has to clear
    // records, graph state and view slot itself.
    FrameKernel kernel(kFieldVorn);
    ASSERT_EQ(kernel.initResult, 0);
    constexpr int kWidth = 160, kHeight = 100;
    platform::GlSurface* surface = platform::GlCreateOffscreenSurface(kWidth, kHeight);
    if (surface == nullptr) GTEST_SKIP() << "no offscreen GL available";
    QxViewCtx* view = CreateViewContext(surface, surface, kWidth, kHeight, "");
    ASSERT_NE(view, nullptr);
    view->previewKind = 0;
    view->displayMode = static_cast<int32_t>(kGraphViewKind);
    KernelViewTable& table = GetKernelViewTable();
    // A view with previewKind 0 goes into slot 6 here, as the camera-only test pairs previewKind 1
    // with slot 7.
    table.slots[6] = view;
    ClearGraphRecords();
    for (int i = 0; i < 5; ++i)
        AppendGraphRecord(GraphRecord(static_cast<float>(10 + 10 * (i % 2)), 1, 1, 1));
    LoadGraphState& g = GetLoadGraphState();
    g.pickMode = kGraphPickOne;
    // The fit has to come before the drawing, because the pixel positions checked below assume the
    // origin at 45 % of the view.
    ASSERT_EQ(FitGraphView(view, true), 0);
    ASSERT_EQ(DrawView(view, kDrawFrame), 0);

    // The Y axis runs at x = 0 in colour 24, 45 % from the left.
    ASSERT_TRUE(slMakeCurrentView(view->slView));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const int axisX = static_cast<int>(0.45 * kWidth);
    unsigned char rgb[3] = {};
    bool onAxis = false;
    float axis[4] = {};
    slGetColor(24, axis);
    // Allows a difference of less than 2 in 255 per channel for the rounding from float colours to
    // bytes.
    const auto isAxisColour = [&](const unsigned char* c) {
        return std::abs(c[0] - axis[0] * 255) < 2 && std::abs(c[1] - axis[1] * 255) < 2 &&
               std::abs(c[2] - axis[2] * 255) < 2;
    };
    // The axis falls on column 0.45 * 160 = 72, and the neighbours are tried too since rounding
    // may shift the line by one. GL counts rows from the bottom, so row 85 lies well above the X
    // axis.
    for (int dx = -1; dx <= 1 && !onAxis; ++dx) {
        glReadPixels(axisX + dx, kHeight - 15, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        onAxis = isAxisColour(rgb);
    }
    // Left of the axis and below the X axis nothing is drawn.
    unsigned char blank[3] = {};
    glReadPixels(20, 20, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, blank);
    slEndDraw(view->slView, 0);
    EXPECT_TRUE(onAxis);
    EXPECT_FALSE(isAxisColour(blank));

    // Pick at the window position of the fourth record's point (y from the top).
    const std::vector<GraphVertex> line = BuildGraphPolyline();
    ASSERT_EQ(line.size(), 5u);
    const double* b = view->currentBox;
    // The box is mapped onto the window and y is turned over, since GL counts from the bottom and
    // the pick from the top. The fourth point (25.6, 20) in the box from (-28.8, -18) with size 64
    // x 40 lands on column 136 and row 100 - 95 = 5.
    view->pickPoint[0] = static_cast<int32_t>(std::lround((line[3].x - b[0]) / (b[3] - b[0]) * kWidth));
    view->pickPoint[1] = kHeight - static_cast<int32_t>(std::lround((line[3].y - b[1]) / (b[4] - b[1]) * kHeight));
    // The pick pass returns 1 where the frame drawing returned 0, and it must store the record
    // from the full list as the selection.
    EXPECT_EQ(DrawView(view, 0x10000), 1);
    EXPECT_EQ(g.selected, &GetCuttingLoadRecords()[3]);

    // The slot takes the result of the destroy call, so the table does not keep the old view. The
    // surface goes last because the view was created on it.
    table.slots[6] = DestroyViewContext(view);
    ClearGraphRecords();
    g = LoadGraphState{};
    platform::GlDestroySurface(surface);
}

} // namespace
