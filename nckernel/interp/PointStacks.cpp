#include "nckernel/interp/PointStacks.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

namespace {

std::unique_ptr<double[]> g_stacks[kPointStackCount];
size_t g_capacity = 0;

} // namespace

size_t PointStackCapacityFor(long n) {
    return n >= 1 && n <= 10 ? static_cast<size_t>(n) * kPointStackBase : kPointStackBase;
}

long AllocPointStacks(size_t capacity) {
    // All new stacks first: a failure leaves the old ones in place instead of no stacks at all.
    if (capacity == 0 || capacity > std::numeric_limits<size_t>::max() / (3 * sizeof(double))) return -1;
    std::unique_ptr<double[]> fresh[kPointStackCount];
    for (auto& s : fresh) {
        s.reset(new (std::nothrow) double[capacity * 3]);
        if (!s) return -1;
        std::fill_n(s.get(), capacity * 3, 0.0);
    }
    for (int i = 0; i < kPointStackCount; ++i)
        g_stacks[i] = std::move(fresh[i]);
    g_capacity = capacity;
    return 0;
}

void FreePointStacks() {
    for (auto& s : g_stacks)
        s.reset();
    g_capacity = 0;
}

size_t GetPointStackCapacity() {
    return g_capacity;
}

double* GetPointStack(int index) {
    return index >= 0 && index < kPointStackCount ? g_stacks[index].get() : nullptr;
}
