// The kernel's machine model: loading the sample mill's model, its axis names and values, moving it
// and the stroke flags, the jog start, unloading, and loads that cannot be made.
#include "machmodel/machmodel.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiVmMotion.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/NcKernelState.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "MachineModelTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::wstring kModelSampleModel = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";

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
};

TEST_F(MachineModelTest, LoadedModelNamesItsAxesAndMovesWithThem) {
    const long slot = LoadMachineModel(kModelSampleModel.c_str());
    ASSERT_GE(slot, 0);
    KernelMachineModel& m = GetKernelMachineModel();
    EXPECT_EQ(m.slot, slot);
    EXPECT_EQ(m.component, 0);
    EXPECT_TRUE(MachineModelLoaded());
    EXPECT_EQ(GetKernelPath(7, 0), kModelSampleModel);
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
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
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
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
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
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    const long again = LoadMachineModel(kModelSampleModel.c_str());
    ASSERT_GE(again, 0);
    EXPECT_EQ(GetKernelMachineModel().slot, again);
    EXPECT_EQ(UnloadMachineModel(), 0);
    EXPECT_EQ(UnloadMachineModel(), 0);
    EXPECT_EQ(GetKernelMachineModel().slot, -1);
    EXPECT_EQ(GetKernelPath(7, 0), L"");
}

// The spindle of the sample mill runs into its table when the head goes down to Z-140 from Z-30:
// checked only with the kernel's switch, reported with both names.
TEST_F(MachineModelTest, CollisionsAreCheckedWithTheSwitchAndReportedByName) {
    const mlxConstLanguageTag texts[] = {{9147, L"%s - %s"}};
    Language_wingui(texts, 1);
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    KernelMachineModel& m = GetKernelMachineModel();
    vmlSetColCheck(m.slot, 1);
    m.values[0] = 10, m.values[1] = 20, m.values[2] = -30;
    MoveMachineModelAxes();
    m.target[0] = 10, m.target[1] = 20, m.target[2] = -140;
    GetGuiSimSettings().vmColCheck = 0;
    EXPECT_EQ(CheckMachineModelCollision(), 0);
    GetGuiSimSettings().vmColCheck = 1;
    EXPECT_EQ(CheckMachineModelCollision(), 1);
    const size_t before = MessageWords(-5020).size();
    ReportMachineModelCollisions(0);
    const std::vector<std::wstring> words = MessageWords(-5020);
    ASSERT_EQ(words.size(), before + 1);
    EXPECT_NE(words.back().find(L"(Table - Spindle )"), std::wstring::npos) << words.back();
    ReportMachineModelCollisions(0); // the pair was taken off the result list
    EXPECT_EQ(MessageWords(-5020).size(), before + 1);
    m.target[2] = -100;
    EXPECT_EQ(CheckMachineModelCollision(), 0);
    GetGuiSimSettings().vmColCheck = 0;
    Language_wingui(nullptr, 0);
}

TEST_F(MachineModelTest, CollisionWhileVerifyingAnOptimisedProgramIsReported) {
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    KernelMachineModel& m = GetKernelMachineModel();
    vmlSetColCheck(m.slot, 1);
    GetGuiSimSettings().vmColCheck = 1;
    m.target[0] = 10, m.target[1] = 20, m.target[2] = -140;
    const size_t before = MessageWords(-3155).size();
    SetOptVerifyStatus(2);
    EXPECT_EQ(CheckMachineModelCollision(), 1);
    EXPECT_EQ(MessageWords(-3155).size(), before + 1);
    SetOptVerifyStatus(0);
    vmlInitErrorStatus(m.slot);
    EXPECT_EQ(CheckMachineModelCollision(), 1);
    EXPECT_EQ(MessageWords(-3155).size(), before + 1); // not verifying
    GetGuiSimSettings().vmColCheck = 0;
}

