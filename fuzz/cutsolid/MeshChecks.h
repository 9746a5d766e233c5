// Consistency of the meshes and triangle sets the facet readers build.
#pragma once

#include "cutsolid/slfacets.h"
#include "fuzz/FuzzSupport.h"

#include <vector>

namespace fuzz {

// Every polygon has its vertices and packed normals; the triangle count when all are triangles.
inline long CheckMesh(const SLfacet* mesh, bool trianglesOnly) {
    long count = 0;
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next) {
        FUZZ_CHECK(p->count >= 3);
        FUZZ_CHECK(p->vtx != nullptr && p->pack != nullptr);
        if (trianglesOnly) FUZZ_CHECK(p->count == 3);
        ++count;
    }
    FUZZ_CHECK(slCountFacet(mesh) == count);
    return count;
}

// Counts match the arrays: whole blocks but the last, and an order that is a permutation of storage.
inline void CheckSet(const tagfacets* set) {
    FUZZ_CHECK(set->triCount >= 0);
    FUZZ_CHECK(set->vtxCount == 3 * set->triCount && set->valCount == 9 * set->triCount);
    const long blocks = (set->triCount + kFacetsBlockTriangles - 1) / kFacetsBlockTriangles;
    FUZZ_CHECK(set->blockCount >= blocks);
    std::vector<bool> seen(static_cast<size_t>(set->triCount), false);
    for (int32_t i = 0; i < set->triCount; ++i) {
        const int32_t p = set->order[i];
        FUZZ_CHECK(p >= 0 && p < set->triCount && !seen[static_cast<size_t>(p)]);
        seen[static_cast<size_t>(p)] = true;
        FUZZ_CHECK(set->vtxBlocks[p / kFacetsBlockTriangles] != nullptr);
        FUZZ_CHECK(set->nrmBlocks[p / kFacetsBlockTriangles] != nullptr);
    }
}

} // namespace fuzz
