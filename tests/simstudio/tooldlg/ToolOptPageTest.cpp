// The optimisation page of the milling tool dialog: its labels, the tool's values it shows and what
// the owner stores from it, the feed model it fits from two measured cuts over the kinds' cut
// cross-sections, its checks, its messages to the owner, its preset lists and its disabled state.
#include "simstudio/tooldlg/ToolOptPage.h"

#include "ToolMillFakes.h"
#include "ToolMillViewFakes.h"
#include "simstudio/tooldlg/ToolMillModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

using namespace millfake;
using namespace opt_id;

namespace {

// The six measured values lie as single-precision bit patterns in integer slots. Copying the bits
// gives the value back; converting the integer would not.
float OptPackFloat(const tagGUIPackParams& pack, int slot) {
    float v;
    const int32_t bits = PackIntSlot(pack, slot);
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A new tool's optimisation values and no stored model.
const std::vector<double> kOptNewTool = {5, 10, 200, 100, 50, 3000, 1000, 0, 0};

// Page must be called before Type, since Type works on the model that Page built. The controls
// belong to the fixture and are not cleared by a new page, so texts from an earlier page stay
// until something overwrites them.
class ToolOptPageTest : public ::testing::Test {
protected:
    // Each call replaces the model, which ends the life of references from earlier calls. The
    // decimals fix how exactly a result can be read back from its box.
    ToolOptModel& Page(int decimals = 4) {
        page = std::make_unique<ToolOptModel>(controls, kernel, host, decimals);
        page->Init();
        return *page;
    }
    // The values typed in the order a, p1, f1, p2, f2, s, seventh.
    void Type(const std::vector<double>& values) {
        // The list may end after the seventh value or go on with the stored u and v.
        page->ShowValues(values);
    }
    // Reads the rounded text of the box, so tests with tight tolerances ask for a page of 10 or 12
    // decimals.
    double Shown(int id) { return ToolTextToDouble(controls[id].text); }

    FakeControls controls;
    FakeMillKernel kernel;
    FakePageHost host;
    std::unique_ptr<ToolOptModel> page;
};

TEST_F(ToolOptPageTest, InitLabelsTheBoxesTheButtonAndTheTableColumns) {
    Page();
    const std::pair<int, std::wstring> expected[] = {
        {1556, ToolString(20187)},        {1558, ToolString(20188) + L"1(%)"}, {1562, ToolString(20234) + L"1"},
        {1559, ToolString(20188) + L"2(%)"}, {1563, ToolString(20234) + L"2"}, {1564, ToolString(20189)},
        {1568, ToolString(1003)},         {1097, ToolString(1097)},            {1098, ToolString(1098)},
        {1572, ToolString(20188) + L"(%)"}, {1573, ToolString(20234)},
    };
    for (const auto& [id, text] : expected) {
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_EQ(controls[id].text, text) << id;
    }
}

// The model is feed / s = u + v / area. The ratios 200 / 3000 = 0.0667 at area 5 and 50 / 3000 =
// 0.0167 at area 50 give v = 0.05 / (1/5 - 1/50) = 0.2778 and u = 0.0167 - 0.2778 / 50 = 0.0111.
// At area 0.5 the feed is 3000 * (0.0111 + 0.5556) = 1700.
TEST_F(ToolOptPageTest, NewToolDefaultsFitAModelThroughBothMeasuredCuts) {
    Page();
    Type(kOptNewTool);
    // An old message shows that a successful calculation empties the message box.
    controls[kMessage].text = L"old message";
    page->SetShape(10, 3, 90001);
    ASSERT_EQ(page->Calculate(), 0);
    EXPECT_EQ(controls[kMessage].text, L"");
    EXPECT_EQ(controls[kCoefficientU].text, L"0.0111");
    // The middle row is the mean of the two measured areas, (5 + 50) / 2. The outer rows lie one
    // ratio beyond them: 50 / 5 = 10, hence 5 / 10 and 50 * 10.
    EXPECT_EQ(controls[kCoefficientV].text, L"0.2778");
    // Cross-sections 0.5, 5, 27.5, 50 and 500 of the full 50.
    const std::pair<std::wstring, std::wstring> rows[] = {{L"  1.00%", L"   1700"},
                                                          {L" 10.00%", L"    200"},
                                                          {L" 55.00%", L"     64"},
                                                          {L"100.00%", L"     50"},
                                                          {L"1000.00%", L"     35"}};
    const auto& ids = ToolOptModel::TableRows();
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(controls[ids[i].first].text, rows[i].first) << i;
        EXPECT_EQ(controls[ids[i].second].text, rows[i].second) << i;
    }
}

// A calculation is possible before the owner has handed over a shape. With u taken from the shares
// and feeds alone, only v follows the area: 500 / 10 * (0.0667 - 0.0111) = 2.7778.
TEST_F(ToolOptPageTest, ThePageStartsWithADiameterOf100OnAFlatEndMill) {
    Page();
    Type(kOptNewTool);
    ASSERT_EQ(page->Calculate(), 0);
    // Full cross-section 5 * 100: v grows tenfold against a diameter of 10, u stays.
    EXPECT_EQ(controls[kCoefficientU].text, L"0.0111");
    EXPECT_EQ(controls[kCoefficientV].text, L"2.7778");
}

TEST_F(ToolOptPageTest, ReadValuesStoresSinglePrecisionBoxesAndDoubleResults) {
    Page();
    auto pack = std::make_unique<tagGUIPackParams>();
    // Marks on both sides of the page's slots, integer 35 to 40 and double 22 to 24, would show a
    // write that is off by one slot. The owner's other data share this pack.
    PackIntSlot(*pack, 34) = 77;
    PackIntSlot(*pack, 41) = 78;
    pack->dValue[21] = 9.5;
    pack->dValue[25] = 8.5;
    const std::pair<int, std::wstring> typed[] = {{kDepth, L"0.1"},       {kFirstShare, L"12.5"}, {kFirstFeed, L"250.3"},
                                                  {kSecondShare, L"80"},  {kSecondFeed, L"60.7"}, {kSpindle, L"4500"},
                                                  {kSeventh, L"0.1"},     {kCoefficientU, L"0.0123"},
                                                  {kCoefficientV, L"0.4567"}};
    for (const auto& [id, text] : typed)
        controls[id].text = text;
    page->ReadValues(*pack);
    EXPECT_EQ(OptPackFloat(*pack, 35), 0.1f);
    EXPECT_EQ(OptPackFloat(*pack, 36), 12.5f);
    EXPECT_EQ(OptPackFloat(*pack, 37), 250.3f);
    EXPECT_EQ(OptPackFloat(*pack, 38), 80.0f);
    EXPECT_EQ(OptPackFloat(*pack, 39), 60.7f);
    EXPECT_EQ(OptPackFloat(*pack, 40), 4500.0f);
    // The seventh value is kept as a double, so 0.1 comes back exactly, while the same text in the
    // depth box became 0.1f in slot 35.
    EXPECT_EQ(pack->dValue[22], 0.1);
    EXPECT_EQ(pack->dValue[23], 0.0123);
    EXPECT_EQ(pack->dValue[24], 0.4567);
    // The neighbours stay.
    EXPECT_EQ(PackIntSlot(*pack, 34), 77);
    EXPECT_EQ(PackIntSlot(*pack, 41), 78);
    EXPECT_EQ(pack->dValue[21], 9.5);
    EXPECT_EQ(pack->dValue[25], 8.5);
}

// Ten decimals make the rounding visible: 0.1 in single precision is about 0.10000000149 and shows
// as 0.1000000015. Fields without a float slot keep the double and show 0.1000000000.
TEST_F(ToolOptPageTest, ShowValuesRoundsTheSixMeasuredValuesToSinglePrecision) {
    Page(10);
    Type({0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1});
    for (const ToolOptField& f : ToolOptModel::Fields())
        EXPECT_EQ(controls[f.comboId].text, f.floatSlot ? L"0.1000000015" : L"0.1000000000") << f.comboId;
    EXPECT_EQ(controls[kCoefficientU].text, L"0.1000000000");
    EXPECT_EQ(controls[kCoefficientV].text, L"0.1000000000");
}

TEST_F(ToolOptPageTest, TheCalculationWorksOnTheValuesAsTheToolKeepsThem) {
    Page(12);
    // p1 100 and p2 50 make u = 2 l - m and v = o (m - l), with l and m the single-precision ratios.
    Type({0.1, 100, 100, 50, 150, 1000, 1000});
    page->SetShape(10, 0, 90001);
    ASSERT_EQ(page->Calculate(), 0);
    // At 100 % the ratio is l = u + v / o and at 50 % it is m = u + 2 v / o; solving the pair
    // gives the two formulas. The depth and both ratios are rounded to single precision first,
    // which shifts v by about 5e-9.
    const double a = 0.1f, l = 0.1f, m = 0.15f;
    EXPECT_NEAR(Shown(kCoefficientU), 2 * l - m, 1e-12);
    EXPECT_NEAR(Shown(kCoefficientV), a * 10 * (m - l), 1e-12);
    // Plain doubles would give exactly 0.05 for both.
    EXPECT_GT(std::abs(Shown(kCoefficientV) - 0.05), 1e-9);
}

// The full cross-section of each kind, seen through v = o (m - l) with p1 100 and p2 50.
TEST_F(ToolOptPageTest, TheFullCrossSectionFollowsTheKindsShape) {
    const double pi = std::numbers::pi;
    // second is the corner radius for kind 90003 and has no effect on the areas expected for the
    // other kinds. A corner radius of 0 leaves the plain rectangle, 3 * 10 = 30.
    struct Case {
        long kind;
        double diameter, second, depth, area;
    } cases[] = {
        {90001, 10, 3, 5, 50},
        {90011, 8, 3, 2, 16},
        // Ball end of radius 5: a quarter of the circle at its radius, a rectangle above it, a
        // segment below (at depth 2.5 the segment of 120 degrees).
        {90002, 10, 3, 5, pi * 25 / 2},
        {90002, 10, 3, 7, 2 * 10 + pi * 25 / 2},
        {90002, 10, 3, 2.5, 25 * pi / 3 - 25 * std::sqrt(3.0) / 4},
        // Corner radius 2 on a diameter 10: the flat middle of 6 plus the two corners.
        {90003, 10, 2, 2, 6 * 2 + pi * 4 / 2},
        {90003, 10, 2, 3, 6 * 2 + 1 * 10 + pi * 4 / 2},
        {90003, 10, 2, 1, 6 * 1 + 4 * pi / 3 - 4 * std::sqrt(3.0) / 4},
        {90003, 10, 0, 3, 30},
    };
    for (const Case& c : cases) {
        // Ten decimals are needed for the tolerances below; with the default four, the rounding of
        // the box text would hide an error in the area.
        Page(10);
        Type({c.depth, 100, 100, 50, 150, 1000, 1000});
        page->SetShape(c.diameter, c.second, c.kind);
        ASSERT_EQ(page->Calculate(), 0) << c.kind << " " << c.depth;
        const double l = 0.1f, m = 0.15f;
        // Dividing v by m - l gives the area back, so this line tests the shape. u does not depend
        // on the area and must come out the same for every case. The depths are exact in single
        // precision and add no rounding of their own.
        EXPECT_NEAR(Shown(kCoefficientV), c.area * (m - l), 1e-8) << c.kind << " " << c.depth;
        EXPECT_NEAR(Shown(kCoefficientU), 2 * l - m, 1e-9) << c.kind << " " << c.depth;
    }
}

// A failed check or fit shows its message, and the results and the table stay.
TEST_F(ToolOptPageTest, FailedChecksShowTheLastFailingMessageAndChangeNothing) {
    // The checks run on after a failure and each failing one replaces the message: depth 40004,
    // shares 40005, feeds 40006, spindle 40007, then the seventh value with 40006 again. A depth
    // and a share that both fail therefore show 40005. The fit is only reached when these checks
    // pass.
    struct Case {
        std::vector<double> values; // a, p1, f1, p2, f2, s, seventh
        long kind;
        std::uint32_t message;
    } cases[] = {
        {{0, 10, 200, 100, 50, 3000, 1000}, 90001, 40004},
        {{-1, 10, 200, 100, 50, 3000, 1000}, 90001, 40004},
        {{5, 0, 200, 100, 50, 3000, 1000}, 90001, 40005},
        {{5, 101, 200, 100, 50, 3000, 1000}, 90001, 40005},
        {{5, 10, 200, 100.5, 50, 3000, 1000}, 90001, 40005},
        {{5, 10, 0, 100, 50, 3000, 1000}, 90001, 40006},
        {{5, 10, 200, 100, -50, 3000, 1000}, 90001, 40006},
        {{5, 10, 200, 100, 50, 0, 1000}, 90001, 40007},
        // Several failures: the last one checked is shown.
        {{0, 0, 200, 100, 50, 3000, 1000}, 90001, 40005},
        {{0, 10, 0, 100, 50, 0, 1000}, 90001, 40007},
        // The seventh value wins over every other check.
        {{0, 0, 0, 0, 0, 0, 0}, 90001, 40006},
        {{5, 10, 200, 100, 50, 3000, 0}, 90001, 40006},
        // Equal engagements give no two cuts to fit.
        {{5, 40, 200, 40, 50, 3000, 1000}, 90001, 40008},
        // A feed rising with the cross-section gives no positive v.
        {{5, 10, 50, 100, 200, 3000, 1000}, 90001, 40008},
        {{5, 10, 200, 100, 50, 3000, 1000}, 90005, 40010},
    };
    for (const Case& c : cases) {
        Page();
        Type(c.values);
        // The marks are set after Type, because filling the page with values may write the result
        // boxes too.
        controls[kCoefficientU].text = L"u kept";
        controls[kCoefficientV].text = L"v kept";
        for (const auto& [share, feed] : ToolOptModel::TableRows()) {
            controls[share].text = L"share kept";
            controls[feed].text = L"feed kept";
        }
        page->SetShape(10, 3, c.kind);
        EXPECT_EQ(page->Calculate(), -1) << c.message;
        EXPECT_EQ(controls[kMessage].text, ToolString(c.message)) << c.message;
        // Rules out a match between two empty strings, which would pass the comparison above
        // without any message being shown.
        EXPECT_FALSE(controls[kMessage].text.empty()) << c.message;
        EXPECT_EQ(controls[kCoefficientU].text, L"u kept") << c.message;
        EXPECT_EQ(controls[kCoefficientV].text, L"v kept") << c.message;
        for (const auto& [share, feed] : ToolOptModel::TableRows()) {
            EXPECT_EQ(controls[share].text, L"share kept") << c.message;
            EXPECT_EQ(controls[feed].text, L"feed kept") << c.message;
        }
    }
}

// 100 is the inclusive upper end of a share; 100.5 and 101 are refused. Swapping the two cuts
// leaves both equations the same, so u and v do not change, and the table still starts from the
// smaller cut.
TEST_F(ToolOptPageTest, AnEngagementOfAHundredPercentIsAccepted) {
    Page();
    Type({5, 100, 50, 10, 200, 3000, 1000});
    page->SetShape(10, 3, 90001);
    // The same two cuts as a new tool's, in the other order.
    ASSERT_EQ(page->Calculate(), 0);
    EXPECT_EQ(controls[kCoefficientU].text, L"0.0111");
    EXPECT_EQ(controls[kCoefficientV].text, L"0.2778");
    EXPECT_EQ(controls[1008].text, L" 10.00%");
    EXPECT_EQ(controls[1378].text, L"    200");
}

// Here v = (0.0667 - 0.0033) / 0.18 = 0.3519 and u = 0.0033 - 0.3519 / 50 = -0.0037. The table is
// written before the sign of u is judged, so it shows the fit while the stored coefficients stay
// as they were.
TEST_F(ToolOptPageTest, ANegativeBaseFeedFillsTheTableButKeepsTheStoredModel) {
    Page();
    // 200 at 10 % and 10 at 100 %: the feed falls faster than the cross-section grows.
    Type({5, 10, 200, 100, 10, 3000, 1000});
    controls[kCoefficientU].text = L"u kept";
    controls[kCoefficientV].text = L"v kept";
    page->SetShape(10, 3, 90001);
    EXPECT_EQ(page->Calculate(), -1);
    EXPECT_EQ(controls[kMessage].text, ToolString(40009));
    EXPECT_EQ(controls[kCoefficientU].text, L"u kept");
    EXPECT_EQ(controls[kCoefficientV].text, L"v kept");
    EXPECT_EQ(controls[1008].text, L" 10.00%");
    EXPECT_EQ(controls[1378].text, L"    200");
    EXPECT_EQ(controls[1380].text, L"     10");
    // Ten times the full cross-section gets a negative feed.
    EXPECT_EQ(controls[1012].text, L"1000.00%");
    // At area 500 the feed is 3000 * (-0.0037 + 0.3519 / 500), about -9, and a negative feed is
    // not printed as a number.
    EXPECT_EQ(controls[1381].text, L"*******");
}

// The cuts differ by a factor of 100000, and the outer rows go that factor further. The lowest
// area is 0.0005 / 100000 = 5e-9, where the feed is about 15 million and too wide for its seven
// places. The highest share, 10 million percent, does not fit either.
TEST_F(ToolOptPageTest, FeedsAndSharesOutOfRangeShowAsterisks) {
    Page(8);
    // Cuts at 0.001 % and 100 %: the smallest row is a hundred-thousandth of the first cut.
    Type({5, 0.001, 200, 100, 50, 3000, 1000});
    page->SetShape(10, 3, 90001);
    ASSERT_EQ(page->Calculate(), 0);
    EXPECT_EQ(controls[1011].text, L"*******");
    EXPECT_EQ(controls[1007].text, L"  0.00%");
    EXPECT_EQ(controls[1378].text, L"    200");
    EXPECT_EQ(controls[1380].text, L"     50");
    EXPECT_EQ(controls[1010].text, L"100.00%");
    EXPECT_EQ(controls[1012].text, L"*******");
}

TEST_F(ToolOptPageTest, FocusTellsTheOwnerTheParameterIndex) {
    Page();
    // The indices group both shares before both feeds, so they do not follow the order in which
    // the values are typed: the second share is 13 and the first feed 14. The owner uses the index
    // to find the presets of the box.
    const std::pair<int, long> boxes[] = {{kDepth, 11},     {kFirstShare, 12}, {kFirstFeed, 14}, {kSecondShare, 13},
                                          {kSecondFeed, 15}, {kSpindle, 16},    {kSeventh, 17}};
    for (const auto& [id, index] : boxes) {
        host.sent.clear();
        page->OnFocus(id);
        ASSERT_EQ(host.sent.size(), 1u) << id;
        EXPECT_EQ(host.sent[0], std::make_tuple(tool_msg::kPresetFocus, index, 1L)) << id;
    }
    host.sent.clear();
    page->OnFocus(kCoefficientU);
    EXPECT_TRUE(host.sent.empty());
}

// The button only sends a message, because the shape has to come from the owner before a
// calculation. The answering handler returns 0 even when the calculation fails; the failure is
// seen in the message box alone.
TEST_F(ToolOptPageTest, TheButtonAsksTheOwnerAndItsAnswerCalculates) {
    Page();
    page->OnCalculateButton();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], std::make_tuple(opt_msg::kCalculateAsked, 0L, 0L));
    Type(kOptNewTool);
    page->SetShape(10, 3, 90001);
    EXPECT_EQ(page->OnCalculateMessage(), 0);
    EXPECT_EQ(controls[kCoefficientV].text, L"0.2778");
    Type({0, 10, 200, 100, 50, 3000, 1000});
    EXPECT_EQ(page->OnCalculateMessage(), 0);
    EXPECT_EQ(controls[kMessage].text, ToolString(40004));
}

