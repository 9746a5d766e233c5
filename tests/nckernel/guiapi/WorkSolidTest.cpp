// Display solids of work items by shape code, on mills and on lathes, and the work-edit steps that
// save, turn and restore a stock slot's placement.
#include "SolidExtent.h"
#include "StockSlotFixture.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/slsolid.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/StockSlotWorkSolids.h"

#include <algorithm>
#include <cmath>

using namespace stockslots;

class WorkSolidTest : public StockSlotTest {
protected:
    void TearDown() override {
        GetCoordinateState().DiameterProgramming = 0;
        DestroyWorkSolids(-1);
        StockSlotTest::TearDown();
    }
};

TEST_F(WorkSolidTest, ShapesStandAtTheirProgramPosition) {
    WorkSolidShape box;
    box.shapeCode = kShapeBox;
    box.first = 10, box.second = 20, box.boxHeight = 5;
    WorkSolidShape bar;
    bar.shapeCode = kShapeCylinder;
    bar.first = 10, bar.height = 30;
    WorkSolidShape barX = bar;
    barX.shapeCode = kShapeCylinderX;
    WorkSolidShape stl;
    stl.shapeCode = kShapeStl;
    stl.boxMin = qxpos{-1, -2, -3}, stl.boxMax = qxpos{4, 5, 6};
    WorkSolidShape rvl;
    rvl.shapeCode = kShapeRvl;
    rvl.boxMin = qxpos{-4, -4, 0}, rvl.boxMax = qxpos{4, 4, 12};
    // A quarter turn about Z: (x, y) -> (-y, x) for row vectors.
    tagSLm4x4s quarter;
    slM4x4pReset(&quarter);
    quarter.m[0][0] = 0, quarter.m[0][1] = 1, quarter.m[1][0] = -1, quarter.m[1][1] = 0;

    const qxpos at{1, 2, 3};
    struct Case {
        const char* name;
        const WorkSolidShape* shape;
        const tagSLm4x4s* matrix;
        qxpos min, max;
    };
    const Case cases[] = {
        {"box", &box, nullptr, {1, 2, 3}, {11, 22, 8}},
        {"box turned", &box, &quarter, {-19, 2, 3}, {1, 12, 8}},
        {"bar", &bar, nullptr, {-4, -3, 3}, {6, 7, 33}},
        // Lying along X: 30 long, 10 across in Y and Z.
        {"bar along X", &barX, nullptr, {1 - 30, -3, -2}, {1, 7, 8}},
        // Shapes from model files keep their box; the item's turn is already in it.
        {"STL box", &stl, &quarter, {0, 0, 0}, {5, 7, 9}},
        {"RVL bar", &rvl, nullptr, {-3, -2, 3}, {5, 6, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(BuildWorkSolid(2, c.shape, &at, c.matrix), 0);
        ASSERT_NE(GetWorkSolid(2), nullptr);
        const SolidExtent b = ExtentOfSolid(GetWorkSolid(2));
        // The bar's facets approximate its circle: compare the span along the bar and its axis.
        if (c.shape->shapeCode == kShapeCylinderX) {
            EXPECT_NEAR(b.max.x - b.min.x, 30, 1e-6);
            EXPECT_NEAR(b.max.z - b.min.z, 10, 0.1);
            EXPECT_NEAR((b.min.y + b.max.y) / 2, 2, 1e-6);
            EXPECT_NEAR((b.min.z + b.max.z) / 2, 3, 1e-6);
        } else {
            ExpectExtent(b, c.min, c.max);
        }
    }
}

TEST_F(WorkSolidTest, LatheShowsTheFlatProfileAtHalfTheProgrammedX) {
    GetCoordinateState().DiameterProgramming = 1;
    WorkSolidShape cone;
    cone.shapeCode = kShapeCone;
    cone.first = 40, cone.second = 20, cone.height = 30;
    const qxpos at{10, 0, 5}; // diameter 10: radius 5
    ASSERT_EQ(BuildWorkSolid(0, &cone, &at, nullptr), 0);
    const tagSolid* solid = GetWorkSolid(0);
    ASSERT_NE(solid, nullptr);
    const SolidExtent b = ExtentOfSolid(solid);
    EXPECT_EQ(b.surfaces, 1);
    // Bottom 40 wide at z 5, top 20 wide at z 35, all in the plane y = 0.
    ExpectExtent(b, {5 - 20, 0, 5}, {5 + 20, 0, 35});
    const double* v = solid->surfaces->vertices;
    EXPECT_NEAR(v[3], 5 - 10, 1e-9); // second point: top left
    EXPECT_NEAR(v[5], 35, 1e-9);
    EXPECT_NEAR(solid->surfaces->normals[1], 1, 1e-12);
}

TEST_F(WorkSolidTest, UnknownShapesAndSlotsAreRefused) {
    WorkSolidShape box;
    box.shapeCode = kShapeBox;
    box.first = box.second = box.boxHeight = 1;
    ASSERT_EQ(BuildWorkSolid(1, &box, nullptr, nullptr), 0);
    WorkSolidShape step;
    step.shapeCode = 0x3380; // a STEP model: not shown by this display
    EXPECT_EQ(BuildWorkSolid(1, &step, nullptr, nullptr), -1);
    EXPECT_EQ(GetWorkSolid(1), nullptr);
    EXPECT_EQ(BuildWorkSolid(8, &box, nullptr, nullptr), -1);
    EXPECT_EQ(BuildWorkSolid(-1, &box, nullptr, nullptr), -1);
    EXPECT_EQ(BuildWorkSolid(1, nullptr, nullptr, nullptr), -1);

    for (long slot : {0, 3, 7})
        ASSERT_EQ(BuildWorkSolid(slot, &box, nullptr, nullptr), 0);
    DestroyWorkSolids(3);
    EXPECT_EQ(GetWorkSolid(3), nullptr);
    EXPECT_NE(GetWorkSolid(7), nullptr);
    DestroyWorkSolids(-1);
    for (long slot = 0; slot < 8; ++slot)
        EXPECT_EQ(GetWorkSolid(slot), nullptr);
}

// The work edit saves the placement, turns the stock and puts it back as it was.
TEST_F(WorkSolidTest, EditTurnsTheStockAndRestoreBringsItBack) {
    ASSERT_EQ(BuildBox(0, 100, 60, 50, 1), 0);
    SLbass* bass = GetStockSlot(0)->bass;
    // Where the model's machine matrix puts a body point.
    auto place = [bass](qxpos p) { return slMultiM4x4(p, &bass->mMc); };
    const qxpos corner{100, 60, 0};
    const qxpos before = place(corner);

    WorkEditStepKind() = kEditSave;
    ASSERT_EQ(ApplyWorkEditStep(0, nullptr, nullptr), 0);
    WorkEditStepKind() = kEditRotate;
    const double angles[3] = {0, 0, 90};
    ASSERT_EQ(ApplyWorkEditStep(0, nullptr, angles), 0);
    EXPECT_NEAR(bass->dRotC, -90, 1e-9);
    const qxpos turned = place(corner);
    // The corner moves with the turn.
    EXPECT_GT(std::fabs(turned.x - before.x) + std::fabs(turned.y - before.y), 1.0);

    WorkEditStepKind() = kEditRestore;
    ASSERT_EQ(ApplyWorkEditStep(0, nullptr, nullptr), 0);
    EXPECT_NEAR(bass->dRotC, 0, 1e-9);
    const qxpos back = place(corner);
    EXPECT_NEAR(back.x, before.x, 1e-9);
    EXPECT_NEAR(back.y, before.y, 1e-9);
    EXPECT_NEAR(back.z, before.z, 1e-9);
    // The posture recomputed from the restored turn stays as restored.
    ASSERT_EQ(UpdateStockPosture(0), 0);
    EXPECT_NEAR(place(corner).x, before.x, 1e-9);

    // An empty slot and an unknown step change nothing.
    WorkEditStepKind() = kEditRotate;
    EXPECT_EQ(ApplyWorkEditStep(5, nullptr, angles), 0);
    WorkEditStepKind() = 7;
    EXPECT_EQ(ApplyWorkEditStep(0, nullptr, angles), 0);
    EXPECT_NEAR(bass->dRotC, 0, 1e-9);
    WorkEditStepKind() = 0;
}
