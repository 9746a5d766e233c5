// Straight and circular moves through the block step: records, program positions, run totals and
// the faults of bad words and impossible radii.

#include "nckernel/GuiMachineModel.h"
#include "nckernel/cnc/CNC.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/motion/ArcBlock.h"
#include "nckernel/motion/CuttingChecks.h"
#include "nckernel/motion/MachineHandlers.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MoveHandlers.h"
#include "nckernel/motion/RadiusComp.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"

#include "MotionTestMachine.h"

#include <array>
#include <cwchar>
#include <limits>
#include <memory>

using namespace motiontest;

namespace {

class MoveHandlersTest : public MotionProgramTest {};

// The arc records of the run (move code ending in 12), in order.
std::vector<Record> ArcRecords() {
    std::vector<Record> arcs;
    for (const Record& r : Records())
        if (r.code % 100 == 12) arcs.push_back(r);
    return arcs;
}

TEST_F(MoveHandlersTest, StraightMovesLeaveRecordsPositionsAndTotals) {
    GetNcMachineSettings().rapidRate[0] = GetNcMachineSettings().rapidRate[1] = 10000.0;
    Run("G0 X10. Y5. Z2.\nG1 X20. F100\nG91 Y10.\nG90 Z-1.\nM30\n");
    const auto rapid = Points(403, 5);
    const auto cut = Points(403, 3);
    ASSERT_EQ(rapid.size(), 1u);
    EXPECT_EQ(rapid[0], (std::vector<double>{10, 5, 2}));
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[0], (std::vector<double>{20, 5, 2}));
    EXPECT_EQ(cut[1], (std::vector<double>{20, 15, 2}));
    EXPECT_EQ(cut[2], (std::vector<double>{20, 15, -1}));
    const MoveTotals& t = GetMoveTotals();
    EXPECT_NEAR(t.rapidLength, std::sqrt(100 + 25 + 4), 1e-9);
    EXPECT_NEAR(t.rapidTime, std::sqrt(129.0) / 10000.0, 1e-12);
    EXPECT_NEAR(t.cuttingLength, 10 + 10 + 3, 1e-9);
    EXPECT_NEAR(t.cuttingTime, 23.0 / 100.0, 1e-12);
    EXPECT_EQ(GetNcPositionState().program[2], -1.0);
}

struct RadiusCase {
    const char* block;
    double cx, cy;
};

TEST_F(MoveHandlersTest, RadiusArcsCentreOnTheirSide) {
    const RadiusCase cases[] = {
        {"G2 X10. Y0 R10.", 5.0, -8.660254},
        {"G2 X10. Y0 R-10.", 5.0, 8.660254},
        {"G3 X10. Y0 R10.", 5.0, 8.660254},
        {"G3 X10. Y0 R-10.", 5.0, -8.660254},
    };
    for (const RadiusCase& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("G0 X0 Y0 Z0\nG1 F100\n") + c.block + "\nM30\n");
        const std::vector<Record> arcs = ArcRecords();
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_NEAR(arcs[0].values[2], c.cx, 1e-6);
        EXPECT_NEAR(arcs[0].values[3], c.cy, 1e-6);
        EXPECT_EQ(arcs[0].kind, 3);
    }
}

// Each plane takes its own axes and centre words (ZX: Z first, X second, K and I; YZ: Y, Z, J and K)
// and turns as seen from its third axis; a radius of half the chord centres the arc on the chord's
// middle whatever its sign, and one short of it by less than the tolerance is taken without a
// message, its centre a radius from the start along the chord.
TEST_F(MoveHandlersTest, ArcsInEachPlaneAndHalfCircles) {
    Define(L"SELECT_XYPLANE", L"G17");
    Define(L"SELECT_ZXPLANE", L"G18");
    Define(L"SELECT_YZPLANE", L"G19");
    const double h = 8.660254037844386;
    const struct {
        const char* block;
        int code;
        double cu, cv;
    } cases[] = {
        {"G18 G2 Z10. X0 R10.", 612, 5, -h},   {"G18 G3 Z10. X0 R10.", 1012, 5, h},
        {"G18 G3 Z10. X0 R-10.", 1012, 5, -h}, {"G18 G2 Z10. X0 K5.", 612, 5, 0},
        {"G19 G2 Y10. Z0 R10.", 712, 5, -h},   {"G19 G3 Y10. Z0 R10.", 1112, 5, h},
        {"G19 G3 Y10. Z0 J5.", 1112, 5, 0},    {"G17 G2 X10. Y0 R5.", 512, 5, 0},
        {"G17 G3 X10. Y0 R-5.", 912, 5, 0},    {"G17 G2 X10. Y0 R4.95", 512, 4.95, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("G0 X0 Y0 Z0\nG1 F100\n") + c.block + "\nM30\n");
        const std::vector<Record> arcs = ArcRecords();
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0].code, c.code);
        EXPECT_NEAR(arcs[0].values[0], 10, 1e-9) << "the end on the plane's first axis";
        EXPECT_NEAR(arcs[0].values[1], 0, 1e-9);
        EXPECT_NEAR(arcs[0].values[2], c.cu, 1e-6);
        EXPECT_NEAR(arcs[0].values[3], c.cv, 1e-6);
        EXPECT_EQ(CountMessages(-2011), 0);
    }
}

TEST_F(MoveHandlersTest, RadiusShorterThanHalfTheChordStopsWithoutArc) {
    Run("G0 X0 Y0 Z0\nG2 X10. Y0 R4. F100\nG1 X50.\nM30\n");
    EXPECT_EQ(CountMessages(-2011), 1);
    for (const Record& r : Records())
        EXPECT_NE(r.code % 100, 12);
    EXPECT_TRUE(Points(403, 3).empty()) << "the run stops on the fault";
    EXPECT_EQ(GetNcPositionState().program[0], 0.0);
}

TEST_F(MoveHandlersTest, CentreWordsAndHelixTravel) {
    Run("G0 X10. Y0 Z0\nG3 X-10. Y0 Z-5. I-10. F100\nM30\n");
    std::vector<Record> arcs;
    for (const Record& r : Records())
        if (r.code == 912) arcs.push_back(r);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].values[2], 0.0);
    EXPECT_EQ(arcs[0].values[3], 0.0);
    EXPECT_EQ(arcs[0].values[4], -5.0);
    EXPECT_EQ(arcs[0].values[5], 1.0);
    EXPECT_EQ(arcs[0].values[11], -5.0);
    // Plane length only: half a circle of radius 10.
    EXPECT_NEAR(GetMoveTotals().cuttingLength, 10.0 * kPi, 1e-9);
    EXPECT_EQ(GetNcPositionState().program[2], -5.0);
}

TEST_F(MoveHandlersTest, TurnCountsStayBounded) {
    struct Case {
        double limit;
        double turns;
    } cases[] = {{0.0, 99.0}, {-1.0, 10000.0}, {5.0, 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        GetMoveState().ArcTurnLimit = c.limit;
        Run("G0 X10. Y0 Z0\nG3 X10. Y0 I-10. L1000000 F100\nM30\n");
        std::vector<Record> arcs;
        for (const Record& r : Records())
            if (r.code == 912) arcs.push_back(r);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0].values[5], c.turns);
        EXPECT_EQ(arcs[0].values[9], 1.0);
    }
}

TEST_F(MoveHandlersTest, ArcWithoutCentrePostsAndDoesNotMove) {
    Run("G0 X0 Y0 Z0\nG2 X10. F100\nM30\n");
    EXPECT_EQ(CountMessages(-2041), 1);
    EXPECT_EQ(GetNcPositionState().program[0], 0.0);
}

// Words that are not coordinates (a macro value that is not finite or absurdly large) never move.
TEST_F(MoveHandlersTest, UnusableTargetsPostAndDoNotMove) {
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), 1e300,
                          -std::numeric_limits<double>::infinity()};
    GetNcRunState().RunMode = 1202;
    for (double value : bad) {
        for (auto handler : {OnCmd_CUTTING_MOVE, OnCmd_RAPID_MOVE, OnCmd_CCW_MOVE}) {
            LayOutWordChains(GetNcWordTable());
            NcWordSlot& x = GetNcWordTable().slots[NcWordSlotIndex(L'X')];
            x.setMark = 1;
            x.value = value;
            NcWordSlot& i = GetNcWordTable().slots[NcWordSlotIndex(L'I')];
            i.setMark = 1;
            i.value = 1.0;
            Records().clear();
            // The position an earlier test left stands: the fixture does not clear it.
            const double before = GetNcPositionState().program[0];
            handler(nullptr, nullptr);
            EXPECT_TRUE(Records().empty());
            EXPECT_EQ(GetNcPositionState().program[0], before);
        }
    }
    EXPECT_EQ(CountMessages(-2015), 9);
    GetNcRunState().RunMode = 0;
}

// A controller that refuses an arc as the start of a compensated path, asked when ERRCHK_ARCMOT is 1.
struct RefusingCnc : CNC {
    RefusingCnc() { Valid = 1; }
    bool AllowsCompStart() override { return false; }
};

