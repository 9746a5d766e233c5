#pragma once

// What the stock benchmarks share: the tool path, the peak memory reading and the
// worker/tile-size grid they run over.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cutsolid/sltypes.h"

namespace stockbench {

// Tool positions along an outward spiral inside a 100 x 100 stock, 5 below its top at 50.
inline std::vector<qxpos> Spiral(int moves) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<qxpos> p;
    p.reserve(static_cast<size_t>(moves));
    for (int i = 0; i < moves; ++i) {
        const double f = double(i) / moves;
        const double a = f * 2 * kPi * 20;
        const double rad = 2 + 42 * f;
        p.push_back({50 + rad * std::cos(a), 50 + rad * std::sin(a), 45});
    }
    return p;
}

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
