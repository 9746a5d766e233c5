// Picking the tool path by window coordinates in an offscreen kernel view (120 units over 100
// pixels around the origin): the nearest entry in depth, entries that cannot be picked, the picked
// segment of a polyline, an end-on segment, the section plane and the pick record made.

#include "nckernel/views/ToolPathPick.h"

#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/ToolPathDraw.h"
#include "nckernel/views/ToolPathSearch.h"
#include "nckernel/views/ViewOverlay.h"
#include "nckernel/workactions/ToolPathSegments.h"

#include "../support/NcKernelTestSupport.h"
#include "MotionRecording.h"
#include "nckernel/support/OffscreenKernelView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct NextEntry {
    uint8_t kind = 3;
    uint8_t colour = 5;
    std::vector<qxpos> points;
    ToolPathAttributes attributes;
};
NextEntry g_next;

// Every record becomes the entry the test asked for.
void EntryConsumer(int, int, int) {
    for (const qxpos& p : g_next.points)
        AddPendingPathPoint(p.x, p.y, p.z);
    uint8_t* header = PendingPathGroupHeader();
    header[kSegmentKindByte] = g_next.kind;
    header[kSegmentColourByte] = g_next.colour;
    PutToolPathAttributes(header, g_next.attributes);
}

// Window pixel, y from the top, of a model point in the plane z = 0.
int32_t PixelX(double x) {
    return static_cast<int32_t>(std::lround(50 + x / 1.2));
}
int32_t PixelY(double y) {
    return static_cast<int32_t>(std::lround(50 - y / 1.2));
}

class ToolPathPickTest : public NcKernelTest, protected OffscreenKernelView {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        OpenView();
        if (!surface || HasFatalFailure()) return;
        UseCentredBox();
        StartMotionRecording((m_dir / "pick.mof").wstring());
        FreePathPointList();
        ASSERT_NE(StartPathPointList(), nullptr);
        SetMotionRecordConsumer(EntryConsumer);
        ResetPickState();
        GetPickedElementRecord() = PickedElementRecord{};
    }
    void TearDown() override {
        if (surface) {
            AcceptPickCandidate(true); // frees the candidates
            ResetPickState();
            GetStockSectionSettings() = StockSectionSettings{};
            SetMotionRecordConsumer(nullptr);
            CloseMotionFile();
            FreePathPointList();
            GetNcRunState().RunMode = 0;
        }
        CloseView();
        NcKernelTest::TearDown();
    }

    // One straight record made into an entry of the kind, colour and points given.
    static void Record(uint8_t kind, std::vector<qxpos> points, int64_t text = 0, int32_t modal = 2,
                       uint8_t colour = 5) {
        g_next.kind = kind;
        g_next.colour = colour;
        g_next.points = std::move(points);
        g_next.attributes = ToolPathAttributes{};
        g_next.attributes.modal = modal;
        GetMotionBuffer().blockText = text;
        GetNcInterpState().blockCounter = static_cast<int32_t>(text);
        const qxpos& e = g_next.points.back();
        EmitMove(kMoveLinear, e.x, e.y, e.z, 0, 0, 0);
    }

    void Click(double x, double y) {
        view->pickPoint[0] = PixelX(x);
        view->pickPoint[1] = PixelY(y);
    }

    // Runs the pass's pick-begin and pick-end; the candidate made, or null.
    PickRecord* Pick() {
        EXPECT_EQ(BeginToolPathPick(view), 0);
        EXPECT_EQ(PickToolPath(view), 0);
        return GetKernelPickState().candidates;
    }

    static void ExpectAt(const double* got, const qxpos& want, const char* what) {
        EXPECT_NEAR(got[0], want.x, 1e-6) << what;
        EXPECT_NEAR(got[1], want.y, 1e-6) << what;
        EXPECT_NEAR(got[2], want.z, 1e-6) << what;
    }
};

