#pragma once

// The drilling cycle of the hole report's current process as a list of positions along the hole
// axis that the user steps through while the drawn tool follows, and its two-dimensional diagram.

#include "cutsolid/sltypes.h"

#include <cstdint>
#include <vector>

struct QxViewCtx;

// Marks of a cycle step.
inline constexpr int16_t kCycleInitial = 1;
inline constexpr int16_t kCycleRPoint = 2;
inline constexpr int16_t kCycleBottom = 4;
inline constexpr int16_t kCycleReturn = 8;
inline constexpr int16_t kCycleFirstPeck = 16;
inline constexpr int16_t kCycleFirstRetract = 32;
inline constexpr int16_t kCycleSecondPeck = 64;

struct HoleCycleStep {
    qxpos position{};   // machine coordinates
    qxpos diagram{};    // diagram x and y (0 as built), then the depth above the R point
    int16_t kind = 0;   // 1 the tool cuts to this step, 0 rapid
    int16_t marks = 0;
};

class CHoleCycleMove {
public:
    virtual ~CHoleCycleMove() = default;

    // Makes step i current and moves the drawn tool there, in ten animated stages with `animate`.
    // Nothing for an empty list; false (nothing changed) for an index outside the list.
    bool MoveToStep(long i, bool animate);

    long current = 0;
    long peckMode = 0; // 0 full retract to the R point after each peck, else short retract by d
    int16_t singleLane = 0;
    double q = 0.0;
    double d = 0.0;
    double finalDepth = 0.0;
    long peckCount = 0;
    std::vector<HoleCycleStep> steps;
};

struct HoleCycleInput {
    long angleY = 0; // 1/10000 degree
    long angleZ = 0;
    qxpos rPoint{};
    qxpos bottom{};
    double q = 0.0;
    double d = 0.0;
    long peckMode = 0;
    int16_t returnToInitial = 0;
    double initialHeight = 0.0; // distance of the initial point above the R point
    int16_t singleLane = 0;
};

// Refills the object from the cycle values; the current step becomes 0.
void BuildHoleCycleSteps(CHoleCycleMove& cycle, const HoleCycleInput& in);

// The kernel's one cycle object (null before the hole report's init and after its reset).
CHoleCycleMove*& KernelHoleCycle();

// The diagram as drawing primitives, in the view's XZ plane (x the lane offset, z the depth).
struct HoleCycleLine {
    qxpos from{}, to{};
    int colour = 0;
    bool dotted = false;
};
struct HoleCycleLabel {
    long textId = 0;
    qxpos at{};
};
struct HoleCycleDiagram {
    std::vector<HoleCycleLine> lines;
    std::vector<HoleCycleLabel> labels;
};
HoleCycleDiagram BuildHoleCycleDiagram(const CHoleCycleMove& cycle);
// Draws the diagram into the view's current GL context; nothing for a null object or empty list.
void DrawHoleCycleDiagram(const CHoleCycleMove* cycle, QxViewCtx* view);
// The box the cycle chart preview is fitted to: the lanes across, the steps' depths widened by 1.
void GetCycleChartBounds(const CHoleCycleMove& cycle, qxpos* lo, qxpos* hi);
