// Moving and transforming meshes and sets, reading single triangles, conversions and polygon numbering.
#include "cutsolid/slfacets.h"

#include <cstdlib>

#include "cutsolid/facets/facetinternal.h"

using namespace cutsolid::facets;

long slTransFacet(SLfacet* mesh, qxpos v) {
    if (mesh == nullptr) return -626;
    for (tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        for (int i = 0; i < p->count; ++i)
            p->vtx[i] = Add(p->vtx[i], v);
    mesh->sphereCenter = Add(mesh->sphereCenter, v);
    // The tree's boxes were taken where the triangles were: kept, they would answer for that place.
    ReleaseFacetTree(mesh->tree);
    return slSetMinMaxFacet(mesh);
}

long slMultiM4x4Facet(SLfacet* mesh, tagSLm4x4s* m) {
    if (mesh == nullptr || m == nullptr) return -1;
    for (tagfacetlist* p = mesh->head; p != nullptr; p = p->next) {
        for (int i = 0; i < p->count; ++i) {
            p->vtx[i] = TransformPoint(p->vtx[i], *m);
            // The linear part only, not normalised: a scaling matrix leaves unnormalised bytes.
            PackNormal(p->pack[i], TransformVector(UnpackNormal(p->pack[i]), *m));
        }
    }
    mesh->sphereCenter = TransformPoint(mesh->sphereCenter, *m);
    ReleaseFacetTree(mesh->tree); // as for a shift
    return slSetMinMaxFacet(mesh);
}

long slTransFacets(tagfacets* set, qxpos v) {
    if (set == nullptr) return -626;
    for (int32_t b = 0; b < set->blockCount; ++b) {
        double* d = set->vtxBlocks[b];
        for (int32_t i = 0; i + 2 < set->blockSizes[b]; i += 3) {
            d[i] += v.x;
            d[i + 1] += v.y;
            d[i + 2] += v.z;
        }
    }
    set->sphereCenter = Add(set->sphereCenter, v);
    // The tree's boxes were taken where the triangles were: kept, they would answer for that place.
    ReleaseFacetTree(set->tree);
    return slSetMinMaxFacets(set);
}

long slMultiM4x4Facets(tagfacets* set, const tagSLm4x4s* m) {
    if (set == nullptr || m == nullptr) return -1;
    for (int32_t b = 0; b < set->blockCount; ++b) {
        double* d = set->vtxBlocks[b];
        float* f = set->nrmBlocks[b];
        for (int32_t i = 0; i + 2 < set->blockSizes[b]; i += 3) {
            const qxpos p = TransformPoint(qxpos{d[i], d[i + 1], d[i + 2]}, *m);
            d[i] = p.x;
            d[i + 1] = p.y;
            d[i + 2] = p.z;
            const qxpos n = TransformVector(qxpos{f[i], f[i + 1], f[i + 2]}, *m);
            f[i] = static_cast<float>(n.x);
            f[i + 1] = static_cast<float>(n.y);
            f[i + 2] = static_cast<float>(n.z);
        }
    }
    set->sphereCenter = TransformPoint(set->sphereCenter, *m);
    ReleaseFacetTree(set->tree); // as for a shift
    return slSetMinMaxFacets(set);
}

long slScaleFacets(tagfacets* set, double s) {
    if (set == nullptr || s < 1e-10) return -1;
    for (int32_t b = 0; b < set->blockCount; ++b) {
        double* d = set->vtxBlocks[b];
        for (int32_t i = 0; i < set->blockSizes[b]; ++i)
            d[i] *= s;
    }
    ReleaseFacetTree(set->tree); // as for a shift
    return slSetMinMaxFacets(set);
}

long slGetFposVertexFacets(qxpos* first, qxpos* second, qxpos* third, const tagfacets* set, long index) {
    if (set == nullptr || index < 0 || index >= set->triCount) return -626;
    const double* v = VertexValues(*set, SlotOf(*set, static_cast<int32_t>(index)));
    if (first != nullptr) *first = VertexAt(v, 0);
    if (second != nullptr) *second = VertexAt(v, 1);
    if (third != nullptr) *third = VertexAt(v, 2);
    return 0;
}

long slGetFposNormalFacets(qxpos* first, qxpos* second, qxpos* third, const tagfacets* set, long index) {
    if (set == nullptr || index < 0 || index >= set->triCount) return -626;
    const float* n = NormalValues(*set, SlotOf(*set, static_cast<int32_t>(index)));
    if (first != nullptr) *first = NormalAt(n, 0);
    if (second != nullptr) *second = NormalAt(n, 1);
    if (third != nullptr) *third = NormalAt(n, 2);
    return 0;
}

SLfacet* slConvFacetsToFacet(const tagfacets* set) {
    if (set == nullptr || set->triCount < 0) return nullptr;
    SLfacet* mesh = slCreateFacet();
    if (mesh == nullptr) return nullptr;
    for (int32_t i = 0; i < set->triCount; ++i) {
        const FacetSlot s = SlotOf(*set, i);
        tagfacetlist* poly = slBeginFacetList3(mesh, 3, set->colors[s.position]);
        if (poly == nullptr) return slDestroyFacet(mesh);
        const double* v = VertexValues(*set, s);
        const float* n = NormalValues(*set, s);
        for (int k = 0; k < 3; ++k) {
            poly->vtx[k] = VertexAt(v, k);
            PackNormal(poly->pack[k], NormalAt(n, k));
        }
        poly->next = mesh->head;
        mesh->head = poly;
    }
    slSetMinMaxFacet(mesh);
    return mesh;
}

tagfacets* slConvFacetToFacets(const SLfacet* mesh) {
    if (mesh == nullptr) return nullptr;
    tagfacets* set = slCreateFacets(slCountFacet(mesh));
    if (set == nullptr) return nullptr;
    int32_t j = 0;
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next, ++j) {
        const FacetSlot s = SlotOf(*set, j);
        double* v = VertexValues(*set, s);
        float* n = NormalValues(*set, s);
        for (int k = 0; k < 3; ++k) {
            // Polygons are expected to be triangles; a shorter one repeats its last vertex.
            const int src = k < p->count ? k : p->count - 1;
            const qxpos q = src >= 0 ? p->vtx[src] : qxpos{0, 0, 0};
            v[3 * k] = q.x;
            v[3 * k + 1] = q.y;
            v[3 * k + 2] = q.z;
            if (src >= 0) {
                n[3 * k] = static_cast<float>(TableComponent(p->pack[src].nx));
                n[3 * k + 1] = static_cast<float>(TableComponent(p->pack[src].ny));
                n[3 * k + 2] = static_cast<float>(TableComponent(p->pack[src].nz));
            }
        }
        set->colors[s.position] = p->count > 0 ? p->pack[0].color : 0;
    }
    slSetMinMaxFacets(set);
    return set;
}

long slNumberingFacetList(const SLfacet* mesh) {
    if (mesh == nullptr) return -626;
    int32_t id = 1;
    for (tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        p->id = id++;
    return 0;
}

tagfacetlist* slGetFacetListFromID(const SLfacet* mesh, unsigned long id) {
    if (mesh == nullptr) return nullptr;
    for (tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        if (static_cast<unsigned long>(static_cast<uint32_t>(p->id)) == id) return p;
    return nullptr;
}
