// Whole-mesh operations: copy and combine, counts, colours, deleting polygons and triangle checks.
#include "cutsolid/slfacets.h"

#include <new>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cutsolid/facets/facetinternal.h"

using namespace cutsolid::facets;

namespace cutsolid::facets {

// Tests the cross product of two edges from p0, so repeated corners, collinear corners and very
// small triangles all count as degenerate. The result therefore depends on the model's units: a
// right triangle in a coordinate plane with legs of 1e-6 gives 1e-12 and is degenerate, while legs
// of 1e-3 give 1e-6 and pass.
bool IsDegenerate(const qxpos& p0, const qxpos& p1, const qxpos& p2) {
    const qxpos c = Cross(Sub(p1, p0), Sub(p2, p0));
    return std::fabs(c.x) < 1e-10 && std::fabs(c.y) < 1e-10 && std::fabs(c.z) < 1e-10;
}

} // namespace cutsolid::facets

namespace {

// Copies every stored value and colour of src's storage positions into dst from position `first` on.
void CopyStorage(tagfacets& dst, int32_t first, const tagfacets& src) {
    // Works by storage position and leaves both order tables alone. Source and target offsets are
    // worked out separately because first can shift a triangle into another block or another place
    // in its block. dst must already have room for first + src.triCount triangles.
    for (int32_t p = 0; p < src.triCount; ++p) {
        const int32_t sb = p / kFacetsBlockTriangles;
        const int32_t so = 9 * (p % kFacetsBlockTriangles);
        const int32_t q = first + p;
        const int32_t db = q / kFacetsBlockTriangles;
        const int32_t dof = 9 * (q % kFacetsBlockTriangles);
        std::memcpy(dst.vtxBlocks[db] + dof, src.vtxBlocks[sb] + so, 9 * sizeof(double));
        std::memcpy(dst.nrmBlocks[db] + dof, src.nrmBlocks[sb] + so, 9 * sizeof(float));
        dst.colors[q] = src.colors[p];
    }
}

// The colour of the first vertex stands for the whole polygon, which is why slChangeColorFacetList
// writes just that one.
uint8_t PolyColour(const tagfacetlist* p) {
    return p->count > 0 ? p->pack[0].color : 0;
}

} // namespace

// Rebuilds through slAddFacet, which prepends, so the copy lists the polygons in reverse.
// Resetting dst has turned its recycling off, so polygons keep all their vertices. A polygon with
// fewer than three vertices ends the copy with -1 and leaves dst holding those added before it.
static long CopyFacet(SLfacet* dst, const SLfacet* src) {
    if (dst == nullptr || src == nullptr) return -626;
    if (dst == src) return slSetMinMaxFacet(dst); // emptying dst first would lose the source
    slResetFacet(dst);
    std::vector<qxpos> vtx;
    std::vector<qxpos> nrm;
    for (const tagfacetlist* p = src->head; p != nullptr; p = p->next) {
        if (vtx.size() < p->count) {
            vtx.resize(p->count);
            nrm.resize(p->count);
        }
        for (int i = 0; i < p->count; ++i) {
            vtx[i] = p->vtx[i];
            nrm[i] = UnpackNormal(p->pack[i]);
        }
        const long rc = slAddFacet(dst, vtx.data(), nrm.data(), p->count, PolyColour(p), 1);
        if (rc != 0) return rc;
    }
    return slSetMinMaxFacet(dst);
}

tagfacets* slCopyFacets(const tagfacets* src) {
    if (src == nullptr) return nullptr;
    tagfacets* copy = slCreateFacets(src->triCount);
    if (copy == nullptr) return nullptr;
    CopyStorage(*copy, 0, *src);
    slSetMinMaxFacets(copy);
    return copy;
}

// Moves the polygons instead of copying them, so src ends with an empty list and dst owns them. A
// mesh combined with itself is left alone, since linking its tail to its own head would make a
// ring.
long slCombineFacet(SLfacet* dst, SLfacet* src) {
    if (dst == nullptr || src == nullptr) return -626;
    if (src->head != nullptr && src != dst) {
        tagfacetlist** tail = &dst->head;
        while (*tail != nullptr)
            tail = &(*tail)->next;
        *tail = src->head;
        src->head = nullptr;
    }
    slSetMinMaxFacet(dst);
    return 0;
}

