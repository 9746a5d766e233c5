// The kernel's machine model: loading the sample mill's model, its axis names and values, moving it
// and the stroke flags, the jog start, moves and jogs by hand, unloading, and loads that cannot be
// made.
#include "machmodel/machmodel.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/guiapi/StockSlotWorkSolids.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiVmMotion.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/views/KernelView.h"
#include "toolform/toolstock.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "MachineModelTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The model tests set and check axis values of their own: the three-axis mill fixture, whose stroke
// and placements they are written for.
const std::wstring kModelSampleModel = std::wstring(L"" SIM_TEST_DATA_DIR) + L"/machmodel/three_axis_mill.msfx";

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
    // The model's own stroke check is off unless its verdict is compared: the kernel's check marks.
    vmlSetStrokeCheck(m.slot, 0);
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
        // Each case is a block of its own: the block's start clears the marks of the one before.
        std::fill(std::begin(m.overStroke), std::end(m.overStroke), int16_t{0});
        m.values[0] = c.x;
        m.values[2] = c.z;
        vmlInitShowStatus(m.slot);
        MoveMachineModelAxes();
        EXPECT_EQ(m.overStroke[0], c.overX);
        EXPECT_EQ(m.overStroke[2], c.overZ);
        // The parts each axis carries (X the table, component 2; Z the head, component 4) show it.
        for (const auto& [id, over] : {std::pair{2L, c.overX}, std::pair{4L, c.overZ}}) {
            tagVmComponents comp{};
            ASSERT_EQ(vmlGetVmComp(m.slot, id, &comp), 0);
            EXPECT_EQ((comp.status & 0x04) != 0, over != 0) << id;
        }
    }
}

// A move's end checks the strokes whether or not a run is executing: outside one (a move by hand,
// a search) the model is not moved, but its values are still held against the limits.
TEST_F(MachineModelTest, MoveEndChecksTheStrokesWithOrWithoutARun) {
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    KernelMachineModel& m = GetKernelMachineModel();
    vmlSetStrokeCheck(m.slot, 0);
    AxisLimitCheck() = 1;
    RunControlState& run = GetRunControlState();
    const struct {
        int code;
        int32_t runMode;
        int16_t running;
        int16_t over;
    } cases[] = {
        {3, 1201, 0, 1}, // a cutting move with nothing executing
        {5, 1201, 0, 1}, // a rapid move with nothing executing
        {3, 1201, 1, 1}, // during a run: the model moves and is checked
        {1, 1201, 0, 0}, // not a machine move
        {3, 0, 0, 0},    // no run mode: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.runMode << " " << c.running);
        std::fill(std::begin(m.overStroke), std::end(m.overStroke), int16_t{0});
        vmlInitShowStatus(m.slot);
        m.values[0] = 350;
        m.values[2] = 0;
        GetNcRunState().RunMode = c.runMode;
        run.running = run.runActive = c.running;
        run.programEnd = run.stopRequest = 0;
        UpdateMachineModelForMove(qxpos{350, 0, 0}, c.code);
        EXPECT_EQ(m.overStroke[0], c.over);
        EXPECT_EQ(m.overStroke[2], 0);
        tagVmComponents table{};
        ASSERT_EQ(vmlGetVmComp(m.slot, 2, &table), 0);
        EXPECT_EQ((table.status & 0x04) != 0, c.over != 0);
    }
    GetNcRunState().RunMode = 0;
    run.running = run.runActive = 0;
}

