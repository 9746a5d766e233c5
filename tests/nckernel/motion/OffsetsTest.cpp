// Tool length compensation and offset words over programs: the position records of G43 and G49,
// the work selection between them, the separate geometry and wear tables and the work-offset
// columns by axis code.

#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/motion/OffsetWords.h"
#include "nckernel/motion/StatusTexts.h"

#include "MotionTestMachine.h"

using namespace motiontest;

namespace {

class OffsetsTest : public MotionProgramTest {
protected:
    static void SetWork(int index, double x, double y, double z) {
        WorkCoordEntry& e = WorkCoordinateTable()[index];
        e.offset[0] = x, e.offset[1] = y, e.offset[2] = z;
    }
    static std::vector<Record> Of(int code) {
        std::vector<Record> out;
        for (const Record& r : Records())
            if (r.code == code) out.push_back(r);
        return out;
    }
};

TEST_F(OffsetsTest, LengthCompensationAcrossWorkSelections) {
    // What G10 L2 P1/P2 and G10 L10 P1 R120. would set.
    SetWork(2, -200, -100, -300);
    SetWork(3, -150, -50, -250);
    ASSERT_TRUE(SetLengthOffset(1, false, 120.0));
    Run("G54 G0 X10. Y20.\nG43 H1 Z50.\nG55 X0 Y0\nG49 Z100.\nM30\n");

    const auto moves = Points(403, 5);
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[0][0], 10.0);
    EXPECT_EQ(moves[0][1], 20.0);
    EXPECT_EQ(moves[1], (std::vector<double>{10, 20, 50}));
    EXPECT_EQ(moves[2][0], 0.0);
    EXPECT_EQ(moves[2][1], 0.0);
    // The selection keeps the machine where it is: machine Z -130 reads 0 under G55 (Z -250, length 120).
    EXPECT_EQ(moves[2][2], 0.0);
    EXPECT_EQ(moves[3], (std::vector<double>{0, 0, 100}));

    const auto work = Of(4601);
    ASSERT_EQ(work.size(), 2u);
    EXPECT_EQ(work[0].values[0], 2.0);
    EXPECT_EQ(work[1].values[0], 3.0);

    const auto positions = Of(4010);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].values[6], -200.0);
    EXPECT_EQ(positions[0].values[7], -100.0);
    EXPECT_EQ(positions[0].values[8], -300.0);
    EXPECT_EQ(positions[0].values[9], 1510.0);
    EXPECT_EQ(positions[1].values[6], -150.0);
    EXPECT_EQ(positions[1].values[7], -50.0);
    EXPECT_EQ(positions[1].values[8], -250.0);
    EXPECT_EQ(positions[1].values[9], 1520.0) << "the cancel's record carries the mode it leaves";

    // The machine stands the offset higher while G43 is in force and comes back after G49.
    EXPECT_EQ(GetToolOffsetState().ActiveLengthOffset[2], 0.0);
    EXPECT_EQ(GetNcPositionState().machine[2], 100.0 - 250.0);
    EXPECT_EQ(LengthCompMode(), 1520);
}

TEST_F(OffsetsTest, LengthOffsetInForceAfterG43) {
    ASSERT_TRUE(SetLengthOffset(1, false, 120.0));
    Run("G0 X0 Y0 Z0\nG43 H1 Z50.\nM30\n");
    EXPECT_EQ(GetToolOffsetState().ActiveLengthOffset[2], 120.0);
    EXPECT_EQ(CurrentChannelState().toolLengthVector[2], 120.0);
    EXPECT_EQ(GetNcPositionState().machine[2], 170.0);
    EXPECT_EQ(GetNcPositionState().program[2], 50.0);
}

