// A user's headless job end to end: the program started on a batch file that loads the sample mill
// and tools, sets a small box stock, cuts one slot and writes its outputs. Every figure checked is
// worked out by hand from the program's moves, the stock and the sample machine and tool files.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "StlVolume.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// A namespace of its own: the program's test files compile in batches, and a neighbour's file-local
// helpers of the same names would clash.
namespace scenario_batch {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scratch root with the sample machine and tools, a data and a runtime folder, and the job's
// folder "b"; removed with everything the run wrote.
struct JobFolder {
    JobFolder() {
        root = fs::temp_directory_path() / ("scenario-batch-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(++count));
        for (const char* sub : {"data", "run", "b"})
            fs::create_directories(root / sub);
        for (const char* sub : {"machines", "tools"})
            fs::copy(fs::path(SIM_SAMPLES_DIR) / sub, root / sub, fs::copy_options::recursive);
    }
    ~JobFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(root / "b" / name, std::ios::binary) << text;
    }
    fs::path root;
    static inline int count = 0;
};

// Runs the program headless on b/job.bat, without a display, its stderr captured.
programrun::Started RunJob(const JobFolder& job) {
    return programrun::RunProgram(job, {"/vorn_%_", "/headless", "/batch", (job.root / "b" / "job.bat").string()});
}

// The numbers that follow each occurrence of `label` in `text`, in order.
std::vector<double> NumbersAfter(const std::string& text, const std::string& label) {
    std::vector<double> values;
    for (std::size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1))
        values.push_back(std::strtod(text.c_str() + at + label.size(), nullptr));
    return values;
}

// The cells of a CSV line; the reports end their lines with CR LF.
std::vector<std::string> SplitCsv(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, ','))
        cells.push_back(cell);
    return cells;
}

// The slot program. T1 (10 mm flat end mill) rapids to Z5 beside the box, plunges 7 mm at F400
// outside it (X-10: the cutter covers X-15..-5, clear of X0), feeds 60 mm along Y10 at F500 across
// the whole 40 mm of the box 2 mm deep, and rapids up 22 mm to Z20.
constexpr const char* kSlotProgram = "O0002\n"
                                     "G90 G54 G17 G40 G80\n"
                                     "T1 M06\n"
                                     "S3000 M03 M08\n"
                                     "G00 X-10. Y10. Z5.\n"
                                     "G01 Z-2. F400\n"
                                     "X50. F500\n"
                                     "G00 Z20.\n"
                                     "M30\n";

