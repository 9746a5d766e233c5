// Throughput of building a stock from a mesh: forming, rasterising in build mode and
// closing every touched tile (builds/s), for cylinder meshes at two resolutions and for
// the plain box every default stock is.
#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BuildCylinder(benchmark::State& state) {
    slBassThreadPoolInit(4);
    SLfacet* mesh = slCreateFacet();
    slBuildFacetCylinder(mesh, 100, 100, 50, 1, static_cast<long>(state.range(0)), qxpos{0, 0, 0});
    SLbass* stock = slCreateBass();
    tagBassItems items{6.0, static_cast<double>(state.range(1)) / 10.0, 5};
    slSetBassAllItems(stock, &items);
    double builds = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(slBuildBassFacet(stock, mesh, 0, qxpos{0, 0, 0}));
        builds += 1;
    }
    state.counters["builds/s"] = benchmark::Counter(builds, benchmark::Counter::kIsRate);
    slDestroyBass(stock);
    slDestroyFacet(mesh);
    slBassThreadPoolTerm();
}
BENCHMARK(BM_BuildCylinder)->Args({96, 5})->Args({96, 10})->Args({720, 10})->Unit(benchmark::kMillisecond);

void BM_BuildBox(benchmark::State& state) {
    slBassThreadPoolInit(4);
    SLbass* stock = slCreateBass();
    const double size = static_cast<double>(state.range(0));
    double builds = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(slDbgBuildBassBox(stock, size, size, size / 2, 1, qxpos{0, 0, 0}));
        builds += 1;
    }
    state.counters["builds/s"] = benchmark::Counter(builds, benchmark::Counter::kIsRate);
    slDestroyBass(stock);
    slBassThreadPoolTerm();
}
BENCHMARK(BM_BuildBox)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
