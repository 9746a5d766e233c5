// Measuring on a stock by pick records: distances and angles between points, lines and planes,
// the line element built from two plane picks, the conversion between work and machine
// coordinates, and the wall thickness along a ray through a box with a slot cut into it.

#include "../guiapi/MeasureStockFixture.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/Measure.h"
#include "nckernel/views/PickDetail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace stockslots;

namespace {

// Angles are written in degrees, as MeasureState::Result gives them; std::cos and std::sin need
// radians.
constexpr double kMeasureDeg = std::numbers::pi / 180.0;

// Each coordinate is checked on its own, so the tolerance bounds one component and not the
// distance between the points. The tight default suits values that follow from a formula; the ray
// tests pass 0.05 for the points where a ray leaves the stock.
void ExpectMeasurePos(const qxpos& got, const qxpos& want, const std::string& what, double tol = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// A stock surface pick at a machine point with its outward normal, at the end of the pick list.
void AddMeasureStockPick(const qxpos& point, const qxpos& normal, int32_t stock = 0, int32_t kind = kPickStock) {
    // The record goes to the pick list and is not deleted here; FreePickList empties that list.
    auto* r = new PickRecord;
    r->kind = kind;
    r->point = point;
    // Both point fields get the same value, so no result here depends on which of them the
    // measurement reads.
    r->rawPoint = point;
    r->normal = normal;
    r->objectIndex = stock;
    AppendPickRecord(r);
}

// The list has to be emptied first: the first stock record counts, so a pick left over from an
// earlier step would be measured instead of this one.
void PickOnlyForMeasure(const qxpos& point, const qxpos& normal, int32_t stock = 0) {
    FreePickList();
    AddMeasureStockPick(point, normal, stock);
}

// The measurement, the pick list, the machine settings and the interpreter state are shared by the
// whole process, so the fixture resets them before and after each test. Without that, a half-built
// line or a shifted origin would reach the next test.
class MeasureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearMeasureState();
        FreePickList();
        // With base plane 10 and a standard point of zero, work and machine coordinates are the
        // same. Most tests can therefore use one set of numbers for picks, elements and result
        // points.
        GetNcMachineSettings().workTablePlane = 10;
        double* sp = GetNcInterpreterState().standardPoint;
        sp[0] = sp[1] = sp[2] = 0.0;
    }
    void TearDown() override {
        ClearMeasureState();
        FreePickList();
        GetNcMachineSettings().workTablePlane = 10;
        // One test overwrites this matrix with a turn and a shift. It is put back here because
        // SetUp resets the base plane and the standard point but leaves the matrix alone.
        IdentityMatrix4(CurrentChannelState().programTransform);
        double* sp = GetNcInterpreterState().standardPoint;
        sp[0] = sp[1] = sp[2] = 0.0;
    }
};

// One row of the table below. In the marks, 0x1 goes with a distance end point, 0x2 with a line
// and 0x4 with a plane: a line measured by distance gives 0x3, by angle 0x2. For an angle a and b
// are left zero.
struct TwoElementCase {
    const char* what;
    MeasureElement first, second;
    int16_t kind; // 0 distance, 1 angle
    double result;
    int16_t marks1, marks2;
    qxpos a, b; // distance end points
};

