#pragma once

// Polar coordinate interpolation of a turning centre with a C axis: the program draws on the end face
// in a Cartesian plane (X and a virtual axis programmed with C and carried as Y); every move is cut
// into short pieces whose ends become radius/angle records 1621.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

struct PolarState {
    int16_t PolarStartPending = 0;
    double PolarSavedY = 0.0;
    double PolarLastX = 0.0, PolarLastY = 0.0, PolarLastZ = 0.0;
    double PolarMaxRotarySpeed = 21600.0;
    int16_t PolarAutoFeed = 0;
    double PolarAngleOffset = 0.0;
    double PolarLastAngle = 0.0;
    double PolarLastRadius = 0.0;
    int PolarSavedPlane = 10;
};

PolarState& GetPolarState();
void ResetPolarState();

// POLARCOORD_ON / POLARCOORD_CANCEL; both return 0.
int OnCmd_POLARCOORD_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_POLARCOORD_CANCEL(NcAddressGroup* group, NcCommandDef* def);

// The word rewrite of conversion modes 1245 to 1247 on the block's word table.
void ApplyPolarConversionToWords(int mode);

// Takes the place of the plain record append while a polar conversion is in force.
void PutPolarMotionRecord(int code, const double* values, short headType, int pathClass);

// Arc helpers: end (x, y, z), centre (x, y), largest angular step in radians. The carried values are
// the six values 11-16 of the incoming move record.
void SplitPolarArcCW(double endX, double endY, double endZ, double centreX, double centreY, double step,
                     const double* carried, short headType, int pathClass);
void SplitPolarArcCCW(double endX, double endY, double endZ, double centreX, double centreY, double step,
                      const double* carried, short headType, int pathClass);
// One piece end as record 1621; stopFlag (per move) keeps the feed check to one message per move.
void PutPolarPoint(double x, double y, double z, const double* carried, short headType, int pathClass,
                   int* stopFlag);

// Machine position of the current channel's first additional axis in use, 0 when none.
double FirstAdditionalAxisPosition();
