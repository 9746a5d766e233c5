// Rotary-axis centres through the host's pack and the batch job, and the turns of the A, B and C
// axes about their centres with the channel's senses.

#include "nckernel/GuiSettings.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/RotaryAxes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class RotaryAxesTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        GetRotaryAxisCenters() = RotaryAxisCenters{};
        ResetChannelKinematics();
        ResetNcMachineSettings();
    }
    // A point as a row vector times the matrix.
    static std::array<double, 3> Apply(const tagSLm4x4s& m, double x, double y, double z) {
        std::array<double, 3> out{};
        for (int j = 0; j < 3; ++j)
            out[j] = x * m.m[0][j] + y * m.m[1][j] + z * m.m[2][j] + m.m[3][j];
        return out;
    }
    static void ExpectPoint(const std::array<double, 3>& p, double x, double y, double z) {
        EXPECT_NEAR(p[0], x, 1e-12);
        EXPECT_NEAR(p[1], y, 1e-12);
        EXPECT_NEAR(p[2], z, 1e-12);
    }
};

TEST_F(RotaryAxesTest, PackSlotsAndBatchCentres) {
    tagGUIPackParams pack{};
    for (int i = 0; i < 9; ++i)
        pack.dValue[i] = i + 1;
    guiSetAxisCenter(&pack);
    const RotaryAxisCenters& k = GetRotaryAxisCenters();
    // A y, A z, B x, B z, C x, C y, then A x, B y, C z.
    EXPECT_EQ((std::array<double, 3>{k.a[0], k.a[1], k.a[2]}), (std::array<double, 3>{7, 1, 2}));
    EXPECT_EQ((std::array<double, 3>{k.b[0], k.b[1], k.b[2]}), (std::array<double, 3>{3, 8, 4}));
    EXPECT_EQ((std::array<double, 3>{k.c[0], k.c[1], k.c[2]}), (std::array<double, 3>{5, 6, 9}));
    tagGUIPackParams back{};
    guiGetAxisCenter(&back);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(back.dValue[i], i + 1) << i;
    guiGetAxisCenter(nullptr);
    guiSetAxisCenter(nullptr);

    const qxpos p{10, 20, 30};
    guiBatchAxisCenter(33, &p);
    guiBatchAxisCenter(34, &p);
    guiBatchAxisCenter(35, &p);
    guiBatchAxisCenter(36, &p);
    guiBatchAxisCenter(34, nullptr);
    EXPECT_EQ((std::array<double, 3>{k.a[0], k.a[1], k.a[2]}), (std::array<double, 3>{7, 20, 30}));
    EXPECT_EQ((std::array<double, 3>{k.b[0], k.b[1], k.b[2]}), (std::array<double, 3>{10, 8, 30}));
    EXPECT_EQ((std::array<double, 3>{k.c[0], k.c[1], k.c[2]}), (std::array<double, 3>{10, 20, 9}));
}

TEST_F(RotaryAxesTest, TurnsAboutTheCentreWithTheChannelsSense) {
    GetRotaryAxisCenters().a[1] = 10;
    tagSLm4x4s m;
    ExpectPoint(Apply(*RotaryAxisAMatrix(&m, 90, false), 0, 10, 5), 0, 5, 0);
    ExpectPoint(Apply(m, 0, 10, 0), 0, 10, 0); // the centre stays
    EXPECT_EQ(RotaryAxisSign(0, 0), 1.0) << "no value on the MULTIAXIS line";
    GetChannelKinematics(0).parameters[3] = -1; // the line's fourth value: A turns the other way
    EXPECT_EQ(RotaryAxisSign(0, 0), -1.0);
    ExpectPoint(Apply(*RotaryAxisAMatrix(&m, 90, false), 0, 10, 5), 0, 15, 0);

    GetNcMachineSettings().origin = Xyz{100, 0, 0};
    GetRotaryAxisCenters().b[0] = 20;
    // B by 90: (x, y, z) -> (z, y, -x) about x = 120.
    ExpectPoint(Apply(*RotaryAxisBMatrix(&m, 90, false), 130, 0, 0), 120, 0, -10);
    GetNcMachineSettings().lathe = 1; // the B centre's X is a diameter
    ExpectPoint(Apply(*RotaryAxisBMatrix(&m, 90, false), 130, 0, 0), 110, 0, -20);

    GetNcMachineSettings().lathe = 0;
    GetNcMachineSettings().origin = Xyz{};
    GetChannelKinematics(0).parameters[5] = 1;
    // C by 90: (x, y) -> (-y, x).
    ExpectPoint(Apply(*RotaryAxisCMatrix(&m, 90), 1, 0, 3), 0, 1, 3);
}

} // namespace
