/*
 * Drives the report selection and reset models against a fake kernel and a fake host and checks
 * what reaches them. The selection tests open a model, change its controls and call Ok, which
 * builds either on the kernel directly or through the host's worker, depending on the kind and the
 * custom layout. Open has to come before Ok, since it loads the items, bits and decimals that a
 * build sends back. Scripted results decide whether Ok closes the dialog.
 */
#include "simstudio/analysis/ReportSelectModel.h"

#include "ReportFakes.h"

#include <gtest/gtest.h>

namespace {

// Counts message dialogs and worker runs and answers a build with the outcome a test has set. An
// empty outcome stands for a build that was not prepared.
class FakeSelectHost : public ReportSelectHost {
public:
    int messageDialogs = 0;
    std::optional<ReportBuildOutcome> outcome = ReportBuildOutcome{};
    // The kernel the worker would call, so that its build shows in the record.
    FakeReportKernel* kernel = nullptr;
    int runs = 0;

    void ShowMessageDialog() override { ++messageDialogs; }
    std::optional<ReportBuildOutcome> RunBuild(long bits, long decimals,
                                               const tagGUIPackParams& pack) override {
        ++runs;
        // The pack arrives const but the kernel call takes a writable pointer, so a copy is
        // passed. The kernel's result is dropped: the model sees the scripted outcome.
        if (kernel) {
            tagGUIPackParams copy = pack;
            kernel->guiSetReportItem(bits, decimals, &copy);
        }
        return outcome;
    }
};

TEST(ReportItemPack, ItemsRoundTripThroughThePackLayout) {
    const std::vector<ReportItem> items = {
        {L"No.", 0, true}, {L"Tool", -1, true}, {L"Spare", -1, false}, {L"Time", 1, true}};
    tagGUIPackParams pack{};
    ReportItemsToPack(items, pack);
    // With four items the count 4 stands in slots 0, 3 and 5. The orders start at slot 8, so item
    // i has its order in lValue[8 + i].
    EXPECT_EQ(pack.lValue[0], 4);
    EXPECT_EQ(pack.lValue[3], 4);
    EXPECT_EQ(pack.lValue[5], 4);
    EXPECT_EQ(pack.lValue[8], 0);
    EXPECT_EQ(pack.lValue[9], -1);
    EXPECT_EQ(pack.lValue[11], 1);
    EXPECT_EQ(pack.bFlag[2], 0);
    EXPECT_EQ(pack.bFlag[3], 1);
    EXPECT_EQ(pack.szText[3][0], u'T');
    EXPECT_EQ(ReportItemsFromPack(pack), items);
}

TEST(ReportOptions, BitsOfTheControls) {
    struct Case {
        const char* name;
        ReportOptionControls controls;
        bool custom;
        long bits;
    };
    ReportOptionControls all;
    all.offsetRanges = all.radius = all.angle = all.machineValues = all.rowPerRadius = all.rowAtStart = true;
    all.splitAtStop = all.splitAtOptional = all.processAtStop = true;
    ReportOptionControls split = all;
    split.printToolChanges = false;
    ReportOptionControls none;
    none.printToolChanges = false;
    // The standard layout sets 0x40 even with printToolChanges off and leaves out the split bits
    // 0x180; the custom layout leaves out 0x200. In the split case 0x1FF loses 0x40 for the tool
    // changes and 0x06 for radius and angle, which gives 0x1B9.
    const Case cases[] = {
        {"standard, all", all, false, 0x27F},
        {"standard, none", none, false, 0x40},
        {"custom, tool changes", all, true, 0x1FF},
        // With the sheet split (2638) radius and angle do not count even when ticked.
        {"custom, split", split, true, 0x1B9},
        {"custom, none", none, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReportOptionBits(c.controls, c.custom), c.bits) << c.name;
        // The way back is compared through the bits, because ticks that do not count, such as
        // radius in the split case, cannot be recovered from them.
        const ReportOptionControls back = ReportControlsFromBits(c.bits, c.custom);
        EXPECT_EQ(ReportOptionBits(back, c.custom), c.bits) << c.name;
    }
    EXPECT_FALSE(ReportControlsFromBits(0x40, true).splitAtStop);
    EXPECT_TRUE(ReportControlsFromBits(0x40, true).printToolChanges);
    EXPECT_FALSE(ReportControlsFromBits(0x200, true).processAtStop);
}

// The index is the number of decimals less two, held between 0 and 2.
TEST(ReportOptions, DecimalsStayWithinTwoToFour) {
    EXPECT_EQ(ReportDecimalsIndex(4), 2);
    EXPECT_EQ(ReportDecimalsIndex(2), 0);
    EXPECT_EQ(ReportDecimalsIndex(9), 2);
    EXPECT_EQ(ReportDecimalsIndex(0), 0);
}

class ReportSelectTest : public ::testing::Test {
protected:
    FakeReportKernel kernel;
    FakeSelectHost host;

