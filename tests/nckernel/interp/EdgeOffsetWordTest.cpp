// A D word bound to the length offset: on Siemens it names a cutting edge, so it selects the
// edge's length along the tool and its radius, the radius as the dialect reads it; elsewhere it only
// takes its value from the D table as a length.

#include "nckernel/support/FanucProgramKernel.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/OffsetWords.h"

#include <string>

namespace {

using EdgeOffsetWordTest = FanucProgramKernel;

TEST_F(EdgeOffsetWordTest, SiemensEdgeGivesLengthAndRadius) {
    const struct {
        const wchar_t* row;
        double length;  // HValue
        int lengthMode; // 1511 along the tool, 1520 off
        int dNumber;
        double radius; // DValue
    } cases[] = {
        // The length of H table 2; the radius the dialect reads: the geometry alone, no wear.
        {L"SIEMENS", 100.0, 1511, 2, 4.0},
        // D table 2 (its geometry, no "ofs_m") as the length; no cutter offset is selected.
        {L"FANUC_CNC", 4.0, 1520, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<char>(c.row[0]));
        testmachine::Define(L"SET_CUTTER_LENGTH_OFFSET", L"D", OnCmd_SET_CUTTER_LENGTH_OFFSET);
        Select(c.row);
        LengthOffsetTable().geometry[1] = 100.0;
        LengthOffsetTable().wear[1] = 1.0;
        DiameterOffsetTable().geometry[1] = 4.0;
        DiameterOffsetTable().wear[1] = 0.5;
        ClearMessageList(0);
        Run("G01 X10 D2\nM30\n");
        EXPECT_TRUE(Codes().empty());
        const ToolOffsetState& o = GetToolOffsetState();
        EXPECT_EQ(o.HNumber, 2);
        EXPECT_EQ(o.HValue, c.length);
        EXPECT_EQ(LengthCompMode(), c.lengthMode);
        EXPECT_EQ(o.DNumber, c.dNumber);
        EXPECT_EQ(o.DValue, c.radius);
        EXPECT_EQ(GetCompensationState().CompOffsetAmount, c.radius);
        DestroyControllerObject();
        GetControllerSelection().installedEvaluator = nullptr;
    }
}

// Siemens D0 selects no cutting edge: neither its length nor its radius stays in force.
TEST_F(EdgeOffsetWordTest, SiemensEdgeZeroDropsLengthAndRadius) {
    testmachine::Define(L"SET_CUTTER_LENGTH_OFFSET", L"D", OnCmd_SET_CUTTER_LENGTH_OFFSET);
    Select(L"SIEMENS");
    LengthOffsetTable().geometry[1] = 100.0;
    DiameterOffsetTable().geometry[1] = 4.0;
    Run("G01 X10 D2\nD0\nM30\n");
    const ToolOffsetState& o = GetToolOffsetState();
    EXPECT_EQ(o.HNumber, 0);
    EXPECT_EQ(o.HValue, 0.0);
    EXPECT_EQ(LengthCompMode(), 1520);
    EXPECT_EQ(o.DNumber, 0);
    DestroyControllerObject();
    GetControllerSelection().installedEvaluator = nullptr;
}

} // namespace
