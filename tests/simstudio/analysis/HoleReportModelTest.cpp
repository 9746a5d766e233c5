/*
 * Runs HoleReportModel against an in-memory kernel and the recording window and frame from
 * HoleReportFakes.h. A test describes holes with their steps and messages, opens the model, and
 * checks the rows, cell looks, texts and kernel calls that follow. Selecting a hole or step row in
 * the fake window calls back into the model, which then asks the kernel for data about its current
 * hole. The kernel answers from the live `holes` vector, so a test can change a hole after Open
 * and read the new value in a cell.
 */
#include "simstudio/analysis/HoleReportModel.h"

#include "simstudio/analysis/ReportModel.h"

#include "HoleReportFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

struct FakeStep {
    long tool = 1;
    long type = 0;
    std::wstring name;
    std::wstring cycle;
    // Kept as 4-byte floats because guiGetHoleProcessData copies their bits into integer slots.
    float z = 0, r = 0;
    double f = 0, s = 0;
};

struct FakeHole {
    long workIndex = -1;
    double pos[3] = {};
    double dir[3] = {0, 0, 1};
    std::vector<std::wstring> messages;
    // Needs one entry per message at the same index, since guiGetHoleData reads classes[i] for
    // each message it copies.
    std::vector<long> classes;
    std::vector<FakeStep> steps;
};

class FakeHoleReportKernel : public HoleReportCalls {
public:
    std::vector<FakeHole> holes;
    bool hasList = true;
    long coord = 0;
    std::vector<long> coordSets;
    long canReport = 1;
    long detail = 1;
    long intermittent = 1;
    // An index into `holes`, not into the list of one kind; -1 means no current hole.
    long current = -1;
    // A negative index means the pick hit no hole, while pickResult is the separate return code of
    // the call.
    long pickIndex = -1;
    long pickResult = 0;
    std::vector<std::wstring> calls;
    // Cycle points per coordinate set: I, R, Z, P1, P2, P3.
    HoleReportPoint points[2][6] = {};
    std::vector<double> marks;

    // Kind 3 keeps just the holes with messages; other kinds list them all. The pointers lead into
    // `holes` and become invalid if that vector reallocates, so each call builds the list afresh.
    std::vector<const FakeHole*> Of(long kind) const {
        std::vector<const FakeHole*> out;
        for (const FakeHole& h : holes)
            if (kind != 3 || !h.messages.empty()) out.push_back(&h);
        return out;
    }