    void SetUp() override {
        kernel.items = {{L"No.", 0, true}, {L"Tool", 1, true}, {L"Time", -1, true}};
        kernel.itemBits = 0x21;
        kernel.itemDecimals = 3;
        host.kernel = &kernel;
    }
};

TEST_F(ReportSelectTest, OpeningReadsTheKernelsChoiceForTheKind) {
    ReportSelectModel model(kernel, host, 1, false);
    model.Open();
    EXPECT_EQ(kernel.getItemKinds, std::vector<long>{1});
    EXPECT_TRUE(model.Controls().offsetRanges);
    EXPECT_TRUE(model.Controls().rowAtStart);
    EXPECT_FALSE(model.Controls().radius);
    EXPECT_EQ(model.DecimalsIndex(), 1);
    EXPECT_EQ(model.Items(), kernel.items);
    EXPECT_FALSE(model.ShowsKindZeroControls());
}

TEST_F(ReportSelectTest, CuttingHistoryBuildsAtOnceAndStaysOpenOnFailure) {
    ReportSelectModel model(kernel, host, 1, false);
    model.Open();
    model.SetDecimalsIndex(2);
    model.Items()[2].order = 2;
    // The first build fails and the second succeeds. The dialog stays open in between, so the same
    // model can be tried again.
    kernel.setItemResults = {-1, 0};
    EXPECT_FALSE(model.Ok());
    EXPECT_EQ(host.messageDialogs, 1);
    EXPECT_EQ(kernel.terms, std::vector<long>{1});
    EXPECT_TRUE(model.Ok());
    ASSERT_EQ(kernel.builds.size(), 2u);
    // The kernel supplied 0x21 and the standard layout adds 0x40, hence 0x61. Index 2 goes out as
    // 4 decimals.
    EXPECT_EQ(kernel.builds[1].bits, 0x61);
    EXPECT_EQ(kernel.builds[1].decimals, 4);
    EXPECT_EQ(kernel.builds[1].items[2].order, 2);
    EXPECT_EQ(host.runs, 0);
}

TEST_F(ReportSelectTest, ProcessReportBuildsOnTheWorker) {
    struct Case {
        const char* name;
        std::optional<ReportBuildOutcome> outcome;
        bool closes;
        int messages;
        std::vector<long> terms;
    };
    // A failure shows a message and a cancelled build does not, but both end kind 0 on the kernel
    // and keep the dialog open. When the progress did not end OK the dialog still closes.
    const Case cases[] = {
        {"not prepared", std::nullopt, false, 0, {}},
        {"built", ReportBuildOutcome{true, 0, false}, true, 0, {}},
        {"failed", ReportBuildOutcome{true, -3, false}, false, 1, {0}},
        {"cancelled", ReportBuildOutcome{true, 0, true}, false, 0, {0}},
        {"progress not OK", ReportBuildOutcome{false, 0, false}, true, 0, {}},
    };
    for (const Case& c : cases) {
        FakeReportKernel k;
        k.items = kernel.items;
        FakeSelectHost h;
        h.outcome = c.outcome;
        h.kernel = &k;
        ReportSelectModel model(k, h, 0, false);
        model.Open();
        EXPECT_EQ(model.Ok(), c.closes) << c.name;
        EXPECT_EQ(h.runs, 1) << c.name;
        EXPECT_EQ(h.messageDialogs, c.messages) << c.name;
        EXPECT_EQ(k.terms, c.terms) << c.name;
    }
}

TEST_F(ReportSelectTest, CustomLayoutBuildsOneSheetPerCheckedProgramAndStopsAtAFailure) {
    kernel.programs = {L"O1000", L"O2000", L"O3000", L"O4000"};
    kernel.channels = 2;
    // Results are taken in order, one per build: O1000 succeeds and O3000 fails with -5, so O4000
    // is not reached.
    kernel.setItemResults = {0, -5, 0};
    ReportSelectModel model(kernel, host, 0, true);
    model.Open();
    EXPECT_EQ(model.Channel(), 1);
    ASSERT_EQ(model.ProgramChecks().size(), 4u);
    model.ProgramChecks() = {1, 0, 1, 1};
    EXPECT_FALSE(model.Ok());
    ASSERT_EQ(kernel.builds.size(), 2u);
    EXPECT_EQ(kernel.builds[0].startProgram, L"O1000");
    EXPECT_EQ(kernel.builds[1].startProgram, L"O3000");
    EXPECT_EQ(kernel.checkedSheets, std::vector<std::wstring>{L"O1000"});
    EXPECT_EQ(host.messageDialogs, 1);
    EXPECT_EQ(host.runs, 0);

    // The ticks in the model outlive the failed run, so the second Ok starts again at O1000.
    kernel.builds.clear();
    kernel.checkedSheets.clear();
    kernel.setItemResults.clear();
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(kernel.checkedSheets, (std::vector<std::wstring>{L"O1000", L"O3000", L"O4000"}));
    // The channel's start program stays the last checked one.
    EXPECT_EQ(kernel.startProgram, L"O4000");
}

// O0042 is not in the program list: with nothing ticked, the current start program is built and
// stays in place.
TEST_F(ReportSelectTest, CustomLayoutWithoutCheckedProgramsBuildsTheStartProgram) {
    kernel.programs = {L"O1000"};
    kernel.startProgram = L"O0042";
    ReportSelectModel model(kernel, host, 0, true);
    model.Open();
    EXPECT_TRUE(model.Ok());
    ASSERT_EQ(kernel.builds.size(), 1u);
    EXPECT_EQ(kernel.checkedSheets, std::vector<std::wstring>{L"O0042"});
    EXPECT_EQ(kernel.startProgram, L"O0042");
}

TEST(ReportReset, LabelsCarryTheTimeUnitAndTimesTheirConversion) {
    struct Case {
        long setting;
        std::wstring unit;
    };
    // The setting picks the unit text, though not in the order of the string numbers; 3 gets a
    // single blank.
    for (const Case& c : {Case{0, ReportString(20674)}, Case{1, ReportString(20673)},
                          Case{2, ReportString(20675)}, Case{3, L" "}}) {
        FakeReportKernel k;
        k.timeSetting = c.setting;
        ReportResetModel model(k, L"%.4lf");
        const auto labels = model.BuildTimeLabels();
        EXPECT_EQ(labels[0], ReportString(20229) + c.unit);
        EXPECT_EQ(labels[3], ReportString(1875) + c.unit);
    }
    FakeReportKernel k;
    // Times are multiplied by 100 before they are formatted, so 1.5 becomes 150.
    k.times[0] = 10;
    k.times[1] = 1.5;
    k.times[2] = 2;
    k.times[3] = 6.5;
    k.times[4] = 9;
    ReportResetModel model(k, L"%.3lf");
    const auto times = model.RefreshTimes();
    EXPECT_EQ(times[0], L"%.3lf=1000");
    EXPECT_EQ(times[1], L"%.3lf=150");
    EXPECT_EQ(times[2], L"%.3lf=200");
    EXPECT_EQ(times[3], L"%.3lf=650");
    model.ClearReport();
    EXPECT_EQ(k.clears, 1);
}

} // namespace
