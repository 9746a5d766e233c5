#pragma once

// The measuring ruler of the main view: placing it at picked points and drawing it. Its positions
// are kept relative to the standard point of measurement and in the work table's coordinates.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct QxViewCtx;

struct RulerState {
    double start[3] = {};
    double direction[3] = {0.0, 0.0, 1.0};
    double angle = 0.0; // about the direction, degrees
    // Drawing settings: the four quadrants' kinds, the steps and sizes, the colour.
    int kinds[4] = {1, 1, 0, 0};
    double fine = 10.0;
    double major = 50.0;
    double fineAngle = 10.0;
    double majorAngle = 30.0;
    float rgb[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    tagSLm4x4s matrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    // Set until the first switch-on has chosen the steps from the work.
    int16_t firstUse = 1;
};
RulerState& GetRulerState();

// The standard point of measurement.
double (&StdPoint())[3];

// The ruler matrix from the direction (the normal of the ruler's plane) and the angle about it.
void UpdateRulerGeometry();

// Picked start and direction points (either may be null), changed in place into the work table's
// coordinates; the start is stored relative to the standard point. 0.
int PlaceRulerAtPicks(double* start, double* direction);

// The main view's ruler layer; nothing without a view.
void DrawRuler(QxViewCtx* view, long drawFlags);
