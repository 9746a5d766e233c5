#pragma once

// The orientation of the machine's C direction: a base angle and the part of a turn still to come,
// in degrees. The machine keeps one tool-direction object from the end of a machine definition to
// the next definition or the kernel's stop; tool changes set both angles back to 0.

class COrientation {
public:
    virtual ~COrientation() = default;
    // Matrices act on column vectors, 16 doubles row by row. The plain orientation turns nothing.
    virtual void TotalRotation(double out[16]) const;
    virtual void TurnRotation(double out[16]) const;

    double baseAngle = 0.0;
    double turnAngle = 0.0;
};

// Turns about Z by base + turn (TotalRotation) or by the turn alone (TurnRotation).
class CCdirOrientation : public COrientation {
public:
    void TotalRotation(double out[16]) const override;
    void TurnRotation(double out[16]) const override;
};

// The machine's tool-direction object; null when no machine definition has been completed.
CCdirOrientation* ToolDirectionOrientation();
// A new object with both angles 0 (end of a machine definition), or none (defaults, kernel stop).
void CreateToolDirectionOrientation();
void DeleteToolDirectionOrientation();
