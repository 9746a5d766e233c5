#pragma once

// Cylindrical interpolation: the program describes a contour on a cylinder's surface unrolled into a
// plane (one axis along the cylinder, the arc length round it); the C axis turns the work by
// arc length / radius.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;
struct NcWordSlot;

struct CylinderState {
    double CylinderRadius = 0.0;
    double CylinderSavedX = 0.0, CylinderSavedY = 0.0;
    double CylinderLastPoint[3] = {}; // first axis, arc length, third axis
    int CylinderSavedPlane = 10;
    int CylinderInnerOuter = 1; // 0 inner, 1 outer
};

CylinderState& GetCylinderState();
void ResetCylinderState();

// CYLINDERCOORD: a C word holding the radius switches the mode on, C0 off; returns 0.
int OnCmd_CYLINDERCOORD(NcAddressGroup* group, NcCommandDef* def);

// Re-assigns the block's words to the unrolled axes (modes 1248 to 1250); CylinderInnerOuter, or 0
// when none of the words is present.
int CylindricalWordRemap(int mode, NcWordSlot* x, NcWordSlot* y, NcWordSlot* z, NcWordSlot* c);

// One axis's programmed movement in this block while a coordinate conversion is in force, from the
// block's axis movement table (per axis a flag byte and the new and old values, each may be absent).
struct AxisMovement {
    uint8_t flags = 0;
    const double* newValue = nullptr;
    const double* oldValue = nullptr;
};
double CylindricalAxisDelta(int axis, const AxisMovement table[3]);

// Splits an arc of the unrolled plane from CylinderLastPoint into steps of at most step radians;
// returns the C angle of the last point.
double CylindricalArcCW(double x1, double s1, double z1, double xc, double sc, double step,
                        const double* carried, short headType, int pathClass);
double CylindricalArcCCW(double x1, double s1, double z1, double xc, double sc, double step,
                         const double* carried, short headType, int pathClass);
// One point of the unrolled plane as record 1621; returns its C angle in degrees.
double CylindricalPoint(double u, double s, double w, double fourth, const double pair[2],
                        const double* carried, short headType, int pathClass);
