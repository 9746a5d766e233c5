#pragma once

// The feed rate: the F word of a block becomes the kernel's current feed and the feed record 6101.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

struct FeedRateState {
    double currentFeed = 0.0; // per minute
    double feedPerRevolution = 0.0;
    double savedFeed = 0.0; // a cycle's saved feed
    // The feed in force before the last F word of a block, and that block's text position: a cycle
    // that reads its block's F as something else (a pitch) puts the earlier feed back.
    double feedBeforeWord = 0.0;
    int64_t wordBlockPos = -1;
    // The run's feed range before that word, and the block read it came from: a feed-mode change
    // later in the same block counts the block's feed in the new mode only.
    double maxFeedBeforeWord = 0.0, minFeedBeforeWord = 0.0;
    int32_t wordBlockCounter = -1;
};

FeedRateState& GetFeedRateState();

// The speed a feed per revolution is taken at while the spindle is stopped (reported as -7003): a
// feed of 0 would run every cut in no time.
inline constexpr double kStoppedSpindleFeedSpeed = 3000.0;

// F0 to F9 of the machine definition (kept with its other settings): a value of 0 or less is
// stored as 1.
void SetOneDigitFeed(int digit, double value);

// The FEEDRATE command; with neither group nor definition a refresh after a change of the feed mode.
// 0 when the feed of a block was applied, -1 otherwise.
int OnCmd_FEEDRATE(NcAddressGroup* group, NcCommandDef* def);

// A cycle's feed: value goes into the block's F word (as if written with a point) and becomes the
// modal feed; with record the feed record is written too.
void ApplyCycleFeedWord(double value, bool record);

// After a change of the feed mode: the block's F taken again in the new mode. When the F handler of
// this block already counted the feed in the old mode, the run's feed range takes the new feed in
// its place. true when the block had an F word taken by the F handler.
bool RetakeBlockFeedInNewMode();

// Writes the saved feed back as the current feed (record 6101).
void PutRecord6101();
