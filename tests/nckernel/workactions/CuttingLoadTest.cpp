// The cutting-load history proved like a machinist: a 10 mm flat end mill cuts a slot and an arc in a
// box stock, and every record's volume, time, length and removal rate is worked by hand from the
// program; the history's CSV must show the same figures.
#include "cutsolid/slbass.h"
#include "nckernel/GuiReports.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/reports/ReportRun.h"
#include "nckernel/reports/ToolReport.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "toolform/toolstock.h"

#include "nckernel/interp/FeedRate.h"
#include "nckernel/motion/MotionState.h"
#include "toolform/qxltoollib.h"

#include "../../toolform/toolshape/bitecheck.h"
#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "WorkTestSupport.h"

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double kLoadPi = 3.14159265358979323846;

// A block of the program and the records it made, in history order.
struct LoadBlockRecords {
    std::string block;
    std::vector<CuttingLoadRecord> records;
};

class CuttingLoadTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        GetNcKernelSettings().appDataFolder = GetNcKernelSettings().workFolder;
        ClearKernelPathTable();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        {
            // The default work is left to the first rebuild: the tests load their box over it.
            const WorkStockBuildsDeferred deferred;
            ASSERT_EQ(samplemill::SetUp(0x20), 0);
        }
        ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\nT2 FLAT 10 50 20\r\n").c_str(),
                               false),
                  0);
    }
    void TearDown() override {
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        FreeStockSlots();
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }

    // The box 100 x 100 x 50 with its top at Z0, from X0 Y0; load recording on.
    void Prepare(bool async) {
        slBassThreadPoolInit(async ? 4 : 1);
        SetTempEnvFlag(kTempEnvAsyncCutting, async ? 1 : 0);
        CoarseWork(0);
        guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0});
        ResetSimulationState();
        ASSERT_EQ(guiBatchSetCutVolume(1), 0);
    }
    static double Volume() {
        slBassThreadPoolWait();
        return slVolumeBass(GetStockSlot(0)->bass);
    }
    static double Pitch() { return GetStockSlot(0)->bass->dTileSize; }

    void Run(const std::string& program) {
        LoadText(program);
        RunLoadedProgramFromOrigin();
    }

    // The records grouped by the program line they name.
    static std::vector<LoadBlockRecords> ByBlock() {
        std::vector<LoadBlockRecords> out;
        const NcTextBuffer& text = GetNcTextBuffer();
        for (const CuttingLoadRecord& r : GetCuttingLoadRecords()) {
            std::string line;
            for (int64_t p = r.textPosition; text.At(p) != 0 && text.At(p) != L'\n' && text.At(p) != L'\r'; ++p)
                line += static_cast<char>(text.At(p));
            if (out.empty() || out.back().block != line) out.push_back({line, {}});
            out.back().records.push_back(r);
        }
        return out;
    }
    static double Sum(const std::vector<CuttingLoadRecord>& records, float CuttingLoadRecord::*field) {
        double s = 0;
        for (const CuttingLoadRecord& r : records)
            s += r.*field;
        return s;
    }
};

const char* const kLoadSlotProgram = "O0001\n"
                                    "G90 G54 G17 G40 G80\n"
                                    "T1 M06\n"
                                    "S3000 M03\n"
                                    "G00 X-10. Y50. Z5.\n"
                                    "G01 Z-5. F500\n"
                                    "X5.\n"
                                    "X95.\n"
                                    "X110.\n"
                                    "G00 Z50.\n"
                                    "M30\n";

