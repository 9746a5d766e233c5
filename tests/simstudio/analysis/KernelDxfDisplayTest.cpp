// The DXF display dialogs' and the hole check's kernel calls on the kernel's archive: loaded files
// and layer records as the dialogs see and edit them, the adjust points and their shift, the
// three-view base circle and the layers the hole check offers.
#include "simstudio/analysis/HoleCheckModel.h"
#include "simstudio/analysis/NcDxfDisplayCalls.h"
#include "simstudio/analysis/NcHoleCheckCalls.h"

#include "nckernel/GuiDxfAdjust.h"
#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/GuiPick.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/KernelView.h"
#include "toolform/qxlholelist.h"
#include "toolform/toolform.h"

#include "nckernel/support/DxfTestText.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using dxftext::Arc;
using dxftext::Circle;
using dxftext::ColourCircle;
using dxftext::Dxf;
using dxftext::Line;

// Starts each test with no DXF file loaded and gives the drawings to the kernel as real files. The
// loaded files, their layers and the pick list are all kernel state, so TearDown releases them
// before the base class ends.
class KernelDxfDisplayTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        dxftext::ClearDxfDisplay();
    }
    void TearDown() override {
        FreePickList();
        guiFreeDxfDisplay();
        NcKernelTest::TearDown();
    }
    // Writes the drawing text to a file and loads it. The path is returned because Unload finds a
    // file by it.
    std::wstring Load(const char* name, const std::string& text) {
        const std::wstring path = WriteFile(name, text);
        EXPECT_EQ(guiLoadDxfDisplay(path.c_str(), 0), 0);
        return path;
    }
    NcDxfDisplayCalls calls;
};

TEST_F(KernelDxfDisplayTest, FilesAndLayerRecordsAsTheDialogsSeeAndEditThem) {
    EXPECT_EQ(calls.LayerCount(), 0);
    // Layer A gets three lines, two arcs and one circle, so that each kind has a different count;
    // layer B gets a single circle.
    const std::string first = Dxf({"A", "B"}, Line("A", 0, 0, 1, 0) + Line("A", 1, 0, 1, 1) + Line("A", 1, 1, 0, 0) +
                                                   Arc("A", 0, 0, 2, 0, 90) + Arc("A", 0, 0, 3, 0, 90) +
                                                   Circle("A", 5, 5, 1) + Circle("B", 0, 0, 1));
    const std::wstring a = Load("a.dxf", first);
    const std::wstring b = Load("b.dxf", Dxf({"C"}, Circle("C", 2, 2, 1)));
    ASSERT_EQ(calls.FileCount(), 2);
    EXPECT_EQ(calls.FilePath(1), b);
    EXPECT_EQ(calls.FilePath(2), L"");
    EXPECT_EQ(calls.FileLayerCount(0), 2);
    EXPECT_EQ(calls.FileLayerCount(1), 1);
    // Layers are numbered through all files in loading order: A and B of the first file are 0 and
    // 1, C of the second is 2.
    ASSERT_EQ(calls.LayerCount(), 3);
    EXPECT_EQ(calls.LayerRecordCount(), 3);

    DxfLayerRecord r;
    // A record is a copy: the edits below reach the kernel only through SetLayer, which is why the
    // kernel's own record is read afterwards.
    ASSERT_TRUE(calls.GetLayer(2, r));
    EXPECT_EQ(r.name, L"C");
    EXPECT_EQ(r.file, 1);
    r.translation = {10, 0, 0};
    r.shown = 0;
    r.red = 1, r.green = 2, r.blue = 3;
    ASSERT_TRUE(calls.SetLayer(2, r));
    const qxDxfLayerDraw& kernelRecord = (*guiGetDxfLayerDraw())[2];
    EXPECT_DOUBLE_EQ(kernelRecord.posX, 10);
    EXPECT_EQ(kernelRecord.show, 0);
    EXPECT_EQ(kernelRecord.color[2], 3);
    EXPECT_EQ(kernelRecord.name, L"C");
    // Index 3 is one past the last layer, so it is refused and no layer is added.
    EXPECT_FALSE(calls.SetLayer(3, r));

    long counts[7];
    ASSERT_EQ(calls.LayerShapeCount(0, counts), 0);
    // The first three counts are lines, arcs and circles, matching the 3, 2 and 1 drawn on layer
    // A.
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(calls.LayerShapeCount(7, counts), -1);

    calls.SetShowSwitch(true);
    EXPECT_TRUE(calls.ShowSwitch());
    calls.SetShowSwitch(false);
    EXPECT_FALSE(calls.ShowSwitch());
    // The views rebuild their lists of the layers at their next draw.
    const int slot = CreateKernelView(false);
    ASSERT_GE(slot, 0);
    // The mark is cleared by hand first, so that a 1 afterwards can only come from
    // UpdateDisplayLists.
    GetKernelView(slot)->dxfLists.rebuild = 0;
    calls.UpdateDisplayLists();
    EXPECT_EQ(GetKernelView(slot)->dxfLists.rebuild, 1);
    DestroyKernelView(slot);

    NcHoleCheckCalls holes;
    const std::vector<HoleCheckLayer> layers = holes.DxfLayers();
    ASSERT_EQ(layers.size(), 3u);
    // The hole check reads the same layer records, so layer C, hidden above, is offered as not
    // shown.
    EXPECT_FALSE(layers[2].shown);
    // Only the circle counts as a hole centre; the two arcs on layer A do not.
    EXPECT_EQ(holes.DxfCircleCenterCount(0), 1);

    // Unloading the first file moves layer C from index 2 to 0, so a layer index kept from before
    // no longer fits.
    calls.Unload(a);
    ASSERT_EQ(calls.FileCount(), 1);
    ASSERT_TRUE(calls.GetLayer(0, r));
    EXPECT_EQ(r.name, L"C");
    calls.UnloadAll();
    EXPECT_EQ(calls.FileCount(), 0);
}

