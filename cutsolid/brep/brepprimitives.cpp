// B-rep primitives: a box written straight into the tables, cones, spheres, cylinders and profile files
// through the revolved-solid conversion, and the divided box and sweep through a facet mesh.
#include "cutsolid/slbrep.h"

#include <cmath>
#include <new>
#include <vector>

#include "cutsolid/brep/brepinternal.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"

using namespace cutsolid::brep;

namespace {

// The box's tables: the two faces across X fan round a centre vertex (0 on X1, 9 on X0).
constexpr int32_t kBoxFacets[16][6] = {
    {0, 2, 1, 6, 2, 0},   {1, 2, 5, 2, 3, 1},    {2, 6, 5, 7, 4, 3},    {5, 6, 9, 4, 5, 23},
    {0, 3, 2, 12, 8, 6},  {2, 3, 6, 8, 9, 7},    {3, 7, 6, 13, 10, 9},  {6, 7, 9, 10, 11, 5},
    {0, 4, 3, 18, 14, 12}, {3, 4, 7, 14, 15, 13}, {4, 8, 7, 19, 16, 15}, {7, 8, 9, 16, 17, 11},
    {0, 1, 4, 0, 20, 18},  {4, 1, 8, 20, 21, 19}, {1, 5, 8, 1, 22, 21},  {8, 5, 9, 22, 23, 17}};
// start, end, wel[0], wel[1], facet[0], facet[1]
constexpr int32_t kBoxEdges[24][6] = {
    {0, 1, 20, 6, 12, 0},  {5, 1, 2, 22, 1, 14},  {1, 2, 3, 0, 1, 0},     {2, 5, 1, 7, 1, 2},
    {5, 6, 5, 3, 3, 2},    {6, 9, 23, 10, 3, 7},  {0, 2, 2, 12, 0, 4},    {6, 2, 8, 4, 5, 2},
    {2, 3, 9, 6, 5, 4},    {3, 6, 7, 13, 5, 6},   {6, 7, 11, 9, 7, 6},    {7, 9, 5, 16, 7, 11},
    {0, 3, 8, 18, 4, 8},   {7, 3, 14, 10, 9, 6},  {3, 4, 15, 12, 9, 8},   {4, 7, 13, 19, 9, 10},
    {7, 8, 17, 15, 11, 10}, {8, 9, 11, 22, 11, 15}, {0, 4, 14, 0, 8, 12},  {8, 4, 20, 16, 13, 10},
    {4, 1, 21, 18, 13, 12}, {1, 8, 19, 1, 13, 14},  {8, 5, 23, 21, 15, 14}, {5, 9, 17, 4, 15, 3}};

signed char Pack(double v) {
    return static_cast<signed char>(std::trunc(v * 127.0));
}

// Scaled by the largest component first, so that the square of a side of 1e200 does not overflow.
qxpos Unit(const qxpos& v) {
    const double m = std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z)));
    if (!(m > 0)) return v;
    const qxpos s{v.x / m, v.y / m, v.z / m};
    const double l = std::sqrt(Dot(s, s));
    return {s.x / l, s.y / l, s.z / l};
}

bool Positive(double size) {
    return size > 0 && std::isfinite(size);
}

// One or two sectors fold the revolved profile onto itself: a flat sheet with no inside.
bool EnoughSectors(long divisions) {
    return divisions >= 3;
}

// Boxes and plane normals of a freshly built solid.
long Finish(tagBreps* brep) {
    brSetMinMax(brep);
    return brSetFacetPlaneUnitNrm(brep);
}

tagRvlForms Line(qxpos start, qxpos end, qxpos startNormal, qxpos endNormal, long colour) {
    tagRvlForms e{};
    e.start = start;
    e.end = end;
    e.startNormal = startNormal;
    e.endNormal = endNormal;
    e.color = static_cast<int16_t>(colour);
    e.kind = RVL_LINE;
    return e;
}

// Collects the pieces of an arc division.
thread_local std::vector<tagRvlForms>* tPieces = nullptr;

void CollectPiece(qxpos start, qxpos end, qxpos startNormal, qxpos endNormal, int32_t color, int64_t, tagRvlAux,
                  int32_t, qxpos, double, int32_t*) {
    tPieces->push_back(Line(start, end, startNormal, endNormal, color));
}

