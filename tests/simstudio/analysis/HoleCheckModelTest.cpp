/*
 * Drives HoleCheckModel through a scripted comparison object and a recording host, then checks
 * what the model shows, sends and saves. A test fills the fake's directions, layers and prepared
 * rows, calls Open and usually Compare, and reads cells, labels and the call log. Prepared rows
 * reach the model once Exec has copied them into the live results, so they must be set before
 * Compare. The last test stands apart and checks the number formatting and reading functions
 * directly.
 */
#include "simstudio/analysis/DxfNumberText.h"
#include "simstudio/analysis/HoleCheckModel.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// A comparison object that hands out prepared rows and records what the model asked of it.
class FakeHoleKernel : public HoleCheckCalls {
public:
    // Clears the live rows but keeps `prepared`, so a comparison scripted before Open survives it.
    void Init(int rebuild) override {
        log.push_back("Init " + std::to_string(rebuild));
        results.clear();
    }
    std::vector<HoleCheckDirection> HoleDirections() override { return directions; }
    long SetCurrentHoleDir(long direction, long hole) override {
        log.push_back("Dir " + std::to_string(direction) + " " + std::to_string(hole));
        return direction < 0 ? -1 : 0;
    }
    long Exec(const std::vector<long>& layers) override {
        std::string line = "Exec";
        for (long l : layers)
            line += " " + std::to_string(l);
        log.push_back(line);
        // Rows and error count appear together here; before the first Exec, GetResult returns
        // false and GetErrorCount gives -1.
        results = prepared;
        errorCount = preparedErrors;
        return 0;
    }
    bool GetResult(std::vector<HoleCheckResult>& out) override {
        out = results;
        return !results.empty();
    }
    void SetCurrentResult(long row) override {
        current = row;
        log.push_back("Result " + std::to_string(row));
    }
    // With no current result the list comes back empty and the call fails; any current row gets
    // the same scripted steps.
    bool GetCurrentProcessParam(std::vector<long>& tools) override {
        tools.clear();
        if (current < 0) return false;
        tools = steps;
        return true;
    }
    void SetCurrentProcess(long index) override { log.push_back("Process " + std::to_string(index)); }
    long GetErrorCount() override { return errorCount; }
    double SetTolerance(double t) override {
        // A value at or below 1e-10 is ignored, and the tolerance still in force is returned, so a
        // caller can tell that it was refused.
        if (t > 1e-10) tolerance = t;
        return tolerance;
    }
    double GetTolerance() override { return tolerance; }
    void SetShowHole(int on) override { log.push_back("ShowHole " + std::to_string(on)); }
    long InitHoleState(long v) override {
        log.push_back("HoleState " + std::to_string(v));
        return 0;
    }
    long TermHoleReport() override {
        log.push_back("TermHoleReport");
        return 0;
    }
    void SetDxfShown(bool on) override { log.push_back(std::string("DxfShown ") + (on ? "1" : "0")); }
    void SetDxfCurrentLayer(long layer) override {
        currentLayer = layer;
        log.push_back("Layer " + std::to_string(layer));
    }
    std::vector<HoleCheckLayer> DxfLayers() override { return layers; }
    // Adding 10 to the record number makes the count reveal which record was asked for.
    long DxfCircleCenterCount(long layer) override { return 10 + layer; }

    std::vector<std::string> log;
    std::vector<HoleCheckDirection> directions;
    std::vector<HoleCheckResult> prepared, results;
    std::vector<HoleCheckLayer> layers;
    std::vector<long> steps;
    // currentLayer starts at -2 so that an explicit -1 from the model differs from no call at all.
    long preparedErrors = -1, errorCount = -1, current = -1, currentLayer = -2;
    double tolerance = 0.01;
};

class RecordingHost : public HoleCheckHost {
public:
    void RedrawViews() override { ++redraws; }
    void ShowStepSource() override { ++sources; }
    void InformationBox(const std::wstring& text) override { boxes.push_back(text); }
    bool SaveTolerance(const std::wstring& text) override {
        saved.push_back(text);
        return true;
    }
    int redraws = 0, sources = 0;
    std::vector<std::wstring> boxes, saved;
};

// Index -1 marks a missing partner: Row(0, -1, false) is a hole without a circle centre, Row(-1,
// 1, false) a centre without a hole.
HoleCheckResult Row(long hole, long dxf, bool match, double x = 0) {
    HoleCheckResult r;
    r.direction = 0;
    r.hole = hole;
    r.dxf = dxf;
    r.match = match;
    r.x = x;
    return r;
}

class HoleCheckModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        kernel.directions = {{0, 0, 1, 5}, {1, 0, 0, 2}};
        // The hidden layer in the middle makes list row and record number differ: shown row 1 is
        // record 2.
        kernel.layers = {{L"A", true}, {L"HIDDEN", false}, {L"HOLES", true}};
    }
    FakeHoleKernel kernel;
    RecordingHost host;
    // Members are built in declaration order, so kernel and host must stand above the model
    // constructed from them.
    HoleCheckModel model{kernel, host, 4};
};

