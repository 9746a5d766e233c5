// The Kiv and Vorn editions' model comparison window over a recording kernel: settings shown, band
// rules, the area box and its rubber band, and the job's start and end.
#include "simstudio/analysis/ModelCompKivModel.h"

#include "ModelCompFakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace ModelCompKivModelTest_cases {
using namespace model_comp;
namespace {

// The tests put ModelCompKivModel between a recording kernel and a recording window and call the
// handlers a real window would call. A test first sets what the two fakes will answer, then runs
// Init, then changes control texts or checks and calls the matching handler. Changing a control in
// the fake notifies nobody, so the handler call is what makes the model look. Results are read
// from the kernel's recorded calls, the control maps and the model's own queries.
class CompKernel : public ModelCompCalls {
public:
    CompKernel() : stored(std::make_unique<tagGUIPackParams>()) {}
    void guiGetModelComp(tagGUIPackParams* pack) override { *pack = *stored; }
    // Records which parts of the pack were given beside the values that go with them. It then
    // answers twice: bFlag[0] tells whether the design is a work file, and the return value
    // whether it was accepted, with -1 used for a refusal.
    long guiSetDesignModelComp(tagGUIPackParams* pack) override {
        designCalls.push_back({pack->lValue[0], pack->lValue[4], pack->lValue[6], PackIntSlot(*pack, 0),
                               pack->dValueEx[18], pack->dValueEx[27]});
        pack->bFlag[0] = designIsWork;
        return designResult;
    }
    // Slots 0 to 2 carry the gouge bands and 3 to 5 the uncut ones, in the same layout as the
    // stored settings. sentThresholds is zero before the first call, so a zero there means
    // something only together with tolCalls.
    void guiSetTolModelComp(tagGUIPackParams* pack) override {
        ++tolCalls;
        for (int i = 0; i < 6; ++i)
            sentThresholds[i] = pack->dValue[i];
        sentRed0 = pack->dValueEx[0];
    }
    void guiGetMinTolModelComp(double* tolerance) override { *tolerance = minTol; }
    void guiSetTargetIDModelComp(long target) override { targets.push_back(target); }
    void guiSetAreaModelComp(bool on, long divisions, const ModelCompPoint& min, const ModelCompPoint& max) override {
        ++areaCalls;
        areaOn = on;
        areaDivisions = divisions;
        areaMin = min;
        areaMax = max;
    }
    void guiSetShowElmModelComp(long flags) override { showFlags.push_back(flags); }
    // Supplies the limits that typed area corners are pulled back to; by default x runs from -10
    // to 10, y from -20 to 20 and z from -5 to 5.
    long guiGetModelCompMinMax(ModelCompPoint* min, ModelCompPoint* max) override {
        *min = limitMin;
        *max = limitMax;
        return 0;
    }
    long guiGetRubberBandAreaModelComp(long view, ModelCompPoint* min, ModelCompPoint* max) override {
        rubberView = view;
        *min = rubberMin;
        *max = rubberMax;
        return 0;
    }
    // The two outputs are band indexes counted from 0, with -1 for no band reached. The return
    // value separately says whether a result exists, so the defaults describe a kernel that has
    // not compared anything.
    long guiGetResultModelComp(long* gouge, long* uncut) override {
        *gouge = resultGouge;
        *uncut = resultUncut;
        return hasResult;
    }
    void guiTermModelComp() override { ++terms; }
    // Count and list both come from works, so a test changes that one vector and the two answers
    // stay in step.
    long guiGetAllItemCntWJ() override { return static_cast<long>(works.size()); }
    std::vector<ModelCompWorkItem> guiGetWorkParamsWJ(long) override { return works; }

