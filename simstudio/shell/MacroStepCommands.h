// The main frame's macro-debugger step and trace commands and the words they keep.
#pragma once

#include <cstdint>

namespace MacroStepCmd {
constexpr unsigned kStepOver = 33086;
constexpr unsigned kStepOut = 33087;
constexpr unsigned kTraceLevel = 33089; // the trace-level combo box
constexpr unsigned kTrace = 33090;
constexpr unsigned kPartialTrace = 33091;
constexpr unsigned kOpenTraceFile = 33092;
// Trace levels 1 to 4 (level = id - 33153).
constexpr unsigned kFirstLevel = 33154, kLastLevel = 33157;
// The menu whose first popup lists the levels.
constexpr std::uint32_t kLevelMenu = 630;
// The trace state: the trace is on, the partial trace file is open.
constexpr std::uint32_t kTraceOn = 0x1, kPartialTraceOpen = 0x10;
// The partial trace file's kind and channel in the kernel's path table.
constexpr long kTraceFileKind = 18, kTraceFileChannel = 1;
} // namespace MacroStepCmd
