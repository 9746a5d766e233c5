#pragma once

// Where along a skip move the mounted tool first touches a work or work-holding item: each item's
// stock (through the stock touch test) or its own facets, or the facets it has on the machine model.

#include "cutsolid/sltypes.h"

struct tagfacets;

// The fraction (0..1) of the move start-end (machine coordinates) at which the tool first touches
// any work, jig or chuck item, 1 when it touches none; withModel tests the items as placed on the
// machine model carrying the tools. -1 for a null result, else 0.
long FindSkipTouchFraction(const qxpos& start, const qxpos& end, double* result, bool withModel);
// The fraction for one item's facets placed by `place`: result 0 and -7012 with no tool mounted;
// left unchanged for a tool that is not a mill or when nothing is touched. 0 otherwise (also for
// missing facets or result).
long SkipTouchFractionOfFacets(tagfacets* facets, const qxpos& start, const qxpos& end, const tagSLm4x4s& place,
                               double* result);
