// The tool path written as a DXF drawing: layers by tool colour, lines, arcs, circles and 3-D
// polylines from the recorded moves, the drawing plane and the left-out rapid moves.
#include "nckernel/support/DxfTestText.h"
#include "nckernel/GuiToolpathDxf.h"
#include "nckernel/dxf/DxfCtrl.h"
#include "nckernel/dxf/DxfReader.h"
#include "nckernel/dxf/ToolPathDxf.h"

#include "nckernel/guiapi/GuiCutColours.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ToolTraceCircles.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/workactions/ToolPathSegments.h"
#include "toolform/qxlholelist.h"
#include "toolform/toolform.h"
#include "cutsolid/slgeometry.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "../views/MotionRecording.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Record layouts of the test path. Straight moves (code 404): the end point and the tool colour
// (0 the fixed colour).
// Arcs (types 5 and 9, XY; 10, ZX): the twelve arc values, the colour, the number of points the
// display passes on the way and those points, the end point last. Other moves (type 14): the colour,
// the number of points and the points.
void PathConsumer(int kind, int motionKind, int) {
    const double* v = GetCurrentRecordValues();
    uint8_t* header = PendingPathGroupHeader();
    ToolPathAttributes a;
    if (kind == 4) {
        AddPendingPathPoint(v[0], v[1], v[2]);
        const bool rapid = motionKind == 5;
        // The move segmentation leaves the tool-trace circle at the end of each feed move.
        if (!rapid) {
            const double from[3] = {0, 0, 0};
            SegmentLinearMove(from, v[0], v[1], v[2], 1, 0);
        }
        // Colour 0 stands for the fixed colour of the path (kind 1).
        header[kSegmentKindByte] = rapid ? 4 : v[3] == 0 ? 1 : 3;
        header[kSegmentColourByte] = static_cast<uint8_t>(v[3]);
        a.modal = rapid ? 1 : 2;
    } else if (kind == 5 || kind == 9 || kind == 10) {
        const int count = static_cast<int>(v[13]);
        for (int i = 0; i < count; ++i)
            AddPendingPathPoint(v[14 + 3 * i], v[15 + 3 * i], v[16 + 3 * i]);
        header[kSegmentKindByte] = 3;
        header[kSegmentColourByte] = static_cast<uint8_t>(v[12]);
        a.modal = kind == 5 ? 4 : 8;
    } else if (kind == 14) {
        const int count = static_cast<int>(v[1]);
        for (int i = 0; i < count; ++i)
            AddPendingPathPoint(v[2 + 3 * i], v[3 + 3 * i], v[4 + 3 * i]);
        header[kSegmentKindByte] = 3;
        header[kSegmentColourByte] = static_cast<uint8_t>(v[0]);
        a.modal = 2;
    } else {
        return;
    }
    PutToolPathAttributes(header, a);
}

class ToolPathDxfTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        StartMotionRecording((m_dir / "path.mof").wstring());
        ASSERT_NE(StartPathPointList(), nullptr);
        SetMotionRecordConsumer(PathConsumer);
        m_view = CreateKernelView(false);
        ASSERT_GE(m_view, 0);
        GetKernelViewTable().active = m_view;
        m_out = (m_dir / "path.dxf").wstring();
    }
    void TearDown() override {
        SetMotionRecordConsumer(nullptr);
        CloseMotionFile();
        DestroyAllKernelViews();
        NcKernelTest::TearDown();
    }
    void Put(int code, std::vector<double> values, int motionKind = 1) {
        values.resize(static_cast<size_t>(code % 100));
        PutMotionRecord(code, values.data(), motionKind, GetPathClassSettings().feed);
    }
    void Line(double x, double y, double z, int colour) { Put(404, {x, y, z, double(colour)}); }
    void Rapid(double x, double y, double z, int colour) { Put(404, {x, y, z, double(colour)}, 5); }
    // An XY arc of type 9 (counter-clockwise) or 5 (clockwise) ending at e about c, through the points.
    void ArcXY(int type, qxpos e, qxpos c, int colour, std::vector<qxpos> via) {
        via.push_back(e);
        std::vector<double> v = {e.x, e.y, c.x,  c.y, e.z, 1, c.x - e.x, c.y - e.y, c.z - e.z, 0, 0, 0, double(colour),
                                 double(via.size())};
        for (const qxpos& p : via)
            v.insert(v.end(), {p.x, p.y, p.z});
        Put(type * 100 + static_cast<int>(v.size()), v);
    }
    // The text of the written file's entities, one group per line as "code value".
    std::vector<std::string> EntityGroups() {
        const std::string text = ReadBytes(m_out);
        const std::vector<std::string> lines = dxftext::CrlfLines(text);
        std::vector<std::string> groups;
        bool inEntities = false;
        for (size_t i = 0; i + 1 < lines.size(); i += 2) {
            if (lines[i] == "2" && lines[i + 1] == "ENTITIES") {
                inEntities = true;
                continue;
            }
            if (inEntities && lines[i] == "0" && lines[i + 1] == "ENDSEC") break;
            if (inEntities) groups.push_back(lines[i] + " " + lines[i + 1]);
        }
        return groups;
    }
    std::unique_ptr<CDxfCtrl> ReadBack() {
        CDxfReader reader;
        EXPECT_EQ(reader.Read(m_out.c_str()), 0);
        auto ctrl = std::make_unique<CDxfCtrl>();
        EXPECT_EQ(ctrl->Load(reader, 1), 0);
        return ctrl;
    }
    int m_view = -1;
    std::wstring m_out;
};


TEST_F(ToolPathDxfTest, LinesArcsCirclesAndPolylinesOnLayersByToolColour) {
    Line(1, 1, 1, 0); // in the fixed colour, before any layer: not written
    Rapid(0, 0, 10, 5);
    Line(10, 0, 0, 5);
    ArcXY(9, {0, 10, 0}, {0, 0, 0}, 5, {{std::sqrt(50.0), std::sqrt(50.0), 0}});
    Rapid(0, 10, 20, 6);
    ArcXY(5, {0, 10, 20}, {0, 0, 20}, 6, {{10, 0, 20}, {0, -10, 20}, {-10, 0, 20}});
    Line(5, 5, 20, 5);
    Put(1408, {5, 2, 6, 6, 20, 7, 5, 20});
    ASSERT_EQ(guiToolpathDxfOut(m_out.c_str(), 0, 0), 0);

    const std::vector<std::string> expected = {
        "0 LINE", "10 1.000000", "20 1.000000", "30 1.000000", "11 0.000000", "21 0.000000", "31 10.000000",
        "6 DASHED", "62 256", "8 1",
        "0 LINE", "10 0.000000", "20 0.000000", "30 10.000000", "11 10.000000", "21 0.000000", "31 0.000000",
        "62 256", "8 1",
        "0 ARC", "40 10.000000", "10 0.000000", "20 0.000000", "30 0.000000", "210 0.000000", "220 0.000000",
        "230 1.000000", "50 0.000000", "51 90.000000", "62 256", "8 1",
        "0 LINE", "10 0.000000", "20 10.000000", "30 0.000000", "11 0.000000", "21 10.000000", "31 20.000000",
        "6 DASHED", "62 256", "8 2",
        "0 CIRCLE", "40 10.000000", "10 0.000000", "20 0.000000", "30 20.000000", "210 0.000000", "220 0.000000",
        "230 1.000000", "62 256", "8 2",
        "0 LINE", "10 0.000000", "20 10.000000", "30 20.000000", "11 5.000000", "21 5.000000", "31 20.000000",
        "62 256", "8 3",
        "0 POLYLINE", "70 8", "66 1", "62 256", "8 3",
        "0 VERTEX", "10 5.000000", "20 5.000000", "30 20.000000", "70 32", "8 3",
        "0 VERTEX", "10 6.000000", "20 6.000000", "30 20.000000", "70 32", "8 3",
        "0 VERTEX", "10 7.000000", "20 5.000000", "30 20.000000", "70 32", "8 3",
        "0 SEQEND", "8 3"};
    EXPECT_THAT(EntityGroups(), ::testing::ElementsAreArray(expected));

    const auto ctrl = ReadBack();
    ASSERT_EQ(ctrl->layers.size(), 3u);
    // Without the kernel's colour map every layer takes the index nearest to black.
    ASSERT_EQ(KernelColorMap(), nullptr);
    for (const auto& l : ctrl->layers) {
        EXPECT_EQ(l->lineType, L"Continuous");
        EXPECT_EQ(l->colour, 7);
    }
    ASSERT_EQ(ctrl->lineTypes.size(), 2u);
    EXPECT_EQ(ctrl->lineTypes[1]->name, L"DASHED");
}

