// Boxes, bounding spheres, normals, volume and centroid of meshes and triangle sets.
#include "cutsolid/slfacets.h"

#include <cmath>

#include "cutsolid/facets/facetinternal.h"
#include "cutsolid/slgeometry.h"

using namespace cutsolid::facets;

namespace {

void Widen(qxpos& mn, qxpos& mx, const qxpos& p) {
    if (p.x < mn.x) mn.x = p.x;
    if (p.y < mn.y) mn.y = p.y;
    if (p.z < mn.z) mn.z = p.z;
    if (p.x > mx.x) mx.x = p.x;
    if (p.y > mx.y) mx.y = p.y;
    if (p.z > mx.z) mx.z = p.z;
}

void ExactSetBox(const tagfacets& set, qxpos& mn, qxpos& mx) {
    mn = qxpos{kDoubleMax, kDoubleMax, kDoubleMax};
    mx = qxpos{-kDoubleMax, -kDoubleMax, -kDoubleMax};
    for (int32_t b = 0; b < set.blockCount; ++b) {
        const double* v = set.vtxBlocks[b];
        for (int32_t i = 0; i + 2 < set.blockSizes[b]; i += 3)
            Widen(mn, mx, qxpos{v[i], v[i + 1], v[i + 2]});
    }
}

} // namespace

long slMinMaxFacet(qxpos* min, qxpos* max, const SLfacet* mesh) {
    if (mesh == nullptr || min == nullptr || max == nullptr) return -626;
    // The result is left in the point accumulator as well.
    slInitMinMaxPoint();
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        for (int i = 0; i < p->count; ++i)
            slCompMinMaxPoint(p->vtx[i]);
    *min = slGetMinPoint();
    *max = slGetMaxPoint();
    return 0;
}

long slSetMinMaxFacet(SLfacet* mesh) {
    if (mesh == nullptr) return -626;
    // The 3-D accumulator with its 0.01 margin gives the widened boxes; the margin stays set afterwards.
    slSetMarginMinMaxD(0.01);
    slInitMinMaxD();
    bool any = false;
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        for (int i = 0; i < p->count; ++i) {
            slCompPoint3DMinMaxD(p->vtx[i]);
            any = true;
        }
    tagMinMax3 box{};
    if (any) {
        slGet3DMinMaxD(&box);
        mesh->min = qxpos{box.xmin, box.ymin, box.zmin};
        mesh->max = qxpos{box.xmax, box.ymax, box.zmax};
    } else {
        mesh->min = qxpos{kDoubleMax, kDoubleMax, kDoubleMax};
        mesh->max = qxpos{-kDoubleMax, -kDoubleMax, -kDoubleMax};
    }
    for (tagfacetlist* p = mesh->head; p != nullptr; p = p->next) {
        slInitMinMaxD();
        for (int i = 0; i < p->count; ++i)
            slCompPoint3DMinMaxD(p->vtx[i]);
        slGet3DMinMaxD(&box);
        p->min = qxpos{box.xmin, box.ymin, box.zmin};
        p->max = qxpos{box.xmax, box.ymax, box.zmax};
    }
    return 0;
}

long slSetMinMaxFacets(tagfacets* set) {
    if (set == nullptr) return -626;
    ExactSetBox(*set, set->min, set->max);
    return 0;
}

long slGetMinMaxFacets(qxpos* min, qxpos* max, const tagfacets* set) {
    if (min == nullptr || max == nullptr || set == nullptr) return -626;
    if (set->tree != nullptr && FacetTreeBox(set->tree, *min, *max)) return 0;
    ExactSetBox(*set, *min, *max);
    return 0;
}

long slMakeSphere4Facet(SLfacet* mesh) {
    if (mesh == nullptr) return -626;
    const qxpos c = Scale(Add(mesh->min, mesh->max), 0.5);
    double r2 = 0.0;
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        for (int i = 0; i < p->count; ++i) {
            const qxpos d = Sub(p->vtx[i], c);
            const double l = Dot(d, d);
            if (l > r2) r2 = l;
        }
    mesh->sphereCenter = c;
    mesh->sphereRadius = static_cast<float>(std::sqrt(r2));
    return 0;
}

