#pragma once

// Which axis of the current channel plays the role of one basic letter (X, Y, Z, A, B or C), whatever
// way the machine definition programs it (plain, incremental, absolute, diameter, inverse).

#include <cstdint>

// Letter codes: the upper-case letter minus 0x20.
inline constexpr int32_t kAxisLetterX = 0x38;
inline constexpr int32_t kAxisLetterY = 0x39;
inline constexpr int32_t kAxisLetterZ = 0x3A;
inline constexpr int32_t kAxisLetterA = 0x21;
inline constexpr int32_t kAxisLetterB = 0x22;
inline constexpr int32_t kAxisLetterC = 0x23;

// The axis-table row (0-based) of the current channel's axis whose kind belongs to the letter's
// family; the last match of the channel's axis lists wins, the paired axis over the channel's own at
// one position. -1 for none, without a current channel or for any other letter code.
int32_t FindCurrentChannelAxis(int32_t letterCode);
