#include "platform/HighResTimer.h"

#include <time.h>

namespace platform {

std::int64_t PerformanceCounter() {
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::int64_t PerformanceFrequency() {
    return 1000000000;
}

double ElapsedSeconds(std::int64_t startTicks, std::int64_t endTicks) {
    return static_cast<double>(endTicks - startTicks) / static_cast<double>(PerformanceFrequency());
}

} // namespace platform
