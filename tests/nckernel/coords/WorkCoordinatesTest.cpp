#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/OriginSetting.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/dialects/FixtureOffsetTurn.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/MotionState.h"

#include "nckernel/support/CoordKernelTest.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct WorkP3 {
    double x, y, z;
};

void ExpectWorkNear(const double* v, WorkP3 e, double tol = 1e-9) {
    EXPECT_NEAR(v[0], e.x, tol);
    EXPECT_NEAR(v[1], e.y, tol);
    EXPECT_NEAR(v[2], e.z, tol);
}

void ExpectRecord(const CapturedRecord& r, WorkP3 e) {
    ASSERT_EQ(r.values.size(), 3u);
    ExpectWorkNear(r.values.data(), e);
}

class WorkTest : public CoordKernelTest {
protected:
    void SetUp() override {
        CoordKernelTest::SetUp();
        SetEntry(1, 1, 2, 3);
        SetEntry(2, 100, 50, -200);
        SetEntry(3, -100, 0, -150);
    }
    static int Select(int n) {
        Block({});
        switch (n) {
        case 54:
            return OnCmd_SELECT_WORK54(nullptr, nullptr);
        case 55:
            return OnCmd_SELECT_WORK55(nullptr, nullptr);
        case 56:
            return OnCmd_SELECT_WORK56(nullptr, nullptr);
        default:
            return -99;
        }
    }
    static void Rapid(double x, double y, double z) { EmitMove(0, x, y, z, 0, 0, 0); }
};

// The program of the end-to-end case, handler by handler: G90 G54 G00 X0 Y0 Z50 / G55 /
// G52 X5 Y-5 / G01 X0 Y0 F200 / G92 X10 Y10 / G00 X0 Y0, starting from machine zero.
TEST_F(WorkTest, SelectionLocalOffsetAndOriginSettingKeepTheMachineStill) {
    const double* program = ProgramPosition();
    const double* machine = MachinePosition();
    ASSERT_EQ(Select(54), 0);
    ExpectWorkNear(program, {-101, -52, 197});
    ExpectWorkNear(machine, {0, 0, 0});
    Rapid(0, 0, 50);
    ExpectWorkNear(program, {0, 0, 50});
    ExpectWorkNear(machine, {101, 52, -147});

    Records().clear();
    ASSERT_EQ(Select(55), 0);
    ExpectWorkNear(program, {200, 50, 0});
    ExpectWorkNear(machine, {101, 52, -147});
    ASSERT_EQ(RecordsOf(4601).size(), 1u);
    EXPECT_EQ(RecordsOf(4601)[0].values[0], 3);
    ASSERT_EQ(RecordsOf(4703).size(), 1u);
    ExpectRecord(RecordsOf(4703)[0], {200, 50, 0});
    EXPECT_EQ(RecordsOf(4703)[0].headType, 5);
    EXPECT_EQ(RecordsOf(4703)[0].pathClass, GetPathClassSettings().rapid);

    Block({{L'X', 5}, {L'Y', -5}});
    ASSERT_EQ(OnCmd_SELECT_WORK52(nullptr, nullptr), 0);
    ExpectWorkNear(program, {195, 55, 0});
    ExpectWorkNear(machine, {101, 52, -147});

    EmitMove(kMoveLinear, 0, 0, 0, 0, 0, 0);
    ExpectWorkNear(program, {0, 0, 0});
    ExpectWorkNear(machine, {-94, -3, -147});

    Block({{L'X', 10}, {L'Y', 10}});
    NcCommandDef g92 = Def(92);
    ASSERT_EQ(OnCmd_SET_ORIGIN(nullptr, &g92), 0);
    ExpectWorkNear(program, {10, 10, 0});
    ExpectWorkNear(machine, {-94, -3, -147});
    ExpectWorkNear(GetCoordinateState().OriginShift, {-5, -15, 0});

    Rapid(0, 0, 0);
    ExpectWorkNear(program, {0, 0, 0});
    ExpectWorkNear(machine, {-104, -13, -147});
}

TEST_F(WorkTest, SwitchingSystemsMovesOnlyTheProgramPosition) {
    SetEntry(2, 10, 0, 0);
    SetEntry(3, 20, 0, 0);
    CoordinateState& s = GetCoordinateState();
    s.MachineOriginShift[0] = 0.5;
    Select(54);
    ExpectWorkNear(s.WorkOffset, {11.5, 2, 3});
    Rapid(1, 2, 3);
    const WorkP3 machine{MachinePosition()[0], MachinePosition()[1], MachinePosition()[2]};
    Select(55);
    ExpectWorkNear(s.WorkOffset, {21.5, 2, 3});
    ExpectWorkNear(MachinePosition(), machine);
    ExpectWorkNear(ProgramPosition(), {-9, 2, 3});
    EXPECT_EQ(WorkIndex(), 3);

    // Diameter programming halves the X sum but not the machine origin shift.
    s.DiameterProgramming = 1;
    Select(55);
    ExpectWorkNear(s.WorkOffset, {11, 2, 3});
}

