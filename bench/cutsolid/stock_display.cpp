// Frames per second of the stock display: a 100 x 100 x 50 dexel block with pockets drawn into a 512 x 512
// offscreen view from above and obliquely, by 1 and by 3 pool workers. Counters: frames/s and pixels/s
// of the stock's image.
#include "cutsolid/slbass.h"
#include "cutsolid/slbassview.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slview.h"
#include "platform/GlSurface.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

namespace {

// Cuts four pockets into one stock before any timing, then times repeated draws of that unchanged
// stock into the same offscreen surface. Setup is ordered: view and stock first, then the current
// color map, the worker pool, the cuts, and the view's angle and range. A single slBeginDraw opens
// the drawing for the whole timed loop and slEndDraw closes it afterwards. A failed setup skips
// the run but still passes through the shared cleanup at the end.
constexpr int kSize = 512;

// A closed box whose normals point into it, as the cutting callers hand tool volumes over.
tagfacets* Cutter(qxpos lo, qxpos hi) {
    const qxpos c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    // One normal per row of faces, in the same order. The corners still run counterclockwise seen
    // from outside, so winding and normals point opposite ways; keep both when editing the tables.
    qxpos inward[6] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    tagfacets* set = slCreateFacets(12);
    for (int f = 0; f < 6; ++f) {
        qxpos a = c[faces[f][0]], b = c[faces[f][1]], d = c[faces[f][2]], e = c[faces[f][3]];
        // The quad a, b, d, e is split along a-d. Face f fills slots 2f and 2f + 1, so the six
        // faces fill exactly the 12 slots created.
        slInputFposFacets(set, 2 * f, &a, &b, &d, &inward[f], &inward[f], &inward[f], 7, 0);
        slInputFposFacets(set, 2 * f + 1, &a, &d, &e, &inward[f], &inward[f], &inward[f], 7, 0);
    }
    return set;
}

void BM_StockDisplay(benchmark::State& state) {
    const bool oblique = state.range(0) != 0;
    const long workers = state.range(1);
    platform::GlSurface* surface = platform::GlCreateOffscreenSurface(kSize, kSize);
    SLview* view = slCreateView();
    tagColorMap* map = slCreateColorMap();
    SLbass* stock = slCreateBass();
    if (!surface || slBuildView(view, surface, "") != 0 ||
        slDbgBuildBassBox(stock, 100, 100, 50, 3, qxpos{0, 0, 0}) != 0) {
        state.SkipWithError("no offscreen GL or stock");
    } else {
        slColorMap(map);
        slBassThreadPoolInit(workers);
        for (int i = 0; i < 4; ++i) {
            // The boxes span x 10 to 25, 32 to 47, 54 to 69 and 76 to 91, so they never overlap.
            // Their floors step down from z 30 to 15, and their tops at 60 stand above the block's
            // 50, leaving each pocket open upwards.
            tagfacets* tool = Cutter({10.0 + 22 * i, 20, 30.0 - 5 * i}, {25.0 + 22 * i, 80, 60});
            slSubtBass(stock, tool, nullptr);
            slDestroyFacets(tool);
        }
        slSetViewAngle(view, oblique ? -60 : 0, 0, oblique ? -35 : 0);
        slSetViewRange(view, 110, 110, 60, -10, -10, -10);
        slBeginDraw(view, 1);
        slBuildBassViewBuf(view, 1);
        slRender(1);
        slGlLight();
        for (auto _ : state) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr);
            // Waits for GL to complete the frame, so the iteration covers the rendering and not
            // just the queueing of commands.
            glFinish();
        }
        slEndDraw(view, 0);
        slBassThreadPoolTerm();
        state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.SetItemsProcessed(state.iterations() * int64_t(kSize) * kSize);
    }
    slDestroyBass(stock);
    slColorMap(nullptr);
    slDestroyColorMap(map);
    slDestroyView(view);
    platform::GlDestroySurface(surface);
}
BENCHMARK(BM_StockDisplay)
    ->ArgNames({"oblique", "workers"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