// The preset values repeat 1000, 1500, 2000 and 2500, and the list is expected to hold four items.
// Filling it must not disturb the text already in the box, and a second opening must not ask the
// kernel again.
TEST_F(ToolOptPageTest, PresetListsLoadOnceUntilReset) {
    Page();
    ToolPresetValues values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = 1000 + 500 * static_cast<double>(i % 4);
    kernel.presets[16] = {1, values};
    const auto loads = [this] { return std::count(kernel.calls.begin(), kernel.calls.end(), "presets 16"); };
    controls[kSpindle].text = L"3000.0000";
    page->OnDropDown(kSpindle);
    EXPECT_EQ(loads(), 1);
    ASSERT_EQ(controls[kSpindle].items.size(), 4u);
    EXPECT_EQ(controls[kSpindle].items[1].first, L"1500.0000");
    EXPECT_EQ(controls[kSpindle].text, L"3000.0000");
    page->OnDropDown(kSpindle);
    EXPECT_EQ(loads(), 1);
    // Another index's reset leaves the list.
    page->ResetPresetList(15);
    page->OnDropDown(kSpindle);
    EXPECT_EQ(loads(), 1);
    page->ResetPresetList(16);
    page->OnDropDown(kSpindle);
    EXPECT_EQ(loads(), 2);
    // Each box has its own list.
    page->OnDropDown(kSeventh);
    EXPECT_EQ(std::count(kernel.calls.begin(), kernel.calls.end(), "presets 17"), 1);
}

