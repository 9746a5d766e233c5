// The interpreter's continuous run: contexec over 200,000 blocks (G01 X Y F, every third block an
// arc) into a null consumer, with and without the motion file. Reports blocks/s, records/s, MB/s of
// the motion file, heap allocations per block, and the cost of a hand-over release.

#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/MotionFile.h"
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
#include <string>

namespace {

constexpr int kBlocks = 200000;
long long g_records = 0;

void NullConsumer(int, int, int) {
    ++g_records;
}

struct BenchProgram {
    std::filesystem::path dir;
    std::filesystem::path path;

    BenchProgram() {
        dir = std::filesystem::temp_directory_path() / "nckernel-run-bench";
        std::filesystem::create_directories(dir);
        path = dir / "run.nc";
        std::ofstream out(path, std::ios::binary);
        char line[96];
        for (int i = 0; i < kBlocks; ++i) {
            int n = 0;
            const double x = (i % 2000) * 0.5; // within the four integer digits of X
            const double y = (i % 7) * 0.5;
            if (i % 3 == 2)
                n = std::snprintf(line, sizeof line, "G0%d X%.3f Y%.3f R5.\n", (i / 3) % 2 ? 2 : 3, x, y);
            else
                n = std::snprintf(line, sizeof line, "G01 X%.3f Y%.3f F%d\n", x, y, 1000 + i % 500);
            out.write(line, n);
        }
    }
    ~BenchProgram() { std::filesystem::remove_all(dir); }
};

BenchProgram& Program() {
    static BenchProgram program;
    return program;
}

void Prepare(bool motionFile) {
    static bool once = [] {
        InitMessageList();
        SetNcTextBufferLines(kBlocks + 100);
        AllocNcTextBuffer();
        return true;
    }();
    (void)once;
    GetNcKernelSettings().workFolder = Program().dir.wstring();
    LoadNcProgram(Program().path.wstring());
    if (!motionFile) GetNcKernelSettings().motionFilePath.clear();
    testmachine::SetUp();
    SetMotionRecordConsumer(NullConsumer);
    treset_sw(0);
    ResetTextCursor();
    if (!motionFile) GetNcKernelSettings().motionFilePath.clear();
}

void BM_ContinuousRun(benchmark::State& state) {
    const bool motionFile = state.range(0) != 0;
    long long blocks = 0;
    long long records = 0;
    long long allocations = 0;
    int64_t fileBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(motionFile);
        g_records = 0;
        state.ResumeTiming();
        const long long before = g_allocations.load();
        contexec();
        allocations += g_allocations.load() - before;
        state.PauseTiming();
        blocks += GetRunControlState().currentBlockNumber;
        records += g_records;
        fileBytes += GetMotionFileWriteOffset();
        CloseMotionFile();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(blocks);
    state.SetBytesProcessed(fileBytes);
    state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["allocs/block"] =
        blocks ? static_cast<double>(allocations) / static_cast<double>(blocks) : 0.0;
}
BENCHMARK(BM_ContinuousRun)->Arg(0)->Arg(1)->ArgNames({"mof"})->Unit(benchmark::kMillisecond)->Iterations(3);

// One lock and hand-over release with nobody waiting: the per-block cost of the continuous run's lock.
void BM_HandOverRelease(benchmark::State& state) {
    CKernelStateLock& lock = GetKernelStateLock();
    for (auto _ : state) {
        lock.Lock();
        lock.Unlock(true);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandOverRelease);

} // namespace

BENCHMARK_MAIN();
