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
    // The second angle of a pair whose first is angle, for a partner axis: pi - angle beside an A or
    // B partner, -angle beside C; false (and 0) without a partner.
    virtual bool SecondSolution(double* out, double angle, const CRotateAxis* partner) const;
    // The two directions have the same component along the axis (within the direction tolerance).
    virtual bool SameHeight(const double reference[3], const double target[3]) const;
    // The tilt of this first axis that lets an A, B or C partner reach the target; false when this
    // axis cannot tilt for that partner or no angle exists.
    virtual bool TiltForPartnerA(double* out, const double target[3]) const;
    virtual bool TiltForPartnerB(double* out, const double target[3]) const;
    virtual bool TiltForPartnerC(double* out, const double target[3]) const;
    // The turn about the axis that brings from onto to (not normalised); false for a slanted axis.
    virtual bool TurnAngle(double* out, const double from[3], const double to[3]) const;
    // out = Matrix(-angle) applied to v (rotation part only); returns out.
    double* RotateVector(double* out, double angle, const double v[3]) const;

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
    bool SameHeight(const double reference[3], const double target[3]) const override;
    bool TiltForPartnerB(double* out, const double target[3]) const override;
    bool TiltForPartnerC(double* out, const double target[3]) const override;
    bool TurnAngle(double* out, const double from[3], const double to[3]) const override;
};

class CRotateAxisB : public CRotateAxis {
public:
    CRotateAxisB() : CRotateAxis(34) {}
    tagSLm4x4s* Matrix(tagSLm4x4s* out, double angle) const override;
    bool SameHeight(const double reference[3], const double target[3]) const override;
    bool TiltForPartnerA(double* out, const double target[3]) const override;
    bool TiltForPartnerC(double* out, const double target[3]) const override;
    bool TurnAngle(double* out, const double from[3], const double to[3]) const override;
};

class CRotateAxisC : public CRotateAxis {
public:
    CRotateAxisC() : CRotateAxis(35) {}
    tagSLm4x4s* Matrix(tagSLm4x4s* out, double angle) const override;
    bool SameHeight(const double reference[3], const double target[3]) const override;
    bool TurnAngle(double* out, const double from[3], const double to[3]) const override;
};

class CRotateSlantAxis : public CRotateAxis {
public:
    explicit CRotateSlantAxis(int32_t letterCode) : CRotateAxis(letterCode) {}
    // About the tilted direction.
    tagSLm4x4s* Matrix(tagSLm4x4s* out, double angle) const override;
    // Tilts the direction as the constructor left it by the slant angles (first about X, then Y, then
    // Z); called once per object.
    bool ResetDirection() override;
    bool SecondSolution(double* out, double angle, const CRotateAxis* partner) const override;
    bool TiltForPartnerA(double* out, const double target[3]) const override;
    bool TiltForPartnerB(double* out, const double target[3]) const override;
    bool TiltForPartnerC(double* out, const double target[3]) const override;
};

// The indices (machine axis 0-14) of the current channel's A, B and C rotary axes, -1 for none;
// every kinematic routine's reset rewrites the entries of the axes its type turns.
class CRotateAxisTable {
public:
    virtual ~CRotateAxisTable() = default;
    int32_t rotaryAxisIndex[3] = {-1, -1, -1};
};
CRotateAxisTable& GetRotateAxisTable();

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
