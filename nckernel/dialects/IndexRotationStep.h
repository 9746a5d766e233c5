#pragma once

#include <cstdint>

// The rotation step of a replayed rotary move: the largest rotary-axis angle one interpolation
// segment may cover. The settings come from the simulation settings of the interface.
struct IndexStepSettings {
    double IndexStepSetting = 0.0; // degrees; under 0.1 means the default 1.2
    int RotaryStepOption = 0;      // start option: index moves of move type 5 may take the base step
    int FeedOptimizeOn = 0;        // simulation setting that goes with the option above
    int OptimizeRunActive = 0;     // 1 while the feed-optimising run replays the records
};
IndexStepSettings& GetIndexStepSettings();

// The base step: IndexStepSetting, or 1.2 degrees when that is under 0.1 (or no number).
double IndexStepBase();

// Normalises step (degrees) for a record of the given move type and length-compensation mode
// code: 360 and more is kept, 0 becomes 360 (one segment per turn), the move types and modes that
// must follow the axes closely take the base step. Returns 0.
int AdjustIndexRotationStep(double* step, int16_t moveType, int32_t code);
