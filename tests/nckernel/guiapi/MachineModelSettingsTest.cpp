// The machine model's save, properties, display settings, active-axis flag and error-check header.
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiVmMotion.h"

#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/JigInterference.h"
#include "nckernel/workactions/MachineModel.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The L prefix on the first literal also makes the adjacent SIM_SAMPLES_DIR literal wide, so the
// macro needs no wide form of its own.
const std::wstring kSettingsSampleModel = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";

// Widens text slot k one char16_t at a time. The terminating zero is the loop's only bound, so the
// slot must hold terminated text.
std::wstring PackText(const tagGUIPackParams& pack, int k) {
    std::wstring text;
    for (const char16_t* p = pack.szText[k]; *p != 0; ++p)
        text.push_back(static_cast<wchar_t>(*p));
    return text;
}

// Each test starts with the sample mill loaded. The model and its display settings live in the
// kernel, not in this object, so TearDown has to undo what a test changes there.
class MachineModelSettingsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearKernelPathTable();
        // Any non-negative result counts as a successful load. The ASSERT ends the set-up on
        // failure, and GoogleTest then skips the test body.
        ASSERT_GE(guiVmLoad(kSettingsSampleModel.c_str()), 0);
    }
    void TearDown() override {
        // The display bit is kernel-wide: later runs must not reset the model's show status.
        if (auto p = std::make_unique<tagGUIPackParams>(); guiGetVmShowSetting(p.get()) == 0) {
            // Only slot 1 changes. The other settings go back as they were just read, because the
            // set call takes the whole pack.
            PackIntSlot(*p, 1) = 0;
            guiSetVmShowSetting(p.get());
        }
        guiVmUnload();
        NcKernelTest::TearDown();
    }
    // GoogleTest builds a new fixture object for each test, so no values carry over in the pack
    // from one test to the next.
    std::unique_ptr<tagGUIPackParams> pack = std::make_unique<tagGUIPackParams>();
};

// Kind 101 sets the name, 102 lands in dValue[0], 104 and 105 in dValue[1] and dValue[2], and 106
// in integer slot 0. Numbers are passed as text, so "2.5" reads back as 2.5.
TEST_F(MachineModelSettingsTest, PropertiesOnlyForTheirKinds) {
    ASSERT_EQ(guiGetVmProperty(pack.get()), 0);
    const std::wstring name = PackText(*pack, 0);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(pack->dValue[1], 100.0); // linear jog step
    EXPECT_EQ(pack->dValue[2], 10.0);  // rotary jog step
    EXPECT_EQ(guiGetVmProperty(nullptr), -1);

    // Kinds 100 and 107 lie just outside the range and still return 0, so the return value does
    // not show that anything was stored. Only the name read below does.
    EXPECT_EQ(guiSetVmProperty(L"MILL-2", 100), 0);
    EXPECT_EQ(guiSetVmProperty(L"MILL-2", 107), 0);
    EXPECT_EQ(guiSetVmProperty(nullptr, 101), -1);
    wchar_t buffer[256] = {};
    ASSERT_EQ(guiGetVmMachineName(buffer), 0);
    EXPECT_EQ(std::wstring(buffer), name) << "kinds outside 101-106 change nothing";

    EXPECT_EQ(guiSetVmProperty(L"MILL-2", 101), 0);
    EXPECT_EQ(guiSetVmProperty(L"2.5", 104), 0);
    EXPECT_EQ(guiSetVmProperty(L"45", 105), 0);
    EXPECT_EQ(guiSetVmProperty(L"0.75", 102), 0);
    EXPECT_EQ(guiSetVmProperty(L"30", 106), 0);
    *pack = tagGUIPackParams{};
    // The pack was cleared first, so the values checked below must come from this read and not
    // from the earlier one.
    ASSERT_EQ(guiGetVmProperty(pack.get()), 0);
    EXPECT_EQ(PackText(*pack, 0), L"MILL-2");
    EXPECT_EQ(pack->dValue[0], 0.75);
    EXPECT_EQ(PackIntSlot(*pack, 0), 30);
    EXPECT_EQ(pack->dValue[1], 2.5);
    EXPECT_EQ(pack->dValue[2], 45.0);
    EXPECT_EQ(guiGetVmMachineName(nullptr), -1);
    // Puts back the jog steps of 100 and 10 that the start of this test expects.
    guiSetVmProperty(L"100", 104);
    guiSetVmProperty(L"10", 105);
}

