// The settings exports push their display and collision switches to the components the loaded
// machine model carries for the set-up's work and jig, and leave the model alone without one.
#include "machmodel/machmodel.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWork.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelPush.h"
#include "nckernel/workactions/WorkJigItems.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/workactions/WorkTestSupport.h"

#include <cwchar>
#include <string>

namespace {

const std::wstring kPushSampleModel = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";
// These are spec ids, not component ids. vmlGetSpecCompID turns them into the id the loaded model
// gave the component, and a result above 0 means the component is there.
constexpr uint32_t kWorkZero = 0x80000000u, kJigZero = 0x40000000u;

// The settings and layer switches are global and outlive a test, so they are copied before
// anything changes and put back at the end. The model is not loaded in SetUp, because some tests
// need the state without one.
class MachineModelPushTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        m_saved = GetGuiSimSettings();
        m_savedLayers = GetViewLayerSwitches();
        ClearKernelPathTable();
        std::wcscpy(GetEnvironmentInfo().modeName, L"Vorn");
        GetNcKernelSettings().productMode = 0x20;
        InstallKernelStockHooks(0x20);
        // The list of set-up 0 has to exist before the work and the jig are entered into it.
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0});
        guiBatchSetLoadBoxJig(0, 10, 10, 10, 1, qxpos{-15, 45, -62}, 0, qxpos{0, 0, 0});
        // The two load calls above are not checked themselves; this confirms that the jig really
        // is in the list, which the collision test relies on.
        ASSERT_NE(FindWorkJigItem(kKindJig, 0), nullptr);
    }
    void TearDown() override {
        UnloadMachineModel();
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        FreeStockSlots();
        InstallKernelStockHooks(0);
        GetGuiSimSettings() = m_saved;
        GetViewLayerSwitches() = m_savedLayers;
        NcKernelTest::TearDown();
    }
    // Loads the sample model with the work and the jig on it.
    void LoadModel() {
        ASSERT_GE(LoadMachineModel(kPushSampleModel.c_str()), 0);
        m_slot = GetKernelMachineModel().slot;
        // Attaching needs the loaded model and the work and jig from SetUp. The two lookups after
        // it prove that both got a component of their own.
        ASSERT_EQ(guiVmAttachWJ(0), 0);
        ASSERT_GT(vmlGetSpecCompID(m_slot, kWorkZero), 0);
        ASSERT_GT(vmlGetSpecCompID(m_slot, kJigZero), 0);
    }
    tagVmComponents Component(uint32_t specId) const {
        tagVmComponents c{};
        EXPECT_EQ(vmlGetVmComp(m_slot, vmlGetSpecCompID(m_slot, specId), &c), 0);
        return c;
    }
    // The word carries the new switch values and the mask says which of its bits count. Word 0
    // with mask 0x10000 turns that one switch off and leaves bit 0x1 as it was.
    static long SetGroup(long group, uint32_t word, uint32_t mask, uint8_t force = 0) {
        tagGUIPackParams pack{};
        pack.lValue[8] = static_cast<int32_t>(word);
        pack.lValue[9] = static_cast<int32_t>(mask);
        return guiSetSimSetting(group, &pack, force);
    }
    static int16_t ModelColCheck(long slot) {
        tagVmOptions o{};
        EXPECT_EQ(vmlGetVmOption(slot, &o), 0);
        return o.colCheck;
    }
    long m_slot = -1;
    GuiSimSettings m_saved;
    ViewLayerSwitches m_savedLayers;
};

TEST_F(MachineModelPushTest, WorkAndWorkHoldingDisplayReachTheirOwnComponents) {
    LoadModel();
    // Each switch moves only its own components: the work display the work, the holding display
    // the jig.
    struct Case {
        uint32_t word, mask;
        int16_t work, jig;
    };
    // The cases build on each other, so their order matters. From both shown, work and jig go 0/1,
    // 0/0, 1/0, 1/1 and finally 0/0.
    for (const Case c : {Case{0x0, 0x1, 0, 1}, Case{0x0, 0x10000, 0, 0}, Case{0x1, 0x1, 1, 0},
                         Case{0x10000, 0x10000, 1, 1}, Case{0x0, 0x10001, 0, 0}}) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(SetGroup(5, c.word, c.mask), 0);
        EXPECT_EQ(Component(kWorkZero).show, c.work);
        EXPECT_EQ(Component(kJigZero).show, c.jig);
    }
    EXPECT_EQ(GetViewLayerSwitches().work, 0);
    EXPECT_EQ(GetGuiSimSettings().workHoldingShow, 0);
}

