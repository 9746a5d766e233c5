// The program-name list of a file holding thousands of programs, as the program tree asks for it.

#include "nckernel/NcDataManager.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcMessageList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A file of `count` programs numbered downwards, loaded into slot 0 of channel 0.
void LoadPrograms(int count) {
    InitMessageList();
    AllocNcTextBuffer();
    GetNcProgramNaming().pnumAddress = L"O";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nckernel-names-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "programs.nc";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = count; i > 0; --i)
            out << "O" << i << "\r\nG01 X1. Y2.\r\nM99\r\n";
    }
    CNcDataManager& store = CNcDataManager::GetInstance();
    store.Initialize();
    store.InsertData(0, -1);
    store.Load(0, 0, path.wstring().c_str(), 0);
    std::filesystem::remove_all(dir);
}

void BM_ProgramNameList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LoadPrograms(count);
    CNcDataManager& store = CNcDataManager::GetInstance();
    std::vector<std::wstring> names;
    for (auto _ : state) {
        store.GetPrgNameList(0, -1, names, 0);
        benchmark::DoNotOptimize(names.data());
    }
    state.counters["programs"] = static_cast<double>(names.size());
    store.Initialize();
}
BENCHMARK(BM_ProgramNameList)->Arg(1000)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
