// Cutter radius compensation and motion replay: a continuous run of 100,000 compensated blocks of
// short lines and arcs (G41, incremental), the replay of the records that run leaves, and arc
// interpolation alone. Reports blocks/s, records/s and points/s; nothing is cut.

#include "nckernel/cnc/CNC.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "tests/nckernel/motion/MotionMachineDef.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kBlocks = 100000;

// Eight tangent elements that step right: lines and quarter arcs, inside arcs of radius 5 > r = 1.
const char* const kPattern[8] = {"G1 X10.", "G3 X5. Y5. R5.",  "G1 Y10.",  "G2 X5. Y5. R5.",
                                 "G1 X10.", "G2 X5. Y-5. R5.", "G1 Y-10.", "G3 X5. Y-5. R5."};

struct BenchProgram {
    std::filesystem::path dir;
    std::filesystem::path path;
    BenchProgram() {
        dir = std::filesystem::temp_directory_path() / "nckernel-comp-bench";
        std::filesystem::create_directories(dir);
        path = dir / "comp.nc";
        std::ofstream out(path, std::ios::binary);
        out << "G0 X0 Y0 Z0\nG1 Z-1. F500\nG91\nG41 D1 X10. Y0\n";
        for (int i = 0; i < kBlocks; ++i)
            out << kPattern[i % 8] << '\n';
        out << "G1 G40 X10.\nM30\n";
    }
    ~BenchProgram() { std::filesystem::remove_all(dir); }
};

BenchProgram& Program() {
    static BenchProgram program;
    return program;
}

struct Stored {
    int kind, motionKind, pathClass;
    std::vector<double> values;
};
std::vector<Stored> g_stored;
long long g_records = 0;
long long g_points = 0;

void StoringConsumer(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    ++g_records;
    g_stored.push_back({kind, motionKind, pathClass,
                        std::vector<double>(b.values.begin() + b.read, b.values.begin() + b.write)});
}
void CountingConsumer(int kind, int motionKind, int pathClass) {
    ++g_records;
    ApplyMotionRecord(kind, motionKind, pathClass);
}
void CountPoint(const double*, int, int, int) {
    ++g_points;
}

// Alarms (negative codes) the run posted.
long CountAlarms() {
    long n = 0;
    const long total = GetMessageTotalCount();
    for (long serial = 1; serial <= total + 8; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial); m && m->msg.code < 0) ++n;
    return n;
}

void Prepare() {
    static bool once = [] {
        InitMessageList();
        SetNcTextBufferLines(kBlocks + 100);
        AllocNcTextBuffer();
        return true;
    }();
    (void)once;
    ClearMessageList(0);
    GetNcKernelSettings().workFolder = Program().dir.wstring();
    LoadNcProgram(Program().path.wstring());
    motiontest::DeclareMachine();
    NcChannelTable& channels = GetNcChannelTable();
    channels = NcChannelTable{};
    for (int i = 0; i < kNcChannelCount; ++i)
        channels.records[i].originIndex = i;
    ResetCoordinateState();
    ResetMotionState();
    // The controller object answers the D word's value (geometry plus wear).
    if (GetActiveCnc() == nullptr) {
        int32_t created = 0;
        CreateCnc(created, 1, {});
    }
    SetDiameterOffset(1, false, 1.0);
    GetRunControlState() = RunControlState{};
    GetRunControlState().machineReady = 1;
    treset_sw(0);
    ResetTextCursor();
    GetNcKernelSettings().motionFilePath.clear();
}

void BM_CompensatedRun(benchmark::State& state) {
    long long blocks = 0, records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare();
        g_records = 0;
        SetMotionRecordConsumer(CountingConsumer);
        state.ResumeTiming();
        contexec();
        state.PauseTiming();
        blocks += GetRunControlState().currentBlockNumber;
        records += g_records;
        const bool failed = GetMoveTotals().cuttingLength < kBlocks * 5.0 || CountAlarms() > 0;
        CloseMotionFile();
        if (failed) {
            state.SkipWithError("the compensated run stopped early or posted alarms");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompensatedRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// Replays the records of the compensated run: lines, arcs (interpolated) and the state records.
void BM_ReplayRecords(benchmark::State& state) {
    Prepare();
    g_stored.clear();
    SetMotionRecordConsumer(StoringConsumer);
    contexec();
    CloseMotionFile();
    SetMotionRecordConsumer(nullptr);
    GetNcRunState().RunMode = 0;
    long long replayed = 0;
    for (auto _ : state) {
        GetMotionReplayState() = MotionReplayState{};
        for (const Stored& r : g_stored)
            ApplyMotionRecordValues(r.kind, r.values.data(), static_cast<int>(r.values.size()) - 1,
                                    r.motionKind, r.pathClass);
        replayed += static_cast<long long>(g_stored.size());
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(replayed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayRecords)->Unit(benchmark::kMillisecond);

// Full circles of radius 10 at 360 points each, into a counting dispatch.
void BM_ArcInterpolation(benchmark::State& state) {
    GetNcRunState().RunMode = 0;
    SetCuttingDispatch(CountPoint);
    g_points = 0;
    for (auto _ : state) {
        GetMotionReplayState().current[0] = 10.0;
        GetMotionReplayState().current[1] = 0.0;
        InterpolateArcCcwXY(10.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0, 0.0, 0.0, 3, 0);
    }
    SetCuttingDispatch(nullptr);
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(g_points), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ArcInterpolation);

} // namespace

BENCHMARK_MAIN();
