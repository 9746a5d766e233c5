// The coordinate chain of every block and interpolated position: program to machine and back,
// with a rotated program transform and a kinematic matrix that the inverse must invert each call.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/machinedef/NcAddressTable.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation of the process is counted, so that a conversion that allocates shows up.
namespace {
std::atomic<long> g_allocations{0};
} // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The replaced new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Rate, and the allocations made while the loop ran (the framework's own included).
void Report(benchmark::State& state, long allocationsBefore) {
    const double n = static_cast<double>(state.iterations());
    state.counters["conversions/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(g_allocations.load() - allocationsBefore);
}

void SetUpChain(int rotationActive, int rotationSpatial) {
    ResetCoordinateState();
    CoordinateState& s = GetCoordinateState();
    ChannelState& k = CurrentChannelState();
    s.WorkOffset[0] = 101, s.WorkOffset[1] = 52, s.WorkOffset[2] = -197;
    s.OriginShift[0] = 3;
    k.toolLengthVector[2] = 100;
    AxisAngleRotationMatrix(k.programTransform, 0.5, 0, 0, 1);
    InvertMatrix4(k.programTransformInverse, k.programTransform);
    AxisAngleRotationMatrix(k.kinematicMatrix, 0.3, 0, 1, 0);
    k.kinematicMatrix[3] = 12;
    AxisAngleRotationMatrix(k.tiltMatrix, 0.7, 1, 0, 0);
    InvertMatrix4(k.tiltInverse, k.tiltMatrix);
    k.rotationActive = static_cast<int16_t>(rotationActive);
    k.rotationSpatial = static_cast<int16_t>(rotationSpatial);
}

void BM_ProgramToMachine(benchmark::State& state) {
    SetUpChain(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double machine[3], tip[3], offsetProgram[3];
    double x = 0;
    const long allocations = g_allocations.load();
    for (auto _ : state) {
        ProgramToMachinePosition(x, 20, 5, machine, tip, offsetProgram);
        benchmark::DoNotOptimize(machine);
        x += 0.001;
    }
    Report(state, allocations);
}
BENCHMARK(BM_ProgramToMachine)->Args({0, 0})->Args({1, 1})->Args({1, 0});

void BM_MachineToProgram(benchmark::State& state) {
    SetUpChain(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double program[3], tip[3], offsetProgram[3];
    double x = 0;
    const long allocations = g_allocations.load();
    for (auto _ : state) {
        MachineToProgramPosition(x, 20, 5, program, tip, offsetProgram);
        benchmark::DoNotOptimize(program);
        x += 0.001;
    }
    Report(state, allocations);
}
BENCHMARK(BM_MachineToProgram)->Args({0, 0})->Args({1, 1})->Args({1, 0});

// Option lookups of a definition with six filled fields: a hit in the middle and a miss.
void BM_FindOption(benchmark::State& state) {
    NcCommandDef def;
    const wchar_t* options[] = {L"rewind", L"plane_table", L"WITH_ROT", L"unmodal", L"+pivot", L"Radius=R"};
    for (int i = 0; i < kNcOptionCount; ++i)
        for (int k = 0; options[i][k]; ++k)
            def.options[i][k] = options[i][k];
    const wchar_t* words[] = {L"UNMODAL", L"on"};
    const wchar_t* word = words[state.range(0)];
    const long allocations = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(word);
        benchmark::DoNotOptimize(def.FindOption(word));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["lookups/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(g_allocations.load() - allocations);
}
BENCHMARK(BM_FindOption)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
