#pragma once

// The cutting-load history: one record per cutting segment with what it removed, how long it took
// and at what feed and speed, and the run's and tool's cut-volume totals.

#include <cstdint>
#include <deque>

#include "cutsolid/sltypes.h"

struct CuttingLoadRecord {
    float volume = 0; // filled in later by its pool task with asynchronous cutting
    float seconds = 0;
    float length = 0;
    float feed = 0;
    float speed = 0;
    int32_t tool = 0;
    int32_t reserved = 0;
    int64_t textPosition = 0;
};

// Records keep their address while later ones are appended (pool tasks write into them).
const std::deque<CuttingLoadRecord>& GetCuttingLoadRecords();
void ClearCuttingLoadRecords();

struct CuttingLoadTotals {
    double run = 0;  // volume cut in the run
    double tool = 0; // volume cut by the mounted tools
    double largestMove = 0;
    bool maximumOnly = false; // only the largest move volume is kept, no history
    bool calculation = false; // the load calculation switch: volumes measured after a pool wait
};
CuttingLoadTotals& GetCuttingLoadTotals();

// One segment between two successive ends handed to the per-move cut; the mark is unused.
void UpdateCuttingLoadForMove(const qxpos& start, const qxpos& end, const double* mark);
// true when a record was appended; without feed message -1203 is posted and nothing is appended.
bool AppendCuttingLoadRecord(double volume, double seconds, double length);