    // coordSets records the calls, so a test can tell a coordinate the model set from one that was
    // already there.
    void guiSetCoord(long mode) override {
        coord = mode;
        coordSets.push_back(mode);
    }
    long guiGetCoord() override { return coord; }
    void guiInitHoleReport() override { calls.push_back(L"init"); }
    long guiTermHoleReport() override {
        calls.push_back(L"term");
        return 0;
    }
    void guiSetShowHole(short show) override { calls.push_back(L"show " + std::to_wstring(show)); }
    long guiInitHoleState(long value) override {
        calls.push_back(L"state " + std::to_wstring(value));
        return hasList ? 0 : -1;
    }
    long guiGetHoleCount(long kind, long* count) override {
        // The count is left unwritten on failure, so the caller must check the return code.
        if (!hasList) return -1;
        *count = static_cast<long>(Of(kind).size());
        return 0;
    }
    long guiSetHoleState(long n, long kind, short flag) override {
        calls.push_back(L"mark " + std::to_wstring(n) + L"/" + std::to_wstring(kind) + L"/" +
                        std::to_wstring(flag));
        return 0;
    }
    long guiSetCurHole(long n, long kind) override {
        // n counts within the kind, and the pointer difference turns it into an index into
        // `holes`. If holes 1 and 2 alone have messages, row 0 of kind 3 sets current to 1. A row
        // out of range keeps the earlier hole.
        const auto of = Of(kind);
        if (n >= 0 && n < static_cast<long>(of.size()))
            current = static_cast<long>(of[static_cast<std::size_t>(n)] - holes.data());
        return 0;
    }
    long guiGetCurHoleIndex(long* index, long) override {
        // Without a hit the caller's index stays untouched although the call may still return 0,
        // so the caller must preset it to a value that means no hole.
        if (pickIndex >= 0) *index = pickIndex;
        return pickResult;
    }
    long guiCheckHoleReport() override { return canReport; }
    long guiGetHoleData(long n, long kind, tagGUIPackParams* pack) override {
        if (!hasList) return -1;
        const auto of = Of(kind);
        // A row out of range returns 0 with the pack unfilled, so success alone does not prove
        // that data arrived.
        if (n < 0 || n >= static_cast<long>(of.size())) return 0;
        const FakeHole& h = *of[static_cast<std::size_t>(n)];
        pack->lValue[8] = static_cast<int32_t>(h.workIndex);
        for (int i = 0; i < 3; ++i) {
            pack->dValue[i] = h.pos[i];
            pack->dValue[3 + i] = h.dir[i];
        }
        pack->lValue[3] = static_cast<int32_t>(h.messages.size());
        for (std::size_t i = 0; i < h.messages.size(); ++i) {
            // Characters are copied without a terminator, so the pack must arrive zeroed for the
            // text to end properly.
            for (std::size_t c = 0; c < h.messages[i].size(); ++c)
                pack->szText[i][c] = static_cast<char16_t>(h.messages[i][c]);
            // Classes start at slot 10, which puts the first thirty in slots 10 to 39.
            pack->lValue[10 + i] = static_cast<int32_t>(h.classes[i]);
        }
        return 0;
    }
    long guiGetHoleProcessCount(long* count) override {
        // With no current hole the count is not written, yet the call still returns 0.
        if (current >= 0) *count = static_cast<long>(holes[static_cast<std::size_t>(current)].steps.size());
        return 0;
    }
    long guiGetHoleProcessData(long n, tagGUIPackParams* pack) override {
        if (current < 0) return -1;
        const auto& steps = holes[static_cast<std::size_t>(current)].steps;
        if (n < 0 || n >= static_cast<long>(steps.size())) return 0;
        const FakeStep& s = steps[static_cast<std::size_t>(n)];
        pack->lValue[8] = static_cast<int32_t>(s.tool);
        pack->lValue[9] = static_cast<int32_t>(s.type);
        for (std::size_t c = 0; c < s.name.size(); ++c)
            pack->szText[0][c] = static_cast<char16_t>(s.name[c]);
        for (std::size_t c = 0; c < s.cycle.size(); ++c)
            pack->szText[1][c] = static_cast<char16_t>(s.cycle[c]);
        // Z and R travel as raw float bits in integer slots; a numeric cast here would give the
        // reader the wrong value.
        std::memcpy(&pack->lValue[40], &s.z, 4);
        std::memcpy(&pack->lValue[41], &s.r, 4);
        pack->dValue[0] = s.f;
        pack->dValue[1] = s.s;
        return 0;
    }
    long guiSetCurProcess(long n, short flag) override {
        calls.push_back(L"process " + std::to_wstring(n) + L"/" + std::to_wstring(flag));
        return 0;
    }
    // The number of marks goes in slot 8 and the depths fill dValue from index 0.
    long guiGetHoleMarkPoints(tagGUIPackParams* pack) override {
        pack->lValue[8] = static_cast<int32_t>(marks.size());
        for (std::size_t i = 0; i < marks.size(); ++i)
            pack->dValue[i] = marks[i];
        return 0;
    }
    void guiHoleCycleNext() override { calls.push_back(L"cycle next"); }
    long guiHoleIsIntermittent() override { return intermittent; }
    // `second` picks the coordinate set: 0 for machine, 1 for diagram. This call returns I, R and
    // Z, and guiGetHoleDetailOption returns P1 to P3.
    void guiGetHoleDetailPos(short second, HoleReportPoint* a, HoleReportPoint* b,
                             HoleReportPoint* c) override {
        *a = points[second][0];
        *b = points[second][1];
        *c = points[second][2];
    }
    void guiGetHoleDetailOption(short second, HoleReportPoint* a, HoleReportPoint* b,
                                HoleReportPoint* c) override {
        *a = points[second][3];
        *b = points[second][4];
        *c = points[second][5];
    }
    long guiEnableHoleDetail() override { return detail; }
    // Index 1 gives "G54" and index 2 gives "G55".
    std::wstring guiGetWorkCoordName(long index) override { return L"G5" + std::to_wstring(3 + index); }
    std::wstring GetToolTypeName(long code) override { return code == 7 ? L"Drill" : L""; }
};