// Colour values survive the round trip through 0-1 floats.
TEST_F(MachineModelSettingsTest, ShowSettingsRoundTrip) {
    PackIntSlot(*pack, 0) = 3;
    PackIntSlot(*pack, 1) = 1;
    // Multiples of 51 are fifths of 255: 51 becomes 0.2 and 102 becomes 0.4. Most of these
    // fractions have no exact float form, so a conversion back that merely truncated could come
    // out one too low.
    const int16_t colours[6] = {255, 0, 51, 102, 153, 204};
    for (int i = 0; i < 6; ++i)
        pack->bFlag[i] = colours[i];
    ASSERT_EQ(guiSetVmShowSetting(pack.get()), 0);
    *pack = tagGUIPackParams{};
    ASSERT_EQ(guiGetVmShowSetting(pack.get()), 0);
    EXPECT_EQ(PackIntSlot(*pack, 0), 3);
    EXPECT_EQ(PackIntSlot(*pack, 1), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pack->bFlag[i], colours[i]) << i;
    float rgba[4] = {};
    ASSERT_EQ(vmlGetCompStatusColor(2, rgba), 0);
    EXPECT_FLOAT_EQ(rgba[3], 0.4f);
    guiSetVmOptionRender(0);
    EXPECT_EQ(vmlGetOptionRenderMode(), 0);
}

// Display bit 0 reaches the block reset: with it on a component's collision mark is cleared before
// every block, with it off the mark stays until the model's show status is reset otherwise.
TEST_F(MachineModelSettingsTest, DisplayBitResetsTheCollisionMarksEveryBlock) {
    const long slot = GetKernelMachineModel().slot;
    tagfacets* box = slBoxFacets(10, 10, 10);
    ASSERT_NE(box, nullptr);
    tagSpecCompInterfaces record{};
    record.facets = box;
    record.shapeKind = 1;
    record.setSpecKind = VM_SETSPEC_TOOL;
    record.setSpecNumber = 0;
    record.setPoint = 0;
    record.specId = 0x8000000u;
    std::wcscpy(record.name, L"TOOL-1");
    record.show = 1;
    record.specAxis = -1;
    ASSERT_GE(vmlAttachSpecComponet(slot, &record), 0);
    slDestroyFacets(box);
    // The mark is set anew in each round, so the second round does not depend on the first having
    // cleared it.
    for (const int32_t bit : {1, 0}) {
        SCOPED_TRACE(bit);
        // Reading the current settings first keeps this write to the display bit alone.
        ASSERT_EQ(guiGetVmShowSetting(pack.get()), 0);
        PackIntSlot(*pack, 1) = bit;
        ASSERT_EQ(guiSetVmShowSetting(pack.get()), 0);
        ASSERT_EQ(vmlSetErrSpecComp(slot, record.specId, 2), 0);
        ResetBlockMachineModelStatus();
        // Neither round expects -1, so a status that was never written fails the check.
        int16_t status = -1;
        ASSERT_EQ(vmlGetErrSpecComp(slot, record.specId, &status), 0);
        // With the bit on, mark 2 becomes 0. With it off, the 2 survives the block reset.
        EXPECT_EQ(status, bit != 0 ? 0 : 2);
    }
}

TEST_F(MachineModelSettingsTest, ActiveAxisFlagIsStoredAsOneOrZero) {
    // 7 reads back as 1: the flag keeps whether an axis was given, not its number.
    guiSetVmActAxis(7);
    EXPECT_EQ(guiIsVmActAxis(), 1);
    guiSetVmActAxis(0);
    EXPECT_EQ(guiIsVmActAxis(), 0);
}