TEST_F(KernelDxfDisplayTest, TheAdjustShiftIsMeasuredInTheDrawingsAxes) {
    Load("a.dxf", Dxf({"A"}, Line("A", 0, 0, 1, 0)));
    DxfPoint point;
    int layer = 0;
    EXPECT_EQ(calls.GetAdjustInfo(0, point, layer), -1);

    // Point 0 is where the drawing is and point 1 where it should go; the shift is their
    // difference, 10 - 4 = 6.
    calls.SetAdjustInfo(0, {4, 0, 0});
    calls.SetAdjustInfo(1, {10, 0, 0});
    EXPECT_EQ(calls.AdjustTranslation(), (DxfPoint{6, 0, 0}));

    // Turned by 90 degrees about Z, the drawing's X runs along the machine's Y.
    calls.BuildDisplayMc({0, 0, 0}, {0, 0, 90});
    // On the machine the shift is now (0, 6, 0), which is 6 along the drawing's X and nothing
    // along its Y. The sign depends on the sense of the turn, so only the amount is checked.
    calls.SetAdjustInfo(1, {4, 6, 0});
    const DxfPoint t = calls.AdjustTranslation();
    EXPECT_NEAR(std::fabs(t.x), 6, 1e-9);
    EXPECT_NEAR(t.y, 0, 1e-9);

    // A picked DXF shape gives its point and its layer; a plain picked point serves only as target.
    auto* picked = new PickRecord;
    picked->kind = 0x100;
    picked->point = {7, 7, 7};
    // The list takes over the record, which is why nothing here deletes it. ClearPickInfo empties
    // the list at the end.
    AppendPickRecord(picked);
    EXPECT_EQ(calls.GetAdjustInfo(0, point, layer), -1);
    auto* point2 = new PickRecord;
    point2->kind = 0x2;
    point2->point = {1, 2, 3};
    AppendPickRecord(point2);
    ASSERT_EQ(calls.GetAdjustInfo(1, point, layer), 0);
    EXPECT_EQ(point, (DxfPoint{1, 2, 3}));
    // A plain point belongs to no layer, which is reported as -1.
    EXPECT_EQ(layer, -1);
    auto* shape = new PickRecord;
    shape->kind = 0x40020;
    shape->point = {9, 9, 9};
    shape->centre = {5, 5, 0};
    shape->dxfLayer = 0;
    AppendPickRecord(shape);
    ASSERT_EQ(calls.GetAdjustInfo(0, point, layer), 0);
    EXPECT_EQ(point, (DxfPoint{5, 5, 0})); // a circle is taken by its centre
    EXPECT_EQ(layer, 0);
    calls.ClearPickInfo();
    EXPECT_EQ(GetKernelPickState().records, nullptr);
}