// Directions need not have unit length. In "point to line" the foot is (0 - 10) * 2 / 4 = -5 steps
// of (2, 0, 0) from (10, 0, 0), which is the origin, 5 away from (0, 5, 0). A line and a plane
// give 90 degrees minus the angle to the normal, so 60 becomes 30. Two planes give 180 minus the
// angle of their normals: (0, 0, 1) and (0, -1, 1) are 45 apart, hence 135, while lines are folded
// to the acute angle.
TEST_F(MeasureTest, TwoElementResultsFollowTheKindsOfBothElements) {
    const double c30 = std::cos(30 * kMeasureDeg), s30 = std::sin(30 * kMeasureDeg);
    const TwoElementCase cases[] = {
        {"point to point", {{1, 0, 0}, {}, 0}, {{4, 4, 0}, {}, 0}, 0, 5.0, 0x1, 0x1, {1, 0, 0}, {4, 4, 0}},
        {"point to line", {{0, 5, 0}, {}, 0}, {{10, 0, 0}, {2, 0, 0}, 1}, 0, 5.0, 0x1, 0x3, {0, 5, 0}, {0, 0, 0}},
        {"point to plane", {{20, 20, 0}, {}, 0}, {{0, 0, -5}, {0, 0, 3}, 2}, 0, 5.0, 0x1, 0x5, {20, 20, 0},
         {20, 20, -5}},
        {"line to point", {{0, 0, 0}, {0, 0, 2}, 1}, {{3, 4, 7}, {}, 0}, 0, 5.0, 0x3, 0x1, {0, 0, 7}, {3, 4, 7}},
        {"plane to point", {{0, 0, 0}, {0, 0, 1}, 2}, {{1, 2, 3}, {}, 0}, 0, 3.0, 0x5, 0x1, {1, 2, 0}, {1, 2, 3}},
        {"lines at 45 degrees", {{0, 0, 0}, {1, 0, 0}, 1}, {{0, 0, 0}, {1, 1, 0}, 1}, 1, 45.0, 0x2, 0x2, {}, {}},
        {"lines at 135 degrees give the acute angle", {{0, 0, 0}, {1, 0, 0}, 1}, {{5, 5, 5}, {-1, 1, 0}, 1}, 1,
         45.0, 0x2, 0x2, {}, {}},
        {"lines at 89.95 degrees", {{0, 0, 0}, {1, 0, 0}, 1},
         {{0, 0, 0}, {std::cos(89.95 * kMeasureDeg), std::sin(89.95 * kMeasureDeg), 0}, 1}, 1, 89.95, 0x2, 0x2, {}, {}},
        {"antiparallel lines are parallel", {{0, 0, 0}, {1, 0, 0}, 1}, {{7, 0, 4}, {-3, 0, 0}, 1}, 0, 4.0, 0x3,
         0x3, {0, 0, 0}, {0, 0, 4}},
        {"line inclined 30 degrees to a plane", {{0, 0, 0}, {c30, 0, s30}, 1}, {{0, 0, 0}, {0, 0, 1}, 2}, 1, 30.0,
         0x2, 0x4, {}, {}},
        {"line parallel to a plane", {{0, 0, 10}, {1, 0, 0}, 1}, {{5, 5, 0}, {0, 0, 1}, 2}, 0, 10.0, 0x3, 0x5,
         {0, 0, 10}, {0, 0, 0}},
        {"plane and an inclined line", {{0, 0, 0}, {0, 0, 1}, 2}, {{0, 0, 0}, {0, 1, 1}, 1}, 1, 45.0, 0x4, 0x2,
         {}, {}},
        {"plane and a parallel line", {{0, 0, 0}, {0, 0, 1}, 2}, {{5, 5, 7}, {0, 1, 0}, 1}, 0, 7.0, 0x5, 0x3,
         {5, 5, 0}, {5, 5, 7}},
        {"facing walls", {{0, 45, 0}, {0, 1, 0}, 2}, {{3, 55, -2}, {0, -1, 0}, 2}, 0, 10.0, 0x5, 0x5, {0, 45, 0},
         {0, 55, 0}},
        {"planes with the same normal", {{0, 0, 0}, {0, 0, 1}, 2}, {{9, 9, -5}, {0, 0, 2}, 2}, 0, 5.0, 0x5, 0x5,
         {0, 0, 0}, {0, 0, -5}},
        {"floor and wall", {{0, 0, 0}, {0, 0, 1}, 2}, {{0, 0, 0}, {0, 1, 0}, 2}, 1, 90.0, 0x4, 0x4, {}, {}},
        {"planes take 180 minus the normals' angle", {{0, 0, 0}, {0, 0, 1}, 2}, {{0, 0, 0}, {0, -1, 1}, 2}, 1,
         135.0, 0x4, 0x4, {}, {}},
        {"an unknown kind is a plane", {{0, 0, 0}, {0, 0, 1}, 7}, {{0, 0, 0}, {0, 1, 0}, 2}, 1, 90.0, 0x4, 0x4,
         {}, {}},
    };
    for (const TwoElementCase& c : cases) {
        // Mode 1 takes both elements complete from the caller, and the measuring call with 1 works
        // on them without a pick; the pick list is empty here. The start also clears the previous
        // row's result points, which the angle rows rely on.
        ASSERT_EQ(InitTwoElementMeasure(1, &c.first, &c.second), 0);
        EXPECT_EQ(PickTwoElementMeasure(1), 1) << c.what;
        const MeasureState& s = GetMeasureState();
        EXPECT_EQ(s.ResultKind, c.kind) << c.what;
        EXPECT_NEAR(s.Result, c.result, 1e-9) << c.what;
        EXPECT_EQ(s.Marks1, c.marks1) << c.what;
        EXPECT_EQ(s.Marks2, c.marks2) << c.what;
        // An angle leaves the result points as they were (cleared by the start).
        ExpectMeasurePos(s.ResultPointA, c.a, c.what);
        ExpectMeasurePos(s.ResultPointB, c.b, c.what);
    }
}

