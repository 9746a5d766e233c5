// The report run on the three-tool sample program: processes per tool change, the CSV and text
// reports against golden files checked by hand, and the sums the totals row must show.

#include "ReportTestSupport.h"

#include "nckernel/GuiReports.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunMarks.h"
#include "nckernel/motion/TotalsPreRun.h"
#include "nckernel/motion/WordDuplication.h"
#include "nckernel/reports/ReportRun.h"
#include "nckernel/reports/ToolReport.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <functional>
#include <sstream>

using namespace reporttest;

namespace {

std::string Golden(const std::string& name) {
    return std::string(SIM_TEST_DATA_DIR) + "/nckernel/reports/" + name;
}

// Compares bytes with the golden file; SIM_UPDATE_GOLDEN=1 writes the file instead.
void ExpectGolden(const std::string& bytes, const std::string& name) {
    if (const char* update = std::getenv("SIM_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(Golden(name), std::ios::binary) << bytes;
        return;
    }
    std::ifstream in(Golden(name), std::ios::binary);
    ASSERT_TRUE(in) << name;
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(bytes, want.str()) << name;
}

TEST_F(ReportRunTest, ThreeToolSampleMatchesTheGoldenReports) {
    ASSERT_EQ(Report(Sample("nc/O2000.nc")), 0);
    ProcessSheet* sheet = CurrentReportSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows.size(), 4u); // three processes and the totals
    EXPECT_EQ(sheet->rows[0].cells[1], L"T1");
    EXPECT_EQ(sheet->rows[1].cells[1], L"T10");
    EXPECT_EQ(sheet->rows[2].cells[1], L"T2");
    EXPECT_EQ(sheet->rows[0].cells[2], L"FLAT");
    EXPECT_EQ(sheet->rows[2].cells[2], L"BALL");

    // Column 18 is the sum of 15, 16 and 17; the totals are the sums of the rows.
    for (int c : {13, 14, 15, 16, 17, 18}) {
        double sum = 0;
        for (size_t r = 0; r < 3; ++r) {
            const auto& cells = sheet->rows[r].cells;
            if (c == 13) {
                EXPECT_NEAR(std::stod(cells[18]),
                            std::stod(cells[15]) + std::stod(cells[16]) + std::stod(cells[17]), 2e-4);
            }
            sum += std::stod(cells[c]);
        }
        EXPECT_NEAR(std::stod(sheet->rows[3].cells[c]), sum, 2e-4) << c;
    }
    EXPECT_GT(std::stod(sheet->rows[0].cells[13]), 0.0);

    const std::wstring csv = WriteFile("report.csv", "");
    ASSERT_EQ(PrepareCsvColumnOrder(), 0);
    ASSERT_EQ(WriteChannelCsvReport(csv), 0);
    const std::string csvBytes = ReadBytes(csv);
    for (const std::string& line : SplitAt(csvBytes, "\r\n")) {
        if (line.empty() || line.find("Process report") == 0) continue;
        if (line.find("Program,") == 0 || line.find("O2000") == 0) continue;
        EXPECT_EQ(SplitAt(line, ",").size(), 11u) << line;
    }
    ExpectGolden(csvBytes, "O2000-process.csv");
    ExpectGolden(ReadBytes(m_report), "O2000-process.txt");

    // The tool report is appended to the same text file.
    ASSERT_EQ(WriteToolReport(), 0);
    ExpectGolden(ReadBytes(m_report), "O2000-process-tools.txt");

    // The per-tool CSV: one row per tool used, in magazine order, then the totals.
    const std::wstring perTool = WriteFile("tools.csv", "");
    ASSERT_EQ(WriteCsvReport(&perTool), 0);
    const std::string perToolBytes = ReadBytes(perTool);
    const std::vector<std::string> lines = SplitAt(perToolBytes, "\r\n");
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[5].substr(0, 11), "1(TUD1),T1,");
    EXPECT_EQ(lines[6].substr(0, 11), "2(TUD1),T2,");
    EXPECT_EQ(lines[7].substr(0, 12), "3(TUD1),T10,");
    EXPECT_EQ(lines[8].substr(0, 7), "Totals,");
    ExpectGolden(perToolBytes, "O2000-tools.csv");
}

TEST_F(ReportRunTest, UnwritableReportFileFailsTheToolReport) {
    SetKernelPath(18, 0, L"/nonexistent-folder/report.txt", 1);
    EXPECT_EQ(WriteToolReport(), -1);
}

TEST_F(ReportRunTest, AReportFileThatCannotBeOpenedIsNamedInItsMessage) {
    const std::wstring path = L"/nonexistent-folder/report.csv";
    // A report with rows: the CSV writer finds out at the end, when its file replaces the target.
    ASSERT_EQ(Report(Sample("nc/O2000.nc")), 0);
    ASSERT_EQ(PrepareCsvColumnOrder(), 0);
    SetReportLinesToMessages(false);
    const struct {
        const char* site;
        std::function<int()> write;
    } cases[] = {
        {"csv report", [&] { return WriteChannelCsvReport(path); }},
        {"report line",
         [&] {
             SetKernelPath(18, 0, path, 1);
             GetReportLine() = L"line";
             return WriteReportLine();
         }},
        {"restarted report", [&] {
             SetKernelPath(18, 0, path, 1);
             return RestartReportFile();
         }},
    };
    for (const auto& c : cases) {
        SetMessageWordText(L"stale");
        const long before = GetMessageTotalCount();
        EXPECT_EQ(c.write(), -5) << c.site;
        EXPECT_EQ(GetMessageTotalCount(), before + 1) << c.site;
        const NcMessageNode* last = GetLastPostedMessage();
        ASSERT_NE(last, nullptr) << c.site;
        EXPECT_EQ(last->msg.code, -5) << c.site;
        EXPECT_EQ(std::wstring(last->msg.word), path) << c.site;
    }
    CloseReportTextFile();
}

} // namespace

