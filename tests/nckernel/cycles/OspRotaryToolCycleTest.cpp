// The rotating-tool hole, helix and slot cycles of the OSP lathe, worked out by hand: X is a
// diameter (X50. is radius 25); every positioning and helix point is a full position record
// carrying the C travel, every level a straight record.

#include "OspLatheKernel.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/cycles/OspRotaryToolCycle.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/views/HoleReport.h"
#include "toolform/qxlholelist.h"
#include "toolform/toolstock.h"
#include "../workactions/LatheBarRun.h"

#include <cmath>
#include <cwchar>

namespace {

// One record of the cycles: its code kind (4 straight, 16 full position), move type, class, the end
// point, and for a full position record the C travel and motion code.
struct ToolRecord {
    int kind = 0, type = 0, pathClass = 0;
    double x = 0, y = 0, z = 0, c = 0, motion = 0;
    double extra = 0; // a full position record's first additional axis
};

std::vector<ToolRecord>& ToolRecords() {
    static std::vector<ToolRecord> records;
    return records;
}

void KeepToolRecords(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    const double* v = b.values.data() + b.read;
    if (kind == 4 && count == 3) ToolRecords().push_back({4, motionKind, pathClass, v[0], v[1], v[2]});
    if (kind == 16 && count == 21)
        ToolRecords().push_back({16, motionKind, pathClass, v[0], v[1], v[2], v[5], v[6], v[20]});
    ApplyMotionRecord(kind, motionKind, pathClass);
}

class OspRotaryToolCycleTest : public OspLatheKernelTest {
protected:
    void SetUp() override {
        OspLatheKernelTest::SetUp();
        SetMotionRecordConsumer(KeepToolRecords);
    }
    // Runs the program; keeps the records from the first one whose class is not a plain rapid of
    // the positioning block (the cycles' own records).
    void RunTool(const std::string& program) {
        ToolRecords().clear();
        Run(program);
    }
    // The lathe with a quill V parallel to Z, an additional axis (which needs the numbered axis
    // rows; W is the slots' Z allowance).
    // letter: the quill's letter as the machine file names it; base: the axis it is parallel to.
    // G10.9 sets an axis to radius (0) or diameter (1) programming.
    void UseQuillMachine(const std::string& letter = "V", const std::string& base = "Z_AXIS") {
        std::string machine = ReadBytes(MachineFile());
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"DIA_X_AXIS      X\n", "DIA_X_AXIS X 1\n"},
              {"Y_AXIS          Y\n", "Y_AXIS Y 2\n"},
              {"Z_AXIS          Z\n", "Z_AXIS Z 3\n"},
              {"C_AXIS          C\n", "C_AXIS C 4\nADD_AXIS_1 " + letter + " 5 " + base + "\n"},
              {"RAPID_MOVE ", "SET_DIA_AXIS G10.9\nRAPID_MOVE "},
              {"U5.4W5.4", "U5.4V5.4W5.4"}}) {
            const size_t at = machine.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            machine.replace(at, from.size(), to);
        }
        samplemill::TearDown();
        ASSERT_EQ(samplemill::SetUp(Edition(), WriteFile("osp_quill.mch", machine)), 0);
        SetMotionRecordConsumer(KeepToolRecords);
    }
    // The records after the first n (the positioning blocks before the cycle).
    static std::vector<ToolRecord> After(size_t n) {
        const std::vector<ToolRecord>& r = ToolRecords();
        return n >= r.size() ? std::vector<ToolRecord>{} : std::vector<ToolRecord>(r.begin() + n, r.end());
    }
};

// The records only a cycle writes: its levels, markers and helix points.
size_t CycleRecordCount() {
    size_t n = 0;
    for (const ToolRecord& r : ToolRecords())
        n += r.pathClass == 4 || r.pathClass == 5 || (r.kind == 16 && r.motion == 15.0);
    return n;
}

// kind, type, class, x, z, and for kind 16 the C travel and motion code.
struct Expect {
    int kind, type, pathClass;
    double x, z, c = 0, motion = 0;
};

void ExpectToolRecords(const std::vector<ToolRecord>& got, const std::vector<Expect>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].type, want[i].type);
        EXPECT_EQ(got[i].pathClass, want[i].pathClass);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9);
        EXPECT_NEAR(got[i].z, want[i].z, 1e-9);
        if (want[i].kind == 16) {
            EXPECT_NEAR(got[i].c, want[i].c, 1e-9);
            EXPECT_NEAR(got[i].motion, want[i].motion, 1e-12);
        }
    }
}

// Axial holes at three C angles (Q3 from C30.): K2. puts the R level 2 below the initial Z10.,
// Z-5. is the bottom; option word 1 "1" of G181 returns to the initial level after each hole.
TEST_F(OspRotaryToolCycleTest, AxialHolesAroundC) {
    RunTool("G00 X50. Z10. C0\nG181 X20. Z-5. K2. C30. Q3 F0.1\nG180\nM30\n");
    const std::vector<ToolRecord> got = After(1);
    std::vector<Expect> want;
    for (const double travel : {30.0, 120.0, 120.0}) {
        const std::vector<Expect> hole = {{16, 5, 2, 10, 10, travel, 12.0}, {4, 84, 5, 10, 10}, {4, 5, 4, 10, 8},
                                          {4, 3, 4, 10, -5},                {4, 5, 4, 10, 8},   {4, 5, 4, 10, 10}};
        want.insert(want.end(), hole.begin(), hole.end());
    }
    ExpectToolRecords(got, want);
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], 270.0, 1e-9);
    EXPECT_EQ(GetDrillCycleState().holesDrilled, 3);
}

