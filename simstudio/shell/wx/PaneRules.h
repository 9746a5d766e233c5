// The application words' rules that the panes' commands share.
#pragma once

#include <cstdint>

// Idle: no job above the low word runs, no modal or analysis mode and no batch.
inline bool PaneIdle(std::uint32_t running, std::uint32_t interaction, std::uint32_t batch) {
    return running < 0x10000u && interaction < 0x10000u && batch == 0;
}

// Idle, and no single step on hand either: cells may be edited, entries opened.
inline bool PaneQuiet(std::uint32_t running, std::uint32_t interaction, std::uint32_t batch) {
    return (running & 0x1u) == 0 && PaneIdle(running, interaction, batch);
}