// With a table turned by the kinematics (the chain's kinematic matrix, here 90 degrees about Z)
// switching systems keeps the machine still, and the program position is the one the chain maps back
// onto it: a Z move after the switch moves Z only.
TEST_F(WorkTest, SwitchingSystemsUnderTheKinematicMatrixKeepsTheToolWhereItStands) {
    RotationZMatrix4(CurrentChannelState().kinematicMatrix, -std::acos(-1.0) / 2);
    Select(54);
    Rapid(10, 0, 0);
    ExpectWorkNear(MachinePosition(), {101, 62, -197});
    Select(55);
    ExpectWorkNear(MachinePosition(), {101, 62, -197});
    ExpectWorkNear(ProgramPosition(), {60, -200, -50});
    Rapid(ProgramPosition()[0], ProgramPosition()[1], -40);
    ExpectWorkNear(MachinePosition(), {101, 62, -187});
}

TEST_F(WorkTest, MachineCoordinatesForOneBlock) {
    CoordinateState& s = GetCoordinateState();
    Select(54);
    Block({{L'X', 7}, {L'Y', 8}, {L'Z', 9}});
    OnCmd_SELECT_WORK52(nullptr, nullptr);
    const double last[3] = {4, 5, 6};
    for (int i = 0; i < 3; ++i)
        CurrentChannelState().lastMachinePosition[i] = last[i];

    Records().clear();
    Block({{L'X', 0}});
    NcCommandDef g53 = Def(53);
    ASSERT_EQ(OnCmd_SELECT_WORK53(nullptr, &g53), 0);
    ExpectWorkNear(s.LocalOffset, {0, 8, 9});
    EXPECT_EQ(s.MachineCoordinateFlag, 1);
    ExpectWorkNear(s.WorkOffset, {0, 0, 0}); // entry 0, no common
    ASSERT_EQ(RecordsOf(4703).size(), 1u);
    ExpectRecord(RecordsOf(4703)[0], {4, 5, 6});

    RestoreModalWorkSelection();
    EXPECT_EQ(s.MachineCoordinateFlag, 0);
    EXPECT_EQ(WorkIndex(), 2);
    ExpectWorkNear(s.LocalOffset, {7, 8, 9});
    ExpectWorkNear(s.WorkOffset, {101, 52, -197});

    // Without axis words G53 does nothing.
    Block({});
    OnCmd_SELECT_WORK53(nullptr, &g53);
    EXPECT_EQ(s.MachineCoordinateFlag, 0);
}

// G53 with a length-compensation option: the axis form drops the given axes' tool length, the plain
// form suspends the compensation for the block and keeps what it suspended.
TEST_F(WorkTest, MachineCoordinatesWithoutToolLength) {
    ResetMotionState();
    Select(54);
    ChannelState& k = CurrentChannelState();
    ToolOffsetState& o = GetToolOffsetState();
    auto engage = [&](int mode) {
        for (int i = 0; i < 3; ++i)
            k.toolLengthVector[i] = o.ActiveLengthOffset[i] = o.LengthOffsetVector[i] = 10.0 * (i + 1);
        LengthCompMode() = mode;
    };

    engage(1510);
    Block({{L'X', 0}, {L'Z', 0}});
    NcCommandDef axis = Def(53, {L"lcompcancel_axis"});
    ASSERT_EQ(OnCmd_SELECT_WORK53(nullptr, &axis), 0);
    ExpectWorkNear(k.toolLengthVector, {0, 20, 0});
    ExpectWorkNear(o.ActiveLengthOffset, {0, 20, 0});
    ExpectWorkNear(o.LengthOffsetVector, {0, 20, 0});
    EXPECT_EQ(LengthCompMode(), 1510);
    RestoreModalWorkSelection();

    struct Case {
        int mode;
        bool enabled;
        int runMode;
        int after;
        WorkP3 tool;
    } cases[] = {
        {1510, true, 0, 1520, {0, 0, 0}},
        {1511, true, 0, 1520, {1, 2, 3}},    // tool centre point: the kinematics' vector
        {1516, true, 0, 1516, {10, 20, 30}}, // not a mode this cancels
        {1510, false, 0, 1510, {10, 20, 30}},
        {1520, true, 0, 1520, {10, 20, 30}},
    };
    SetKinematicRoutine(0, FakeKinematics::Routine<0>);
    for (const Case& c : cases) {
        engage(c.mode);
        o.ToolCompEnabled = c.enabled;
        GetCoordinateState().SavedLengthCompMode = 1520;
        Records().clear();
        Block({{L'Z', 0}});
        NcCommandDef plain = Def(53, {L"LCOMPCANCEL"});
        ASSERT_EQ(OnCmd_SELECT_WORK53(nullptr, &plain), 0);
        EXPECT_EQ(LengthCompMode(), c.after) << c.mode;
        ExpectWorkNear(k.toolLengthVector, c.tool);
        EXPECT_EQ(GetCoordinateState().SavedLengthCompMode, c.mode);
        ExpectWorkNear(k.savedToolLengthVector, c.mode == 1520 ? WorkP3{0, 0, 0} : WorkP3{10, 20, 30});
        EXPECT_EQ(RecordsOf(4703).size(), 1u);
        RestoreModalWorkSelection();
        for (double& v : k.savedToolLengthVector)
            v = 0;
    }
    SetKinematicRoutine(0, nullptr);
    o.ToolCompEnabled = 1;
}

