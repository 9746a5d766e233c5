// Meshes and triangle sets read from STL files.
#include "cutsolid/slfacets.h"

#include <cstdlib>

#include "cutsolid/facets/facetinternal.h"

using namespace cutsolid::facets;

namespace {

// Targets of the per-triangle functions (the reader's callback carries no context).
thread_local SLfacet* tMeshTarget = nullptr;
thread_local long tMeshColour = 0;
thread_local tagfacetelmlists* tChain = nullptr;

long AddMeshTriangle(qxpos normal, qxpos p0, qxpos p1, qxpos p2) {
    tagfacetlist* poly = slBeginFacetList3(tMeshTarget, 3, tMeshColour);
    if (poly == nullptr) return -1;
    const qxpos v[3] = {p0, p1, p2};
    for (int k = 0; k < 3; ++k) {
        poly->vtx[k] = v[k];
        PackNormal(poly->pack[k], normal);
    }
    poly->next = tMeshTarget->head;
    tMeshTarget->head = poly;
    return 0;
}

long AddStagedTriangle(qxpos normal, qxpos p0, qxpos p1, qxpos p2) {
    if (slAddFacetElmList(tChain, &p0, &p1, &p2, &normal, &normal, &normal) == 0) return 0;
    // The head block is full: a new block goes in front of the chain.
    tagfacetelmlists* block = slCreateFacetElmList();
    if (block == nullptr) return -6;
    block->next = tChain;
    tChain = block;
    return slAddFacetElmList(tChain, &p0, &p1, &p2, &normal, &normal, &normal);
}

void FreeChain(tagfacetelmlists* chain) {
    while (chain != nullptr) {
        tagfacetelmlists* next = chain->next;
        std::free(chain);
        chain = next;
    }
}

} // namespace

long slBuildFacetSTL(SLfacet* mesh, const wchar_t* path, long colour, qxpos origin) {
    if (path == nullptr) return -5;
    if (mesh == nullptr) return -626;
    slResetFacet(mesh);
    if (*path == 0) return -5;
    tMeshTarget = mesh;
    tMeshColour = colour;
    const long rc = slReadSTL(path, AddMeshTriangle);
    tMeshTarget = nullptr;
    if (rc != 0) {
        // A file that cannot be read completely leaves no partial mesh behind.
        slResetFacet(mesh);
        return rc;
    }
    long step = slTransFacet(mesh, origin);
    if (step == 0) step = slSetMinMaxFacet(mesh);
    if (step == 0) step = slMakeSphere4Facet(mesh);
    return step;
}

tagfacets* slBuildFacetsSTL(const wchar_t* path, long colour, qxpos origin) {
    if (path == nullptr || *path == 0) return nullptr;
    tChain = slCreateFacetElmList();
    if (tChain == nullptr) {
        SetFacetLastError(-6);
        return nullptr;
    }
    const long rc = slReadSTL(path, AddStagedTriangle);
    if (rc != 0) {
        SetFacetLastError(rc);
        FreeChain(tChain);
        tChain = nullptr;
        return nullptr;
    }
    tagfacets* set = slBuildFacetFromElm(tChain, colour);
    FreeChain(tChain);
    tChain = nullptr;
    if (set == nullptr) return nullptr;
    long step = slTransFacets(set, origin);
    if (step == 0) step = slMakeSphere4Facets(set);
    if (step == 0) step = slSetMinMaxFacets(set);
    if (step != 0) {
        SetFacetLastError(step);
        return slDestroyFacets(set);
    }
    return set;
}
