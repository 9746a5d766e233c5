// Simulation settings groups, run switches, optimisation settings, line colours and the word
// registry's texts and files.

#include "nckernel/GuiFiles.h"
#include "nckernel/views/Postures.h"
#include "nckernel/GuiPostures.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/dialects/IndexRotationStep.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/GuiWordRegistry.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/motion/FeedSpeedCheck.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/WordDuplication.h"
#include "nckernel/cnc/vardats.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "platform/NotificationSink.h"

#include "nckernel/guiapi/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

class FrameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetNcKernelState();
        ResetGuiSettings();
        GetRunControlState() = RunControlState{};
    }
    void TearDown() override {
        ResetGuiSettings();
        ResetNcKernelState();
        for (int i = 0; i < 8; ++i)
            SetTempEnvFlag(i, 0);
    }
    static long Set(long group, uint32_t word, uint32_t mask, tagGUIPackParams& pack) {
        pack.lValue[8] = static_cast<int32_t>(word);
        pack.lValue[9] = static_cast<int32_t>(mask);
        return guiSetSimSetting(group, &pack, 0);
    }
    static uint32_t Get(long group) {
        tagGUIPackParams pack{};
        guiGetSimSetting(group, &pack);
        return static_cast<uint32_t>(pack.lValue[8]);
    }
};

TEST_F(FrameSettingsTest, GroupOneAppliesOnlyMaskedBits) {
    const uint32_t before = Get(1);
    EXPECT_EQ(before & 0x2, 0x2u); // the stock is cut at start
    tagGUIPackParams pack{};
    EXPECT_EQ(Set(1, 0xFFFFFFFF, 0, pack), 0);
    EXPECT_EQ(pack.bFlag[0], 0);
    EXPECT_EQ(Get(1), before);

    // The animated run is the continuous run's step style: 10 draws and refreshes as it goes, 11
    // runs through.
    tagGUIPackParams animated{};
    EXPECT_EQ(Set(1, 0, 0x1, animated), 0);
    EXPECT_EQ(GetRunControlState().stepStyle, 11);
    EXPECT_EQ(Get(1) & 0x1, 0u);
    EXPECT_EQ(Set(1, 0x1, 0x1, animated), 0);
    EXPECT_EQ(GetRunControlState().stepStyle, 10);
    EXPECT_EQ(Get(1) & 0x1, 0x1u);

    // Compensation and hole check report their change in bFlag[0]. The compensation bit is the
    // switch the compensation handlers read, also before any set.
    GetToolOffsetState().ToolCompEnabled = 1;
    EXPECT_EQ(Get(1) & 0x10, 0x10u);
    GetToolOffsetState().ToolCompEnabled = 0;
    EXPECT_EQ(Get(1) & 0x10, 0u);
    tagGUIPackParams comp{};
    EXPECT_EQ(Set(1, 0x10, 0x10, comp), 0);
    EXPECT_EQ(comp.bFlag[0], 1);
    EXPECT_EQ(GetToolOffsetState().ToolCompEnabled, 1);
    tagGUIPackParams again{};
    EXPECT_EQ(Set(1, 0x10, 0x10, again), 0);
    EXPECT_EQ(again.bFlag[0], 0);
    // M00 no-stop is the run control's own switch.
    tagGUIPackParams m00{};
    Set(1, 0x10000, 0x10000, m00);
    EXPECT_EQ(guiGetM00NoStop(), 1);

    // Switching cutting off clears the optimisation modes.
    GetGuiOptimSettings().t = GetGuiOptimSettings().f = 1;
    tagGUIPackParams off{};
    Set(1, 0, 0x2, off);
    EXPECT_EQ(GetGuiOptimSettings().t, 0);
    EXPECT_EQ(GetGuiOptimSettings().f, 0);
    EXPECT_EQ(Get(1) & 0x2, 0u);

    // The machine-model collision check follows only when forced without a loaded model.
    tagGUIPackParams vm{};
    vm.lValue[8] = 0x800000;
    vm.lValue[9] = 0x800000;
    EXPECT_EQ(guiSetSimSetting(1, &vm, 0), 0);
    EXPECT_EQ(GetGuiSimSettings().vmColCheck, 0);
    EXPECT_EQ(guiSetSimSetting(1, &vm, 1), 0);
    EXPECT_EQ(GetGuiSimSettings().vmColCheck, 1);
}

TEST_F(FrameSettingsTest, TurningToleranceHasAFloor) {
    tagGUIPackParams pack{};
    pack.dValue[2] = 0.001;
    Set(1, 0x20000000, 0x20000000, pack);
    EXPECT_DOUBLE_EQ(GetGuiSimSettings().rvlTolerance, 0.01);
    Set(1, 0, 0x20000000, pack);
    EXPECT_DOUBLE_EQ(GetGuiSimSettings().rvlTolerance, 0.05);
}