TEST_F(WorkTest, ExtendedAndFixtureSelections) {
    CoordinateState& s = GetCoordinateState();
    SetEntry(8, 1000, 0, 0);   // P1
    SetEntry(307, 3000, 0, 0); // P300
    SetEntry(308, 5000, 0, 0); // fixture P1
    NcCommandDef g541 = Def(54.1);
    NcCommandDef g542 = Def(54.2);
    struct Case {
        NcCommandDef* def;
        double p;
        double index; // expected WorkIndex afterwards (-1 kept when nothing was selected)
        double x;     // expected WorkOffset X
    } cases[] = {
        {&g541, 1, 8, 1001},  {&g541, 300, 307, 3001}, {&g541, 301, -1, -1},   {&g541, 0, -1, -1},
        {&g541, 1e9, -1, -1}, {&g541, NAN, -1, -1},    {&g541, 1e308, -1, -1}, {&g542, 1, 308, 5001},
    };
    for (const Case& c : cases) {
        WorkIndex() = -1;
        s.WorkOffset[0] = -1;
        Block({{L'P', c.p}});
        OnCmd_SELECT_WORK5X(nullptr, c.def);
        EXPECT_EQ(WorkIndex(), c.index) << c.p;
        EXPECT_EQ(s.WorkOffset[0], c.x) << c.p;
    }
    EXPECT_EQ(s.FixtureOffsetOn, 1);
    Block({{L'P', 0}});
    OnCmd_SELECT_WORK5X(nullptr, &g542);
    EXPECT_EQ(s.FixtureOffsetOn, 0);

    // "unmodal" keeps the modal selection for the block end.
    Select(54);
    NcCommandDef oneShot = Def(54.1, {L"rewind", L"UNMODAL"});
    Block({{L'P', 1}});
    OnCmd_SELECT_WORK5X(nullptr, &oneShot);
    EXPECT_EQ(WorkIndex(), 8);
    EXPECT_EQ(s.OneShotWorkFlag, 1);
    RestoreModalWorkSelection();
    EXPECT_EQ(WorkIndex(), 2);
    EXPECT_EQ(s.OneShotWorkFlag, 0);
}

// G54.1 with a P that names no entry keeps the system in force (G54: 100, 50, -200; common 1, 2,
// 3). Left with no selection, the block end of a later G53 block had no system to return to and
// every move after it ran in machine coordinates.
TEST_F(WorkTest, ExtendedNumberThatNamesNoEntryKeepsTheSystemInForce) {
    CoordinateState& s = GetCoordinateState();
    SetEntry(1, 1, 2, 3);
    SetEntry(2, 100, 50, -200);
    NcCommandDef g541 = Def(54.1);
    NcCommandDef oneShot = Def(54.1, {L"unmodal"});
    for (const double p : {301.0, 0.0, -4.0}) {
        for (NcCommandDef* def : {&g541, &oneShot}) {
            SCOPED_TRACE(testing::Message() << p << (def == &oneShot ? " unmodal" : ""));
            Select(54);
            Block({{L'P', p}});
            OnCmd_SELECT_WORK5X(nullptr, def);
            RestoreModalWorkSelection();
            EXPECT_EQ(WorkIndex(), 2);
            ExpectWorkNear(s.WorkOffset, {101, 52, -197});
            Block({{L'X', 0}});
            OnCmd_SELECT_WORK53(nullptr, nullptr);
            RestoreModalWorkSelection();
            EXPECT_EQ(WorkIndex(), 2);
            ExpectWorkNear(s.WorkOffset, {101, 52, -197});
        }
    }
}

