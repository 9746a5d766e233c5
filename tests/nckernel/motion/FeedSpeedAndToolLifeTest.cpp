// The feed and speed of a cut against the tool's recommended values, and the tool-life warning of
// the cutting length a tool runs.

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/motion/FeedSpeedCheck.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/motion/ToolLife.h"
#include "nckernel/NcMessage.h"
#include "nckernel/workactions/SimulationReset.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include "MotionTestMachine.h"

#include <algorithm>
#include <utility>

using namespace motiontest;

namespace {

using Posted = std::vector<std::pair<long, long>>; // code, origin

Posted PostedSince(long firstSerial) {
    Posted out;
    const long total = GetMessageTotalCount();
    for (long serial = firstSerial; serial <= firstSerial + total + 64; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial))
            out.emplace_back(m->msg.code, m->msg.origin);
    return out;
}

long NextSerial() {
    long last = 0;
    for (long serial = 1; serial <= GetMessageTotalCount() + 64; ++serial)
        if (FindMessageBySerial(serial)) last = serial;
    return last + 1;
}

class FeedSpeedCheckTest : public NcKernelTest {
protected:
    void TearDown() override {
        GetFeedSpeedCheckState() = FeedSpeedCheckState{};
        GetNcInterpreterState().feedPerRevolution = false;
        NcKernelTest::TearDown();
    }
};

