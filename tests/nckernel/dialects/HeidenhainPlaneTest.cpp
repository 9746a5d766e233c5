// Heidenhain PLANE blocks: the plane words, the accumulated plane angles, the positioning modes and
// what the plane change does to the next straight move.

#include "nckernel/support/HeidenhainKernel.h"

#include "nckernel/interp/NcWordTable.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/RotarySolutions.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/motion/MotionReplay.h"

#include <cmath>
#include <cstring>

namespace {

using HeidenhainPlaneTest = HeidenhainKernel;

// Splits one block and parses its plane words after the sub-keyword (word 1).
int PlaneWordsOf(const wchar_t* block) {
    for (NcWordSlot& s : GetNcWordTable().slots)
        s.setMark = 0;
    SplitHeidenhainBlock(GetHeidenhainWords(), block);
    GetHeidenhainState().blockError = 0;
    return ApplyHeidenhainPlane(1);
}

double Word(wchar_t letter) {
    const NcWordSlot& s = GetNcWordTable().slots[NcWordSlotIndex(letter)];
    return s.setMark ? s.value : -999;
}

TEST_F(HeidenhainPlaneTest, PlaneWordsGiveAnglesModeAndFlags) {
    const struct {
        const wchar_t* block;
        int mode, flags, solution;
        double a, b, c;
    } cases[] = {
        {L"PLANE SPATIAL SPA+0 SPB+45 SPC+0 TURN", 1, 0, 0, 0, 45, 0},
        {L"PLANE SPATIAL SPB+45 STAY", 0, 0, 0, -999, 45, -999},
        {L"PLANE SPATIAL SPA+0 SPB+45 SPC+0 TABLE ROT TURN SEQ-", 1, 0x12, 2, 0, 45, 0},
        {L"PLANE SPATIAL SPA+10 COORD ROT SEQ + MOVE", 2, 0x11, 1, 10, -999, -999},
        {L"PLANE EULER EULPR+90 EULNU+30 EULROT-90 MOVE", 2, 0, 0, 90, 30, -90},
        {L"PLANE RESET F2000 ABST50 TURN", 1, 0, 0, -999, -999, -999},
        // A malformed angle ends the parse with what was found before it.
        {L"PLANE SPATIAL SPA+1 MOVE SPB+1-1 TURN", 2, 0, 0, 1, -999, -999},
    };
    for (const auto& c : cases) {
        // A "dir_plus" request before leaves its rule behind; every plane sets the rule afresh.
        RotarySelectionMode() = 3;
        const int result = PlaneWordsOf(c.block);
        EXPECT_EQ(result & 0xFFFF, c.mode) << c.block;
        EXPECT_EQ(result >> 16, c.flags) << c.block;
        EXPECT_EQ(RotarySolutionChoice(), c.solution) << c.block;
        // The rule the rotary solve reads.
        EXPECT_EQ(RotarySelectionMode(), c.solution) << c.block;
        EXPECT_EQ(Word(L'A'), c.a) << c.block;
        EXPECT_EQ(Word(L'B'), c.b) << c.block;
        EXPECT_EQ(Word(L'C'), c.c) << c.block;
    }
}

TEST_F(HeidenhainPlaneTest, RelativePlanesAccumulateAndResetClears) {
    Run("PLANE SPATIAL SPA+5 SPB+0 SPC+0 STAY\nPLANE RELATIV SPB+10 STAY\nPLANE RELATIV SPB+10 STAY\nM30\n");
    const HeidenhainState& s = GetHeidenhainState();
    EXPECT_EQ(s.planeAngles[0], 5);
    EXPECT_EQ(s.planeAngles[1], 20);
    EXPECT_EQ(s.planeAngles[2], 0);
    EXPECT_EQ(s.planeChanged, 1);
    Run("Q120 = 7\nQ121 = 7\nQ122 = 7\nPLANE SPATIAL SPB+30 STAY\nPLANE RESET STAY\nM30\n");
    EXPECT_EQ(s.planeAngles[1], 0);
    for (long q : {120, 121, 122})
        EXPECT_EQ(Q(q), 0) << q;
    // A new run starts from the untilted plane: a relative plane adds to nothing the last run left.
    Run("PLANE SPATIAL SPA+5 SPB+0 SPC+0 STAY\nM30\n");
    Run("PLANE RELATIV SPB+10 STAY\nM30\n");
    EXPECT_EQ(s.planeAngles[0], 0);
    EXPECT_EQ(s.planeAngles[1], 10);
}

TEST_F(HeidenhainPlaneTest, NextRunStartsUntilted) {
    BuildFrames();
    Run("PLANE SPATIAL SPC+90 STAY\nL X+10 Y+0 Z+0 FMAX\nM30\n");
    EXPECT_NEAR(MachinePosition()[0], 0, 1e-9);
    EXPECT_NEAR(MachinePosition()[1], 10, 1e-9);
    Run("L X+10 Y+0 Z+0 FMAX\nM30\n");
    EXPECT_NEAR(MachinePosition()[0], 10, 1e-9);
    EXPECT_NEAR(MachinePosition()[1], 0, 1e-9);
}

TEST_F(HeidenhainPlaneTest, StayRecordsThePositionAndTheNextMoveCompensatesLength) {
    Run("TOOL CALL 0\nL X+1 Y+2 Z+3 FMAX\nPLANE SPATIAL SPB+45 STAY\nM30\n");
    ASSERT_FALSE(Of(4703).empty());
    EXPECT_EQ(Of(4703).back().values, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(LengthCompMode(), 1520); // the plane cancelled it; no straight move since
    BuildFrames();
    Run("TOOL CALL 0\nPLANE SPATIAL SPB+45 STAY\nL X+5 FMAX\nM30\n");
    EXPECT_NE(LengthCompMode(), 1520);
    // X5 of the plane tilted about Y runs down the work's X-Z diagonal.
    const double h = 5 / std::sqrt(2.0);
    EXPECT_NEAR(MachinePosition()[0], h, 1e-9);
    EXPECT_NEAR(MachinePosition()[1], 0, 1e-9);
    EXPECT_NEAR(MachinePosition()[2], -h, 1e-9);
    EXPECT_EQ(GetHeidenhainState().planeChanged, 0);
}

// A plane angle written wrong is reported with its block: the plane must not be tilted otherwise
// than the program says, unseen.
TEST_F(HeidenhainPlaneTest, MalformedPlaneAngleIsReportedWithItsBlock) {
    for (const char* block :
         {"PLANE SPATIAL SPA+0 SPB+1-2 SPC+0 STAY", "PLANE RELATIV SPB+4.5.0 STAY",
          "PLANE EULER EULPR+Q EULNU+0 EULROT+0 STAY", "PLANE SPATIAL SPA+0 SPB+45X SPC+0 TURN"}) {
        SCOPED_TRACE(block);
        Run(std::string("L X+1 Y+2 Z+3 FMAX\n") + block + "\nM30\n");
        ExpectWrittenWrong(block);
    }
}

TEST_F(HeidenhainPlaneTest, UnknownSubKeywordOnlyCancelsLengthCompensation) {
    Run("TOOL CALL 2\nL X+5 FMAX\nPLANE FUNCTION\nM30\n");
    EXPECT_EQ(LengthCompMode(), 1520);
    EXPECT_EQ(GetHeidenhainState().planeChanged, 1);
    EXPECT_TRUE(Codes().empty());
}

// A machine with a B axis: PLANE RESET TURN turns it back to 0, STAY leaves it.
TEST_F(HeidenhainPlaneTest, ResetTurnReturnsTheRotaryAxes) {
    const std::string machine = std::string(heidenhainkernel::kMachine) + "B_AXIS    B 4 +GB\n";
    ASSERT_EQ(LoadMachineFile(WriteFile("rotary.mch", machine).c_str()), 0);
    Run("L B+30 FMAX\nPLANE RESET STAY\nM30\n");
    EXPECT_EQ(GetCoordinateState().RotaryProgramPosition[1], 30);
    Run("L B+30 FMAX\nPLANE RESET TURN\nM30\n");
    EXPECT_EQ(GetCoordinateState().RotaryProgramPosition[1], 0);
    EXPECT_TRUE(Codes().empty());
}

// On a five-axis machine RESET TURN turns back only the rotary axes the machine's multi-axis routine
// uses; another rotary axis keeps its place.
TEST_F(HeidenhainPlaneTest, ResetTurnReturnsOnlyTheAxesTheKinematicsUses) {
    const struct {
        const char* multiaxis;
        double a, b, c;
    } cases[] = {
        {"SPN_BonC", 10, 0, 0},
        {"TABLE_ConA", 0, 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiaxis);
        const std::string machine = std::string(heidenhainkernel::kMachine) +
                                    "A_AXIS    A 4 +GA\nB_AXIS    B 5 +GB\nC_AXIS    C 6 +GC\nMULTIAXIS " +
                                    c.multiaxis + "\n";
        ASSERT_EQ(LoadMachineFile(WriteFile("reset5.mch", machine).c_str()), 0);
        Run("L A+10 B+30 C+20 FMAX\nPLANE RESET TURN\nM30\n");
        EXPECT_TRUE(Codes().empty());
        const double* rotary = GetCoordinateState().RotaryProgramPosition;
        EXPECT_NEAR(rotary[0], c.a, 1e-9);
        EXPECT_NEAR(rotary[1], c.b, 1e-9);
        EXPECT_NEAR(rotary[2], c.c, 1e-9);
    }
}

// Every record carried out as the kernel does, so that the rotation records build their frames; the
// machine point each straight move ends at is kept.
std::vector<std::vector<double>> g_tiltedMoveEnds;
void ReplayTiltedPlaneRecord(int kind, int motionKind, int pathClass) {
    ApplyMotionRecord(kind, motionKind, pathClass);
    if (kind != 4) return;
    const MotionBuffer& b = GetMotionBuffer();
    const double* v = b.values.data() + b.read;
    double machine[3];
    ProgramToMachinePosition(v[0], v[1], v[2], machine, nullptr, nullptr);
    g_tiltedMoveEnds.push_back({machine[0], machine[1], machine[2]});
}

TEST_F(HeidenhainPlaneTest, TiltedPlaneAndWorkingPlaneCycleTurnTheMovesThatFollow) {
    SetMotionRecordInterceptor(nullptr);
    SetMotionRecordConsumer(ReplayTiltedPlaneRecord);
    const struct {
        const char* program;
        double x, y, z;
    } cases[] = {
        {"PLANE SPATIAL SPC+90 STAY\nL X+10 Y+0 Z+0 FMAX\n", 0, 10, 0},
        {"PLANE SPATIAL SPB+90 STAY\nL X+0 Y+0 Z+10 FMAX\n", 10, 0, 0},
        {"PLANE SPATIAL SPB+90 STAY\nPLANE RESET STAY\nL X+0 Y+0 Z+10 FMAX\n", 0, 0, 10},
        {"PLANE EULER EULPR+90 STAY\nL X+10 Y+0 Z+0 FMAX\n", 0, 10, 0},
        {"CYCL DEF 19.0 WORKING PLANE\nCYCL DEF 19.1 B+90\nL X+0 Y+0 Z+10 FMAX\n", 10, 0, 0},
        // Cycle 10 turns the program about the datum in the working plane: ROT sets the angle, IROT
        // adds to it, ROT+0 ends the rotation.
        {"CYCL DEF 10.0 ROTATION\nCYCL DEF 10.1 ROT+90\nL X+10 Y+0 Z+0 FMAX\n", 0, 10, 0},
        {"CYCL DEF 10.0 ROTATION\nCYCL DEF 10.1 ROT+30\nCYCL DEF 10.1 IROT+60\nL X+10 Y+0 Z+0 FMAX\n", 0, 10, 0},
        {"CYCL DEF 10.0 ROTATION\nCYCL DEF 10.1 ROT+90\nCYCL DEF 10.1 ROT+0\nL X+10 Y+0 Z+0 FMAX\n", 10, 0, 0},
        {"CYCL DEF 7.0 DATUM SHIFT\nCYCL DEF 7.1 X+10\nCYCL DEF 10.0 ROTATION\nCYCL DEF 10.1 ROT+90\n"
         "L X+10 Y+0 Z+0 FMAX\n",
         10, 10, 0},
        {"TOOL CALL 0 Y\nCYCL DEF 10.0 ROTATION\nCYCL DEF 10.1 ROT+90\nL X+0 Y+0 Z+10 FMAX\n", 10, 0, 0},
        // Cycle 11 scales about the datum (SCL 1 ends it); cycle 8 mirrors the axes it names about
        // the datum, each definition replacing the last, one without axes ending the mirror.
        {"CYCL DEF 11.0 SCALING\nCYCL DEF 11.1 SCL 0.5\nL X+10 Y+20 Z+0 FMAX\n", 5, 10, 0},
        {"CYCL DEF 11.0 SCALING\nCYCL DEF 11.1 SCL0.5\nCYCL DEF 11.1 SCL 1\nL X+10 Y+20 Z+0 FMAX\n", 10, 20, 0},
        {"CYCL DEF 7.0 DATUM SHIFT\nCYCL DEF 7.1 X+10\nCYCL DEF 11.0 SCALING\nCYCL DEF 11.1 SCL 0.5\n"
         "L X+10 Y+20 Z+0 FMAX\n",
         15, 10, 0},
        {"CYCL DEF 8.0 MIRROR IMAGE\nCYCL DEF 8.1 X\nL X+10 Y+20 Z+0 FMAX\n", -10, 20, 0},
        {"CYCL DEF 8.0 MIRROR IMAGE\nCYCL DEF 8.1 X Y\nL X+10 Y+20 Z+0 FMAX\n", -10, -20, 0},
        {"CYCL DEF 8.0 MIRROR IMAGE\nCYCL DEF 8.1 X\nCYCL DEF 8.1 Y\nL X+10 Y+20 Z+0 FMAX\n", 10, -20, 0},
        {"CYCL DEF 8.0 MIRROR IMAGE\nCYCL DEF 8.1 X\nCYCL DEF 8.1\nL X+10 Y+20 Z+0 FMAX\n", 10, 20, 0},
        {"CYCL DEF 7.0 DATUM SHIFT\nCYCL DEF 7.1 X+10\nCYCL DEF 8.0 MIRROR IMAGE\nCYCL DEF 8.1 X\n"
         "L X+5 Y+20 Z+0 FMAX\n",
         5, 20, 0},
        // A datum shift in the tilted plane leaves the tool where it stands: the incremental move
        // counts from there along the tilted X axis.
        {"PLANE SPATIAL SPC+90 STAY\nCYCL DEF 7.0 DATUM SHIFT\nCYCL DEF 7.1 X+10\nL IX+5 FMAX\n", 0, 5, 0},
        {"L X+3 Y+4 FMAX\nPLANE SPATIAL SPC+90 STAY\nCYCL DEF 7.0 DATUM SHIFT\nCYCL DEF 7.1 IY+2\nL IX+5 FMAX\n", 3, 9, 0},
        // A plane or rotation taken where the tool stands moves nothing: the move after it along the
        // tool axis alone leaves the tool over the same point of the work.
        {"L X+10 Y+0 Z+0 FMAX\nPLANE SPATIAL SPC+90 STAY\nL Z+5 FMAX\n", 10, 0, 5},
        {"L X+10 Y+0 Z+0 FMAX\nPLANE SPATIAL SPC+90 STAY\nPLANE RESET STAY\nL Z+5 FMAX\n", 10, 0, 5},
        {"L X+10 Y+0 Z+0 FMAX\nCYCL DEF 19.0 WORKING PLANE\nCYCL DEF 19.1 C+90\nL Z+5 FMAX\n", 10, 0, 5},
        {"L X+10 Y+0 Z+0 FMAX\nCYCL DEF 10.0 ROTATION\nCYCL DEF 10.1 ROT+90\nL Z+5 FMAX\n", 10, 0, 5},
        {"L X+10 Y+0 Z+0 FMAX\nPLANE SPATIAL SPB+90 STAY\nL IZ+5 FMAX\n", 15, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        g_tiltedMoveEnds.clear();
        Run(c.program);
        ASSERT_FALSE(g_tiltedMoveEnds.empty());
        const std::vector<double>& end = g_tiltedMoveEnds.back();
        EXPECT_NEAR(end[0], c.x, 1e-9);
        EXPECT_NEAR(end[1], c.y, 1e-9);
        EXPECT_NEAR(end[2], c.z, 1e-9);
    }
    SetMotionRecordConsumer(nullptr);
}

// A rotation or scaling definition written wrong (a malformed angle or factor, a factor of 0) is
// reported with its block and changes nothing: the rotation or scaling in force stays, and the
// program must not run on turned or scaled otherwise than it says, unseen.
TEST_F(HeidenhainPlaneTest, MalformedRotationOrScalingIsReportedWithItsBlock) {
    SetMotionRecordInterceptor(nullptr);
    SetMotionRecordConsumer(ReplayTiltedPlaneRecord);
    const struct {
        const char* before;
        const char* block;
        double x, y;
    } cases[] = {
        {"CYCL DEF 10.0 ROTATION\nCYCL DEF 10.1 ROT+90\n", "CYCL DEF 10.1 ROT+4.5.0", 0, 10},
        {"CYCL DEF 10.1 ROT+90\n", "CYCL DEF 10.1 IROT+Q", 0, 10},
        {"", "CYCL DEF 10.1 ROTX", 10, 0},
        {"CYCL DEF 11.0 SCALING\nCYCL DEF 11.1 SCL 0.5\n", "CYCL DEF 11.1 SCL 2X", 5, 0},
        {"", "CYCL DEF 11.1 SCL 0", 10, 0},
        {"", "CYCL DEF 11.1 SCL", 10, 0},
        // Read ahead by the radius compensation, the block reports once, when it runs.
        {"L X+0 Y+0 Z+0 RL F100\nL X+5\nCYCL DEF 10.0 ROTATION\n", "CYCL DEF 10.1 ROT+4.5.0", 10, 0},
    };
    for (const auto& c : cases) {
        const std::string block = c.block;
        SCOPED_TRACE(block);
        g_tiltedMoveEnds.clear();
        Run(std::string(c.before) + block + "\nL X+10 Y+0 Z+0 R0 FMAX\nM30\n");
        ASSERT_FALSE(g_tiltedMoveEnds.empty());
        EXPECT_NEAR(g_tiltedMoveEnds.back()[0], c.x, 1e-9);
        EXPECT_NEAR(g_tiltedMoveEnds.back()[1], c.y, 1e-9);
        ExpectWrittenWrong(block);
    }
    SetMotionRecordConsumer(nullptr);
}

// A B head over a C head: PLANE ... TURN positions both onto the tilted plane's normal in one rotary
// positioning record. SPA+30 tilts about X, so the normal is (0, -sin 30, cos 30); on this head B +30
// leans the tool to +X and C turns it clockwise seen from above: B -30 with C -90 reaches it.
std::vector<std::vector<double>> g_headTurns;
void ReplayAndKeepHeadTurns(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    if (kind == 16 && count == 21)
        g_headTurns.emplace_back(b.values.begin() + b.read, b.values.begin() + b.read + count);
    ApplyMotionRecord(kind, motionKind, pathClass);
}

TEST_F(HeidenhainPlaneTest, PlaneTurnPositionsTheHeadAlongTheNormal) {
    const std::string machine = std::string(heidenhainkernel::kMachine) +
                                "A_AXIS    A 4 +GA\nB_AXIS    B 5 +GB\nC_AXIS    C 6 +GC\nMULTIAXIS SPN_BonC\n";
    ASSERT_EQ(LoadMachineFile(WriteFile("bonc.mch", machine).c_str()), 0);
    // The records are carried out, so that the rotation record builds the tilted frame.
    SetMotionRecordInterceptor(nullptr);
    SetMotionRecordConsumer(ReplayAndKeepHeadTurns);
    g_headTurns.clear();
    Run("PLANE SPATIAL SPA+30 SPB+0 SPC+0 TURN\nM30\n");
    SetMotionRecordConsumer(nullptr);
    EXPECT_TRUE(Codes().empty());
    const double* normal = CurrentChannelState().tiltToolDirection;
    EXPECT_NEAR(normal[1], -0.5, 1e-12);
    EXPECT_NEAR(normal[2], std::sqrt(3.0) / 2, 1e-12);
    ASSERT_EQ(g_headTurns.size(), 1u);
    const std::vector<double>& turn = g_headTurns.back();
    EXPECT_NEAR(turn[3], 0, 1e-9);
    EXPECT_NEAR(turn[4], -30, 1e-9);
    EXPECT_NEAR(turn[5], -90, 1e-9);
    // The programmed angles follow the turn.
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[1], -30, 1e-9);
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], -90, 1e-9);
}