    // The Given fields are flags: 1 means the call carries that part, 0 that it is left out. A
    // call with pathGiven 0 is how a change of settings reaches the kernel without loading the
    // design file again.
    struct DesignCall {
        long placementGiven, pathGiven, rotationGiven, mode;
        double refX, rotX;
    };
    // The settings Init shows. Tests fill them before calling Init, as the fixture's constructor
    // does.
    std::unique_ptr<tagGUIPackParams> stored;
    std::vector<DesignCall> designCalls;
    std::int16_t designIsWork = 0;
    long designResult = 0;
    int tolCalls = 0;
    double sentThresholds[6] = {};
    double sentRed0 = -1;
    double minTol = 0.05;
    std::vector<long> targets;
    int areaCalls = 0;
    bool areaOn = false;
    long areaDivisions = 0;
    ModelCompPoint areaMin, areaMax;
    std::vector<long> showFlags;
    ModelCompPoint limitMin{-10, -20, -5}, limitMax{10, 20, 5};
    long rubberView = -1;
    ModelCompPoint rubberMin{-1.5, -2.25, 0}, rubberMax{3, 4, 5};
    long resultGouge = -1, resultUncut = -1, hasResult = 0;
    int terms = 0;
    std::vector<ModelCompWorkItem> works{{0, L"part"}};
};

// Answers for the window and counts its requests. An empty chosen stands for a cancelled file
// dialog, and startOk false for a job that could not be started.
class CompView : public FakeControls<ModelCompKivView> {
public:
    void FillTargets(const std::vector<std::pair<std::wstring, long>>& e) override { targets = e; }
    void RedrawBandLists() override { ++listRedraws; }
    void SetAllViewsShaded() override { ++shaded; }
    std::optional<std::wstring> ChooseDesignFile(const std::wstring&) override { return chosen; }
    bool StartComparison() override {
        ++starts;
        return startOk;
    }
    void SetAreaPick(bool on) override { areaPick = on; }
    std::uint32_t RunningJobWord() const override { return runWord; }
    std::uint32_t InteractionModeWord() const override { return modeWord; }
    bool BatchMode() const override { return batch; }

    std::vector<std::pair<std::wstring, long>> targets;
    int listRedraws = 0;
    int shaded = 0;
    std::optional<std::wstring> chosen;
    int starts = 0;
    bool startOk = true;
    bool areaPick = false;
    // Zero in both words, together with batch false, is the idle state in which cells may be
    // edited.
    std::uint32_t runWord = 0, modeWord = 0;
    bool batch = false;
};

// Init is left to the test body instead of the constructor, so a test can still change the
// kernel's answers before the model reads them.
class ModelCompKivTest : public ::testing::Test {
protected:
    ModelCompKivTest() {
        auto& p = *kernel.stored;
        // A threshold of 0 means the band is off. With 0.1 in slot 0, and 0.2 and 0.4 in slots 3
        // and 4, one gouge band and two uncut bands start switched on.
        p.dValue[0] = 0.1; // gouge band 1 only
        p.dValue[3] = 0.2;
        p.dValue[4] = 0.4;
        p.dValueEx[0] = 1.0; // gouge colour 1: red 255
        p.dValueEx[1] = 0.5;
        p.dValueEx[2] = 0.0;
        p.dValueEx[18] = 1.25;
        p.dValueEx[27] = 90;
        PackIntSlot(p, 1) = 10;
        p.dValueEx[21] = -5;
        p.dValueEx[24] = 5;
        // copy writes no terminating zero, so the path ends where it should because the rest of
        // the slot is already zero.
        std::u16string path = u"design.stl";
        path.copy(p.szPath[0], path.size());
    }
    void Init() { model.Init(); }

