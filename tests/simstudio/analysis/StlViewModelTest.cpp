// The STL view over a recording kernel: the load's outcome and information text, the placement
// values and step buttons, and the whole and divided outputs with the scale question.
#include "simstudio/analysis/StlViewModel.h"

#include "cutsolid/sltypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace StlViewModelTest_cases {
namespace {

// Logs format, division and save calls as strings in one list, so that their order can be checked
// as well as their values. Placement goes to `applied` instead, where the latest six values
// replace the previous ones.
class StlKernel : public StlViewCalls {
public:
    long guiGetInfoSTLView(long* count, qxpos* max, qxpos* min) override {
        // On failure the outputs stay unwritten, so the model has to look at the result before
        // using them.
        if (infoResult != 0) return infoResult;
        *count = 12;
        *max = {10, 20.5, 30};
        *min = {-1, -2, -0.25};
        if (far) *max = {1e300, 1e300, 1e300};
        return 0;
    }
    long guiSetTransParamSTLView(const double* tx, const double* ty, const double* tz, const double* rx, const double* ry,
                                 const double* rz) override {
        applied = {*tx, *ty, *tz, *rx, *ry, *rz};
        ++applies;
        return 0;
    }
    void gui_reset_showSTL() override { ++resets; }
    std::int16_t guiGetFormatSTLView() override { return 0x11; }
    void guiSetFormatSTLView(std::int16_t f) override { calls.push_back("format " + std::to_string(f)); }
    // The call is logged before the axis is judged, so a refused division still shows in the list.
    // Axes -1 to 2 are accepted.
    long guiSetDivOutParamSTLView(double position, long axis) override {
        calls.push_back("div " + std::to_string(position) + " " + std::to_string(axis));
        return axis < -1 || axis > 2 ? -1 : 0;
    }
    long guiSaveSTLView(std::int16_t scale, const wchar_t* p1, const wchar_t* p2) override {
        calls.push_back("save " + std::to_string(scale));
        path1 = p1;
        // A missing second path is recorded as "(none)", which keeps it apart from an empty one.
        path2 = p2 ? p2 : L"(none)";
        return saveResult;
    }
    long guiGetParamFieldU(long field) override { return field == 54 ? field54 : 0; }
    long infoResult = 0, saveResult = 0, field54 = 0;
    bool far = false;
    std::array<double, 6> applied{};
    int applies = 0, resets = 0;
    std::vector<std::string> calls;
    std::wstring path1, path2;
};

using Texts = std::array<std::wstring, 6>;

TEST(StlViewModel, LoadOutcomeAndInformation) {
    StlKernel k;
    StlViewModel m(k);
    m.SetInfoTexts(L"Facets", L"Max", L"Min");
    // A failed load leaves no model, and the information stays empty although its captions are
    // already set.
    EXPECT_FALSE(m.Loaded(-1));
    EXPECT_FALSE(m.HasModel());
    EXPECT_TRUE(m.Info().empty());
    ASSERT_TRUE(m.Loaded(0));
    EXPECT_EQ(m.Info(), L"Facets\uFF1A12\r\nMax ( 10.0000, 20.5000, 30.0000 )\r\nMin ( -1.0000, -2.0000, -0.2500 )\r\n");
    EXPECT_EQ(m.Format(), 0x11);
    // A model far out (an ASCII STL with 1e300 coordinates) still gets its whole corner lines.
    k.far = true;
    ASSERT_TRUE(m.Loaded(0));
    const std::wstring info = m.Info();
    const std::size_t first = info.find(L"Max ( ") + 6;
    // 1e300 written out has 301 digits, and the point with four decimals adds 5. Three such
    // numbers make a line of over 900 characters, so the text can't be built in a small fixed
    // buffer.
    EXPECT_EQ(info.find(L',', first) - first, 301u + 5) << "301 digits and four decimals";
    EXPECT_NE(info.find(L"Min ( -1.0000, -2.0000, -0.2500 )\r\n"), std::wstring::npos);
    k.far = false;
    k.infoResult = -1;
    // Failing to get the information doesn't fail the load: the model counts as loaded, just
    // without text.
    ASSERT_TRUE(m.Loaded(0));
    EXPECT_TRUE(m.Info().empty());
}

TEST(StlViewModel, ValuesAndSteps) {
    StlKernel k;
    StlViewModel m(k);
    Texts t{L"1", L"2", L"3", L"0", L"0", L"0"};
    ASSERT_TRUE(m.ApplyTexts(t));
    EXPECT_EQ(k.applied, (std::array<double, 6>{1, 2, 3, 0, 0, 0}));
    t[4] = L"abc";
    EXPECT_FALSE(m.ApplyTexts(t));
    EXPECT_EQ(k.applies, 1) << "a field that is not a number applies nothing";
    // Blanks around a number are accepted. Step reads this text itself, as the 4.5 applied below
    // shows without another ApplyTexts.
    t[4] = L" 4.5 ";
    // "A" chosen, step 10: two presses turn A from 0 to 20, applying each time.
    ASSERT_TRUE(m.Step(t, 3, L"10", true));
    // Step starts from the texts it is given, so the new value has to be written back between
    // presses. Otherwise the second press would start from 0 again and end at 10.
    t[3] = StlViewModel::FormatValue(m.CurrentValues()[3]);
    ASSERT_TRUE(m.Step(t, 3, L"10", true));
    EXPECT_DOUBLE_EQ(k.applied[3], 20);
    EXPECT_DOUBLE_EQ(k.applied[4], 4.5);
    EXPECT_EQ(k.applies, 3);
    ASSERT_TRUE(m.Step(t, 0, L"2.5", false));
    // The last argument gives the direction: false subtracts, so 1 - 2.5 = -1.5.
    EXPECT_DOUBLE_EQ(k.applied[0], -1.5);
    // A step that is not a number counts as 0; no target does nothing.
    ASSERT_TRUE(m.Step(t, 1, L"x", true));
    EXPECT_DOUBLE_EQ(k.applied[1], 2);
    EXPECT_FALSE(m.Step(t, -1, L"10", true));
    // One ApplyTexts and four steps with a target make 5; the step without a target adds none.
    EXPECT_EQ(k.applies, 5);
    m.Reset();
    EXPECT_EQ(k.resets, 1);
    EXPECT_EQ(m.CurrentValues(), (StlViewModel::Values{}));
}

TEST(StlViewModel, ValueTexts) {
    // Rounded to four decimals this is zero, so the sign is dropped. -0.00006 below rounds to
    // -0.0001 and keeps it.
    EXPECT_EQ(StlViewModel::FormatValue(-0.00004), L"0.0000");
    EXPECT_EQ(StlViewModel::FormatValue(-0.00006), L"-0.0001");
    EXPECT_EQ(StlViewModel::FormatValue(12.5), L"12.5000");
    // A shift typed as 1e70 is shown with all its 71 digits.
    const std::wstring huge = StlViewModel::FormatValue(-1e70);
    // One sign, 71 digits, the point and four decimals make 77, so the decimals start at position
    // 72.
    EXPECT_EQ(huge.size(), 77u);
    EXPECT_EQ(huge.substr(0, 2), L"-1");
    EXPECT_EQ(huge.substr(72), L".0000");
    double v = 0;
    EXPECT_FALSE(StlViewModel::ParseNumber(L"", v));
    EXPECT_FALSE(StlViewModel::ParseNumber(L"1x", v));
    // The usual C conversions read "inf" as a number, so it has to be turned down explicitly
    // before it can become a placement value.
    EXPECT_FALSE(StlViewModel::ParseNumber(L"inf", v));
    EXPECT_TRUE(StlViewModel::ParseNumber(L"-1e2", v));
    EXPECT_DOUBLE_EQ(v, -100);
}

TEST(StlViewModel, WholeOutputAsksOnlyWithFieldSet) {
    StlKernel k;
    StlViewModel m(k);
    m.Loaded(0);
    int asked = 0;
    auto yes = [&] {
        ++asked;
        return true;
    };
    // While field 54 is 0 the question isn't asked and the scale flag goes out as 0. With the
    // field set, the answer decides: yes saves with 1, no with 0.
    m.SaveWhole(L"out.stl", yes);
    EXPECT_EQ(asked, 0);
    // The format read from the loaded model, 0x11 or 17, must be set before the save that uses it.
    EXPECT_EQ(k.calls, (std::vector<std::string>{"format 17", "save 0"}));
    EXPECT_EQ(k.path2, L"(none)");
    k.calls.clear();
    k.field54 = 1;
    // 259 characters plus a terminator make 260, the longest path that is passed on.
    const std::wstring longest(259, L'q');
    m.SaveWhole(longest, yes);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(k.calls.back(), "save 1");
    EXPECT_EQ(k.path1, longest);
    m.SaveWhole(L"o.stl", [] { return false; });
    EXPECT_EQ(k.calls.back(), "save 0");
    // Cut to 259 characters the path would name another file, which the kernel would replace.
    k.calls.clear();
    // The length is checked before anything else, so there is no question to the user, no format
    // call and no save.
    EXPECT_LT(m.SaveWhole(longest + L"q.bak", yes), 0);
    EXPECT_TRUE(k.calls.empty());
    EXPECT_EQ(asked, 1);
}

TEST(StlViewModel, DividedOutput) {
    StlKernel k;
    StlViewModel m(k);
    m.Loaded(0);
    m.BeginDivided();
    ASSERT_TRUE(m.SaveDivided(L"25", 1, L"stlout-1.stl", L"stlout-2.stl", nullptr));
    // The format entry comes from BeginDivided: the refused division further down logs its "div"
    // without one. Begin therefore has to precede the saves.
    EXPECT_EQ(k.calls, (std::vector<std::string>{"format 17", "div 25.000000 1", "save 0"}));
    EXPECT_EQ(k.path2, L"stlout-2.stl");
    k.calls.clear();
    // A position that isn't a number stops before the kernel is called, whereas axis 7 gets there
    // and is refused by its result. That is why the list holds just the second attempt.
    EXPECT_FALSE(m.SaveDivided(L"abc", 1, L"a", L"b", nullptr));
    EXPECT_FALSE(m.SaveDivided(L"1", 7, L"a", L"b", nullptr));
    EXPECT_EQ(k.calls, (std::vector<std::string>{"div 1.000000 7"})) << "a refused division writes nothing";
    k.calls.clear();
    // Each of the two paths is measured, and before the division is set, so one that is too long
    // leaves the kernel's division unchanged.
    EXPECT_FALSE(m.SaveDivided(L"1", 1, L"a", std::wstring(259, L'b') + L".stl", nullptr));
    EXPECT_FALSE(m.SaveDivided(L"1", 1, std::wstring(260, L'a'), L"b", nullptr));
    EXPECT_TRUE(k.calls.empty()) << "a path longer than the kernel takes writes nothing";
    m.EndDivided();
    // Ending sets position 0 and axis -1, so the division from the dialog doesn't stay set in the
    // kernel.
    EXPECT_EQ(k.calls.back(), "div 0.000000 -1");
}

} // namespace
} // namespace StlViewModelTest_cases