TEST_F(ToolOptPageTest, DisableAllDisablesEveryControlAndStopsResets) {
    Page();
    EXPECT_TRUE(page->Enabled());
    // Index 11 belongs to the depth box. The list is loaded once before disabling, so any later
    // load would raise the count to 2.
    kernel.presets[11] = {1, ToolPresetValues{}};
    page->OnDropDown(kDepth);
    page->DisableAll();
    EXPECT_FALSE(page->Enabled());
    std::vector<int> ids = {1556, 1558, 1562, 1559, 1563, 1564, 1568, kCalculateButton,
                            kCoefficientU, kCoefficientV, kMessage};
    for (const ToolOptField& f : ToolOptModel::Fields())
        ids.push_back(f.comboId);
    for (const auto& [share, feed] : ToolOptModel::TableRows()) {
        ids.push_back(share);
        ids.push_back(feed);
    }
    for (int id : ids)
        EXPECT_FALSE(controls[id].enabled) << id;
    // After DisableAll a reset no longer marks the list for reloading, so opening it again still
    // finds the loaded list and the kernel is not asked.
    page->ResetPresetList(11);
    page->OnDropDown(kDepth);
    EXPECT_EQ(std::count(kernel.calls.begin(), kernel.calls.end(), "presets 11"), 1);
}