// G54.2 on a machine whose FXTO table names its rotary axes: the fixture values of P1 turn with the
// programmed angles and sit on the system selected before (G54: 100, 50, -200; common 1, 2, 3).
TEST_F(WorkTest, FixtureSelectionTurnsTheFixtureWithTheRotaryAxes) {
    NcMachineAxes& axes = GetNcMachineAxes();
    const wchar_t letters[] = L"XYZAC";
    for (int i = 0; i < 5; ++i)
        axes.axes[i].letter = letters[i];
    axes.axisCount = 5;
    CoordinateState& s = GetCoordinateState();
    NcCommandDef g542 = Def(54.2);
    struct Case {
        int fxto[9]; // axis number, reference axis number, unread digit, three times
        WorkP3 angles;   // programmed A, B, C
        WorkP3 fixture;  // fixture values of P1
        WorkP3 offset;   // the entry's turned offset with the base added
    } cases[] = {
        {{5, 3, 0}, {0, 0, 90}, {10, 0, 0}, {100, 40, -200}},           // C about Z
        {{5, 2, 0}, {0, 0, 90}, {10, 0, 0}, {100, 60, -200}},           // C against Y: the other way
        {{4, 1, 0}, {90, 0, 0}, {0, 10, 0}, {100, 50, -210}},           // A about X
        {{4, 3, 0}, {90, 0, 0}, {0, 10, 0}, {100, 50, -190}},           // A against Z
        {{4, 1, 0, 5, 3, 0}, {90, 0, 90}, {0, 10, 5}, {105, 50, -210}}, // A, then C
        {{0, 0, 0, 5, 3, 0}, {0, 0, 90}, {10, 0, 0}, {110, 50, -200}},  // an empty first entry ends it
        {{9, 3, 0}, {0, 0, 90}, {10, 0, 0}, {110, 50, -200}},           // no ninth axis: unturned
        {{2, 3, 0}, {0, 0, 90}, {10, 0, 0}, {110, 50, -200}},           // a linear axis does not turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fxto[0] << c.fxto[1] << " " << c.fxto[3] << c.fxto[4]);
        ResetWorkCoordinateTable();
        SetEntry(1, 1, 2, 3);
        SetEntry(2, 100, 50, -200);
        WorkCoordEntry& p1 = WorkCoordinateTable()[308];
        p1.fixtureOffset[0] = c.fixture.x, p1.fixtureOffset[1] = c.fixture.y,
        p1.fixtureOffset[2] = c.fixture.z;
        std::copy(std::begin(c.fxto), std::end(c.fxto), machineIntegers);
        Select(54);
        s.RotaryProgramPosition[0] = c.angles.x;
        s.RotaryProgramPosition[1] = c.angles.y;
        s.RotaryProgramPosition[2] = c.angles.z;
        Block({{L'P', 1}});
        ASSERT_EQ(OnCmd_SELECT_WORK5FXO(nullptr, &g542), 0);
        EXPECT_EQ(WorkIndex(), 308);
        EXPECT_EQ(FixtureBaseIndex(), 2);
        ExpectWorkNear(p1.offset, c.offset);
        ExpectWorkNear(s.WorkOffset, {c.offset.x + 1, c.offset.y + 2, c.offset.z + 3});
        EXPECT_NE(s.FixtureOffsetOn, 0);
    }
    // Without a fixture the selection keeps the system it had and turns nothing.
    ResetWorkCoordinateTable();
    SetEntry(2, 100, 50, -200);
    Select(54);
    Block({{L'P', 9}}); // no fixture P9: the fixture state stays on
    s.FixtureOffsetOn = 1;
    OnCmd_SELECT_WORK5FXO(nullptr, &g542);
    EXPECT_EQ(WorkIndex(), 2);
    ExpectWorkNear(WorkCoordinateTable()[308].offset, {0, 0, 0});
    ResetMachineSwitches();
    axes = NcMachineAxes{};
}

