// The optimisation settings check, the slope and corner tables, and the feed rules: limiting,
// stepping of load feeds and the feed records a cutting step or a whole move leaves.

#include "OptimizationFixture.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kOptNaN = std::numeric_limits<double>::quiet_NaN();

class OptimizationSettingsTest : public OptimizationTest {};

struct DefaultCase {
    const char* name;
    double GuiOptimSettings::*field;
    double bad;
    double expected;
};

TEST_F(OptimizationSettingsTest, OutOfRangeAndHostileValuesTakeTheirDefaults) {
    const DefaultCase cases[] = {
        {"tool margin negative", &GuiOptimSettings::toolMargin, -1, 0},
        {"retract NaN", &GuiOptimSettings::retractZ, kOptNaN, 0},
        {"max feed negative", &GuiOptimSettings::maxFeed, -5, 1000},
        {"max feed zero", &GuiOptimSettings::maxFeed, 0, 1000},
        {"max feed NaN", &GuiOptimSettings::maxFeed, kOptNaN, 1000},
        {"max feed infinite", &GuiOptimSettings::maxFeed, std::numeric_limits<double>::infinity(), 1000},
        {"min feed negative", &GuiOptimSettings::minFeed, -1, 10},
        {"min feed NaN", &GuiOptimSettings::minFeed, kOptNaN, 10},
        {"feed step zero", &GuiOptimSettings::feedPitch, 0, 1},
        {"feed step negative", &GuiOptimSettings::feedPitch, -2, 1},
        {"distance negative", &GuiOptimSettings::minDistance, -1, 100},
        {"corner angle negative", &GuiOptimSettings::cornerAngle, -1, 120},
        {"corner angle above 180", &GuiOptimSettings::cornerAngle, 181, 120},
        {"corner override above 100", &GuiOptimSettings::cornerOverride, 150, 50},
        {"corner feed zero", &GuiOptimSettings::cornerFeed, 0, 300},
        {"slow before negative", &GuiOptimSettings::slowBefore, -3, 2},
        {"slow after NaN", &GuiOptimSettings::slowAfter, kOptNaN, 2},
        {"air feed negative", &GuiOptimSettings::airSpeed, -1, 1000},
        {"approach distance negative", &GuiOptimSettings::approachDistance, -1, 2},
        {"approach rate above 100", &GuiOptimSettings::approachOverride, 101, 100},
        {"stock spindle override negative", &GuiOptimSettings::stockOverride, -1, 100},
        {"material override near zero", &GuiOptimSettings::materialOverride, 0.0005, 1},
    };
    for (const DefaultCase& c : cases) {
        GuiOptimSettings& o = GetGuiOptimSettings();
        const double kept = o.*c.field;
        o.*c.field = c.bad;
        ValidateOptimizationSettings();
        EXPECT_EQ(o.*c.field, c.expected) << c.name;
        // A valid value stays.
        o.*c.field = kept;
    }
}

TEST_F(OptimizationSettingsTest, ValidValuesAreKept) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.maxFeed = 2500;
    o.minFeed = 0;
    o.feedPitch = 5;
    o.retractZ = 0;
    o.cornerAngle = 180;
    o.cornerOverride = 0;
    o.materialOverride = -0.5;
    ValidateOptimizationSettings();
    EXPECT_EQ(o.maxFeed, 2500);
    EXPECT_EQ(o.minFeed, 0);
    EXPECT_EQ(o.feedPitch, 5);
    EXPECT_EQ(o.retractZ, 0);
    EXPECT_EQ(o.cornerAngle, 180);
    EXPECT_EQ(o.cornerOverride, 0);
    EXPECT_EQ(o.materialOverride, -0.5);
}

TEST_F(OptimizationSettingsTest, SlopeFactorsAndFeedsGetDefaultsPerBand) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    const double factors[6] = {150, -1, kOptNaN, 50, 100, 0};
    const double feeds[6] = {-1, 0, 250, -3, kOptNaN, 900};
    std::copy_n(factors, 6, o.zOverride);
    std::copy_n(feeds, 6, o.zFeed);
    ValidateOptimizationSettings();
    const double factorsAfter[6] = {100, 100, 100, 50, 100, 0};
    const double feedsAfter[6] = {100, 300, 250, 700, 600, 900};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(o.zOverride[i], factorsAfter[i]) << "factor " << i;
        EXPECT_EQ(o.zFeed[i], feedsAfter[i]) << "feed " << i;
    }
}

