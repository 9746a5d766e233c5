// Single-call subtraction: rasterising a facet set into the stock's packet table and
// chaining the touched tiles, for the subtraction and for the feature search.
#pragma once

#include <cstdint>

#include "cutsolid/slfacets.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassshader.h"

// Rasterises every triangle of facets over the whole grid with the stock's operation
// kind as mode. With a matrix each triangle is placed by it on the way; the facet set
// itself is never changed.
void ShadeFacetsIntoBass(SLbass* stock, const tagfacets* facets, const BassSpanCallback& callback,
                         ShadeTileQuad* filter, const tagSLm4x4s* matrix = nullptr);

// Span callbacks: record each span in its tile's packet list and chain the tile; the
// second enters every span of a quadrant model in all four quadrants.
void SubtShadeCallback(SLbass* stock, int32_t count, const int32_t* z, const int32_t* w,
                       const tagNrm8x2s* rec, const int32_t* column, const int32_t* row);
void SubtRvlShadeCallback(SLbass* stock, int32_t count, const int32_t* z, const int32_t* w,
                          const tagNrm8x2s* rec, const int32_t* column, const int32_t* row);