long slCombineFacets(tagfacets** target, const tagfacets* src) {
    if (target == nullptr || *target == nullptr || src == nullptr) return -626;
    // Both sets are read before the target is released (src may be the target itself), and a combined
    // set that cannot be made leaves the target as it was.
    const long total = static_cast<long>((*target)->triCount) + src->triCount;
    tagfacets* combined = slCreateFacets(total);
    if (combined == nullptr) return -6;
    CopyStorage(*combined, 0, **target);
    // The target's triangles fill positions 0 to triCount - 1, so with 100 of them the first
    // source triangle goes to position 100.
    CopyStorage(*combined, (*target)->triCount, *src);
    slDestroyFacets(*target);
    slSetMinMaxFacets(combined);
    *target = combined;
    return 0;
}

long slCountFacet(const SLfacet* mesh) {
    if (mesh == nullptr) return -626;
    long n = 0;
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        ++n;
    return n;
}

long slGetFacetsCount(const tagfacets* set) {
    return set == nullptr ? -626 : set->triCount;
}

long slGetFacetsVertexCount(const tagfacets* set) {
    return set == nullptr ? -626 : set->vtxCount;
}

// Counts the list afresh and neither reads nor stores triCount. A single polygon of another size
// gives -628 instead of a count.
long slGetTriangleCnt(SLfacet* mesh) {
    if (mesh == nullptr) return -626;
    long n = 0;
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next) {
        if (p->count != 3) return -628;
        ++n;
    }
    return n;
}

// Polygons with three vertices or fewer pass, and an empty mesh gives 1. Null gives -1, so compare
// the result with 1 and not with zero.
long slIsTriangleFacet(const SLfacet* mesh) {
    if (mesh == nullptr) return -1;
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        if (p->count > 3) return 0;
    return 1;
}

long slChangeColorFacet(SLfacet* mesh, long colour) {
    if (mesh == nullptr) return -626;
    for (tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        slChangeColorFacetList(p, colour);
    return 0;
}

long slChangeColorFacetList(tagfacetlist* poly, long colour) {
    if (poly == nullptr) return -626;
    if (poly->count > 0) poly->pack[0].color = static_cast<uint8_t>(colour & 0xFF);
    return 0;
}

long slReplaceColorFacet(SLfacet* mesh, long* from, long* to, long count) {
    if (mesh == nullptr || (count > 0 && (from == nullptr || to == nullptr))) return -626;
    for (tagfacetlist* p = mesh->head; p != nullptr; p = p->next) {
        for (long i = 0; i < count; ++i) {
            if (PolyColour(p) == static_cast<uint8_t>(from[i] & 0xFF)) {
                slChangeColorFacetList(p, to[i]);
                // Stopping at the first match keeps replacements from chaining: with from {1, 2}
                // and to {2, 3}, a polygon of colour 1 becomes 2 and stays 2.
                break;
            }
        }
    }
    return 0;
}

long slChangeColorFacets(tagfacets* set, long colour) {
    if (set == nullptr) return -626;
    if (set->triCount > 0)
        std::memset(set->colors, static_cast<int>(colour & 0xFF), static_cast<size_t>(set->triCount));
    return 0;
}

// Takes a storage position, not a triangle index: with an order table of {2, 0, 1}, the colour of
// triangle 0 is at position 2.
long slChangeColorSpecifyFacets(tagfacets* set, long colour, long position) {
    if (set == nullptr || position < 0 || position >= set->triCount) return -626;
    set->colors[position] = static_cast<uint8_t>(colour & 0xFF);
    return 0;
}

long slReplaceColorFacets(tagfacets* set, long* from, long* to, long count) {
    if (set == nullptr || (count > 0 && (from == nullptr || to == nullptr))) return -626;
    for (int32_t p = 0; p < set->triCount; ++p) {
        for (long i = 0; i < count; ++i) {
            if (set->colors[p] == static_cast<uint8_t>(from[i] & 0xFF)) {
                set->colors[p] = static_cast<uint8_t>(to[i] & 0xFF);
                break;
            }
        }
    }
    return 0;
}

// A non-zero answer from remove drops the polygon. Survivors are copied to a separate list before
// the mesh is touched, so a failed copy returns -1 with the mesh unchanged. The copies are
// prepended, so A, B, C without B becomes C, A. The reset also clears recycling, the triangle
// count, the index table and the arrays for GL.
long slDeleteFacet(SLfacet* mesh, long (*remove)(const tagfacetlist*)) {
    if (mesh == nullptr || remove == nullptr) return -1;
    tagfacetlist* kept = nullptr;
    auto freeKept = [&kept]() {
        while (kept != nullptr) {
            tagfacetlist* next = kept->next;
            FreeFacetList(kept);
            kept = next;
        }
    };
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next) {
        if (remove(p) != 0) continue;
        if (p->count < 3) {
            freeKept();
            return -1;
        }
        tagfacetlist* q = slBeginFacetList(p->count, PolyColour(p));
        if (q == nullptr) {
            freeKept();
            return -1;
        }
        for (int i = 0; i < p->count; ++i) {
            q->vtx[i] = p->vtx[i];
            PackNormal(q->pack[i], UnpackNormal(p->pack[i]));
        }
        q->next = kept;
        kept = q;
    }
    slResetFacet(mesh);
    mesh->head = kept;
    return slSetMinMaxFacet(mesh);
}

