// The picked elements over a view: which records a view shows by their element bits, and the frame
// overlay of the pick list (highlighted polylines, markers at picked points, the two-point line),
// drawn on an offscreen context and read back.

#include "nckernel/views/PickedElements.h"

#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/OffscreenKernelView.h"

#include <GL/gl.h>

#include <cmath>
#include <initializer_list>

namespace {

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
        auto* r = new PickRecord;
        r->kind = kind;
        r->value = marker ? 1 : 0;
        r->point = point;
        if (polyline.size() > 0) r->elementCode = 2;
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
        int n = 0;
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy)
                n += PixelAt(rgb, x + dx, y + dy) == colour ? 1 : 0;
        return n;
    }
    ViewLayerSwitches switches;
};

TEST_F(PickedElements, AViewShowsARecordByTheFirstGroupOfItsElementBits) {
    QxViewCtx view;
    PickRecord r;
    const struct Case {
        const char* what;
        int32_t kind, displayMode, toolPathShow;
        int16_t rvl, holes, dxf, work;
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
    view->toolPathShow = 0x40;
    GetViewLayerSwitches().dxf = 0;
    // A picked segment along y = 0 with its marker at x = 20; a DXF pick along x = 30 while the
    // drawing is off; a record with one point only.
    Add(0x10002, {{-40, 0, 0}, {-10, 0, 0}, {10, 0, 0}}, {20, 0, 0}, true);
    Add(0x20, {{30, -40, 0}, {30, 40, 0}}, {30, 20, 0}, true);
    Add(0x10002, {{-40, 30, 0}}, {-40, 30, 0}, false);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(DrawPickedElements(view), 0);
    const auto rgb = WindowPixels();
    const std::vector<int> line = LineColour();
    const uint32_t m = GetPickOverlayColours().marker;
    const std::vector<int> marker{int(m & 0xFF), int((m >> 8) & 0xFF), int((m >> 16) & 0xFF)};
    EXPECT_GT(Near(rgb, Px(-25), Px(0), line, 1), 0) << "the polyline's first span";
    EXPECT_GT(Near(rgb, Px(0), Px(0), line, 1), 0) << "and its second";
    EXPECT_EQ(Near(rgb, Px(30), Px(0), line, 2), 0) << "nothing past its last point";
    // The marker's triangle hangs below its apex on the picked point, by up to 8 pixels.
    int triangle = 0;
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
        FreePickList();
        GetKernelPickState().attributes = c.mode;
        Add(0x4, {}, {-40, 20, 0}, false);
        Add(c.secondKind, {}, {40, 20, 0}, false);
        if (c.third) Add(0x4, {}, {0, -40, 0}, false);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(DrawPickedElements(view), 0);
        EXPECT_EQ(Near(WindowPixels(), Px(0), Px(20), line, 1) > 0, c.joined);
    }
}

} // namespace
