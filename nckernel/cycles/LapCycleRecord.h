#pragma once

// Where the lathe auto-programming shape cycles keep their state in the lathe-cycle record: the
// words with their set flags in params[], the shape bookkeeping in flags[], the mirror origin in
// work[]. areas[0] is the finish shape as recorded, areas[1] the working shape that the bodies cut,
// areas[2] the blank (material) shape.

namespace lapcycle {

// params[] (each with its set flag in paramSet[]).
inline constexpr int kStartX = 0, kStartY = 1, kStartZ = 2, kEscape = 3, kClearance = 4, kD = 5, kF = 6, kU = 7,
                     kW = 8, kH = 9, kB = 10, kMFirst = 11, kMSecond = 12, kXA = 13, kXB = 14, kZA = 15, kZB = 16,
                     kDA = 17, kDB = 18, kFA = 19, kFB = 20, kFirstCuts = 21, kShapeCode = 22;
// flags[]: the direction states (0 none yet, 1 increasing, 2 decreasing, 3 both), the mirror (0, 2
// about the start X, 4 at the 45-degree line through the start), the recording target (1 finish
// shape, 2 blank shape, 0 none) and the no-return flag (M85).
inline constexpr int kZState = 1, kXState = 2, kMirror = 3, kTarget = 4, kNoReturn = 5;
// work[]: the mirror origin.
inline constexpr int kOriginZ = 0, kOriginX = 1;

inline constexpr int kFinishShape = 0, kWorkingShape = 1, kBlankShape = 2;

} // namespace lapcycle
