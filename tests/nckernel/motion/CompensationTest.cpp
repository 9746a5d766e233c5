// Cutter radius compensation over whole programs: the compensated path of lines and arcs, the
// reversed direction, a negative offset, the faults that stop the run, and the corner rules.

#include "nckernel/interp/MoveDivision.h"
#include "nckernel/motion/CompCommands.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/RadiusComp.h"
#include "nckernel/motion/StatusTexts.h"

#include "MotionTestMachine.h"

using namespace motiontest;

namespace {

constexpr const char* kCompContour = "G0 X-10. Y-10. Z5.\n"
                                 "G1 Z-5. F200\n"
                                 "N1 G41 D1 X0 Y0 F500\n"
                                 "N2 Y40.\n"
                                 "N3 X30.\n"
                                 "N4 Y20.\n"
                                 "N5 X50.\n"
                                 "N6 G3 X60. Y30. J10.\n"
                                 "N7 G1 Y50.\n"
                                 "N8 G40 X70. Y60.\n"
                                 "M30\n";

constexpr const char* kReversed = "G0 X70. Y60. Z5.\n"
                                  "G1 Z-5. F200\n"
                                  "N1 G42 D1 X60. Y50. F500\n"
                                  "N2 Y30.\n"
                                  "N3 G2 X50. Y20. I-10.\n"
                                  "N4 G1 X30.\n"
                                  "N5 Y40.\n"
                                  "N6 X0\n"
                                  "N7 Y0\n"
                                  "N8 G40 X-10. Y-10.\n"
                                  "M30\n";

struct P2 {
    double x, y;
};

class CompensationTest : public MotionProgramTest {
protected:
    // Plane points of the tool path in XY after the plunge: lines and arc ends.
    static std::vector<P2> CutPath() {
        std::vector<P2> out;
        for (const Record& r : ToolPath())
            if (r.kind == 3) out.push_back({r.values[0], r.values[1]});
        return out;
    }
    // The same points where the tool meets the stock.
    static void ExpectMachinePath(const std::vector<P2>& want) {
        std::vector<P2> got;
        for (const Record& r : ToolPath())
            if (r.kind == 3) got.push_back({r.machine[0], r.machine[1]});
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "machine point " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "machine point " << i;
        }
    }
    static void ExpectPath(const std::vector<P2>& want) {
        const std::vector<P2> got = CutPath();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "point " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "point " << i;
        }
    }
    static std::vector<Record> Arcs(int kind) {
        std::vector<Record> out;
        for (const Record& r : Records())
            if (r.code % 100 == 12 && r.kind == kind) out.push_back(r);
        return out;
    }
    static int CompAlarms() {
        int n = 0;
        for (long code : {-2018L, -2019L, -2020L, -2021L, -2022L})
            n += CountMessages(code);
        return n;
    }
};

TEST_F(CompensationTest, LeftCompensationOfLinesAndArc) {
    SetDiameterOffset(1, false, 5.0);
    Run(kCompContour);
    // The plunge, then the compensated contour.
    ExpectPath({{-10, -10}, {-5, 0}, {-5, 45}, {35, 45}, {35, 25}, {50, 25}, {55, 30}, {55, 50}, {70, 60}});
    const auto comp = Arcs(3);
    ASSERT_EQ(comp.size(), 1u);
    EXPECT_EQ(comp[0].code, 912);
    EXPECT_NEAR(comp[0].values[2], 50.0, 1e-9);
    EXPECT_NEAR(comp[0].values[3], 30.0, 1e-9);
    EXPECT_EQ(comp[0].pathClass, GetPathClassSettings().feed);
    // The programmed arc beside it: kind 2 on the compensation path class.
    const auto programmed = Arcs(2);
    ASSERT_EQ(programmed.size(), 1u);
    EXPECT_EQ(programmed[0].code, 912);
    EXPECT_NEAR(programmed[0].values[0], 60.0, 1e-12);
    EXPECT_NEAR(programmed[0].values[1], 30.0, 1e-12);
    EXPECT_EQ(programmed[0].pathClass, GetPathClassSettings().auxCircle);
    EXPECT_EQ(CompAlarms(), 0);
    EXPECT_NEAR(GetMoveTotals().cuttingLength, 187.062, 5e-4);
    EXPECT_EQ(RadiusCompMode(), 1441);
    EXPECT_EQ(GetNcPositionState().program[0], 70.0);
}

std::vector<P2> g_ends;
void CollectArcEnds(const double p[3], int kind, int, int endMark) {
    if (kind == 3 && endMark == 0x80) g_ends.push_back({p[0], p[1]});
}
void CollectLineEnds(const double*, const double to[3], int kind, int, int mark, double) {
    if (kind == 3 && mark == 128) g_ends.push_back({to[0], to[1]});
}

// The motion file of the run, scanned through the record consumer, cuts the same path.
TEST_F(CompensationTest, MotionFileReplaysTheSamePathAndTotals) {
    SetDiameterOffset(1, false, 5.0);
    Run(kCompContour);
    const std::vector<P2> live = CutPath();
    const MoveTotals liveTotals = GetMoveTotals();
    const std::wstring mof = GetNcKernelSettings().motionFilePath;
    ASSERT_FALSE(mof.empty());

    GetMoveTotals() = MoveTotals{};
    GetMotionReplayState() = MotionReplayState{};
    g_ends.clear();
    SetCuttingDispatch(CollectArcEnds);
    SetMoveStepCutter(CollectLineEnds);
    ASSERT_GT(ReplayMotionFile(mof), 0);
    SetMoveStepCutter(nullptr);
    ASSERT_EQ(g_ends.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_NEAR(g_ends[i].x, live[i].x, 1e-9) << i;
        EXPECT_NEAR(g_ends[i].y, live[i].y, 1e-9) << i;
    }
    EXPECT_NEAR(GetMoveTotals().cuttingLength, 187.062, 5e-4);
    EXPECT_NEAR(GetMoveTotals().cuttingLength, liveTotals.cuttingLength, 1e-9);
    EXPECT_NEAR(GetMoveTotals().cuttingTime, liveTotals.cuttingTime, 1e-12);
    EXPECT_NEAR(GetMoveTotals().rapidLength, liveTotals.rapidLength, 1e-9);
}

