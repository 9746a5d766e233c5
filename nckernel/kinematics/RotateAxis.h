#pragma once

// The rotary axis objects of the machine's A, B and C axes: the direction each turns about and the
// rotation matrix of an angle. A slanted axis (ROTATE_AXIS_ANGLE) turns about its letter's direction
// tilted once by three angles. The objects live from the end of one machine definition to the next.

#include "cutsolid/sltypes.h"

#include <cstdint>

class CRotateAxis {
public:
    // Letter codes 33 (A), 34 (B), 35 (C) get their unit direction and the rotate-axis tolerance in
    // force; any other letter leaves the direction zero.
    explicit CRotateAxis(int32_t letterCode);
    virtual ~CRotateAxis() = default;
    CRotateAxis(const CRotateAxis&) = delete;
    CRotateAxis& operator=(const CRotateAxis&) = delete;

    // The rotation by angle (radians) as a row-vector matrix (points times the matrix).
    virtual tagSLm4x4s* Matrix(tagSLm4x4s* out, double angle) const = 0;
    // The letter's unit direction and the tolerance again; false for a letter other than A, B, C.
    virtual bool ResetDirection();

    int32_t letter = 0;
    double slantAngles[3] = {}; // degrees
    double direction[3] = {};
    uint8_t slanted = 0;
    double tolerance = 0.0; // how far a sine or cosine of a slanted axis may pass 1
};

class CRotateAxisA : public CRotateAxis {
public:
    CRotateAxisA() : CRotateAxis(33) {}
    tagSLm4x4s* Matrix(tagSLm4x4s* out, double angle) const override;
};

class CRotateAxisB : public CRotateAxis {
public:
    CRotateAxisB() : CRotateAxis(34) {}
    tagSLm4x4s* Matrix(tagSLm4x4s* out, double angle) const override;
};

class CRotateAxisC : public CRotateAxis {
public:
    CRotateAxisC() : CRotateAxis(35) {}
    tagSLm4x4s* Matrix(tagSLm4x4s* out, double angle) const override;
};

class CRotateSlantAxis : public CRotateAxis {
public:
    explicit CRotateSlantAxis(int32_t letterCode) : CRotateAxis(letterCode) {}
    // About the tilted direction.
    tagSLm4x4s* Matrix(tagSLm4x4s* out, double angle) const override;
    // Tilts the direction as the constructor left it by the slant angles (first about X, then Y, then
    // Z); called once per object.
    bool ResetDirection() override;
};

// Builds one object per A, B and C axis of the machine after its definition: slanted where a
// ROTATE_AXIS_ANGLE entry exists and the first channel's kinematic routine takes slanted axes
// (-1020 when it does not; the axes are then plain).
void BuildRotaryAxes();
// The object of machine axis index 0-14, or null (linear axes, before a definition).
CRotateAxis* RotaryAxisObject(int axis);
// The object of the first axis with the letter code (33 A, 34 B, 35 C), or null.
CRotateAxis* RotaryAxisObjectOf(int32_t letterCode);
// Any axis is slanted.
bool SlantAxesPresent();
// Frees every object (machine-definition defaults, kernel stop).
void FreeRotaryAxes();
