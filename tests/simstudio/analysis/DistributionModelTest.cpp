// The feed and L distribution dialogs' model and the frame's commands over a kernel kept in memory.
#include "simstudio/analysis/DistributionModel.h"

#include "nckernel/GuiPackParams.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace distribution_model_test {

class DistKernel : public DistributionCalls {
public:
    void guiGetDistributionF(tagGUIPackParams* pack) override { *pack = feed; }
    void guiSetDistributionF(tagGUIPackParams* pack) override {
        setF.push_back(*pack);
        log.push_back("setF");
    }
    void guiGetDistributionColorF(std::uint32_t* c) override {
        for (int i = 0; i < 6; ++i)
            c[i] = colourBase + static_cast<std::uint32_t>(i);
    }
    long guiCheckDistributionF() override { return checkF; }
    void guiGetDistributionL(tagGUIPackParams* pack) override { *pack = l; }
    void guiSetDistributionL(tagGUIPackParams* pack) override {
        setL.push_back(*pack);
        log.push_back("setL");
    }
    // L entries start 0x100 above the feed ones, so a swapped kind shows in the value. The
    // caller's buffer needs room for seven colours here, against six for feed.
    void guiGetDistributionColorL(std::uint32_t* c) override {
        for (int i = 0; i < 7; ++i)
            c[i] = colourBase + 0x100 + static_cast<std::uint32_t>(i);
    }
    long guiCheckDistributionL() override { return checkL; }
    void guiSetLineColorMode(long bits) override { log.push_back("mode" + std::to_string(bits)); }
    void guiUpdateLineColor() override { log.push_back("update"); }

    tagGUIPackParams feed{}, l{};
    std::vector<tagGUIPackParams> setF, setL;
    std::vector<std::string> log;
    std::uint32_t colourBase = 0x10;
    long checkF = 1, checkL = 0;
};

TEST(DistributionModel, DefaultBandsSplitTheRangeInFive) {
    DistKernel kernel;
    // For feed, slot 4 is the lower end and slot 5 the upper: (600 - 100) / 5 = 100 per band gives
    // 200, 300, 400, 500. L has just an upper end in slot 4 and starts at zero, so 10 / 5 = 2
    // gives 2, 4, 6, 8.
    kernel.feed.dValue[4] = 100;
    kernel.feed.dValue[5] = 600;
    kernel.l.dValue[4] = 10;
    DistributionModel feed(DistributionKind::Feed, kernel);
    // Fill has to come before Open, which splits the range that Fill brought in.
    DistributionCommand(DistributionKind::Feed, kernel).Fill(feed);
    feed.Open();
    EXPECT_EQ(feed.thresholds, (std::array<double, 4>{200, 300, 400, 500}));
    EXPECT_EQ(feed.ThresholdText(0), L"200.0000");
    EXPECT_EQ(feed.RangeTexts(),
              (std::vector<std::pair<int, std::wstring>>{{1004, L"100.0000"}, {1005, L"600.0000"}}));
    DistributionModel l(DistributionKind::L, kernel);
    DistributionCommand(DistributionKind::L, kernel).Fill(l);
    l.Open();
    EXPECT_EQ(l.thresholds, (std::array<double, 4>{2, 4, 6, 8}));
    EXPECT_EQ(l.RangeTexts(), (std::vector<std::pair<int, std::wstring>>{{1004, L"10.0000"}}));
}

TEST(DistributionModel, ThresholdsAlreadySetAreShownUnchanged) {
    DistKernel kernel;
    kernel.feed.dValue[4] = 100;
    kernel.feed.dValue[5] = 600;
    kernel.feed.dValue[2] = 1e-10; // one at the limit counts as set
    DistributionModel feed(DistributionKind::Feed, kernel);
    DistributionCommand(DistributionKind::Feed, kernel).Fill(feed);
    feed.Open();
    // A single set threshold turns off the default split for all four, so the zeros stay instead
    // of becoming 200, 300 and 500.
    EXPECT_EQ(feed.thresholds, (std::array<double, 4>{0, 0, 1e-10, 0}));
}