TEST_F(HoleCheckModelTest, OpeningShowsHolesAndOnlyTheShownLayersWithTheFirstOneCurrent) {
    model.Open();
    ASSERT_GE(kernel.log.size(), 3u);
    EXPECT_EQ(kernel.log[0], "Init 1");
    EXPECT_EQ(kernel.log[1], "ShowHole 1");
    EXPECT_EQ(kernel.log[2], "DxfShown 1");
    EXPECT_EQ(model.SelectedDirection(), 0);
    ASSERT_EQ(model.DirectionCount(), 2);
    EXPECT_EQ(model.DirectionCell(1, 1).text, L"2");
    EXPECT_EQ(model.DirectionCell(1, 2).text, L"1.0000");
    ASSERT_EQ(model.LayerCount(), 2);
    EXPECT_EQ(model.LayerCell(1, 0).text, L"2");
    EXPECT_EQ(model.LayerCell(1, 1).text, L"12"); // the centres of record 2, not of row 1
    EXPECT_EQ(model.LayerCell(1, 2).text, L"HOLES");
    EXPECT_EQ(kernel.currentLayer, 0);
    model.SelectLayer(1);
    EXPECT_EQ(kernel.currentLayer, 2);
    EXPECT_EQ(model.ToleranceText(), L"0.01");
}

TEST_F(HoleCheckModelTest, ResultsAreSortedIntoTheFilterListsWithTheirCounts) {
    // Rows 0, 2 and 3 do not match, 0 and 2 lack a centre, 3 lacks a hole and 1 matches, which
    // gives the counts 3, 2, 1, 1 and 4 below.
    kernel.prepared = {Row(0, -1, false), Row(1, 0, true), Row(2, -1, false), Row(-1, 1, false)};
    kernel.preparedErrors = 3;
    model.Open();
    model.SelectLayer(1);
    model.Compare();
    EXPECT_EQ(kernel.log.back(), "Result 0");
    EXPECT_NE(std::find(kernel.log.begin(), kernel.log.end(), "Exec 2"), kernel.log.end());
    const std::vector<std::wstring> items = model.FilterItems();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], Res(301) + L" : 3");
    EXPECT_EQ(items[1], Res(20170) + L" : 2");
    EXPECT_EQ(items[2], L"DXF : 1");
    EXPECT_EQ(items[3], Res(21006) + L" : 1");
    EXPECT_EQ(items[4], Res(20243) + L" : 4");
    EXPECT_EQ(model.ResultCount(), 3);
    // List row 2 is overall row 3, because the matched row 1 is left out of this filter.
    EXPECT_EQ(model.ResultCell(2, 1).text, L"DXF");
    EXPECT_EQ(model.ResultCell(2, 0).image, 2);
    EXPECT_EQ(model.ResultKind(0), HoleCheckRowKind::HoleWithoutCentre);
    EXPECT_EQ(model.ResultKind(2), HoleCheckRowKind::CentreWithoutHole);
    model.SetFilter(3);
    ASSERT_EQ(model.ResultCount(), 1);
    EXPECT_EQ(model.ResultCell(0, 1).text, L"-");
    EXPECT_EQ(model.ResultCell(0, 0).image, 1);
    EXPECT_EQ(kernel.current, 1); // the matched row's index among all results
    model.SetFilter(2);
    EXPECT_EQ(kernel.current, 3);
    // The two filter changes add no box; the single message comes from Compare.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], Res(40073) + L"\n" + Res(20664) + L" : 3");
    EXPECT_EQ(model.ErrorLabel(), Res(20664) + L" : 3");
}

TEST_F(HoleCheckModelTest, AnEmptyListCarriesNoCountAndAComparisonWithoutErrorsReportsZero) {
    kernel.prepared = {Row(0, 0, true)};
    kernel.preparedErrors = 0;
    model.Open();
    model.Compare();
    // The one row matches, so the default list of mismatches is empty: its label has no " : 0" and
    // no result becomes current.
    EXPECT_EQ(model.FilterItems()[0], Res(301));
    EXPECT_EQ(model.ResultCount(), 0);
    EXPECT_EQ(kernel.current, -1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], Res(40073) + L"\n" + Res(20664) + L" : 0");
    model.ClearComparison();
    EXPECT_EQ(model.ErrorLabel(), L"");
    // The matched list held one row before, so clearing must take its count away too.
    EXPECT_EQ(model.FilterItems()[3], Res(21006));
}