FakeHole HoleAt(double x, double y, double z, long work = -1) {
    FakeHole h;
    h.pos[0] = x;
    h.pos[1] = y;
    h.pos[2] = z;
    h.workIndex = work;
    // One step of tool 3 and type 7, the one type that GetToolTypeName knows, so every hole built
    // here has a step row to select.
    h.steps = {FakeStep{3, 7, L"D10", L"G81", -10.0f, 2.0f, 120, 1500}};
    return h;
}

class HoleReportTest : public ::testing::Test {
protected:
    FakeHoleReportKernel kernel;
    holefake::FakeHoleView view;
    holefake::FakeHoleFrame frame;
    HoleReportModel model{kernel, view, frame};

    // The window needs the model's address before Open, because filling the lists already calls
    // back into the model.
    void SetUp() override { view.model = &model; }
};

TEST_F(HoleReportTest, WithoutWorkCoordinatesOnlyTheThirdCoordinateChoiceIsOffered) {
    // Work indexes 0 and -1 both count as having no work coordinate, so the kernel's choice of 1
    // gives way to 2.
    kernel.holes = {HoleAt(0, 0, 0, 0), HoleAt(10, 0, 0, -1)};
    kernel.coord = 1;
    model.Open();
    ASSERT_EQ(model.CoordItems().size(), 1u);
    EXPECT_EQ(model.CoordItems()[0].data, 2);
    EXPECT_TRUE(model.CoordLocked());
    EXPECT_EQ(kernel.coordSets, std::vector<long>{2});
    // The argument is a position in the list, not a coordinate number: position 0 holds the value
    // 2 here.
    model.OnCoordChange(0);
    EXPECT_EQ(kernel.coordSets.back(), 2);
}

TEST_F(HoleReportTest, WithAWorkCoordinateThreeChoicesAndTheKernelsSelection) {
    // A single hole with a work index above 0 is enough to offer the full list.
    kernel.holes = {HoleAt(0, 0, 0, 0), HoleAt(10, 0, 0, 2)};
    kernel.coord = 1;
    model.Open();
    ASSERT_EQ(model.CoordItems().size(), 3u);
    EXPECT_EQ(model.CoordItems()[0].text, ReportString(20700) + L" " + ReportString(20397));
    EXPECT_EQ(model.CoordItems()[1].data, 1);
    EXPECT_EQ(model.CoordSelection(), 1);
    EXPECT_FALSE(model.CoordLocked());
    // The kernel's own choice is on offer, so opening shows it without setting it again.
    EXPECT_TRUE(kernel.coordSets.empty());
    model.OnCoordChange(0);
    EXPECT_EQ(kernel.coordSets, std::vector<long>{0});
}

TEST_F(HoleReportTest, OpeningFillsMarksAndSelectsTheFirstHoleAndStep) {
    kernel.holes = {HoleAt(1, 2, 3, 1)};
    kernel.holes[0].messages = {L"too deep", L"no chamfer"};
    kernel.holes[0].classes = {1, 1};
    kernel.marks = {-5, -10};
    model.Open();
    EXPECT_EQ(view.holeRows, 1);
    EXPECT_TRUE(view.holeListEnabled);
    EXPECT_EQ(view.selectedHole, 0);
    EXPECT_EQ(view.stepRows, 1);
    EXPECT_EQ(view.markRows, 2);
    EXPECT_EQ(view.messageText, L"too deep\r\nno chamfer\r\n");
    EXPECT_EQ(view.showSources, 2); // the step row selected when the hole and then the list was filled
    EXPECT_FALSE(view.detailControls);
    // Mark rows are numbered from 1, so row 1 reads "H2" and shows the second depth.
    EXPECT_EQ(model.CellLook(HoleList::kMarks, 1, 0).text, L"H2");
    EXPECT_EQ(model.CellLook(HoleList::kMarks, 1, 1).text, L"-10.0000");
    // The hole's states are marked, and the report is opened in the kernel.
    const std::vector<std::wstring>& c = kernel.calls;
    EXPECT_NE(std::find(c.begin(), c.end(), L"init"), c.end());
    EXPECT_NE(std::find(c.begin(), c.end(), L"show 1"), c.end());
    EXPECT_NE(std::find(c.begin(), c.end(), L"mark 0/0/1"), c.end());
}

