// Throughput of splitting data-file lines into items (lines/s), the first step of every text reader.
#include "cutsolid/slutil.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> sampleLines() {
    return {
        L"N120 G01 X125.500 Y-32.250 Z4.000 F1200 # finishing pass",
        L"TOOL\t12\t\"FLAT END MILL D10\"\t10.0\t75.0\t3",
        L"  vertex 1.2345678e+01 -2.5000000e+00 3.7500000e-01",
        L"AXIS X LINEAR 0.0 0.0 0.0 1.0 0.0 0.0 -500.0 500.0",
        L"# comment only line",
        L"",
    };
}

void BM_GetItem(benchmark::State& state) {
    const std::vector<std::wstring> lines = sampleLines();
    std::vector<std::wstring> work(lines.size());
    static tagSLitem items[SL_ITEM_COUNT];
    int64_t count = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < lines.size(); ++i) {
            work[i] = lines[i]; // the tokenizer rewrites its line in place
            benchmark::DoNotOptimize(slGetItem(work[i].data(), items, L'#'));
        }
        count += int64_t(lines.size());
    }
    state.counters["lines/s"] = benchmark::Counter(double(count), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GetItem);

void BM_Atod(benchmark::State& state) {
    const wchar_t* numbers[] = {L"125.500", L"-32.250", L"1.2345678e+01", L"-2.5000000e+00", L"1200"};
    int64_t count = 0;
    for (auto _ : state) {
        for (const wchar_t* n : numbers)
            benchmark::DoNotOptimize(slAtod(n));
        count += 5;
    }
    state.counters["numbers/s"] = benchmark::Counter(double(count), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Atod);

} // namespace

BENCHMARK_MAIN();
