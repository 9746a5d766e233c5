// Light-weight display models of cutsolid: simple solids (lists of planar surfaces with per-vertex
// normals) and arrays of coloured quadrilaterals, with their GL display.
#pragma once

#include <cstdint>

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

// One planar surface of a solid.
struct tagSolidSurf {
    tagSolidSurf* next;
    double* vertices; // vertex size values per vertex
    double* normals;  // 3 values per vertex
    int32_t count;
    int32_t colour; // colour-map index
};

struct tagSolid {
    tagSolidSurf* surfaces; // newest first
    int32_t divide;         // sides of bars and cones; 48 at creation
    int32_t vertexSize;     // coordinates per vertex; always 3
};

// One quadrilateral: 64 bytes.
struct tagSLpoly4 {
    float vertex[4][3];
    float normal[3];
    uint16_t colour;
    uint8_t reserved[2];
};

struct tagSLpolygon4 {
    tagSLpoly4* quads;
    int32_t count;
};

// A quadrilateral as the caller hands it over; the normal is filled in by slSetFormPolygon4.
struct tagSLpoly4form {
    float vertex[4][3];
    float normal[3];
};

CUTSOLID_API tagSolid* slCreateSolid();
CUTSOLID_API tagSolid* slDestroySolid(tagSolid* solid);
CUTSOLID_API void slSetDivideCntSolid(tagSolid* solid, long n);
CUTSOLID_API long slAddSurfSolid(tagSolid* solid, long count, qxpos* vertices, qxpos* normals, long colour);
// The box from origin to origin + (sx, sy, sz): note that the second size spans z and the third y.
CUTSOLID_API long slBuildSolidBox(tagSolid* solid, double sx, double sz, double sy, long colour,
                                  qxpos origin);
CUTSOLID_API long slBuildSolidBar(tagSolid* solid, double d, double h, long colour, qxpos origin);
CUTSOLID_API long slBuildSolidCone(tagSolid* solid, double d1, double d2, double h, long colour,
                                   qxpos origin);
CUTSOLID_API long slBuildSolidPrism(tagSolid* solid, double d, double h, long n, double angle, long colour,
                                    qxpos origin);
CUTSOLID_API long slBuildSolidPyramid(tagSolid* solid, double d1, double d2, double h, long n, double angle,
                                      long colour, qxpos origin);
CUTSOLID_API long slShowSolid(tagSolid* solid, long flags);
CUTSOLID_API long slMultiM4x4Solid(tagSolid* solid, tagSLm4x4s* m);

CUTSOLID_API tagSLpolygon4* slCreatePolygon4();
CUTSOLID_API long slResetPolygon4(tagSLpolygon4* list, long count);
CUTSOLID_API tagSLpolygon4* slDestroyPolygon4(tagSLpolygon4* list);
CUTSOLID_API long slSetFormPolygon4(tagSLpolygon4* list, long index, tagSLpoly4form* form, long colour,
                                    long keepFlat);
CUTSOLID_API long slShowPolygon4(tagSLpolygon4* list, long flags);
