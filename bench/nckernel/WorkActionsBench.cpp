// The kernel's road from NC block to cut stock: the 10,000-move spiral pocket of the stock
// benchmarks as a Fanuc program on the sample mill, T1 FLAT D10, the 100 x 100 x 50 box loaded
// through the batch export, run by contexec for 1, 2, 4 and 8 workers with asynchronous subtraction
// on and off, and once with solid cutting off (the kernel's road without the engine). Reports
// blocks/s and segments/s; BM_EngineOnly cuts the same segments straight into the engine, so the
// kernel's share is the difference of the two times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/cutsolid/stockpaths.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

namespace {

constexpr int kMoves = 10000;
long long g_segments = 0;
std::vector<qxpos> g_segmentEnds;

struct Fixture {
    // A folder of its own per process: two runs at once must not remove each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nckernel-workactions-bench-" + std::to_string(::getpid()));
    std::filesystem::path program = dir / "pocket.nc";
    std::filesystem::path tools = dir / "bench.tol";
    Fixture() {
        std::filesystem::create_directories(dir);
        std::ofstream out(program, std::ios::binary);
        out << "O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\n";
        const std::vector<qxpos> path = stockbench::Spiral(kMoves);
        char line[96];
        // The spiral's depth 45 of a stock 0-50 becomes Z-5. of the box below Z0.
        std::snprintf(line, sizeof line, "G00 X%.3f Y%.3f Z5.\nG01 Z-5. F1000\n", path[0].x, path[0].y);
        out << line;
        for (size_t i = 1; i < path.size(); ++i) {
            std::snprintf(line, sizeof line, "X%.3f Y%.3f\n", path[i].x, path[i].y);
            out << line;
        }
        out << "G00 Z50.\nM30\n";
        std::ofstream(tools, std::ios::binary) << "T1 FLAT 10 50 20\r\n";
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture& Files() {
    static Fixture f;
    return f;
}

void CountingStep(const double from[3], const double to[3], int motionKind, int pathClass, int, double) {
    ++g_segments;
    qxpos start{from[0], from[1], from[2]};
    ProgramToMachinePoint(&start);
    SetStockCutStart(start);
    InitStockCutVolume(nullptr);
    qxpos end{to[0], to[1], to[2]};
    CutStockAlongMove(end, static_cast<uint16_t>(motionKind), pathClass);
    ProgramToMachinePoint(&end);
    if (motionKind == 3) g_segmentEnds.push_back(end);
}

// false when the sample machine cannot be loaded: a run without it moves nothing.
bool Prepare(long workers, bool async) {
    static bool once = [] {
        InitMessageList();
        SetNcTextBufferLines(kMoves + 100);
        AllocNcTextBuffer();
        return true;
    }();
    (void)once;
    NcKernelSettings& k = GetNcKernelSettings();
    k.workFolder = k.appDataFolder = Files().dir.wstring();
    k.productMode = kEditionVorn;
    std::wcscpy(GetEnvironmentInfo().modeName, L"Vorn");
    GetNcProgramNaming().pnumAddress = L"O";
    InstallKernelStockHooks(kEditionVorn);
    // The source tree's samples, wherever the program runs from.
    const std::filesystem::path mch = std::filesystem::path(SIM_BENCH_SAMPLES_DIR) / "machines/vertical_mill_3axis.mch";
    if (LoadMachineFile(mch.wstring().c_str()) != 0) return false;
    k.motionFilePath.clear();
    SetMotionRecordConsumer(ApplyMotionRecord);
    InstallStockCutDispatch();
    SetMoveStepCutter(CountingStep);
    SetToolLookup(LookupChannelTool);
    LoadToolFile(0, Files().tools.wstring().c_str(), false);
    GetRunControlState().machineReady = 1;
    GetGuiSimSettings().solidCut = 1;
    slBassThreadPoolInit(workers);
    SetTempEnvFlag(kTempEnvAsyncCutting, async ? 1 : 0);
    CreateWorkJigList(0);
    guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0});
    LoadNcProgram(Files().program.wstring());
    ResetInterpreterRun();
    SetStockCutStart(qxpos{0, 0, 0});
    return true;
}

void Finish() {
    FreeWorkJigList(0);
    FreeStockSlots();
    DestroyToolMagazines(0);
    SetTempEnvFlag(kTempEnvAsyncCutting, 0);
}

void RunKernel(benchmark::State& state, long workers, bool async, bool solidCut) {
    long long blocks = 0, segments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!Prepare(workers, async)) {
            state.SkipWithError("the sample machine does not load");
            break;
        }
        GetGuiSimSettings().solidCut = solidCut ? 1 : 0;
        g_segments = 0;
        g_segmentEnds.clear();
        state.ResumeTiming();
        contexec();
        slBassThreadPoolWait();
        state.PauseTiming();
        blocks += GetRunControlState().currentBlockNumber;
        segments += g_segments;
        Finish();
        state.ResumeTiming();
    }
    if (segments == 0) state.SkipWithError("the run handed out no segment");
    state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
    state.counters["segments/s"] =
        benchmark::Counter(static_cast<double>(segments), benchmark::Counter::kIsRate);
    GetGuiSimSettings().solidCut = 1;
}

void BM_KernelRun(benchmark::State& state) {
    RunKernel(state, state.range(0), state.range(1) != 0, true);
}

// The same program with solid cutting off: interpretation, replay and segmentation only.
void BM_KernelRunSolidCutOff(benchmark::State& state) {
    RunKernel(state, 1, false, false);
}

// The same cutting segments straight into the engine, with the stock and tool the run made.
void BM_EngineOnly(benchmark::State& state) {
    const long workers = state.range(0);
    const bool async = state.range(1) != 0;
    long long segments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!Prepare(workers, async)) {
            state.SkipWithError("the sample machine does not load");
            break;
        }
        g_segmentEnds.clear();
        contexec(); // collects the segments; its stock is then rebuilt
        slBassThreadPoolWait();
        const std::vector<qxpos> ends = g_segmentEnds;
        guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0});
        QXLstock* stock = GetStockSlot(0);
        tagToolList* tool = ActiveToolCurrentChannel();
        tagSLm4x4s I;
        slM4x4pReset(&I);
        const long axial = 0;
        state.ResumeTiming();
        for (size_t i = 1; i < ends.size(); ++i)
            qxlLinMillStock(stock, tool, 0x3, ends[i - 1], ends[i], &I, &I, &axial, 136, 0.01, async ? 1 : 0,
                            nullptr, nullptr);
        slBassThreadPoolWait();
        state.PauseTiming();
        segments += static_cast<long long>(ends.size());
        Finish();
        state.ResumeTiming();
    }
    state.counters["segments/s"] =
        benchmark::Counter(static_cast<double>(segments), benchmark::Counter::kIsRate);
}

void WorkersAsync(benchmark::internal::Benchmark* b) {
    for (int async : {0, 1})
        for (int workers : {1, 2, 4, 8})
            b->Args({workers, async});
    b->ArgNames({"workers", "async"})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_KernelRun)->Apply(WorkersAsync);
BENCHMARK(BM_KernelRunSolidCutOff)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineOnly)->Apply(WorkersAsync);

BENCHMARK_MAIN();
