// The mounting-group exports on the sample mill's model (work group 0 on component 2 at Z25, tool group 0
// on component 5): reading a group, the edit bracket that empties and refills the groups, the rotated
// points of a turret group and the debug components at set points.
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiPackParams.h"

#include "cutsolid/slbass.h"
#include "machmodel/machmodel.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/workactions/MachineModel.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

// The three-axis mill fixture: its set points are the ones the exports below read back.
const std::wstring kExportsSampleModel = std::wstring(L"" SIM_TEST_DATA_DIR) + L"/machmodel/three_axis_mill.msfx";

class SetSpecExportsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearKernelPathTable();
        // The mark of detached components is only ever set, and outlives the model: each test starts
        // with it clear, as the process does.
        GetKernelMachineModel().specDetached = 0;
        info = std::make_unique<tagGUIVmSetSpecInfo>();
    }
    void TearDown() override {
        guiVmUnload();
        NcKernelTest::TearDown();
    }
    std::unique_ptr<tagGUIVmSetSpecInfo> info;
};

TEST_F(SetSpecExportsTest, EveryExportNeedsAModel) {
    EXPECT_EQ(guiGetSpecInfo(1, 0, info.get()), -1);
    EXPECT_EQ(guiSetSpecInfo(info.get()), -1);
    EXPECT_EQ(guiGetSetSpecCompID(1, 0), -1);
    EXPECT_EQ(guiInitSetSpecInfo(), -1);
    EXPECT_EQ(guiTermSetSpecInfo(), -1);
    EXPECT_LT(guiGetVmCompSetSpecCnt(2), 0);
    ASSERT_GE(guiVmLoad(kExportsSampleModel.c_str()), 0);
    EXPECT_EQ(guiGetSpecInfo(1, 0, nullptr), -1);
    EXPECT_EQ(guiSetSpecInfo(nullptr), -1);
    EXPECT_EQ(guiDettachDebugAllSpecComp(nullptr), -1);
}

TEST_F(SetSpecExportsTest, GroupsAreFoundByKindAndNumber) {
    ASSERT_GE(guiVmLoad(kExportsSampleModel.c_str()), 0);
    EXPECT_EQ(guiGetVmCompSetSpecCnt(2), 1);
    EXPECT_EQ(guiGetVmCompSetSpecCnt(5), 1);
    EXPECT_EQ(guiGetVmCompSetSpecCnt(1), 0);

    ASSERT_EQ(guiGetSpecInfo(1, 0, info.get()), 0);
    EXPECT_EQ(info->ownerComp, 2);
    EXPECT_EQ(info->isWork, 1);
    EXPECT_EQ(info->groupNo, 0);
    EXPECT_EQ(info->pointCount, 1);
    EXPECT_EQ(info->pointUsed[0], 1);
    EXPECT_EQ(info->pointUsed[1], 0);
    EXPECT_DOUBLE_EQ(info->pointPos[0].z, 25);
    EXPECT_EQ(info->axisMode, 0);

    ASSERT_EQ(guiGetSpecInfo(0, 0, info.get()), 0);
    EXPECT_EQ(info->ownerComp, 5);
    EXPECT_EQ(info->isWork, 0);
    EXPECT_EQ(guiGetSpecInfo(0, 7, info.get()), -1) << "no group has that number";
    EXPECT_EQ(guiGetSpecInfo(1, 3, info.get()), -1);

    EXPECT_EQ(guiGetSetSpecCompID(1, 0), 2);
    EXPECT_EQ(guiGetCurVmCompID(), 2) << "the carrier becomes the current component";
    EXPECT_EQ(guiGetSetSpecCompID(0, 0), 5);
    EXPECT_EQ(guiGetSetSpecCompID(2, 0), -1);
}