// An animated step redraws the views: every main view with the all-views setting or in a
// single-block run, else only the active one. The views here have no GL surface, so a draw that
// reaches one gives up its background mode (a cheap mark of which views the step drew).
TEST_F(MachineModelTest, AnimatedStepRedrawsAllViewsOnlyWithTheSetting) {
    DestroyAllKernelViews();
    for (int i = 0; i < 3; ++i) {
        QxViewCtx* view = GetKernelView(CreateKernelView(false));
        ASSERT_NE(view, nullptr);
        view->windowHeight = 10;
    }
    ASSERT_NE(GetKernelView(2), nullptr);
    MachineAnimationState& a = GetMachineAnimationState();
    const MachineAnimationState kept = a;
    GuiSimSettings& s = GetGuiSimSettings();
    const int16_t keptAll = s.allViewUpdate;
    RunControlState& run = GetRunControlState();
    run.programEnd = run.stopRequest = 0;
    const struct {
        int16_t allViews;
        int32_t runMode;
        int32_t active;
        int32_t steps;
        int code;
        bool drawn[3];
    } cases[] = {
        {1, 1201, 1, 2, 3, {true, true, true}},    // every main view
        {0, 1201, 1, 2, 3, {false, true, false}},  // the active view only
        {0, 1202, 1, 2, 5, {true, true, true}},    // single-block run: every main view
        {0, 1201, -1, 2, 3, {false, false, false}}, // no active view
        {1, 1201, 1, 0, 3, {false, false, false}},  // a move not played in steps
        {1, 1201, 1, 2, 4, {false, false, false}},  // not a tool move
        {1, 1205, 1, 2, 3, {false, false, false}},  // the reset's re-run draws nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.allViews << " " << c.runMode << " " << c.active << " "
                                        << c.steps << " " << c.code);
        for (int i = 0; i < 3; ++i)
            GetKernelView(i)->backgroundMode = 5;
        s.allViewUpdate = c.allViews;
        GetNcRunState().RunMode = c.runMode;
        GetKernelViewTable().active = c.active;
        a.redrawCounter = 1;
        a.stepCount = c.steps;
        UpdateMachineModelForMove(qxpos{0, 0, 0}, c.code);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(GetKernelView(i)->backgroundMode == 0, c.drawn[i]) << "view " << i;
    }
    a = kept;
    s.allViewUpdate = keptAll;
    GetNcRunState().RunMode = 0;
    GetKernelViewTable().active = -1;
    DestroyAllKernelViews();
}

