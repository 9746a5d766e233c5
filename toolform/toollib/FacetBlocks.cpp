// Triangle blocks of the swept-volume builder, turned into one facet set at their final size.
#include "toolform/toollib/FacetBlocks.h"

#include "cutsolid/slfacets.h"

#include <algorithm>
#include <new>

namespace {
void FreeBlocks(FacetBlock*& newest) {
    while (newest) {
        FacetBlock* previous = newest->previous;
        delete newest;
        newest = previous;
    }
}
} // namespace

FacetBlockList::~FacetBlockList() {
    FreeBlocks(newest);
}

long InitFacetBlockList(FacetBlockList& list) {
    FreeBlocks(list.newest);
    list.newest = new (std::nothrow) FacetBlock;
    list.count = 0;
    if (!list.newest) return -1006;
    list.newest->previous = nullptr;
    return 0;
}

long AddFacetTriangle(FacetBlockList& list, const qxpos triangle[6]) {
    if (!list.newest || list.count == 1024) {
        auto* block = new (std::nothrow) FacetBlock;
        if (!block) return -1006;
        block->previous = list.newest;
        list.newest = block;
        list.count = 0;
    }
    std::copy(triangle, triangle + 6, list.newest->triangles[list.count++]);
    return 0;
}

tagfacets* FacetBlocksToFacets(const FacetBlockList& list, long colour, long perVertexNormals) {
    long older = 0;
    for (const FacetBlock* b = list.newest ? list.newest->previous : nullptr; b; b = b->previous)
        ++older;
    const long total = list.count + 1024 * older;
    tagfacets* set = slCreateFacets(total);
    if (!set) return nullptr;
    long index = 0;
    for (const FacetBlock* b = list.newest; b; b = b->previous) {
        const long n = b == list.newest ? list.count : 1024;
        for (long i = 0; i < n; ++i, ++index) {
            qxpos vertices[3] = {b->triangles[i][0], b->triangles[i][1], b->triangles[i][2]};
            qxpos normals[3] = {b->triangles[i][3], b->triangles[i][4], b->triangles[i][5]};
            if (slInputFposAryFacets(set, index, vertices, normals, colour, perVertexNormals) != 0)
                return slDestroyFacets(set);
        }
    }
    return set;
}
