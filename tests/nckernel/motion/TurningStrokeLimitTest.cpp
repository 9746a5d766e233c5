// Rapid moves of a turning centre programmed in diameter against the X stroke that its machine file
// gives: the stroke is a machine position, so in radius like the records, and a diameter word is
// halved before the move meets it.

#include "../cycles/LatheTestKernel.h"
#include "TurningMachineReset.h"

#include "nckernel/interp/RapidAxisPlan.h"

namespace {

// X stroke -10 to 100 (radius, diameter 200), Z none; the axis-limit type holds at the stroke.
const char* const kStrokeLathe =
    "MACHINE stroke_lathe\nMACRO FANUC_T\nLATHE DIA\n"
    "ADDRESS M3.0G3.1X5.4Z5.4U5.4W5.4I5.4K5.4R5.4F5.4S5.0N5.0%/\n"
    "MODAL_GROUP 1 G00 G01 G02 G03\nMODAL_GROUP 3 G90 G91\nMODAL_GROUP 16 G18\n"
    "MODAL_GROUP_INTERPOLATION 1\n"
    "DIA_X_AXIS X\nZ_AXIS Z\nINCR_DIA_X_AXIS U\nINCR_Z_AXIS W\nDIMENSION 0.001 1.0\n"
    "AXIS_LIMIT_TYPE 3\nAXIS_LIMIT_MINMAX 1 -10 100\n"
    "RAPID_MOVE G00\nCUTTING_MOVE G01\nSELECT_ZXPLANE G18\nSELECT_ABS G90\nSELECT_INCR G91\n"
    "FEEDRATE F\nSEQUENCE_NUMBER N\nREWIND_STOP M30\nEOR %\n";

class TurningStrokeLimitTest : public LatheKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("stroke_lathe.mch", kStrokeLathe)), 0);
        SetMotionRecordConsumer(lathetest::KeepLatheRecords);
    }
    void TearDown() override {
        LatheKernelTest::TearDown();
        GetNcMachineSettings().axisLimitType = 0;
        CreateAxisLimitCheckers();
        motiontest::ForgetTurningMachine();
    }
    // X (radius) and Z of every rapid record.
    static std::vector<std::array<double, 2>> Rapids() {
        std::vector<std::array<double, 2>> out;
        for (const lathetest::Record& r : lathetest::Records())
            if (r.kind == 5) out.push_back({r.at[0], r.at[2]});
        return out;
    }
};

TEST_F(TurningStrokeLimitTest, DiameterWordsMeetTheRadiusStroke) {
    const struct {
        const char* what;
        const char* program;
        std::vector<std::array<double, 2>> rapids;
    } cases[] = {
        // Diameter 150 is radius 75, inside the stroke: one leg.
        {"inside", "G00 X150. Z10.\nM30\n", {{75, 10}}},
        // Diameter 300 is radius 150: X meets 100 two thirds of the way and is held there.
        {"beyond", "G00 X300. Z10.\nM30\n", {{100, 10.0 * 100 / 150}, {100, 10}}},
        {"beyond by a diameter distance", "G00 X100.\nU300.\nM30\n", {{50, 0}, {100, 0}}},
        {"under the minimum", "G00 X-40.\nM30\n", {{-10, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Run(c.program);
        const auto got = Rapids();
        ASSERT_EQ(got.size(), c.rapids.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i][0], c.rapids[i][0], 1e-9) << "rapid " << i << " X";
            EXPECT_NEAR(got[i][1], c.rapids[i][1], 1e-9) << "rapid " << i << " Z";
        }
    }
}

} // namespace
