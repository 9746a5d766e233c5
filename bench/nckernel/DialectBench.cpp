// The Fanuc-style evaluators in a continuous run: plain G01 blocks with no dialect and under
// FANUC_16M (blocks/s and heap allocations per block; the evaluator should cost little), and a
// WHILE loop of three blocks a pass under FANUC_16M (blocks/s).

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"
#include "tests/nckernel/interp/TestMachine.h"

#include "bench/nckernel/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

namespace {

// Four runs of 250,000 blocks make the million plain blocks.
constexpr int kBlocks = 250000;
constexpr int kPasses = 100000;

void NullConsumer(int, int, int) {}

struct Programs {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "nckernel-dialect-bench";
    std::filesystem::path plain = dir / "plain.nc";
    std::filesystem::path loop = dir / "loop.nc";
    Programs() {
        std::filesystem::create_directories(dir);
        std::ofstream out(plain, std::ios::binary);
        char line[64];
        for (int i = 0; i < kBlocks; ++i) {
            const int n = std::snprintf(line, sizeof line, "G01 X%.3f Y%.3f F%d\n", (i % 2000) * 0.5,
                                        (i % 7) * 0.5, 1000 + i % 500);
            out.write(line, n);
        }
        std::ofstream(loop, std::ios::binary)
            << "#1=0\nWHILE[#1LT" << kPasses << "]DO1\nG01 X[#1*0.001] F100\n#1=#1+1\nEND1\nM30\n";
        InitMessageList();
        SetNcTextBufferLines(kBlocks + 100);
        AllocNcTextBuffer();
        GetNcKernelSettings().workFolder = dir.wstring();
    }
    ~Programs() { std::filesystem::remove_all(dir); }
};

Programs& Files() {
    static Programs programs;
    return programs;
}

// Loads the program on the test mill; row < 0 runs without any dialect.
void Prepare(const std::filesystem::path& program, const wchar_t* row) {
    testmachine::SetUp();
    GetNcKernelSettings().motionFilePath.clear();
    LoadNcProgram(program.wstring());
    GetNcKernelSettings().motionFilePath.clear();
    if (row != nullptr) {
        SetTempEnvFlag(1, 0);
        SelectController(FindControllerRow(row), {});
        CncInitDialect();
    } else {
        DestroyControllerObject();
        GetControllerSelection().installedEvaluator = nullptr;
    }
    GetMacroLoopLimits().sinceMotion = 10 * kPasses;
    SetMotionRecordConsumer(NullConsumer);
    treset_sw(0);
    ResetTextCursor();
}

void RunBlocks(benchmark::State& state, const std::filesystem::path& program, const wchar_t* row) {
    long long blocks = 0;
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(program, row);
        state.ResumeTiming();
        const long long before = g_allocations.load();
        contexec();
        allocations += g_allocations.load() - before;
        blocks += GetRunControlState().currentBlockNumber;
    }
    state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
    state.counters["allocs/block"] =
        blocks ? static_cast<double>(allocations) / static_cast<double>(blocks) : 0.0;
}

void BM_PlainBlocksNoDialect(benchmark::State& state) {
    RunBlocks(state, Files().plain, nullptr);
}
BENCHMARK(BM_PlainBlocksNoDialect)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_PlainBlocks16M(benchmark::State& state) {
    RunBlocks(state, Files().plain, L"FANUC_16M");
}
BENCHMARK(BM_PlainBlocks16M)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_WhileLoop16M(benchmark::State& state) {
    RunBlocks(state, Files().loop, L"FANUC_16M");
}
BENCHMARK(BM_WhileLoop16M)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
