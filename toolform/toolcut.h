// Public interface of toolform's stock and milling cuts: swept volumes of tool moves.
#pragma once

#include "cutsolid/sltypes.h"
#include "toolform/toolform_export.h"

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
