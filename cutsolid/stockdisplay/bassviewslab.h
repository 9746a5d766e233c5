// The piece builders of the cell-by-cell rendering: one builder per kind of slab (two, three or four
// active edges), each cutting its piece with the image column's plane and drawing the visible faces of the
// cut, nearest first, through DrawFaceRows. Saddle cells (two diagonally opposite nodes in material) are
// drawn as two notch halves bent toward each other so that they meet without a crease.
#pragma once

#include <cstdint>

#include "cutsolid/stockdisplay/bassviewcell.h"

// Two active edges meeting at one corner.
int64_t BuildCornerPiece(SLbass* stock, BassCellContext* ctx, int caseCode);
// Three active edges: a band along the edge whose two corners lie in material.
int64_t BuildSidePiece(SLbass* stock, BassCellContext* ctx, int caseCode);
// Four active edges with a notch at one node (case 30), or one half of a saddle cell (case 31).
int64_t BuildNotchPiece(SLbass* stock, BassCellContext* ctx, int caseCode);
// Four edges whole at both of the slab's levels.
int64_t BuildFullPiece(SLbass* stock, BassCellContext* ctx);

// One crossing of a full piece's cap with a cell edge, measured from the edge's node at `frame`'s corner.
struct EdgeCrossingRequest {
    const BassViewFace* frame;
    const BassEdgeCursor* cursor;
    BassViewVertex** slots;
    double length;
    double extent;
    int32_t code;
};

// Fills cap pair 0 from the first request and pair 1 from the second.
void SetFullPieceCaps(BassCellContext* ctx, const EdgeCrossingRequest* request1, const EdgeCrossingRequest* request2);
// Gives the cap vertex of one pair (which 0 or 1) taken from a copied or synthetic event the colour of the
// first real event of its level.
void FixFullPieceCapColours(BassCellContext* ctx, BassViewVertex* slots[6], int which);

// State of one saddle half being bent.
struct SaddleBendRecord {
    int32_t kind;
    int32_t notchClass;
    double weight1, weight2;
    BassViewVertex** slots;
    const BassViewFace* frameA;
    const BassViewFace* frameB;
    int32_t wallTop, wallBottom;
    int32_t codeA, codeB;
};

// 0, or -1 when the half is not to be drawn; decision 1 bend, 2 draw unbent.
int32_t PrepareSaddleBend(const BassCellContext* ctx, SaddleBendRecord* record, int32_t* decision);
int32_t SaddleBendWeights(const BassCellContext* ctx, SaddleBendRecord* record);
int32_t BendSaddleVertices(const BassCellContext* ctx, SaddleBendRecord* record);

// ---- Shared by the piece builders ----
namespace bassviewpiece {

// Cell nodes in the order of the job's crossing distances: (x, y), (x, y + 1), (x + 1, y), (x + 1, y + 1).
enum Node : int { kNode00 = 0, kNode01 = 1, kNode10 = 2, kNode11 = 3 };

// The roles the view's start corner gives the four nodes.
struct NodeRoles {
    int front, back, a, b;
};
NodeRoles RolesOf(int startCorner);
// The node the start corner frames faces on.
int FrontNode(int startCorner);
// Horizontal image distance of the column from a node; 0 for a job without distances.
double NodeDistance(const BassCellContext* ctx, int node);
// The two nodes of an edge, its start node first.
void EdgeNodes(int edge, int* first, int* second);
// The node at the other end of an edge, and whether an edge ends in a node.
int OtherNode(int edge, int node);
bool Touches(int edge, int node);
// An edge carrying material through the slab, with both of its events.
bool EdgeActive(const BassCellContext* ctx, int edge);
// Direction code of an edge measured from one of its nodes.
int EdgeCode(int edge, int fromNode);
// The node an edge is measured from under a direction code.
int CodeNode(int edge, int code);
// Horizontal image extent of an edge (first components of xStepAbs, yStepAbs).
double EdgeExtent(const tagBassView* view, int edge);
// Fraction of an event capped at the whole edge; 0 without an event.
int CappedFraction(const BassBar* event);
int RawFraction(const BassBar* event);
// The frame moved from one node to another: cell steps on the projected corner, pitch on the world one.
void MoveFrame(const BassCellContext* ctx, BassViewFace* frame, int fromNode, int toNode);
// True when the event read through a cursor's end slot is the cursor's own copy or synthetic event.
bool EndIsCopy(const BassEdgeCursor* cursor, const BassBar* event);

// The six vertex slots of one call, cleared.
struct PieceSlots {
    BassViewVertex vertex[6];
    BassViewVertex* slot[6];
    PieceSlots();
};

// Colour and normal standing in for a cap whose own events are joined to a neighbour's cap.
struct CapSubstitute {
    bool present = false;
    uint32_t colour = 0;
    qxpos normal{};
};
// Seen from above (upper join count 1 or 2), or from below (lower join count 1 or 2): the first active edge
// whose upper event lacks the level's join flag gives the colour and normal.
CapSubstitute FindCapSubstitute(const BassCellContext* ctx, bool top);

// A wall replaced, where the cell carries an open cap edge, by one of the carried-cap emitters.
struct CapCall {
    enum Kind { kCarried, kCarriedPair, kOpenPair } kind;
    int v, sideV; // slot or -1
    int w, sideW;
};

// Draws the faces of one piece in its frame: caps gated by their join counts, walls replaced by cap calls
// where an open cap edge is carried.
struct PieceEmitter {
    SLbass* stock;
    BassCellContext* ctx;
    const BassViewFace* frame;
    BassViewVertex** slots;
    CapSubstitute topSubstitute, bottomSubstitute;

