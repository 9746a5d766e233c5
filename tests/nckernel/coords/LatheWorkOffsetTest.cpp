// Work offsets on the sample lathe, whose X is programmed as a diameter: an X offset is entered as a
// diameter like the program's X words, so the tool shifts by half of it in radius. Machine positions
// and the motion records are radii.

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/cnc/vardats.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/nctext/NcMessageList.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "../workactions/WorkTestSupport.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class LatheWorkOffsetTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
    }
    void TearDown() override {
        samplemill::TearDown();
        FreeWorkJigList(0);
        NcKernelTest::TearDown();
    }
    // The sample lathe with G10 (its L word), G54/G55 and G28; with diameter false, programmed in
    // radius (LATHE RADIUS, X and U plain radius words).
    void Lathe(bool diameter = true) {
        std::ifstream in(std::string(SIM_SAMPLES_DIR) + "/machines/lathe_2axis.mch", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string mch = text.str();
        const auto replace = [&](const std::string& from, const std::string& to) {
            const size_t at = mch.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            mch.replace(at, from.size(), to);
        };
        if (!diameter) {
            replace("LATHE     DIA", "LATHE     RADIUS");
            replace("DIA_X_AXIS      X", "X_AXIS          X");
            replace("INCR_DIA_X_AXIS U", "INCR_X_AXIS     U");
        }
        replace("P6.3", "P6.3L4.0");
        mch += "\nPROGRAMMABLE_DATA_INPUT G10\nSELECT_WORK54 G54\nSELECT_WORK55 G55\n"
               "RETURN_TO_REFERNCE G28\nSELECT_ABS G90\nSELECT_INCR G91\n";
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("lathe_offsets.mch", mch)), 0);
    }
    void Run(const std::string& program) {
        ClearMessageList(0);
        ResetWorkCoordinateTable();
        LoadText(program);
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        contexec();
    }
    static double Var(long number) {
        vardats v;
        CncReadVariable(&v, number);
        return v.state == 1 ? v.value : NAN;
    }
};

// G54 X offset 20 (a diameter) then G0 X50.: the tool stands at radius 25 of the work, 10 above the
// machine's: machine X 35. The variables read diameters back: #5041 50, #5221 20, #5021 70.
// Z offsets are lengths either way. G55 without an offset puts the same X50. at machine 25.
TEST_F(LatheWorkOffsetTest, DiameterXOffsetShiftsTheToolByItsRadius) {
    Lathe();
    EXPECT_EQ(GetCoordinateState().DiameterProgramming, 1);
    Run("G10 L2 P1 X20. Z-30.\nG54 G0 X50. Z0\n#500=#5041\n#501=#5221\n#502=#5021\n#503=#5043\nM30\n");
    EXPECT_DOUBLE_EQ(MachinePosition()[0], 35.0);
    EXPECT_DOUBLE_EQ(MachinePosition()[2], -30.0);
    EXPECT_DOUBLE_EQ(GetCoordinateState().WorkOffset[0], 10.0);
    EXPECT_DOUBLE_EQ(Var(500), 50.0);
    EXPECT_DOUBLE_EQ(Var(501), 20.0);
    EXPECT_DOUBLE_EQ(Var(502), 70.0);
    EXPECT_DOUBLE_EQ(Var(503), 0.0);

    Run("G10 L2 P1 X20.\nG54 G0 X50. Z0\nG55\n#500=#5041\nG0 X50.\nM30\n");
    // Changing to G55 keeps the machine where it is: radius 35 reads as diameter 70 in G55.
    EXPECT_DOUBLE_EQ(Var(500), 70.0);
    EXPECT_DOUBLE_EQ(MachinePosition()[0], 25.0);

    // G28 X0 to the machine zero (the sample's reference point): in G54 the diameter -20.
    Run("G10 L2 P1 X20.\nG54 G0 X50. Z0\nG28 X0\n#500=#5041\nM30\n");
    EXPECT_DOUBLE_EQ(MachinePosition()[0], 0.0);
    EXPECT_DOUBLE_EQ(Var(500), -20.0);
}

// The same offset on the lathe programmed in radius is a radius: machine X 50 + 20.
TEST_F(LatheWorkOffsetTest, RadiusLatheTakesTheOffsetAsARadius) {
    Lathe(false);
    EXPECT_EQ(GetCoordinateState().DiameterProgramming, 0);
    Run("G10 L2 P1 X20.\nG54 G0 X50. Z0\nM30\n");
    EXPECT_DOUBLE_EQ(MachinePosition()[0], 70.0);
}

} // namespace
