// The single-object previews: the turning tool's turn and box, the user-defined tool outline (its
// box, drawing and pick), the attachment drawing, model facets built from a pack, and the special
// table rows that draw them.

#include "nckernel/views/PreviewHelpers.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/guiapi/GuiIndexHead.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/guiapi/LoadGraph.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PreviewScene.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/support/OffscreenKernelView.h"
#include "toolform/qxltoollib.h"
#include "toolform/qxoutlines.h"
#include "toolform/toolform.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The machine settings the bite's turn reads, put back afterwards.
class BitePreview : public ::testing::Test {
protected:
    void SetUp() override {
        saved = GetNcMachineSettings();
        shape = qxlCreateBiteShape();
        ASSERT_NE(shape, nullptr);
        tool.biteshape = shape;
        PreviewBiteTool() = &tool;
    }
    void TearDown() override {
        PreviewBiteTool() = nullptr;
        tool.biteshape = nullptr;
        qxlDestroyBiteShape(shape);
        GetNcMachineSettings() = saved;
    }
    static tagMinMax3 BoxOf(const tagfacets* f) {
        qxpos lo{}, hi{};
        EXPECT_EQ(slGetMinMaxFacets(&lo, &hi, f), 0);
        return {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    }
    NcMachineSettings saved;
    tagBiteShape* shape = nullptr;
    tagToolList tool;
};

TEST_F(BitePreview, RotationTurnsByMinusTheMountingAngle) {
    tool.setangle = 30;
    GetNcMachineSettings().lathe = 1;
    GetNcMachineSettings().machinePlane = 17;
    tagSLm4x4s m{};
    GetBiteRotation(&m);
    // About Z by -30 degrees: rows (cos a, sin a), (-sin a, cos a).
    EXPECT_NEAR(m.m[0][0], std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(m.m[0][1], -0.5, 1e-12);
    EXPECT_NEAR(m.m[1][0], 0.5, 1e-12);
    EXPECT_NEAR(m.m[2][2], 1.0, 1e-12);
    EXPECT_NEAR(m.m[3][3], 1.0, 1e-12);
    // A milling machine turning its tools in the YZ plane: about X.
    GetNcMachineSettings().lathe = 0;
    GetBiteRotation(&m);
    EXPECT_NEAR(m.m[0][0], 1.0, 1e-12);
    EXPECT_NEAR(m.m[1][1], std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(m.m[1][2], -0.5, 1e-12);
    EXPECT_NEAR(m.m[2][1], 0.5, 1e-12);
    EXPECT_NEAR(m.m[0][1], 0.0, 1e-12);
    GetNcMachineSettings().machinePlane = 10;
    GetBiteRotation(&m);
    EXPECT_NEAR(m.m[0][1], -0.5, 1e-12) << "other lathe planes turn about Z";
}

TEST_F(BitePreview, BoxesOfTheInsertAndOfTheWholeTool) {
    GetNcMachineSettings().lathe = 1;
    shape->insertFacets = slBoxFacets(10, 4, 2);
    shape->allFacets = slBoxFacets(40, 20, 8);
    ASSERT_NE(shape->insertFacets, nullptr);
    ASSERT_NE(shape->allFacets, nullptr);
    const tagMinMax3 insert = BoxOf(shape->insertFacets);
    const tagMinMax3 all = BoxOf(shape->allFacets);
    tool.usecutterxyz = 1;
    tool.cutterxyz[0] = 5;
    tool.cutterxyz[2] = 10;

    // Mounted at 90 degrees: x' = y, y' = -x; the offset (-5, 0, -10) turns to (0, 5, -10).
    tool.setangle = 90;
    qxpos lo{}, hi{};
    ASSERT_EQ(GetBitePreviewBounds(0, &lo, &hi), 0);
    EXPECT_NEAR(lo.x, insert.ymin, 1e-9);
    EXPECT_NEAR(hi.x, insert.ymax, 1e-9);
    EXPECT_NEAR(lo.y, -insert.xmax + 5, 1e-9);
    EXPECT_NEAR(hi.y, -insert.xmin + 5, 1e-9);
    EXPECT_NEAR(lo.z, insert.zmin - 10, 1e-9);
    EXPECT_NEAR(hi.z, insert.zmax - 10, 1e-9);

    // The whole tool, the origin always inside.
    tool.setangle = 0;
    ASSERT_EQ(GetBitePreviewBounds(1, &lo, &hi), 0);
    EXPECT_NEAR(lo.x, std::min(all.xmin - 5, 0.0), 1e-9);
    EXPECT_NEAR(hi.x, std::max(all.xmax - 5, 0.0), 1e-9);
    EXPECT_NEAR(lo.z, std::min(all.zmin - 10, 0.0), 1e-9);
    EXPECT_NEAR(hi.z, std::max(all.zmax - 10, 0.0), 1e-9);
    EXPECT_LE(lo.y, 0.0);
    EXPECT_GE(hi.y, 0.0);

    // Refused: another sub-mode, no corners, no shape; the corners stay as they were.
    lo = {7, 7, 7};
    EXPECT_EQ(GetBitePreviewBounds(4, &lo, &hi), -1);
    EXPECT_EQ(GetBitePreviewBounds(0, nullptr, &hi), -1);
    tool.biteshape = nullptr;
    EXPECT_EQ(GetBitePreviewBounds(0, &lo, &hi), -1);
    EXPECT_EQ(lo.x, 7);
}

class OutlinePreview : public ::testing::Test, protected OffscreenKernelView {
protected:
    void SetUp() override {
        OpenView();
        if (!surface || HasFatalFailure()) return;
        UseCentredBox();
        // A rectangle 20 wide and 30 deep in the XZ plane: edge i ends at point i.
        ASSERT_EQ(guiSetPreviewLine({0, 0, 0, 20, 0, 0, 20, -30, 0, 0, -30, 0}), 0);
    }
    void TearDown() override {
        guiTermPreviewLine();
        CloseView();
    }
    // A named square over the whole window, as a drawn edge or vertex would leave it.
    static void Hit(GLuint edge, GLuint element) {
        glLoadName(edge);
        glPushName(element);
        glBegin(GL_QUADS);
        glVertex3d(-50, -50, 0);
        glVertex3d(50, -50, 0);
        glVertex3d(50, 50, 0);
        glVertex3d(-50, 50, 0);
        glEnd();
        glPopName();
    }
    static std::vector<int> At(const std::vector<uint8_t>& rgb, int x, int y) { return PixelAt(rgb, x, y); }
};

TEST_F(OutlinePreview, ConversionAndBox) {
    const std::vector<udefparam> points = guiConvertDoubleToUdefParamArray({1, 2, 1e-11, 3, 4, 5, 6});
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].radius, 0.0);
    EXPECT_FALSE(points[0].arc);
    EXPECT_EQ(points[1].radius, 5.0);
    EXPECT_TRUE(points[1].arc);

    qxpos lo{}, hi{};
    GetPreviewOutlineBounds(&lo, &hi);
    EXPECT_EQ(lo.x, 0);
    EXPECT_EQ(hi.x, 20);
    EXPECT_EQ(lo.z, -30);
    EXPECT_EQ(hi.z, 1) << "z runs at least to 1";
    EXPECT_EQ(lo.y, 0);
    EXPECT_EQ(hi.y, 0);
    guiTermPreviewLine();
    GetPreviewOutlineBounds(&lo, &hi);
    EXPECT_EQ(hi.x, 1);
    EXPECT_EQ(lo.z, 0);
}

TEST_F(OutlinePreview, PickTakesTheLargestElementThenTheSmallestEdge) {
    view->pickPoint[0] = view->pickPoint[1] = 50;
    ASSERT_EQ(BeginViewPick(view), 0);
    Hit(3, 1);
    Hit(1, 1);
    EXPECT_EQ(PickPreviewOutline(view), 1);
    EXPECT_EQ(PreviewOutlineSelection().edge, 1u);
    EXPECT_EQ(PreviewOutlineSelection().element, 1u);

    ASSERT_EQ(BeginViewPick(view), 0);
    Hit(3, 1);
    Hit(5, 2);
    Hit(1, 1);
    EXPECT_EQ(PickPreviewOutline(view), 1);
    EXPECT_EQ(PreviewOutlineSelection().edge, 5u);
    EXPECT_EQ(PreviewOutlineSelection().element, 2u);

    // A pick over nothing keeps the choice.
    ASSERT_EQ(BeginViewPick(view), 0);
    EXPECT_EQ(PickPreviewOutline(view), 0);
    EXPECT_EQ(PreviewOutlineSelection().edge, 5u);
}

TEST_F(OutlinePreview, TheSpecialTableDrawsTheOutlineWithItsPickedEdgeHighlighted) {
    InstallSpecialViewLayers();
    view->previewKind = 0;
    view->displayMode = kPreviewOutline;
    // Turned about X so that -z points up the window: the rectangle spans pixels 50-67 by 50-75.
    glRotated(90, 1, 0, 0);
    PreviewOutlineSelection() = {2, CQxEdge::DRAW_EDGE}; // edge 2: the right side, x = 20
    EXPECT_EQ(DrawPreviewLayers(view, kDrawFrame), 0);
    const std::vector<uint8_t> rgb = WindowPixels();
    const auto lit = [&](int x, int y, std::vector<int> colour) {
        for (int dx = -1; dx <= 1; ++dx)
            if (At(rgb, x + dx, y) == colour) return true;
        return false;
    };
    EXPECT_TRUE(lit(50, 62, {255, 255, 255})) << "the left side";
    EXPECT_TRUE(lit(67, 62, {255, 255, 0})) << "the picked right side";
    EXPECT_FALSE(lit(58, 62, {255, 255, 255})) << "inside";
    // The rows of the bite, the attachment and the outline have their drawing.
    const ViewLayerTable table = GetSpecialViewLayers();
    int drawn = 0;
    for (int i = 0; i < table.count; ++i) {
        const uint32_t kind = table.entries[i].viewKinds;
        if (kind == kPreviewBite || kind == kPreviewAttachment || kind == kPreviewOutline) {
            EXPECT_NE(table.entries[i].draw, nullptr) << kind;
            ++drawn;
        }
        if (kind == kPreviewOutline) {
            EXPECT_NE(table.entries[i].pickEnd, nullptr);
        }
    }
    EXPECT_EQ(drawn, 3);
    FreeViewLayers();
}

TEST_F(OutlinePreview, AttachmentPreviewDrawsTheToolArrowAndPoint) {
    tagAttachment*& attachment = IndexHeadPreviewAttachment();
    tagAttachment* saved = attachment;
    attachment = qxlCreateAttachment();
    ASSERT_NE(attachment, nullptr);
    double* p = IndexHeadPreviewParams();
    // Tool point (30, 30, 0), pointing along +X.
    p[0] = 30, p[1] = 30, p[2] = 0, p[3] = 1, p[4] = 0, p[5] = 0;
    DrawAttachmentPreview(view);
    const std::vector<uint8_t> rgb = WindowPixels();
    EXPECT_EQ(At(rgb, 75, 75), (std::vector<int>{255, 0, 0})) << "the point at the tool point";
    int arrow = 0;
    for (int x = 80; x < 100; ++x)
        for (int y = 72; y <= 78; ++y)
            if (At(rgb, x, y)[0] > 200) ++arrow;
    EXPECT_GT(arrow, 15) << "the arrow runs to the right of the tool point";
    EXPECT_EQ(At(rgb, 40, 40), (std::vector<int>{0, 0, 0}));
    attachment = qxlDestroyAttachment(attachment);
    attachment = saved;
    std::fill_n(p, kIndexHeadPreviewParams, 0.0);
}

TEST_F(OutlinePreview, BitePreviewMarksTheToolTipWhereTheMountingOffsetPutsIt) {
    const NcMachineSettings machine = GetNcMachineSettings();
    GetNcMachineSettings().lathe = 1;
    tagToolList tool;
    tool.biteshape = qxlCreateBiteShape();
    ASSERT_NE(tool.biteshape, nullptr);
    tool.usecutterxyz = 1;
    tool.cutterxyz[0] = -30; // the offset (30, 30, 0): the tip at window pixel (75, 75)
    tool.cutterxyz[1] = -30;
    PreviewBiteTool() = &tool;
    EXPECT_EQ(DrawBitePreview(view), 0);
    const std::vector<uint8_t> rgb = WindowPixels();
    bool yellow = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            yellow = yellow || At(rgb, 75 + dx, 75 + dy) == std::vector<int>{255, 255, 0};
    EXPECT_TRUE(yellow);
    EXPECT_EQ(At(rgb, 50, 50), (std::vector<int>{0, 0, 0}));
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1) << "every push popped";
    PreviewBiteTool() = nullptr; // the tool record frees its shape
    GetNcMachineSettings() = machine;
}