// The corner table of a call is built before the corner override gets its default.
TEST_F(OptimizationSettingsTest, CornerTableUsesTheOverrideAsItStoodBeforeItsDefault) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.fs = 0;
    o.cRate = 0;
    o.cornerOverride = 150;
    ValidateOptimizationSettings();
    const OptimizationState& s = GetOptimizationState();
    EXPECT_DOUBLE_EQ(s.cornerTable[0], 1.5);
    EXPECT_DOUBLE_EQ(s.cornerTable[179], 1.5);
    EXPECT_EQ(s.cornerMaxIndex, 179);
    EXPECT_EQ(o.cornerOverride, 50);
    ValidateOptimizationSettings();
    EXPECT_DOUBLE_EQ(s.cornerTable[90], 0.5);
}

TEST_F(OptimizationSettingsTest, CornerTableOfAbsoluteFeeds) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.fs = 1;
    o.cRate = 0;
    o.cornerFeed = 240;
    ValidateOptimizationSettings();
    EXPECT_EQ(GetOptimizationState().cornerTable[0], 240);
    EXPECT_EQ(GetOptimizationState().cornerTable[179], 240);
}

TEST_F(OptimizationSettingsTest, CornerRangesRiseLinearlyBetweenTheirOverrides) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.fs = 0;
    o.cRate = 1;
    const double ranges[5] = {0, 30, 60, 90, 120};
    const double overrides[5] = {20, 40, 60, 80, 100};
    std::copy_n(ranges, 5, o.cornerRange);
    std::copy_n(overrides, 5, o.cornerRangeOverride);
    BuildCornerFeedTable();
    const OptimizationState& s = GetOptimizationState();
    const struct {
        int angle;
        double value;
    } expected[] = {{0, 0.2}, {15, 0.3}, {29, 0.2 + 0.2 * 29 / 30}, {30, 0.4}, {45, 0.5},
                    {60, 0.6}, {90, 0.8}, {105, 0.9}, {120, 1.0}, {121, 0.0}, {179, 0.0}};
    for (const auto& e : expected)
        EXPECT_NEAR(s.cornerTable[e.angle], e.value, 1e-12) << e.angle;
    EXPECT_EQ(s.cornerMaxIndex, 120);
}

TEST_F(OptimizationSettingsTest, CornerRangesOutsideTheTableAreClamped) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.fs = 1;
    o.cRate = 1;
    const double ranges[5] = {-10, 50, 40, 400, kOptNaN};
    const double feeds[5] = {100, 200, 300, 400, 500};
    std::copy_n(ranges, 5, o.cornerRange);
    std::copy_n(feeds, 5, o.cornerRangeFeed);
    BuildCornerFeedTable();
    const OptimizationState& s = GetOptimizationState();
    // Ranges 0, 50, 50, 179, 179: the last entry of the table holds the fifth feed.
    EXPECT_EQ(s.cornerMaxIndex, 179);
    EXPECT_EQ(s.cornerTable[179], 500);
    EXPECT_EQ(s.cornerTable[0], 100);
    EXPECT_NEAR(s.cornerTable[25], 150, 1e-9);
}

TEST_F(OptimizationSettingsTest, SlopeFactorsAreLinearBetweenTheirAnchors) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.fs = 0;
    const double factors[6] = {40, 60, 80, 90, 70, 50}; // down 90/60/30, up 30/60/90
    std::copy_n(factors, 6, o.zOverride);
    BuildSlopeFeedTable();
    const double* t = GetOptimizationState().slopeTable;
    const struct {
        int index;
        double value;
    } expected[] = {{15, 0.95}, {30, 0.9}, {45, 0.8}, {60, 0.7}, {90, 0.5},
                    {100, 1.0 - 0.2 * 10 / 30}, {120, 0.8}, {150, 0.6}, {180, 0.4}};
    for (const auto& e : expected)
        EXPECT_NEAR(t[e.index], e.value, 1e-12) << e.index;
}