namespace {

// Messages of a code, in the order posted.
int CountMessages(long code) {
    int n = 0;
    for (long serial = 1; const NcMessageNode* m = FindMessageBySerial(serial); ++serial)
        if (m->msg.code == code) ++n;
    return n;
}

TEST_F(ReportRunTest, WordDuplicationRaisesOncePerBlock) {
    CreateWordDuplicationManager();
    ASSERT_EQ(LoadMachineFile(Sample("machines/vertical_mill_3axis.mch").c_str()), 0);
    SetWordDuplicationCheck(true);
    ASSERT_EQ(LoadNcProgram(WriteFile("dup.nc", "G00 G01 G02 X10. Y0. R5. F100\nG00 X0.\nG01 X5.\nM30\n")),
              0);
    treset_sw(0);
    contexec();
    EXPECT_EQ(CountMessages(-2040), 1);
    // The totals pre-run checks nothing.
    RunTotalsPreRun();
    EXPECT_EQ(CountMessages(-2040), 1);
    // Switched off: no check.
    SetWordDuplicationCheck(false);
    treset_sw(0);
    contexec();
    EXPECT_EQ(CountMessages(-2040), 1);
    DestroyWordDuplicationManager();
}

// The blocks that posted a code, by the text their message names.
std::vector<std::wstring> BlocksOf(long code) {
    std::vector<std::wstring> out;
    for (long serial = 1; const NcMessageNode* m = FindMessageBySerial(serial); ++serial)
        if (m->msg.code == code) out.emplace_back(m->msg.word);
    return out;
}

// Only a block holding two words of one group raises the alarm, once, whatever follows it; the
// reset's silent scan of the same program raises nothing.
TEST_F(ReportRunTest, WordDuplicationNamesOnlyTheBlocksWithTwoWordsOfAGroup) {
    CreateWordDuplicationManager();
    ASSERT_EQ(LoadMachineFile(Sample("machines/vertical_mill_3axis.mch").c_str()), 0);
    SetWordDuplicationCheck(true);
    const struct {
        const char* program;
        std::vector<std::wstring> blocks;
    } cases[] = {
        {"G00 G01 X10. F100\nG00 X0.\nM30\n", {L"G00 G01 X10. F100"}},
        {"G00 G01 G02 X10. Y0. R5. F100\nG01 X5.\nM30\n", {L"G00 G01 G02 X10. Y0. R5. F100"}},
        {"G01 X1. F100\nG00 G01 X2.\nG00 X0.\nG01 G00 X5.\nG01 X6.\nM30\n", {L"G00 G01 X2.", L"G01 G00 X5."}},
        {"G90 G17 G00 X1.\nG91 G01 X1. F100\nG40 G49 G80 G54 G00 X0.\nM30\n", {}},
        {"G17 G18 G01 X1. F100\nG02 X2. R1.\nM30\n", {L"G17 G18 G01 X1. F100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        ASSERT_EQ(LoadNcProgram(WriteFile("dup.nc", c.program)), 0);
        treset_sw(0);
        EXPECT_TRUE(BlocksOf(-2040).empty()) << "the reset scan posts nothing";
        contexec();
        const std::vector<std::wstring> blocks = BlocksOf(-2040);
        ASSERT_EQ(blocks.size(), c.blocks.size());
        for (size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(blocks[i].substr(0, c.blocks[i].size()), c.blocks[i]) << i;
    }
    DestroyWordDuplicationManager();
}

} // namespace

namespace {

int g_cuts = 0;
int g_refusedDuringRun = 0;

// Carries the record out; at the program's second cutting record the user stops, and a second run
// asked for meanwhile is refused. The reset's start record of the one axis group comes first.
void StopAtSecondCut(int kind, int motionKind, int pathClass) {
    ApplyMotionRecord(kind, motionKind, pathClass);
    if (motionKind != 3 || ++g_cuts != 3) return;
    const int before = CountMessages(-1004);
    blockexec();
    g_refusedDuringRun = CountMessages(-1004) - before;
    GetUserStopRequest().store(1);
}

TEST_F(ReportRunTest, UserStopEndsTheRunWithANegativeCodeAndRestoresTheSwitches) {
    g_cuts = 0;
    g_refusedDuringRun = 0;
    SetMotionRecordConsumer(StopAtSecondCut);
    GetRunControlState().optionalStopSwitch = 1;
    GetRunControlState().m00NoStop = 0;
    EXPECT_EQ(Report(Sample("nc/O2000.nc")), kReportRunInterrupted);
    EXPECT_EQ(g_refusedDuringRun, 1);
    EXPECT_EQ(GetRunControlState().optionalStopSwitch, 1);
    EXPECT_EQ(GetRunControlState().m00NoStop, 0);
    EXPECT_EQ(GetNcRunState().reportRun, 0);
    EXPECT_EQ(GetNcRunState().RunMode, 0);
    EXPECT_EQ(GetBlockRunner(), &UpdateAfterBlockExec);
    // The open process stays open, the totals row is still added, the closing block is not written.
    ProcessSheet* sheet = CurrentReportSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows.size(), 2u);
    EXPECT_EQ(sheet->rows[0].cells[1], L"");
    EXPECT_EQ(sheet->rows[1].processNumber, -1);
    EXPECT_EQ(ReadBytes(m_report).find("--- run ---"), std::string::npos);
    // Afterwards runs are accepted again.
    const int before = CountMessages(-1004);
    SetMotionRecordConsumer(ApplyMotionRecord);
    treset_sw(0);
    blockexec();
    EXPECT_EQ(CountMessages(-1004), before);
}

TEST_F(ReportRunTest, EmptyProgramNoRun) {
    LoadText("");
    EXPECT_EQ(RunProcessReport(), -1);
    EXPECT_EQ(ReadBytes(m_report), "");
}

} // namespace

namespace {

TEST_F(ReportRunTest, RowPerRadiusOffset) {
    ReportOptions& o = GetReportOptions();
    o.rowPerRadiusOffset = 1;
    o.offsetRanges = 1;
    SetDiameterOffset(1, false, 2.0);
    SetDiameterOffset(2, false, 4.0);
    const std::wstring program = WriteFile("offsets.nc", "%\nO2003\nT01 M06\nG00 X0. Y0. Z5.\nG01 Z-1. F100\n"
                                                         "G41 D1 X10.\nG01 X20.\nG40 X30.\nG42 D2 X40.\n"
                                                         "G01 X50.\nG40 X60.\nM30\n%\n");
    ASSERT_EQ(Report(program), 0);
    ProcessSheet* sheet = CurrentReportSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows.size(), 3u); // the process, its second radius offset, the totals
    const auto& first = sheet->rows[0].cells;
    const auto& second = sheet->rows[1].cells;
    EXPECT_EQ(first[0], L"1(TUD1)");
    EXPECT_EQ(first[1], L"T1");
    EXPECT_EQ(first[10], L"D1");
    EXPECT_EQ(second[0], L"");
    EXPECT_EQ(second[1], L""); // only the offset and the distance and time columns
    EXPECT_EQ(second[10], L"D2");
    EXPECT_EQ(sheet->rows[1].processNumber, -1);
    // The stretches split the process: the rows add up to the run's cutting distance.
    const double d1 = std::stod(first[13]), d2 = std::stod(second[13]);
    EXPECT_GT(d1, 0.0);
    EXPECT_GT(d2, 0.0);
    EXPECT_NEAR(d1 + d2, GetMoveTotals().cuttingLength, 2e-4);
    EXPECT_NEAR(std::stod(sheet->rows[2].cells[13]), d1 + d2, 2e-4);
}

} // namespace

namespace {

TEST_F(ReportRunTest, SheetSplitAtMachineStops) {
    ReportOptions& o = GetReportOptions();
    o.sheetSplit = 1;
    o.splitAtMachineStop = 1;
    o.rowAtStart = 1;
    const std::wstring program = WriteFile("stops.nc", "%\nO2004\nT01 M06\nG01 X10. F100\nM00 (ONE)\n"
                                                       "G01 X20.\nM00 (TWO)\nT02 M06\nG01 X25.\nM30\n%\n");
    ASSERT_EQ(Report(program), 0);
    ProcessSheet* sheet = CurrentReportSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows.size(), 4u); // processes 0, 1, 2 and the totals
    EXPECT_EQ(sheet->rows[0].processNumber, 0);
    EXPECT_EQ(sheet->rows[1].processNumber, 1);
    EXPECT_EQ(sheet->rows[2].processNumber, 2);
    // Every process starts from the from point (X0): the cuts to X10, X20 and X25.
    EXPECT_EQ(std::stod(sheet->rows[0].cells[13]), 10.0);
    EXPECT_EQ(std::stod(sheet->rows[1].cells[13]), 20.0);
    EXPECT_EQ(std::stod(sheet->rows[2].cells[13]), 25.0);
    // The tool change inside the last process adds its time there: the mill's TOOLCHANGE_TIME 4.0.
    EXPECT_NEAR(std::stod(sheet->rows[2].cells[17]), 4.0, 1e-9);
    // A sheet's tool is the one mounted when its stop came: T1 cut the first two, T2 the last.
    EXPECT_EQ(sheet->rows[0].cells[1], L"T1");
    EXPECT_EQ(sheet->rows[1].cells[1], L"T1");
    EXPECT_EQ(sheet->rows[2].cells[1], L"T2");
}

// In sheet mode a tool change inside a sheet that a stop ends gives that sheet the tool it ended
// with, and its tool data; the time of the change stays in the sheet.
TEST_F(ReportRunTest, SheetSplitToolChangeInsideASheet) {
    ReportOptions& o = GetReportOptions();
    o.sheetSplit = 1;
    o.splitAtMachineStop = 1;
    o.rowAtStart = 1;
    const std::wstring program = WriteFile("sheettool.nc", "%\nO2005\nT01 M06\nG01 X10. F100\nT02 M06\n"
                                                           "G01 X15.\nM00\nG01 X20.\nM30\n%\n");
    ASSERT_EQ(Report(program), 0);
    ProcessSheet* sheet = CurrentReportSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows.size(), 3u); // the sheets before and after the M00, and the totals
    EXPECT_EQ(sheet->rows[0].processNumber, 0);
    EXPECT_EQ(sheet->rows[0].cells[1], L"T2");
    EXPECT_EQ(sheet->rows[0].cells[2], L"BALL");
    // Two changes of 4.0 and the stop's half minute that ends the sheet.
    EXPECT_NEAR(std::stod(sheet->rows[0].cells[17]), 8.5, 1e-9);
    EXPECT_EQ(sheet->rows[1].cells[1], L"T2");
    EXPECT_NEAR(std::stod(sheet->rows[1].cells[17]), 0.0, 1e-9);
}

} // namespace

