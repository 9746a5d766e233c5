// Costs of the report subsystem on the sample mill: a continuous run of 100,000 blocks with the
// word-duplication check and the macro recorder off and on (the "on" run should stay within 10% of
// "off"), and the report run of the three-tool sample program against a plain continuous run of it
// (within 1.5 times).

#include "nckernel/cnc/CNC.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/RunHandlers.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/motion/WordDuplication.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/reports/ReportColumns.h"
#include "nckernel/reports/ReportRun.h"
#include "platform/FileSystem.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kBlocks = 100000;

std::wstring Sample(const std::string& name) {
    // The samples folder of the source tree, two levels above this file's folder.
    const std::filesystem::path samples = std::filesystem::path(__FILE__).parent_path() / "../../samples";
    return platform::WideFromNative((samples / name).lexically_normal().string());
}

tagToolMagazine* g_magazine = nullptr;

tagToolMagazine* MagazineOf(int) {
    return g_magazine;
}

bool LookUp(int, int number, ToolDefinitionView& out) {
    for (tagToolList* t = g_magazine ? g_magazine->tools : nullptr; t; t = t->next) {
        if (t->kind != L'T' || t->number != number) continue;
        out = ToolDefinitionView{};
        out.typeWord = t->type;
        out.dimensions[0] = t->diameter;
        out.dimensions[1] = t->length;
        out.dimensions[2] = t->edgelength;
        out.holder = t->holderid;
        return true;
    }
    return false;
}

void BindStop(double value, NcCommandHandler handler) {
    for (NcCommandDef* d = FindAddressGroup(L'M')->definitions; d; d = d->next)
        if (d->row >= 0 && d->kind == 1 && d->value == value) d->handler = handler;
}

struct Kernel {
    bool ready = false;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "nckernel-report-bench";
    std::wstring blocksProgram;

    Kernel() {
        std::filesystem::create_directories(dir);
        const std::filesystem::path path = dir / "blocks.nc";
        std::ofstream out(path, std::ios::binary);
        char line[96];
        out << "O0001\n#100=0\n";
        for (int i = 0; i < kBlocks; ++i) {
            int n = 0;
            if (i % 4 == 3)
                n = std::snprintf(line, sizeof line, "#100=#100+1\n");
            else
                n = std::snprintf(line, sizeof line, "G01 X%.3f Y%.3f F%d\n", (i % 2000) * 0.5, (i % 7) * 0.5,
                                  1000 + i % 500);
            out.write(line, n);
        }
        out << "M30\n";
        blocksProgram = platform::WideFromNative(path.string());
        InitMessageList();
        SetNcTextBufferLines(kBlocks + 100);
        AllocNcTextBuffer();
        GetNcKernelSettings().workFolder = dir.wstring();
        CreateWordDuplicationManager();
        // The samples are found from this file's path, which the compiler may have made relative
        // to the build folder: run the program from there.
        ready = LoadMachineFile(Sample("machines/vertical_mill_3axis.mch").c_str()) == 0;
        if (!ready) return;
        BindStop(0, OnCmd_MACHINE_STOP);
        BindStop(30, OnCmd_REWIND_STOP);
        GetRunControlState().machineReady = 1;
        g_magazine = qxlCreateToolMagazine();
        qxlBuildToolMagazine(g_magazine, Sample("tools/sample.tol").c_str(), 0, 0, false);
        SetToolLookup(LookUp);
        SetReportMagazineSource(MagazineOf);
        SetMotionRecordConsumer(ApplyMotionRecord);
        SetKernelPath(18, 0, (dir / "report.txt").wstring(), 1);
        SetReportLinesToMessages(false);
    }
    ~Kernel() {
        CloseReportTextFile();
        qxlDestroyToolMagazine(g_magazine);
        std::filesystem::remove_all(dir);
    }
    void Load(const std::wstring& program) {
        LoadNcProgram(program);
        SetKernelPath(5, 0, program, 1);
        GetNcKernelSettings().motionFilePath.clear();
        FreeMessageList();
        InitMessageList();
    }
};

Kernel& TheKernel() {
    static Kernel k;
    return k;
}

void BM_BlocksWithChecks(benchmark::State& state) {
    Kernel& k = TheKernel();
    if (!k.ready) {
        state.SkipWithError("the sample machine file was not found");
        return;
    }
    // Bit 0 the duplication check, bit 1 the macro recorder.
    const bool check = (state.range(0) & 1) != 0;
    const bool record = (state.range(0) & 2) != 0;
    k.Load(k.blocksProgram);
    SetWordDuplicationCheck(check);
    long long blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        treset_sw(0);
        if (CNC* cnc = GetActiveCnc()) cnc->Recorder.RecordingEnabled = record;
        state.ResumeTiming();
        contexec();
        blocks += GetRunControlState().currentBlockNumber;
    }
    SetWordDuplicationCheck(false);
    state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlocksWithChecks)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// 0 the plain run, 1 the report run writing the report text file, 2 the report run posting its
// lines as messages (the run without the report file).
void BM_SampleRun(benchmark::State& state) {
    Kernel& k = TheKernel();
    if (!k.ready) {
        state.SkipWithError("the sample machine file was not found");
        return;
    }
    const bool report = state.range(0) != 0;
    SetReportLinesToMessages(state.range(0) == 2);
    k.Load(Sample("nc/O2000.nc"));
    for (auto _ : state) {
        state.PauseTiming();
        // The message list would grow with every run's lines.
        FreeMessageList();
        InitMessageList();
        // Each run starts a report file of its own: appending to one file would time its growth.
        CloseReportTextFile();
        std::filesystem::remove(k.dir / "report.txt");
        state.ResumeTiming();
        if (report) {
            // The report run resets the kernel itself.
            FreeReportSheets();
            BuildProcessReportRows();
            SetReportDecimals();
            benchmark::DoNotOptimize(RunProcessReport());
        } else {
            // The plain run, reset first, runs through the machine stop as the report run does.
            treset_sw(0);
            GetRunControlState().m00NoStop = 1;
            contexec();
        }
    }
    SetReportLinesToMessages(false);
}
BENCHMARK(BM_SampleRun)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
