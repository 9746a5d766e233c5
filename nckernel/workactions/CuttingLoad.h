#pragma once

// The cutting-load history: one record per cutting segment with what it removed, how long it took
// and at what feed and speed, and the run's and tool's cut-volume totals.

#include <cstdint>
#include <deque>
#include <string>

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
// Frees the history; the run, tool and largest-move totals start from 0 (simulation reset, shutdown).
// The load graph's picks go with it and its view is refitted and redrawn.
void ClearGraphRecords();
// Appends a record at the history's end; the load graph follows when its auto-fit setting is on.
void AppendGraphRecord(const CuttingLoadRecord& record);

struct CuttingLoadTotals {
    double run = 0;  // volume cut in the run
    double tool = 0; // volume cut by the mounted tools (each tool's own goes to its report records)
    double largestMove = 0;
    bool maximumOnly = false;   // only the largest move volume is kept, no history
    bool calculation = false;   // the load calculation switch: volumes measured after a pool wait
    bool perRevolution = false; // the per-revolution load sampling switch
    bool feedOptimisation = false; // feeds follow the computed load
    int32_t toolFilter = 0;     // the history's tool filter: 0 every tool
};
CuttingLoadTotals& GetCuttingLoadTotals();

// One segment between two successive ends handed to the per-move cut; the mark is unused.
void UpdateCuttingLoadForMove(const qxpos& start, const qxpos& end, const double* mark);
// true when a record was appended; without feed message -1203 is posted and nothing is appended.
bool AppendCuttingLoadRecord(double volume, double seconds, double length);

// The number as the history's CSV writes it: "%.<n>lf", n = 4 plus the number of the powers 1e-4,
// 1e-5, ... not below the value (n = 4 for values not above 1e-10).
std::wstring FormatAdaptive(double value);
// Writes the records that pass the tool filter as CSV: header text 1524, then volume, time, length,
// the block's program line and the tool number per record. 65,000 records or more go to files named
// with "-0", "-1", ... before the extension, 65,000 to a file. 0, or -5 when a file cannot be opened.
long WriteGraphCsv(const wchar_t* path);