namespace {

TEST_F(ReportRunTest, ReportLinesAsMessages) {
    SetKernelPath(18, 0, m_dir.wstring() + L"/never.txt", 1);
    SetReportLinesToMessages(true);
    ASSERT_EQ(Report(Sample("nc/O2000.nc")), 0);
    SetReportLinesToMessages(false);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "never.txt"));
    bool found = false;
    for (long serial = 1; const NcMessageNode* m = FindMessageBySerial(serial); ++serial)
        found = found || std::wstring(m->msg.text).find(L"Process 3") != std::wstring::npos;
    EXPECT_TRUE(found);
}

// With a message log the run's end commits the lines posted as messages to it.
TEST_F(ReportRunTest, ReportLinesAsMessagesReachTheMessageLog) {
    const std::wstring log = m_dir.wstring() + L"/messages.log";
    SetLogFileName(log);
    SetReportLinesToMessages(true);
    ASSERT_EQ(Report(Sample("nc/O2000.nc")), 0);
    SetReportLinesToMessages(false);
    const std::string text = ReadBytes(log);
    SetLogFileName(L"");
    EXPECT_NE(text.find("Process 3"), std::string::npos);
    EXPECT_NE(text.find("--- run ---"), std::string::npos);
}

} // namespace

namespace {

// A process's tool lines show the offsets its own tool ran with, also when the block that changes to
// the next tool selects that tool's offsets too.
TEST_F(ReportRunTest, ProcessToolLinesShowTheProcessToolsOffsets) {
    const std::wstring program = WriteFile(
        "offsets.nc", "%\nO2006\nT01 M06 D01 H01\nG01 X10. F100\nT02 M06 D02 H02\nG01 X20.\nM30\n%\n");
    FreeReportSheets();
    const size_t before = ReadBytes(m_report).size();
    ASSERT_EQ(Report(program), 0);
    const std::string text = ReadBytes(m_report).substr(before);
    std::vector<std::string> lines;
    for (const std::string& line : SplitAt(text, "\n"))
        if (line.rfind("Tool T", 0) == 0 || line.rfind("Length H", 0) == 0)
            lines.push_back(line.substr(0, line.find(" =")));
    EXPECT_EQ(lines, (std::vector<std::string>{"Tool T1 D1", "Length H1", "Tool T2 D2", "Length H2"})) << text;
}

TEST_F(ReportRunTest, ProgramWithoutToolChange) {
    const std::wstring program = WriteFile("notool.nc", "%\nO2005\nG00 X0. Y0. Z5.\nG01 X10. F100\nM30\n%\n");
    for (int atStart : {0, 1}) {
        GetReportOptions().rowAtStart = static_cast<int16_t>(atStart);
        FreeReportSheets();
        ASSERT_EQ(Report(program), 0);
        ProcessSheet* sheet = CurrentReportSheet();
        ASSERT_NE(sheet, nullptr);
        if (atStart == 0) {
            ASSERT_EQ(sheet->rows.size(), 1u); // the totals only
        } else {
            ASSERT_EQ(sheet->rows.size(), 2u);
            EXPECT_EQ(sheet->rows[0].processNumber, 0);
            EXPECT_EQ(sheet->rows[0].cells[0], L"0(TUD1)");
            EXPECT_EQ(sheet->rows[0].cells[1], L"T0"); // no tool: the channel's last tool number
            EXPECT_EQ(std::stod(sheet->rows[0].cells[13]), 10.0);
        }
        EXPECT_EQ(sheet->rows.back().processNumber, -1);
    }
}

} // namespace

