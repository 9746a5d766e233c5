#pragma once

// The interpreter's 48 point stacks (each entry a point of three doubles) and their capacity.

#include <cstddef>

inline constexpr int kPointStackCount = 48;
inline constexpr size_t kPointStackBase = 10000;

// Capacity in entries: 10,000, or n x 10,000 for 1 <= n <= 10.
size_t PointStackCapacityFor(long n);
// Re-allocates every stack at the capacity: 0, or -1 when an allocation failed. A failed allocation
// keeps the stacks that were there (their contents are discarded either way).
long AllocPointStacks(size_t capacity);
void FreePointStacks();
size_t GetPointStackCapacity();
double* GetPointStack(int index);
