// Dexel stock model and cutting engine: the exports other libraries call.
#pragma once

#include <cstdint>
#include <functional>

#include "cutsolid/cutsolid_export.h"

// Worker pool shared by all stock work (one per process).
CUTSOLID_API void slBassThreadPoolInit(long n);
CUTSOLID_API void slBassThreadPoolReset();
CUTSOLID_API void slBassThreadPoolTerm();
CUTSOLID_API void slBassThreadPoolWait();
CUTSOLID_API std::uint64_t slBassThreadPoolGetSize();
CUTSOLID_API void slBassThreadPoolPush(std::function<void(long)> task);
CUTSOLID_API std::uint64_t slBassThreadPoolPushSerialTarget();
CUTSOLID_API void slBassThreadPoolPushSerial(std::uint64_t ticket, std::function<void(long)> task);
CUTSOLID_API void slBassThreadPoolPushSerial(std::function<void(long)> task);
CUTSOLID_API void slBassThreadPoolAdvanceSerial();