// Full-width slot, 10 wide and 5 deep across the 100 long box at F500; the plunge beside the box cuts
// nothing. Entering to X5 the cutter sweeps a 5 x 10 strip and its front half disc; from X5 to X95 it
// cuts a full-width slot: 10 x 5 x 90 mm3 at width x depth x feed = 10 x 5 x 500 / 60 mm3/s; leaving
// it takes the corners its half disc left at the far wall. 5000 mm3 in all.
TEST_F(CuttingLoadTest, SlotRecordsWorkedByHand) {
    static const mlxConstLanguageTag texts[] = {{1524, L"Volume,Time,Length,Program,Tool"}};
    SetMessLanguageTable(texts, 1);
    const double halfDisc = kLoadPi * 25 / 2;
    struct Move {
        const char* block;
        double length, volume;
    } moves[] = {
        {"G01 Z-5. F500", 10, 0},
        {"X5.", 15, (50 + halfDisc) * 5},
        {"X95.", 90, 10 * 5 * 90},
        {"X110.", 15, (50 - halfDisc) * 5},
    };
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async);
        Prepare(async);
        const double before = Volume();
        Run(kLoadSlotProgram);
        const double cut = before - Volume();
        // The coarse grid loses a little at the slot's walls.
        ASSERT_NEAR(cut, 5000, 0.02 * 5000);
        const std::vector<LoadBlockRecords> blocks = ByBlock();
        ASSERT_EQ(blocks.size(), std::size(moves));
        double volume = 0;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Move& m = moves[i];
            SCOPED_TRACE(m.block);
            EXPECT_EQ(blocks[i].block, m.block);
            // Time = length / feed, in seconds.
            EXPECT_NEAR(Sum(blocks[i].records, &CuttingLoadRecord::length), m.length, 1e-4);
            EXPECT_NEAR(Sum(blocks[i].records, &CuttingLoadRecord::seconds), m.length / 500 * 60, 1e-4);
            const double v = Sum(blocks[i].records, &CuttingLoadRecord::volume);
            EXPECT_NEAR(v, m.volume, 0.02 * m.volume + 2 * 10 * Pitch()) << v;
            volume += v;
            for (const CuttingLoadRecord& r : blocks[i].records) {
                EXPECT_EQ(r.tool, 1);
                EXPECT_FLOAT_EQ(r.feed, 500);
                EXPECT_FLOAT_EQ(r.speed, 3000);
                ASSERT_GT(r.seconds, 0);
            }
        }
        // The full-width stretch: its removal rate.
        const double rate = Sum(blocks[2].records, &CuttingLoadRecord::volume) /
                            Sum(blocks[2].records, &CuttingLoadRecord::seconds);
        EXPECT_NEAR(rate, 10.0 * 5.0 * 500.0 / 60.0, 0.03 * rate);
        EXPECT_NEAR(volume, cut, 1e-3 * cut);
        EXPECT_NEAR(GetCuttingLoadTotals().run, cut, 1e-3 * cut);

        // The CSV: one line per record, volume, seconds and length as the history holds them.
        const std::filesystem::path csv = std::filesystem::path(GetNcKernelSettings().workFolder) / "load.csv";
        ASSERT_EQ(WriteGraphCsv(csv.wstring().c_str()), 0);
        const std::vector<std::string> lines = ReadLines(csv.wstring());
        const auto& records = GetCuttingLoadRecords();
        ASSERT_EQ(lines.size(), records.size() + 1);
        EXPECT_EQ(lines[0], "Volume,Time,Length,Program,Tool");
        size_t i = 1;
        for (const LoadBlockRecords& b : blocks)
            for (const CuttingLoadRecord& r : b.records) {
                const std::wstring w = FormatAdaptive(r.volume) + L"," + FormatAdaptive(r.seconds) + L"," +
                                       FormatAdaptive(r.length) + L",";
                EXPECT_EQ(lines[i++], std::string(w.begin(), w.end()) + b.block + ",1");
            }
        std::filesystem::remove(csv);
    }
    SetMessLanguageTable(nullptr, 0);
}

// An arc is fed along its length, not its chord: a half circle of radius 30 is 30 pi long; a full
// circle, whose ends meet, as long as its circumference. The cases share one box: the two half circles
// cut the box's two halves at Z-2, the full circle a fresh layer at Z-4 under them, so each arc still
// removes material.
TEST_F(CuttingLoadTest, ArcRecordsTakeTheArcLength) {
    struct Case {
        const char* arc;
        const char* depth;
        double length;
    } cases[] = {
        {"G02 X80. Y50. R30.", "-2.", 30 * kLoadPi},
        {"G03 X80. Y50. R30.", "-2.", 30 * kLoadPi},
        {"G02 I30.", "-4.", 60 * kLoadPi},
    };
    for (const bool async : {false, true}) {
        Prepare(async);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.arc) + (async ? " async" : ""));
            ClearGraphRecords();
            Run(std::string("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\nG00 X20. Y50. Z5.\n"
                            "G01 Z") +
                c.depth + " F600\n" + c.arc + "\nG00 Z50.\nM30\n");
            const std::vector<LoadBlockRecords> blocks = ByBlock();
            ASSERT_EQ(blocks.size(), 2u);
            ASSERT_EQ(blocks[1].block, c.arc);
            // The interpolated points lie on the arc: the chords fall short by far less than a percent.
            EXPECT_NEAR(Sum(blocks[1].records, &CuttingLoadRecord::length), c.length, 5e-3 * c.length);
            EXPECT_NEAR(Sum(blocks[1].records, &CuttingLoadRecord::seconds), c.length / 600 * 60,
                        5e-3 * c.length / 600 * 60);
            EXPECT_GT(Sum(blocks[1].records, &CuttingLoadRecord::volume), 0);
        }
    }
}

