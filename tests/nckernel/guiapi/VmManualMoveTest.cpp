// The moved-by-hand mark of the machine model: set by the first move by hand, the posture before it
// taken back once, and the mark under the host's control.
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiVmMotion.h"

#include "machmodel/machmodel.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/workactions/MachineModel.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <string>

namespace {

const std::wstring kSampleModel = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";

class VmManualMoveTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearKernelPathTable();
    }
    void TearDown() override {
        guiVmUnload();
        NcKernelTest::TearDown();
    }
    static double ModelAxis(int axis) {
        double values[kVmAxes] = {};
        vmlGetAllAxisValue(GetKernelMachineModel().slot, values);
        return values[axis];
    }
};

TEST_F(VmManualMoveTest, WithoutAModelNothingIsMarked) {
    EXPECT_EQ(guiVmIsManualMoved(), -1);
    EXPECT_EQ(guiLoadVmAxisVal(), -1);
    guiVmSetManualMoved(1);
    EXPECT_EQ(guiVmIsManualMoved(), -1);
}

TEST_F(VmManualMoveTest, LoadTakesBackThePostureBeforeTheFirstMoveOnce) {
    ASSERT_GE(guiVmLoad(kSampleModel.c_str()), 0);
    EXPECT_EQ(guiVmIsManualMoved(), 0) << "a fresh model was not moved";
    const double before = ModelAxis(0);

    double axes[kVmAxes] = {};
    axes[0] = before + 25.0;
    ASSERT_EQ(guiSetVmAxisVal(axes, nullptr, 0), 0);
    EXPECT_EQ(guiVmIsManualMoved(), 1);
    axes[0] = before + 40.0;
    ASSERT_EQ(guiSetVmAxisVal(axes, nullptr, 0), 0);
    EXPECT_DOUBLE_EQ(ModelAxis(0), before + 40.0);

    // The posture before the first move comes back, not the one between the moves.
    EXPECT_EQ(guiLoadVmAxisVal(), 0);
    EXPECT_EQ(guiVmIsManualMoved(), 0);
    EXPECT_DOUBLE_EQ(ModelAxis(0), before);
    EXPECT_DOUBLE_EQ(GetKernelMachineModel().target[0], before);

    // A second call only moves the model to what it already has.
    EXPECT_EQ(guiLoadVmAxisVal(), 0);
    EXPECT_DOUBLE_EQ(ModelAxis(0), before);
}

TEST_F(VmManualMoveTest, ClearedMarkKeepsTheMovedPosture) {
    ASSERT_GE(guiVmLoad(kSampleModel.c_str()), 0);
    const double before = ModelAxis(1);
    double axes[kVmAxes] = {};
    axes[1] = before - 10.0;
    ASSERT_EQ(guiSetVmAxisVal(axes, nullptr, 0), 0);
    guiVmSetManualMoved(0);
    EXPECT_EQ(guiVmIsManualMoved(), 0);
    EXPECT_EQ(guiLoadVmAxisVal(), 0);
    EXPECT_DOUBLE_EQ(ModelAxis(1), before - 10.0) << "with the mark cleared there is nothing to take back";
    guiVmSetManualMoved(1);
    EXPECT_EQ(guiVmIsManualMoved(), 1);
}

} // namespace