TEST_F(MeasureTest, NearlyParallelLinesGiveTheirDistanceAndAnglesRoundToFourPlaces) {
    // 0.05 degrees apart: parallel, so the distance from the first line's point to the second line.
    const double t = 0.05 * kMeasureDeg;
    const MeasureElement a{{0, 0, 0}, {1, 0, 0}, 1}, b{{0, 3, 0}, {std::cos(t), std::sin(t), 0}, 1};
    InitTwoElementMeasure(1, &a, &b);
    ASSERT_EQ(PickTwoElementMeasure(1), 1);
    const MeasureState& s = GetMeasureState();
    EXPECT_EQ(s.ResultKind, 0);
    // The foot lies -3 sin t along b from (0, 3, 0), and its distance from the origin works out to
    // 3 cos t. That is only about 1.1e-6 less than 3, so the tolerance of 1e-9 is what tells the
    // true foot from a plain offset of 3.
    EXPECT_NEAR(s.Result, 3 * std::cos(t), 1e-9);
    ExpectMeasurePos(s.ResultPointB, {-3 * std::sin(t) * std::cos(t), 3 - 3 * std::sin(t) * std::sin(t), 0}, "foot");

    // 0.10004 degrees rounds to 0.1000: still parallel; 0.10006 rounds to 0.1001: an angle.
    for (const double deg : {0.10004, 0.10006}) {
        const MeasureElement c{{0, 0, 0}, {std::cos(deg * kMeasureDeg), std::sin(deg * kMeasureDeg), 0}, 1};
        InitTwoElementMeasure(1, &a, &c);
        ASSERT_EQ(PickTwoElementMeasure(1), 1);
        if (deg < 0.10005) {
            EXPECT_EQ(GetMeasureState().ResultKind, 0) << deg;
        } else {
            EXPECT_EQ(GetMeasureState().ResultKind, 1) << deg;
            // The tolerance is far below the rounding step: an unrounded 0.10006 would miss 0.1001
            // by 0.00004 and fail.
            EXPECT_NEAR(GetMeasureState().Result, 0.1001, 1e-12) << deg;
        }
    }
    const MeasureElement d{{0, 0, 0}, {std::cos(12.345678 * kMeasureDeg), std::sin(12.345678 * kMeasureDeg), 0}, 1};
    InitTwoElementMeasure(1, &a, &d);
    ASSERT_EQ(PickTwoElementMeasure(1), 1);
    EXPECT_NEAR(GetMeasureState().Result, 12.3457, 1e-12);
}