// A target the model cannot check is posted once with the model's result and is never taken as a
// move free of collisions: no collision message, no clean result, and the machine stays where it was.
TEST_F(MachineModelTest, MoveTheModelCannotCheckIsReportedOnceAndNotTakenAsFree) {
    const mlxConstLanguageTag texts[] = {{-3151, L"unchecked, result %d"}};
    SetErrorMessLanguageTables(texts, 1, nullptr, 0);
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    KernelMachineModel& m = GetKernelMachineModel();
    vmlSetColCheck(m.slot, 1);
    GetGuiSimSettings().vmColCheck = 1;
    const struct {
        const char* what;
        int axis;
        double target;
    } cases[] = {
        {"Z no number", 2, std::nan("")},
        {"X infinite", 0, HUGE_VAL},
        {"Y minus infinite", 1, -HUGE_VAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.values[0] = 10, m.values[1] = 20, m.values[2] = -30;
        MoveMachineModelAxes();
        const qxpos before = TablePosition();
        m.target[0] = 10, m.target[1] = 20, m.target[2] = -140; // into the table, were it checked
        m.target[c.axis] = c.target;
        const size_t unchecked = MessageWords(-3151).size();
        const size_t collided = MessageWords(-5020).size();
        EXPECT_EQ(CheckMachineModelCollision(), -200);
        ReportMachineModelCollisions(0);
        EXPECT_EQ(MessageWords(-3151).size(), unchecked + 1);
        EXPECT_EQ(MessageWords(-5020).size(), collided);
        const NcMessageNode* posted = GetLastPostedMessage();
        ASSERT_NE(posted, nullptr);
        EXPECT_EQ(posted->msg.code, -3151);
        EXPECT_EQ(std::wstring(posted->msg.text), L"unchecked, result -200");
        const qxpos after = TablePosition();
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
        // The same target checked by hand is reported the same way.
        double axes[kVmAxes] = {};
        std::copy(std::begin(m.target), std::end(m.target), axes);
        EXPECT_EQ(guiSetVmAxisVal(axes, nullptr, 1), 0);
        EXPECT_EQ(MessageWords(-3151).size(), unchecked + 2);
        EXPECT_EQ(MessageWords(-5020).size(), collided);
        vmlInitErrorStatus(m.slot);
    }
    // A target that can be checked still finds the collision.
    m.values[0] = 10, m.values[1] = 20, m.values[2] = -30;
    MoveMachineModelAxes();
    m.target[0] = 10, m.target[1] = 20, m.target[2] = -140;
    const size_t unchecked = MessageWords(-3151).size();
    EXPECT_EQ(CheckMachineModelCollision(), 1);
    EXPECT_EQ(MessageWords(-3151).size(), unchecked);
    GetGuiSimSettings().vmColCheck = 0;
    SetErrorMessLanguageTables(nullptr, 0, nullptr, 0);
}

TEST_F(MachineModelTest, EveryAxisBeyondItsStrokeIsReportedWithItsNumber) {
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    KernelMachineModel& m = GetKernelMachineModel();
    m.values[0] = 301;
    m.values[2] = 5;
    MoveMachineModelAxes();
    const size_t before = MessageWords(-5021).size();
    ReportMachineModelStrokeErrors(1);
    const std::vector<std::wstring> words = MessageWords(-5021);
    ASSERT_EQ(words.size(), before + 2);
    EXPECT_EQ(words[before], L"[AxisNo : 1]");
    EXPECT_EQ(words[before + 1], L"[AxisNo : 3]");
}

// The texts of the plain diagnostics (code 0), in the order posted.
std::vector<std::wstring> PlainTexts() {
    std::vector<std::wstring> texts;
    const long total = GetMessageTotalCount();
    for (long serial = 1; serial <= total + 64; ++serial)
        if (const NcMessageNode* n = FindMessageBySerial(serial); n != nullptr && n->msg.code == 0)
            texts.emplace_back(n->msg.text);
    return texts;
}

// With the model's stroke check the model's first axis beyond its limit is reported; where the
// kernel's verdict differs a diagnostic names the axis (not for the model manager).
TEST_F(MachineModelTest, WithTheModelsStrokeCheckTheModelsVerdictIsReported) {
    ASSERT_GE(LoadMachineModel(kSampleModel.c_str()), 0);
    KernelMachineModel& m = GetKernelMachineModel();
    for (const int16_t manager : {0, 1}) {
        SCOPED_TRACE(manager);
        StrokeCompatReportSwitch() = true;
        OstrelMode() = manager;
        ResetMachineModelForRun(); // hands the stroke check to the model
        m.values[0] = 301;
        m.values[2] = 5;
        MoveMachineModelAxes();
        const size_t strokes = MessageWords(-5021).size(), diagnostics = PlainTexts().size();
        ReportMachineModelStrokeErrors(1);
        const std::vector<std::wstring> words = MessageWords(-5021);
        ASSERT_EQ(words.size(), strokes + 1);
        EXPECT_EQ(words[strokes], L"[AxisNo : 1]");
        const std::vector<std::wstring> notes = PlainTexts();
        if (manager != 0) {
            EXPECT_EQ(notes.size(), diagnostics);
        } else {
            ASSERT_EQ(notes.size(), diagnostics + 1);
            EXPECT_EQ(notes[diagnostics], L"VmGetStrokeCheckResult: Limit compatibility error: Axis[2]");
        }
    }
    StrokeCompatReportSwitch() = false;
    OstrelMode() = 0;
}

// The tool path's component sits at the machine origin of the program: the first set-up's work point
// less its own place; it is put on afresh, never twice, and only with its option.
TEST_F(MachineModelTest, ToolPathComponentIsPutAfreshOnlyWithItsOption) {
    ASSERT_GE(LoadMachineModel(kSampleModel.c_str()), 0);
    const long slot = GetKernelMachineModel().slot;
    constexpr uint32_t kPath = 0x80000008;
    int16_t status = 0;
    AttachToolPathComponent();
    EXPECT_EQ(vmlGetErrSpecComp(slot, kPath, &status), -22003) << "the option is off";
    ToolPathInMachineModel() = true;
    AttachToolPathComponent();
    AttachToolPathComponent();
    EXPECT_EQ(vmlGetErrSpecComp(slot, kPath, &status), 0);
    const long id = vmlGetSpecCompID(slot, kPath);
    ASSERT_GT(id, 0);
    wchar_t name[64] = {};
    ASSERT_EQ(vmlGetCompName(slot, id, name), 0);
    EXPECT_EQ(std::wstring(name), L"path");
    qxpos at{1, 1, 1};
    tagSLm4x4s ignored;
    ASSERT_EQ(vmlGetVmCompMchPos0(slot, id, &at, &ignored), 0);
    EXPECT_NEAR(at.x, 0, 1e-9);
    EXPECT_NEAR(at.y, 0, 1e-9);
    EXPECT_NEAR(at.z, 0, 1e-9);
    EXPECT_EQ(vmlDettachSpecComponet(slot, kPath), 0);
    EXPECT_LT(vmlDettachSpecComponet(slot, kPath), 0) << "attached once";
    ToolPathInMachineModel() = false;
}

TEST_F(MachineModelTest, ErrorPlacesNameTheComponentTheAxisOrTheLine) {
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    struct Case {
        int32_t severity, number;
        const wchar_t* text;
        long result;
        const wchar_t* place;
    };
    const Case cases[] = {
        {1, 2, L"", 1, L"Table"},      {1, 17, L"", 1, L"CompID : 17"},
        {2, 0, L"", 1, L"AxisNo : 1"}, {4, 12, L"AXIS_END", 1, L"AXIS_END [ Line : 12 ]"},
        {0, 3, L"", 0, L""},
    };
    for (const Case& c : cases) {
        tagVmErrList e{};
        e.severity = c.severity;
        e.number = c.number;
        std::wcscpy(e.text, c.text);
        wchar_t place[128] = L"stale";
        EXPECT_EQ(FormatVmErrorPlace(&e, place, 128), c.result);
        EXPECT_EQ(std::wstring(place), c.place);
    }
    EXPECT_EQ(FormatVmErrorPlace(nullptr, nullptr, 0), -1);
}

// A jig built on set-up 0 goes onto the table's work set point where its position says; a work needs
// an edition that gives it a shape.
TEST_F(MachineModelTest, SetupItemsAreCarriedAtTheirPositions) {
    ASSERT_EQ(CreateWorkJigList(0), 0);
    tagWrkJigInterface jig{};
    jig.id = 3;
    jig.form = kShapeBox;
    jig.param[0] = jig.param[1] = jig.param[4] = 10;
    jig.pos[0] = 10, jig.pos[1] = 20, jig.pos[2] = 30;
    std::wcscpy(jig.name, L"Vice");
    ASSERT_EQ(SetJigItem(0, &jig), 0);
    EXPECT_EQ(guiVmAttachWJ(0), 0); // no model: nothing to carry them
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    const long slot = GetKernelMachineModel().slot;
    MachineModelChanged() = 0;
    ASSERT_EQ(RebuildJigModels(), 0);
    EXPECT_EQ(MachineModelChanged(), 1);
    const long component = vmlGetSpecCompID(slot, 0x40000003u);
    ASSERT_GT(component, 0);
    qxpos at{0, 0, 0};
    tagSLm4x4s orientation;
    ASSERT_EQ(vmlGetVmCompMchPos(slot, component, &at, &orientation), 0);
    EXPECT_NEAR(at.x, 10, 1e-9);
    EXPECT_NEAR(at.y, 20, 1e-9);
    EXPECT_NEAR(at.z, 30, 1e-9);
    wchar_t name[VM_NAME_LENGTH] = {};
    ASSERT_EQ(vmlGetCompName(slot, component, name), 0);
    EXPECT_EQ(std::wstring(name), L"Vice");
    // The set-up's work joins it; attaching again replaces the components instead of adding more.
    GetNcKernelSettings().productMode = 0x4;
    const long count = vmlGetComponentCount(slot, 0x04);
    EXPECT_EQ(guiVmAttachWJ(0), 0);
    EXPECT_GT(vmlGetSpecCompID(slot, 0x80000000u), 0);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x04), count + 1);
    EXPECT_EQ(guiVmAttachWJ(0), 0);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x04), count + 1);
    // Without the edition bit 0x4 (and no dexel stock) a work has no shape to carry.
    GetNcKernelSettings().productMode = 0;
    EXPECT_EQ(AttachWorkJigToMachineModel(0, kKindWork, FindWorkJigItem(kKindWork, 0)), -1);
    EXPECT_EQ(guiVmAttachWJ(0), -1);
    // A set-up the model has no work set point for is refused.
    EXPECT_EQ(AttachWorkJigToMachineModel(2, kKindJig, FindWorkJigItem(kKindJig, 3)), -9998);
    EXPECT_EQ(guiVmAttachWJ(5), 0);
    // Unloading the set-up takes its items off the model.
    GetNcKernelSettings().productMode = 0x4;
    ASSERT_EQ(guiVmAttachWJ(0), 0);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x04), count + 1);
    ASSERT_EQ(UnloadWorkJigItems(0), 0);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x04), count - 1);
    EXPECT_LE(vmlGetSpecCompID(slot, 0x40000003u), 0);
    FreeWorkJigList(0);
}

