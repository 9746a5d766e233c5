// Triangle sets (tagfacets) in block storage, their input routines and the staging blocks of file readers.
#include "cutsolid/slfacets.h"

#include <cstdlib>
#include <cstring>

#include "cutsolid/facets/facetinternal.h"
#include "cutsolid/facets/sparebuffers.h"

using namespace cutsolid::facets;

namespace {

// Kept per thread, so a failure on one thread does not show on another. The code stays until
// slResetFacetError or the next SetFacetLastError; slCreateFacets and slBuildFacetFromElm return
// null without setting it.
thread_local long tFacetLastError = 0;

// Storage of released sets, kept per thread: a tool build releases six sets of up to a few MB and
// makes them again at once.
using SetBuffers = cutsolid::SpareBuffers<48, 4 * 1024, 16 * 1024 * 1024>;

// A kept or new buffer of `bytes`, zeroed as calloc gives it.
void* TakeZeroed(size_t bytes) {
    void* p = SetBuffers::Take(bytes);
    if (p != nullptr) std::memset(p, 0, bytes);
    return p;
}

bool ValidIndex(const tagfacets* set, long index) {
    return set != nullptr && index >= 0 && index < set->triCount;
}

// index is the triangle's logical number, which SlotOf turns into a storage position through the
// order table. The colour goes to that same position so that it stays with its vertices. Normals
// are narrowed to float, while vertices keep double precision.
void WriteTriangle(tagfacets* set, long index, const qxpos v[3], const qxpos n[3], long colour) {
    const FacetSlot s = SlotOf(*set, static_cast<int32_t>(index));
    double* dv = VertexValues(*set, s);
    float* dn = NormalValues(*set, s);
    for (int k = 0; k < 3; ++k) {
        dv[3 * k] = v[k].x;
        dv[3 * k + 1] = v[k].y;
        dv[3 * k + 2] = v[k].z;
        dn[3 * k] = static_cast<float>(n[k].x);
        dn[3 * k + 1] = static_cast<float>(n[k].y);
        dn[3 * k + 2] = static_cast<float>(n[k].z);
    }
    set->colors[s.position] = static_cast<uint8_t>(colour & 0xFF);
}

} // namespace

namespace cutsolid::facets {

long InitFacetsStorage(tagfacets& set, int32_t count) {
    set.triCount = count;
    set.vtxCount = 3 * count;
    set.valCount = 9 * count;
    const int64_t values = 9 * static_cast<int64_t>(count);
    // Rounds up: exactly kFacetsBlockValues values need one block, and one value more needs two.
    // The formula holds for a positive count, which both callers check first.
    const int32_t blocks = static_cast<int32_t>((values - 1) / kFacetsBlockValues + 1);
    set.vtxBlocks = static_cast<double**>(std::calloc(blocks, sizeof(double*)));
    set.nrmBlocks = static_cast<float**>(std::calloc(blocks, sizeof(float*)));
    set.blockSizes = static_cast<int32_t*>(std::calloc(blocks, sizeof(int32_t)));
    if (set.vtxBlocks == nullptr || set.nrmBlocks == nullptr || set.blockSizes == nullptr) return -1;
    set.blockCount = blocks;
    int64_t left = values;
    for (int32_t b = 0; b < blocks; ++b) {
        const int32_t size = static_cast<int32_t>(left < kFacetsBlockValues ? left : kFacetsBlockValues);
        // The size is recorded before the buffers are taken, so that after a failure part way
        // ResetFacetsStorage still knows how large the first buffer of this block is.
        set.blockSizes[b] = size;
        set.vtxBlocks[b] = static_cast<double*>(TakeZeroed(static_cast<size_t>(size) * sizeof(double)));
        set.nrmBlocks[b] = static_cast<float*>(TakeZeroed(static_cast<size_t>(size) * sizeof(float)));
        if (set.vtxBlocks[b] == nullptr || set.nrmBlocks[b] == nullptr) return -1;
        left -= size;
    }
    set.colors = static_cast<uint8_t*>(TakeZeroed(static_cast<size_t>(count)));
    // Taken without zeroing because the loop below fills each entry. Index and position are equal
    // at the start.
    set.order = static_cast<int32_t*>(SetBuffers::Take(static_cast<size_t>(count) * sizeof(int32_t)));
    if (set.colors == nullptr || set.order == nullptr) return -1;
    for (int32_t i = 0; i < count; ++i)
        set.order[i] = i;
    return 0;
}

void ResetFacetsStorage(tagfacets& set) {
    // The arrays hold at least the values the counts say (a set read from a file may hold more); a
    // failed allocation may leave arrays without a block count: free what is there.
    for (int32_t b = 0; b < set.blockCount; ++b) {
        const size_t size = set.blockSizes != nullptr ? static_cast<size_t>(set.blockSizes[b]) : 0;
        if (set.vtxBlocks != nullptr) SetBuffers::Give(set.vtxBlocks[b], size * sizeof(double));
        if (set.nrmBlocks != nullptr) SetBuffers::Give(set.nrmBlocks[b], size * sizeof(float));
    }
    std::free(set.vtxBlocks);
    std::free(set.nrmBlocks);
    std::free(set.blockSizes);
    // Give needs the buffer sizes, so triCount must still be intact here, and blockSizes is freed
    // only after the loop that reads it.
    const size_t count = set.triCount > 0 ? static_cast<size_t>(set.triCount) : 0;
    SetBuffers::Give(set.colors, count);
    SetBuffers::Give(set.order, count * sizeof(int32_t));
    ReleaseFacetTree(set.tree);
    std::memset(static_cast<void*>(&set), 0, sizeof(tagfacets));
}

} // namespace cutsolid::facets

