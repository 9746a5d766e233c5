// Polygon meshes (SLfacet): creation, polygons, recycling mode and the float arrays for GL.
#include "cutsolid/slfacets.h"

#include <cstdlib>
#include <cstring>

#include "cutsolid/facets/facetinternal.h"

using namespace cutsolid::facets;

namespace cutsolid::facets {

// A polygon owns both of its arrays, so polygons are freed here as a unit, whether a chain is
// emptied or a half-built record is given up. Null arrays are fine because free accepts them,
// which lets slBeginFacetList pass a record whose allocation failed. The next pointer is not
// followed, so a caller walking a list must read it first.
void FreeFacetList(tagfacetlist* poly) {
    if (poly == nullptr) return;
    std::free(poly->vtx);
    std::free(poly->pack);
    std::free(poly);
}

} // namespace cutsolid::facets

namespace {

void FreeFacetChain(tagfacetlist* poly) {
    while (poly != nullptr) {
        tagfacetlist* next = poly->next;
        FreeFacetList(poly);
        poly = next;
    }
}

void WriteColour(tagfacetlist* poly, long count, long colour) {
    for (long i = 0; i < count; ++i)
        poly->pack[i].color = static_cast<uint8_t>(colour & 0xFF);
}

} // namespace

SLfacet* slCreateFacet() {
    return static_cast<SLfacet*>(std::calloc(1, sizeof(SLfacet)));
}

SLfacet* slDestroyFacet(SLfacet* mesh) {
    if (mesh == nullptr) return nullptr;
    slResetFacet(mesh);
    std::free(mesh);
    return nullptr;
}

// Empties the mesh but keeps the record, which slDestroyFacet frees afterwards. The spare list is
// freed along with the polygons in use. triIndex is a table of pointers to those same polygons, so
// freeing the table is enough. The final memset also turns recycling off, so slSetAttrFacet3 has
// to be called again after a reset.
long slResetFacet(SLfacet* mesh) {
    if (mesh == nullptr) return -626;
    FreeFacetChain(mesh->head);
    FreeFacetChain(mesh->spare);
    ReleaseFacetTree(mesh->tree);
    std::free(mesh->triIndex);
    std::free(mesh->vtxFloats);
    std::free(mesh->nrmFloats);
    std::memset(static_cast<void*>(mesh), 0, sizeof(SLfacet));
    return 0;
}

void slSetAttrFacet3(SLfacet* mesh) {
    if (mesh != nullptr) mesh->recycle = 1;
}

// Returns a detached polygon that the caller owns until slEndFacetList links it into a mesh. The
// upper limit is the largest value the 16-bit count can hold.
tagfacetlist* slBeginFacetList(long count, long colour) {
    if (count < 0 || count > 65535) return nullptr;
    auto* poly = static_cast<tagfacetlist*>(std::calloc(1, sizeof(tagfacetlist)));
    if (poly == nullptr) return nullptr;
    // A polygon of no vertices still gets one element, because calloc may return null for zero
    // elements and that would look like a failed allocation.
    const size_t n = count > 0 ? static_cast<size_t>(count) : 1;
    poly->vtx = static_cast<qxpos*>(std::calloc(n, sizeof(qxpos)));
    poly->pack = static_cast<tagfacetpack*>(std::calloc(n, sizeof(tagfacetpack)));
    if (poly->vtx == nullptr || poly->pack == nullptr) {
        FreeFacetList(poly);
        return nullptr;
    }
    WriteColour(poly, count, colour);
    poly->next = nullptr;
    poly->count = static_cast<uint16_t>(count);
    return poly;
}

// With recycling on, count only limits how many vertices get the colour: the polygon's own count
// stays 3, even for a request of 2 or 5.
tagfacetlist* slBeginFacetList3(SLfacet* mesh, long count, long colour) {
    if (mesh == nullptr || mesh->recycle == 0) return slBeginFacetList(count, colour);
    // Recycled polygons always have three vertices.
    tagfacetlist* poly = mesh->spare;
    if (poly != nullptr) {
        mesh->spare = poly->next;
    } else {
        poly = slBeginFacetList(3, 0);
        if (poly == nullptr) return nullptr;
    }
    poly->next = nullptr;
    std::memset(static_cast<void*>(poly->vtx), 0, 3 * sizeof(qxpos));
    std::memset(static_cast<void*>(poly->pack), 0, 3 * sizeof(tagfacetpack));
    WriteColour(poly, count < 3 ? count : 3, colour);
    return poly;
}

long slAddVertexFacetList(tagfacetlist* poly, qxpos position, qxpos normal, long index) {
    if (poly == nullptr) return -626;
    if (index < 0 || index >= poly->count) return -5;
    poly->vtx[index] = position;
    // Writes the normal bytes alone, so the colour set when the polygon was begun stays.
    PackNormal(poly->pack[index], normal);
    return 0;
}

// Prepends, so polygons added as A, B, C are listed as C, B, A. On success the mesh owns the
// polygon; on -1 it stays with the caller.
long slEndFacetList(SLfacet* mesh, tagfacetlist* poly) {
    if (mesh == nullptr || poly == nullptr || poly->count < 3) return -1;
    poly->next = mesh->head;
    mesh->head = poly;
    return 0;
}

