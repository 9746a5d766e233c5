#pragma once

// What the stock benchmarks share: the tool path, the peak memory reading and the
// worker/tile-size grid they run over.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/cutsolid/stockpaths.h"

namespace stockbench {

// The process's peak resident set in KiB (0 when unreadable).
inline long PeakRssKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// 1, 2, 4 and 8 workers at the default tile size and a 4x finer one, one timed run each.
inline void WorkersAndFactors(benchmark::internal::Benchmark* b) {
    for (int factor : {1, 4})
        for (int workers : {1, 2, 4, 8})
            b->Args({workers, factor});
    b->ArgNames({"workers", "factor"})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace stockbench
