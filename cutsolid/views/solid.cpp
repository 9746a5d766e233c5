// Simple solids: boxes and solids of revolution (bars, cones, prisms, pyramids) as planar surfaces.
#include "cutsolid/slsolid.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

bool Usable(const tagSolid* solid) {
    return solid && solid->vertexSize == 3;
}

void FreeSurface(tagSolidSurf* s) {
    std::free(s->vertices);
    std::free(s->normals);
    std::free(s);
}

// The four corners of one face with the face's normal at each.
void AddQuad(tagSolid* solid, const qxpos (&v)[4], qxpos normal, long colour) {
    qxpos normals[4] = {normal, normal, normal, normal};
    qxpos corners[4] = {v[0], v[1], v[2], v[3]};
    slAddSurfSolid(solid, 4, corners, normals, colour);
}

// Bars, cones, prisms and pyramids: n side quads with horizontal normals, then the top and bottom caps;
// the whole solid is finally turned counter-clockwise about the z axis through the coordinate origin.
long BuildSolidRevolution(tagSolid* solid, long n, double d1, double d2, double h, double angle, long colour,
                          qxpos o) {
    if (!Usable(solid) || n < 1) return -1;
    std::vector<qxpos> top, bottom, topNormals, bottomNormals;
    try {
        top.resize(n);
        bottom.resize(n);
        // A negative height puts the top ring below the bottom one: each cap then faces the other way.
        const double topZ = h < 0 ? -1.0 : 1.0;
        topNormals.assign(n, qxpos{0, 0, topZ});
        bottomNormals.assign(n, qxpos{0, 0, -topZ});
    } catch (const std::bad_alloc&) {
        return -6;
    } catch (const std::length_error&) {
        return -6; // a count beyond what any array holds
    }
    const double theta = 2 * std::numbers::pi / n;
    // A negative diameter is the same circle; taken signed it would turn its ring half round, against
    // the radial side normals.
    const double r1 = std::fabs(d1) / 2, r2 = std::fabs(d2) / 2;
    for (long k = 0; k < n; ++k) {
        const double c = std::cos(k * theta), s = std::sin(k * theta);
        top[k] = {o.x + c * r1, o.y + s * r1, o.z + h};
        bottom[k] = {o.x + c * r2, o.y + s * r2, o.z};
    }
    auto clean = [](double v) { return std::fabs(v) < 1e-10 ? 0.0 : v; };
    for (long i = 1; i <= n; ++i) {
        const long j = i % n;
        const double phi = (i - 0.5) * theta;
        // Each side runs counter-clockwise along its lower ring, so that it winds about its outward normal.
        const qxpos up[4] = {bottom[i - 1], bottom[j], top[j], top[i - 1]};
        const qxpos down[4] = {top[i - 1], top[j], bottom[j], bottom[i - 1]};
        AddQuad(solid, h < 0 ? down : up, {clean(std::cos(phi)), clean(std::sin(phi)), 0.0}, colour);
    }
    // The upper cap runs counter-clockwise seen from above, the lower one clockwise.
    std::vector<qxpos> reversed;
    if (h < 0) {
        reversed.assign(top.rbegin(), top.rend());
        slAddSurfSolid(solid, n, reversed.data(), topNormals.data(), colour);
        slAddSurfSolid(solid, n, bottom.data(), bottomNormals.data(), colour);
    } else {
        slAddSurfSolid(solid, n, top.data(), topNormals.data(), colour);
        reversed.assign(bottom.rbegin(), bottom.rend());
        slAddSurfSolid(solid, n, reversed.data(), bottomNormals.data(), colour);
    }
    if (std::fabs(angle) <= 1e-10) return 0;
    // Points are row vectors (p' = p·M), for which the library's z rotation of a positive angle turns
    // clockwise; the negated angle turns the solid counter-clockwise.
    tagSLm4x4s turn;
    slM4x4pRotZ(&turn, -angle * std::numbers::pi / 180.0);
    return slMultiM4x4Solid(solid, &turn);
}

} // namespace

tagSolid* slCreateSolid() {
    auto* solid = static_cast<tagSolid*>(std::calloc(1, sizeof(tagSolid)));
    if (solid) {
        solid->divide = 48;
        solid->vertexSize = 3;
    }
    return solid;
}

tagSolid* slDestroySolid(tagSolid* solid) {
    if (!solid) return nullptr;
    for (tagSolidSurf* s = solid->surfaces; s;) {
        tagSolidSurf* next = s->next;
        FreeSurface(s);
        s = next;
    }
    std::free(solid);
    return nullptr;
}

void slSetDivideCntSolid(tagSolid* solid, long n) {
    if (solid) solid->divide = static_cast<int32_t>(n);
}

