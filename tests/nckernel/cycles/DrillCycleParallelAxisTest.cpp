// A boring mill whose quill W runs parallel to Z (an additional axis of the machine file): a cycle
// block that programs W drills with W, Z staying where it is.

#include "DrillTestKernel.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/CycleHelpers.h"

#include <cmath>

namespace {

// A straight record (403) or an additional-axis position record (1621, w its first additional
// axis's machine position); 4010 position records are counted.
struct QuillRecord {
    int code = 0;
    int kind = 0;
    int pathClass = 0;
    std::array<double, 3> at{};
    double w = 0.0;
};

std::vector<QuillRecord>& QuillRecords() {
    static std::vector<QuillRecord> records;
    return records;
}
int& QuillPositionRecords() {
    static int count = 0;
    return count;
}

void KeepQuillRecords(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    const double* v = b.values.data() + b.read;
    if (kind == 4 && count == 3) QuillRecords().push_back({403, motionKind, pathClass, {v[0], v[1], v[2]}, 0.0});
    if (kind == 16 && count == 21)
        QuillRecords().push_back({1621, motionKind, pathClass, {v[0], v[1], v[2]}, v[20]});
    if (kind == 40) ++QuillPositionRecords();
    ApplyMotionRecord(kind, motionKind, pathClass);
}

// code, move type, x, y, z, w (w only for 1621).
using WantQuill = std::vector<std::array<double, 6>>;

// One hole at (x, y) with Z at z: positioning, marker, then W to the R level, the bottom and the
// given return levels (the first at returnKind).
void AddQuillHole(WantQuill& w, double x, double y, double z, double r, double bottom,
                  std::initializer_list<double> returns, int returnKind = 5) {
    w.push_back({403, 5, x, y, z, 0});
    w.push_back({403, 29, x, y, z, 0});
    w.push_back({1621, 5, x, y, z, r});
    w.push_back({1621, 3, x, y, z, bottom});
    int kind = returnKind;
    for (double level : returns) {
        w.push_back({1621, static_cast<double>(kind), x, y, z, level});
        kind = 5;
    }
}

class DrillCycleParallelAxisTest : public DrillKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        WorkWithoutStock(0);
        ASSERT_EQ(samplemill::SetUp(0x20, MachineFile()), 0);
        SetMotionRecordConsumer(KeepQuillRecords);
        m_w = -1;
        const NcMachineAxes& m = GetNcMachineAxes();
        for (int i = 0; i < kNcAxisCount; ++i)
            if (m.axes[i].letter == L'W') m_w = i;
        ASSERT_GE(m_w, 0);
        ASSERT_EQ(m.axes[m_w].added, 1);
        ASSERT_EQ(m.axes[m_w].baseAxis, 58);
    }

    virtual const wchar_t* MachineFile() const { return SIM_TEST_DATA_DIR L"/nckernel/cycles/drill_boring.mch"; }

    void RunQuill(const std::string& program) {
        QuillRecords().clear();
        QuillPositionRecords() = 0;
        Run(program);
    }

    // The records of the cycles: cycle moves and hole markers.
    static std::vector<QuillRecord> CycleRecords() {
        std::vector<QuillRecord> out;
        const PathClassSettings& classes = GetPathClassSettings();
        for (const QuillRecord& r : QuillRecords())
            if (r.pathClass == classes.cycle || r.pathClass == classes.reset) out.push_back(r);
        return out;
    }

    static void Expect(const std::vector<QuillRecord>& got, const WantQuill& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].code, static_cast<int>(want[i][0])) << "record " << i;
            EXPECT_EQ(got[i].kind, static_cast<int>(want[i][1])) << "record " << i;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[i].at[k], want[i][2 + k], 1e-9) << "record " << i << " axis " << k;
            if (got[i].code == 1621) {
                EXPECT_NEAR(got[i].w, want[i][5], 1e-9) << "record " << i << " W";
            }
        }
    }

    double WProgram() const { return GetAxisValueState().axes[m_w].programValue; }

    int m_w = -1;
};

// Absolute: W takes the R level and the bottom, the return goes back to the R level and, in G98,
// to W's level when the cycle started; Z never moves. A following block without W drills with W
// too, and the cycle ends with W back at its initial level.
TEST_F(DrillCycleParallelAxisTest, QuillDrillsAbsoluteHoles) {
    RunQuill("G90 G00 X0 Y0 Z5. W3.\n"
             "G98 G81 X10. Y5. W-12. R-2. F100\n"
             "G99 X20.\n"
             "G80\n"
             "M30\n");
    WantQuill want;
    AddQuillHole(want, 10, 5, 5, -2, -12, {-2, 3});
    AddQuillHole(want, 20, 5, 5, -2, -12, {-2});
    Expect(CycleRecords(), want);
    EXPECT_NEAR(ProgramPosition()[2], 5.0, 1e-9);
    EXPECT_NEAR(WProgram(), -2.0, 1e-9);
    EXPECT_EQ(GetDrillCycleState().cycleAxis, 58) << "G80 gives the cycle back to Z";
    EXPECT_GT(QuillPositionRecords(), 0);
}