namespace {

// The tool report after an ordinary run reads that run's per-tool statistics (each tool's moves from
// where the previous tool left off, unlike the report run's processes).
TEST_F(ReportRunTest, ToolReportAfterAnOrdinaryRun) {
    RunContinuously(Sample("nc/O2000.nc"));
    ASSERT_EQ(WriteToolReport(), 0);
    ExpectGolden(ReadBytes(m_report), "O2000-tools-ordinary.txt");
}

// The cutting-distance check of the simulation settings adds each tool's ratio line after its
// cutting distance; a tool whose denominator is zero has none either way.
TEST_F(ReportRunTest, CuttingDistanceCheckAddsTheRatioLine) {
    RunContinuously(Sample("nc/O2000.nc"));
    ReportStatsOf(1).ratioNumerator = 3.0;
    ReportStatsOf(1).ratioDenominator = 2.0;
    ReportStatsOf(2).ratioNumerator = 5.0;
    ReportStatsOf(2).ratioDenominator = 0.0;
    int16_t& check = GetGuiSimSettings().checkCutDist;
    const int16_t kept = check;
    for (const int16_t on : {0, 1}) {
        SCOPED_TRACE(on);
        m_report = WriteFile(on ? "report-on.txt" : "report-off.txt", "");
        SetKernelPath(18, 0, m_report, 1);
        check = on;
        ASSERT_EQ(WriteToolReport(), 0);
        CloseReportTextFile();
        const std::vector<std::string> lines = SplitAt(ReadBytes(m_report), "\n");
        std::vector<std::string> ratios;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("Ratio", 0) != 0) continue;
            ASSERT_GT(i, 0u);
            EXPECT_EQ(lines[i - 1].rfind("Cutting distance", 0), 0u) << lines[i - 1];
            ratios.push_back(lines[i]);
        }
        if (on) {
            ASSERT_EQ(ratios.size(), 1u);
            EXPECT_NE(ratios[0].find("    1.5000"), std::string::npos) << ratios[0];
        } else {
            EXPECT_TRUE(ratios.empty());
        }
    }
    check = kept;
}

} // namespace

namespace {

// A machine stop that marks its alarm for the report (during a report run only alarms are kept).
const mlxConstLanguageTag kStopAlarm[] = {{-2001, L"Measure the depth"}};

int StopWithMessage(NcAddressGroup* g, NcCommandDef* d) {
    const int r = OnCmd_MACHINE_STOP(g, d);
    PostNcMessage(-2001, 0, 0, 128);
    return r;
}

TEST_F(ReportRunTest, MachineStopMessageBecomesTheBreakLabel) {
    BindStop(0, StopWithMessage);
    SetErrorMessLanguageTables(kStopAlarm, 1, nullptr, 0);
    ReportDescriptor& d = GetReportColumnSet();
    d.states[20].available = 1;
    d.states[20].selected = 1;
    ASSERT_EQ(Report(Sample("nc/O2000.nc")), 0);
    ProcessSheet* sheet = CurrentReportSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows.size(), 4u);
    // Taken over at the stop in process 1 and shown by the next row filled: process 1 itself.
    const std::wstring cell = sheet->rows[0].cells[20];
    ASSERT_EQ(cell.substr(0, 20), L"Measure the depth / ");
    // Its value: process 1's times up to the stop (cutting, rapid, the stop, the tool change).
    const double process1 = std::stod(sheet->rows[0].cells[18]);
    EXPECT_NEAR(std::stod(cell.substr(20)), process1, 2e-4);
    EXPECT_EQ(sheet->rows[1].cells[20], L"");
    SetErrorMessLanguageTables(nullptr, 0, nullptr, 0);
}

} // namespace