TEST_F(CompensationTest, RightCompensationBackwardsGivesTheSamePath) {
    SetDiameterOffset(1, false, 5.0);
    Run(kReversed);
    ExpectPath({{70, 60}, {55, 50}, {55, 30}, {50, 25}, {35, 25}, {35, 45}, {-5, 45}, {-5, 0}, {-10, -10}});
    const auto comp = Arcs(3);
    ASSERT_EQ(comp.size(), 1u);
    EXPECT_EQ(comp[0].code, 512);
    EXPECT_EQ(CompAlarms(), 0);
    EXPECT_NEAR(GetMoveTotals().cuttingLength, 187.062, 5e-4);
}

// Incremental words and radius arcs, with words of the look-ahead blocks that must not leak into
// the block executed after them.
TEST_F(CompensationTest, IncrementalContourOfRadiusArcs) {
    SetDiameterOffset(1, false, 1.0);
    Run("G0 X0 Y0 Z0\nG1 Z-1. F500\nG91\nG41 D1 X10. Y0\nG1 X10.\nG3 X5. Y5. R5.\nG1 Y10.\n"
        "G2 X5. Y5. R5.\nG1 X10.\nG2 X5. Y-5. R5.\nG1 Y-10.\nG3 X5. Y-5. R5.\nG1 G40 X10.\nM30\n");
    ExpectPath({{0, 0},
                {10, 1},
                {20, 1},
                {24, 5},
                {24, 15},
                {30, 21},
                {40, 21},
                {46, 15},
                {46, 5},
                {50, 1},
                {60, 0}});
    EXPECT_EQ(CompAlarms(), 0);
    EXPECT_EQ(CountMessages(-2009), 0);
}

TEST_F(CompensationTest, NegativeOffsetCutsOnTheOtherSide) {
    SetDiameterOffset(2, false, -5.0);
    std::string program = kCompContour;
    program.replace(program.find("G41 D1"), 6, "G42 D2");
    Run(program);
    ExpectPath({{-10, -10}, {-5, 0}, {-5, 45}, {35, 45}, {35, 25}, {50, 25}, {55, 30}, {55, 50}, {70, 60}});
    EXPECT_EQ(CompAlarms(), 0);
}

// The command repeated while its compensation is in force keeps the side a negative offset put it
// on, in the blocks read ahead as in the block itself.
TEST_F(CompensationTest, RepeatedCommandWithANegativeOffsetKeepsItsSide) {
    SetDiameterOffset(2, false, -5.0);
    for (const char* repeated : {"N3 X30.", "N5 X50.", "N7 G1 Y50."}) {
        SCOPED_TRACE(repeated);
        std::string program = kCompContour;
        program.replace(program.find("G41 D1"), 6, "G42 D2");
        const std::string block(repeated);
        program.replace(program.find(block), block.size(), block.substr(0, 3) + "G42 " + block.substr(3));
        Run(program);
        ExpectPath({{-10, -10}, {-5, 0}, {-5, 45}, {35, 45}, {35, 25}, {50, 25}, {55, 30}, {55, 50}, {70, 60}});
        EXPECT_EQ(CompAlarms(), 0);
    }
}

// A side command whose block brings a negative offset means the other side, and the blocks before
// it, which read it ahead, meet it on that side: the path is the one of the same command on the
// other side with the positive offset.
TEST_F(CompensationTest, NegativeOffsetOfABlockReadAheadTakesItsSideThere) {
    SetDiameterOffset(1, false, 5.0);
    SetDiameterOffset(2, false, -5.0);
    struct Case {
        const char* block;
        const char* same;
    } cases[] = {
        {"N3 G42 D2 X30.", "N3 G41 D1 X30."},
        {"N3 G41 D2 X30.", "N3 G42 D1 X30."},
        {"N5 G41 D2 X50.", "N5 G42 D1 X50."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        const auto edited = [](std::string block) {
            std::string program = kCompContour;
            const std::string plain = block.substr(0, 2) + block.substr(block.rfind(' '));
            program.replace(program.find(plain), plain.size(), block);
            return program;
        };
        Run(edited(c.same));
        const std::vector<P2> want = CutPath();
        Run(edited(c.block));
        std::vector<P2> got = CutPath();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "point " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "point " << i;
        }
        EXPECT_EQ(CompAlarms(), 0);
    }
}

TEST_F(CompensationTest, OffsetLargerThanAnInsideArcStopsBeforeTheArc) {
    SetDiameterOffset(3, false, 12.0);
    std::string program = kCompContour;
    program.replace(program.find("D1"), 2, "D3");
    Run(program);
    ExpectPath({{-10, -10}, {-12, 0}, {-12, 52}, {42, 52}, {42, 32}, {50, 32}});
    EXPECT_EQ(CountMessages(-2022), 1);
    EXPECT_TRUE(Arcs(3).empty());
    EXPECT_EQ(GetRunControlState().stopRequest + GetRunControlState().programEnd, 1)
        << "the run ends on the fault, not on M30";
}

TEST_F(CompensationTest, WearIsAddedToTheGeometryOfTheSameNumber) {
    SetDiameterOffset(1, false, 4.0);
    SetDiameterOffset(1, true, 1.0);
    // Number 1000 + 1 would alias the wear of number 1 in one shared table.
    SetDiameterOffset(1001, false, 99.0);
    Run(kCompContour);
    EXPECT_NEAR(CutPath()[1].x, -5.0, 1e-12);
}

// The D word's value is the controller's answer, not the plain table: D1 has geometry 4 and wear 1
// in the D table and 3 in the H table. Left of the move up the Y axis the path runs at X = -value.
TEST_F(CompensationTest, OffsetValueIsTheControllersAnswer) {
    struct Case {
        int controller; // 0: none
        std::vector<std::wstring> options;
        double value;
    } cases[] = {
        {1, {}, 5.0},            // memory C: geometry plus wear of the D table
        {1, {L"MEMORY_A"}, 3.0}, // memory A: one table for H and D, no wear
        {15, {}, 4.0},           // the OSP offset is the geometry alone
        {0, {}, 0.0},            // nobody answers: no value, the path stays the programmed one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "controller " << c.controller << " options " << c.options.size());
        DestroyActiveCnc();
        if (c.controller != 0) {
            int32_t created = 0;
            CreateCnc(created, c.controller, c.options);
            ASSERT_EQ(created, 1);
        }
        ResetMotionState();
        SetDiameterOffset(1, false, 4.0);
        SetDiameterOffset(1, true, 1.0);
        SetLengthOffset(1, false, 3.0);
        Run(kCompContour);
        const std::vector<P2> path = CutPath();
        ASSERT_GE(path.size(), 3u);
        EXPECT_NEAR(path[1].x, -c.value, 1e-9);
        EXPECT_NEAR(path[2].x, -c.value, 1e-9);
        EXPECT_NEAR(path[2].y, 40.0 + c.value, 1e-9);
        EXPECT_EQ(GetToolOffsetState().DValue, c.value);
    }
}