// The page inside the milling tool dialog: when the dialog has it, the tool's values it shows, what
// the dialog stores from it, the shape it hands over for a calculation and its preset resets.
class ToolOptInDialogTest : public ::testing::Test {
protected:
    // The environment points at fixture members, so it is valid as long as the fixture.
    // editPresets accepts at once without changing a value, which plays a user who confirms the
    // preset dialog.
    ToolOptInDialogTest() {
        env.kernel = &kernel;
        env.catalog = &catalog;
        env.decimals = 4;
        env.editionFlags = tool_edition::kSolid;
        env.toolNotCont = [] { return std::int16_t{1}; };
        env.editPresets = [](long, ToolPresetValues&) { return true; };
    }
    // Open must succeed before Init builds the pages. The argument is read by mode: 0 with a kind
    // such as 90001 starts a new tool, 1 with a number such as 12 opens an existing one. The view
    // is shared by successive dialogs and keeps what earlier ones left.
    ToolMillModel& Dialog(int newTool, int library, int mode, long argument) {
        model = std::make_unique<ToolMillModel>(env, view, 1, newTool, library);
        EXPECT_EQ(model->Open(mode, argument, nullptr), 0);
        model->Init();
        return *model;
    }
    // Counterpart of OptPackFloat: puts the bits of a float into an integer slot unchanged.
    static void SetFloat(tagGUIPackParams& pack, int slot, float v) {
        std::memcpy(&PackIntSlot(pack, slot), &v, sizeof v);
    }

