// The picked elements over a view: which records a view shows by their element bits, and the frame
// overlay of the pick list (highlighted polylines, markers at picked points, the two-point line),
// drawn on an offscreen context and read back.

#include "nckernel/views/PickedElements.h"

#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/ViewContext.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "cutsolid/slview.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/OffscreenKernelView.h"

#include <GL/gl.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// Fixture for the display rule and the frame overlay: tests fill the shared pick list through Add,
// draw it into an offscreen view and count pixels of the overlay colours at positions worked out
// by Px. The pick state and layer switches are shared, so SetUp clears the first and saves the
// second, and TearDown puts both back.
class PickedElements : public NcKernelTest, protected OffscreenKernelView {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ResetPickState();
        GetKernelPickState().attributes = 0;
        switches = GetViewLayerSwitches();
    }
    void TearDown() override {
        ResetPickState();
        GetKernelPickState().attributes = 0;
        GetViewLayerSwitches() = switches;
        CloseView();
        NcKernelTest::TearDown();
    }
    // A record of the pick list: its polyline through the points, its picked point, marker or not.
    static PickRecord* Add(int32_t kind, std::initializer_list<qxpos> polyline, qxpos point, bool marker) {
        // The record belongs to the pick list once it is appended, so tests use the returned
        // pointer without deleting it.
        auto* r = new PickRecord;
        r->kind = kind;
        r->value = marker ? 1 : 0;
        r->point = point;
        if (polyline.size() > 0) r->elementCode = 2;
        // The count is in points while the vector holds three numbers for each: three points give
        // a count of 3 and nine values.
        r->count = static_cast<int32_t>(polyline.size());
        for (const qxpos& p : polyline)
            r->points.insert(r->points.end(), {p.x, p.y, p.z});
        AppendPickRecord(r);
        return r;
    }
    // Window pixel of a model point of the centred box (1.2 units a pixel), y from the bottom.
    static int Px(double v) { return static_cast<int>(std::lround((v + 60) / 1.2)); }
    static std::vector<int> LineColour() {
        const uint8_t* c = GetPickOverlayColours().line;
        return {c[0], c[1], c[2]};
    }
    // Pixels of the colour in a square of the given reach about (x, y).
    static int Near(const std::vector<uint8_t>& rgb, int x, int y, const std::vector<int>& colour, int reach) {
        // Only exact colour matches count. A reach of 1 looks at 3 by 3 pixels, which absorbs a
        // rounding difference of one pixel, and a reach of 0 at a single one.
        int n = 0;
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy)
                n += PixelAt(rgb, x + dx, y + dy) == colour ? 1 : 0;
        return n;
    }
    ViewLayerSwitches switches;
};

