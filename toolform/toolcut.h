// Public interface of toolform's stock and milling cuts: swept volumes of tool moves.
#pragma once

#include "cutsolid/sltypes.h"
#include "toolform/toolform_export.h"

#include <cstdint>

struct SLfacet;
struct tagfacets;
struct tagToolShape;

// Triangle mesh of the volume a mill tool sweeps from `start` to `end` (tool tips, world
// coordinates), closed and wound counterclockwise seen from outside. `limit` (0: none) keeps the rings
// up to that height; `moveKind` (may be null) 1 plunge, -1 retract, 0 any other move. With `out` the
// mesh stays in the move frame and the matrix that places it is stored there. Null on failure.
TOOLFORM_API tagfacets* qxlMakeLineMvFacets(const tagToolShape* shape, double limit, long flags, qxpos start,
                                            qxpos end, const tagSLm4x4s* toolMatrix,
                                            const tagSLm4x4s* inverse, wchar_t reverse, long attribute,
                                            long perVertexNormals, const long* moveKind, tagSLm4x4s* out);

// The same swept volume added polygon by polygon to `mesh` (callers pass an empty one). `length` (0:
// none) keeps the rings below the first ring above it; `plunge` (may be null) 1 builds the move as a
// plunge, anything else as a general move. A non-zero `flip` turns the normals inward. With `out` the
// polygons stay in the move frame and the placing matrix is stored there. The mesh box's result (0),
// -1001 for missing or unusable arguments, or the error of adding a polygon.
TOOLFORM_API long qxlMakeLineMvFacet(SLfacet* mesh, const tagToolShape* shape, double length, long reserved,
                                     qxpos start, qxpos end, const tagSLm4x4s* placement,
                                     const tagSLm4x4s* toolFrame, int16_t flip, long attribute,
                                     long perVertexNormals, const long* plunge, tagSLm4x4s* out);