// A machine file whose least increment is 0 (DIMENSION 0) keeps an axis on its limit inside.
TEST_F(MachineModelTest, AxisOnItsLimitIsInsideWhateverTheLeastIncrement) {
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    KernelMachineModel& m = GetKernelMachineModel();
    AxisLimitCheck() = 1;
    const double kept = GetNcMachineSettings().leastIncrement;
    for (double least : {0.0, 0.001, 1.0}) {
        SCOPED_TRACE(least);
        GetNcMachineSettings().leastIncrement = least;
        for (const double x : {300.0, 300.0 + least + 0.5}) {
            std::fill(std::begin(m.overStroke), std::end(m.overStroke), int16_t{0});
            m.values[0] = x;
            m.values[2] = 0;
            MoveMachineModelAxes();
            EXPECT_EQ(m.overStroke[0], x > 300.0 ? 1 : 0) << x;
        }
    }
    GetNcMachineSettings().leastIncrement = kept;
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

// A load that fails while a model is in use: without a name to derive the old model stays as it
// was; a file that cannot be read leaves no model at all, and its slot is free for the next load.
TEST_F(MachineModelTest, FailedLoadOverALoadedModel) {
    const long first = LoadMachineModel(kModelSampleModel.c_str());
    ASSERT_GE(first, 0);
    KernelMachineModel& m = GetKernelMachineModel();
    m.values[0] = 12.5;
    EXPECT_EQ(LoadMachineModel(L""), -1004);
    EXPECT_EQ(m.slot, first);
    EXPECT_EQ(m.values[0], 12.5);
    EXPECT_EQ(GetKernelPath(7, 0), kModelSampleModel);
    const std::string broken[] = {"", "not a model file\n"};
    for (int round = 0; round < 2; ++round)
        for (const std::string& text : broken) {
            SCOPED_TRACE(text);
            ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
            EXPECT_LT(LoadMachineModel(WriteFile("broken.msfx", text).c_str()), 0);
            EXPECT_FALSE(MachineModelLoaded());
            EXPECT_EQ(m.component, -1);
            EXPECT_EQ(m.values[0], 0);
            EXPECT_EQ(GetKernelPath(7, 0), L"");
            EXPECT_EQ(MoveMachineModelAxes(), -1);
        }
    EXPECT_EQ(LoadMachineModel(kModelSampleModel.c_str()), first);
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

// A recorded pair whose component has gone since (a tool taken off before the block's report) cannot be
// named; the pairs recorded before it still are. Every pair of the move is recorded here: the head, the
// spindle and the tool on it all run into the table, and the tool, the newest pair's, is then taken off.
TEST_F(MachineModelTest, CollisionsRecordedBeforeAPairWithAGoneComponentAreStillReported) {
    const mlxConstLanguageTag texts[] = {{9147, L"%s - %s"}};
    Language_wingui(texts, 1);
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    KernelMachineModel& m = GetKernelMachineModel();
    std::unique_ptr<tagfacets, tagfacets* (*)(tagfacets*)> shape(slBoxFacets(20, 20, 100), slDestroyFacets);
    slTransFacets(shape.get(), {-10, -10, 0});
    tagSpecCompInterfaces tool{};
    tool.facets = shape.get();
    tool.shapeKind = 1;
    tool.setSpecKind = VM_SETSPEC_TOOL;
    tool.specId = VM_SPEC_TOOL | 0x1000;
    std::wcscpy(tool.name, L"T1");
    tool.offset = {0, 0, -100};
    tool.collisionCheck = 1;
    ASSERT_EQ(vmlAttachSpecComponet(m.slot, &tool), 0);
    vmlSetColCheck(m.slot, 1);
    vmlSetGeneralSetting(0x01);
    GetGuiSimSettings().vmColCheck = 1;
    m.target[0] = 10, m.target[1] = 20, m.target[2] = -400;
    EXPECT_EQ(CheckMachineModelCollision(), 1);
    ASSERT_EQ(vmlDettachSpecComponet(m.slot, VM_SPEC_TOOL | 0x1000), 0);
    const size_t before = MessageWords(-5020).size();
    ReportMachineModelCollisions(0);
    const std::vector<std::wstring> words = MessageWords(-5020);
    vmlSetGeneralSetting(0);
    GetGuiSimSettings().vmColCheck = 0;
    Language_wingui(nullptr, 0);
    ASSERT_EQ(words.size(), before + 2);
    EXPECT_NE(words[before].find(L"(Table - Spindle )"), std::wstring::npos) << words[before];
    EXPECT_NE(words[before + 1].find(L"(Table - Head )"), std::wstring::npos) << words[before + 1];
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

// With the model's stroke check every axis the model holds beyond its limit is reported; where the
// kernel's verdict differs a diagnostic names the axis (not for the model manager).
TEST_F(MachineModelTest, WithTheModelsStrokeCheckTheModelsVerdictIsReported) {
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    KernelMachineModel& m = GetKernelMachineModel();
    for (const int16_t manager : {0, 1}) {
        SCOPED_TRACE(manager);
        StrokeCompatReportSwitch() = true;
        OstrelMode() = manager;
        ResetMachineModelForRun(); // hands the stroke check to the model
        m.values[0] = 301;
        m.values[2] = 5;
        MoveMachineModelAxes();
        // The kernel's own verdict has Y past as well, which the model does not share.
        m.overStroke[1] = 1;
        const size_t strokes = MessageWords(-5021).size(), diagnostics = PlainTexts().size();
        ReportMachineModelStrokeErrors(1);
        const std::vector<std::wstring> words = MessageWords(-5021);
        // X and Z are both past their strokes in the model: each is reported, not only the first.
        ASSERT_EQ(words.size(), strokes + 2);
        EXPECT_EQ(words[strokes], L"[AxisNo : 1]");
        EXPECT_EQ(words[strokes + 1], L"[AxisNo : 3]");
        const std::vector<std::wstring> notes = PlainTexts();
        if (manager != 0) {
            EXPECT_EQ(notes.size(), diagnostics);
        } else {
            ASSERT_EQ(notes.size(), diagnostics + 1);
            EXPECT_EQ(notes[diagnostics], L"VmGetStrokeCheckResult: Limit compatibility error: Axis[1]");
        }
    }
    StrokeCompatReportSwitch() = false;
    OstrelMode() = 0;
}

// The tool path's component sits at the machine origin of the program: the first set-up's work point
// less its own place; it is put on afresh, never twice, and only with its option.
TEST_F(MachineModelTest, ToolPathComponentIsPutAfreshOnlyWithItsOption) {
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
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

// A jig whose new shape cannot be built leaves the model instead of being checked in its old shape,
// whichever build takes it up.
TEST_F(MachineModelTest, JigWhoseShapeFailsLeavesTheModel) {
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    const long slot = GetKernelMachineModel().slot;
    const struct {
        const char* what;
        bool single;
    } cases[] = {{"rebuild of all jigs", false}, {"build of the one item", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(CreateWorkJigList(0), 0);
        tagWrkJigInterface jig{};
        jig.id = 3;
        jig.form = kShapeBox;
        jig.param[0] = jig.param[1] = jig.param[4] = 10;
        std::wcscpy(jig.name, L"Vice");
        ASSERT_EQ(SetJigItem(0, &jig), 0);
        ASSERT_EQ(RebuildJigModels(), 0);
        ASSERT_GT(vmlGetSpecCompID(slot, 0x40000003u), 0);
        jig.form = kShapeJigStl;
        std::wcscpy(jig.path, L"/nonexistent/vice.stl");
        ASSERT_EQ(SetJigItem(0, &jig), 0);
        tagWrkJigItem* item = FindWorkJigItem(kKindJig, 3);
        ASSERT_NE(item, nullptr);
        const long r = c.single ? BuildJigOrChuckItem(0, kKindJig, item) : RebuildJigModels();
        EXPECT_LT(r, 0);
        EXPECT_LE(vmlGetSpecCompID(slot, 0x40000003u), 0);
        EXPECT_EQ(item->flags, 0u);
        ASSERT_EQ(UnloadWorkJigItems(0), 0);
        FreeWorkJigList(0);
    }
}

// Likewise a work whose new shape cannot be built, when no retry is allowed.
TEST_F(MachineModelTest, WorkWhoseShapeFailsLeavesTheModel) {
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    const long slot = GetKernelMachineModel().slot;
    GetNcKernelSettings().productMode = 0x4;
    ASSERT_EQ(CreateWorkJigList(0), 0);
    ASSERT_EQ(guiVmAttachWJ(0), 0);
    ASSERT_GT(vmlGetSpecCompID(slot, 0x80000000u), 0);
    tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
    ASSERT_NE(work, nullptr);
    work->shape.form = kShapeStl;
    std::wcscpy(work->shape.path, L"/nonexistent/part.stl");
    work->flags |= kItemChanged;
    EXPECT_EQ(BuildOneWorkItem(0, work, 0), -1);
    EXPECT_LE(vmlGetSpecCompID(slot, 0x80000000u), 0);
    GetNcKernelSettings().productMode = 0;
    ASSERT_EQ(UnloadWorkJigItems(0), 0);
    FreeWorkJigList(0);
}

// A sweep file is a shape of its own: its outline swept over the file's depth.
TEST_F(MachineModelTest, SweepFileShapeIsBuiltFromItsOutline) {
    tagWrkJigShape shape;
    shape.form = kShapeSwp;
    const std::wstring path = WriteFile("jig.swp", "xyplane 0 5\nfrom 0 0\nline 10 0\nline 10 20\nline 0 20\n");
    std::wcscpy(shape.path, path.c_str());
    ASSERT_EQ(LoadWorkModelFacets(&shape, 0, 0), 0);
    ASSERT_NE(shape.facets, nullptr);
    ASSERT_EQ(slSetMinMaxFacets(shape.facets), 0);
    EXPECT_NEAR(shape.facets->max.x - shape.facets->min.x, 10, 1e-9);
    EXPECT_NEAR(shape.facets->max.y - shape.facets->min.y, 20, 1e-9);
    EXPECT_NEAR(shape.facets->max.z - shape.facets->min.z, 5, 1e-9);
    shape.facets = slDestroyFacets(shape.facets);
    std::wcscpy(shape.path, (path + L".missing").c_str());
    EXPECT_LT(LoadWorkModelFacets(&shape, 0, 0), 0);
    EXPECT_EQ(shape.facets, nullptr);
}

// On a lathe programmed in diameters an item's X is a diameter and goes onto the model halved, as the
// stock's setting position does; toolform's mill-turn switch alone leaves it whole.
TEST_F(MachineModelTest, ItemXIsHalvedOnlyUnderDiameterProgramming) {
    ASSERT_EQ(CreateWorkJigList(0), 0);
    ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
    const long slot = GetKernelMachineModel().slot;
    struct Case {
        int16_t diameters;
        char millTurn;
        double x;
    };
    for (const Case& c : {Case{0, 1, 10}, Case{1, 0, 5}}) {
        SCOPED_TRACE(c.diameters);
        GetCoordinateState().DiameterProgramming = c.diameters;
        qxlSetMcLatheOnOff(c.millTurn);
        tagWrkJigInterface jig{};
        jig.id = 3;
        jig.form = kShapeBox;
        jig.param[0] = jig.param[1] = jig.param[4] = 10;
        jig.pos[0] = 10, jig.pos[1] = 20, jig.pos[2] = 30;
        ASSERT_EQ(SetJigItem(0, &jig), 0);
        ASSERT_EQ(RebuildJigModels(), 0);
        const long component = vmlGetSpecCompID(slot, 0x40000003u);
        ASSERT_GT(component, 0);
        qxpos at{0, 0, 0};
        tagSLm4x4s orientation;
        ASSERT_EQ(vmlGetVmCompMchPos(slot, component, &at, &orientation), 0);
        EXPECT_NEAR(at.x, c.x, 1e-9);
        EXPECT_NEAR(at.y, 20, 1e-9);
        EXPECT_NEAR(at.z, 30, 1e-9);
    }
    qxlSetMcLatheOnOff(0);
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

// Moves by hand: typed axis values checked for collisions on the way before the model moves, jog
// steps by the axis's kind, the strokes, and requests the model cannot take.
class MachineModelHandMoveTest : public MachineModelTest {
protected:
    void TearDown() override {
        // The jog steps are the host's settings: back to their defaults for the next test.
        guiSetVmProperty(L"100", 104);
        guiSetVmProperty(L"10", 105);
        MachineModelTest::TearDown();
    }
    void LoadAt(double x, double y, double z) {
        ASSERT_GE(LoadMachineModel(kModelSampleModel.c_str()), 0);
        KernelMachineModel& m = GetKernelMachineModel();
        m.values[0] = m.target[0] = x;
        m.values[1] = m.target[1] = y;
        m.values[2] = m.target[2] = z;
        MoveMachineModelAxes();
        guiVmSetManualMoved(0);
    }
    static std::vector<double> HandMoveAxes() {
        const KernelMachineModel& m = GetKernelMachineModel();
        return {std::begin(m.values), std::end(m.values)};
    }
    static std::vector<double> HandMoveSpecAxes() {
        const KernelMachineModel& m = GetKernelMachineModel();
        return {std::begin(m.specValues), std::end(m.specValues)};
    }
};

TEST_F(MachineModelHandMoveTest, WithoutAModelOrAxisValuesNothingMoves) {
    double axes[kVmAxes] = {};
    EXPECT_EQ(guiVmManualMove(axes, nullptr), -1);
    EXPECT_EQ(guiVmJogMove(0, 1), -1);
    LoadAt(0, 0, -30);
    EXPECT_EQ(guiVmManualMove(nullptr, nullptr), -1);
    for (const long axis : {-1L, 15L, 1000L})
        EXPECT_EQ(guiVmJogMove(axis, 1), -1) << axis;
    EXPECT_EQ(guiVmIsManualMoved(), 0);
}

// A typed posture: the table and the model move there, the first move by hand keeps the posture
// before it, and guiLoadVmAxisVal takes that back.
TEST_F(MachineModelHandMoveTest, ManualMoveMovesTheModelAndKeepsTheStart) {
    LoadAt(10, 20, -30);
    const qxpos home = TablePosition();
    double axes[kVmAxes] = {};
    axes[0] = 130, axes[1] = -20, axes[2] = -50;
    double spec[kVmSpecAxes] = {};
    spec[3] = 7.5;
    EXPECT_GE(guiVmManualMove(axes, spec), 0);
    EXPECT_EQ(HandMoveAxes(), std::vector<double>(std::begin(axes), std::end(axes)));
    EXPECT_EQ(HandMoveSpecAxes(), std::vector<double>(std::begin(spec), std::end(spec)));
    const KernelMachineModel& m = GetKernelMachineModel();
    EXPECT_EQ(m.target[0], 130.0) << "the move's target follows the hand";
    EXPECT_EQ(m.previousTarget[0], 10.0);
    const qxpos moved = TablePosition();
    EXPECT_NEAR(moved.x - home.x, 120, 1e-9);
    EXPECT_NEAR(moved.y - home.y, -40, 1e-9);
    EXPECT_EQ(guiVmIsManualMoved(), 1);
    // Without spec axes they stay.
    axes[0] = 50;
    guiVmManualMove(axes, nullptr);
    EXPECT_EQ(m.specValues[3], 7.5);
    guiLoadVmAxisVal();
    EXPECT_EQ(m.values[0], 10.0);
    EXPECT_EQ(m.values[2], -30.0);
    EXPECT_EQ(m.specValues[3], 0.0);
}

// Values that are no finite number: refused by the model's code, the table, the posture and the
// moved-by-hand mark stay; the check that comes with a move by hand says it could not check.
TEST_F(MachineModelHandMoveTest, ManualMoveRefusesValuesThatAreNoNumber) {
    LoadAt(10, 20, -30);
    vmlSetColCheck(GetKernelMachineModel().slot, 1);
    const qxpos before = TablePosition();
    const std::vector<double> axesBefore = HandMoveAxes(), specBefore = HandMoveSpecAxes();
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        for (const int place : {2, 14, kVmAxes + 0, kVmAxes + 15}) { // an axis, an unused one, spec axes
            SCOPED_TRACE(testing::Message() << bad << " at " << place);
            double axes[kVmAxes] = {};
            axes[0] = 100, axes[1] = 20, axes[2] = -30;
            double spec[kVmSpecAxes] = {};
            (place < kVmAxes ? axes[place] : spec[place - kVmAxes]) = bad;
            const size_t unchecked = MessageWords(-3151).size();
            EXPECT_EQ(guiVmManualMove(axes, spec), -200);
            // The model checks the axes it has: a value there is a posture it cannot check.
            if (place == 2) {
                EXPECT_EQ(MessageWords(-3151).size(), unchecked + 1);
            }
            EXPECT_EQ(HandMoveAxes(), axesBefore);
            EXPECT_EQ(HandMoveSpecAxes(), specBefore);
            EXPECT_EQ(GetKernelMachineModel().target[0], 10.0);
            EXPECT_EQ(TablePosition().x, before.x);
            EXPECT_EQ(guiVmIsManualMoved(), 0);
        }
    }
}

// The head into the table: the collision is found on the way there and posted with both names;
// the model still goes where it was sent. X past its stroke is posted with its number.
TEST_F(MachineModelHandMoveTest, ManualMoveReportsCollisionsAndStrokes) {
    const mlxConstLanguageTag texts[] = {{9147, L"%s - %s"}};
    Language_wingui(texts, 1);
    LoadAt(10, 20, -30);
    vmlSetColCheck(GetKernelMachineModel().slot, 1);
    double axes[kVmAxes] = {};
    axes[0] = 10, axes[1] = 20, axes[2] = -140;
    const size_t collided = MessageWords(-5020).size(), strokes = MessageWords(-5021).size();
    guiVmManualMove(axes, nullptr);
    const std::vector<std::wstring> words = MessageWords(-5020);
    ASSERT_EQ(words.size(), collided + 1);
    EXPECT_NE(words.back().find(L"(Table - Spindle )"), std::wstring::npos) << words.back();
    EXPECT_EQ(MessageWords(-5021).size(), strokes);
    EXPECT_EQ(GetKernelMachineModel().values[2], -140.0);
    // The check sweeps from where the model is: from a clear posture, X beyond its upper limit 300.
    LoadAt(10, 20, -30);
    vmlSetColCheck(GetKernelMachineModel().slot, 1);
    axes[0] = 301, axes[2] = -30;
    guiVmManualMove(axes, nullptr);
    EXPECT_EQ(MessageWords(-5020).size(), collided + 1);
    const std::vector<std::wstring> over = MessageWords(-5021);
    ASSERT_EQ(over.size(), strokes + 1);
    EXPECT_EQ(over.back(), L"[AxisNo : 1]");
    EXPECT_EQ(GetKernelMachineModel().overStroke[0], 1);
    Language_wingui(nullptr, 0);
}

// A jog step by the axis's kind from where the model is: the linear step for X (default 100, then
// as set), the rotary step for an axis made rotary (default 10); direction 0 sets the axis to 0.
TEST_F(MachineModelHandMoveTest, JogStepsByTheAxisKind) {
    const struct {
        const wchar_t* linearStep;
        long axis, direction;
        double from, to;
    } cases[] = {
        {L"100", 0, 1, 10, 110},   {L"100", 0, -1, 10, -90}, {L"100", 0, 0, 10, 0},
        {L"2.5", 1, 1, 20, 22.5},  {L"2.5", 1, -1, 20, 17.5}, {L"2.5", 1, 7, 20, 0},
        {L"2.5", 3, 1, 0, 10},     {L"2.5", 3, -1, 0, -10},  {L"100", 2, -1, -30, -130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axis << " " << c.direction);
        LoadAt(10, 20, -30);
        // The fourth axis turns about +C.
        ASSERT_EQ(vmlSetAxisProperty(GetKernelMachineModel().slot, 3, L"11", 300), 0);
        guiSetVmProperty(c.linearStep, 104);
        std::vector<double> want = HandMoveAxes();
        ASSERT_EQ(want[c.axis], c.from);
        want[c.axis] = c.to;
        const qxpos before = TablePosition();
        const long moved = guiVmJogMove(c.axis, c.direction);
        EXPECT_GE(moved, 0);
        EXPECT_EQ(HandMoveAxes(), want);
        EXPECT_EQ(guiVmIsManualMoved(), 1);
        if (c.axis == 0) {
            EXPECT_NEAR(TablePosition().x - before.x, c.to - c.from, 1e-9);
        }
    }
    // The rotary step as set; jogs add up from the posture a jog left.
    LoadAt(10, 20, -30);
    ASSERT_EQ(vmlSetAxisProperty(GetKernelMachineModel().slot, 3, L"11", 300), 0);
    guiSetVmProperty(L"45", 105);
    guiVmJogMove(3, 1);
    guiVmJogMove(3, 1);
    guiVmJogMove(0, 1);
    EXPECT_EQ(GetKernelMachineModel().values[3], 90.0);
    EXPECT_EQ(GetKernelMachineModel().values[0], 110.0);
    guiLoadVmAxisVal();
    EXPECT_EQ(GetKernelMachineModel().values[3], 0.0) << "the start of the first jog came back";
}

// An axis slot without an axis does not jog; a step that is no number (or leads past the range of
// numbers) is refused like a typed value and moves nothing.
TEST_F(MachineModelHandMoveTest, JogsThatMoveNothing) {
    LoadAt(10, 20, -30);
    const std::vector<double> before = HandMoveAxes();
    EXPECT_EQ(guiVmJogMove(5, 1), 0);
    EXPECT_EQ(HandMoveAxes(), before);
    EXPECT_EQ(guiVmIsManualMoved(), 0);
    const struct {
        const wchar_t* step;
        double x;
    } cases[] = {{L"nan", 10}, {L"inf", 10}, {L"1e308", 1e308}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step);
        LoadAt(c.x, 20, -30);
        guiSetVmProperty(c.step, 104);
        const std::vector<double> at = HandMoveAxes();
        const qxpos table = TablePosition();
        EXPECT_EQ(guiVmJogMove(0, 1), -200);
        EXPECT_EQ(HandMoveAxes(), at);
        EXPECT_EQ(TablePosition().x, table.x);
        EXPECT_EQ(guiVmIsManualMoved(), 0);
    }
}

} // namespace
