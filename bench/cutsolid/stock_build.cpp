// Throughput of building a stock from a mesh: forming, rasterising in build mode and
// closing every touched tile (builds/s), for cylinder meshes at two resolutions.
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

} // namespace

BENCHMARK_MAIN();
