#pragma once

// The position from which the views take picked and measured points, and the kernel's picking
// state that a view clears before it is prepared for picking.

#include "cutsolid/sltypes.h"

#include <cstdint>
#include <memory>
#include <vector>

// The bound value of the position variable of an axis (0 X, 1 Y, 2 Z) as the controller reports it;
// false when no variable is bound to the axis.
using BoundPositionSource = bool (*)(int axis, double* value);
void SetBoundPositionSource(BoundPositionSource source);

// fromChannel non-zero: the channel's program position (the look-ahead position under cutter
// compensation) plus the work offset, origin shift, local offset and tool length vector, no matrices.
// Zero: the values bound to X, Y and Z (0 where none is bound, or under 1e-10). Returns out.
double* PickBasePosition(double* out, int fromChannel);

// A hole that a picked move machined: the tool and cutting values and two positions in the program
// text (the second 0 when there is none).
struct PickHoleEntry {
    int32_t ToolNumber = 0;
    double Feed = 0.0, Speed = 0.0;
    int64_t TextPosition = 0, SecondPosition = 0;
};

// Cutting data of a pick: which move cut a picked point, with which tool and cutting values.
struct PickDetail {
    int32_t HasData = 0;
    int32_t ToolNumber = 0;
    double Value1 = 0.0;
    double Value2 = 0.0;
    int64_t TextOffset = 0;
    int32_t DetailLine = 0;
    double ArcChord = 0.0;
    qxpos EndPoint{}, StartPoint{}, CentrePoint{};
    double ToolMatrix[16] = {};
    int32_t ArcFlag = 0;
    int64_t Identifier1 = -1;
    int32_t Identifier2 = -1;
    double ProfileAngle = 0.0;
    int16_t IsTurning = 0;
    double NoseRadius = 0.0;
    // A picked stock point: where it was picked and how the move that cut it ran past it.
    qxpos PickPoint{}, PickNormal{};
    double LargestRadius = 0.0; // of the tool's outline; 0 for turning and user-defined tools
    double Diameter = 0.0;
    int32_t SectionNumber = -1; // the tool's ring band at the cut's depth, -1 none
    int32_t ContactKind = 0;    // 1 the tool plunged along its axis (17 on a marked plunge), else 0
    int32_t NearEnd = 0;        // the picked point lies at an end of the move
    double ArcRadius = 0.0;     // 0 for a straight move
    qxpos MoveVector{}, NearPoint{}, UnitDirection{}, ToolAxis{};
    double FrameMatrices[32] = {}; // the tool posture and the tool frame, as stored
    std::vector<PickHoleEntry> Holes;
    // The angles of the picked hole's direction against Z, X and Y (degrees), in the editions that
    // show them; 0 otherwise.
    double HoleAngles[3] = {};
};

// One picked or candidate element. `count` and `points` are its polyline (x, y, z each).
struct PickRecord {
    PickRecord* next = nullptr;
    int32_t kind = 0;
    int32_t count = 0;
    std::vector<double> points;
    int32_t elementCode = 0; // 2: the record carries a polyline
    int32_t value = 0;       // bit 0: the pick marker is drawn at `point`
    qxpos point{};           // picked point, rounded and possibly snapped (machine coordinates)
    qxpos rawPoint{};        // before snapping; chooses the nearest candidate
    qxpos normal{};
    qxpos segmentStart{}, segmentEnd{};
    double length = 0.0, radius = 0.0;
    qxpos centre{};
    double startPhase = 0.0, endPhase = 0.0; // a thread pass: spindle angles at its ends (degrees)
    int64_t blockText = -1; // text position of the move's block, -1 none
    int32_t lineNumber = 0;
    int32_t objectIndex = 0;
    int32_t holeIndex = 0;
    wchar_t text[256] = {};
    double depth = 1.0; // window depth of the hit, 0 near to 1 far
    int32_t dxfLayer = -1; // a picked DXF shape: its layer record
    int32_t dxfShape = 0;  // and its pick number within the layer
    std::unique_ptr<PickDetail> detail;
};

// The pick list (first, last, count), the candidates of the pick being made (newest first), the
// hovered record, the attribute word (bits 0-7 options, 16-25 the pick mode), the point of the last
// pick that got a detail and the counter of stock picks.
struct KernelPickState {
    int32_t count = 0;
    const void* first = nullptr;  // the item under the pointer
    const void* second = nullptr; // the item of the pick before it
    uint32_t mode = 0;
    int32_t kind = 0; // what a pick pass may pick: 0 nothing, 1 elements, 2 two points
    uint32_t attributes = 0; // the low byte survives a reset
    PickRecord* records = nullptr;
    PickRecord* last = nullptr;
    PickRecord* candidates = nullptr;
    PickRecord* hover = nullptr;
    qxpos detailPosition{};
    int32_t featureCounter = 0;
    int32_t hoverView = -1; // the view slot of the last hover pass
};

KernelPickState& GetKernelPickState();
// Adds a record at the end of the pick list and counts it; the list owns it.
void AppendPickRecord(PickRecord* record);
// Frees the pick records and the hovered record; the list becomes empty, the stock pick counter 0.
void FreePickList();
// Clears the pick count, both pick pointers and the mode, frees the pick list and keeps only the
// low byte of the attribute word.
void ResetPickState();
