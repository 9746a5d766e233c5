// The feed-optimisation values as they sit in the packs of groups 10 to 16 and the load settings.
#include "simstudio/settings/OptimValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

std::unique_ptr<tagGUIPackParams> Zeroed() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}

template <typename T>
T At(const tagGUIPackParams& pack, std::size_t offset) {
    T value{};
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&pack) + offset, sizeof(T));
    return value;
}

// Offsets of the pack's arrays: lValue 0, dValue 288, szText 800, szPath 17184, bFlag 25504.
constexpr std::size_t kInt = 0, kDouble = 288, kText = 800, kFlag = 25504;

} // namespace

TEST(OptimValues, MainValuesLieInIntegerSlotsZeroAndOneAndTheFirstThreeDoubles) {
    OptimMainValues main;
    main.switches = kOptimT | kOptimZ | kOptimNoAutoVerify;
    main.edgeMargin = 0.25;
    main.toolMargin = 1.5;
    main.retractMargin = 3.0;
    main.fmtAttachment = 7;
    auto pack = Zeroed();
    main.Store(*pack);
    EXPECT_EQ(At<int32_t>(*pack, kInt + 8 * 4), 0x106);
    EXPECT_EQ(At<int32_t>(*pack, kInt + 9 * 4), 7);
    EXPECT_EQ(At<double>(*pack, kDouble), 0.25);
    EXPECT_EQ(At<double>(*pack, kDouble + 8), 1.5);
    EXPECT_EQ(At<double>(*pack, kDouble + 16), 3.0);
    EXPECT_EQ(At<int32_t>(*pack, kInt), 0); // the count slots stay clear

    OptimMainValues read;
    read.Load(*pack);
    EXPECT_EQ(read.switches, main.switches);
    EXPECT_EQ(read.fmtAttachment, 7);
    EXPECT_EQ(read.retractMargin, 3.0);
}

TEST(OptimValues, MaterialOverrideIsAPercentOfTheKernelsFractionAndOnlyItsSwitchAndOverridesGoBack) {
    auto pack = Zeroed();
    pack->bFlag[0] = 2;
    pack->bFlag[1] = 1;
    PackIntSlot(*pack, 0) = 3;
    pack->dValue[0] = 0.85;
    pack->dValue[1] = 90.0;
    pack->dValue[2] = 70.0;
    pack->dValue[4] = 110.0;
    const std::u16string name = u"Steel";
    std::copy(name.begin(), name.end(), pack->szText[2]);
    std::copy(name.begin(), name.end(), pack->szText[4]);
    pack->szText[4][0] = u'B';

    OptimMaterialValues material;
    material.Load(*pack);
    EXPECT_EQ(material.mode, 2);
    EXPECT_EQ(material.count, 3);
    EXPECT_DOUBLE_EQ(material.materialOverride, 85.0);
    EXPECT_EQ(material.stockOverride, 90.0);
    EXPECT_EQ(material.values[0], 70.0);
    EXPECT_EQ(material.values[2], 110.0);
    EXPECT_EQ(material.names[0], L"Steel");
    EXPECT_EQ(material.names[2], L"Bteel");

    material.materialOverride = 120.0;
    auto back = Zeroed();
    material.Store(*back);
    EXPECT_DOUBLE_EQ(At<double>(*back, kDouble), 1.2);
    EXPECT_EQ(At<double>(*back, kDouble + 8), 90.0);
    EXPECT_EQ(At<int16_t>(*back, kFlag + 2), 1);
    // The material list belongs to the kernel: nothing of it is handed back.
    EXPECT_EQ(At<double>(*back, kDouble + 16), 0.0);
    EXPECT_EQ(At<char16_t>(*back, kText + 2 * 512), u'\0');
    EXPECT_EQ(At<int32_t>(*back, kInt + 8 * 4), 0);
}

TEST(OptimValues, MaterialCountIsCappedAtSixteen) {
    auto pack = Zeroed();
    PackIntSlot(*pack, 0) = 40;
    OptimMaterialValues material;
    material.Load(*pack);
    EXPECT_EQ(material.count, OptimMaterialValues::kMaxMaterials);
}

