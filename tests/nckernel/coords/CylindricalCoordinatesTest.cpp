/*
 * Checks the mode that unrolls a cylinder's surface into a plane: the command that switches it on
 * and off by the radius in the C word, and the words, moves and arcs translated while it is on.
 * The tests work through shared kernel state: they set the program position, cylinder state or
 * word table, call a kernel function, then read the same state or the captured records. A point
 * leaves its position and C angle behind as the start of the next one, so loops that draw several
 * paths put both back before each case.
 */
#include "nckernel/coords/CylindricalCoordinates.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/coords/TransformedRecords.h"

#include "nckernel/support/CoordKernelTest.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

class CylinderTest : public CoordKernelTest {
protected:
    // Gives 0 when nothing has been posted, so a test that expects a code fails on the comparison
    // and not on a null pointer.
    static long LastMessageCode() {
        const NcMessageNode* m = GetLastPostedMessage();
        return m ? m->msg.code : 0;
    }
    // Returns a reference, so a test can also clear a word's mark in place.
    static NcWordSlot& Slot(wchar_t c) { return GetNcWordTable().slots[NcWordSlotIndex(c)]; }
    // Radius 0 is the switch-off form of the command. A failing ASSERT leaves only this helper;
    // the calling test carries on with its own checks.
    static void On(double radius, std::initializer_list<const wchar_t*> options = {}) {
        Block({{L'C', radius}});
        NcCommandDef def = Def(0, options);
        ASSERT_EQ(OnCmd_CYLINDERCOORD(nullptr, &def), 0);
    }
};

// C at 90 degrees on radius 50 gives an arc of 50 * pi / 2 = 78.54 as the second coordinate. In
// plane 11 the old Z 30 becomes the first axis and the old Y 20 the third; in plane 13 the third
// is the old X 10. Plane 10 keeps 10, 20, 30 without taking an arc from C.
TEST_F(CylinderTest, SwitchingOnUnrollsThePositionAndOffRollsItBack) {
    struct Case {
        int plane, mode;
        double x, s, z; // program position once on
    } cases[] = {
        {11, 1249, 30, 50 * kPi / 2, 20},
        {13, 1250, 30, 50 * kPi / 2, 10},
        {10, 1248, 10, 20, 30},
    };
    for (const Case& c : cases) {
        // Run again for each case, so that a case does not build on the mode, plane and position
        // the one before it left.
        SetUp();
        SetProgramPosition(10, 20, 30);
        GetCoordinateState().RotaryProgramPosition[2] = 90;
        ActivePlane() = c.plane;
        On(50);
        // Has to be a reference: it is read again after On(0), where a copy would still show the
        // mode as on.
        const CoordinateState& s = GetCoordinateState();
        EXPECT_EQ(s.conversionMode, c.mode);
        // While the mode is on the unrolled surface is worked in plane 10, whichever plane was
        // active before.
        EXPECT_EQ(ActivePlane(), 10);
        EXPECT_NEAR(ProgramPosition()[0], c.x, 1e-9);
        EXPECT_NEAR(ProgramPosition()[1], c.s, 1e-9);
        EXPECT_NEAR(ProgramPosition()[2], c.z, 1e-9);
        // The last point must start at the very same arc length as the program position, as the
        // switch-off below works out C from the last point.
        EXPECT_EQ(GetCylinderState().CylinderLastPoint[1], ProgramPosition()[1]);
        EXPECT_EQ(ModalMotionSuppressed(), 1);
        // No option was given, and the outer side is the default.
        EXPECT_EQ(GetCylinderState().CylinderInnerOuter, 1);

        // Moving along the surface, then C0: X and Y come back, C from the arc length.
        GetCylinderState().CylinderLastPoint[0] = 44;
        GetCylinderState().CylinderLastPoint[1] = 50 * kPi; // half a turn
        On(0);
        EXPECT_EQ(s.conversionMode, 0);
        EXPECT_EQ(ActivePlane(), c.plane);
        EXPECT_EQ(ProgramPosition()[0], 10);
        EXPECT_EQ(ProgramPosition()[1], 20);
        // The first unrolled axis runs along the cylinder, so its 44 comes back as Z in all three
        // cases, and the Z of 30 from before is not restored.
        EXPECT_EQ(ProgramPosition()[2], 44);
        // The arc 50 * pi divided by the radius 50 is pi, which is 180 degrees.
        EXPECT_NEAR(s.RotaryProgramPosition[2], 180, 1e-9);
    }
}