TEST_F(MoveHandlersTest, ArcRefusedByTheControllerDoesNotMove) {
    auto& selection = GetControllerSelection();
    const DialectEvaluator evaluator = selection.installedEvaluator;
    selection.installedEvaluator = nullptr;
    SetCncFactory([](int) -> CNC* { return new RefusingCnc; });
    int32_t cell = 0;
    CreateCnc(cell, 1, {});
    GetNcRunState().RunMode = 1202;
    for (const uint16_t sw : {1, 0}) {
        machineSwitches[52] = sw;
        LayOutWordChains(GetNcWordTable());
        for (wchar_t letter : {L'X', L'I'}) {
            NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
            w.setMark = 1;
            w.value = 10.0;
        }
        Records().clear();
        OnCmd_CCW_MOVE(nullptr, nullptr);
        EXPECT_EQ(Records().empty(), sw == 1) << "switch " << sw;
    }
    machineSwitches[52] = 0;
    GetNcRunState().RunMode = 0;
    DestroyActiveCnc();
    SetCncFactory(nullptr);
    selection.installedEvaluator = evaluator;
}

// A turning rapid with "oturn" finds its missing X or Z along the angle A from where the tool stands.
TEST_F(MoveHandlersTest, TurningRapidCompletedFromItsAngle) {
    GetNcMachineSettings().lathe = 2;
    GetNcRunState().RunMode = 1202;
    NcCommandDef def;
    std::wcscpy(def.options[0], L"OTURN");
    const auto word = [](wchar_t letter, double value) {
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        w.setMark = 1;
        w.value = value;
    };
    const auto clear = [] {
        for (wchar_t letter : {L'X', L'Z', L'A'})
            GetNcWordTable().slots[NcWordSlotIndex(letter)].setMark = 0;
    };
    struct Case {
        wchar_t given;
        double value, angle;
        double x, z; // the end reached
        int alarms;  // -2007 posted so far
    };
    const Case cases[] = {
        {L'Z', -10, 135, 10, -10, 0}, // X = tan(135) (Z - 0) + 0
        {L'X', 20, 45, 20, 0, 0},     // Z = (X - 10) / tan(45) + (-10)
        {L'Z', 5, 90, 20, 5, 1},      // parallel to X: refused, the move keeps its words
        {L'X', 0, 180, 0, 5, 2},
    };
    // From the origin.
    for (wchar_t letter : {L'X', L'Y', L'Z'})
        word(letter, 0);
    OnCmd_RAPID_MOVE(nullptr, nullptr);
    for (const Case& c : cases) {
        clear();
        word(c.given, c.value);
        word(L'A', c.angle);
        Records().clear();
        OnCmd_RAPID_MOVE(nullptr, &def);
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(GetNcWordTable().slots[NcWordSlotIndex(L'A')].setMark, 0) << "A is used up";
        const auto ends = Points(403, 5);
        ASSERT_FALSE(ends.empty());
        EXPECT_NEAR(ends.back()[0], c.x, 1e-9);
        EXPECT_NEAR(ends.back()[2], c.z, 1e-9);
        EXPECT_EQ(CountMessages(-2007), c.alarms);
    }
    clear();
    GetNcRunState().RunMode = 0;
}

// In incremental mode the given word is a distance: the completed one is the distance along the
// angle, not a point measured from the program position.
TEST_F(MoveHandlersTest, IncrementalTurningRapidCompletedFromItsAngle) {
    GetNcMachineSettings().lathe = 2;
    GetNcRunState().RunMode = 1202;
    NcCommandDef def;
    std::wcscpy(def.options[0], L"OTURN");
    struct Case {
        double fromX, fromZ;
        wchar_t given;
        double value, angle;
        double x, z; // the end reached
    };
    const Case cases[] = {
        {0, 5, L'Z', -10, 135, 10, -5},  // X moves by tan(135) x -10
        {10, -5, L'X', 20, 45, 30, 15},  // Z moves by 20 / tan(45)
        {-4, 2, L'X', -6, 135, -10, 8},  // Z moves by -6 / tan(135)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<char>(c.given) << c.value << " A" << c.angle);
        NcWordTable& table = GetNcWordTable();
        for (wchar_t letter : {L'X', L'Y', L'Z', L'A'})
            table.slots[NcWordSlotIndex(letter)].setMark = 0;
        GetCoordinateState().IncrementalMode = 0;
        SetProgramPosition(c.fromX, 0, c.fromZ);
        GetCoordinateState().IncrementalMode = 1;
        NcWordSlot& w = table.slots[NcWordSlotIndex(c.given)];
        w.setMark = 1, w.value = c.value;
        NcWordSlot& a = table.slots[NcWordSlotIndex(L'A')];
        a.setMark = 1, a.value = c.angle;
        Records().clear();
        OnCmd_RAPID_MOVE(nullptr, &def);
        const auto ends = Points(403, 5);
        ASSERT_FALSE(ends.empty());
        EXPECT_NEAR(ends.back()[0], c.x, 1e-9);
        EXPECT_NEAR(ends.back()[2], c.z, 1e-9);
    }
    for (wchar_t letter : {L'X', L'Z', L'A'})
        GetNcWordTable().slots[NcWordSlotIndex(letter)].setMark = 0;
    GetCoordinateState().IncrementalMode = 0;
    GetNcRunState().RunMode = 0;
    EXPECT_EQ(CountMessages(-2007), 0);
}

// "osp_arc" in the ZX plane: a counter-clockwise arc given only its X end finds its Z on the circle,
// on the quarter the arc may reach; a clockwise one keeps the end as programmed.
TEST_F(MoveHandlersTest, OspArcCompletesTheMissingEnd) {
    GetNcRunState().RunMode = 1202;
    const auto word = [](wchar_t letter, double value) {
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        w.setMark = 1;
        w.value = value;
    };
    const auto clear = [] {
        for (wchar_t letter : {L'X', L'Y', L'Z', L'I', L'J', L'K'})
            GetNcWordTable().slots[NcWordSlotIndex(letter)].setMark = 0;
    };
    NcCommandDef def;
    std::wcscpy(def.options[1], L"OSP_ARC");
    for (int ccw : {1, 0}) {
        clear();
        word(L'X', 10);
        word(L'Y', 0);
        word(L'Z', 0);
        ActivePlane() = 10;
        OnCmd_RAPID_MOVE(nullptr, nullptr);
        clear();
        ActivePlane() = 11;
        word(L'X', 0);
        word(L'I', -10);
        word(L'K', 0);
        if (ccw)
            OnCmd_CCW_MOVE(nullptr, &def);
        else
            OnCmd_CLW_MOVE(nullptr, &def);
        EXPECT_NEAR(ProgramPosition()[0], 0.0, 1e-12) << ccw;
        EXPECT_NEAR(ProgramPosition()[2], ccw ? -10.0 : 0.0, 1e-12) << ccw;
    }
    // The look-ahead of the compensation completes the end the same way.
    struct LookCase {
        int flag, code;
        double z;
    };
    for (const LookCase& c : {LookCase{1, 5021, -10.0}, LookCase{1, 5020, 0.0}, LookCase{0, 5021, 0.0}}) {
        GetMoveState().OspArcFlag = c.flag;
        OffsetVector start, end;
        const double from[3] = {10.0, 0.0, 0.0};
        BuildArcOffsetVectors(c.code, start, end, 1, from, from);
        EXPECT_NEAR(end.px, c.z, 1e-12) << c.flag << " " << c.code;
        EXPECT_NEAR(end.py, 0.0, 1e-12);
    }
    GetMoveState().OspArcFlag = 0;
    clear();
    ActivePlane() = 10;
    GetNcRunState().RunMode = 0;
    // The quarters about a point, and the quarters a counter-clockwise arc may end in.
    EXPECT_EQ(QuadrantOfPoint(-1, -1, 0, 0), 1);
    EXPECT_EQ(QuadrantOfPoint(1, -1, 0, 0), 2);
    EXPECT_EQ(QuadrantOfPoint(1, 1, 0, 0), 3);
    EXPECT_EQ(QuadrantOfPoint(-1, 1, 0, 0), 4);
    EXPECT_EQ(QuadrantOfPoint(-1, 0, 0, 0), 5);
    EXPECT_EQ(QuadrantOfPoint(0, -1, 0, 0), 6);
    EXPECT_EQ(QuadrantOfPoint(1, 0, 0, 0), 7);
    EXPECT_EQ(QuadrantOfPoint(0, 1, 0, 0), 8);
    EXPECT_EQ(QuadrantOfPoint(0, 0, 0, 0), -1);
    EXPECT_TRUE(IsOspArcCandidate(8, 5, 5021));
    EXPECT_FALSE(IsOspArcCandidate(8, 7, 5021));
    EXPECT_FALSE(IsOspArcCandidate(8, 5, 5020));
}

// A sequence number with a fraction shows in the seven-character field.
TEST_F(MoveHandlersTest, SequenceNumberWithAFraction) {
    GetNcRunState().RunMode = 1202;
    NcWordSlot& n = GetNcWordTable().slots[NcWordSlotIndex(L'N')];
    n.setMark = 1;
    n.value = 12.5;
    NcAddressGroup group;
    group.letter = L'N';
    OnCmd_SEQUENCE_NUMBER(&group, nullptr);
    EXPECT_STREQ(GetMotionStatusTexts().sequence, L"N12.5000");
    n.value = 40;
    OnCmd_SEQUENCE_NUMBER(&group, nullptr);
    EXPECT_STREQ(GetMotionStatusTexts().sequence, L"N40");
    n.setMark = 0;
    GetNcRunState().RunMode = 0;
}

