// Line-cross lists over facet meshes: where an infinite line pierces the polygons of a mesh, sorted by the
// signed distance along the line from its base point (for picking and measuring).
#pragma once

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

struct SLfacet;

CUTSOLID_API SLlinecross* slCreateLineCross();
// Adds the crossings of the line (point, direction) with the mesh's polygons to the list: 0, -1 for a null
// list or mesh, -6 when a node cannot be allocated (the nodes added so far stay).
CUTSOLID_API long slBuildLineCrossFacet(SLlinecross* list, qxpos point, qxpos direction, SLfacet* mesh);
CUTSOLID_API SLlinecross* slDestroyLineCross(SLlinecross* list);