namespace {

// Splits the report text file into its lines (CR LF ends each).
std::vector<std::string> ReportLines(const std::string& bytes) {
    std::vector<std::string> lines = SplitAt(bytes, "\r\n");
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& l : lines)
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

// The sample lathe with its turret word replaced by a plain tool number and an M06 change.
std::string LatheWithToolChange(std::string text) {
    const std::string turret = "TURRET_Ttthh    T";
    const size_t at = text.find(turret);
    if (at == std::string::npos) return {};
    text.replace(at, turret.size(), "TOOL_NUMBER     T\nCHANGE_TOOL     M06\nTOOLCHANGE_TIME 2.0");
    return text;
}

TEST_F(ReportRunTest, LatheChannelWritesItsOwnLabels) {
    const std::string lathe = LatheWithToolChange(ReadBytes(Sample("machines/lathe_2axis.mch")));
    ASSERT_FALSE(lathe.empty());
    ASSERT_EQ(LoadMachineFile(WriteFile("lathe.mch", lathe).c_str()), 0);
    const std::wstring program =
        WriteFile("turn.nc", "%\nO3000\nG98\nT1 M06\nG00 X50. Z5.\nG01 Z-20. F100\nG00 X60. Z5.\n"
                             "T2 M06\nG00 X40. Z2.\nG01 Z-10. F100\nG00 X60.\nM30\n%\n");
    ASSERT_EQ(Report(program), 0);
    ProcessSheet* sheet = CurrentReportSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows.size(), 3u);
    const std::vector<std::string> lines = ReportLines(ReadBytes(m_report));
    // Positions carry X and Z only: the start and every process in one line, no machine line.
    EXPECT_TRUE(HasLineStartingWith(lines, "Start position X0.000 Y0.000 Z0.000"));
    EXPECT_FALSE(HasLineStartingWith(lines, "Machine position"));
    EXPECT_FALSE(HasLineStartingWith(lines, "Position X0.000 Y"));
    // Each process starts from the from point, the position at the run's start.
    EXPECT_TRUE(HasLineStartingWith(lines, "Position X0.000 Z0.000 machine Z0.000"));
    // The tool line names the tool and its turret values; the mill's offset lines are not written.
    EXPECT_TRUE(HasLineStartingWith(lines, "Tool T1 turret values "));
    EXPECT_TRUE(HasLineStartingWith(lines, "Tool T2 turret values "));
    EXPECT_FALSE(HasLineStartingWith(lines, "Length H"));
    // The closing tool block: each tool with its summed time, between the lathe's headings.
    const auto at = std::find(lines.begin(), lines.end(), "Tool  time");
    ASSERT_NE(at, lines.end());
    ASSERT_EQ(at[-1], "Tools");
    EXPECT_EQ(at[1], "----");
    EXPECT_EQ(at[2].substr(0, 3), "T1 ");
    EXPECT_EQ(at[3], "----");
    EXPECT_EQ(at[4].substr(0, 3), "T2 ");
    EXPECT_EQ(at[5], "----");
    EXPECT_EQ(at[6], "----------");
    EXPECT_GT(std::stod(at[2].substr(3)), 0.0);
    EXPECT_FALSE(HasLineStartingWith(lines, "Tool  time  D  H"));
}

// The report runs the whole program whatever break points the user chose for ordinary runs: the
// stop at tool changes, the stop after the next block and a break mark in the text; they are in
// force again afterwards.
TEST_F(ReportRunTest, BreakPointsDoNotCutTheReportShort) {
    struct Case {
        const char* name;
        int16_t breakBits; // the standard break point
        bool mark;         // a break mark behind the first tool change
    } cases[] = {
        {"stop at tool changes", 0x8, false},
        {"stop after the next block", 0x10, false},
        {"break mark", 0x1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(guiSetStdBreakPoint(c.breakBits), 0);
        const int16_t toolChangeStop = GetGuiSimSettings().toolChangeStop;
        const std::wstring program = Sample("nc/O2000.nc");
        ASSERT_EQ(LoadNcProgram(program), 0);
        SetKernelPath(5, 0, program, 1);
        NcTextBuffer& b = GetNcTextBuffer();
        int64_t mark = -1;
        if (c.mark) {
            const std::wstring text(b.text.begin(), b.text.begin() + b.mainEnd);
            const size_t change = text.find(L"T01 M06");
            ASSERT_NE(change, std::wstring::npos);
            mark = static_cast<int64_t>(text.find(L'\n', change));
            b.text[static_cast<size_t>(mark)] = kStopMark;
        }
        treset_sw(0);
        FreeReportSheets();
        BuildProcessReportRows();
        SetReportDecimals();
        std::ofstream(platform::NativePath(m_report), std::ios::trunc).close();
        ASSERT_EQ(RunProcessReport(), 0);
        ProcessSheet* sheet = CurrentReportSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->rows.size(), 4u); // the three processes and the totals
        EXPECT_NE(ReadBytes(m_report).find("--- run ---"), std::string::npos);
        int16_t bits = 0;
        ASSERT_EQ(guiGetStdBreakPoint(&bits), 0);
        EXPECT_EQ(bits, c.breakBits);
        EXPECT_EQ(GetGuiSimSettings().toolChangeStop, toolChangeStop);
        EXPECT_EQ(GetRunControlState().ignoreStopMarks, 0);
        if (mark >= 0) {
            EXPECT_EQ(b.text[static_cast<size_t>(mark)], kStopMark) << "the user's mark stays";
            b.text[static_cast<size_t>(mark)] = L'\n';
        }
    }
    ASSERT_EQ(guiSetStdBreakPoint(0x1), 0);
}

TEST_F(ReportRunTest, ProductLineNamesTheEdition) {
    struct Case {
        uint32_t bits;
        const wchar_t* name;
        const wchar_t* suffix;
        const wchar_t* want;
    };
    const Case cases[] = {
        {kEditionKiv, L"Kiv", L"", L"MILVOX Kiv 2025.0.3"},
        {kEditionVorn, L"Vorn", L"b", L"MILVOX Kiv 2025.0.3b"},
        {kEditionTool, L"TOOLvorl", L"", L"MILVOX/TOOLvorl 2025.0.3"},
        {kEditionTool, L"TOOLvorl", L"-rc1", L"MILVOX/TOOLvorl 2025.0.3-rc1"},
    };
    NcKernelSettings& k = GetNcKernelSettings();
    const uint32_t kept = k.productMode;
    const EnvironmentInfo keptEnv = GetEnvironmentInfo();
    for (const Case& c : cases) {
        k.productMode = (kept & ~(kEditionKiv | kEditionTool | kEditionVorn)) | c.bits;
        std::wcscpy(GetEnvironmentInfo().modeName, c.name);
        std::wcscpy(GetEnvironmentInfo().buildSuffix, c.suffix);
        EXPECT_EQ(ReportProductLine(), c.want);
    }
    k.productMode = kept;
    GetEnvironmentInfo() = keptEnv;
}

} // namespace