// A second C word while the mode is on changes the radius only: the position, plane and mode saved
// when it was switched on stay (saved again they would be the unrolled ones, and every point after
// it would send X to the unrolled first axis), and the arc of the position follows the new radius.
TEST_F(CylinderTest, NewRadiusWhileOnKeepsWhatTheModeSaved) {
    struct Case {
        int plane, mode;
        double x, z; // program X and Z once on (the arc aside)
    } cases[] = {
        {11, 1249, 30, 20},
        {13, 1250, 30, 10},
        {10, 1248, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plane);
        SetUp();
        SetProgramPosition(10, 20, 30);
        GetCoordinateState().RotaryProgramPosition[2] = 90;
        ActivePlane() = c.plane;
        On(50);
        On(100);
        const CoordinateState& s = GetCoordinateState();
        const CylinderState& cyl = GetCylinderState();
        EXPECT_EQ(s.conversionMode, c.mode);
        EXPECT_EQ(cyl.CylinderRadius, 100);
        EXPECT_EQ(cyl.CylinderSavedX, 10);
        EXPECT_EQ(cyl.CylinderSavedY, 20);
        EXPECT_EQ(cyl.CylinderSavedPlane, c.plane);
        EXPECT_NEAR(ProgramPosition()[0], c.x, 1e-9);
        EXPECT_NEAR(ProgramPosition()[2], c.z, 1e-9);
        // In plane 10 the second coordinate was not made from C when the mode came on, so no arc
        // is expected for it here.
        if (c.mode != 1248) {
            // The same C angle on the larger cylinder.
            EXPECT_NEAR(ProgramPosition()[1], 100 * kPi / 2, 1e-9);
            EXPECT_NEAR(cyl.CylinderLastPoint[1], 100 * kPi / 2, 1e-9);
        }
        EXPECT_EQ(ModalMotionSuppressed(), 1);

        On(0);
        EXPECT_EQ(s.conversionMode, 0);
        EXPECT_EQ(ActivePlane(), c.plane);
        EXPECT_EQ(ProgramPosition()[0], 10);
        EXPECT_EQ(ProgramPosition()[1], 20);
        // Without a move in between, C comes back as 157.08 / 100 rad = 90 degrees. This holds
        // only with the new radius; dividing by 50 would give 180.
        if (c.mode != 1248) {
            EXPECT_NEAR(ProgramPosition()[2], 30, 1e-9);
            EXPECT_NEAR(s.RotaryProgramPosition[2], 90, 1e-9);
        }
    }
}

// With the mode off there is no saved position or plane that belongs to this program point, so
// restoring one would move it.
TEST_F(CylinderTest, SwitchingOffWhileOffKeepsThePosition) {
    SetProgramPosition(10, 20, 30);
    ActivePlane() = 11;
    On(0);
    EXPECT_EQ(ProgramPosition()[0], 10);
    EXPECT_EQ(ProgramPosition()[1], 20);
    EXPECT_EQ(ProgramPosition()[2], 30);
    EXPECT_EQ(ActivePlane(), 11);
    EXPECT_EQ(ModalMotionSuppressed(), 1); // the C word was the command's
}

