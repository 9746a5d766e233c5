// Primitive settings, the attribute turn and the conversion of primitive chains into meshes and sets.
#include "cutsolid/facets/primitivechain.h"

#include <cmath>

#include "cutsolid/facets/facetinternal.h"
#include "cutsolid/slprimitives.h"

namespace cutsolid::facets {

namespace {

// Settings that callers change around their builds, kept per thread so builds on different threads do
// not see each other's fineness.
struct PrimitiveSettings {
    long circleSplit = 96;
    qxpos position{0, 0, 0};
    double angle = 0.0;
};
thread_local PrimitiveSettings tPrimitive;

} // namespace

long PrimitiveCircleSplit() {
    return tPrimitive.circleSplit;
}

void PrimitiveAttr(qxpos& position, double& angle) {
    position = tPrimitive.position;
    angle = tPrimitive.angle;
}

void ApplyPrimitiveTurn(PrimitiveChain& chain, double angleDeg) {
    const double t = angleDeg * 0.017453292519943295;
    const double c = std::cos(t);
    const double s = std::sin(t);
    for (PrimitiveRecord& r : chain.records) {
        const qxpos p = r.p;
        r.p = qxpos{p.x * c + p.y * s, -p.x * s + p.y * c, p.z};
    }
}

long ChainToFacet(SLfacet* mesh, const PrimitiveChain& chain, const qxpos& offset) {
    slResetFacet(mesh);
    qxpos normal{0, 0, 0};
    qxpos v[3];
    qxpos n[3];
    int have = 0;
    for (const PrimitiveRecord& r : chain.records) {
        if (r.kind == kPrimitiveNormal) {
            normal = r.p;
            continue;
        }
        v[have] = Add(r.p, offset);
        n[have] = normal;
        if (++have < 3) continue;
        have = 0;
        tagfacetlist* poly = slBeginFacetList(3, 0);
        if (poly == nullptr) return -1;
        for (int k = 0; k < 3; ++k) {
            poly->vtx[k] = v[k];
            PackNormal(poly->pack[k], n[k]);
        }
        poly->next = mesh->head;
        mesh->head = poly;
    }
    return 0;
}

tagfacets* ChainToFacets(const PrimitiveChain& chain, const qxpos& offset) {
    long vertices = 0;
    for (const PrimitiveRecord& r : chain.records)
        if (r.kind == kPrimitiveVertex) ++vertices;
    tagfacets* set = slCreateFacets(vertices / 3);
    if (set == nullptr) return nullptr;
    qxpos normal{0, 0, 0};
    qxpos v[3];
    qxpos n[3];
    int have = 0;
    long index = 0;
    for (const PrimitiveRecord& r : chain.records) {
        if (r.kind == kPrimitiveNormal) {
            normal = r.p;
            continue;
        }
        v[have] = Add(r.p, offset);
        n[have] = normal;
        if (++have < 3) continue;
        have = 0;
        slInputFposAryFacets(set, index++, v, n, 0, 1);
    }
    return set;
}

qxpos ThreePointNormal(const qxpos& p0, const qxpos& p1, const qxpos& p2) {
    qxpos n = Cross(Sub(p1, p0), Sub(p2, p1));
    const double len = Length(n);
    if (len > 0.0) n = Scale(n, 1.0 / len);
    if (std::fabs(n.x) < 1e-10) n.x = 0.0;
    if (std::fabs(n.y) < 1e-10) n.y = 0.0;
    if (std::fabs(n.z) < 1e-10) n.z = 0.0;
    return n;
}

} // namespace cutsolid::facets

void slSetPrimitiveAttr(double x, double y, double z, double angle) {
    cutsolid::facets::tPrimitive.position = qxpos{x, y, z};
    cutsolid::facets::tPrimitive.angle = angle;
}

void slSetPrimitiveCircleSplit(long n) {
    cutsolid::facets::tPrimitive.circleSplit = n;
}

void slResetPrimitiveCircleSplit() {
    cutsolid::facets::tPrimitive.circleSplit = 96;
}
