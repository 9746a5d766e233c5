#include "nckernel/interp/HoleRecord.h"

#include "nckernel/interp/NcKernelState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class HoleRecordTest : public ::testing::Test {
protected:
    uint32_t savedMode = 0;
    void SetUp() override { savedMode = GetNcKernelSettings().productMode; }
    void TearDown() override { GetNcKernelSettings().productMode = savedMode; }
};

// A tool placed at (5, 6, 7) and turned about X by tilt.
HolePickTool TiltedTool(double tilt) {
    HolePickTool t;
    const double c = std::cos(tilt), s = std::sin(tilt);
    const double rows[3][4] = {{1, 0, 0, 5}, {0, c, -s, 6}, {0, s, c, 7}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            t.m[i][j] = rows[i][j];
    t.toolNumber = 12.9;
    t.value1 = 150;
    t.value2 = 2400;
    return t;
}

TEST_F(HoleRecordTest, AxisToolReferenceAndToolFromTheToolState) {
    GetNcKernelSettings().productMode = 0x01;
    const double first[3] = {10, 20, -5}, second[3] = {10, 20, 15};
    const struct {
        double tilt;
        double reference[3];
    } cases[] = {{0, {5, 6, 6}}, {std::acos(0.0), {5, 7, 7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tilt);
        PickedHole hole;
        BuildHoleRecord(hole, first, second, TiltedTool(c.tilt));
        const double axis[3] = {0, 0, -1};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(hole.axisPoints[0][i], first[i]);
            EXPECT_EQ(hole.axisPoints[1][i], second[i]);
            EXPECT_NEAR(hole.axis[i], axis[i], 1e-15) << i;
            EXPECT_NEAR(hole.toolReference[i], c.reference[i], 1e-12) << i;
        }
        EXPECT_EQ(hole.toolNumber, 12) << "truncated";
        EXPECT_EQ(hole.value1, 150);
        EXPECT_EQ(hole.value2, 2400);
        EXPECT_EQ(hole.passes, nullptr);
    }
}

// Only the editions with hole details compute the angles of the hole's direction.
TEST_F(HoleRecordTest, AnglesOnlyInTheEditionsWithHoleDetails) {
    const double first[3] = {0, 0, 0}, second[3] = {0, 0, 10};
    const struct {
        uint32_t mode;
        double z, x, y;
    } cases[] = {{0x10, 180, 90, 90}, {0x20, 180, 90, 90}, {0x31, 180, 90, 90}, {0x01, 0, 0, 0}, {0x40, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        GetNcKernelSettings().productMode = c.mode;
        PickedHole hole;
        hole.featureDirection[2] = -1;
        BuildHoleRecord(hole, first, second, HolePickTool{});
        EXPECT_EQ(hole.angleZ, c.z);
        EXPECT_NEAR(hole.angleX, c.x, 1e-9);
        EXPECT_NEAR(hole.angleY, c.y, 1e-9);
    }
}

} // namespace
