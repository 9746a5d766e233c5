#pragma once

// Services for drilling work written in a dialect's own syntax: the axes of the working plane, a
// dialect's drilling-cycle record run through the kernel's hole-cycle engine in the cycle's own
// plane, the peck travel of a pecking cycle for the statistics, and the hole positions of grid,
// frame and circle patterns in the shared pattern point list.

#include <cstdint>
#include <deque>

// Plane selection codes of the records (0: the active plane).
inline constexpr int32_t kPatternPlaneXY = 1100;
inline constexpr int32_t kPatternPlaneZX = 1101;
inline constexpr int32_t kPatternPlaneYZ = 1102;

// Word id (letter - 32) of the active plane's first (0), second (1) and normal (2) axis and of its
// centre words (3, 4, 5).
int GetPlaneAxis(int index);

struct PlaneCycleRecord {
    int32_t cycleNumber = 0;
    int16_t retractKind = 5; // 5 rapid, 3 feed
    double surface = 0.0;
    double clearance = 0.0;
    double depth = 0.0;     // below (or above) the surface, signed
    double dwellDepth = 0.0; // seconds at the bottom
    double dwellTop = 0.0;   // seconds before each re-entry
    double plungeDepth = 0.0;
    double minimumPlunge = 0.0;
    double decrement = 0.0;
    double retractPerBreak = 0.0;
    int16_t chipBreak = 0; // bit 0: the pecks only break the chip
    int32_t chipBreaks = 0;
    int32_t planeCode = 0;
};

// The record's depth and clearance become the normal-axis and R words of the block (the block's
// own words are given back afterwards) and the numbered cycle drills at the current position.
void RunPlaneCycle(const PlaneCycleRecord& record);
// The chip-break and retract travel and the top dwell of a pecking cycle, for the statistics only.
void AccountPeckDrilling(const PlaneCycleRecord& record);

struct GridPatternRecord {
    double x0 = 0.0, y0 = 0.0;
    double dx = 0.0, dy = 0.0;
    double px = 0.0, py = 0.0;
    double angle = 0.0; // degrees, counter-clockwise about (x0, y0)
    uint32_t columns = 0;
    uint32_t rows = 0; // 0 counts as 1
    int16_t shape = 0; // 0 full grid (rows zigzag), 1 its border only
    int32_t planeCode = 0;
};

struct CirclePatternRecord {
    double cx = 0.0, cy = 0.0;
    double radius = 0.0;
    double start = 0.0, step = 0.0; // degrees
    int32_t count = 0;
    int32_t planeCode = 0;
};

struct PatternPoint {
    double v[3] = {};
};

// One list for the kernel; a new pattern sets count to 0 and reuses the points kept.
struct PatternPointList {
    std::deque<PatternPoint> points;
    int32_t count = 0;
    int32_t planeCode = kPatternPlaneXY;
};
inline constexpr int32_t kPatternPointLimit = 10000;

PatternPointList& GetPatternPoints();
// The next point to fill (count is raised), or null once the list is full.
PatternPoint* NextPatternPoint();

void BuildGridPattern(const GridPatternRecord* record);
// The grid's border in one pass, rotated about the origin when turn is true.
void BuildFramePattern(const GridPatternRecord& record, bool turn);
void BuildCirclePattern(const CirclePatternRecord& record);
// Plane code (1100, 1101, 1102) of a plane state (10, 11, 13).
int32_t PatternPlaneOf(int plane);
// Plane state (10, 11, 13) of a pattern plane code, 0 for any other code.
int PlaneOfPatternCode(int32_t code);
