#pragma once

// The X-C coordinate conversion of the OSP lathe with a C axis: while it is on, a block's Cartesian
// X and Y on the end face become a radius X and an angle C, and the ZX-C form runs the block through
// polar coordinate interpolation (plane "XC"), switched on before the move and off after it unless
// cutter radius compensation keeps it on.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

inline constexpr double kZxcUnset = -999999.999999;

struct ZxcConversionState {
    int ZxcConversionOn = 0;
    double ZxcAngleOffset = 0.0; // C of the ON block, added to every converted angle (degrees)
    double ZxcLastXY[2] = {};    // base of incremental words
    int16_t ZxcFormActive = 0;
    double ZxcFormKeptPoint[2] = {kZxcUnset, kZxcUnset}; // radius X, angle C
    double ZxcFormReferenceAngle = 0.0;
    int ZxcSavedIncrementalMode = 0;
    bool firstBlockCheckArmed = false;
    bool rapidHandlerSaved = false; // the rapid-, cutting- and arc-move definitions run the form's moves
};

ZxcConversionState& GetZxcConversionState();
// Back to off (a new run): nothing converted, the form off, the move definitions restored.
void ResetZxcConversionState();

int OnCmd_CONV_COODINATE_ON_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CONV_COODINATE_OFF_OSP(NcAddressGroup* group, NcCommandDef* def);

// The first converted block: absolute mode and both X and Y given (alarms -2072, -2073).
bool ConvCoordinateFirstBlockCheck();
// Cartesian X, Y of the block to radius X and angle C; true when it converted.
bool ZxcFormCoordinate(NcAddressGroup* group, NcCommandDef* def);
// Switches polar coordinate interpolation on for the form ("AUTOFEED" as option word 1 of the
// calling form's definition selects the automatic feed).
void ZxcFormBegin(const NcCommandDef* def);
// The form runs each move in absolute mode: switches the block to it (a block read ahead in the
// look-ahead's mode too) and returns the program's distance mode (1 incremental); a Z distance of
// the block becomes the Z it reaches.
int ZxcFormAbsoluteMode();
// The radius and angle (kept from the last element where the block gives none) to the polar
// plane's pair of coordinates in the X and C words; returns 1.
int ZxcFormInit();
// Ends the form once cutter radius compensation is cancelled.
void ZxcFormCancel();