TEST_F(MoveHandlersTest, DwellInRevolutionsWithoutSpeedUsesTheFallbackOnce) {
    GetNcRunState().RunMode = 1202;
    GetNcInterpreterState().feedPerRevolution = 1;
    GetMoveState().SpindleSpeed = 0.0;
    EXPECT_NEAR(DwellRevolutionsToSeconds(30.0), 30.0 * 60.0 / 3000.0, 1e-12);
    EXPECT_EQ(GetMoveState().SpindleSpeed, 0.0);
    EXPECT_EQ(CountMessages(-7003), 1);
    GetMoveState().SpindleSpeed = 600.0;
    EXPECT_NEAR(DwellRevolutionsToSeconds(30.0), 3.0, 1e-12);
    GetNcInterpreterState().feedPerRevolution = 0;
    EXPECT_EQ(DwellRevolutionsToSeconds(2.5), 2.5);
    GetNcRunState().RunMode = 0;
}

// The X word of a dwell is its time: the modal cutting move does not take it as a target.
TEST_F(MoveHandlersTest, DwellWordIsNoMove) {
    Run("G0 X0 Y0 Z0\nG1 X10. F100\nG4 X1.5\nY5.\nM30\n");
    EXPECT_EQ(Points(403, 3), (std::vector<std::vector<double>>{{10, 0, 0}, {10, 5, 0}}));
    EXPECT_NEAR(GetMoveTotals().dwellTime, 1.5 / 60.0, 1e-12);
    EXPECT_EQ(GetNcPositionState().program[0], 10.0);
}

TEST_F(MoveHandlersTest, DwellSpindleCoolantAndSequenceNumbers) {
    Run("N10 S1200 M03\nN20 M08\nN30 G04 X2.5\nN40 M09 M05\nM30\n");
    EXPECT_NEAR(GetMoveTotals().dwellTime, 2.5 / 60.0, 1e-12);
    EXPECT_EQ(GetMoveState().SpindleSpeed, 1200.0);
    EXPECT_EQ(GetMoveState().SpindleState, 0);
    EXPECT_EQ(GetMoveState().CoolantState, 0);
    EXPECT_EQ(GetNcInterpState().sequenceNumber, 40.0);
    EXPECT_EQ(GetMotionReplayState().spindleSpeed, 1200.0);
}