long slMakeSphere4Facets(tagfacets* set) {
    if (set == nullptr) return -1;
    qxpos mn;
    qxpos mx;
    const long rc = slGetMinMaxFacets(&mn, &mx, set);
    if (rc != 0) return rc;
    const qxpos c = Scale(Add(mn, mx), 0.5);
    double r2 = 0.0;
    for (int32_t b = 0; b < set->blockCount; ++b) {
        const double* v = set->vtxBlocks[b];
        for (int32_t i = 0; i + 2 < set->blockSizes[b]; i += 3) {
            const qxpos d = Sub(qxpos{v[i], v[i + 1], v[i + 2]}, c);
            const double l = Dot(d, d);
            if (l > r2) r2 = l;
        }
    }
    set->sphereCenter = set->triCount > 0 ? c : qxpos{0, 0, 0};
    set->sphereRadius = static_cast<float>(std::sqrt(r2));
    return 0;
}

long slMakeSphere4FacetList(tagfacetlist* poly) {
    return poly == nullptr ? -626 : 0;
}

qxpos slGetNrmFacet(const tagfacetlist* poly, wchar_t normalize) {
    if (poly == nullptr || poly->count < 3) return qxpos{0, 0, 0};
    // A vertex in the middle of the first edge, or a repeated first vertex, spans no plane with vertex 0
    // (the sine between the two spans at most 1e-12): the first later pair that does gives the normal.
    const auto span = [poly](int i, int j, qxpos& out) {
        const qxpos u = Sub(poly->vtx[i], poly->vtx[0]), v = Sub(poly->vtx[j], poly->vtx[0]);
        out = Cross(u, v);
        const double c = Length(out), lu = Length(u), lv = Length(v);
        return c > 1e-12 * lu * lv;
    };
    qxpos n{0, 0, 0};
    if (!span(1, 2, n)) {
        qxpos m{0, 0, 0};
        bool found = false;
        for (int i = 1; !found && i < poly->count - 1; ++i)
            for (int j = i + 1; !found && j < poly->count; ++j) found = span(i, j, m);
        if (found) n = m;
    }
    if (normalize != 0) {
        const double l = Length(n);
        if (l > 0.0) n = Scale(n, 1.0 / l);
    }
    return n;
}

long slGetNrmFacets(qxpos* out, const tagfacets* set, long index, wchar_t normalize) {
    if (out == nullptr || set == nullptr || index < 0 || index >= set->triCount) return -626;
    const double* v = VertexValues(*set, SlotOf(*set, static_cast<int32_t>(index)));
    qxpos n = Cross(Sub(VertexAt(v, 1), VertexAt(v, 0)), Sub(VertexAt(v, 2), VertexAt(v, 0)));
    if (normalize != 0) {
        const double l = Length(n);
        if (l > 0.0) n = Scale(n, 1.0 / l);
    }
    *out = n;
    if (std::fabs(n.x) < 1e-10 && std::fabs(n.y) < 1e-10 && std::fabs(n.z) < 1e-10) return -1;
    return 0;
}

// Divergence theorem: the signed tetrahedra from the origin to each triangle sum to the enclosed volume.
double slVolumeFacet(const SLfacet* mesh) {
    if (mesh == nullptr) return 0.0;
    double sum = 0.0;
    // A face of more than three vertices is fanned from its first one: its first triangle alone
    // leaves out the rest of the face.
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        for (int i = 1; i + 1 < p->count; ++i)
            sum += Dot(p->vtx[0], Cross(p->vtx[i], p->vtx[i + 1])) / 6.0;
    return std::fabs(sum);
}

qxpos slGravityFacet(const SLfacet* mesh) {
    if (mesh == nullptr) return qxpos{0, 0, 0};
    qxpos moment{0, 0, 0};
    double total = 0.0;
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        for (int i = 1; i + 1 < p->count; ++i) { // fanned as for the volume
            const double v = Dot(p->vtx[0], Cross(p->vtx[i], p->vtx[i + 1])) / 6.0;
            moment = Add(moment, Scale(Add(Add(p->vtx[0], p->vtx[i]), p->vtx[i + 1]), v / 4.0));
            total += v;
        }
    if (total == 0.0) return qxpos{0, 0, 0}; // no enclosed volume: no centroid to divide out
    qxpos g = Scale(moment, 1.0 / total);
    if (std::fabs(g.x) < 1e-8) g.x = 0.0;
    if (std::fabs(g.y) < 1e-8) g.y = 0.0;
    if (std::fabs(g.z) < 1e-8) g.z = 0.0;
    return g;
}