TEST_F(CompensationTest, ZeroOffsetNumberOrAmountKeepsCompensationOff) {
    // No D word at all, then D2 whose value is 0: the path stays the programmed one.
    Run("G0 X0 Y0 Z0\nG1 G41 X10. Y0 F100\nX20.\nG40 X30.\nG41 D2 X40.\nX50.\nM30\n");
    ExpectPath({{10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}});
    EXPECT_EQ(RadiusCompMode(), 1441);
}

// An arc given by its radius word, under the letter its definition names: the look-ahead takes the
// same centre as the arc itself, so the path is the one of the centre-word contour.
TEST_F(CompensationTest, RadiusArcUnderTheDefinitionsLetter) {
    struct Case {
        const wchar_t* option;
        const char* arc;
    } cases[] = {{nullptr, "N6 G3 X60. Y30. R10.\n"}, {L"Radius=Q", "N6 G3 X60. Y30. Q10.\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arc);
        DeclareMachine();
        if (c.option != nullptr) Define(L"CCW_MOVE", L"G03", c.option);
        SetDiameterOffset(1, false, 5.0);
        std::string program = kCompContour;
        const std::string centreWords = "N6 G3 X60. Y30. J10.\n";
        program.replace(program.find(centreWords), centreWords.size(), c.arc);
        Run(program);
        ExpectPath({{-10, -10}, {-5, 0}, {-5, 45}, {35, 45}, {35, 25}, {50, 25}, {55, 30}, {55, 50}, {70, 60}});
        EXPECT_EQ(CompAlarms(), 0);
    }
}

// A change of side while compensation is in force goes to the side the command means: with the
// sides exchanged (a mirroring plane conversion) the left command means the right side.
TEST_F(CompensationTest, SideChangeInForceTakesTheMeantSide) {
    GetNcRunState().RunMode = 1202;
    ToolOffsetState& o = GetToolOffsetState();
    o.ToolCompEnabled = 1;
    o.DNumber = 1, o.DWordGiven = 1, o.DValue = 5.0;
    GetCompensationState().CompOffsetAmount = 5.0;
    struct Case {
        int32_t state;
        bool swapped, left;
        int32_t after;
    } cases[] = {
        {1421, false, false, 1431}, {1431, false, true, 1421},  {1421, false, true, 1421},
        {1421, true, true, 1431},   {1431, true, false, 1421},  {1431, true, true, 1431},
        {1421, true, false, 1421},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << (c.swapped ? " swapped" : "")
                                        << (c.left ? " left" : " right"));
        RadiusCompMode() = c.state;
        GetCompensationState().LookaheadCompState = c.state;
        GetCoordinateState().CompSideReversed = c.swapped ? 1 : 0;
        if (c.left)
            OnCmd_RADIUS_COMP_LEFT(nullptr, nullptr);
        else
            OnCmd_RADIUS_COMP_RIGHT(nullptr, nullptr);
        EXPECT_EQ(RadiusCompMode(), c.after);
        EXPECT_EQ(GetCompensationState().LookaheadCompState, c.after);
    }
    GetCoordinateState().CompSideReversed = 0;
    RadiusCompMode() = 1441;
    GetNcRunState().RunMode = 0;
}

// With a negative offset value each command means the other side, whatever the state it meets, and
// cuts there with the magnitude; an offset amount still negative (a D word of the same block) is
// turned with it. A start-up not yet made stays as it is.
TEST_F(CompensationTest, NegativeOffsetTakesTheOtherSideInForce) {
    GetNcRunState().RunMode = 1202;
    ToolOffsetState& o = GetToolOffsetState();
    o.ToolCompEnabled = 1;
    o.DNumber = 1, o.DWordGiven = 1, o.DValue = -5.0;
    struct Case {
        int32_t state;
        bool left;
        double amount;
        int32_t after;
        double amountAfter;
    } cases[] = {
        {1421, false, 5.0, 1421, 5.0},  {1431, true, 5.0, 1431, 5.0},   {1431, false, 5.0, 1421, 5.0},
        {1421, true, 5.0, 1431, 5.0},   {1440, true, 5.0, 1430, 5.0},   {1440, false, 5.0, 1420, 5.0},
        {1421, false, -5.0, 1421, 5.0}, {1431, false, -5.0, 1421, 5.0}, {1440, true, -5.0, 1430, 5.0},
        {1420, true, -5.0, 1420, -5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << (c.left ? " left" : " right") << " amount " << c.amount);
        RadiusCompMode() = c.state;
        GetCompensationState().LookaheadCompState = c.state;
        GetCompensationState().CompOffsetAmount = c.amount;
        if (c.left)
            OnCmd_RADIUS_COMP_LEFT(nullptr, nullptr);
        else
            OnCmd_RADIUS_COMP_RIGHT(nullptr, nullptr);
        EXPECT_EQ(RadiusCompMode(), c.after);
        EXPECT_EQ(GetCompensationState().CompOffsetAmount, c.amountAfter);
    }
    RadiusCompMode() = 1441;
    GetNcRunState().RunMode = 0;
}