// G54.2 P0 ends the fixture offset: the system it was selected from is in force again (G54: 100,
// 50, -200; common 1, 2, 3). Left with no selection, the fixture stayed in the work offset, and the
// block end of a later G53 block had no system to return to: machine coordinates stayed.
// A G54.2 that selects no fixture keeps the system in force.
TEST_F(WorkTest, FixtureCancelReturnsToTheSystemItWasSelectedFrom) {
    ResetMachineSwitches(); // no rotary axes named: the fixture does not turn
    CoordinateState& s = GetCoordinateState();
    SetEntry(1, 1, 2, 3);
    SetEntry(2, 100, 50, -200);
    WorkCoordinateTable()[308].fixtureOffset[0] = 10;
    NcCommandDef g542 = Def(54.2);
    Select(54);
    Block({{L'P', 1}});
    ASSERT_EQ(OnCmd_SELECT_WORK5FXO(nullptr, &g542), 0);
    ASSERT_EQ(WorkIndex(), 308);
    ExpectWorkNear(s.WorkOffset, {111, 52, -197});

    Block({{L'P', 0}});
    ASSERT_EQ(OnCmd_SELECT_WORK5FXO(nullptr, &g542), 0);
    EXPECT_EQ(s.FixtureOffsetOn, 0);
    EXPECT_EQ(WorkIndex(), 2);
    ExpectWorkNear(s.WorkOffset, {101, 52, -197});

    Block({{L'X', 0}});
    OnCmd_SELECT_WORK53(nullptr, nullptr);
    RestoreModalWorkSelection();
    EXPECT_EQ(WorkIndex(), 2);
    ExpectWorkNear(s.WorkOffset, {101, 52, -197});

    // A cancel with no fixture offset in force, or a fixture number out of range, keeps the system
    // in force.
    SetEntry(3, 7, 0, 0);
    for (const double p : {0.0, 9.0}) {
        SCOPED_TRACE(p);
        Select(55);
        Block({{L'P', p}});
        ASSERT_EQ(OnCmd_SELECT_WORK5FXO(nullptr, &g542), 0);
        EXPECT_EQ(WorkIndex(), 3);
        ExpectWorkNear(s.WorkOffset, {8, 2, 3});
        Block({{L'X', 0}});
        OnCmd_SELECT_WORK53(nullptr, nullptr);
        RestoreModalWorkSelection();
        ExpectWorkNear(s.WorkOffset, {8, 2, 3});
    }
}

// A fixture selected while a fixture is in force sits on the system the first one was selected from
// (G54: 100, 50, -200; common 1, 2, 3): taken from the fixture entry in force, its turned origin
// (G54 included) was added again, so repeating G54.2 P1 moved the work by G54 each time.
TEST_F(WorkTest, FixtureAfterFixtureSitsOnTheSameSystem) {
    ResetMachineSwitches(); // no rotary axes named: the fixtures do not turn
    CoordinateState& s = GetCoordinateState();
    SetEntry(1, 1, 2, 3);
    SetEntry(2, 100, 50, -200);
    WorkCoordEntry* table = WorkCoordinateTable();
    table[308].fixtureOffsetOn = table[309].fixtureOffsetOn = 1;
    table[308].fixtureOffset[0] = 10;
    table[309].fixtureOffset[1] = 20;
    NcCommandDef g542 = Def(54.2);
    Select(54);
    const struct {
        double p;
        double index;
        WorkP3 offset;
    } steps[] = {
        {1, 308, {111, 52, -197}},
        {1, 308, {111, 52, -197}},
        {2, 309, {101, 72, -197}},
        {0, 2, {101, 52, -197}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.p);
        Block({{L'P', step.p}});
        ASSERT_EQ(OnCmd_SELECT_WORK5FXO(nullptr, &g542), 0);
        EXPECT_EQ(WorkIndex(), step.index);
        ExpectWorkNear(s.WorkOffset, step.offset);
    }
}

TEST_F(WorkTest, IndexesOutsideTheTableSelectNothing) {
    CoordinateState& s = GetCoordinateState();
    for (double index : {316.0, 1e300, double(NAN), double(INFINITY), -2.0}) {
        Records().clear();
        WorkIndex() = index;
        SelectWorkCoordinate(nullptr, nullptr, 1, -1);
        EXPECT_TRUE(Records().empty()) << index;
        ExpectWorkNear(s.WorkOffset, {0, 0, 0});
    }
    // A dialect naming a common entry outside the table adds no common offset.
    SetWorkSelectionDialect({FanucSelectWork, [](NcAddressGroup*, NcCommandDef*) { WorkIndex() = 1e20; }});
    Select(54);
    ExpectWorkNear(s.WorkOffset, {100, 50, -200});
}

TEST_F(WorkTest, EntryNameReachesTheStatusTextBounded) {
    WorkCoordEntry& e = WorkCoordinateTable()[2];
    for (wchar_t& c : e.name)
        c = L'N';      // sixteen characters, no terminator
    e.offset[0] = 1.5; // the next field follows without a gap
    Select(54);
    EXPECT_EQ(std::wstring(GetCoordinateState().workText), std::wstring(16, L'N'));
    EXPECT_NE(GetCoordinateState().changedStatusItems & (1u << 18), 0u);
}

TEST_F(WorkTest, LocalOffsetReplacesOnlyGivenAxes) {
    CoordinateState& s = GetCoordinateState();
    Select(54);
    Block({{L'Z', 4}});
    OnCmd_SELECT_WORK52(nullptr, nullptr);
    Block({{L'X', 2}, {L'Y', 3}});
    OnCmd_SELECT_WORK52(nullptr, nullptr);
    const double x = ProgramPosition()[0];
    Block({{L'X', 5}});
    OnCmd_SELECT_WORK52(nullptr, nullptr);
    ExpectWorkNear(s.LocalOffset, {5, 3, 4});
    EXPECT_NEAR(ProgramPosition()[0], x - 3, 1e-12);
    EXPECT_EQ(s.ModalChangeFlag, 1);
    // A word that is not a number changes nothing.
    Block({{L'X', NAN}});
    OnCmd_SELECT_WORK52(nullptr, nullptr);
    ExpectWorkNear(s.LocalOffset, {5, 3, 4});
}