// Temporary revolved solid built by kind and converted.
long BuildThroughRvl(tagBreps* brep, long kind, double a, double b, double c, const wchar_t* path, long colour,
                     long divisions, qxpos origin) {
    tagRvls* rvl = slCreateRvl();
    if (!rvl) return -6;
    long rc = slBuildRvl(rvl, kind, a, b, c, path, colour);
    if (rc == 0) {
        rc = kind == RVL_BUILD_FRUSTUM ? slCnvRvlPrimToBrep(brep, rvl, divisions, origin, nullptr)
                                       : slCnvRvlToBrep(brep, rvl, divisions, origin, nullptr);
    }
    slDestroyRvl(rvl);
    if (rc != 0) return rc;
    return Finish(brep);
}

// A mesh-made solid: the mesh converted, then boxes and plane normals.
long FromMesh(tagBreps* brep, SLfacet* mesh) {
    const long rc = slCnvFacetToBrep(brep, mesh);
    slDestroyFacet(mesh);
    if (rc != 0) return rc;
    return Finish(brep);
}

} // namespace

long slBuildBrepBox(tagBreps* brep, double dx, double dy, double dz, long color, qxpos centre) {
    if (!brep) return -1;
    if (!(dx > 0) || !(dy > 0) || !(dz > 0) || !std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(dz))
        return -201;
    const double x0 = centre.x - dx / 2, x1 = centre.x + dx / 2;
    const double y0 = centre.y - dy / 2, y1 = centre.y + dy / 2;
    const double z0 = centre.z - dz / 2, z1 = centre.z + dz / 2;
    const double ym = centre.y, zm = centre.z;
    const qxpos p[10] = {{x1, ym, zm}, {x1, y1, z1}, {x1, y1, z0}, {x1, y0, z0}, {x1, y0, z1},
                         {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, ym, zm}};
    tagBrepFacets* f = AllocTable<tagBrepFacets>(1016);
    tagBrepWels* w = AllocTable<tagBrepWels>(1024);
    tagBrepVrtxs* v = AllocTable<tagBrepVrtxs>(1010);
    if (!f || !w || !v) {
        std::free(f);
        std::free(w);
        std::free(v);
        return -6;
    }
    for (int i = 0; i < 10; ++i) {
        v[i].pos = p[i];
        v[i].mark = 1;
    }
    for (int i = 0; i < 24; ++i) {
        const int32_t* e = kBoxEdges[i];
        w[i].vrtx[0] = e[0];
        w[i].vrtx[1] = e[1];
        w[i].wel[0] = e[2];
        w[i].wel[1] = e[3];
        w[i].facet[0] = e[4];
        w[i].facet[1] = e[5];
        w[i].mark = 1;
    }
    for (int i = 0; i < 16; ++i) {
        const int32_t* r = kBoxFacets[i];
        for (int k = 0; k < 3; ++k) {
            f[i].vrtx[k] = r[k];
            f[i].wel[k] = r[3 + k];
        }
        // From unit sides, so that the cross product of a huge box's sides does not overflow.
        const qxpos n = Cross(Unit(Sub(p[r[1]], p[r[0]])), Unit(Sub(p[r[2]], p[r[0]])));
        const double l = std::sqrt(Dot(n, n));
        const tagNrm8s packed{Pack(n.x / l), Pack(n.y / l), Pack(n.z / l), 0};
        for (auto& vn : f[i].vnrm)
            vn = packed;
        brSetFacetColor(f[i], static_cast<uint8_t>(color & 0xff));
        f[i].mark = 1;
    }
    brep->ftbl = f;
    brep->wtbl = w;
    brep->vtbl = v;
    brep->fcnt = 16;
    brep->wcnt = 24;
    brep->vcnt = 10;
    brep->fsize = 1016;
    brep->wsize = 1024;
    brep->vsize = 1010;
    return Finish(brep);
}

