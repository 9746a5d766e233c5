#pragma once

// The feed optimisation's settings check, its slope and corner feed tables, the feed limiting and
// stepping rules and the feed records that the cutting steps leave on the move being queued.

#include <cstdint>

// One feed record of a move: the feed that holds up to the end fraction of the move.
struct FeedRecord {
    int32_t kind = 100;    // 100 cutting, 101 in air
    double fraction = 0.0; // end of the step along the move, 0 to 1
    double feed = 0.0;
    int16_t trend = 0; // 0 steady, 1 first record, 2 removal rate rose beyond the tolerance, 3 fell
};

inline constexpr int32_t kFeedRecordCutting = 100;
inline constexpr int32_t kFeedRecordAir = 101;

// The optimisation fields of the tool in the spindle. The tool records carry no such fields yet: the
// tool change (or a caller that knows them) sets them here.
struct OptimizationToolParams {
    bool mounted = false; // the channel's turret has a magazine and a mounted tool
    double upperRate = 0.0, lowerRate = 0.0;   // target removal rates
    double maxFeed = 0.0, minFeed = 0.0;       // per revolution
    double airFeed = 0.0;                      // per revolution
    double stepPerRevolution = 0.0;
    double rateTolerance = 0.0;                // factor of the upper rate
    int16_t optimise = 0;                      // the tool takes part in the feed optimisation
    int16_t loadOptimise = 0;                  // the tool takes part in the load optimisation
    int16_t perStep = 0;                       // record a feed record at every cutting step
    int32_t riseMode = 0, changeMode = 0;      // smoothing: 1 cap feed, 2 neighbour's feed
    double capFeed = 0.0, smoothingDistance = 0.0;
    double ownMaxFeed = 0.0;                   // the tool's own largest feed per minute (0 none)
};

// The spindle and feed values a cutting step is recorded with.
struct OptimizationSpindle {
    double speed = 0.0;      // current spindle speed
    double feed = 0.0;       // current feed per minute
    double feedPerRev = 0.0; // feed per revolution
    bool constantSurface = false;
    double cuttingSpeed = 0.0; // constant surface speed
    double speedClamp = 0.0;   // clamp of the constant-surface-speed commands
    double upperLimit = 0.0, lowerLimit = 0.0;
};

inline constexpr double kNoWrittenFeed = -99999.0;

struct OptimizationState {
    double slopeTable[181] = {}; // 1-90 rising by degrees, 91-180 falling
    double cornerTable[180] = {};
    int32_t cornerMaxIndex = 179;
    double lastWrittenFeed = 0.0;
    double effectiveMaxFeed = 1000.0;
    bool toolOptimisable = false;
    // Removal-rate statistics of the move being queued.
    double rateMin = -1.0, rateMax = -1.0, speedAtMin = 0.0, speedAtMax = 0.0, largestSpeed = 0.0;
    double previousRate = 0.0;
    int16_t perStepRecording = 1;
    double stepFraction = 1.0; // end of the cutting step being measured, along its move
    OptimizationToolParams tool;
    OptimizationSpindle spindle;
};

OptimizationState& GetOptimizationState();

// Defaults for settings that are out of range, then the two tables, then the corner and later
// defaults (the corner table of this call is built from the corner values as they stood).
void ValidateOptimizationSettings();
void BuildSlopeFeedTable();
void BuildCornerFeedTable();

// Feed, Z or load optimisation on, unless called programs are left alone and one is running.
bool IsOptimizationActive();
// Feed, Z or load optimisation switched on (whatever the call level).
bool OptimizationSwitchedOn();

// The feed after the slope factor, the material override, stepping and the min/max limits.
double LimitOptimizedFeed(double feed, double slopeFactor);

// Limit modes of QuantizeLoadFeed.
inline constexpr int kLoadLimitNone = 0, kLoadLimitNormal = 1, kLoadLimitRaised = 2, kLoadLimitCut = 3;
// A load-derived feed limited and stepped; never 0.
double QuantizeLoadFeed(double feed, double speed, int mode, const OptimizationToolParams& tool);

// A feed record for one cutting step ending at `fraction` of the move, from its removal rate;
// startX and endX are the step's X ends (the constant-surface-speed radius).
void AppendLoadFeedRecord(double rate, double fraction, double startX, double endX);
// One feed record for the whole move from its removal-rate statistics.
void AppendMoveLoadSummary();
// The cutting load of one step (volume removed in seconds, X at its ends): a feed record with per-step
// recording, else the move's removal-rate statistics.
void RecordLoadStep(double volume, double seconds, double startX, double endX);
// The removal-rate statistics cleared (a move starts, or per-step recording goes off).
void ResetRemovalRateStatistics();
// Per-step recording off: the cutting step only updates the move's removal-rate statistics.
void NoteRemovalRate(double rate, double speed);

// The tool change: last written feed unknown, the tool's effective largest feed and whether it is
// optimised.
void OnOptimizationToolChange(const OptimizationToolParams& tool);
