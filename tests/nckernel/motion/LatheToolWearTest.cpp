// The wear of a lathe offset row corrects the tool's position: a turned move under T0101 stands the
// machine at the programmed point plus geometry plus wear, X (a diameter on a diameter-programmed
// lathe) halved with its wear.

#include "../cycles/LatheTestKernel.h"

#include "nckernel/motion/LatheOffsets.h"

#include <string>

namespace {

class LatheToolWearTest : public LatheKernelTest {
protected:
    const wchar_t* MachineFile() const override { return SIM_SAMPLES_DIR L"/machines/lathe_2axis.mch"; }
    // Tool 1 and offset row 1: tip, X, Z, nose radius, Y geometry, then the wear of X, Z, nose
    // radius and Y.
    void LoadTool(const std::string& row) {
        const std::string tools =
            "T1  0 4 LEFTBITE OUTERCUT 3 150.0 30.0 25.0 100.0 12.0 30.0 S 12.7 0.4 #rough\r\n"
            "P1  " + row + "\r\n";
        ASSERT_EQ(LoadToolFile(0, WriteFile("wear.tol", tools).c_str(), false), 0);
    }
};

TEST_F(LatheToolWearTest, TurnedMovesStandAtGeometryPlusWear) {
    const struct {
        const char* what;
        bool radiusProgrammed;
        const char* row;
        const char* program;
        double x, z; // the machine position after the program
    } cases[] = {
        {"geometry alone", false, "3 2.0 3.0 0.4 0.0 0.0 0.0 0.0 0.0", "T0101\nG00 X50. Z5.\n", 25 + 1.0, 5 + 3.0},
        {"X and Z wear", false, "3 2.0 3.0 0.4 0.0 0.4 -0.1 0.0 0.0", "T0101\nG00 X50. Z5.\n", 25 + 1.2, 5 + 2.9},
        {"wear alone", false, "3 0.0 0.0 0.4 0.0 -0.6 0.25 0.0 0.0", "T0101\nG01 X50. Z5. F0.2\n", 25 - 0.3,
         5 + 0.25},
        {"offset cancelled", false, "3 2.0 3.0 0.4 0.0 0.4 -0.1 0.0 0.0", "T0101\nT0100\nG00 X50. Z5.\n", 25, 5},
        // Last: the machine stays radius programmed.
        {"radius programmed", true, "3 2.0 3.0 0.4 0.0 0.4 -0.1 0.0 0.0", "T0101\nG00 X25. Z5.\n", 25 + 2.4,
         5 + 2.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.radiusProgrammed) UseRadiusProgrammedMachine();
        LoadTool(c.row);
        Run(c.program);
        // The tool file's offsets are single precision: 0.4 is read as 0.4000000059.
        EXPECT_NEAR(MachinePosition()[0], c.x, 1e-6);
        EXPECT_NEAR(MachinePosition()[2], c.z, 1e-6);
        // The move records carry the programmed point; the offset lies between it and the machine.
        const lathetest::Record* last = nullptr;
        for (const lathetest::Record& r : lathetest::Records())
            if (r.kind != 61) last = &r;
        ASSERT_NE(last, nullptr);
        EXPECT_NEAR(last->at[0], 25, 1e-9);
        EXPECT_NEAR(last->at[2], 5, 1e-9);
    }
}

} // namespace