TEST_F(PickedElements, AViewShowsARecordByTheFirstGroupOfItsElementBits) {
    // No view is opened here: the rule needs only the fields of the view and the record plus the
    // layer switches, so plain objects are enough.
    QxViewCtx view;
    PickRecord r;
    const struct Case {
        const char* what;
        int32_t kind, displayMode, toolPathShow;
        // The work switch is on in every row but the last work-item one, so a hidden result
        // elsewhere cannot come from it.
        int16_t rvl, holes, dxf, work;
        // 0 means shown and 1 hidden; a missing view or record gives -1, as checked after the
        // loop.
        long hidden;
    } cases[] = {
        {"tool path in a wire view showing the path", 0x10002, kViewWire, 0x40, 0, 0, 0, 1, 0},
        {"tool path while only rapids are shown", 0x2, kViewWire, 0x20, 0, 0, 0, 1, 0},
        {"tool path while the path is off", 0x2, kViewWire, 0, 0, 0, 0, 1, 1},
        {"tool path in a machine-model view", 0x2, kViewMachineModel, 0x60, 0, 0, 0, 1, 1},
        {"stock surface in a shaded view", 0x4, kViewShadedDexel, 0, 0, 0, 0, 1, 0},
        {"stock surface in a wire view", 0x4, kViewWire, 0, 0, 0, 0, 1, 1},
        {"stock surface in a machine-model-only view", 0x4, kViewMachineModel, 0, 0, 0, 0, 1, 1},
        {"turning element in a view with mode 8", 0x80, 8, 0, 0, 0, 0, 1, 0},
        {"second stock form in a view with mode 2", 0x100, 2, 0, 0, 0, 0, 1, 0},
        {"profile segment of a revolved stock", 0x8, kViewWire, 0, 1, 0, 0, 1, 0},
        {"profile segment while dexels are shown", 0x8, kViewWire, 0, 0, 0, 0, 1, 1},
        {"profile segment in a shaded view", 0x8, 256, 0, 1, 0, 0, 1, 1},
        {"hole with holes shown", 0x10, kViewWire, 0, 0, 1, 0, 1, 0},
        {"hole with holes off", 0x10, kViewWire, 0, 0, 0, 0, 1, 1},
        {"DXF shape with the drawing shown", 0x20, kViewWire, 0, 0, 0, 1, 1, 0},
        {"DXF shape with the drawing off", 0x20, kViewWire, 0, 0, 0, 0, 1, 1},
        {"model component in a machine-model view", 0x40, kViewMachineModel | kViewWire, 0, 0, 0, 0, 1, 0},
        {"model component in a plain view", 0x40, kViewWire, 0, 0, 0, 0, 1, 1},
        {"work item with the works shown", 0x400, kViewWire, 0, 0, 0, 0, 1, 0},
        {"work item with the works off", 0x400, kViewWire, 0, 0, 0, 0, 0, 1},
        // The first group decides: a stock bit hides a DXF shape in a wire view.
        {"stock and DXF bits, DXF on", 0x24, kViewWire, 0, 0, 0, 1, 1, 1},
        {"no element bit", 0x10000, kViewWire, 0x60, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // One view and one record serve all rows, so every field the rows vary is written again
        // each time.
        SCOPED_TRACE(c.what);
        r.kind = c.kind;
        view.displayMode = c.displayMode;
        view.toolPathShow = c.toolPathShow;
        view.rvlStockDisplay = c.rvl;
        ViewLayerSwitches& s = GetViewLayerSwitches();
        s.holes = c.holes, s.dxf = c.dxf, s.work = c.work;
        EXPECT_EQ(IsPickElementHidden(&view, &r), c.hidden);
    }
    EXPECT_EQ(IsPickElementHidden(nullptr, &r), -1);
    EXPECT_EQ(IsPickElementHidden(&view, nullptr), -1);
}

TEST_F(PickedElements, ShownRecordsDrawTheirPolylineAndMarkerOverTheFrame) {
    OpenView();
    if (!surface || HasFatalFailure()) return;
    UseCentredBox();
    view->displayMode = kViewWire;
    // This bit lets the 0x10002 records through, while the DXF switch turned off below holds back
    // the 0x20 record.
    view->toolPathShow = 0x40;
    GetViewLayerSwitches().dxf = 0;
    // A picked segment along y = 0 with its marker at x = 20; a DXF pick along x = 30 while the
    // drawing is off; a record with one point only.
    Add(0x10002, {{-40, 0, 0}, {-10, 0, 0}, {10, 0, 0}}, {20, 0, 0}, true);
    // It stands where no shown record draws, so overlay pixels found there could only be its own.
    Add(0x20, {{30, -40, 0}, {30, 40, 0}}, {30, 20, 0}, true);
    Add(0x10002, {{-40, 30, 0}}, {-40, 30, 0}, false);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(DrawPickedElements(view), 0);
    const auto rgb = WindowPixels();
    const std::vector<int> line = LineColour();
    const uint32_t m = GetPickOverlayColours().marker;
    // The marker colour is packed with red in the lowest byte, then green, then blue; it is split
    // to match the order of the pixels read back.
    const std::vector<int> marker{int(m & 0xFF), int((m >> 8) & 0xFF), int((m >> 16) & 0xFF)};
    // Each span is sampled at its middle: x = -25 between -40 and -10, and x = 0 between -10 and
    // 10.
    EXPECT_GT(Near(rgb, Px(-25), Px(0), line, 1), 0) << "the polyline's first span";
    EXPECT_GT(Near(rgb, Px(0), Px(0), line, 1), 0) << "and its second";
    EXPECT_EQ(Near(rgb, Px(30), Px(0), line, 2), 0) << "nothing past its last point";
    // The marker's triangle hangs below its apex on the picked point, by up to 8 pixels.
    int triangle = 0;
    // Eight single pixels in column 67 are tested, starting one off the picked point; one in the
    // marker colour is enough.
    for (int dy = 1; dy <= 8; ++dy)
        triangle += Near(rgb, Px(20), Px(0) + dy, marker, 0);
    EXPECT_GT(triangle, 0);
    EXPECT_EQ(Near(rgb, Px(30), Px(-30), line, 2), 0) << "the hidden DXF record";
    EXPECT_EQ(Near(rgb, Px(30), Px(20) + 4, marker, 4), 0) << "and its marker";
    EXPECT_EQ(Near(rgb, Px(-40), Px(30), line, 2), 0) << "a single point is no line";
    EXPECT_EQ(DrawPickedElements(nullptr), -1);
}

TEST_F(PickedElements, TheTwoPointModeJoinsItsTwoShownPoints) {
    OpenView();
    if (!surface || HasFatalFailure()) return;
    UseCentredBox();
    view->displayMode = kViewShadedDexel;
    const std::vector<int> line = LineColour();
    const struct Case {
        const char* what;
        uint32_t mode;
        // In this shaded view a stock record (0x4) is shown and a model component (0x40) is not,
        // so the second row still has two records but only one visible point.
        int32_t secondKind;
        bool third, joined;
    } cases[] = {
        {"two stock points", kPickModeTwoPoints, 0x4, false, true},
        {"a hidden second point", kPickModeTwoPoints, 0x40, false, false},
        {"another mode", kPickModeMultiple, 0x4, false, false},
        {"three records", kPickModeTwoPoints, 0x4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without emptying the list, records of earlier rows would pile up and there would no
        // longer be exactly two to join.
        FreePickList();
        GetKernelPickState().attributes = c.mode;
        // The records carry no polyline, so the line colour can only come from the joining line,
        // sampled at its middle (0, 20), pixel (50, 67).
        Add(0x4, {}, {-40, 20, 0}, false);
        Add(c.secondKind, {}, {40, 20, 0}, false);
        if (c.third) Add(0x4, {}, {0, -40, 0}, false);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(DrawPickedElements(view), 0);
        EXPECT_EQ(Near(WindowPixels(), Px(0), Px(20), line, 1) > 0, c.joined);
    }
}

// A view on an offscreen window, for the highlights inverted into its front buffer.
class HoverOnWindow : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ResetPickState();
        surface = platform::GlCreateOffscreenSurface(100, 100);
        // The skip leaves SetUp at once, but TearDown still runs, which is why it checks the view
        // and the surface for null.
        if (!surface) GTEST_SKIP() << "no offscreen GL available";
        view = CreateViewContext(surface, surface, 100, 100, "");
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->slView, nullptr);
        const double box[6] = {-60, -60, -100, 60, 60, 100};
        std::copy(box, box + 6, view->currentBox);
        view->displayMode = 0x2; // no layer of the main table draws in it
        slSetBackgroundColor(view->slView, 0, 0, 0);
        ASSERT_TRUE(Current());
        // Highlights are inverted straight into the front buffer, so that buffer needs a known
        // black start; drawing then goes back to the back buffer.
        glDrawBuffer(GL_FRONT);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawBuffer(GL_BACK);
    }
    void TearDown() override {
        ResetPickState();
        // The view was made on the surface, so it goes first.
        if (view) DestroyViewContext(view);
        if (surface) platform::GlDestroySurface(surface);
        NcKernelTest::TearDown();
    }
    // Makes the context current and sets the projection. LitInRow ends the draw when it has read
    // its pixels, so tests call this again before the next highlight is toggled.
    bool Current() { return slMakeCurrentView(view->slView) && SetViewProjection(view, 0x111) == 0; }
    // Lit pixels of the front buffer in the row of model y (1.2 units a pixel).
    int LitInRow(double y) {
        std::vector<uint8_t> rgb(100 * 100 * 3);
        if (!slMakeCurrentView(view->slView)) return -1;
        glReadBuffer(GL_FRONT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 100, 100, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glReadBuffer(GL_BACK);
        slEndDraw(view->slView, 0);
        // y = 30 gives row 75. Two rows on either side are read as well to absorb rounding, so y
        // must stay within about -57 to 56 for the index to remain inside the buffer.
        const int row = static_cast<int>(std::lround((y + 60) / 1.2));
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int x = 0; x < 100; ++x) {
                const uint8_t* p = rgb.data() + (static_cast<size_t>(row + dy) * 100 + x) * 3;
                n += p[0] > 40 || p[1] > 40 || p[2] > 40 ? 1 : 0;
            }
        return n;
    }
    // A record of a tool-path line along y from x = -40 to 40, as a pass makes it.
    static PickRecord* Line(double y, int32_t kind = 0x10002) {
        auto* r = new PickRecord;
        r->kind = kind;
        r->elementCode = 2;
        r->count = 2;
        r->points = {-40, y, 0, 40, y, 0};
        // A candidate at the far-plane depth of 1.0 is not taken, so the record needs a smaller
        // depth to become the hover.
        r->depth = 0.5;
        return r;
    }
    static void AddCandidate(PickRecord* r) {
        // The record is pushed at the head of the candidates, and AcceptPickCandidate takes it
        // over from there.
        KernelPickState& s = GetKernelPickState();
        r->next = s.candidates;
        s.candidates = r;
    }
    platform::GlSurface* surface = nullptr;
    QxViewCtx* view = nullptr;
};