    // The order of these members matters: the catalogue is built from its kernel and the view from
    // the milling kernel, so both kernels come first. The model is last and is destroyed before
    // everything it uses.
    DrillCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeMillKernel kernel;
    FakeMillView view{kernel};
    ToolMillEnv env;
    std::unique_ptr<ToolMillModel> model;
};

// In these cases the page needs the solid or the tirso flag together with one of the kinds 90001
// to 90003. The kiv flag does not remove it when the solid flag is also set, but alone it does not
// bring it either.
TEST_F(ToolOptInDialogTest, TheDialogHasThePageForEndMillsOutsideTheKivAndVornEditions) {
    struct Case {
        std::uint32_t edition;
        long kind;
        bool page;
    } cases[] = {
        {tool_edition::kSolid, 90001, true},
        {tool_edition::kTirso, 90002, true},
        {tool_edition::kSolid, 90003, true},
        {tool_edition::kKiv | tool_edition::kSolid, 90001, true},
        {0, 90001, false},
        {tool_edition::kKiv, 90001, false},
        {tool_edition::kVorn, 90002, false},
        {tool_edition::kKiv | tool_edition::kVorn, 90003, false},
        {tool_edition::kSolid, 90004, false},
        {tool_edition::kSolid, 90011, false},
    };
    for (const Case& c : cases) {
        env.editionFlags = c.edition;
        // The tabs and the page of the previous case are cleared, since they live in the shared
        // view and would otherwise count for this dialog.
        view.tabs.clear();
        view.opt.reset();
        Dialog(1, 0, 0, c.kind);
        EXPECT_EQ(model->OptPage() != nullptr, c.page) << c.edition << " " << c.kind;
        const bool tab = !view.tabs.empty() && view.tabs.back() == 20008;
        EXPECT_EQ(tab, c.page) << c.edition << " " << c.kind;
        const bool last = !model->TabPages().empty() && model->TabPages().back() == ToolMillModel::kOptTab;
        EXPECT_EQ(last, c.page) << c.edition << " " << c.kind;
    }
    // The library's dialog has no pages.
    view.tabs.clear();
    kernel.libraryFree = 5;
    Dialog(1, 1, 0, 90001);
    EXPECT_EQ(model->OptPage(), nullptr);
    EXPECT_TRUE(view.tabs.empty());
}

