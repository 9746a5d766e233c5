// Triangle blocks in which the swept-volume builder collects its facets.
#pragma once

#include "cutsolid/sltypes.h"

struct tagfacets;

struct FacetBlock {
    FacetBlock* previous;
    qxpos triangles[1024][6]; // three vertices, then three normals
};

struct FacetBlockList {
    FacetBlock* newest = nullptr;
    long count = 0; // triangles in the newest block

    FacetBlockList() = default;
    FacetBlockList(const FacetBlockList&) = delete;
    FacetBlockList& operator=(const FacetBlockList&) = delete;
    ~FacetBlockList();
};

// Starts the list with one empty block: 0, or -1006 when it cannot be allocated.
long InitFacetBlockList(FacetBlockList& list);
// Appends a triangle (three vertices, three normals): 0, or -1006 when a block cannot be allocated.
long AddFacetTriangle(FacetBlockList& list, const qxpos triangle[6]);
// One facet set of every triangle, the newest block first; null when a triangle fails.
tagfacets* FacetBlocksToFacets(const FacetBlockList& list, long colour, long perVertexNormals);
