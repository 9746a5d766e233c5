// Drilling cycles at C angles on a turning centre with a driven tool
// (tests/data/nckernel/cycles/drill_millturn.mch, X as a radius): a cycle block with C (or the C
// step H of the repeats) positions each hole by one multi-axis record that turns C, worked out by
// hand; the C angle stays for the next block.

#include "LatheTestKernel.h"

#include "nckernel/cycles/DrillCycle.h"

#include <cmath>

namespace {

// The cycle's records: straight records (kind 4) and multi-axis positions (kind 16, with the C
// travel of the record).
struct RotaryDrillRecord {
    int kind = 0, type = 0, pathClass = 0;
    double x = 0, y = 0, z = 0, c = 0;
};

std::vector<RotaryDrillRecord>& RotaryDrillRecords() {
    static std::vector<RotaryDrillRecord> records;
    return records;
}

void KeepRotaryDrillRecords(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    const double* v = b.values.data() + b.read;
    if (kind == 4 && count == 3) RotaryDrillRecords().push_back({4, motionKind, pathClass, v[0], v[1], v[2]});
    if (kind == 16 && count == 21)
        RotaryDrillRecords().push_back({16, motionKind, pathClass, v[0], v[1], v[2], v[5]});
    ApplyMotionRecord(kind, motionKind, pathClass);
}

// The records the cycles wrote (hole markers and cycle moves) and the multi-axis positions.
std::vector<RotaryDrillRecord> RotaryCycleRecords() {
    const PathClassSettings& classes = GetPathClassSettings();
    std::vector<RotaryDrillRecord> out;
    for (const RotaryDrillRecord& r : RotaryDrillRecords())
        if (r.pathClass == classes.cycle || r.pathClass == classes.reset || r.kind == 16) out.push_back(r);
    return out;
}

class DrillCycleRotaryTest : public LatheKernelTest {
protected:
    uint32_t Edition() const override { return 0x10; } // the C axis turns
    const wchar_t* MachineFile() const override { return SIM_TEST_DATA_DIR L"/nckernel/cycles/drill_millturn.mch"; }
    void SetUp() override {
        LatheKernelTest::SetUp();
        SetMotionRecordConsumer(KeepRotaryDrillRecords);
    }
    void RunDrill(const std::string& program) {
        RotaryDrillRecords().clear();
        Run(program);
    }
};

// kind, move type, x, y, z, and for kind 16 the C travel.
struct WantRecord {
    int kind, type;
    double x, y, z, c = 0;
};

void ExpectRecords(const std::vector<RotaryDrillRecord>& got, const std::vector<WantRecord>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].type, want[i].type);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9);
        EXPECT_NEAR(got[i].z, want[i].z, 1e-9);
        if (want[i].kind == 16) {
            EXPECT_EQ(got[i].pathClass, GetPathClassSettings().rapid);
            EXPECT_NEAR(got[i].c, want[i].c, 1e-9);
        }
    }
}

// One face hole at X20 from Z5: R1 puts the R level at Z4, the bottom at Z-10, back to Z5.
void AddFaceHole(std::vector<WantRecord>& w, double cTravel) {
    w.push_back({16, 5, 20, 0, 5, cTravel});
    w.push_back({4, 31, 20, 0, 5});
    w.push_back({4, 5, 20, 0, 4});
    w.push_back({4, 3, 20, 0, -10});
    w.push_back({4, 5, 20, 0, 4});
    w.push_back({4, 5, 20, 0, 5});
}

// C90. turns the table by 90 before the first hole, the repeat block C180. by 90 more; the hole
// positions are reached by the multi-axis record alone.
TEST_F(DrillCycleRotaryTest, FaceHolesAtTheirCAngles) {
    RunDrill("G00 X20. Z5. C0\nG283 X20. C90. Z-10. R1. F100\nC180.\nG80\nM30\n");
    std::vector<WantRecord> want;
    AddFaceHole(want, 90.0);
    AddFaceHole(want, 90.0);
    // The positioning block's own move comes first.
    std::vector<RotaryDrillRecord> got = RotaryCycleRecords();
    ASSERT_FALSE(got.empty());
    got.erase(got.begin());
    ExpectRecords(got, want);
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], 180.0, 1e-9);
}

