// STL reading (binary and ASCII) and whole-set transforms of one million triangles.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

namespace {

constexpr long kTriangles = 1000000;

// A strip of triangles over a 1000 x 500 grid of quads.
tagfacets* MakeSet() {
    tagfacets* set = slCreateFacets(kTriangles);
    qxpos n{0, 0, 1};
    for (long i = 0; i < kTriangles; ++i) {
        const double x = static_cast<double>((i / 2) % 1000);
        const double y = static_cast<double>((i / 2) / 1000);
        qxpos v[3];
        if (i % 2 == 0) {
            v[0] = {x, y, std::sin(x * 0.01)};
            v[1] = {x + 1, y, std::sin((x + 1) * 0.01)};
            v[2] = {x + 1, y + 1, std::sin((x + 1) * 0.01)};
        } else {
            v[0] = {x, y, std::sin(x * 0.01)};
            v[1] = {x + 1, y + 1, std::sin((x + 1) * 0.01)};
            v[2] = {x, y + 1, std::sin(x * 0.01)};
        }
        slInputFposAryFacets(set, i, v, &n, 1, 0);
    }
    return set;
}

std::wstring FilePath(bool ascii) {
    const auto path =
        std::filesystem::temp_directory_path() /
        ((ascii ? "bench_facets_ascii_" : "bench_facets_binary_") + std::to_string(::getpid()) + ".stl");
    if (!std::filesystem::exists(path)) {
        tagfacets* set = MakeSet();
        slOutputSTLFacets(path.wstring().c_str(), ascii ? 1 : 0, set);
        slDestroyFacets(set);
    }
    return path.wstring();
}

void ReportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void ReadStl(benchmark::State& state, bool ascii) {
    const std::wstring path = FilePath(ascii);
    for (auto _ : state) {
        tagfacets* set = slBuildFacetsSTL(path.c_str(), 1, qxpos{0, 0, 0});
        if (set == nullptr || set->triCount != kTriangles) state.SkipWithError("the file did not read back");
        slDestroyFacets(set);
    }
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(kTriangles) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(std::filesystem::file_size(path)) * state.iterations() / 1e6,
                           benchmark::Counter::kIsRate);
    ReportPeakMemory(state);
    std::filesystem::remove(path);
}

void BM_ReadBinaryStl(benchmark::State& state) {
    ReadStl(state, false);
}
void BM_ReadAsciiStl(benchmark::State& state) {
    ReadStl(state, true);
}

void BM_TransformSet(benchmark::State& state) {
    tagfacets* set = MakeSet();
    tagSLm4x4s m;
    slM4x4pRotIJK(&m, 0.01, 1, 2, 3);
    m.m[3][0] = 0.5;
    for (auto _ : state)
        slMultiM4x4Facets(set, &m);
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(kTriangles) * state.iterations(), benchmark::Counter::kIsRate);
    slDestroyFacets(set);
}

} // namespace

BENCHMARK(BM_ReadBinaryStl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAsciiStl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformSet)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
