// The synchronous tapping codes: the spindle command of the code, then feed per revolution on
// (tapping, either direction) or off, and nothing at all while blocks are read ahead.

#include "nckernel/cycles/TosnucSyncTap.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/motion/StatusTexts.h"

#include "../motion/MotionTestMachine.h"

#include <string>

using namespace motiontest;

namespace {

// The helpers read the kernel's global state, so a test sees what the last run or handler call
// left there.
class TosnucSyncTapTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        // The mill with three-digit M codes (M129).
        DeclareMachine(L"G2.0M3.0X4.3Y4.3Z4.3I4.3J4.3K4.3R4.3F5.3N5.0P4.0L8.0Q4.3D4.0H4.0S5.0T4.0/");
        Define(L"TOSNUC_SYNCTAP_ON", L"M29");
        Define(L"TOSNUC_SYNCTAP_CLW", L"M129");
        Define(L"TOSNUC_SYNCTAP_CCW", L"M39");
        Define(L"TOSNUC_SYNCTAP_OFF", L"M28");
        Define(L"SELECT_MPR", L"G95");
        Define(L"SELECT_MPM", L"G94");
    }
    static int Spindle() { return GetMoveState().SpindleState; }
    static bool PerRevolution() { return GetNcInterpreterState().feedPerRevolution; }
    static std::wstring SpindleStatus() { return GetMotionStatusTexts().spindle; }
};

TEST_F(TosnucSyncTapTest, SpindleAndFeedModeOfEachCode) {
    // Each row gives the state after the whole program. M05 stops the spindle but leaves feed per
    // revolution on, whereas M28 ends both. The status keeps the last spindle command, so G95
    // after M28 still shows M28.
    const struct {
        const char* program;
        int spindle;
        bool perRevolution;
        const wchar_t* status;
    } cases[] = {
        {"M29\n", 1, true, L"M29"},
        {"M129\n", 1, true, L"M129"},
        {"M39\n", 2, true, L"M39"},
        {"M39\nM28\n", 0, false, L"M28"},
        {"M29\nM05\n", 0, true, L"M5"},
        {"M39\nM28\nG95\n", 0, true, L"M28"},
        {"G95\nM28\n", 0, false, L"M28"},
        {"M29\nG94\n", 1, false, L"M29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // Cleared for each row, or the true left by M29 could hide an M129 that fails to set it.
        GetNcInterpreterState().feedPerRevolution = false;
        // The expected values must also survive the closing M30: the first row still wants spindle
        // 1 after it.
        Run(std::string(c.program) + "M30\n");
        EXPECT_EQ(Spindle(), c.spindle);
        EXPECT_EQ(PerRevolution(), c.perRevolution);
        EXPECT_EQ(SpindleStatus(), c.status);
    }
}

TEST_F(TosnucSyncTapTest, LookAheadChangesNothing) {
    NcAddressGroup* m = FindAddressGroup(L'M');
    ASSERT_NE(m, nullptr);
    NcCommandDef* def = m->definitions;
    const int kept = GetNcRunState().RunMode;
    for (auto handler : {OnCmd_TOSNUC_SYNCTAP_ON, OnCmd_TOSNUC_SYNCTAP_CCW, OnCmd_TOSNUC_SYNCTAP_OFF}) {
        // From spindle 1 and feed per minute, any handler that acted would show: ON sets the feed
        // flag, CCW gives spindle 2, OFF gives spindle 0.
        GetMoveState().SpindleState = 1;
        GetNcInterpreterState().feedPerRevolution = false;
        GetNcRunState().RunMode = 1204;
        EXPECT_EQ(handler(m, def), 0);
        // Restored inside the loop so the program run below executes in the normal mode.
        GetNcRunState().RunMode = kept;
        EXPECT_EQ(Spindle(), 1);
        EXPECT_FALSE(PerRevolution());
    }
    // The block run afterwards does switch.
    Run("M39\nM30\n");
    EXPECT_EQ(Spindle(), 2);
    EXPECT_TRUE(PerRevolution());
}

} // namespace
