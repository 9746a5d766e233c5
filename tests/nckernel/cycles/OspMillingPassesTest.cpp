// The pass counts of the OSP milling patterns over widths that are whole multiples of the step-over
// in decimal values, worked out by hand: a tool of radius 2 at 70 % steps over by 2.8, so a face
// 3.4 wide (8.4 with the 5 of overrun) is three passes 2.8 apart, not four.

#include "nckernel/support/MacturnProgramKernel.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/cycles/OspHolePatterns.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionState.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::array<double, 3>> g_passMoves;
// The feed records of the run, in order.
std::vector<double> g_passFeeds;

// End points of the straight records, rounded to micrometres.
void KeepPassMoves(int kind, int, int) {
    if (kind == 61 && !GetMotionBuffer().values.empty()) g_passFeeds.push_back(GetMotionBuffer().values[0]);
    if (kind != 4) return;
    const std::vector<double>& v = GetMotionBuffer().values;
    if (v.size() < 3) return;
    std::array<double, 3> p;
    for (int i = 0; i < 3; ++i)
        p[i] = std::round(v[i] * 1000.0) / 1000.0 + 0.0;
    g_passMoves.push_back(p);
}

class OspMillingPassesTest : public MacturnProgramKernel {
protected:
    void SetUp() override {
        // A turning machine loaded by an earlier test leaves its plane and diameter words behind.
        ResetCoordinateState();
        ResetMotionState();
        GetNcMachineSettings() = NcMachineSettings{};
        MacturnProgramKernel::SetUp();
        // Integers are whole millimetres; D1 holds the tool radius 2.
        GetNcMachineSettings().leastIncrement = 1.0;
        SetMotionRecordConsumer(KeepPassMoves);
        g_passMoves.clear();
        DiameterOffsetTable() = ToolOffsetTable{};
        DiameterOffsetTable().geometry[0] = 2.0;
    }
    void TearDown() override {
        DiameterOffsetTable() = ToolOffsetTable{};
        GetNcMachineSettings().leastIncrement = 0.001;
        ForgetBlockSlotLists();
        ResetOspPatternState();
        MacturnProgramKernel::TearDown();
    }
};

using PassPath = std::vector<std::array<double, 3>>;

// FMILF I20. J3.4 P70: n = (3.4 + 5) / 2.8 = 3 passes, the first at 2.8 - 2 = 0.8, then 2.8 and
// 5.6, each from X-7 to X27 (5 + r beyond both ends).
TEST_F(OspMillingPassesTest, FaceOfWholeStepOvers) {
    Run("G01 F100.\nFMILF X0 Y0 Z-2. I20. J3.4 R2. D1 P70\nM30\n");
    const PassPath want = {{0, 0, 0},       {-7, 0.8, 0},    {-7, 0.8, 2},    {-7, 0.8, -2},
                           {27, 0.8, -2},   {27, 2.8, -2},   {-7, 2.8, -2},   {-7, 5.6, -2},
                           {27, 5.6, -2},   {27, 5.6, 2}};
    EXPECT_EQ(g_passMoves, want);
    EXPECT_TRUE(Codes().empty());
}

// Round milling with F plunges at 4 F and cuts its rings at F (the block's own F is in force
// first), as the controller does: a single inside ring runs at the plunge feed. Without F the plunge
// and the rings run at the feed in force: no F0.
TEST_F(OspMillingPassesTest, RoundMillingFeeds) {
    const struct {
        const char* pattern;
        std::vector<double> feeds; // the feed records after the program's F100.
    } cases[] = {
        {"RMILO X0 Y0 Z-1. I20. J10. Q2. R1. D1 P100", {}},
        {"RMILI X0 Y0 Z-1. I40. J30. Q2. R1. D1 P100", {}},
        {"RMILI X0 Y0 Z-1. I40. J30. Q4. R1. D1 P50", {}},
        {"RMILO X0 Y0 Z-1. I20. J10. Q2. R1. D1 P100 F50.", {50.0, 200.0, 50.0}},
        {"RMILI X0 Y0 Z-1. I40. J30. Q2. R1. D1 P100 F50.", {50.0, 200.0}},
        {"RMILI X0 Y0 Z-1. I40. J30. Q4. R1. D1 P50 F50.", {50.0, 200.0, 50.0}},
        // The face's levels feed down at the block's F.
        {"FMILF X0 Y0 Z-2. I20. J3.4 R2. D1 P70 F50.", {50.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        g_passMoves.clear();
        g_passFeeds.clear();
        Run(std::string("G01 F100.\n") + c.pattern + "\nM30\n");
        EXPECT_GT(g_passMoves.size(), 5u);
        EXPECT_TRUE(Codes().empty());
        ASSERT_FALSE(g_passFeeds.empty());
        EXPECT_EQ(g_passFeeds.front(), 100.0);
        EXPECT_EQ(std::vector<double>(g_passFeeds.begin() + 1, g_passFeeds.end()), c.feeds);
    }
}

} // namespace
