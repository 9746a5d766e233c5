// Load and save of a full project: every work coordinate set, eight works, thirty-two jigs, eight
// chucks, the file and setting sections filled. Reports the project file's bytes per second.
#include "FakeKernel.h"
#include "platform/FileSystem.h"
#include "simstudio/project/PrjSerializeManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Fills the fake kernel that both benchmarks depend on: the Fixture saves it once to make the file
// that is loaded, and the save benchmark writes it out again and again. Records are appended with
// push_back, so a second call on the same kernel would add another eight works, eight chucks and
// thirty-two jigs.
void FillFullProject(FakeKernel& k, const std::wstring& folder) {
    k.paths[{5, 0}] = folder + L"nc/O1000.nc";
    k.paths[{2, 0}] = folder + L"mch/sample.mch";
    for (int i = 0; i < 12; ++i)
        k.paths[{3, i}] = folder + L"tools/t" + std::to_wstring(i) + L".tol";
    k.setups[0].exists = true;
    for (int i = 0; i < 8; ++i) {
        tagWrkJigInterface w = FakeKernel::DefaultRecord(1, i);
        w.pos[0] = i * 1.0;
        w.pos[1] = 2.0;
        w.pos[2] = 3.0;
        k.works.push_back(w);
        tagWrkJigInterface c = FakeKernel::DefaultRecord(3, i);
        c.clamp = 1;
        k.chucks.push_back(c);
    }
    // The form is the same for each jig while size and angle vary with the index: jig 31 gets
    // param[0] = 41 and rot[2] = 155.
    for (int i = 0; i < 32; ++i) {
        tagWrkJigInterface j = FakeKernel::DefaultRecord(2, i);
        j.form = 8451;
        j.param[0] = 10.0 + i;
        j.rot[0] = 0;
        j.rot[1] = 0;
        j.rot[2] = i * 5.0;
        k.jigs.push_back(j);
    }
    k.vmActAxis = 1;
    for (auto& w : k.workCoords) {
        for (double& v : w.offset)
            v = 1.25;
        for (double& v : w.offsetOld)
            v = -2.5;
        w.fixtureOffset[0] = 0.5;
    }
    // Gives the 75 cells values from 0 up to 16, the last being axis 14, row 4: 14 + 4 * 0.5.
    for (int a = 0; a < 15; ++a)
        for (int r = 0; r < 5; ++r)
            k.axisPositions[a][r] = a + r * 0.5;
}

struct Fixture {
    Fixture() {
        folder =
            (std::filesystem::temp_directory_path() / ("project-io-" + std::to_string(::getpid()))).wstring();
        std::filesystem::create_directories(folder);
        // The separator is needed because later paths are made by plain concatenation, such as
        // folder + L"full.prjx".
        folder += L"/";
        path = folder + L"full.prjx";
        FillFullProject(kernel, folder);
        CQxPrjSerializeManager manager(&kernel.api);
        manager.Save(path, 2, 1, true, nullptr);
        // Taken after the save, since it is the size on disk; both benchmarks use it as their
        // bytes per iteration.
        bytes = static_cast<int64_t>(platform::FileSize(path));
    }
    ~Fixture() { std::filesystem::remove_all(std::filesystem::path(folder)); }

    std::wstring folder;
    std::wstring path;
    FakeKernel kernel;
    int64_t bytes = 0;
};

Fixture& Shared() {
    // Built on the first call and kept until the process exits, so repeated benchmark calls share
    // one project file and one filled kernel.
    static Fixture fixture;
    return fixture;
}

void BM_LoadFullProject(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        // A new kernel for each load keeps records of earlier loads out of it; its construction
        // falls inside the timed loop.
        FakeKernel fresh;
        fresh.setups[0].exists = true;
        CQxPrjSerializeManager manager(&fresh.api);
        if (manager.Load(f.path, false) != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(fresh.works.size());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_LoadFullProject)->Unit(benchmark::kMillisecond);

void BM_SaveFullProject(benchmark::State& state) {
    Fixture& f = Shared();
    // A name of its own leaves full.prjx, the input of the load benchmark, untouched.
    const std::wstring out = f.folder + L"save.prjx";
    for (auto _ : state) {
        CQxPrjSerializeManager manager(&f.kernel.api);
        if (manager.Save(out, 2, 1, true, nullptr) != 0) state.SkipWithError("save failed");
        // This kernel outlives the iterations, so entries left in calls would pile up from save to
        // save.
        f.kernel.calls.clear();
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_SaveFullProject)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