// The message filter group is applied and read back, though both directions report -1.
TEST_F(FrameSettingsTest, MessageFilterGroupReportsMinusOneAfterApplying) {
    tagGUIPackParams pack{};
    EXPECT_EQ(Set(24, 0x3, 0x3, pack), -1);
    EXPECT_EQ(GetNcKernelSettings().messFlags24 & 0x3, 0x3u);
    tagGUIPackParams get{};
    EXPECT_EQ(guiGetSimSetting(24, &get), -1);
    EXPECT_EQ(get.lValue[8] & 0x3, 0x3);
    Set(24, 0, 0x1, pack);
    EXPECT_EQ(GetNcKernelSettings().messFlags24 & 0x3, 0x2u);
    // Group 17 keeps its bits in the kernel settings; 0x10 protects the loaded program.
    Set(17, 0x10, 0x10, pack);
    EXPECT_EQ(GetNcKernelSettings().simFlags17 & 0x10, 0x10u);
}

// Group 21 goes through the views' show-size setter: only positive sizes are taken.
TEST_F(FrameSettingsTest, ViewShowSizesTakeOnlyPositiveValues) {
    struct Case {
        int32_t text, point;
        int32_t textAfter, pointAfter;
    };
    const Case cases[] = {
        {0, 3, 12, 3}, {16, 0, 16, 3}, {-4, -1, 16, 3}, {9, 5, 9, 5},
    };
    for (const bool throughGroup : {false, true}) {
        ResetGuiSettings();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.text) + "/" + std::to_string(c.point) + (throughGroup ? " group" : ""));
            tagGUIPackParams pack{};
            pack.lValue[8] = c.text;
            pack.lValue[9] = c.point;
            EXPECT_EQ(throughGroup ? guiSetSimSetting(21, &pack, 0) : guiSetViewShowSize(&pack, 1), 0);
            tagGUIPackParams out{};
            EXPECT_EQ(guiGetViewShowSize(&out), 0);
            EXPECT_EQ(out.lValue[8], c.textAfter);
            EXPECT_EQ(out.lValue[9], c.pointAfter);
        }
    }
    GetGuiSimSettings().pointSize = 2.75;
    tagGUIPackParams out{};
    EXPECT_EQ(guiGetSimSetting(21, &out), 0);
    EXPECT_EQ(out.lValue[9], 2) << "the point size is truncated";
    EXPECT_EQ(guiGetViewShowSize(nullptr), -1);
    EXPECT_EQ(guiSetViewShowSize(nullptr, 1), -1);
}

TEST_F(FrameSettingsTest, UserPointCountsOutOfRange) {
    tagGUIPackParams pack{};
    pack.lValue[0] = -3;
    EXPECT_EQ(guiSetSimSetting(9, &pack, 0), -1);
    EXPECT_EQ(GetGuiSimSettings().userPointCount, 0);
    pack.lValue[0] = 40;
    pack.lValue[8] = 1;
    for (int i = 0; i < 40 && i < 32; ++i)
        pack.szText[i][0] = static_cast<char16_t>(u'A' + i % 26);
    pack.dValueEx[44] = 7.0; // z of the fifteenth point
    EXPECT_EQ(guiSetSimSetting(9, &pack, 0), 0);
    EXPECT_EQ(GetGuiSimSettings().userPointCount, 15);
    EXPECT_DOUBLE_EQ(GetGuiSimSettings().userPoints[14][2], 7.0);
    tagGUIPackParams get{};
    guiGetSimSetting(9, &get);
    EXPECT_EQ(get.lValue[0], 15);
    EXPECT_EQ(get.lValue[8], 1);
    EXPECT_EQ(get.szText[14][0], u'O');
    EXPECT_EQ(get.szText[15][0], 0);
}

TEST_F(FrameSettingsTest, SkipSwitchesAndTheirProjectValue) {
    guiSetOpSkip(1, 1);
    guiSetOpSkip(8, 1);
    EXPECT_EQ(guiGetOpSkipPrj(), 100000010);
    EXPECT_EQ(GetNcKernelSettings().optionalSkipSwitch[2], 1); // "/2"
    EXPECT_EQ(GetNcKernelSettings().optionalSkipSwitch[9], 1); // "/9"
    EXPECT_EQ(GetNcKernelSettings().optionalSkipOn, 1);
    guiSetOpSkip(9, 1); // no such switch
    EXPECT_EQ(guiGetOpSkip(9), 0);
    guiSetOpSkipPrj(0);
    EXPECT_EQ(GetNcKernelSettings().optionalSkipOn, 0);
    guiSetOpSkipPrj(100000010);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(guiGetOpSkip(k), k == 1 || k == 8 ? 1 : 0) << k;
    guiSetOpSkipPrj(-5);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(guiGetOpSkip(k), 0) << k;
    guiSetOpSkip(0, 1); // level 1 is also the bare "/"
    EXPECT_EQ(GetNcKernelSettings().optionalSkipSwitch[0], 1);
}

