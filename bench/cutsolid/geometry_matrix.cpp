// Throughput of transforming points by a placement matrix (the per-vertex path of mesh transforms).
#include "cutsolid/slgeometry.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

tagSLm4x4s placement() {
    tagSLm4x4s r, t;
    slM4x4pRotIJK(&r, 0.7, 1, 2, 3);
    slM4x4pTransn(&t, 10, -20, 30);
    return slM4x4Concate(r, t);
}

std::vector<qxpos> points(size_t n) {
    std::vector<qxpos> p(n);
    for (size_t i = 0; i < n; ++i)
        p[i] = {double(i % 97), double(i % 89) * 0.5, double(i % 83) * 0.25};
    return p;
}

void BM_MultiM4x4(benchmark::State& state) {
    const tagSLm4x4s m = placement();
    const std::vector<qxpos> in = points(state.range(0));
    std::vector<qxpos> out(in.size());
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = slMultiM4x4(in[i], &m);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_MultiM4x4)->Arg(1 << 10)->Arg(1 << 16);

void BM_MultiM4x4fArray(benchmark::State& state) {
    tagSLm4x4s m = placement();
    std::vector<float> v(3 * state.range(0));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = float(i % 101);
    for (auto _ : state) {
        for (size_t i = 0; i < v.size(); i += 3)
            slMultiM4x4fArray(&v[i], &m);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MultiM4x4fArray)->Arg(1 << 16);

} // namespace

BENCHMARK_MAIN();