TEST_F(ToolPathDxfTest, RapidMovesLeftOutStillMoveThePreviousPoint) {
    Rapid(0, 0, 10, 5);
    Line(10, 0, 0, 5);
    Rapid(0, 10, 20, 6);
    Line(5, 5, 20, 6);
    ASSERT_EQ(guiToolpathDxfOut(m_out.c_str(), kToolPathDxfNoRapid, 0), 0);
    // The first line has no point to start from: its layer 1 stays empty. The second starts where
    // the left-out rapid move ended.
    const std::vector<std::string> expected = {"0 LINE",      "10 0.000000", "20 10.000000", "30 20.000000",
                                               "11 5.000000", "21 5.000000", "31 20.000000", "62 256",
                                               "8 2"};
    EXPECT_EQ(EntityGroups(), expected);
}

TEST_F(ToolPathDxfTest, HiddenMovesAndTheWorkOrigin) {
    // Straight moves hidden by the view's motion-bit list, whether or not its filter is on.
    GetKernelView(m_view)->hideLists[3] = {2};
    GetKernelView(m_view)->filterOn = 0;
    // Work coordinate 2 at (10, 20, 30) with a U offset of 4 that a U axis on X adds; diameter
    // programming halves X: the origin is (7, 20, 30).
    WorkCoordEntry& w = WorkCoordinateTable()[2];
    w.offset[0] = 10, w.offset[1] = 20, w.offset[2] = 30, w.offset[6] = 4;
    NcMachineAxes& axes = GetNcMachineAxes();
    const NcMachineAxes savedAxes = axes;
    axes.axes[3].letter = L'U';
    axes.axes[3].baseAxis = L'X' - 32;
    GetCoordinateState().DiameterProgramming = 1;
    Rapid(0, 0, 10, 5);
    Line(50, 50, 50, 5); // hidden
    Rapid(17, 25, 35, 5);
    ASSERT_EQ(guiToolpathDxfOut(m_out.c_str(), 0, 2), 0);
    GetCoordinateState().DiameterProgramming = 0;
    axes = savedAxes;
    w = WorkCoordEntry{};
    const std::vector<std::string> expected = {"0 LINE",       "10 43.000000", "20 30.000000", "30 20.000000",
                                               "11 10.000000", "21 5.000000",  "31 5.000000",  "6 DASHED",
                                               "62 256",       "8 1"};
    EXPECT_EQ(EntityGroups(), expected);
}

TEST_F(ToolPathDxfTest, ArcsOffTheDrawingPlaneBecomePolylines) {
    Rapid(0, 0, 0, 5);
    // A ZX arc from the origin to (10, 0, 10) about (10, 0, 0).
    const double h = 10 - std::sqrt(50.0), k = std::sqrt(50.0);
    Put(1020, {10, 10, 0, 10, 0, 1, 0, 0, -10, 0, 0, 0, 5, 2, h, 0, k, 10, 0, 10});
    ASSERT_EQ(guiToolpathDxfOut(m_out.c_str(), 1, 0), 0);
    const std::vector<std::string> flat = {
        "0 POLYLINE", "70 8",        "66 1",        "62 256",      "8 1",         "0 VERTEX",     "10 0.000000",
        "20 0.000000", "30 0.000000", "70 32",      "8 1",         "0 VERTEX",    "10 2.928932",  "20 0.000000",
        "30 0.000000", "70 32",       "8 1",         "0 VERTEX",    "10 10.000000", "20 0.000000", "30 0.000000",
        "70 32",       "8 1",         "0 SEQEND",    "8 1"};
    EXPECT_EQ(EntityGroups(), flat);

    // Three-dimensional: the arc is kept, counter-clockwise about (F - C) x (Q - C), here +Y.
    ASSERT_EQ(guiToolpathDxfOut(m_out.c_str(), 0, 0), 0);
    const auto ctrl = ReadBack();
    CDxfSpecificShapeFinder arcs(1);
    for (const auto& s : ctrl->layers[0]->shapes)
        s->Find(arcs);
    ASSERT_EQ(arcs.results.size(), 1u);
    const DxfShapeInfo& arc = arcs.results[0];
    EXPECT_NEAR(arc.radius, 10, 1e-6);
    EXPECT_NEAR(arc.centre.x, 10, 1e-6);
    EXPECT_NEAR(arc.centre.z, 0, 1e-6);
    EXPECT_NEAR(arc.points.front().x, 0, 1e-5);
    EXPECT_NEAR(arc.points.front().z, 0, 1e-5);
    EXPECT_NEAR(arc.points.back().x, 10, 1e-5);
    EXPECT_NEAR(arc.points.back().z, 10, 1e-5);
}

