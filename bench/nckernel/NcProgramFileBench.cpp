// Loading and saving a large NC program: MB/s of the code page 932 file; the program index of a
// text of many programs.

#include "nckernel/NcData.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcMessageList.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct BigProgram {
    std::filesystem::path dir;
    std::filesystem::path path;
    size_t bytes = 0;
    int64_t lines = 0;
    std::wstring lastLine; // without its line end

    explicit BigProgram(size_t targetBytes) {
        dir = std::filesystem::temp_directory_path() / "nckernel-bench";
        std::filesystem::create_directories(dir);
        path = dir / ("program-" + std::to_string(targetBytes >> 20) + "mb.nc");
        std::ofstream out(path, std::ios::binary);
        char line[64];
        for (long i = 0; bytes < targetBytes; ++i) {
            const int n = std::snprintf(line, sizeof line, "N%08ld G01 X%ld.5 Y-2.25 F1200\r\n", i, i % 1000);
            out.write(line, n);
            bytes += static_cast<size_t>(n);
            ++lines;
            if (bytes >= targetBytes) lastLine.assign(line, line + n - 2);
        }
    }
    ~BigProgram() { std::filesystem::remove_all(dir); }
};

BigProgram& Program() {
    static BigProgram program(100u << 20);
    return program;
}

void Setup() {
    InitMessageList();
    AllocNcTextBuffer();
}

// Empty when the loaded program is the file's text: its line count and its last line.
std::string CheckLoaded(const BigProgram& p, long result, const CNcData& data) {
    if (result != 0) return "load returned " + std::to_string(result);
    if (data.GetLineCount() != p.lines)
        return "loaded " + std::to_string(data.GetLineCount()) + " lines, the file has " +
               std::to_string(p.lines);
    std::wstring last;
    data.GetLine(p.lines - 1, last);
    if (last != p.lastLine) return "the last line differs from the file's";
    return {};
}

void BM_LoadProgram(benchmark::State& state) {
    Setup();
    BigProgram& p = Program();
    for (auto _ : state) {
        CNcData data;
        const long r = data.Load(p.path.wstring().c_str(), 0);
        state.PauseTiming();
        const std::string error = CheckLoaded(p, r, data);
        state.ResumeTiming();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.counters["lines"] = static_cast<double>(data.GetLineCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.bytes));
}
BENCHMARK(BM_LoadProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveProgram(benchmark::State& state) {
    Setup();
    BigProgram& p = Program();
    CNcData data;
    const std::string loaded = CheckLoaded(p, data.Load(p.path.wstring().c_str(), 0), data);
    if (!loaded.empty()) {
        state.SkipWithError(loaded.c_str());
        return;
    }
    const std::wstring out = (p.dir / "saved.nc").wstring();
    for (auto _ : state) {
        const long r = data.OutPut(out.c_str());
        if (r < 0) {
            state.SkipWithError(("save returned " + std::to_string(r)).c_str());
            break;
        }
    }
    // The text goes back with its line ends: the same number of bytes.
    std::error_code ec;
    if (std::filesystem::file_size(p.dir / "saved.nc", ec) != p.bytes)
        state.SkipWithError("the saved program is not the size of the loaded file");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.bytes));
}
BENCHMARK(BM_SaveProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

// 200,000 subprograms written from the highest number down: the index orders them all.
void BM_IndexManyPrograms(benchmark::State& state) {
    Setup();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "nckernel-bench-index";
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "programs.nc";
    constexpr long kPrograms = 200000;
    {
        std::ofstream out(path, std::ios::binary);
        out << "M98 P1\nM30\n";
        for (long n = kPrograms; n >= 1; --n)
            out << 'O' << n << "\nM99\n";
    }
    GetNcProgramNaming().pnumAddress = L"O";
    if (LoadNcProgram(path.wstring()) != 0) {
        state.SkipWithError("the program text did not load");
        std::filesystem::remove_all(dir);
        return;
    }
    for (auto _ : state) {
        if (BuildProgramIndex() != 0) {
            state.SkipWithError("the index refused the programs");
            break;
        }
        if (GetNcProgramList().size() != kPrograms || GetNcProgramList().front().number != 1) {
            state.SkipWithError("the index does not hold every program in order");
            break;
        }
    }
    state.counters["programs/s"] =
        benchmark::Counter(static_cast<double>(kPrograms), benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IndexManyPrograms)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
