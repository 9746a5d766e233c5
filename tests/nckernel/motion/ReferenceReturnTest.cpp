// Reference-point and home-position returns over programs: the intermediate and target moves, the
// length offsets of the returning axes, the return from the reference point and the record flags.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/ReferenceReturn.h"

#include "MotionTestMachine.h"

using namespace motiontest;

namespace {

using Point = std::vector<double>;

class ReferenceReturnTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        Define(L"RETURN_TO_REFERNCE", L"G28");
        Define(L"RETURN_FROM_REFERNCE", L"G29");
        Define(L"RETURN_TO_REFERNCE2", L"G30");
        Define(L"RETURN_TO_HP", L"G27");
        GetNcMachineKeptSettings().referencePoint = {100.0, 200.0, 300.0};
        // G54: work offset (-200, -100, -300); H1 = 120.
        WorkCoordEntry& e = WorkCoordinateTable()[2];
        e.offset[0] = -200, e.offset[1] = -100, e.offset[2] = -300;
        SetLengthOffset(1, false, 120.0);
    }
    void TearDown() override {
        machineSwitches[kSwitchEvo] = 0;
        GetNcMachineSettings().toolEye = false;
        MotionProgramTest::TearDown();
    }
    static constexpr int kSwitchEvo = 9;

    // The rapid end points written after the set-up moves of the program's first two blocks.
    static std::vector<Point> ReturnMoves() {
        const auto all = Points(403, 5);
        return std::vector<Point>(all.begin() + std::min<size_t>(2, all.size()), all.end());
    }
};

constexpr const char* kSetUp = "G90 G54 G0 X10. Y20.\nG43 H1 Z50.\n";

TEST_F(ReferenceReturnTest, ReturnsThroughTheIntermediatePoint) {
    struct Case {
        const char* block;
        std::vector<Point> moves; // program coordinates under G54
        double lengthZ;           // length offset left on Z
    } cases[] = {
        // Z alone: X and Y stay; the target is the reference Z less the work offset.
        {"G91 G28 Z0", {{10, 20, 50}, {10, 20, 600}}, 0.0},
        {"G28 Z80.", {{10, 20, 80}, {10, 20, 600}}, 0.0},
        // X and Y return, Z keeps its position and its offset.
        {"G28 X30. Y40.", {{30, 40, 50}, {300, 300, 50}}, 120.0},
        {"G91 G28 X5. Y-5.", {{15, 15, 50}, {300, 300, 50}}, 120.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string(kSetUp) + c.block + "\nM30\n");
        EXPECT_EQ(ReturnMoves(), c.moves);
        EXPECT_EQ(GetToolOffsetState().ActiveLengthOffset[2], c.lengthZ);
        EXPECT_EQ(CurrentChannelState().toolLengthVector[2], c.lengthZ);
        EXPECT_EQ(GetCoordinateState().ReferenceIntermediatePoint[0], c.moves[0][0]);
        // The machine reaches the reference point on the returning axes.
        const double* machine = GetNcPositionState().machine;
        EXPECT_EQ(machine[c.lengthZ == 0.0 ? 2 : 0], c.lengthZ == 0.0 ? 300.0 : 100.0);
    }
}

TEST_F(ReferenceReturnTest, PositionRecordAfterCancellingTheReturningAxes) {
    Run(std::string(kSetUp) + "G28 Z80.\nM30\n");
    std::vector<Record> positions;
    for (const Record& r : Records())
        if (r.code == 4010) positions.push_back(r);
    ASSERT_EQ(positions.size(), 2u) << "G43's and the return's";
    EXPECT_EQ(positions[1].values[2], 80.0 - 300.0 + 120.0) << "written at the intermediate point";
    EXPECT_EQ(LengthCompMode(), 1510) << "the mode stays; only the offsets of the axes go";
}

TEST_F(ReferenceReturnTest, FullCancelAndKeptOffsets) {
    // With the tool-eye function the active offset stays unless the definition cancels fully.
    struct Case {
        const wchar_t* option;
        bool toolEye;
        bool evo;
        double active;
        double vector;
    } cases[] = {
        {nullptr, false, false, 0.0, 0.0},
        {nullptr, true, false, 120.0, 0.0},
        {L"lcomp", true, false, 0.0, 0.0},
        {nullptr, false, true, 120.0, 120.0}, // EVO puts the offsets back after the return
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.option ? "LCOMP " : "") << c.toolEye << c.evo);
        DeclareMachine();
        Define(L"RETURN_TO_REFERNCE", L"G28", c.option);
        GetNcMachineSettings().toolEye = c.toolEye;
        machineSwitches[kSwitchEvo] = c.evo ? 1 : 0;
        Run(std::string(kSetUp) + "G91 G28 Z0\nM30\n");
        EXPECT_EQ(GetToolOffsetState().ActiveLengthOffset[2], c.active);
        EXPECT_EQ(GetToolOffsetState().LengthOffsetVector[2], c.vector);
        EXPECT_EQ(ReturnMoves().back(), (Point{10, 20, 600}));
    }
}

