// Batch overhead: a batch of PRINT lines read, parsed and stepped through the whole message cycle,
// on a host whose messages go through a queue as in a headless run. Throughput in steps/s.
#include "simstudio/batch/BatchCycle.h"
#include "simstudio/batch/BatchProgress.h"
#include "simstudio/batch/QxBatch.h"

// The recording host of the tests (tests/simstudio/batch).
#include "simstudio/batch/RecordingHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The recording host with the calls of every step made lean: a queue and counters, no text.
class QueueHost : public RecordingHost {
public:
    std::size_t logLines = 0;
    void Post(unsigned m, std::uintptr_t w, std::intptr_t l) override { queue.emplace_back(m, w, l); }
    void guiSetMessage(long, long, long, long, long, const wchar_t*) override { ++logLines; }
    void EnsureVisible(long) override {}
};

std::filesystem::path WriteBatch(int lines) {
    std::string pattern = (std::filesystem::temp_directory_path() / "batchbenchXXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path file = std::filesystem::path(pattern) / "steps.bat";
    std::ofstream out(file);
    for (int i = 0; i < lines; ++i)
        out << "PRINT line" << i << "  # step\n";
    out << "EXIT\n";
    return file;
}

void BM_BatchSteps(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::filesystem::path file = WriteBatch(lines);
    for (auto _ : state) {
        QueueHost host;
        BatchCycle cycle(host);
        cycle.OnBatchStart(file.wstring(), file.wstring());
        host.Drive(cycle, 1 << 30);
        if (cycle.ExitStatus() != 0 || host.logLines < static_cast<std::size_t>(2 * lines)) {
            state.SkipWithError("the batch did not run to its end");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * (lines + 1));
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_BatchSteps)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same with the headless program's progress: a "[k/n] line" per step into the batch's log file
// (the console side is counted, not written).
void BM_BatchStepsWithProgressLog(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::filesystem::path file = WriteBatch(lines);
    std::size_t shown = 0;
    for (auto _ : state) {
        QueueHost host;
        CBatchProgressLog progress([&](const std::wstring&) { ++shown; });
        host.EnsureBatchRunner()->SetProgress(&progress);
        progress.Open(file.parent_path().wstring() + L"/", L"steps");
        BatchCycle cycle(host);
        cycle.OnBatchStart(file.wstring(), file.wstring());
        host.Drive(cycle, 1 << 30);
        progress.Close();
        if (cycle.ExitStatus() != 0 || shown < static_cast<std::size_t>(lines)) {
            state.SkipWithError("the batch did not run to its end");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * (lines + 1));
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_BatchStepsWithProgressLog)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