// Sizes the table by triCount, which slBuildFacetArray fills in when it is 0, and does not count
// the list itself. Entries past the end of the list stay null from calloc. The others point at the
// mesh's own polygons, so they are valid only as long as those polygons are.
long slIndexedTriangle(SLfacet* mesh) {
    if (mesh == nullptr) return -1;
    std::free(mesh->triIndex);
    mesh->triIndex = nullptr;
    const size_t n = mesh->triCount > 0 ? static_cast<size_t>(mesh->triCount) : 0;
    mesh->triIndex = static_cast<tagfacetlist**>(std::calloc(n > 0 ? n : 1, sizeof(tagfacetlist*)));
    if (mesh->triIndex == nullptr) return -6;
    size_t i = 0;
    for (tagfacetlist* p = mesh->head; p != nullptr && i < n; p = p->next)
        mesh->triIndex[i++] = p;
    return 0;
}

// Needs the table from slIndexedTriangle: without it each entry counts as missing and the result
// equals triCount.
long slTriangleCheckTopology(SLfacet* mesh) {
    if (mesh == nullptr || mesh->triCount <= 0) return -1;
    // Each polygon owns its vertex array, so a triangle fails only when its entry is missing, it is not a
    // triangle, or two of its corners are one stored vertex.
    long failing = 0;
    for (int32_t i = 0; i < mesh->triCount; ++i) {
        const tagfacetlist* t = mesh->triIndex != nullptr ? mesh->triIndex[i] : nullptr;
        if (t == nullptr || t->count != 3 || t->vtx == nullptr) ++failing;
    }
    return failing;
}

int slCheckTriangleDegenerate(qxpos p0, qxpos p1, qxpos p2) {
    return IsDegenerate(p0, p1, p2) ? 1 : 0;
}

long slCheckFacetsDegenerate(tagfacets* set) {
    if (set == nullptr) return -1;
    long n = 0;
    for (int32_t i = 0; i < set->triCount; ++i) {
        const double* v = VertexValues(*set, SlotOf(*set, i));
        if (IsDegenerate(VertexAt(v, 0), VertexAt(v, 1), VertexAt(v, 2))) ++n;
    }
    return n;
}

// Turns an exception from the vectors in CopyFacet into a return code like those of the other
// routines. By then dst has been reset and may hold part of the copy.
long slCopyFacet(SLfacet* dst, const SLfacet* src) {
    try {
        return CopyFacet(dst, src);
    } catch (const std::bad_alloc&) {
        return -6; // the work arrays could not grow
    }
}