TEST_F(ToolPathPickTest, TheEntryNearerToTheViewerWinsAmongThoseWithinSixPixels) {
    if (!surface) return;
    // Exactly under the click, far side; 3 units (2.5 pixels) beside it, near side.
    Record(0, {{-30, 0, -50}}, 10);
    Record(3, {{30, 0, -50}}, 20);
    Record(0, {{-30, 3, 50}}, 30);
    Record(3, {{30, 3, 50}}, 40);
    const bool upperNearer = ProjectToWindow(view, {0, 3, 50}).depth < ProjectToWindow(view, {0, 0, -50}).depth;
    Click(0, 0);
    PickRecord* r = Pick();
    const PickedElementRecord& scene = GetPickedElementRecord();
    ASSERT_EQ(scene.filled, 1);
    ASSERT_NE(r, nullptr);
    // The pick names the block that the search by text position finds again.
    const int64_t text = scene.textPosition;
    ASSERT_EQ(SearchToolPath(text), 1);
    EXPECT_DOUBLE_EQ(GetToolPathHighlight().position[2], upperNearer ? 50 : -50);
    SearchToolPath(-99);
    ExpectAt(scene.start, upperNearer ? qxpos{-30, 3, 50} : qxpos{-30, 0, -50}, "start");
    ExpectAt(scene.end, upperNearer ? qxpos{30, 3, 50} : qxpos{30, 0, -50}, "end");
    ExpectAt(scene.snap, upperNearer ? qxpos{0, 3, 50} : qxpos{0, 0, -50}, "middle");
    EXPECT_NEAR(scene.length, 60, 1e-9);
    EXPECT_LT(scene.depth, 1.0);
    EXPECT_EQ(r->kind, 0x10002);
    EXPECT_EQ(r->elementCode, 2);
    EXPECT_EQ(r->count, 2);
    ASSERT_EQ(r->points.size(), 6u);
    EXPECT_DOUBLE_EQ(r->points[0], -30);
    EXPECT_DOUBLE_EQ(r->points[3], 30);
    EXPECT_EQ(r->blockText, text);
    EXPECT_EQ(PickedToolPathEntry().count, 1);
}

TEST_F(ToolPathPickTest, EntriesThatCannotBePickedLeaveThePickEmpty) {
    if (!surface) return;
    struct Case {
        const char* what;
        uint8_t kind;
        uint8_t colour;
        int32_t show;
        double clickX;
        bool picked;
    };
    const Case cases[] = {
        {"a feed line under the click", 3, 5, 0x60, 0, true},
        {"a shown rapid", 4, 5, 0x60, 0, true},
        {"a rapid while rapids are hidden", 4, 5, 0x40, 0, false},
        {"a highlighted entry", 3, 16, 0x60, 0, false},
        {"a click 10 pixels away", 3, 5, 0x60, 12, false},
        {"the tool path not shown", 3, 5, 0x20, 0, false},
    };
    for (const Case& c : cases) {
        FreePathPointList();
        ASSERT_NE(StartPathPointList(), nullptr);
        Record(0, {{0, -30, 0}}, 1);
        Record(c.kind, {{0, 30, 0}}, 2, c.kind == 4 ? 1 : 2, c.colour);
        view->toolPathShow = c.show;
        Click(c.clickX, 0);
        AcceptPickCandidate(true);
        ResetPickState();
        PickRecord* r = Pick();
        EXPECT_EQ(GetPickedElementRecord().filled, c.picked ? 1 : 0) << c.what;
        EXPECT_EQ(r != nullptr, c.picked) << c.what;
        if (!c.picked) {
            EXPECT_EQ(GetPickedElementRecord().textPosition, -1) << c.what;
        }
    }
    FreePathPointList();
    EXPECT_EQ(FindNearestToolPathEntry(view).header, nullptr) << "no list";
    EXPECT_EQ(BeginToolPathPick(nullptr), -1);
    EXPECT_EQ(PickToolPath(nullptr), -1);
}

// A click between two points of a polyline picks the segment toward the nearer point, and the hit
// lies on it where the click's projection falls.
TEST_F(ToolPathPickTest, APolylineGivesTheSegmentTowardTheNearerPoint) {
    if (!surface) return;
    Record(0, {{-48, 0, 0}}, 1);
    Record(3, {{-24, 0, 0}, {0, 0, 0}, {24, 0, 0}}, 7, 4);
    Click(-9.6, 0); // 12 pixels from point 0, 8 from point 1
    PickRecord* r = Pick();
    const PickedElementRecord& scene = GetPickedElementRecord();
    ASSERT_EQ(scene.filled, 1);
    EXPECT_EQ(scene.segmentIndex, 1);
    EXPECT_NEAR(scene.parameter, 0.6, 1e-6);
    ExpectAt(scene.hit, {-9.6, 0, 0}, "picked point");
    ExpectAt(scene.start, {-48, 0, 0}, "start");
    ExpectAt(scene.end, {24, 0, 0}, "end");
    ExpectAt(scene.snap, {-12, 0, 0}, "middle of S and three points");
    EXPECT_NEAR(scene.length, 72, 1e-9);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->count, 4);
    const std::vector<double> want = {-48, 0, 0, -24, 0, 0, 0, 0, 0, 24, 0, 0};
    EXPECT_EQ(r->points, want);
    EXPECT_EQ(r->segmentStart.x, -48);
    EXPECT_EQ(r->segmentEnd.x, 24);

    // Nearer to point 1 from the other side: the segment from point 1 to point 2.
    AcceptPickCandidate(true);
    ResetPickState();
    Click(9.6, 0);
    Pick();
    EXPECT_NEAR(GetPickedElementRecord().parameter, 0.4, 1e-6);
    ExpectAt(GetPickedElementRecord().hit, {9.6, 0, 0}, "second picked point");
}

