// The kernel's hole list and its report: selections, display positions, the column cells and the
// hole-check CSV report, and holes recorded from drilling-cycle moves with their check messages.

#include "nckernel/views/HoleReport.h"

#include "nckernel/GuiSettings.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "toolform/qxlholelist.h"
#include "toolform/toolform.h"

#include "../support/NcKernelTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <sstream>
#include <vector>

namespace {

const mlxConstLanguageTag kTexts[] = {
    {108, L"Tap"},     {110, L"Drill"},   {702, L"Program"}, {703, L"Tools"},    {704, L"Machine"},  {720, L"No."},     {721, L"Tool"},
    {722, L"Kind"},    {9201, L"Work"},    {9202, L"X"},       {9203, L"Y"},      {9204, L"Z"},
    {9205, L"I"},      {9206, L"J"},       {9207, L"K"},       {9208, L"Step"},   {9211, L"Cycle"},
    {9212, L"F"},      {9213, L"S"},       {9216, L"d1=%.2f"}, {9217, L"d2=%.2f"}, {9218, L"Depth"},
    {9219, L"Tip"},    {9220, L"Notes"},   {9510, L"Hole check"}, {9511, L"Coord"}, {9512, L"work"},
    {9513, L"program"}, {9514, L"machine"},
};

class HoleReportTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        SetMessLanguageTable(kTexts, static_cast<long>(std::size(kTexts)));
        ResetWorkCoordinateTable();
        FreeKernelHoleList();
        guiSetCoord(2);
        for (HoleColumn* c = GetHoleColumns(); c != GetHoleColumns() + kHoleColumnCount; ++c)
            c->enabled = 1;
        m_drill.number = 1, m_drill.type = kToolDrill, m_drill.diameter = 5;
        m_tap.number = 2, m_tap.type = kToolTap, m_tap.diameter = 6;
        std::wcscpy(m_drill.name, L"D5");
    }
    void TearDown() override {
        FreeKernelHoleList();
        SetMessLanguageTable(nullptr, 0);
        guiSetCoord(0);
        NcKernelTest::TearDown();
    }

    // A plunge along -Z at (x, y) recorded into the kernel's list.
    tagHole* Plunge(tagToolList& tool, double x, double y) {
        tagSLm4x4s I{};
        for (int i = 0; i < 4; ++i)
            I.m[i][i] = 1;
        tagHole* hole = nullptr;
        qxlAddHoleList(GetKernelHoleList(), {x, y, 5}, {x, y, -10}, &tool, I, -1, 3000, 250, L"G81", 5, -10, 0, 0,
                       &hole, 0, 0, 0, 0, 0, 0, 0);
        return hole;
    }

    std::vector<std::string> CsvLines(long kind = 0) {
        const std::wstring path = (m_dir / "holes.csv").wstring();
        EXPECT_EQ(WriteHoleCheckCsv(path.c_str(), kind, nullptr), 0);
        std::istringstream in(ReadBytes(path));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            EXPECT_FALSE(line.empty() || line.back() != '\r') << "CR LF line ends";
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    static void OnlyColumns(std::initializer_list<int> rows) {
        for (int r = 0; r < kHoleColumnCount; ++r)
            GetHoleColumns()[r].enabled = 0;
        for (int r : rows)
            GetHoleColumns()[r].enabled = 1;
    }

    tagToolList m_drill, m_tap;
};

TEST_F(HoleReportTest, WithoutAListNothingIsWritten) {
    const std::wstring path = (m_dir / "none.csv").wstring();
    EXPECT_EQ(WriteHoleCheckCsv(path.c_str(), 0, nullptr), -9999);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "none.csv"));
    tagHole* out = nullptr;
    EXPECT_EQ(GetHoleListEntry(0, 0, nullptr, &out), -1);
    long index = -5;
    EXPECT_EQ(GetPickedHoleIndex(&index, 0), -1);
}