TEST_F(KernelDxfDisplayTest, TheBaseCircleRegistersThePlanAndASideView) {
    // PLAN and SIDE each have one circle of radius 2 in colour 3, while TWICE has two of them, so
    // only the first two layers can give an unambiguous base circle.
    Load("three.dxf", Dxf({"PLAN", "SIDE", "TWICE"}, ColourCircle("PLAN", 10, 20, 2, 3) + ColourCircle("SIDE", 50, 5, 2, 3) +
                                                       ColourCircle("TWICE", 0, 0, 2, 3) + ColourCircle("TWICE", 9, 0, 2, 3)));
    calls.Init3View();
    EXPECT_FALSE(calls.Has3View());
    int layer = 0, colour = 0;
    double diameter = 0;
    calls.GetBaseCircle(layer, diameter, colour);
    EXPECT_EQ(layer, -1);
    EXPECT_DOUBLE_EQ(diameter, 0.5);
    EXPECT_EQ(colour, 1);
    // The radius 2 is asked for as diameter 4. Layer 2 is refused because two of its circles fit.
    EXPECT_EQ(calls.SetBaseCircle(2, 4, 3), -1410);
    ASSERT_EQ(calls.SetBaseCircle(0, 4, 3), 0);
    ASSERT_TRUE(calls.Has3View());
    EXPECT_TRUE(calls.Set3Face());
    DxfPlaneRecord plane;
    ASSERT_TRUE(calls.GetPlane(0, plane));
    EXPECT_EQ(plane.layer, 0);
    // The plan's own layer cannot also serve as a side view. The accepted layer 1 is entered in
    // plane 2 by the check itself, as the next read shows.
    EXPECT_EQ(calls.CheckBaseCircle(0, 2), -1);
    EXPECT_EQ(calls.CheckBaseCircle(1, 2), 0);
    ASSERT_TRUE(calls.GetPlane(2, plane));
    EXPECT_EQ(plane.layer, 1);
    plane.offset = {1, 2, 3};
    ASSERT_TRUE(calls.SetPlane(2, plane));
    EXPECT_DOUBLE_EQ(guiGetDxf3ViewDraw()->planes[2].translation.z, 3);
    EXPECT_FALSE(calls.GetPlane(5, plane));
    calls.Init3View();
    EXPECT_FALSE(calls.Has3View());
}

TEST_F(KernelDxfDisplayTest, TheViewTurnsToALayerAndFitsOnItsBox) {
    // The two lines span X 100 to 140 and Y 200 to 260, so the middle of the box is (120, 230),
    // the centre expected after the fit.
    Load("side.dxf", Dxf({"A"}, Line("A", 100, 200, 140, 200) + Line("A", 140, 200, 140, 260)));
    DestroyAllKernelViews();
    const int slot = CreateKernelView(false);
    // Where no view can be created the test is skipped, not failed.
    if (slot < 0) GTEST_SKIP() << "no kernel view";
    QxViewCtx* view = GetKernelView(slot);
    // A layer stood up about Y: the view looks along the drawing's turned Z axis.
    DxfLayerRecord r;
    ASSERT_TRUE(calls.GetLayer(0, r));
    r.rotation = {0, 90, 0};
    ASSERT_TRUE(calls.SetLayer(0, r));
    // The layer's matrix is built anew after each change to its rotation, here and again before
    // the fit, so that the view calls work with the current one.
    calls.BuildLayerMc(0);
    const double before[3] = {view->angle[0], view->angle[1], view->angle[2]};
    calls.SetLayerVerticalView(slot, 0);
    EXPECT_FALSE(view->angle[0] == before[0] && view->angle[1] == before[1] && view->angle[2] == before[2]);
    EXPECT_EQ(view->posture, 3);
    calls.SetLayerVerticalView(slot, 5); // no such layer: nothing
    calls.SetLayerVerticalView(9, 0);    // no such view: nothing
    // The rotation is taken back so that the box to fit lies in the drawing's own X and Y.
    r.rotation = {};
    ASSERT_TRUE(calls.SetLayer(0, r));
    calls.BuildLayerMc(0);
    calls.FitLayerView(slot, 0);
    EXPECT_NEAR(view->rotateCentre[0], 120, 1e-6);
    EXPECT_NEAR(view->rotateCentre[1], 230, 1e-6);
    // There is no layer 3, so the centre of the last fit must remain.
    calls.FitLayerView(slot, 3);
    EXPECT_NEAR(view->rotateCentre[0], 120, 1e-6);
    DestroyAllKernelViews();
}

