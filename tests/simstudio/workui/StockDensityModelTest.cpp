// The density panel's levels, marks and resolution text over a fake kernel.
#include "StockDensityFakes.h"

#include "platform/Utf8.h"
#include "simstudio/workui/StockDensityModel.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

namespace {

// The tests check how the kernel's density levels become slider marks and labels, and how a
// resolution becomes text. The fake kernel answers InitScale with five levels and
// UpdateResolutionText with a tile size and a resolution, and keeps the pack it was given, so both
// directions can be checked. DensityRes reads the expected labels from the string table, which
// keeps the tests free of their wording.
std::wstring DensityRes(std::uint32_t id) {
    return platform::WideFromUtf8(std::string(simstudiores::LoadString(id)));
}

TEST(StockDensityResolution, RoundsBetweenATenthAndOneUpToTheNextHalfTenth) {
    // Within the range 0.37 goes up to 0.40 and 0.30 a whole step to 0.35, while 0.35 and 0.1
    // stay. Outside it the value is only formatted: 0.08 keeps two decimals, 1.26 and 12.34 get
    // one.
    const struct {
        double r;
        const wchar_t* text;
    } cases[] = {{0.34, L"0.35"}, {0.37, L"0.40"}, {0.30, L"0.35"}, {0.35, L"0.35"}, {0.96, L"1.00"},
                 {1.26, L"1.3"},  {0.08, L"0.08"}, {0.1, L"0.10"},  {12.34, L"12.3"}};
    for (const auto& c : cases)
        EXPECT_EQ(StockDensityResolutionValue(c.r), c.text) << c.r;
}

TEST(StockDensityModel, ScaleCarriesTheKernelsLevelsAndMarksThem) {
    FakeDensityKernel kernel;
    StockDensityModel model(kernel, 3);
    model.m_nStockIndex = 2;
    const StockDensityScale s = model.InitScale();
    EXPECT_EQ(PackIntSlot(kernel.initIn, 0), 2) << "the stock is named in int slot 0";
    EXPECT_EQ(s.lowest, 1);
    EXPECT_EQ(s.highest, 14);
    EXPECT_EQ(s.standard, 5);
    EXPECT_EQ(s.memoryLimit, 9);
    EXPECT_EQ(s.current, 7);
    EXPECT_TRUE(s.band);
    // With the standard at 5, the marks are the lowest level, an unused 0, 4 just below the
    // standard, the standard itself and the memory limit 9.
    EXPECT_EQ(s.bandPos, (std::array<int, 5>{1, 0, 4, 5, 9}));
    EXPECT_EQ(s.labelStart, (std::array<int, 5>{1, 4, 5, 6, 9}));
    EXPECT_EQ(s.labels[0], DensityRes(20263));
    EXPECT_EQ(s.labels[1], DensityRes(20264));
    EXPECT_EQ(s.labels[2], DensityRes(124));
    EXPECT_EQ(s.labels[3], DensityRes(20265));
    EXPECT_EQ(s.labels[4], DensityRes(20266));
}

TEST(StockDensityModel, MarksOutsideTheRangeAreLeftOut) {
    FakeDensityKernel kernel;
    // The standard level at the lowest: nothing at standard - 1; the memory limit past the highest.
    kernel.levels = {1, 6, 1, 8, 1};
    StockDensityModel model(kernel, 3);
    const StockDensityScale s = model.InitScale();
    // Standard - 1 is 0, below the lowest level, so its mark is 0. The limit of 8 is held at the
    // highest level, 6, and loses its label.
    EXPECT_EQ(s.bandPos, (std::array<int, 5>{1, 0, 0, 1, 6}));
    EXPECT_EQ(s.labelStart, (std::array<int, 5>{1, 0, 1, 2, 6}));
    EXPECT_TRUE(s.labels[1].empty());
    EXPECT_TRUE(s.labels[4].empty());
    EXPECT_EQ(s.labels[0], DensityRes(20263));
    EXPECT_EQ(s.labels[3], DensityRes(20265));
}

TEST(StockDensityModel, ResolutionTextForTheLevelOverTheBox) {
    FakeDensityKernel kernel;
    StockDensityModel model(kernel, 3);
    model.m_nStockIndex = 1;
    model.m_boxMin = {-1, -2, -3};
    model.m_boxMax = {4, 5, 6};
    ASSERT_TRUE(model.UpdateResolutionText(8));
    EXPECT_EQ(PackIntSlot(kernel.getIn, 0), 1);
    EXPECT_EQ(PackIntSlot(kernel.getIn, 1), 8);
    const double box[6] = {-1, -2, -3, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(kernel.getIn.dValueEx[i], box[i]) << i;
    EXPECT_EQ(model.m_resolutionText, DensityRes(20628) + L" : 0.35");
    EXPECT_EQ(model.m_tileText, L"TilseSize : 0.250");

    // A failing kernel leaves both texts as they were.
    kernel.result = -1;
    kernel.resolution = 3.0;
    EXPECT_FALSE(model.UpdateResolutionText(9));
    EXPECT_EQ(model.m_resolutionText, DensityRes(20628) + L" : 0.35");
    EXPECT_EQ(model.m_tileText, L"TilseSize : 0.250");
}

} // namespace