TEST_F(ReferenceReturnTest, ReturnFromReferenceGoesBackThroughTheIntermediatePoint) {
    Run(std::string(kSetUp) + "G28 X30. Y40.\nG29 X5. Y6.\nM30\n");
    const auto moves = ReturnMoves();
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[2], (Point{30, 40, 50}));
    EXPECT_EQ(moves[3], (Point{5, 6, 50}));
    // Only the given axes go through the intermediate point.
    Run(std::string(kSetUp) + "G28 X30. Y40.\nG29 X5.\nM30\n");
    const auto partial = ReturnMoves();
    ASSERT_EQ(partial.size(), 4u);
    EXPECT_EQ(partial[2], (Point{30, 300, 50}));
    EXPECT_EQ(partial[3], (Point{5, 300, 50}));
}

// An origin setting after the return moves the program frame: the intermediate point keeps its
// place on the machine, whatever settings came before and whichever axes they named.
TEST_F(ReferenceReturnTest, OriginSettingKeepsTheIntermediatePointOnTheMachine) {
    Define(L"SET_ORIGIN", L"G92");
    struct Case {
        const char* settings;
        Point via; // program coordinates of the intermediate point after the settings
    } cases[] = {
        // At the reference point the program stands at (300, 300); the point was (30, 40).
        {"G92 X0\n", {-270, 40, 50}},
        {"G92 X0\nG92 X100.\n", {-170, 40, 50}},
        {"G92 Y0\nG92 X0\n", {-270, -260, 50}},
        {"G92 X-10. Y10.\nG92 Y-20.\n", {-280, -280, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        for (double& v : GetCoordinateState().OriginShift)
            v = 0.0; // each case starts without a shift
        Run(std::string(kSetUp) + "G28 X30. Y40.\n" + c.settings + "G29 X5. Y6.\nM30\n");
        const auto moves = ReturnMoves();
        ASSERT_EQ(moves.size(), 4u);
        EXPECT_EQ(moves[2], c.via);
        EXPECT_EQ(moves[3], (Point{5, 6, 50}));
    }
}

TEST_F(ReferenceReturnTest, SecondToFourthReferencePoints) {
    // Without the machine model the further points are the machine zero.
    Run(std::string(kSetUp) + "G30 Z60.\nM30\n");
    EXPECT_EQ(ReturnMoves(), (std::vector<Point>{{10, 20, 60}, {10, 20, 300}}));
    Run(std::string(kSetUp) + "G30 P3 X0\nM30\n");
    EXPECT_EQ(ReturnMoves(), (std::vector<Point>{{0, 20, 50}, {200, 20, 50}}));
    // A P outside 2 to 4 returns nowhere: the block's modal rapid moves.
    for (const char* block : {"G30 P5 Z60.", "G30 P1 Z60."}) {
        SCOPED_TRACE(block);
        Run(std::string(kSetUp) + block + "\nM30\n");
        EXPECT_EQ(ReturnMoves(), (std::vector<Point>{{10, 20, 60}}));
    }
}

double* ShiftedKinematics(double* result, int request, double* x, double* y, double* z, double*) {
    if (request != 40 || x == nullptr || y == nullptr || z == nullptr) return nullptr;
    result[0] = *x + 1.0, result[1] = *y, result[2] = *z;
    return result;
}

TEST_F(ReferenceReturnTest, FurtherReferencePointsFromTheReturnPoints) {
    // Channel 0 drives X, Y and Z; the Z axis sits 5 above its origin.
    NcMachineAxes& axes = GetNcMachineAxes();
    const wchar_t letters[3] = {L'X', L'Y', L'Z'};
    for (int i = 0; i < 3; ++i) {
        axes.axes[i].letter = letters[i];
        axes.axes[i].code = 110 + i;
    }
    axes.axes[2].origin = 5.0;
    for (int i = 0; i < 3; ++i)
        GetNcChannelTable().records[0].secondAxes[i] = i + 1;
    const double points[3][3] = {{210, 220, 230}, {310, 320, 330}, {410, 420, 430}};
    for (int n = 2; n <= 4; ++n)
        ASSERT_TRUE(SetReturnPoint(n, points[n - 2]));
    EXPECT_FALSE(SetReturnPoint(5, points[0]));
    struct Case {
        const char* block;
        std::vector<Point> moves; // program coordinates under G54 (-200, -100, -300)
    } cases[] = {
        {"G30 X0 Y0", {{0, 0, 50}, {410, 320, 50}}},
        {"G30 P3 Z70.", {{10, 20, 70}, {10, 20, 325 + 300}}},
        {"G30 P4 X1. Y2. Z3.", {{1, 2, 3}, {610, 520, 425 + 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string(kSetUp) + c.block + "\nM30\n");
        EXPECT_EQ(ReturnMoves(), c.moves);
    }
    // With a kinematic routine the further points are placed through it (here: shifted by 1 in X).
    SetKinematicRoutine(CurrentRoutineIndex(), ShiftedKinematics);
    Run(std::string(kSetUp) + "G30 P3 X0\nM30\n");
    SetKinematicRoutine(CurrentRoutineIndex(), nullptr);
    EXPECT_EQ(ReturnMoves(), (std::vector<Point>{{0, 20, 50}, {511, 20, 50}}));
    GetMachinePositionRecord() = MachinePositionRecord{};
    axes = NcMachineAxes{};
}

TEST_F(ReferenceReturnTest, HomePositions) {
    GetNcMachineSettings().homePositions[1] = {3, {-50.0, -60.0, -70.0}};
    Run(std::string(kSetUp) + "G27 P3\nM30\n");
    // Straight there from where the tool stands; every axis returns.
    EXPECT_EQ(ReturnMoves(), (std::vector<Point>{{10, 20, 50}, {150, 40, 230}}));
    EXPECT_EQ(GetCoordinateState().IncrementalMode, 0) << "absolute mode is put back";
    EXPECT_EQ(GetToolOffsetState().ActiveLengthOffset[2], 0.0);
    Run(std::string(kSetUp) + "G27 P4\nM30\n");
    EXPECT_TRUE(ReturnMoves().empty());
}

// On a lathe programmed in diameter the reference X (100) and the G54 X offset (-200) are both
// diameters: the machine returns to radius 50, which in G54 is the radius 50 + 100 (the diameter
// 100 + 200 a machinist reads at the reference point).
TEST_F(ReferenceReturnTest, LatheDiameterReferenceIsHalved) {
    GetNcMachineSettings().lathe = 1;
    GetCoordinateState().DiameterProgramming = 1;
    Run(std::string(kSetUp) + "G28 X0\nM30\n");
    GetCoordinateState().DiameterProgramming = 0;
    EXPECT_EQ(ReturnMoves().back()[0], 50.0 + 100.0);
    EXPECT_EQ(GetNcPositionState().machine[0], 50.0);
}

// Rotary words of a return: the intermediate move turns the axes to the words, the second move to
// their machine zero, whose program value is minus the rotary offsets; both moves are record 1621.
class RotaryReferenceReturnTest : public ReferenceReturnTest {
protected:
    void SetUp() override {
        ReferenceReturnTest::SetUp();
        DeclareRotaryMill();
        Define(L"RETURN_TO_REFERNCE", L"G28");
        Define(L"SET_ORIGIN", L"G92");
        Define(L"LENGTH_COMP2_ON", L"G44");
    }
    void TearDown() override {
        SetKinematicRoutine(0, nullptr);
        ReferenceReturnTest::TearDown();
    }
    static void ClearRotaryState() {
        CoordinateState& cs = GetCoordinateState();
        for (int i = 0; i < 3; ++i)
            cs.RotaryOriginShift[i] = cs.RotaryLocalOffset[i] = cs.RotaryWorkOffset[i] =
                cs.RotaryProgramPosition[i] = cs.RotaryMachinePosition[i] = 0.0;
    }
    // The 1621 records written by the return (after the set-up's own).
    static std::vector<Record> ReturnRotaryRecords(size_t setUpRecords) {
        std::vector<Record> out;
        for (const Record& r : Records())
            if (r.code == 1621) out.push_back(r);
        out.erase(out.begin(), out.begin() + std::min(setUpRecords, out.size()));
        return out;
    }
    // Rotary origin shift seen by the kinematics at each call with selector 30 during a return.
    static std::vector<double>& SeenShifts() {
        static std::vector<double> seen;
        return seen;
    }
    static double* ShiftWatcher(double* result, int request, double* a, double* b, double* c, double*) {
        if (request != 30) return nullptr;
        if (GetReferenceReturnState().ReferenceReturnActive) {
            SeenShifts().push_back(GetCoordinateState().RotaryOriginShift[0]);
            GetCoordinateState().RotaryOriginShift[0] = 999.0; // a routine that scribbles on them
        }
        result[0] = a ? *a + 1000.0 : 0.0;
        result[1] = b ? *b : 0.0;
        result[2] = c ? *c : 0.0;
        return result;
    }
};

// After the set-up A stands at 30 and G92 A10. leaves a rotary shift of 20.
constexpr const char* kRotarySetUp = "G90 G54 G0 X10. Y20.\nG43 H1 Z50.\nG0 A30.\nG92 A10.\n";

TEST_F(RotaryReferenceReturnTest, RotaryAxesReturnToTheirMachineZero) {
    struct Case {
        const char* block;
        double viaA;          // A travel of the intermediate move
        double refA;          // A travel of the move to machine zero
        Point viaEnd, refEnd; // program points of the two moves
        double lengthZ;       // length offset on Z in the second record
    } cases[] = {
        // A stands at program 10, machine 30: via 40 (machine 60), then machine zero.
        {"G28 A40.", 30, -60, {10, 20, 50}, {10, 20, 50}, 120},
        // Incremental: A from its program value 10; Z returns too and loses its offset.
        {"G91 G28 Z0 A5.", 5, -35, {10, 20, 50}, {10, 20, 600}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        ClearRotaryState();
        Run(std::string(kRotarySetUp) + c.block + "\nM30\n");
        const auto moves = ReturnRotaryRecords(1);
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_EQ(ReturnMoves(), std::vector<Point>{}) << "no straight record besides";
        const Record& via = moves[0];
        const Record& ref = moves[1];
        EXPECT_EQ(Point(via.values.begin(), via.values.begin() + 3), c.viaEnd);
        EXPECT_EQ(via.values[3], c.viaA);
        EXPECT_EQ(via.values[5], 0.0) << "C without a word stays";
        EXPECT_EQ(via.values[6], 12.0);
        EXPECT_EQ(via.kind, 5);
        EXPECT_EQ(Point(ref.values.begin(), ref.values.begin() + 3), c.refEnd);
        EXPECT_EQ(ref.values[3], c.refA);
        EXPECT_EQ(ref.values[13], c.lengthZ);
        const CoordinateState& cs = GetCoordinateState();
        EXPECT_EQ(cs.RotaryMachinePosition[0], 0.0);
        EXPECT_EQ(cs.RotaryProgramPosition[0], -20.0) << "machine zero less the rotary shift";
        EXPECT_EQ(cs.RotaryOriginShift[0], 20.0);
        EXPECT_EQ(cs.RotaryProgramPosition[2], 0.0);
    }
}

// The kinematics places the intermediate move with the offsets in force and the move to machine
// zero with them cleared; whatever it does to them, they are put back.
TEST_F(RotaryReferenceReturnTest, KinematicsSeesTheOffsetsOnlyForTheIntermediateMove) {
    ClearRotaryState();
    SetKinematicRoutine(0, ShiftWatcher);
    SeenShifts().clear();
    Run(std::string(kRotarySetUp) + "G28 A40.\nM30\n");
    // The intermediate move, then the move to machine zero (for each pass over the program).
    const std::vector<double>& seen = SeenShifts();
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen.size() % 2, 0u);
    for (size_t i = 0; i < seen.size(); i += 2) {
        EXPECT_EQ(seen[i], 20.0);
        EXPECT_EQ(seen[i + 1], 0.0);
    }
    const auto moves = ReturnRotaryRecords(1);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].values[3], 1040.0) << "the record holds the kinematics' answer";
    EXPECT_EQ(moves[1].values[3], 1000.0);
    EXPECT_EQ(GetCoordinateState().RotaryOriginShift[0], 20.0);
    EXPECT_EQ(GetCoordinateState().RotaryProgramPosition[0], -20.0);
}

// Every writer of the rotary record gives the axes' travel, so a reader that adds the records up
// follows the axis: a straight move, a repeated target, an arc turning A, a shift of the rotary
// origin and a return through an intermediate A to machine zero.
TEST_F(RotaryReferenceReturnTest, ReaderAddingTheRecordsFollowsTheAxis) {
    ClearRotaryState();
    Run("G90 G54 G0 X10. Y0 Z0\nG1 A30. F100\nG1 X10. A30.\nG2 X0 Y-10. I-10. A90.\nG92 A10.\nG28 A0\n"
        "M30\n");
    std::vector<Record> rotary;
    for (const Record& r : Records())
        if (r.code == 1621) rotary.push_back(r);
    // 2 straight moves, 89 whole degrees of the quarter arc and its end, the two return moves.
    ASSERT_EQ(rotary.size(), 94u);
    std::vector<double> machineA;
    double a = 0.0;
    for (const Record& r : rotary) {
        a += r.values[3];
        machineA.push_back(a);
        EXPECT_EQ(r.values[4], 0.0);
        EXPECT_EQ(r.values[5], 0.0);
    }
    EXPECT_DOUBLE_EQ(rotary[0].values[3], 30.0);
    EXPECT_EQ(rotary[1].values[3], 0.0) << "the same target again turns nothing";
    EXPECT_NEAR(machineA[1 + 45], 60.0, 1e-9) << "half way round the arc, half its 60 degrees";
    EXPECT_NEAR(machineA[91], 90.0, 1e-9) << "the arc's end";
    EXPECT_NEAR(machineA[92], 80.0, 1e-9) << "program A0 after G92 A10. at 90 is machine 80";
    EXPECT_NEAR(machineA[93], 0.0, 1e-9) << "machine zero";
    const CoordinateState& cs = GetCoordinateState();
    EXPECT_EQ(cs.RotaryProgramPosition[0], -80.0);
    EXPECT_EQ(cs.RotaryMachinePosition[0], 0.0);
}

// Rotary words in machine coordinates are the axes' machine values: after G92 A10. at A30 (a
// rotary shift of 20) the record carries the travel from machine 30, the program value is the
// machine value less the shift, and the shift stays.
TEST_F(RotaryReferenceReturnTest, MachineCoordinateRotaryWordsTurnToTheirMachineValue) {
    Define(L"SELECT_WORK53", L"G53");
    struct Case {
        const char* block;
        double travel, program, machine;
        Point end;
    } cases[] = {
        // The point stays where the tool is, in the work-offset-free form of a machine block.
        {"G53 G0 A0", -30, -20, 0, {-190, -100, -300}},
        {"G53 G0 A45.", 15, 25, 45, {-190, -100, -300}},
        {"G91 G53 G0 A45.", 15, 25, 45, {-190, -100, -300}}, // machine values are never increments
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        ClearRotaryState();
        Run(std::string("G90 G54 G0 X10. Y0 Z0\nG0 A30.\nG92 A10.\n") + c.block + "\nM30\n");
        const auto moves = ReturnRotaryRecords(1);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].values[3], c.travel);
        EXPECT_EQ(moves[0].values[5], 0.0);
        EXPECT_EQ(Point(moves[0].values.begin(), moves[0].values.begin() + 3), c.end);
        EXPECT_EQ(Points(403, 5).size(), 1u) << "no straight record for the machine block";
        const CoordinateState& cs = GetCoordinateState();
        EXPECT_EQ(cs.RotaryProgramPosition[0], c.program);
        EXPECT_EQ(cs.RotaryMachinePosition[0], c.machine);
        EXPECT_EQ(cs.RotaryOriginShift[0], 20.0);
    }
}