// A count of zero or less gives an empty set with null tables, so a null result means failure
// alone. The largest count is 238609294, whose 2147483646 values still fit 32 bits; one triangle
// more would need 2147483655.
tagfacets* slCreateFacets(long count) {
    auto* set = static_cast<tagfacets*>(std::calloc(1, sizeof(tagfacets)));
    if (set == nullptr) return nullptr;
    if (count > 0) {
        // Counts whose value count does not fit the 32-bit fields cannot be stored.
        if (count > 0x7FFFFFFF / 9 || InitFacetsStorage(*set, static_cast<int32_t>(count)) != 0) {
            ResetFacetsStorage(*set);
            std::free(set);
            return nullptr;
        }
    }
    return set;
}

// The null result lets a caller clear its pointer in the same statement.
tagfacets* slDestroyFacets(tagfacets* set) {
    if (set == nullptr) return nullptr;
    ResetFacetsStorage(*set);
    std::free(set);
    return nullptr;
}

// The old triangles are gone even when the new storage cannot be made. The record is then an empty
// set that still belongs to the caller and can be reset again.
long slResetFacets(tagfacets* set, long count) {
    if (set == nullptr) return -626;
    ResetFacetsStorage(*set);
    if (count > 0) {
        if (count > 0x7FFFFFFF / 9 || InitFacetsStorage(*set, static_cast<int32_t>(count)) != 0) {
            ResetFacetsStorage(*set);
            return -1;
        }
    }
    return 0;
}

// vertices holds nine values, corner by corner. normals needs nine as well when perVertexNormals
// is set; otherwise its first three are used for each corner.
long slInputArrayFacets(tagfacets* set, long index, double* vertices, float* normals, long colour,
                        long perVertexNormals) {
    if (!ValidIndex(set, index) || vertices == nullptr || normals == nullptr) return -626;
    qxpos v[3];
    qxpos n[3];
    for (int k = 0; k < 3; ++k) {
        v[k] = VertexAt(vertices, k);
        n[k] = perVertexNormals != 0 ? NormalAt(normals, k) : NormalAt(normals, 0);
    }
    WriteTriangle(set, index, v, n, colour);
    return 0;
}

long slInputFposFacets(tagfacets* set, long index, qxpos* p0, qxpos* p1, qxpos* p2, qxpos* normal0,
                       qxpos* normal1, qxpos* normal2, long colour, long perVertexNormals) {
    // All three normal pointers must be non-null, even when perVertexNormals is 0 and just normal0
    // is read.
    if (!ValidIndex(set, index) || p0 == nullptr || p1 == nullptr || p2 == nullptr || normal0 == nullptr ||
        normal1 == nullptr || normal2 == nullptr)
        return -626;
    const qxpos v[3] = {*p0, *p1, *p2};
    const qxpos n[3] = {*normal0, perVertexNormals != 0 ? *normal1 : *normal0,
                        perVertexNormals != 0 ? *normal2 : *normal0};
    WriteTriangle(set, index, v, n, colour);
    return 0;
}

