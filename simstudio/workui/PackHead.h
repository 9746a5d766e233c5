// The counts at the head of a parameter pack, in the slots where the kernel writes and reads them:
// a shape pack that the kernel hands out loads into the shape dialogs, and theirs go back to it.
#pragma once

namespace pack_head {
inline constexpr int kInts = 0;
inline constexpr int kDoubles = 2;
inline constexpr int kTexts = 3;
inline constexpr int kPaths = 4;
inline constexpr int kFlags = 5;
} // namespace pack_head
