// Polygon tessellators of cutsolid: SLtesssp cuts one simple polygon into triangles, SLtess a
// polygon made of nested contours (outer boundaries, holes, islands). Both return index triples
// into the sequence of vertices the caller passed.
#pragma once

#include "cutsolid/cutsolid_export.h"

#include <cstdint>

struct TessVertex;
struct TessContour;
struct SLtesserr; // error report: accepted and ignored, callers pass null

// One output triangle: ids of the apex, the apex's next and its previous vertex.
struct SLtesstri {
    SLtesstri* next;
    int32_t id[3];
    int32_t degenerate; // 1 when |twice the signed area| is below the threshold
};

struct SLtesssp {
    int32_t vertexCount; // vertices added so far; the id of the next vertex
    int32_t orientation; // 1 counter-clockwise, 2 clockwise, other: found at the end step
    TessVertex* ring;    // the polygon's ring until the end step consumes it
    SLtesstri* triangles;
    double tolerance;
    double threshold;
};

struct SLtess {
    int32_t vertexCount; // over all contours and polygons of the object; never reset
    int32_t property;    // 1 even-odd fill, 2 fill every contour minus its direct children
    TessContour* root;   // the open polygon's contour tree
    SLtesstri* triangles;
    double tolerance;
    double threshold;
};

// Simple polygons.
CUTSOLID_API SLtesssp* slCreateTessSP();
CUTSOLID_API SLtesssp* slDestroyTessSP(SLtesssp* tess);
CUTSOLID_API long slSetTessSPTolerance(SLtesssp* tess, double tolerance);
CUTSOLID_API long slSetTessSPThreshold(SLtesssp* tess, double threshold);
CUTSOLID_API long slGetTessSPTolerance(SLtesssp* tess, double* tolerance);
CUTSOLID_API long slGetTessSPThreshold(SLtesssp* tess, double* threshold);
CUTSOLID_API long slTessSPBeginPolygon(SLtesssp* tess, long orientation);
CUTSOLID_API long slTessSPVertex(SLtesssp* tess, double x, double y);
CUTSOLID_API long slTessSPEndPolygon(SLtesssp* tess, SLtesserr* err);

// Polygons of nested contours.
CUTSOLID_API SLtess* slCreateTess();
CUTSOLID_API SLtess* slDestroyTess(SLtess* tess);
CUTSOLID_API int slSetTessProperty(SLtess* tess, int property);
CUTSOLID_API int slGetTessProperty(const SLtess* tess, int* property);
CUTSOLID_API long slSetTessTolerance(SLtess* tess, double tolerance);
CUTSOLID_API long slSetTessThreshold(SLtess* tess, double threshold);
CUTSOLID_API long slGetTessTolerance(SLtess* tess, double* tolerance);
CUTSOLID_API long slGetTessThreshold(SLtess* tess, double* threshold);
CUTSOLID_API int slTessBeginPolygon(SLtess* tess);
CUTSOLID_API int slTessBeginContour(SLtess* tess, int orientation);
CUTSOLID_API int slTessVertex(SLtess* tess, double x, double y);
CUTSOLID_API int slTessEndContour(SLtess* tess);
CUTSOLID_API int slTessEndPolygon(SLtess* tess, SLtesserr* err);