TEST_F(OptimizationSettingsTest, SlopeFeedsInAbsoluteModeByBand) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.fs = 1;
    const double feeds[6] = {100, 200, 300, 400, 500, 600};
    std::copy_n(feeds, 6, o.zFeed);
    BuildSlopeFeedTable();
    const double* t = GetOptimizationState().slopeTable;
    const struct {
        int index;
        double value;
    } expected[] = {{1, 400}, {30, 400}, {31, 500}, {60, 500}, {61, 600}, {90, 600},
                    {91, 300}, {120, 300}, {121, 200}, {151, 100}, {180, 100}};
    for (const auto& e : expected)
        EXPECT_EQ(t[e.index], e.value) << e.index;
}

TEST_F(OptimizationSettingsTest, OptimisationIsActiveOutsideCalledProgramsWhenAsked) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    const struct {
        int16_t f, z;
        bool load;
        int16_t noCall;
        int32_t depth;
        bool active;
    } cases[] = {{0, 0, false, 0, 0, false}, {1, 0, false, 0, 0, true}, {0, 1, false, 0, 2, true},
                 {0, 0, true, 0, 0, true},   {1, 0, false, 1, 1, false}, {1, 0, false, 1, 0, true}};
    for (const auto& c : cases) {
        o.f = c.f;
        o.z = c.z;
        GetCuttingLoadTotals().feedOptimisation = c.load;
        o.noCallMacro = c.noCall;
        GetNcInterpreterState().callDepth = c.depth;
        EXPECT_EQ(IsOptimizationActive(), c.active)
            << c.f << c.z << c.load << " no-call " << c.noCall << " depth " << c.depth;
    }
}

TEST_F(OptimizationSettingsTest, LimitOptimizedFeedStepsAndLimits) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.fs = 0;
    o.feedPitch = 10;
    o.minFeed = 50;
    GetOptimizationState().effectiveMaxFeed = 800;
    const struct {
        int16_t slope, material;
        double override_, feed, factor, expected;
    } cases[] = {
        {0, 0, 1, 123, 0.5, 120},  // stepped to the nearest 10; the factor waits for its switch
        {0, 0, 1, 125, 1, 130},    // halves go up
        {0, 0, 1, 1234, 1, 800},   // the tool's effective maximum
        {0, 0, 1, 20, 1, 50},      // the minimum
        {1, 0, 1, 300, 0.5, 150},  // slope factor
        {0, 1, 1.2, 100, 1, 120},  // material override
        {1, 1, 2, 100, 0.25, 50},  // both: 100 * 0.25 * 2
    };
    for (const auto& c : cases) {
        o.a = c.slope;
        o.m = c.material;
        o.materialOverride = c.override_;
        EXPECT_DOUBLE_EQ(LimitOptimizedFeed(c.feed, c.factor), c.expected) << c.feed << " x " << c.factor;
    }
    o.fs = 1;
    EXPECT_EQ(LimitOptimizedFeed(1234.5, 0.5), 1234.5);
}

TEST_F(OptimizationSettingsTest, QuantizeLoadFeedNeverReturnsZero) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.feedPitch = 10;
    o.minFeed = 50;
    GetOptimizationState().effectiveMaxFeed = 1000;
    OptimizationToolParams tool;
    const struct {
        double feed;
        int mode;
        double expected;
    } cases[] = {
        {3, kLoadLimitNone, 10},      // below half a step: one step
        {2000, kLoadLimitNone, 2000}, // air feeds are not limited
        {123, kLoadLimitNormal, 120},
        {127, kLoadLimitCut, 120},    // cut back: always down
        {123, kLoadLimitRaised, 130}, // raised: always up
        {120, kLoadLimitRaised, 120}, // an exact multiple stays
        {2000, kLoadLimitNormal, 1000},
        {20, kLoadLimitNormal, 50},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(QuantizeLoadFeed(c.feed, 1000, c.mode, tool), c.expected) << c.feed << " mode " << c.mode;
    // The tool's own limits are per revolution: at 1000 rpm 0.5 is 500.
    tool.maxFeed = 0.5;
    tool.minFeed = 0.2;
    EXPECT_DOUBLE_EQ(QuantizeLoadFeed(700, 1000, kLoadLimitNormal, tool), 500);
    EXPECT_DOUBLE_EQ(QuantizeLoadFeed(101, 1000, kLoadLimitNormal, tool), 200);
}