// Two holes with two and one steps give three data lines; the hole columns repeat on the lines of
// one hole and every line ends with a comma.
TEST_F(HoleReportTest, CsvHasOneLinePerHoleAndStep) {
    ResetKernelHoleList();
    SetKernelPath(5, 0, L"C:\\nc\\O1000.nc", kPathStore | kPathSlot);
    SetKernelPath(2, 0, L"/machines/mill.mch", kPathStore | kPathSlot);
    // A listed file and a work file are neither the program nor the machine.
    SetKernelPath(3, 0, L"/tools/mill.tol", kPathStore | kPathSlot);
    SetKernelPath(4, 0, L"/tmp/QXwrk0_0", kPathStore | kPathSlot);
    // The hole at x 40 was drilled first and is numbered first.
    Plunge(m_drill, 40, 20);
    Plunge(m_drill, 10, 20);
    Plunge(m_tap, 10, 20);
    qxlSetIndexHoleList(GetKernelHoleList());
    OnlyColumns({0, 2, 8, 9, 10, 12});
    const std::vector<std::string> lines = CsvLines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Hole check,");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Program,Tools,Machine,Coord,");
    EXPECT_EQ(lines[3], "O1000.nc,mill.mch,machine,");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "No.,X,Step,Tool,Kind,F,");
    EXPECT_EQ(lines[6], "1,40.000,1,T1,Drill(D5),250.0,");
    EXPECT_EQ(lines[7], "2,10.000,1,T1,Drill(D5),250.0,");
    EXPECT_EQ(lines[8], "2,10.000,2,T2,Tap(),250.0,");
}

// Names, file names and notes are outside text: a comma or quote in one is quoted so that every
// later column stays in place, and the line breaks of the notes never split a row.
TEST_F(HoleReportTest, CsvQuotesValuesThatWouldShiftColumns) {
    ResetKernelHoleList();
    SetKernelPath(5, 0, L"C:\\nc\\pocket,v2.nc", kPathStore | kPathSlot);
    SetKernelPath(2, 0, L"/machines/mill.mch", kPathStore | kPathSlot);
    std::wcscpy(m_drill.name, L"D5,\"x\"");
    std::wcscpy(WorkCoordinateTable()[1].name, L"G55,A");
    tagHole* hole = Plunge(m_drill, 10, 20);
    hole->workIndex = 1;
    hole->check[0] = 1.5f;
    OnlyColumns({0, 1, 10, 16});
    const std::vector<std::string> lines = CsvLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3], "\"pocket,v2.nc\",mill.mch,machine,");
    EXPECT_EQ(lines[5], "No.,Work,Kind,Notes,");
    EXPECT_EQ(lines[6], "1,\"G55,A\",\"Drill(D5,\"\"x\"\")\",d1=1.50,");
}

// The 255-character cut of a line never leaves a quoted field open.
TEST_F(HoleReportTest, CsvLineCutKeepsTheClosingQuote) {
    std::vector<mlxConstLanguageTag> texts(std::begin(kTexts), std::end(kTexts));
    const std::wstring longCheck = L"check, " + std::wstring(300, L'x') + L"%.2f";
    for (mlxConstLanguageTag& t : texts)
        if (t.code == 9216) t.text = longCheck.c_str();
    SetMessLanguageTable(texts.data(), static_cast<long>(texts.size()));
    ResetKernelHoleList();
    Plunge(m_drill, 10, 20)->check[0] = 1.5f;
    OnlyColumns({0, 10, 16});
    const std::vector<std::string> lines = CsvLines();
    ASSERT_EQ(lines.size(), 7u);
    const std::string expected = "1,Drill(D5),\"check, " + std::string(234, 'x') + "\"";
    EXPECT_EQ(lines[6], expected);
    EXPECT_EQ(lines[6].size(), 255u);
}

TEST_F(HoleReportTest, CsvHeaderAndSelectionKinds) {
    ResetKernelHoleList();
    Plunge(m_drill, 10, 20);
    OnlyColumns({0});
    std::vector<std::string> lines = CsvLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5], "No.,");
    EXPECT_EQ(lines[6], "1,");
    lines = CsvLines(5); // selects no hole
    EXPECT_EQ(lines.size(), 6u);
    lines = CsvLines(3); // holes with messages: none
    EXPECT_EQ(lines.size(), 6u);
}