// In incremental mode a move is measured from where the tool tip stands: switching the length
// offset on or off moves the machine by the offset, as the control does, and the tip travels by the
// word alone.
TEST_F(OffsetsTest, IncrementalMovesAcrossALengthOffsetChange) {
    ASSERT_TRUE(SetLengthOffset(1, false, 120.0));
    struct Case {
        const char* program;
        double program_z, machine_z;
    } cases[] = {
        {"G91 G43 H1 Z-10.\n", 90.0, 90.0 + 120.0},
        {"G91 G43 H1\nZ-10.\n", 90.0, 90.0 + 120.0},
        {"G43 H1 Z50.\nG91 G49 Z-10.\n", 40.0, 40.0},
        {"G43 H1 Z50.\nG91 G49\nG0 Z-10.\n", 40.0, 40.0},
        {"G43 H1 Z50.\n", 50.0, 50.0 + 120.0}, // absolute: the word is where the tip goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Run(std::string("G90 G0 X0 Y0 Z100.\n") + c.program + "M30\n");
        EXPECT_NEAR(GetNcPositionState().program[2], c.program_z, 1e-9);
        EXPECT_NEAR(GetNcPositionState().machine[2], c.machine_z, 1e-9);
        const auto moves = Points(403, 5);
        ASSERT_FALSE(moves.empty());
        EXPECT_NEAR(moves.back()[2], c.program_z, 1e-9) << "the tip's recorded end";
    }
}