// A line without direction or a plane without normal makes the measurement return 2, whichever of
// the two elements it is. The result and marks stay as the start cleared them, so nothing
// half-measured is shown.
TEST_F(MeasureTest, AMissingDirectionGivesNoMeasurement) {
    struct Case {
        const char* what;
        MeasureElement first, second;
    };
    const Case cases[] = {
        {"point and a line without direction", {{1, 2, 3}, {}, 0}, {{0, 0, 0}, {0, 0, 0}, 1}},
        {"plane without normal and a point", {{0, 0, 0}, {0, 0, 0}, 2}, {{1, 1, 1}, {}, 0}},
        {"two lines, one without direction", {{0, 0, 0}, {1, 0, 0}, 1}, {{0, 0, 0}, {0, 0, 0}, 1}},
    };
    for (const Case& c : cases) {
        InitTwoElementMeasure(1, &c.first, &c.second);
        EXPECT_EQ(PickTwoElementMeasure(1), 2) << c.what;
        EXPECT_EQ(GetMeasureState().Result, 0.0) << c.what;
        EXPECT_EQ(GetMeasureState().Marks1, 0) << c.what;
    }
    // Two points need no direction.
    const MeasureElement p{{0, 0, 0}, {}, 0}, q{{0, 0, 2}, {}, 0};
    InitTwoElementMeasure(1, &p, &q);
    EXPECT_EQ(PickTwoElementMeasure(1), 1);
}

TEST_F(MeasureTest, PointsArePickedOneElementAfterTheOther) {
    MeasureElement point{{}, {}, 0};
    // In mode 0 the elements passed in settle the kinds, here two points. The picks then supply
    // the coordinates, one element per call, with CurrentElement choosing which: 0 for element 1,
    // 1 for element 2.
    ASSERT_EQ(InitTwoElementMeasure(0, &point, &point), 0);
    // No stock surface among the picks: nothing is taken.
    AddMeasureStockPick({9, 9, 9}, {0, 0, 1}, 0, kPickToolPath);
    EXPECT_EQ(PickTwoElementMeasure(0), 0);
    ExpectMeasurePos(GetMeasureState().Element1.Point, {0, 0, 0}, "untouched");
    EXPECT_EQ(GetMeasureState().Marks1, 0);

    // The first stock record counts, behind other kinds.
    AddMeasureStockPick({1, 0, 0}, {0, 0, 1});
    // A decoy: if the last stock record were taken instead of the first, element 1 would land at
    // (50, 50, 50).
    AddMeasureStockPick({50, 50, 50}, {0, 0, 1});
    EXPECT_EQ(PickTwoElementMeasure(0), 1);
    // The reference is to the shared state itself, so setting CurrentElement or a Kind through it
    // steers the next measuring call.
    MeasureState& s = GetMeasureState();
    ExpectMeasurePos(s.Element1.Point, {1, 0, 0}, "element 1");
    ExpectMeasurePos(s.ResultPointA, {1, 0, 0}, "A");
    EXPECT_EQ(s.Marks1, 0x1);
    EXPECT_EQ(s.Marks2, 0);

    s.CurrentElement = 1;
    PickOnlyForMeasure({4, 4, 0}, {0, 0, 1});
    EXPECT_EQ(PickTwoElementMeasure(0), 1);
    // From (1, 0, 0) to (4, 4, 0) the steps are 3 and 4, so the distance is 5. It is measured as
    // soon as the second element is picked.
    EXPECT_NEAR(s.Result, 5.0, 1e-12);
    ExpectMeasurePos(s.ResultPointB, {4, 4, 0}, "B");
    EXPECT_EQ(s.Marks2, 0x1);

    // Picking element 1 again starts its marks afresh.
    s.CurrentElement = 0;
    s.Element1.Kind = 2;
    PickOnlyForMeasure({0, 0, -5}, {0, 0, 1});
    EXPECT_EQ(PickTwoElementMeasure(0), 1);
    // The plane mark stands alone, without 0x1: picking element 1 does not measure against the
    // element 2 left from before, and that element's mark is gone too.
    EXPECT_EQ(s.Marks1, 0x4);
    EXPECT_EQ(s.Marks2, 0);
    ExpectMeasurePos(s.Element1.Vector, {0, 0, 1}, "plane normal");

    // A pick that misses the stock: on element 2 the marks stay, on element 1 both are cleared
    // (the earlier measurement is no longer shown).
    s.Marks2 = 0x1;
    FreePickList();
    AddMeasureStockPick({9, 9, 9}, {0, 0, 1}, 0, kPickToolPath);
    s.CurrentElement = 1;
    // Marks2 was set by hand just before, so that kept marks can be told from cleared ones in both
    // halves of this step.
    EXPECT_EQ(PickTwoElementMeasure(0), 0);
    EXPECT_EQ(s.Marks1, 0x4);
    EXPECT_EQ(s.Marks2, 0x1);
    s.CurrentElement = 0;
    EXPECT_EQ(PickTwoElementMeasure(0), 0);
    EXPECT_EQ(s.Marks1, 0);
    EXPECT_EQ(s.Marks2, 0);
    ExpectMeasurePos(s.Element1.Vector, {0, 0, 1}, "the element itself stays");
}

