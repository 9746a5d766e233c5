#pragma once

// The simulation, display and optimisation settings the GUI API keeps. Settings that other kernel
// parts already own live there and are reached through them: groups 17 and 24, the block-skip
// switches and the standard break point bits in NcKernelSettings; M00 no-stop and optional stop in
// RunControlState; the display switches of the view layers in ViewLayerSwitches.

#include <cstdint>
#include <string>

struct qxpos;

struct GuiSimSettings {
    // Group 1.
    int16_t solidCut = 1, solidCutAlways = 0, cutErrCheck = 0, compAlways = 0;
    int16_t collision = 0, collisionAlways = 0, holeCheck = 0, rvl3dCollision = 0;
    int16_t lenNumCheck = 0, diaNumCheck = 0, allViewUpdate = 0, showMinMax = 0, forcedRewindStop = 0;
    int16_t vmColCheck = 0, screwMoveCut = 0, jigCollision = 0, specJigMargin = 0, checkCutDist = 0;
    int16_t specRvlMargin = 0, specRvlTolerance = 0, checkDuplication = 0;
    double jigMargin = 0.0, rvlMargin = 0.1, rvlTolerance = 0.05;
    // Group 5 (work and thread display switches live in ViewLayerSwitches).
    uint16_t toolShow = 23;
    int16_t axisShow = 0, arrowShow = 0, markingShow = 1, projectionShow = 1, rcompShowPath = 0;
    int16_t radiusShow = 0, workHoldingShow = 1;
    // Group 6.
    double speedLevels[5] = {1, 10, 50, 100, 500};
    int32_t speedLevel = 2;
    double rapidRate = 0.0;
    // Group 7.
    int16_t backWords[10] = {};
    int32_t toolColorType = 0;
    int16_t toolColorEdge = 0, toolColorShank = 0, toolColorHolder = 0;
    // Group 9.
    int32_t userPointCount = 0;
    int16_t userPointShow = 0;
    int16_t userPointOn[15] = {};
    double userPoints[15][3] = {};
    wchar_t userPointNames[15][64] = {};
    // Group 21.
    int32_t textSize = 12;
    double pointSize = 2.0;
    // Group 22.
    int16_t bindReport = 0, resetReport = 0, resetLog = 0;
    // Group 17 paths (the bits live in NcKernelSettings::simFlags17).
    wchar_t masterModels[8][260] = {};
    wchar_t msfPath[260] = {};
    // Run switches.
    int32_t opSkipValue = 0;
    int32_t stdBreakMode = 0;
    int16_t errAllStop = 0, errNoStop = 0, toolChangeStop = 0, blockStop = 0;
    int32_t macroHideSingle = 0;
    int16_t fitMode = 0;
    int16_t prSheetEx = 0;
    int16_t lineColorMode = 0;
    double thickness = 0.0; // the thickness check value
};

GuiSimSettings& GetGuiSimSettings();

// Feed-optimisation settings (groups 10-16 and the guiSetOpt... exports).
struct GuiOptimSettings {
    int16_t f = 0, t = 0, z = 0, h = 0, fmt = 0, tapeOut = 0, periodOut = 0, noCallMacro = 0,
            noAutoVerify = 0;
    double edgeMargin = 0.0, toolMargin = 0.0, retractZ = 0.0;
    int32_t formatNumber = 0;
    int16_t fs = 0, feedRestriction = 0;
    double maxFeed = 0.0, minFeed = 0.0, defaultFeed = 0.0, feedPitch = 0.0, minDistance = 0.0,
           pitchPerRev = 0.0;
    int16_t a = 0;
    double zFeed[6] = {}, zOverride[6] = {};
    int16_t c = 0, cRate = 0;
    double cornerAngle = 0.0, slowBefore = 0.0, slowAfter = 0.0, cornerOverride = 0.0, cornerFeed = 0.0;
    double cornerRange[5] = {}, cornerRangeOverride[5] = {}, cornerRangeFeed[5] = {};
    int16_t airCut = 0;
    double airSpeed = 0.0, nearAirSpeed = 0.0, nearAirDistance = 0.0;
    int16_t approach = 0;
    double approachFeed = 0.0, approachOverride = 0.0, approachDistance = 0.0;
    int16_t m = 0;
    double materialOverride = 0.0, stockOverride = 0.0;
    int32_t routine = 0;   // 0 none chosen, 1 standard, 2 load-based
};

GuiOptimSettings& GetGuiOptimSettings();

// Makes the settings consistent with the optimisation modes before a run.
void UpdateOptimisationSwitches();
// Before a run: the optimisation routine the run uses, from the switches as they stand: the load-based
// one with the load optimisation switch, else the standard one when the F, Z or H optimisation is on
// (in the dexel editions with the machine model's collision check switched on), else none.
void PrepareOptimisationRun();

// The recommended feed and speed check is skipped while, and only while, the feed is optimised: to be
// called wherever the feed optimisation switch changes.
void FollowFeedOptimisation();

// Back to the start-up values (library start and tests).
void ResetGuiSettings();
// Keeps the live settings as the defaults a project load restores (kernel start).
void CaptureSimSettingsDefaults();
// The live simulation and optimisation settings from their defaults; project skip value and optional
// stop 0. The start of a project load.
void ResetSimSettingsToDefaults();

// The load optimisation's switch that saves the optimised program beside the NC program.
int16_t& LoadOptSaveInNcFolder();
// The load optimisation's output file name (guiSetLoadOptFilePath).
const std::wstring& LoadOptOutputName();

// The block-skip project value: switch k is on for decimal digit k (units k = 0) of a positive value.
void SetOpSkipProjectValue(long value);

