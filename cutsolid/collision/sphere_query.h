// Growing-sphere query of a facet set (internal): the first of several radii whose sphere touches.
#pragma once

#include "cutsolid/sltypes.h"

#include <cstdint>

struct tagfacets;

// For ascending radii, the answer slCollisionSphereXFacets gives when asked radius by radius,
// smallest first, until one touches: 1 with that radius's index and its distance, 0 when none
// touches, -1 on a missing argument or a broken tree. One nearest-first descent serves every
// radius: a box is left once no triangle in it can touch at a smaller radius or lie nearer.
long slCollisionSpheresXFacets(tagfacets* set, const qxpos* centre, const double* radii, int32_t count,
                               const tagSLm4x4s* placement, int32_t* index, double* distance);