// A line cannot be picked directly, so an element of kind 1 collects two plane picks and takes
// their intersection. Until the second usable plane arrives the call returns 0, even though the
// first pick was stored; PlanePickCount and the pending planes tell that state from a missed pick.
TEST_F(MeasureTest, ALineIsTheMeetingOfTwoPickedPlanes) {
    const MeasureElement line{{}, {}, 1}, wall{{}, {}, 2};
    InitTwoElementMeasure(0, &line, &wall);
    MeasureState& s = GetMeasureState();
    // The slot's floor, then a plane parallel to it: the line still waits for its second plane.
    PickOnlyForMeasure({10, 50, -5}, {0, 0, 1});
    EXPECT_EQ(PickTwoElementMeasure(0), 0);
    EXPECT_EQ(s.PlanePickCount, 1);
    ASSERT_NE(s.PendingPlane1, nullptr);
    PickOnlyForMeasure({20, 20, 0}, {0, 0, 1});
    EXPECT_EQ(PickTwoElementMeasure(0), 0);
    // The parallel plane is dropped and the first one kept, so the user can simply pick another
    // second plane.
    EXPECT_EQ(s.PlanePickCount, 1);
    EXPECT_EQ(s.PendingPlane2, nullptr);
    // The wall at Y45 meets the floor in the line along X; its point is the foot of the wall pick.
    PickOnlyForMeasure({30, 45, -2}, {0, 1, 0});
    EXPECT_EQ(PickTwoElementMeasure(0), 1);
    EXPECT_EQ(s.PlanePickCount, 0);
    EXPECT_EQ(s.PendingPlane1, nullptr);
    EXPECT_EQ(s.PendingPlane2, nullptr);
    EXPECT_EQ(s.Marks1, 0x2);
    // The wall pick (30, 45, -2) drops to the floor's height, Z-5, and keeps its X and Y.
    ExpectMeasurePos(s.Element1.Point, {30, 45, -5}, "foot on the line");
    // The X component equals the vector's whole length only if Y and Z are zero. The sign is left
    // open, since either direction describes the same line; the check after this one rules out a
    // zero vector, which would pass here.
    EXPECT_NEAR(std::fabs(s.Element1.Vector.x), std::sqrt(slG3PosInnerProduct(s.Element1.Vector, s.Element1.Vector)),
                1e-12);
    EXPECT_GT(std::fabs(s.Element1.Vector.x), 0.0);

    // The facing wall: parallel to the line, so the distance across the slot.
    s.CurrentElement = 1;
    PickOnlyForMeasure({0, 55, -3}, {0, -1, 0});
    EXPECT_EQ(PickTwoElementMeasure(0), 1);
    EXPECT_EQ(s.ResultKind, 0);
    EXPECT_NEAR(s.Result, 10.0, 1e-9);
    ExpectMeasurePos(s.ResultPointA, {30, 45, -5}, "A");
    // B is the foot of A on the facing wall and not the picked point (0, 55, -3), so the span runs
    // straight across the slot from Y45 to Y55.
    ExpectMeasurePos(s.ResultPointB, {30, 55, -5}, "B");
    EXPECT_EQ(s.Marks1, 0x3);
    EXPECT_EQ(s.Marks2, 0x5);

    // A new start frees a half-built line.
    PickOnlyForMeasure({10, 50, -5}, {0, 0, 1});
    // Element 1 is still of kind line, so this single floor pick leaves a plane pending for the
    // restart to free.
    s.CurrentElement = 0;
    EXPECT_EQ(PickTwoElementMeasure(0), 0);
    ASSERT_NE(s.PendingPlane1, nullptr);
    // Null elements are allowed and reset the kinds: element 1 goes from line back to 0, a point.
    InitTwoElementMeasure(0, nullptr, nullptr);
    EXPECT_EQ(s.PendingPlane1, nullptr);
    EXPECT_EQ(s.PlanePickCount, 0);
    EXPECT_EQ(s.Element1.Kind, 0);
}