long slAddFacet(SLfacet* mesh, qxpos* vertices, qxpos* normals, long count, long colour,
                long perVertexNormals) {
    if (mesh == nullptr) return -1;
    if (count > 0 && (vertices == nullptr || normals == nullptr)) return -1;
    tagfacetlist* poly = slBeginFacetList3(mesh, count, colour);
    if (poly == nullptr) return -1;
    // A recycled polygon has room for three vertices, so of five given ones the first three are
    // stored.
    const long n = mesh->recycle != 0 ? (count < 3 ? count : 3) : count;
    for (long i = 0; i < n; ++i) {
        poly->vtx[i] = vertices[i];
        PackNormal(poly->pack[i], perVertexNormals != 0 ? normals[i] : normals[0]);
    }
    // The polygon was taken before this test, so it goes back to where it belongs: the spare list
    // or the heap.
    if (count < 3) {
        if (mesh->recycle != 0) {
            poly->next = mesh->spare;
            mesh->spare = poly;
        } else {
            FreeFacetList(poly);
        }
        return -1;
    }
    poly->next = mesh->head;
    mesh->head = poly;
    return 0;
}

// Empties the list so the mesh can be filled again. With recycling on, its triangles go in front
// of the existing spares, ready for slBeginFacetList3. The result is null in each case, so it says
// nothing about success.
tagfacetlist* slMoveSpaceFacetList3(SLfacet* mesh) {
    if (mesh == nullptr || mesh->head == nullptr) return nullptr;
    if (mesh->recycle != 0) {
        // Reuse hands a polygon out as a triangle: one of another size (added before recycling began)
        // would come back with its former extra vertices, so only triangles are kept, in list order.
        tagfacetlist* kept = nullptr;
        tagfacetlist** tail = &kept;
        for (tagfacetlist* p = mesh->head; p != nullptr;) {
            tagfacetlist* next = p->next;
            if (p->count == 3) {
                *tail = p;
                tail = &p->next;
            } else {
                FreeFacetList(p);
            }
            p = next;
        }
        *tail = mesh->spare;
        mesh->spare = kept;
    } else {
        FreeFacetChain(mesh->head);
    }
    mesh->head = nullptr;
    return nullptr;
}

long slBuildFacetArray(SLfacet* mesh) {
    if (mesh == nullptr) return -626;
    // A non-zero count is used as it stands, and the polygons are then not checked to be
    // triangles. The copy loop copes by taking the first three vertices of a larger polygon and
    // filling a smaller one with zeros.
    if (mesh->triCount == 0) {
        int32_t n = 0;
        for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next) {
            if (p->count != 3) return -628;
            ++n;
        }
        mesh->triCount = n;
    }
    const size_t values = 9 * static_cast<size_t>(mesh->triCount);
    std::free(mesh->vtxFloats);
    std::free(mesh->nrmFloats);
    // The extra byte keeps the request above zero for an empty mesh, so a null result means
    // failure.
    mesh->vtxFloats = static_cast<float*>(std::malloc(values * sizeof(float) + 1));
    mesh->nrmFloats = nullptr;
    if (mesh->vtxFloats == nullptr) return -6;
    mesh->nrmFloats = static_cast<float*>(std::malloc(values * sizeof(float) + 1));
    if (mesh->nrmFloats == nullptr) {
        std::free(mesh->vtxFloats);
        mesh->vtxFloats = nullptr;
        return -6;
    }
    // A stored triangle count is taken to equal the number of polygons; never write past it.
    size_t at = 0;
    for (const tagfacetlist* p = mesh->head; p != nullptr && at < values; p = p->next) {
        for (int k = 0; k < 3; ++k) {
            const qxpos v = k < p->count ? p->vtx[k] : qxpos{0, 0, 0};
            const qxpos n = k < p->count ? UnpackNormal(p->pack[k]) : qxpos{0, 0, 0};
            mesh->vtxFloats[at + 3 * k] = static_cast<float>(v.x);
            mesh->vtxFloats[at + 3 * k + 1] = static_cast<float>(v.y);
            mesh->vtxFloats[at + 3 * k + 2] = static_cast<float>(v.z);
            mesh->nrmFloats[at + 3 * k] = static_cast<float>(n.x);
            mesh->nrmFloats[at + 3 * k + 1] = static_cast<float>(n.y);
            mesh->nrmFloats[at + 3 * k + 2] = static_cast<float>(n.z);
        }
        at += 9;
    }
    // With a stored count of 4 but 3 polygons, at stops at 27 of 36 values; the last nine are
    // zeroed here because malloc leaves them undefined.
    for (; at < values; ++at) {
        mesh->vtxFloats[at] = 0.0f;
        mesh->nrmFloats[at] = 0.0f;
    }
    return 0;
}

long slDestroyFacetArray(SLfacet* mesh) {
    if (mesh == nullptr) return -626;
    std::free(mesh->vtxFloats);
    std::free(mesh->nrmFloats);
    mesh->vtxFloats = nullptr;
    mesh->nrmFloats = nullptr;
    return 0;
}
