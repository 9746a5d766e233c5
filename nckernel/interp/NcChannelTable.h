#pragma once

// The channel table: up to 48 independently programmed axis groups of one machine, each naming its
// axes and the indices of its turret, tool-path list, origin and cut hook.

#include <cstdint>

inline constexpr int kNcChannelCount = 48;
inline constexpr int kNcChannelAxes = 15;

struct NcChannelRecord {
    int32_t state = 0;
    int32_t firstAxes[kNcChannelAxes] = {}; // 1-based axis numbers; -1 or 0 ends the list
    int32_t unused[2] = {};
    int32_t turretIndex = 0;
    int32_t secondAxes[kNcChannelAxes] = {}; // 1-based axis numbers; 0 or less ends the list
    int32_t pathListIndex = 0;
    int32_t originIndex = 0;
    int32_t cutHookIndex = 0;
};

struct NcChannelTable {
    NcChannelRecord records[kNcChannelCount];
    int32_t count = 0;          // highest channel number in use
    int32_t current = 0;        // the current channel
    int32_t sectionCounter = 0; // channel sections read from the machine file
    int32_t reading = 0;        // the channel the machine-file reader is setting up
};

NcChannelTable& GetNcChannelTable();

// Every record back to state 0 with empty axis lists (-1); the channels' tool magazines and work and
// jig lists go; the count becomes 0 and the current channel 0.
void ResetChannelRecords();

// Sets up the record of the channel being read (GetNcChannelTable().reading); returns 0.
long InitChannelRecord(const int32_t firstAxes[kNcChannelAxes], const int32_t secondAxes[kNcChannelAxes]);

// The current channel's first axis with the letter, as a machine axis index, or -1. The channel's own
// axes are in secondAxes (the machine file's axes, ended by -1); firstAxes holds the axis paired with
// each position, or -1. Each position's own axis is looked at before the axis paired with it.
int CurrentChannelAxisWithLetter(wchar_t letter);

// 0 when the channel's axes with a machine-model axis all occur in the machine's axis list, -1
// otherwise or when none of its axes has a machine-model axis.
long CheckChannelAxisConflict(int channel);

// The origin offset of the current channel: per X, Y, Z the work offset of its work coordinate system
// less the axis shift of the channel's last axis of that coordinate (0 without one).
void GetChannelOffsets(double out[3]);

// The fields of the machine position record that the channel mapping reads and writes.
inline constexpr int kOffsetEntries = 79;

struct MachineOffsetEntry {
    double axes[4][15] = {}; // per-axis values, four layers
    double xyz[4][3] = {};
    double uvw[4][3] = {};
    double rotary[4][3] = {};
};

struct MachinePositionRecord {
    double channelXyz[kNcChannelCount][3] = {};
    double channelUvw[kNcChannelCount][3] = {};
    double setXyz[4][3] = {}; // sets 2 to 5
    double axes[5][15] = {};  // per-axis values, sets 1 to 5
    MachineOffsetEntry offsets[kOffsetEntries];
    double holderSize = 0.0; // of batch cutting
};

// Reads the channel's X, Y, Z from its axes (selectors 100-104: set 1-5) or writes the channel's
// positions into its axes (200 all sets, 202 set 1, 203-206 set 2-5, 201 the offset table); the result
// is X, Y, Z less the current channel's axis origins.
double* GetChannelXyzFromAxes(double out[3], int channel, MachinePositionRecord& record, int selector);
