// The length-offset word asks the dialect first: under M98H an H word in a G22 block is no length
// offset, on the evaluator and on the controller object alike.

#include "nckernel/support/FanucProgramKernel.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/OffsetWords.h"

namespace {

class LengthOffsetWordTest : public FanucProgramKernel {
protected:
    void SetUp() override {
        FanucProgramKernel::SetUp();
        testmachine::Define(L"SET_CUTTER_LENGTH_OFFSET", L"H", OnCmd_SET_CUTTER_LENGTH_OFFSET);
        testmachine::Define(L"IGNORE", L"G22", testmachine::Axis);
    }
    void TearDown() override {
        SkipLengthOffset() = 0;
        FanucProgramKernel::TearDown();
    }
};

TEST_F(LengthOffsetWordTest, HWordOfAG22BlockIsNoLengthOffsetUnderM98h) {
    struct Case {
        const wchar_t* row;
        int classic;
        std::vector<std::wstring> options;
        const char* program;
        int32_t hNumber; // the length offset applied (0: none)
    } cases[] = {
        {L"FANUC_CNC", 1, {L"M98H"}, "G22 H5\nM30\n", 0},
        {L"FANUC_CNC", 0, {L"M98H"}, "G22 H5\nM30\n", 0},
        {L"FANUC_16M", 1, {L"M98H"}, "G22 H5\nM30\n", 0},
        {L"FANUC_CNC", 1, {L"M98H"}, "H5\nM30\n", 5},
        {L"FANUC_CNC", 0, {L"M98H"}, "H5\nM30\n", 5},
        {L"FANUC_CNC", 1, {}, "G22 H5\nM30\n", 5},
        {L"FANUC_CNC", 0, {}, "G22 H5\nM30\n", 5},
        // FANUC_CNCEX's evaluator does not take the event.
        {L"FANUC_CNCEX", 1, {L"M98H"}, "G22 H5\nM30\n", 5},
    };
    for (const Case& c : cases) {
        GetToolOffsetState() = ToolOffsetState{};
        Select(c.row, c.classic, c.options);
        Run(c.program);
        const ToolOffsetState& o = GetToolOffsetState();
        EXPECT_EQ(o.HNumber, c.hNumber) << c.program << c.classic;
        EXPECT_EQ(o.HWordGiven, c.hNumber != 0 ? 1 : 0) << c.program << c.classic;
        EXPECT_EQ(SkipLengthOffset(), 0) << c.program << c.classic;
    }
}

} // namespace