// A new H word while the length offset is in force replaces the offset, in its sense: the machine
// stands the new length above (G43) or below (G44) the tip.
TEST_F(OffsetsTest, HChangeInForceTakesTheNewLength) {
    ASSERT_TRUE(SetLengthOffset(1, false, 120.0));
    ASSERT_TRUE(SetLengthOffset(2, false, 100.0));
    Define(L"LENGTH_COMP_ON", L"G44", L"A-");
    struct Case {
        const char* program;
        double program_z, machine_z;
        const wchar_t* modal;
    } cases[] = {
        {"G43 H1 Z50.\nH2 Z50.\n", 50.0, 50.0 + 100.0, L"G43"},
        {"G43 H1 Z50.\nH2\nG0 Z40.\n", 40.0, 40.0 + 100.0, L"G43"},
        {"G44 H1 Z50.\nH2 Z50.\n", 50.0, 50.0 - 100.0, L"G44"},
        {"G43 H1 Z50.\nG43 H2 Z40.\n", 40.0, 40.0 + 100.0, L"G43"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Run(std::string("G90 G0 X0 Y0 Z100.\n") + c.program + "M30\n");
        EXPECT_NEAR(GetNcPositionState().program[2], c.program_z, 1e-9);
        EXPECT_NEAR(GetNcPositionState().machine[2], c.machine_z, 1e-9);
        EXPECT_EQ(LengthCompMode(), 1510);
        EXPECT_EQ(std::wstring(GetMotionStatusTexts().lengthComp), c.modal);
    }
}

TEST_F(OffsetsTest, NumberNIsElementNMinusOneOfSeparateTables) {
    OffsetTables& t = GetOffsetTables();
    ASSERT_TRUE(SetLengthOffset(1, false, 11.0));
    ASSERT_TRUE(SetLengthOffset(2, false, 22.0));
    ASSERT_TRUE(SetLengthOffset(1, true, 0.5));
    ASSERT_TRUE(SetDiameterOffset(1000, false, 3.0));
    EXPECT_EQ(t.length.geometry[0], 11.0);
    EXPECT_EQ(t.length.geometry[1], 22.0);
    EXPECT_EQ(t.length.wear[0], 0.5);
    EXPECT_EQ(t.diameter.geometry[999], 3.0);
    EXPECT_EQ(t.setFlags[999], 1);
    EXPECT_EQ(t.setFlags[0], 0);
    EXPECT_EQ(DiameterOffsetOf(1, true), 0.0) << "number 1000 is no wear slot of another number";
    EXPECT_FALSE(SetLengthOffset(0, false, 1.0));
    EXPECT_FALSE(SetDiameterOffset(kOffsetCount + 1, false, 1.0));
    EXPECT_EQ(LengthOffsetOf(-3, false), 0.0);
    Run("G0 X0 Y0 Z0\nG43 H1 Z10.\nM30\n");
    EXPECT_EQ(GetToolOffsetState().HValue, 11.0) << "H1 takes its own value, not that of H2";
}

TEST_F(OffsetsTest, ZeroHNumberCancelsLengthCompensation) {
    ASSERT_TRUE(SetLengthOffset(3, false, 40.0));
    Run("G0 X0 Y0 Z0\nG43 H3 Z10.\nH0\nG0 Z20.\nM30\n");
    EXPECT_EQ(LengthCompMode(), 1520);
    EXPECT_EQ(GetToolOffsetState().ActiveLengthOffset[2], 0.0);
    EXPECT_EQ(GetNcPositionState().machine[2], 20.0);
}

// Tool length 100 in H1: where the machine's Z stands after each block, worked out by hand. A zero
// H number takes no length, whether it comes alone, with G43 (either order) or G44.
TEST_F(OffsetsTest, MachineZAcrossLengthWords) {
    ASSERT_TRUE(SetLengthOffset(1, false, 100.0));
    Define(L"LENGTH_COMP_ON", L"G44", L"A-");
    struct Case {
        const char* program;
        double machine_z;
        int mode;
    } cases[] = {
        {"G43 H1 Z10.\n", 110.0, 1510},
        {"H1 G43 Z10.\n", 110.0, 1510},
        {"G43 Z10. H1\n", 110.0, 1510},
        {"G44 H1 Z10.\n", -90.0, 1510},
        {"G43 H1 Z10.\nG49 Z10.\n", 10.0, 1520},
        {"G43 H1 Z10.\nG43 H0 Z10.\n", 10.0, 1510},
        {"G43 H1 Z10.\nH0 G43 Z10.\n", 10.0, 1510},
        {"G43 H1 Z10.\nG44 H0 Z10.\n", 10.0, 1510},
        {"G43 H1 Z10.\nH0 Z10.\n", 10.0, 1520},
        {"G43 H1 Z10.\nH0\nZ10.\n", 10.0, 1520},
        {"G43 H1 Z10.\nG44 H1 Z10.\n", -90.0, 1510},
        {"G43 H0 Z10.\n", 10.0, 1510},
        {"H1\nG43 Z10.\n", 110.0, 1510},
        {"H1\nH0\nG43 Z10.\n", 10.0, 1510},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Run(std::string("G90 G0 X0 Y0 Z200.\n") + c.program + "M30\n");
        EXPECT_NEAR(GetNcPositionState().program[2], 10.0, 1e-9);
        EXPECT_NEAR(GetNcPositionState().machine[2], c.machine_z, 1e-9);
        EXPECT_EQ(LengthCompMode(), c.mode);
    }
}

// G57 H901 to H999 name a work system of their own (the Tosnuc form): the H word is no length offset
// there, while H899 with G57 still is one.
TEST_F(OffsetsTest, WorkSystemHWordOfG57IsNoLengthOffset) {
    ASSERT_TRUE(SetLengthOffset(1, false, 100.0));
    ASSERT_TRUE(SetLengthOffset(899, false, 20.0));
    ASSERT_TRUE(SetLengthOffset(901, false, 5.0));
    Define(L"IGNORE", L"G57");
    const struct {
        const char* block;
        double machine_z;
    } cases[] = {{"G57 H901\n", 110.0}, {"G57 H899\n", 30.0}, {"H901\n", 15.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("G0 X0 Y0 Z200.\nG43 H1 Z10.\n") + c.block + "G0 Z10.\nM30\n");
        EXPECT_NEAR(GetNcPositionState().machine[2], c.machine_z, 1e-9);
    }
}

// Mode "C" puts the length on the axis whose word the block gives: X, Y or Z in the vector, an
// additional U, V or W axis in its own offset; with none of them nothing changes.
TEST_F(OffsetsTest, LengthOnTheAxisOfTheBlocksWord) {
    DeclareMachine(L"G2.0M2.0X4.3Y4.3Z4.3W4.3I4.3J4.3K4.3R4.3F5.3N5.0P4.0L8.0Q4.3D4.0H4.0S5.0T4.0/");
    Define(L"LENGTH_COMP_ON", L"G45", L"C");
    Define(L"LENGTH_COMP_ON", L"G46", L"C-");
    ASSERT_TRUE(SetLengthOffset(1, false, 120.0));
    struct Case {
        const char* block;
        std::vector<double> vector;
        double w;
        int mode;
    } cases[] = {
        {"G45 H1 Y5.", {0, 120, 0}, 0, 1510},
        {"G46 H1 X5.", {-120, 0, 0}, 0, 1510},
        {"G45 H1 Z5. Y5.", {0, 120, 0}, 0, 1510},
        {"G45 H1 W5.", {0, 0, 0}, 120, 1510},
        {"G46 H1 W5.", {0, 0, 0}, -120, 1510},
        {"G45 H1", {0, 0, 0}, 0, 1520},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        NcMachineAxes& axes = GetNcMachineAxes();
        const wchar_t letters[4] = {L'X', L'Y', L'Z', L'W'};
        for (int i = 0; i < 4; ++i) {
            axes.axes[i].letter = letters[i];
            axes.axes[i].direction = i < 3 ? 2 * i : 4;
            axes.axes[i].offset[0] = 0.0;
        }
        Run(std::string(c.block) + "\nM30\n");
        const double* v = GetToolOffsetState().LengthOffsetVector;
        EXPECT_EQ((std::vector<double>{v[0], v[1], v[2]}), c.vector);
        EXPECT_EQ(GetNcMachineAxes().axes[3].offset[0], c.w);
        EXPECT_EQ(LengthCompMode(), c.mode);
    }
}

TEST_F(OffsetsTest, ZeroDNumberCancelsRadiusCompensation) {
    ASSERT_TRUE(SetDiameterOffset(1, false, 2.0));
    Run("G0 X0 Y0 Z0\nG1 G41 D1 X10. F100\nX20.\nD0 X30.\nM30\n");
    EXPECT_EQ(RadiusCompMode(), 1441);
    EXPECT_EQ(GetToolOffsetState().DNumber, 0);
    EXPECT_EQ(GetNcPositionState().program[0], 30.0);
}

TEST_F(OffsetsTest, WorkOffsetsByAxisCode) {
    struct Case {
        int code;
        int column;
    } cases[] = {{'8', 0}, {'9', 1}, {':', 2}, {'!', 3}, {'"', 4}, {'#', 5}, {'5', 6}, {'6', 7}, {'7', 8}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SetWorkOffsetByAxisCode(4, c.code, 10.0 + c.column));
        EXPECT_EQ(WorkCoordinateTable()[4].offset[c.column], 10.0 + c.column);
        double v = 0.0;
        ASSERT_TRUE(GetWorkOffsetByAxisCode(4, c.code, v));
        EXPECT_EQ(v, 10.0 + c.column);
    }
    double v = 0.0;
    EXPECT_FALSE(GetWorkOffsetByAxisCode(4, 'D', v));
    EXPECT_FALSE(SetWorkOffsetByAxisCode(kWorkCoordCount, '8', 1.0));
    EXPECT_FALSE(SetWorkOffsetByAxisCode(-1, '8', 1.0));
}