TEST_F(CylinderTest, MissingWordAndBadOptions) {
    // The block has no C word, so there is no radius to act on: the command posts its message,
    // leaves the mode off and does not claim the block's motion.
    Block({{L'X', 5}});
    EXPECT_EQ(OnCmd_CYLINDERCOORD(nullptr, nullptr), 0);
    EXPECT_EQ(LastMessageCode(), -2081);
    EXPECT_EQ(GetCoordinateState().conversionMode, 0);
    EXPECT_EQ(ModalMotionSuppressed(), 0);

    // An unknown side gives one message and counts as 0, the same as inner. The match is
    // case-sensitive, so INNER is unknown too, while a bad sign gives a message without changing
    // the side.
    struct Case {
        const wchar_t* side;
        const wchar_t* sign;
        int innerOuter;
        long messages;
    } cases[] = {
        {L"inner", L"plus", 0, 0}, {L"outer", L"minus", 1, 0}, {L"", L"", 1, 0},
        {L"sideways", L"", 0, 1},  {L"inner", L"both", 0, 1},  {L"INNER", L"", 0, 1},
    };
    for (const Case& c : cases) {
        // A fresh message list for each case, since the count below is a total.
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        // The mode is never switched off in this loop, so from the second case on this also shows
        // that the options are read again while it is on.
        On(20, {c.side, c.sign});
        EXPECT_EQ(GetCoordinateState().conversionMode, 1248) << c.side; // on even with an alarm
        EXPECT_EQ(GetCylinderState().CylinderInnerOuter, c.innerOuter) << c.side;
        EXPECT_EQ(GetMessageTotalCount(), c.messages) << c.side << " " << c.sign;
    }
    // In run mode 1204 the command must leave everything alone: radius 0 does not end the mode.
    // The flag is cleared by hand first, as the earlier calls may have left it set.
    GetNcRunState().RunMode = 1204;
    ModalMotionSuppressed() = 0;
    On(0);
    EXPECT_EQ(GetCoordinateState().conversionMode, 1248);
    EXPECT_EQ(ModalMotionSuppressed(), 0);
}

// The arcs start at (10, 0) round the centre (0, 0). An end equal to the start means a full
// circle, not an empty move: 2 * pi / (pi / 12) = 24 steps, plus 1 gives 25 points. Clockwise to
// (0, 10) covers 270 degrees, so 18 + 1 = 19. The 1e-10 keeps a quotient that rounds to just below
// 4 from losing a step.
TEST_F(CylinderTest, ArcsSplitIntoStepsOfTheUnrolledPlane) {
    struct Case {
        bool clockwise;
        double x1, s1, step;
        size_t points;
        double lastX, lastS;
    } cases[] = {
        {false, 0, 10, kPi / 8, 5, 0, 10},   // a quarter: floor(4 + 1e-10) + 1
        {false, 10, 0, kPi / 12, 25, 10, 0}, // full circle
        {true, 10, 0, kPi / 12, 25, 10, 0},
        {true, 0, 10, kPi / 12, 19, 0, 10}, // clockwise the long way round
    };
    for (const Case& c : cases) {
        // An arc ends by moving the last point and the C angle, so both are put back or the next
        // case would start where this one stopped.
        GetCylinderState().CylinderRadius = 10;
        GetCylinderState().CylinderLastPoint[0] = 10;
        GetCylinderState().CylinderLastPoint[1] = 0;
        GetCylinderState().CylinderLastPoint[2] = 0;
        GetCoordinateState().RotaryProgramPosition[2] = 0; // C at the unrolled 0
        Records().clear();
        const double theta = c.clockwise ? CylindricalArcCW(c.x1, c.s1, 4, 0, 0, c.step, nullptr, 3, 3)
                                         : CylindricalArcCCW(c.x1, c.s1, 4, 0, 0, c.step, nullptr, 3, 3);
        ASSERT_EQ(Records().size(), c.points);
        const CapturedRecord& first = Records()[0];
        // The first point's arc length shows the direction.
        EXPECT_EQ(first.values[5] < 0, c.clockwise);
        EXPECT_NEAR(GetCylinderState().CylinderLastPoint[0], c.lastX, 1e-9);
        EXPECT_NEAR(GetCylinderState().CylinderLastPoint[1], c.lastS, 1e-9);
        EXPECT_NEAR(GetCylinderState().CylinderLastPoint[2], 4, 1e-9);
        // The return value is the C angle at the end in degrees: an arc of 10 on radius 10 is 1
        // rad, or 57.3 degrees.
        EXPECT_NEAR(theta, c.lastS / 10 * 180 / kPi, 1e-9);
    }
}

