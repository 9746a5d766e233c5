// The spindle commands of a lathe turn the work, and a turning tool cuts only while the work turns
// the way its insert faces.

#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/motion/CuttingChecks.h"
#include "nckernel/NcMessage.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/toolform.h"

#include "MotionTestMachine.h"

using namespace motiontest;

namespace {

class TurningChecksTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        Define(L"SPINDLE_CCW", L"M04");
        Define(L"SPINDLE_CLW", L"M13", L"TUD1");
        ASSERT_EQ(CreateWorkJigList(0), 0);
        ASSERT_NE(GetWorkJigList(0), nullptr);
    }
    void TearDown() override {
        GetToolChannel(CurrentToolChannel())->current.tool = nullptr;
        FreeWorkJigList(0);
        GetNcMachineSettings().lathe = 0;
        MotionProgramTest::TearDown();
    }
    // Origins of the spindle alarms a cut posts after the program.
    std::vector<std::pair<long, long>> SpindleAlarms(const char* program) {
        Run(std::string(program) + "M30\n");
        // Mounted after the run, as a tool change in it would: the reset takes every tool off a
        // channel that has a magazine, and an earlier test's machine may have left one.
        GetToolChannel(CurrentToolChannel())->current.tool = &m_tool;
        GetCuttingCheckState() = CuttingCheckState{};
        const long total = GetMessageTotalCount();
        long first = 1;
        while (FindMessageBySerial(first) != nullptr || first <= total)
            ++first;
        CheckCuttingConditions(3, -1);
        std::vector<std::pair<long, long>> out;
        for (long serial = first; serial < first + 8; ++serial)
            if (const NcMessageNode* m = FindMessageBySerial(serial);
                m && (m->msg.code == -6001 || m->msg.code == -6014))
                out.emplace_back(m->msg.code, m->msg.origin);
        return out;
    }
    tagToolList m_tool;
};

TEST_F(TurningChecksTest, LatheSpindleCommandsTurnTheWork) {
    GetNcMachineSettings().lathe = 1;
    Run("M03\nM30\n");
    EXPECT_EQ(GetWorkJigList(0)->spindleState, 1);
    EXPECT_EQ(GetMoveState().SpindleState, 0) << "the tool spindle stands";
    Run("M04\nM30\n");
    EXPECT_EQ(GetWorkJigList(0)->spindleState, 2);
    Run("M13\nM30\n");
    EXPECT_EQ(GetMoveState().SpindleState, 1) << "TUD1 names the tool spindle";
    Run("M05\nM30\n");
    EXPECT_EQ(GetWorkJigList(0)->spindleState, 0);
    GetNcMachineSettings().lathe = 0;
    Run("M03\nM30\n");
    EXPECT_EQ(GetMoveState().SpindleState, 1) << "a mill turns its tool";
}

// Milling on a lathe turns the tool: its spindle commands start the rotating tool unless the
// definition names the work spindle.
TEST_F(TurningChecksTest, TurnMillSpindleCommandsTurnTheTool) {
    GetNcMachineSettings().lathe = 1;
    Define(L"TURNMILL_ON", L"M51");
    Define(L"TURNMILL_OFF", L"M52");
    Define(L"SPINDLE_CLW", L"M23", L"WUD1");
    struct Case {
        const char* name;
        const char* program;
        int16_t tool, work;
    } cases[] = {
        {"milling: the tool turns", "M51\nM03\n", 1, 0},
        {"milling, counter-clockwise", "M51\nM04\n", 2, 0},
        {"milling off again: the work turns", "M51\nM52\nM03\n", 0, 1},
        {"WUD1 names the work spindle while milling", "M51\nM23\n", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetWorkJigList(0)->spindleState = 0;
        GetMoveState().SpindleState = 0;
        Run(std::string(c.program) + "M30\n");
        EXPECT_EQ(GetMoveState().SpindleState, c.tool);
        EXPECT_EQ(GetWorkJigList(0)->spindleState, c.work);
    }
}

TEST_F(TurningChecksTest, TurningToolAgainstTheWorkSpindle) {
    GetNcMachineSettings().lathe = 1;
    using Alarms = std::vector<std::pair<long, long>>;
    struct Case {
        const char* name;
        int32_t type;
        double setAngle; // negative: the insert is reversed
        const char* program;
        Alarms expected;
    } cases[] = {
        {"work stopped", 80001, 0, "M05\n", {{-6001, 0x100001a3}}},
        {"clockwise, insert not reversed", 80001, 0, "M03\n", {{-6014, 0xe0001a3}}},
        {"counter-clockwise, not reversed", 80001, 0, "M04\n", {}},
        {"clockwise, reversed", 80001, -90, "M03\n", {}},
        {"counter-clockwise, reversed", 80001, -90, "M04\n", {{-6014, 0xe0001a3}}},
        {"a drill cuts either way", 80008, 0, "M03\n", {}},
        {"the tool spindle is not the work's", 80001, 0, "M13\n", {{-6001, 0x100001a3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.type = c.type;
        m_tool.setangle = c.setAngle;
        EXPECT_EQ(SpindleAlarms(c.program), c.expected);
    }
}

} // namespace