TEST_F(FrameSettingsTest, StandardBreakPointTakesTheLowestBit) {
    struct Case {
        int16_t bits;
        long result;
        long mode;
        int16_t errAll, errNo;
    };
    const Case cases[] = {{0x6, 0, 1, 1, 0}, {0x10, 0, 4, 0, 1}, {0x1, 0, 0, 0, 0}, {0x8, 0, 3, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(guiSetStdBreakPoint(c.bits), c.result);
        long mode = -1;
        int16_t errAll = -1, errNo = -1;
        guiGetStdBreakPointPrj(&mode, &errAll, &errNo);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(errAll, c.errAll);
        EXPECT_EQ(errNo, c.errNo);
        EXPECT_EQ(GetNcKernelSettings().stdBreakPoint, 1L << c.mode); // what the display queue reads
        int16_t bits = 0;
        EXPECT_EQ(guiGetStdBreakPoint(&bits), 0);
        EXPECT_EQ(bits, 1 << c.mode);
    }
    EXPECT_EQ(guiSetStdBreakPoint(0x20), -1);
    guiSetStdBreakPointPrj(7);
    int16_t bits = 0;
    EXPECT_EQ(guiGetStdBreakPoint(&bits), -1);
    EXPECT_EQ(guiGetStdBreakPoint(nullptr), -1);
    guiSetStdBreakPointPrj(2);
    EXPECT_EQ(guiGetStdBreakPoint(&bits), 0);
    EXPECT_EQ(bits, 4);
    // A project load starts from the default break point: the display queue's copy goes back with it.
    EXPECT_EQ(guiSetStdBreakPoint(0x10), 0);
    ResetSimSettingsToDefaults();
    long resetMode = -1;
    guiGetStdBreakPointPrj(&resetMode, nullptr, nullptr);
    ASSERT_NE(resetMode, 4);
    EXPECT_EQ(GetNcKernelSettings().stdBreakPoint, 1L << resetMode);
    EXPECT_EQ(guiSetStdBreakPoint(0x8), 0);
    ResetGuiSettings();
    guiGetStdBreakPointPrj(&resetMode, nullptr, nullptr);
    EXPECT_EQ(GetNcKernelSettings().stdBreakPoint, 1L << resetMode);
}

// The extended process sheet is switched on for good: a project load's return to the default
// settings does not switch it off again.
TEST_F(FrameSettingsTest, TheExtendedProcessSheetStaysOnThroughAProjectLoad) {
    CaptureSimSettingsDefaults();
    ASSERT_EQ(GetGuiSimSettings().prSheetEx, 0);
    guisetprsheetex();
    EXPECT_EQ(GetGuiSimSettings().prSheetEx, 1);
    ResetSimSettingsToDefaults();
    EXPECT_EQ(GetGuiSimSettings().prSheetEx, 1);
    guisetprsheetex();
    EXPECT_EQ(GetGuiSimSettings().prSheetEx, 1);
}

// Two switches whose readers sit in the interpreter: group 1's duplicated-word check and the
// dialect set-up's clearing of the non-volatile variables.
TEST_F(FrameSettingsTest, DuplicationCheckAndNonVolatileClearingReachTheInterpreter) {
    const struct {
        uint32_t word, mask;
        bool on;
    } cases[] = {{0x40000000, 0x40000000, true}, {0, 0x2, true}, {0, 0x40000000, false},
                 {0x40000000, 0xFFFFFFFF, true}, {0, 0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        tagGUIPackParams pack{};
        Set(1, c.word, c.mask, pack);
        EXPECT_EQ(GetWordDuplicationCheck(), c.on) << std::hex << c.word << "/" << c.mask;
        EXPECT_EQ((Get(1) & 0x40000000) != 0, c.on);
    }

    MacroVariableStorage& storage = GetMacroVariableStorage();
    for (const uint8_t on : {uint8_t{1}, uint8_t{0}}) {
        storage.nonVolatile[7] = vardats{1, 42.0};
        guiSetInitNonvolvars(on);
        ClearNonVolatileVariables();
        EXPECT_EQ(storage.nonVolatile[7].state, on ? 0 : 1) << int(on);
        EXPECT_EQ(storage.nonVolatile[7].value, on ? 0.0 : 42.0) << int(on);
    }
    storage.nonVolatile[7] = vardats{};
}

// Group 17 bit 0x100 is the views' last-camera recording: on restarts the record count at 0, off
// makes the last-view exports refuse; restored postures turn it on again.
TEST_F(FrameSettingsTest, LastViewRecordingIsTheLastViewCounter) {
    tagGUIPackParams pack{};
    Set(17, 0, 0x100, pack);
    EXPECT_EQ(guiGetLastViewCnt(), -1);
    EXPECT_EQ(guiSaveLastViewInfo(0), -1);
    EXPECT_EQ(Get(17) & 0x100, 0u);
    Set(17, 0x100, 0x8, pack); // outside the mask: stays off
    EXPECT_EQ(guiGetLastViewCnt(), -1);
    Set(17, 0x100, 0x100, pack);
    EXPECT_EQ(Get(17) & 0x100, 0x100u);
    EXPECT_EQ(guiGetLastViewCnt(), 0);
    LastViewCounter() = 3; // three views recorded: still on, and switching on again restarts the count
    EXPECT_EQ(Get(17) & 0x100, 0x100u);
    Set(17, 0x100, 0x100, pack);
    EXPECT_EQ(guiGetLastViewCnt(), 0);
    LastViewCounter() = -1; // as the start of a project load leaves it
    EXPECT_EQ(Get(17) & 0x100, 0u);
    guiSetPstInfo(std::vector<std::wstring>{L"48:0:0:0:-10:-10:10:10:0:0:0:0"});
    EXPECT_EQ(Get(17) & 0x100, 0x100u);
    LastViewCounter() = 0;
}

TEST_F(FrameSettingsTest, SmallRunSwitches) {
    guiSetMacroHideSingle();
    EXPECT_EQ(guiGetMacroHideSingle(), 0);
    guiSetMacroHideSingle();
    GetGuiSimSettings().macroHideSingle |= 0x01; // the interpreter's marker
    EXPECT_EQ(guiGetMacroHideSingle(), 1);
    EXPECT_EQ(guiGetMacroHideSingle(), 0);

    EXPECT_EQ(guiSetAnimSlider(5), -1);
    EXPECT_EQ(guiSetAnimSlider(-1), -1);
    EXPECT_EQ(GetGuiSimSettings().speedLevel, 2);
    EXPECT_EQ(guiSetAnimSlider(4), 0);
    EXPECT_EQ(GetGuiSimSettings().speedLevel, 4);

    EXPECT_EQ(guiSetHoleCheck(1), 1);
    EXPECT_EQ(guiSetHoleCheck(5), 0);
    guiSetOpStop(1);
    EXPECT_EQ(GetRunControlState().optionalStopSwitch, 1);

    // The stop request cell is what a continuous run reads.
    guiSetGuiStop(1);
    EXPECT_EQ(guiGetGuiStop()->load(), 1);
    EXPECT_EQ(GetUserStopRequest().load(), 1);
    guiSetGuiStop(0);

    guiSetLineColorMode(6);
    EXPECT_EQ(guiGetLineColorModePrj(), 1);
    EXPECT_EQ(guiGetLineColorMode(), 2);
    guiSetLineColorMode(8);
    EXPECT_EQ(guiGetLineColorMode(), 8);
    guiSetLineColorMode(0);
    EXPECT_EQ(guiGetLineColorMode(), 8);
    guiSetLineColorModePrj(3);
    EXPECT_EQ(guiGetLineColorModePrj(), 0);
    EXPECT_EQ(guiGetLineColorMode(), 1);
}

TEST_F(FrameSettingsTest, OptimisationSettersAndGroups) {
    EXPECT_EQ(guiSetOptmsEdge(0.5), 1);
    EXPECT_EQ(guiSetOptmsEdge(0.5), 0);
    EXPECT_EQ(guiSetOptmsEdge(0.5 + 1e-9), 1);
    EXPECT_EQ(guiSetOptT(1), 1);
    EXPECT_EQ(guiSetOptT(1), 0);

    guiSetOptfsFs(0);
    guiSetOptzsDF(3, 70, 0);
    EXPECT_EQ(GetGuiOptimSettings().zFeed[3], 0.0);
    guiSetOptzsDF(3, 70, 1);
    EXPECT_EQ(GetGuiOptimSettings().zFeed[3], 70.0);
    guiSetOptzsD(5, 80, 1);
    for (double v : GetGuiOptimSettings().zOverride)
        EXPECT_EQ(v, 0.0);
    guiSetOptzsD(11, 80, 0);
    EXPECT_EQ(GetGuiOptimSettings().zOverride[5], 80.0);
    guiSetOptcsRange(5, 1.0);
    guiSetOptcsRange(-1, 1.0);
    for (double v : GetGuiOptimSettings().cornerRange)
        EXPECT_EQ(v, 0.0);

    tagGUIPackParams g12{};
    g12.bFlag[0] = 3;
    g12.bFlag[1] = 1;
    for (double& v : g12.dValue)
        v = 9;
    EXPECT_EQ(guiSetSimSetting(12, &g12, 0), 0);
    EXPECT_EQ(GetGuiOptimSettings().fs, 3);
    EXPECT_EQ(GetGuiOptimSettings().a, 1);
    EXPECT_EQ(GetGuiOptimSettings().zFeed[0], 0.0);
    EXPECT_EQ(GetGuiOptimSettings().zOverride[0], 0.0);

    tagGUIPackParams g10{};
    g10.lValue[8] = 0x8 | 0x100;
    g10.dValue[0] = 0.5 + 1e-9;
    EXPECT_EQ(guiSetSimSetting(10, &g10, 0), 0);
    EXPECT_EQ(g10.bFlag[1], 1); // T went off, F and no-verify on
    EXPECT_EQ(GetGuiOptimSettings().t, 0);
    EXPECT_EQ(guiGetOptNoAutoVerify(), 1);
}

// The recommended feed and speed check is skipped only while the feed is optimised, whichever way
// the feed optimisation is switched: by its setter, by group 10, by switching cutting off in group 1
// (which ends every optimisation mode) or by a project load's return to the defaults.
TEST_F(FrameSettingsTest, FeedCheckFollowsTheFeedOptimisation) {
    struct Case {
        const char* name;
        int16_t before;
        void (*switchIt)();
        int16_t after;
    };
    const Case cases[] = {
        {"setter off", 1, [] { guiSetOptF(0); }, 0},
        {"group 10 off", 1,
         [] {
             tagGUIPackParams p{};
             guiSetSimSetting(10, &p, 0);
         },
         0},
        {"group 10 on", 0,
         [] {
             tagGUIPackParams p{};
             p.lValue[8] = 0x8;
             guiSetSimSetting(10, &p, 0);
         },
         1},
        {"cutting off", 1,
         [] {
             tagGUIPackParams p{};
             p.lValue[9] = 0x2;
             guiSetSimSetting(1, &p, 0);
         },
         0},
        {"defaults", 1, [] { ResetSimSettingsToDefaults(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        guiSetOptF(c.before);
        ASSERT_EQ(GetFeedSpeedCheckState().FeedOptimisationMode, c.before);
        c.switchIt();
        EXPECT_EQ(GetGuiOptimSettings().f, c.after);
        EXPECT_EQ(GetFeedSpeedCheckState().FeedOptimisationMode, c.after);
    }
    guiSetOptF(0);
}

// Through the settings groups the feed-optimisation switch of the rotary index steps is the feed
// optimisation F: group 10 sets it with F, switching cutting off in group 1 ends it with F, the
// other optimisation modes and group-1 switches leave it, and the project defaults reset it.
TEST_F(FrameSettingsTest, IndexStepFeedOptimisationFollowsTheSettingsGroups) {
    IndexStepSettings& steps = GetIndexStepSettings();
    const IndexStepSettings kept = steps;
    struct Case {
        const char* name;
        int before;
        long group;
        uint32_t word, mask;
        int after;
    };
    const Case cases[] = {
        {"group 10 F on", 0, 10, 0x8, 0, 1},
        {"group 10 F off", 1, 10, 0x2 | 0x4 | 0x10, 0, 0},
        {"group 10 other modes", 0, 10, 0x1 | 0x2 | 0x4 | 0x10, 0, 0},
        {"cutting off", 1, 1, 0, 0x2, 0},
        {"cutting on", 1, 1, 0x2, 0x2, 1},
        {"collision off", 1, 1, 0, 0x40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps = IndexStepSettings{};
        steps.RotaryStepOption = 1;
        steps.IndexStepSetting = 0.5;
        steps.FeedOptimizeOn = c.before;
        GetGuiOptimSettings().f = static_cast<int16_t>(c.before);
        tagGUIPackParams pack{};
        Set(c.group, c.word, c.mask, pack);
        EXPECT_EQ(steps.FeedOptimizeOn, c.after);
        double step = 10;
        AdjustIndexRotationStep(&step, 5, 0);
        EXPECT_EQ(step, c.after ? 0.5 : 10.0);
    }
    // A project load starts from the default settings: the switch goes back with F.
    steps.FeedOptimizeOn = 1;
    GetGuiOptimSettings().f = 1;
    ResetSimSettingsToDefaults();
    EXPECT_EQ(GetGuiOptimSettings().f, 0);
    EXPECT_EQ(steps.FeedOptimizeOn, 0);
    steps = kept;
}

TEST_F(FrameSettingsTest, OptimisationSwitchUpdate) {
    GuiSimSettings& s = GetGuiSimSettings();
    GuiOptimSettings& o = GetGuiOptimSettings();
    // Nothing on: nothing changes.
    s.solidCut = 0;
    UpdateOptimisationSwitches();
    EXPECT_EQ(s.solidCut, 0);
    EXPECT_EQ(o.routine, 0);
    // Load-based (switched by the load settings) with T off: cutting on, the collision check kept,
    // slow-down switches off.
    tagGUIPackParams load{};
    load.lValue[8] = 0x8000;
    guiSetLoadSetting(&load);
    o.a = o.c = o.airCut = o.approach = o.m = 1;
    o.fs = 2;
    UpdateOptimisationSwitches();
    EXPECT_EQ(s.solidCut, 1);
    EXPECT_EQ(s.collision, 0);
    EXPECT_EQ(o.a + o.c + o.airCut + o.approach + o.m + o.fs, 0);
    EXPECT_EQ(o.feedRestriction, 1);
    EXPECT_EQ(o.routine, 2);
    // T = 1 with the temporary feed switch off keeps the jig check.
    GetCuttingLoadTotals() = CuttingLoadTotals{};
    o = GuiOptimSettings{};
    o.t = 1;
    UpdateOptimisationSwitches();
    EXPECT_EQ(s.jigCollision, 0);
    EXPECT_EQ(s.collision, 1);
    SetTempEnvFlag(0, 1);
    UpdateOptimisationSwitches();
    EXPECT_EQ(s.jigCollision, 1);
    // Auto mode needs a stock-cutting edition.
    GetNcKernelSettings().productMode = kEditionTool;
    EXPECT_EQ(guiGetOptAutoMode(), 0);
    EXPECT_EQ(guiGetOptTBass(), 0);
    GetNcKernelSettings().productMode = kEditionVorn;
    EXPECT_EQ(guiGetOptAutoMode(), 1);
}

TEST_F(FrameSettingsTest, LoadSwitchesReportTheOptionsOnlyForKivTurning) {
    tagGUIPackParams pack{};
    pack.lValue[8] = 0x1000 | 0x8000 | 0x20000;
    EXPECT_EQ(guiSetLoadSetting(&pack), 0);
    EXPECT_EQ(pack.bFlag[1], 1);
    const CuttingLoadTotals& load = GetCuttingLoadTotals();
    EXPECT_TRUE(load.calculation && load.feedOptimisation);
    EXPECT_FALSE(load.perRevolution || load.maximumOnly);
    EXPECT_EQ(guiSetLoadSetting(&pack), 0);
    EXPECT_EQ(pack.bFlag[1], 0);
    pack.lValue[8] = 0x2000 | 0x4000 | 0x8000;
    guiSetLoadSetting(&pack);
    EXPECT_EQ(pack.bFlag[1], 1);
    EXPECT_FALSE(load.calculation);
    EXPECT_EQ(guiSetLoadSetting(nullptr), 0);

    struct Case {
        int32_t lathe;
        uint32_t edition, word, expected;
    };
    const Case cases[] = {
        {0, kEditionKiv, 0x1000 | 0x2000 | 0x4000 | 0x8000, 0x1000},
        {0, kEditionKiv, 0x2000 | 0x4000, 0},
        {1, kEditionKiv, 0x1000 | 0x4000, 0x10000 | 0x1000 | 0x4000},
        {2, kEditionKiv, 0x2000 | 0x8000, 0x10000 | 0x2000 | 0x8000},
        {1, kEditionVorn, 0x1000 | 0x2000, 0x1000},
    };
    const NcMachineSettings machine = GetNcMachineSettings();
    const uint32_t edition = GetNcKernelSettings().productMode;
    for (const Case& c : cases) {
        GetNcMachineSettings().lathe = c.lathe;
        GetNcKernelSettings().productMode = c.edition;
        pack = tagGUIPackParams{};
        pack.lValue[8] = static_cast<int32_t>(c.word);
        guiSetLoadSetting(&pack);
        pack = tagGUIPackParams{};
        pack.lValue[9] = -7;
        EXPECT_EQ(guiGetLoadSetting(&pack), 0);
        EXPECT_EQ(static_cast<uint32_t>(pack.lValue[8]), c.expected) << c.lathe << " " << c.word;
        EXPECT_EQ(pack.lValue[9], CountToolChannels());
        EXPECT_EQ(pack.bFlag[0], c.lathe != 0 ? 1 : 0);
    }
    EXPECT_EQ(guiGetLoadSetting(nullptr), 0);
    GetNcMachineSettings() = machine;
    GetNcKernelSettings().productMode = edition;
    GetCuttingLoadTotals() = CuttingLoadTotals{};
}

TEST_F(FrameSettingsTest, SettersWaitForAWorkerHoldingTheKernel) {
    CKernelStateLock& lock = GetKernelStateLock();
    // The holder itself gets through: the lock is recursive.
    lock.Lock();
    EXPECT_EQ(guiSetAnimSlider(1), 0);
    tagGUIPackParams pack{};
    pack.lValue[8] = 0x100;
    pack.lValue[9] = 0x100;
    EXPECT_EQ(guiSetSimSetting(5, &pack, 0), 0);
    EXPECT_EQ(GetGuiSimSettings().arrowShow, 1);

    // Another thread waits until every level is released.
    std::thread host([] {
        tagGUIPackParams p{};
        p.lValue[8] = 0;
        p.lValue[9] = 0x100;
        guiSetSimSetting(5, &p, 0);
        guiSetAnimSlider(3);
    });
    while (lock.Waiters() == 0)
        std::this_thread::yield();
    EXPECT_EQ(GetGuiSimSettings().arrowShow, 1);
    EXPECT_EQ(GetGuiSimSettings().speedLevel, 1);
    lock.Unlock(false);
    host.join();
    EXPECT_EQ(GetGuiSimSettings().arrowShow, 0);
    EXPECT_EQ(GetGuiSimSettings().speedLevel, 3);
    EXPECT_FALSE(lock.IsHeldByCaller());
}

TEST_F(FrameSettingsTest, FrameNotificationsGoToTheCurrentSinkOnly) {
    platform::QueueNotificationSink first;
    guiSetFrameHwnd(&first);
    guiUpdateNcStat();
    guiSetFrameHwnd(nullptr);
    guiUpdateNcStat(); // dropped
    platform::Notification n;
    ASSERT_TRUE(first.TryTake(n));
    EXPECT_EQ(n.message, 1525u);
    EXPECT_FALSE(first.TryTake(n));
    // A run in progress other than execution posts no status refresh.
    GetNcRunState().RunMode = 1203;
    guiSetFrameHwnd(&first);
    guiUpdateStat(0);
    EXPECT_FALSE(first.TryTake(n));
    GetNcRunState().RunMode = 0;
    guiSetFrameHwnd(nullptr);
}

TEST(FrameWordRegistry, WordTextsAndDumpFiles) {
    struct Case {
        wchar_t letter;
        double value;
        const wchar_t* text;
    };
    const Case cases[] = {{L'G', 1.0, L"G1"},
                          {L'X', -12.5, L"X-12.500000"},
                          {L'M', 3.0000000000001, L"M3"},
                          {L'X', 10.0, L"X10"},
                          {L'Z', -3.0, L"Z-3"},
                          {L'F', 1e30, L"F1000000000000000019884624838656.000000"}};
    for (const Case& c : cases)
        EXPECT_EQ(NcWordText(c.letter, c.value), c.text);

    TempFolder folder;
    NcWordRegistry& r = GetNcWordRegistry();
    r = NcWordRegistry{};
    RecordNcWord(L'G', 1, true); // the second debug switch is off
    EXPECT_TRUE(r.defined.empty());
    guiDumpNcWordRegistry(); // no project folder yet: no files
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));

    GetDebugSettings().debug[1] = true;
    RecordNcWord(L'G', 1, true);
    RecordNcWord(L'G', 1, true);
    RecordNcWord(L'M', 3, false);
    RecordNcWord(L'X', 10, false);
    r.folder = folder.path.wstring() + L"/";
    guiDumpNcWordRegistry();
    auto read = [&](const char* name) {
        std::ifstream in(folder.path / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    EXPECT_EQ(read("nc_defined_words.txt"), "G1\r\n");
    EXPECT_EQ(read("nc_undefined_words.txt"), "M3\r\n");
    EXPECT_EQ(read("nc_other_words.txt"), "X10\r\n");
    ClearNcWordRegistry();
    guiDumpNcWordRegistry();
    // The empty sets say so in code page 932, without a line end.
    EXPECT_EQ(read("nc_defined_words.txt"),
              "\x83\x8f\x81\x5b\x83\x68\x82\xaa\x91\xb6\x8d\xdd\x82\xb5\x82\xdc\x82\xb9\x82\xf1");
    GetDebugSettings().debug[1] = false;
    r = NcWordRegistry{};
}

} // namespace

namespace {

// The project's master-model exports and the file options group share one store: what one sets,
// the other reads.
TEST_F(FrameSettingsTest, MasterModelSwitchesAndPathsAreTheFileOptions) {
    const auto dir = std::filesystem::temp_directory_path() / "frame-master-model";
    std::filesystem::create_directories(dir);
    const std::wstring model = (dir / "master.wrk").wstring();
    std::ofstream(dir / "master.wrk") << "x";

    guiSetMasterModel(1, 0, {model, L""});
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetSimSetting(17, pack.get());
    EXPECT_EQ(static_cast<uint32_t>(pack->lValue[8]) & 0x6u, 0x4u);
    EXPECT_EQ(PackPathAt(*pack, 0), model);
    EXPECT_EQ(PackPathAt(*pack, 1), L"");

    // Group 17 switches the list off and the work files on; the exports see it.
    pack = std::make_unique<tagGUIPackParams>();
    Set(17, 0x2, 0x6, *pack);
    wchar_t useMaster = 9, useWorks = 9;
    std::vector<std::wstring> masters, works;
    guiGetMasterModel(useMaster, masters, useWorks, works);
    EXPECT_EQ(useMaster, 0);
    EXPECT_EQ(useWorks, 1);
    ASSERT_EQ(masters.size(), 8u);
    EXPECT_EQ(masters[0], model);
    // Paths given through the group reach the exports' list.
    pack = std::make_unique<tagGUIPackParams>();
    SetPackPathAt(*pack, 3, L"/models/other.wrk");
    Set(17, 0x4, 0x4, *pack);
    guiGetMasterModel(useMaster, masters, useWorks, works);
    EXPECT_EQ(useMaster, 1);
    EXPECT_EQ(masters[3], L"/models/other.wrk");
    std::filesystem::remove_all(dir);
}

} // namespace

// The setting origin is exactly what the program-to-machine conversion adds to a point.
TEST_F(FrameSettingsTest, SettingOriginIsTheShiftOfTheMachineConversion) {
    double* shift = GetCoordinateState().MachineOriginShift;
    const double kept[3] = {shift[0], shift[1], shift[2]};
    const qxpos program{10, -20, 30};
    for (const qxpos origin : {qxpos{0, 0, 0}, qxpos{1.5, -250, 0.001}, qxpos{-400, 0, 75}}) {
        shift[0] = shift[1] = shift[2] = 0;
        qxpos unshifted = program;
        ProgramToMachinePoint(&unshifted);
        shift[0] = origin.x, shift[1] = origin.y, shift[2] = origin.z;
        qxpos shifted = program;
        ProgramToMachinePoint(&shifted);
        const qxpos got = guiGetSettingOrigin();
        EXPECT_DOUBLE_EQ(got.x, origin.x);
        EXPECT_DOUBLE_EQ(got.y, origin.y);
        EXPECT_DOUBLE_EQ(got.z, origin.z);
        EXPECT_NEAR(shifted.x - unshifted.x, got.x, 1e-12);
        EXPECT_NEAR(shifted.y - unshifted.y, got.y, 1e-12);
        EXPECT_NEAR(shifted.z - unshifted.z, got.z, 1e-12);
    }
    shift[0] = kept[0], shift[1] = kept[1], shift[2] = kept[2];
}

// Under diameter programming a point given as the program writes it (a work's position) has a
// diameter X and is halved on its way to the machine; a tool-path point comes from the motion
// records, whose X is already the radius, and keeps it. Both take the machine origin shift.
TEST_F(FrameSettingsTest, OnlyProgramPointsHalveTheirDiameterX) {
    CoordinateState& cs = GetCoordinateState();
    const double kept[3] = {cs.MachineOriginShift[0], cs.MachineOriginShift[1], cs.MachineOriginShift[2]};
    const int16_t keptDiameter = cs.DiameterProgramming;
    cs.MachineOriginShift[0] = 3, cs.MachineOriginShift[1] = 0, cs.MachineOriginShift[2] = -7;
    const struct {
        int16_t diameter;
        double workX, pathX; // machine X of the point X 40
    } cases[] = {{1, 20 + 3, 40 + 3}, {0, 40 + 3, 40 + 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diameter);
        cs.DiameterProgramming = c.diameter;
        qxpos work{40, 0, -10}, path{40, 0, -10};
        ProgramToMachinePoint(&work);
        ProgramToStockPoint(&path);
        EXPECT_DOUBLE_EQ(work.x, c.workX);
        EXPECT_DOUBLE_EQ(path.x, c.pathX);
        EXPECT_DOUBLE_EQ(work.z, -17);
        EXPECT_DOUBLE_EQ(path.z, -17);
        // Back from the machine the work point reads as it was written.
        MachineToWorkPoint(&work);
        EXPECT_NEAR(work.x, 40, 1e-12);
    }
    cs.DiameterProgramming = keptDiameter;
    for (int i = 0; i < 3; ++i)
        cs.MachineOriginShift[i] = kept[i];
}
