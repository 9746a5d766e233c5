#pragma once

// The tool's solid of revolution as the tool display and the cutting replay draw it: rows from the tool
// tip up, each a ring of 24 points (15-degree steps) with the normals of the bands below and above it,
// and a hexagon of 6 points (60-degree steps) around the same row. Rows are placed first (radius,
// height, kind and, on arcs, the normal) and their rings written when the profile is complete, since a
// straight row's upper normal is that of the segment to the next row.

#include <cstdint>
#include <limits>

struct udefps;

inline constexpr int kProfileRows = 89;
inline constexpr int kProfileFanSteps = 24;
inline constexpr int kProfileHexSteps = 6;

// Edge kinds of a row.
inline constexpr int16_t kProfileFlatStep = 0; // the tip row, or a row at the height of the one before
inline constexpr int16_t kProfileStraight = 10;
inline constexpr int16_t kProfileCurved = 20;

struct ProfileRing {
    double z = 0.0;
    double r = 0.0;
    int16_t kind = 0;
    // Elevation of the normals of the bands below and above the row, radians; NaN until the rings are
    // written (then from the neighbouring segments).
    double lowerAngle = std::numeric_limits<double>::quiet_NaN();
    double upperAngle = std::numeric_limits<double>::quiet_NaN();
    double hexRadius = 0.0;
    double hexZ = 0.0;
    double point[kProfileFanSteps][2] = {};
    double lowerNormal[kProfileFanSteps][2] = {}; // radial part of the normals: cos e times cos, sin
    double upperNormal[kProfileFanSteps][2] = {};
    double lowerSine = 0.0; // axial part of the normals
    double upperSine = 0.0;
    double hexPoint[kProfileHexSteps][2] = {};
    double hexLowerNormal[kProfileHexSteps][2] = {};
    double hexUpperNormal[kProfileHexSteps][2] = {};
};

struct ToolDisplayProfile {
    ProfileRing rows[kProfileRows];
    int32_t stationCount = 0;      // rows in use
    int32_t lastCuttingStation = 0;
    int32_t lastBodyStation = 0;
    int32_t firstHolderStation = 0; // 0 without a holder
    int32_t splitStation = 0;       // the row at the split height of BuildToolOutlinePoints
    double ToolProfileLength = 0.0;
};

ToolDisplayProfile& GetToolDisplayProfile();
// Every row back to its empty state.
void ClearToolDisplayProfile();

// The ring parameters the two ring writers read.
struct ProfileRingCursor {
    int row = 0;
    int step = 0;
    double radius = 0.0;
    double lowerNormal = 0.0; // radial components (cosines of the elevations)
    double upperNormal = 0.0;
    double hexRadius = 0.0;
};
ProfileRingCursor& GetProfileRingCursor();

// Point `step` of the 24-point ring (or of the hexagon) of the cursor's row.
void AddOutlineFanPoint();
void AddOutlineHexPoint();

// Writes the rings of rows 0 .. stationCount - 1: a curved row keeps its own normal on both sides, a
// straight row takes the normal of the segment below it and of the segment above it; the top row's
// upper normal points up. Terms below 1e-10 in magnitude become 0.
void WriteProfileRings();

// Fills the rows from a packed user-defined profile (two plain items a point, an 'R' item after them
// the arc radius of the segment ending there), inserting rows at splitHeight; out the largest
// diameter and height. With points (x, 0, z triples, at most maxPoints) the profile points go there
// instead of rows. The index of the last row (or the number of points written).
int BuildToolOutlinePoints(const udefps* items, int count, double splitHeight, double* diameter, double* height,
                           double* points, int maxPoints);

// A top row at length (a tool-length offset) that continues the last row's ring: -7908 and nothing
// when length lies below the last row, text 9410 after adding; nothing for a length of 0.
void AppendToolLengthRow(double length);