TEST_F(WorkTest, SetCoordinateShiftsWithoutMoving) {
    CoordinateState& s = GetCoordinateState();
    SetProgramPosition(10, 20, 30);
    const WorkP3 machine{MachinePosition()[0], MachinePosition()[1], MachinePosition()[2]};
    Block({{L'X', 5}});
    ASSERT_EQ(OnCmd_SET_COORDINATE(nullptr, nullptr), 0);
    ExpectWorkNear(s.OriginShift, {5, 0, 0});
    ExpectWorkNear(ProgramPosition(), {5, 20, 30});
    ExpectWorkNear(MachinePosition(), machine);
    GetNcRunState().RunMode = 1204;
    EXPECT_EQ(OnCmd_SET_COORDINATE(nullptr, nullptr), -1);
    EXPECT_EQ(OnCmd_SET_ORIGIN(nullptr, nullptr), -1);
    ExpectWorkNear(s.OriginShift, {5, 0, 0});
}

// Both origin settings under a table turned by the kinematics (90 degrees about Z) keep the machine
// still: the shift is taken in machine axes, so a Z move after them moves Z only.
TEST_F(WorkTest, OriginSettingUnderTheKinematicMatrixKeepsTheMachineStill) {
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain);
        SetUp();
        RotationZMatrix4(CurrentChannelState().kinematicMatrix, -std::acos(-1.0) / 2);
        Select(54);
        Rapid(10, 0, 0);
        ExpectWorkNear(MachinePosition(), {101, 62, -197});
        Block({{L'X', 0}, {L'Y', 0}});
        NcCommandDef g92 = Def(92);
        ASSERT_EQ(plain ? OnCmd_SET_COORDINATE(nullptr, nullptr) : OnCmd_SET_ORIGIN(nullptr, &g92), 0);
        ExpectWorkNear(ProgramPosition(), {0, 0, 0});
        Rapid(0, 0, 5);
        ExpectWorkNear(MachinePosition(), {101, 62, -192});
    }
}

TEST_F(WorkTest, SetOriginFoldsPresentAxesOnly) {
    CoordinateState& s = GetCoordinateState();
    s.LocalOffset[0] = 7;
    s.LocalOffset[1] = 4;
    s.CompensationVector[0] = 2;
    s.CompensationVector[1] = 1;
    SetProgramPosition(10, 20, 30);
    const WorkP3 machine{MachinePosition()[0], MachinePosition()[1], MachinePosition()[2]};
    Records().clear();
    Block({{L'X', 0}});
    NcCommandDef g92 = Def(92);
    OnCmd_SET_ORIGIN(nullptr, &g92);
    ExpectWorkNear(s.OriginShift, {19, 0, 0}); // 2 + 10 - 0 + 7
    ExpectWorkNear(s.LocalOffset, {0, 4, 0});
    ExpectWorkNear(s.CompensationVector, {0, 1, 0});
    ExpectWorkNear(ProgramPosition(), {0, 20, 30});
    ExpectWorkNear(MachinePosition(), machine); // Y keeps its local offset and compensation in place
    ASSERT_EQ(RecordsOf(4703).size(), 1u);
    ExpectRecord(RecordsOf(4703)[0], {0, 20, 30});
}

TEST_F(WorkTest, SetOriginVariants) {
    CoordinateState& s = GetCoordinateState();
    // MELDAS_G92 with G53 in the block: only the modal change.
    NcCommandDef meldas = Def(92, {L"MELDAS_G92"});
    Block({{L'G', 53}, {L'X', 1}});
    AddWord(L'G', 92);
    OnCmd_SET_ORIGIN(nullptr, &meldas);
    ExpectWorkNear(s.OriginShift, {0, 0, 0});
    EXPECT_EQ(s.ModalChangeFlag, 1);
    // The option is compared case-sensitively.
    s.ModalChangeFlag = 0;
    NcCommandDef lower = Def(92, {L"meldas_g92"});
    OnCmd_SET_ORIGIN(nullptr, &lower);
    EXPECT_NE(s.OriginShift[0], 0);

    // OSP with work index 0: the position is set, no offset or entry changes.
    ResetCoordinateState();
    ResetWorkCoordinateTable();
    SetEntry(2, 100, 0, 0);
    NcCommandDef osp = Def(92, {L"OSP"});
    WorkIndex() = 0;
    SetProgramPosition(10, 0, 0);
    Block({{L'X', 4}});
    OnCmd_SET_ORIGIN(nullptr, &osp);
    ExpectWorkNear(ProgramPosition(), {4, 0, 0});
    ExpectWorkNear(s.WorkOffset, {0, 0, 0});
    ExpectWorkNear(s.OriginShift, {0, 0, 0});
    // OSP with an entry: the work zero itself moves.
    WorkIndex() = 2;
    Block({{L'X', 4}});
    OnCmd_SET_ORIGIN(nullptr, &osp); // from 4 to 4: no change
    SetProgramPosition(10, 0, 0);
    Block({{L'X', 4}});
    OnCmd_SET_ORIGIN(nullptr, &osp);
    EXPECT_FALSE(HasWord(L'X')); // taken as the command's argument
    EXPECT_EQ(s.WorkOffset[0], 6);
    EXPECT_EQ(WorkCoordinateTable()[2].offset[0], 106);
}