TEST_F(OutlinePreview, ModelFacetsFromAPack) {
    QxViewCtx preview;
    ASSERT_EQ(InitPreviewView(&preview, 6, kPreviewScene), 0);
    tagGUIPackParams pack{};
    pack.lValue[8] = kShapeBox;
    pack.dValue[0] = 40, pack.dValue[1] = 20, pack.dValue[4] = 10;
    ASSERT_EQ(guiCreatePreviewFacet(6, 3, &pack), 0);
    const PreviewScene* scene = GetPreviewScene(6);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->facets[3], nullptr);
    ASSERT_NE(scene->facets[3]->facets, nullptr);
    qxpos lo{}, hi{};
    ASSERT_EQ(slGetMinMaxFacets(&lo, &hi, scene->facets[3]->facets), 0);
    EXPECT_NEAR(hi.x - lo.x, 40, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 20, 1e-9);
    EXPECT_NEAR(hi.z - lo.z, 10, 1e-9);
    EXPECT_EQ(scene->facets[3]->attribute, 1);
    EXPECT_LT(scene->facets[3]->colour[0], 0.0f) << "no colour of its own";

    // A file kind without a path is refused; kind 0 only frees the object.
    pack.lValue[8] = 0x80 | 0x2100;
    EXPECT_EQ(guiCreatePreviewFacet(6, 4, &pack), -1);
    EXPECT_EQ(scene->facets[4], nullptr);
    pack.lValue[8] = 0;
    EXPECT_EQ(guiCreatePreviewFacet(6, 3, &pack), 0);
    EXPECT_EQ(scene->facets[3], nullptr);
    EXPECT_EQ(guiCreatePreviewFacet(6, 64, &pack), -1);
    EXPECT_EQ(guiCreatePreviewFacet(6, 3, nullptr), -1);
    DestroyPreviewScene(6);
}

} // namespace

