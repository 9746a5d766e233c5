// The Fanuc-like controller's macro speed: a WHILE loop of two assignments and a #5221 read run by
// contexec (passes/s), and CNC::GetVariable of local, common, non-volatile, tool offset and work
// offset numbers (reads/s).

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"
#include "tests/nckernel/interp/TestMachine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr int kPasses = 200000;

struct Setup {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "nckernel-macro-bench";
    std::filesystem::path path = dir / "loop.nc";
    Setup() {
        std::filesystem::create_directories(dir);
        std::ofstream(path, std::ios::binary)
            << "#1=0\nWHILE[#1LT" << kPasses << "]DO1\n#1=#1+1\n#2=#5221+#1*2\nEND1\nM30\n";
        InitMessageList();
        SetNcTextBufferLines(1000);
        AllocNcTextBuffer();
        GetNcKernelSettings().workFolder = dir.wstring();
        GetNcKernelSettings().motionFilePath.clear();
        testmachine::SetUp();
        SelectController(FindControllerRow(L"FANUC_CNC"), {});
        CncInitDialect();
    }
    ~Setup() { std::filesystem::remove_all(dir); }
};

Setup& Bench() {
    static Setup setup;
    return setup;
}

void BM_WhileLoop(benchmark::State& state) {
    Setup& s = Bench();
    long long passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoadNcProgram(s.path.wstring());
        treset_sw(0);
        CncResetDialect();
        ResetTextCursor();
        GetNcKernelSettings().motionFilePath.clear();
        state.ResumeTiming();
        contexec();
        vardats v;
        GetActiveCnc()->GetVariable(&v, 1);
        passes += static_cast<long long>(v.value);
    }
    state.counters["passes/s"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WhileLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GetVariable(benchmark::State& state) {
    Bench();
    CNC& cnc = *GetActiveCnc();
    const long numbers[] = {1, 100, 500, 2001, 5221};
    vardats v;
    double sum = 0.0;
    for (auto _ : state) {
        for (long n : numbers) {
            cnc.GetVariable(&v, n);
            sum += v.value;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["reads/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 5, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GetVariable);

} // namespace

BENCHMARK_MAIN();
