#pragma once

// The rotation of one rotary axis that turns the tool onto a wanted direction, kept within the
// axis's stroke: the angle calculator that carries the axis definitions to the multi-axis solver,
// and the rotary target record the multi-axis routines share.

#include <cstdint>
#include <vector>

// A rotary axis as the solver sees it: the unit vector it turns about (right-handed).
struct RotaryAxisDefinition {
    double axis[3] = {0.0, 0.0, 1.0};
};

// The definition of a machine axis slot (0-14): A turns about X, B about Y, C about Z, or about the
// axis its direction names; a minus direction reverses it. An installed definition takes precedence.
RotaryAxisDefinition GetRotaryAxisDefinition(int slot);
void SetRotaryAxisDefinition(int slot, const RotaryAxisDefinition* definition); // null: from the axis

class CRotateAxis;

class CRotateAngleCalculator {
public:
    explicit CRotateAngleCalculator(const RotaryAxisDefinition* first,
                                    const RotaryAxisDefinition* second = nullptr);
    // The machine's rotary axis objects, first and second (or none).
    CRotateAngleCalculator(const CRotateAxis* first, const CRotateAxis* second);
    virtual ~CRotateAngleCalculator() = default;

    // The angles of the axis objects that turn the reference onto target: angles 0 and 1 of the
    // first and second axis, 2 and 3 the pair's second solution. False when the target cannot be
    // reached.
    bool Solve(const double target[3]);

    std::vector<const RotaryAxisDefinition*> axes;
    std::vector<const CRotateAxis*> rotaryAxes;
    std::vector<double> angles = std::vector<double>(4, 0.0); // radians, written by the solver
    double reference[3] = {0.0, 0.0, 1.0};
};

// The multi-axis solver: the angles that turn the calculator's reference direction onto direction;
// nonzero on success. The one-axis solver below serves until the kinematics installs its own.
using RotaryAngleSolver = int (*)(CRotateAngleCalculator& calculator, const double direction[3]);
void SetRotaryAngleSolver(RotaryAngleSolver solver); // null: the one-axis solver
int SolveSingleAxisAngles(CRotateAngleCalculator& calculator, const double direction[3]);

struct RotaryTarget {
    int32_t slot = -1;
    double programmed = 0.0;
    double origin = 0.0; // where the axis stands (degrees), which the relative angles run from
    double lower = -1.7976931348623157e308;
    double upper = 1.7976931348623157e308;
    double target1 = 0.0, target2 = 0.0; // degrees, 0 to 360
    double spare[2] = {};
    double relative1 = 0.0, relative2 = 0.0; // travels from the origin, -180 to 180
    double machineAngle = 0.0;
    bool strokeChecked = false; // machineAngle and the limits come from the machine model
    double position1 = 0.0, position2 = 0.0; // machine positions of the candidates (stroke check)

    // Chooses between the candidate pairs of this (the first axis's) target and the second axis's:
    // true for candidate 1 of both, false for candidate 2, by the strokes and the selection rule.
    bool ChooseNearer(RotaryTarget& second, bool prefer);
};

// The machine model's side of a target: the axis's current machine angle, its stroke and the model's
// decimal tolerance. Answers false while no machine model is loaded or the rotary-limit setting is
// off; limited is false for an axis without stroke limits.
struct RotaryStroke {
    double machineAngle = 0.0;
    bool limited = false;
    double lower = 0.0, upper = 0.0;
    double tolerance = 1e-10;
};
using RotaryStrokeSource = bool (*)(int slot, RotaryStroke& stroke);
// Null puts back the kernel's own source, which answers from the loaded machine model.
void SetRotaryStrokeSource(RotaryStrokeSource source);
// The stroke source's answer for an axis slot; false without a source or when it does not answer.
bool QueryRotaryStroke(int slot, RotaryStroke& stroke);

// Fills a target record: angles in radians, word 33/34/35 (negative: reversed direction).
void InitRotaryTarget(RotaryTarget& target, int slot, int word, double angle1, double angle2);

// The rotation in degrees, relative to the axis's current machine angle, that turns the tool to
// (x, y, z); 0 on failure (-2088 when the machine lacks the axis or no angle reaches the direction).
double ComputeRotaryTarget(int word, double x, double y, double z);