TEST_F(ToolOptInDialogTest, AnExistingToolsValuesAreShownAndStoredBack) {
    FakeTool& t = kernel.AddTool(1, 12, 90001, L"cmt");
    const float stored[] = {2.5f, 20, 300.3f, 90, 80, 5000};
    for (int i = 0; i < 6; ++i)
        SetFloat(t.data, 35 + i, stored[i]);
    t.data.dValue[22] = 750;
    t.data.dValue[23] = 0.0125;
    t.data.dValue[24] = 0.375;
    Dialog(0, 0, 1, 12);
    ASSERT_NE(model->OptPage(), nullptr);
    const std::pair<int, std::wstring> shown[] = {{kDepth, L"2.5000"},      {kFirstShare, L"20.0000"},
                                                  {kFirstFeed, L"300.3000"}, {kSecondShare, L"90.0000"},
                                                  {kSecondFeed, L"80.0000"}, {kSpindle, L"5000.0000"},
                                                  {kSeventh, L"750.0000"},   {kCoefficientU, L"0.0125"},
                                                  {kCoefficientV, L"0.3750"}};
    for (const auto& [id, text] : shown)
        EXPECT_EQ(view.optControls[id].text, text) << id;

    // Only one box is changed, so the other values show that a trip through the four-decimal texts
    // loses nothing here: 300.3f is shown as 300.3000 and is stored as 300.3f again.
    view.optControls[kSecondFeed].text = L"75.5";
    // Drops what was written while the dialog opened, so the search below sees only the writes of
    // this store.
    kernel.written.clear();
    ASSERT_EQ(model->StoreTool(0), 0);
    // Points into the kernel's list of writes, so it is valid only while nothing more is written.
    // If several packs carry the flag, the last one is taken.
    const tagGUIPackParams* opt = nullptr;
    for (const auto& [flags, pack] : kernel.written)
        if (flags == kToolOptDataFlag) opt = &pack;
    ASSERT_NE(opt, nullptr);
    EXPECT_EQ(OptPackFloat(*opt, 35), 2.5f);
    EXPECT_EQ(OptPackFloat(*opt, 37), 300.3f);
    EXPECT_EQ(OptPackFloat(*opt, 39), 75.5f);
    EXPECT_EQ(OptPackFloat(*opt, 40), 5000.0f);
    EXPECT_EQ(opt->dValue[22], 750);
    EXPECT_EQ(opt->dValue[23], 0.0125);
    EXPECT_EQ(opt->dValue[24], 0.375);
    // The page's values go before the tool is completed.
    EXPECT_EQ(kernel.written.back().first, 0u);
}