TEST_F(HoleCheckModelTest, NothingIsComparedWithoutADirectionOrALayer) {
    kernel.prepared = {Row(0, -1, false)};
    kernel.preparedErrors = 1;
    kernel.layers.clear();
    model.Open();
    model.Compare();
    EXPECT_EQ(model.LayerCount(), 0);
    EXPECT_EQ(model.ExecCompare(), 0);
    EXPECT_TRUE(host.boxes.empty());
    // rfind with position 0 can match at the start of the line alone, so this rejects lines that
    // begin with "Exec".
    for (const std::string& line : kernel.log)
        EXPECT_NE(line.rfind("Exec", 0), 0u) << line;

    FakeHoleKernel empty;
    RecordingHost host2;
    // Now a layer exists but no direction, so the selection stays at -1 and Compare ends by
    // setting result -1.
    empty.layers = {{L"A", true}};
    HoleCheckModel noHoles(empty, host2, 4);
    noHoles.Open();
    EXPECT_EQ(noHoles.SelectedDirection(), -1);
    noHoles.Compare();
    EXPECT_EQ(empty.log.back(), "Result -1");
    for (const std::string& line : empty.log)
        EXPECT_NE(line.rfind("Exec", 0), 0u) << line;
}

TEST_F(HoleCheckModelTest, ToleranceTextsAndWhatIsSaved) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* shown;
        double inForce;
        bool saved;
    };
    // Order matters, since one model runs through all cases: the texts rejected after "2" fall
    // back to the 2.0 it left in force. Accepted text is shown trimmed ("2.0"), while a rejected
    // one brings back the full "2.0000" and saves nothing. "0.00001" is above the fake's own limit
    // of 1e-10 but is 0.0000 at four decimals, and it must be rejected.
    const Case cases[] = {
        {L"0.0500", L"0.05", 0.05, true},  {L"2", L"2.0", 2.0, true},        {L"0", L"2.0000", 2.0, false},
        {L"-1", L"2.0000", 2.0, false},    {L"abc", L"2.0000", 2.0, false},  {L"0.00001", L"2.0000", 2.0, false},
        {L"0.12345", L"0.1235", 0.1235, true},
    };
    model.Open();
    for (const Case& c : cases) {
        // Emptied per case so that a text saved earlier cannot pass for this one.
        host.saved.clear();
        model.CommitTolerance(c.typed);
        EXPECT_EQ(model.ToleranceText(), c.shown) << c.typed;
        EXPECT_DOUBLE_EQ(kernel.tolerance, c.inForce) << c.typed;
        EXPECT_EQ(!host.saved.empty(), c.saved) << c.typed;
        if (c.saved) {
            EXPECT_EQ(host.saved[0], c.shown);
        }
    }
}

TEST_F(HoleCheckModelTest, StepsOfTheCurrentResultAndTheirSourceLine) {
    kernel.prepared = {Row(0, -1, false)};
    kernel.steps = {7, 3};
    model.Open();
    // No result is current before the comparison, so there are no steps to jump to.
    EXPECT_FALSE(model.JumpEnabled());
    model.Compare();
    ASSERT_EQ(model.StepCount(), 2);
    EXPECT_TRUE(model.JumpEnabled());
    EXPECT_EQ(model.SelectedStep(), 0);
    EXPECT_EQ(model.StepCell(1, 0).text, L"2");
    EXPECT_EQ(model.StepCell(1, 1).text, L"3");
    model.ShowStep(1);
    EXPECT_EQ(kernel.log.back(), "Process 1");
    EXPECT_EQ(host.sources, 1);
    // Row 5 is beyond the two steps, so no source is shown and the count stays at 1.
    model.ShowStep(5);
    EXPECT_EQ(host.sources, 1);
}

TEST_F(HoleCheckModelTest, ClosingHidesHolesAndLeavesNoCurrentLayerOrResult) {
    model.Open();
    // Drops what Open logged, so the comparison below covers Close alone, including the order of
    // its calls.
    kernel.log.clear();
    model.Close();
    const std::vector<std::string> expected = {"TermHoleReport", "ShowHole 0", "HoleState 0", "Layer -1", "Result -1"};
    EXPECT_EQ(kernel.log, expected);
}

TEST(DxfNumberTextTest, SmallNegativesShowAsZeroAndTrimmingKeepsOneDigit) {
    struct Case {
        double v;
        int decimals;
        const wchar_t* text;
        const wchar_t* trimmed;
    };
    // Plain formatting would turn -0.00001 into "-0.0000", so the sign must go, while -0.0002
    // survives rounding and keeps it. Trimming removes trailing zeros but leaves one digit after
    // the point; "12" has no point and stays whole.
    const Case cases[] = {
        {-0.00001, 4, L"0.0000", L"0.0"}, {-0.0002, 4, L"-0.0002", L"-0.0002"}, {1.0, 4, L"1.0000", L"1.0"},
        {0.01, 4, L"0.0100", L"0.01"},    {-0.0004, 3, L"0.000", L"0.0"},        {12.5, 0, L"12", L"12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DxfNumberText(c.v, c.decimals), c.text) << c.v;
        EXPECT_EQ(DxfTrimmedNumberText(c.v, c.decimals), c.trimmed) << c.v;
    }
    // The number is read from the start of the text: with none there the result is 0, and trailing
    // letters are ignored.
    EXPECT_DOUBLE_EQ(DxfReadNumber(L"x1"), 0.0);
    EXPECT_DOUBLE_EQ(DxfReadNumber(L"2.5mm"), 2.5);
}

} // namespace
