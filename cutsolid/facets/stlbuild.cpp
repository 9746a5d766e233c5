// Meshes and triangle sets read from STL files.
#include "cutsolid/slfacets.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "cutsolid/facets/facetinternal.h"

using namespace cutsolid::facets;

namespace {

// Targets of the per-triangle functions (the reader's callback carries no context).
thread_local SLfacet* tMeshTarget = nullptr;
thread_local long tMeshColour = 0;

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

// Triangles of the set reader, staged in blocks shaped like the set's storage (10,000 triangles: 90,000
// doubles and 90,000 floats), newest block last. The finished set adopts these blocks instead of copying
// them into a second allocation: on a large file, touching fresh memory is what the read costs.
struct StagedBlock {
    double* vtx;
    float* nrm;
};
struct SetStage {
    std::vector<StagedBlock> blocks;
    int32_t last = kFacetsBlockTriangles; // triangles in the newest block

    SetStage() = default;
    SetStage(const SetStage&) = delete;
    SetStage& operator=(const SetStage&) = delete;
    ~SetStage() {
        for (const StagedBlock& b : blocks) {
            std::free(b.vtx);
            std::free(b.nrm);
        }
    }
    int64_t Count() const {
        return blocks.empty() ? 0 : static_cast<int64_t>(blocks.size() - 1) * kFacetsBlockTriangles + last;
    }
};
thread_local SetStage* tStage = nullptr;

long AddStagedTriangle(qxpos normal, qxpos p0, qxpos p1, qxpos p2) {
    SetStage& stage = *tStage;
    if (stage.last == kFacetsBlockTriangles) {
        // A set's value count must fit its 32-bit fields.
        if (stage.Count() + kFacetsBlockTriangles > 0x7FFFFFFF / 9) return -6;
        StagedBlock b{static_cast<double*>(std::malloc(sizeof(double) * kFacetsBlockValues)),
                      static_cast<float*>(std::malloc(sizeof(float) * kFacetsBlockValues))};
        if (b.vtx == nullptr || b.nrm == nullptr) {
            std::free(b.vtx);
            std::free(b.nrm);
            return -6;
        }
        try {
            stage.blocks.push_back(b);
        } catch (const std::bad_alloc&) {
            std::free(b.vtx);
            std::free(b.nrm);
            return -6;
        }
        stage.last = 0;
    }
    const StagedBlock& b = stage.blocks.back();
    double* v = b.vtx + 9 * stage.last;
    float* n = b.nrm + 9 * stage.last;
    const qxpos p[3] = {p0, p1, p2};
    for (int k = 0; k < 3; ++k) {
        v[3 * k] = p[k].x;
        v[3 * k + 1] = p[k].y;
        v[3 * k + 2] = p[k].z;
        n[3 * k] = static_cast<float>(normal.x);
        n[3 * k + 1] = static_cast<float>(normal.y);
        n[3 * k + 2] = static_cast<float>(normal.z);
    }
    ++stage.last;
    return 0;
}

// The set of a staging chain whose blocks run newest first (the order of slBuildFacetFromElm): index 0
// is the newest block's first triangle. With m triangles in the newest block, storage block j is the
// tail of m triangles of one staged block followed by the head of the next older one, so each staged
// block is shifted in place and becomes one storage block. Null when memory is exhausted.
tagfacets* AdoptStage(SetStage& stage, long colour) {
    const int64_t count = stage.Count();
    if (count == 0) return slCreateFacets(0);
    auto* set = static_cast<tagfacets*>(std::calloc(1, sizeof(tagfacets)));
    if (set == nullptr) return nullptr;
    const auto blocks = static_cast<int32_t>(stage.blocks.size());
    set->vtxBlocks = static_cast<double**>(std::calloc(blocks, sizeof(double*)));
    set->nrmBlocks = static_cast<float**>(std::calloc(blocks, sizeof(float*)));
    set->blockSizes = static_cast<int32_t*>(std::calloc(blocks, sizeof(int32_t)));
    set->colors = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(count)));
    set->order = static_cast<int32_t*>(std::malloc(static_cast<size_t>(count) * sizeof(int32_t)));
    if (set->vtxBlocks == nullptr || set->nrmBlocks == nullptr || set->blockSizes == nullptr ||
        set->colors == nullptr || set->order == nullptr) {
        ResetFacetsStorage(*set);
        std::free(set);
        return nullptr;
    }
    const size_t m = static_cast<size_t>(stage.last);
    const size_t head = kFacetsBlockTriangles - m; // triangles each block takes from the next older one
    for (int32_t j = 0; j < blocks; ++j) {
        StagedBlock& b = stage.blocks[static_cast<size_t>(blocks - 1 - j)];
        if (j > 0 && head > 0) {
            std::memmove(b.vtx, b.vtx + 9 * head, sizeof(double) * 9 * m);
            std::memmove(b.nrm, b.nrm + 9 * head, sizeof(float) * 9 * m);
        }
        auto values = static_cast<int32_t>(9 * m);
        if (j < blocks - 1) {
            const StagedBlock& older = stage.blocks[static_cast<size_t>(blocks - 2 - j)];
            std::memcpy(b.vtx + 9 * m, older.vtx, sizeof(double) * 9 * head);
            std::memcpy(b.nrm + 9 * m, older.nrm, sizeof(float) * 9 * head);
            values = kFacetsBlockValues;
        } else if (values < kFacetsBlockValues) {
            // The last block keeps only what it holds.
            if (auto* v = static_cast<double*>(std::realloc(b.vtx, sizeof(double) * values))) b.vtx = v;
            if (auto* n = static_cast<float*>(std::realloc(b.nrm, sizeof(float) * values))) b.nrm = n;
        }
        set->vtxBlocks[j] = b.vtx;
        set->nrmBlocks[j] = b.nrm;
        set->blockSizes[j] = values;
    }
    stage.blocks.clear(); // the set owns the blocks now
    set->blockCount = blocks;
    set->triCount = static_cast<int32_t>(count);
    set->vtxCount = static_cast<int32_t>(3 * count);
    set->valCount = static_cast<int32_t>(9 * count);
    std::memset(set->colors, static_cast<int>(colour & 0xFF), static_cast<size_t>(count));
    for (int32_t i = 0; i < set->triCount; ++i)
        set->order[i] = i;
    return set;
}

} // namespace

long slBuildFacetSTL(SLfacet* mesh, const wchar_t* path, long colour, qxpos origin) {
    if (path == nullptr || mesh == nullptr || *path == 0) ClearStlReadOptions(); // no read follows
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
    if (path == nullptr || *path == 0) {
        ClearStlReadOptions(); // no read follows
        return nullptr;
    }
    SetStage stage;
    tStage = &stage;
    const long rc = slReadSTL(path, AddStagedTriangle);
    tStage = nullptr;
    if (rc != 0) {
        SetFacetLastError(rc);
        return nullptr;
    }
    tagfacets* set = AdoptStage(stage, colour);
    if (set == nullptr) return nullptr; // the last error stays as it was
    long step = slTransFacets(set, origin);
    if (step == 0) step = slMakeSphere4Facets(set);
    if (step == 0) step = slSetMinMaxFacets(set);
    if (step != 0) {
        SetFacetLastError(step);
        return slDestroyFacets(set);
    }
    return set;
}