// Two tools cut one slot each: each record names the tool that cut it, the CSV's tool filter keeps
// only that tool's records, and the run's total holds both.
TEST_F(CuttingLoadTest, EachToolsRecordsAreItsOwn) {
    Prepare(false);
    const double before = Volume();
    Run("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\nG00 X-10. Y30. Z5.\nG01 Z-5. F500\nX110.\nG00 Z50.\n"
        "T2 M06\nS2000 M03\nG00 X-10. Y70. Z5.\nG01 Z-2. F400\nX110.\nG00 Z50.\nM30\n");
    const double cut = before - Volume();
    double first = 0, second = 0;
    for (const CuttingLoadRecord& r : GetCuttingLoadRecords()) {
        ASSERT_TRUE(r.tool == 1 || r.tool == 2) << r.tool;
        (r.tool == 1 ? first : second) += r.volume;
        EXPECT_FLOAT_EQ(r.feed, r.tool == 1 ? 500 : 400);
        EXPECT_FLOAT_EQ(r.speed, r.tool == 1 ? 3000 : 2000);
    }
    EXPECT_NEAR(first, 5000, 0.02 * 5000);
    EXPECT_NEAR(second, 2000, 0.03 * 2000);
    EXPECT_NEAR(first + second, cut, 1e-3 * cut);
    EXPECT_NEAR(GetCuttingLoadTotals().run, cut, 1e-3 * cut);
    const std::filesystem::path csv = std::filesystem::path(GetNcKernelSettings().workFolder) / "t2.csv";
    GetCuttingLoadTotals().toolFilter = 2;
    ASSERT_EQ(WriteGraphCsv(csv.wstring().c_str()), 0);
    GetCuttingLoadTotals().toolFilter = 0;
    const std::vector<std::string> lines = ReadLines(csv.wstring());
    ASSERT_GT(lines.size(), 1u);
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(lines[i].size() - 2), ",2") << lines[i];
    std::filesystem::remove(csv);
}

// Each tool's load ratio is the volume it cut over the time of the cutting that measured it, in mm3/s
// as the records take it: the per-tool CSV report shows it in column 26 and the tool report, with the
// cutting-distance check on, in each tool's ratio line. T1 cuts 5000 mm3 along 130 mm at F500 (15.6
// s), T2 2000 mm3 along 127 mm at F400 (19.05 s). Clearing the report starts both tools from nothing.
TEST_F(CuttingLoadTest, EachToolsLoadRatioReachesTheReports) {
    static const mlxConstLanguageTag texts[] = {{721, L"Tool"}, {753, L"Load ratio"}};
    SetMessLanguageTable(texts, 2);
    // The report lists the tools of the tool channels, as the started kernel has it.
    SetReportMagazineSource(ToolChannelMagazine);
    const std::string program = "O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\nG00 X-10. Y30. Z5.\n"
                                "G01 Z-5. F500\nX110.\nG00 Z50.\nT2 M06\nS2000 M03\nG00 X-10. Y70. Z5.\n"
                                "G01 Z-2. F400\nX110.\nG00 Z50.\nM30\n";
    int16_t& check = GetGuiSimSettings().checkCutDist;
    const int16_t keptCheck = check;
    check = 1;
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async);
        Prepare(async);
        guiClearReport();
        Run(program);
        slBassThreadPoolWait();
        double volume[3] = {}, seconds[3] = {};
        for (const CuttingLoadRecord& r : GetCuttingLoadRecords()) {
            ASSERT_TRUE(r.tool == 1 || r.tool == 2) << r.tool;
            volume[r.tool] += r.volume;
            seconds[r.tool] += r.seconds;
        }
        const double worked[3] = {0, 5000 / (130.0 / 500 * 60), 2000 / (127.0 / 400 * 60)};
        for (int t = 1; t <= 2; ++t) {
            EXPECT_NEAR(volume[t] / seconds[t], worked[t], 0.03 * worked[t]) << t;
        }

        ASSERT_EQ(WriteCsvReport(nullptr), 0);
        const ReportState& s = GetReportState();
        const ProcessSheet& sheet = s.sheets[s.slot][static_cast<size_t>(s.currentSheet[s.slot])];
        std::vector<double> cells;
        for (const ReportRow& row : sheet.rows) {
            if (row.cells.size() <= 26 || row.cells[1].empty() || row.cells[1][0] != L'T') continue;
            const int t = std::stoi(row.cells[1].substr(1));
            ASSERT_TRUE(t == 1 || t == 2) << t;
            ASSERT_FALSE(row.cells[26].empty()) << t;
            EXPECT_NEAR(std::stod(row.cells[26]), volume[t] / seconds[t], 1e-4 + 1e-6 * worked[t]) << t;
            cells.push_back(std::stod(row.cells[26]));
        }
        EXPECT_EQ(cells.size(), 2u);

        const std::wstring path = WriteFile(async ? "tools-async.txt" : "tools.txt", "");
        SetKernelPath(18, 0, path, 1);
        ASSERT_EQ(WriteToolReport(), 0);
        CloseReportTextFile();
        std::vector<double> lines;
        for (const std::string& line : ReadLines(path))
            if (line.rfind("Load ratio", 0) == 0) lines.push_back(std::stod(line.substr(10)));
        ASSERT_EQ(lines.size(), 2u);
        for (int t = 1; t <= 2; ++t)
            EXPECT_NEAR(lines[static_cast<size_t>(t - 1)], volume[t] / seconds[t], 1e-4 + 1e-6 * worked[t]) << t;

        // The accumulators go with the report.
        guiClearReport();
        for (int t = 1; t <= 2; ++t) {
            EXPECT_EQ(ReportStatsOf(t).ratioNumerator, 0.0) << t;
            EXPECT_EQ(ReportStatsOf(t).ratioDenominator, 0.0) << t;
        }
        FreeStockSlots();
    }
    check = keptCheck;
    SetReportMagazineSource(nullptr);
    SetMessLanguageTable(nullptr, 0);
}

