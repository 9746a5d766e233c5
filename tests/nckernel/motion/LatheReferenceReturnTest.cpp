// A reference return on a turning centre: the returning axes lose the tool offset the T word
// selected, the others keep it.

#include "../cycles/LatheTestKernel.h"

#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/motion/LatheOffsets.h"

#include <string>

namespace {

class LatheReferenceReturnTest : public LatheKernelTest {
protected:
    void SetUp() override {
        LatheKernelTest::SetUp();
        std::string machine = ReadBytes(SIM_SAMPLES_DIR L"/machines/lathe_2axis.mch");
        machine += "\nRETURN_TO_REFERNCE G28\nMACHINE_REFERENCE_POINT 200.0 0.0 300.0\n";
        samplemill::TearDown();
        ASSERT_EQ(samplemill::SetUp(Edition(), WriteFile("lathe_reference.mch", machine)), 0);
        SetMotionRecordConsumer(lathetest::KeepLatheRecords);
        // Tool 1 and offset row 1: tip 3, X 2.0 (a diameter), Z 3.0.
        const std::string tools = "T1  0 4 LEFTBITE OUTERCUT 3 150.0 30.0 25.0 100.0 12.0 30.0 S 12.7 0.4 #rough\r\n"
                                  "P1  3 2.0 3.0 0.4 0.0 0.0 0.0 0.0 0.0\r\n";
        ASSERT_EQ(LoadToolFile(0, WriteFile("reference.tol", tools).c_str(), false), 0);
    }
    void TearDown() override {
        machineSwitches[kSwitchEvo] = 0;
        LatheKernelTest::TearDown();
    }
    static constexpr int kSwitchEvo = 9;
};

TEST_F(LatheReferenceReturnTest, ReturningAxesLoseTheTurningToolOffset) {
    const struct {
        const char* block;
        bool evo;
        double x, z; // the tool offset left, radius in X
    } cases[] = {
        {"G28 Z10.", false, 1.0, 0.0},
        {"G28 X60.", false, 0.0, 3.0},
        {"G28 X60. Z10.", false, 0.0, 0.0},
        // EVO puts the offsets back after the return.
        {"G28 X60. Z10.", true, 1.0, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.block << (c.evo ? " EVO" : ""));
        machineSwitches[kSwitchEvo] = c.evo ? 1 : 0;
        Run(std::string("T0101\nG00 X50. Z5.\n") + c.block + "\nM30\n");
        const double* v = GetLatheOffsetState().LatheToolOffsetVector;
        EXPECT_NEAR(v[0], c.x, 1e-6);
        EXPECT_NEAR(v[2], c.z, 1e-6);
    }
}

} // namespace
