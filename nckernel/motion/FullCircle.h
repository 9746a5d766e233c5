#pragma once

// Full-circle cutting commands: the plain circle of radius I about the tool position (with the
// compensation radius taken off and the programmed contour beside it), and the TOSNUC circle
// cycle: a single circle of radius R, or passes over several radii and depths inside a circle or
// outside one about X, Y. They write their own straight and arc records.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

// The TOSNUC circle's words after their checks.
struct TosnucCircleParams {
    int32_t code = 5022;         // 5022 clockwise, 5023 counter-clockwise
    int16_t rapidApproach = 0;   // the machine's switch, inverted by the option word "rapid"
    int16_t clearanceGiven = 0;
    double clearance = 0.0;
    int16_t cGiven = 0, jGiven = 0, kGiven = 0, qGiven = 0;
    double c = 0.0;      // first cutting level
    double offset = 0.0; // tool radius
    double i = 0.0;      // start radius
    double j = 0.0;      // final radius
    double k = 0.0;      // radial step
    double r = 0.0;      // circle radius (plain circle) or R level (passes)
    double q = 0.0;      // depth step
    double x = 0.0, y = 0.0; // centre of the outside circle
    double z = 0.0;          // bottom
    double direction = -1.0; // +1 or -1 along the plane normal
    double reserved[3] = {};
};

// -1 in the look-ahead and initialisation passes and for a refused block, else 0.
int OnCmd_CLWCIR_MOVE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CCWCIR_MOVE(NcAddressGroup* group, NcCommandDef* def);

// Checks the block's words and cuts the circle form they give: 0, or -1 with the message posted.
int BuildTosnucCircle(int code, const NcCommandDef* def);
// The single circle about the current point: approach, entry quarter, the circle, exit quarter and
// the return. 0.
int CutTosnucCircle(const TosnucCircleParams& p);
// Passes over the radii and depths inside a circle about the current point, or outside the circle
// about (X, Y). 0.
int CutTosnucCircleInside(const TosnucCircleParams& p);
int CutTosnucCircleOutside(const TosnucCircleParams& p);