// An arc of 20 * pi / 4 on radius 20 is 45 degrees. The record carries the turn from the last C,
// 45 - 30 = 15, and not the angle itself.
TEST_F(CylinderTest, PointRecordLayout) {
    CylinderState& c = GetCylinderState();
    c.CylinderRadius = 20;
    c.CylinderSavedX = 40, c.CylinderSavedY = 3;
    CoordinateState& s = GetCoordinateState();
    s.WorkOffset[0] = 1, s.OriginShift[0] = 2, s.LocalOffset[2] = 5;
    s.RotaryProgramPosition[2] = 30; // the last C: the record carries the 15 degrees from there
    const double pair[2] = {8, 9};
    const double carried[6] = {11, 12, 13, 14, 15, 16};
    const double theta = CylindricalPoint(7, 20 * kPi / 4, 2, 6, pair, carried, 5, 2);
    EXPECT_NEAR(theta, 45, 1e-12);
    ASSERT_EQ(Records().size(), 1u);
    const std::vector<double>& v = Records()[0].values;
    // The saved X and Y come first, since the tool stays there while C turns, then the axial 7.
    // The entries 3, 0, 5 near the end are the summed offsets per axis: 1 + 2 in X and the local 5
    // in Z.
    const double expected[21] = {40, 3, 7, 0, 0, theta - 30, 5, 6, 8, 9, 11, 12, 13, 14, 15, 16, 3, 0, 5, 0, 0};
    for (int i = 0; i < 21; ++i)
        EXPECT_NEAR(v[i], expected[i], 1e-12) << i;
    EXPECT_EQ(Records()[0].headType, 5);
    // The angle is stored in both places; the next point takes its turn from the program position,
    // so a stale value there would count this turn twice.
    EXPECT_EQ(s.RotaryAxisAngle[2], theta);
    EXPECT_EQ(s.RotaryProgramPosition[2], theta);
    EXPECT_EQ(c.CylinderLastPoint[2], 2);
}

TEST_F(CylinderTest, RecordsAreRoutedByCode) {
    GetCoordinateState().conversionMode = 1249;
    CylinderState& c = GetCylinderState();
    c.CylinderRadius = 10;
    c.CylinderLastPoint[0] = 10;
    double v[12] = {0, 10, 0, 0, 0};
    struct Case {
        int code;
        int firstCode;
        size_t count;
    } cases[] = {{403, 1621, 1}, {1012, 1012, 1}, {912, 1621, 7}, {512, 1621, 19}, {1112, 1112, 1}};
    for (const Case& k : cases) {
        c.CylinderLastPoint[0] = 10, c.CylinderLastPoint[1] = 0;
        GetCoordinateState().RotaryProgramPosition[2] = 0;
        Records().clear();
        PutMotionRecordTransformed(k.code, v, 3, 3);
        ASSERT_EQ(Records().size(), k.count) << k.code;
        EXPECT_EQ(Records()[0].code, k.firstCode);
    }
    // A straight move: the end's arc length gives the C angle, the record its turn from the last C.
    c.CylinderLastPoint[1] = 0;
    GetCoordinateState().RotaryProgramPosition[2] = 0;
    Records().clear();
    const double line[3] = {4, 10 * kPi / 2, 6};
    PutMotionRecordTransformed(403, line, 3, 3);
    EXPECT_NEAR(Records()[0].values[5], 90, 1e-9);
    EXPECT_EQ(Records()[0].values[2], 4);
}