// With a model, a set-up is named after the model's work set-spec component and located at its set
// point, which moves with the axes that carry it.
TEST_F(MachineModelTest, SetupParametersComeFromTheModelsWorkSetPoint) {
    ASSERT_EQ(CreateWorkJigList(0), 0);
    const qxpos where{1, 2, 3};
    guiSetWUDParamsWJ(0, 0, &where, 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    EXPECT_EQ(guiGetWUDParamsWJ(0, pack.get()), 0);
    EXPECT_EQ(pack->lValue[3], 0);
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    KernelMachineModel& m = GetKernelMachineModel();
    m.values[0] = 100;
    MoveMachineModelAxes();
    *pack = tagGUIPackParams{};
    EXPECT_EQ(guiGetWUDParamsWJ(0, pack.get()), 0);
    EXPECT_EQ(pack->lValue[3], 1);
    EXPECT_EQ(PackTextAt(*pack, 0), L"Table");
    EXPECT_NEAR(pack->dValueEx[0], 100, 1e-9);
    EXPECT_NEAR(pack->dValueEx[1], 0, 1e-9);
    EXPECT_NEAR(pack->dValueEx[2], 0, 1e-9); // the table's top
    EXPECT_EQ(pack->dValueEx[3], 1);
    EXPECT_EQ(pack->dValueEx[5], 3);
    // The model has no work set point 2: no name, and the set-up does not exist either.
    *pack = tagGUIPackParams{};
    EXPECT_LT(guiGetWUDParamsWJ(2, pack.get()), 0);
    EXPECT_EQ(pack->lValue[3], 1);
    EXPECT_EQ(PackTextAt(*pack, 0), L"");
    EXPECT_EQ(pack->lValue[8], 0);
    FreeWorkJigList(0);
}

} // namespace