// The whole job: the start point, switches, the cut with a before-cut file asked for, the stock as
// STL and work file, the tool report, the cut-volume report, the printed volume and position.
TEST(ScenarioBatch, SlotJobWritesFiguresWorkedOutByHand) {
    JobFolder job;
    job.Write("slot.nc", kSlotProgram);
    job.Write("job.bat", "LOADMACHINE ../machines/vertical_mill_3axis.mch\n"
                         "LOADTOOLSET ../tools/sample.tol\n"
                         "LOADBOXMATERIAL 40 20 10 0 0 -10\n"
                         "FROMPOINT -10 10 50\n"
                         "COLLISIONCHECK on\n"
                         "CUTVOLUME on\n"
                         "CUT slot.nc ic_asw_b_ out/before.wrk\n"
                         "SAVEWORK out/stock.stl\n"
                         "SAVEWORK out/stock.wrk\n"
                         "REPORT time out/tools.csv\n"
                         "PRINTVOLUME\n"
                         "PRINTPOSITION\n"
                         "ECHO off\n"
                         "PRINT \"cut done\"\n"
                         "EXIT\n");
    const programrun::Started run = RunJob(job);
    // Neither the collision check nor any other check met an error: a clean cut.
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path out = job.root / "b" / "out";

    // The box is 40 x 20 x 10 = 8000 mm3. The slot: the cutter's 10 mm about Y10 (Y5..15), 2 mm
    // deep, over the whole 40 mm: 800 mm3 removed, 7200 left. The stock model is of 0.5 mm dexel
    // columns: 1% holds it.
    EXPECT_NEAR(StlVolume(ReadAll(out / "stock.stl")), 7200.0, 72.0);
    const std::vector<double> volumes = NumbersAfter(run.err, "Stock volume: ");
    ASSERT_EQ(volumes.size(), 1u) << run.err;
    EXPECT_NEAR(volumes[0], 7200.0, 72.0);
    EXPECT_GT(fs::file_size(out / "stock.wrk"), 128u);
    // The before-cut copy is kept only after a cut that met an interference; this one met none, so
    // it was deleted again (its folder stays).
    EXPECT_TRUE(fs::is_directory(out));
    EXPECT_FALSE(fs::exists(out / "before.wrk"));

    // The program position at the end: the last rapid left the tool at X50 Y10 Z20; the program's
    // length format has four decimals.
    EXPECT_NE(run.err.find("$  X50.0000, Y10.0000, Z20.0000\n"), std::string::npos) << run.err;

    // The switches log their new state; ECHO off stops the echo of the lines after it, not its own.
    EXPECT_NE(run.err.find("$  COLLISIONCHECK on\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("$  CUTVOLUME on\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("7.  CUT slot.nc ic_asw_b_ out/before.wrk\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("13.  ECHO off\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("$  cut done\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("14.  PRINT"), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(job.root / "b" / "job.progress.log"), run.err);
    // The kernel's log beside it, named after the start project, keeps the kernel's own lines of the
    // same run (code page 932, CR LF): the progress log's end must not replace it.
    const std::string kernelLog = ReadAll(job.root / "b" / "job.log");
    for (const char* line : {"7.  CUT slot.nc ic_asw_b_ out/before.wrk\r\n", "$  cut done\r\n"})
        EXPECT_NE(kernelLog.find(line), std::string::npos) << line << "\n" << kernelLog;

    // The tool report (minutes and mm). At feed: 7 mm at F400 (0.0175 min) and 60 mm at F500
    // (0.12 min): 67 mm, 0.1375 min. Rapid, from the start point X-10 Y10 Z50: 45 mm down to Z5 and
    // 22 mm up from Z-2 to Z20, 67 mm at the mill's 30000 mm/min on every axis (no ramps):
    // 0.0022333 min. The one tool change takes the machine's 4.0 as written. Tool total 0.1397333,
    // job total 4.1397333.
    const std::string csv = ReadAll(out / "tools.csv");
    std::vector<std::vector<std::string>> rows;
    {
        std::istringstream lines(csv);
        for (std::string line; std::getline(lines, line);)
            rows.push_back(SplitCsv(line));
    }
    // A heading row and the row under it, read as named cells.
    const auto cell = [&rows](const std::string& firstHeading, const std::string& rowStart,
                              const std::string& heading) -> std::string {
        for (std::size_t h = 0; h < rows.size(); ++h) {
            if (rows[h].empty() || rows[h][0] != firstHeading) continue;
            for (std::size_t r = h + 1; r < rows.size(); ++r) {
                if (rows[r].empty() || rows[r][0].rfind(rowStart, 0) != 0) continue;
                for (std::size_t c = 0; c < rows[h].size() && c < rows[r].size(); ++c)
                    if (rows[h][c] == heading) return rows[r][c];
            }
        }
        return "(none)";
    };
    const struct {
        const char* firstHeading;
        const char* row;
        const char* heading;
        const char* value;
    } expected[] = {
        {"NC program", "slot.nc", "Tool change time", "4.0000"},
        {"NC program", "slot.nc", "Other time", "4.0000"},
        {"NC program", "slot.nc", "Total time", "4.1397"},
        {"Process", "1", "Tool", "T1"},
        {"Process", "1", "Cutting distance", "67.0000"},
        {"Process", "1", "Rapid distance", "67.0000"},
        {"Process", "1", "Cutting time", "0.1375"},
        {"Process", "1", "Rapid time", "0.0022"},
        {"Process", "1", "Total time", "0.1397"},
        {"Process", "Total", "Cutting distance", "67.0000"},
        {"Process", "Total", "Rapid distance", "67.0000"},
        {"Process", "Total", "Cutting time", "0.1375"},
        {"Process", "Total", "Rapid time", "0.0022"},
        {"Process", "Total", "Total time", "0.1397"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(cell(e.firstHeading, e.row, e.heading), e.value) << e.row << " " << e.heading << "\n" << csv;

    // The cut-volume report beside the program, one row per cutting block: the plunge beside the box
    // removes nothing in 7 / 400 min = 1.05 s; the slot removes the 800 mm3 in 60 / 500 min = 7.2 s.
    const std::string volumeCsv = ReadAll(job.root / "b" / "slot.csv");
    std::istringstream volumeLines(volumeCsv);
    std::string line;
    ASSERT_TRUE(std::getline(volumeLines, line)) << volumeCsv;
    EXPECT_EQ(line, "Volume,Time,Length,Program,Tool\r");
    const struct {
        double volume, volumeTolerance;
        const char *time, *length, *block;
    } blocks[] = {{0.0, 1e-9, "1.0500", "7.0000", "G01 Z-2. F400"}, {800.0, 8.0, "7.2000", "60.0000", "X50. F500"}};
    for (const auto& b : blocks) {
        ASSERT_TRUE(std::getline(volumeLines, line)) << volumeCsv;
        const std::vector<std::string> cells = SplitCsv(line);
        ASSERT_EQ(cells.size(), 5u) << line;
        EXPECT_NEAR(std::stod(cells[0]), b.volume, b.volumeTolerance) << line;
        EXPECT_EQ(cells[1], b.time) << line;
        EXPECT_EQ(cells[2], b.length) << line;
        EXPECT_EQ(cells[3], b.block) << line;
        EXPECT_EQ(cells[4], "1") << line;
    }
    EXPECT_FALSE(std::getline(volumeLines, line)) << volumeCsv;
}

// How a job ends: a kernel error during the cut lets the batch run on to its end and exits 3; a
// command that fails ends the batch there and exits 2, the lines after it not carried out.
TEST(ScenarioBatch, KernelErrorAndFailedCommandSetTheExitStatus) {
    struct Case {
        const char* what;
        const char* lines;
        int status;
        std::vector<std::string> logged, notLogged;
        bool keepsBeforeCut = false;
    } cases[] = {
        // The slot taken at rapid: with the collision check on the kernel posts its error for the
        // rapid through the stock. The move still cuts the slot (8000 - 800 left), the rest of the
        // batch runs, and the before-cut copy is kept because the cut met an interference. On the
        // coarsest grid (FSLIDER -4): the work files are a fraction of the standard grid's.
        {"rapid through the stock",
         "LOADMACHINE ../machines/vertical_mill_3axis.mch\nFSLIDER -4\nLOADTOOLSET ../tools/sample.tol\n"
         "LOADBOXMATERIAL 40 20 10 0 0 -10\nFROMPOINT -10 10 50\nSAVEWORK out/box.wrk\nCOLLISIONCHECK on\n"
         "CUT rapid.nc ic_asw_b_ out/before.wrk\nPRINTVOLUME\nPRINT after\nEXIT\n",
         3,
         {"E-5001 ", "==> X50. / Work1", "[8/11] CUT rapid.nc ic_asw_b_ out/before.wrk\n", "$  after\n",
          "[11/11] EXIT\n"},
         {},
         true},
        // The work file's name is taken by a folder: the save fails, PRINT and EXIT never run.
        {"work file taken by a folder",
         "LOADBOXMATERIAL 40 20 10 0 0 -10\nSAVEWORK taken.wrk\nPRINT after\nEXIT\n",
         2,
         {"[2/4] SAVEWORK taken.wrk\n", "$  not carried out(SAVEWORK)\n"},
         {"$  after", "[4/4] EXIT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobFolder job;
        // The slot program with its plunge and slot at rapid.
        job.Write("rapid.nc", "O0004\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03 M08\nG00 X-10. Y10. Z5.\nZ-2.\n"
                              "X50.\nG00 Z20.\nM30\n");
        fs::create_directories(job.root / "b" / "taken.wrk");
        job.Write("job.bat", c.lines);
        const programrun::Started run = RunJob(job);
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const std::string& text : c.logged)
            EXPECT_NE(run.err.find(text), std::string::npos) << text << "\n" << run.err;
        for (const std::string& text : c.notLogged)
            EXPECT_EQ(run.err.find(text), std::string::npos) << text << "\n" << run.err;
        EXPECT_TRUE(fs::is_directory(job.root / "b" / "taken.wrk"));
        if (!c.keepsBeforeCut) continue;
        const std::vector<double> volumes = NumbersAfter(run.err, "Stock volume: ");
        ASSERT_EQ(volumes.size(), 1u) << run.err;
        EXPECT_NEAR(volumes[0], 7200.0, 72.0);
        // The copy holds the stock as it was when the CUT line began: the box saved just before.
        const std::string box = ReadAll(job.root / "b" / "out" / "box.wrk");
        EXPECT_GT(box.size(), 128u);
        EXPECT_TRUE(ReadAll(job.root / "b" / "out" / "before.wrk") == box);
    }
}

} // namespace scenario_batch