// Incremental: R counts from W's initial level and W from the R level; K repeats step along X.
// Only W in the block still drills (at the current position).
TEST_F(DrillCycleParallelAxisTest, QuillDrillsIncrementalRepeatsAndWOnlyBlocks) {
    RunQuill("G90 G00 X0 Y0 Z5. W3.\n"
             "G91 G99 G81 X10. W-10. R-5. K2 F100\n"
             "W-4.\n"
             "G80\n"
             "M30\n");
    WantQuill want;
    AddQuillHole(want, 10, 0, 5, -2, -12, {-2});
    AddQuillHole(want, 20, 0, 5, -2, -12, {-2});
    AddQuillHole(want, 20, 0, 5, -2, -6, {-2});
    Expect(CycleRecords(), want);
    EXPECT_NEAR(ProgramPosition()[2], 5.0, 1e-9);
}

// The S point and the machine zero of the quill are W's own: G295 W20. and the W reference of
// the machine file (150).
TEST_F(DrillCycleParallelAxisTest, QuillReturnsToItsSPointAndMachineZero) {
    RunQuill("G90 G00 X0 Y0 Z5. W3.\n"
             "G295 W20.\n"
             "G296 G81 X10. Y0 W-12. R-2. F100\n"
             "G297 X20.\n"
             "G80\n"
             "M30\n");
    WantQuill want;
    AddQuillHole(want, 10, 0, 5, -2, -12, {-2, 20});
    AddQuillHole(want, 20, 0, 5, -2, -12, {-2, 150});
    Expect(CycleRecords(), want);
    EXPECT_EQ(CountMessages(-2087), 0);
}

// The stepped engine's two-stage cycle drills with W too: K is W's intermediate level.
TEST_F(DrillCycleParallelAxisTest, QuillDrillsTheTwoStageCycle) {
    RunQuill("G90 G00 X0 Y0 Z5. W3.\n"
             "G98 G77 X10. W-12. R-2. K-6. F100\n"
             "G80\n"
             "M30\n");
    const WantQuill want = {{403, 5, 10, 0, 5, 0},     {403, 48, 10, 0, 5, 0},    {1621, 5, 10, 0, 5, -2},
                            {1621, 3, 10, 0, 5, -6},   {1621, 3, 10, 0, 5, -12},  {1621, 5, 10, 0, 5, -2},
                            {1621, 5, 10, 0, 5, 3}};
    Expect(CycleRecords(), want);
    EXPECT_NEAR(WProgram(), 3.0, 1e-9);
    EXPECT_NEAR(ProgramPosition()[2], 5.0, 1e-9);
}

// A block with Z and no W drills with Z on the same machine.
TEST_F(DrillCycleParallelAxisTest, ZStillDrillsWhenTheBlockHasNoW) {
    RunQuill("G90 G00 X0 Y0 Z5. W3.\n"
             "G99 G81 X10. Z-5. R2. F100\n"
             "G80\n"
             "M30\n");
    WantQuill want = {{403, 5, 10, 0, 5, 0}, {403, 29, 10, 0, 5, 0}, {403, 5, 10, 0, 2, 0},
                      {403, 3, 10, 0, -5, 0}, {403, 5, 10, 0, 2, 0}};
    Expect(CycleRecords(), want);
    EXPECT_NEAR(WProgram(), 3.0, 1e-9);
}

// The same mill with a W stroke up to 100 and stroke-limited rapids: the quill's S point above the
// stroke and its machine zero (150 in the machine file) stop at the stroke; an S point within it
// is reached.
class DrillCycleQuillStrokeTest : public DrillCycleParallelAxisTest {
protected:
    const wchar_t* MachineFile() const override {
        return SIM_TEST_DATA_DIR L"/nckernel/cycles/drill_boring_stroke.mch";
    }
};

TEST_F(DrillCycleQuillStrokeTest, QuillReturnsStopAtItsStroke) {
    RunQuill("G90 G00 X0 Y0 Z5. W3.\n"
             "G295 W120.\n"
             "G296 G81 X10. Y0 W-12. R-2. F100\n"
             "G295 W20.\n"
             "X20.\n"
             "G297 X30.\n"
             "G80\n"
             "M30\n");
    WantQuill want;
    AddQuillHole(want, 10, 0, 5, -2, -12, {-2, 100});
    AddQuillHole(want, 20, 0, 5, -2, -12, {-2, 20});
    AddQuillHole(want, 30, 0, 5, -2, -12, {-2, 100});
    Expect(CycleRecords(), want);
    EXPECT_NEAR(WProgram(), 100.0, 1e-9);
}

// The SEICOS cycles drill with the quill too, the second approach included.
class DrillCycleSeicosQuillTest : public DrillCycleParallelAxisTest {
protected:
    const wchar_t* MachineFile() const override {
        return SIM_TEST_DATA_DIR L"/nckernel/cycles/seicos_drill_boring.mch";
    }
};