// On a C table, TABLE ROT makes the table turn the plane's C angle as well: with TURN the
// positioning record carries it in the C travel and as the table compensation, and with STAY it is
// part of the C angle handed to Q122. Without the word, or without a C angle, nothing is added.
TEST_F(HeidenhainPlaneTest, TableRotTurnsTheCTableByThePlanesCAngle) {
    const std::string machine = std::string(heidenhainkernel::kMachine) +
                                "A_AXIS    A 4 +GA\nB_AXIS    B 5 +GB\nC_AXIS    C 6 +GC\nMULTIAXIS TABLE_ConA\n";
    ASSERT_EQ(LoadMachineFile(WriteFile("cona.mch", machine).c_str()), 0);
    SetMotionRecordInterceptor(nullptr);
    SetMotionRecordConsumer(ReplayAndKeepHeadTurns);
    const auto plane = [this](const char* words, std::vector<double>* turn) {
        g_headTurns.clear();
        Run(std::string("PLANE SPATIAL SPA+30 SPB+0 ") + words + "\nM30\n");
        EXPECT_TRUE(Codes().empty()) << words;
        if (turn != nullptr) {
            EXPECT_EQ(g_headTurns.size(), 1u) << words;
            if (!g_headTurns.empty()) *turn = g_headTurns.back();
        }
        const double q122 = Q(122);
        Run("PLANE RESET STAY\nM30\n");
        return q122;
    };
    std::vector<double> plain, table, tableNoC;
    const double plainC = plane("SPC+20 TURN", &plain);
    const double tableC = plane("SPC+20 TABLE ROT TURN", &table);
    const double noC = plane("SPC+0 TURN", nullptr);
    const double tableNoCQ = plane("SPC+0 TABLE ROT TURN", &tableNoC);
    ASSERT_EQ(plain.size(), 21u);
    ASSERT_EQ(table.size(), 21u);
    EXPECT_NEAR(plain[19], 0, 1e-9);
    EXPECT_NEAR(table[19], -20, 1e-9) << "the table compensation";
    EXPECT_NEAR(table[5], plain[5] + 20, 1e-9) << "the C travel";
    EXPECT_NEAR(table[3], plain[3], 1e-9) << "the A travel";
    EXPECT_NEAR(tableC, plainC + 20, 1e-9);
    EXPECT_NEAR(tableNoCQ, noC, 1e-9);
    ASSERT_EQ(tableNoC.size(), 21u);
    EXPECT_NEAR(tableNoC[19], 0, 1e-9);
    EXPECT_NEAR(plane("SPC+20 TABLE ROT STAY", nullptr), plane("SPC+20 STAY", nullptr) + 20, 1e-9);
    EXPECT_NEAR(plane("SPC+0 TABLE ROT STAY", nullptr), plane("SPC+0 STAY", nullptr), 1e-9);
    SetMotionRecordConsumer(nullptr);
}