namespace {

// Clearing the report after an ordinary run: times, tool statistics and the latch start again, the
// tools' start Z is the machine's Z at the clear.
TEST_F(ReportRunTest, ClearReportForgetsTheRunsSoFar) {
    RunContinuously(Sample("nc/O2000.nc"));
    tagGUIPackParams before{};
    guiGetReportTime(&before);
    ASSERT_GT(before.dValue[0], 0.0);
    ToolRunStretch sum;
    ASSERT_TRUE(SumToolStretches(1, sum));
    GetStockCutLatches().optimisationStop = 1;
    const double z = MachinePosition()[2];
    ASSERT_NE(z, 0.0);

    guiClearReport();
    tagGUIPackParams after{};
    guiGetReportTime(&after);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(after.dValue[i], 0.0) << i;
    EXPECT_FALSE(SumToolStretches(1, sum));
    EXPECT_EQ(GetStockCutLatches().optimisationStop, 0);
    for (int tool : {1, 2, 10})
        EXPECT_EQ(ReportStatsOf(tool).startZ, z) << tool;
    // So are the run's distances: the tool report's totals start again with its tools' figures.
    const ReportRunStatistics cleared = ReadReportRunStatistics();
    EXPECT_EQ(cleared.distance1, 0.0);
    EXPECT_EQ(cleared.distance2, 0.0);
    // The tool report now lists no tool but the one mounted (its stretch restarts at the clear).
    ASSERT_EQ(WriteToolReport(), 0);
    const std::string text = ReadBytes(m_report);
    EXPECT_EQ(text.find("\r\nT01 "), std::string::npos);
    EXPECT_EQ(text.find("\r\nT10 "), std::string::npos);
    // Label, a blank, the distance in sixteen characters.
    EXPECT_NE(text.find("\r\nRapid distance           0.0000\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nCutting distance           0.0000\r\n"), std::string::npos) << text;
}

} // namespace

namespace {

// The stop comment of column 24 is the sequence-number text of the stop that closed the row.
TEST_F(ReportRunTest, SheetSplitRowsTakeTheirStopsSequenceText) {
    struct Case {
        const char* name;
        const char* program;
        std::vector<std::wstring> comments; // column 24 of the process rows, in order
    } cases[] = {
        {"stops with and without a sequence number",
         "%\nO2006\nN10 T01 M06\nN20 G01 X10. F100\nN30 M00 (CHECK)\nN40 G01 X20.\nM00\n"
         "N50 G01 X30.\nN60 M01\nN70 T02 M06\nN80 G01 X40.\nN90 M30\n%\n",
         {L"N30", L"", L"N60", L"N90"}},
        // A stop repeating the pending comment empties the row the last stop closed.
        {"a repeated sequence number",
         "%\nO2007\nN10 T01 M06\nN20 G01 X10. F100\nN30 M00\nG01 X20.\nN30 M00\nG01 X30.\nM30\n%\n",
         {L"", L"N30", L""}},
    };
    ReportOptions& o = GetReportOptions();
    o.sheetSplit = 1;
    o.splitAtMachineStop = 1;
    o.splitAtOptionalStop = 1;
    o.rowAtStart = 1;
    GetReportColumnSet().states[24].selected = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeReportSheets();
        ASSERT_EQ(Report(WriteFile("comments.nc", c.program)), 0);
        ProcessSheet* sheet = CurrentReportSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->rows.size(), c.comments.size() + 1);
        for (size_t i = 0; i < c.comments.size(); ++i) {
            EXPECT_EQ(sheet->rows[i].processNumber, static_cast<int32_t>(i)) << i;
            EXPECT_EQ(sheet->rows[i].cells[24], c.comments[i]) << i;
        }
        // Every recorded stop counted a sheet break; the program end is none.
        EXPECT_EQ(GetReportState().stopCount, static_cast<int32_t>(c.comments.size()) - 1);
    }
}

// An ordinary run after the report leaves the finished rows' comments alone.
TEST_F(ReportRunTest, OrdinaryRunKeepsTheFinishedReportsComments) {
    ReportOptions& o = GetReportOptions();
    o.sheetSplit = 1;
    o.splitAtMachineStop = 1;
    o.rowAtStart = 1;
    const std::wstring program = WriteFile(
        "kept.nc", "%\nO2013\nN10 T01 M06\nN20 G01 X10. F100\nN30 M00\nN40 G01 X20.\nN50 M00\nN60 M30\n%\n");
    ASSERT_EQ(Report(program), 0);
    ProcessSheet* sheet = CurrentReportSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows.size(), 4u);
    const std::vector<std::wstring> expected = {L"N30", L"N50", L"N60", L""};
    auto comments = [&] {
        std::vector<std::wstring> out;
        for (const ReportRow& row : sheet->rows)
            out.push_back(row.cells[24]);
        return out;
    };
    EXPECT_EQ(comments(), expected);
    RunContinuously(program);
    EXPECT_EQ(comments(), expected);
}

TEST_F(ReportRunTest, CommentOfTheBlockAfterARecordedStopIsTheToolDefinition) {
    ReportOptions& o = GetReportOptions();
    o.sheetSplit = 1;
    o.splitAtMachineStop = 1;
    const std::wstring program =
        WriteFile("atcdef.nc", "%\nO2008\nN10 T01 M06 (ROUGH)\nN20 M00\nN30 G01 X10. F100 (ATCDEF T$3 DIA = 6.)\n"
                               "N40 G01 X20. (LATER)\nN50 M30\n%\n");
    ASSERT_EQ(Report(program), 0);
    EXPECT_EQ(std::wstring(GetToolDefinitionComment().text), L"ATCDEF T$3 DIA = 6.");
}

// The CSV summary gives the time and the count of the machine and optional stops executed.
TEST_F(ReportRunTest, SummaryShowsTheStopTimesAndCounts) {
    // The machine file gives no stop times; the run takes these.
    GetRunControlState().optionalStopTime = 0.25;
    GetReportOptions().sheetSplit = 1;
    GetReportOptions().splitAtMachineStop = 1;
    const std::wstring program =
        WriteFile("summary.nc", "%\nO2009\nN10 T01 M06\nN20 G01 X10. F100\nN30 M00\nN40 M01\nN50 M00\nN60 M30\n%\n");
    ASSERT_EQ(Report(program), 0);
    const std::wstring csv = WriteFile("summary.csv", "");
    ASSERT_EQ(PrepareCsvColumnOrder(), 0);
    ASSERT_EQ(WriteChannelCsvReport(csv), 0);
    const std::vector<std::string> lines = SplitAt(ReadBytes(csv), "\r\n");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Program,Channel programs,Machine,Stop time,Optional stop time,Stops,Optional stops,");
    EXPECT_EQ(lines[2], "summary.nc,summary.nc,vertical_mill_3axis.mch,1.0000,0.2500,2,1,");
}