TEST_F(ToolPathDxfTest, FailuresAreReportedAndNothingIsWritten) {
    Rapid(0, 0, 10, 5);
    EXPECT_EQ(guiToolpathDxfOut(nullptr, 0, 0), -5);
    EXPECT_EQ(GetMessageTotalCount(), 1);
    GetKernelViewTable().active = -1;
    EXPECT_EQ(guiToolpathDxfOut(m_out.c_str(), 0, 0), -9998);
    EXPECT_EQ(GetMessageTotalCount(), 2);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "path.dxf"));
}

TEST_F(ToolPathDxfTest, AFileThatCannotBeWrittenIsAFailure) {
    Rapid(0, 0, 10, 5);
    Line(10, 0, 0, 5);
    const std::wstring unwritable = (m_dir / "no such folder" / "path.dxf").wstring();
    EXPECT_EQ(guiToolpathDxfOut(unwritable.c_str(), 0, 0), -1);
    ASSERT_EQ(GetMessageTotalCount(), 1);
    EXPECT_EQ(GetLastPostedMessage()->msg.code, -3904);
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    // A writable path afterwards still writes.
    EXPECT_EQ(guiToolpathDxfOut(m_out.c_str(), 0, 0), 0);
    EXPECT_EQ(GetMessageTotalCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(m_out));
}

