// A 100,000-block program run continuously by the headless program (application object, frame job,
// notifications through the loop) and by the kernel's continuous run alone; both report blocks/s,
// so the program's overhead is their ratio.
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/SimstudioApp.h"

#include "nckernel/interp/RunControl.h"
#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// SIM_HEADLESS_BLOCKS shortens the program for a quick look.
const int kBlocks =
    std::getenv("SIM_HEADLESS_BLOCKS") ? std::atoi(std::getenv("SIM_HEADLESS_BLOCKS")) : 100000;

class SilentOutput final : public IShellOutput {
public:
    void Out(const std::wstring&) override {}
    void Err(const std::wstring&) override {}
};

// One started program for the whole process, with the sample machine and the long program loaded.
struct Program {
    Program() {
        root = std::filesystem::temp_directory_path() / ("app-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        AppEnvironment env;
        env.xdgDataHome = (root / "data").string();
        env.home = root.string();
        env.xdgRuntimeDir = (root / "run").string();
        env.currentFolder = root.wstring();
        const std::filesystem::path program = root / "o0001.nc";
        {
            std::ofstream nc(program, std::ios::binary);
            nc << "%\nO0001\nG90 G17 G21\nG00 X0 Y0 Z50\nG01 Z5 F3000\n";
            for (int i = 0; i < kBlocks; ++i)
                nc << ((i & 1) ? "G01 X40 Y" : "G01 X0 Y") << (i % 400) * 0.1 << "\n";
            nc << "G00 Z50\nM30\n%\n";
        }
        app = std::make_unique<CSimstudioApp>(out, env);
        ok = app->InitInstance({L"/vorn_%_"});
        if (!ok) return;
        PumpUntilIdle(); // the start-up load; the loop itself would close the idle frame
        CMainFrame& frame = *app->MainFrame();
        const std::wstring mch =
            platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch");
        ok = frame.OpenMachineFile(mch) == 0 && frame.LoadNcFiles(0, {program.wstring()}, 0) == 0;
    }
    ~Program() {
        if (app) app->ExitInstance();
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void PumpUntilIdle() {
        CMainFrame& frame = *app->MainFrame();
        // The loop's own step (timers, queue); it closes the frame only once no job is left.
        while (frame.Job())
            frame.PumpOnce(50);
    }
    std::filesystem::path root;
    SilentOutput out;
    std::unique_ptr<CSimstudioApp> app;
    bool ok = false;
};

Program& TheProgram() {
    static Program program;
    return program;
}

void BM_HeadlessProgramRun(benchmark::State& state) {
    Program& p = TheProgram();
    if (!p.ok) {
        state.SkipWithError("the program did not start");
        return;
    }
    CMainFrame& frame = *p.app->MainFrame();
    for (auto _ : state) {
        state.PauseTiming();
        frame.StartReset();
        p.PumpUntilIdle();
        state.ResumeTiming();
        frame.StartSimulation(RunBit::kContinuousRun);
        p.PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_HeadlessProgramRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KernelContinuousRunAlone(benchmark::State& state) {
    Program& p = TheProgram();
    if (!p.ok) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        treset_sw(0);
        p.PumpUntilIdle(); // the reset's notifications must not reach the timed run
        state.ResumeTiming();
        contexec();
    }
    p.PumpUntilIdle();
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_KernelContinuousRunAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