TEST_F(HoleReportTest, NoHoleListLeavesTheListsEmptyAndExplainsWhy) {
    kernel.hasList = false;
    kernel.canReport = 0;
    model.Open();
    EXPECT_EQ(view.holeRows, 0);
    EXPECT_FALSE(view.holeListEnabled);
    EXPECT_FALSE(view.selectedHole);
    // With no hole to describe, the message field carries the reason instead.
    EXPECT_EQ(view.messageText, ReportString(40039));
}

TEST_F(HoleReportTest, HoleAndStepCells) {
    kernel.holes = {HoleAt(1.5, -2, 3, 2)};
    // Column 7 is the last part of the direction, after three position and two direction columns,
    // so this shows there as -1.0000.
    kernel.holes[0].dir[2] = -1;
    model.Open();
    struct Case {
        HoleList list;
        int column;
        std::wstring text;
        bool right;
    };
    const Case cases[] = {
        {HoleList::kHoles, 0, L"1", true},
        {HoleList::kHoles, 1, L"G55", false},
        {HoleList::kHoles, 2, L"1.5000", true},
        {HoleList::kHoles, 3, L"-2.0000", true},
        {HoleList::kHoles, 7, L"-1.0000", true},
        {HoleList::kSteps, 0, L"1", true},
        {HoleList::kSteps, 1, L"3", true},
        {HoleList::kSteps, 2, L"Drill (D10)", false},
        {HoleList::kSteps, 3, L"G81 /Z-10.0000 /R2.0000", false},
        {HoleList::kSteps, 4, L"120.0000", true},
        {HoleList::kSteps, 5, L"1500.0000", true},
    };
    for (const Case& c : cases) {
        const HoleCellLook look = model.CellLook(c.list, 0, c.column);
        EXPECT_EQ(look.text, c.text) << c.column;
        EXPECT_EQ(look.alignRight, c.right) << c.column;
        EXPECT_EQ(look.selectedBack, kHoleSelectedBack);
    }
    // Changed after Open on purpose: the cell is looked up again in the kernel, and a negative
    // index must give an empty name.
    kernel.holes[0].workIndex = -1;
    EXPECT_EQ(model.CellLook(HoleList::kHoles, 0, 1).text, L"");
}

TEST_F(HoleReportTest, KindThreeListsHolesWithMessagesColouredByTheirClass) {
    kernel.holes = {HoleAt(0, 0, 0), HoleAt(5, 0, 0), HoleAt(10, 0, 0)};
    // Classes 1 and 2 together make the alarm colours, while class 1 alone gives the plain message
    // colours.
    kernel.holes[1].messages = {L"a", L"b"};
    kernel.holes[1].classes = {1, 2};
    kernel.holes[2].messages = {L"c"};
    kernel.holes[2].classes = {1};
    model.Open();
    // In the full list a hole without messages has no background of its own.
    EXPECT_FALSE(model.CellLook(HoleList::kHoles, 0, 0).back);
    model.OnKindChange(3);
    EXPECT_EQ(view.holeRows, 2);
    EXPECT_EQ(view.selectedHole, 0);
    const HoleCellLook alarm = model.CellLook(HoleList::kHoles, 0, 2);
    // X is 5, so row 0 of this kind is the second hole and not the first.
    EXPECT_EQ(alarm.text, L"5.0000");
    EXPECT_EQ(alarm.back, kHoleAlarmBack);
    EXPECT_EQ(alarm.textColour, kHoleAlarmText);
    const HoleCellLook other = model.CellLook(HoleList::kHoles, 1, 2);
    EXPECT_EQ(other.back, kHoleMessageBack);
    EXPECT_EQ(other.textColour, kHoleMessageText);
    // The selected row stayed 0: the hole is selected directly, with its messages.
    EXPECT_EQ(view.messageText, L"a\r\nb\r\n");
}

TEST_F(HoleReportTest, OnlyTheFirstThirtyMessageClassesColourRed) {
    kernel.holes = {HoleAt(0, 0, 0)};
    // The class 2 message sits at index 30, just past the thirty that are examined, so the row
    // keeps the plain message colour.
    for (int i = 0; i < 31; ++i) {
        kernel.holes[0].messages.push_back(L"m");
        kernel.holes[0].classes.push_back(i == 30 ? 2 : 1);
    }
    model.Open();
    EXPECT_EQ(model.CellLook(HoleList::kHoles, 0, 0).back, kHoleMessageBack);
}