// The slot above programmed under a frame that puts it on the same machine path: scaled by 2 about
// the origin (G51 P2), turned a quarter about it (G68 R90) or mirrored in X (G51.1 X0). The tool
// travels the machine path at the programmed F500 whatever the frame, so each block's records take
// the machine lengths 10, 15, 90 and 15 and their times at F500, the slot's removal rate is the
// unframed one, and the run's cutting length and time are those of 130 mm at F500; its rapid length
// is the unframed run's.
TEST_F(CuttingLoadTest, FramedSlotRecordsTheMachinePath) {
    struct Frame {
        const char* on;
        const char* off;
        // The program points of the machine points (-10, 50, 5), Z-5, X5, X95, X110, Z50.
        const char* blocks[6];
    } frames[] = {
        {"", "", {"G00 X-10. Y50. Z5.", "G01 Z-5. F500", "X5.", "X95.", "X110.", "G00 Z50."}},
        {"G51 X0 Y0 Z0 P2.", "G50",
         {"G00 X-5. Y25. Z2.5", "G01 Z-2.5 F500", "X2.5", "X47.5", "X55.", "G00 Z25."}},
        {"G68 X0 Y0 R90.", "G69", {"G00 X50. Y10. Z5.", "G01 Z-5. F500", "Y-5.", "Y-95.", "Y-110.", "G00 Z50."}},
        {"G51.1 X0", "G50.1 X0", {"G00 X10. Y50. Z5.", "G01 Z-5. F500", "X-5.", "X-95.", "X-110.", "G00 Z50."}},
    };
    const double lengths[] = {10, 15, 90, 15};
    double plainRapid = -1;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.on);
        Prepare(false);
        std::string program = "O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\n";
        if (*f.on != 0) program += std::string(f.on) + "\n";
        for (const char* b : f.blocks)
            program += std::string(b) + "\n";
        if (*f.off != 0) program += std::string(f.off) + "\n";
        program += "M30\n";
        const double before = Volume();
        const MoveTotals totals = GetMoveTotals();
        Run(program);
        const double cut = before - Volume();
        ASSERT_NEAR(cut, 5000, 0.02 * 5000);
        const std::vector<LoadBlockRecords> blocks = ByBlock();
        ASSERT_EQ(blocks.size(), std::size(lengths));
        for (size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(blocks[i].block);
            EXPECT_EQ(blocks[i].block, f.blocks[i + 1]);
            EXPECT_NEAR(Sum(blocks[i].records, &CuttingLoadRecord::length), lengths[i], 1e-4);
            EXPECT_NEAR(Sum(blocks[i].records, &CuttingLoadRecord::seconds), lengths[i] / 500 * 60, 1e-4);
        }
        const double rate = Sum(blocks[2].records, &CuttingLoadRecord::volume) /
                            Sum(blocks[2].records, &CuttingLoadRecord::seconds);
        EXPECT_NEAR(rate, 10.0 * 5.0 * 500.0 / 60.0, 0.03 * rate);
        const MoveTotals& after = GetMoveTotals();
        EXPECT_NEAR(after.cuttingLength - totals.cuttingLength, 130, 1e-6);
        EXPECT_NEAR(after.cuttingTime - totals.cuttingTime, 130.0 / 500, 1e-9);
        const double rapid = after.rapidLength - totals.rapidLength;
        if (plainRapid < 0) plainRapid = rapid;
        EXPECT_NEAR(rapid, plainRapid, 1e-6);
        FreeStockSlots();
    }
}

