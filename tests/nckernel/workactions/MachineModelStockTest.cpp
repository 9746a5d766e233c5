// A dexel work carried by the sample mill's model: the model must let go of the work before its
// stock is freed, or its next collision check reads freed dexels.
#include "machmodel/machmodel.h"
#include "nckernel/GuiWork.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KernelStartup.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/views/KernelView.h"
#include "cutsolid/slview.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "WorkTestSupport.h"

#include <cwchar>
#include <string>
#include <utility>

namespace {

const std::wstring kStockSampleModel = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";
constexpr uint32_t kWorkZero = 0x80000000u; // the model's id of work 0

class MachineModelStockTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearKernelPathTable();
        std::wcscpy(GetEnvironmentInfo().modeName, L"Vorn"); // the writer name of the stock files
        GetNcKernelSettings().productMode = 0x20;
        InstallKernelStockHooks(0x20);
        ASSERT_TRUE(IsDexelEdition());
        ASSERT_EQ(CreateWorkJigList(0), 0);
        ASSERT_GE(LoadMachineModel(kStockSampleModel.c_str()), 0);
        m_slot = GetKernelMachineModel().slot;
        // The box work is built and placed on the table: the model carries its stock.
        CoarseWork(0);
        guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0});
        ASSERT_NE(GetStockSlot(0), nullptr);
        ASSERT_EQ(guiVmAttachWJ(0), 0);
        ASSERT_GT(vmlGetSpecCompID(m_slot, kWorkZero), 0);
        vmlSetColCheck(m_slot, 1);
    }
    void TearDown() override {
        GetGuiSimSettings().vmColCheck = 0;
        UnloadMachineModel();
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        FreeStockSlots();
        InstallKernelStockHooks(0);
        NcKernelTest::TearDown();
    }
    // A collision check of the model at a low spindle: it walks every component the model carries.
    static void CheckTheModel() {
        KernelMachineModel& m = GetKernelMachineModel();
        m.target[2] = -140;
        GetGuiSimSettings().vmColCheck = 1;
        CheckMachineModelCollision();
    }
    long m_slot = -1;
};

TEST_F(MachineModelStockTest, FreedStocksAreNoLongerCarried) {
    const long components = vmlGetComponentCount(m_slot, 0x04);
    MachineModelChanged() = 0;
    FreeStockSlots();
    EXPECT_EQ(GetStockSlot(0), nullptr);
    EXPECT_LE(vmlGetSpecCompID(m_slot, kWorkZero), 0);
    EXPECT_EQ(vmlGetComponentCount(m_slot, 0x04), components - 1);
    EXPECT_EQ(MachineModelChanged(), 1);
    CheckTheModel(); // reads the dexels of every carried work
}

TEST_F(MachineModelStockTest, AStockLoadedFromAFileIsTakenOffTheModel) {
    const std::wstring path = (m_dir / "box.wrk").wstring();
    ASSERT_EQ(SaveStockToFile(0, path.c_str()), 0);
    ASSERT_EQ(LoadStockFromFile(0, path.c_str(), nullptr, nullptr), 0);
    EXPECT_LE(vmlGetSpecCompID(m_slot, kWorkZero), 0);
    CheckTheModel();
}

// The rebuild replaces the stock and hangs the work on the model again: the new stock is carried.
TEST_F(MachineModelStockTest, RebuiltWorkIsCarriedWithItsNewStock) {
    const QXLstock* before = GetStockSlot(0);
    guiBatchSetLoadBoxMaterial(0, 60, 60, 30, 1, qxpos{0, 0, -30}, 0, qxpos{0, 0, 0});
    ASSERT_NE(GetStockSlot(0), nullptr);
    EXPECT_NE(GetStockSlot(0), before);
    EXPECT_GT(vmlGetSpecCompID(m_slot, kWorkZero), 0);
    CheckTheModel();
}

