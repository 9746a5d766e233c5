#pragma once

// The shape helpers of the OSP lathe cycles: the motion-record hook that turns the moves of a shape
// definition into a 2-D outline in the Z-X plane, and the replay of an outline as moves through a
// mirror or transposition.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct tagLatheCycle;
struct tagPrimList;

// The motion-record hook while a shape is defined: straight records (400-499) of the rapid class
// become positioning lines (105), of the feed class cutting lines (101); arc records 600-699 become
// kind 102, 1000-1099 kind 103; others are ignored. Target 1 of the pending cycle record fills the
// finish shape and keeps the direction states and the first-move kind, any other the blank shape.
void RecordShapeMove(int code, const double* values, int motionKind, int attribute);

// A transform in front of EmitMove: mode 0 none, 2 mirror about x = lineA, 4 transposition at the
// 45-degree line through (z, x) = (lineB, lineA); either swaps the arc direction.
struct ShapeMover {
    int16_t mode = 0;
    double lineA = 0.0;
    double lineB = 0.0;

    void EmitShapeMove(int flags, double x, double y, double z, double i, double j, double k) const;
};

// Emits the primitives from list on (skipping those flagged 0x10), each shifted by the offsets: 101
// cutting lines (the list's first one a positioning move when firstCut is 0), 105 positioning moves,
// 102 and 103 arcs. out: the last end point (X, 0, Z), 0 when nothing was emitted.
// feeds: feed records to write in front of the primitive of their index (counted from list).
void ReplayShapeArea(double out[3], const ShapeMover& mover, const tagPrimList* list, int firstCut,
                     double offsetZ, double offsetX,
                     const std::vector<std::pair<size_t, double>>* feeds = nullptr);

// The feed records met while the finish shape of cycle was recorded: the number of its primitives
// recorded before each, and the record's feed; empty for another cycle. A new recording starts by
// forgetting them.
const std::vector<std::pair<size_t, double>>& LapShapeFeeds(const tagLatheCycle* cycle);
void ForgetLapShapeFeeds();

// The flag of a primitive that a replay passes over (an auxiliary closing element).
inline constexpr uint16_t kShapeSkipFlag = 0x10;
