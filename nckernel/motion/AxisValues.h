#pragma once

// Program and machine values of the machine's axes one by one, and the additional axes addressed
// by their own letter (U, V, W on top of X, Y, Z): their machine values move the channel's X, Y, Z.

#include <cstdint>

inline constexpr int kAxisValueCount = 15;

struct AxisValueEntry {
    double programValue = 0.0;
    double machineValue = 0.0;
    // Tracked value: the machine value now and before, and whether it changed by the threshold.
    double current = 0.0;
    double previous = 0.0;
    uint8_t changed = 0;
    // The work-offset column the axis takes (U, V or W of the selected system), or null.
    const double* workOffset = nullptr;
};

struct AxisValueState {
    AxisValueEntry axes[kAxisValueCount];
    double AxisChangeThreshold = 0.0;
    double superimposedSums[3] = {};  // machine values of the superimposed axes, by X, Y, Z
    double previousSums[3] = {};
    double additionalTravel[9] = {};  // |travel| of ADD_AXIS_1 .. ADD_AXIS_9 in the block
};

AxisValueState& GetAxisValueState();
void ResetAxisValues();

// The channel's X, Y, Z machine point: the sum of its offsets, plus, in a block with additional-axis
// words, the machine values of its superimposed axes (whose program and machine values are updated
// from the block's words).
void ComputeChannelMachinePoint(double out[3], int channel);
// The same from the axes' program values as they stand (the simulation reset), for every axis.
void RefreshAxisMachineValues(double out[3], int channel);
// The reset's program and machine values of the channel's superimposed axes, from their initial
// positions (the first set of the machine position record).
void SetAxisValuesFromWords(int channel);
// One position record per channel (a block moved an additional axis).
void PutPositionRecordsAllChannels();
