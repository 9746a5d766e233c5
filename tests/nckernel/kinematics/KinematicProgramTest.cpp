// Programs on five-axis machines read from their machine file: the rotary words of each block go
// through the channel's kinematic routine into the rotary move records.

#include "KinematicsTestSupport.h"

#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/support/SampleMillKernel.h"

#include <vector>

namespace {

struct RotaryRecord {
    std::vector<double> values;
};

std::vector<RotaryRecord>& RotaryRecords() {
    static std::vector<RotaryRecord> records;
    return records;
}

void KeepRotaryRecords(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    if (kind == 16 && count == 21)
        RotaryRecords().push_back({std::vector<double>(b.values.begin() + b.read, b.values.begin() + b.read + count)});
    ApplyMotionRecord(kind, motionKind, pathClass);
}

class KinematicProgramTest : public KinematicsTest {
protected:
    void TearDown() override {
        samplemill::TearDown();
        KinematicsTest::TearDown();
    }
    // The program run on the five-axis mill with the lines given; the rotary move records it wrote.
    std::vector<RotaryRecord> Run(const std::string& lines, const std::string& program) {
        const std::wstring machine = WriteFile("five.mch", FiveAxisMill(lines));
        EXPECT_EQ(samplemill::SetUp(0, machine), 0);
        SetMotionRecordConsumer(KeepRotaryRecords);
        RotaryRecords().clear();
        LoadText(program);
        ResetInterpreterRun();
        contexec();
        return RotaryRecords();
    }
};

struct ProgramCase {
    const char* machine;
    const char* program;
    std::vector<Vec3> travel; // A, B, C of each rotary record
};

TEST_F(KinematicProgramTest, RotaryWordsBecomeTheTravelOfTheTypesAxes) {
    const ProgramCase cases[] = {
        // A B head turned the other way by its MULTIAXIS line: every travel is negated.
        {"MULTIAXIS SPN_B 0 0 0 1 -1 1\n",
         "G90 G0 X0 Y0 Z0\nG0 B30.\nG0 B-30.\nG91 G0 B10.\nG90 G0 X10. B-20.\nM30\n",
         {{0, -30, 0}, {0, 60, 0}, {0, -10, 0}, {0, 0, 0}}},
        // A C table: the words of other rotary axes are not its motion.
        {"MULTIAXIS TABLE_C\n", "G90 G0 X0 Y0 Z0\nG0 C90.\nG0 C450. A20.\nG0 C0\nM30\n",
         {{0, 0, 90}, {0, 0, 360}, {0, 0, -450}}},
        // Five-axis heads and tables: each type moves its own two axes.
        {"MULTIAXIS SPN_BonC\n", "G90 G0 X0 Y0 Z0\nG0 A15. B30. C-90.\nG91 G0 B-40. C10.\nM30\n",
         {{0, 30, -90}, {0, -40, 10}}},
        {"MULTIAXIS TABLE_AonB\n", "G90 G0 X0 Y0 Z0\nG0 A15. B30. C-90.\nM30\n", {{15, 30, 0}}},
        {"MULTIAXIS SPN_A_TBL_C 0 0 0 -1 1 1\n", "G90 G0 X0 Y0 Z0\nG0 A15. B30. C-90.\nM30\n", {{-15, 0, -90}}},
        // The default kinematics turns all three.
        {"", "G90 G0 X0 Y0 Z0\nG0 A10. B20. C30.\nG0 A0 C-30.\nM30\n", {{10, 20, 30}, {-10, 0, -60}}},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.machine);
        const std::vector<RotaryRecord> records = Run(c.machine, c.program);
        ASSERT_EQ(records.size(), c.travel.size());
        for (size_t i = 0; i < records.size(); ++i)
            ExpectVec({records[i].values[3], records[i].values[4], records[i].values[5]}, c.travel[i], 1e-9);
        samplemill::TearDown();
    }
}

TEST_F(KinematicProgramTest, MachineWithoutRotaryAxesRefusesTheWord) {
    const std::vector<RotaryRecord> records =
        Run("MULTIAXIS IGNORE_ABC\n", "G90 G0 X0 Y0 Z0\nG0 X5. B30.\nM30\n");
    EXPECT_EQ(CountMessage(-2534), 1);
    ASSERT_EQ(records.size(), 1u);
    ExpectVec({records[0].values[3], records[0].values[4], records[0].values[5]}, {0, 0, 0});
    EXPECT_EQ(records[0].values[0], 5) << "the linear part still moves";
}

} // namespace