// In a tool-centre-point mode an incremental zero rotary word writes the return's records without
// the length mode; the mode itself stays.
TEST_F(RotaryReferenceReturnTest, IncrementalZeroRotaryWordDropsTheCentrePointMode) {
    struct Case {
        const char* block;
        double recordMode;
    } cases[] = {
        {"G91 G28 A0", 1520},
        {"G91 G28 A5.", 1511},
        {"G90 G28 A0", 1511},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        ClearRotaryState();
        Run(std::string("G90 G54 G0 X10. Y20.\nG44 H1 Z50.\nG0 A30.\n") + c.block + "\nM30\n");
        const auto moves = ReturnRotaryRecords(1);
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_EQ(moves[0].values[10], c.recordMode);
        EXPECT_EQ(moves[1].values[10], c.recordMode);
        EXPECT_EQ(LengthCompMode(), 1511);
    }
}

TEST_F(ReferenceReturnTest, ReturnInLookAheadOrInitialisationMovesNothing) {
    NcRunState& run = GetNcRunState();
    GetMoveState().CurrentMotionCode = 5011;
    for (int mode : {1203, 1204}) {
        run.RunMode = mode;
        Records().clear();
        OnCmd_RETURN_TO_REFERNCE(nullptr, nullptr);
        EXPECT_EQ(OnCmd_RETURN_FROM_REFERNCE(nullptr, nullptr), -1);
        EXPECT_TRUE(Records().empty());
    }
    EXPECT_EQ(GetMoveState().CurrentMotionCode, 5000) << "the initialisation pass keeps the modal code";
    run.RunMode = 0;
}

} // namespace