// The per-tool report after an ordinary run tells of that run, not of an earlier report run.
TEST_F(ReportRunTest, PerToolSummaryTellsOfTheRunItReports) {
    ASSERT_EQ(Report(WriteFile("one.nc", "%\nO2010\nT01 M06\nG01 X10. F100\nM00\nM30\n%\n")), 0);
    guiClearReport();
    RunContinuously(WriteFile("three.nc", "%\nO2011\nT01 M06\nG01 X10. F100\nM00\nM00\nM00\nM30\n%\n"));
    const std::wstring csv = WriteFile("three.csv", "");
    ASSERT_EQ(WriteCsvReport(&csv), 0);
    const std::vector<std::string> lines = SplitAt(ReadBytes(csv), "\r\n");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Program,Channel programs,Machine,Tool change,Other,Total,Stop time,Stops,");
    const std::vector<std::string> values = SplitAt(lines[2], ",");
    ASSERT_EQ(values.size(), 9u) << lines[2];
    EXPECT_EQ(values[0], "three.nc");
    EXPECT_EQ(values[6], "1.5000");
    EXPECT_EQ(values[7], "3");
}

// In the editions that compare optimised lengths, a tool the run used shows its optimised length,
// never the mark of an unused tool: in the per-tool report after an ordinary run and in the rows of a
// report run cut into sheets, as in one cut at tool changes.
TEST_F(ReportRunTest, ToolsTheRunUsedShowTheirOptimisedLength) {
    NcKernelSettings& k = GetNcKernelSettings();
    const uint32_t kept = k.productMode;
    k.productMode = kEditionVorn;
    const std::wstring program = WriteFile("used.nc", "%\nO2013\nT01 M06\nG01 X10. F100\nM00\n"
                                                      "T02 M06\nG01 X20.\nM00\nM30\n%\n");
    struct Case {
        const char* name;
        bool reportRun, sheetSplit;
        std::vector<size_t> toolRows;
    } cases[] = {
        {"per-tool report", false, false, {0, 1}},
        {"sheets", true, true, {1, 2}},
        {"tool changes", true, false, {0, 1}},
    };
    for (const Case& c : cases) {
        GetReportOptions() = ReportOptions{};
        GetReportOptions().sheetSplit = c.sheetSplit;
        GetReportOptions().splitAtMachineStop = c.sheetSplit;
        GetReportOptions().rowAtStart = c.sheetSplit;
        GuiOptimSettings& o = GetGuiOptimSettings();
        o.t = 1;
        o.toolMargin = 100.0;
        if (c.reportRun) {
            ASSERT_EQ(Report(program), 0) << c.name;
        } else {
            RunContinuously(program);
            ASSERT_EQ(WriteCsvReport(nullptr), 0);
            // The tool report's optimised length of each of the two tools.
            std::ofstream(platform::NativePath(m_report), std::ios::trunc).close();
            ASSERT_EQ(WriteToolReport(), 0);
            int lengths = 0;
            for (const std::string& line : SplitAt(ReadBytes(m_report), "\r\n")) {
                if (line.rfind("Optimised length", 0) != 0) continue;
                ++lengths;
                EXPECT_EQ(std::stod(line.substr(16)), 100.0) << line;
            }
            EXPECT_EQ(lengths, 2);
        }
        const ProcessSheet* sheet = CurrentReportSheet();
        ASSERT_NE(sheet, nullptr);
        for (size_t row : c.toolRows) {
            ASSERT_LT(row, sheet->rows.size()) << c.name;
            const std::wstring& cell = sheet->rows[row].cells[8];
            EXPECT_EQ(cell.rfind(L"100.0000 (", 0), 0u) << c.name << " row " << row << ": " << cell;
        }
        o.t = 0;
        o.toolMargin = 0.0;
    }
    k.productMode = kept;
}

// The text report's tool-change lines: the processes' own times add up to the run's total, also in a
// run cut into sheets, where the tool changes fall inside the processes, and in a run whose machine
// stops open processes of their own, which change no tool.
TEST_F(ReportRunTest, ProcessToolChangeTimesAddUpToTheRunsTotal) {
    const std::wstring program = WriteFile("changes.nc", "%\nO2014\nT01 M06\nG01 X10. F100\nM00\n"
                                                         "G01 X20.\nM00\nT02 M06\nG01 X25.\nM30\n%\n");
    const struct {
        const char* name;
        bool sheets, stopProcesses;
        int lines;
    } modes[] = {
        {"a process per tool change", false, false, 2},
        {"a process per sheet", true, false, 3},
        {"machine stops open processes", false, true, 4},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        const bool sheets = mode.sheets;
        GetReportOptions() = ReportOptions{};
        GetReportOptions().sheetSplit = sheets;
        GetReportOptions().splitAtMachineStop = sheets;
        GetReportOptions().rowAtStart = sheets;
        GetReportOptions().processAtMachineStop = mode.stopProcesses;
        std::ofstream(platform::NativePath(m_report), std::ios::trunc).close();
        ASSERT_EQ(Report(program), 0);
        double processes = 0.0, total = -1.0;
        int lines = 0;
        for (const std::string& line : SplitAt(ReadBytes(m_report), "\r\n")) {
            if (line.rfind("Tool change time", 0) != 0) continue;
            std::istringstream in(line.substr(16));
            std::string word;
            double own = 0.0;
            in >> own >> word >> total;
            processes += own;
            ++lines;
        }
        EXPECT_EQ(lines, mode.lines);
        EXPECT_NEAR(total, 8.0, 1e-9); // two changes of the mill's 4.0
        EXPECT_NEAR(processes, total, 1e-9);
    }
}