    CompKernel kernel;
    CompView view;
    // Declared last because it is built from the other two members: they are constructed before it
    // and destroyed after it.
    ModelCompKivModel model{kernel, view, 4};
};

TEST_F(ModelCompKivTest, InitShowsTheKernelsSettingsAndReloadsTheDesign) {
    Init();
    EXPECT_FALSE(view.Shown(kTarget)) << "one work item: no target choice";
    // The target is sent even though the choice is hidden, so the kernel is told to use item 0.
    EXPECT_EQ(kernel.targets, std::vector<long>{0});
    EXPECT_EQ(view.texts[kDesignPath], L"design.stl");
    EXPECT_EQ(view.texts[kRefPoint[0]], L"1.25");
    // Trailing zeros are trimmed down to one decimal: 90 shows as 90.0, while 1.25 keeps both of
    // its digits.
    EXPECT_EQ(view.texts[kRotation[0]], L"90.0");
    EXPECT_EQ(view.texts[kDivisions], L"10");
    EXPECT_EQ(view.texts[kMinTol], L"0.05");
    EXPECT_EQ(view.texts[kAreaMin[0]], L"-5.0");
    EXPECT_TRUE(view.IsChecked(kWholeStock));
    EXPECT_TRUE(model.BandEnabled(ModelCompKivModel::kGouge, 0));
    EXPECT_FALSE(model.BandEnabled(ModelCompKivModel::kGouge, 1));
    EXPECT_TRUE(model.BandEnabled(ModelCompKivModel::kUncut, 1));
    // Red sits in the low byte: 1.0 gives 255 or 0xFF, 0.5 gives 127.5 cut to 0x7F, and 0.0 gives
    // 0, which together make 0x007FFF. Rounding instead of cutting would give 0x80 for green.
    EXPECT_EQ(model.Colour(ModelCompKivModel::kGouge, 0), 0x7FFFu) << "channels as int(c * 255)";
    ASSERT_EQ(kernel.designCalls.size(), 1u);
    // The stored path is not empty, so Init hands it over once and the design is loaded without
    // the user browsing for it.
    EXPECT_EQ(kernel.designCalls[0].pathGiven, 1);
    EXPECT_EQ(kernel.areaCalls, 1);
    EXPECT_EQ(model.LimitMax(), (ModelCompPoint{10, 20, 5}));
    EXPECT_TRUE(view.IsChecked(kShowDesign));
    EXPECT_EQ(kernel.showFlags.back(), 3);
    EXPECT_TRUE(view.Enabled(kCompare));
    EXPECT_FALSE(view.Enabled(kShowGougeCells)) << "no result yet";
    EXPECT_FALSE(view.Enabled(kRefPoint[0])) << "reference mode 0";
}

TEST_F(ModelCompKivTest, TwoWorkItemsFillTheTargetChoice) {
    kernel.works = {{0, L"a"}, {1, L"b"}};
    Init();
    EXPECT_TRUE(view.Shown(kTarget));
    ASSERT_EQ(view.targets.size(), 2u);
    // The label counts from one and the attached value from zero: the item {1, b} reads as 2 : b
    // and carries 1.
    EXPECT_EQ(view.targets[1].first, L"2 : b");
    EXPECT_EQ(view.targets[1].second, 1);
    // Changed after Init so that the new text can come only from asking the kernel again once the
    // target has changed.
    kernel.minTol = 0.5;
    model.TargetChanged(1);
    EXPECT_EQ(kernel.targets.back(), 1);
    EXPECT_EQ(view.texts[kMinTol], L"0.5");
    // Sending the design again would drop a finished result, so choosing the current target must
    // not reach the kernel.
    const auto calls = kernel.designCalls.size();
    model.TargetChanged(1);
    EXPECT_EQ(kernel.designCalls.size(), calls) << "the same target does nothing";
}

// gougeBands is how many leading bands are on; thresholds past that number are not put into the
// kernel's settings. sent holds the three gouge values expected at the kernel and is read for
// accepted rows.
struct BandCase {
    const char* what;
    double minimum;
    int gougeBands;
    double t1, t2, t3;
    bool accepted;
    double sent[3];
};

// Band 1 may equal the smallest tolerance, but a later band must be strictly above the one before
// it. With 0.1, 0.5, 0.5 the third band fails because 0.5 is not greater than 0.5; with 0.6 in its
// place the row passes.
TEST_F(ModelCompKivTest, BandsMustRiseFromTheSmallestTolerance) {
    const BandCase cases[] = {
        {"band 1 equal to the minimum", 0.05, 1, 0.05, 9, 9, true, {0.05, 0, 0}},
        {"band 1 below the minimum", 0.05, 1, 0.04, 0, 0, false, {}},
        {"equal bands 2 and 3", 0.05, 3, 0.1, 0.5, 0.5, false, {}},
        {"three rising bands", 0.05, 3, 0.1, 0.5, 0.6, true, {0.1, 0.5, 0.6}},
        {"band 2 not above band 1", 0.05, 2, 0.3, 0.3, 0, false, {}},
        {"no band at all", 0.05, 0, 0, 0, 0, true, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New fakes for each row, since the counters and boxes are compared with absolute numbers
        // and would otherwise carry over from the row before.
        CompKernel k;
        CompView v;
        auto& p = *k.stored;
        p.dValue[0] = c.gougeBands >= 1 ? c.t1 : 0;
        p.dValue[1] = c.gougeBands >= 2 ? c.t2 : 0;
        p.dValue[2] = c.gougeBands >= 3 ? c.t3 : 0;
        std::u16string path = u"d.stl";
        path.copy(p.szPath[0], path.size());
        k.minTol = c.minimum;
        ModelCompKivModel m(k, v, 4);
        m.Init();
        // A band that is off keeps its threshold but sends 0.
        if (c.gougeBands == 1) m.BandThresholdEdited(ModelCompKivModel::kGouge, 1, L"9");
        m.Compare();
        if (c.accepted) {
            EXPECT_TRUE(v.boxes.empty());
            EXPECT_EQ(k.tolCalls, 1);
            EXPECT_EQ(v.starts, 1);
            for (int i = 0; i < 3; ++i)
                EXPECT_DOUBLE_EQ(k.sentThresholds[i], c.sent[i]) << i;
            EXPECT_FALSE(v.Enabled(kCompare)) << "disabled while the job runs";
            EXPECT_FALSE(m.CanClose());
        } else {
            ASSERT_EQ(v.boxes.size(), 1u);
            // Searches for the rule inside the message instead of comparing the whole text, so the
            // box may say more than the rule.
            EXPECT_NE(v.boxes[0].find(ModelCompKivModel::BandRuleText()), std::wstring::npos);
            EXPECT_EQ(v.boxIcons[0], ModelCompBoxIcon::kError);
            EXPECT_EQ(v.messageDialogs, 1);
            // A refused set of bands must leave the kernel's thresholds alone as well as start no
            // job; the check comes before both.
            EXPECT_EQ(k.tolCalls, 0);
            EXPECT_EQ(v.starts, 0);
        }
    }
}

// Bands that are on form an unbroken run from band 1. Rows count from 0, so row 2 is band 3.
TEST_F(ModelCompKivTest, BandsStayAPrefix) {
    Init();
    using S = ModelCompKivModel;
    const auto calls = kernel.designCalls.size();
    model.BandCheckClicked(S::kGouge, 2);
    EXPECT_FALSE(model.BandEnabled(S::kGouge, 2)) << "band 3 while band 2 is off";
    EXPECT_EQ(kernel.designCalls.size(), calls);
    // From here row 1 can be switched on because row 0 is, and then row 2 because row 1 is.
    // Clicking row 0 off takes the two above it along. That makes three accepted clicks and three
    // calls; the refused click before them made none.
    model.BandCheckClicked(S::kGouge, 1);
    model.BandCheckClicked(S::kGouge, 2);
    EXPECT_TRUE(model.BandEnabled(S::kGouge, 2));
    model.BandCheckClicked(S::kGouge, 0);
    for (int r = 0; r < 3; ++r)
        EXPECT_FALSE(model.BandEnabled(S::kGouge, r)) << r;
    EXPECT_EQ(kernel.designCalls.size(), calls + 3) << "each change drops the kernel's result";
    EXPECT_EQ(kernel.designCalls.back().pathGiven, 0);
    // Row 1 cannot be ticked while row 0 is off, but row 0 stays available, otherwise the list
    // could not be switched on again.
    EXPECT_FALSE(model.BandCell(S::kGouge, 1, 0).enabled);
    EXPECT_TRUE(model.BandCell(S::kGouge, 0, 0).enabled);
}

TEST_F(ModelCompKivTest, CellEditsNeedAnIdleProgram) {
    Init();
    EXPECT_TRUE(model.CanEditCells());
    // One running word with its top bit set and one without it both block editing, so the top bit
    // alone does not decide.
    view.runWord = 0x80000080;
    EXPECT_FALSE(model.CanEditCells());
    view.runWord = 0x1;
    EXPECT_FALSE(model.CanEditCells());
    view.runWord = 0;
    view.modeWord = 0x80000000u | kModeBit;
    EXPECT_FALSE(model.CanEditCells());
    view.modeWord = kModeBit;
    view.batch = true;
    EXPECT_FALSE(model.CanEditCells());

    const auto calls = kernel.designCalls.size();
    // Batch mode is still on here, yet the last edit below reaches the kernel. The edit methods do
    // not ask CanEditCells themselves, so whoever opens a cell for editing has to ask first.
    model.BandThresholdEdited(ModelCompKivModel::kGouge, 0, L"0.10000000001");
    // 0.10000000001 differs from 0.1 by 1e-11, which is under the bound. Without it, leaving a
    // cell with the same number could drop the kernel's result.
    EXPECT_EQ(kernel.designCalls.size(), calls) << "a change below 1e-10 is ignored";
    model.BandColourEdited(ModelCompKivModel::kUncut, 2, model.Colour(ModelCompKivModel::kUncut, 2));
    EXPECT_EQ(kernel.designCalls.size(), calls);
    model.BandColourEdited(ModelCompKivModel::kUncut, 2, 0x123456);
    EXPECT_EQ(kernel.designCalls.size(), calls + 1);
}

TEST_F(ModelCompKivTest, DivisionsAreClampedAndWrittenBack) {
    Init();
    // The range is 1 to 100. Text without a number reads as 0 and so ends up at 1, like a typed 0.
    const std::pair<const wchar_t*, long> cases[] = {{L"0", 1}, {L"-5", 1}, {L"250", 100}, {L"abc", 1}, {L"42", 42}};
    for (const auto& [typed, expected] : cases) {
        view.texts[kDivisions] = typed;
        // Cleared on each round, so the tick found afterwards must come from the commit and not
        // from the round before.
        view.SetChecked(kShowGrid, false);
        model.ValueCommitted(kDivisions);
        EXPECT_EQ(view.texts[kDivisions], std::to_wstring(expected)) << typed;
        EXPECT_EQ(kernel.areaDivisions, expected) << typed;
        EXPECT_TRUE(view.IsChecked(kShowGrid));
    }
}

TEST_F(ModelCompKivTest, CornersOutsideTheLimitsArePulledBack) {
    Init();
    view.SetChecked(kAreaBox, true);
    view.SetChecked(kWholeStock, false);
    // Ticking the boxes above changed nothing but the fake's map; this call makes the model read
    // them, switch the area on and enable the corner fields.
    model.AreaKindChanged();
    EXPECT_TRUE(kernel.areaOn);
    EXPECT_TRUE(view.Enabled(kAreaMin[0]));
    view.texts[kAreaMin[1]] = L"-30";
    view.texts[kAreaMax[2]] = L"7.5";
    view.texts[kAreaMax[0]] = L"3";
    // One commit reads both corners in full, not just the field named: the edits to the other two
    // fields take effect as well.
    model.ValueCommitted(kAreaMin[1]);
    EXPECT_EQ(view.texts[kAreaMin[1]], L"-20.0");
    EXPECT_EQ(view.texts[kAreaMax[2]], L"5.0");
    EXPECT_EQ(view.texts[kAreaMax[0]], L"3") << "a value inside is not rewritten";
    // x keeps the fixture's -5, y is raised from -30 to the limit -20, and z was left at 0. In the
    // other corner 7.5 falls to 5 and the typed 3 stays.
    EXPECT_EQ(kernel.areaMin, (ModelCompPoint{-5, -20, 0}));
    EXPECT_EQ(kernel.areaMax, (ModelCompPoint{3, 0, 5}));
}

TEST_F(ModelCompKivTest, TextThatIsNoFiniteNumberReadsAsZero) {
    Init();
    view.SetChecked(kAreaBox, true);
    view.SetChecked(kWholeStock, false);
    model.AreaKindChanged();
    // Number parsers in the standard library accept nan and inf, so a successful parse is not
    // enough; the value must be finite too.
    view.texts[kAreaMin[0]] = L"nan";
    view.texts[kAreaMax[1]] = L"inf";
    model.ValueCommitted(kAreaMin[0]);
    EXPECT_EQ(kernel.areaMin.x, 0.0);
    EXPECT_EQ(kernel.areaMax.y, 0.0);
    // A NaN band would pass the rising-bands rule and colour nothing.
    model.BandThresholdEdited(ModelCompKivModel::kGouge, 0, L"nan");
    model.Compare();
    // Read as 0, the band falls below the smallest tolerance of 0.05 and Compare refuses it with a
    // message.
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(kernel.tolCalls, 0);
    EXPECT_EQ(view.starts, 0);
}

TEST_F(ModelCompKivTest, AWorkFileDesignAllowsOnlyThePlacementOfItsFile) {
    Init();
    // The fake does not make the three mode checks exclusive, so a test has to clear the old one
    // and set the new one before calling the handler.
    view.SetChecked(kRefMode0, false);
    view.SetChecked(kRefMode2, true);
    model.ReferenceModeChanged();
    EXPECT_EQ(model.ReferenceMode(), 2);
    EXPECT_EQ(kernel.designCalls.back().placementGiven, 1);
    EXPECT_EQ(kernel.designCalls.back().mode, 2);
    EXPECT_DOUBLE_EQ(kernel.designCalls.back().refX, 1.25);
    EXPECT_TRUE(view.Enabled(kRefPoint[0]));

    // The kernel reports this with its answer to the design call, so it takes effect when
    // BrowseDesign sends the new path. The model must then leave mode 2, since modes 1 and 2 are
    // no longer offered.
    kernel.designIsWork = 1;
    view.chosen = L"stock.wrk";
    model.BrowseDesign();
    EXPECT_EQ(view.texts[kDesignPath], L"stock.wrk");
    EXPECT_TRUE(model.DesignIsWork());
    EXPECT_TRUE(view.IsChecked(kRefMode0));
    EXPECT_FALSE(view.IsChecked(kRefMode2));
    EXPECT_FALSE(view.Enabled(kRefMode1));
    EXPECT_FALSE(view.Enabled(kRefMode2));
    EXPECT_FALSE(view.Enabled(kRefPoint[0]));
    EXPECT_EQ(model.ReferenceMode(), 0);
}

TEST_F(ModelCompKivTest, ARefusedDesignKeepsThePath) {
    Init();
    // Set after Init, so the stored design was accepted and there is an earlier path to keep.
    kernel.designResult = -1;
    view.chosen = L"bad.xyz";
    model.BrowseDesign();
    EXPECT_EQ(view.texts[kDesignPath], L"design.stl");
    EXPECT_EQ(view.messageDialogs, 1);
}

// Cut to its slot's 259 UTF-16 units the design path would name another model file.
TEST_F(ModelCompKivTest, ADesignPathTheSlotCannotHoldIsRefused) {
    Init();
    const std::size_t before = kernel.designCalls.size();
    // The last character lies outside the basic plane and takes two UTF-16 units, 258 + 2 = 260.
    // Where wchar_t is 32 bits wide the string has just 259 elements, so its size would pass; the
    // units are what must be counted.
    view.chosen = std::wstring(258, L'd') + L"\U0001F600"; // 260 units
    model.BrowseDesign();
    EXPECT_EQ(view.texts[kDesignPath], L"design.stl");
    EXPECT_EQ(view.messageDialogs, 1);
    // The kernel is not told about the refused path, so the design it holds still matches the path
    // shown.
    EXPECT_EQ(kernel.designCalls.size(), before);
    view.chosen = std::wstring(257, L'd') + L"\U0001F600"; // 259 units
    model.BrowseDesign();
    EXPECT_EQ(view.texts[kDesignPath], *view.chosen);
    EXPECT_EQ(view.messageDialogs, 1);
}

TEST_F(ModelCompKivTest, RubberBandFillsTheBoxAndRestoresTheSwitches) {
    Init();
    view.SetChecked(kAreaBox, true);
    view.SetChecked(kWholeStock, false);
    model.AreaKindChanged();
    view.SetChecked(kShowGrid, false);
    view.SetChecked(kShowUncutCells, true);
    // Entering pick mode saves the show switches; leaving it brings them back. Grid off and uncut
    // cells on differ from the state after Init, so the restore can be told from a reset.
    view.SetChecked(kAreaPick, true);
    model.AreaPickModeChanged();
    EXPECT_TRUE(view.areaPick);
    // 16 comes from the uncut switch ticked above; the 1 and 2 were already set after Init.
    EXPECT_EQ(model.SavedShowFlags(), 1 | 2 | 16);

    model.RubberBandArea(3);
    EXPECT_EQ(kernel.rubberView, 3);
    EXPECT_FALSE(view.areaPick);
    EXPECT_FALSE(view.IsChecked(kAreaPick));
    // Box values from the rubber band are written with four decimals, unlike the trimmed form used
    // when a corner is pulled back, such as -20.0.
    EXPECT_EQ(view.texts[kAreaMin[1]], L"-2.2500") << "untrimmed";
    EXPECT_EQ(view.texts[kAreaMax[2]], L"5.0000");
    EXPECT_TRUE(view.IsChecked(kShowDesign));
    EXPECT_TRUE(view.IsChecked(kShowUncutCells)) << "restored";
    // Grid was off when the switches were saved, so restoring after the box was filled would clear
    // this tick again.
    EXPECT_TRUE(view.IsChecked(kShowGrid)) << "checked after the restore";
    EXPECT_EQ(kernel.areaMin, kernel.rubberMin);
    EXPECT_EQ(kernel.areaMax, kernel.rubberMax);
}

TEST_F(ModelCompKivTest, TheJobsEndShowsTheBandsReached) {
    Init();
    view.startOk = false;
    model.Compare();
    EXPECT_EQ(view.starts, 1);
    // Compare disables the window for the job's duration, so it has to undo that itself when no
    // job starts: no CompareDone will follow.
    EXPECT_TRUE(view.Enabled(kCompare)) << "a job that did not start leaves the window usable";
    EXPECT_TRUE(model.CanClose());

    view.startOk = true;
    model.Compare();
    model.CompareDone();
    // The end of a job alone proves nothing; CompareDone asks the kernel and accepts a result when
    // the answer is not zero.
    EXPECT_FALSE(model.ResultValid()) << "the kernel holds no result";
    EXPECT_TRUE(view.Enabled(kCompare));

    model.Compare();
    kernel.hasResult = 1;
    kernel.resultGouge = 0;
    kernel.resultUncut = -1;
    model.CompareDone();
    EXPECT_TRUE(model.ResultValid());
    EXPECT_TRUE(model.CanClose());
    // After Init the flags were 3. The 2 is gone now, and 8 and 16 bring in the gouge and uncut
    // cells.
    EXPECT_EQ(kernel.showFlags.back(), 1 | 8 | 16);
    EXPECT_TRUE(view.Enabled(kShowGougeCells));
    EXPECT_EQ(view.paneRefreshes, 1);
    using S = ModelCompKivModel;
    // Column 3 shows the outcome: image 2 for a band that was reached and image 1 for one that was
    // not. Gouge index 0 reaches row 0, while -1 for uncut reaches no row.
    const auto reached = model.BandCell(S::kGouge, 0, 3);
    EXPECT_EQ(reached.image, 2);
    EXPECT_EQ(reached.text, reached.tip);
    EXPECT_EQ(model.BandCell(S::kUncut, 0, 3).image, 1) << "uncut band 1 not reached";
    EXPECT_TRUE(model.BandCell(S::kGouge, 1, 3).text.empty()) << "a disabled band shows nothing";

    // The text is unchanged, yet committing the field still sends the rotation and invalidates the
    // result.
    model.ValueCommitted(kRotation[0]);
    EXPECT_FALSE(model.ResultValid()) << "a change drops the result";
    EXPECT_EQ(kernel.designCalls.back().rotationGiven, 1);
    // The count of 1 also shows that neither the finished jobs nor the dropped result ended the
    // kernel's comparison earlier.
    model.Destroyed();
    EXPECT_EQ(kernel.terms, 1);
}

} // namespace
} // namespace ModelCompKivModelTest_cases