namespace {

// A preview view in slot 6 made without a window: the fits are seen in its rotation centre (the
// middle of the box the fit handed over) and its posture.
class PreviewFit : public ::testing::Test {
protected:
    void SetUp() override {
        saved = GetNcMachineSettings();
        DestroyAllKernelViews();
        ASSERT_EQ(CreateKernelView(true), 6);
        view = GetKernelView(6);
        ASSERT_NE(view, nullptr);
        SetViewSize(view, 100, 100);
    }
    void TearDown() override {
        DestroyAllKernelViews();
        GetNcMachineSettings() = saved;
    }
    void ExpectCentre(double x, double y, double z) const {
        EXPECT_NEAR(view->rotateCentre[0], x, 1e-9);
        EXPECT_NEAR(view->rotateCentre[1], y, 1e-9);
        EXPECT_NEAR(view->rotateCentre[2], z, 1e-9);
    }
    NcMachineSettings saved;
    QxViewCtx* view = nullptr;
};

// A graph dialog opened again starts without the records picked in the one before: their marks and
// the values read from them belonged to that dialog.
TEST_F(PreviewFit, AGraphPreviewStartsWithNoRecordPicked) {
    const CuttingLoadRecord earlier{};
    LoadGraphState& g = GetLoadGraphState();
    g.selected = g.firstPicked = g.secondPicked = &earlier;
    g.intervalTime = 2.5;
    g.intervalLength = 40.0;
    ASSERT_EQ(InitPreviewView(view, 6, kPreviewGraph), 0);
    EXPECT_EQ(view->posture, 0);
    EXPECT_EQ(g.selected, nullptr);
    EXPECT_EQ(g.firstPicked, nullptr);
    EXPECT_EQ(g.secondPicked, nullptr);
    EXPECT_EQ(g.intervalTime, 0.0);
    EXPECT_EQ(g.intervalLength, 0.0);
    g = LoadGraphState{};
}

TEST_F(PreviewFit, OutlineFitsToItsEdgesInTheFrontPosture) {
    ASSERT_EQ(InitPreviewView(view, 6, kPreviewOutline), 0);
    ASSERT_EQ(guiSetPreviewLine({0, 0, 0, 20, 0, 0, 20, -30, 0, 0, -30, 0}), 0);
    view->posture = 3;
    ASSERT_EQ(FitPreview(6, 0, kPreviewOutline, 1), 0);
    // x 0 to 20, y 0, z -30 to 1.
    ExpectCentre(10, 0, -14.5);
    EXPECT_EQ(view->posture, 1);
    guiTermPreviewLine();
    view->posture = 3;
    ASSERT_EQ(FitPreview(6, 0, kPreviewOutline, 0), 0);
    ExpectCentre(0.5, 0, 0.5);
    EXPECT_EQ(view->posture, 3) << "the posture kept without the flag";
}

TEST_F(PreviewFit, BiteFitsToItsBoxInThePostureOfItsSubMode) {
    ASSERT_EQ(InitPreviewView(view, 6, kPreviewBite), 0);
    tagToolList tool;
    tagBiteShape* shape = qxlCreateBiteShape();
    ASSERT_NE(shape, nullptr);
    shape->insertFacets = slBoxFacets(10, 4, 2);
    shape->allFacets = slBoxFacets(40, 20, 8);
    tool.biteshape = shape;
    tool.usecutterxyz = 1;
    tool.cutterxyz[0] = 5;
    PreviewBiteTool() = &tool;
    GetNcMachineSettings().lathe = 1;
    GetNcMachineSettings().machinePlane = 10;
    qxpos lo{}, hi{};
    ASSERT_EQ(GetBitePreviewBounds(0, &lo, &hi), 0);
    ASSERT_EQ(FitPreview(6, 0, kPreviewBite, 1), 0);
    ExpectCentre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);