TEST_F(MachineModelPushTest, JigCollisionSwitchIsReappliedUnlessTheJigIsExcluded) {
    LoadModel();
    struct Case {
        uint32_t word;
        uint16_t excluded;
        int16_t jig;
    };
    // The last case has the switch on and the jig excluded: the exclusion wins and the check stays
    // off.
    for (const Case c : {Case{0x2000000, 0, 1}, Case{0, 0, 0}, Case{0x2000000, 1, 0}}) {
        SCOPED_TRACE(c.word + c.excluded);
        // Writing the mark into the item changes nothing in the model by itself; the settings call
        // below reads it when it pushes the switch.
        FindWorkJigItem(kKindJig, 0)->donot_collisioncheck = c.excluded;
        const int16_t work = Component(kWorkZero).colCheck;
        EXPECT_EQ(SetGroup(1, c.word, 0x2000000), 0);
        EXPECT_EQ(Component(kJigZero).colCheck, c.jig);
        EXPECT_EQ(Component(kWorkZero).colCheck, work); // works keep their own check
    }
}

TEST_F(MachineModelPushTest, ModelCollisionCheckFollowsGroupOneOnlyWithAModelOrForced) {
    GetGuiSimSettings().vmColCheck = 0;
    // No model and no force: unchanged; forced: set, with nothing to push to.
    EXPECT_EQ(SetGroup(1, 0x800000, 0x800000), 0);
    EXPECT_EQ(GetGuiSimSettings().vmColCheck, 0);
    // The last argument forces the setting, so it is stored although no model is loaded.
    EXPECT_EQ(SetGroup(1, 0x800000, 0x800000, 1), 0);
    EXPECT_EQ(GetGuiSimSettings().vmColCheck, 1);

    LoadModel();
    // The model's check starts off, so the first case can only pass if the switch is pushed. On,
    // off, on then covers both directions.
    vmlSetColCheck(m_slot, 0);
    struct Case {
        uint32_t word;
        int16_t on;
    };
    for (const Case c : {Case{0x800000, 1}, Case{0, 0}, Case{0x800000, 1}}) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(SetGroup(1, c.word, 0x800000), 0);
        EXPECT_EQ(GetGuiSimSettings().vmColCheck, c.on);
        EXPECT_EQ(ModelColCheck(m_slot), c.on);
    }
}

TEST_F(MachineModelPushTest, OptimisationSwitchesTurnTheModelCheckOnInTheDexelEdition) {
    LoadModel();
    vmlSetColCheck(m_slot, 0);
    GuiOptimSettings& o = GetGuiOptimSettings();
    // Kept to restore the global settings at the end. Only EXPECT checks lie between, so the
    // restoring line is reached even if one of them fails.
    const GuiOptimSettings saved = o;
    o = GuiOptimSettings{};
    UpdateOptimisationSwitches(); // every mode off: nothing changes
    EXPECT_EQ(ModelColCheck(m_slot), 0);
    // One optimisation mode is enough to turn the model's check on.
    o.z = 1;
    UpdateOptimisationSwitches();
    EXPECT_EQ(ModelColCheck(m_slot), 1);
    o = saved;
}

TEST_F(MachineModelPushTest, PushesWithoutAModelDoNothing) {
    ASSERT_FALSE(MachineModelLoaded());
    EXPECT_EQ(ApplyWorkJigSpecCompFlag(kKindWork), 0);
    EXPECT_EQ(ApplyJigCollisionFlag(), 0);
    EXPECT_EQ(guiSetToolShowVm(), 0);
    // The mask covers bits 0 to 6 and bit 16, and word 0 turns them all off. The kernel's own
    // switch still changes, as the next line checks; only the push to a model falls away.
    EXPECT_EQ(SetGroup(5, 0, 0x1007F), 0);
    EXPECT_EQ(GetViewLayerSwitches().work, 0);
}

} // namespace
