// Records of the cell-by-cell rendering (cells larger than pixels): the cell request, the per-edge cursor,
// the per-cell context and the cap records, and the vertex helpers the cell face builders share.
// A cell's edges: 0 the X edge at row y, 1 the Y edge at column x, 2 the X edge at row y + 1, 3 the Y edge
// at column x + 1. Direction codes of an edge point: 10 along +X from the face's corner, 11 along -X,
// 20 along +Y, 21 along -Y.
#pragma once

#include <cstdint>
#include <vector>

#include "cutsolid/stockdisplay/bassview.h"

struct BassCellJob {
    double* distances;
    int32_t cellLinear;
    int32_t cellX, cellY;
    int32_t acrossIndex, alongIndex;
    int32_t column;
    BassRowSpan* spanHead;
    BassRowSpan* spanTail;
    int32_t openCount;
    int16_t onSectionPlane, sectionSide;
};

struct BassEdgeCursor {
    const BassBar* start;
    bool startIsCopy;
    const BassBar* end;
    int16_t endIsSynthetic;
    const BassBar* lowerEnd;
    const BassBar* upperEnd;
    int32_t active;
    int32_t reach;
    int32_t endKind;
    int32_t index, count;
    int32_t pendingStart;
    const BassBar* scan;
    const BassBar* begin;
    BassBar startCopy, endBuffer;
};

struct BassCapEdge {
    BassViewVertex vertexA, vertexB;
    BassViewVertex crossing;
    uint8_t hasCrossing;
    int32_t anchorEdge;
    uint8_t sameEdge;
};

struct BassCapCarry {
    BassViewVertex lowVertex, highVertex;
    std::vector<BassViewVertex> lowerCrossings, upperCrossings;
};

struct BassCellContext {
    tagBassView* view;
    BassCellJob* job;
    BassEdgeCursor* cursors[4];
    uint32_t activeCount;
    int32_t closingCount;
    int32_t slabLow, slabHigh;
    int32_t nextStart;
    int32_t upperJoinCount, lowerJoinCount;
    int16_t firstSlab;
    uint32_t pointEventSeen;
    int16_t caseCode;
    int16_t nearPending;
    double pitch, zStepLength;
    int16_t wantWorld;
    uint8_t wantBands;
    uint32_t zSectionMode;
    bool hasOpenCap;
    BassCapEdge openCap;
    bool hasCapCarry;
    BassCapCarry capCarry;
};

void SetFaceCellFrame(const SLbass* stock, const BassCellContext* ctx, BassViewFace* face);
void EdgePointScreen(const tagBassView* view, const BassViewFace* face, int fraction, double point[3], int code);
void EdgePointWorld(const BassCellContext* ctx, const BassViewFace* face, double fraction, double zStep, int code,
                    double point[3]);
int FractionCode(double length, double edgeLength);
void RotateVertexNormals(const tagBassView* view, qxpos* normalB, qxpos* normalA);
void SetEventVertex(const BassCellContext* ctx, const BassViewFace* face, BassViewVertex* vertex,
                    const BassBar* event, int fraction, int code, int zStep);
void SetCrossingVertex(const BassCellContext* ctx, const BassViewFace* face, const BassEdgeCursor* cursor,
                       BassViewVertex* vertex, int fraction, int zStepB, int zStepA, int upperFraction,
                       int lowerFraction, int code);
void SetCapVertices(const BassCellContext* ctx, const BassViewFace* face, const BassEdgeCursor* cursor, int fraction,
                    BassViewVertex* slots[6], int code, int pair);
void InterpolateWallVertex(const BassCellContext* ctx, const BassViewFace* face1, const BassViewFace* face2,
                           double weight1, double weight2, const BassEdgeCursor* cursor1,
                           const BassEdgeCursor* cursor2, int code1, int code2, BassViewVertex* out, int level);
void EmitCellFace(const SLbass* stock, BassCellContext* ctx, BassViewVertex* slots[6], int pairing);
int EmitSectionFace(const SLbass* stock, BassCellContext* ctx, BassViewFace* face, BassViewVertex* slots[6],
                    int pair);
int NextRunBoundary(const BassCellContext* ctx, const BassEdgeCursor* cursor, int32_t* zStep);