TEST_F(OptimizationSettingsTest, QuantizeLoadFeedPerRevolutionUsesTheToolsStep) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.minFeed = 1;
    o.pitchPerRev = 0.05;
    GetNcInterpreterState().feedPerRevolution = true;
    OptimizationToolParams tool;
    EXPECT_NEAR(QuantizeLoadFeed(160, 1000, kLoadLimitNormal, tool), 0.15, 1e-12); // global 0.05
    tool.stepPerRevolution = 0.01;
    EXPECT_NEAR(QuantizeLoadFeed(163, 1000, kLoadLimitNormal, tool), 0.16, 1e-12);
    tool.maxFeed = 0.12;
    EXPECT_NEAR(QuantizeLoadFeed(163, 1000, kLoadLimitNormal, tool), 0.12, 1e-12);
}

class LoadFeedRecordTest : public OptimizationTest {
protected:
    void SetUp() override {
        OptimizationTest::SetUp();
        GuiOptimSettings& o = GetGuiOptimSettings();
        o.feedPitch = 10;
        o.minFeed = 50;
        OptimizationState& s = GetOptimizationState();
        s.effectiveMaxFeed = 1000;
        s.tool.mounted = true;
        s.tool.lowerRate = 10;
        s.tool.upperRate = 20;
        s.tool.rateTolerance = 0.1;
        s.tool.airFeed = 0.8;
        s.spindle.speed = 1000;
        s.spindle.feed = 500;
    }
    static const std::vector<FeedRecord>& Feeds() { return CurrentOptimizedMove().feeds; }
};

TEST_F(LoadFeedRecordTest, StepRatesGiveFeedsKindsAndTrends) {
    const struct {
        double rate, fraction;
        int32_t kind;
        double feed;
        int16_t trend;
    } steps[] = {
        {0, 0.1, kFeedRecordAir, 800, 0},         // in air: the tool's air feed at the speed
        {15, 0.3, kFeedRecordCutting, 500, 1},    // within the targets; first after air
        {40, 0.6, kFeedRecordCutting, 250, 2},    // above: 500 * 20 / 40, rose beyond 2
        {41, 0.7, kFeedRecordCutting, 240, 0},    // 500 * 20 / 41 = 243.9 cut back to 240
        {5, 1.0, kFeedRecordCutting, 1000, 3},    // below: 500 * 10 / 5, fell
    };
    for (const auto& s : steps)
        AppendLoadFeedRecord(s.rate, s.fraction, 0, 0);
    ASSERT_EQ(Feeds().size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(Feeds()[i].kind, steps[i].kind) << i;
        EXPECT_DOUBLE_EQ(Feeds()[i].feed, steps[i].feed) << i;
        EXPECT_EQ(Feeds()[i].trend, steps[i].trend) << i;
        EXPECT_EQ(Feeds()[i].fraction, steps[i].fraction) << i;
    }
    EXPECT_EQ(GetOptimizationState().previousRate, 5);
}

TEST_F(LoadFeedRecordTest, UnusableTargetsOrNoToolRecordNothing) {
    OptimizationState& s = GetOptimizationState();
    s.tool.lowerRate = 30; // above the upper target
    AppendLoadFeedRecord(15, 0.5, 0, 0);
    s.tool.lowerRate = 10;
    s.tool.mounted = false;
    AppendLoadFeedRecord(15, 0.5, 0, 0);
    s.tool.mounted = true;
    s.tool.upperRate = 0;
    s.tool.lowerRate = 0;
    AppendMoveLoadSummary();
    EXPECT_TRUE(Feeds().empty());
}

