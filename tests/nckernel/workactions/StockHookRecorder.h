#pragma once

// Stand-ins for the stock-draw hooks that record which hook was called, for which item and with
// which flags.

#include <vector>

struct StockHookCall {
    int hook;
    long item, flags;
};

inline std::vector<StockHookCall>& StockHookCalls() {
    static std::vector<StockHookCall> calls;
    return calls;
}

template <int N> long RecordStockHook(long item, void*, long flags) {
    StockHookCalls().push_back({N, item, flags});
    return 0;
}