TEST_F(HoleReportTest, CellsPadAndBlankAsTheListShowsThem) {
    ResetKernelHoleList();
    tagHole* hole = Plunge(m_drill, 10, 20);
    HoleReportState& s = GetHoleReportState();
    s.cursorHole = hole;
    s.cursorHoleNumber = 7;
    FormatHoleColumn(0);
    EXPECT_STREQ(s.cell, L"   7");
    guiSetCoord(3); // no such mode: positions show as 0
    FormatHoleColumn(2);
    EXPECT_STREQ(s.cell, L"     0.000");
    guiSetCoord(2);
    FormatHoleColumn(4);
    EXPECT_STREQ(s.cell, L"     5.000");
    // +Z hole on the XY plane: its own direction.
    FormatHoleColumn(7);
    EXPECT_STREQ(s.cell, L" 1.00");
    s.cursorHole = nullptr;
    FormatHoleColumn(3);
    EXPECT_STREQ(s.cell, L" ");
    s.cursorProcess = nullptr;
    FormatHoleColumn(11);
    EXPECT_STREQ(s.cell, L" ");
    FormatHoleColumn(14);
    EXPECT_STREQ(s.cell, L" ");
}

TEST_F(HoleReportTest, WorkModeSubtractsTheHolesWorkOffset) {
    ResetKernelHoleList();
    tagHole* hole = Plunge(m_drill, 10, 20);
    hole->workIndex = 1;
    WorkCoordinateTable()[1].offset[0] = 4;
    hole->programmed = {1, 2, 3};
    qxpos p{};
    guiSetCoord(0);
    ASSERT_EQ(GetHoleDisplayPosition(hole, &p), 0);
    EXPECT_DOUBLE_EQ(p.x, 10 - 4 - guiGetSettingOrigin().x);
    guiSetCoord(1);
    ASSERT_EQ(GetHoleDisplayPosition(hole, &p), 0);
    EXPECT_EQ(p.y, 2);
    guiSetCoord(4);
    EXPECT_EQ(GetHoleDisplayPosition(hole, &p), -1);
}