TEST_F(WorkTest, AbsoluteAndIncremental) {
    CoordinateState& s = GetCoordinateState();
    NcAddressGroup g;
    g.letter = L'G';
    NcCommandDef g91 = Def(91), g90 = Def(90), none = Def(kNcNotGiven);
    OnCmd_SELECT_INCR(&g, &g91);
    EXPECT_EQ(s.IncrementalMode, 1);
    EXPECT_EQ(std::wstring(s.incrText), L"G91");
    OnCmd_SELECT_ABS(&g, &g90);
    EXPECT_EQ(s.IncrementalMode, 0);
    EXPECT_EQ(std::wstring(s.absText), L"G90");
    OnCmd_SELECT_ABS(&g, &none);
    EXPECT_EQ(std::wstring(s.absText), L"G8");
    EXPECT_NE(s.changedStatusItems & (1u << 10), 0u);

    GetNcRunState().RunMode = 1204;
    OnCmd_SELECT_INCR(&g, &g91);
    EXPECT_EQ(s.IncrementalMode, 0);
    EXPECT_EQ(s.LookaheadIncrementalMode, 1);
    s.LookaheadSubState = 1209;
    OnCmd_SELECT_ABS(&g, &g90);
    EXPECT_EQ(s.LookaheadIncrementalMode, 1);
}

TEST_F(WorkTest, AxisValuesByLetter) {
    NcMachineAxes& axes = GetNcMachineAxes();
    axes = NcMachineAxes{};
    axes.axes[0].letter = L'X', axes.axes[0].code = 110;
    axes.axes[1].letter = L'B', axes.axes[1].code = 117;
    axes.axes[2].letter = L'Q', axes.axes[2].code = 5800;
    axes.axes[3].letter = L'R', axes.axes[3].code = 201;
    NcChannelRecord& r = GetNcChannelTable().records[0];
    for (int i = 0; i < kNcChannelAxes; ++i)
        r.firstAxes[i] = i < 4 ? i + 1 : -1;
    WorkCoordEntry& e = WorkCoordinateTable()[5];
    EXPECT_EQ(SetAxisValueByLetter(L'X', 5, 1.5), 1);
    EXPECT_EQ(e.offset[0], 1.5);
    EXPECT_EQ(e.axisOffset[0], 1.5);
    e.fixtureOffsetOn = 1;
    SetAxisValueByLetter(L'X', 5, 2.5);
    EXPECT_EQ(e.fixtureOffset[0], 2.5);
    EXPECT_EQ(GetAxisValueByLetter(L'X', 5), 2.5);
    EXPECT_EQ(SetAxisValueByLetter(L'B', 5, 30), 1);
    EXPECT_EQ(e.offset[4], 30);
    EXPECT_EQ(SetAxisValueByLetter(L'Q', 5, 9), 1);
    EXPECT_EQ(GetAxisValueByLetter(L'Q', 5), 9);
    EXPECT_EQ(SetAxisValueByLetter(L'R', 5, 9), 0);
    EXPECT_EQ(e.axisOffset[3], 0);
    const WorkCoordEntry before = e;
    EXPECT_EQ(SetAxisValueByLetter(L'K', 5, 9), 1); // no axis has the letter
    EXPECT_EQ(std::memcmp(&before, &e, sizeof e), 0);
    EXPECT_EQ(SetAxisValueByLetter(L'X', 316, 9), 0);
    axes = NcMachineAxes{};
}

