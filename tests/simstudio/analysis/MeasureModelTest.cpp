// The measurement window's pages over a scripted kernel: the picks of two elements and their
// result, a line's two face picks, the thickness results and the point menu.
#include "simstudio/analysis/MeasureModel.h"

#include "ModelCompFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace MeasureModelTest_cases {
using namespace measure;
namespace {

// Drives the measurement pages without a window or a real kernel. Each test installs a pick
// function that fills the pack and returns a result code, then calls ShowPage and ProcessPick and
// reads the outcome from the view's maps. The scripted kernel also records the flags, attributes
// and coordinates it was sent, so both directions of the exchange can be checked. The fixture runs
// InitPages first, before any page is shown.
class ScriptedKernel : public MeasureCalls {
public:
    ModelCompPoint guiGetSettingOrigin() override { return origin; }
    long guiInitMeasureThick(tagGUIPackParams* pack) override {
        ++thickInits;
        // Flags are recorded at the start of a page as well as at a pick, so a test can check them
        // after ShowPage alone.
        lastFlags = {pack->bFlag[0], pack->bFlag[1], pack->bFlag[2]};
        return 0;
    }
    long guiPickMeasureThick(tagGUIPackParams* pack) override {
        lastFlags = {pack->bFlag[0], pack->bFlag[1], pack->bFlag[2]};
        return pick ? pick(*pack) : 0;
    }
    long guiInitMeasureTwoElm(tagGUIPackParams*) override { return ++twoInits, 0; }
    long guiPickMeasureTwoElm(tagGUIPackParams* pack) override {
        // The third flag is set to 0 here so that a value from an earlier thickness call does not
        // linger.
        lastFlags = {pack->bFlag[0], pack->bFlag[1], 0};
        // Taken before the script runs, because the script may overwrite the same pack.
        sentElement1 = {pack->dValueEx[0], pack->dValueEx[1], pack->dValueEx[2]};
        return pick ? pick(*pack) : 0;
    }
    long guiSetPickAttr(long attr) override {
        attrs.push_back(attr);
        return 0;
    }
    // A non-zero origin keeps absolute and shown coordinates apart: 11, 22, 33 from the kernel
    // appears as 1, 2, 3.
    ModelCompPoint origin{10, 20, 30};
    std::function<long(tagGUIPackParams&)> pick;
    std::array<int, 3> lastFlags{};
    ModelCompPoint sentElement1;
    std::vector<long> attrs;
    int thickInits = 0, twoInits = 0;
};

class PagesView : public FakeControls<MeasureView> {
public:
    int Selection(int id) const override {
        const auto it = selections.find(id);
        // A list that was not set reports index 0, so an untouched element kind counts as a point.
        return it == selections.end() ? 0 : it->second;
    }
    void SetSelection(int id, int index) override { selections[id] = index; }
    void FocusAndSelect(int id) override { focused = id; }
    void ClearRows() override { rows.clear(); }
    void AddRow(const MeasureRow& row) override { rows.push_back(row); }
    void SetViewPickFlags(std::uint32_t flags) override { pickFlags = flags; }
    // The set holds just the commands now enabled, which lets a test compare a button's whole menu
    // at once.
    void EnableMenuCommand(int button, int command, bool enable) override {
        if (enable)
            menuOn[button].insert(command);
        else
            menuOn[button].erase(command);
    }
    std::map<int, int> selections;
    int focused = 0;
    std::vector<MeasureRow> rows;
    std::uint32_t pickFlags = 0;
    std::map<int, std::set<int>> menuOn;
};

// Writes a point into three consecutive slots: first = 6 fills slots 6, 7 and 8.
void SetAt(tagGUIPackParams& pack, int first, ModelCompPoint p) {
    pack.dValueEx[first] = p.x;
    pack.dValueEx[first + 1] = p.y;
    pack.dValueEx[first + 2] = p.z;
}

class MeasureTest : public ::testing::Test {
protected:
    MeasureTest() {
        model.InitPages();
        // A known text in the result field shows whether a later step wrote to it.
        view.texts[kResult] = L"earlier";
    }
    ScriptedKernel kernel;
    PagesView view;
    MeasureModel model{kernel, view, 3};
};

TEST_F(MeasureTest, TheDistanceAppearsAfterTheSecondElement) {
    model.ShowPage(1);
    EXPECT_EQ(kernel.twoInits, 1);
    EXPECT_FALSE(view.Enabled(kEdits1[3])) << "a point has no direction";
    EXPECT_FALSE(view.Enabled(kKind2));
    EXPECT_EQ(view.menuOn[kMenu1], (std::set<int>{kCmdOrigin, kCmdWorkCoords}));
    kernel.pick = [](tagGUIPackParams& p) {
        SetAt(p, 0, {11, 22, 33});
        return 1L;
    };
    // False means a real pick, which can move on to the other element; true, used further down,
    // means a recompute.
    model.ProcessPick(false);
    EXPECT_EQ(view.texts[kEdits1[0]], L"1.000");
    EXPECT_EQ(view.texts[kEdits1[2]], L"3.000") << "shown relative to the setting origin";
    EXPECT_TRUE(view.IsChecked(kElement2));
    EXPECT_TRUE(view.Enabled(kKind2));
    EXPECT_EQ(view.texts[kResult], L"earlier") << "element 1 alone shows no result";

    // The second answer holds element 2 from slot 6, the distance in dValue[0] and the two
    // measured points from slots 12 and 15.
    kernel.pick = [](tagGUIPackParams& p) {
        SetAt(p, 6, {15, 20, 30});
        p.dValue[0] = 4;
        SetAt(p, 12, {11, 20, 30});
        SetAt(p, 15, {15, 20, 30});
        return 1L;
    };
    model.ProcessPick(false);
    // The fields show 1.000, so the origin's 10 has to be added again before sending.
    EXPECT_DOUBLE_EQ(kernel.sentElement1.x, 11) << "sent absolute";
    // Only the last eight characters are compared, which leaves the label in front of the value
    // free.
    EXPECT_EQ(view.texts[kResult].substr(view.texts[kResult].size() - 8), L" : 4.000");
    ASSERT_EQ(view.rows.size(), 3u);
    EXPECT_EQ(view.rows[0].point, (ModelCompPoint{1, 0, 0}));
    EXPECT_EQ(view.rows[1].image, 2);
    // The last row is the difference between the measured points, 15 - 11 = 4 in X, so the origin
    // plays no part in it.
    EXPECT_EQ(view.rows[2].point, (ModelCompPoint{4, 0, 0}));
    EXPECT_TRUE(view.IsChecked(kElement1)) << "element 1 is current again";
}

TEST_F(MeasureTest, RecomputeAfterElementOneShowsTheResult) {
    model.ShowPage(1);
    kernel.pick = [](tagGUIPackParams& p) {
        // This flag in the answer marks the value as an angle, which is why no rows are expected.
        p.bFlag[0] = 1;
        p.dValue[0] = 90;
        return 1L;
    };
    model.ProcessPick(true);
    // The recompute request reaches the kernel as the second flag.
    EXPECT_EQ(kernel.lastFlags[1], 1);
    EXPECT_EQ(view.texts[kResult].substr(view.texts[kResult].size() - 9), L" : 90.000");
    EXPECT_TRUE(view.rows.empty()) << "an angle has no table";
    EXPECT_TRUE(view.IsChecked(kElement1)) << "a recompute picks nothing";
}

TEST_F(MeasureTest, ALineTakesTwoFacePicks) {
    // The kind is chosen before ShowPage, since showing the page sets up the pick attribute, the
    // fields and the menu from it.
    view.SetSelection(kKind1, 1);
    model.ShowPage(1);
    EXPECT_EQ(model.PickAttr(), 4);
    // The view gets the pick attribute combined with 0x100000, so attribute 4 becomes 0x100004.
    EXPECT_EQ(view.pickFlags, 0x100004u);
    EXPECT_TRUE(view.Enabled(kEdits1[4]));
    EXPECT_EQ(view.menuOn[kMenu1], (std::set<int>{kCmdAxisX, kCmdAxisY, kCmdAxisZ}));
    kernel.pick = [](tagGUIPackParams&) { return 0L; }; // a further face needed
    model.ProcessPick(false);
    // The answer 0 keeps element 1 current and only changes the attribute from 4 to 8 for the
    // second face.
    EXPECT_EQ(model.PickAttr(), 8);
    EXPECT_EQ(kernel.attrs.back(), 8);
    EXPECT_TRUE(view.IsChecked(kElement1));
    kernel.pick = [](tagGUIPackParams&) { return 1L; };
    model.ProcessPick(false);
    EXPECT_TRUE(view.IsChecked(kElement2));
    EXPECT_EQ(model.PickAttr(), 0) << "element 2 is a point";
}

TEST_F(MeasureTest, ThicknessResults) {
    struct Case {
        long result;
        bool outward;
        std::wstring textStart;
        std::size_t rows;
    };
    // The 5.000 is the distance from Z 30 to Z 25 in the scripted points. Without a usable result
    // only the picked point is listed, hence one row instead of two.
    const Case cases[] = {{1, false, L"Thickness : 5.000", 2},
                          {1, true, L"Outward : 5.000", 2},
                          {2, false, L"No result", 1},
                          {-3, false, L"The thickness could not", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        model.ShowPage(0);
        // The mode is set in every case because the model lives on between them: the third case
        // follows an outward one.
        model.ModeButton(c.outward ? kOutwardMode : kThickMode);
        EXPECT_EQ(view.pickFlags, c.outward ? 0x100040u : 0x100020u);
        // The function refers to the loop's case by reference, so it must be replaced before any
        // pick after the loop, as is done below.
        kernel.pick = [&](tagGUIPackParams& p) {
            SetAt(p, 0, {10, 20, 30});
            SetAt(p, 3, {10, 20, 25});
            SetAt(p, 6, {0, 0, -1});
            return c.result;
        };
        model.ProcessPick(false);
        EXPECT_EQ(kernel.lastFlags[0], c.outward ? 1 : 0);
        EXPECT_EQ(view.texts[kResult].substr(0, c.textStart.size()), c.textStart);
        ASSERT_EQ(view.rows.size(), c.rows);
        // The picked point equals the setting origin, so it shows as zero. The direction is not
        // shifted by the origin and stays -1.
        EXPECT_EQ(view.rows[0].point, (ModelCompPoint{0, 0, 0}));
        EXPECT_EQ(view.texts[kDirection[2]], L"-1.000");
    }
    view.texts[kResult] = L"kept";
    kernel.pick = [](tagGUIPackParams&) { return 0L; };
    model.ProcessPick(false);
    EXPECT_EQ(view.texts[kResult], L"kept") << "no stock pick shows nothing";
}

TEST_F(MeasureTest, TheToggleSwapsThePagesChoice) {
    model.ShowPage(0);
    model.TogglePick();
    EXPECT_TRUE(view.IsChecked(kOutwardMode));
    EXPECT_FALSE(view.IsChecked(kThickMode));
    // The same attribute appeared in the view flags of the outward mode as 0x100040, since 0x40 is
    // 64.
    EXPECT_EQ(kernel.attrs.back(), 64);
    model.ShowPage(1);
    model.TogglePick();
    EXPECT_TRUE(view.IsChecked(kElement2));
    EXPECT_FALSE(view.Enabled(kKind1));
    EXPECT_TRUE(view.IsChecked(kOutwardMode)) << "the other page keeps its fields";
}

TEST_F(MeasureTest, DirectionKindEnablesTheGivenDirection) {
    EXPECT_FALSE(view.Enabled(kDirection[0]));
    view.SetSelection(kDirectionKind, 1);
    // The fake view only stores a selection, so the change handler has to be called by hand.
    model.DirectionKindChanged();
    EXPECT_TRUE(view.Enabled(kDirection[0]));
    EXPECT_EQ(view.focused, kDirection[0]);
    model.ShowPage(0);
    // Starting the page sends the direction choice to the kernel as the second flag.
    EXPECT_EQ(kernel.lastFlags[1], 1);
}

TEST_F(MeasureTest, PointMenuCommands) {
    struct Case {
        int command;
        // Empty for the axis and plane commands, which need no point, and also for an origin
        // command that yielded none.
        std::optional<ModelCompPoint> resolved;
        std::array<const wchar_t*, 6> texts;
    };
    const Case cases[] = {
        {kCmdAxisX, std::nullopt, {L"0.000", L"0.000", L"0.000", L"1.000", L"0.000", L"0.000"}},
        {kCmdPlaneZX, std::nullopt, {L"0.000", L"0.000", L"0.000", L"0.000", L"1.000", L"0.000"}},
        {kCmdPlaneXY, std::nullopt, {L"0.000", L"0.000", L"0.000", L"0.000", L"0.000", L"1.000"}},
        {kCmdOrigin, ModelCompPoint{1, 2, 3}, {L"1.000", L"2.000", L"3.000", L"7.000", L"8.000", L"9.000"}},
        {kCmdOrigin, std::nullopt, {L"5", L"5", L"5", L"7", L"8", L"9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Point and direction start with different values, so it shows which half a command
        // changed. An axis or plane replaces both, with the plane's normal as direction: ZX gives
        // 0, 1, 0. A resolved origin replaces the point and rewrites 7 as 7.000; without a point
        // even the plain 5 and 7 must stay.
        const wchar_t* start[6] = {L"5", L"5", L"5", L"7", L"8", L"9"};
        for (int i = 0; i < 6; ++i)
            view.texts[kEdits2[i]] = start[i];
        model.PointMenu(2, c.command, c.resolved);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(view.texts[kEdits2[i]], c.texts[i]) << i;
    }
}

} // namespace
} // namespace MeasureModelTest_cases
