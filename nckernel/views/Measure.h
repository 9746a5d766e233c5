#pragma once

// Measuring the cut stock by picks in a kernel view: the distance or angle between two elements
// (points, lines, planes) and the wall thickness along a ray through the stock. One kernel-wide
// state, used on the thread that holds the kernel state lock.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct QxViewCtx;
struct SLg3plane;

// Element kinds; any other kind counts as a plane.
inline constexpr int32_t kMeasurePoint = 0;
inline constexpr int32_t kMeasureLine = 1;
inline constexpr int32_t kMeasurePlane = 2;

// Display flags of an element.
inline constexpr int16_t kMeasureMarkPoint = 0x1;
inline constexpr int16_t kMeasureMarkLine = 0x2;
inline constexpr int16_t kMeasureMarkNormal = 0x4;

// An element in work coordinates: a point, and the direction of a line or the normal of a plane.
struct MeasureElement {
    qxpos Point{};
    qxpos Vector{};
    int32_t Kind = kMeasurePoint;
};

struct MeasureState {
    MeasureElement Element1, Element2;
    int32_t CurrentElement = 0; // 0 picking element 1, 1 element 2
    int32_t Type = 0;           // 1 two elements, 2 thickness
    int16_t UseNormal = 0;      // thickness: along the picked normal (from outside), else against it
    int16_t KeepDirection = 0;  // thickness: the caller's direction instead of the picked normal
    int16_t ResultKind = 0;     // 0 distance, 1 angle
    double Result = 0.0;        // distance, or degrees
    // The first plane of a line element waits here for the second pick.
    SLg3plane* PendingPlane1 = nullptr;
    SLg3plane* PendingPlane2 = nullptr;
    qxpos ResultPointA{}, ResultPointB{}; // machine coordinates
    int16_t Marks1 = 0, Marks2 = 0;
    int32_t PlanePickCount = 0;
    double MarkSize = 0.0;
    int32_t StockIndex = 0;
};

MeasureState& GetMeasureState();
// Frees the pending planes and puts every field back to its start.
void ClearMeasureState();
// Frees the pending planes of a line element and restarts its picks.
void ResetMeasurePlanePicks();

// Starts a two-element measurement: current element 0 or 1, the elements given (null keeps the
// cleared one), the mark size from the stocks' boxes. 0.
int InitTwoElementMeasure(int32_t currentElement, const MeasureElement* first, const MeasureElement* second);
// Takes the current element from the first stock pick of the pick list and, on the second element,
// measures (always with computeOnly, which takes no pick): 0 nothing usable or a further pick
// needed, 1 taken or measured, 2 no measurement (a zero direction), -1 no geometry object.
int PickTwoElementMeasure(int16_t computeOnly);
// The ray from the first stock pick through its stock: 1 measured, 0 no stock pick, 2 no direction,
// else the thickness query's failure code.
int PickThicknessMeasure(int16_t computeOnly);
// 0 with the result set, 2 for a line or plane without a direction, -1 without a geometry object.
int ComputeTwoElementMeasure();
// Work coordinates (with the standard point as origin) to machine coordinates or back; a vector
// takes no standard point.
void ConvertMeasurePoint(qxpos* out, const qxpos& in, int toMachine, int isVector);
// The after-draw hook of the measurement pick mode: the elements and result points. 0.
long DrawMeasureMarks(QxViewCtx* view);
