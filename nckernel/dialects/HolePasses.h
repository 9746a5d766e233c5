#pragma once

// The picked hole of the stock's feature pick: its axis and directions, the angles of its
// direction, and the passes of tools through it that the pick replay notes.

#include "cutsolid/slsolver.h"

#include <cstdint>

struct HolePass {
    HolePass* next = nullptr;
    int32_t toolNumber = 0;
    double value1 = 0.0;
    double value2 = 0.0;
    int64_t textPosition = 0;
    int64_t previousTextPosition = 0; // 0 when the preceding record was made with another tool
};

struct PickedHole {
    double axisPoints[2][3] = {};
    double axis[3] = {};          // unit vector from the first axis point to the second
    double toolReference[3] = {}; // the tool state's transform applied to (0, 0, -1, 1)
    double featureDirection[3] = {};
    double angleZ = 0.0, angleX = 0.0, angleY = 0.0; // degrees, 0 to 180
    int32_t toolNumber = 0;                          // the tool the hole was made with
    double value1 = 0.0, value2 = 0.0;
    HolePass* passes = nullptr;                    // owned
    PickedHole() = default;
    PickedHole(const PickedHole&) = delete;
    PickedHole& operator=(const PickedHole&) = delete;
    ~PickedHole();
};

// The tool state the pick replay keeps while it runs: the tool's 3x4 placement, its number and
// the two values a pass copies, and the text positions of the record being replayed.
struct HolePickTool {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    double toolNumber = 0.0;
    double value1 = 0.0;
    double value2 = 0.0;
    int64_t textPosition = 0;
    int64_t previousTextPosition = 0;
};

struct HolePassPick {
    PickedHole* PickedHoleRecord = nullptr; // not owned; null when no hole is being analysed
    gF3entity PickedHoleAxisLine{};
    HolePickTool tool;
    // Set while the motion file is replayed for a hole pick: the cutting dispatch then notes passes
    // instead of cutting.
    bool pickReplay = false;
    // The record being replayed is a rapid: it cuts nothing, so it makes no pass.
    bool rapidRecord = false;
};
HolePassPick& GetHolePassPick();

// Notes the move from -> to as one pass through the picked hole when both ends lie on its axis,
// the move runs along its axis direction and the tool points as the hole's tool reference says.
void RecordHolePass(const double from[3], const double to[3]);

// The angles of the hole's feature direction against Z, X and Y, in degrees.
void ComputeHoleAxisAngles(PickedHole* hole);
