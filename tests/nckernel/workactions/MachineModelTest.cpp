// The kernel's machine model: loading the sample mill's model, its axis names and values, moving it
// and the stroke flags, the jog start, unloading, and loads that cannot be made.
#include "machmodel/machmodel.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <string>

namespace {

const std::wstring kSampleModel = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";

class MachineModelTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearKernelPathTable();
    }
    void TearDown() override {
        UnloadMachineModel();
        AxisLimitCheck() = 1;
        GetRunControlState().machineReady = 0;
        NcKernelTest::TearDown();
    }
    // The table's place in the world: it carries the X and Y axes.
    static qxpos TablePosition() {
        qxpos at{0, 0, 0};
        tagSLm4x4s orientation;
        EXPECT_EQ(vmlGetVmCompGravPos(GetKernelMachineModel().slot, 2, &at, &orientation), 0);
        return at;
    }
};

TEST_F(MachineModelTest, LoadedModelNamesItsAxesAndMovesWithThem) {
    const long slot = LoadMachineModel(kSampleModel.c_str());
    ASSERT_GE(slot, 0);
    KernelMachineModel& m = GetKernelMachineModel();
    EXPECT_EQ(m.slot, slot);
    EXPECT_EQ(m.component, 0);
    EXPECT_TRUE(MachineModelLoaded());
    EXPECT_EQ(GetKernelPath(7, 0), kSampleModel);
    ASSERT_TRUE(m.axisNamed[0] && m.axisNamed[1] && m.axisNamed[2]);
    EXPECT_EQ(m.axisNames[0], L"X");
    EXPECT_EQ(m.axisNames[2], L"Z");
    EXPECT_FALSE(m.axisNamed[3]);

    const qxpos home = TablePosition();
    m.values[0] = 120;
    m.values[1] = -40;
    MoveMachineModelAxes();
    const qxpos moved = TablePosition();
    EXPECT_NEAR(moved.x - home.x, 120, 1e-9);
    EXPECT_NEAR(moved.y - home.y, -40, 1e-9);
    // The model's values come back as the kernel's.
    m.values[0] = m.values[1] = 0;
    ASSERT_EQ(ReadMachineModelAxisValues(), 0);
    EXPECT_NEAR(m.values[0], 120, 1e-9);
    EXPECT_NEAR(m.values[1], -40, 1e-9);
}

TEST_F(MachineModelTest, StrokeFlagsFollowTheLimitsAndTheKernelSwitch) {
    ASSERT_GE(LoadMachineModel(kSampleModel.c_str()), 0);
    KernelMachineModel& m = GetKernelMachineModel();
    const struct {
        double x, z;
        int16_t checked;
        int16_t overX, overZ;
    } cases[] = {
        {300, 0, 1, 0, 0},     // on the limits
        {300.5, 0, 1, 1, 0},   // X past its upper limit
        {0, 10, 1, 0, 1},      // Z above its upper limit 0
        {-500, -500, 0, 0, 0}, // the kernel's check switched off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z);
        AxisLimitCheck() = c.checked;
        m.values[0] = c.x;
        m.values[2] = c.z;
        MoveMachineModelAxes();
        EXPECT_EQ(m.overStroke[0], c.overX);
        EXPECT_EQ(m.overStroke[2], c.overZ);
    }
}

TEST_F(MachineModelTest, JogStartIsTakenOnceUntilTheNextInitialPosture) {
    EXPECT_EQ(RememberMachineModelAxisStart(), -1);
    ASSERT_GE(LoadMachineModel(kSampleModel.c_str()), 0);
    KernelMachineModel& m = GetKernelMachineModel();
    m.values[2] = -50;
    ASSERT_EQ(RememberMachineModelAxisStart(), 0);
    m.values[2] = -80;
    ASSERT_EQ(RememberMachineModelAxisStart(), 0);
    EXPECT_EQ(m.start[2], -50);
    ASSERT_EQ(InitMachineModelPosture(), 0);
    EXPECT_EQ(m.values[2], 0);
    ASSERT_EQ(RememberMachineModelAxisStart(), 0);
    EXPECT_EQ(m.start[2], 0);
}

TEST_F(MachineModelTest, LoadsThatCannotBeMadeLeaveNoModel) {
    // Without a machine definition there is no file to derive the model's name from.
    EXPECT_EQ(LoadMachineModel(nullptr), -1004);
    EXPECT_FALSE(MachineModelLoaded());
    // A model file that is not there: the load's error, no model, no recorded path.
    const long missing = LoadMachineModel(WriteFile("absent.msfx", "").c_str());
    EXPECT_LT(missing, 0);
    EXPECT_FALSE(MachineModelLoaded());
    EXPECT_EQ(GetKernelPath(7, 0), L"");
    // A loaded model is replaced by the next load, and unloading twice is harmless.
    ASSERT_GE(LoadMachineModel(kSampleModel.c_str()), 0);
    const long again = LoadMachineModel(kSampleModel.c_str());
    ASSERT_GE(again, 0);
    EXPECT_EQ(GetKernelMachineModel().slot, again);
    EXPECT_EQ(UnloadMachineModel(), 0);
    EXPECT_EQ(UnloadMachineModel(), 0);
    EXPECT_EQ(GetKernelMachineModel().slot, -1);
    EXPECT_EQ(GetKernelPath(7, 0), L"");
}

} // namespace