// A work built again is hung on the model shown or hidden as the works' display switch stands, as
// a change of the switch shows or hides it: a rebuild does not bring back a hidden work.
TEST_F(MachineModelStockTest, RebuiltWorkKeepsTheWorksDisplaySwitch) {
    const ViewLayerSwitches kept = GetViewLayerSwitches();
    for (const int16_t shown : {0, 1, 0}) {
        SCOPED_TRACE(shown);
        GetViewLayerSwitches().work = shown;
        guiBatchSetLoadBoxMaterial(0, 60, 60, 30, 1, qxpos{0, 0, -30}, 0, qxpos{0, 0, 0});
        tagVmComponents comp{};
        ASSERT_EQ(vmlGetVmComp(m_slot, vmlGetSpecCompID(m_slot, kWorkZero), &comp), 0);
        EXPECT_EQ(comp.show, shown);
    }
    GetViewLayerSwitches() = kept;
}

TEST_F(MachineModelStockTest, KernelStopUnloadsTheModelBeforeTheStocks) {
    ReleaseKernelObjects();
    EXPECT_FALSE(MachineModelLoaded());
    EXPECT_EQ(GetStockSlot(0), nullptr);
    // The model library's slot went with it: nothing there still points at the freed stock.
    EXPECT_LT(vmlGetSpecCompID(m_slot, kWorkZero), 0);
}

} // namespace

namespace {

// How the model shows and checks the component of work 0: (shown shape, checked shape).
std::pair<int32_t, int32_t> WorkZeroShapes(long slot) {
    tagVmComponents comp{};
    EXPECT_EQ(vmlGetVmComp(slot, vmlGetSpecCompID(slot, kWorkZero), &comp), 0);
    return {comp.drawKind, comp.colShapeKind};
}

TEST_F(MachineModelStockTest, TurningWorkShowsAndIsCheckedAsItsRevolvedForm) {
    const tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
    ASSERT_NE(work, nullptr);
    const struct {
        int16_t turning;
        int32_t productMode;
        int32_t shape; // the shape both selections end with
    } cases[] = {{1, 0x20, 3}, {0, 0x20, 2}, {2, 0x20, 3}, {0, 0x04, 3}}; // TOOL: left as it was
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turning * 100 + c.productMode);
        GetNcKernelSettings().productMode = c.productMode;
        MachineModelChanged() = 0;
        EXPECT_EQ(ShowWorkItemSpecComp(work, c.turning), 0);
        EXPECT_EQ(MachineModelChanged(), 1);
        EXPECT_EQ(WorkZeroShapes(m_slot), std::make_pair(c.shape, c.shape));
    }
    GetNcKernelSettings().productMode = 0x20;
    // The spindle of the work's set-up turning: the rebuild shows the work in that form.
    GetWorkJigList(0)->spindleState = 1;
    RebuildWorkAndJigModels();
    EXPECT_EQ(WorkZeroShapes(m_slot).second, 3);
    GetWorkJigList(0)->spindleState = 0;
}

// A work more on the set-up gives every main view's stock display an image for its stock too.
TEST_F(MachineModelStockTest, RebuildWithAWorkMoreSizesTheViewsStockImages) {
    QxViewCtx view;
    view.dexelView = slCreateView();
    ASSERT_NE(view.dexelView, nullptr);
    ASSERT_EQ(BuildStockViewBuffer(&view), 0);
    ASSERT_EQ(view.dexelView->stockBuf[1], nullptr);
    GetKernelViewTable().slots[2] = &view;
    ChangeWork(1, [](tagWrkJigInterface& record) {
        record.fineness = 1;
        record.form = kShapeBox;
        record.param[0] = record.param[1] = record.param[4] = 20;
    });
    RebuildWorkAndJigModels();
    EXPECT_NE(GetStockSlot(1), nullptr);
    EXPECT_NE(view.dexelView->stockBuf[1], nullptr);
    GetKernelViewTable().slots[2] = nullptr;
    view.dexelView = slDestroyView(view.dexelView);
}

} // namespace
