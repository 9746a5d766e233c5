// The OSP hole and milling patterns run from MACTURN pattern statements, and a machine file that
// names MACTURN. Each hole runs the modal motion (here G01) at the hole's position; with a MODIN call
// waiting, each hole runs the called program once.

#include "nckernel/support/MacturnProgramKernel.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/cycles/OspHolePatterns.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSettings.h"

#include <array>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

class MacturnPatternKernel : public MacturnProgramKernel {
protected:
    void SetUp() override {
        MacturnProgramKernel::SetUp();
        testmachine::Define(L"CLW_MOVE", L"G02", testmachine::G02);
        // Integers are whole millimetres on this machine.
        GetNcMachineSettings().leastIncrement = 1.0;
    }
    void TearDown() override {
        GetNcMachineSettings().leastIncrement = 0.001;
        MacturnProgramKernel::TearDown();
    }
    // The moves, rounded to micrometres.
    static Points Holes() {
        Points p;
        for (const auto& [x, y] : Moved())
            p.emplace_back(std::round(x * 1000.0) / 1000.0, std::round(y * 1000.0) / 1000.0);
        return p;
    }
};

// The first move of a pattern that names its start is the start point's record; the holes follow.
TEST_F(MacturnPatternKernel, PatternsRunTheModalMotionAtEveryHole) {
    const double r = 10.0, c30 = r * std::cos(M_PI / 6), s30 = r * std::sin(M_PI / 6);
    auto round = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    const struct {
        const char* pattern;
        Points holes;
    } cases[] = {
        {"LAA X0 Y0 I10 K3 J0", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {"LAA X1. Y2. I10 K2 I5 J90", {{1, 2}, {1, 12}, {1, 22}, {1, 27}}},
        {"GRDX X0 Y0 I10 J5 K2 P1", {{0, 0}, {10, 0}, {20, 0}, {20, 5}, {10, 5}, {0, 5}}},
        {"GRDY X0 Y0 I10 J5 K1 P2", {{0, 0}, {0, 5}, {0, 10}, {10, 10}, {10, 5}, {10, 0}}},
        {"SQRX X0 Y0 I10 J5 K2 P1", {{0, 0}, {10, 0}, {20, 0}, {20, 5}, {10, 5}, {0, 5}}},
        {"SQRY X0 Y0 I10 J5 K1 P2", {{0, 0}, {0, 5}, {0, 10}, {10, 10}, {10, 5}, {10, 0}}},
        {"DGRDX X0 Y0 I10 J4 K1 P1", {{0, 0}, {10, 0}, {15, 2}, {5, 2}, {0, 4}, {10, 4}, {15, 6}, {5, 6}}},
        {"GRDX X100. Y0 I10 J5 K1 P1", {{100, 0}, {110, 0}, {110, 5}, {100, 5}}},
        {"ARC X0 Y0 I10 J0 Q30 K4", {{0, 0}, {10, 0}, {round(c30), round(s30)}, {round(s30), round(c30)}, {0, 10}}},
        {"BHC X0 Y0 I10 K-4 J30",
         {{0, 0}, {round(c30), round(-s30)}, {round(-s30), round(-c30)}, {round(-c30), round(s30)},
          {round(s30), round(c30)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        ClearMessageList(0);
        Moved().clear();
        Run(std::string("G01 F100.\n") + c.pattern + "\nM30\n");
        EXPECT_EQ(Holes(), c.holes);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(MacturnPatternKernel, OmittedHolesAreLeftOut) {
    Run("G01 F100.\nOMIT R2\nLAA X0 Y0 I10 K3 J0\nLAA X0 Y0 I10 K3 J0\nM30\n");
    // The omission ends with the pattern it served.
    EXPECT_EQ(Holes(), (Points{{0, 0}, {10, 0}, {30, 0}, {0, 0}, {10, 0}, {20, 0}, {30, 0}}));
}

TEST_F(MacturnPatternKernel, EachHoleRunsTheWaitingModalCallOnce) {
    Run("G01 F100.\nMODIN OSUB\nOMIT R2\nLAA X0 Y0 I10 K4 J0\nMODOUT\nG01 X50.\nM30\n"
        "OSUB\nVC1=VC1+1\nRTS\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 3.0);
    EXPECT_EQ(Holes(), (Points{{0, 0}, {10, 0}, {30, 0}, {40, 0}, {50, 0}}));
    EXPECT_EQ(GetOspPatternState().holeCount, -1);
    EXPECT_TRUE(Codes().empty());
}

// The called program's return in the block of its own pattern: the pattern ran after the return, in
// the caller, where the waiting MODIN call stepped it from its first hole again and called the
// program at each hole, which returned to run the pattern again, without end. The return, made as
// its statement is read, leaves the pattern behind.
TEST_F(MacturnPatternKernel, PatternInTheReturnBlockStaysWithTheCalledProgram) {
    const std::string caller = "VC1=0\nG01 F100.\nMODIN OSUB\nLAA X0 Y0 I10 K2 J0\nMODOUT\nG01 X50.\nM30\n";
    Run(caller + "OSUB\nVC1=VC1+1\nRTS\n");
    const Points plain = Holes();
    const double calls = Common(1).value;
    ASSERT_GT(calls, 1.0);
    // As with a return of its own: each hole of the caller's pattern calls the program once.
    ClearMessageList(0);
    Moved().clear();
    Run(caller + "OSUB\nVC1=VC1+1\nLAA X0 Y100 I5 K2 J0 RTS\n");
    EXPECT_DOUBLE_EQ(Common(1).value, calls);
    EXPECT_EQ(Holes(), plain);
    EXPECT_EQ(GetOspPatternState().holeCount, -1);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MacturnPatternKernel, RefusedPatternsRunNoHole) {
    ExpectAlarmWithoutMoves({
        {"G02 F100.\nLAA X0 Y0 I10 K3 J0\nM30\n", -2528},
        {"G01 F100.\nLAA X0 U0 Y0 I10 K3 J0\nM30\n", -2526},
        {"G01 F100.\nLAA X0 Y0 I10 K3\nM30\n", -2526},
        {"G01 F100.\nLAA X0 Y0 I10 K0 J0\nM30\n", -2525},
        {"G01 F100.\nLAA X0 Y0 I0 K2 J0\nM30\n", -2525},
        {"G01 F100.\nGRDX X0 Y0 I10 J5 K2\nM30\n", -2526},
        {"G01 F100.\nBHC X0 Y0 I-5 K4 J0\nM30\n", -2525},
        // More than 65535 holes in all, though each count is in range.
        {"G01 F100.\nGRDX X0 Y0 I1 J1 K300 P300\nM30\n", -2525},
        {"G01 F100.\nDGRDY X0 Y0 I1 J1 K200 P200\nM30\n", -2525},
    });
}

TEST_F(MacturnPatternKernel, HoleCountsOfThePatterns) {
    OspPatternState& s = GetOspPatternState();
    struct Word {
        wchar_t letter;
        double value;
    };
    const struct {
        int type;
        std::vector<Word> words;
        int count;
    } cases[] = {
        {139, {{L'I', 10}, {L'J', 5}, {L'K', 2}, {L'P', 1}}, 5},
        {141, {{L'I', 10}, {L'J', 5}, {L'K', 2}, {L'P', 1}}, 11},
        {143, {{L'I', 10}, {L'J', 5}, {L'K', 2}, {L'P', 1}}, 5},
        {145, {{L'I', 10}, {L'K', -6}, {L'J', 0}}, 6},
        {137, {{L'I', 10}, {L'K', 3}, {L'J', 0}}, 3},
        {137, {{L'I', 10}, {L'J', 0}}, 1},
        {146, {{L'I', 1}}, -1},
        {135, {{L'R', 1}}, 0},
        {139, {{L'I', 10}, {L'J', 5}, {L'K', 2}}, 0}, // P missing
        {139, {{L'I', 1}, {L'J', 1}, {L'K', 255}, {L'P', 255}}, 65535},
        {139, {{L'I', 1}, {L'J', 1}, {L'K', 300}, {L'P', 300}}, 0}, // more holes than one pattern runs
    };
    NcWordTable& table = GetNcWordTable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ClearMessageList(0);
        for (NcWordSlot& slot : table.slots)
            slot.setMark = 0;
        int order = 0;
        for (const Word& w : c.words) {
            NcWordSlot& slot = table.slots[NcWordSlotIndex(w.letter)];
            slot.setMark = 1;
            slot.decimalPoint = 1;
            slot.value = w.value;
            slot.orderIndex = order++;
        }
        s.patternType = c.type;
        EXPECT_EQ(CountOspPatternHoles(), c.count);
    }
    for (NcWordSlot& slot : table.slots)
        slot.setMark = 0;
    ForgetBlockSlotLists();
    ResetOspPatternState();
}


// The milling patterns: end points of every move (x, y, z), with a tool of radius 2 in D1.
std::vector<std::array<double, 3>> g_millingMoves;

void RecordMillingMove(int kind, int, int) {
    if (kind != 4) return;
    const std::vector<double>& v = GetMotionBuffer().values;
    if (v.size() < 3) return;
    std::array<double, 3> p;
    for (int i = 0; i < 3; ++i)
        p[i] = std::round(v[i] * 1000.0) / 1000.0 + 0.0;
    g_millingMoves.push_back(p);
    fanuckernel::g_moves.emplace_back(p[0], p[1]); // what the shared checks look at
}

class MacturnMillingKernel : public MacturnPatternKernel {
protected:
    void SetUp() override {
        MacturnPatternKernel::SetUp();
        SetMotionRecordConsumer(RecordMillingMove);
        g_millingMoves.clear();
        DiameterOffsetTable() = ToolOffsetTable{};
        DiameterOffsetTable().geometry[0] = 2.0;
    }
    void TearDown() override {
        DiameterOffsetTable() = ToolOffsetTable{};
        MacturnPatternKernel::TearDown();
    }
};

using Path = std::vector<std::array<double, 3>>;

TEST_F(MacturnMillingKernel, MillingPatternsCutTheirPaths) {
    const struct {
        const char* pattern;
        Path path;
    } cases[] = {
        {"PMIL X0 Y0 Z-1. I40. J12. R1. D1 P100",
         {{0, 0, 0}, {3, 3, 0}, {3, 3, 1}, {3, 3, -1}, {37, 3, -1}, {37, 5, -1}, {3, 5, -1}, {3, 7, -1},
          {37, 7, -1}, {37, 9, -1}, {3, 9, -1}, {3, 3, -1}, {2, 2, -1}, {2, 10, -1}, {38, 10, -1}, {38, 2, -1},
          {2, 2, -1}, {7, 7, 4}}},
        // Two levels of 2 down to the floor.
        {"PMIL X0 Y0 Z-4. I40. J12. Q2. R1. D1 P100",
         {{0, 0, 0},    {3, 3, 0},     {3, 3, 1},     {3, 3, -2},    {37, 3, -2},  {37, 5, -2},  {3, 5, -2},
          {3, 7, -2},   {37, 7, -2},   {37, 9, -2},   {3, 9, -2},    {3, 3, -2},   {3, 3, -4},   {37, 3, -4},
          {37, 5, -4},  {3, 5, -4},    {3, 7, -4},    {37, 7, -4},   {37, 9, -4},  {3, 9, -4},   {3, 3, -4},
          {2, 2, -4},   {2, 10, -4},   {38, 10, -4},  {38, 2, -4},   {2, 2, -4},   {7, 7, 1}}},
        {"RMILO X0 Y0 Z-1. I20. J10. Q2. R1. D1 P100 F50.",
         {{0, 0, 0}, {-9, -2, 0}, {-9, -2, 1}, {-9, -2, -1}, {22, -2, -1}, {22, 12, -1}, {-2, 12, -1},
          {-2, -2, -1}}},
        {"RMILI X0 Y0 Z-1. I40. J30. Q2. R1. D1 P100",
         {{0, 0, 0}, {9, 9, 0}, {9, 9, 1}, {9, 9, -1}, {4, 4, -1}, {2, 2, -1}, {38, 2, -1}, {38, 28, -1},
          {2, 28, -1}, {2, 2, -1}, {7, 7, 4}}},
        // The spiral from the pocket's middle line out to the walls, laps 4 apart.
        {"PMILR X0 Y0 Z-1. I30. J20. R1. D1 P100",
         {{0, 0, 0}, {10, 10, 0}, {10, 10, 1}, {10, 10, -1}, {20, 10, -1}, {24, 6, -1}, {24, 14, -1},
          {6, 14, -1}, {6, 6, -1}, {24, 6, -1}, {28, 2, -1}, {28, 18, -1}, {2, 18, -1}, {2, 2, -1}, {28, 2, -1},
          {28, 2, 1}, {7, 7, 4}}},
        {"PMILR X0 Y0 Z-1. I20. J30. R1. D1 P100",
         {{0, 0, 0}, {10, 10, 0}, {10, 10, 1}, {10, 10, -1}, {10, 20, -1}, {14, 24, -1}, {6, 24, -1},
          {6, 6, -1}, {14, 6, -1}, {14, 24, -1}, {18, 28, -1}, {2, 28, -1}, {2, 2, -1}, {18, 2, -1},
          {18, 2, 1}, {7, 7, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        ClearMessageList(0);
        g_millingMoves.clear();
        Run(std::string("G01 F100.\n") + c.pattern + "\nM30\n");
        EXPECT_EQ(g_millingMoves, c.path);
        EXPECT_TRUE(Codes().empty());
    }
}

// The worked face-milling example: I100 J40 with a radius of 10 at 70 % gives four passes 11.25
// apart, the first at 1.25, the last one a radius further than the others.
TEST_F(MacturnMillingKernel, FaceMillingPasses) {
    DiameterOffsetTable().geometry[0] = 10.0;
    Run("G01 F100.\nFMILR X0 Y0 Z-2. I100. J40. K0.5 Q3. R2. D1\nM30\n");
    const Path expected = {{0, 0, 0},        {-5, 1.25, 0},     {-5, 1.25, 2},     {-5, 1.25, -1.5},
                           {105, 1.25, -1.5}, {105, 12.5, -1.5}, {-5, 12.5, -1.5},  {-5, 23.75, -1.5},
                           {105, 23.75, -1.5}, {105, 35, -1.5},  {-15, 35, -1.5},   {-15, 35, 2}};
    EXPECT_EQ(g_millingMoves, expected);
    EXPECT_TRUE(Codes().empty());
    g_millingMoves.clear();
    // FMILF overhangs by the radius on both ends and steps from the start side.
    Run("G01 F100.\nFMILF X0 Y0 Z-2. I100. J40. R2. D1\nM30\n");
    const Path face = {{0, 0, 0},       {-15, 1.25, 0},  {-15, 1.25, 2},  {-15, 1.25, -2},
                       {115, 1.25, -2}, {115, 11.25, -2}, {-15, 11.25, -2}, {-15, 22.5, -2},
                       {115, 22.5, -2}, {115, 33.75, -2}, {-15, 33.75, -2}, {-15, 33.75, 2}};
    EXPECT_EQ(g_millingMoves, face);
}

TEST_F(MacturnMillingKernel, MillingPatternsRefuseWhatCannotBeCut) {
    ExpectAlarmWithoutMoves({
        {"FMILR X0 Y0 Z-2. I100. J40. K0.5 R2. D1\nM30\n", -2097}, // allowance without a depth of cut
        // An absent allowance is the least one: still no depth of cut, no wall stock above it.
        {"FMILR X0 Y0 Z-2. I100. J40. R2. D1\nM30\n", -2097},
        {"RMILO X0 Y0 Z-1. I20. J10. R1. D1\nM30\n", -2097},
        {"RMILI X0 Y0 Z-1. I40. J30. R1. D1\nM30\n", -2097},
        {"PMIL X0 Y0 Z-1. I40. J9. R1. D1\nM30\n", -2096}, // narrower than the tool and walls
        {"PMILR X0 Y0 Z-1. I40. J8. R1. D1\nM30\n", -2096},
        {"RMILO X0 Y0 Z-1. I20. J10. K3. Q2. R1. D1\nM30\n", -2097},
        {"RMILI X0 Y0 Z-1. I18. J30. Q2. R1. D1\nM30\n", -2097}, // no room for the rings
        {"RMILI X0 Y0 Z-1. I40. J30. K3. Q2. R1. D1\nM30\n", -2097},
        {"PMIL X0 Y0 Z-1. I40. J12. D1\nM30\n", -2526},             // no R level
        {"PMIL X0 Y0 Z-1. I40. J12. R1. D1 P0\nM30\n", -2526},      // no step-over
        {"PMIL X0 Y0 Z-1. I40. J12. Q0 R1. D1\nM30\n", -2526},      // a depth of cut that never gets down
        {"PMIL X0 Y0 Z-1. I40. J12. R1. D5\nM30\n", -2526},         // no tool radius in D5
        {"FMILF X0 Y0 Z-2. I9999. J9999. R2. D1 P1\nM30\n", -2526}, // beyond the move budget
    });
}

} // namespace

namespace {

std::vector<double> g_machineFileMoves;

void RecordMachineFileMove(int kind, int motionKind, int) {
    if (kind == 4 && motionKind != 0) g_machineFileMoves.push_back(GetMotionBuffer().values[0]);
}

int StraightCut(NcAddressGroup*, NcCommandDef*) {
    if (GetNcRunState().RunMode == 1204) return 0;
    const double* now = ProgramPosition();
    const NcWordSlot& x = GetNcWordTable().slots[NcWordSlotIndex(L'X')];
    if (x.setMark != 0) EmitMove(kMoveLinear, x.value, now[1], now[2], 0, 0, 0);
    return 0;
}

class MacturnMachineFileTest : public NcKernelTest {};

// The sample mill's machine file naming MACTURN on its MACRO line: the row installs the dialect,
// and its program runs through the file's own commands.
TEST_F(MacturnMachineFileTest, MacroLineSelectsTheDialect) {
    CloseMotionFile();
    GetNcKernelSettings().motionFilePath.clear();
    std::ifstream in(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string mch = std::regex_replace(text.str(), std::regex("MACRO +FANUC_CNC"), "MACRO     MACTURN");
    ASSERT_EQ(LoadMachineFile(WriteFile("mill.mch", mch).c_str()), 0);
    EXPECT_EQ(GetControllerSelection().installedEvaluator, MacturnEvaluator);
    for (NcCommandDef* d = FindAddressGroup(L'G')->definitions; d; d = d->next)
        if (d->row >= 0 && d->kind == 1 && d->value == 1) d->handler = StraightCut;
    GetRunControlState().machineReady = 1;
    SetMotionRecordConsumer(RecordMachineFileMove);
    g_machineFileMoves.clear();
    LoadText("OMAIN\nVC1=5\nCALL OSUB VA=2\nG01 X=VC1 F100.\nNLOOP VC1=VC1-4\nIF [VC1 GT 0] NLOOP\n"
             "G01 X=VC1\nM30\nOSUB\nVC1=VC1*VA\nRTS\n");
    treset_sw(0);
    g_machineFileMoves.clear(); // the reset's start records are not the program's moves
    ResetTextCursor();
    contexec();
    EXPECT_EQ(g_machineFileMoves, (std::vector<double>{10, -2}));
    std::vector<long> codes;
    for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
        if (n->msg.code != 0) codes.push_back(n->msg.code);
    EXPECT_TRUE(codes.empty());
    SetMotionRecordConsumer(nullptr);
    LoadMachineFile(nullptr);
}

} // namespace
