// Rotary-axis centres through the host's pack and the batch job, and the turns of the A, B and C
// axes about their centres with the channel's senses.

#include "nckernel/GuiSettings.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/RotaryAxes.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/kinematics/RotateAxis.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include "../support/NcKernelTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>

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

// The rotary-axis objects built after a machine definition: plain A, B, C axes, and slanted ones
// only where the kinematics takes them.
class RotaryAxisObjectTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ResetNcMachineSettings();
        NcMachineAxes& m = GetNcMachineAxes();
        m = NcMachineAxes{};
        const wchar_t letters[] = {L'X', L'A', L'B', L'C'};
        const int codes[] = {56, 33, 34, 35};
        for (int i = 0; i < 4; ++i) {
            m.axes[i].letter = letters[i];
            m.axes[i].baseAxis = codes[i];
        }
        m.axisCount = 4;
        GetDebugSettings().values[1] = 0.25; // the rotate-axis tolerance in force
    }
    void TearDown() override {
        FreeRotaryAxes();
        SetKinematicRoutine(0, nullptr);
        GetNcMachineAxes() = NcMachineAxes{};
        GetDebugSettings().values[1] = 0.0;
        GetRotaryAxisCenters() = RotaryAxisCenters{};
        ResetNcMachineSettings();
        NcKernelTest::TearDown();
    }
    static double* SlantCapable(double* result, int request, double*, double*, double*, double*) {
        result[0] = request == 52 ? 1.0 : 0.0;
        result[1] = result[2] = 0.0;
        return result;
    }
    static int CountMessages(long code) {
        int n = 0;
        for (long serial = 1; serial <= GetMessageTotalCount() + 64; ++serial)
            if (const NcMessageNode* m = FindMessageBySerial(serial); m && m->msg.code == code) ++n;
        return n;
    }
};

TEST_F(RotaryAxisObjectTest, PlainAxesOfTheirLetters) {
    BuildRotaryAxes();
    EXPECT_EQ(RotaryAxisObject(0), nullptr) << "a linear axis has none";
    const CRotateAxis* b = RotaryAxisObject(2);
    ASSERT_NE(dynamic_cast<const CRotateAxisB*>(b), nullptr);
    EXPECT_EQ(b->letter, 34);
    EXPECT_EQ((std::array<double, 3>{b->direction[0], b->direction[1], b->direction[2]}),
              (std::array<double, 3>{0, 1, 0}));
    EXPECT_EQ(b->slanted, 0);
    EXPECT_EQ(b->slantAngles[0], 0.0);
    EXPECT_EQ(b->tolerance, 0.25);
    EXPECT_NE(dynamic_cast<const CRotateAxisA*>(RotaryAxisObject(1)), nullptr);
    EXPECT_NE(dynamic_cast<const CRotateAxisC*>(RotaryAxisObject(3)), nullptr);
    EXPECT_FALSE(SlantAxesPresent());
}

TEST_F(RotaryAxisObjectTest, SlantedAxesNeedKinematicsThatTakeThem) {
    auto& entry = GetNcMachineSettings().rotateAxisAngles[1];
    entry.given = true;
    entry.baseAxis = 33;
    entry.angles[1] = 30;
    BuildRotaryAxes();
    EXPECT_EQ(CountMessages(-1020), 1);
    const NcMessageNode* refused = GetLastPostedMessage();
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(std::wstring(refused->msg.word), L"ROTATE_AXIS_ANGLE in current MULTIAXIS");
    EXPECT_EQ(refused->msg.origin, 461);
    EXPECT_NE(dynamic_cast<const CRotateAxisA*>(RotaryAxisObject(1)), nullptr) << "built plain instead";

    SetKinematicRoutine(0, SlantCapable);
    BuildRotaryAxes();
    EXPECT_EQ(CountMessages(-1020), 1);
    const CRotateAxis* a = RotaryAxisObject(1);
    ASSERT_NE(dynamic_cast<const CRotateSlantAxis*>(a), nullptr);
    EXPECT_EQ(a->slanted, 1);
    EXPECT_TRUE(SlantAxesPresent());
    // X tilted by 30 degrees about Y.
    EXPECT_NEAR(a->direction[0], std::cos(M_PI / 6), 1e-12);
    EXPECT_NEAR(a->direction[1], 0.0, 1e-12);
    EXPECT_NEAR(a->direction[2], 0.5, 1e-12);

    // The A matrix with the axis object turns about the tilted direction, which stays put.
    tagSLm4x4s m;
    RotaryAxisAMatrix(&m, 90, true);
    const double d[3] = {a->direction[0], a->direction[1], a->direction[2]};
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(d[0] * m.m[0][j] + d[1] * m.m[1][j] + d[2] * m.m[2][j], d[j], 1e-12);
    RotaryAxisAMatrix(&m, 90, false);
    EXPECT_NEAR(m.m[1][2], 1.0, 1e-12) << "without the flag the plain rotation about X";
}

// A slanted axis with no tilt turns exactly as the plain axis of its letter.
TEST_F(RotaryAxisObjectTest, UntiltedSlantAxisMatchesThePlainAxis) {
    const std::pair<std::unique_ptr<CRotateAxis>, int32_t> plain[] = {
        {std::make_unique<CRotateAxisA>(), 33}, {std::make_unique<CRotateAxisB>(), 34},
        {std::make_unique<CRotateAxisC>(), 35}};
    for (const auto& [axis, letter] : plain) {
        CRotateSlantAxis slant(letter);
        slant.ResetDirection();
        tagSLm4x4s a, b;
        axis->Matrix(&a, 0.7);
        slant.Matrix(&b, 0.7);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-15) << letter << " " << i << j;
    }
    CRotateSlantAxis other(40);
    EXPECT_FALSE(other.CRotateAxis::ResetDirection());
    EXPECT_EQ(other.direction[0] + other.direction[1] + other.direction[2], 0.0);
}

} // namespace