TEST_F(ToolPathPickTest, ASegmentSeenEndOnGivesItsFirstPoint) {
    if (!surface) return;
    Record(0, {{12, 12, -30}}, 1);
    Record(3, {{12, 12, 30}}, 2);
    Click(12, 12);
    Pick();
    const PickedElementRecord& scene = GetPickedElementRecord();
    ASSERT_EQ(scene.filled, 1);
    EXPECT_DOUBLE_EQ(scene.parameter, 1e-10);
    ExpectAt(scene.hit, {12, 12, -30}, "first point");
}

// A positive axis code keeps what lies below the section point, a negative one what lies above,
// as the stocks' section does; what the section removes cannot be picked.
TEST_F(ToolPathPickTest, TheSectionPlaneHidesWhatLiesBehindIt) {
    if (!surface) return;
    struct Case {
        int16_t on;
        int32_t axis;
        double z;
        bool picked;
    };
    const Case cases[] = {
        {1, 58, -50, true}, {1, 58, 50, false}, {1, -58, -50, false}, {1, -58, 50, true},
        {1, 56, -50, true}, {0, 58, 50, true},
    };
    StockSectionSettings& section = GetStockSectionSettings();
    for (const Case& c : cases) {
        FreePathPointList();
        ASSERT_NE(StartPathPointList(), nullptr);
        // With axis 56 the plane x = 0 passes through the click: the segment lies on the kept side.
        Record(0, {{-30, 0, c.z}}, 1);
        Record(3, {{-0.5, 0, c.z}, {30, 0, c.z}}, 2, 4);
        section.on = c.on;
        section.axis = c.axis;
        section.point = {0, 0, 0};
        Click(-6, 0);
        AcceptPickCandidate(true);
        ResetPickState();
        Pick();
        EXPECT_EQ(GetPickedElementRecord().filled, c.picked ? 1 : 0) << c.axis << " at z " << c.z;
    }
}

TEST_F(ToolPathPickTest, AnArcGivesItsCentreAndRadius) {
    if (!surface) return;
    Record(0, {{10, 0, 0}}, 1);
    // A quarter circle about the origin from (10, 0) to (0, 10): the record keeps the centre
    // relative to its end point in values 7 to 9.
    g_next.kind = 3;
    g_next.points = {{7.0710678, 7.0710678, 0}, {0, 10, 0}};
    g_next.attributes = ToolPathAttributes{};
    g_next.attributes.modal = 4;
    GetMotionBuffer().blockText = 5;
    double v[12] = {0, 10, -10, 0, 0, 1, 0, -10, 0, 0, 0, 0};
    PutMotionRecord(912, v, 3, GetPathClassSettings().feed);
    Click(0, 10);
    PickRecord* r = Pick();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, 0x20002);
    EXPECT_NEAR(r->radius, 10, 1e-9);
    EXPECT_NEAR(PickedToolPathArcRadius(), 10, 1e-9);
    ExpectAt(GetPickedElementRecord().centre, {0, 0, 0}, "centre");
}

// The main view's frame draws the path through the tool-path layer, and its pick walk picks it.
TEST_F(ToolPathPickTest, TheViewLayersDrawAndPickThePath) {
    if (!surface) return;
    const uint32_t edition = GetNcKernelSettings().productMode;
    GetNcKernelSettings().productMode = kEditionVorn;
    InstallViewLayers();
    Record(0, {{-30, 0, 0}}, 1);
    Record(3, {{30, 0, 0}}, 2);
    std::vector<std::vector<double>> strips;
    SetToolPathStripObserver([&](const ToolPathStrip& s) { strips.push_back(s.vertices); });
    view->displayMode = kViewWire | kViewShadedDexel;
    EXPECT_EQ(DrawViewScene(view, kDrawFrame), 0);
    SetToolPathStripObserver(nullptr);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0], (std::vector<double>{-30, 0, 0, 30, 0, 0}));

    Click(6, 0);
    EXPECT_EQ(DrawViewScene(view, 0x10000), 1) << "the pick was taken";
    const KernelPickState& s = GetKernelPickState();
    ASSERT_NE(s.records, nullptr);
    EXPECT_TRUE(s.records->kind & kPickToolPath);
    EXPECT_NEAR(s.records->point.x, 6, 0.01);
    FreeViewLayers();
    GetNcKernelSettings().productMode = edition;
}

} // namespace
