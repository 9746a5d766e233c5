// Dispatch of mouse moves over a view through the program's binding object, with a kernel that does
// nothing, so that the figure is the binding's own cost.
#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/KeyMouseBind.h"

#include <benchmark/benchmark.h>

namespace {

// Host that keeps just the capture, because HasCapture must answer according to the last
// SetCapture or ReleaseCapture; posts, cursor changes and repaints are dropped to stay out of the
// measured time. With nothing captured, HasCapture(nullptr) is true.
class QuietHost : public IKeyMouseHost {
public:
    int ModifierSlot() override { return 0; }
    void SetCapture(KeyMouseWindow view) override { m_capture = view; }
    void ReleaseCapture() override { m_capture = nullptr; }
    bool HasCapture(KeyMouseWindow view) override { return m_capture == view; }
    void SetCursor(int) override {}
    void PostMessage(KeyMouseWindow, uint32_t, intptr_t, intptr_t) override {}
    void SendMessage(KeyMouseWindow, uint32_t, intptr_t, intptr_t) override {}
    void Repaint(KeyMouseWindow) override {}

private:
    KeyMouseWindow m_capture = nullptr;
};

void BM_DispatchHoverMoves(benchmark::State& state) {
    KernelCalls kernel;
    QuietHost host;
    CKeyMouseBind bind(&kernel, &host);
    bind.KeyDefaults(1, 0, 0);
    bind.MouseDefaults(1, 0, 0);
    bind.ClickDefaults(1, 0, 0);
    // Stands in for a window: its address is the handle passed to Dispatch, and the value 0 plays
    // no part here.
    const int view = 0;
    KeyMouseMessage msg;
    msg.message = kMsgMouseMove;
    int i = 0;
    for (auto _ : state) {
        // Sweeps a 1024 x 1024 area row by row, so x changes with each move: i = 1025 gives (1,
        // 1), and the sweep starts over after 1,048,576 moves.
        msg.x = i & 1023;
        msg.y = (i >> 10) & 1023;
        benchmark::DoNotOptimize(bind.Dispatch(&view, msg, nullptr, 0, 0));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchHoverMoves);

void BM_DispatchDragMoves(benchmark::State& state) {
    KernelCalls kernel;
    QuietHost host;
    CKeyMouseBind bind(&kernel, &host);
    bind.KeyDefaults(1, 0, 0);
    bind.MouseDefaults(1, 0, 0);
    bind.ClickDefaults(1, 0, 0);
    const int view = 0;
    KeyMouseMessage press;
    press.message = kMsgRightDown; // right drag scrolls
    // Sent once, before timing starts, and never followed by a release, so the moves in the loop
    // all come after a button press.
    bind.Dispatch(&view, press, nullptr, 0, 0);
    KeyMouseMessage msg;
    msg.message = kMsgMouseMove;
    int i = 1;
    for (auto _ : state) {
        msg.x = i & 1023;
        msg.y = (i >> 10) & 1023;
        benchmark::DoNotOptimize(bind.Dispatch(&view, msg, nullptr, 0, 0));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchDragMoves);

} // namespace

BENCHMARK_MAIN();