TEST_F(FeedSpeedCheckTest, VerdictsOfFeedAndSpeed) {
    ToolCuttingConditions feed100;
    feed100.toolNumber = 7;
    feed100.feed = 100;
    feed100.feedRange[0] = 80, feed100.feedRange[1] = 120;
    ToolCuttingConditions feedOnly = feed100;
    feedOnly.feedRange[0] = feedOnly.feedRange[1] = 0;
    ToolCuttingConditions rangeOnly = feed100;
    rangeOnly.feed = 0;
    ToolCuttingConditions speed = {};
    speed.speed = 1000;
    speed.speedRange[0] = 800, speed.speedRange[1] = 1200;
    ToolCuttingConditions speedOnly = speed;
    speedOnly.speedRange[0] = speedOnly.speedRange[1] = 0;
    ToolCuttingConditions speedRangeOnly = speed;
    speedRangeOnly.speed = 0;
    ToolCuttingConditions both = feed100;
    both.speed = 1000;
    ToolCuttingConditions alternative = feed100;
    alternative.alternativeFeed = 50;
    alternative.alternativeFeedRange[0] = 40, alternative.alternativeFeedRange[1] = 60;
    ToolCuttingConditions perRevolution = {};
    perRevolution.feedUnit = 1;
    perRevolution.feed = 0.1;
    struct Case {
        const char* name;
        const ToolCuttingConditions* tool;
        bool alternativeCut;
        bool perRevolutionMode;
        double F, S; // programmed feed (per minute, or per turn in that mode), spindle speed
        Posted expected;
    } cases[] = {
        {"at the recommended feed", &feed100, false, false, 100.00005, 1000, {}},
        {"inside the range", &feed100, false, false, 110, 1000, {{-6005, 0x80001a3}}},
        {"outside the range", &feed100, false, false, 130, 1000, {{-6003, 0x90001a3}}},
        {"below the range", &feed100, false, false, 70, 1000, {{-6003, 0x90001a3}}},
        {"no range", &feedOnly, false, false, 110, 1000, {{-6003, 0xa0001a3}}},
        {"range alone, inside", &rangeOnly, false, false, 110, 1000, {}},
        {"range alone, left", &rangeOnly, false, false, 121, 1000, {{-6003, 0xb0001a3}}},
        {"speed at its value", &speed, false, false, 100, 1000, {}},
        {"speed inside", &speed, false, false, 100, 900, {{-6006, 0xc0001a3}}},
        {"speed outside", &speed, false, false, 100, 1300, {{-6004, 0xd0001a3}}},
        {"speed without range", &speedOnly, false, false, 100, 900, {{-6004, 0xe0001a3}}},
        {"speed range alone", &speedRangeOnly, false, false, 100, 700, {{-6004, 0xf0001a3}}},
        {"feed and speed", &both, false, false, 130, 900, {{-6003, 0x90001a3}, {-6004, 0xe0001a3}}},
        {"alternative cut", &alternative, true, false, 50, 1000, {}},
        {"alternative range", &alternative, true, false, 65, 1000, {{-6003, 0x90001a3}}},
        {"alternative flag off", &alternative, false, false, 50, 1000, {{-6003, 0x90001a3}}},
        // The feed is compared in the tool's unit: 100 per minute at 1000 turns is 0.1 per turn.
        {"per turn from per minute", &perRevolution, false, false, 100, 1000, {}},
        {"per minute from per turn", &feed100, false, true, 0.1, 1000, {}},
        {"per turn in per-turn mode", &perRevolution, false, true, 0.2, 1000, {{-6003, 0xa0001a3}}},
        {"per minute, programmed per turn", &feed100, false, true, 0.13, 1000, {{-6003, 0x90001a3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetNcInterpreterState().feedPerRevolution = c.perRevolutionMode;
        GetFeedSpeedCheckState().FeedSpeedCheckPending = 1;
        const long first = NextSerial();
        // The kernel keeps the feed per minute in both modes; the feed per turn is the programmed one
        // in feed-per-turn mode and left at 0 otherwise, so that the check has to convert.
        const double perTurn = c.perRevolutionMode ? c.F : 0.0;
        const double perMinute = c.perRevolutionMode ? c.F * c.S : c.F;
        c.tool->CheckFeedAndSpeed(c.alternativeCut, perMinute, perTurn, c.S, -1);
        EXPECT_EQ(PostedSince(first), c.expected);
        EXPECT_EQ(GetFeedSpeedCheckState().FeedSpeedCheckPending, c.expected.empty() ? 1 : 0);
    }
}

TEST_F(FeedSpeedCheckTest, NothingWhileTheFeedIsOptimised) {
    ToolCuttingConditions tool;
    tool.feed = 100;
    guiSetOptF(1);
    EXPECT_EQ(GetFeedSpeedCheckState().FeedOptimisationMode, 1);
    long first = NextSerial();
    tool.CheckFeedAndSpeed(false, 500, 0, 1000, -1);
    EXPECT_TRUE(PostedSince(first).empty());
    guiSetOptF(0);
    first = NextSerial();
    tool.CheckFeedAndSpeed(false, 500, 0, 1000, -1);
    EXPECT_EQ(PostedSince(first), (Posted{{-6003, 0xa0001a3}}));
}

TEST_F(FeedSpeedCheckTest, ConditionsFromTheToolRecord) {
    // As the cutting-condition line leaves them: feed, alternative feed, speed, then their ranges.
    tagToolList tool;
    tool.number = 12;
    const double values[10] = {100, 50, 1000, 80, 120, 40, 60, 800, 1200, 0};
    std::copy(values, values + 10, tool.cutcond);
    const ToolCuttingConditions c = CuttingConditionsOf(tool);
    EXPECT_EQ(c.toolNumber, 12);
    EXPECT_EQ(c.feedUnit, 0);
    struct Case {
        bool alternativeCut;
        double F, S;
        Posted expected;
    } cases[] = {
        {false, 110, 1000, {{-6005, 0x80001a3}}},
        {false, 100, 1300, {{-6004, 0xd0001a3}}},
        {true, 50, 900, {{-6006, 0xc0001a3}}},
        {true, 70, 1000, {{-6003, 0x90001a3}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.F << " " << k.S);
        const long first = NextSerial();
        c.CheckFeedAndSpeed(k.alternativeCut, k.F, 0.0, k.S, -1);
        EXPECT_EQ(PostedSince(first), k.expected);
    }
    tool.cutcondflag = 1;
    EXPECT_EQ(CuttingConditionsOf(tool).feedUnit, 1);
}

class FeedSpeedWordsTest : public MotionProgramTest {};

TEST_F(FeedSpeedWordsTest, FeedSpeedAndToolWordsAskForTheCheck) {
    struct Case {
        const char* block;
        int pending;
    } cases[] = {{"F100", 1}, {"S1000", 1}, {"T1", 1}, {"G0 X1.", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Run("M30\n");
        GetFeedSpeedCheckState().FeedSpeedCheckPending = 0;
        Run(std::string(c.block) + "\nM30\n");
        EXPECT_EQ(GetFeedSpeedCheckState().FeedSpeedCheckPending, c.pending);
    }
    GetFeedSpeedCheckState() = FeedSpeedCheckState{};
}

class ToolLifeTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        m_tool.number = 3;
        m_tool.kind = L'T';
        m_tool.lifeLength = 25.0;
        GetToolChannel(CurrentToolChannel())->current.tool = &m_tool;
        GetToolLifeState().ToolLifeCheck = 1;
        GetToolSelectionState().ToolNumber = 3;
    }
    void TearDown() override {
        GetToolChannel(CurrentToolChannel())->current.tool = nullptr;
        GetToolLifeState() = ToolLifeState{};
        MotionProgramTest::TearDown();
    }
    static void Cut(double length) {
        AccumulateMoveStatistics(3, GetPathClassSettings().feed, length, 0, 0, 0, 0, 0);
    }
    tagToolList m_tool;
};

TEST_F(ToolLifeTest, WarnsOnceWhenTheUsedLengthPassesTheLife) {
    Cut(10);
    Cut(10);
    AccumulateMoveStatistics(5, GetPathClassSettings().rapid, 100, 0, 0, 0, 0, 0);
    EXPECT_EQ(m_tool.usedLength, 20.0) << "rapids wear nothing";
    EXPECT_EQ(CountMessages(-5045), 0);
    Cut(5);
    EXPECT_EQ(CountMessages(-5045), 0) << "reaching the life is no overrun";
    Cut(1);
    EXPECT_EQ(CountMessages(-5045), 1);
    Cut(10);
    EXPECT_EQ(CountMessages(-5045), 1) << "further overruns wait for the re-arming";
    RearmToolLifeWarning();
    Cut(1);
    EXPECT_EQ(CountMessages(-5045), 2);
    EXPECT_EQ(m_tool.usedLength, 37.0);
}

TEST_F(ToolLifeTest, NoLimitOrCheckOffCountsNoWarning) {
    m_tool.lifeLength = 0.0;
    Cut(1000);
    EXPECT_EQ(CountMessages(-5045), 0);
    EXPECT_EQ(m_tool.usedLength, 1000.0);
    m_tool.lifeLength = 10.0;
    GetToolLifeState().ToolLifeCheck = 0;
    Cut(1000);
    EXPECT_EQ(CountMessages(-5045), 0);
    EXPECT_EQ(m_tool.usedLength, 1000.0) << "the check off adds nothing";
}

TEST_F(ToolLifeTest, ToolChangeRearmsTheWarning) {
    Cut(30);
    ASSERT_EQ(CountMessages(-5045), 1);
    Run("T3 M06\nM30\n");
    GetToolChannel(CurrentToolChannel())->current.tool = &m_tool;
    Cut(1);
    EXPECT_EQ(CountMessages(-5045), 2);
}

TEST_F(ToolLifeTest, ResetClearsTheToolsAndTheRunTotals) {
    tagToolList holderLike;
    holderLike.kind = L'H';
    holderLike.usedLength = 7.0;
    m_tool.next = &holderLike;
    m_tool.used = 1;
    tagToolMagazine magazine{};
    magazine.tools = &m_tool;
    Cut(30);
    GetToolSelectionState().ToolChangeCount = 4;
    ASSERT_GT(GetMoveTotals().cuttingLength, 0.0);
    ResetToolLifeCounters(&magazine);
    EXPECT_EQ(m_tool.usedLength, 0.0);
    EXPECT_EQ(m_tool.used, 0);
    EXPECT_EQ(holderLike.usedLength, 7.0) << "only tool definitions";
    EXPECT_EQ(GetMoveTotals().cuttingLength, 0.0);
    EXPECT_EQ(GetToolSelectionState().ToolChangeCount, 0);
    Cut(26);
    EXPECT_EQ(CountMessages(-5045), 2) << "re-armed";
    m_tool.next = nullptr;
}

class ToolLifeResetTest : public NcKernelTest {};

// The simulation reset clears the tools' usage only with the report reset on; a project load always
// does. Channels count from 0 up to the first without a magazine.
TEST_F(ToolLifeResetTest, SimulationResetWithReportResetAndProjectLoadClearTheUsage) {
    for (int channel : {0, 1, 3})
        ASSERT_EQ(LoadToolFile(channel, WriteFile("life.tol", "T5 FLAT 10 50 20\r\n").c_str(), false), 0);
    ASSERT_FALSE(HasToolMagazine(2));
    const auto wear = [](double length) {
        for (int channel : {0, 1, 3})
            ToolChannelMagazine(channel)->tools->usedLength = length;
    };
    const auto used = [](int channel) { return ToolChannelMagazine(channel)->tools->usedLength; };
    wear(10);
    GetGuiSimSettings().resetReport = 0;
    ResetSimulationState();
    EXPECT_EQ(used(0), 10.0);
    GetGuiSimSettings().resetReport = 1;
    ResetSimulationState();
    EXPECT_EQ(used(0), 0.0);
    EXPECT_EQ(used(1), 0.0);
    EXPECT_EQ(used(3), 10.0) << "beyond the first channel without tools";
    wear(10);
    EXPECT_EQ(guiTermLoadPrj(L""), 0);
    EXPECT_EQ(used(0), 0.0);
    EXPECT_EQ(used(1), 0.0);
    GetGuiSimSettings().resetReport = 0;
    DestroyToolMagazines(0);
}

} // namespace
