// Tool solids: mill tools with holders (rings, facets, bounding trees and spheres), a user tool that
// fills the ring table, a turning tool, and the copy the milling cut takes per task.
#include <benchmark/benchmark.h>

#include <vector>

#include "toolform/toolform.h"

namespace {

// Common base of the mill tools here. The holderid of 1 matches the id set by StdHolder, so a
// caller who wants the tool without its holder has to change it, as the 89-ring benchmark does.
tagToolList MillTool(int type, double R) {
    tagToolList tool;
    tool.kind = L'T';
    tool.number = 1;
    tool.type = type;
    tool.diameter = 10;
    tool.length = 50;
    tool.edgelength = 20;
    tool.shankdia = 10;
    tool.subvalue1 = R;
    tool.cutcolor = 136;
    tool.holderid = 1;
    return tool;
}

tagHolderList StdHolder() {
    tagHolderList h{};
    h.id = 1;
    h.type = kHolderStd;
    // Must agree with the number of params filled in below.
    h.paramCount = 2;
    h.params[0] = 40;
    h.params[1] = 60;
    return h;
}

void BM_MillTool(benchmark::State& state) {
    // The benchmark argument is the tool type itself; the bullnose gets 2 in subvalue1, the flat
    // and ball tools get 0.
    tagToolList tool = MillTool(static_cast<int>(state.range(0)), state.range(0) == kToolBullnose ? 2 : 0);
    tagHolderList holder = StdHolder();
    for (auto _ : state) {
        if (qxlBuildToolShape(&tool, &holder, 1, 0, 36) != 0) state.SkipWithError("build failed");
        benchmark::DoNotOptimize(tool.shape);
    }
    state.counters["tools/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MillTool)->Arg(kToolFlat)->Arg(kToolBall)->Arg(kToolBullnose)->Unit(benchmark::kMicrosecond);

// 17 arcs of five rings and three lines: 89 rings.
void BM_UserTool89Rings(benchmark::State& state) {
    tagToolList tool = MillTool(kToolUserDef, 0);
    std::vector<udefps> items;
    double z = 0;
    items.push_back({0, 5});
    items.push_back({0, 0});
    // Each pass adds a point at 5 and height z, followed by an entry of kind 82 with 0.75. The
    // first pass gives {0, 5}, {0, 1}, {82, 0.75}, and the last one reaches z = 17.
    for (int i = 0; i < 17; ++i) {
        z += 1;
        items.push_back({0, 5});
        items.push_back({0, static_cast<float>(z)});
        items.push_back({82, 0.75f});
    }
    items.push_back({0, 5});
    items.push_back({0, 30});
    items.push_back({0, 5});
    items.push_back({0, 40});
    qxlPackUdefPrm(&tool, items.data(), static_cast<long>(items.size()));
    // MillTool's edge length of 20 would fall between the profile points at 17 and 30; the length
    // of 40 below likewise equals the height of the last point.
    tool.edgelength = 30; // a profile point: no extra ring where the edge height is crossed
    tool.length = 40;
    tool.shankdia = 10;
    tagHolderList holder = StdHolder();
    tool.holderid = 2; // no holder: the tool alone fills the table
    for (auto _ : state) {
        if (qxlBuildToolShape(&tool, &holder, 1, 0, 36) != 0) state.SkipWithError("build failed");
        benchmark::DoNotOptimize(tool.shape);
    }
    // Checked after the loop, when a shape has been built: with another ring count the figure
    // would no longer describe the case the benchmark is named for.
    if (tool.shape == nullptr || tool.shape->ringcount != 89) state.SkipWithError("not 89 rings");
    state.counters["tools/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UserTool89Rings)->Unit(benchmark::kMicrosecond);

void BM_OuterCut(benchmark::State& state) {
    tagToolList tool;
    tool.kind = L'T';
    tool.number = 3;
    tool.type = tool.bitetype = 80000;
    tool.letter2 = 'S';
    tool.hand = 1;
    const double p[] = {80, 20, 25, 100, 12, 30};
    for (int i = 0; i < 6; ++i)
        tool.cells[i].value = p[i];
    // The cells form two groups, each with its own count: six values from cell 0 and two from cell
    // 48. A value added to a group needs its count raised as well.
    tool.count1 = 6;
    tool.cells[48].value = 12.7;
    tool.cells[49].value = 0.8;
    tool.count2 = 2;
    for (auto _ : state) {
        tagBiteShape* shape = qxlCreateBiteShape();
        if (qxlBuildBiteShape(shape, 0, 0, &tool) != 0) state.SkipWithError("build failed");
        benchmark::DoNotOptimize(shape);
    }
    state.counters["tools/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OuterCut)->Unit(benchmark::kMicrosecond);

void BM_ShapeCopy(benchmark::State& state) {
    tagToolList tool = MillTool(kToolBall, 0);
    tagHolderList holder = StdHolder();
    // Built once outside the loop, since each copy reads from tool.shape and the build is not part
    // of the figure.
    qxlBuildToolShape(&tool, &holder, 1, 0, 36);
    for (auto _ : state) {
        tagToolShape* copy = qxlCreateToolShape();
        copy->Copy(*tool.shape);
        benchmark::DoNotOptimize(copy);
        // Frees each copy within its iteration, so memory does not grow with the iteration count;
        // copies/s therefore covers creating, copying and freeing.
        FreeToolShape(copy);
    }
    state.counters["copies/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShapeCopy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