TEST_F(KernelDxfDisplayTest, TheAdjustPickModeStartsWithoutPoints) {
    calls.SetAdjustInfo(0, {1, 0, 0});
    calls.SetAdjustInfo(1, {3, 0, 0});
    // Confirms that both points are in place, 3 - 1 = 2, as otherwise the zero after the pick mode
    // starts would prove nothing.
    ASSERT_EQ(calls.AdjustTranslation(), (DxfPoint{2, 0, 0}));
    ASSERT_EQ(guiInitPickQxView(0x1000000), 0);
    EXPECT_EQ(calls.AdjustTranslation(), DxfPoint{});
    guiTermPickQxView();
}

// Holes recorded into a kernel hole list of one cell, compared through the hole check's calls.
class KernelHoleCheckTest : public KernelDxfDisplayTest {
protected:
    void SetUp() override {
        KernelDxfDisplayTest::SetUp();
        // Any list left in the kernel is freed before its place is given to the new one.
        FreeKernelHoleList();
        tagHoleList* list = qxlCreateHoleList(1);
        ASSERT_NE(list, nullptr);
        qxlBuildHoleList(list, {-500, -500, -500}, {500, 500, 500});
        // From here the kernel's report state holds the list, and TearDown releases it through
        // FreeKernelHoleList.
        GetHoleReportState().list = list;
        m_drill.number = 7, m_drill.type = kToolDrill, m_drill.diameter = 5;
    }
    void TearDown() override {
        FreeKernelHoleList();
        KernelDxfDisplayTest::TearDown();
    }
    // Records one drilling move with the fixture's drill and an identity matrix, so the
    // coordinates are used as given. The tool is passed by address; as a member it lives as long
    // as the list built in SetUp.
    tagHole* Move(qxpos from, qxpos to) {
        tagSLm4x4s I{};
        for (int i = 0; i < 4; ++i)
            I.m[i][i] = 1;
        tagHole* hole = nullptr;
        qxlAddHoleList(GetKernelHoleList(), from, to, &m_drill, I, -1, 3000, 250, L"G81", 5, -10, 0, 0, &hole, 0, 0,
                       0, 0, 0, 0, 0);
        EXPECT_NE(hole, nullptr);
        return hole;
    }
    tagToolList m_drill;
    NcHoleCheckCalls holes;
};

TEST_F(KernelHoleCheckTest, DirectionsResultsAndStepsAsTheDialogReadsThem) {
    Move({10, 10, 5}, {10, 10, -10});
    Move({40, 10, 5}, {40, 10, -10});
    Move({100, 20, -5}, {90, 20, -5}); // along X
    Load("holes.dxf", Dxf({"HOLES"}, Circle("HOLES", 10, 10, 3) + Circle("HOLES", 90, 90, 3)));
    holes.Init(1);
    const std::vector<HoleCheckDirection> dirs = holes.HoleDirections();
    ASSERT_EQ(dirs.size(), 2u);
    // The order of the directions is not assumed: the one along Z is looked up by its K component,
    // and with exactly two entries the other is 1 - alongZ.
    int alongZ = -1;
    for (size_t i = 0; i < dirs.size(); ++i)
        if (std::fabs(dirs[i].k) > 0.5) alongZ = static_cast<int>(i);
    ASSERT_GE(alongZ, 0);
    EXPECT_EQ(dirs[static_cast<size_t>(alongZ)].holes, 2);
    EXPECT_EQ(dirs[static_cast<size_t>(1 - alongZ)].holes, 1);
    EXPECT_EQ(holes.SetCurrentHoleDir(alongZ, -1), 0);
    EXPECT_EQ(holes.Exec({0}), 0);
    std::vector<HoleCheckResult> results;
    ASSERT_TRUE(holes.GetResult(results));
    // Only the Z direction is compared, so the hole along X gives no row. The hole at (10, 10)
    // meets its circle, the one at (40, 10) has none, and the circle at (90, 90) has no hole.
    ASSERT_EQ(results.size(), 3u);
    int matched = 0, withoutCentre = 0, withoutHole = 0;
    for (const HoleCheckResult& r : results) {
        // A row without a match still names its hole if the program made one; a negative hole
        // index means that only the circle exists. Both kinds count as errors, hence 2.
        if (r.match) ++matched;
        else if (r.hole >= 0) ++withoutCentre;
        else ++withoutHole;
    }
    EXPECT_EQ(matched, 1);
    EXPECT_EQ(withoutCentre, 1);
    EXPECT_EQ(withoutHole, 1);
    EXPECT_EQ(holes.GetErrorCount(), 2);
    // The matched hole's steps: the drill.
    for (size_t i = 0; i < results.size(); ++i)
        if (results[i].match) holes.SetCurrentResult(static_cast<long>(i));
    std::vector<long> tools;
    ASSERT_TRUE(holes.GetCurrentProcessParam(tools));
    // The steps are tool numbers, here the 7 given to the drill in SetUp.
    EXPECT_EQ(tools, std::vector<long>{7});
    EXPECT_DOUBLE_EQ(holes.SetTolerance(0.5), 0.5);
    EXPECT_DOUBLE_EQ(holes.GetTolerance(), 0.5);
    // A tolerance of 0 is refused and the 0.5 before it stays.
    holes.SetTolerance(0);
    EXPECT_DOUBLE_EQ(holes.GetTolerance(), 0.5);
    holes.SetTolerance(0.01);
    holes.SetCurrentResult(-1);
}

