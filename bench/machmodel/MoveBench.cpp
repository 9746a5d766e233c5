// Machine moves on the sample three-axis mill: placements per second (vmlTranslate, once per simulated
// machine position) and collision-checked moves per second (vmlCollisionCheck before each move).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "machmodel/machmodel.h"

namespace {

long LoadSample() {
    const auto path = std::filesystem::path(SIM_BENCH_SAMPLES_DIR) / "machines" / "vertical_mill_3axis.msfx";
    return vmlLoadVM(path.wstring().c_str(), -1, 0);
}

// A zig-zag over the table at a safe height, in steps of 1 mm.
void Target(long i, double* v) {
    v[0] = -250 + (i % 500);
    v[1] = -150 + ((i / 500) % 300);
    v[2] = 50 + 0.01 * (i % 7);
}

void Translate(benchmark::State& state) {
    const long slot = LoadSample();
    if (slot < 0) {
        state.SkipWithError("sample machine not loaded");
        return;
    }
    double v[15] = {};
    long i = 0;
    for (auto _ : state) {
        Target(i++, v);
        benchmark::DoNotOptimize(vmlTranslate(slot, v, nullptr, 0));
    }
    state.SetItemsProcessed(state.iterations());
    vmlUnloadVM(slot);
}
BENCHMARK(Translate);

void CheckedMove(benchmark::State& state) {
    const long slot = LoadSample();
    if (slot < 0) {
        state.SkipWithError("sample machine not loaded");
        return;
    }
    vmlSetColCheck(slot, 1);
    double v[15] = {};
    long i = 0;
    for (auto _ : state) {
        Target(i++, v);
        benchmark::DoNotOptimize(vmlCollisionCheck(slot, v, nullptr, 0, 0x0E000000, false));
        vmlTranslate(slot, v, nullptr, 0);
    }
    state.SetItemsProcessed(state.iterations());
    vmlUnloadVM(slot);
}
BENCHMARK(CheckedMove);

} // namespace

BENCHMARK_MAIN();
