// Throughput of the model comparison: a 100 x 100 x 50 stock cut 0.5 below its target, compared
// with a target of about 200,000 triangles on the worker pool (argument 0: one worker per core
// but one; otherwise that many workers). The CPU column is the whole process's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/stock/bassext.h"

namespace {

// One full-width run per board line that meets the box lo..hi (the box lies on tile lines or covers them).
void FillBox(SLbass* s, qxpos lo, qxpos hi) {
    SLbassExt* e = s->pExt;
    const double d = s->dTileSize;
    auto level = [&](double z) {
        return static_cast<int32_t>(std::trunc((z - s->BassOriginInBody.z) * e->dZScale + 0.5));
    };
    const int32_t z0 = level(lo.z), z1 = level(hi.z);
    for (int r = 0; r < e->nTileCntY; ++r) {
        for (int c = 0; c < e->nTileCntX; ++c) {
            const int t = BassTileNo(*e, c, r);
            const double x0 = s->BassOriginInBody.x + c * d, y0 = s->BassOriginInBody.y + r * d;
            auto run = [&](BassBarList& l, double a0, double at, double atLo, double atHi, double from,
                           double to, uint8_t board) {
                l.clear();
                if (at < atLo || at > atHi || a0 < from || a0 + d > to) return;
                BassBar b{}, u{};
                b.bz = BarCode(1024, z0);
                b.aux = board | BassAux::Up;
                u.bz = BarCode(1024, z1);
                u.aux = board | BassAux::Low;
                b.colL = b.colU = u.colL = u.colU = 1;
                l = {b, u};
            };
            run(e->pBoards->xBoards[t], x0, y0, lo.y, hi.y, lo.x, hi.x, BassAux::XBoard);
            run(e->pBoards->yBoards[t], y0, x0, lo.x, hi.x, lo.y, hi.y, 0);
        }
    }
}

void BM_ModelComparison(benchmark::State& state) {
    const long workers = state.range(0) > 0 ? static_cast<long>(state.range(0))
                                            : static_cast<long>(std::thread::hardware_concurrency()) - 1;
    slBassThreadPoolInit(std::max(1L, workers));
    SLbass* stock = slCreateBass();
    SLbass* model = slCreateBass();
    qxpos min{0, 0, 0}, max{100, 100, 50};
    slFormBass(stock, &min, &max);
    qxpos origin = stock->BassOriginInBody;
    double pitch = stock->dTileSize;
    qxpos p1 = origin;
    slSpecFormBass(model, &p1, &max, &origin, &pitch);
    FillBox(model, min, max);

    SLfacet* mesh = slCreateFacet();
    slBuildFacetDividedBox(mesh, 100, 100, 50, 160, 160, 80, 1, qxpos{50, 50, 25});
    tagfacets* target = slConvFacetToFacets(mesh);
    slDestroyFacet(mesh);

    // Cap samples: two at each end of every full run.
    int64_t samples = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillBox(stock, min, qxpos{100, 100, 49.5});
        samples = 0;
        for (int t = 1; t <= stock->pExt->nTileCnt; ++t)
            samples += 2 * static_cast<int64_t>(stock->pExt->pBoards->xBoards[t].size() +
                                                stock->pExt->pBoards->yBoards[t].size());
        state.ResumeTiming();
        CBassModelComp comp;
        comp.SetParams(target, model, {0.1, 0.3, 0.6}, {0.1, 0.3}, nullptr, nullptr);
        CBassModelCompInfo info;
        comp.BuildReport(stock, &info);
        benchmark::DoNotOptimize(info.GetCount());
    }
    state.counters["samples/s"] =
        benchmark::Counter(static_cast<double>(samples) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(target->triCount);
    slDestroyFacets(target);
    slDestroyBass(model);
    slDestroyBass(stock);
    slBassThreadPoolTerm();
}
BENCHMARK(BM_ModelComparison)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
