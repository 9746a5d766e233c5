#pragma once

// Stroke-limit checkers: split a positioning move where an axis meets its stroke, hold the axis at
// the limit and, by the machine's axis-limit type, remember or forget the part of the move that could
// not be made. A checker works on 18 coordinates: the machine X, Y, Z and the values of the 15 axes.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int kLimitAxisCount = 15;
inline constexpr int kLimitValueCount = 18; // X, Y, Z, then the 15 axes

struct AxisStrokeRecord {
    uint8_t set = 0;
    double minimum = 0.0, maximum = 0.0;
    uint8_t overTravel = 0;
};

// What a checker reads of its channel: the stroke records and which axes the channel drives.
struct AxisLimitContext {
    AxisStrokeRecord strokes[kLimitAxisCount];
    uint8_t active[kLimitAxisCount] = {};
};

// One point of a move: program side (program X, Y, Z and the axes' program values), machine side.
struct AxisLimitItem {
    double program[kLimitValueCount] = {};
    double machine[kLimitValueCount] = {};
};

class CAxisLimitMove {
public:
    CAxisLimitMove() = default;
    virtual ~CAxisLimitMove() = default;
    CAxisLimitMove(const CAxisLimitMove&) = delete;
    CAxisLimitMove& operator=(const CAxisLimitMove&) = delete;

    // Keeps the few crossing parameters the checker's type moves to.
    virtual void SelectCrossings() = 0;
    virtual void MakeLegs(bool record) = 0;

    // The channel's X, Y and Z axes: the last axis of each coordinate's rows in its two axis lists.
    void FindXyzAxes(int channel);
    // The legs of the current block's move; the caller reads their program sides in order.
    void ComputeLegs(bool record);
    // Forgets the move and the pending remainder (the start item stays).
    void ClearPlan();

    void SetContext(const AxisLimitContext* context) { context_ = context; }

    int32_t xyzAxis[3] = {-1, -1, -1};
    double axisOffset[kLimitAxisCount] = {};
    double delta[kLimitValueCount] = {};
    AxisLimitItem start, end;
    uint8_t noCrossing = 1;
    std::vector<double> crossings; // t names end - t x delta: 0 the end, 1 the start
    std::vector<AxisLimitItem> legs;
    std::unique_ptr<std::array<double, kLimitValueCount>> remainder; // program-side differences

protected:
    void PrepareMove();
    void AddAxisCrossing(int axis, double endValue, double axisDelta);
    void BuildLegs();
    void ClampToLimits(double values[kLimitValueCount]) const;
    void FinishMove(bool record);
    void ToProgramSide(const double machine[kLimitValueCount], double program[kLimitValueCount]) const;
    double AxisOffsetOfLetter(int axis, int workNumber, const double workOffset[3]) const;
    // An axis the checker plans besides X, Y and Z: defined, driven by the channel, not one of them.
    bool PlansAxis(int axis) const;
    // A planned axis whose value the legs carry from the start to the end of the move.
    bool MovesAxis(int axis) const;
    const AxisStrokeRecord* Stroke(int axis) const;

    const AxisLimitContext* context_ = nullptr;
};

// Type 1: splits and holds at the limit, and the commanded position runs on beyond the stroke.
class CAxisLimitVirtual : public CAxisLimitMove {
public:
    void SelectCrossings() override;
    void MakeLegs(bool record) override;
};

// Type 2: stops at the first limit reached and remembers the rest.
class CAxisLimitFirst : public CAxisLimitMove {
public:
    void SelectCrossings() override;
    void MakeLegs(bool record) override;
};

// Type 3: splits and holds at the limit, and forgets the rest.
class CAxisLimitActual : public CAxisLimitMove {
public:
    void SelectCrossings() override;
    void MakeLegs(bool record) override;
};

// The checker of an axis-limit type (1 virtual, 2 first, 3 actual); none for any other type.
std::unique_ptr<CAxisLimitMove> MakeAxisLimitChecker(int32_t type);

// The current value of axis index 0-14, machine or program side: X, Y, Z rows the channel's position,
// rotary rows the rotary position, other axes their own values.
double AxisCurrentValue(int axis, bool machineSide);
