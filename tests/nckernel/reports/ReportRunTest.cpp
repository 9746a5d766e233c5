// The report run on the three-tool sample program: processes per tool change, the CSV and text
// reports against golden files checked by hand, and the sums the totals row must show.

#include "ReportTestSupport.h"

#include "nckernel/motion/TotalsPreRun.h"
#include "nckernel/motion/WordDuplication.h"
#include "nckernel/reports/ToolReport.h"

#include <cstdlib>
#include <fstream>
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

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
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
    for (const std::string& line : Split(csvBytes, "\r\n")) {
        if (line.empty() || line.find("Process report") == 0) continue;
        if (line.find("Program,") == 0 || line.find("O2000") == 0) continue;
        EXPECT_EQ(Split(line, ",").size(), 11u) << line;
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
    const std::vector<std::string> lines = Split(perToolBytes, "\r\n");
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

} // namespace

namespace {

int g_cuts = 0;
int g_refusedDuringRun = 0;

// Carries the record out; at the second cutting record the user stops, and a second run asked for
// meanwhile is refused.
void StopAtSecondCut(int kind, int motionKind, int pathClass) {
    ApplyMotionRecord(kind, motionKind, pathClass);
    if (motionKind != 3 || ++g_cuts != 2) return;
    const int before = CountMessages(-1004);
    blockexec();
    g_refusedDuringRun = CountMessages(-1004) - before;
    GetRunControlState().userStop = 1;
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