// In the slant plane (G138 B30. turns about Y by -30 degrees, G137 shifts by X4. Z-1.) a hole cycle
// drills at the current position, its X word unused, and every record's point is turned, then
// shifted; the program position stays in the plane. After G139 the holes are plain again.
TEST_F(OspRotaryToolCycleTest, HolesInTheSlantPlane) {
    RunTool("G00 X50. Z10. C0\nG137 X4. Z-1.\nG138 B30.\nG181 X20. Z-5. K2. C30. Q2\nG139\nM30\n");
    tagSLm4x4s turn{}, shift{};
    slM4x4pRotY(&turn, -30.0 * 3.14159265358979323846 / 180.0);
    slM4x4pTransn(&shift, 4.0, 0.0, -1.0);
    const auto slanted = [&](Expect e) {
        const qxpos p = slMultiM4x4(slMultiM4x4(qxpos{e.x, 0.0, e.z}, &turn), &shift);
        e.x = p.x, e.z = p.z;
        return e;
    };
    std::vector<Expect> want;
    for (const double travel : {30.0, 180.0})
        for (const Expect& e : std::vector<Expect>{{16, 5, 2, 25, 10, travel, 12.0},
                                                   {4, 84, 5, 25, 10},
                                                   {4, 5, 4, 25, 8},
                                                   {4, 3, 4, 25, -5},
                                                   {4, 5, 4, 25, 8},
                                                   {4, 5, 4, 25, 10}})
            want.push_back(slanted(e));
    ExpectToolRecords(After(1), want);
    EXPECT_NEAR(ProgramPosition()[0], 25.0, 1e-9);
    EXPECT_NEAR(ProgramPosition()[2], 10.0, 1e-9);

    RunTool("G00 X50. Z10. C0\nG137 X4. Z-1.\nG138 B30.\nG139\nG181 X20. Z-5. K2.\nM30\n");
    ASSERT_GT(After(1).size(), 0u);
    EXPECT_NEAR(After(1)[0].x, 10.0, 1e-9);
    EXPECT_NEAR(After(1)[0].z, 10.0, 1e-9);
}

// Each feed of the hole cycle is a step of a hole in the hole list (the three holes around C may
// share one position in the list's coordinates); the slot cycle feeds in the same class along its
// slot and records nothing.
TEST_F(OspRotaryToolCycleTest, HoleCycleRecordsHolesAndSlotCycleNone) {
    ASSERT_NE(MountTurningTool(WriteFile("lathe.tol", kRightHandOuterTool)), nullptr);
    const struct {
        const char* program;
        size_t steps;
    } cases[] = {
        {"G00 X50. Z10. C0\nG181 X20. Z-5. K2. C30. Q3 F0.1\nG180\nM30\n", 3},
        {"G00 X50. Z5. C0\nG190 X10. Z-2. K1. D2. M211 M213\nG180\nM30\n", 0},
    };
    for (const auto& c : cases) {
        ResetKernelHoleList();
        RunTool(c.program);
        ASSERT_GT(CycleRecordCount(), 0u) << c.program;
        size_t steps = 0;
        for (long i = 0; i < 8; ++i) {
            tagHole* h = nullptr;
            GetHoleListEntry(i, 0, nullptr, &h);
            if (h == nullptr) break;
            for (const tagHoleProcess* s = h->process; s; s = s->next)
                ++steps;
        }
        EXPECT_EQ(steps, c.steps) << c.program;
    }
    FreeKernelHoleList();
    GetToolChannel(0)->current.tool = nullptr;
}

// A quill V parallel to Z (an additional axis of the machine file) programmed in an axial hole block
// drills in place of Z: the initial level is V's position (5), K2. puts the R level at V3, the V
// word is the bottom; every level is a full position record carrying V, at the hole's C angle, and
// Z stays at 10. A block of the cycle without V goes on drilling with V; one with Z drills with Z.
TEST_F(OspRotaryToolCycleTest, QuillDrillsInPlaceOfZ) {
    UseQuillMachine();
    RunTool("G00 X50. Z10. C0 V5.\nG181 X20. V-5. K2. C30.\nX30.\nG180\nG00 X50. Z10. V5.\n"
            "G181 X20. Z-5. K2.\nG180\nM30\n");
    EXPECT_EQ(CountMessages(-2059), 0);
    std::vector<ToolRecord> got;
    for (const ToolRecord& r : After(1))
        if (r.pathClass == 4 || r.pathClass == 5 || (r.pathClass == 2 && r.kind == 16)) got.push_back(r);
    const std::vector<Expect> quill = {{16, 5, 4, 10, 10, 0.0, 12.0},
                                       {16, 3, 4, 10, 10, 0.0, 5.0},
                                       {16, 5, 4, 10, 10, 0.0, 12.0},
                                       {16, 5, 4, 10, 10, 0.0, 12.0}};
    const double levels[] = {3, -5, 3, 5};
    ASSERT_EQ(got.size(), 2u * 6u + 6u);
    for (size_t hole = 0; hole < 2; ++hole) {
        SCOPED_TRACE(testing::Message() << "hole " << hole);
        const double x = hole == 0 ? 10 : 15;
        const std::vector<ToolRecord> records(got.begin() + 6 * hole, got.begin() + 6 * hole + 6);
        ExpectToolRecords({records.begin(), records.begin() + 2},
                          {{16, 5, 2, x, 10, hole == 0 ? 30.0 : 0.0, 12.0}, {4, 84, 5, x, 10}});
        std::vector<Expect> want = quill;
        for (Expect& e : want)
            e.x = x;
        ExpectToolRecords({records.begin() + 2, records.end()}, want);
        // Each hole starts with V at the initial level, where the last one returned to.
        EXPECT_NEAR(records[0].extra, 5.0, 1e-9);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(records[2 + i].extra, levels[i], 1e-9) << "level " << i;
    }
    // With Z in the block Z drills, V stays at 5.
    const std::vector<ToolRecord> plain(got.begin() + 12, got.end());
    ExpectToolRecords(plain, {{16, 5, 2, 10, 10, 0.0, 12.0},
                              {4, 84, 5, 10, 10},
                              {4, 5, 4, 10, 8},
                              {4, 3, 4, 10, -5},
                              {4, 5, 4, 10, 8},
                              {4, 5, 4, 10, 10}});
    EXPECT_NEAR(plain.front().extra, 5.0, 1e-9);
}