TEST_F(HoverOnWindow, AHighlightDrawnTwiceLeavesThePictureAsItWas) {
    // This record never enters a list, so the test owns it itself.
    const std::unique_ptr<PickRecord> line(Line(0));
    ASSERT_TRUE(Current());
    ToggleHoverHighlight(line.get());
    const int lit = LitInRow(0);
    // 80 units are about 67 pixels; the dashes leave gaps, so fewer lit pixels are asked for.
    EXPECT_GT(lit, 40) << "a dashed line across 80 units";
    ASSERT_TRUE(Current());
    // Inverting the same pixels a second time restores them, which works only with the same
    // projection and the same points.
    ToggleHoverHighlight(line.get());
    EXPECT_EQ(LitInRow(0), 0);
    // Only tool-path and DXF records with a polyline are highlighted so.
    const std::unique_ptr<PickRecord> stock(Line(0, 0x4));
    const std::unique_ptr<PickRecord> single(Line(0, 0x20));
    // The two points stay in the vector, so it is the count that makes this record too short to
    // highlight.
    single->count = 1;
    for (const PickRecord* r : {stock.get(), single.get()}) {
        ASSERT_TRUE(Current());
        ToggleHoverHighlight(r);
        EXPECT_EQ(LitInRow(0), 0) << r->kind;
    }
    ToggleHoverHighlight(nullptr);
}