// A side command read ahead notes the side its run takes with a negative offset value: the other
// one for the radius commands, its letter's for the diameter, Seicos and nose-radius commands.
TEST_F(CompensationTest, SideReadAheadIsTheSideOfTheRunForANegativeOffset) {
    ToolOffsetState& o = GetToolOffsetState();
    o.ToolCompEnabled = 1;
    o.DNumber = 1, o.DWordGiven = 1, o.DValue = -5.0;
    GetCompensationState().CompModeState = 14145; // the Seicos commands' diameter mode
    const struct {
        const char* what;
        int (*command)(NcAddressGroup*, NcCommandDef*);
        int32_t side;
    } cases[] = {
        {"radius left", OnCmd_RADIUS_COMP_LEFT, 1430},
        {"radius right", OnCmd_RADIUS_COMP_RIGHT, 1420},
        {"diameter left", OnCmd_DIA_COMP_LEFT, 1420},
        {"diameter right", OnCmd_DIA_COMP_RIGHT, 1430},
        {"Seicos left", OnCmd_RADIUS_COMP_LEFT_SEICOS, 1420},
        {"Seicos right", OnCmd_RADIUS_COMP_RIGHT_SEICOS, 1430},
        {"nose left", OnCmd_NOSE_R_COMP_LEFT, 1420},
        {"nose right", OnCmd_NOSE_R_COMP_RIGHT, 1430},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int32_t mode : {1202, 1204}) {
            RadiusCompMode() = 1441;
            GetCompensationState().LookaheadCompState = 1441;
            GetCompensationState().CompOffsetAmount = -5.0;
            GetNcRunState().RunMode = mode;
            c.command(nullptr, nullptr);
            EXPECT_EQ(GetCompensationState().LookaheadCompState, c.side) << "run mode " << mode;
        }
    }
    GetCompensationState().CompModeState = 1441;
    RadiusCompMode() = 1441;
    GetNcRunState().RunMode = 0;
}

// Corners of two lines: the 90-degree outside corner meets at r sqrt(2); a sharper one gets the
// square pair; a tangent joint adds nothing.
TEST_F(CompensationTest, CornerRules) {
    GetNcRunState().RunMode = 1202;
    RadiusCompMode() = 1421;
    GetCompensationState().CompOffsetAmount = 2.0;
    auto line = [](double angle, double px, double py) {
        OffsetVector v;
        v.recordCode = 403;
        v.angle = NormaliseAngle(angle + kPi / 2);
        v.vx = 2.0 * std::cos(v.angle);
        v.vy = 2.0 * std::sin(v.angle);
        v.px = px, v.py = py;
        return v;
    };
    // Left compensation, moving +X then turning right to -Y: outside corner of 90 degrees.
    ComputeCornerVectors(line(0.0, 10, 0), line(-kPi / 2, 10, 0));
    const CompensationState& c = GetCompensationState();
    ASSERT_NE(c.CornerChainHead, nullptr);
    EXPECT_EQ(c.CornerChainHead->next, nullptr);
    EXPECT_NEAR(c.CornerChainHead->vx, 2.0, 1e-12);
    EXPECT_NEAR(c.CornerChainHead->vy, 2.0, 1e-12);
    // 120-degree turn: the tool runs r past the end and crosses over.
    ComputeCornerVectors(line(0.0, 10, 0), line(-kPi * 2 / 3, 10, 0));
    ASSERT_NE(c.CornerChainHead->next, nullptr);
    EXPECT_NEAR(c.CornerChainHead->vx, 2.0, 1e-12);
    EXPECT_NEAR(c.CornerChainHead->vy, 2.0, 1e-12);
    // Straight on: nothing to add.
    ComputeCornerVectors(line(0.3, 1, 1), line(0.3, 1, 1));
    EXPECT_EQ(c.CornerChainHead->next, nullptr);
    EXPECT_NEAR(c.CornerChainHead->vx, line(0.3, 1, 1).vx, 1e-15);
    RadiusCompMode() = 1441;
    GetNcRunState().RunMode = 0;
}

// A flat inside arc (R 10, 2 long) between two steep lines: the lines' offsets meet the offset
// circle (radius 5) the wrong way round, so the compensated arc would run back nearly a full turn
// against the programmed one: -2022, no arc, stop.
TEST_F(CompensationTest, CompensatedArcRunningBackStops) {
    SetDiameterOffset(1, false, 5.0);
    Run("G0 X-20. Y30. Z5.\nG1 Z-5. F200\nG41 D1 X-10. Y20. F500\nX0 Y0\nG3 X2. Y0 R10.\nG1 X12. Y10.\n"
        "G40 X20. Y20.\nM30\n");
    EXPECT_EQ(CountMessages(-2022), 1);
    EXPECT_TRUE(Arcs(3).empty());
    EXPECT_EQ(GetRunControlState().stopRequest + GetRunControlState().programEnd, 1)
        << "the run ends on the fault, not on M30";
    for (const P2& q : CutPath())
        EXPECT_LT(q.x, 5.0) << "nothing of the line after the arc";
}

// Two inside corners around a line shorter than twice the offset: the offset line of X-3. runs
// from (-5,35) to (2,35), against the programmed move. The control warns with -2021 and still cuts
// it, then goes on with the program: the wall at X2 follows, the cancel ends at the programmed point.
TEST_F(CompensationTest, CornerLinkAgainstTheMoveWarnsAndStillCuts) {
    SetDiameterOffset(1, false, 5.0);
    Run("G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nG41 D1 X0 Y0 F500\nY40.\nX-3.\nY0\nG40 X-10. Y-10.\nG0 Z5.\nM30\n");
    EXPECT_EQ(CountMessages(-2021), 1);
    ExpectPath({{-10, -10}, {-5, 0}, {-5, 35}, {2, 35}, {2, 0}, {-10, -10}});
    EXPECT_EQ(GetRunControlState().stopRequest, 0) << "a warning, not a stop";
    EXPECT_EQ(RadiusCompMode(), 1441);
    EXPECT_EQ(GetNcPositionState().program[0], -10.0);
    EXPECT_EQ(GetNcPositionState().program[1], -10.0);
    EXPECT_EQ(GetNcPositionState().program[2], 5.0) << "the retract after the cancel ran";
}

TEST_F(CompensationTest, LineIntoAnArcNeedingAMadeUpPointStops) {
    GetNcRunState().RunMode = 1202;
    RadiusCompMode() = 1421;
    GetCompensationState().CompOffsetAmount = 1.0;
    OffsetVector prev;
    prev.recordCode = 403;
    prev.angle = kPi / 2;
    prev.vx = 0.0, prev.vy = 1.0;
    // An arc whose offset circle lies far from the offset line: no intersection exists.
    OffsetVector next;
    next.recordCode = 912;
    next.moveCode = 5021;
    next.px = 0, next.py = 0;
    next.cx = 0, next.cy = 100;
    next.angle = kPi / 2;
    next.vx = 0.0, next.vy = 1.0;
    OffsetVector v0 = prev;
    IntersectOffsetWithArc(v0, next, 1.0);
    EXPECT_EQ(CountMessages(-2020), 0) << "a real intersection";
    next.cx = 0, next.cy = -100;
    next.vy = -1.0;
    next.angle = 3 * kPi / 2;
    v0 = prev;
    IntersectOffsetWithArc(v0, next, 1.0);
    EXPECT_EQ(CountMessages(-2020), 1);
    EXPECT_EQ(GetRunControlState().stopRequest, 1);
    RadiusCompMode() = 1441;
    GetNcRunState().RunMode = 0;
}

} // namespace