// An arc under G51 P2: the half circle of program radius 15 from (10, 25) runs from (20, 50) to
// (80, 50) on the machine with radius 30, 30 pi long; the plunge from Z2.5 to Z-1 is 7 long. The
// arc's records and the run's cutting length and time take those lengths at F600.
TEST_F(CuttingLoadTest, ScaledArcRecordsTheScaledArcLength) {
    Prepare(false);
    const MoveTotals totals = GetMoveTotals();
    Run("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\nG51 X0 Y0 Z0 P2.\nG00 X10. Y25. Z2.5\nG01 Z-1. F600\n"
        "G02 X40. Y25. R15.\nG00 Z25.\nG50\nM30\n");
    const std::vector<LoadBlockRecords> blocks = ByBlock();
    ASSERT_EQ(blocks.size(), 2u);
    ASSERT_EQ(blocks[1].block, "G02 X40. Y25. R15.");
    const double arc = 30 * kLoadPi;
    EXPECT_NEAR(Sum(blocks[0].records, &CuttingLoadRecord::length), 7, 1e-4);
    EXPECT_NEAR(Sum(blocks[1].records, &CuttingLoadRecord::length), arc, 5e-3 * arc);
    EXPECT_NEAR(Sum(blocks[1].records, &CuttingLoadRecord::seconds), arc / 600 * 60, 5e-3 * arc / 600 * 60);
    const MoveTotals& after = GetMoveTotals();
    EXPECT_NEAR(after.cuttingLength - totals.cuttingLength, 7 + arc, 1e-6);
    EXPECT_NEAR(after.cuttingTime - totals.cuttingTime, (7 + arc) / 600, 1e-9);
}

// Segments that take no time make no record and divide nothing: a feed of 0, a move that ends
// where it starts. Every figure of the history stays a number.
TEST_F(CuttingLoadTest, SegmentsWithoutTimeMakeNoRecord) {
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async);
        Prepare(async);
        Run(kLoadSlotProgram);
        const size_t kept = GetCuttingLoadRecords().size();
        const double feed = GetMotionReplayState().feed;
        GetMotionReplayState().feed = 0;
        UpdateCuttingLoadForMove(qxpos{0, 50, -5}, qxpos{10, 50, -5}, nullptr);
        GetMotionReplayState().feed = feed;
        UpdateCuttingLoadForMove(qxpos{10, 50, -5}, qxpos{10, 50, -5}, nullptr);
        slBassThreadPoolWait();
        EXPECT_EQ(GetCuttingLoadRecords().size(), kept);
        for (const CuttingLoadRecord& r : GetCuttingLoadRecords()) {
            EXPECT_TRUE(std::isfinite(r.volume) && std::isfinite(r.seconds) && std::isfinite(r.length));
            EXPECT_GT(r.seconds, 0);
        }
        EXPECT_TRUE(std::isfinite(GetCuttingLoadTotals().run));
        EXPECT_TRUE(std::isfinite(GetCuttingLoadTotals().tool));
    }
}

