// Fillet primitives: a ring solid whose side is a convex quarter-round or a concave cove of radius r.
#include "cutsolid/slprimitives.h"

#include <cmath>

#include "cutsolid/facets/facetinternal.h"
#include "cutsolid/facets/primitivechain.h"
#include "cutsolid/slgeometry.h"

using namespace cutsolid::facets;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kProfilePoints = 9; // 0 .. 90 degrees in steps of 11.25, whatever the circle split

struct FilletProfile {
    double points[kProfilePoints][2];
    double normals[kProfilePoints][2];
};

// Profile points as (diameter, height) with unit (radial, axial) normals; false when D - 2r < 0 or r = 0.
bool MakeProfile(double diameter, double radius, RingSolidParams& p, FilletProfile& f) {
    const double D = std::fabs(diameter);
    const double r = std::fabs(radius);
    const double E = D - 2 * r;
    if (!(E >= 0.0) || !(r > 0.0)) return false;
    for (int k = 0; k < kProfilePoints; ++k) {
        double u, v, a, b;
        if (radius > 0) {
            const double t = k * kPi / 16;
            u = 2 * r * std::cos(t) + E;
            v = r * std::sin(t);
            a = std::cos(t);
            b = std::sin(t);
        } else {
            const double g = (270.0 - k * 11.25) * kPi / 180.0;
            u = 2 * (r * std::cos(g) + r) + E;
            v = r * std::sin(g) + r;
            a = -std::cos(g);
            b = -std::sin(g);
        }
        const double len = std::hypot(a, b);
        f.points[k][0] = u;
        f.points[k][1] = v;
        f.normals[k][0] = a / len;
        f.normals[k][1] = b / len;
    }
    p.D1 = D;
    p.D2 = E;
    p.H = r;
    p.N = 0;
    p.A = 0;
    p.smooth = 1;
    p.profileCount = kProfilePoints;
    p.profilePoints = f.points;
    p.profileNormals = f.normals;
    return true;
}

// (x, y, z) -> (-x, y, r - z): half turns about X and Z, then a shift by r along +Z.
tagSLm4x4s UpsideDown(double r) {
    tagSLm4x4s rx, rz, t;
    slM4x4pRotX(&rx, kPi);
    slM4x4pRotZ(&rz, kPi);
    slM4x4pTransn(&t, 0, 0, r);
    return slM4x4Concate(slM4x4Concate(rx, rz), t);
}

long FilletMesh(SLfacet* mesh, double diameter, double radius, double Dh, long Nh, double Ah) {
    if (mesh == nullptr) return -626;
    RingSolidParams p;
    FilletProfile f;
    if (!MakeProfile(diameter, radius, p, f)) return -1;
    p.Dh = Dh;
    p.Nh = Nh;
    p.Ah = Ah;
    const long rc = BuildRingSolid(mesh, p);
    if (diameter < 0) {
        tagSLm4x4s m = UpsideDown(std::fabs(radius));
        slMultiM4x4Facet(mesh, &m);
    }
    return rc != 0 ? rc : slMakeSphere4Facet(mesh);
}

tagfacets* FilletSet(double diameter, double radius, double Dh, long Nh, double Ah) {
    RingSolidParams p;
    FilletProfile f;
    if (!MakeProfile(diameter, radius, p, f)) return nullptr;
    p.Dh = Dh;
    p.Nh = Nh;
    p.Ah = Ah;
    tagfacets* set = BuildRingSolidFacets(p);
    if (set != nullptr && diameter < 0) {
        const tagSLm4x4s m = UpsideDown(std::fabs(radius));
        slMultiM4x4Facets(set, &m);
    }
    return set;
}

} // namespace

long slFillet(SLfacet* mesh, double diameter, double radius) {
    return FilletMesh(mesh, diameter, radius, 0, 0, 0);
}

long slFilletEx(SLfacet* mesh, double diameter, double radius, double holeDiameter, long holeSegments,
                double holeAngle) {
    return FilletMesh(mesh, diameter, radius, holeDiameter, holeSegments, holeAngle);
}

tagfacets* slFilletFacets(double diameter, double radius) {
    return FilletSet(diameter, radius, 0, 0, 0);
}

tagfacets* slFilletExFacets(double diameter, double radius, double holeDiameter, long holeSegments,
                            double holeAngle) {
    return FilletSet(diameter, radius, holeDiameter, holeSegments, holeAngle);
}
