// Monotonic high-resolution counter: the stand-in for the performance counter.
#pragma once

#include <cstdint>

namespace platform {

// Ticks of a monotonic clock that never goes back; one tick is a nanosecond.
std::int64_t PerformanceCounter();
// Ticks per second of PerformanceCounter.
std::int64_t PerformanceFrequency();
// Seconds between two counter readings.
double ElapsedSeconds(std::int64_t startTicks, std::int64_t endTicks);

} // namespace platform
