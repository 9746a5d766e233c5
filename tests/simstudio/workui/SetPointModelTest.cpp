// The point entry's texts and reading, and the STEP tessellation presets and limits.
#include "simstudio/workui/SetPointModel.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// Covers two small dialog models: a point entry that turns three coordinates into texts and back,
// and the STEP tessellation options with their presets and limits. Texts carry a fixed number of
// decimals, so -0.0004 at three decimals shows as 0.000 without a sign. A cancelled pick leaves
// the point alone, and a text that is no number reads as 0.
TEST(SetPoint, ShowsThePointAndReadsWhatWasTyped) {
    SetPointModel model(3);
    model.m_point = {1.5, -0.0004, -2};
    EXPECT_EQ(model.Texts(), (std::array<std::wstring, 3>{L"1.500", L"0.000", L"-2.000"}));
    EXPECT_FALSE(model.TakePicked(std::nullopt));
    EXPECT_EQ(model.m_point[0], 1.5);
    EXPECT_TRUE(model.TakePicked(std::array<double, 3>{7, 8, 9}));
    EXPECT_EQ(model.m_point, (std::array<double, 3>{7, 8, 9}));
    model.TakeTexts({L"12.25", L"abc", L" -3"});
    EXPECT_EQ(model.m_point, (std::array<double, 3>{12.25, 0, -3}));
}

TEST(ShapeFileOption, PresetsAndTheCustomValues) {
    ShapeFileOptionModel model(0.2);
    const auto def = model.OnRadio(step_option_id::kDefault, {});
    EXPECT_EQ(def.linear, L"0.2000");
    EXPECT_EQ(def.angle, L"15.0000");
    EXPECT_FALSE(def.editable);
    // A preset replaces the texts passed in, here 9 and 9. The fine linear value is half the
    // proposal, 0.2 / 2 = 0.1, with an angle of 5 in place of 15.
    const auto fine = model.OnRadio(step_option_id::kFine, {L"9", L"9", true});
    EXPECT_EQ(fine.linear, L"0.1000");
    EXPECT_EQ(fine.angle, L"5.0000");
    // Custom keeps the texts shown last and merely unlocks them, so editing starts from the
    // preset.
    const auto custom = model.OnRadio(step_option_id::kCustom, fine);
    EXPECT_EQ(custom.linear, L"0.1000");
    EXPECT_TRUE(custom.editable);
    // Without a converter proposal both presets are 0.
    EXPECT_EQ(ShapeFileOptionModel(0).OnRadio(step_option_id::kFine, {}).linear, L"0.0000");
    // A proposal far longer than a short buffer is written whole.
    const std::wstring large = ShapeFileOptionModel(1e80).OnRadio(step_option_id::kDefault, {}).linear;
    EXPECT_EQ(std::wcstod(large.c_str(), nullptr), 1e80);
    EXPECT_EQ(large.substr(large.size() - 5), L".0000");
}

// Zero is accepted and so is exactly 30 degrees. The pair -1 and 45 breaks both rules and must
// give 40111, which fixes the order of the checks.
TEST(ShapeFileOption, OkChecksSignFirstThenTheAngleLimit) {
    struct Case {
        const wchar_t* linear;
        const wchar_t* angle;
        std::uint32_t refusal;
    };
    const Case cases[] = {
        {L"0.01", L"30", 0},          {L"0", L"0", 0},           {L"0.01", L"30.0001", 40112},
        {L"-0.0001", L"10", 40111},   {L"0.01", L"-0.0001", 40111}, {L"-1", L"45", 40111},
    };
    for (const Case& c : cases) {
        ShapeFileOptionModel model(0.1);
        EXPECT_EQ(model.OnOK(c.linear, c.angle), c.refusal) << c.linear << " " << c.angle;
    }
    ShapeFileOptionModel model(0.1);
    ASSERT_EQ(model.OnOK(L"0.05", L"18"), 0u);
    EXPECT_EQ(model.m_dLinear, 0.05);
    // The angle is typed in degrees and stored in radians: 18 * pi / 180 = 0.31416.
    EXPECT_NEAR(model.m_dAngular, 0.3141592653589793, 1e-15);
}

} // namespace
