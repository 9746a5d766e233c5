#pragma once

// The feed and spindle speed of a cutting move against the recommended values of the tool: the
// cutting-load evaluation asks while a check is pending, and each verdict re-arms nothing by itself.

#include <cstdint>

struct tagToolList;

// The cutting conditions of one tool. A value of 0 or less means "not set".
struct ToolCuttingConditions {
    int32_t toolNumber = 0;
    int16_t feedUnit = 0; // 1 per revolution, otherwise per minute
    double feed = 0.0;
    double alternativeFeed = 0.0; // the feed of the alternative cut
    double feedRange[2] = {};     // minimum, maximum
    double alternativeFeedRange[2] = {};
    double speed = 0.0;
    double speedRange[2] = {};

    // Posts -6003/-6005 for the feed and -6004/-6006 for the speed of a move whose block starts at
    // textPosition (-1: none); each post clears FeedSpeedCheckPending. Nothing while the feed
    // optimisation runs.
    void CheckFeedAndSpeed(bool alternativeCut, double feedPerMinute, double feedPerRevolution,
                           double spindleSpeed, int64_t textPosition) const;
};

// The conditions a tool record keeps from its cutting-condition line: cutcond[0..2] are c1-c3 (the
// recommended feed, the alternative cut's feed, the recommended speed), cutcond[3..9] are m1-m7 (the
// (minimum, maximum) ranges of those three in the same order; m7 is unused); cutcondflag (s1) 1
// gives the feeds per turn.
ToolCuttingConditions CuttingConditionsOf(const tagToolList& tool);

// The cutting hook's check of one cutting move while a feed, speed or tool word is pending. The
// alternative cut is a move along the tool axis: axisMoveKind is ToolAxisMoveKind's result (1
// plunge, -1 retract, 0 otherwise), not its "has an axial component" flag, which is 1 for an
// oblique move and 0 for a plunge.
void CheckCuttingMoveFeedAndSpeed(const tagToolList& tool, long axisMoveKind, double feedPerMinute,
                                  double spindleSpeed, int64_t textPosition);

struct FeedSpeedCheckState {
    int16_t FeedSpeedCheckPending = 0; // set by the feed, spindle speed and tool words
    int16_t FeedOptimisationMode = 0;
};

FeedSpeedCheckState& GetFeedSpeedCheckState();