TEST_F(LoadFeedRecordTest, ConstantSurfaceSpeedTakesTheSpeedAtTheStepsRadius) {
    OptimizationSpindle& sp = GetOptimizationState().spindle;
    sp.constantSurface = true;
    sp.cuttingSpeed = 100; // m/min
    sp.feedPerRev = 0.2;
    sp.upperLimit = 3000;
    // Radius 10 + 0.7 * 10 = 17: 100000 / (17 * 2 pi) = 936.2 rpm; feed 187.2 stepped to 190.
    AppendLoadFeedRecord(15, 1.0, 10, 20);
    ASSERT_EQ(Feeds().size(), 1u);
    EXPECT_DOUBLE_EQ(Feeds()[0].feed, 190);
    EXPECT_NEAR(sp.feed, 100000.0 / (17 * 2 * M_PI) * 0.2, 1e-9);
    // Near the axis the speed is clamped.
    AppendLoadFeedRecord(15, 1.0, 0, 0.1);
    EXPECT_DOUBLE_EQ(Feeds()[1].feed, 600);
}

TEST_F(LoadFeedRecordTest, MoveSummaryFromTheRateExtremes) {
    OptimizationState& s = GetOptimizationState();
    const struct {
        double min, max;
        int32_t kind;
        double feed;
    } cases[] = {
        {0, 0, kFeedRecordAir, 800},
        {12, 18, kFeedRecordCutting, 500},
        {12, 40, kFeedRecordCutting, 250}, // 20 / 40 * 500
        {5, 15, kFeedRecordCutting, 660},  // 10 / 5 * 500 = 1000 would load 30 at the maximum: 666.7
        {5, 8, kFeedRecordCutting, 1000},  // raised to the lower target
    };
    for (const auto& c : cases) {
        CurrentOptimizedMove().feeds.clear();
        s.rateMin = c.min;
        s.rateMax = c.max;
        s.speedAtMin = s.speedAtMax = 1000;
        AppendMoveLoadSummary();
        ASSERT_EQ(Feeds().size(), 1u);
        EXPECT_EQ(Feeds()[0].kind, c.kind) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(Feeds()[0].feed, c.feed) << c.min << ".." << c.max;
        EXPECT_EQ(Feeds()[0].fraction, 1.0);
    }
}

TEST_F(OptimizationSettingsTest, ToolChangeSetsTheEffectiveMaximumFeed) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.maxFeed = 2000;
    o.fs = 0;
    OptimizationToolParams tool;
    tool.mounted = true;
    tool.optimise = 1;
    tool.ownMaxFeed = 1500;
    OnOptimizationToolChange(tool);
    const OptimizationState& s = GetOptimizationState();
    EXPECT_EQ(s.effectiveMaxFeed, 1500);
    EXPECT_EQ(s.lastWrittenFeed, kNoWrittenFeed);
    EXPECT_TRUE(s.toolOptimisable);
    tool.ownMaxFeed = 2500; // above the setting
    OnOptimizationToolChange(tool);
    EXPECT_EQ(s.effectiveMaxFeed, 2000);
    o.fs = 1; // absolute feeds: the setting
    tool.ownMaxFeed = 1500;
    OnOptimizationToolChange(tool);
    EXPECT_EQ(s.effectiveMaxFeed, 2000);
    tool.mounted = false;
    OnOptimizationToolChange(tool);
    EXPECT_FALSE(s.toolOptimisable);
}

} // namespace

namespace {

TEST_F(LoadFeedRecordTest, CuttingStepLoadIsARecordOrAStatistic) {
    OptimizationState& s = GetOptimizationState();
    // 0.25 mm3 in 1 s is 15 per minute, within the targets; the step ends at 0.4 of the move.
    s.perStepRecording = 1;
    s.stepFraction = 0.4;
    RecordLoadStep(0.25, 1.0, 0, 0);
    ASSERT_EQ(Feeds().size(), 1u);
    EXPECT_EQ(Feeds()[0].fraction, 0.4);
    EXPECT_EQ(Feeds()[0].feed, 500);
    EXPECT_EQ(s.previousRate, 15);
    // Without per-step recording only the move's extremes are kept.
    s.perStepRecording = 0;
    ResetRemovalRateStatistics();
    RecordLoadStep(0.5, 1.0, 0, 0);
    RecordLoadStep(0.1, 1.0, 0, 0);
    RecordLoadStep(1.0, 0.0, 0, 0); // no time: no rate
    EXPECT_EQ(Feeds().size(), 1u);
    EXPECT_DOUBLE_EQ(s.rateMin, 6);
    EXPECT_DOUBLE_EQ(s.rateMax, 30);
    EXPECT_EQ(s.speedAtMax, 1000);
}

} // namespace
