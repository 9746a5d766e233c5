#pragma once

// The Tosnuc hole and milling patterns. A point pattern (ZIGZAG, LAA, LAA2, GRID, ARC, ARC2, BHC,
// SQUARE) is defined by its command word and then run by the dialect's block preparation: the
// modal fixed cycle runs once per hole, all holes at once or one per call. The face, pocket and
// round patterns write their whole milling path within their own handler.

#include <array>
#include <cstdint>
#include <vector>

struct NcAddressGroup;
struct NcCommandDef;
using NcCommandHandler = int (*)(NcAddressGroup*, NcCommandDef*);

inline constexpr int kTosnucOmissionMax = 30;
inline constexpr int kTosnucPatternHolesMax = 32767;

struct TosnucPatternState {
    int16_t state = 0;       // 0 none, 1 defined, 2 running, 3 all holes done
    int32_t pendingType = 0; // the defining keyword's code while the pattern is to be run
    int32_t holeCount = -1;
    int32_t holesDone = -1;
    bool noReturn = false; // no return to the start point after the pattern
    // The start point and the holes after it, in plane order (first, second axis).
    double start[3] = {};
    bool startGiven = false;
    std::vector<std::array<double, 2>> holes;
    std::vector<int32_t> omitted; // hole numbers, ascending (0: the start hole)
    bool firstHoleDone = false;
    int keptIncremental = 0;
    // The fixed cycle in force when the pattern was defined, put back when it ends (a program that
    // drilled a hole may have changed it).
    NcCommandHandler keptCycleHandler = nullptr;
    NcAddressGroup* keptCycleGroup = nullptr;
    NcCommandDef* keptCycleDef = nullptr;
    uint32_t consumed = 0; // letters the definition took (bit n: letter 'A' + n)
};

TosnucPatternState& GetTosnucPatternState();

int OnCmd_TOSNUC_PATTERN_ZIGZAG(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_LAA(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_LAA2(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_GRID(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_ARC(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_ARC2(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_BHC(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_SQUARE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_RETSTART(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_NORETURN(NcAddressGroup* group, NcCommandDef* def);

int OnCmd_TOSNUC_PATTERN_FACE1(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_FACE2(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_POCKET(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_POCKET2(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_ROUND(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_PATTERN_ROUND2(NcAddressGroup* group, NcCommandDef* def);

// Runs the pending point pattern: every remaining hole and the finish (oneHole 0), or one emitted
// hole, or the finish, per call. A pending type that is no point pattern resets the pattern.
void RunTosnucPattern(int oneHole);
// The pattern back to none (counters -1).
void ResetTosnucPatternState();
// The block preparation's protocol: all holes in one call, or (oneHoleMode, while a modal call
// drills each hole) one hole per block; a finished pattern ends reset.
void StepTosnucPatternForBlock(int oneHoleMode);

// Levels (or passes, or rings) from a down to b in steps of step; last: the last step.
int CountTosnucLevels(double a, double b, double step, double& last);