namespace {

// "r_prc" on the arc definition: the compensated arc of radius 5 (N6 of the contour) cuts at
// E R / (D + R), not below the option's percentage of E; an offset that cancels the radius, or
// constant surface speed, keeps E.
TEST_F(CompensationTest, ReducedFeedOfCompensatedArcs) {
    SetDiameterOffset(1, false, 5.0);
    SetDiameterOffset(2, false, -5.0);
    const double arc = 2.5 * kPi; // quarter circle of radius 5
    const std::string contour = kCompContour;
    const std::string right =
        contour.substr(0, contour.find("G41 D1")) + "G42 D2" + contour.substr(contour.find("G41 D1") + 6);
    // Under constant surface speed the arc keeps its feed: that mode reduces nothing.
    Define(L"SPSPEEDCTL_ON", L"G96");
    Define(L"SPSPEEDCTL_OFF", L"G97");
    const std::string css = "G96 S100\n" + contour.substr(0, contour.rfind("M30")) + "G97\nM30\n";
    Run(contour);
    const double plain = GetMoveTotals().cuttingTime;
    struct Case {
        const wchar_t* option; // the arc definition's options: "r_prc" and the percentage
        const wchar_t* percent;
        const std::string* program;
        double feed; // of the arc
    } cases[] = {
        {L"R_PRC", L"0", &contour, 500.0 * 5 / (5 + 5)},
        {L"r_prc", L"60", &contour, 300.0},
        {L"r_prc", L"150", &contour, 500.0}, // clamped to 100 %
        {L"r_prc", L"0", &right, 500.0},     // D -5 with R 5: D + R = 0
        {L"rprc", L"0", &contour, 500.0},
        {L"R_PRC", L"0", &css, 500.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << *c.program << c.percent);
        for (NcCommandDef* d = FindAddressGroup(L'G')->definitions; d != nullptr; d = d->next)
            if (d->value == 3.0) {
                std::wcscpy(d->options[0], c.option);
                std::wcscpy(d->options[1], c.percent);
            }
        GetMoveTotals() = MoveTotals{};
        Run(*c.program);
        EXPECT_EQ(CompAlarms(), 0);
        EXPECT_NEAR(GetMoveTotals().cuttingTime - plain, arc / c.feed - arc / 500.0, 1e-12);
    }
}

} // namespace

namespace {

// Diameter compensation: D1 = 10 as a diameter cuts the contour of a radius offset of 5; a negative
// diameter on the right side cuts that contour too (the side is not flipped, the offset is).
TEST_F(CompensationTest, DiameterCompensationHalvesTheOffset) {
    Define(L"DIA_COMP_LEFT", L"G38");
    Define(L"DIA_COMP_RIGHT", L"G39");
    const std::string contour = kCompContour;
    const size_t at = contour.find("G41 D1");
    for (const char* command : {"G38 D1", "G39 D2"}) {
        SCOPED_TRACE(command);
        SetDiameterOffset(1, false, 10.0);
        SetDiameterOffset(2, false, -10.0);
        Run(contour.substr(0, at) + command + contour.substr(at + 6));
        EXPECT_EQ(CompAlarms(), 0);
        ExpectPath(
            {{-10, -10}, {-5, 0}, {-5, 45}, {35, 45}, {35, 25}, {50, 25}, {55, 30}, {55, 50}, {70, 60}});
        EXPECT_EQ(GetCompensationState().CompAmountIsDiameter, 1);
    }
    // G41 after it takes its value as a radius again.
    SetDiameterOffset(1, false, 5.0);
    Run(kCompContour);
    EXPECT_EQ(GetCompensationState().CompAmountIsDiameter, 0);
    ExpectPath({{-10, -10}, {-5, 0}, {-5, 45}, {35, 45}, {35, 25}, {50, 25}, {55, 30}, {55, 50}, {70, 60}});
}

} // namespace

namespace {

// Nose-radius compensation sets the side as G41/G42 do and reports its value; without an offset
// number it does nothing.
TEST_F(CompensationTest, NoseRadiusCompensation) {
    Define(L"NOSE_R_COMP_LEFT", L"G46");
    Define(L"NOSE_R_COMP_CANCEL", L"G45");
    SetDiameterOffset(1, false, 5.0);
    std::string program = kCompContour;
    program.replace(program.find("G41 D1"), 6, "G46 D1");
    program.replace(program.find("G40"), 3, "G45");
    Run(program);
    EXPECT_EQ(CompAlarms(), 0);
    ExpectPath({{-10, -10}, {-5, 0}, {-5, 45}, {35, 45}, {35, 25}, {50, 25}, {55, 30}, {55, 50}, {70, 60}});
    EXPECT_EQ(CountMessages(9027), 1);
    EXPECT_EQ(CountMessages(9028), 1);
    EXPECT_EQ(RadiusCompMode(), 1441);
    EXPECT_EQ(std::wstring(GetMotionStatusTexts().radiusComp), L"G45");

    program = kCompContour;
    program.replace(program.find("G41 D1"), 6, "G46 D0");
    Run(program);
    ExpectPath({{-10, -10}, {0, 0}, {0, 40}, {30, 40}, {30, 20}, {50, 20}, {60, 30}, {60, 50}, {70, 60}});
}

} // namespace

