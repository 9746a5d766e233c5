// Preview windows of the general kind on offscreen surfaces: the scene's items placed, fitted, drawn,
// picked and freed, and the rejections of slots, indexes and scenes that do not exist.
#include "FrameTestSupport.h"
#include "StockSlotFixture.h"

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/sloverlay.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/slview.h"
#include "machmodel/machmodel.h"
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiStlView.h"
#include "nckernel/GuiViews.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/guiapi/GuiIndexHead.h"
#include "nckernel/guiapi/ToolPreviewRecords.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/views/PreviewHelpers.h"
#include "nckernel/views/PreviewScene.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewPick.h"
#include "platform/GlSurface.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives the preview windows of a started kernel on offscreen GL surfaces and checks both the
// stored scene and the drawn pixels. A test usually opens a preview, puts items into its slot,
// fits the view, draws a frame and reads pixels or picks a point. Items belong to the slot's
// scene, which goes when the preview is terminated. Later fixtures build on this for holders, STL
// models and turning tools; another one covers work on facet sets and the change between machine
// and work coordinates. Tests that alter machine settings, routines or transforms put them back,
// since the kernel shares them.
constexpr int kPreviewWidth = 120, kPreviewHeight = 120;

class GuiPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed start of the kernel is a failure, while a host without offscreen GL only skips
        // the test.
        ASSERT_EQ(kernel.paramResult, 0);
        ASSERT_EQ(kernel.initResult, 0);
        surface = platform::GlCreateOffscreenSurface(kPreviewWidth, kPreviewHeight);
        if (surface == nullptr) GTEST_SKIP() << "no offscreen GL available";
    }
    // All preview slots are terminated whether or not the test used them, and before the surface
    // goes, because the views draw on it. The kernel member outlives this step, so it is still
    // running here.
    void TearDown() override {
        for (long slot = kFirstPreviewSlot; slot < kKernelViewSlots; ++slot)
            guiTermPreview(slot, kPreviewScene);
        platform::GlDestroySurface(surface);
    }

    // The same surface serves every preview of a test, so several can be open at once. The answer
    // is the slot, or a negative code when none could be opened.
    long NewPreview(long kind = kPreviewScene) {
        return guiInitPreview(surface, surface, kind, kPreviewWidth, kPreviewHeight, "");
    }

    // The colour of a window pixel (GL window coordinates) of the view's last frame.
    static std::array<int, 3> PreviewPixel(QxViewCtx* view, int x, int y) {
        // The array starts at zero, so a view that cannot be made current reads as black.
        std::array<uint8_t, 3> rgb{};
        if (slMakeCurrentView(view->slView)) {
            // Alignment 1 makes GL pack the pixel's three bytes without padding, which fits the
            // three-byte array.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
            slEndDraw(view->slView, 0);
        }
        return {rgb[0], rgb[1], rgb[2]};
    }

    // As a member the kernel starts before SetUp and stops after TearDown, so each test has a
    // fresh one and the previews are closed while it still runs.
    FrameKernel kernel{kFieldVorn};
    platform::GlSurface* surface = nullptr;
};

// The bounds are computed anew on each call, so a test may change items directly and then ask.
// EXPECT is used because the ASSERT macros return without a value and do not compile in a function
// that returns one.
tagMinMax3 BoundsOf(long slot) {
    PreviewScene* scene = GetPreviewScene(slot);
    EXPECT_NE(scene, nullptr);
    if (scene == nullptr) return {};
    EXPECT_EQ(ComputePreviewSceneBounds(scene), 0);
    return scene->bounds;
}

TEST_F(GuiPreviewTest, AFacetSetAndABoxAreFittedDrawnPickedAndFreed) {
    const long slot = NewPreview();
    ASSERT_EQ(slot, kFirstPreviewSlot);
    QxViewCtx* view = GetKernelView(static_cast<int>(slot));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->displayMode, kPreviewScene);
    EXPECT_EQ(view->previewKind, 0);
    EXPECT_EQ(view->posture, 3);

    tagfacets* cube = slBoxFacets(40, 40, 40);
    ASSERT_NE(cube, nullptr);
    // Once this call succeeds the scene owns the facets. The test may still read them through its
    // pointer while the scene holds them, but must not free them.
    ASSERT_EQ(SetPreviewFacet(slot, 0, cube), 0);
    qxpos lo{}, hi{};
    ASSERT_EQ(slGetMinMaxFacets(&lo, &hi, cube), 0);
    ASSERT_EQ(guiSetPreviewFacetColor(slot, 0, 255, 0, 0), 0);
    // A box around the cube, its middle the cube's middle.
    const qxpos boxLo{lo.x - 20, lo.y - 20, lo.z - 20}, boxHi{hi.x + 20, hi.y + 20, hi.z + 20};
    // The box reaches 20 beyond the cube on every side. It changes the extent the view is fitted
    // to but not the middle, so one expected centre serves both items.
    ASSERT_EQ(guiSetPvMinMaxBox(slot, 3, &boxLo, &boxHi), 0);

    ASSERT_EQ(guiSetMinMaxPreview(slot, 0, kPreviewScene, 0), 0);
    const double middle[3] = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(view->rotateCentre[i], middle[i], 1e-9) << "axis " << i;

    ASSERT_EQ(guiDrawQxView(slot), 0);
    const std::array<int, 3> centre = PreviewPixel(view, kPreviewWidth / 2, kPreviewHeight / 2);
    const std::array<int, 3> corner = PreviewPixel(view, 1, 1);
    EXPECT_GT(centre[0], 80) << "the red cube fills the middle";
    EXPECT_GT(centre[0], centre[1] + 50);
    EXPECT_GT(centre[0], centre[2] + 50);
    EXPECT_NE(centre, corner) << "the corner shows the background";

    // The box's edges are drawn: the window's middle row left of the cube changes when the box goes
    // (the origin mark the preview ends with stays in both frames).
    const auto rowLeftOfCube = [&] {
        // The row is read from the left until the first pixel whose red exceeds green and blue by
        // more than 50. What is collected is the background with any box edges on it.
        std::vector<std::array<int, 3>> row;
        for (int x = 1; x < kPreviewWidth / 2; ++x) {
            const std::array<int, 3> p = PreviewPixel(view, x, kPreviewHeight / 2);
            if (p[0] > p[1] + 50 && p[0] > p[2] + 50) break; // the cube begins
            row.push_back(p);
        }
        return row;
    };
    const std::vector<std::array<int, 3>> withBox = rowLeftOfCube();
    EXPECT_TRUE(std::any_of(withBox.begin(), withBox.end(), [&](const auto& p) { return p != corner; }));
    ASSERT_EQ(guiSetPvMinMaxBox(slot, 3, nullptr, &boxHi), 0);
    EXPECT_EQ(GetPreviewScene(slot)->boxes[3], nullptr) << "a missing corner removes the box";
    ASSERT_EQ(guiDrawQxView(slot), 0);
    EXPECT_NE(rowLeftOfCube(), withBox);

    // A pick at the middle meets the cube: group 1, item 0, a point on its surface.
    view->pickPoint[0] = kPreviewWidth / 2;
    // Picks count y from the top and GL counts it from the bottom. At half the height, 60 of 120,
    // both give the same row, so no conversion is needed here.
    view->pickPoint[1] = kPreviewHeight / 2;
    // With this flag DrawView runs a pick at pickPoint. It answers 1 for a hit and 0 when nothing
    // was met, and the details are left in the scene's pick record.
    EXPECT_EQ(DrawView(view, 0x10000), 1);
    const PreviewPickResult& pick = GetPreviewScene(slot)->pick;
    EXPECT_EQ(pick.group, 1);
    EXPECT_EQ(pick.index, 0);
    // This is the smallest distance from the point to one of the cube's six face planes. It is
    // near 0 for a point on a face, whichever face the view turns to the front.
    const double onFace = std::min({std::abs(pick.point.x - lo.x), std::abs(pick.point.x - hi.x),
                                    std::abs(pick.point.y - lo.y), std::abs(pick.point.y - hi.y),
                                    std::abs(pick.point.z - lo.z), std::abs(pick.point.z - hi.z)});
    EXPECT_LT(onFace, 1e-6);
    long group = 0, item = -1;
    qxpos picked{}, normal{};
    ASSERT_EQ(guiGetPreviewPickInfo(slot, &group, &item, &picked, &normal), 0);
    EXPECT_EQ(group, 1);
    EXPECT_EQ(item, 0);
    EXPECT_NEAR(picked.x, pick.point.x, 1e-9) << "program and machine coordinates agree here";
    // For a unit normal this sum is 1 only along an axis. A normal halfway between two axes would
    // give 0.707 + 0.707 = 1.414.
    EXPECT_NEAR(std::abs(normal.x) + std::abs(normal.y) + std::abs(normal.z), 1.0, 1e-6) << "a face normal";

    // Terminating frees the scene with its facets (checked by the leak sanitizer).
    EXPECT_EQ(guiTermPreview(slot, kPreviewScene), 0);
    EXPECT_EQ(GetPreviewScene(slot), nullptr);
    EXPECT_EQ(GetKernelView(static_cast<int>(slot)), nullptr);
}

TEST_F(GuiPreviewTest, APickWithoutASceneStillEndsTheSelection) {
    const long slot = NewPreview();
    ASSERT_EQ(slot, kFirstPreviewSlot);
    QxViewCtx* view = GetKernelView(static_cast<int>(slot));
    ASSERT_NE(view, nullptr);
    // The scene is taken away while its view stays open, so the pick below starts and then finds
    // nothing to go through.
    ASSERT_EQ(DestroyPreviewScene(slot), 0);
    ASSERT_EQ(GetPreviewScene(slot), nullptr);
    view->pickPoint[0] = kPreviewWidth / 2;
    view->pickPoint[1] = kPreviewHeight / 2;
    EXPECT_EQ(DrawView(view, 0x10000), 0);
    // The state queries read the current GL context, so the view has to be made current first and
    // released again afterwards.
    ASSERT_TRUE(slMakeCurrentView(view->slView));
    GLint mode = 0, depth = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    slEndDraw(view->slView, 0);
    EXPECT_EQ(mode, GL_RENDER) << "the view would draw nothing more";
    EXPECT_EQ(depth, 1) << "the pick's projection is taken off";
}