// The machine file's reader puts a channel's axes in secondAxes and leaves firstAxes (the paired
// axes) at -1: the letters are found there, so a frame variable of an axis letter reaches its offset.
TEST_F(WorkTest, AxisValuesByLetterFindTheAxesAsTheMachineFileSetsThemUp) {
    NcMachineAxes& axes = GetNcMachineAxes();
    axes = NcMachineAxes{};
    axes.axes[0].letter = L'X', axes.axes[0].code = 110;
    axes.axes[1].letter = L'B', axes.axes[1].code = 117;
    axes.axes[2].letter = L'Q', axes.axes[2].code = 5800;
    NcChannelRecord& r = GetNcChannelTable().records[GetNcChannelTable().current];
    const NcChannelRecord kept = r;
    const struct {
        std::vector<int32_t> own, paired; // axis numbers, 1-based
    } layouts[] = {
        {{1, 2, 3}, {}},  // as read from a machine file
        {{1, 3}, {2}},    // B paired with the first position
        {{3, 2, 1}, {}},  // another order
    };
    for (const auto& l : layouts) {
        std::fill(std::begin(r.firstAxes), std::end(r.firstAxes), -1);
        std::fill(std::begin(r.secondAxes), std::end(r.secondAxes), -1);
        std::copy(l.own.begin(), l.own.end(), r.secondAxes);
        std::copy(l.paired.begin(), l.paired.end(), r.firstAxes);
        WorkCoordEntry& e = WorkCoordinateTable()[6];
        e = WorkCoordEntry{};
        SCOPED_TRACE(l.own.size());
        EXPECT_EQ(SetAxisValueByLetter(L'X', 6, 1.5), 1);
        EXPECT_EQ(e.offset[0], 1.5);
        EXPECT_EQ(SetAxisValueByLetter(L'B', 6, 30), 1);
        EXPECT_EQ(e.offset[4], 30);
        EXPECT_EQ(SetAxisValueByLetter(L'Q', 6, 9), 1);
        EXPECT_EQ(GetAxisValueByLetter(L'Q', 6), 9);
        EXPECT_EQ(GetAxisValueByLetter(L'B', 6), 30);
    }
    r = kept;
    WorkCoordinateTable()[6] = WorkCoordEntry{};
    axes = NcMachineAxes{};
}

} // namespace

namespace {

class PickTest : public CoordKernelTest {};

// A channel with an additional U axis: selections re-express its program position from its machine
// position each time (no drift), G92 U shifts its origin.
TEST_F(WorkTest, AdditionalAxisFollowsSelectionAndOriginSetting) {
    NcMachineAxes& axes = GetNcMachineAxes();
    axes = NcMachineAxes{};
    axes.axes[3].letter = L'U';
    axes.axes[3].binding = NcAxisBinding::Added;
    axes.axes[3].offset[0] = 0.5;
    NcChannelRecord& r = GetNcChannelTable().records[0];
    for (int i = 0; i < kNcChannelAxes; ++i)
        r.secondAxes[i] = i == 0 ? 4 : -1;
    CoordinateState& s = GetCoordinateState();
    WorkCoordinateTable()[1].offset[6] = 1;
    WorkCoordinateTable()[2].offset[6] = 10;
    s.AuxMachinePosition[0] = 100;
    for (int n = 0; n < 2; ++n) {
        Select(54);
        EXPECT_EQ(s.AuxProgramPosition[0], 88.5);
    }
    s.AdditionalAxisWords = 1;
    Block({{L'U', 80}});
    NcCommandDef g92 = Def(92);
    OnCmd_SET_ORIGIN(nullptr, &g92);
    EXPECT_EQ(s.AuxProgramPosition[0], 80);
    EXPECT_EQ(s.AuxOriginShift[0], 8.5);
    EXPECT_TRUE(ChannelHasAdditionalAxis(L'U'));
    EXPECT_FALSE(ChannelHasAdditionalAxis(L'V'));
    axes = NcMachineAxes{};
    r = NcChannelRecord{};
}

TEST_F(PickTest, BasePositionFromTheChannelOrTheBoundVariables) {
    CoordinateState& s = GetCoordinateState();
    SetProgramPosition(1, 2, 3);
    CurrentChannelState().toolLengthVector[2] = 100;
    double out[3];
    PickBasePosition(out, 1);
    ExpectWorkNear(out, {1, 2, 103});
    s.WorkOffset[0] = 10, s.OriginShift[1] = 20, s.LocalOffset[2] = 30;
    s.LookaheadPosition[0] = 7;
    PickBasePosition(out, 1);
    ExpectWorkNear(out, {11, 22, 133});
    RadiusCompMode() = 1421; // compensation: the look-ahead position is the base
    PickBasePosition(out, 1);
    ExpectWorkNear(out, {17, 20, 130});

    SetBoundPositionSource(nullptr);
    PickBasePosition(out, 0);
    ExpectWorkNear(out, {0, 0, 0});
    SetBoundPositionSource([](int axis, double* v) {
        *v = axis == 0 ? 5.0 : 1e-11;
        return axis != 2;
    });
    PickBasePosition(out, 0);
    ExpectWorkNear(out, {5, 0, 0}, 0);
    SetBoundPositionSource(nullptr);
}

} // namespace