// The cut takes each position record's whole offset sum, less the machine origin shift the stock
// points carry already; a work selection before the record changes nothing more. A scan of the motion
// file starts again from the run's start values.
TEST_F(MoveHandlersTest, PositionRecordsCarryTheWholeOffsetSumIntoTheCut) {
    CoordinateState& cs = GetCoordinateState();
    cs.MachineOriginShift[0] = 7;
    cs.MachineOriginShift[2] = -3;
    cs.WorkOffset[0] = 107;
    cs.LocalOffset[1] = 5;
    cs.OriginShift[2] = 2;
    StartReplayShifts();
    MotionReplayState& r = GetMotionReplayState();
    const std::array<double, 3> start = {100, 5, 5};
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(r.stockShift[i], start[static_cast<size_t>(i)]) << "run start, axis " << i;
    auto position = [](double x, double y, double z) {
        const double v[10] = {0, 0, 0, 0, 0, 1, x, y, z, 1520};
        ApplyMotionRecordValues(40, v, 10, 0, 0);
    };
    auto select = [](double index) { ApplyMotionRecordValues(46, &index, 1, 0, 0); };
    const struct {
        const char* what;
        bool selection;
        std::array<double, 3> sum, shift;
    } steps[] = {
        {"shift taken", false, {137, 25, 0}, {130, 25, 3}},
        {"work selected", true, {237, 25, -7}, {230, 25, -4}},
        {"shift dropped", false, {207, 0, -7}, {200, 0, -4}},
    };
    for (const auto& s : steps) {
        if (s.selection) select(3);
        position(s.sum[0], s.sum[1], s.sum[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(r.stockShift[i], s.shift[static_cast<size_t>(i)]) << s.what << " axis " << i;
    }
    RestartReplayShifts();
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(r.stockShift[i], start[static_cast<size_t>(i)]) << "scan start, axis " << i;
    EXPECT_EQ(r.workSelected, 0);
    GetCoordinateState() = CoordinateState{};
    StartReplayShifts();
}

TEST_F(MoveHandlersTest, ReplayedArcOfNoRadiusIsALine) {
    GetMotionReplayState() = MotionReplayState{};
    GetMotionReplayState().feed = 100.0;
    const double arc[12] = {3, 4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    ApplyMotionRecordValues(9, arc, 12, 3, GetPathClassSettings().feed);
    EXPECT_EQ(GetMotionReplayState().current[0], 3.0);
    EXPECT_EQ(GetMotionReplayState().current[1], 4.0);
    EXPECT_NEAR(GetMoveTotals().cuttingLength, 5.0, 1e-12);
}

// A rotary, index-head or index-table record leaves the replay at its X, Y, Z: the next straight
// move runs from there (10 long, not from the origin).
TEST_F(MoveHandlersTest, ReplayContinuesFromTheEndOfRotaryAndHeadRecords) {
    for (const int kind : {14, 15, 16}) {
        GetMotionReplayState() = MotionReplayState{};
        GetMoveTotals() = MoveTotals{};
        double record[21] = {10, 0, 0, 0, 0, 45};
        ApplyMotionRecordValues(kind, record, kind == 16 ? 21 : kind == 15 ? 14 : 16, 3,
                                GetPathClassSettings().feed);
        EXPECT_EQ(GetMotionReplayState().current[0], 10.0) << kind;
        // A rotary move counts its straight and its rotary travel together; index moves count
        // neither.
        const double own = kind == 16 ? std::hypot(10.0, 45.0) : 0.0;
        EXPECT_NEAR(GetMoveTotals().cuttingLength, own, 1e-12) << kind;
        const double line[3] = {10, 10, 0};
        ApplyMotionRecordValues(4, line, 3, 3, GetPathClassSettings().feed);
        EXPECT_NEAR(GetMoveTotals().cuttingLength, own + 10.0, 1e-12) << kind;
    }
}

TEST_F(MoveHandlersTest, RecordShorterThanItsKindIsSkipped) {
    GetMotionReplayState() = MotionReplayState{};
    // Exactly three values on the heap: reading an arc's twelve would overrun them.
    auto values = std::make_unique<double[]>(3);
    values[0] = 5, values[1] = 5, values[2] = 0;
    ApplyMotionRecordValues(5, values.get(), 3, 3, GetPathClassSettings().feed);
    EXPECT_EQ(CountMessages(-9004), 1);
    EXPECT_EQ(GetMotionReplayState().current[0], 0.0);
    // Through the record stream as well.
    GetNcRunState().RunMode = 1202;
    PutMotionRecord(503, values.get(), 3, GetPathClassSettings().feed);
    EXPECT_EQ(CountMessages(-9004), 2);
    GetNcRunState().RunMode = 0;
}

std::vector<std::vector<double>> g_points;
void CollectPoint(const double p[3], int, int, int) {
    g_points.push_back({p[0], p[1], p[2]});
}

TEST_F(MoveHandlersTest, ArcInterpolationStaysOnTheCircle) {
    GetMotionReplayState() = MotionReplayState{};
    GetMotionReplayState().current[0] = 10.0;
    g_points.clear();
    SetCuttingDispatch(CollectPoint);
    // Clockwise quarter from (10,0) to (0,-10), helix to Z -2.
    InterpolateArcClwXY(0.0, -10.0, 0.0, 0.0, -2.0, 1.0, 0, 0.0, 0.0, 3, 0);
    ASSERT_EQ(g_points.size(), 90u);
    for (size_t k = 0; k < g_points.size(); ++k) {
        EXPECT_NEAR(std::hypot(g_points[k][0], g_points[k][1]), 10.0, 1e-9);
        EXPECT_LE(g_points[k][1], 1e-12);
    }
    EXPECT_NEAR(g_points[44][2], -1.0, 1e-9);
    EXPECT_EQ(g_points.back(), (std::vector<double>{0.0, -10.0, -2.0}));
}

// An arc that ends where it starts is a whole turn per turn count, on a small circle and on a large
// one whose radius is no round number (the product of its radii rounds away from the dot product).
TEST_F(MoveHandlersTest, FullCircleRunsOnceRound) {
    struct Case {
        bool clockwise;
        double start[2], centre[2], turns;
    };
    const Case cases[] = {
        {false, {5.0, 0.0}, {0.0, 0.0}, 2.0},
        {true, {0.0, 0.0}, {-700.0, -700.0}, 1.0},
        {false, {0.0, 0.0}, {-700.0, -700.0}, 1.0},
        {true, {12.345, 6.789}, {-1987.6, 1234.5}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre[0] << " " << c.centre[1] << " cw " << c.clockwise);
        GetMoveTotals() = MoveTotals{};
        GetMotionReplayState() = MotionReplayState{};
        GetMotionReplayState().current[0] = c.start[0];
        GetMotionReplayState().current[1] = c.start[1];
        GetMotionReplayState().feed = 100.0;
        const auto arc = c.clockwise ? InterpolateArcClwXY : InterpolateArcCcwXY;
        arc(c.start[0], c.start[1], c.centre[0], c.centre[1], 0.0, c.turns, 0, 0.0, 0.0, 3, 0);
        const double radius = std::hypot(c.start[0] - c.centre[0], c.start[1] - c.centre[1]);
        EXPECT_NEAR(GetMoveTotals().cuttingLength, c.turns * 2 * kPi * radius, 1e-6);
    }
    // An arc of one increment (0.001) on a circle of radius 1000 stays that short.
    GetMoveTotals() = MoveTotals{};
    GetMotionReplayState() = MotionReplayState{};
    GetMotionReplayState().feed = 100.0;
    const double a = kPi + 1e-6;
    InterpolateArcCcwXY(1000.0 + 1000.0 * std::cos(a), 1000.0 * std::sin(a), 1000.0, 0.0, 0.0, 1.0, 0, 0.0, 0.0, 3, 0);
    EXPECT_NEAR(GetMoveTotals().cuttingLength, 0.001, 1e-6);
}

} // namespace

namespace {

// Cutting without coolant, spindle or feed: each alarm once, again after the state that clears it.
// The 45-degree rapid in machine coordinates measures its distances from the machine position
// (the words are machine positions), so its pieces end where the words say.
TEST_F(MotionProgramTest, Rapid45InMachineCoordinatesReachesTheWords) {
    Define(L"RAPID_MOVE45", L"G05");
    Define(L"SELECT_WORK53", L"G53");
    // G54: work offset (-200, -100, -300).
    WorkCoordEntry& e = WorkCoordinateTable()[2];
    e.offset[0] = -200, e.offset[1] = -100, e.offset[2] = -300;
    // From machine (-190, -80, -250); the pieces as the records give them (machine points under G53).
    struct Case {
        const char* block;
        std::vector<std::vector<double>> pieces;
        double x, y, z; // machine position reached
    } cases[] = {
        {"G53 G05 X0 Z0", {{0, -80, -60}, {0, -80, 0}}, 0, -80, 0},
        {"G53 G05 X-150. Y-50. Z-240.", {{-180, -70, -240}, {-160, -50, -240}, {-150, -50, -240}}, -150, -50,
         -240},
        {"G05 X0 Z0", {{0, 20, 40}, {0, 20, 0}}, -200, -80, -300}, // program coordinates as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("G90 G54 G0 X10. Y20. Z50.\n") + c.block + "\nM30\n");
        const auto all = Points(403, 5);
        ASSERT_GE(all.size(), 1u);
        const std::vector<std::vector<double>> pieces(all.begin() + 1, all.end());
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(pieces[i][k], c.pieces[i][k], 1e-9) << i << " " << k;
        const double* machine = GetNcPositionState().machine;
        EXPECT_NEAR(machine[0], c.x, 1e-9);
        EXPECT_NEAR(machine[1], c.y, 1e-9);
        EXPECT_NEAR(machine[2], c.z, 1e-9);
    }
}

// A move in machine coordinates sets the machine position of its given axes only: the others stay
// where they are, whatever length offset is in force.
TEST_F(MotionProgramTest, MachineCoordinateMoveKeepsTheAxesItDoesNotName) {
    Define(L"SELECT_WORK53", L"G53");
    // G54: work offset (-200, -100, -300); H1 = 120.
    WorkCoordEntry& e = WorkCoordinateTable()[2];
    e.offset[0] = -200, e.offset[1] = -100, e.offset[2] = -300;
    SetLengthOffset(1, false, 120.0);
    struct Case {
        const char* blocks;
        double x, y, z; // machine position reached
    } cases[] = {
        {"G53 G0 X0", 0, -80, -250},
        {"G43 H1 Z50.\nG53 G0 X0", 0, -80, -130},
        {"G43 H1 Z50.\nG53 G0 X0\nG53 G0 X-20.", -20, -80, -130},
        {"G43 H1 Z50.\nG53 G0 Z0", -190, -80, 0},
        {"G43 H1 Z50.\nG53 G0 Z0\nG0 X30.", -170, -80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks);
        Run(std::string("G90 G54 G0 X10. Y20. Z50.\n") + c.blocks + "\nM30\n");
        const double* machine = GetNcPositionState().machine;
        EXPECT_NEAR(machine[0], c.x, 1e-9);
        EXPECT_NEAR(machine[1], c.y, 1e-9);
        EXPECT_NEAR(machine[2], c.z, 1e-9);
    }
}

// A block that selects machine coordinates for itself and names no motion code moves at rapid to
// the machine point, whatever motion code is in force. After a straight feed move or an arc, the
// block ran the motion code in force: after the arc it was refused as an arc without a centre
// (-2041) and the tool stayed.
TEST_F(MotionProgramTest, MachineCoordinateBlockWithoutAMotionCodeMovesAtRapid) {
    Define(L"SELECT_WORK53", L"G53");
    WorkCoordEntry& e = WorkCoordinateTable()[2];
    e.offset[0] = -200, e.offset[1] = -100, e.offset[2] = -300;
    for (const char* move : {"G1 X20. F100", "G2 X20. Y20. I5. F100"}) {
        SCOPED_TRACE(move);
        Run(std::string("G90 G54 G0 X10. Y20. Z50.\n") + move + "\nG53 Z0\nM30\n");
        EXPECT_EQ(CountMessages(-2041), 0);
        ASSERT_FALSE(ToolPath().empty());
        EXPECT_EQ(ToolPath().back().code, 403);
        EXPECT_EQ(ToolPath().back().kind, 5);
        const double* machine = GetNcPositionState().machine;
        EXPECT_NEAR(machine[0], -180, 1e-9);
        EXPECT_NEAR(machine[2], 0, 1e-9);
    }
    // The motion code in force stays: the next block with axis words only cuts again.
    Run("G90 G54 G0 X10. Y20. Z50.\nG1 X20. F100\nG53 Z0\nX30.\nM30\n");
    std::vector<int> kinds;
    for (const Record& r : ToolPath())
        kinds.push_back(r.kind);
    EXPECT_EQ(kinds, (std::vector<int>{5, 3, 5, 3}));
}

// Under a coordinate transform a move in machine coordinates ends at the machine point carried
// back through the channel's matrix, and the next program move starts from there.
TEST_F(MotionProgramTest, MachineCoordinateMoveUnderATransformEndsAtTheMachinePoint) {
    Define(L"SELECT_WORK53", L"G53");
    WorkCoordEntry& e = WorkCoordinateTable()[2];
    e.offset[0] = -200, e.offset[1] = -100, e.offset[2] = -300;
    SetLengthOffset(1, false, 120.0);
    // Plane rotation: (x, y, z) -> (-y, x, z). Spatial tilt: (x, y, z) -> (x, -z, y).
    const double plane[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double planeInverse[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double tilt[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    const double tiltInverse[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    struct Case {
        const char* name;
        bool spatial;
        const char* lengthBlock;
        double g53End[3];   // record point of the machine-coordinate move
        double machine[3];  // machine position after the following G0 X0
    } cases[] = {
        // The block runs in the machine frame (no work offset): T^-1 (-150, -120, -250) =
        // (-120, 150, -250). Back in G54 the program point is T^-1 (m - V) = (-20, -50, 50), so X0
        // sits at V + T(0, -50, 50).
        {"plane", false, "", {-120, 150, -250}, {-150, -100, -250}},
        // tilt^-1 (-150, -120, -280) = (-150, -280, 120); back in G54 tilt^-1 (50, -20, 20) =
        // (50, 20, 20), so X0 sits at V + tilt(0, 20, 20).
        {"spatial", true, "", {-150, -280, 120}, {-200, -120, -280}},
        // The length offset stays in machine Z: the tool point leaves it out, the machine keeps it.
        {"plane with length", false, "G43 H1 Z50.\n", {-120, 150, -250}, {-150, -100, -130}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = std::string("G90 G54 G0 X10. Y20. Z50.\n") + c.lengthBlock +
                                    "G53 G0 X-150. Y-120.\nG0 X0\nM30\n";
        ASSERT_EQ(LoadNcProgram(WriteFile("prog.nc", program)), 0);
        SetSampleKernelPaths();
        treset_sw(0);
        ResetTextCursor();
        ChannelState& k = CurrentChannelState();
        k.rotationActive = 1;
        k.rotationSpatial = c.spatial ? 1 : 0;
        CopyMatrix4(k.programTransform, plane);
        CopyMatrix4(k.programTransformInverse, planeInverse);
        if (c.spatial) {
            IdentityMatrix4(k.programTransform);
            IdentityMatrix4(k.programTransformInverse);
            CopyMatrix4(k.tiltMatrix, tilt);
            CopyMatrix4(k.tiltInverse, tiltInverse);
        }
        Records().clear();
        contexec();
        const std::vector<Record> path = ToolPath();
        ASSERT_GE(path.size(), 2u);
        const Record& g53 = path[path.size() - 2];
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(g53.values[i], c.g53End[i], 1e-9) << "axis " << i;
        const double* machine = GetNcPositionState().machine;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(machine[i], c.machine[i], 1e-9) << "axis " << i;
    }
}

TEST_F(MotionProgramTest, CuttingConditionAlarmsOncePerCondition) {
    struct Case {
        const char* name;
        const char* setUp;
        int coolant, spindle, zeroFeed;
    } cases[] = {
        {"nothing on", "M05 M09 F0\n", 1, 1, 1},
        {"spindle and coolant on", "M03 M08 F0\n", 0, 0, 1},
        {"fed", "M05 M09 F100\n", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(std::string(c.setUp) + "M30\n");
        const long before[3] = {CountMessages(-6000), CountMessages(-6001), CountMessages(-6002)};
        CheckCuttingConditions(3, -1);
        CheckCuttingConditions(3, -1);
        EXPECT_EQ(CountMessages(-6000) - before[0], c.coolant);
        EXPECT_EQ(CountMessages(-6001) - before[1], c.spindle);
        EXPECT_EQ(CountMessages(-6002) - before[2], c.zeroFeed);
    }
    // Coolant on and off again: the next cut reports it once more. A rapid is no zero-feed cut.
    Run("M30\n");
    CheckCuttingConditions(5, -1);
    const long before = CountMessages(-6000);
    CheckCuttingConditions(5, -1);
    EXPECT_EQ(CountMessages(-6000), before);
    OnCmd_COOLANT_ON(nullptr, nullptr);
    OnCmd_COOLANT_OFF(nullptr, nullptr);
    CheckCuttingConditions(5, -1);
    EXPECT_EQ(CountMessages(-6000) - before, 1);
    EXPECT_EQ(GetCuttingCheckState().ZeroFeedAlarmShown, 0);
}

// Unloading the tool re-arms the spindle and zero-feed alarms for the next tool; the coolant alarm
// waits for the coolant commands.
TEST_F(MotionProgramTest, ToolUnloadRearmsTheToolAlarms) {
    Run("M05 M09 F0\nM30\n");
    CheckCuttingConditions(3, -1);
    const long before[3] = {CountMessages(-6000), CountMessages(-6001), CountMessages(-6002)};
    CheckCuttingConditions(3, -1);
    EXPECT_EQ(CountMessages(-6001), before[1]);
    UnloadCurrentTool();
    CheckCuttingConditions(3, -1);
    CheckCuttingConditions(3, -1);
    EXPECT_EQ(CountMessages(-6000), before[0]);
    EXPECT_EQ(CountMessages(-6001) - before[1], 1);
    EXPECT_EQ(CountMessages(-6002) - before[2], 1);
}

} // namespace

namespace {

// The status texts the handlers leave: the modal code of each group, the spindle speed, the
// sequence number and the offset words with their values.
TEST_F(MotionProgramTest, StatusTextsOfTheModalCommands) {
    ASSERT_TRUE(SetDiameterOffset(1, false, 5.0));
    ASSERT_TRUE(SetLengthOffset(2, false, 120.0));
    const MotionStatusTexts& t = GetMotionStatusTexts();
    using T = MotionStatusTexts;
    struct Row {
        const char* program;
        std::wstring (*get)(const T&);
        const wchar_t* text;
        int item;
    } rows[] = {
        {"G0 X1.\n", [](const T& s) { return std::wstring(s.motion); }, L"G0", kStatusMoveMode},
        {"G1 X1. F100\n", [](const T& s) { return std::wstring(s.motion); }, L"G1", kStatusMoveMode},
        {"G3 X1. Y1. R1.\n", [](const T& s) { return std::wstring(s.motion); }, L"G3", kStatusMoveMode},
        // A block that moves nothing leaves the motion text.
        {"G1 X1. F100\nG0\n", [](const T& s) { return std::wstring(s.motion); }, L"G1", kStatusMoveMode},
        {"M03\n", [](const T& s) { return std::wstring(s.spindle); }, L"M3", kStatusSpindle},
        {"S1200\n", [](const T& s) { return std::wstring(s.spindleSpeed); }, L"S1200.0", kStatusSpindle},
        {"S1200 M03\nM05\n", [](const T& s) { return std::wstring(s.spindle) + L"|" + s.spindleSpeed; },
         L"M5|", kStatusSpindle},
        {"M08\n", [](const T& s) { return std::wstring(s.coolant); }, L"M8", kStatusCoolant},
        {"M08\nM09\n", [](const T& s) { return std::wstring(s.coolant); }, L"M9", kStatusCoolant},
        {"N25 G0 X1.\n", [](const T& s) { return std::wstring(s.sequence); }, L"N25", kStatusSequence},
        {"G1 G41 D1 X1. F100\n",
         [](const T& s) { return std::wstring(s.radiusComp) + L"|" + s.cutterOffset; }, L"G41|D1/5.0000",
         kStatusRadiusComp},
        {"G1 G41 D1 X1. F100\nG40 X2.\n",
         [](const T& s) { return std::wstring(s.radiusComp) + L"|" + s.cutterOffset; }, L"G40|",
         kStatusRadiusComp},
        {"D1\n", [](const T& s) { return std::wstring(s.cutterOffsetWord); }, L"D1", kStatusRadiusComp},
        {"G43 H2 Z10.\n",
         [](const T& s) {
             return std::wstring(s.lengthComp) + L"|" + s.lengthOffsetWord + L"|" + s.lengthOffset;
         },
         L"G43|H2|H2/120.0000", kStatusLengthComp},
        {"G43 H2 Z10.\nG49 Z20.\n",
         [](const T& s) { return std::wstring(s.lengthComp) + L"|" + s.lengthOffset; }, L"G49|",
         kStatusLengthComp},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.program);
        ClearMotionStatusTexts();
        GetCoordinateState().changedStatusItems = 0;
        Run(std::string(r.program) + "M30\n");
        EXPECT_EQ(r.get(t), r.text);
        EXPECT_NE(GetCoordinateState().changedStatusItems & (1u << r.item), 0u);
    }
}

} // namespace

namespace {

// Constant surface speed: the speed at 70 % of the way from the smaller to the larger turning
// radius, within the clamp or the range's maximum and above the range's minimum.
TEST_F(MotionProgramTest, ConstantSurfaceSpeed) {
    struct Case {
        double clamp, rangeMin, rangeMax;
        double a, b;
        double rpm;
        long message;
    } cases[] = {
        {0, 0, 0, 20, 30, 150000.0 / (2 * kPi * 27), 0},
        {0, 0, 0, 30, 20, 150000.0 / (2 * kPi * 27), 0},
        {800, 0, 0, 20, 30, 800, 9056},
        {0, 0, 700, 20, 30, 700, 9056},
        {0, 2000, 0, 20, 30, 2000, 9057},
        {0, 0, 0, -20, -20, 150000.0 / (2 * kPi * 20), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clamp << " " << c.rangeMin << " " << c.rangeMax << " " << c.a);
        MoveState& m = GetMoveState();
        m.SurfaceSpeed = 150;
        m.SpindleSpeedClamp = c.clamp;
        m.RangeMinSpeed = c.rangeMin;
        m.RangeMaxSpeed = c.rangeMax;
        const int before9056 = CountMessages(9056), before9057 = CountMessages(9057);
        EXPECT_NEAR(ConstantSurfaceSpeedRpm(c.a, c.b, true), c.rpm, 1e-9);
        EXPECT_EQ(CountMessages(9056) - before9056, c.message == 9056 ? 1 : 0);
        EXPECT_EQ(CountMessages(9057) - before9057, c.message == 9057 ? 1 : 0);
        EXPECT_NEAR(ConstantSurfaceSpeedRpm(c.a, c.b, false), c.rpm, 1e-9);
        EXPECT_EQ(CountMessages(9056) - before9056, c.message == 9056 ? 1 : 0) << "no report, no message";
    }
}

TEST_F(MotionProgramTest, ConstantSurfaceSpeedCommandsAndMoves) {
    Define(L"SPSPEEDCTL_ON", L"G96");
    Define(L"SPSPEEDCTL_OFF", L"G97");
    Define(L"SPSPEEDCTL_CLAMP", L"G50");
    Run("G0 X20. Y0 Z0\nG96 S150\nG1 X30. F100\nM30\n");
    const MoveState& m = GetMoveState();
    EXPECT_EQ(m.ConstantSurfaceSpeedMode, 1);
    EXPECT_EQ(m.SurfaceSpeed, 150.0);
    EXPECT_NEAR(m.SpindleSpeed, 150000.0 / (2 * kPi * 27), 1e-9) << "the cut from X20 to X30";
    EXPECT_EQ(std::wstring(GetMotionStatusTexts().surfaceSpeed), L"G96");

    Run("G50 S800\nG0 X20. Y0 Z0\nG96 S150\nG1 X30. F100\nG97 S500\nM30\n");
    EXPECT_EQ(m.SpindleSpeedClamp, 800.0);
    EXPECT_EQ(m.ConstantSurfaceSpeedMode, 0);
    EXPECT_EQ(m.SpindleSpeed, 500.0);
    EXPECT_EQ(std::wstring(GetMotionStatusTexts().surfaceSpeed), L"G97");
}

} // namespace

namespace {

// Turns of an arc from P: the Meldas spiral commands make a spiral of P turns; a definition with
// "mazatrol" counts P turns of a plain arc; an ordinary arc ignores P.
TEST_F(MotionProgramTest, ArcTurnsFromP) {
    Define(L"CLW_SPIRAL_MOVE_MELDAS", L"G12");
    Define(L"CCW_SPIRAL_MOVE_MELDAS", L"G13");
    struct Case {
        const char* block;
        const wchar_t* option; // of the G03 definition
        double turns, multi;
    } cases[] = {
        {"G13 X-20. Y0 I-10. P3", L"", 3, 1},
        {"G12 X-20. Y0 I-10. P2", L"", 2, 1},
        {"G12 X-20. Y0 I-10.", L"", 1, 0},
        {"G3 X-20. Y0 I-10. P3", L"", 1, 0},
        {"G3 X10. Y0 I-10. P2", L"mazatrol", 2, 0},
        {"G3 X-10. Y0 R10. P2", L"mazatrol", 2, 0},
        {"G3 X10. Y0 I-10. P0", L"mazatrol", 1, 0},
        {"G3 X10. Y0 I-10. P150", L"mazatrol", 99, 0}, // ARCROTMAX 0 limits to 99
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        for (NcCommandDef* d = FindAddressGroup(L'G')->definitions; d != nullptr; d = d->next)
            if (d->value == 3.0) std::wcscpy(d->options[0], c.option);
        Run(std::string("G0 X10. Y0 Z0\nG1 F100\n") + c.block + "\nM30\n");
        std::vector<Record> arcs;
        for (const Record& r : Records())
            if (r.code % 100 == 12 && r.kind == 3) arcs.push_back(r);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0].values[5], c.turns);
        EXPECT_EQ(arcs[0].values[9], c.multi);
    }
    // ARCROTMAX: a positive limit, none when negative.
    for (const auto& [limit, turns] : {std::pair{20.0, 20.0}, std::pair{-1.0, 150.0}}) {
        GetMoveState().ArcTurnLimit = limit;
        Run("G0 X10. Y0 Z0\nG1 F100\nG3 X10. Y0 I-10. P150\nM30\n");
        std::vector<double> got;
        for (const Record& r : Records())
            if (r.code % 100 == 12 && r.kind == 3) got.push_back(r.values[5]);
        EXPECT_EQ(got, std::vector<double>{turns}) << limit;
    }
}

class ArcSettingsTest : public MotionProgramTest {
public:
    void RunWith(const std::string& program, int radiusFlip, int turnGiven, double turnCount) {
        ASSERT_EQ(LoadNcProgram(WriteFile("prog.nc", program)), 0);
        SetSampleKernelPaths();
        treset_sw(0);
        ResetTextCursor();
        MoveState& m = GetMoveState();
        m.RadiusSignFlip = radiusFlip;
        m.SiemensTurnGiven = turnGiven;
        m.SiemensTurnCount = turnCount;
        Records().clear();
        contexec();
    }
    static std::vector<Record> CutArcs() {
        std::vector<Record> arcs;
        for (const Record& r : Records())
            if (r.code % 100 == 12 && r.kind == 3) arcs.push_back(r);
        return arcs;
    }
    static void SetG3Option(const wchar_t* option) {
        for (NcCommandDef* d = FindAddressGroup(L'G')->definitions; d != nullptr; d = d->next)
            if (d->value == 3.0 || d->value == 2.0) std::wcscpy(d->options[0], option);
    }
};

// "tosnuc": the normal centre word is the lead per turn and L the turns; the third axis travels the
// lead of the swept part and of the further turns on top of the programmed travel.
TEST_F(ArcSettingsTest, TosnucHelixLeadAndTurns) {
    struct Case {
        const char* block;
        const wchar_t* option;
        double endZ, turns, multi, lead;
    } cases[] = {
        // Half circle, lead 2, 3 turns: 0.5 * 2 + 2 * 2.
        {"G3 X-10. Y0 I-10. K2. L3", L"tosnuc", 5, 3, 0, 5},
        // A closed arc is a full turn: one lead.
        {"G2 X10. Y0 I-10. K2.", L"tosnuc", 2, 1, 0, 2},
        // Quarter circle with Z1.: a quarter of the lead 4 on top.
        {"G3 X0 Y10. I-10. K4. Z1.", L"tosnuc", 2, 1, 0, 2},
        {"G3 X-10. Y0 I-10. K2. L0", L"tosnuc", 1, 1, 0, 1},
        // Without the option K is the lead of a multi-turn helix over the programmed travel.
        {"G3 X-10. Y0 I-10. K2. L3", L"", 0, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        SetG3Option(c.option);
        RunWith(std::string("G0 X10. Y0 Z0\nG1 F100\n") + c.block + "\nM30\n", 0, 0, 0.0);
        const auto arcs = CutArcs();
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_NEAR(arcs[0].values[4], c.endZ, 1e-9);
        EXPECT_EQ(arcs[0].values[5], c.turns);
        EXPECT_EQ(arcs[0].values[9], c.multi);
        EXPECT_NEAR(arcs[0].values[11], c.lead, 1e-9);
        EXPECT_NEAR(ProgramPosition()[2], c.endZ, 1e-9) << "the program position follows the helix";
    }
    SetG3Option(L"");
}

// The SIEMENS TURN= count: that many full turns beyond the arc (a count a hair below an integer
// is that integer), bounded by ARCROTMAX with 1000 as the default bound.
TEST_F(ArcSettingsTest, SiemensTurnCount) {
    struct Case {
        int given;
        double count, limit, turns;
    } cases[] = {
        {1, 2, 0, 3}, {1, 2.99999999999, 0, 4}, {1, 0, 0, 1}, {1, 1500, 0, 1000}, {1, 1500, 20, 20},
        {0, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given << " " << c.count << " " << c.limit);
        GetMoveState().ArcTurnLimit = c.limit;
        RunWith("G0 X10. Y0 Z0\nG1 F100\nG3 X10. Y0 I-10. Z3.\nM30\n", 0, c.given, c.count);
        GetMoveState().ArcTurnLimit = 0.0;
        const auto arcs = CutArcs();
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0].values[5], c.turns);
        EXPECT_EQ(arcs[0].values[9], 0.0);
        EXPECT_EQ(arcs[0].values[11], 3.0) << "the programmed travel";
    }
}

// A dialect's radius sign flip makes a positive radius the long arc, for its own block only.
TEST_F(ArcSettingsTest, RadiusSignFlipTakesTheOtherArc) {
    const double h = std::sqrt(75.0);
    struct Case {
        int flip;
        double firstCentreY;
    } cases[] = {{0, -h}, {1, h}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flip);
        RunWith("G0 X0 Y0 Z0\nG1 F100\nG2 X10. Y0 R10.\nG2 X20. Y0 R10.\nM30\n", c.flip, 0, 0.0);
        const auto arcs = CutArcs();
        ASSERT_EQ(arcs.size(), 2u);
        EXPECT_NEAR(arcs[0].values[2], 5.0, 1e-9);
        EXPECT_NEAR(arcs[0].values[3], c.firstCentreY, 1e-9);
        EXPECT_NEAR(arcs[1].values[2], 15.0, 1e-9);
        EXPECT_NEAR(arcs[1].values[3], -h, 1e-9) << "the next block's radius counts as written";
    }
}

// Arcs that turn rotary axes go out in one-degree steps of record 1621, each with its share of the
// rotary motion.
class RotaryArcTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        DeclareRotaryMill();
        Define(L"LENGTH_COMP6_ON", L"G44");
        for (double& v : GetCoordinateState().RotaryProgramPosition)
            v = 0.0;
    }
    void TearDown() override {
        SetKinematicRoutine(0, nullptr);
        MotionProgramTest::TearDown();
    }
    static std::vector<Record> RotaryRecords(int kind) {
        std::vector<Record> out;
        for (const Record& r : Records())
            if (r.code == 1621 && r.kind == kind) out.push_back(r);
        return out;
    }
    static size_t ArcRecords() {
        size_t n = 0;
        for (const Record& r : Records())
            if (r.code % 100 == 12) ++n;
        return n;
    }
    // Answers the rotary motion as twice the A target and C plus 1; request 46 the tilt of the axis.
    static double* Doubling(double* result, int request, double* a, double*, double* c, double*) {
        if (request == 46) {
            // The tool axis (i, j, k): A is its tilt from Z towards X.
            result[0] = std::atan2(a ? *a : 0.0, c ? *c : 0.0) / 0.017453292519943295;
            result[1] = result[2] = 0.0;
            return result;
        }
        if (request != 30) return nullptr;
        result[0] = a ? 2.0 * *a : 0.0;
        result[1] = 0.0;
        result[2] = c ? *c + 1.0 : 0.0;
        return result;
    }
    static double* Nothing(double* result, int request, double*, double*, double*, double*) {
        if (request != 30) return nullptr;
        result[0] = result[1] = result[2] = 0.0;
        return result;
    }
};

TEST_F(RotaryArcTest, ArcTurningARotaryAxisGoesOutDegreeByDegree) {
    struct Case {
        const char* blocks;
        size_t records;
        double aEach;     // A motion of each record
        int probe;        // index of a record to check
        double probe3[3]; // its point
        double endA;      // rotary program position afterwards
    } cases[] = {
        // Quarter circle about the origin: 89 steps of a degree and the end, 45 / 90 each.
        {"G3 X0 Y10. I-10. A45.", 90, 0.5, 29, {10 * std::cos(30 * kPi / 180), 10 * std::sin(30 * kPi / 180), 0}, 45},
        // Clockwise half circle through the bottom with a helix: Z rises with the sweep.
        {"G2 X-10. Y0 I-10. Z5. A-30.", 180, -30.0 / 180, 89, {0, -10, 2.5}, -30},
        // Incremental A from its position 20.
        {"G0 A20.\nG91 G3 X-10. Y10. I-10. A10.", 90, 10.0 / 90, 89, {0, 10, 0}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks);
        for (double& v : GetCoordinateState().RotaryProgramPosition)
            v = 0.0;
        Run(std::string("G0 X10. Y0 Z0\nG1 F100\n") + c.blocks + "\nM30\n");
        const auto steps = RotaryRecords(3);
        ASSERT_EQ(steps.size(), c.records);
        EXPECT_EQ(ArcRecords(), 0u) << "no plain arc besides";
        double sum = 0.0;
        for (const Record& r : steps) {
            EXPECT_NEAR(r.values[3], c.aEach, 1e-9);
            EXPECT_EQ(r.values[5], 0.0);
            EXPECT_EQ(r.values[6], 5.0);
            sum += r.values[3];
        }
        EXPECT_NEAR(sum, c.aEach * static_cast<double>(c.records), 1e-9);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(steps[c.probe].values[i], c.probe3[i], 1e-9) << "axis " << i;
        EXPECT_EQ(GetCoordinateState().RotaryProgramPosition[0], c.endA);
    }
}

// The last step carries what the whole degrees leave: a 90.5-degree arc has 90 full steps and a
// half-degree end.
TEST_F(RotaryArcTest, LastStepTakesTheRemainingShare) {
    // The end near 90.5 degrees, rounded to the program's three decimals.
    const double x = -0.087, y = 10.0;
    const double sweep = std::atan2(y, x) * 180 / kPi; // degrees
    Run("G0 X10. Y0 Z0\nG1 F100\nG3 X-0.087 Y10. I-10. A90.5\nM30\n");
    const auto steps = RotaryRecords(3);
    ASSERT_EQ(steps.size(), 91u);
    EXPECT_NEAR(steps[0].values[3], 90.5 / sweep, 1e-9);
    EXPECT_NEAR(steps.back().values[3], 90.5 * (sweep - 90) / sweep, 1e-9);
    EXPECT_NEAR(steps.back().values[0], x, 1e-12);
    EXPECT_NEAR(steps.back().values[1], y, 1e-12);
}

// An arc of several turns turns the axes over all of them: the steps run round each turn, the third
// axis rises over the whole sweep, and a spiral's radius grows with it.
TEST_F(RotaryArcTest, MultiTurnArcSpreadsTheMotionOverEveryTurn) {
    struct Case {
        const char* block;
        size_t records;
        int probe;        // index of a record to check
        double probe3[3]; // its point
    } cases[] = {
        // Three full turns with L3: 3 x 360 steps, Z 2 after the first turn.
        {"G3 X10. Y0 I-10. Z6. L3 A90.", 1080, 359, {10, 0, 2}},
        // Clockwise, two turns past a quarter: 90 + 360 degrees, A spread over 450.
        {"G2 X0 Y-10. I-10. L2 A90.", 450, 449, {0, -10, 0}},
        // A spiral out from radius 10 to 12 in two turns (Q1): radius 11 after the first turn.
        {"G3 X12. Y0 I-10. Q1. A90.", 720, 359, {11, 0, 0}},
        // One whole turn of a large circle whose radius is no round number, and a spiral out from
        // it that ends on the ray it starts on after three turns (the radii's product rounds away
        // from the dot product).
        {"G3 X10. Y0 I-700. J-700. A90.", 360, 359, {10, 0, 0}},
        {"G3 X31. Y21. I-700. J-700. Q10. A90.", 1080, 1079, {31, 21, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("G0 X10. Y0 Z0\nG1 F100\n") + c.block + "\nM30\n");
        const auto steps = RotaryRecords(3);
        ASSERT_EQ(steps.size(), c.records);
        double sum = 0.0;
        for (const Record& r : steps)
            sum += r.values[3];
        EXPECT_NEAR(sum, 90.0, 1e-9);
        EXPECT_NEAR(steps[0].values[3], 90.0 / static_cast<double>(c.records), 1e-9);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(steps[c.probe].values[i], c.probe3[i], 1e-9) << "axis " << i;
    }
}

// Under a G54.2 fixture offset the fixture turns with the table once a move has turned it: C by 90
// degrees turns the fixture values (10, 0, 0) about Z.
TEST_F(RotaryArcTest, FixtureOffsetTurnsWithTheRotaryMotion) {
    // G words with a decimal place for G54.2.
    std::wstring addresses = L"G2.0M2.0X4.3Y4.3Z4.3A4.3B4.3C4.3I4.3J4.3K4.3R4.3F5.3N5.0P4.0L8.0Q4.3D4.0H4.0S5.0T4.0/";
    addresses.replace(0, 4, L"G3.1");
    DeclareMachine(addresses.c_str());
    Define(L"A_AXIS", L"A");
    Define(L"C_AXIS", L"C");
    Define(L"SELECT_WORK5FXO", L"G54.2");
    NcMachineAxes& axes = GetNcMachineAxes();
    const NcMachineAxes savedAxes = axes;
    const wchar_t letters[] = L"XYZAC";
    for (int i = 0; i < 5; ++i)
        axes.axes[i].letter = letters[i];
    axes.axisCount = 5;
    const int fxto[3] = {5, 3, 0}; // C turns about Z
    std::copy(std::begin(fxto), std::end(fxto), machineIntegers);
    WorkCoordEntry& fixture = WorkCoordinateTable()[308];
    fixture.fixtureOffset[0] = 10.0;
    struct Case {
        const char* block;
        double offset[3]; // the fixture entry's offset afterwards
        double endX, endY; // program position afterwards
    } cases[] = {
        {"G3 X0 Y10. I-10. C90.", {0, -10, 0}, 0, 10},
        {"G3 X0 Y10. I-10.", {10, 0, 0}, 0, 10}, // no rotary motion: the fixture as selected
        {"G1 X5. C90.", {0, -10, 0}, 5, 0},
        {"G1 X5. C-90.", {0, 10, 0}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("G0 C0\nG54.2 P1\nG0 X10. Y0 Z0\nG1 F100\n") + c.block + "\nM30\n");
        EXPECT_EQ(WorkIndex(), 308);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(fixture.offset[i], c.offset[i], 1e-9) << i;
            EXPECT_NEAR(GetCoordinateState().WorkOffset[i], c.offset[i], 1e-9) << i;
        }
        const double* program = ProgramPosition();
        EXPECT_NEAR(program[0], c.endX, 1e-9) << "the move's end in the turned fixture";
        EXPECT_NEAR(program[1], c.endY, 1e-9);
    }
    ResetMachineSwitches();
    ResetWorkCoordinateTable();
    axes = savedAxes;
}

// With a kinematics the record carries its answer; an answer without motion leaves the plain arc.
TEST_F(RotaryArcTest, KinematicsGivesTheRotaryMotion) {
    SetKinematicRoutine(0, Doubling);
    Run("G0 X10. Y0 Z0\nG1 F100\nG3 X0 Y10. I-10. A45. C9.\nM30\n");
    auto steps = RotaryRecords(3);
    ASSERT_EQ(steps.size(), 90u);
    EXPECT_NEAR(steps[0].values[3], 90.0 / 90, 1e-9);
    EXPECT_NEAR(steps[0].values[5], 10.0 / 90, 1e-9);
    EXPECT_EQ(GetMoveState().ArcRotaryDelta[0], 90.0) << "kept for the compensated arc";

    SetKinematicRoutine(0, Nothing);
    Run("G0 X10. Y0 Z0\nG1 F100\nG3 X0 Y10. I-10. A45.\nM30\n");
    EXPECT_TRUE(RotaryRecords(3).empty());
    EXPECT_EQ(ArcRecords(), 1u);
}

// Under cutter compensation the programmed arc turns the axes and back (kind 0), and the
// compensated arc turns them again with its own steps.
TEST_F(RotaryArcTest, CompensatedArcTurnsTheAxesOnItsOwnPath) {
    SetDiameterOffset(1, false, 2.0);
    Run("G0 X0 Y-10. Z0\nG1 F100\nG41 D1 X10. Y0\nG3 X0 Y10. I-10. A45.\nG1 X-10.\nG40 X-20.\nM30\n");
    const auto programmed = RotaryRecords(2);
    const auto back = RotaryRecords(0);
    const auto compensated = RotaryRecords(3);
    ASSERT_EQ(programmed.size(), 90u);
    ASSERT_EQ(back.size(), 90u);
    EXPECT_NEAR(back[0].values[3], -0.5, 1e-9);
    EXPECT_NEAR(back.back().values[0], 10.0, 1e-9) << "back at the arc's start";
    EXPECT_NEAR(back.back().values[1], 0.0, 1e-9);
    ASSERT_FALSE(compensated.empty());
    double sum = 0.0;
    for (const Record& r : compensated) {
        EXPECT_EQ(r.values[6], 360.0);
        sum += r.values[3];
    }
    EXPECT_NEAR(sum, 45.0, 1e-9);
    // The left offset of 2 around a counter-clockwise arc about the origin: radius 8.
    EXPECT_NEAR(std::hypot(compensated[10].values[0], compensated[10].values[1]), 8.0, 1e-9);
    EXPECT_NEAR(compensated.back().values[0], 0.0, 1e-9);
    EXPECT_NEAR(compensated.back().values[1], 8.0, 1e-9);
    EXPECT_EQ(GetMoveState().ArcRotaryDelta[0], 0.0) << "used up";
}

// A tool axis given on the arc under LENGTH_COMP6 turns the rotary axes through the kinematics: as
// a vector, or (with LC6_EULER) as two angles.
TEST_F(RotaryArcTest, ToolAxisWordsTurnTheAxes) {
    constexpr int kSwitchLc6Euler = 42;
    struct Case {
        int euler;
        const char* words;
        double aEach; // twice the tilt, over 90 steps
    } cases[] = {
        {0, "I1. J0 K1.", 90.0 / 90},
        // (-sin I sin J, cos I sin J, cos J) for I = -90, J = 30: tilted 30 degrees towards X.
        {1, "I-90. J30.", 60.0 / 90},
    };
    SetKinematicRoutine(0, Doubling);
    SetLengthOffset(1, false, 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        machineSwitches[kSwitchLc6Euler] = c.euler;
        Run(std::string("G0 X10. Y0 Z0\nG44 H1\nG1 F100\nG3 X0 Y10. R10. ") + c.words + "\nM30\n");
        machineSwitches[kSwitchLc6Euler] = 0;
        const auto steps = RotaryRecords(3);
        ASSERT_EQ(steps.size(), 90u);
        EXPECT_NEAR(steps[0].values[3], c.aEach, 1e-9);
    }
}

// A straight move takes its tool axis from the block the same way: its I, J, K turn the rotary axes
// through the kinematics (the tool tilted 45 degrees towards X is A 45, whose motion the routine
// answers as 90), and a block with the tool axis alone moves too.
TEST_F(RotaryArcTest, ToolAxisWordsTurnTheAxesOfALine) {
    SetKinematicRoutine(0, Doubling);
    SetLengthOffset(1, false, 0.0);
    for (const char* block : {"G1 X10. I1. J0 K1.", "G1 I1. J0 K1."}) {
        SCOPED_TRACE(block);
        Run(std::string("G0 X0 Y0 Z0\nG44 H1\nG1 F100\n") + block + "\nM30\n");
        const auto moves = RotaryRecords(3);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_NEAR(moves[0].values[0], std::string(block).find('X') != std::string::npos ? 10.0 : 0.0, 1e-9);
        EXPECT_NEAR(moves[0].values[3], 90.0, 1e-9);
    }
}

} // namespace

namespace {

// Dwell values by the definition's option word, the dwell unit, the lathe's diameter X, the
// fixed-time setting and a negative value.
TEST_F(MotionProgramTest, DwellValues) {
    struct Case {
        const wchar_t* option;
        const char* block;
        int lathe;
        bool timeFixed;
        double seconds;
    } cases[] = {
        {nullptr, "G04 X2.5", 0, false, 2.5},
        {nullptr, "G04 X2", 0, false, 0.002}, // no point: dwell units
        {L"X", "G04 X2.", 1, false, 4.0},     // diameter X doubled
        {L"X", "G04 X2", 1, false, 0.004},
        {L"P", "G04 P1500", 0, false, 1.5},
        {L"P", "G04 X3.", 0, false, 0.0},
        {L"PX", "G04 X3.", 0, false, 3.0},
        {L"PX", "G04 P500", 0, false, 0.5},
        {L"PF", "G04 P500 F2.", 0, false, 2.0},
        {L"PF", "G04 P500", 0, false, 0.5},
        {L"PQ", "G04 P500", 0, false, 0.0},
        {L"Q", "G04 Q2.", 0, false, 0.0},
        // In feed per revolution a dwell counts revolutions, unless the time is fixed.
        {L"X", "G95 S600 M03\nG04 X10.", 0, false, 1.0},
        {L"X", "G95 S600 M03\nG04 X10.", 0, true, 10.0},
        // A dwell written negative waits no time; it takes none off the machining time.
        {nullptr, "G04 X-2.5", 0, false, 0.0},
        {L"P", "G04 P-1500", 0, false, 0.0},
        {L"X", "G95 S600 M03\nG04 X-10.", 0, false, 0.0},
    };
    Define(L"SELECT_MPR", L"G95");
    Define(L"SELECT_MPM", L"G94");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        for (NcCommandDef* d = FindAddressGroup(L'G')->definitions; d != nullptr; d = d->next)
            if (d->value == 4.0) std::wcscpy(d->options[0], c.option ? c.option : L"");
        GetNcMachineSettings().lathe = c.lathe;
        GetNcMachineSettings().dwellTimeFixed = c.timeFixed;
        GetMoveTotals() = MoveTotals{};
        Run(std::string("G94\n") + c.block + "\nM30\n");
        EXPECT_NEAR(GetMoveTotals().dwellTime * 60.0, c.seconds, 1e-9);
    }
    GetNcMachineSettings().lathe = 0;
    GetNcMachineSettings().dwellTimeFixed = false;
}

// Cutting time in feed per revolution: the feed per minute follows the spindle speed, an F in the
// block that selects the mode is taken in that mode, and a switch back takes its F per minute.
TEST_F(MotionProgramTest, FeedPerRevolutionTimesFollowTheSpindle) {
    struct Case {
        const char* program;
        double minutes;
    } cases[] = {
        {"G95\nG1 X100. F0.1\nS500\nX0\n", 100.0 / 100.0 + 100.0 / 50.0},
        {"G95 G1 X100. F0.1\n", 100.0 / 100.0},
        {"G95 G1 X100. F0.1\nG94 X0 F200.\n", 100.0 / 100.0 + 100.0 / 200.0},
        {"G1 X100. F200.\nS500\nX0\n", 100.0 / 200.0 + 100.0 / 200.0},
    };
    Define(L"SELECT_MPR", L"G95");
    Define(L"SELECT_MPM", L"G94");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        GetMoveTotals() = MoveTotals{};
        Run(std::string("G94\nG0 X0 Y0 Z0\nS1000 M03\n") + c.program + "M30\n");
        EXPECT_NEAR(GetMoveTotals().cuttingTime, c.minutes, 1e-9);
    }
}