// A turning tool under constant surface speed turns each segment at the speed of the radius 70 % of the
// way out along it: at 200 m/min and 0.2 mm/rev a face from X40 to X20 turns at
// 200000 / (2 pi 34) rpm and is fed at 0.2 times that; the record's time, feed and speed are those,
// whatever feed the last F word left. A clamp caps the speed; without surface speed the feed per
// minute is used as it is.
TEST_F(CuttingLoadTest, TurningUnderConstantSurfaceSpeedTakesTheSpeedOfTheSegment) {
    tagToolList turning;
    bitecheck::OuterCut(turning);
    ASSERT_TRUE(qxlIsTurnTool(&turning));
    slBassThreadPoolInit(1);
    SetTempEnvFlag(kTempEnvAsyncCutting, 0);
    ResetSimulationState();
    ToolStationRecord& station = GetToolChannel(0)->current;
    tagToolList* kept = station.tool;
    station.tool = &turning;
    turning.number = 7;
    MoveState& moves = GetMoveState();
    const MoveState keptMoves = moves;
    FeedRateState& feeds = GetFeedRateState();
    const FeedRateState keptFeeds = feeds;
    const bool keptMode = GetNcInterpreterState().feedPerRevolution;
    MotionReplayState& replay = GetMotionReplayState();
    const MotionReplayState keptReplay = replay;
    struct Case {
        bool css;
        double clamp;
        qxpos from, to;
        double speed; // expected rpm
    } cases[] = {
        {true, 0, qxpos{40, 0, 2}, qxpos{20, 0, 2}, 200000 / (2 * kLoadPi * 34)},
        {true, 0, qxpos{20, 0, 2}, qxpos{40, 0, 2}, 200000 / (2 * kLoadPi * 34)},
        // Along Z at X30: one radius.
        {true, 0, qxpos{30, 0, 0}, qxpos{30, 0, -25}, 200000 / (2 * kLoadPi * 30)},
        {true, 1500, qxpos{20, 0, 0}, qxpos{10, 0, 0}, 1500},
        {false, 0, qxpos{40, 0, 2}, qxpos{20, 0, 2}, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        ClearGraphRecords();
        moves.ConstantSurfaceSpeedMode = c.css ? 1 : 0;
        moves.SurfaceSpeed = 200;
        moves.SpindleSpeedClamp = c.clamp;
        moves.RangeMaxSpeed = moves.RangeMinSpeed = 0;
        GetNcInterpreterState().feedPerRevolution = true;
        feeds.feedPerRevolution = 0.2;
        // The F word was taken at 1200 rpm.
        feeds.currentFeed = replay.feed = 0.2 * 1200;
        replay.spindleSpeed = 1200;
        UpdateCuttingLoadForMove(c.from, c.to, nullptr);
        const auto& records = GetCuttingLoadRecords();
        ASSERT_EQ(records.size(), 1u);
        const CuttingLoadRecord& r = records.front();
        const double length = std::sqrt((c.to.x - c.from.x) * (c.to.x - c.from.x) +
                                        (c.to.z - c.from.z) * (c.to.z - c.from.z));
        const double feed = 0.2 * c.speed;
        EXPECT_NEAR(r.length, length, 1e-4);
        EXPECT_NEAR(r.seconds, length / feed * 60, 1e-4 * r.seconds);
        EXPECT_NEAR(r.speed, c.speed, 1e-3);
        EXPECT_NEAR(r.feed, feed, 1e-3);
        EXPECT_EQ(r.tool, 7);
    }
    ClearGraphRecords();
    replay = keptReplay;
    GetNcInterpreterState().feedPerRevolution = keptMode;
    feeds = keptFeeds;
    moves = keptMoves;
    station.tool = kept;
}

// Full turns of radius 5 at F600 that sink 20 (the helix would be 37.2 long, its plane arc 10 pi =
// 31.4), clockwise and counter-clockwise in XY, and a half turn in ZX that moves 20 along Y. Each
// block's records hold the plane arc and its time at the feed, as the run's totals count it.
TEST_F(CuttingLoadTest, HelixRecordsThePlaneArcAtTheFeed) {
    struct Case {
        const char* start;
        const char* helix;
        double arc;
    } cases[] = {
        {"G17 G00 X45. Y50. Z5.", "G02 X45. Y50. Z-21. I5. J0.", 10 * kLoadPi},
        {"G17 G00 X45. Y30. Z5.", "G03 X45. Y30. Z-21. I5. J0.", 10 * kLoadPi},
        {"G18 G00 X45. Y70. Z5.", "G02 X55. Y90. Z-1. I5. K0.", 5 * kLoadPi},
    };
    Prepare(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.helix);
        ClearGraphRecords();
        const MoveTotals before = GetMoveTotals();
        Run(std::string("O0001\nG90 G54 G40 G80\nT1 M06\nS3000 M03\n") + c.start + "\nG01 Z-1. F600\n" + c.helix +
            "\nG00 Z50.\nM30\n");
        std::vector<CuttingLoadRecord> helix;
        for (const LoadBlockRecords& b : ByBlock())
            if (b.block == c.helix) helix.insert(helix.end(), b.records.begin(), b.records.end());
        ASSERT_GT(helix.size(), 1u);
        EXPECT_NEAR(Sum(helix, &CuttingLoadRecord::length), c.arc, 1e-4 * c.arc);
        EXPECT_NEAR(Sum(helix, &CuttingLoadRecord::seconds), c.arc / 600 * 60, 1e-4 * c.arc / 600 * 60);
        // The plunge of 6 and the helix: the run's cutting time in minutes.
        const MoveTotals& after = GetMoveTotals();
        EXPECT_NEAR((after.cuttingTime - before.cuttingTime) * 60, (6 + c.arc) / 600 * 60, 1e-6);
    }
}