// Holes of the hole check: a good one on "Hole", a failed one on "HoleError", a selected one left
// out; all referred to the origin of work coordinate 1 and drawn flat.
TEST_F(ToolPathDxfTest, CheckedHolesBecomeCircles) {
    FreeKernelHoleList();
    // The hole list's grid spans the scene: the scene an earlier test left would part these holes
    // into other cells and change the order they are written in.
    ClearSceneExtent();
    ResetKernelHoleList();
    ASSERT_NE(GetKernelHoleList(), nullptr);
    tagToolList drill;
    drill.number = 1, drill.type = kToolDrill, drill.diameter = 5;
    tagSLm4x4s I{};
    for (int i = 0; i < 4; ++i)
        I.m[i][i] = 1;
    tagHole* holes[3] = {};
    for (int i = 0; i < 3; ++i)
        qxlAddHoleList(GetKernelHoleList(), {10.0 + 30 * i, 20, 5}, {10.0 + 30 * i, 20, -10}, &drill, I, -1, 3000,
                       250, L"G81", 5, -10, 0, 0, &holes[i], 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(holes[2], nullptr);
    holes[1]->flags = kHoleDepthShort;
    holes[2]->state |= 1;
    WorkCoordEntry& w = WorkCoordinateTable()[1];
    w.offset[0] = 1, w.offset[1] = 2, w.offset[2] = 3;
    GetGuiSimSettings().holeCheck = 1;
    Rapid(0, 0, 10, 5);
    ASSERT_EQ(guiToolpathDxfOut(m_out.c_str(), 1, 1), 0);
    GetGuiSimSettings().holeCheck = 0;
    WorkCoordinateTable()[1] = WorkCoordEntry{};
    const qxpos d = qxlGetDirectionHole(holes[0]);
    FreeKernelHoleList();
    ASSERT_NEAR(std::fabs(d.z), 1, 1e-12);
    const std::string n = d.z > 0 ? "230 1.000000" : "230 -1.000000";
    // The circle's centre is written in its entity coordinates: x turns round about -Z.
    const std::string x1 = d.z > 0 ? "10 9.000000" : "10 -9.000000";
    const std::string x2 = d.z > 0 ? "10 39.000000" : "10 -39.000000";
    // The holes of one grid cell come newest first.
    const std::vector<std::string> expected = {
        "0 CIRCLE", "40 2.500000", x2, "20 18.000000", "30 0.000000", "210 0.000000", "220 0.000000", n, "62 256",
        "8 HoleError",
        "0 CIRCLE", "40 2.500000", x1, "20 18.000000", "30 0.000000", "210 0.000000", "220 0.000000", n, "62 256",
        "8 Hole"};
    EXPECT_EQ(EntityGroups(), expected);
    const auto ctrl = ReadBack();
    ASSERT_EQ(ctrl->layers.size(), 3u);
    EXPECT_EQ(ctrl->layers[1]->name, L"HoleError");
    EXPECT_EQ(ctrl->layers[2]->name, L"Hole");
    EXPECT_EQ(ctrl->layers[2]->lineType, L"Continuous");
}

TEST(ToolPathDxfColourTest, NearestAutocadColourIndex) {
    const struct {
        uint8_t r, g, b;
        int32_t index;
    } cases[] = {{255, 0, 0, 1},     {0, 0, 0, 7},     {255, 255, 255, 255}, {0, 0, 255, 5},
                 {128, 128, 128, 8}, {254, 1, 0, 1},   {255, 127, 0, 30},    {255, 127, 127, 11},
                 {76, 38, 38, 19},   {51, 51, 51, 250}, {0, 255, 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(NearestDxfColorIndex(c.r, c.g, c.b), c.index);
    }
}

} // namespace

namespace {

// The groups of `part` found one after the other in `all`.
bool HoldsRun(const std::vector<std::string>& all, const std::vector<std::string>& part) {
    return std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
}

class ToolTraceDxfTest : public ToolPathDxfTest {
protected:
    void SetUp() override {
        ToolPathDxfTest::SetUp();
        InstallToolTraceCircles();
        ResetToolTraceCircles();
        m_tool.number = 7, m_tool.type = kToolFlat, m_tool.diameter = 10;
        ToolChannelRecord* channel = GetToolChannel(CurrentToolChannel());
        ASSERT_NE(channel, nullptr);
        m_saved = channel->current;
        channel->current.tool = &m_tool;
        GetGuiSimSettings().radiusShow = 1;
    }
    void TearDown() override {
        GetGuiSimSettings().radiusShow = 0;
        if (ToolChannelRecord* channel = GetToolChannel(CurrentToolChannel())) channel->current = m_saved;
        WorkCoordinateTable()[1] = WorkCoordEntry{};
        FreeToolTraceCircles();
        ToolPathDxfTest::TearDown();
    }
    tagToolList m_tool;
    ToolStationRecord m_saved;
};

// Each feed move leaves the milling tool's edge circle (radius half the diameter) on the layer
// "ToolRadius", made with colour 255 and the first line type, referred to the work origin.
TEST_F(ToolTraceDxfTest, FeedMovesLeaveTheToolCircleOnItsLayer) {
    WorkCoordEntry& w = WorkCoordinateTable()[1];
    w.offset[0] = 1, w.offset[1] = 2, w.offset[2] = 3;
    Rapid(0, 0, 10, 5);
    Line(10, 0, 0, 5);
    Line(10, 20, 0, 5);
    ASSERT_EQ(guiToolpathDxfOut(m_out.c_str(), 1, 1), 0);
    const std::vector<std::string> groups = EntityGroups();
    for (const char* y : {"20 -2.000000", "20 18.000000"}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(HoldsRun(groups, {"0 CIRCLE", "40 5.000000", "10 9.000000", y, "30 0.000000", "210 0.000000",
                                      "220 0.000000", "230 1.000000", "62 256", "8 ToolRadius"}));
    }
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "8 ToolRadius"), 2) << "one circle per feed move";
    const auto ctrl = ReadBack();
    const CDxfLayer* layer = ctrl->FindLayer(L"ToolRadius");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->colour, 255);
    EXPECT_EQ(layer->lineType, L"Continuous");
}