TEST(OptimValues, CornerPointsFeedsAndPercentagesUseTheirOwnDoubleSlots) {
    auto pack = Zeroed();
    for (int k = 0; k < 20; ++k) pack->dValue[k] = 100.0 + k;
    pack->bFlag[1] = 1;
    pack->bFlag[2] = 1;
    OptimCornerValues corner;
    corner.Load(*pack);
    EXPECT_EQ(corner.angle, 100.0);
    EXPECT_EQ(corner.feed, 104.0);
    EXPECT_EQ(corner.points[0], 105.0);
    EXPECT_EQ(corner.points[4], 109.0);
    EXPECT_EQ(corner.pointPercentages[0], 110.0);
    EXPECT_EQ(corner.pointFeeds[4], 119.0);
    EXPECT_EQ(corner.graded, 1);
    auto back = Zeroed();
    corner.Store(*back);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(At<double>(*back, kDouble + 8 * k), 100.0 + k) << k;
    EXPECT_EQ(At<int16_t>(*back, kFlag + 4), 1);
}

TEST(OptimValues, AirAndApproachHandBackTheirSwitchAndValuesButNotTheMode) {
    auto pack = Zeroed();
    pack->bFlag[0] = 1;
    pack->bFlag[1] = 1;
    pack->dValue[0] = 5000;
    pack->dValue[1] = 40;
    pack->dValue[2] = 2.5;
    OptimAirValues air;
    air.Load(*pack);
    OptimApproachValues approach;
    approach.Load(*pack);
    EXPECT_EQ(air.mode, 1);
    EXPECT_EQ(approach.percentage, 40.0);
    auto airBack = Zeroed();
    air.Store(*airBack);
    auto approachBack = Zeroed();
    approach.Store(*approachBack);
    for (const auto* back : {airBack.get(), approachBack.get()}) {
        EXPECT_EQ(back->bFlag[0], 0);
        EXPECT_EQ(back->bFlag[1], 1);
        EXPECT_EQ(back->dValue[0], 5000.0);
        EXPECT_EQ(back->dValue[2], 2.5);
    }
}

TEST(OptimValues, ZangleFeedsComeFirstThenPercentages) {
    auto pack = Zeroed();
    for (int k = 0; k < 12; ++k) pack->dValue[k] = k + 1.0;
    pack->bFlag[0] = 1;
    OptimZangleValues zangle;
    zangle.Load(*pack);
    EXPECT_EQ(zangle.feeds[5], 6.0);
    EXPECT_EQ(zangle.percentages[0], 7.0);
    auto back = Zeroed();
    zangle.Store(*back);
    EXPECT_EQ(std::memcmp(back->dValue, pack->dValue, 12 * sizeof(double)), 0);
    EXPECT_EQ(back->bFlag[0], 1);
}

TEST(OptimValues, LoadSettingsCarrySwitchesAndChannelsAndHandBackTheSwitchesOnly) {
    auto pack = Zeroed();
    PackIntSlot(*pack, 0) = static_cast<int32_t>(kLoadOn | kLoadEvaluationAvailable);
    PackIntSlot(*pack, 1) = 2;
    LoadAnalysisValues load;
    load.Load(*pack);
    EXPECT_EQ(load.channelCount, 2);
    auto back = Zeroed();
    load.Store(*back);
    EXPECT_EQ(PackIntSlot(*back, 0), static_cast<int32_t>(kLoadOn | kLoadEvaluationAvailable));
    EXPECT_EQ(PackIntSlot(*back, 1), 0);
}

TEST(OptimValues, ModeNamesFollowTheFeedModes) {
    const std::pair<int, int> cases[] = {{0, 1210}, {1, 1211}, {2, 1212}, {5, 1212}};
    for (const auto& [mode, id] : cases) EXPECT_EQ(OptimModeStringId(mode), id) << mode;
}