    struct Case {
        int32_t plane;
        long subMode;
        double insertAngle;
        int32_t posture;
    };
    const Case cases[] = {
        {10, 0, 10, 1}, {10, 1, -10, 1}, {10, 2, 10, 10}, {10, 3, -10, 11},
        {17, 0, 10, 7}, {13, 1, -10, 7}, {17, 2, 10, 12}, {13, 3, -10, 13},
    };
    for (const Case& c : cases) {
        GetNcMachineSettings().machinePlane = c.plane;
        tool.angle = c.insertAngle;
        view->posture = 5;
        ASSERT_EQ(FitPreview(6, c.subMode, kPreviewBite, 1), 0);
        EXPECT_EQ(view->posture, c.posture) << c.plane << " sub-mode " << c.subMode;
    }
    // Nothing to fit without a shape: the view stays as it was.
    tool.biteshape = nullptr;
    view->posture = 5;
    ASSERT_EQ(FitPreview(6, 0, kPreviewBite, 1), 0);
    EXPECT_EQ(view->posture, 5);
    PreviewBiteTool() = nullptr;
    qxlDestroyBiteShape(shape);
}

TEST_F(PreviewFit, AttachmentFitsToItsPartsAndToolPoint) {
    tagAttachment*& attachment = IndexHeadPreviewAttachment();
    tagAttachment* saved = attachment;
    attachment = nullptr;
    ASSERT_EQ(InitPreviewView(view, 6, kPreviewAttachment), 0);
    ASSERT_NE(attachment, nullptr);
    ASSERT_NE(attachment->placement, nullptr);
    double* p = IndexHeadPreviewParams();
    p[0] = -80, p[1] = 0, p[2] = 0;
    const double before[3] = {view->rotateCentre[0], view->rotateCentre[1], view->rotateCentre[2]};
    FitAttachmentPreview(view);
    ExpectCentre(before[0], before[1], before[2]); // no part: no fit

    attachment->parts[0] = slBoxFacets(20, 20, 20);
    slM4x4pReset(&attachment->placement->partTransforms[0]);
    slM4x4pTransn(&attachment->placement->partTransforms[0], 0, 0, 50);
    qxpos lo{}, hi{};
    ASSERT_EQ(slGetMinMaxFacets(&lo, &hi, attachment->parts[0]), 0);
    ASSERT_EQ(FitPreview(6, 0, kPreviewAttachment, 1), 0);
    // The box starts at the origin, takes the part moved up by 50 and the tool point at x -80.
    const double x0 = std::min({0.0, lo.x, -80.0}), x1 = std::max({0.0, hi.x});
    const double z0 = std::min(0.0, lo.z + 50), z1 = std::max(0.0, hi.z + 50);
    ExpectCentre((x0 + x1) / 2, (std::min(0.0, lo.y) + std::max(0.0, hi.y)) / 2, (z0 + z1) / 2);

    // The part turned by 45 degrees about z and moved 100 along x: its side corners reach further
    // out than its two extreme corners turned.
    tagSLm4x4s& m = attachment->placement->partTransforms[0];
    slM4x4pReset(&m);
    const double r = std::sqrt(0.5);
    m.m[0][0] = r, m.m[0][1] = r, m.m[1][0] = -r, m.m[1][1] = r;
    m.m[3][0] = 100;
    tagMinMax3 want{-80, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        const double x = corner & 1 ? hi.x : lo.x, y = corner & 2 ? hi.y : lo.y, z = corner & 4 ? hi.z : lo.z;
        const double tx = x * r - y * r + 100, ty = x * r + y * r;
        want.xmin = std::min(want.xmin, tx), want.xmax = std::max(want.xmax, tx);
        want.ymin = std::min(want.ymin, ty), want.ymax = std::max(want.ymax, ty);
        want.zmin = std::min(want.zmin, z), want.zmax = std::max(want.zmax, z);
    }
    ASSERT_EQ(FitPreview(6, 0, kPreviewAttachment, 1), 0);
    ExpectCentre((want.xmin + want.xmax) / 2, (want.ymin + want.ymax) / 2, (want.zmin + want.zmax) / 2);
    attachment = qxlDestroyAttachment(attachment);
    attachment = saved;
    std::fill_n(p, kIndexHeadPreviewParams, 0.0);
}

} // namespace

// The holder preview fits to the holder's outline; a holder that lends the box nothing (none, or a
// combination whose parts are all gone) fits the default box, never the empty box's far limits.
TEST_F(PreviewFit, HolderFitsToItsOutlineOrTheDefaultBox) {
    ASSERT_EQ(InitPreviewView(view, 6, kPreviewHolder), 0);
    tagHolderList plain{};
    plain.type = 100001;
    plain.diameter = 20;
    plain.length = 60;
    tagHolderList emptyCombination{};
    emptyCombination.type = kHolderCombine;
    const struct Case {
        const char* what;
        tagHolderList* holder;
        double centre[3];
    } cases[] = {
        {"a plain holder", &plain, {0, 50, 30}},
        {"no holder", nullptr, {0, 50, 50}},
        {"a combination without parts", &emptyCombination, {0, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewHolder() = c.holder;
        ASSERT_EQ(FitPreview(6, 0, kPreviewHolder, 1), 0);
        ExpectCentre(c.centre[0], c.centre[1], c.centre[2]);
        for (double v : view->currentBox)
            EXPECT_TRUE(std::isfinite(v));
    }
    PreviewHolder() = nullptr;
}