// H steps C by the repeats: L4 with C0 H90. drills at 0, 90, 180 and 270 (from C45 first a turn of
// -45, then 90 each); in incremental mode C30. L3 steps by 30 from the current angle (W-14. is the
// depth below the R level).
TEST_F(DrillCycleRotaryTest, RepeatsStepAroundC) {
    RunDrill("G00 X20. Z5. C45.\nG283 X20. C0 H90. Z-10. R1. L4 F100\nG80\nM30\n");
    std::vector<RotaryDrillRecord> got = RotaryCycleRecords();
    ASSERT_FALSE(got.empty());
    got.erase(got.begin());
    std::vector<WantRecord> want;
    AddFaceHole(want, -45.0);
    for (int i = 1; i < 4; ++i)
        AddFaceHole(want, 90.0);
    ExpectRecords(got, want);
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], 270.0, 1e-9);

    RunDrill("G00 X20. Z5. C10.\nG91 G283 C30. W-14. R1. L3 F100\nG90 G80\nM30\n");
    got = RotaryCycleRecords();
    ASSERT_FALSE(got.empty());
    got.erase(got.begin());
    want.clear();
    for (int i = 0; i < 3; ++i)
        AddFaceHole(want, 30.0);
    ExpectRecords(got, want);
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], 100.0, 1e-9);
}

// A vertical mill with a rotary table C: the drilling cycles of a Fanuc-style control and those of
// a SEICOS control position each hole by one multi-axis record when the block has C; the R level
// return (G99) leaves the next hole's positioning at the R level.
class DrillCycleRotaryMillTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        WorkWithoutStock(0);
    }
    void TearDown() override {
        FreeWorkJigList(0);
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    // The machine file with a C axis and a rotary table added.
    void LoadWithTable(const std::wstring& machineFile) {
        std::string text = ReadBytes(machineFile);
        const auto insertAfter = [&](const std::string& line, const std::string& added) {
            const size_t at = text.find(line);
            ASSERT_NE(at, std::string::npos) << line;
            text.insert(text.find('\n', at) + 1, added);
        };
        insertAfter("MACRO", "MULTIAXIS TABLE_C\n");
        insertAfter("Z_AXIS", "C_AXIS    C 4\n");
        const size_t address = text.find("ADDRESS");
        ASSERT_NE(address, std::string::npos);
        text.insert(text.find('X', address), "C5.4");
        ASSERT_EQ(samplemill::SetUp(0x10, WriteFile("rotary.mch", text)), 0);
        SetMotionRecordConsumer(KeepRotaryDrillRecords);
    }
    void RunDrill(const std::string& program) {
        RotaryDrillRecords().clear();
        GetMoveTotals() = MoveTotals{};
        LoadText(program);
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        contexec();
    }
};

TEST_F(DrillCycleRotaryMillTest, HolesAtTheirCAngles) {
    for (const wchar_t* machine : {SIM_TEST_DATA_DIR L"/nckernel/cycles/drill_mill.mch",
                                   SIM_TEST_DATA_DIR L"/nckernel/cycles/seicos_drill_mill.mch"}) {
        SCOPED_TRACE(testing::Message() << machine);
        LoadWithTable(machine);
        RunDrill("G90 G00 X0 Y0 Z50. C0\nG99 G81 X10. Y10. C90. Z-5. R2. F100\nX20. C180.\nG80\nM30\n");
        std::vector<RotaryDrillRecord> got = RotaryCycleRecords();
        ASSERT_FALSE(got.empty());
        got.erase(got.begin());
        const std::vector<WantRecord> want = {
            {16, 5, 10, 10, 50, 90}, {4, 29, 10, 10, 50}, {4, 5, 10, 10, 2}, {4, 3, 10, 10, -5}, {4, 5, 10, 10, 2},
            {16, 5, 20, 10, 2, 90},  {4, 29, 20, 10, 2},  {4, 5, 20, 10, 2}, {4, 3, 20, 10, -5}, {4, 5, 20, 10, 2}};
        ExpectRecords(got, want);
        EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], 180.0, 1e-9);
        samplemill::TearDown();
    }
}

} // namespace
