// Turning a bar by motion frames: a 40 mm x 100 mm bar roughed in five passes of 1 mm depth with the
// OUTERCUT 'S' insert, 2,000 frames a pass (10,000 pieces). Reports pieces/s and the share of pieces that
// needed a jittered retry.
#include <benchmark/benchmark.h>

#include "toolform/qxlturncut.h"
#include "toolform/qxltcstock.h"
#include "toolform/qxltmf.h"
#include "toolform/toolform.h"

namespace {

void RoughBar(benchmark::State& state) {
    tagToolList tool;
    tool.kind = L'T';
    tool.number = 3;
    tool.type = tool.bitetype = 80000;
    tool.letter2 = 'S';
    tool.hand = 1;
    tool.cutcolor = 140;
    const double p[] = {80, 20, 25, 100, 12, 30}, h[] = {12.7, 0.8};
    for (int i = 0; i < 6; ++i)
        tool.cells[i].value = p[i];
    tool.count1 = 6;
    tool.cells[48].value = h[0];
    tool.cells[49].value = h[1];
    tool.count2 = 2;
    tagBiteShape* bite = qxlCreateBiteShape();
    if (qxlBuildBiteShape(bite, 0, 0, &tool) != 0) {
        state.SkipWithError("bite not built");
        return;
    }
    tagTmfcb* block = qxlCreateTmfCB();
    TurnCutState& cut = CurrentTurnCutState();
    long pieces = 0, retries = 0, failures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QXLtcstock* stock = qxlCreateTCStock();
        qxlBuildTCStockCylinder(stock, 40, 40, 100, 1, 0, {});
        cut.pieces = cut.retries = 0;
        state.ResumeTiming();
        // The shank lies toward -X: the passes run on that side and cut through the mirror image.
        for (int pass = 1; pass <= 5; ++pass) {
            const double x = -(20.0 - pass);
            const double length = 82, frames = 2000;
            const double feed = length / (frames / (60.0 * 12.0));
            qxlBuildTmfs(block, 0, {x, 0, 102}, {x, 0, 20}, {}, feed, 0, 12, 36);
            while (!qxlIsTmfEmpty(block))
                if (qxlTurnCutRvlByTmf(stock->rvl_main, bite, 0, block, qxlGetTmfAttr(block, 1e9), 0, 0) < 0)
                    ++failures;
        }
        state.PauseTiming();
        pieces += cut.pieces;
        retries += cut.retries;
        qxlDestroyTCStock(stock);
        state.ResumeTiming();
    }
    qxlDestroyTmfCB(block);
    state.counters["pieces/s"] = benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kIsRate);
    state.counters["retry%"] =
        pieces > 0 ? 100.0 * static_cast<double>(retries) / static_cast<double>(pieces) : 0;
    state.counters["failed"] = static_cast<double>(failures);
}
BENCHMARK(RoughBar)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
