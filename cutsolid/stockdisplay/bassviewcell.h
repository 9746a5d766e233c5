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

// ---- Cell vertices and column crossings ----
// Column window x of the cell's image column.
double CellColumnX(const BassCellContext* ctx);
BassViewVertex* SetBarVertex(const BassCellContext* ctx, BassViewVertex* out, const BassBar* bar, int edge);
BassViewVertex* InterpolateVertex(const BassCellContext* ctx, BassViewVertex* out, const BassViewVertex* a,
                                  const BassViewVertex* b, double fromA, double fromB);
BassViewVertex* VertexAtColumn(const BassCellContext* ctx, BassViewVertex* out, const BassViewVertex* a,
                               const BassViewVertex* b, double x);
double BarWindowX(const BassCellContext* ctx, const BassBar* bar, int edge);
void ShiftVertexAlongEdge(const BassCellContext* ctx, const BassBar* bar, BassViewVertex* vertex);
BassCapEdge* MakeCapEdge(const BassCellContext* ctx, BassCapEdge* out, const BassBar* barA, int edgeA,
                         const BassBar* barB, int edgeB);
// False (carry untouched) when the context has no open cap edge.
bool CarryCapToSlab(BassCellContext* ctx, BassCapCarry* carry);
std::vector<BassViewVertex>* CollectColumnCrossings(std::vector<BassViewVertex>* out, const BassCellContext* ctx,
                                                    int edgeI, int edgeJ, int end, bool force);
std::vector<BassViewVertex>* CollectColumnCrossingsAt(std::vector<BassViewVertex>* out, const BassCellContext* ctx,
                                                      const BassViewFace* faceA, const BassViewFace* faceB,
                                                      const BassEdgeCursor* cursorA, const BassEdgeCursor* cursorB,
                                                      int codeA, int codeB, int end, bool force);
void CollectCapOnCursors(BassCellContext* ctx, int edgeI, int edgeJ, int end, bool takeFirst, BassViewVertex* out);
void CollectCapOnPoints(BassCellContext* ctx, const BassViewFace* faceA, const BassViewFace* faceB,
                        const BassEdgeCursor* cursorA, const BassEdgeCursor* cursorB, int codeA, int codeB, int end,
                        bool takeFirst, BassViewVertex* out);

// ---- Mirror images of event pairs about a revolved tool's axis ----
struct BarMirrorCentre {
    int32_t centreColumn, centreRow;
    int32_t twiceColumn, twiceRow;
};
// pair: the 12 attribute bytes (bytes 4..15 of the event) of two events; column and row: both copies.
bool MirrorBarPairAcrossColumn(const BarMirrorCentre* centre, int32_t column[2], int32_t row[2], uint8_t pair[24]);
bool MirrorBarPairAcrossRow(const BarMirrorCentre* centre, int32_t column[2], int32_t row[2], uint8_t pair[24]);
bool MirrorBarPairAcrossCentre(const BarMirrorCentre* centre, int32_t column[2], int32_t row[2], uint8_t pair[24]);

// ---- Colour boundaries and run links ----
struct BassTraceResult {
    int32_t edge;
    int32_t index;
    bool found;
};
using BassBarPredicate = bool (*)(const BassBar& reference, const BassBar& event);
bool SameBarColours(const BassBar& reference, const BassBar& event);
bool SwappedBarColours(const BassBar& reference, const BassBar& event);
int FindBarByStep(const BassCellContext* ctx, const BassBar* event, int edge);
int FindBarAcrossCorner(const BassCellContext* ctx, int corner, const BassBar* event, int* index);
int FindFullBarAtAnchor(const BassCellContext* ctx, int corner, const BassBar* event, int* index);
int FindRunNeighbour(const BassCellContext* ctx, int edge, int start, int* index);
void TraceColourBoundary(BassTraceResult* out, const BassCellContext* ctx, const BassEdgeCursor* cursor, int edge,
                         int previousEdge, const BassBar* reference, int depth, int maxDepth, int start,
                         int anchorFlag, BassBarPredicate predicate);
void ChooseEdgePair(const BassCellContext* ctx, int* edgeI, int* edgeJ, int* depth);
bool RunContinuesAtAnchor(const BassCellContext* ctx, const BassBar* event);
void LinkColourBoundary(BassCellContext* ctx, int edgeI, int edgeJ, const BassBar* event, int depth, int mode);
void LinkColourBoundaryAtEnd(BassCellContext* ctx);
void LinkCornerRunEnds(BassCellContext* ctx);

// ---- Cap segments ----
void EmitCapSegment(BassCellContext* ctx, BassViewFace* face, const BassViewVertex* v, const BassViewVertex* w);
void EmitCapSegmentToCrossing(BassCellContext* ctx, BassViewFace* face, const BassViewVertex* v,
                              const BassViewVertex* crossing);
double CapVertexAffinity(const BassViewVertex* p, const BassViewVertex* q, int32_t level);
void SortCapVertices(std::vector<const BassViewVertex*>& list, int32_t level);
void EmitOpenCapPair(BassCellContext* ctx, BassViewFace* face, const BassViewVertex* v, const BassViewVertex* w);
// extra may be null; side 0 reads the extra vertex's normal A, side 1 its normal B.
void EmitCarriedCap(BassCellContext* ctx, BassViewFace* face, const BassViewVertex* extra, int side);
void EmitCarriedCapWithPair(BassCellContext* ctx, BassViewFace* face, const BassViewVertex* v, int sideV,
                            const BassViewVertex* w, int sideW);
void EmitEdgePairCap(const SLbass* stock, BassCellContext* ctx, int edgeI, int edgeJ, int shiftX, int shiftY);

// ---- Cell face orchestration ----
int32_t BuildCellFaces(BassColumnBuilder* builder, BassCellJob* job);
int SplitBarAtStep(const BassCellContext* ctx, BassBar* out, const BassBar* lower, const BassBar* upper,
                   int32_t step);
// which 1 clips the slab's upper events, 0 its lower ones; buffer holds the four section events.
int ClipSlabAtZSection(BassCellContext* ctx, const SLbass* stock, BassBar buffer[4], int which);
struct BassRowOffsets {
    double lower, upper;
};
BassRowOffsets CellRowOffsets(const BassCellJob* job, const BassCellContext* ctx);
uint8_t CellRowsOpen(const BassCellContext* ctx, const BassRowOffsets& offsets);
void ReleaseCapCarry(BassCellContext* ctx);
// Opens a pass of the sweep (upward when up): the level is the nearest scan event; edges starting there
// become active, edges starting at most two steps beyond join in the first slab when it reaches past them,
// the nearest later start is kept in nextStart. Sets slabLow (the level) and slabHigh; returns the level.
int32_t StartCellPass(BassCellContext* ctx, bool up);
// A later run start strictly inside the slab ends the slab there; one behind the slab is forgotten.
void ShortenSlabAtNextStart(BassCellContext* ctx, bool up);
// The builder's case of the classified slab (0 none, 10, 20, 30, 40, or 31 a saddle with its split
// corner in splitCorner, else -1).
int CellCaseCode(const BassCellContext* ctx, int* splitCorner);

// ---- Cell-mode walk ----
int ScanColumnDiagonals(BassColumnBuilder* builder, int column, BassRowSpan* pool);
int CellEdgeDistances(const SLbass* stock, const tagBassView* view, double distances[5], int across, int along,
                      int column);
int CellOffWindow(const BassColumnBuilder* builder, int cellX, int cellY);
