// The line store on a program of one million lines: indexing the buffer, and an edit near the end.

#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcDataObject.h"
#include "nckernel/nctext/NcMessageList.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int64_t kLines = 1000000;

// Puts one million program lines straight into the buffer as a load would.
void FillBuffer() {
    InitMessageList();
    AllocNcTextBuffer();
    NcTextBuffer& b = GetNcTextBuffer();
    GrowTextBuffer(kLines * 32 + 1024);
    int64_t w = 1;
    char line[64];
    for (int64_t i = 0; i < kLines; ++i) {
        const int n = std::snprintf(line, sizeof line, "N%07ld G01 X%ld.5 Y2\n", static_cast<long>(i),
                                    static_cast<long>(i % 1000));
        for (int k = 0; k < n; ++k)
            b.text[static_cast<size_t>(w++)] = static_cast<wchar_t>(line[k]);
    }
    b.mainEnd = b.textEnd = w;
    b.text[static_cast<size_t>(w)] = 0;
}

void BM_RebuildLines(benchmark::State& state) {
    FillBuffer();
    CNcDataObjectOld store;
    for (auto _ : state) {
        store.RebuildLines();
        benchmark::DoNotOptimize(store.GetLineCount());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["lines"] = static_cast<double>(store.GetLineCount());
}
BENCHMARK(BM_RebuildLines)->Unit(benchmark::kMillisecond);

// Typing near the end: change a line, insert one after it and delete it again.
void BM_EditNearEnd(benchmark::State& state) {
    FillBuffer();
    CNcDataObjectOld store;
    store.RebuildLines();
    const int64_t at = kLines - 10;
    std::wstring text;
    store.GetLine(at, text);
    for (auto _ : state) {
        store.SetLineText(at, text + L"Z1");
        store.InsertLine(at + 1, L"G04 P1");
        store.DeleteLine(at + 1);
        store.SetLineText(at, text);
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_EditNearEnd)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