// PLANE hands the rotary-axis angles of the tilted plane to the program in Q120 (A), Q121 (B) and
// Q122 (C): reached by TURN, only computed by STAY, so that a later straight move can position them.
TEST_F(HeidenhainPlaneTest, PlanePublishesTheRotaryAnglesInQ120ToQ122) {
    const std::string machine = std::string(heidenhainkernel::kMachine) +
                                "A_AXIS    A 4 +GA\nB_AXIS    B 5 +GB\nC_AXIS    C 6 +GC\nMULTIAXIS SPN_BonC\n";
    ASSERT_EQ(LoadMachineFile(WriteFile("bonc.mch", machine).c_str()), 0);
    SetMotionRecordInterceptor(nullptr);
    SetMotionRecordConsumer(ReplayAndKeepHeadTurns);
    const char* const modes[] = {"TURN", "STAY"};
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        g_headTurns.clear();
        Run(std::string("Q120 = 7\nQ121 = 7\nQ122 = 7\nPLANE SPATIAL SPA+30 SPB+0 SPC+0 ") + mode + "\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_NEAR(Q(120), 0, 1e-9);
        EXPECT_NEAR(Q(121), -30, 1e-9);
        EXPECT_NEAR(Q(122), -90, 1e-9);
        // STAY leaves the axes where they are.
        const bool stay = std::string(mode) == "STAY";
        EXPECT_EQ(g_headTurns.size(), stay ? 0u : 1u);
        EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[1], stay ? 0 : -30, 1e-9);
        EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], stay ? 0 : -90, 1e-9);
        Run("PLANE RESET STAY\nM30\n");
    }
    SetMotionRecordConsumer(nullptr);
}

} // namespace