TEST_F(OffsetsTest, WorkOffsetColumnsFollowTheAxes) {
    NcMachineAxes& axes = GetNcMachineAxes();
    const NcMachineAxes saved = axes;
    axes = NcMachineAxes{};
    // Axes X, Z, C, U (added, on its own letter) in that order; Y, A, B, V, W have none. The fifth, a
    // plain axis that only bears the letter V, is no axis of a work-offset column and is not counted.
    const struct {
        int code;
        wchar_t letter;
        int16_t added;
    } defs[] = {{110, L'X', 0}, {112, L'Z', 0}, {118, L'C', 0}, {201, L'U', 1}, {5800, L'V', 0}};
    for (const auto& d : defs) {
        axes.axes[axes.axisCount].code = d.code;
        axes.axes[axes.axisCount].letter = d.letter;
        axes.axes[axes.axisCount].added = d.added;
        ++axes.axisCount;
    }
    int slots[9];
    AssignWorkOffsetColumns(slots);
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[2], 1);
    EXPECT_EQ(slots[5], 2);
    EXPECT_EQ(slots[6], 3);
    EXPECT_EQ(slots[1], 4) << "Y takes the first free index after the counted axes";
    EXPECT_EQ(slots[3], 5);
    EXPECT_EQ(slots[4], 6);
    EXPECT_EQ(slots[7], 7);
    EXPECT_EQ(slots[8], 8);
    const int* columns = WorkOffsetColumns();
    EXPECT_EQ(columns[0], '8');
    EXPECT_EQ(columns[1], ':');
    EXPECT_EQ(columns[2], '#');
    EXPECT_EQ(columns[3], '5');
    for (int c = 4; c < 9; ++c)
        EXPECT_EQ(columns[c], 0) << c;
    axes = saved;
}

} // namespace