    int Row(int s) const { return slots[s]->row; }
    int Step(int s) const { return slots[s]->zStep; }
    bool Faces(int s) const;
    // A face p -> q of a colour kind.
    void Face(int kind, int p, int q, const BassBar* bar1 = nullptr, const BassBar* bar2 = nullptr);
    // A face whose ends are ordered by row (projected rows when exact), tie first on equal rows.
    void Ordered(int kind, int p, int q, int tie, bool exact = false);
    void TopCap(int p, int q, int tie = -1);
    void BottomCap(int p, int q, int tie = -1);
    // A wall: directed p -> q when tie is -1; drawn when slot `facing` faces the viewer (-1: no test).
    void Wall(int p, int q, int tie, int facing, CapCall call, bool exact = false);
    void Call(const CapCall& call);
};

CapCall Carried(int slot, int side);
CapCall CarriedPair(int v, int sideV, int w, int sideW);
CapCall OpenPair(int v, int w);

// A wall vertex between two edges' material ends; weights that are both zero take the first end.
void WallVertex(const BassCellContext* ctx, const BassViewFace* face1, const BassViewFace* face2, double weight1,
                double weight2, const BassEdgeCursor* cursor1, const BassEdgeCursor* cursor2, int code1, int code2,
                BassViewVertex* out, bool upper);

// With a point event at the slab start, one cap is drawn before the piece's faces: the wall's cap where the
// wall is crossed at the visible level, else the cap between the two planes.
void EmitPointEventCap(SLbass* stock, BassCellContext* ctx, BassViewVertex* slots[6], int planes, bool wallTop,
                       bool wallBottom);

// Faces of a cut through two planes (pair 0 far, pair 1 near) with the wall crossed at one level or at none.
// The builders differ in a few rows: the side piece tests more caps for distinct rows and its walls between
// the planes for facing, the notch piece draws its far-level wall on other rows than the corner piece.
enum class TwoPlaneRules { kCorner, kSide, kNotch };
struct TwoPlaneCut {
    bool wallTop, wallBottom;
    bool capTopCrossed, capBottomCrossed, wallBetween;
};
void EmitTwoPlaneFaces(PieceEmitter& e, const TwoPlaneCut& cut, TwoPlaneRules rules);

// Faces of a cut through one plane (slots 2/3) or two (pair 0 far, pair 1 near) where the material at one
// level has shrunk to nothing on the crossed edges (a zero top or bottom fraction sum): no cap there, the
// wall runs from the other level's cap to the plane vertices.
void EmitZeroSumFaces(PieceEmitter& e, int planes, bool bottomSumZero, bool below);

// Section axis code of the stock (0 without section settings).
int SectionAxis(const SLbass* stock);

} // namespace bassviewpiece