// The run's feed range holds the feeds the tool cut at: an F in the block that changes the feed
// mode counts in the new mode only.
TEST_F(MotionProgramTest, FeedRangeTakesTheFeedOfTheNewMode) {
    struct Case {
        const char* program;
        double maxFeed, minFeed;
    } cases[] = {
        {"G95 G1 X100. F0.1\nG94 X0 F200.\n", 200.0, 100.0},
        {"G1 X100. F300.\nG95 X0 F0.05\n", 300.0, 50.0},
        {"G95\nG1 X100. F0.2\nG95 X0 F0.1\n", 200.0, 100.0},
    };
    Define(L"SELECT_MPR", L"G95");
    Define(L"SELECT_MPM", L"G94");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Run(std::string("G94\nG0 X0 Y0 Z0\nS1000 M03\n") + c.program + "M30\n");
        EXPECT_NEAR(GetNcInterpreterState().maxFeed, c.maxFeed, 1e-9);
        EXPECT_NEAR(GetNcInterpreterState().minFeed, c.minFeed, 1e-9);
    }
}

} // namespace

namespace {

// A machine-model axis of its own (VMACT_AXIS, letter E, model axis 6) on the channel; the model is
// taken as loaded (its library refuses the unknown slot, which the kernel side does not mind).
class ActionAxisTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        DeclareMachine((std::wstring(kMillAddresses) + L"E4.3").c_str());
        Define(L"RETURN_TO_REFERNCE", L"G28");
        Define(L"RETURN_TO_REFERNCE2", L"G30");
        NcAxisRecord& axis = GetNcMachineAxes().axes[kAxis];
        axis = NcAxisRecord{};
        axis.letter = L'E';
        axis.code = 5800;
        axis.machineModelAxis = kAxis;
        GetNcChannelTable().records[0].firstAxes[0] = kAxis + 1;
        ASSERT_EQ(SetAxisValueByLetter(L'E', 2, 7.0), 1); // G54's value for E
        GetMachinePositionRecord().axes[1][kAxis] = 100.0;
        GetMachinePositionRecord().axes[2][kAxis] = 200.0;
        GetKernelMachineModel().slot = 0;
        guiSetVmActAxis(1);
    }
    void TearDown() override {
        guiSetVmActAxis(0);
        GetKernelMachineModel() = KernelMachineModel{};
        GetNcMachineAxes().axes[kAxis] = NcAxisRecord{};
        GetMachinePositionRecord() = MachinePositionRecord{};
        MotionProgramTest::TearDown();
    }
    static double Value() { return GetKernelMachineModel().values[kAxis]; }
    static constexpr int kAxis = 6;
};

