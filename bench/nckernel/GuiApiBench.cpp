// The message window and the user-interface strings: 100,000 messages read in order by their shown
// index (messages/s, through the list's last-found position), and LoadResString over a table of 2,000
// ids (lookups/s), and emptying a list of 20,000 alarms waiting in the display queue, as a run of a
// looping program that alarms on every block leaves it (messages/s).

#include "nckernel/GuiMessages.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr long kMessages = 100000;
constexpr long kIds = 2000;

struct MessageSetup {
    MessageSetup() {
        ResetNcKernelState();
        FreeMessageList();
        InitMessageList();
        // Log-less free-text messages; every third one hidden by the show mode.
        for (long i = 0; i < kMessages; ++i)
            PostNcMessage(0, 0, 108, (i % 3 == 0 ? 0x20 : 0) | 1 | 4, L"message");
        guiSetShowMessMode(1);
    }
    ~MessageSetup() { FreeMessageList(); }
};

void BM_ReadMessagesByShownIndex(benchmark::State& state) {
    static MessageSetup setup;
    const long shown = guiGetMessageCount(1);
    for (auto _ : state) {
        long sum = 0;
        for (long i = 0; i < shown; ++i)
            sum += guiGetMessage(i)->kind;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * shown);
}
BENCHMARK(BM_ReadMessagesByShownIndex)->Unit(benchmark::kMillisecond);

struct TextSetup {
    std::vector<std::wstring> texts;
    std::vector<mlxConstLanguageTag> table;
    TextSetup() {
        for (long i = 0; i < kIds; ++i)
            texts.push_back(L"Text number " + std::to_wstring(i));
        // Ids 1000, 1003, ... handed in from the top down.
        for (long i = kIds - 1; i >= 0; --i)
            table.push_back({static_cast<int32_t>(1000 + 3 * i), texts[static_cast<size_t>(i)].c_str()});
        Language_wingui(table.data(), kIds);
    }
};

void BM_LoadResString(benchmark::State& state) {
    static TextSetup setup;
    for (auto _ : state) {
        size_t total = 0;
        for (long i = 0; i < kIds; ++i)
            total += LoadResString(1000 + 3 * ((i * 7) % kIds)).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kIds);
}
BENCHMARK(BM_LoadResString);

void BM_ClearQueuedAlarms(benchmark::State& state) {
    constexpr long kAlarms = 20000;
    ResetNcKernelState();
    FreeMessageList();
    InitMessageList();
    for (auto _ : state) {
        state.PauseTiming();
        for (long i = 0; i < kAlarms; ++i)
            PostNcMessage(-2004, 0, 108, 1);
        state.ResumeTiming();
        ClearMessageList(0);
    }
    state.SetItemsProcessed(state.iterations() * kAlarms);
    FreeMessageList();
}
BENCHMARK(BM_ClearQueuedAlarms)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