// In tool-change mode a machine stop opens a process of its own number, and the process it ends
// has no third time. The process the stop opened changed no tool: its third time is its dwell alone.
TEST_F(ReportRunTest, MachineStopCountedLikeAToolChange) {
    GetReportOptions().processAtMachineStop = 1;
    const std::wstring program = WriteFile(
        "m00process.nc", "%\nO2012\nN10 T01 M06\nN20 G01 X10. F100\nN30 M00\nN40 G01 X20.\nN45 G04 X3.\n"
                         "N50 T02 M06\nN60 G01 X30.\nN70 M30\n%\n");
    ASSERT_EQ(Report(program), 0);
    ProcessSheet* sheet = CurrentReportSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows.size(), 4u);
    const int32_t numbers[] = {1, 2, 3};
    const wchar_t* tools[] = {L"T1", L"T1", L"T2"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sheet->rows[i].processNumber, numbers[i]) << i;
        EXPECT_EQ(sheet->rows[i].cells[1], tools[i]) << i;
    }
    EXPECT_EQ(std::stod(sheet->rows[0].cells[17]), 0.0); // ended at the machine stop
    EXPECT_NEAR(std::stod(sheet->rows[1].cells[17]), 3.0 / 60, 1e-4);
    EXPECT_NEAR(std::stod(sheet->rows[2].cells[17]), 4.0, 1e-9); // the mill's TOOLCHANGE_TIME
    EXPECT_EQ(GetReportState().processCount, 1);
}

} // namespace

namespace {

// An alarm that stops the run leaves the rest of the program out of the report: the run says so
// instead of answering as for the whole program. A program that runs to its end, or returns from its
// own level, answers 0.
TEST_F(ReportRunTest, AnAlarmThatStopsTheRunFailsTheReport) {
    const struct {
        const char* name;
        const char* text;
        bool failed;
    } cases[] = {
        {"call of a missing program", "%\nO2020\nT01 M06\nG01 X10. F100\nM98 P9999\nT02 M06\nG01 X20.\nM30\n%\n",
         true},
        {"program end", "%\nO2020\nT01 M06\nG01 X10. F100\nT02 M06\nG01 X20.\nM30\n%\n", false},
        {"end of the text", "%\nO2020\nT01 M06\nG01 X10. F100\nT02 M06\nG01 X20.\n", false},
        {"return from the main program", "%\nO2020\nT01 M06\nG01 X10. F100\nT02 M06\nG01 X20.\nM99\n%\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int result = Report(WriteFile("alarm.nc", c.text));
        if (c.failed)
            EXPECT_EQ(result, kReportRunStoppedByAlarm);
        else
            EXPECT_EQ(result, 0);
        // The processes that ran keep their rows either way.
        ProcessSheet* sheet = CurrentReportSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_FALSE(sheet->rows.empty());
        EXPECT_EQ(sheet->rows.front().cells[1], L"T1");
        EXPECT_EQ(sheet->rows.size(), c.failed ? 2u : 3u);
    }
    // A dialect may end its main program by a stop request of its own, with no alarm: the program
    // ran whole.
    BindStop(0, [](NcAddressGroup*, NcCommandDef*) {
        GetRunControlState().stopRequest = 1;
        return 0;
    });
    EXPECT_EQ(Report(WriteFile("ended.nc", "%\nO2021\nT01 M06\nG01 X10. F100\nM00\nG01 X20.\n%\n")), 0);
}

} // namespace

namespace {

// A process's end note and stop kind tell what ended it: a stop met on the way, which ended nothing,
// does not count.
TEST_F(ReportRunTest, EndNoteAndStopKindAreWhatEndedTheProcess) {
    const struct {
        const char* name;
        bool sheets, splitAtMachineStop, splitAtOptionalStop;
        const char* text;
        std::vector<std::wstring> notes, stops;
    } cases[] = {
        {"a tool change after an optional stop, a machine stop before the end", false, false, false,
         "%\nO2031\nT01 M06\nG01 X10. F100\nM01\nT02 M06\nG01 X20.\nM00\nG01 X30.\nM30\n%\n",
         {L"Tool change end", L""},
         {L"", L""}},
        {"the one tool change of the program opens its first process", false, false, false,
         "%\nO2034\nT01 M06\nG01 X10. F100\nM30\n%\n",
         {L""},
         {L""}},
        {"a sheet ended at an optional stop after a machine stop", true, false, true,
         "%\nO2032\nT01 M06\nG01 X10. F100\nM00\nG01 X20.\nM01\nG01 X30.\nM30\n%\n",
         {L"", L""},
         {L"OPTSTOP", L"REWINDSTOP"}},
        {"a sheet ended at a machine stop after an optional stop", true, true, false,
         "%\nO2033\nT01 M06\nG01 X10. F100\nM01\nG01 X20.\nM00\nG01 X30.\nM30\n%\n",
         {L"Stop end", L""},
         {L"MCHSTOP", L"REWINDSTOP"}},
    };
    SetReportSheetMode(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportOptions& o = GetReportOptions();
        o = ReportOptions{};
        o.sheetSplit = c.sheets;
        o.rowAtStart = c.sheets;
        o.splitAtMachineStop = c.splitAtMachineStop;
        o.splitAtOptionalStop = c.splitAtOptionalStop;
        ASSERT_EQ(Report(WriteFile("ends.nc", c.text)), 0);
        ProcessSheet* sheet = CurrentReportSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->rows.size(), c.notes.size() + 1); // and the totals
        for (size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_EQ(sheet->rows[i].cells[29], c.notes[i]) << i;
            EXPECT_EQ(sheet->rows[i].cells[32], c.stops[i]) << i;
        }
    }
    SetReportSheetMode(0);
}

} // namespace

namespace {

// A machine file that failed to load leaves the machine not ready: the interpreter refuses the run,
// and the report run says so instead of answering for a program of no blocks.
TEST_F(ReportRunTest, ARefusedRunFailsTheReport) {
    const std::wstring program = WriteFile("refused.nc", "%\nO2040\nT01 M06\nG01 X10. F100\nM30\n%\n");
    ASSERT_EQ(LoadNcProgram(program), 0);
    SetKernelPath(5, 0, program, 1);
    treset_sw(0);
    GetRunControlState().machineReady = 0;
    BuildProcessReportRows();
    SetReportDecimals();
    EXPECT_EQ(RunProcessReport(), -1004);
    // Nothing ran: no closing block tells of a run.
    EXPECT_EQ(ReadBytes(m_report).find("--- run ---"), std::string::npos);
}

} // namespace
