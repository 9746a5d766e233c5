#pragma once

// Offset vectors and compensated corners of cutter radius compensation in the working plane.

#include <cstdint>

// A path element of the compensation geometry.
struct PathElement {
    double kindValue = 0.0;
    int32_t code = 403; // 403 straight, anything else circular
    int32_t sense = 0;  // arc sense; 5020 has its centre on the right of the path
    double dirX = 0.0, dirY = 0.0;
    double endX = 0.0, endY = 0.0;
    double centreX = 0.0, centreY = 0.0;
    double angle = 0.0;
};

struct CompCornerState {
    double EffectiveCutterRadius = 0.0;
    int CompAmountIsDiameter = 0;
    PathElement cornerResult;
    PathElement offsetResult;
    const PathElement* LastCompResult = nullptr;
    const PathElement* SecondCompResult = nullptr;
};

CompCornerState& GetCompCornerState();

// The offset vector of a straight element at its end, by the compensation radius to side.
void CompSegmentOffset(const PathElement& previous, const PathElement& element, int side);
// The vector from the corner point to the compensated corner between first and second.
void CompSegmentIntersect(const PathElement& previous, const PathElement& first, const PathElement& corner,
                          const PathElement& second, int firstSide, int secondSide);
