// Swept volumes of a face mill's tip for one move, per move kind (the milling cut builds one per
// move): short and long horizontal, axial, oblique.
#include <benchmark/benchmark.h>

#include <vector>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolform/toolform.h"

namespace {

void BM_FaceMillSweep(benchmark::State& state) {
    tagToolList tool;
    tool.kind = L'T';
    tool.number = 1;
    tool.type = kToolFaceMill;
    tool.cutcolor = 136;
    tool.tiptype = 1, tool.tipparams = {10};
    tool.shanktype = 5, tool.shankparams = {40, 60};
    tool.shankposz = 5, tool.tipposx = 25;
    tool.FacemillShankTypeToLine();
    tool.FacemillTipTypeToLine();
    if (qxlBuildToolShape(&tool, nullptr, 1, 0, 36) != 0) {
        state.SkipWithError("build failed");
        return;
    }
    const qxpos moves[] = {{3, 0, 0}, {0, 200, 0}, {0, 0, -8}, {10, 10, -3}};
    const qxpos from{100, 100, 50};
    const qxpos m = moves[state.range(0)];
    const qxpos to{from.x + m.x, from.y + m.y, from.z + m.z};
    tagSLm4x4s posture;
    slM4x4pReset(&posture);
    std::vector<tagfacets*> out;
    for (auto _ : state) {
        if (!tool.BuildEdgeVolumeEx(out, from, to, posture)) state.SkipWithError("no volume");
        for (tagfacets* set : out)
            slDestroyFacets(set);
    }
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// 0 short horizontal, 1 long horizontal, 2 axial, 3 oblique.
BENCHMARK(BM_FaceMillSweep)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