long slInputFposAryFacets(tagfacets* set, long index, qxpos vertices[3], qxpos normals[], long colour,
                          long perVertexNormals) {
    if (!ValidIndex(set, index) || vertices == nullptr || normals == nullptr) return -626;
    // The conditional operator evaluates one branch, so with perVertexNormals 0 an array holding a
    // single normal is enough.
    const qxpos n[3] = {normals[0], perVertexNormals != 0 ? normals[1] : normals[0],
                        perVertexNormals != 0 ? normals[2] : normals[0]};
    WriteTriangle(set, index, vertices, n, colour);
    return 0;
}

tagfacetelmlists* slCreateFacetElmList() {
    return static_cast<tagfacetelmlists*>(std::calloc(1, sizeof(tagfacetelmlists)));
}

// Stages one triangle in the block's next free element. A full block gives -1, and a caller can go
// on in a new block linked through next, which slBuildFacetFromElm follows. The count goes up
// last, and a refused call leaves the block as it was. Colour is not staged; it is given once for
// the whole set when that is built.
long slAddFacetElmList(tagfacetelmlists* block, qxpos* p0, qxpos* p1, qxpos* p2, qxpos* normal0,
                       qxpos* normal1, qxpos* normal2) {
    if (block == nullptr || block->count >= kFacetsBlockTriangles) return -1;
    if (p0 == nullptr || p1 == nullptr || p2 == nullptr || normal0 == nullptr || normal1 == nullptr ||
        normal2 == nullptr)
        return -626;
    tagfacetelm& e = block->elm[block->count];
    const qxpos* v[3] = {p0, p1, p2};
    const qxpos* n[3] = {normal0, normal1, normal2};
    for (int k = 0; k < 3; ++k) {
        e.vtx[3 * k] = v[k]->x;
        e.vtx[3 * k + 1] = v[k]->y;
        e.vtx[3 * k + 2] = v[k]->z;
        e.nrm[3 * k] = static_cast<float>(n[k]->x);
        e.nrm[3 * k + 1] = static_cast<float>(n[k]->y);
        e.nrm[3 * k + 2] = static_cast<float>(n[k]->z);
    }
    ++block->count;
    return 0;
}

// Walks the chain twice: first for the total, so that the storage is made in one go, then to copy.
// Triangles keep the chain's order because a new set has index equal to position. The blocks are
// read but not freed, so they stay with the caller. A chain without triangles gives an empty set,
// not null.
tagfacets* slBuildFacetFromElm(tagfacetelmlists* first, long colour) {
    if (first == nullptr) return nullptr;
    long total = 0;
    for (const tagfacetelmlists* b = first; b != nullptr; b = b->next)
        total += b->count;
    tagfacets* set = slCreateFacets(total);
    if (set == nullptr) return nullptr;
    long index = 0;
    for (const tagfacetelmlists* b = first; b != nullptr; b = b->next) {
        for (int32_t k = 0; k < b->count && index < total; ++k, ++index) {
            const FacetSlot s = SlotOf(*set, static_cast<int32_t>(index));
            // One copy of nine values is enough because SlotOf places a triangle by whole
            // triangles within a block, so its values lie side by side.
            std::memcpy(VertexValues(*set, s), b->elm[k].vtx, sizeof(b->elm[k].vtx));
            std::memcpy(NormalValues(*set, s), b->elm[k].nrm, sizeof(b->elm[k].nrm));
            set->colors[s.position] = static_cast<uint8_t>(colour & 0xFF);
        }
    }
    return set;
}

void slResetFacetError() {
    tFacetLastError = 0;
}

long slGetFacetLastError() {
    return tFacetLastError;
}

namespace cutsolid::facets {
void SetFacetLastError(long code) {
    tFacetLastError = code;
}
} // namespace cutsolid::facets