// Sampled per revolution, the slot's feed moves at F2000 and S1000 are recorded 2 mm (one turn of
// 0.06 s) at a time, the last piece of each move taking what is left: the plunge of 10 in 5 records,
// X5 (15 long) in 8, X50 (45 long) in 23. Each move's records hold what the move removes unsampled.
// The half turn of radius 10 is sampled too: 0.2 rad a turn, 15 of them and what is left; the tool's
// and the run's totals hold every record.
TEST_F(CuttingLoadTest, PerRevolutionSamplingRecordsEachRevolution) {
    const std::string program = "O0001\nG90 G54 G17 G40 G80\nT1 M06\nS1000 M03\nG00 X-10. Y50. Z5.\n"
                                "G01 Z-5. F2000\nX5.\nX50.\nG03 X70. Y50. R10.\nG00 Z50.\nM30\n";
    struct Move {
        const char* block;
        double length;
        size_t records;
    } moves[] = {{"G01 Z-5. F2000", 10, 5}, {"X5.", 15, 8}, {"X50.", 45, 23}};
    const char* const arc = "G03 X70. Y50. R10.";
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async);
        // Unsampled: one record per straight move.
        Prepare(async);
        double before = Volume();
        Run(program);
        const double unsampledCut = before - Volume();
        const std::vector<LoadBlockRecords> whole = ByBlock();
        ASSERT_EQ(whole.size(), std::size(moves) + 1);
        ASSERT_EQ(whole.back().block, arc);

        Prepare(async);
        guiSetLoadPerSpin(1);
        before = Volume();
        Run(program);
        const double cut = before - Volume();
        EXPECT_NEAR(cut, unsampledCut, 1e-3 * cut);
        const std::vector<LoadBlockRecords> blocks = ByBlock();
        ASSERT_EQ(blocks.size(), std::size(moves) + 1);
        for (size_t i = 0; i < std::size(moves); ++i) {
            const Move& m = moves[i];
            SCOPED_TRACE(m.block);
            ASSERT_EQ(blocks[i].block, m.block);
            ASSERT_EQ(whole[i].block, m.block);
            ASSERT_EQ(whole[i].records.size(), 1u);
            const std::vector<CuttingLoadRecord>& r = blocks[i].records;
            ASSERT_EQ(r.size(), m.records);
            for (size_t k = 0; k + 1 < r.size(); ++k) {
                EXPECT_NEAR(r[k].length, 2, 1e-5);
                EXPECT_NEAR(r[k].seconds, 0.06, 1e-6);
                EXPECT_FLOAT_EQ(r[k].feed, 2000);
                EXPECT_FLOAT_EQ(r[k].speed, 1000);
            }
            EXPECT_NEAR(r.back().length, m.length - 2 * (m.records - 1), 1e-5);
            EXPECT_NEAR(Sum(r, &CuttingLoadRecord::length), m.length, 1e-4);
            const double v = Sum(r, &CuttingLoadRecord::volume);
            const double unsampled = whole[i].records.front().volume;
            EXPECT_NEAR(v, unsampled, 2e-3 * unsampled + 1e-6) << v;
        }
        ASSERT_EQ(blocks.back().block, arc);
        EXPECT_EQ(blocks.back().records.size(), 16u);
        double recorded = 0;
        for (const LoadBlockRecords& b : blocks)
            recorded += Sum(b.records, &CuttingLoadRecord::volume);
        EXPECT_NEAR(recorded, cut, 1e-3 * cut);
        EXPECT_NEAR(GetCuttingLoadTotals().tool, recorded, 1e-6 * recorded);
        EXPECT_NEAR(GetCuttingLoadTotals().run, cut, 1e-3 * cut);
        guiSetLoadPerSpin(0);
    }
}

