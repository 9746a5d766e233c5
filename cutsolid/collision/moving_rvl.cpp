// A mesh moving in a straight line against a revolved solid: every triangle of the mesh that leads the
// motion is swept into a prism, and the prisms are intersected with the triangles of the solid's surface.
#include <cmath>
#include <new>
#include <vector>

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"

namespace {

// One triangle with its own bounding box, used alike for the moving mesh, the solid's surface and
// the prism faces. Prism faces are pushed with a zeroed box, which must be filled in before Apart
// reads it.
struct Tri {
    qxpos v[3];
    tagMinMax3 box;
};

// The box is seeded from p[0] and widened by the rest, so n must be at least 1. A seed of zeros
// would wrongly pull the origin into the box.
tagMinMax3 BoxOf(const qxpos* p, int n) {
    tagMinMax3 b{p[0].x, p[0].y, p[0].z, p[0].x, p[0].y, p[0].z};
    for (int i = 1; i < n; ++i) {
        b.xmin = std::fmin(b.xmin, p[i].x), b.ymin = std::fmin(b.ymin, p[i].y),
        b.zmin = std::fmin(b.zmin, p[i].z);
        b.xmax = std::fmax(b.xmax, p[i].x), b.ymax = std::fmax(b.ymax, p[i].y),
        b.zmax = std::fmax(b.zmax, p[i].z);
    }
    return b;
}

// The comparisons are strict, so boxes that merely touch are not apart: x ranges [0, 1] and [1, 2]
// go on to the finer test.
bool Apart(const tagMinMax3& a, const tagMinMax3& b) {
    return a.xmin > b.xmax || b.xmin > a.xmax || a.ymin > b.ymax || b.ymin > a.ymax || a.zmin > b.zmax ||
           b.zmin > a.zmax;
}

qxpos Add(const qxpos& a, const qxpos& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

qxpos Place(const qxpos& p, const tagSLm4x4s* m) {
    return m != nullptr ? slMultiM4x4(p, m) : p;
}

// Triangles of a mesh (polygons as fans), placed by the matrix.
std::vector<Tri> Triangles(const SLfacet* mesh, const tagSLm4x4s* m) {
    std::vector<Tri> out;
    // A polygon of 5 vertices gives (0,1,2), (0,2,3) and (0,3,4); one with fewer than 3 vertices
    // gives nothing.
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        for (int i = 1; i + 1 < p->count; ++i) {
            Tri t{{Place(p->vtx[0], m), Place(p->vtx[i], m), Place(p->vtx[i + 1], m)}, {}};
            t.box = BoxOf(t.v, 3);
            out.push_back(t);
        }
    return out;
}

// The revolved solid's box from its profile: [-r, r] in x and y, the start z range in z.
tagMinMax3 RvlBox(const tagRvls* rvl) {
    // The z limits start inverted so that the first form replaces both. Starts at x 5, z 0 and x
    // 8, z 10 give [-8, 8] in x and y and [0, 10] in z.
    double r = 0, z1 = 1e300, z2 = -1e300;
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next) {
        r = std::fmax(r, f->start.x);
        z1 = std::fmin(z1, f->start.z);
        z2 = std::fmax(z2, f->start.z);
    }
    return {-r, -r, z1, r, r, z2};
}

int32_t MoveRXMoveF(const tagRvls* solid, const SLfacet* mesh, const tagSLm4x4s* solidMatrix,
                    const tagSLm4x4s* meshMatrix, const qxpos* start, const qxpos* end, qxpos* contact) {
    // With both points the displacement is end minus start. A lone start means a move from there
    // to the origin, a lone end a move from the origin, and with neither the mesh is tested where
    // it stands.
    qxpos d{0, 0, 0};
    if (start != nullptr && end != nullptr)
        d = {end->x - start->x, end->y - start->y, end->z - start->z};
    else if (start != nullptr)
        d = {-start->x, -start->y, -start->z};
    else if (end != nullptr)
        d = *end;
    const std::vector<Tri> moving = Triangles(mesh, meshMatrix);
    if (moving.empty()) return 0;
    tagMinMax3 swept = moving[0].box;
    for (const Tri& t : moving) {
        // A straight move keeps the box's size and orientation, so its lowest and highest corners
        // at both ends of the motion bound the whole path.
        const qxpos ends[4] = {{t.box.xmin, t.box.ymin, t.box.zmin},
                               {t.box.xmax, t.box.ymax, t.box.zmax},
                               Add({t.box.xmin, t.box.ymin, t.box.zmin}, d),
                               Add({t.box.xmax, t.box.ymax, t.box.zmax}, d)};
        const tagMinMax3 b = BoxOf(ends, 4);
        swept = {std::fmin(swept.xmin, b.xmin), std::fmin(swept.ymin, b.ymin), std::fmin(swept.zmin, b.zmin),
                 std::fmax(swept.xmax, b.xmax), std::fmax(swept.ymax, b.ymax), std::fmax(swept.zmax, b.zmax)};
    }
    tagMinMax3 solidBox = RvlBox(solid);
    if (solidMatrix != nullptr) slRotate3DMinMaxD(&solidBox, solidMatrix);
    // Leaving here spares the conversion of the solid into facets, which is needed only when the
    // boxes meet.
    if (Apart(swept, solidBox)) return 0;

    SLfacet* surface = slCreateFacet();
    if (surface == nullptr) return -1;
    if (slCnvRvlToFacet(surface, solid, 0.0) < 0) {
        slDestroyFacet(surface);
        return -1;
    }
    // The triangles hold copies of the placed corners, so the facet set can be destroyed right
    // after this.
    const std::vector<Tri> target = Triangles(surface, solidMatrix);
    slDestroyFacet(surface);
    const double dl = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    for (const Tri& t : moving) {
        const qxpos& q0 = t.v[0];
        const qxpos& q1 = t.v[1];
        const qxpos& q2 = t.v[2];
        // A triangle that faces away from the motion cannot lead it.
        const qxpos e1{q1.x - q0.x, q1.y - q0.y, q1.z - q0.z}, e2{q2.x - q0.x, q2.y - q0.y, q2.z - q0.z};
        const qxpos n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        const double nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // The quotient is the cosine between normal and motion. A normal of (0,0,1) moving along
        // (0,0,-5) gives -1 and is skipped; sideways motion gives 0 and is kept. Without motion,
        // or for a triangle without area, there is no angle to judge, so nothing is skipped.
        if (dl > 0 && nl > 0 && (n.x * d.x + n.y * d.y + n.z * d.z) / (nl * dl) <= -0.05) continue;
        const qxpos p[3] = {q0, q1, q2};
        std::vector<Tri> prism;
        // Edge a-b sweeps a parallelogram, split along the diagonal from b to a + d. Three edges
        // give six side faces, and the two caps make eight.
        for (int k = 0; k < 3; ++k) {
            const qxpos& a = p[k];
            const qxpos& b = p[(k + 1) % 3];
            prism.push_back({{a, b, Add(a, d)}, {}});
            prism.push_back({{Add(a, d), b, Add(b, d)}, {}});
        }
        prism.push_back({{q0, q2, q1}, {}});
        prism.push_back({{Add(q0, d), Add(q1, d), Add(q2, d)}, {}});
        qxpos corners[6] = {q0, q1, q2, Add(q0, d), Add(q1, d), Add(q2, d)};
        const tagMinMax3 prismBox = BoxOf(corners, 6);
        if (Apart(prismBox, solidBox)) continue;
        for (Tri& s : prism)
            s.box = BoxOf(s.v, 3);
        for (const Tri& s : target) {
            if (Apart(s.box, prismBox)) continue;
            for (Tri& w : prism) {
                if (Apart(w.box, s.box)) continue;
                qxpos a0 = w.v[0], a1 = w.v[1], a2 = w.v[2], b0 = s.v[0], b1 = s.v[1], b2 = s.v[2];
                if (slCollisionTriXTri(&a0, &a1, &a2, &b0, &b1, &b2, 1) > 0) {
                    // The first hit in mesh order ends the search, so the point is not chosen by
                    // how early along the motion the contact happens. On a miss contact is left
                    // unwritten.
                    if (contact != nullptr) {
                        // The leading triangle's centre at the start, in the mesh's own frame.
                        qxpos c{(q0.x + q1.x + q2.x) / 3, (q0.y + q1.y + q2.y) / 3, (q0.z + q1.z + q2.z) / 3};
                        if (meshMatrix != nullptr) {
                            const tagSLm4x4s inv = slM4x4Inverse(*meshMatrix);
                            c = slMultiM4x4(c, &inv);
                        }
                        *contact = c;
                    }
                    return 1;
                }
            }
        }
    }
    return 0;
}

} // namespace

int32_t slCollisionMoveRXMoveF(const tagRvls* solid, const SLfacet* mesh, const tagSLm4x4s* solidMatrix,
                               const tagSLm4x4s* meshMatrix, const qxpos* start, const qxpos* end,
                               qxpos* contact) {
    if (solid == nullptr || mesh == nullptr || solid->forms == nullptr) return -1;
    // The triangle lists grow on the heap; running out of memory becomes the same -1 as a missing
    // argument instead of an exception leaving the library.
    try {
        return MoveRXMoveF(solid, mesh, solidMatrix, meshMatrix, start, end, contact);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}