TEST_F(HoverOnWindow, EachHoverReplacesTheLastHighlightAndAFrameEndsIt) {
    KernelPickState& s = GetKernelPickState();
    ASSERT_TRUE(Current());
    AddCandidate(Line(0));
    EXPECT_EQ(AcceptPickCandidate(true), 0);
    ASSERT_NE(s.hover, nullptr);
    EXPECT_GT(LitInRow(0), 40);
    ASSERT_TRUE(Current());
    AddCandidate(Line(30));
    // Accepting a hover first takes the old highlight off by toggling it again, then draws the new
    // one; otherwise row 0 would stay lit.
    AcceptPickCandidate(true);
    EXPECT_EQ(LitInRow(0), 0) << "the earlier hover's highlight is gone";
    EXPECT_GT(LitInRow(30), 40);
    ASSERT_TRUE(Current());
    // No candidate was added since the last call, so this hover finds nothing and only removes the
    // previous one.
    AcceptPickCandidate(true);
    EXPECT_EQ(s.hover, nullptr) << "a hover that meets nothing";
    EXPECT_EQ(LitInRow(30), 0);
    EXPECT_EQ(s.count, 0) << "a hover never picks";

    ASSERT_TRUE(Current());
    AddCandidate(Line(-30));
    AcceptPickCandidate(true);
    EXPECT_GT(LitInRow(-30), 40);
    ASSERT_TRUE(Current());
    EndHoverHighlight(view);
    EXPECT_EQ(s.hover, nullptr);
    EXPECT_EQ(LitInRow(-30), 0);

    // A full frame ends a pending hover.
    ASSERT_TRUE(Current());
    AddCandidate(Line(-30));
    AcceptPickCandidate(true);
    int32_t& redraws = GetMachineAnimationState().redrawCounter;
    const int32_t saved = redraws;
    // The counter is shared state, so it is changed for this one draw and put back before the
    // result is checked.
    redraws = 1;
    EXPECT_EQ(DrawView(view, kDrawFrame), 0);
    redraws = saved;
    EXPECT_EQ(s.hover, nullptr) << "freed with the frame that replaced its picture";
}

} // namespace