// Mode 1248 keeps X and Z and fills Y with the arc, C 180 on radius 10 giving 31.42. Mode 1249
// puts Z into X and Y into Z; mode 1250 puts Z into X and X into Z. A word that was not given
// leaves 0 in its target.
TEST_F(CylinderTest, WordRemapOfTheThreePlanes) {
    CylinderState& c = GetCylinderState();
    c.CylinderRadius = 10;
    c.CylinderInnerOuter = 1;
    GetCoordinateState().RotaryProgramPosition[2] = 90;
    const double quarter = 10 * kPi / 2, half = 10 * kPi;
    struct Case {
        int mode;
        bool x, y, z, withC;
        double outX, outY, outZ;
        bool yPresent;
    } cases[] = {
        {1248, true, false, true, true, 1, half, 3, true},      // C 180 degrees
        {1248, true, false, false, false, 1, quarter, 0, true}, // only X: the current angle
        {1249, true, true, true, false, 3, quarter, 2, true},   // Z given: current angle
        {1249, true, true, false, true, 0, half, 2, true},
        {1250, true, true, true, false, 3, 0, 1, false}, // Y is the axial word in YZ... absent here
        {1250, true, false, true, true, 3, half, 1, true},
    };
    for (const Case& k : cases) {
        // Empties the table, so that a word of the case before cannot count as given.
        LayOutWordChains(GetNcWordTable());
        if (k.x) AddWord(L'X', 1);
        if (k.y) AddWord(L'Y', 2);
        if (k.z) AddWord(L'Z', 3);
        if (k.withC) AddWord(L'C', 180);
        // The slot keeps its value 2 but no longer counts as given, and the remap must not bring
        // it back.
        if (k.mode == 1250 && !k.withC) Slot(L'Y').setMark = 0;
        GetCoordinateState().conversionMode = k.mode;
        EXPECT_EQ(ApplyPlaneConversionToWords(0), 1) << k.mode;
        EXPECT_EQ(Slot(L'X').value, k.outX) << k.mode;
        EXPECT_EQ(Slot(L'Y').setMark != 0, k.yPresent) << k.mode;
        if (k.yPresent) {
            EXPECT_NEAR(Slot(L'Y').value, k.outY, 1e-9) << k.mode;
        }
        EXPECT_EQ(Slot(L'Z').value, k.outZ) << k.mode;
        // C has gone into the arc in Y and must not turn the axis a second time.
        EXPECT_EQ(Slot(L'C').setMark, 0);
    }
    LayOutWordChains(GetNcWordTable());
    // A block without axis words is not remapped, which the return value 0 reports.
    AddWord(L'F', 100);
    GetCoordinateState().conversionMode = 1249;
    EXPECT_EQ(ApplyPlaneConversionToWords(0), 0);
}

// The differences are 5 - 2 = 3, 7 - 1 = 6 and 10, a missing old value counting as 0. Mode 1249
// reads axes 1, 2, 0 for axes 0, 1, 2 and mode 1250 reads 2, 1, 0. The doubling follows the flag
// of the axis asked for, not of the axis read: 1250 gives 2 * 10 = 20 for axis 0.
TEST_F(CylinderTest, AxisDeltaFollowsTheRemap) {
    const double n0 = 5, o0 = 2, n1 = 7, o1 = 1, n2 = 10;
    AxisMovement table[3] = {{1, &n0, &o0}, {0, &n1, &o1}, {0, &n2, nullptr}};
    struct Case {
        int mode, axis;
        double delta;
    } cases[] = {
        {0, 0, 6},                                  // same axis, bit 0 set: doubled
        {0, 1, 6},     {0, 2, 10},   {1249, 0, 12}, // axis 0 reads axis 1; doubled by axis 0's flag 1
        {1249, 1, 10}, {1249, 2, 3}, {1250, 1, 6},  {1250, 2, 3}, {1250, 0, 20},
    };
    for (const Case& c : cases) {
        GetCoordinateState().conversionMode = c.mode;
        EXPECT_DOUBLE_EQ(CylindricalAxisDelta(c.axis, table), c.delta) << c.mode << " " << c.axis;
    }
    const double same = 2;
    // Equal values give no movement, and neither does a missing new value, which must not come out
    // as -2. Axis 3 lies past the three entries and also yields 0.
    AxisMovement still[3] = {{0, &same, &same}, {0, nullptr, &same}, {}};
    GetCoordinateState().conversionMode = 0;
    EXPECT_EQ(CylindricalAxisDelta(0, still), 0);
    EXPECT_EQ(CylindricalAxisDelta(1, still), 0);
    EXPECT_EQ(CylindricalAxisDelta(3, still), 0);
}

} // namespace
