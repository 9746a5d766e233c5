// Tool length compensation through the rotary axes (tool centre point): the length along the tool
// axis turned by the channel's kinematics, the H number from the machine file, and its cancel.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageDefs.h"

#include "MotionTestMachine.h"

using namespace motiontest;

namespace {

// A head turned 90 degrees about Y: the tool axis Z points along machine X.
double* TurnedHead(double* result, int request, double* x, double* y, double* z, double*) {
    if (request != 31 || x == nullptr || y == nullptr || z == nullptr) return nullptr;
    result[0] = *z, result[1] = *y, result[2] = -*x;
    return result;
}

class LengthComp2Test : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        // G words with a decimal place.
        std::wstring addresses = kMillAddresses;
        addresses.replace(0, 4, L"G3.1");
        DeclareMachine(addresses.c_str());
        Define(L"LENGTH_COMP2_ON", L"G43.1");
        ASSERT_TRUE(SetLengthOffset(1, false, 120.0));
        ASSERT_TRUE(SetLengthOffset(2, false, 80.0));
        // The missing-H warning is off by default.
        NcMessageDef* missing = FindMessageDef(0, -6025);
        ASSERT_NE(missing, nullptr);
        missing->flags = (missing->flags & ~0xFu) | 1u;
    }
    void TearDown() override {
        SetKinematicRoutine(CurrentRoutineIndex(), nullptr);
        machineIntegers[kLc2Number] = 0;
        ResetMessageDefSettings();
        MotionProgramTest::TearDown();
    }
    static constexpr int kLc2Number = 19;
    static std::vector<double> Vec(const double* v) { return {v[0], v[1], v[2]}; }
    static int Count(int code) {
        int n = 0;
        for (const Record& r : Records())
            n += r.code == code;
        return n;
    }
};

TEST_F(LengthComp2Test, LengthAlongTheTurnedToolAxis) {
    struct Case {
        const char* name;
        bool head;
        int lc2Number;
        const char* block;
        std::vector<double> channel; // the channel's length offset after the block
        double h;
    } cases[] = {
        {"no kinematics", false, 0, "G43.1 H1", {0, 0, 120}, 120},
        {"turned head", true, 0, "G43.1 H1", {120, 0, 0}, 120},
        {"number from the machine file", true, 2, "G43.1", {80, 0, 0}, 80},
        {"block's H before the machine file's", true, 2, "G43.1 H1", {120, 0, 0}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetKinematicRoutine(CurrentRoutineIndex(), c.head ? TurnedHead : nullptr);
        machineIntegers[kLc2Number] = c.lc2Number;
        Run(std::string("G0 X0 Y0 Z100.\n") + c.block + "\nM30\n");
        EXPECT_EQ(LengthCompMode(), 1511);
        const ToolOffsetState& o = GetToolOffsetState();
        EXPECT_EQ(Vec(o.LengthOffsetVector), (std::vector<double>{0, 0, c.h}));
        EXPECT_EQ(Vec(o.ActiveLengthOffset), c.channel);
        EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), c.channel);
        EXPECT_EQ(Count(4010), 1);
        EXPECT_EQ(Count(4703), 1);
        EXPECT_EQ(CountMessages(-6025), 0) << "the H word counts as given";
        EXPECT_STREQ(GetMotionStatusTexts().lengthComp, L"G43.1");
    }
}

TEST_F(LengthComp2Test, WithoutAnyNumberTheWordIsMissing) {
    Run("G43.1\nM30\n");
    EXPECT_EQ(CountMessages(-6025), 1);
    EXPECT_EQ(LengthCompMode(), 1511);
}

TEST_F(LengthComp2Test, CancelKeepsTheToolsCValueAlongTheTurnedAxis) {
    SetKinematicRoutine(CurrentRoutineIndex(), TurnedHead);
    Run("G43.1 H1\nG49\nM30\n");
    EXPECT_EQ(LengthCompMode(), 1520);
    const ToolOffsetState& o = GetToolOffsetState();
    EXPECT_EQ(Vec(o.LengthOffsetVector), (std::vector<double>{0, 0, 0}));
    // No tool mounted: its C value is 0.
    EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), (std::vector<double>{0, 0, 0}));
    GetToolSelectionState().MountedToolCValue = 75.0;
    LengthCompMode() = 1511;
    OnCmd_LENGTH_COMP_CANCEL(nullptr, nullptr);
    EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), (std::vector<double>{75, 0, 0}));
    EXPECT_EQ(Vec(o.ActiveLengthOffset), (std::vector<double>{75, 0, 0}));
}

} // namespace