// The edit bracket: the groups are empty while the dialog edits them, a group set in between is what the
// model keeps, and the end mounts everything again.
TEST_F(SetSpecExportsTest, EditBracketEmptiesAndRefillsTheGroups) {
    ASSERT_GE(guiVmLoad(kExportsSampleModel.c_str()), 0);
    tagGUIVmSetSpecInfo work{}, tool{};
    ASSERT_EQ(guiGetSpecInfo(1, 0, &work), 0);
    ASSERT_EQ(guiGetSpecInfo(0, 0, &tool), 0);
    EXPECT_EQ(GetKernelMachineModel().specDetached, 0);

    ASSERT_EQ(guiInitSetSpecInfo(), 0);
    EXPECT_EQ(GetKernelMachineModel().specDetached, 1);
    for (const long isWork : {1L, 0L}) {
        ASSERT_EQ(guiGetSpecInfo(isWork, 0, info.get()), 0);
        EXPECT_EQ(info->pointCount, 0) << "emptied";
        EXPECT_EQ(info->pointUsed[0], 0);
    }

    work.pointPos[0] = qxpos{10, 20, 25};
    work.pointUsed[1] = 0; // an unused entry stays off the model
    work.pointPos[1] = qxpos{99, 99, 99};
    EXPECT_EQ(guiSetSpecInfo(&work), 0);
    EXPECT_EQ(guiSetSpecInfo(&tool), 0);
    ASSERT_EQ(guiGetSpecInfo(1, 0, info.get()), 0);
    EXPECT_EQ(info->ownerComp, 2);
    EXPECT_DOUBLE_EQ(info->pointPos[0].x, 10);
    EXPECT_DOUBLE_EQ(info->pointPos[0].y, 20);
    EXPECT_EQ(info->pointUsed[1], 0);
    ASSERT_EQ(guiGetSpecInfo(0, 0, info.get()), 0);
    EXPECT_EQ(info->ownerComp, 5);

    EXPECT_EQ(guiTermSetSpecInfo(), 0);
    EXPECT_EQ(guiGetSpecInfo(1, 0, info.get()), 0) << "the edited groups stay";
    EXPECT_DOUBLE_EQ(info->pointPos[0].x, 10);
}

// A turret group turning about +Z (code 12) about its centre: each used point other than the base is
// the base turned by its angle.
TEST_F(SetSpecExportsTest, RotatedPointsOfATurretGroup) {
    tagGUIVmSetSpecInfo& r = *info;
    r = tagGUIVmSetSpecInfo{};
    EXPECT_EQ(guiCalcRotSetSpec(&r, -1), 0) << "an empty record";
    EXPECT_EQ(guiCalcRotSetSpec(nullptr, 0), -1);
    r.pointCount = 3;
    r.basePoint = 0;
    r.axisDirCode = 12;
    r.axisCompPos = qxpos{5, 0, 0};
    r.pointPos[0] = qxpos{15, 0, 7};
    for (int i = 0; i < 3; ++i)
        r.pointUsed[i] = 1;
    r.pointAngle[1] = 90;
    r.pointAngle[2] = 180;
    EXPECT_EQ(guiCalcRotSetSpec(&r, 3), -1) << "past the count";
    EXPECT_EQ(guiCalcRotSetSpec(&r, 0), 0);
    EXPECT_DOUBLE_EQ(r.pointPos[0].x, 15) << "the base stays";
    EXPECT_EQ(guiCalcRotSetSpec(&r, -1), 0);
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        const double dx = r.pointPos[i].x - 5, dy = r.pointPos[i].y;
        EXPECT_NEAR(std::hypot(dx, dy), 10, 1e-9);
        EXPECT_NEAR(r.pointPos[i].z, 7, 1e-9);
        EXPECT_NEAR(std::fabs(std::atan2(dy, dx)) * 180 / M_PI, r.pointAngle[i], 1e-9);
    }
}

// A debug cylinder at the tool set point: attached once, kept as the slot's debug stock; a second one is
// refused without attaching; a missing point stops the attach and keeps no cylinder; detaching marks the
// model.
TEST_F(SetSpecExportsTest, DebugCylinderAtAToolPoint) {
    const long slot = guiVmLoad(kExportsSampleModel.c_str());
    ASSERT_GE(slot, 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    *pack = tagGUIPackParams{};
    pack->lValue[8] = 0; // tool
    pack->lValue[9] = 0;
    pack->lValue[10] = 5; // no such point
    pack->lValue[11] = 0x7001;
    for (const int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        pack->lValue[12] = mode;
        EXPECT_LT(guiAttachDebugSpecComp(pack.get()), 0);
        EXPECT_LT(vmlGetSpecCompID(slot, 0x7001), 0);
        EXPECT_EQ(GetKernelMachineModel().debugStock, nullptr) << "a failed cylinder is not kept";
    }

    pack->lValue[10] = 0;
    pack->lValue[12] = 1;
    EXPECT_GE(guiAttachDebugSpecComp(pack.get()), 0);
    EXPECT_NE(GetKernelMachineModel().debugStock, nullptr);
    EXPECT_GE(vmlGetSpecCompID(slot, 0x7001), 0);
    pack->lValue[11] = 0x7002;
    EXPECT_EQ(guiAttachDebugSpecComp(pack.get()), 0);
    EXPECT_LT(vmlGetSpecCompID(slot, 0x7002), 0) << "the second cylinder is not attached";

    EXPECT_GE(guiDettachDebugSpecComp(0x7001), 0);
    EXPECT_EQ(GetKernelMachineModel().specDetached, 1);
    EXPECT_LT(vmlGetSpecCompID(slot, 0x7001), 0);
    guiVmUnload();
    EXPECT_EQ(GetKernelMachineModel().debugStock, nullptr) << "freed with the model";
}

} // namespace