TEST_F(ToolOptInDialogTest, CalculatingUsesTheShapePagesDiameterAndTheToolsKind) {
    // The recording shape page gives a diameter of 10.
    for (long kind : {90001L, 90002L}) {
        view.opt.reset();
        Dialog(1, 0, 0, kind);
        ASSERT_NE(model->OptPage(), nullptr);
        EXPECT_EQ(view.optControls[kDepth].text, L"5.0000");
        EXPECT_EQ(view.optControls[kFirstFeed].text, L"200.0000");
        // The dialog fetches the diameter from the shape page, hands it over with the tool's kind
        // and then lets the page calculate. The kind alone makes the difference here: area 50 for
        // the flat mill, 25 pi / 2 = 39.27 for the ball end.
        model->OnOptCalculateAsked();
        EXPECT_EQ(view.optControls[kMessage].text, L"") << kind;
        // 200 at 10 % and 50 at 100 % of the cross-section: u = (m - l / 10) / 0.9, v = o / 10 (l - u).
        const double l = static_cast<float>(200.0 / 3000), m = static_cast<float>(50.0 / 3000);
        // From l = u + 10 v / o and m = u + v / o, taking l / 10 from m leaves 0.9 u. With 0.0667
        // and 0.0167 that makes u = 0.0111, the same for both kinds.
        const double u = (m - l / 10) / 0.9;
        const double o = kind == 90001 ? 5 * 10 : std::numbers::pi * 25 / 2;
        EXPECT_EQ(view.optControls[kCoefficientU].text, ToolNumberText(u, 4)) << kind;
        EXPECT_EQ(view.optControls[kCoefficientV].text, ToolNumberText(o / 10 * (l - u), 4)) << kind;
    }
}

TEST_F(ToolOptInDialogTest, EditedPresetsReloadThePagesList) {
    Dialog(1, 0, 0, 90001);
    ASSERT_NE(model->OptPage(), nullptr);
    kernel.presets[13] = {1, ToolPresetValues{}};
    const auto loads = [this] { return std::count(kernel.calls.begin(), kernel.calls.end(), "presets 13"); };
    view.opt->OnDropDown(kSecondShare);
    ASSERT_EQ(loads(), 1);
    // The focus message tells the dialog which presets to edit; 13 is the index of the second
    // share. It has to come before the edit, which works on the index remembered from it.
    model->OnPresetFocus(13, 1);
    model->OnParamDefine();
    // Counted after the edit because editing may itself read the presets. The reload of the page's
    // list is then exactly one more.
    const auto afterEdit = loads();
    view.opt->OnDropDown(kSecondShare);
    EXPECT_EQ(loads(), afterEdit + 1);
}

} // namespace