TEST(DistributionModel, OkTakesTheEditsAsTheyAre) {
    DistKernel kernel;
    DistributionModel model(DistributionKind::L, kernel);
    // Text that is no number reads as 0, exponents are understood, and neither sign nor ascending
    // order is enforced.
    model.TakeThresholds({L"5", L"x", L"-3.5", L"1e2"});
    EXPECT_EQ(model.thresholds, (std::array<double, 4>{5, 0, -3.5, 100}));
    DistributionCommand(DistributionKind::L, kernel).Apply(model);
    ASSERT_EQ(kernel.setL.size(), 1u);
    EXPECT_EQ(kernel.setL[0].dValue[0], 5);
    EXPECT_EQ(kernel.setL[0].dValue[2], -3.5);
    EXPECT_EQ(kernel.setL[0].dValue[4], 0); // the pack goes back cleared but for the thresholds
    // The thresholds must reach the kernel before the colour update that depends on them.
    EXPECT_EQ(kernel.log, (std::vector<std::string>{"setL", "update"}));
}

TEST(DistributionModel, HugeValuesAreShownWhole) {
    DistKernel kernel;
    DistributionModel model(DistributionKind::Feed, kernel);
    model.TakeThresholds({L"1e70", L"-1e70", L"1e308", L"2"});
    model.maximum = 1e70;
    // Every digit before the point, then the four decimals.
    const struct {
        // 1e70 has 71 digits before the point and 1e308 has 309; the point and four decimals add
        // 5, a minus sign one more. Only the leading digits are compared, because doubles of this
        // size are not exact powers of ten and their later digits differ from zero.
        std::size_t length;
        const wchar_t* lead;
    } cases[] = {{71 + 5, L"1000"}, {72 + 5, L"-1000"}, {309 + 5, L"1000"}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const std::wstring text = model.ThresholdText(k);
        EXPECT_EQ(text.size(), cases[k].length);
        EXPECT_EQ(text.rfind(cases[k].lead, 0), 0u);
        EXPECT_EQ(text.substr(text.size() - 5), L".0000");
    }
    EXPECT_EQ(model.RangeTexts()[1].second.size(), 76u);
}

TEST(DistributionModel, SwatchesTakeTheKernelColoursOfTheirBands) {
    DistKernel kernel;
    kernel.colourBase = 0x20;
    DistributionModel feed(DistributionKind::Feed, kernel);
    std::uint32_t colour = 0;
    // Swatch ids count up from 1013, so 1018 is entry 5 and gives 0x20 + 5 = 0x25. Id 1019 exists
    // only for L, where entry 6 gives 0x20 + 0x100 + 6 = 0x126.
    EXPECT_TRUE(feed.SwatchColour(1013, colour));
    EXPECT_EQ(colour, 0x20u);
    EXPECT_TRUE(feed.SwatchColour(1018, colour));
    EXPECT_EQ(colour, 0x25u);
    EXPECT_FALSE(feed.SwatchColour(1019, colour));
    EXPECT_FALSE(feed.SwatchColour(1012, colour));
    DistributionModel l(DistributionKind::L, kernel);
    EXPECT_TRUE(l.SwatchColour(1019, colour));
    EXPECT_EQ(colour, 0x126u);
}

TEST(DistributionModel, CommandsSwitchTheLineColourMode) {
    struct Case {
        DistributionKind kind;
        long before;
        long after;
        bool repaint;
        std::vector<std::string> log;
    };
    // Feed selects mode 4 and L mode 8, written back through the reference. Choosing the mode
    // already active makes no kernel call. Only the change to L updates the colours at once and
    // asks for a repaint.
    const Case cases[] = {
        {DistributionKind::Feed, 1, 4, false, {"mode4"}},
        {DistributionKind::Feed, 4, 4, false, {}},
        {DistributionKind::L, 4, 8, true, {"mode8", "update"}},
        {DistributionKind::L, 8, 8, false, {}},
    };
    for (const Case& c : cases) {
        DistKernel kernel;
        long mode = c.before;
        EXPECT_EQ(DistributionCommand(c.kind, kernel).SwitchMode(mode), c.repaint);
        EXPECT_EQ(mode, c.after);
        EXPECT_EQ(kernel.log, c.log);
    }
    DistKernel kernel;
    EXPECT_TRUE(DistributionCommand(DistributionKind::Feed, kernel).Available());
    EXPECT_FALSE(DistributionCommand(DistributionKind::L, kernel).Available());
}

} // namespace