// STAY leaves the axes but records the angles of the plane as the rotary-axis positions the tilted
// frame stands on (a tool-feature record, times each axis's sense), ahead of the position record;
// the Q parameters keep the angles without the sense. With TABLE the table's extra C turn goes to
// Q122 only. Cycle 19 takes the same step.
TEST_F(HeidenhainPlaneTest, StayRecordsThePlanesRotaryPositionsWithoutMoving) {
    struct Case {
        const char* multiaxis;
        const char* plane;
        double sign[3];
        double tableC;
    };
    const Case cases[] = {
        {"SPN_BonC", "PLANE SPATIAL SPA+30 SPB+0 SPC+0 STAY", {1, 1, 1}, 0},
        {"SPN_BonC 0 0 0 1 -1 -1", "PLANE SPATIAL SPA+30 SPB+0 SPC+0 STAY", {1, -1, -1}, 0},
        {"SPN_BonC 0 0 0 1 -1 -1", "PLANE SPATIAL SPA+0 SPB+40 SPC+0", {1, -1, -1}, 0},
        {"SPN_BonC 0 0 0 1 -1 -1", "CYCL DEF 19.0 WORKING PLANE\nCYCL DEF 19.1 A+30 B+0 C+0", {1, -1, -1}, 0},
        {"TABLE_ConA 0 0 0 -1 1 -1", "PLANE SPATIAL SPA+30 SPB+0 SPC+20 TABLE ROT STAY", {-1, 1, -1}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.multiaxis) + " / " + c.plane);
        const std::string machine = std::string(heidenhainkernel::kMachine) +
                                    "A_AXIS    A 4 +GA\nB_AXIS    B 5 +GB\nC_AXIS    C 6 +GC\nMULTIAXIS " +
                                    c.multiaxis + "\n";
        ASSERT_EQ(LoadMachineFile(WriteFile("stay.mch", machine).c_str()), 0);
        BuildFrames();
        Run(std::string("L X+1 Y+2 Z+3 FMAX\n") + c.plane + "\nM30\n");
        EXPECT_TRUE(Codes().empty());
        const double q[3] = {Q(120), Q(121), Q(122) - c.tableC};
        EXPECT_GT(std::fabs(q[0]) + std::fabs(q[1]) + std::fabs(q[2]), 1.0) << "the plane needs a turn";
        int feature = -1, position = -1;
        for (int i = 0; i < static_cast<int>(Records().size()); ++i) {
            const heidenhainkernel::Record& r = Records()[i];
            // The last plane step's record (each cycle 19 block takes one) and the position after it.
            if (r.code == 4314 && std::lround(r.values[7]) == 15 && std::lround(r.values[8]) == 16) {
                feature = i;
                position = -1;
            }
            if (r.code == 4703 && feature >= 0 && position < 0) position = i;
        }
        ASSERT_GE(feature, 0) << "no rotary positions recorded";
        const std::vector<double>& v = Records()[feature].values;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(v[4 + i], q[i] * c.sign[i], 1e-9) << "axis " << i;
        ASSERT_GT(position, feature) << "the position record follows";
        // The tool keeps its place on the work: the record holds it on the tilted plane.
        double work[3];
        TransformPoint4(CurrentChannelState().tiltMatrix, Records()[position].values.data(), work);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(work[i], i + 1.0, 1e-9) << "axis " << i;
        EXPECT_TRUE(Of(1621).empty()) << "the axes do not move";
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[i], 0, 1e-9);
        Run("PLANE RESET STAY\nM30\n");
    }
}