TEST_F(GuiPreviewTest, SceneBoundsHoldTheOriginAndFallBackToAHundred) {
    const long slot = NewPreview();
    ASSERT_EQ(slot, kFirstPreviewSlot);
    struct Case {
        const char* name;
        std::vector<std::array<double, 6>> boxes;
        bool axisAt50; // an axis marker at (-50, 0, 0)
        tagMinMax3 expected;
    };
    // The origin always counts: a box from 10 to 20 gives 0 to 20. If the result has no extent, a
    // cube from -100 to 100 stands in. An axis marker at -50 widens a scene that has a box but
    // does not give an empty scene an extent of its own.
    const std::vector<Case> cases = {
        {"empty", {}, false, {-100, -100, -100, 100, 100, 100}},
        {"axis marker alone", {}, true, {-100, -100, -100, 100, 100, 100}},
        {"box away from the origin", {{10, 10, 10, 20, 20, 20}}, false, {0, 0, 0, 20, 20, 20}},
        {"two boxes", {{10, -5, 1, 20, -2, 3}, {-4, 2, -7, -1, 30, -6}}, false, {-4, -5, -7, 20, 30, 3}},
        {"box with an axis marker", {{10, 10, 10, 20, 20, 20}}, true, {-50, 0, 0, 20, 20, 20}},
        {"a single point box", {{0, 0, 0, 0, 0, 0}}, false, {-100, -100, -100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        // Setting the view up again gives the slot a new scene, so the boxes and the marker of one
        // case do not count in the next.
        ASSERT_EQ(InitPreviewView(GetKernelView(6), slot, kPreviewScene), 0) << "a fresh scene";
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            const auto& b = c.boxes[i];
            const qxpos lo{b[0], b[1], b[2]}, hi{b[3], b[4], b[5]};
            ASSERT_EQ(SetPreviewBox(slot, static_cast<long>(i), &lo, &hi), 0);
        }
        if (c.axisAt50) {
            ASSERT_EQ(CreatePreviewAxis(slot, 2), 0);
            GetPreviewScene(slot)->axisOrigin[2] = {-50, 0, 0};
        }
        const tagMinMax3 b = BoundsOf(slot);
        EXPECT_EQ(b.xmin, c.expected.xmin) << c.name;
        EXPECT_EQ(b.ymin, c.expected.ymin) << c.name;
        EXPECT_EQ(b.zmin, c.expected.zmin) << c.name;
        EXPECT_EQ(b.xmax, c.expected.xmax) << c.name;
        EXPECT_EQ(b.ymax, c.expected.ymax) << c.name;
        EXPECT_EQ(b.zmax, c.expected.zmax) << c.name;
    }
}

TEST_F(GuiPreviewTest, ItemsAreTurnedAndMovedBeforeTheyBoundTheScene) {
    const long slot = NewPreview();
    ASSERT_EQ(slot, kFirstPreviewSlot);
    const qxpos lo{1, 2, 3}, hi{4, 6, 8};
    ASSERT_EQ(SetPreviewBox(slot, 0, &lo, &hi), 0);
    PreviewBoxItem* box = GetPreviewScene(slot)->boxes[0];
    // The turn comes before the offset. If the box were moved first, x would run from 2 to 6 and y
    // from 6 to 9, and the expected values below would not hold.
    box->offset = {-10, 0, 5};
    box->matrix = slCreateM4x4();
    ASSERT_NE(box->matrix, nullptr);
    slM4x4pRotZ(box->matrix, std::acos(-1.0) / 2); // (x, y) becomes (y, -x)
    const tagMinMax3 b = BoundsOf(slot);
    // Turned: x 2 to 6, y -4 to -1; moved: x -8 to -4; then stretched to hold the origin.
    EXPECT_NEAR(b.xmin, -8, 1e-9);
    EXPECT_NEAR(b.xmax, 0, 1e-9);
    EXPECT_NEAR(b.ymin, -4, 1e-9);
    EXPECT_NEAR(b.ymax, 0, 1e-9);
    // In z the box runs from 3 to 8 and is moved by 5 to 8 to 13. The lower bound 0 comes from the
    // origin and not from the box.
    EXPECT_NEAR(b.zmin, 0, 1e-9);
    EXPECT_NEAR(b.zmax, 13, 1e-9);
}

TEST_F(GuiPreviewTest, BadSlotsIndexesAndMissingScenesAreRejected) {
    const long slot = NewPreview();
    ASSERT_EQ(slot, kFirstPreviewSlot);
    const long empty = kFirstPreviewSlot + 1; // no preview there
    const qxpos p{1, 2, 3};
    // One facet set is offered to all the refused calls. None of them may keep or free it, since
    // it is freed once by the test at the end.
    tagfacets* facets = slBoxFacets(5, 5, 5);
    struct Case {
        const char* name;
        long result;
    };
    // The calls run while the list is being filled. A braced list is evaluated from left to right,
    // so they happen in the order written, before the first result is checked.
    const std::vector<Case> cases = {
        {"facet index 64", SetPreviewFacet(slot, 64, facets)},
        {"facet index -1", SetPreviewFacet(slot, -1, facets)},
        {"facet set in slot 5", SetPreviewFacet(5, 0, facets)},
        {"facet set in slot 9", SetPreviewFacet(9, 0, facets)},
        {"facet set without a scene", SetPreviewFacet(empty, 0, facets)},
        {"destroy facet 64", DestroyPreviewFacet(slot, 64)},
        {"box index 64", guiSetPvMinMaxBox(slot, 64, &p, &p)},
        {"box without a scene", guiSetPvMinMaxBox(empty, 0, &p, &p)},
        {"point index 64", SetPreviewPoint(slot, 64, &p, L"x")},
        {"point without a scene", guiCreatePreviewPoint(empty, 0, nullptr, L"x", 0)},
        {"axis index 4", CreatePreviewAxis(slot, 4)},
        {"axis without a scene", CreatePreviewAxis(empty, 0)},
        {"arrow index 4", guiSetPreviewArrow(slot, 4, &p, &p, nullptr, nullptr)},
        {"arrows without a scene", RemovePreviewArrow(empty, -1)},
        {"fit in slot 5", FitPreview(5, 0, kPreviewScene, 0)},
        {"fit of an empty slot", guiSetMinMaxPreview(empty, 0, kPreviewScene, 0)},
        {"bounds of no scene", ComputePreviewSceneBounds(nullptr)},
        {"destroy the scene of slot 9", DestroyPreviewScene(9)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, -1) << c.name;
    const PreviewScene* scene = GetPreviewScene(slot);
    // An answer of -1 is not enough: the scene is searched to show that no refused call left a
    // half-made item behind.
    for (int i = 0; i < kPreviewSceneMarks; ++i) {
        EXPECT_EQ(scene->axes[i], nullptr);
        EXPECT_EQ(scene->arrows[i], nullptr);
    }
    for (int i = 0; i < kPreviewSceneItems; ++i) {
        EXPECT_EQ(scene->facets[i], nullptr);
        EXPECT_EQ(scene->boxes[i], nullptr);
        EXPECT_EQ(scene->points[i], nullptr);
    }
    // The rejected facets stayed the caller's.
    slDestroyFacets(facets);

    // 64 facet sets fit; a 65th has no place.
    for (long i = 0; i < kPreviewSceneItems; ++i)
        ASSERT_EQ(SetPreviewFacet(slot, i, slBoxFacets(1, 1, 1)), 0) << i;
    tagfacets* extra = slBoxFacets(1, 1, 1);
    EXPECT_EQ(SetPreviewFacet(slot, kPreviewSceneItems, extra), -1);
    slDestroyFacets(extra);
    EXPECT_EQ(DrawPreviewLayers(nullptr, kDrawFrame), -1);
    EXPECT_EQ(PickPreviewScene(nullptr), -1);
    // Setting up a view reports a missing view or a slot outside the previews with a code of its
    // own, unlike the -1 of the calls above.
    EXPECT_EQ(InitPreviewView(nullptr, slot, kPreviewScene), kPreviewSetupFailed);
    EXPECT_EQ(InitPreviewView(GetKernelView(6), 5, kPreviewScene), kPreviewSetupFailed);
}

TEST_F(GuiPreviewTest, PointsArrowsAndAxisMarkersKeepWhatTheyAreGiven) {
    const long slot = NewPreview();
    ASSERT_EQ(slot, kFirstPreviewSlot);
    qxpos at{1, 2, 3};
    // Index 63 is the last of the 64 point places. The label keeps seven characters, so ten
    // letters are cut to "ABCDEFG", and a new point is white.
    ASSERT_EQ(guiCreatePreviewPoint(slot, 63, &at, L"ABCDEFGHIJ", 0), 0);
    const PreviewPointItem* point = GetPreviewScene(slot)->points[63];
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(std::wstring(point->label), L"ABCDEFG");
    EXPECT_EQ(point->colour[0], 1.0f);
    EXPECT_EQ(point->position.z, 3.0);
    EXPECT_EQ(guiCreatePreviewPoint(slot, 63, nullptr, L"Q", 0), 0);
    EXPECT_EQ(std::wstring(point->label), L"ABCDEFG") << "no position changes nothing";

    const qxpos from{0, 0, 0}, along{0, 0, 1};
    const double length = 25.0;
    ASSERT_EQ(guiSetPreviewArrow(slot, 3, &from, &along, &length, nullptr), 0);
    const PreviewArrowItem* arrow = GetPreviewScene(slot)->arrows[3];
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->length, 25.0);
    EXPECT_EQ(arrow->lineWidth, 3);
    // The answer is 0 although there are only four arrow places: an index past the end does
    // nothing here. Index -1 stands for all arrows.
    EXPECT_EQ(guiDestroyPreviewArrow(slot, 7), 0);
    EXPECT_NE(GetPreviewScene(slot)->arrows[3], nullptr) << "index 7 frees nothing";
    EXPECT_EQ(guiDestroyPreviewArrow(slot, -1), 0);
    EXPECT_EQ(GetPreviewScene(slot)->arrows[3], nullptr);

    ASSERT_EQ(CreatePreviewAxis(slot, 1), 0);
    GetPreviewScene(slot)->axisOrigin[1] = {9, 9, 9};
    // Making a marker where one already stands starts it afresh. The origin (9, 9, 9) set just
    // before must be gone, and the matrix is the identity again.
    ASSERT_EQ(CreatePreviewAxis(slot, 1), 0);
    const PreviewScene* scene = GetPreviewScene(slot);
    EXPECT_EQ(scene->axes[1]->size, 125);
    EXPECT_EQ(scene->axisOrigin[1].x, 0.0) << "a new marker starts at the origin";
    EXPECT_EQ(scene->axisMatrix[1].m[0][0], 1.0);
    EXPECT_EQ(scene->axisMatrix[1].m[3][0], 0.0);
    // Points, arrows, lines and markers all draw without disturbing the frame's result.
    const qxpos a{0, 0, 0}, b{10, 10, 10};
    ASSERT_EQ(guiSetPvMinMaxBox(slot, 0, &a, &b), 0);
    ASSERT_EQ(guiSetPreviewArrow(slot, 0, &from, &along, nullptr, nullptr), 0);
    ASSERT_EQ(guiSetMinMaxPreview(slot, 0, kPreviewScene, 0), 0);
    EXPECT_EQ(guiDrawQxView(slot), 0);
}

TEST_F(GuiPreviewTest, LinesPointsArrowsAndBoxesTakeColoursAndGoByIndexOrAll) {
    const long slot = NewPreview();
    ASSERT_EQ(slot, kFirstPreviewSlot);
    const qxpos a{0, 0, 0}, b{5, 0, 0};
    for (long i = 0; i < kPreviewSceneMarks; ++i)
        ASSERT_EQ(guiCreatePreviewLine(slot, i, &a, &b), 0);
    // The parameter is a pointer to non-const, hence the cast. The point itself is declared const,
    // so the call must only read it.
    ASSERT_EQ(guiCreatePreviewPoint(slot, 10, const_cast<qxpos*>(&b), nullptr, 0), 0);
    ASSERT_EQ(guiCreatePreviewPoint(slot, 11, const_cast<qxpos*>(&b), nullptr, 0), 0);
    ASSERT_EQ(guiSetPreviewArrow(slot, 2, &a, &b, nullptr, nullptr), 0);
    ASSERT_EQ(guiSetPvMinMaxBox(slot, 9, &a, &b), 0);
    // The pointer is taken once and used to the end, because the calls below change the scene's
    // items and not the scene itself.
    PreviewScene* scene = GetPreviewScene(slot);

    struct Case {
        const char* name;
        long result;
        long expected;
    };
    // An index outside the range answers -1, while a valid index with no point or box in it
    // answers 0 and changes nothing. The order counts: point 10 is coloured first and destroyed
    // further down the same list.
    const std::vector<Case> cases = {
        {"line colour", guiSetPreviewLineColor(slot, 1, 0, 255, 0), 0},
        {"line colour index 4", guiSetPreviewLineColor(slot, 4, 0, 255, 0), -1},
        {"line index 4", guiCreatePreviewLine(slot, 4, &a, &b), -1},
        {"line without an end", guiCreatePreviewLine(slot, 0, &a, nullptr), -1},
        {"point colour", guiSetPreviewPointColor(slot, 10, 0, 0, 255), 0},
        {"point colour index 64", guiSetPreviewPointColor(slot, 64, 0, 0, 255), -1},
        {"colour of a missing point", guiSetPreviewPointColor(slot, 12, 0, 0, 255), 0},
        {"arrow colour", guiSetPreviewArrowColor(slot, 2, 255, 255, 0), 0},
        {"box highlight", guiSetPvMinMaxBoxHiLight(slot, 9, 1), 0},
        {"highlight of a missing box", guiSetPvMinMaxBoxHiLight(slot, 8, 1), 0},
        {"destroy line 4", guiDestroyPreviewLine(slot, 4), -1},
        {"destroy point 64", guiDestroyPreviewPoint(slot, 64), -1},
        {"destroy line 3", guiDestroyPreviewLine(slot, 3), 0},
        {"destroy point 10", guiDestroyPreviewPoint(slot, 10), 0},
        {"axis index 4", guiCreatePreviewAxis(slot, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9), -1},
        {"axis", guiCreatePreviewAxis(slot, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255), 0},
        {"pick of no scene", guiGetPreviewPickInfo(8, nullptr, nullptr, nullptr, nullptr), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
    // Colours go in as 0 to 255 and are kept as 0 to 1, so green 255 is stored as 1.0.
    EXPECT_EQ(scene->lines[1]->colour[1], 1.0f);
    EXPECT_EQ(scene->lines[1]->colour[0], 0.0f);
    EXPECT_EQ(scene->points[11]->colour[2], 1.0f) << "another point keeps white";
    // The arrow was made yellow. Blue is the component that tells yellow from white, so it is the
    // one looked at.
    EXPECT_EQ(scene->arrows[2]->colour[2], 0.0f);
    EXPECT_EQ(scene->boxes[9]->highlight, 1);
    EXPECT_EQ(scene->boxes[8], nullptr);
    EXPECT_EQ(scene->lines[3], nullptr);
    EXPECT_NE(scene->lines[2], nullptr);
    EXPECT_EQ(scene->points[10], nullptr);
    ASSERT_NE(scene->axes[0], nullptr);
    // Unlike the colours of lines and points, a marker's colours stay integers from 0 to 255,
    // indexed by axis and then by component.
    EXPECT_EQ(scene->axes[0]->axisColour[1][1], 255);
    EXPECT_EQ(scene->axes[0]->axisColour[2][0], 0);
    EXPECT_EQ(guiDestroyPreviewLine(slot, -1), 0);
    EXPECT_EQ(guiDestroyPreviewPoint(slot, -1), 0);
    for (int i = 0; i < kPreviewSceneMarks; ++i)
        EXPECT_EQ(scene->lines[i], nullptr);
    EXPECT_EQ(scene->points[11], nullptr);
    EXPECT_EQ(guiDestroyPreviewAxis(slot, 0), 0);
    EXPECT_EQ(scene->axes[0], nullptr);
}

TEST_F(GuiPreviewTest, AFourthPreviewFindsNoSlotAndAReusedSlotStartsEmpty) {
    // The three previews fill slots 6, 7 and 8, all there are, so the next request has nowhere to
    // go.
    ASSERT_EQ(NewPreview(), 6);
    ASSERT_EQ(NewPreview(kPreviewHolder), 7);
    ASSERT_EQ(NewPreview(kPreviewPlain), 8);
    EXPECT_EQ(GetKernelView(7)->posture, 1);
    EXPECT_EQ(GetPreviewScene(7), nullptr) << "only the general kind has a scene";
    const int before = stockslots::CountMessages(-9996);
    EXPECT_EQ(NewPreview(), -9996);
    EXPECT_EQ(stockslots::CountMessages(-9996), before + 1);
    EXPECT_EQ(stockslots::LastMessage(-9996)->msg.origin, 0x20000a7);
    // All slots are still taken at this point, yet the message names the missing surface by its
    // own origin number. The surface is therefore examined before a free slot is looked for.
    EXPECT_EQ(guiInitPreview(nullptr, surface, kPreviewScene, 10, 10, ""), -9996);
    EXPECT_EQ(stockslots::LastMessage(-9996)->msg.origin, 0x10000a7);

    const qxpos lo{0, 0, 0}, hi{1, 1, 1};
    // A box is left in place 5 before the preview closes, so the new scene in the same slot can be
    // seen to start without it.
    ASSERT_EQ(SetPreviewBox(6, 5, &lo, &hi), 0);
    ASSERT_EQ(guiTermPreview(6, kPreviewScene), 0);
    ASSERT_EQ(NewPreview(), 6);
    ASSERT_NE(GetPreviewScene(6), nullptr);
    EXPECT_EQ(GetPreviewScene(6)->boxes[5], nullptr);
}

} // namespace

namespace {

tagHolderList StandardHolder(double diameter, double length) {
    tagHolderList h{};
    h.id = 1;
    h.type = kHolderStd;
    // Appending through paramCount keeps the count and the values in step: 40 and 120 become
    // params[0] and params[1], with a count of 2.
    h.params[h.paramCount++] = diameter;
    h.params[h.paramCount++] = length;
    qxlReturnHolderLength(&h);
    qxlReturnHolderDia(&h);
    return h;
}

// The holder preview's fit and frame, with the preview holder set for the test and taken back after.
class GuiHolderPreviewTest : public GuiPreviewTest {
protected:
    void TearDown() override {
        // The preview holder points at an object of the test body, which no longer exists when
        // this runs. The pointer is cleared before the base class closes the previews, so that
        // nothing reads through it.
        PreviewHolder() = nullptr;
        GuiPreviewTest::TearDown();
    }
};

TEST_F(GuiHolderPreviewTest, TheFitTakesTheHolderOutlineOrTheDefaultBox) {
    const long slot = NewPreview(kPreviewHolder);
    ASSERT_EQ(slot, kFirstPreviewSlot);
    QxViewCtx* view = GetKernelView(static_cast<int>(slot));
    struct Case {
        const char* name;
        bool holder;
        double centre[3]; // the middle of the box the view is fitted to
    };
    // Without a holder z runs from 0 to 100 and its middle is 50. The holder of length 120 moves
    // it to 60, while x stays centred on 0.
    const Case cases[] = {
        {"no holder: x -100 to 100, z 0 to 100", false, {0, 50, 50}},
        {"standard holder 40 x 120", true, {0, 50, 60}},
    };
    tagHolderList holder = StandardHolder(40, 120);
    qxpos lo{}, hi{};
    for (const Case& c : cases) {
        PreviewHolder() = c.holder ? &holder : nullptr;
        ASSERT_EQ(DrawHolderPreview(&lo, &hi), 0);
        // A posture the holder view does not start with is planted, so the 1 expected after the
        // fit must have been set by the fit.
        view->posture = 5;
        ASSERT_EQ(guiSetMinMaxPreview(slot, 0, kPreviewHolder, 0), 0);
        EXPECT_EQ(view->posture, 1) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(view->rotateCentre[i], c.centre[i], 1e-9) << c.name << " axis " << i;
    }
    EXPECT_DOUBLE_EQ(lo.x, -20);
    EXPECT_DOUBLE_EQ(hi.x, 20);
    EXPECT_DOUBLE_EQ(hi.z, 120);
    view->posture = 5;
    // The last argument decides about the posture: 0 lets the fit reset it, 1 keeps the one the
    // view has.
    ASSERT_EQ(guiSetMinMaxPreview(slot, 0, kPreviewHolder, 1), 0);
    EXPECT_EQ(view->posture, 5) << "a kept posture stays";
}

TEST_F(GuiHolderPreviewTest, TheFrameShowsTheHolderOutline) {
    const long slot = NewPreview(kPreviewHolder);
    ASSERT_EQ(slot, kFirstPreviewSlot);
    QxViewCtx* view = GetKernelView(static_cast<int>(slot));
    tagHolderList holder = StandardHolder(40, 120);
    // Draws one frame and then samples every second pixel in both directions, 3,600 in all. A
    // pixel counts when it differs from the window's corner, which is taken as the background.
    const auto litPixels = [&] {
        EXPECT_EQ(guiDrawQxView(slot), 0);
        const std::array<int, 3> background = PreviewPixel(view, 0, 0);
        int lit = 0;
        for (int y = 0; y < kPreviewHeight; y += 2)
            for (int x = 0; x < kPreviewWidth; x += 2)
                if (PreviewPixel(view, x, y) != background) ++lit;
        return lit;
    };
    ASSERT_EQ(guiSetMinMaxPreview(slot, 0, kPreviewHolder, 1), 0);
    const int bare = litPixels(); // the origin point only
    PreviewHolder() = &holder;
    ASSERT_EQ(guiSetMinMaxPreview(slot, 0, kPreviewHolder, 1), 0);
    EXPECT_GT(litPixels(), bare + 20) << "the outline's lines are drawn";
}

} // namespace

namespace {

TEST_F(GuiPreviewTest, AnAttachmentPreviewHoldsTheIndexHeadAttachmentWhileItLives) {
    // Two parameters, one at the start and one further on, are set beforehand to show that opening
    // the preview clears them.
    IndexHeadPreviewParams()[0] = 5.0;
    IndexHeadPreviewParams()[12] = -3.0;
    const long slot = NewPreview(kPreviewAttachment);
    ASSERT_EQ(slot, kFirstPreviewSlot);
    EXPECT_EQ(GetKernelView(static_cast<int>(slot))->posture, 3);
    ASSERT_NE(IndexHeadPreviewAttachment(), nullptr);
    EXPECT_EQ(IndexHeadPreviewParams()[0], 0.0);
    EXPECT_EQ(IndexHeadPreviewParams()[12], 0.0);
    // A second one takes the attachment over (the first is freed, as the leak check sees).
    const long second = NewPreview(kPreviewAttachment);
    ASSERT_EQ(second, kFirstPreviewSlot + 1);
    ASSERT_NE(IndexHeadPreviewAttachment(), nullptr);
    // The second preview closes first and takes the shared attachment with it. Closing the first
    // one afterwards must still succeed although there is nothing left to free.
    EXPECT_EQ(guiTermPreview(second, kPreviewAttachment), 0);
    EXPECT_EQ(IndexHeadPreviewAttachment(), nullptr);
    EXPECT_EQ(guiTermPreview(slot, kPreviewAttachment), 0);
    EXPECT_EQ(GetKernelView(static_cast<int>(slot)), nullptr);
}

} // namespace

namespace {

TEST_F(GuiPreviewTest, OffsetsAndTurnsPlaceItemsAndRefitOnRequest) {
    const long slot = NewPreview();
    ASSERT_EQ(slot, kFirstPreviewSlot);
    QxViewCtx* view = GetKernelView(static_cast<int>(slot));
    ASSERT_EQ(SetPreviewFacet(slot, 0, slBoxFacets(10, 10, 10)), 0);
    ASSERT_EQ(guiSetMinMaxPreview(slot, 0, kPreviewScene, 0), 0);
    const double before = view->rotateCentre[0];
    const qxpos far{200, 0, 0}, quarter{0, 0, 90}, none{0, 0, 0};

    ASSERT_EQ(guiSetPreviewFacetOffset(slot, 0, &far, 0), 0);
    EXPECT_EQ(view->rotateCentre[0], before) << "no refit asked";
    ASSERT_EQ(guiSetPreviewFacetOffset(slot, 0, &far, 1), 0);
    // The bounds keep the origin, so moving the set by 200 shifts their middle by only about half
    // of that. A box from 0 to 10 would give 0 to 210, and its middle would go from 5 to 105.
    EXPECT_GT(view->rotateCentre[0], before + 90) << "the refit follows the moved set";
    EXPECT_EQ(GetPreviewScene(slot)->facets[0]->offset.x, 200.0);

    // Even three zero angles make a matrix, the identity, so the set has one from here on.
    ASSERT_EQ(guiSetPreviewFacetMatrix(slot, 0, &none, 0), 0);
    ASSERT_NE(GetPreviewScene(slot)->facets[0]->matrix, nullptr);
    EXPECT_EQ(GetPreviewScene(slot)->facets[0]->matrix->m[0][0], 1.0);

    const qxpos lo{1, 2, 0}, hi{4, 6, 1};
    ASSERT_EQ(guiSetPvMinMaxBox(slot, 1, &lo, &hi), 0);
    ASSERT_EQ(guiSetPvMinMaxBoxMatrix(slot, 1, &quarter), 0);
    // The facet set moved by 200 is removed first; otherwise it would decide the upper x bound and
    // hide the box's own.
    ASSERT_EQ(DestroyPreviewFacet(slot, 0), 0);
    const tagMinMax3 b = BoundsOf(slot);
    // A quarter turn about Z swaps the box's widths (3 in x, 4 in y before).
    const PreviewBoxItem* box = GetPreviewScene(slot)->boxes[1];
    tagMinMax3 turned{box->min.x, box->min.y, box->min.z, box->max.x, box->max.y, box->max.z};
    // The expected extent is found by turning the stored corners with the item's own matrix, so
    // the checks do not depend on the direction of the turn.
    slRotate3DMinMaxD(&turned, box->matrix);
    EXPECT_NEAR(turned.xmax - turned.xmin, 4, 1e-9);
    EXPECT_NEAR(turned.ymax - turned.ymin, 3, 1e-9);
    EXPECT_LE(b.xmin, std::min(turned.xmin, 0.0));
    ASSERT_EQ(guiSetPvMinMaxBoxOffset(slot, 1, &far), 0);
    EXPECT_EQ(GetPreviewScene(slot)->boxes[1]->offset.x, 200.0);
    EXPECT_NEAR(BoundsOf(slot).xmax, turned.xmax + 200, 1e-9);

    struct Case {
        const char* name;
        long result;
        long expected;
    };
    // A missing set or box answers 0, but a missing axis marker answers -1. The marker is made in
    // the middle of the list, and the origin and turn calls after it then succeed.
    const std::vector<Case> cases = {
        {"offset of a missing set", guiSetPreviewFacetOffset(slot, 5, &far, 1), 0},
        {"offset at index 64", guiSetPreviewFacetOffset(slot, 64, &far, 0), -1},
        {"matrix of a missing box", guiSetPvMinMaxBoxMatrix(slot, 7, &quarter), 0},
        {"box offset index 64", guiSetPvMinMaxBoxOffset(slot, 64, &far), -1},
        {"origin of a missing axis", guiSetPreviewAxisOrigin(slot, 0, &far), -1},
        {"turn of a missing axis", guiSetPreviewAxisRotate(slot, 0, &quarter), -1},
        {"axis", CreatePreviewAxis(slot, 0), 0},
        {"axis origin", guiSetPreviewAxisOrigin(slot, 0, &far), 0},
        {"axis turn", guiSetPreviewAxisRotate(slot, 0, &quarter), 0},
        {"component without a machine model", guiSetPreviewVmComponent(slot, 3, &far, 1), -1},
        {"destroy a missing set", guiDestroyPreviewFacet(slot, 9), 0},
        {"destroy set 64", guiDestroyPreviewFacet(slot, 64), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
    const PreviewScene* scene = GetPreviewScene(slot);
    EXPECT_EQ(scene->axisOrigin[0].x, 200.0);
    // The absolute value is compared because a quarter turn puts 1 or -1 here, depending on its
    // direction.
    EXPECT_NEAR(std::abs(scene->axisMatrix[0].m[0][1]), 1.0, 1e-12) << "a quarter turn about Z";
    EXPECT_NEAR(scene->axisMatrix[0].m[2][2], 1.0, 1e-12);
    EXPECT_EQ(scene->component, 0);
}

} // namespace

namespace {

TEST_F(GuiPreviewTest, PickingABoxGivesItsIndexTheSurfacePointAndNoNormal) {
    const long slot = NewPreview();
    ASSERT_EQ(slot, kFirstPreviewSlot);
    QxViewCtx* view = GetKernelView(static_cast<int>(slot));
    const qxpos lo{-30, -30, -30}, hi{30, 30, 30};
    ASSERT_EQ(guiSetPvMinMaxBox(slot, 17, &lo, &hi), 0);
    ASSERT_EQ(guiSetMinMaxPreview(slot, 0, kPreviewScene, 0), 0);
    ASSERT_EQ(guiDrawQxView(slot), 0);
    // A pixel of the drawn outline along the middle row.
    const std::array<int, 3> background = PreviewPixel(view, 0, 0);
    // The scan stops at the first pixel that differs from the background. The pick needs a pixel
    // on a drawn line, since the box is only an outline and has no faces to hit.
    int edge = -1;
    for (int x = 0; x < kPreviewWidth && edge < 0; ++x)
        if (PreviewPixel(view, x, kPreviewHeight / 2) != background) edge = x;
    ASSERT_GE(edge, 0) << "the box outline crosses the middle row";

    view->pickPoint[0] = edge;
    view->pickPoint[1] = kPreviewHeight - kPreviewHeight / 2; // y from the top, as the pick reads it
    EXPECT_EQ(DrawView(view, 0x10000), 1);
    const PreviewPickResult& pick = GetPreviewScene(slot)->pick;
    EXPECT_EQ(pick.group, 2);
    EXPECT_EQ(pick.index, 17);
    EXPECT_EQ(pick.normal.x, 0.0);
    EXPECT_EQ(pick.normal.y, 0.0);
    EXPECT_EQ(pick.normal.z, 0.0);
    // The point lies under the pointer (wire outlines leave no depth: it is on the far plane).
    ASSERT_TRUE(slMakeCurrentView(view->slView));
    // The found point is projected back to the window with the view's own projection. It must land
    // on the pixel that was picked, wherever it lies in depth.
    ASSERT_EQ(SetViewProjection(view, 0x111), 0);
    const qxpos back = slGetGLScreenPoint3f(pick.point);
    slEndDraw(view->slView, 0);
    EXPECT_NEAR(back.x, edge, 0.01);
    EXPECT_NEAR(back.y, kPreviewHeight / 2, 0.01);

    // A pick beside everything hits nothing and keeps the last result.
    view->pickPoint[0] = 0;
    view->pickPoint[1] = 0;
    EXPECT_EQ(DrawView(view, 0x10000), 0);
    EXPECT_EQ(GetPreviewScene(slot)->pick.index, 17);
}

} // namespace

namespace {

TEST_F(GuiPreviewTest, EachKindStartsInItsPostureAndOnlySomeBuildTheCamera) {
    struct Case {
        int32_t kind;
        int32_t lathe;
        int32_t plane;
        int32_t posture;
        bool built;
    };
    // The scene kind takes posture 3 without the lathe setting. With it, plane 10 gives 1 and
    // plane 18 gives 7. The turning tool preview follows the plane even without the lathe setting.
    // The last four kinds report posture 3, but their view angles stay zero.
    const Case cases[] = {
        {kPreviewScene, 0, 17, 3, true},       {kPreviewScene, 1, 10, 1, true},
        {kPreviewScene, 1, 18, 7, true},       {kPreviewWorkEdit, 1, 10, 1, true},
        {kPreviewWorkErase, 0, 10, 3, true},   {kPreviewMillTool, 0, 13, 7, true},
        {kPreviewBite, 0, 17, 7, true},        {kPreviewBite, 0, 10, 1, true},
        {kPreviewHolder, 0, 17, 1, true},      {kPreviewHoleProcess, 0, 17, 1, true},
        {kPreviewOutline, 0, 17, 1, true},     {kPreviewCycleChart, 0, 17, 1, true},
        {kPreviewGraph, 0, 17, 0, true},       {kPreviewStl, 0, 17, 3, true},
        {kPreviewPlain, 0, 17, 3, false},      {kPreviewHolderOptimise, 0, 17, 3, false},
        {kPreviewAssembly, 0, 17, 3, false},   {kPreviewCollision, 0, 17, 3, false},
    };
    NcMachineSettings& settings = GetNcMachineSettings();
    // The whole record is copied, because the loop writes to the live settings that every later
    // call reads.
    const NcMachineSettings kept = settings;
    for (const Case& c : cases) {
        settings.lathe = c.lathe;
        settings.machinePlane = c.plane;
        const long slot = NewPreview(c.kind);
        ASSERT_EQ(slot, kFirstPreviewSlot) << c.kind;
        const QxViewCtx* view = GetKernelView(static_cast<int>(slot));
        EXPECT_EQ(view->displayMode, c.kind);
        EXPECT_EQ(view->posture, c.posture) << "kind " << c.kind << " plane " << c.plane;
        // A view made at posture 0 keeps its zero angles unless the camera is rebuilt.
        const bool turned = view->angle[0] != 0.0 || view->angle[1] != 0.0 || view->angle[2] != 0.0;
        // At posture 0 zero angles are expected either way, so they tell nothing about the camera
        // and the check is left out.
        if (c.posture != 0) {
            EXPECT_EQ(turned, c.built) << "kind " << c.kind;
        }
        EXPECT_EQ(GetPreviewScene(slot) != nullptr, c.kind == kPreviewScene) << c.kind;
        ASSERT_EQ(guiTermPreview(slot, c.kind), 0);
    }
    settings = kept;
}

} // namespace

namespace {

// An ASCII STL of the axis-aligned box from lo to hi, twelve facets.
std::string AsciiBox(const std::array<double, 3>& lo, const std::array<double, 3>& hi) {
    std::string out = "solid box\n";
    // Each bit of the number chooses the high or the low end of one axis. For the box used below,
    // corner 5 sets bits 0 and 2 and is (140, 0, 40).
    const auto corner = [&](int i) {
        return std::array<double, 3>{(i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]};
    };
    // Each face as two triangles of corner numbers (bit 0 x, bit 1 y, bit 2 z) with its normal.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const char* normals[6] = {"0 0 -1", "0 0 1", "0 -1 0", "0 1 0", "-1 0 0", "1 0 0"};
    // A face with corners a, b, c, d is split into a b c and a c d. The first one, {0, 2, 3, 1},
    // gives 0 2 3 and 0 3 1, which share the diagonal 0 to 3.
    for (int f = 0; f < 6; ++f)
        for (const std::array<int, 3>& tri : {std::array<int, 3>{faces[f][0], faces[f][1], faces[f][2]},
                                              std::array<int, 3>{faces[f][0], faces[f][2], faces[f][3]}}) {
            out += std::string("facet normal ") + normals[f] + "\nouter loop\n";
            for (int k = 0; k < 3; ++k) {
                const std::array<double, 3> p = corner(tri[k]);
                out += "vertex " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + "\n";
            }
            out += "endloop\nendfacet\n";
        }
    return out + "endsolid box\n";
}

class GuiStlPreviewTest : public GuiPreviewTest {
protected:
    void SetUp() override {
        GuiPreviewTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so the derived one has to
        // ask for itself before it goes on.
        if (IsSkipped()) return;
        // The working folder lies beside the model file and not around it, so the files counted in
        // it are only those the kernel wrote.
        std::filesystem::create_directories(folder.path / "data");
        GetNcKernelSettings().appDataFolder = (folder.path / "data").wstring() + L"/";
        model = folder.path / "box.stl";
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a test loads it.
        std::ofstream(model, std::ios::binary) << AsciiBox({100, 0, 0}, {140, 40, 40});
    }
    void TearDown() override {
        // The previews close first, while the data folder still exists and is still set, because
        // closing one can delete a working copy in it.
        GuiPreviewTest::TearDown();
        const double zero = 0;
        // A null pointer leaves its value as it is, so pointers to zero are needed to bring all
        // six placement values back.
        guiSetTransParamSTLView(&zero, &zero, &zero, &zero, &zero, &zero);
        GetNcKernelSettings().appDataFolder.clear();
    }
    int FilesInData() const {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path / "data"))
            ++n;
        return n;
    }
    TempFolder folder;
    std::filesystem::path model;
};

// The model is fitted, drawn through its placement, and freed with its working copy when the
// preview closes.
TEST_F(GuiStlPreviewTest, TheModelIsFittedDrawnPlacedAndFreedWithThePreview) {
    const long slot = NewPreview(kPreviewStl);
    ASSERT_EQ(slot, kFirstPreviewSlot);
    QxViewCtx* view = GetKernelView(static_cast<int>(slot));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(guiLoadSTLView(model.wstring().c_str()), 0);
    EXPECT_EQ(FilesInData(), 1) << "the working copy";

    ASSERT_EQ(guiSetMinMaxPreview(slot, 0, kPreviewStl, 0), 0);
    // The box spans 100 to 140 in x. An STL preview is fitted to the model alone: if the origin
    // counted as it does in a scene, the x middle would be 70 and not 120.
    const double middle[3] = {120, 20, 20};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(view->rotateCentre[i], middle[i], 1e-6) << "axis " << i;

    ASSERT_EQ(guiDrawQxView(slot), 0);
    const std::array<int, 3> background = PreviewPixel(view, 1, 1);
    EXPECT_NE(PreviewPixel(view, kPreviewWidth / 2, kPreviewHeight / 2), background) << "the box fills the middle";

    // Placed far aside, the model leaves the middle of the unchanged view.
    const double tx = 1000;
    // Only the x shift is given; the null arguments keep the other five values. The view is not
    // fitted again, so the model moves out of the picture.
    ASSERT_EQ(guiSetTransParamSTLView(&tx, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(guiDrawQxView(slot), 0);
    EXPECT_EQ(PreviewPixel(view, kPreviewWidth / 2, kPreviewHeight / 2), background);

    ASSERT_EQ(guiTermPreview(slot, kPreviewStl), 0);
    long count = 0;
    qxpos lo{}, hi{};
    EXPECT_EQ(guiGetInfoSTLView(&count, &hi, &lo), -1) << "the model went with the preview";
    EXPECT_EQ(FilesInData(), 0) << "and so did its working copy";
}

// Without a model the fit takes -100..100; a new preview starts the placement and formats afresh and
// forgets an earlier working copy, whose file stays.
TEST_F(GuiStlPreviewTest, ANewPreviewStartsAfreshAndKeepsAnEarlierWorkingCopy) {
    long slot = NewPreview(kPreviewStl);
    ASSERT_EQ(slot, kFirstPreviewSlot);
    QxViewCtx* view = GetKernelView(static_cast<int>(slot));
    // An arbitrary centre is planted, so the 0 expected next must come from the fit.
    view->rotateCentre[0] = 55;
    ASSERT_EQ(guiSetMinMaxPreview(slot, 0, kPreviewStl, 0), 0);
    EXPECT_NEAR(view->rotateCentre[0], 0, 1e-9);
    ASSERT_EQ(guiTermPreview(slot, kPreviewStl), 0);

    // The model is loaded while no preview is open. The preview opened further down must show it,
    // but not treat its working copy as its own.
    ASSERT_EQ(guiLoadSTLView(model.wstring().c_str()), 0);
    guiSetFormatSTLView(1);
    const double ty = 500;
    guiSetTransParamSTLView(nullptr, &ty, nullptr, nullptr, nullptr, nullptr);
    slot = NewPreview(kPreviewStl);
    ASSERT_EQ(slot, kFirstPreviewSlot);
    view = GetKernelView(static_cast<int>(slot));
    EXPECT_EQ(guiGetFormatSTLView(), 0);
    // The set-up fitted to the model still held; the placement no longer moves it.
    EXPECT_NEAR(view->rotateCentre[0], 120, 1e-6);
    ASSERT_EQ(guiDrawQxView(slot), 0);
    EXPECT_NE(PreviewPixel(view, kPreviewWidth / 2, kPreviewHeight / 2), PreviewPixel(view, 1, 1));
    ASSERT_EQ(guiTermPreview(slot, kPreviewStl), 0);
    EXPECT_EQ(FilesInData(), 1) << "the copy of the load before the preview stays";
}

} // namespace

namespace {

// The edited record as a turning tool: a square insert on its holder, or one with a required value of 0.
void SetTurningRecord(bool valid) {
    tagToolList& t = PreviewToolRecord();
    t = tagToolList{};
    // The record was emptied just before, so both counts start at 0 and the loops below can append
    // from the first cell of each group.
    t.kind = L'T', t.number = 2, t.type = t.bitetype = 80000, t.letter2 = L'S', t.hand = 1;
    // The invalid form differs in a single value: the third one, which lands in cells[2], is 0
    // where the valid form has 10.
    const double p[] = {80, 20, valid ? 10.0 : 0.0, 25, 20, 30}, h[] = {6.35, 0.4};
    // The first six values go to cells 0 to 5. The two holder values start at cell 48, so they end
    // up in cells 48 and 49, and each group has its own count.
    for (double v : p)
        t.cells[t.count1++].value = v;
    for (double v : h)
        t.cells[48 + t.count2++].value = v;
}

// The bite preview's tool is built from the edited record: shown and fitted when it passes the check,
// nothing when it fails, -1 with -1121 when its profile overflowed, and freed with the preview.
TEST_F(GuiPreviewTest, TheTurningPreviewIsBuiltFromTheEditedRecord) {
    const long slot = NewPreview(kPreviewBite);
    ASSERT_EQ(slot, kFirstPreviewSlot);
    QxViewCtx* view = GetKernelView(static_cast<int>(slot));
    // The overflow mark is shared by the whole process. It is cleared so that one left by earlier
    // work cannot fail the first build.
    ToolProfileOverflow() = 0;
    SetTurningRecord(true);
    ASSERT_EQ(guiSetPreviewBite(), 0);
    ASSERT_NE(PreviewTurningTool().biteshape, nullptr);
    EXPECT_EQ(PreviewBiteTool(), &PreviewTurningTool());
    EXPECT_DOUBLE_EQ(PreviewTurningTool().cells[2].value, 10);
    ASSERT_EQ(guiSetMinMaxPreview(slot, 1, kPreviewBite, 0), 0);
    ASSERT_EQ(guiDrawQxView(slot), 0);
    const std::array<int, 3> background = PreviewPixel(view, 0, 0);
    // Every fourth pixel in both directions is sampled, 900 in all, so the threshold of 40 stands
    // for a visible shape and not for a few stray points.
    int lit = 0;
    for (int y = 0; y < kPreviewHeight; y += 4)
        for (int x = 0; x < kPreviewWidth; x += 4)
            lit += PreviewPixel(view, x, y) != background ? 1 : 0;
    EXPECT_GT(lit, 40) << "the tool is drawn";

    // A record that fails the check is still copied to the preview tool, which is why cells[2]
    // reads 0 afterwards, but no shape is made from it.
    SetTurningRecord(false);
    EXPECT_EQ(guiSetPreviewBite(), -1);
    EXPECT_EQ(PreviewTurningTool().biteshape, nullptr) << "the earlier shape went with the copy";
    EXPECT_DOUBLE_EQ(PreviewTurningTool().cells[2].value, 0);

    SetTurningRecord(true);
    const int before = stockslots::CountMessages(-1121);
    // The overflow is raised by hand. Unlike the failed check, it is reported with a message and
    // the shape that was built stays, although the answer is -1 in both cases.
    ToolProfileOverflow() = 1;
    EXPECT_EQ(guiSetPreviewBite(), -1);
    ToolProfileOverflow() = 0;
    EXPECT_EQ(stockslots::CountMessages(-1121), before + 1);
    EXPECT_NE(PreviewTurningTool().biteshape, nullptr);

    ASSERT_EQ(guiTermPreview(slot, kPreviewBite), 0);
    EXPECT_EQ(PreviewTurningTool().biteshape, nullptr);
    // Closing the preview frees the tool's shape. The pointer to the tool is reset here, so that
    // no later test finds it set.
    PreviewBiteTool() = nullptr;
}

// The drill's point length follows the diameter and angle (clamped below the length); the angle
// follows the point length; other IDs give nothing.
TEST(GuiUpdateDrillParam, DerivesTheOtherDrillValue) {
    // Id 3 asks for the angle, ids 58 and 1 for the point length. The point length is half the
    // diameter over the tangent of half the angle, so 10 and 90 degrees give 5. On a tool of
    // length 4 that is too long, and 0.99 * 4 = 3.96 is answered.
    struct Case {
        long id;
        double diameter, angle, pointLength, length, expected;
    } const cases[] = {
        {3, 10, 0, 5, 50, 90},      // half-tangent 5/5
        {58, 10, 90, 0, 50, 5},     // 5 / tan 45
        {1, 10, 90, 0, 50, 5},      // the diameter edits the point length too
        {58, 10, 90, 0, 4, 3.96},   // longer than the tool: 0.99 of its length
        {58, 10, 180, 0, 50, 0},    // flat point
        {57, 10, 90, 5, 50, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(guiUpdateDrillParam(c.id, c.diameter, c.angle, c.pointLength, c.length), c.expected, 1e-9)
            << "id " << c.id << " angle " << c.angle;
}

} // namespace

// The facet sets measured, turned, copied, merged, scaled, written and tested against lines, and the
// conversions between the scene's machine frame and the work coordinates.
namespace {

constexpr int kFacetPreviewSize = 64;

class PreviewFacetExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kernel.paramResult, 0);
        ASSERT_EQ(kernel.initResult, 0);
        // Plane and transform are saved before the surface is asked for. TearDown also runs after
        // a skip, and it would otherwise write this fixture's default values into the kernel.
        savedPlane = GetNcMachineSettings().workTablePlane;
        std::copy(CurrentChannelState().programTransform, CurrentChannelState().programTransform + 16, savedWork);
        surface = platform::GlCreateOffscreenSurface(kFacetPreviewSize, kFacetPreviewSize);
        if (surface == nullptr) GTEST_SKIP() << "no offscreen GL available";
        slot = guiInitPreview(surface, surface, kPreviewScene, kFacetPreviewSize, kFacetPreviewSize, "");
        ASSERT_EQ(slot, kFirstPreviewSlot);
    }
    void TearDown() override {
        // The settings go back first, while the kernel is still running, and then the previews are
        // closed before their surface.
        GetNcMachineSettings().workTablePlane = savedPlane;
        std::copy(savedWork, savedWork + 16, CurrentChannelState().programTransform);
        for (long s = kFirstPreviewSlot; s < kKernelViewSlots; ++s)
            guiTermPreview(s, kPreviewScene);
        platform::GlDestroySurface(surface);
    }

    // Work coordinates that take a program point (x, y, z) to the machine point (-y, x, z) + (100, 0, 0).
    static void UseQuarterTurnedWork() {
        // Any work turn counts only away from plane 10, so the plane is set together with the
        // transform. With 10 the matrix below would have no effect.
        GetNcMachineSettings().workTablePlane = 17;
        // The matrix is stored by rows with the shift in the fourth column. The program point (10,
        // 0, 0) becomes the machine point (100, 10, 0).
        const double w[16] = {0, -1, 0, 100, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::copy(w, w + 16, CurrentChannelState().programTransform);
    }

    // The pointer comes straight from the live scene and is null for an empty place. It is fetched
    // again after calls that may replace or free the item.
    PreviewFacetItem* Item(long index) const { return GetPreviewScene(slot)->facets[index]; }

    FrameKernel kernel{kFieldVorn};
    platform::GlSurface* surface = nullptr;
    long slot = -1;
    int savedPlane = 10;
    double savedWork[16] = {};
};

void ExpectFacetBox(const qxpos& lo, const qxpos& hi, const qxpos& wantLo, const qxpos& wantHi, const char* what) {
    EXPECT_NEAR(lo.x, wantLo.x, 1e-9) << what;
    EXPECT_NEAR(lo.y, wantLo.y, 1e-9) << what;
    EXPECT_NEAR(lo.z, wantLo.z, 1e-9) << what;
    EXPECT_NEAR(hi.x, wantHi.x, 1e-9) << what;
    EXPECT_NEAR(hi.y, wantHi.y, 1e-9) << what;
    EXPECT_NEAR(hi.z, wantHi.z, 1e-9) << what;
}

TEST_F(PreviewFacetExportsTest, TheBoxIsTheFacetsOwnOnTheXyPlaneAndInWorkCoordinatesOtherwise) {
    tagfacets* block = slBoxFacets(10, 20, 30);
    // The set's own corners are read from the library before the scene takes it. The expected
    // boxes are built from them, so the test need not know where the box lies around the origin.
    qxpos own0{}, own1{};
    ASSERT_EQ(slGetMinMaxFacets(&own0, &own1, block), 0);
    ASSERT_EQ(SetPreviewFacet(slot, 2, block), 0);

    GetNcMachineSettings().workTablePlane = 10;
    qxpos lo{}, hi{};
    ASSERT_EQ(guiGetPreviewFacetMinMax(slot, 2, &lo, &hi), 0);
    ExpectFacetBox(lo, hi, own0, own1, "XY plane");

    // Machine point m maps back to the program point (m.y, 100 - m.x, m.z).
    UseQuarterTurnedWork();
    ASSERT_EQ(guiGetPreviewFacetMinMax(slot, 2, &lo, &hi), 0);
    // The second program axis is 100 minus machine x, so its minimum comes from the largest x. The
    // widths 10 and 20 change places, as the two checks after this confirm.
    ExpectFacetBox(lo, hi, {own0.y, 100 - own1.x, own0.z}, {own1.y, 100 - own0.x, own1.z}, "turned work");
    EXPECT_NEAR(hi.x - lo.x, 20, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 10, 1e-9);

    // A missing set answers 0 and leaves the caller's box alone.
    qxpos keepLo{1, 2, 3}, keepHi{4, 5, 6};
    EXPECT_EQ(guiGetPreviewFacetMinMax(slot, 3, &keepLo, &keepHi), 0);
    ExpectFacetBox(keepLo, keepHi, {1, 2, 3}, {4, 5, 6}, "missing set");
}

TEST_F(PreviewFacetExportsTest, ARotatedBoxTakesItsNewAxisAlignedExtent) {
    GetNcMachineSettings().workTablePlane = 10;
    struct Case {
        qxpos angles;
        double width[3];
    };
    // A turned rectangle is as wide as the sum of its projected sides: (10 + 20) / 1.4142 is about
    // 21.21, the same in x and in y.
    const double diagonal = 30 / std::sqrt(2.0); // 10 and 20 across at 45 degrees
    const Case cases[] = {
        {{0, 0, 0}, {10, 20, 30}},
        {{0, 0, 90}, {20, 10, 30}},
        {{90, 0, 0}, {10, 30, 20}},
        {{0, 90, 0}, {30, 20, 10}},
        {{0, 0, 45}, {diagonal, diagonal, 30}},
    };
    for (const Case& c : cases) {
        // The call writes its result over the corners it is given, so every case starts from a new
        // box.
        qxpos lo{0, 0, 0}, hi{10, 20, 30};
        ASSERT_EQ(guiRotateMinMax(&lo, &hi, &c.angles), 0);
        const double got[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], c.width[i], 1e-9) << c.angles.x << " " << c.angles.y << " " << c.angles.z << " axis " << i;
    }
    // A quarter turn about Z keeps the box on the turn's axis: one corner stays at the origin.
    qxpos lo{0, 0, 0}, hi{10, 20, 30};
    const qxpos quarter{0, 0, 90};
    ASSERT_EQ(guiRotateMinMax(&lo, &hi, &quarter), 0);
    // Either end may be the one at the origin, because the direction of the turn is left open: x
    // may run from 0 to 20 or from -20 to 0.
    EXPECT_TRUE(std::fabs(lo.x) < 1e-9 || std::fabs(hi.x) < 1e-9);
    EXPECT_TRUE(std::fabs(lo.y) < 1e-9 || std::fabs(hi.y) < 1e-9);
    EXPECT_NEAR(lo.z, 0, 1e-9);
    EXPECT_NEAR(hi.z, 30, 1e-9);
}

TEST_F(PreviewFacetExportsTest, BadSlotsIndexesSetsAndNullArgumentsAreRefused) {
    // Only place 0 is filled, so index 1 serves as the valid place without a set in the cases
    // below.
    ASSERT_EQ(SetPreviewFacet(slot, 0, slBoxFacets(5, 5, 5)), 0);
    const long empty = kFirstPreviewSlot + 1;
    qxpos a{}, b{};
    const qxpos angles{0, 0, 0};
    tagGUIPackParams pack{};
    const std::wstring path = (std::filesystem::temp_directory_path() / "pvfacet_refused.stl").wstring();
    struct Case {
        const char* name;
        long result;
    };
    // Each case spoils one argument and keeps the others usable, so a refusal can be traced to
    // that argument. All the calls have run by the time the first result is compared.
    const std::vector<Case> cases = {
        {"box of slot 5", guiGetPreviewFacetMinMax(5, 0, &a, &b)},
        {"box of slot 9", guiGetPreviewFacetMinMax(9, 0, &a, &b)},
        {"box without a scene", guiGetPreviewFacetMinMax(empty, 0, &a, &b)},
        {"box of index 64", guiGetPreviewFacetMinMax(slot, 64, &a, &b)},
        {"box of index -1", guiGetPreviewFacetMinMax(slot, -1, &a, &b)},
        {"box without a minimum", guiGetPreviewFacetMinMax(slot, 0, nullptr, &b)},
        {"box without a maximum", guiGetPreviewFacetMinMax(slot, 0, &a, nullptr)},
        {"info of a missing set", guiGetPreviewFacetInfo(slot, 1, &pack)},
        {"info without a pack", guiGetPreviewFacetInfo(slot, 0, nullptr)},
        {"info of index 64", guiGetPreviewFacetInfo(slot, 64, &pack)},
        {"copy of a missing source", guiCopyPreviewFacet(slot, 1, 2)},
        {"copy to index 64", guiCopyPreviewFacet(slot, 0, 64)},
        {"copy from index 64", guiCopyPreviewFacet(slot, 64, 2)},
        {"merge of a missing source", guiCombinePreviewFacet(slot, 1, 2)},
        {"merge to index -1", guiCombinePreviewFacet(slot, 0, -1)},
        {"scale of a missing set", guiScalePreviewFacet(slot, 1, 2.0)},
        {"scale in slot 9", guiScalePreviewFacet(9, 0, 2.0)},
        {"save without a path", guiSavePreviewFacet(slot, 0, nullptr)},
        {"save of index 64", guiSavePreviewFacet(slot, 64, path.c_str())},
        {"line test without a pack", guiDebugFacetFunc(slot, nullptr)},
        {"line test without a scene", guiDebugFacetFunc(empty, &pack)},
        {"rotated box without a minimum", guiRotateMinMax(nullptr, &b, &angles)},
        {"rotated box without a maximum", guiRotateMinMax(&a, nullptr, &angles)},
        {"rotated box without angles", guiRotateMinMax(&a, &b, nullptr)},
        {"work axis without a marker", guiSetPrevieAxisMcWorkTable(slot, 0)},
        {"work axis 4", guiSetPrevieAxisMcWorkTable(slot, 4)},
        {"work axis without a scene", guiSetPrevieAxisMcWorkTable(empty, 0)},
        {"machine component into index 64", guiCreatePvVmCompFacet(slot, 64, 1)},
        {"work component into index 64", guiCreatePvWorkCompFacet(slot, 64, 0, 0, nullptr)},
        {"work component without a scene", guiCreatePvWorkCompFacet(empty, 0, 0, 0, nullptr)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, -1) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path));
    // Nothing was created by the refused calls.
    for (int i = 1; i < kPreviewSceneItems; ++i)
        EXPECT_EQ(Item(i), nullptr) << i;
    // Saving an empty but valid place counts as success, unlike the info, copy and scale calls,
    // which answer -1 for it. The missing file shows that success does not mean something was
    // written.
    EXPECT_EQ(guiSavePreviewFacet(slot, 1, path.c_str()), 0) << "a missing set writes nothing";
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(guiSetPreviewWorkCoordAxisRotate(slot, 7, &angles), 0) << "answers 0 in every case";
}

TEST_F(PreviewFacetExportsTest, InfoCopyMergeAndScaleWorkOnTheFacetsOnly) {
    ASSERT_EQ(SetPreviewFacet(slot, 0, slBoxFacets(10, 20, 30)), 0);
    tagGUIPackParams pack{};
    ASSERT_EQ(guiGetPreviewFacetInfo(slot, 0, &pack), 0);
    // The pointer is borrowed from the scene to compare the pack with the stored corners; the set
    // remains the scene's.
    const tagfacets* own = Item(0)->facets;
    const double want[6] = {own->min.x, own->min.y, own->min.z, own->max.x, own->max.y, own->max.z};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pack.dValueEx[i], want[i]) << i;
    EXPECT_NEAR(want[3] - want[0], 10, 1e-9);
    EXPECT_EQ(pack.lValue[8], 12) << "a box has twelve triangles";
    EXPECT_EQ(pack.lValue[9], own->blockCount);

    // Copied onto a placed, coloured set: only its facets change.
    ASSERT_EQ(SetPreviewFacet(slot, 1, slBoxFacets(1, 1, 1)), 0);
    ASSERT_EQ(guiSetPreviewFacetColor(slot, 1, 0, 255, 0), 0);
    const qxpos angles{0, 0, 30};
    ASSERT_EQ(guiSetPreviewFacetMatrix(slot, 1, &angles, 0), 0);
    // The target now has a colour, a matrix and an offset of its own, and a copy that replaced the
    // whole item would lose them.
    Item(1)->offset = {7, 8, 9};
    // The matrix is kept by value, because the copy could change it in place and a saved pointer
    // would then compare it with itself.
    const tagSLm4x4s matrix = *Item(1)->matrix;
    ASSERT_EQ(guiCopyPreviewFacet(slot, 0, 1), 0);
    // The two places must hold separate meshes. Each item frees its facets, so a shared pointer
    // would be freed twice.
    ASSERT_NE(Item(1)->facets, Item(0)->facets);
    EXPECT_EQ(Item(1)->facets->triCount, 12);
    EXPECT_NEAR(Item(1)->facets->max.z - Item(1)->facets->min.z, 30, 1e-9);
    EXPECT_EQ(Item(1)->colour[1], 1.0f);
    EXPECT_EQ(Item(1)->offset.x, 7.0);
    EXPECT_EQ(Item(1)->matrix->m[0][1], matrix.m[0][1]);

    // A missing target is made plain.
    ASSERT_EQ(guiCopyPreviewFacet(slot, 0, 5), 0);
    ASSERT_NE(Item(5), nullptr);
    EXPECT_EQ(Item(5)->attribute, 1);
    // Colours given by a caller are kept between 0 and 1, so a negative value shows that this set
    // was never given one.
    EXPECT_LT(Item(5)->colour[0], 0.0f);
    EXPECT_EQ(Item(5)->matrix, nullptr);

    // Merged: the target holds both meshes; a missing target becomes the source's copy.
    ASSERT_EQ(SetPreviewFacet(slot, 3, slBoxFacets(2, 2, 2)), 0);
    ASSERT_EQ(guiSetPreviewFacetColor(slot, 3, 0, 0, 255), 0);
    ASSERT_EQ(guiCombinePreviewFacet(slot, 0, 3), 0);
    // The merge keeps all triangles of both boxes, 12 + 12, without joining those that touch or
    // overlap. The target's blue stays.
    EXPECT_EQ(Item(3)->facets->triCount, 24);
    EXPECT_EQ(Item(3)->colour[2], 1.0f);
    ASSERT_EQ(guiCombinePreviewFacet(slot, 0, 6), 0);
    ASSERT_NE(Item(6), nullptr);
    EXPECT_EQ(Item(6)->facets->triCount, 12);
    // Source and target are the same mesh here, and it must come out doubled, 12 to 24, rather
    // than be freed or emptied on the way.
    ASSERT_EQ(guiCombinePreviewFacet(slot, 6, 6), 0) << "a set merged with itself";
    EXPECT_EQ(Item(6)->facets->triCount, 24);

    // Scaled: the box grows with the factor; a factor of nothing is refused.
    const double before = Item(0)->facets->max.y - Item(0)->facets->min.y;
    // The box is 20 wide in y, so a factor of 2.5 makes it 50. The refused factor 0 further down
    // has to leave it at 50.
    ASSERT_EQ(guiScalePreviewFacet(slot, 0, 2.5), 0);
    EXPECT_NEAR(Item(0)->facets->max.y - Item(0)->facets->min.y, before * 2.5, 1e-9);
    EXPECT_NE(guiScalePreviewFacet(slot, 0, 0.0), 0);
    EXPECT_NEAR(Item(0)->facets->max.y - Item(0)->facets->min.y, before * 2.5, 1e-9);
}

// The vertices of a text STL file.
std::vector<qxpos> SavedStlVertices(const std::filesystem::path& path) {
    // The file is read word by word and only the three numbers after "vertex" are kept. The
    // numbers of a facet normal follow another word and are passed over. Corners shared by
    // triangles are listed again for each one.
    std::ifstream in(path);
    std::vector<qxpos> out;
    std::string word;
    while (in >> word)
        if (word == "vertex") {
            qxpos p{};
            in >> p.x >> p.y >> p.z;
            out.push_back(p);
        }
    return out;
}

TEST_F(PreviewFacetExportsTest, ASavedSetIsWrittenAsPlacedInText) {
    ASSERT_EQ(SetPreviewFacet(slot, 0, slBoxFacets(4, 6, 8)), 0);
    const tagfacets* own = Item(0)->facets;
    const qxpos lo = own->min, hi = own->max;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "pvfacet_saved.stl";
    // A file left by an earlier run is removed, since it could otherwise be read as the result of
    // this one.
    std::filesystem::remove(file);

    struct Case {
        const char* name;
        qxpos offset;
        bool quarterTurn;
        qxpos wantLo, wantHi;
    };
    // The quarter turn about Z takes (x, y) to (y, -x) in the row-vector matrix, before the offset.
    const Case cases[] = {
        {"moved by 10 in x", {10, 0, 0}, false, {lo.x + 10, lo.y, lo.z}, {hi.x + 10, hi.y, hi.z}},
        {"turned, then moved", {0, 0, 5}, true, {lo.y, -hi.x, lo.z + 5}, {hi.y, -lo.x, hi.z + 5}},
    };
    for (const Case& c : cases) {
        Item(0)->offset = c.offset;
        // The result of the call is stored back, so the item does not keep a pointer to the freed
        // matrix. The first case then runs without a matrix and the second with a new one.
        Item(0)->matrix = slDestroyM4x4(Item(0)->matrix);
        if (c.quarterTurn) {
            Item(0)->matrix = slCreateM4x4();
            slM4x4pRotZ(Item(0)->matrix, std::acos(-1.0) / 2);
            // Checked here so that the expected box does not hang on the rotation's sign.
            const qxpos px = slMultiM4x4({1, 0, 0}, Item(0)->matrix);
            ASSERT_NEAR(px.y, -1.0, 1e-12);
        }
        ASSERT_EQ(guiSavePreviewFacet(slot, 0, file.wstring().c_str()), 0) << c.name;
        {
            // The stream lives in its own block and is closed before the file is read again and
            // then written by the next case.
            std::ifstream in(file);
            std::string first;
            in >> first;
            EXPECT_EQ(first, "solid") << c.name;
        }
        const std::vector<qxpos> v = SavedStlVertices(file);
        // Twelve triangles with three corners each make 36 points, all written out in full.
        ASSERT_EQ(v.size(), 36u) << c.name;
        qxpos gotLo = v[0], gotHi = v[0];
        for (const qxpos& p : v) {
            gotLo = {std::min(gotLo.x, p.x), std::min(gotLo.y, p.y), std::min(gotLo.z, p.z)};
            gotHi = {std::max(gotHi.x, p.x), std::max(gotHi.y, p.y), std::max(gotHi.z, p.z)};
        }
        const double tolerance = 1e-4; // the text form's digits
        EXPECT_NEAR(gotLo.x, c.wantLo.x, tolerance) << c.name;
        EXPECT_NEAR(gotLo.y, c.wantLo.y, tolerance) << c.name;
        EXPECT_NEAR(gotLo.z, c.wantLo.z, tolerance) << c.name;
        EXPECT_NEAR(gotHi.x, c.wantHi.x, tolerance) << c.name;
        EXPECT_NEAR(gotHi.y, c.wantHi.y, tolerance) << c.name;
        EXPECT_NEAR(gotHi.z, c.wantHi.z, tolerance) << c.name;
        // The set itself is not moved by the writing.
        EXPECT_EQ(Item(0)->facets->min.x, lo.x) << c.name;
    }
    std::filesystem::remove(file);
}

TEST_F(PreviewFacetExportsTest, TheLineTestMarksTheHitAndLeavesAMissAlone) {
    ASSERT_EQ(SetPreviewFacet(slot, 0, slBoxFacets(10, 10, 10)), 0);
    const tagfacets* own = Item(0)->facets;
    const double cx = (own->min.x + own->max.x) / 2, cy = (own->min.y + own->max.y) / 2;
    // Straight down onto the top face from 20 above it.
    const qxpos start{cx, cy, own->max.z + 20}, end{cx, cy, own->min.z - 20};
    ASSERT_EQ(guiCreatePreviewLine(slot, 1, &start, &end), 0);
    tagGUIPackParams pack{};
    pack.lValue[8] = 0;
    // The pack names the two partners of the test: lValue[8] is the index of the facet set and
    // lValue[9] that of the line.
    pack.lValue[9] = 1;
    ASSERT_GT(guiDebugFacetFunc(slot, &pack), 0);
    // The distance is measured from the start of the line, which lies 20 above the top face. The
    // hit point itself comes back in dValueEx, with z at index 2.
    EXPECT_NEAR(pack.dValue[0], 20, 1e-6);
    EXPECT_NEAR(pack.dValueEx[2], own->max.z, 1e-6);
    // A hit leaves a labelled point in place 0 of the scene, so a point a caller has put there
    // does not survive the test.
    const PreviewPointItem* mark = GetPreviewScene(slot)->points[0];
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(std::wstring(mark->label), L"Col");
    EXPECT_NEAR(mark->position.z, own->max.z, 1e-6);

    // A line beside the box: no hit, the mark stays where it was.
    const qxpos besideStart{own->max.x + 50, cy, start.z}, besideEnd{own->max.x + 50, cy, end.z};
    ASSERT_EQ(guiCreatePreviewLine(slot, 2, &besideStart, &besideEnd), 0);
    pack.lValue[9] = 2;
    // A value no distance can have is planted, so that a call that wrote to the pack despite the
    // miss would be seen.
    pack.dValue[0] = -7;
    EXPECT_EQ(guiDebugFacetFunc(slot, &pack), 0);
    EXPECT_EQ(pack.dValue[0], -7);
    EXPECT_NEAR(GetPreviewScene(slot)->points[0]->position.z, own->max.z, 1e-6);

    // Missing line or set.
    pack.lValue[9] = 3;
    EXPECT_EQ(guiDebugFacetFunc(slot, &pack), -1);
    pack.lValue[8] = 4;
    pack.lValue[9] = 1;
    EXPECT_EQ(guiDebugFacetFunc(slot, &pack), -1);
}

TEST_F(PreviewFacetExportsTest, AnAxisMarkerTakesTheWorkCoordinates) {
    ASSERT_EQ(guiCreatePreviewAxis(slot, 2, 255, 0, 0, 0, 255, 0, 0, 0, 255), 0);
    UseQuarterTurnedWork();
    ASSERT_EQ(guiSetPrevieAxisMcWorkTable(slot, 2), 0);
    // This refers to the matrix inside the scene, which the second call below rewrites. That
    // result is therefore read anew and not through the two vectors computed here.
    const tagSLm4x4s& m = GetPreviewScene(slot)->axisMatrix[2];
    // Program X along machine +Y, program Y along machine -X.
    const qxpos x = slMultiM3x3({1, 0, 0}, &m), y = slMultiM3x3({0, 1, 0}, &m);
    // The product with the 3 x 3 part leaves the shift of 100 out, so only directions are
    // compared.
    EXPECT_NEAR(x.x, 0, 1e-12);
    EXPECT_NEAR(x.y, 1, 1e-12);
    EXPECT_NEAR(y.x, -1, 1e-12);
    EXPECT_NEAR(y.y, 0, 1e-12);

    GetNcMachineSettings().workTablePlane = 10;
    // Going back to plane 10 must remove the earlier turn. The marker's matrix is set anew by each
    // call and does not keep what it had.
    ASSERT_EQ(guiSetPrevieAxisMcWorkTable(slot, 2), 0);
    const qxpos plain = slMultiM3x3({1, 0, 0}, &GetPreviewScene(slot)->axisMatrix[2]);
    EXPECT_NEAR(plain.x, 1, 1e-12) << "the XY plane has no work turn";
}

TEST_F(PreviewFacetExportsTest, WithoutAMachineModelNoComponentIsBuilt) {
    ASSERT_EQ(SetPreviewFacet(slot, 0, slBoxFacets(3, 3, 3)), 0);
    // The place is filled beforehand to show the order: the old set is freed before the model is
    // asked, so a failed build leaves the place empty.
    const long made = guiCreatePvWorkCompFacet(slot, 0, 0, 1, nullptr);
    EXPECT_LT(made, 0) << "the model's code";
    EXPECT_EQ(Item(0), nullptr) << "the set was freed first";
    ASSERT_EQ(SetPreviewFacet(slot, 1, slBoxFacets(3, 3, 3)), 0);
    // The other component call also empties its place, but it answers 0 where the work component
    // call gives a negative code.
    EXPECT_EQ(guiCreatePvVmCompFacet(slot, 1, 1), 0);
    EXPECT_EQ(Item(1), nullptr);
}

// A rotary table that answers the preview request with (x, y, z) -> (-y + a, x + b, z + c) for the
// angles a, b, c, and notes what it was asked.
std::vector<int> g_tableRequests;
double* PreviewTableRoutine(double* out, int request, double* a, double* b, double* c, double*) {
    // Every request is noted, including those this routine does not answer, so the test can
    // compare the whole sequence.
    g_tableRequests.push_back(request);
    if (request == KREQ_PREVIEW_MATRIX) {
        // The angles serve as plain shifts in the fourth column, which makes each of them visible
        // in one coordinate of the result. A missing angle counts as 0.
        const double m[16] = {0, -1, 0, a ? *a : 0, 1, 0, 0, b ? *b : 0, 0, 0, 1, c ? *c : 0, 0, 0, 0, 1};
        std::copy(m, m + 16, CurrentPreviewMatrix());
    }
    return out;
}

TEST_F(PreviewFacetExportsTest, TheRotaryTableTurnPlacesPointsAndAxisMarkers) {
    const int routineSlot = CurrentRoutineIndex();
    const KinematicRoutine saved = GetKinematicRoutine(routineSlot);
    const int savedLathe = GetNcMachineSettings().lathe;
    double savedPreview[16];
    std::copy(CurrentPreviewMatrix(), CurrentPreviewMatrix() + 16, savedPreview);
    SetKinematicRoutine(routineSlot, PreviewTableRoutine);
    // The list is global and would still hold the requests of an earlier run in the same process.
    g_tableRequests.clear();

    struct Case {
        int lathe;
        qxpos want;
    };
    // Diameter mode halves x before the turn and doubles the result's x.
    const Case cases[] = {{0, {-19, 12, 33}}, {1, {-38, 7, 33}}};
    // Without the lathe setting (10, 20, 30) becomes (-20 + 1, 10 + 2, 30 + 3) = (-19, 12, 33).
    // With it x enters as 5, so y is 5 + 2 = 7, and the resulting x of -19 is doubled to -38.
    const qxpos point{10, 20, 30}, angles{1, 2, 3};
    for (const Case& c : cases) {
        GetNcMachineSettings().lathe = c.lathe;
        const qxpos got = guiPreviewWorkCoord(&point, &angles);
        EXPECT_NEAR(got.x, c.want.x, 1e-12) << "lathe " << c.lathe;
        EXPECT_NEAR(got.y, c.want.y, 1e-12) << "lathe " << c.lathe;
        EXPECT_NEAR(got.z, c.want.z, 1e-12) << "lathe " << c.lathe;
    }
    GetNcMachineSettings().lathe = savedLathe;
    // Each conversion asks the routine once and for nothing but the preview matrix. This is
    // compared before the marker calls add requests of their own.
    EXPECT_EQ(g_tableRequests, (std::vector<int>{KREQ_PREVIEW_MATRIX, KREQ_PREVIEW_MATRIX}));

    // The marker takes the turn (X along +Y); then on top the quarter-turned work coordinates.
    ASSERT_EQ(guiCreatePreviewAxis(slot, 1, 255, 0, 0, 0, 255, 0, 0, 0, 255), 0);
    GetNcMachineSettings().workTablePlane = 10;
    ASSERT_EQ(guiSetPreviewWorkCoordAxisRotate(slot, 1, &angles), 0);
    qxpos x = slMultiM3x3({1, 0, 0}, &GetPreviewScene(slot)->axisMatrix[1]);
    EXPECT_NEAR(x.x, 0, 1e-12);
    EXPECT_NEAR(x.y, 1, 1e-12);
    UseQuarterTurnedWork();
    // The marker is set anew and then turned by table and work coordinates. If the turn from the
    // call before were still in it, X would have made three quarters and point along -Y.
    ASSERT_EQ(guiSetPreviewWorkCoordAxisRotate(slot, 1, &angles), 0);
    x = slMultiM3x3({1, 0, 0}, &GetPreviewScene(slot)->axisMatrix[1]);
    EXPECT_NEAR(x.x, -1, 1e-12) << "turned twice by a quarter";
    EXPECT_NEAR(x.y, 0, 1e-12);

    SetKinematicRoutine(routineSlot, saved);
    std::copy(savedPreview, savedPreview + 16, CurrentPreviewMatrix());
}

TEST_F(PreviewFacetExportsTest, TheWorkComponentIsPlacedAndColouredAsOnTheMachine) {
    // The empty wide literal in front makes the compiler join the narrow path macro to it as one
    // wide string.
    const std::wstring model = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";
    ASSERT_GE(guiVmLoad(model.c_str()), 0);
    GetNcMachineSettings().workTablePlane = 10;
    const long modelSlot = GetKernelMachineModel().slot;
    const long id = vmlGetVmSetSpecCompID(modelSlot, VM_SETSPEC_WORK, 0);
    ASSERT_GT(id, 0);
    qxpos at{};
    // Two queries below write to this matrix and the second overwrites the first. Only the
    // position and the set point are used for the expected offsets.
    tagSLm4x4s turn;
    ASSERT_EQ(vmlGetVmCompMchPos0(modelSlot, id, &at, &turn), 0);
    qxpos setPoint{};
    ASSERT_EQ(vmlGetSetSpecPoint(modelSlot, VM_SETSPEC_WORK, 0, 0, &setPoint, &turn), 0);
    float rgba[4] = {};
    ASSERT_EQ(vmlGetCompColor(modelSlot, id, rgba), 0);
    tagfacets* own = vmlGetVmSetSpecCompFacets(modelSlot, VM_SETSPEC_WORK, 0);
    ASSERT_NE(own, nullptr);
    // The library hands this facet set to the caller. Only the triangle count is needed, so it is
    // copied before the set is freed.
    const int32_t triangles = own->triCount;
    slDestroyFacets(own);

    struct Case {
        long placement;
        const qxpos* point;
        qxpos offset;
    };
    const qxpos given{1, 2, 3};
    // Placement 0 uses the component's position as it is. Placement 1 subtracts the given point,
    // or nothing when there is none, and placement 2 subtracts the model's own set point.
    const Case cases[] = {
        {0, nullptr, at},
        {1, &given, {at.x - 1, at.y - 2, at.z - 3}},
        {1, nullptr, at},
        {2, nullptr, {at.x - setPoint.x, at.y - setPoint.y, at.z - setPoint.z}},
    };
    for (const Case& c : cases) {
        // The same place is used for every case, so each round also replaces the set built by the
        // one before.
        ASSERT_EQ(guiCreatePvWorkCompFacet(slot, 56, 0, c.placement, c.point), 0) << c.placement;
        const PreviewFacetItem* item = Item(56);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->facets, nullptr);
        EXPECT_EQ(item->facets->triCount, triangles);
        EXPECT_NEAR(item->offset.x, c.offset.x, 1e-9) << c.placement;
        EXPECT_NEAR(item->offset.y, c.offset.y, 1e-9) << c.placement;
        EXPECT_NEAR(item->offset.z, c.offset.z, 1e-9) << c.placement;
        ASSERT_NE(item->matrix, nullptr);
        // The colour passes through whole numbers from 0 to 255 on its way, so the expected value
        // is rounded too: 0.5 becomes 128 / 255, about 0.502.
        EXPECT_NEAR(item->colour[0], std::lround(rgba[0] * 255.0f) / 255.0f, 1e-6);
        EXPECT_NEAR(item->colour[2], std::lround(rgba[2] * 255.0f) / 255.0f, 1e-6);
    }
    // With a set point of zero, placements 0 and 2 would give the same offset and the last case
    // would prove nothing.
    EXPECT_NE(setPoint.z, 0.0) << "the sample's set point is above its carrier";

    // A set-up the model has no component for builds nothing and frees the object.
    EXPECT_EQ(guiCreatePvWorkCompFacet(slot, 56, 5, 0, nullptr), 0);
    EXPECT_EQ(Item(56), nullptr);
    // A machine-model component's own facets.
    ASSERT_EQ(guiCreatePvVmCompFacet(slot, 4, id), 0);
    ASSERT_NE(Item(4), nullptr);
    EXPECT_GT(Item(4)->facets->triCount, 0);
    // The model belongs to the kernel and not to the preview, so it is unloaded here.
    guiVmUnload();
}

TEST_F(PreviewFacetExportsTest, TheModelsTriadsAreCopiedAndTheMachineTriadTurns) {
    const qxpos quarter{0, 0, 90};
    // Without a model a marker is still made, plain.
    EXPECT_EQ(guiCreatePreviewVmAxis(slot, 0, 0x20), -1);
    EXPECT_EQ(GetPreviewScene(slot)->axes[0], nullptr);
    EXPECT_EQ(guiCreatePreviewVmAxis(slot, 4, 0x08), -1) << "a preview holds four markers";
    EXPECT_EQ(guiSetPreviewVmAxisRotate(slot, 0, nullptr), -1);
    EXPECT_EQ(guiSetPreviewVmAxisRotate(slot, 0, &quarter), 0) << "no marker: nothing to turn";
    // This kind of triad needs no loaded model: the marker is made all the same, whereas the
    // request with 0x20 above was refused and left its place empty.
    ASSERT_EQ(guiCreatePreviewVmAxis(slot, 2, 0x08), 0);
    ASSERT_NE(GetPreviewScene(slot)->axes[2], nullptr);
    EXPECT_EQ(GetPreviewScene(slot)->axes[2]->size, 125) << "a plain marker";

    const std::wstring model = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";
    ASSERT_GE(guiVmLoad(model.c_str()), 0);
    // The flag chooses the triad to copy: 0x08 gives the one labelled "mchX" and 0x10 the one
    // whose third axis is labelled "GZ".
    ASSERT_EQ(guiCreatePreviewVmAxis(slot, 0, 0x08), 0);
    ASSERT_EQ(guiCreatePreviewVmAxis(slot, 1, 0x10), 0);
    const PreviewScene* scene = GetPreviewScene(slot);
    ASSERT_NE(scene->axes[0], nullptr);
    ASSERT_NE(scene->axes[1], nullptr);
    EXPECT_EQ(std::wstring(scene->axes[0]->label[0]), L"mchX");
    EXPECT_EQ(std::wstring(scene->axes[1]->label[2]), L"GZ");

    ASSERT_EQ(guiSetPreviewVmAxisRotate(slot, 0, &quarter), 0);
    // The expected matrix comes from the model library for the same angles, and all sixteen
    // elements are compared, so the turn's direction is covered as well.
    tagSLm4x4s expected;
    ASSERT_EQ(vmlCalcMchAxisMc(&quarter, &expected), 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(scene->axisMatrix[0].m[i][j], expected.m[i][j], 1e-12) << i << j;
    EXPECT_NEAR(std::abs(scene->axisMatrix[0].m[0][1]), 1.0, 1e-12) << "a quarter turn about Z";
    EXPECT_NEAR(scene->axisMatrix[1].m[0][0], 1.0, 1e-12) << "the global triad stays";
    // The model itself keeps its angles.
    qxpos angles{1, 1, 1};
    ASSERT_EQ(vmlGetMchAxisAngle(GetKernelMachineModel().slot, &angles), 0);
    EXPECT_EQ(angles.z, 0.0);
    guiVmUnload();
}

} // namespace