long slBuildBrepCone(tagBreps* brep, double diameter, double height, long divisions, long color, qxpos origin) {
    if (!brep) return -1;
    // A size below zero turns the profile round and the solid inside out; one without end gives no real
    // corners.
    if (!Positive(diameter) || !Positive(height)) return -201;
    if (!EnoughSectors(divisions)) return -1;
    const double r = diameter / 2;
    const tagRvlForms profile[3] = {
        Line({0, 0, 0}, {r, 0, 0}, {0, 0, -1}, {0, 0, -1}, color),
        Line({r, 0, 0}, {0, 0, height}, {1, 0, 0}, {0, 0, 1}, color),
        Line({0, 0, height}, {0, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, color)};
    const long rc = slCnvRvlElmToBrep(brep, profile, 3, divisions, origin, nullptr);
    if (rc != 0) return rc;
    return Finish(brep);
}

long slBuildBrepSphere(tagBreps* brep, double diameter, long segments, long divisions, long color, qxpos origin) {
    if (!brep) return -1;
    if (!Positive(diameter)) return -201;
    if (!EnoughSectors(divisions)) return -1;
    // The half circle takes about half the segments as pieces, each revolved in every sector: beyond
    // what a revolved solid may hold the tables would exhaust memory (or the count would wrap round).
    if (segments > 0 && (segments / 2 + 2) > kMaxRvlStepElements / divisions) return -6;
    const double r = diameter / 2;
    std::vector<tagRvlForms> profile;
    try {
        profile.reserve(static_cast<size_t>(segments > 0 ? segments / 2 + 2 : 8));
        tPieces = &profile;
        slRvl2Lines(RVL_ARC_CW, {0, 0, -r}, {0, 0, r}, {0, 0, 0}, static_cast<int32_t>(color), 0, tagRvlAux{},
                    CollectPiece, static_cast<int32_t>(segments));
        tPieces = nullptr;
        profile.push_back(Line({0, 0, r}, {0, 0, -r}, {-1, 0, 0}, {-1, 0, 0}, color));
    } catch (const std::bad_alloc&) {
        tPieces = nullptr;
        return -6;
    }
    const long rc = slCnvRvlElmToBrep(brep, profile.data(), static_cast<long>(profile.size()), divisions, origin,
                                      nullptr);
    if (rc != 0) return rc;
    return Finish(brep);
}

long slBuildBrepCylinder(tagBreps* brep, double a, double b, double c, long color, long divisions, qxpos origin) {
    if (!brep) return -1;
    // One end may close to a point (a cone), not both.
    const bool end = std::isfinite(a) && std::isfinite(b) && a >= 0 && b >= 0 && (a > 0 || b > 0);
    if (!end || !Positive(c)) return -201;
    if (!EnoughSectors(divisions)) return -1;
    return BuildThroughRvl(brep, RVL_BUILD_FRUSTUM, a, b, c, nullptr, color, divisions, origin);
}

long slBuildBrepRvl(tagBreps* brep, const wchar_t* path, long divisions, long color, qxpos origin) {
    if (!brep || !EnoughSectors(divisions)) return -1;
    return BuildThroughRvl(brep, RVL_BUILD_PROFILE_FILE, 0, 0, 0, path, color, divisions, origin);
}

long slBuildBrepDividedBox(tagBreps* brep, double dx, double dy, double dz, long nx, long ny, long nz, long color,
                           qxpos origin) {
    if (!brep) return -1;
    SLfacet* mesh = slCreateFacet();
    if (!mesh) return -6;
    const long built = slBuildFacetDividedBox(mesh, dx, dy, dz, nx, ny, nz, color, origin);
    if (built != 0) {
        slDestroyFacet(mesh);
        return built;
    }
    const long rc = FromMesh(brep, mesh);
    if (rc != 0) return rc;
    long wrong = -1;
    if (brIsRightVrtxFacet(brep, &wrong) != 1 || brIsRightWelFacet(brep, &wrong) != 1) return -1;
    return 0;
}

long slBuildBrepSweep(tagBreps* brep, const wchar_t* path, long color, qxpos origin) {
    if (!brep) return -1;
    SLfacet* mesh = slCreateFacet();
    if (!mesh) return -6;
    const long built = slBuildFacetSweep(mesh, path, color, origin);
    if (built != 0) {
        slDestroyFacet(mesh);
        return built;
    }
    return FromMesh(brep, mesh);
}
