// Geometric records shared by every library built on cutsolid: points, matrices, boxes, the SLg2/SLg3
// primitives with their solution records, small containers, 2-D areas, packed normals and line-cross
// lists. Plain records without constructors; field order is part of the interface.
#pragma once

#include <cstdint>

// A point or vector. Passed and returned by value across the library interfaces.
struct qxpos {
    double x, y, z;
};

// 4x4 matrix stored row by row. Points are row vectors multiplied from the left (p' = p·M), the upper-left
// 3x3 block is the linear part and row 3 (m[3][0..2]) the translation; A·B applies A first.
struct tagSLm4x4s {
    double m[4][4];
};

// Axis-aligned boxes: minimum corner then maximum corner.
struct tagMinMax3 {
    double xmin, ymin, zmin;
    double xmax, ymax, zmax;
};

struct tagMinMax2 {
    double xmin, ymin;
    double xmax, ymax;
};

// 2-D box with its bounds grouped per axis (the second box layout of a segment uses it too).
struct SL2dminmaxDbl {
    double xmin, xmax;
    double ymin, ymax;
};

// Box of points collected by a caller: minimum corner then maximum corner.
struct fpos3x2 {
    double xmin, ymin, zmin;
    double xmax, ymax, zmax;
};

// A unit normal packed into signed bytes (component × 127, truncated); w is not interpreted.
struct tagNrm8s {
    signed char x, y, z, w;
};

// ---------------------------------------------------------------------------------------------------------
// 2-D primitives in the XY plane.

// Line a·x + b·y + c = 0; (a, b) is the normal, turned counterclockwise from the direction of travel.
struct SLg2line {
    double a, b, c;
    double len;   // length of (a, b); 1 when stored normalised
    double sqlen; // its square
};

// Segment: both x first, then both y. Both boxes hold the extent widened by the tolerance at build time.
struct SLg2lseg {
    double x1, x2, y1, y2;
    SLg2line line;
    tagMinMax2 boxA;    // (min x, min y, max x, max y)
    SL2dminmaxDbl boxB; // (min x, max x, min y, max y)
};

struct SLg2cir {
    double cx, cy, r;
};

// Arc stored counterclockwise from (x1, y1) to (x2, y2).
struct SLg2arc {
    double x1, x2, y1, y2;
    double wstart; // start angle widened by sweep/10000
    double wsweep; // sweep widened by 2·sweep/10000
    double start;  // direction of the start point in (−π, π]
    double sweep;  // in [0, 2π]
    SLg2cir cir;
};

struct SLg2tri {
    double x1, x2, x3;
    double y1, y2, y3;
    SLg2line edge[3]; // 1→2, 2→3, 3→1
};

// Rectangle record kept for the create/destroy pair; no operation uses its contents.
struct SLg2rect {
    double xmin, ymin, xmax, ymax;
};

// Convex polygon: edge i runs from vertex i to vertex (i + 1) mod n.
struct SLg2cnvx {
    int32_t n;
    double* x;
    double* y;
    SLg2line* edge;
};

// Polygon that may be concave.
struct SLg2cncv {
    int32_t n;
    double* x;
    double* y;
    SLg2lseg* edge;
};

// Result of a 2-D intersection: point i is (x[i], y[i]).
struct SLg2sol {
    int32_t code;
    int32_t n;
    double x[2];
    double y[2];
};

// Overlap of two triangles. Points are (x, y) pairs; the piece tables are 7 rows (point index) by
// 3 columns (piece).
struct SLg2solTriAxTriB {
    int32_t ncommon;
    double common[6][2];
    int32_t npieceA[3];
    double pieceA[7][3][2];
    int32_t npieceB[3];
    double pieceB[7][3][2];
};

// ---------------------------------------------------------------------------------------------------------
// 3-D primitives.

struct SLg3line {
    double x, y, z;    // base point
    double dx, dy, dz; // direction
    double len;        // length of the direction; 1 when stored normalised
    double sqlen;
};

struct SLg3lseg {
    double x1, x2, y1, y2, z1, z2;
    SLg3line line; // base = start, direction = end − start
};

// Plane a·x + b·y + c·z + d = 0.
struct SLg3plane {
    double a, b, c, d;
    double len;
    double sqlen;
};

struct SLg3tri {
    double x1, x2, x3;
    double y1, y2, y3;
    double z1, z2, z3;
    SLg3plane plane;
    SLg3plane edge[3]; // outward edge planes of 1→2, 2→3, 3→1
};

struct SLg3quad {
    double x1, x2, x3, x4;
    double y1, y2, y3, y4;
    double z1, z2, z3, z4;
    SLg3plane plane;
    SLg3plane edge[4];
};

struct SLg3cnvx {
    int32_t n;
    double* x;
    double* y;
    double* z;
    SLg3plane plane;
    SLg3plane* edge;
};

struct SLg3sphere {
    double x, y, z;
    float r;
};

struct SLg3capsule {
    double x1, y1, z1;
    double x2, y2, z2;
    float r;
};

struct SLg3sol {
    int32_t code;
    double x, y, z;
};

// ---------------------------------------------------------------------------------------------------------
// Small containers.

struct tagFifoNode {
    tagFifoNode* next;
    int64_t value;
};

// Queue of 64-bit values that recycles its nodes through a free list.
struct tagFifo {
    tagFifoNode* front;
    tagFifoNode* back;
    tagFifoNode* free;
};

// Growable stack of 32-bit integers.
struct tagPushPop {
    int32_t* items;
    int32_t count;
    int32_t capacity;
    int32_t step;
};

// Bit array: bit i is byte i / 8, mask 1 << (i % 8).
struct tagBitmem {
    unsigned char* data;
    int32_t bytes;
    int32_t bits;
};

// Case-insensitive alias list; the first node exists from creation and is empty until the first put.
struct tagAlias {
    tagAlias* next;
    wchar_t* key;
    wchar_t* value;
};

// ---------------------------------------------------------------------------------------------------------
// 2-D areas: chains of lines and arcs in a (u, v) plane.

struct tagfposuv {
    double u, v;
};

struct tagPrimList {
    tagPrimList* next;
    int32_t kind; // 101 line, 102 clockwise arc, 103 counterclockwise arc, 105 line
    tagfposuv start;
    tagfposuv end;
    tagfposuv center;
    uint16_t flags;
    qxpos* poly; // display polyline in 3-D; null until made
    int32_t npoly;
    int32_t polycap;
};

struct tagArea {
    tagPrimList* head;
    tagPrimList* tail;
    tagPrimList* first; // first-marked primitive or null
    tagPrimList* last;  // last-marked primitive or null
    uint16_t attr;      // bit 0: the head is outside the crossing range
    int32_t plane;      // 2: (0, u, v); 7: (v, 0, u); else (u, v, 0)
};

// ---------------------------------------------------------------------------------------------------------
// Line-cross lists: where a line pierces a solid, sorted by the signed distance along the line.

struct SLlinecrossNode {
    SLlinecrossNode* next;
    double x, y, z;    // crossing point
    double nx, ny, nz; // unit normal of the pierced face
    double key;        // (point − base)·unit(direction)
};

struct SLlinecross {
    double x, y, z;    // base point
    double dx, dy, dz; // direction as given
    SLlinecrossNode* head;
};