TEST_F(DrillCycleSeicosQuillTest, QuillTakesTheSecondApproachAndReturns) {
    RunQuill("G90 G00 X0 Y0 Z5. W3.\n"
             "G98 G81 X10. W-8. R-5. D-2. E50. F100\n"
             "G80\n"
             "M30\n");
    const WantQuill want = {{403, 5, 10, 0, 5, 0},   {403, 29, 10, 0, 5, 0},   {1621, 5, 10, 0, 5, -5},
                            {1621, 3, 10, 0, 5, -7}, {1621, 3, 10, 0, 5, -8},  {1621, 5, 10, 0, 5, -5},
                            {1621, 5, 10, 0, 5, 3}};
    Expect(CycleRecords(), want);
    EXPECT_NEAR(WProgram(), 3.0, 1e-9);
    EXPECT_NEAR(ProgramPosition()[2], 5.0, 1e-9);
}

// The same mill with the quill's letter given in lower case, as the machine file reader keeps
// it: no block word can name that axis, so it never takes the cycle over. Z drills, and the
// additional-axis level moves, which write into the axis's own word, are never entered.
class DrillCycleQuillWithoutWordTest : public DrillKernelTest {
protected:
    void SetUp() override {
        SetUpBoringMill("lower_quill.mch", KeepQuillRecords, [](std::string& machine) {
            const size_t at = machine.find("ADD_AXIS_1 W");
            ASSERT_NE(at, std::string::npos);
            machine[at + 11] = 'w';
        });
        if (HasFatalFailure()) return;
        const NcMachineAxes& m = GetNcMachineAxes();
        const int quill = MachineAxisOf(L'w');
        ASSERT_GE(quill, 0);
        ASSERT_EQ(m.axes[quill].added, 1);
        ASSERT_EQ(m.axes[quill].baseAxis, 58);
    }
};

TEST_F(DrillCycleQuillWithoutWordTest, ZDrillsEveryHole) {
    QuillRecords().clear();
    Run("G90 G00 X0 Y0 Z5.\n"
        "G99 G81 X10. Z-5. R2. F100\n"
        "X20. W-12.\n"
        "G80\n"
        "M30\n");
    std::vector<QuillRecord> got;
    for (const QuillRecord& r : QuillRecords())
        if (r.pathClass == GetPathClassSettings().cycle || r.pathClass == GetPathClassSettings().reset)
            got.push_back(r);
    const std::vector<std::array<double, 5>> want = {
        {403, 5, 10, 0, 5},  {403, 29, 10, 0, 5}, {403, 5, 10, 0, 2},  {403, 3, 10, 0, -5},
        {403, 5, 10, 0, 2},  {403, 5, 20, 0, 2},  {403, 29, 20, 0, 2}, {403, 5, 20, 0, 2},
        {403, 3, 20, 0, -5}, {403, 5, 20, 0, 2}};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].code, static_cast<int>(want[i][0])) << "record " << i;
        EXPECT_EQ(got[i].kind, static_cast<int>(want[i][1])) << "record " << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[i].at[k], want[i][2 + k], 1e-9) << "record " << i << " axis " << k;
    }
    EXPECT_EQ(GetDrillCycleState().cycleAxis, 58);
}

} // namespace

namespace {

using drilltest::AddHole;
using drilltest::ExpectCycleMoves;
using drilltest::WantMoves;

// The same mill with a Z stroke up to 40 and stroke-limited rapids.
class DrillCyclePlannedReturnTest : public DrillKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        WorkWithoutStock(0);
        ASSERT_EQ(samplemill::SetUp(0x20, SIM_TEST_DATA_DIR L"/nckernel/cycles/drill_stroke.mch"), 0);
        SetMotionRecordConsumer(drilltest::KeepStraightRecords);
    }
};

// The S point above the stroke and the machine zero are reached as far as the stroke lets Z go;
// an S point within the stroke is reached. X and Y stay at the hole, also when they were given as
// distances.
TEST_F(DrillCyclePlannedReturnTest, SPointAndMachineZeroStopAtTheStroke) {
    Run("G90 G00 X0 Y0 Z30.\n"
        "G295 Z60.\n"
        "G296 G81 X10. Y10. Z-5. R2. F100\n"
        "G297 X20.\n"
        "G297 G295 Z35.\n"
        "G91 X5.\n"
        "G90 G80\n"
        "M30\n");
    WantMoves want;
    AddHole(want, 29, 10, 10, 30, 40);
    AddHole(want, 29, 20, 10, 40, 40);
    AddHole(want, 29, 25, 10, 40, 35);
    ExpectCycleMoves(CycleMoves(), want);
    EXPECT_NEAR(ProgramPosition()[2], 35.0, 1e-9);
    EXPECT_NEAR(ProgramPosition()[0], 25.0, 1e-9);
}

} // namespace
