// Stock removal end to end on the sample two-axis lathe (with the one-block G71 words, and as shipped
// with the two-block ones): a bar of diameter 40 (Z -100 to 0), an
// outer turning tool, and G71 over a two-step profile. What the bar loses is worked by hand from the
// profile: the roughing leaves the finishing allowance on it, G70 takes that off.

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/GuiWork.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolstock.h"

#include "../workactions/LatheBarRun.h"
#include "../workactions/WorkTestSupport.h"
#include "CycleTestWork.h"
#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"

#include <cmath>
#include <string>

namespace {

class LatheCycleStockTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        WorkWithoutStock(0);
        // The sample machine with the one-block G71 words: D (depth of cut) and the escape 0.5.
        std::string machine = ReadBytes(SIM_SAMPLES_DIR L"/machines/lathe_2axis.mch");
        const std::string twoBlock = "L_CYCLE71_16T   G71";
        const size_t address = machine.find("R5.4");
        const size_t cycle = machine.find(twoBlock);
        ASSERT_NE(address, std::string::npos);
        ASSERT_NE(cycle, std::string::npos);
        machine.replace(cycle, twoBlock.size(), "L_CYCLE71       G71 0.5");
        machine.insert(address + 4, "D5.4");
        ASSERT_EQ(samplemill::SetUp(0x20, AsShipped() ? SIM_SAMPLES_DIR L"/machines/lathe_2axis.mch"
                                                      : WriteFile("lathe_g71.mch", machine)),
                  0);
        slBassThreadPoolInit(1);
    }
    virtual bool AsShipped() const { return false; }
    void TearDown() override {
        GetToolChannel(0)->current.tool = nullptr;
        FreeStockSlots();
        FreeWorkJigList(0);
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    // A right-hand square insert, nose 0.8, turning toward the chuck; the volume the run removes.
    double RunTurn(const std::string& program) {
        if (MountTurningTool(WriteFile("lathe.tol", kRightHandOuterTool)) == nullptr) return 0;
        // The coarsest grid, on which the bar was built in the slot of the set-up's work.
        const double before = BuildLatheBar(1);
        LoadText(program);
        RunLoadedProgramFromOrigin();
        return before - slVolumeBass(GetStockSlot(0)->bass);
    }
    // `roughing` (start, G71 and the profile N10-N50 of the test below) leaves the allowance on the
    // bar; the same with G70 after it takes the bar to the profile.
    void ExpectAllowanceLeftAndTaken(const std::string& roughing) {
        const double rough = RunTurn(roughing + "G00 X60. Z10.\nM30\n");
        const double roughWant = kPi * ((400 - 10.5 * 10.5) * 19.5 + (400 - 15.5 * 15.5) * 20);
        EXPECT_NEAR(rough, roughWant, 0.01 * roughWant);
        FreeStockSlots();
        const double finished = RunTurn(roughing + "G70 P10 Q50\nG00 X60. Z10.\nM30\n");
        const double finishedWant = kPi * ((400 - 100) * 20 + (400 - 225) * 20);
        EXPECT_NEAR(finished, finishedWant, 0.01 * finishedWant);
        EXPECT_EQ(CountMessages(-2056), 0);
    }
};

// The profile: diameter 20 to Z-20, 30 to Z-40, then out past the bar. G71 with U1. W0.5 leaves the
// profile moved out by 0.5 in radius and toward +Z by 0.5: the bar keeps radius 10.5 from the face to
// Z-19.5 and 15.5 from there to Z-39.5. G70 then cuts the profile itself.
TEST_F(LatheCycleStockTest, RoughingLeavesTheAllowanceAndFinishingTakesIt) {
    const std::string roughing = "G99 S1000 M03\nG00 X44. Z2.\nG71 P10 Q50 U1. W0.5 D2. F0.2\n"
                                 "N10 G00 X20.\nN20 G01 Z-20.\nN30 X30.\nN40 Z-40.\nN50 X44.\n";
    ExpectAllowanceLeftAndTaken(roughing);
}

// The sample lathe as shipped: the first G71 block gives the depth 2.0 (U) and the escape 0.5 (R),
// the second the contour and the allowances. The bar loses what the one-block form takes.
class SampleLatheStockTest : public LatheCycleStockTest {
protected:
    bool AsShipped() const override { return true; }
};

TEST_F(SampleLatheStockTest, TwoBlockRoughingLeavesTheAllowanceAndFinishingTakesIt) {
    const std::string roughing = "G99 S1000 M03\nG00 X44. Z2.\nG71 U2. R0.5\nG71 P10 Q50 U1. W0.5 F0.2\n"
                                 "N10 G00 X20.\nN20 G01 Z-20.\nN30 X30.\nN40 Z-40.\nN50 X44.\n";
    ExpectAllowanceLeftAndTaken(roughing);
    EXPECT_EQ(CountMessages(-2058), 0);
}

} // namespace