// The quill named with a lower-case "v" (the machine file reader keeps the letter as written):
// no block word names it, so a block with V and Z drills with Z, the next hole of the cycle too,
// and the level moves that write into the quill's own word are never entered.
TEST_F(OspRotaryToolCycleTest, QuillWithoutWordLeavesZDrilling) {
    UseQuillMachine("v");
    const NcMachineAxes& m = GetNcMachineAxes();
    int quill = -1;
    for (int i = 0; i < kNcAxisCount; ++i)
        if (m.axes[i].letter == L'v') quill = i;
    ASSERT_GE(quill, 0);
    ASSERT_EQ(m.axes[quill].added, 1);
    RunTool("G00 X50. Z10. C0\nG181 X20. Z-5. V-5. K2.\nX30.\nG180\nM30\n");
    std::vector<ToolRecord> got;
    for (const ToolRecord& r : After(1))
        if (r.pathClass == 4 || r.pathClass == 5 || (r.pathClass == 2 && r.kind == 16)) got.push_back(r);
    ASSERT_EQ(got.size(), 12u);
    for (size_t hole = 0; hole < 2; ++hole) {
        SCOPED_TRACE(testing::Message() << "hole " << hole);
        const double x = hole == 0 ? 10 : 15;
        ExpectToolRecords({got.begin() + 6 * hole, got.begin() + 6 * hole + 6}, {{16, 5, 2, x, 10, 0.0, 12.0},
                                                                                 {4, 84, 5, x, 10},
                                                                                 {4, 5, 4, x, 8},
                                                                                 {4, 3, 4, x, -5},
                                                                                 {4, 5, 4, x, 8},
                                                                                 {4, 5, 4, x, 10}});
    }
}