namespace {

// Blocks without a plane move between compensated elements are read ahead, then run once, in their
// place: the path is that of the plain contour, the spindle speed record comes once and after the
// element before it, and the feed of such a block applies from there on.
TEST_F(CompensationTest, BlocksReadAheadRunOnceInTheirPlace) {
    SetDiameterOffset(1, false, 5.0);
    Run("G0 X-10. Y-10. Z5.\n"
        "G1 Z-5. F200\n"
        "N1 G41 D1 X0 Y0 F500\n"
        "(a comment)\n"
        "S1200\n"
        "M08\n"
        "N2 Y40.\n"
        "F300\n"
        "N3 X30.\n"
        "N4 Y20.\n"
        "N8 G40 X40. Y10.\n"
        "M30\n");
    EXPECT_EQ(CompAlarms(), 0);
    ExpectPath({{-10, -10}, {-5, 0}, {-5, 45}, {35, 45}, {35, 20}, {40, 10}});
    int speeds = 0;
    size_t speedAt = 0, firstCut = 0;
    for (size_t i = 0; i < Records().size(); ++i) {
        const Record& r = Records()[i];
        if (r.code == 6001 && r.values[0] == 1200.0) {
            ++speeds;
            speedAt = i;
        }
        if (firstCut == 0 && r.code == 403 && r.kind == 3 && r.values[0] == -5.0 && r.values[1] == 0.0)
            firstCut = i;
    }
    EXPECT_EQ(speeds, 1) << "S1200 runs once";
    EXPECT_GT(speedAt, firstCut) << "after the start-up move of N1";
    EXPECT_EQ(GetMoveState().CoolantState, 1);
    EXPECT_EQ(GetMoveState().SpindleSpeed, 1200.0);
    EXPECT_EQ(GetNcPositionState().program[0], 40.0);
}

// Blocks of axis words only, without a sequence number, are read ahead by the compensation and
// still executed: the contour without N words gives the same path, and a Z move in the middle keeps
// the offset point of the corner before it; blocks that move nothing in the plane are skipped by the
// corner.
TEST_F(CompensationTest, UnnumberedBlocksAndAPlungeWhileCompensating) {
    struct Point3 {
        double x, y, z;
    };
    struct Case {
        const char* contour;
        std::vector<Point3> path;
    } cases[] = {
        {"Y40.\nX30.\nY20.\nX50.\n",
         {{-5, 0, -5}, {-5, 45, -5}, {35, 45, -5}, {35, 25, -5}, {50, 25, -5}, {70, 60, -5}}},
        {"Y40.\nX30.\nZ-4.\nY20.\nX50.\n",
         {{-5, 0, -5}, {-5, 45, -5}, {35, 45, -5}, {35, 45, -4}, {35, 25, -4}, {50, 25, -4}, {70, 60, -4}}},
        // A feed word, a dwell whose X is its time, and two Z moves: none is a contour element.
        {"Y40.\nF300\nX30.\nG4 X1.\nY20.\nZ-3.\nZ-6.\nX50.\n",
         {{-5, 0, -5}, {-5, 45, -5}, {35, 45, -5}, {35, 25, -5}, {35, 25, -3}, {35, 25, -6}, {50, 25, -6},
          {70, 60, -6}}},
    };
    SetDiameterOffset(1, false, 5.0);
    for (const Case& c : cases) {
        Run(std::string("G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nG41 D1 X0 Y0 F500\n") + c.contour +
            "G40 X70. Y60.\nM30\n");
        std::vector<Point3> got;
        for (const Record& r : ToolPath())
            if (r.kind == 3) got.push_back({r.values[0], r.values[1], r.values[2]});
        ASSERT_EQ(got.size(), c.path.size() + 1) << c.contour; // the plunge first
        for (size_t i = 0; i < c.path.size(); ++i) {
            EXPECT_NEAR(got[i + 1].x, c.path[i].x, 1e-9) << c.contour << " point " << i;
            EXPECT_NEAR(got[i + 1].y, c.path[i].y, 1e-9) << c.contour << " point " << i;
            EXPECT_NEAR(got[i + 1].z, c.path[i].z, 1e-9) << c.contour << " point " << i;
        }
        EXPECT_EQ(CompAlarms(), 0) << c.contour;
    }
}

} // namespace

