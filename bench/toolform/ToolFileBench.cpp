// Tool file throughput: reading and writing a 10,000-tool file (tool lines, attribute lines and
// holders), and reading files of nothing but holder lines (IDs out of order and repeated), in lines
// per second.
#include "toolform/qxltoollib.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// With two lines per tool and one holder line per ten tools, this gives a file of 20,000 + 1,000 =
// 21,000 lines.
constexpr int kTools = 10000;

// Tool lines of several types, one attribute line per tool, and a holder per ten tools.
std::string MakeToolFile(int& lines) {
    std::string text;
    // Counted along with the text, because the benchmarks turn this number into lines/s; a line
    // added to the text below must be added here too.
    lines = 0;
    for (int i = 1; i <= kTools; ++i) {
        switch (i % 4) {
        case 0:
            // The number after the slash is a multiple of 4 below 100: T104 gets /4 and T100 gets
            // /0.
            text += "T" + std::to_string(i) + "  FLAT  10.0000 50.0000 20.0000 0 /" +
                    std::to_string(i % 100) + " #flat\r\n";
            break;
        case 1:
            text += "T" + std::to_string(i) + "  BALL  6.0000 60.0000 20.0000 2 B F300 #ball\r\n";
            break;
        case 2:
            text += "T" + std::to_string(i) + "  BULLNOSE  12.0000 70.0000 25.0000 2.0000 3 #bull\r\n";
            break;
        default:
            text += "T" + std::to_string(i) +
                    "  0 4 LEFTBITE OUTERGROOVE 8 41.0000 6.0000 27.0000 43.0000 L 16.0000 11.0000 0.2000 "
                    "#groove\r\n";
            break;
        }
        text += "<    CUT_CONDITION 0.1000 0.2000 0.3000 0.0 0.0 0.0  1200 300 2 1 0 3.0 4.0 5.0 6.0 7.0 8.0 "
                "9.0\r\n";
        lines += 2;
        if (i % 10 == 0) {
            // Holder IDs run from 1 to 1000 without gaps: /1 follows T10 and /1000 follows T10000.
            text += "/" + std::to_string(i / 10) + " STD_HOLDER 40.0000 100.0000\r\n";
            ++lines;
        }
    }
    return text;
}

struct Fixture {
    Fixture() {
        folder = std::filesystem::temp_directory_path() / ("toolbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a benchmark opens it. Binary mode keeps the \r\n endings as written.
        std::ofstream(folder / "in.tol", std::ios::binary) << MakeToolFile(lines);
    }
    ~Fixture() {
        // The error code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    int lines = 0;
};

void BM_ReadToolFile(benchmark::State& state) {
    Fixture f;
    const std::wstring path = (f.folder / "in.tol").wstring();
    // One magazine serves all iterations, so from the second one on the read goes into a magazine
    // that was already filled.
    tagToolMagazine* m = qxlCreateToolMagazine();
    for (auto _ : state) {
        if (qxlBuildToolMagazine(m, path.c_str(), 40, 100, false) != 0) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(m->tools);
    }
    // The counter holds the lines of one pass; the library multiplies it by the iterations and
    // divides by the time.
    state.counters["lines/s"] =
        benchmark::Counter(double(f.lines), benchmark::Counter::kIsIterationInvariantRate);
    qxlDestroyToolMagazine(m);
}

void BM_WriteToolFile(benchmark::State& state) {
    Fixture f;
    tagToolMagazine* m = qxlCreateToolMagazine();
    // Read once outside the loop, so that only writing is timed. The rate counts the lines of
    // in.tol, not those written to out.tol.
    qxlBuildToolMagazine(m, (f.folder / "in.tol").wstring().c_str(), 40, 100, false);
    const std::wstring out = (f.folder / "out.tol").wstring();
    for (auto _ : state)
        if (qxlRestoreToolMagazine(m, out.c_str(), 0, 0) != 0) state.SkipWithError("write failed");
    state.counters["lines/s"] =
        benchmark::Counter(double(f.lines), benchmark::Counter::kIsIterationInvariantRate);
    qxlDestroyToolMagazine(m);
}

// Holder lines only, IDs scattered over a third of the line count so many repeat.
void BM_ReadHolderLines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto folder =
        std::filesystem::temp_directory_path() / ("holderbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // The enclosing block ends the stream's life, which flushes and closes the file before the
        // first read.
        std::ofstream out(folder / "holders.tol", std::ios::binary);
        uint32_t seed = 7;
        for (int i = 0; i < count; ++i) {
            // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same file on
            // each run. The shift drops the low bits, which repeat with short periods in such a
            // generator.
            seed = seed * 1664525u + 1013904223u;
            // For 10,000 lines the IDs lie in 1 to 3333, so at least 6,667 lines repeat an earlier
            // one; the first line is /3145. A count below 3 would make the divisor zero.
            out << "/" << 1 + (seed >> 8) % (count / 3) << " STD_HOLDER 40.0000 100.0000\r\n";
        }
    }
    const std::wstring path = (folder / "holders.tol").wstring();
    tagToolMagazine* m = qxlCreateToolMagazine();
    for (auto _ : state) {
        if (qxlBuildToolMagazine(m, path.c_str(), 40, 100, false) != 0) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(m->holders);
    }
    state.counters["lines/s"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
    qxlDestroyToolMagazine(m);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace

// Two sizes show how the cost grows: lines/s staying level from 10,000 to 40,000 means that a line
// costs the same among more IDs.
BENCHMARK(BM_ReadHolderLines)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadToolFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteToolFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
