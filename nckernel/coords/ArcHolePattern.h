#pragma once

// The arc hole pattern (ARC_YASNAC): the modal canned cycle runs at equally spaced points on an arc
// around a centre in the working plane (radius I, first angle J, angle step K, count L).

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

struct ArcPatternState {
    // X, Y, Z, U, V, W of the block and whether each was given.
    double axis[6] = {};
    bool given[6] = {};
    double ArcPatternRadius = 0.0;
    double ArcPatternStartAngle = 0.0; // degrees
    double ArcPatternStep = 0.0;       // degrees
    int32_t ArcPatternCount = 1;
    // The centre: first and second plane axis, then the tool axis (letters X..Z or U..W).
    int16_t centreLetters[3] = {L'X', L'Y', L'Z'};
    double centre[3] = {};
};

ArcPatternState& GetArcPatternState();

// Stores and checks the block's words; 1 when they make a pattern, else 0 after -2525.
int ReadArcPatternWords();
// Fills the centre letters and values for the active plane; true when the centre must be moved to
// (the first or second plane axis was given by its X, Y or Z word). point receives the centre move's
// end: the centre in the plane, the current position on the third axis.
bool ArcPatternCentre(double point[3]);

// Command 3017: -1 when the words make no pattern, else 0.
int OnCmd_ARC_YASNAC(NcAddressGroup* group, NcCommandDef* def);
