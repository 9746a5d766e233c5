// Vertex rings, contour nodes and the shared triangulation core of the polygon tessellators
// (internal to cutsolid; the B-rep code keeps its contours in the same nodes).
#pragma once

#include "cutsolid/sltypes.h"

#include <cstdint>
#include <vector>

struct SLtesstri;

// Edge from a ring vertex to its next vertex, with a coarse box widened by the min/max margin.
struct TessEdge {
    SLg2lseg seg;
    double xmin, ymin, xmax, ymax;
};

// Vertex of a circular, doubly linked ring.
struct TessVertex {
    TessVertex* next;
    TessVertex* prev;
    double x, y;
    TessEdge* edge; // used by the tessellator with holes; null otherwise
    int32_t id;     // position of the vertex in the caller's sequence
};

// Contour of a nested polygon. The contour walk treats `sibling` as the link visited after the
// subtree (pushed) and `child` as the link visited next.
struct TessContour {
    TessContour* parent;
    TessContour* sibling;
    TessContour* child;
    TessVertex* ring1; // counter-clockwise
    TessVertex* ring2; // the same vertices clockwise
    uint32_t depth;    // 0 for the root
    int32_t orientation;
};

using TessPolygonStack = std::vector<TessVertex*>;

// Appends a vertex at the end of the ring (before its first vertex); returns the new vertex or
// null when out of memory. *ring is set when it was empty.
TessVertex* AppendRingVertex(TessVertex** ring, double x, double y, int32_t id);

// Frees a ring vertex by vertex, each with its edge record. Null is accepted.
void FreeVertexRing(TessVertex* ring);

// Copy of a ring starting at the same first vertex, forward or backward; copies keep x, y and
// id and get no edge record. Null when out of memory (nothing left allocated).
TessVertex* CopyVertexRing(const TessVertex* ring, bool backward);

int32_t RingVertexCount(const TessVertex* ring);

// 2 when the ring runs clockwise, else 1.
int32_t RingOrientation(const TessVertex* ring);

// Smallest x, then smallest y, then the first met walking forward from `start`.
TessVertex* LeftmostVertex(TessVertex* start);

// Saves the 2-D tolerance and the min/max margin, sets the tolerance to t (unless t is negative
// or below 1e-10 in magnitude) and the margin to 100 t; returns 100 t.
double PushG2Tolerance(double t);
// Restores what the last push saved, once, when the restore flag is set.
void PopG2Tolerance();
void SetG2RestoreFlag(bool on);

// Triangulation by the leftmost vertex of every ring on the stack (the rings are consumed).
// Emits n - 2 triangles in front of *triangles; 0, -1 or -6.
long TriangulateSimplePolygons(TessPolygonStack& stack, int32_t n, int32_t orientation, double threshold,
                               SLtesstri** triangles);

// Frees a list of output triangles.
void FreeTriangleList(SLtesstri* list);