namespace {

// A D word on a compensated block, or alone in the block before it: read ahead it changes nothing,
// so the corner before its block keeps the old offset; from its run on the offset is the new one,
// and the next move's end corner lies on the new offsets of both that move and the element after
// it (the move itself runs from the old offset to the new one).
TEST_F(CompensationTest, OffsetChangedMidPathMovesTheCornerOntoTheNewOffsets) {
    SetDiameterOffset(1, false, 2.0);
    SetDiameterOffset(2, false, 3.0);
    const double arcOffset = std::sqrt(200.0) - 3.0; // the arc about (0,20) through (10,10), inside
    struct Case {
        const char* contour;
        std::vector<P2> path;
    } cases[] = {
        {"D2 X10.\nY0\nG40 X20. Y-10.\n", {{-2, 0}, {-2, 12}, {13, 13}, {13, 0}, {20, -10}}},
        {"D2\nX10.\nY0\nG40 X20. Y-10.\n", {{-2, 0}, {-2, 12}, {13, 13}, {13, 0}, {20, -10}}},
        {"D2 X10.\nG3 X-10. Y30. I-10. J10.\nG40 G1 X-20. Y20.\n",
         {{-2, 0},
          {-2, 12},
          {std::sqrt(arcOffset * arcOffset - 49.0), 13},
          {-10 + 3 / std::sqrt(2.0), 30 - 3 / std::sqrt(2.0)},
          {-20, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contour);
        Run(std::string("G0 X-10. Y-10. Z0\nG1 G41 D1 X0 Y0 F100\nY10.\n") + c.contour + "M30\n");
        EXPECT_EQ(CompAlarms(), 0);
        ExpectPath(c.path);
    }
}

} // namespace

namespace {

// G41/G42 with I, J and K: each straight move ends offset by the amount along the unit vector of
// the last I, J, K (a word left out keeps its value), on the left command's side of it and against
// it for the right one; the cancel move goes back to the programmed point.
TEST_F(CompensationTest, OffsetAlongTheProgrammedVector) {
    SetDiameterOffset(1, false, 2.0);
    const double h = 2.0 / std::sqrt(2.0);
    struct Case {
        const char* command;
        double sense;
    } cases[] = {{"G41", 1.0}, {"G42", -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Run(std::string("G0 X0 Y0 Z0\nG1 ") + c.command +
            " D1 X10. Y0 Z0 I0 J3. K4. F100\nX20. J0\nX30. J-1. K1.\nG40 X40.\nM30\n");
        EXPECT_EQ(CompAlarms(), 0);
        const double s = c.sense;
        const double want[][3] = {{10, s * 1.2, s * 1.6}, {20, 0, s * 2.0}, {30, -s * h, s * h}, {40, 0, 0}};
        std::vector<Record> cuts;
        for (const Record& r : ToolPath())
            if (r.kind == 3) cuts.push_back(r);
        ASSERT_EQ(cuts.size(), std::size(want));
        for (size_t i = 0; i < cuts.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(cuts[i].values[k], want[i][k], 1e-9) << "move " << i << " axis " << k;
        EXPECT_EQ(RadiusCompMode(), 1441);
    }
}

// An origin setting, a local offset or a plane rotation between two compensated moves: the
// look-ahead reads the move after it where it runs, not the command's words as a move, so the
// corner before the command is the contour's corner in the work, and the path goes on in the new
// frame from where the tool stands. The contour is mostly the rectangle 0..30 x 0..40 of the work,
// offset by 5 on the left: (-5, 45), (35, 45), (35, 0); the points cut after the command are
// written in its frame.
TEST_F(CompensationTest, FrameCommandsReadAheadBetweenCompensatedMoves) {
    Define(L"SET_ORIGIN", L"G92");
    Define(L"SELECT_WORK52", L"G52");
    Define(L"ROTATE_ON", L"G68");
    Define(L"ROTATE_CANCEL", L"G69");
    Define(L"SCALE_ON", L"G51", L"1");
    Define(L"SCALE_CANCEL", L"G50");
    SetDiameterOffset(1, false, 5.0);
    const std::vector<P2> start = {{-10, -10}, {-5, 0}};
    const struct {
        const char* rest;
        std::vector<P2> after; // the cut after the start-up
        std::vector<P2> machineAfter; // the same in the work
    } cases[] = {
        // The work's (0, 40) becomes (0, 0).
        {"G92 X0 Y0\nX30.\nY-40.\nG40 X-40. Y-50.\n", {{-5, 45}, {35, 5}, {35, -40}, {-40, -50}},
         {{-5, 45}, {35, 45}, {35, 0}, {-40, -10}}},
        // The frame lies 10 along X from the work's: X20. is the work's 30.
        {"G52 X10.\nX20.\nY0\nG40 X-20. Y-10.\n", {{-5, 45}, {25, 45}, {25, 0}, {-20, -10}},
         {{-5, 45}, {35, 45}, {35, 0}, {-10, -10}}},
        // Distances after a shift along Y start from the tool's place in the new frame.
        {"G52 Y5.\nG91 X30.\nY-40.\nG90 G40 X-10. Y-10.\n", {{-5, 45}, {35, 40}, {35, -5}, {-10, -10}},
         {{-5, 45}, {35, 45}, {35, 0}, {-10, -5}}},
        // An arc after the setting: its offset start (0, 45) of the work is (0, 5) in the new frame.
        {"G92 X0 Y0\nG3 X10. Y10. J10.\nG1 X30.\nG40 X40. Y0\n",
         {{-5, 45}, {0, 5}, {5, 10}, {5, 15}, {30, 15}, {40, 0}},
         {{-5, 45}, {0, 45}, {5, 50}, {5, 55}, {30, 55}, {40, 40}}},
        // An arc before the setting: the line after it goes on from the arc's offset end.
        {"G2 X10. Y50. I10.\nG92 X0 Y0\nG1 X20.\nG40 X30. Y-10.\n", {{-5, 40}, {10, 55}, {20, 5}, {30, -10}},
         {{-5, 40}, {10, 55}, {30, 55}, {40, 40}}},
        // A plunge before the setting keeps the vector in the old frame, one after it in the new.
        {"Z-4.\nG92 X0 Y0\nG3 X10. Y10. J10.\nG1 X30.\nG40 X40. Y0\n",
         {{-5, 45}, {-5, 45}, {0, 5}, {5, 10}, {5, 15}, {30, 15}, {40, 0}},
         {{-5, 45}, {-5, 45}, {0, 45}, {5, 50}, {5, 55}, {30, 55}, {40, 40}}},
        {"G92 X0 Y0\nZ-4.\nX30.\nY-40.\nG40 X-40. Y-50.\n",
         {{-5, 45}, {-5, 5}, {35, 5}, {35, -40}, {-40, -50}},
         {{-5, 45}, {-5, 45}, {35, 45}, {35, 0}, {-40, -10}}},
        // A rotation by nothing leaves the frame; its centre words are no move.
        {"G68 X0 Y0 R0\nX30.\nY0\nG40 X-10. Y-10.\n", {{-5, 45}, {35, 45}, {35, 0}, {-10, -10}},
         {{-5, 45}, {35, 45}, {35, 0}, {-10, -10}}},
        // The rest of the contour written turned by -90 degrees about (0, 40): the corner (35, 45) of
        // the work is (-5, 75) there, the end (35, 0) of the last side is (40, 75).
        {"G68 X0 Y40. R-90.\nY70.\nX40.\nG69\nG40 X-10. Y-10.\n", {{-5, 45}, {-5, 75}, {40, 75}, {-10, -10}},
         {{-5, 45}, {35, 45}, {35, 0}, {-10, -10}}},
        // The rest written half size about the work's zero: the tool's (0, 40) is (0, 20) there,
        // X15. Y20. runs along the work's Y40 to its X30, and the tool stays 5 off the work, 2.5 in
        // the frame: the corners (35, 45) and (35, 0) are (17.5, 22.5) and (17.5, 0). After G50 the
        // cancel runs to the work's (-10, -10).
        {"G51 X0 Y0 P2\nX15. Y20.\nY0\nG50\nG40 X-10. Y-10.\n",
         {{-5, 45}, {17.5, 22.5}, {17.5, 0}, {-10, -10}},
         {{-5, 45}, {35, 45}, {35, 0}, {-10, -10}}},
        // Doubled about the tool's (0, 40): the half circle over the work's (30, 40) of radius 30 joins
        // the side at X0 without a corner, the tool runs 5 outside it to the work's (65, 40), (32.5, 40)
        // in the frame, and down the side at the work's X60 to (65, 0), (32.5, 20) there.
        {"G51 X0 Y40. P2\nG2 X30. Y40. I15.\nG1 Y20.\nG50\nG40 X70. Y-10.\n",
         {{-5, 40}, {32.5, 40}, {32.5, 20}, {70, -10}},
         {{-5, 40}, {65, 40}, {65, 0}, {70, -10}}},
        // Scaled by -1 about the work's (15, 20), a half turn in the plane: the tool's (0, 40) is (30, 0)
        // there, X0 runs to the work's (30, 40) and Y40. down to (30, 0); the contour keeps its sense
        // and the corners (35, 45) and (35, 0) of the work are (-5, -5) and (-5, 40) in the frame.
        {"G51 X15. Y20. P-1\nX0\nY40.\nG50\nG40 X-10. Y-10.\n", {{-5, 45}, {-5, -5}, {-5, 40}, {-10, -10}},
         {{-5, 45}, {35, 45}, {35, 0}, {-10, -10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        ResetCoordinateState();
        Run(std::string("G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nG41 D1 X0 Y0 F500\nY40.\n") + c.rest + "M30\n");
        EXPECT_EQ(CompAlarms(), 0);
        std::vector<P2> want = start;
        want.insert(want.end(), c.after.begin(), c.after.end());
        ExpectPath(want);
        std::vector<P2> machine = start;
        machine.insert(machine.end(), c.machineAfter.begin(), c.machineAfter.end());
        ExpectMachinePath(machine);
    }
    // A command read ahead and refused tells so once, when its block runs: a turn about no axis.
    ResetCoordinateState();
    Run("G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nG41 D1 X0 Y0 F500\nY40.\nG68 X0 Y0 I0 J0 K0 R30.\nX30.\nY0\n"
        "G40 X-10. Y-10.\nM30\n");
    EXPECT_EQ(CountMessages(-2083), 1);
    ExpectPath({{-10, -10}, {-5, 0}, {-5, 45}, {35, 45}, {35, 0}, {-10, -10}});
    // G55 lies 10 along X and 5 along Y from G54: the work's (30, 40) is (20, 35) there.
    for (int i = 0; i < 3; ++i)
        WorkCoordinateTable()[3].offset[i] = i == 0 ? 10.0 : i == 1 ? 5.0 : 0.0;
    for (const char* selection : {"G55\nX20.", "G55 X20."}) {
        SCOPED_TRACE(selection);
        ResetCoordinateState();
        Run(std::string("G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nG54 G41 D1 X0 Y0 F500\nY40.\n") + selection +
            "\nY-5.\nG40 X-20. Y-15.\nG54\nM30\n");
        EXPECT_EQ(CompAlarms(), 0);
        ExpectPath({{-10, -10}, {-5, 0}, {-5, 45}, {25, 40}, {25, -5}, {-20, -15}});
    }
    ResetWorkCoordinateTable();
    // A setting right after the start-up: G92 X10. Y10. puts the work's (0, 0) at (10, 10).
    ResetCoordinateState();
    Run("G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nG41 D1 X0 Y0 F500\nG92 X10. Y10.\nY50.\nX40.\nY10.\nG40 X0 "
        "Y0\nM30\n");
    EXPECT_EQ(CompAlarms(), 0);
    ExpectPath({{-10, -10}, {-5, 0}, {5, 55}, {45, 55}, {45, 10}, {0, 0}});
}

// A mirror image between two compensated moves: the moves after it are read in the mirrored frame,
// and the mirror turns the contour's sense, so the offset on the frame's left lies on the other side
// as the machine sees it.
TEST_F(CompensationTest, MirrorImageReadAheadBetweenCompensatedMoves) {
    DeclareMachine(L"G2.1M2.0X4.3Y4.3Z4.3I4.3J4.3K4.3R4.3F5.3N5.0P4.0L8.0Q4.3D4.0H4.0S5.0T4.0/");
    Define(L"MIRROR_ON", L"G51.1");
    Define(L"MIRROR_CANCEL", L"G50.1");
    SetDiameterOffset(1, false, 5.0);
    // Mirrored about the work's X15, where the tool's (0, 40) is (30, 40): X0 runs along the top to
    // the work's X30 and Y0 down its side, now 5 below the top and 5 inside the side. The corner at
    // (0, 40) is where the offset lines X-5 and Y35 meet, (-5, 35); the frame's (5, 35) and (5, 0)
    // are the work's (25, 35) and (25, 0), and the cancel runs to the work's (-10, -10).
    Run("G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nG41 D1 X0 Y0 F500\nY40.\nG51.1 X15.\nX0\nY0\nG50.1 X0\n"
        "G40 X-10. Y-10.\nM30\n");
    EXPECT_EQ(CompAlarms(), 0);
    ExpectPath({{-10, -10}, {-5, 0}, {-5, 35}, {5, 35}, {5, 0}, {-10, -10}});
    ExpectMachinePath({{-10, -10}, {-5, 0}, {-5, 35}, {25, 35}, {25, 0}, {-10, -10}});
    // Mirrored about the work's Y30 the tool's (0, 40) is (0, 20): X30. runs along the top, 5 below
    // it (Y25 of the frame), and Y60. down the work's X30 side, 5 inside it.
    ResetCoordinateState();
    Run("G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nG41 D1 X0 Y0 F500\nY40.\nG51.1 Y30.\nX30.\nY60.\nG50.1 Y0\n"
        "G40 X-10. Y-10.\nM30\n");
    EXPECT_EQ(CompAlarms(), 0);
    ExpectPath({{-10, -10}, {-5, 0}, {-5, 35}, {25, 25}, {25, 60}, {-10, -10}});
    ExpectMachinePath({{-10, -10}, {-5, 0}, {-5, 35}, {25, 35}, {25, 0}, {-10, -10}});
    // An arc after the mirror: G2 from the frame's (30, 40) about (30, 55) is the work's arc from
    // (0, 40) about (0, 55), turning the other way, and the tool runs 5 outside it, on a circle of
    // radius 20. Coming up the offset line X-5 the tool meets that circle at Y 55 - sqrt(375) and goes
    // round from there (the circle's other crossing, higher up, lies beyond the arc's start), to the
    // arc's offset end (30, 75) of the frame and on along the tangent line.
    ResetCoordinateState();
    Run("G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nG41 D1 X0 Y0 F500\nY40.\nG51.1 X15.\nG2 X30. Y70. J15.\n"
        "G1 X50.\nG50.1 X0\nG40 X-10. Y-10.\nM30\n");
    EXPECT_EQ(CompAlarms(), 0);
    ExpectPath({{-10, -10}, {-5, 0}, {-5, 55.0 - std::sqrt(375.0)}, {30, 75}, {50, 75}, {-10, -10}});
    ExpectMachinePath({{-10, -10}, {-5, 0}, {-5, 55.0 - std::sqrt(375.0)}, {0, 75}, {-20, 75}, {-10, -10}});
}

} // namespace