TEST_F(MachineModelSettingsTest, ErrorCheckHeaderCountsAxesAndComponents) {
    ASSERT_EQ(guiInitVmErrCheck(pack.get()), 0);
    EXPECT_FALSE(PackText(*pack, 0).empty());
    // Slot 0 must agree with the model's own axis count. Slot 1, the component count, is only
    // required to be positive.
    EXPECT_EQ(PackIntSlot(*pack, 0), vmlGetAxisCount(GetKernelMachineModel().slot));
    EXPECT_GT(PackIntSlot(*pack, 0), 0);
    EXPECT_GT(PackIntSlot(*pack, 1), 0);
    EXPECT_EQ(guiInitVmErrCheck(nullptr), -1);
    guiVmUnload();
    // The pack is valid here, so the negative result comes from the unloaded model and not from
    // the argument.
    EXPECT_LT(guiInitVmErrCheck(pack.get()), 0) << "no model";
}

// Saved as MSFX and read back; without a model the save fails and says so with the path.
TEST_F(MachineModelSettingsTest, SaveWritesTheCurrentFormat) {
    const std::wstring path = (m_dir / "saved.msfx").wstring();
    ASSERT_GE(guiVmSave(path.c_str(), 0), 0);
    EXPECT_EQ(guiCheckMsfFileVer(path.c_str()), 0);
    // Unloading first means the next load has to build the model from the saved file.
    guiVmUnload();
    ASSERT_GE(guiVmLoad(path.c_str()), 0);
    guiVmUnload();
    const std::wstring other = (m_dir / "none.msfx").wstring();
    EXPECT_EQ(guiVmSave(other.c_str(), 0), -200);
    const NcMessageNode* last = GetLastPostedMessage();
    // An ASSERT, because the lines below dereference the message.
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->msg.code, -1993);
    EXPECT_EQ(std::wstring(last->msg.word), other);
    EXPECT_EQ(last->msg.origin, 0x1000166);
}

} // namespace

namespace {

// The older-format bracket: nothing to hand over without a machine definition; after the load the
// model may run on its own (no machine definition path, machine type and load number 10).
TEST_F(MachineModelSettingsTest, OlderFormatBracketHandsTheMachineOverAndTakesItBack) {
    // A null path drops the machine definition, which the first call needs to be absent.
    LoadMachineFile(nullptr);
    EXPECT_EQ(guiInitCompatiVmLoad(), -1);
    const std::wstring mill = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.mch";
    ASSERT_EQ(LoadMachineFile(mill.c_str()), 0);
    EXPECT_GE(guiInitCompatiVmLoad(), 0);
    ASSERT_NE(GetExtInterfaces(), nullptr);
    const qxpos start{10, 20, 30};
    // Flag 0 with a start position keeps the definition and its path. The later call passes flag 1
    // and no position, and drops both.
    guiTermCompatiVmLoad(&start, 0);
    EXPECT_EQ(GetNcMachineFileReader().generation, 100) << "flag 0 keeps the machine definition";
    EXPECT_FALSE(GetKernelPath(2, 0).empty());
    guiTermCompatiVmLoad(nullptr, 1);
    EXPECT_EQ(GetNcMachineFileReader().generation, 10);
    EXPECT_TRUE(GetKernelPath(2, 0).empty());
    EXPECT_EQ(MachinePlane(), 10);
    qxpos p{0, 0, 0};
    // The conversion depends on the machine model alone: it works here although the machine
    // definition is already gone, and fails once the model is unloaded.
    EXPECT_EQ(guiConvertInitPosition(&p), 0);
    guiVmUnload();
    EXPECT_LT(guiConvertInitPosition(&p), 0) << "no model";
    // Leaves no machine definition behind for the tests that follow.
    LoadMachineFile(nullptr);
}

} // namespace