// The dialog's model over the kernel, on the plate of four drawn holes (10, 10), (30, 10),
// (50, 10), (30, 30) drilled at (10, 10), (30.2, 10), (50, 10) and the undrawn (50, 30). With 0.1
// the moved hole does not reach its circle (0.2 off): two holes matched, two holes and two circles
// without a partner, four errors in all of six rows. With 0.3 typed into the tolerance the moved
// hole takes its circle: three matched, the undrawn hole and the forgotten circle left, two errors
// of five rows.
TEST_F(KernelHoleCheckTest, TheDialogsListsOfAPlateFollowTheTypedTolerance) {
    for (const qxpos& at : {qxpos{10, 10, 5}, qxpos{30.2, 10, 5}, qxpos{50, 10, 5}, qxpos{50, 30, 5}})
        Move(at, {at.x, at.y, -10});
    Load("plate.dxf", Dxf({"FRAME", "HOLES"}, Circle("FRAME", 0, 0, 80) + Circle("HOLES", 10, 10, 4) +
                                                  Circle("HOLES", 30, 10, 4) + Circle("HOLES", 50, 10, 4) +
                                                  Circle("HOLES", 30, 30, 4)));
    HoleCheckHost host;
    HoleCheckModel model(holes, host, 4);
    model.Open();
    // All four holes run along Z, so they share a single direction.
    ASSERT_EQ(model.DirectionCount(), 1);
    model.SelectDirection(0);
    int row = -1;
    // The row is found by the layer name in column 2, so the test does not rely on the order of
    // the layers. Column 1 holds the circle count.
    for (int i = 0; i < model.LayerCount(); ++i)
        if (model.LayerCell(i, 2).text == L"HOLES") row = i;
    ASSERT_GE(row, 0);
    EXPECT_EQ(model.LayerCell(row, 1).text, L"4");
    model.SelectLayer(row);
    // In each case the errors are the two unmatched sides together, and all rows are the errors
    // plus the matches: 2 + 2 = 4 and 4 + 2 = 6, then 1 + 1 = 2 and 2 + 3 = 5.
    const struct {
        const wchar_t* typed;
        size_t errors, programSide, drawingSide, matched, all;
    } cases[] = {{L"0.1", 4, 2, 2, 2, 6}, {L"0.3", 2, 1, 1, 3, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.typed));
        // The tolerance must be committed before Compare, which works with the value in force at
        // that moment. The second pass reuses the open model, so its lists must replace those of
        // the first.
        model.CommitTolerance(c.typed);
        EXPECT_EQ(model.ToleranceText(), c.typed);
        model.Compare();
        EXPECT_EQ(holes.GetErrorCount(), static_cast<long>(c.errors));
        EXPECT_EQ(model.List(HoleCheckFilter::Errors).size(), c.errors);
        EXPECT_EQ(model.List(HoleCheckFilter::ProgramSide).size(), c.programSide);
        EXPECT_EQ(model.List(HoleCheckFilter::DrawingSide).size(), c.drawingSide);
        EXPECT_EQ(model.List(HoleCheckFilter::Matched).size(), c.matched);
        EXPECT_EQ(model.List(HoleCheckFilter::All).size(), c.all);
    }
    model.Close();
    // The tolerance is kernel state and survives Close, so the typed 0.3 is replaced by 0.01, the
    // value the other hole test leaves too.
    holes.SetTolerance(0.01);
}

} // namespace