namespace {

// Tool position offsets: the move of the block is lengthened or shortened by the offset D selects
// (twice, half), once; the difference stays with the axis for the moves after it.
TEST_F(OffsetsTest, PositionOffsetOfOneMove) {
    Define(L"SET_CUTTER_POSITION_OFFSET", L"D");
    Define(L"POSITION_COMP_STRETCH", L"G45");
    Define(L"POSITION_COMP_SHORTEN", L"G46");
    Define(L"POSITION_COMP_STRETCH2", L"G47");
    Define(L"POSITION_COMP_SHORTEN2", L"G48");
    ASSERT_TRUE(SetDiameterOffset(1, false, 2.0));
    struct Case {
        const char* block;
        double end;   // X of the offset move
        double after; // X of the next move, X20. (the shift kept)
    } cases[] = {
        {"G45 G1 X10.", 12, 22},     {"G46 G1 X10.", 8, 18},    {"G47 G1 X10.", 14, 24},
        {"G48 G1 X10.", 6, 16},      {"G45 G1 X-10.", -12, 18}, {"G46 G1 X-10.", -8, 22},
        {"G91 G45 G1 X10.", 12, 22}, // incremental: the next X20 adds to the programmed 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        const int before = CountMessages(9063);
        const bool incremental = std::string(c.block).find("G91") == 0;
        Run(std::string("G90 G0 X0 Y0 Z0\nD1\n") + c.block + " F100\n" + (incremental ? "X10.\n" : "X20.\n") +
            "G90\nM30\n");
        std::vector<double> xs;
        for (const Record& r : Records())
            if (r.code == 403 && r.kind == 3) xs.push_back(r.values[0]);
        EXPECT_EQ(xs, (std::vector<double>{c.end, c.after}));
        EXPECT_EQ(CountMessages(9063) - before, 1);
        EXPECT_EQ(GetPositionOffsetState().command, 0) << "one move only";
    }
    // Without an offset number nothing moves further.
    Run("G90 G0 X0 Y0 Z0\nD0\nG45 G1 X10. F100\nM30\n");
    EXPECT_EQ(Points(403, 3).back()[0], 10.0);
}

// An axis word that moves its axis by nothing takes the offset in incremental mode (a minus sign
// turning it), and stays in absolute mode: G91 G45 X0 moves X by 2 and the shift stays for the
// next move. Zero moves kept their start in every mode.
TEST_F(OffsetsTest, PositionOffsetOfAZeroMove) {
    Define(L"SET_CUTTER_POSITION_OFFSET", L"D");
    Define(L"POSITION_COMP_STRETCH", L"G45");
    Define(L"POSITION_COMP_SHORTEN", L"G46");
    ASSERT_TRUE(SetDiameterOffset(1, false, 2.0));
    const struct {
        const char* block;
        const char* next;
        double end, after; // X of the offset move and of the next one
    } cases[] = {
        {"G91 G45 G1 X0 Y10.", "X10.", 2, 12},
        {"G91 G46 G1 X0 Y10.", "X10.", -2, 8},
        {"G91 G45 G1 X-0. Y10.", "X10.", -2, 8},
        {"G90 G45 G1 X0 Y10.", "X20.", 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("G90 G0 X0 Y0 Z0\nD1\n") + c.block + " F100\n" + c.next + "\nG90\nM30\n");
        std::vector<double> xs;
        for (const Record& r : Records())
            if (r.code == 403 && r.kind == 3) xs.push_back(r.values[0]);
        ASSERT_EQ(xs.size(), 2u);
        EXPECT_NEAR(xs[0], c.end, 1e-9);
        EXPECT_NEAR(xs[1], c.after, 1e-9);
    }
}

// On an arc the offset acts on each programmed axis move and on the centre words alike, so a
// quarter circle of radius 20 about the origin from (20, 0) becomes one of radius 22 (G45) or 18
// (G46) about the offset centre; the next line keeps the shift.
TEST_F(OffsetsTest, PositionOffsetOfAnArc) {
    Define(L"SET_CUTTER_POSITION_OFFSET", L"D");
    Define(L"POSITION_COMP_STRETCH", L"G45");
    Define(L"POSITION_COMP_SHORTEN", L"G46");
    ASSERT_TRUE(SetDiameterOffset(1, false, 2.0));
    struct Case {
        const char* block;
        std::vector<double> arc;  // end X, Y and centre X, Y of the arc record
        std::vector<double> next; // end of the line X-10. that follows (absolute)
    } cases[] = {
        {"G45 G3 X0 Y20. I-20.", {-2, 22, -2, 0}, {-12, 22, 0}},
        {"G46 G3 X0 Y20. I-20.", {2, 18, 2, 0}, {-8, 18, 0}},
        {"G91 G45 G3 X-20. Y20. I-20.", {-2, 22, -2, 0}, {-12, 22, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("G90 G0 X20. Y0 Z0\nD1\n") + c.block + " F100\nG90 G1 X-10.\nM30\n");
        std::vector<Record> arcs;
        for (const Record& r : Records())
            if (r.code == 912) arcs.push_back(r);
        ASSERT_EQ(arcs.size(), 1u);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(arcs[0].values[i], c.arc[i], 1e-9) << i;
        EXPECT_EQ(CountMessages(-2009), 0) << "start and end on one circle";
        const auto cuts = Points(403, 3);
        ASSERT_EQ(cuts.size(), 1u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(cuts[0][i], c.next[i], 1e-9) << i;
        EXPECT_NEAR(GetNcPositionState().program[0], -10.0, 1e-9);
    }
}

} // namespace

namespace {

// N0201-2_13 / N0201-2_14: compensation with a zero length or cutter offset value is an alarm.
TEST_F(OffsetsTest, ZeroOffsetValueAlarmsWhenTheMachineAsks) {
    ASSERT_TRUE(SetLengthOffset(1, false, 0.0));
    ASSERT_TRUE(SetDiameterOffset(2, false, 0.0));
    ASSERT_TRUE(SetLengthOffset(3, false, 50.0));
    ASSERT_TRUE(SetDiameterOffset(4, false, 5.0));
    struct Case {
        int lengthSwitch, cutterSwitch;
        const char* program;
        int alarms;
    } cases[] = {
        {0, 0, "G43 H1 Z10.\nG41 D2 G1 X10. F100\nG40 X0\n", 0},
        {1, 0, "G43 H1 Z10.\n", 1},
        {1, 0, "G43 H3 Z10.\n", 0},
        {0, 1, "G41 D2 G1 X10. F100\nG40 X0\n", 1},
        {0, 1, "G41 D4 G1 X10. F100\nG40 X0\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        machineSwitches[17] = static_cast<uint16_t>(c.lengthSwitch);
        machineSwitches[18] = static_cast<uint16_t>(c.cutterSwitch);
        const int before = CountMessages(-2039);
        Run(std::string("G0 X0 Y0 Z0\n") + c.program + "M30\n");
        EXPECT_EQ(CountMessages(-2039) - before, c.alarms);
    }
    machineSwitches[17] = machineSwitches[18] = 0;
}

} // namespace