TEST_F(HoleReportTest, PickedHoleDistances) {
    kernel.holes = {HoleAt(0, 0, 0), HoleAt(10, 0, 0), HoleAt(10, 3, 4)};
    model.Open();
    kernel.pickIndex = 0;
    EXPECT_EQ(model.OnHolePicked(), 0);
    // A distance needs an earlier pick. Selecting row 0 on opening does not count as one.
    EXPECT_TRUE(view.distanceText.empty());
    kernel.pickIndex = 1;
    model.OnHolePicked();
    EXPECT_EQ(view.selectedHole, 1);
    // Row 0 was already selected and is focused all the same, while opening itself focused
    // nothing.
    EXPECT_EQ(view.focused, (std::vector<long>{0, 1}));
    // The offset is the new hole minus the previous one: (10, 0, 0) - (0, 0, 0), with length 10.
    EXPECT_EQ(view.distanceText, ReportString(20492) + L" : 10.0000 (X 10.0000, Y 0.0000, Z 0.0000)");

    // A new coordinate system forgets the stored pick.
    model.OnCoordChange(1);
    kernel.pickIndex = 2;
    model.OnHolePicked();
    EXPECT_TRUE(view.distanceText.empty());
    kernel.pickIndex = 1;
    model.OnHolePicked();
    // The order gives the signs: (10, 0, 0) - (10, 3, 4) is (0, -3, -4), and its length is the
    // root of 9 + 16, which is 5.
    EXPECT_EQ(view.distanceText, ReportString(20492) + L" : 5.0000 (X 0.0000, Y -3.0000, Z -4.0000)");

    // A pick that is no hole of the kind changes nothing.
    kernel.pickIndex = -1;
    const std::wstring before = view.distanceText;
    EXPECT_EQ(model.OnHolePicked(), 0);
    EXPECT_EQ(view.selectedHole, 1);
    EXPECT_EQ(view.distanceText, before);
    // A failing pick hands its code back and is dropped even though index 0 names a real hole.
    kernel.pickResult = -1;
    kernel.pickIndex = 0;
    EXPECT_EQ(model.OnHolePicked(), -1);
    EXPECT_EQ(view.selectedHole, 1);
}

TEST_F(HoleReportTest, CycleDetailCells) {
    kernel.holes = {HoleAt(0, 0, 0)};
    // Set 0 (machine), set 1 (diagram): I, R, Z, P1, P2, P3.
    kernel.points[0][1] = {1, -0.00001, 2};
    // The distances use the Z values of set 1. R at 5 and P1 at 3 give |5 - 3| = 2 in the first
    // row.
    kernel.points[1][1] = {0, 0, 5};
    kernel.points[1][3] = {0, 0, 3};
    kernel.points[1][4] = {0, 0, 4};
    kernel.points[1][5] = {0, 0, 1};
    model.Open();
    struct Case {
        HoleList list;
        long row;
        int column;
        std::wstring text;
        bool enabled;
    };
    // Row 3 of the cycle points is blank and separates I, R and Z from the P points, so P1 is row
    // 4 and not row 3.
    const Case peck[] = {
        {HoleList::kCyclePoints, 0, 0, L"I", true},
        {HoleList::kCyclePoints, 1, 2, L"0.0000", true}, // -0.00001 shows as 0
        {HoleList::kCyclePoints, 3, 1, L"", true},
        {HoleList::kCyclePoints, 4, 0, L"P1", true},
        {HoleList::kDistances, 0, 0, L"Q |R - P1|", true},
        {HoleList::kDistances, 0, 1, L"2.0000", true},
        {HoleList::kDistances, 1, 1, L"1.0000", true},
        {HoleList::kDistances, 2, 1, L"3.0000", true},
    };
    for (const Case& c : peck) {
        const HoleCellLook look = model.CellLook(c.list, c.row, c.column);
        EXPECT_EQ(look.text, c.text) << c.row << "/" << c.column;
        EXPECT_EQ(look.enabled, c.enabled) << c.row << "/" << c.column;
    }
    // Diagram coordinates: X and Y are grey; a cycle without pecks greys the P rows and distances.
    model.OnDetailSetChange(1);
    EXPECT_EQ(model.CellLook(HoleList::kCyclePoints, 4, 3).text, L"3.0000");
    EXPECT_FALSE(model.CellLook(HoleList::kCyclePoints, 0, 1).enabled);
    EXPECT_FALSE(model.CellLook(HoleList::kCyclePoints, 0, 2).enabled);
    EXPECT_TRUE(model.CellLook(HoleList::kCyclePoints, 0, 3).enabled);
    // Changed with the report open: the next cell look must follow the kernel's answer. P2 in row
    // 5 turns grey while Z in row 2 stays enabled.
    kernel.intermittent = 0;
    EXPECT_FALSE(model.CellLook(HoleList::kCyclePoints, 5, 3).enabled);
    EXPECT_TRUE(model.CellLook(HoleList::kCyclePoints, 2, 3).enabled);
    EXPECT_FALSE(model.CellLook(HoleList::kDistances, 1, 0).enabled);
    EXPECT_FALSE(model.CellLook(HoleList::kDistances, 1, 1).enabled);
}