long slAddSurfSolid(tagSolid* solid, long count, qxpos* vertices, qxpos* normals, long colour) {
    if (!Usable(solid) || !vertices || !normals || count < 0) return -1;
    auto* s = static_cast<tagSolidSurf*>(std::calloc(1, sizeof(tagSolidSurf)));
    const std::size_t values = static_cast<std::size_t>(count) * 3;
    if (s) {
        s->vertices = static_cast<double*>(std::malloc(values * sizeof(double) + 1));
        s->normals = static_cast<double*>(std::malloc(values * sizeof(double) + 1));
    }
    if (!s || !s->vertices || !s->normals) {
        if (s) FreeSurface(s);
        return -6;
    }
    for (long i = 0; i < count; ++i) {
        const double v[3] = {vertices[i].x, vertices[i].y, vertices[i].z};
        const double n[3] = {normals[i].x, normals[i].y, normals[i].z};
        std::memcpy(s->vertices + 3 * i, v, sizeof v);
        std::memcpy(s->normals + 3 * i, n, sizeof n);
    }
    s->count = static_cast<int32_t>(count);
    s->colour = static_cast<int32_t>(colour);
    s->next = solid->surfaces;
    solid->surfaces = s;
    return 0;
}

long slBuildSolidBox(tagSolid* solid, double sx, double sz, double sy, long colour, qxpos origin) {
    if (!Usable(solid)) return 0;
    // A negative size measures the box from its far corner: the same box, so the faces keep their
    // outward normals and winding.
    const double X0 = std::min(origin.x, origin.x + sx), X1 = std::max(origin.x, origin.x + sx);
    const double Y0 = std::min(origin.y, origin.y + sy), Y1 = std::max(origin.y, origin.y + sy);
    const double Z0 = std::min(origin.z, origin.z + sz), Z1 = std::max(origin.z, origin.z + sz);
    struct Face {
        qxpos normal;
        qxpos v[4];
    };
    const Face faces[6] = {
        {{0, -1, 0}, {{X0, Y0, Z0}, {X1, Y0, Z0}, {X1, Y0, Z1}, {X0, Y0, Z1}}},
        {{0, 1, 0}, {{X0, Y1, Z1}, {X1, Y1, Z1}, {X1, Y1, Z0}, {X0, Y1, Z0}}},
        {{0, 0, 1}, {{X0, Y0, Z1}, {X1, Y0, Z1}, {X1, Y1, Z1}, {X0, Y1, Z1}}},
        {{1, 0, 0}, {{X1, Y0, Z0}, {X1, Y1, Z0}, {X1, Y1, Z1}, {X1, Y0, Z1}}},
        {{-1, 0, 0}, {{X0, Y0, Z0}, {X0, Y0, Z1}, {X0, Y1, Z1}, {X0, Y1, Z0}}},
        {{0, 0, -1}, {{X0, Y0, Z0}, {X0, Y1, Z0}, {X1, Y1, Z0}, {X1, Y0, Z0}}},
    };
    for (const Face& f : faces)
        AddQuad(solid, f.v, f.normal, colour);
    return 0;
}

long slBuildSolidBar(tagSolid* solid, double d, double h, long colour, qxpos origin) {
    if (!solid) return -1;
    return BuildSolidRevolution(solid, solid->divide, d, d, h, 0.0, colour, origin);
}

long slBuildSolidCone(tagSolid* solid, double d1, double d2, double h, long colour, qxpos origin) {
    if (!solid) return -1;
    return BuildSolidRevolution(solid, solid->divide, d1, d2, h, 0.0, colour, origin);
}

long slBuildSolidPrism(tagSolid* solid, double d, double h, long n, double angle, long colour, qxpos origin) {
    return BuildSolidRevolution(solid, n, d, d, h, angle, colour, origin);
}

long slBuildSolidPyramid(tagSolid* solid, double d1, double d2, double h, long n, double angle, long colour,
                         qxpos origin) {
    return BuildSolidRevolution(solid, n, d1, d2, h, angle, colour, origin);
}

long slMultiM4x4Solid(tagSolid* solid, tagSLm4x4s* m) {
    if (!Usable(solid) || !m) return -1;
    for (tagSolidSurf* s = solid->surfaces; s; s = s->next) {
        for (int32_t i = 0; i < s->count; ++i) {
            double* v = s->vertices + 3 * i;
            double* n = s->normals + 3 * i;
            const qxpos pv = slMultiM4x4({v[0], v[1], v[2]}, m);
            const qxpos pn = slMultiM3x3({n[0], n[1], n[2]}, m);
            v[0] = pv.x, v[1] = pv.y, v[2] = pv.z;
            n[0] = pn.x, n[1] = pn.y, n[2] = pn.z;
        }
    }
    return 0;
}

long slShowSolid(tagSolid* solid, long flags) {
    // The surfaces hold three doubles per vertex; another vertex size would read them with a wrong stride.
    if (!Usable(solid)) return -1;
    slRender(flags);
    const bool cull = flags & 0x20;
    if (cull) {
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (const tagSolidSurf* s = solid->surfaces; s; s = s->next) {
        if (!(flags & 0x100)) slSetColor(s->colour);
        glVertexPointer(solid->vertexSize, GL_DOUBLE, 0, s->vertices);
        glNormalPointer(GL_DOUBLE, 0, s->normals);
        glDrawArrays(GL_POLYGON, 0, s->count);
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (cull) glDisable(GL_CULL_FACE);
    return 0;
}
