// Kernel notifications through the main frame's queue: a worker posts status and progress messages
// as a fast run does, the loop thread drains them. Reports messages drained per second and the
// refreshes they cost.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/ShellMessages.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

void BM_DrainNotifications(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    std::int64_t refreshes = 0;
    for (auto _ : state) {
        CMainFrame frame(kernel, batchKernel, out);
        std::atomic<bool> done{false};
        std::thread worker([&] {
            for (std::int64_t i = 0; i < count; ++i)
                frame.Queue().Post(i % 2 ? ShellMessage::kKernelProgress : ShellMessage::kKernelStatus,
                                   static_cast<std::uintptr_t>(i % 101), 0);
            done = true;
        });
        platform::Notification n;
        for (;;) {
            if (frame.Queue().TryTake(n)) {
                frame.Dispatch(n.message, n.wparam, n.lparam);
                continue;
            }
            if (done.load() && frame.Queue().Size() == 0) break;
            std::this_thread::yield();
        }
        worker.join();
        refreshes += frame.NcPaneRefreshes();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["refreshes_per_run"] =
        benchmark::Counter(static_cast<double>(refreshes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DrainNotifications)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