TEST_F(HoleReportTest, ClosingWithoutDetailLeavesTheToolDisplay) {
    kernel.holes = {HoleAt(0, 0, 0)};
    kernel.coord = 2;
    model.Open();
    model.CloseReport(true);
    // Detail mode was never entered, so there is no saved display word to restore and the frame
    // must not be touched.
    EXPECT_TRUE(frame.group5.empty());
    EXPECT_EQ(frame.word, 0x98u);
    EXPECT_EQ(frame.savedCoords, std::vector<long>{2});
    EXPECT_TRUE(frame.pointerCleared);
    EXPECT_TRUE(frame.pickingEnded);
    // The first number holds the flags to clear and the second those to set, so closing clears
    // 0x10000 and sets none.
    EXPECT_EQ(frame.modeChanges, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0x10000, 0}}));
    EXPECT_EQ(view.previewsEnded, 1);
    const std::vector<std::wstring>& c = kernel.calls;
    ASSERT_GE(c.size(), 3u);
    // The report is ended before the holes are hidden and their state is reset; the comparison
    // fixes this order.
    EXPECT_EQ(std::vector<std::wstring>(c.end() - 3, c.end()),
              (std::vector<std::wstring>{L"term", L"show 0", L"state 0"}));
}

TEST_F(HoleReportTest, DetailModeChangesTheToolDisplayUntilTheReportCloses) {
    kernel.holes = {HoleAt(0, 0, 0)};
    model.Open();
    // Opening has already asked for the source, so the check below counts from here.
    const int sources = view.showSources;
    model.OnDetail();
    EXPECT_TRUE(model.DetailMode());
    EXPECT_TRUE(view.detailControls);
    ASSERT_EQ(frame.group5.size(), 1u);
    // Mask 126 is 0x7E. Within it 0x98 has 0x18, which becomes 0x16, and the 0x80 outside it is
    // carried over, giving 0x96.
    EXPECT_EQ(frame.group5[0], std::make_pair(std::uint32_t{0x96}, std::uint32_t{126}));
    EXPECT_TRUE(frame.saved);
    // The selected step is selected again with the detail on.
    EXPECT_EQ(kernel.calls.back(), L"process 0/1");
    EXPECT_EQ(view.showSources, sources + 1);
    // A second press saves nothing again.
    model.OnDetail();
    EXPECT_EQ(frame.group5.size(), 1u);

    frame.word |= 0x100; // a switch changed elsewhere meanwhile stays
    model.CloseReport(false);
    EXPECT_FALSE(frame.saved);
    // The word is now 0x196. Bits outside the mask stay as 0x180 and the saved 0x18 returns, which
    // gives 0x198 rather than the old 0x98.
    EXPECT_EQ(frame.group5.back(), std::make_pair(std::uint32_t{0x198}, std::uint32_t{126}));
    // The argument decides whether hole picking ends; with false it goes on after the report has
    // closed.
    EXPECT_FALSE(frame.pickingEnded);
}

TEST_F(HoleReportTest, CycleSteppingReachesTheKernel) {
    kernel.holes = {HoleAt(0, 0, 0)};
    model.Open();
    model.CycleNext();
    EXPECT_EQ(kernel.calls.back(), L"cycle next");
}

} // namespace
