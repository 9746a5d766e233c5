// The stock set-up of a parametric work through the kernel's stock hooks: a 100 x 100 x 50 box
// built from its facets (hook 3), saved as a stock file (hook 2) and read back in its place (hook 1),
// as the work set-up does with a standard stock; and the read alone, as every reset does. Levels 1
// (the tests' coarse grid) and 5 (the default), asynchronous subtraction off and on. Reports
// set-ups/s and loads/s.
#include <benchmark/benchmark.h>

#include <cwchar>
#include <filesystem>
#include <string>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"

namespace {

struct StockFile {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "nckernel-stockload-bench";
    std::wstring path;
    StockFile() {
        std::filesystem::create_directories(dir);
        path = (dir / "box.wrk").wstring();
    }
    ~StockFile() { std::filesystem::remove_all(dir); }
};

void Prepare(bool async) {
    GetNcKernelSettings().productMode = kEditionVorn;
    std::wcsncpy(GetEnvironmentInfo().modeName, L"Vorn", 15);
    InstallKernelStockHooks(kEditionVorn);
    SetTempEnvFlag(kTempEnvAsyncCutting, async ? 1 : 0);
    slBassThreadPoolInit(1);
}

long BuildBox(int level) {
    tagfacets* box = slBoxFacets(100, 100, 50);
    WorkShapeRecord shape;
    shape.shapeCode = 1;
    shape.precisionLevel = level;
    shape.facets = box;
    const long r = BuildStockFromWorkModel(0, &shape);
    slDestroyFacets(box);
    return r;
}

void Finish(benchmark::State& state, const char* counter) {
    state.counters[counter] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    FreeStockSlots();
    SetTempEnvFlag(kTempEnvAsyncCutting, 0);
}

void BM_StandardStockSetUp(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Prepare(state.range(1) != 0);
    const StockFile file;
    for (auto _ : state) {
        const StockTreeLeftToRead leftToRead(true);
        if (BuildBox(level) != 0) state.SkipWithError("stock not built");
        if (SaveStockToFile(0, file.path.c_str()) != 0) state.SkipWithError("stock not saved");
        if (LoadStockFromFile(0, file.path.c_str(), nullptr, nullptr) != 0) state.SkipWithError("stock not read");
    }
    Finish(state, "set-ups/s");
}

void BM_StockRead(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Prepare(state.range(1) != 0);
    const StockFile file;
    if (BuildBox(level) != 0 || SaveStockToFile(0, file.path.c_str()) != 0) state.SkipWithError("no stock file");
    for (auto _ : state)
        if (LoadStockFromFile(0, file.path.c_str(), nullptr, nullptr) != 0) state.SkipWithError("stock not read");
    Finish(state, "loads/s");
}

void LevelsAsync(benchmark::internal::Benchmark* b) {
    for (int async : {0, 1})
        for (int level : {1, 5})
            b->Args({level, async});
    b->ArgNames({"level", "async"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_StandardStockSetUp)->Apply(LevelsAsync);
BENCHMARK(BM_StockRead)->Apply(LevelsAsync);

BENCHMARK_MAIN();