TEST_F(ActionAxisTest, WordsMoveTheModelAxis) {
    struct Case {
        const char* program;
        double value;
    } cases[] = {
        {"G90 G54 G0 E10.\nM30\n", 17.0},              // plus the work system's value
        {"G90 G54 G0 E10.\nG91 G1 E-2. F100\nM30\n", 15.0}, // incremental: from where it is
        {"G90 G54 G0 E10.\nG28 E0\nM30\n", 100.0},    // to the first reference value
        {"G90 G54 G0 E10.\nG30 P2 E0\nM30\n", 200.0}, // P2: the second
        {"G90 G54 G0 E10.\nG30 P9 E0\nM30\n", 7.0},   // no such point: the modal rapid takes E0
    };
    for (const Case& c : cases) {
        GetKernelMachineModel().target[kAxis] = GetKernelMachineModel().values[kAxis] = 0.0;
        Run(c.program);
        EXPECT_NEAR(Value(), c.value, 1e-12) << c.program;
        EXPECT_NEAR(GetKernelMachineModel().target[kAxis], c.value, 1e-12) << c.program;
    }
    EXPECT_EQ(GetKernelMachineModel().moved[kAxis], 1);
}

TEST_F(ActionAxisTest, NothingWithoutTheSwitchOrTheModel) {
    guiSetVmActAxis(0);
    Run("G90 G54 G0 E10.\nM30\n");
    EXPECT_EQ(Value(), 0.0);
    guiSetVmActAxis(1);
    GetKernelMachineModel().slot = -1;
    Run("G90 G54 G0 E10.\nM30\n");
    EXPECT_EQ(Value(), 0.0);
}

} // namespace