// Off the plain XY table the list shows a hole in the table's frame: its recorded position and its
// direction turned back by the channel's plane matrix. An XY table turned over (MINUS) is such a
// table too; only the plain XY table shows the recorded values as they are.
TEST_F(HoleReportTest, PositionsAndDirectionsTurnBackByThePlaneMatrixOffThePlainXYTable) {
    ResetKernelHoleList();
    tagHole* hole = Plunge(m_drill, 10, 20); // from (10, 20, 5) down to z -10: a +Z hole
    ASSERT_NE(hole, nullptr);
    guiSetCoord(2);
    const int keptPlane = GetNcMachineSettings().workTablePlane;
    double* plane = CurrentChannelState().angleMatrix;
    double keptMatrix[16];
    std::copy(plane, plane + 16, keptMatrix);
    const struct {
        int code;
        double matrix[16]; // row-major, column vectors
        qxpos position, direction;
    } cases[] = {
        // Half a turn about X, as an XY MINUS table stands: y and z change sign.
        {10, {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}, {10, 20, 5}, {0, 0, 1}},
        {-10, {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}, {10, -20, -5}, {0, 0, -1}},
        // A quarter turn about X (x, y, z) -> (x, -z, y), whose inverse gives (x, z, -y).
        {11, {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}, {10, 5, -20}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        GetNcMachineSettings().workTablePlane = c.code;
        std::copy(c.matrix, c.matrix + 16, plane);
        qxpos p{};
        ASSERT_EQ(GetHoleDisplayPosition(hole, &p), 0);
        EXPECT_NEAR(p.x, c.position.x, 1e-9);
        EXPECT_NEAR(p.y, c.position.y, 1e-9);
        EXPECT_NEAR(p.z, c.position.z, 1e-9);
        const qxpos d = GetHoleDisplayDirection(hole);
        EXPECT_NEAR(d.x, c.direction.x, 1e-9);
        EXPECT_NEAR(d.y, c.direction.y, 1e-9);
        EXPECT_NEAR(d.z, c.direction.z, 1e-9);
    }
    GetNcMachineSettings().workTablePlane = keptPlane;
    std::copy(keptMatrix, keptMatrix + 16, plane);
}

TEST_F(HoleReportTest, NotesJoinMessagesAndCheckValues) {
    ResetKernelHoleList();
    tagHole* hole = Plunge(m_drill, 10, 20);
    hole->check[0] = 1.5f;
    GetHoleReportState().cursorHole = hole;
    EXPECT_EQ(BuildHoleNotesText(), 1);
    EXPECT_STREQ(GetHoleReportState().cell, L"\r\nd1=1.50");
    hole->check[1] = 2.0f;
    BuildHoleNotesText();
    EXPECT_STREQ(GetHoleReportState().cell, L"\r\nd1=1.50/\r\nd2=2.00");
    EXPECT_EQ(FormatLine(L"a,b,"), L"a,b,\n");
}

// The check-value and message-detail texts are label texts used as formats: one whose conversion
// does not take its value is written as text instead of reading a value that is not there.
TEST_F(HoleReportTest, LabelFormatsThatDoNotFitTheirValueAreWrittenAsText) {
    std::vector<mlxConstLanguageTag> texts(std::begin(kTexts), std::end(kTexts));
    for (mlxConstLanguageTag& t : texts)
        if (t.code == 9216) t.text = L"d1=%s";
    texts.push_back({9039, L"tool %s"});
    SetMessLanguageTable(texts.data(), static_cast<long>(texts.size()));
    ResetKernelHoleList();
    tagHole* hole = Plunge(m_drill, 10, 20);
    hole->check[0] = 1.5f;
    GetHoleReportState().cursorHole = hole;
    BuildHoleNotesText();
    EXPECT_STREQ(GetHoleReportState().cell, L"\r\nd1=%s");
    PostHoleCheckMessage(-5040, hole);
    EXPECT_EQ(hole->messageCount, 1);
}

TEST_F(HoleReportTest, SelectionsFollowTheReferenceHole) {
    ResetKernelHoleList();
    tagHole* a = Plunge(m_drill, 10, 20);
    Plunge(m_tap, 10, 20);
    tagHole* b = Plunge(m_drill, 40, 20);
    tagHole* c = Plunge(m_drill, 70, 20);
    Plunge(m_tap, 70, 20);
    qxlSetIndexHoleList(GetKernelHoleList());
    tagHole* out = nullptr;
    ASSERT_EQ(GetHoleListEntry(1, 2, a, &out), 0); // same steps as a: a and c, in drilling order
    EXPECT_EQ(out, c);
    out = nullptr;
    EXPECT_EQ(GetHoleListEntry(2, 2, a, &out), 0);
    EXPECT_EQ(out, nullptr);
    GetHoleReportState().pickedHole = b;
    long index = -1;
    EXPECT_EQ(GetPickedHoleIndex(&index, 0), 0);
    EXPECT_EQ(index, 1);
}

// The report numbers the holes in the order they were drilled, whatever cell of the list's grid
// each one lies in and whether the list's display numbers are set.
TEST_F(HoleReportTest, HolesAreListedInTheOrderTheyWereDrilled) {
    const struct {
        std::vector<double> xs; // drilling order
        bool numbered;          // display numbers set (as the report's opening sets them)
    } cases[] = {{{70, 10, 40}, true}, {{10, 70, 40}, true}, {{40, 10, 70}, false}, {{10, 11, 12}, true}};
    for (const auto& c : cases) {
        ResetKernelHoleList();
        std::vector<tagHole*> drilled;
        for (double x : c.xs)
            drilled.push_back(Plunge(m_drill, x, 20));
        if (c.numbered) qxlSetIndexHoleList(GetKernelHoleList());
        const std::string order = std::to_string(c.xs[0]) + " first";
        for (size_t i = 0; i < drilled.size(); ++i) {
            tagHole* out = nullptr;
            EXPECT_EQ(GetHoleListEntry(static_cast<long>(i), 0, nullptr, &out), 0);
            EXPECT_EQ(out, drilled[i]) << order << ", entry " << i;
            GetHoleReportState().pickedHole = drilled[i];
            long index = -1;
            EXPECT_EQ(GetPickedHoleIndex(&index, 0), 0);
            EXPECT_EQ(index, static_cast<long>(i)) << order;
        }
        OnlyColumns({0, 2});
        const std::vector<std::string> lines = CsvLines();
        ASSERT_EQ(lines.size(), 6u + drilled.size());
        for (size_t i = 0; i < drilled.size(); ++i) {
            char expected[32];
            std::snprintf(expected, sizeof expected, "%zu,%.3f,", i + 1, c.xs[i]);
            EXPECT_EQ(lines[6 + i], expected) << order;
        }
    }
    GetHoleReportState().pickedHole = nullptr;
}

// A magazine's tools going away takes the list along: its steps point at them.
TEST_F(HoleReportTest, FreeingTheListForgetsTheReportsHoles) {
    ResetKernelHoleList();
    GetHoleReportState().reportHole = Plunge(m_drill, 1, 1);
    FreeKernelHoleList();
    EXPECT_EQ(GetKernelHoleList(), nullptr);
    EXPECT_EQ(GetHoleReportState().reportHole, nullptr);
}

// Check messages go to the message list by their setting and are attached to the hole, at most 12.
TEST_F(HoleReportTest, CheckMessagesAreAttachedUpToTwelve) {
    ResetKernelHoleList();
    tagHole* hole = Plunge(m_drill, 10, 20);
    for (int i = 0; i < 14; ++i)
        PostHoleCheckMessage(-5040, hole);
    EXPECT_EQ(hole->messageCount, kHoleMessageMax);
    EXPECT_EQ(hole->messages[0].number, -5040);
    EXPECT_EQ(hole->messages[0].kind, 2);
    EXPECT_EQ(GetMessageTotalCount(), 14);
    // A number without a definition posts nothing and attaches nothing.
    tagHole* other = Plunge(m_drill, 50, 20);
    PostHoleCheckMessage(-4999999, other);
    EXPECT_EQ(other->messageCount, 0);
    // The holes with messages are selection kind 3.
    tagHole* out = nullptr;
    EXPECT_EQ(GetHoleListEntry(0, 3, nullptr, &out), 0);
    EXPECT_EQ(out, hole);
}

// The cutting dispatch records every feed of a drilling cycle with the mounted tool; other feeds
// make no hole. A tap as the first step of a hole posts its check message and keeps it in the hole.
TEST_F(HoleReportTest, DrillingCycleFeedsOfTheDispatchRecordHoles) {
    ResetKernelHoleList();
    ToolChannelRecord* channel = GetToolChannel(CurrentToolChannel());
    ASSERT_NE(channel, nullptr);
    const ToolStationRecord saved = channel->current;
    channel->current.tool = &m_tap;
    const int cycle = GetPathClassSettings().cycle;
    {
        // While a drilling cycle expands: its feeds make holes, a plain feed none.
        const HoleRecordingScope drilling;
        SetStockCutStart({10, 20, 5});
        CutStockAlongMove({10, 20, -10}, 3, cycle);
        SetStockCutStart({40, 20, 5});
        CutStockAlongMove({40, 20, -10}, 3, GetPathClassSettings().feed);
    }
    // A feed in the cycle class from a cycle that drills nothing (a turning cycle) makes none either.
    SetStockCutStart({70, 20, 5});
    CutStockAlongMove({70, 20, -10}, 3, cycle);
    channel->current = saved;
    tagHole* hole = nullptr;
    ASSERT_EQ(GetHoleListEntry(0, 0, nullptr, &hole), 0);
    ASSERT_NE(hole, nullptr);
    tagHole* second = nullptr;
    GetHoleListEntry(1, 0, nullptr, &second);
    EXPECT_EQ(second, nullptr);
    ASSERT_NE(hole->process, nullptr);
    EXPECT_EQ(hole->process->tool, &m_tap);
    EXPECT_EQ(hole->flags, kHoleTapFirst);
    ASSERT_EQ(hole->messageCount, 1);
    EXPECT_EQ(hole->messages[0].number, -5040);
}

} // namespace