TEST_F(MeasureTest, ElementsAreKeptInWorkCoordinates) {
    double* sp = GetNcInterpreterState().standardPoint;
    sp[0] = 1, sp[1] = 2, sp[2] = 3;
    // On the XY base plane only the standard point moves points; vectors stay.
    qxpos out;
    // The third argument is 1 for work to machine and 0 for the way back; the fourth is 1 for a
    // vector, which takes no shift. Here (1, 0, 0) plus the standard point (1, 2, 3) gives (2, 2,
    // 3).
    ConvertMeasurePoint(&out, {1, 0, 0}, 1, 0);
    ExpectMeasurePos(out, {2, 2, 3}, "point to machine");
    ConvertMeasurePoint(&out, {1, 0, 0}, 1, 1);
    ExpectMeasurePos(out, {1, 0, 0}, "vector to machine");
    ConvertMeasurePoint(&out, {2, 2, 3}, 0, 0);
    ExpectMeasurePos(out, {1, 0, 0}, "point from machine");

    // Another base plane: the channel's work-to-machine matrix, a quarter turn about Z and a shift.
    GetNcMachineSettings().workTablePlane = 11;
    double* m = CurrentChannelState().programTransform;
    // The shift sits at the end of each row, so X becomes 100 - y and Y becomes x.
    const double turn[16] = {0, -1, 0, 100, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    CopyMatrix4(m, turn);
    ConvertMeasurePoint(&out, {1, 0, 0}, 1, 0);
    // The standard point is added before the matrix is applied: (1, 0, 0) becomes (2, 2, 3), then
    // X = 100 - 2 = 98 and Y = 2. The other order would give (101, 3, 3).
    ExpectMeasurePos(out, {98, 2, 3}, "point to machine");
    ConvertMeasurePoint(&out, {1, 0, 0}, 1, 1);
    ExpectMeasurePos(out, {0, 1, 0}, "a vector takes no shift");
    // The way back undoes the steps in reverse: the matrix first, giving (2, 2, 3), then the
    // standard point.
    ConvertMeasurePoint(&out, {98, 2, 3}, 0, 0);
    ExpectMeasurePos(out, {1, 0, 0}, "point back");
    ConvertMeasurePoint(&out, {0, 1, 0}, 0, 1);
    ExpectMeasurePos(out, {1, 0, 0}, "vector back");

    // A picked point is kept in work coordinates; the distance is measured in machine coordinates.
    const MeasureElement point{{}, {}, 0};
    InitTwoElementMeasure(0, &point, &point);
    PickOnlyForMeasure({98, 2, 3}, {0, 0, 1});
    ASSERT_EQ(PickTwoElementMeasure(0), 1);
    ExpectMeasurePos(GetMeasureState().Element1.Point, {1, 0, 0}, "element 1");
    ExpectMeasurePos(GetMeasureState().Element1.Vector, {0, 0, 1}, "its normal");
    GetMeasureState().CurrentElement = 1;
    // Turned back this is (7, 2, 3), and less the standard point (6, 0, 0). A turn and a shift
    // keep lengths, so the distance is 5 in either system; it is the result point B that shows
    // which one is used.
    PickOnlyForMeasure({98, 7, 3}, {0, 0, 1});
    ASSERT_EQ(PickTwoElementMeasure(0), 1);
    ExpectMeasurePos(GetMeasureState().Element2.Point, {6, 0, 0}, "element 2");
    EXPECT_NEAR(GetMeasureState().Result, 5.0, 1e-9);
    ExpectMeasurePos(GetMeasureState().ResultPointB, {98, 7, 3}, "B in machine coordinates");
}

// The expected values below fit a stock from 0 to 100 in X and Y and from -50 to 0 in Z, with a
// slot between Y45 and Y55 that is 5 deep. This fixture does not derive from MeasureTest, so each
// thickness test starts from StartThickness.
class MeasureStock : public MeasureStockTest {
protected:
    // Prepares a thickness measurement and picks the ray's direction. With both flags 0 the ray
    // runs against the picked normal, into the material; useNormal sends it along the normal;
    // keepDirection uses the direction given here and ignores the normal. The state is cleared
    // first, so the direction must be stored afterwards.
    static void StartThickness(int16_t useNormal, int16_t keepDirection, const qxpos& direction = {}) {
        ClearMeasureState();
        MeasureState& s = GetMeasureState();
        s.Type = 2;
        s.UseNormal = useNormal;
        s.KeepDirection = keepDirection;
        s.Element1.Vector = direction;
    }
};

TEST_F(MeasureStock, MarkSizeIsAQuarterOfTheStocksMeanEdge) {
    InitTwoElementMeasure(0, nullptr, nullptr);
    // The edges 100, 100 and 50 have a mean of 83.3, a quarter of which is about 20.8.
    EXPECT_NEAR(GetMeasureState().MarkSize, 250.0 / 3 * 0.25, 0.5);
    ASSERT_EQ(BuildBox(1, 30, 30, 30), 0);
    InitTwoElementMeasure(0, nullptr, nullptr);
    // With a second stock the means are averaged: (83.3 + 30) / 2 is 56.7, and a quarter of that
    // about 14.2.
    EXPECT_NEAR(GetMeasureState().MarkSize, (250.0 / 3 + 30) / 2 * 0.25, 0.5);
    FreeStockSlots();
    InitTwoElementMeasure(0, nullptr, nullptr);
    // Without a stock there is nothing to average, and the size is exactly zero.
    EXPECT_EQ(GetMeasureState().MarkSize, 0.0);
}

TEST_F(MeasureStock, ThicknessRunsAgainstThePickedNormalToWhereTheMaterialEnds) {
    struct Case {
        const char* what;
        qxpos point, normal;
        qxpos exit;
    };
    const Case cases[] = {
        {"the box's full height", {20, 20, 0}, {0, 0, 1}, {20, 20, -50}},
        {"below the slot floor", {50, 50, -5}, {0, 0, 1}, {50, 50, -50}},
        {"from the slot wall to the side", {50, 45, -2}, {0, 1, 0}, {50, 0, -2}},
    };
    for (const Case& c : cases) {
        StartThickness(0, 0);
        PickOnlyForMeasure(c.point, c.normal);
        EXPECT_EQ(PickThicknessMeasure(0), 1) << c.what;
        const MeasureState& s = GetMeasureState();
        ExpectMeasurePos(s.ResultPointA, c.point, c.what);
        ExpectMeasurePos(s.Element1.Point, c.point, c.what);
        // Element 1 keeps the direction actually used, the reversed normal, and not the normal of
        // the pick.
        ExpectMeasurePos(s.Element1.Vector, {-c.normal.x, -c.normal.y, -c.normal.z}, c.what);
        ExpectMeasurePos(s.ResultPointB, c.exit, c.what, 0.05);
        ExpectMeasurePos(s.Element2.Point, c.exit, c.what, 0.05);
        EXPECT_EQ(s.Marks1, 0x1) << c.what;
        EXPECT_EQ(s.Marks2, 0x1) << c.what;
        EXPECT_EQ(s.StockIndex, 0) << c.what;
    }
}

TEST_F(MeasureStock, AlongTheNormalTheRayCrossesTheGapToTheNextMaterial) {
    StartThickness(1, 0);
    // The same wall point as in the previous test, now with the ray going the other way: it leaves
    // the wall at Y45, crosses the open slot and stops at Y55, so the gap is measured instead of
    // the material.
    PickOnlyForMeasure({50, 45, -2}, {0, 1, 0});
    EXPECT_EQ(PickThicknessMeasure(0), 1);
    ExpectMeasurePos(GetMeasureState().Element2.Point, {50, 55, -2}, "the facing wall", 0.05);
    ExpectMeasurePos(GetMeasureState().Element1.Vector, {0, 1, 0}, "along the normal");
}

TEST_F(MeasureStock, ARayThatMeetsNothingOrHasNoStockFails) {
    // Up from the top face along its normal: no material ahead.
    StartThickness(1, 0);
    PickOnlyForMeasure({20, 20, 0}, {0, 0, 1});
    // A failed ray returns -1 but keeps the start point and its mark, since the pick itself was
    // good; only the second mark and the exit point stay empty.
    EXPECT_EQ(PickThicknessMeasure(0), -1);
    EXPECT_EQ(GetMeasureState().Marks1, 0x1);
    EXPECT_EQ(GetMeasureState().Marks2, 0);
    ExpectMeasurePos(GetMeasureState().ResultPointB, {0, 0, 0}, "no exit point");

    // A pick on a slot without a stock.
    StartThickness(0, 0);
    PickOnlyForMeasure({20, 20, 0}, {0, 0, 1}, 3);
    EXPECT_EQ(PickThicknessMeasure(0), -1);
    // The slot number is taken from the pick before the stock is looked for, so it is set even
    // though the call fails.
    EXPECT_EQ(GetMeasureState().StockIndex, 3);
    PickOnlyForMeasure({20, 20, 0}, {0, 0, 1}, 99);
    EXPECT_EQ(PickThicknessMeasure(0), -1);

    // No stock pick at all.
    StartThickness(0, 0);
    FreePickList();
    AddMeasureStockPick({20, 20, 0}, {0, 0, 1}, 0, kPickToolPath);
    // No stock pick gives 0 and leaves the marks alone, unlike the -1 for a pick whose ray finds
    // nothing.
    EXPECT_EQ(PickThicknessMeasure(0), 0);
    EXPECT_EQ(GetMeasureState().Marks1, 0);
}

TEST_F(MeasureStock, AKeptDirectionReplacesThePickedNormal) {
    // Sideways from the top face's pick point, through the X extent of the box.
    StartThickness(0, 1, {1, 0, 0});
    // The point lies 1 below the top face, so the ray to X100 runs inside the material and not
    // along the face itself; Y20 keeps it clear of the slot.
    PickOnlyForMeasure({20, 20, -1}, {0, 0, 1});
    EXPECT_EQ(PickThicknessMeasure(0), 1);
    ExpectMeasurePos(GetMeasureState().Element2.Point, {100, 20, -1}, "the far side", 0.05);
    ExpectMeasurePos(GetMeasureState().Element1.Vector, {1, 0, 0}, "kept");

    // Measured again from the same point in the opposite direction, with no pick.
    FreePickList();
    GetMeasureState().Element1.Vector = {-1, 0, 0};
    // Mode 1 starts again from the point stored in element 1, which is why it works with an empty
    // pick list. Only the direction was changed, so the ray now ends at X0.
    EXPECT_EQ(PickThicknessMeasure(1), 1);
    ExpectMeasurePos(GetMeasureState().Element2.Point, {0, 20, -1}, "the near side", 0.05);

    // No direction.
    StartThickness(0, 1, {0, 0, 0});
    PickOnlyForMeasure({20, 20, 0}, {0, 0, 1});
    // A zero direction returns 2, as for two elements, but here the start point has already been
    // taken and its mark stays.
    EXPECT_EQ(PickThicknessMeasure(0), 2);
    EXPECT_EQ(GetMeasureState().Marks1, 0x1);
    EXPECT_EQ(GetMeasureState().Marks2, 0);
}

} // namespace