// No circle is written when the display is off, when the tool is no milling tool, or when the
// view's hide lists leave the circles' tool out (whether or not its filter is on).
TEST_F(ToolTraceDxfTest, CirclesThatAreOffOrHiddenAreNotWritten) {
    struct Case {
        const char* what;
        int16_t display;
        int32_t type;
        bool hideTool;
    };
    const Case cases[] = {{"display off", 0, kToolFlat, false},
                          {"turning tool", 1, 80001, false},
                          {"tool hidden", 1, kToolFlat, true}};
    Rapid(0, 0, 10, 5);
    Line(10, 0, 0, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetGuiSimSettings().radiusShow = c.display;
        m_tool.type = c.type;
        QxViewCtx* view = GetKernelView(m_view);
        view->hideLists[0].clear();
        if (c.hideTool) view->hideLists[0].push_back(7);
        ASSERT_EQ(guiToolpathDxfOut(m_out.c_str(), 1, 0), 0);
        const std::vector<std::string> groups = EntityGroups();
        EXPECT_EQ(std::count(groups.begin(), groups.end(), "8 ToolRadius"), 0);
        EXPECT_EQ(std::count(groups.begin(), groups.end(), "0 LINE"), 1) << "the move itself is written";
        view->hideLists[0].clear();
    }
}

// Circles past the first block are kept; an existing layer keeps its colour and line type; the
// plane of a ZX drawing turns the circles' normals onto the drawing's Z.
TEST_F(ToolTraceDxfTest, CirclesSpanBlocksAndKeepAnExistingLayer) {
    const int n = kTraceCirclesPerBlock + 3;
    for (int i = 0; i < n; ++i) {
        const double at[3] = {double(i), 0, 0};
        AddToolTraceCircle(at);
    }
    CDxfCtrl ctrl;
    ctrl.AddLineType(1);
    CDxfLayer* mine = ctrl.GetLayer(L"ToolRadius");
    mine->colour = 3;
    mine->lineType = L"DASHED";
    AddTraceCirclesToDxf(ctrl, L"ToolRadius", nullptr, 3, qxpos{0, 0, 0});
    ASSERT_EQ(mine->shapes.size(), static_cast<size_t>(n));
    EXPECT_EQ(mine->colour, 3);
    EXPECT_EQ(mine->lineType, L"DASHED");
    const auto* last = dynamic_cast<const CDxfCircle*>(mine->shapes.back().get());
    ASSERT_NE(last, nullptr);
    const tagSLm4x4s zx = ToolPathDxfTransform(3);
    const qxpos z = slMultiM3x3(qxpos{0, 0, 1}, &zx);
    EXPECT_NEAR(std::fabs(z.z), 0, 1e-9) << "the tool axis lies in the ZX drawing";
    EXPECT_NEAR(last->normal.x, z.x, 1e-9);
    EXPECT_NEAR(last->normal.y, z.y, 1e-9);
    EXPECT_NEAR(last->normal.z, z.z, 1e-9);
    EXPECT_NEAR(last->GetRadius(), 5, 1e-12);

    // A fresh control gets the layer with colour 255 and a standard line type of its own.
    CDxfCtrl bare;
    AddTraceCirclesToDxf(bare, L"ToolRadius", nullptr, 1, qxpos{0, 0, 0});
    ASSERT_NE(bare.FindLayer(L"ToolRadius"), nullptr);
    EXPECT_EQ(bare.FindLayer(L"ToolRadius")->colour, 255);
    ASSERT_FALSE(bare.lineTypes.empty());
    EXPECT_EQ(bare.FindLayer(L"ToolRadius")->lineType, bare.lineTypes.front()->name);

    ResetToolTraceCircles();
    CDxfCtrl after;
    AddTraceCirclesToDxf(after, L"ToolRadius", nullptr, 1, qxpos{0, 0, 0});
    EXPECT_EQ(after.FindLayer(L"ToolRadius"), nullptr) << "a reset discards the circles";
}

} // namespace