// An axial slot with the quill: V infeeds from its initial level 5 to the R level 4 (K1.) and the
// bottom V-2. in steps of 2 (passes at 4, 2, 0, -2 and the bottom), Z staying at 5 throughout.
TEST_F(OspRotaryToolCycleTest, QuillInfeedsTheSlot) {
    UseQuillMachine();
    RunTool("G00 X50. Z5. C0 V5.\nG190 X10. V-2. K1. D2. M211 M213\nG180\nM30\n");
    std::vector<double> feeds;
    for (const ToolRecord& r : After(1)) {
        if (r.pathClass != 4) continue;
        EXPECT_EQ(r.kind, 16);
        EXPECT_NEAR(r.z, 5.0, 1e-9);
        // The feeds into the depth: at the slot start (X radius 25).
        if (r.type == 3 && std::fabs(r.x - 25.0) < 1e-9) feeds.push_back(r.extra);
    }
    const std::vector<double> want = {4, 2, 0, -2, -2};
    ASSERT_EQ(feeds.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(feeds[i], want[i], 1e-9) << "pass " << i;
}

// An axis V parallel to X drills radial holes and slots in place of X. Programmed in diameters, its
// word is a diameter in the cycle's own block and in a block that goes on with the cycle alike:
// from V40. (radius 20, R level 19 by I2.) V10. and V8. put the bottoms at 5 and 4; in radius mode
// (R level 39) at 10 and 8. A slot feeds to the R level and twice to the bottom (D80. exceeds the
// depth).
TEST_F(OspRotaryToolCycleTest, ParallelXAxisWordInDiameterOrRadius) {
    UseQuillMachine("V", "X_AXIS");
    const struct {
        const char* mode;
        const char* cycle;
        double initial;
        std::vector<double> feeds;
    } cases[] = {
        {"G10.9 V1", "G178 V10. Z-10. I2.\nZ-20. V8.", 20, {5, 4}},
        {"G10.9 V0", "G178 V10. Z-10. I2.\nZ-20. V8.", 40, {10, 8}},
        {"G10.9 V1", "G190 V10. Z-20. I2. D80. M211 M213\nZ-20. V8.", 20, {19, 5, 5, 19, 4, 4}},
        {"G10.9 V0", "G190 V10. Z-20. I2. D80. M211 M213\nZ-20. V8.", 40, {39, 10, 10, 39, 8, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " / " << c.cycle);
        const long before = CountMessages(-2059);
        RunTool(std::string(c.mode) + "\nG00 X50. Z-10. C0 V40.\n" + c.cycle + "\nG180\nM30\n");
        EXPECT_EQ(CountMessages(-2059) - before, 0);
        const std::vector<ToolRecord>& r = ToolRecords();
        std::vector<double> feeds;
        double initial = -1;
        for (size_t i = 0; i < r.size(); ++i) {
            if (r[i].kind == 16 && r[i].pathClass == 2 && initial < 0) initial = r[i].extra;
            // The feeds into the depth, where Z stays; X stays at the radius 25 of X50.
            if (i > 0 && r[i].kind == 16 && r[i].pathClass == 4 && r[i].type == 3 &&
                std::fabs(r[i].z - r[i - 1].z) < 1e-9) {
                EXPECT_NEAR(r[i].x, 25.0, 1e-9);
                feeds.push_back(r[i].extra);
            }
        }
        EXPECT_NEAR(initial, c.initial, 1e-9);
        ASSERT_EQ(feeds.size(), c.feeds.size());
        for (size_t i = 0; i < feeds.size(); ++i)
            EXPECT_NEAR(feeds[i], c.feeds[i], 1e-9) << "feed " << i;
    }
}

// Radial holes (I2., a diameter: 1 in radius) from X50.: the R level 24, the bottom X30. (15);
// G178 stays at the R level, so the next hole of the cycle is positioned there; a block of the
// cycle without I or K goes on drilling radially.
TEST_F(OspRotaryToolCycleTest, RadialHolesStayAtTheRLevel) {
    RunTool("G00 X50. Z-10. C0\nG178 X30. Z-10. I2. C90.\nZ-20.\nG180\nM30\n");
    ExpectToolRecords(After(1), {{16, 5, 2, 25, -10, 90.0, 12.0},
                                 {4, 82, 5, 25, -10},
                                 {4, 5, 4, 24, -10},
                                 {4, 3, 4, 15, -10},
                                 {4, 5, 4, 24, -10},
                                 {16, 5, 2, 24, -20, 0.0, 12.0},
                                 {4, 82, 5, 24, -20},
                                 {4, 5, 4, 24, -20},
                                 {4, 3, 4, 15, -20},
                                 {4, 5, 4, 24, -20}});
    EXPECT_NEAR(ProgramPosition()[0], 24.0, 1e-9);
}

// The radial distance I is a diameter whether or not the block has X: I2. puts the R level 1 below
// the initial radius 25 in each block, and R10. (a diameter too) the bottom 5 below it.
TEST_F(OspRotaryToolCycleTest, RadialDistanceIsADiameterWithoutX) {
    const struct {
        const char* block;
        double bottom;
    } cases[] = {
        {"G178 X30. Z-10. I2.", 15.0},
        {"G178 Z-10. I2. R10.", 19.0},
        {"G178 X30. Z-10. I2. R10.", 15.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        RunTool(std::string("G00 X50. Z-10. C0\n") + c.block + "\nG180\nM30\n");
        ExpectToolRecords(After(1), {{16, 5, 2, 25, -10, 0.0, 12.0},
                                     {4, 82, 5, 25, -10},
                                     {4, 5, 4, 24, -10},
                                     {4, 3, 4, c.bottom, -10},
                                     {4, 5, 4, 24, -10}});
    }
}

// R is the hole's depth below the R level, along whichever axis infeeds: a conversion that lays
// the program's XY plane on another machine plane moves the distances I, J, K but leaves the depth
// as written. G17.1 (program Y on Z, Z on -Y) and G17.4 (program X on -Y, Y on Z, Z on -X) take the
// program's J2. as the axial K2.: from Z10. the R level is 8, R3. the bottom 5, and G181 returns to
// 10. Radially (R a diameter) G17.1 keeps I2. (a diameter): R level 24, R10. the bottom 19; G17.4
// takes K-2. as I2., its X word being the program's Z, no diameter: R level 23, the bottom 18.
TEST_F(OspRotaryToolCycleTest, ConvertedPlaneKeepsTheDepth) {
    std::string machine = ReadBytes(MachineFile());
    const std::string address = "I5.4K5.4";
    machine.replace(machine.find(address), address.size(), "I5.4J5.4K5.4");
    machine += "\nJ_AXIS J\nG17_TO_G17PLANE G17.0\nG17_TO_G18PXPZMY G17.1\nG17_TO_G19MYPZMX G17.4\n";
    samplemill::TearDown();
    ASSERT_EQ(samplemill::SetUp(Edition(), WriteFile("osp_converted.mch", machine)), 0);
    SetMotionRecordConsumer(KeepToolRecords);
    const std::vector<Expect> axial = {{16, 5, 2, 25, 10, 30.0, 12.0}, {4, 84, 5, 25, 10}, {4, 5, 4, 25, 8},
                                       {4, 3, 4, 25, 5},                {4, 5, 4, 25, 8},   {4, 5, 4, 25, 10}};
    const auto radial = [](double rLevel, double bottom) {
        return std::vector<Expect>{{16, 5, 2, 25, -10, 0.0, 12.0},
                                   {4, 82, 5, 25, -10},
                                   {4, 5, 4, rLevel, -10},
                                   {4, 3, 4, bottom, -10},
                                   {4, 5, 4, rLevel, -10}};
    };
    const struct {
        const char* program;
        std::vector<Expect> want;
    } cases[] = {
        {"G00 X50. Z10. C0\nG17.1\nG181 J2. R3. C30.\nG180\nG17.0\nM30\n", axial},
        {"G00 X50. Z10. C0\nG17.4\nG181 J2. R3. C30.\nG180\nG17.0\nM30\n", axial},
        {"G00 X50. Z-10. C0\nG17.1\nG178 I2. R10.\nG180\nG17.0\nM30\n", radial(24, 19)},
        {"G00 X50. Z-10. C0\nG17.4\nG178 K-2. R10.\nG180\nG17.0\nM30\n", radial(23, 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const long before = CountMessages(-2059);
        RunTool(c.program);
        EXPECT_EQ(CountMessages(-2059) - before, 0);
        ExpectToolRecords(After(1), c.want);
    }
}

// A block that goes on with the radial cycle without its G code reads I, R and X as diameters as
// the cycle's own block does. The first hole: R level 24 (I2.), bottom 15 (X30.) or 19 (R10.); the
// tool stays at the R level 24 for the next hole.
TEST_F(OspRotaryToolCycleTest, ContinuedRadialBlockTakesDiameters) {
    const struct {
        const char* blocks;
        double rLevel, bottom; // of the second hole
    } cases[] = {
        {"G178 X30. Z-10. I2.\nZ-20. I4.", 23.0, 15.0},
        {"G178 Z-10. I2. R10.\nZ-20. R6.", 24.0, 21.0},
        {"G178 X30. Z-10. I2.\nX20. Z-20.", 24.0, 10.0},
        {"G178 X30. Z-10. I2.\nX20. Z-20. I4.", 23.0, 10.0},
        {"G178 Z-10. I2. R10.\nZ-20. I4. R6.", 23.0, 20.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        const long before = CountMessages(-2059);
        RunTool(std::string("G00 X50. Z-10. C0\n") + c.blocks + "\nG180\nM30\n");
        EXPECT_EQ(CountMessages(-2059) - before, 0);
        ExpectToolRecords(After(6), {{16, 5, 2, 24, -20, 0.0, 12.0},
                                     {4, 82, 5, 24, -20},
                                     {4, 5, 4, c.rLevel, -20},
                                     {4, 3, 4, c.bottom, -20},
                                     {4, 5, 4, c.rLevel, -20}});
    }
}

// An axial cycle, then a radial one without a cancel: the radial holes come down to the R level of
// their own distance only (25 - 1), the axial K2. being a distance along Z; after the cancel a
// block without I and K has no distance at all.
TEST_F(OspRotaryToolCycleTest, StoredDistances) {
    RunTool("G00 X50. Z10.\nG181 X20. Z-5. K2.\nG00 X50. Z-10.\nG178 X30. Z-10. I2.\nM30\n");
    bool found = false;
    for (const ToolRecord& r : ToolRecords())
        if (r.kind == 4 && r.type == 5 && r.pathClass == 4 && std::fabs(r.z + 10) < 1e-9) {
            EXPECT_NEAR(r.x, 24.0, 1e-9);
            found = true;
            break;
        }
    EXPECT_TRUE(found);
    const long before = CountMessages(-2059);
    RunTool("G00 X50. Z10.\nG181 X20. Z-5. K2.\nG180\nG181 X20. Z-5.\nM30\n");
    EXPECT_EQ(CountMessages(-2059) - before, 1);
    size_t markers = 0;
    for (const ToolRecord& r : ToolRecords())
        markers += r.type == 84;
    EXPECT_EQ(markers, 1u);
}

// A cycle of the other direction straight after a hole block, with neither a cancel nor a move
// between them, is a new cycle: its initial level is the new infeed axis's position, its R level
// comes off its own distance and its bottom is its own. The K or I kept from the earlier cycle
// still serves a later block of that direction.
TEST_F(OspRotaryToolCycleTest, OtherDirectionStartsItsOwnCycle) {
    const struct {
        const char* program;
        size_t before; // the positioning and the first cycle's records
        std::vector<Expect> want;
    } cases[] = {
        // Axial at X25 (initial Z10, R Z8, bottom Z-5, back to Z10), then radial from X25: R 24, bottom 15.
        {"G00 X50. Z10. C0\nG181 Z-5. K2.\nG178 X30. Z-10. I2.\nM30\n",
         7,
         {{16, 5, 2, 25, -10, 0.0, 12.0}, {4, 82, 5, 25, -10}, {4, 5, 4, 24, -10}, {4, 3, 4, 15, -10}, {4, 5, 4, 24, -10}}},
        // Radial at Z-10 (stays at the R level X24), then axial from Z-10: R Z-12, bottom Z-20.
        {"G00 X50. Z-10. C0\nG178 X30. I2.\nG181 X20. Z-20. K2.\nM30\n",
         6,
         {{16, 5, 2, 10, -10, 0.0, 12.0},
          {4, 84, 5, 10, -10},
          {4, 5, 4, 10, -12},
          {4, 3, 4, 10, -20},
          {4, 5, 4, 10, -12},
          {4, 5, 4, 10, -10}}},
        // Axial, radial, a move, then axial again without K: the kept K2. from a fresh initial Z10.
        {"G00 X50. Z10. C0\nG181 Z-5. K2.\nG178 X46. Z-10. I2.\nG00 Z10.\nG181 Z-5.\nM30\n",
         13,
         {{16, 5, 2, 24, 10, 0.0, 12.0},
          {4, 84, 5, 24, 10},
          {4, 5, 4, 24, 8},
          {4, 3, 4, 24, -5},
          {4, 5, 4, 24, 8},
          {4, 5, 4, 24, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const long before = CountMessages(-2059);
        RunTool(c.program);
        EXPECT_EQ(CountMessages(-2059) - before, 0);
        ExpectToolRecords(After(c.before), c.want);
    }
}

// The cancel leaves the family in rapid mode: the axis words of the next block move the tool out
// at rapid, whatever motion was in force before the cycle; a further hole block after the cancel
// drills again from where the tool went.
TEST_F(OspRotaryToolCycleTest, CancelLeavesRapidMode) {
    for (const std::string before : {"", "G01 X50. Z9. F0.1\n"}) {
        SCOPED_TRACE(before);
        RunTool("G00 X50. Z10.\n" + before + "G181 X20. Z-5. K2.\nG180\nX80. Z20.\nZ30.\nM30\n");
        const std::vector<ToolRecord>& got = ToolRecords();
        ASSERT_GE(got.size(), 2u);
        ExpectToolRecords({got.end() - 2, got.end()}, {{4, 5, 2, 40, 20}, {4, 5, 2, 40, 30}});
        EXPECT_NEAR(ProgramPosition()[0], 40.0, 1e-9);
        EXPECT_NEAR(ProgramPosition()[2], 30.0, 1e-9);
    }
    RunTool("G00 X50. Z10.\nG181 X20. Z-5. K2.\nG180\nX80. Z20.\nG181 X20. Z-5. K2.\nM30\n");
    size_t markers = 0;
    for (const ToolRecord& r : ToolRecords())
        markers += r.type == 84;
    EXPECT_EQ(markers, 2u);
    EXPECT_NEAR(ProgramPosition()[2], 20.0, 1e-9);
}

// A cancel read ahead leaves no G00 block behind: the block being executed would run it and turn
// the moves before the cancel into rapids.
TEST_F(OspRotaryToolCycleTest, CancelReadAheadInsertsNoBlock) {
    std::wstring& inserted = GetControllerSelection().secondaryText;
    inserted.clear();
    const int32_t mode = GetNcRunState().RunMode;
    GetNcRunState().RunMode = 1204;
    OnCmd_L_CYCLE180_OSP(nullptr, nullptr);
    EXPECT_EQ(inserted, L"");
    GetNcRunState().RunMode = mode;
    OnCmd_L_CYCLE180_OSP(nullptr, nullptr);
    EXPECT_EQ(inserted, L"G00\n");
    inserted.clear();
}

// Q0 cuts one hole, a negative Q none (the levels are still stored); a block with only the G code
// sets the label and moves nothing; a count past the bound is refused.
TEST_F(OspRotaryToolCycleTest, CountsAndTheLabel) {
    const struct {
        const char* words;
        size_t markers;
        long refused;
    } cases[] = {{"Q0", 1, 0}, {"Q-2", 0, 0}, {"Q4", 4, 0}, {"Q10000.", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        const long before = CountMessages(-2059);
        RunTool(std::string("G00 X50. Z10.\nG181 X20. Z-5. K2. ") + c.words + "\nM30\n");
        size_t markers = 0;
        for (const ToolRecord& r : ToolRecords())
            markers += r.type == 84;
        EXPECT_EQ(markers, c.markers);
        EXPECT_EQ(CountMessages(-2059) - before, c.refused);
        if (c.refused == 0) {
            EXPECT_NEAR(GetDrillCycleState().bottomLevel, -5.0, 1e-9);
        }
    }
    RunTool("G00 X50. Z10.\nG182\nM30\n");
    EXPECT_EQ(ToolRecords().size(), 1u);
    EXPECT_STREQ(GetCycleStatusState().CycleName, L"G182");
}

// A memorized cycle block stores its levels and drills nothing; the next block of the cycle drills
// with them. Y places every hole of the block at that Y.
TEST_F(OspRotaryToolCycleTest, MemorizedLevelsAndY) {
    RunTool("G00 X50. Z10. C0\nM199\nG181 X20. Z-5. K2.\nX30. Y3.\nG180\nM30\n");
    const std::vector<ToolRecord> got = After(1);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[1].type, 84);
    for (const ToolRecord& r : got) {
        EXPECT_NEAR(r.x, 15.0, 1e-9);
        EXPECT_NEAR(r.y, 3.0, 1e-9);
    }
    EXPECT_NEAR(got[2].z, 8.0, 1e-9);
    EXPECT_NEAR(got[3].z, -5.0, 1e-9);
}

// G182 dwells E (whole dwell units of 0.01 s) at every hole.
TEST_F(OspRotaryToolCycleTest, DwellPerHole) {
    const double before = GetMoveTotals().dwellTime;
    RunTool("G00 X50. Z10.\nG182 X20. Z-5. K2. Q2 E150\nM30\n");
    EXPECT_NEAR(GetMoveTotals().dwellTime - before, 2 * 1.5 / 60.0, 1e-12);
    // A negative E dwells nothing rather than taking time off the total.
    const double again = GetMoveTotals().dwellTime;
    RunTool("G00 X50. Z10.\nG182 X20. Z-5. K2. Q2 E-150\nM30\n");
    EXPECT_NEAR(GetMoveTotals().dwellTime - again, 0.0, 1e-12);
}

// Each hole cycle marks its holes with its own type; 182, 183, 184 and 189 dwell E at the bottom,
// 178, 179 and 181 do not.
TEST_F(OspRotaryToolCycleTest, MarkerTypeAndDwellOfEachHoleCycle) {
    struct Case {
        const char* code;
        int marker;
        bool dwells;
    };
    for (const Case& c : {Case{"G178", 82, false}, Case{"G179", 83, false}, Case{"G181", 84, false},
                          Case{"G182", 85, true}, Case{"G183", 86, true}, Case{"G184", 87, true},
                          Case{"G189", 92, true}}) {
        SCOPED_TRACE(c.code);
        const double before = GetMoveTotals().dwellTime;
        RunTool(std::string("G00 X50. Z10.\n") + c.code + " X20. Z-5. K2. E150\nG180\nM30\n");
        std::vector<int> markers;
        for (const ToolRecord& r : ToolRecords())
            if (r.pathClass == 5) markers.push_back(r.type);
        EXPECT_EQ(markers, std::vector<int>{c.marker});
        EXPECT_NEAR(GetMoveTotals().dwellTime - before, c.dwells ? 1.5 / 60.0 : 0.0, 1e-12);
    }
}

// A helix of exactly 45 degrees of C (Z-0.125 at the lead 1) is cut in 4 segments; I2. widens it by
// 1 in radius. The tool then rapids back to the start X and the start Z.
TEST_F(OspRotaryToolCycleTest, HelixAlongZ) {
    RunTool("G00 X40. Z0 C0\nG185 Z-0.125 I2. F1.\nM30\n");
    std::vector<Expect> want = {{16, 5, 2, 20, 0, 0.0, 12.0}};
    for (int n = 1; n <= 4; ++n)
        want.push_back({16, 3, 2, 20 + 0.25 * n, -0.125 * n / 4, 11.25, 15.0});
    want.push_back({4, 5, 4, 20, -0.125});
    want.push_back({4, 5, 4, 20, 0});
    ExpectToolRecords(After(1), want);
    // A lead of 0 cuts nothing; so does a helix of far too many turns.
    for (const char* block : {"G185 Z-3. F0", "G185 Z-1000. F0.0001"}) {
        SCOPED_TRACE(block);
        const long before = CountMessages(-2059);
        RunTool(std::string("G00 X40. Z0 C0\n") + block + "\nM30\n");
        EXPECT_EQ(CountMessages(-2059) - before, 1);
        EXPECT_EQ(CycleRecordCount(), 0u);
    }
}

// The face spiral from radius 20 to 10 at the lead 2 turns 5 times: 121 segments of 1800/121
// degrees; K-1. moves Z by 1 over the spiral.
TEST_F(OspRotaryToolCycleTest, SpiralAlongX) {
    RunTool("G00 X40. Z0 C0\nG186 X20. K-1. F2.\nM30\n");
    const std::vector<ToolRecord> got = After(1);
    ASSERT_EQ(got.size(), 1u + 121u + 2u);
    double turned = 0.0;
    for (size_t i = 1; i <= 121; ++i) {
        EXPECT_EQ(got[i].type, 3);
        EXPECT_NEAR(got[i].x, 20.0 - 10.0 * i / 121, 1e-9);
        EXPECT_NEAR(got[i].z, -1.0 * i / 121, 1e-9);
        turned += got[i].c;
    }
    EXPECT_NEAR(turned, 1800.0, 1e-6);
    EXPECT_NEAR(got[123].x, 20.0, 1e-9);
    EXPECT_NEAR(got[123].z, 0.0, 1e-9);
}

// The modal helix continues across blocks from where the last one ended and retracts only at the
// cancel.
TEST_F(OspRotaryToolCycleTest, ModalHelix) {
    RunTool("G00 X40. Z0 C0\nG187 Z-0.125 F1.\nZ-0.25\nG180\nM30\n");
    std::vector<Expect> want = {{16, 5, 2, 20, 0, 0.0, 12.0}};
    for (int n = 1; n <= 8; ++n)
        want.push_back({16, 3, 2, 20, -0.125 * n / 4, 11.25, 15.0});
    want.push_back({4, 5, 4, 20, -0.25});
    want.push_back({4, 5, 4, 20, 0});
    ExpectToolRecords(After(1), want);
}

// A modal spiral straight after a modal helix keeps the helix's retract: the cancel takes the tool
// back to the spiral's start (X21 Z-0.125, where the helix widened by I2. ended), then to the
// helix's start (X20 Z0). A hole block in between drops both retracts.
TEST_F(OspRotaryToolCycleTest, ModalHelixOfTheOtherKindKeepsTheRetract) {
    RunTool("G00 X40. Z0 C0\nG187 Z-0.125 I2. F1.\nG188 X22. F2.\nG180\nM30\n");
    const std::vector<ToolRecord> got = After(1);
    ASSERT_EQ(got.size(), 1u + 4u + 1u + 121u + 4u);
    ExpectToolRecords({got.begin() + 5, got.begin() + 6}, {{16, 5, 2, 21, -0.125, 0.0, 12.0}});
    ExpectToolRecords({got.end() - 5, got.end()}, {{16, 3, 2, 11, -0.125, 1800.0 / 121, 15.0},
                                                   {4, 5, 4, 21, -0.125},
                                                   {4, 5, 4, 21, -0.125},
                                                   {4, 5, 4, 20, -0.125},
                                                   {4, 5, 4, 20, 0}});

    RunTool("G00 X40. Z0 C0\nG187 Z-0.125 I2. F1.\nG188 X22. F2.\nG181 Z-5. K2.\nG180\nM30\n");
    const std::vector<ToolRecord> holes = After(1 + 1 + 4 + 1 + 121);
    ASSERT_EQ(holes.size(), 6u);
    EXPECT_EQ(holes[1].type, 84);
    ExpectToolRecords({holes.back()}, {{4, 5, 4, 11, -0.125}});
}

// The modal helix taken up again after a modal spiral goes on with its own mode: no approach, from
// where the spiral ended (X11 Z-0.125) at the helix's lead 1 (45 degrees in 4 segments), and the
// cancel still ends at the helix's first start (X20 Z0), after the spiral's retract.
TEST_F(OspRotaryToolCycleTest, ModalHelixTakenUpAgainKeepsItsStart) {
    RunTool("G00 X40. Z0 C0\nG187 Z-0.125 I2. F1.\nG188 X22. F2.\nG187 Z-0.25\nG180\nM30\n");
    const std::vector<ToolRecord> got = After(1 + 1 + 4 + 1 + 121);
    std::vector<Expect> want;
    for (int n = 1; n <= 4; ++n)
        want.push_back({16, 3, 2, 11, -0.125 - 0.125 * n / 4, 11.25, 15.0});
    want.push_back({4, 5, 4, 21, -0.25});
    want.push_back({4, 5, 4, 21, -0.125});
    want.push_back({4, 5, 4, 20, -0.125});
    want.push_back({4, 5, 4, 20, 0});
    ExpectToolRecords(got, want);
}

// A helix straight after a hole cycle, a hole cycle after a helix, or a helix of the other kind,
// without a cancel between them: each starts a cycle of its own, from where the tool stands, with
// the words of its own block (the lead F2., the initial level Z10.).
TEST_F(OspRotaryToolCycleTest, HelixAndHoleCyclesStartTheirOwn) {
    const struct {
        const char* program;
        size_t before; // records of the blocks before the one looked at
        size_t count;  // records of that block
        Expect first, last;
        double turned; // C travel of the block's records
    } cases[] = {
        // Axial hole (6 records), then 11 along Z at the lead 2: 1980 degrees in 133 segments.
        {"G00 X50. Z10. C0\nG181 Z-5. K2.\nG185 Z-1. F2.\nG180\nM30\n",
         7, 1 + 133 + 2, {16, 5, 2, 25, 10, 0.0, 12.0}, {4, 5, 4, 25, 10}, 1980.0},
        // Helix of 1 along Z (180 degrees, 13 segments, 16 records), then the hole from Z10.
        {"G00 X50. Z10. C0\nG185 Z9. F2.\nG181 Z-5. K2.\nG180\nM30\n",
         17, 6, {16, 5, 2, 25, 10, 0.0, 12.0}, {4, 5, 4, 25, 10}, 0.0},
        {"G00 X50. Z10. C0\nG185 Z9. F2.\nG181 Z-5. K2.\nG180\nM30\n",
         17 + 2, 1, {4, 5, 4, 25, 8}, {4, 5, 4, 25, 8}, 0.0},
        // Helix from Z0 to Z-1 (16 records), then the face spiral from radius 20 to 10: 1800 degrees.
        {"G00 X40. Z0 C0\nG185 Z-1. F2.\nG186 X20. K-1. F2.\nG180\nM30\n",
         17, 1 + 121 + 2, {16, 5, 2, 20, 0, 0.0, 12.0}, {4, 5, 4, 20, 0}, 1800.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const long before = CountMessages(-2059);
        RunTool(c.program);
        EXPECT_EQ(CountMessages(-2059) - before, 0);
        const std::vector<ToolRecord> after = After(c.before);
        if (after.size() < c.count) {
            ADD_FAILURE() << after.size() << " records after the first " << c.before;
            continue;
        }
        const std::vector<ToolRecord> block(after.begin(), after.begin() + static_cast<long>(c.count));
        double turned = 0.0;
        for (const ToolRecord& r : block)
            turned += r.kind == 16 ? r.c : 0.0;
        EXPECT_NEAR(turned, c.turned, 1e-6);
        ExpectToolRecords({block.front()}, {c.first});
        ExpectToolRecords({block.back()}, {c.last});
    }
}

// Slot passes of an axial slot from X50. to X10. (radius 5): K1. puts the R level at Z4 below the
// initial Z5, the bottom is Z-2., D2. the step: the total depth 6 is three steps.
TEST_F(OspRotaryToolCycleTest, SlotPasses) {
    const struct {
        const char* patterns;
        std::vector<double> depths; // each pass's depth, where the pass feeds along the slot
    } cases[] = {
        // Equal steps: n = 4 for a depth of exactly 3 D; the R level, four steps and the bottom.
        {"M211 M214", {4, 2.5, 1, -0.5, -2, -2}},
        // Full steps: 3 steps of D, then the bottom.
        {"M211 M213", {4, 2, 0, -2, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.patterns);
        RunTool(std::string("G00 X50. Z5. C0\nG190 X10. Z-2. K1. D2. ") + c.patterns + "\nG180\nM30\n");
        const std::vector<ToolRecord> got = After(1);
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[0].kind, 16);
        EXPECT_EQ(got[1].type, 93);
        std::vector<Expect> want = {{16, 5, 2, 25, 5, 0.0, 12.0}, {4, 93, 5, 25, 5}};
        for (const double d : c.depths) {
            const std::vector<Expect> pass = {
                {4, 5, 4, 25, 4}, {4, 3, 4, 25, d}, {4, 3, 4, 5, d}, {4, 5, 4, 5, 4}, {4, 5, 4, 25, 4}};
            want.insert(want.end(), pass.begin(), pass.end());
        }
        want.push_back({4, 5, 4, 25, 5}); // back to the initial level (return mode 1)
        ExpectToolRecords(got, want);
    }
    // Zigzag: forward on even passes, back on odd ones; the last pass ends at the far end.
    RunTool("G00 X50. Z5. C0\nG190 X10. Z-2. K1. D2. M212 M213\nG180\nM30\n");
    ExpectToolRecords(After(1), {{16, 5, 2, 25, 5, 0.0, 12.0},
                                 {4, 93, 5, 25, 5},
                                 {4, 5, 4, 25, 4},
                                 {4, 3, 4, 25, 4},
                                 {4, 3, 4, 5, 4},
                                 {4, 3, 4, 5, 2},
                                 {4, 3, 4, 25, 2},
                                 {4, 3, 4, 25, 0},
                                 {4, 3, 4, 5, 0},
                                 {4, 3, 4, 5, -2},
                                 {4, 3, 4, 25, -2},
                                 {4, 3, 4, 25, -2},
                                 {4, 3, 4, 5, -2},
                                 {4, 5, 4, 5, 4},
                                 {4, 5, 4, 25, 4},
                                 {4, 5, 4, 25, 5}});
    // The pattern persists: the next slot block without M codes is a zigzag too.
    EXPECT_EQ(GetOspRotaryCycleState().slotWay, kOspSlotZigzag);
}

// A radial slot after an axial one without a cancel: its allowance is its own U (U0.4, 0.2 in
// radius), not the axial W, and a block of the radial cycle without I or K goes on radially,
// although the axial K is still stored. From X50. (radius 25): I2. puts the R level at 24, X30.
// the bottom at 15, D2. is a step of 1.
TEST_F(OspRotaryToolCycleTest, RadialSlotsAfterAnAxialOne) {
    const std::string axial = "G00 X50. Z5. C0\nG190 X10. Z-2. K1. D2. W0.4 M211 M213\nG00 X50. Z-10.\n";
    const struct {
        std::string program;
        double slotEnd;
        std::vector<double> depths; // each pass's level where it feeds to the slot's end
    } cases[] = {
        {axial + "G190 X30. Z-20. I2. D2. U0.4\n", -20.0, {24, 23, 22, 21, 20, 19, 18, 17, 16, 15.2, 15}},
        {axial + "G190 X30. Z-20. I2. D2.\nG190 Z-30.\n", -30.0, {24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const long before = CountMessages(-2059);
        RunTool(c.program + "G180\nM30\n");
        EXPECT_EQ(CountMessages(-2059) - before, 0);
        std::vector<double> depths;
        for (const ToolRecord& r : ToolRecords())
            if (r.kind == 4 && r.type == 3 && std::fabs(r.z - c.slotEnd) < 1e-9) depths.push_back(r.x);
        ASSERT_EQ(depths.size(), c.depths.size());
        for (size_t i = 0; i < depths.size(); ++i)
            EXPECT_NEAR(depths[i], c.depths[i], 1e-9) << "pass " << i;
    }
}

// Equal steps count a depth that is a whole multiple of D as equal to it even where the decimal
// values leave a binary rest: 0.3 deep (R level Z4 to Z3.7) with D0.1 is four steps of 0.075, as
// 6 deep with D2. is four steps of 1.5; 0.35 deep is four steps of 0.0875.
TEST_F(OspRotaryToolCycleTest, EqualStepsOfDecimalDepths) {
    const struct {
        const char* words;
        double bottom, step;
        int steps;
    } cases[] = {{"Z3.7 K1. D0.1", 3.7, 0.075, 4}, {"Z3.4 K1. D0.2", 3.4, 0.15, 4}, {"Z3.65 K1. D0.1", 3.65, 0.0875, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        RunTool(std::string("G00 X50. Z5. C0\nG190 X10. ") + c.words + " M211 M214\nG180\nM30\n");
        std::vector<double> depths; // where each pass feeds along the slot to its far end X5
        for (const ToolRecord& r : After(1))
            if (r.kind == 4 && r.type == 3 && std::fabs(r.x - 5.0) < 1e-9) depths.push_back(r.z);
        ASSERT_EQ(depths.size(), static_cast<size_t>(c.steps + 2));
        for (int i = 0; i <= c.steps; ++i)
            EXPECT_NEAR(depths[i], 4.0 - i * c.step, 1e-9) << "pass " << i;
        EXPECT_NEAR(depths.back(), c.bottom, 1e-9);
    }
}

TEST_F(OspRotaryToolCycleTest, SlotRefusals) {
    for (const char* block : {"G190 X10. Z-2. K1. D0", "G190 X10. Z-2. K-1. D2.", "G190 X10. Z-2. K1. D2. W-1.",
                              "G190 X10. Z-100. K1. D0.0001"}) {
        SCOPED_TRACE(block);
        const long before = CountMessages(-2059);
        RunTool(std::string("G00 X50. Z5. C0\n") + block + "\nG180\nM30\n");
        EXPECT_EQ(CountMessages(-2059) - before, 1);
        EXPECT_EQ(CycleRecordCount(), 0u);
    }
}

} // namespace
