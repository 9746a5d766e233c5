#pragma once

// What the stock benchmarks share: the tool path, the peak memory and CPU time readings, the
// workers' time shares and the worker/tile-size grid they run over.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/cutsolid/stockpaths.h"
#include "cutsolid/stock/basssubtract.h"

namespace stockbench {

// The process's peak resident set in KiB (0 when unreadable).
inline long PeakRssKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// CPU time of the whole process, every thread, in seconds. On a machine shared with other work
// the moves per CPU second still say what the cutting costs when wall times do not.
inline double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// What the pipeline's workers recorded for one stock: time spent shading, converting packets ahead
// of their merge and merging, and the tile merges that changed a tile.
struct WorkerFigures {
    int64_t shadeNs = 0, convertNs = 0, mergeNs = 0, tilesChanged = 0, tilesShaded = 0, reshades = 0;
    int64_t divided = 0, partsWhileShading = 0, leftAfter = 0;

    // Adds the records of the stock's pipeline; the pool must be idle.
    void Add(SLbass* s) {
        BassSubtract* sub = s->pExt->pSubtract;
        if (sub == nullptr) return;
        for (int32_t i = 0; i < sub->PacketCount(); ++i) {
            const BassPacket& p = sub->Packet(i);
            shadeNs += p.shadeNs, convertNs += p.convertNs, mergeNs += p.mergeNs;
            tilesChanged += p.tilesChanged;
            tilesShaded += p.tilesShaded, reshades += p.reshades;
            divided += p.dividedMerges;
            partsWhileShading += p.partsWhileShading;
            leftAfter += p.tilesLeftAfter;
        }
    }

    // Shares of the workers' time (busyNs: workers x wall time) in percent; rest names the share
    // of everything else (waiting, queueing, and whatever the workers do besides the pipeline).
    void Report(benchmark::State& state, double busyNs, const char* rest) const {
        state.counters["shade%"] = 100.0 * static_cast<double>(shadeNs) / busyNs;
        state.counters["convert%"] = 100.0 * static_cast<double>(convertNs) / busyNs;
        state.counters["merge%"] = 100.0 * static_cast<double>(mergeNs) / busyNs;
        state.counters[rest] = 100.0 - 100.0 * static_cast<double>(shadeNs + convertNs + mergeNs) / busyNs;
        state.counters["tiles/s"] =
            benchmark::Counter(static_cast<double>(tilesChanged), benchmark::Counter::kIsRate);
        // Tiles the shading gave packets and blocks shaded again at their merge (a tile left out
        // by the mask turned out cuttable), both in total.
        state.counters["shaded"] = static_cast<double>(tilesShaded);
        state.counters["reshades"] = static_cast<double>(reshades);
        // Of the shaded tiles, those left out once shaded, by forecasts that came in meanwhile.
        state.counters["left_after"] = static_cast<double>(leftAfter);
        // Merges at the head of the move order divided over idle workers.
        state.counters["divided"] = static_cast<double>(divided);
        // Parts of those merges taken up by workers in the middle of a block's shading.
        state.counters["parts_in_shading"] = static_cast<double>(partsWhileShading);
    }
};

// Keeps the first STOCK_BENCH_MOVES moves of path when that is set to a smaller positive count;
// true when the whole path is left.
inline bool KeepFirstMoves(std::vector<qxpos>& path) {
    const char* v = std::getenv("STOCK_BENCH_MOVES");
    const long n = v ? std::atol(v) : 0;
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) return true;
    path.resize(static_cast<size_t>(n));
    return false;
}

// 1, 2, 4 and 8 workers at the default tile size and a 4x finer one, one timed run each.
inline void WorkersAndFactors(benchmark::internal::Benchmark* b) {
    for (int factor : {1, 4})
        for (int workers : {1, 2, 4, 8})
            b->Args({workers, factor});
    b->ArgNames({"workers", "factor"})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace stockbench
