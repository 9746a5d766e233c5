// Milling a block stock with the linear cut: the 10,000-move spiral of the stock benchmarks, a 6 mm
// flat or ball end mill, 100 x 100 x 50 block at the default tile size, asynchronous cuts with 1 and
// 8 workers. Moves/s and mm/s include the final wait for the queued subtractions; moves per CPU
// second (every thread of the process) and the workers' time shares say what a move costs when the
// machine is shared and wall times do not.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <vector>

#include "bench/cutsolid/stockbench.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

namespace {

// CPU time of the calling thread in seconds.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void CutSpiral(benchmark::State& state, int type) {
    const long workers = state.range(0);
    slBassThreadPoolInit(workers);
    tagToolList tool;
    tool.kind = L'T';
    tool.number = 1;
    tool.type = type;
    tool.diameter = 6;
    tool.length = 40;
    tool.edgelength = 20;
    tool.shankdia = 6;
    tool.cutcolor = 136;
    if (qxlBuildToolShape(&tool, nullptr, 1, 0, 36) != 0) state.SkipWithError("tool not built");
    const std::vector<qxpos> path = stockbench::Spiral(10000);
    double length = 0;
    for (size_t i = 1; i < path.size(); ++i)
        length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    tagSLm4x4s I;
    slM4x4pReset(&I);
    const long axial = 0;
    double cpu = 0, callerCpu = 0;
    int64_t wallNs = 0;
    stockbench::WorkerFigures figures;
    // Time per move of the checks, at the merge, of the tiles the shading left out.
    int64_t checkNs = 0, skipped = 0, run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QXLstock* stock = qxlCreateStock();
        stock->bass = slCreateBass();
        slDbgBuildBassBox(stock->bass, 100, 100, 50, 3, qxpos{0, 0, 0});
        slBassSubtractInit(stock->bass);
        const double cpu0 = stockbench::ProcessCpuSeconds();
        const int64_t t0 = BassNowNs();
        const double caller0 = ThreadCpuSeconds();
        state.ResumeTiming();
        for (size_t i = 1; i < path.size(); ++i)
            if (qxlLinMillStock(stock, &tool, 0x3, path[i - 1], path[i], &I, &I, &axial, 6, 0.01, 1, nullptr,
                                nullptr) != 0)
                state.SkipWithError("cut failed");
        callerCpu += ThreadCpuSeconds() - caller0;
        slBassThreadPoolWait();
        state.PauseTiming();
        wallNs += BassNowNs() - t0;
        cpu += stockbench::ProcessCpuSeconds() - cpu0;
        figures.Add(stock->bass);
        if (BassSubtract* sub = stock->bass->pExt->pSubtract) {
            for (int32_t i = 0; i < sub->PacketCount(); ++i) {
                const BassPacket& p = sub->Packet(i);
                checkNs += p.checkNs;
                skipped += p.checksSkipped;
                run += p.checksRun;
            }
        }
        qxlDestroyStock(stock);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    const double moves = static_cast<double>(path.size() - 1) * runs;
    state.counters["moves/s"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
    state.counters["moves/cpu_s"] = moves / cpu;
    // What the calling thread spends per move (drawing its ticket and queueing the build of its
    // swept volume): the one part of a move that no count of workers shares out.
    state.counters["caller_us/move"] = 1e6 * callerCpu / moves;
    // The rest of the workers' time: building the swept volumes, queueing and waiting.
    figures.Report(state, static_cast<double>(workers) * static_cast<double>(wallNs), "other%");
    state.counters["check_us/move"] = 1e-3 * static_cast<double>(checkNs) / moves;
    state.counters["checks_skipped"] = static_cast<double>(skipped) / runs;
    state.counters["checks_run"] = static_cast<double>(run) / runs;
    state.counters["mm/s"] = benchmark::Counter(length * runs, benchmark::Counter::kIsRate);
    state.counters["peakRSS_MB"] = stockbench::PeakRssKb() / 1024.0;
    slBassThreadPoolTerm();
}

void BM_FlatSpiral(benchmark::State& state) {
    CutSpiral(state, kToolFlat);
}
void BM_BallSpiral(benchmark::State& state) {
    CutSpiral(state, kToolBall);
}

void Workers(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(8)->ArgName("workers")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_FlatSpiral)->Apply(Workers);
BENCHMARK(BM_BallSpiral)->Apply(Workers);

BENCHMARK_MAIN();