// Cutting again from the motion file samples each move by its own feed per revolution, as the run
// did: F2000 at S1000 is 2 mm a turn (the plunge of 10 in 5 records, X20. (30 long) in 15), at S500
// 4 mm (X50., 30 long, in 8). The run ends at 4 mm a turn, which is no step of the earlier moves.
TEST_F(CuttingLoadTest, RecutFromTheMotionFileSamplesByEachMovesOwnFeed) {
    CloseMotionFile();
    GetNcKernelSettings().motionFilePath = WriteFile("recut.mof", "");
    std::filesystem::remove(std::filesystem::path(GetNcKernelSettings().motionFilePath));
    Prepare(false);
    guiSetLoadPerSpin(1);
    Run("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS1000 M03\nG00 X-10. Y50. Z5.\nG01 Z-5. F2000\nX20.\nS500\n"
        "X50.\nG00 Z50.\nM30\n");
    ASSERT_TRUE(IsMotionFileOpen());
    std::vector<std::pair<std::string, size_t>> counts;
    for (const LoadBlockRecords& b : ByBlock())
        counts.emplace_back(b.block, b.records.size());
    EXPECT_EQ(counts, (std::vector<std::pair<std::string, size_t>>{
                          {"G01 Z-5. F2000", 5}, {"X20.", 15}, {"X50.", 8}}));
    const auto lengths = [] {
        std::vector<float> out;
        for (const CuttingLoadRecord& r : GetCuttingLoadRecords())
            out.push_back(r.length);
        return out;
    };
    const auto positions = [] {
        std::vector<int64_t> out;
        for (const CuttingLoadRecord& r : GetCuttingLoadRecords())
            out.push_back(r.textPosition);
        return out;
    };
    const std::vector<float> run = lengths();
    const std::vector<int64_t> runPositions = positions();
    ClearGraphRecords();
    EXPECT_EQ(ScanMotionFile(3, nullptr, nullptr), 0);
    const std::vector<float> recut = lengths();
    ASSERT_EQ(recut.size(), run.size());
    for (size_t i = 0; i < run.size(); ++i)
        EXPECT_NEAR(recut[i], run[i], 1e-5) << i;
    // Each record of the re-cut names the block of its move, as in the run.
    EXPECT_EQ(positions(), runPositions);
    std::vector<std::pair<std::string, size_t>> recutCounts;
    for (const LoadBlockRecords& b : ByBlock())
        recutCounts.emplace_back(b.block, b.records.size());
    EXPECT_EQ(recutCounts, counts);
    guiSetLoadPerSpin(0);
}

// Without a spindle speed there is no feed per revolution to sample by: each feed move is reported
// (-1205) and cut and recorded whole.
TEST_F(CuttingLoadTest, PerRevolutionSamplingWithoutSpindleSpeedIsReported) {
    Prepare(false);
    guiSetLoadPerSpin(1);
    ClearMessageList(0);
    const double before = Volume();
    Run("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS0 M03\nG00 X-10. Y50. Z5.\nG01 Z-5. F500\nX50.\nG00 Z50.\nM30\n");
    const double cut = before - Volume();
    EXPECT_GT(cut, 2000);
    long reported = 0;
    for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
        if (n->msg.code == -1205) ++reported;
    EXPECT_EQ(reported, 2);
    const std::vector<LoadBlockRecords> blocks = ByBlock();
    ASSERT_EQ(blocks.size(), 2u);
    for (const LoadBlockRecords& b : blocks)
        EXPECT_EQ(b.records.size(), 1u) << b.block;
    EXPECT_NEAR(blocks[1].records.front().volume, cut, 1e-3 * cut);
    guiSetLoadPerSpin(0);
}

// Cutter compensation holds each move back until the next block is read: the record still names
// the block of its own move, in the run and when cut again from the motion file.
TEST_F(CuttingLoadTest, HeldMovesUnderCutterCompensationNameTheirOwnBlock) {
    CloseMotionFile();
    GetNcKernelSettings().motionFilePath = WriteFile("comp.mof", "");
    std::filesystem::remove(std::filesystem::path(GetNcKernelSettings().motionFilePath));
    Prepare(false);
    SetDiameterOffset(1, false, 5.0);
    Run("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS1000 M03\nG00 X-20. Y-20. Z5.\nG01 Z-5. F2000\n"
        "G41 D1 X10. Y10.\nY40.\nX40.\nG40 X60. Y60.\nG00 Z50.\nM30\n");
    ASSERT_TRUE(IsMotionFileOpen());
    const auto blocks = [] {
        std::vector<std::string> out;
        for (const LoadBlockRecords& b : ByBlock())
            out.push_back(b.block);
        return out;
    };
    const std::vector<std::string> expected{"G01 Z-5. F2000", "G41 D1 X10. Y10.", "Y40.", "X40.", "G40 X60. Y60."};
    EXPECT_EQ(blocks(), expected);
    ClearGraphRecords();
    EXPECT_EQ(ScanMotionFile(3, nullptr, nullptr), 0);
    EXPECT_EQ(blocks(), expected);
}

} // namespace
