// The per-move cutting hook against the cutter called directly: the 10,000-move spiral pocket of the
// stock benchmarks with a D10 flat end mill in a 100 x 100 x 50 block, 1, 2, 4 and 8 workers,
// asynchronous subtraction on and off. The hook's share of the time is its flags, latches and tool
// lookup; moves/s include the final wait for queued subtractions.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/cutsolid/stockbench.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

namespace {

// Mounts T1 FLAT D10 on tool channel 0 without a tool file: the magazine's station holds the tool.
tagToolList* MountFlat10() {
    CreateToolMagazine(0);
    tagToolMagazine* mag = GetToolChannel(0)->magazine;
    tagToolList* tool = qxlMallocNewToolList();
    tool->kind = L'T';
    tool->number = 1;
    tool->type = kToolFlat;
    tool->diameter = 10;
    tool->length = 50;
    tool->edgelength = 20;
    tool->shankdia = 10;
    tool->cutcolor = 136;
    mag->tools = tool;
    qxlAddToolStation(mag, 1);
    qxlSetStationToollist(mag, 1, 1);
    SelectToolStation(0, 1);
    return tool;
}

void Cut(benchmark::State& state, bool viaHook) {
    const long workers = state.range(0);
    const bool async = state.range(1) != 0;
    GetNcKernelSettings().productMode = kEditionVorn;
    InstallKernelStockHooks(kEditionVorn);
    SetTempEnvFlag(kTempEnvAsyncCutting, async ? 1 : 0);
    slBassThreadPoolInit(workers);
    tagToolList* tool = MountFlat10();
    const std::vector<qxpos> path = stockbench::Spiral(10000);
    tagSLm4x4s I;
    slM4x4pReset(&I);
    const long axial = 0;
    WorkShapeRecord shape;
    for (auto _ : state) {
        state.PauseTiming();
        FreeStockSlots();
        slBassThreadPoolInit(workers);
        // Both ways cut the same stock: the box built through hook 3.
        tagfacets* box = slBoxFacets(100, 100, 50);
        shape.shapeCode = 1;
        shape.precisionLevel = 5;
        shape.facets = box;
        if (BuildStockFromWorkModel(0, &shape) != 0) state.SkipWithError("stock not built");
        slDestroyFacets(box);
        QXLstock* stock = GetStockSlot(0);
        state.ResumeTiming();
        for (size_t i = 1; i < path.size(); ++i) {
            if (viaHook)
                CutStockByMove(0, &path[i - 1], &path[i], kStockMoveCut);
            else
                qxlLinMillStock(stock, tool, 0x3, path[i - 1], path[i], &I, &I, &axial, 136, 0.01,
                                async ? 1 : 0, nullptr, nullptr);
        }
        slBassThreadPoolWait();
    }
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(path.size() - 1) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    FreeStockSlots();
    DestroyToolMagazines(0);
    SetTempEnvFlag(kTempEnvAsyncCutting, 0);
}

void BM_CutStockByMove(benchmark::State& state) {
    Cut(state, true);
}
void BM_DirectSubtraction(benchmark::State& state) {
    Cut(state, false);
}

void WorkersAsync(benchmark::internal::Benchmark* b) {
    for (int async : {0, 1})
        for (int workers : {1, 2, 4, 8})
            b->Args({workers, async});
    b->ArgNames({"workers", "async"})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_CutStockByMove)->Apply(WorkersAsync);
BENCHMARK(BM_DirectSubtraction)->Apply(WorkersAsync);

BENCHMARK_MAIN();
