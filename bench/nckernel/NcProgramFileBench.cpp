// Loading and saving a large NC program: MB/s of the code page 932 file.

#include "nckernel/NcData.h"
#include "nckernel/interp/NcKernelState.h"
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

void BM_LoadProgram(benchmark::State& state) {
    Setup();
    BigProgram& p = Program();
    for (auto _ : state) {
        CNcData data;
        const long r = data.Load(p.path.wstring().c_str(), 0);
        benchmark::DoNotOptimize(r);
        state.counters["lines"] = static_cast<double>(data.GetLineCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.bytes));
}
BENCHMARK(BM_LoadProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveProgram(benchmark::State& state) {
    Setup();
    BigProgram& p = Program();
    CNcData data;
    data.Load(p.path.wstring().c_str(), 0);
    const std::wstring out = (p.dir / "saved.nc").wstring();
    for (auto _ : state) {
        const long r = data.OutPut(out.c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.bytes));
}
BENCHMARK(BM_SaveProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
