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

#include "cutsolid/sltypes.h"
#include "cutsolid/stock/bassext.h"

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

// Tool positions of a program of many short moves: `rings` concentric rings of 500
// straight segments each around (36, 36.5), 1.5 apart from radius 32 inwards, the tool
// tip at 1 in a stock 2.1 high.
inline std::vector<qxpos> Rings(int rings) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<qxpos> p;
    p.reserve(static_cast<size_t>(rings) * 500);
    for (int k = 0; k < rings; ++k) {
        const double rad = 32 - 1.5 * k;
        for (int j = 0; j < 500; ++j) {
            const double a = 2 * kPi * j / 500;
            p.push_back({36 + rad * std::cos(a), 36.5 + rad * std::sin(a), 1});
        }
    }
    return p;
}

// FNV-1a hash of every board of every tile, byte for byte.
inline uint64_t BoardHash(const SLbass* s) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    const SLbassExt* e = s->pExt;
    for (int32_t t = 1; t <= e->nTileCnt; ++t) {
        for (const BassBarList* list :
             {&e->pBoards->xBoards[static_cast<size_t>(t)], &e->pBoards->yBoards[static_cast<size_t>(t)]}) {
            const uint64_t n = list->size();
            mix(&n, sizeof n);
            mix(list->data(), list->size() * sizeof(BassBar));
        }
    }
    return h;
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
