// Exported facet queries: placed meshes or sets against each other (static and with moving root
// boxes), the clearance search along a direction and the sphere queries.
#include "cutsolid/collision/tree_query.h"

#include "cutsolid/collision/sphere_query.h"

#include "cutsolid/collision/colmath.h"
#include "cutsolid/collision/primitive_tests.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace colmath;

namespace {

// Upper bound of the clearance search's steps in either direction.
constexpr int64_t kMaxClearanceSteps = 1000000;
// How far beyond the squared radius a triangle still touches a sphere.
constexpr double kSphereSlack = 1e-10;

void FillCommon(tagaabbtreecollider& ctx, int32_t mode, tagaabbtreemodel* a, tagaabbtreemodel* b,
                const tagSLm4x4s* placeA, const tagSLm4x4s* placeB, double tolerance) {
    ctx = tagaabbtreecollider{};
    ctx.status = kColStopAtFirst;
    ctx.fullBoxTest = 1;
    ctx.mode = mode;
    ctx.model1 = a;
    ctx.model2 = b;
    ctx.matrix1 = *placeA;
    ctx.matrix2 = *placeB;
    ctx.tolerance = tolerance;
}

bool MeshReady(const SLfacet* m) {
    return m && m->tree && m->triIndex;
}
bool SetReady(const tagfacets* s) {
    return s && s->tree;
}

} // namespace

long slCollisionFacetXFacet(SLfacet* a, SLfacet* b, tagSLm4x4s* placeA, tagSLm4x4s* placeB,
                            double tolerance) {
    if (!MeshReady(a) || !MeshReady(b) || !placeA || !placeB) return -601;
    tagaabbtreecollider ctx;
    FillCommon(ctx, kColMeshMesh, a->tree, b->tree, placeA, placeB, tolerance);
    ctx.polygons1 = a->triIndex;
    ctx.polygons2 = b->triIndex;
    return CollideAABBTrees(&ctx);
}

long slCollisionFacetsXFacets(tagfacets* a, tagfacets* b, tagSLm4x4s* placeA, tagSLm4x4s* placeB,
                              double tolerance) {
    if (!SetReady(a) || !SetReady(b) || !placeA || !placeB) return -601;
    tagaabbtreecollider ctx;
    FillCommon(ctx, kColSetSet, a->tree, b->tree, placeA, placeB, tolerance);
    ctx.set1 = a;
    ctx.set2 = b;
    return CollideAABBTrees(&ctx);
}

namespace {

// Runs a filled context with debug recording into an optional counter record.
long DebugQuery(tagaabbtreecollider& ctx, tagdbgcolcounter* counter) {
    ctx.mode |= kColDebug;
    int64_t pairs[2 * 32];
    if (counter) {
        ctx.pairs = pairs;
        ctx.pairCapacity = 32;
    }
    const long rc = CollideAABBTrees(&ctx);
    if (!counter) return rc;
    AddDebugCounts(ctx, counter);
    counter->debugCounter += ctx.debugCounter;
    counter->branches = ctx.branches;
    counter->lastSquaredDistance = ctx.lastContact.squaredDistance;
    for (int k = 0; k < 3; ++k)
        counter->lastTriangle[k] = ctx.lastContact.triangle[k];
    for (int k = 0; k < 2; ++k) {
        counter->lastCapsule[k] = ctx.lastContact.capsule[k];
        counter->lastClosest[k] = ctx.lastContact.closest[k];
    }
    return rc;
}

} // namespace

long slCollisionFacetXFacet_DbgCounter(SLfacet* a, SLfacet* b, tagSLm4x4s* placeA, tagSLm4x4s* placeB,
                                       double tolerance, tagdbgcolcounter* counter) {
    if (!MeshReady(a) || !MeshReady(b) || !placeA || !placeB) return -601;
    tagaabbtreecollider ctx;
    FillCommon(ctx, kColMeshMesh, a->tree, b->tree, placeA, placeB, tolerance);
    ctx.polygons1 = a->triIndex;
    ctx.polygons2 = b->triIndex;
    return DebugQuery(ctx, counter);
}

long slCollisionFacetsXFacets_DbgCounter(tagfacets* a, tagfacets* b, tagSLm4x4s* placeA, tagSLm4x4s* placeB,
                                         double tolerance, tagdbgcolcounter* counter) {
    if (!SetReady(a) || !SetReady(b) || !placeA || !placeB) return -601;
    tagaabbtreecollider ctx;
    FillCommon(ctx, kColSetSet, a->tree, b->tree, placeA, placeB, tolerance);
    ctx.set1 = a;
    ctx.set2 = b;
    return DebugQuery(ctx, counter);
}

namespace {

long MovingQuery(tagaabbtreemodel* ma, tagaabbtreemodel* mb, tagSLm4x4s* placeA, tagSLm4x4s* placeB,
                 qxpos* start, qxpos* end, double* firstTime, double* lastTime, double tolerance) {
    if (!placeA || !placeB || !start || !end || !firstTime || !lastTime) return -601;
    tagaabbtreecollider ctx;
    FillCommon(ctx, kColMovingBoxes, ma, mb, placeA, placeB, tolerance);
    const double s[3] = {start->x, start->y, start->z};
    const double e[3] = {end->x, end->y, end->z};
    for (int k = 0; k < 3; ++k) {
        ctx.motionStart[k] = s[k];
        ctx.motionEnd[k] = e[k];
        ctx.motionVector[k] = e[k] - s[k];
    }
    ctx.firstTime = firstTime;
    ctx.lastTime = lastTime;
    return CollideAABBTrees(&ctx);
}

} // namespace

long slColMovingAABBXAABB(SLfacet* a, SLfacet* b, tagSLm4x4s* placeA, tagSLm4x4s* placeB, qxpos* start,
                          qxpos* end, double* firstTime, double* lastTime, double tolerance) {
    if (!MeshReady(a) || !MeshReady(b)) return -601;
    return MovingQuery(a->tree, b->tree, placeA, placeB, start, end, firstTime, lastTime, tolerance);
}

long slColMovingAABBXAABBs(tagfacets* a, tagfacets* b, tagSLm4x4s* placeA, tagSLm4x4s* placeB, qxpos* start,
                           qxpos* end, double* firstTime, double* lastTime, double tolerance) {
    if (!SetReady(a) || !SetReady(b)) return -601;
    return MovingQuery(a->tree, b->tree, placeA, placeB, start, end, firstTime, lastTime, tolerance);
}

long slColDistFacetXFacet(SLfacet* a, SLfacet* b, tagSLm4x4s* placeA, tagSLm4x4s* placeB, qxpos* direction,
                          double step, qxpos* offset) {
    if (!placeB || !direction || !offset) return -601;
    const qxpos& d = *direction;
    const double big = std::fmax(std::fabs(d.x), std::fmax(std::fabs(d.y), std::fabs(d.z)));
    // A zero direction has no unit vector; a long one has, though its length overflows.
    if (!(big > 0.0) || !std::isfinite(big)) return -1;
    const double s = std::max(0.1, step);
    const qxpos u = UnitByLargest(d);
    auto testAt = [&](int64_t k, double tolerance) {
        tagSLm4x4s move;
        const qxpos d = Scale(u, static_cast<double>(k) * s);
        slM4x4pTransn(&move, d.x, d.y, d.z);
        tagSLm4x4s placed = slM4x4Concate(*placeB, move);
        return slCollisionFacetXFacet(a, b, placeA, &placed, tolerance);
    };
    auto write = [&](int64_t k) { *offset = Scale(u, static_cast<double>(k) * s); };

    int64_t k = 0;
    long rc = testAt(k, 10.0 * s);
    for (int64_t n = 0; rc > 0; ++n) {
        if (n >= kMaxClearanceSteps) {
            write(k);
            return -1;
        }
        k += 10;
        rc = testAt(k, 10.0 * s);
    }
    if (rc < 0) {
        write(k > 0 ? k - 10 : 0);
        return rc;
    }
    // Step back towards the first mesh until the next step would touch.
    int64_t r = k;
    for (int64_t n = 0;; ++n) {
        if (n >= kMaxClearanceSteps) {
            write(r);
            return -1; // the meshes never meet along -direction
        }
        rc = testAt(r - 1, s);
        if (rc != 0) break;
        --r;
    }
    write(r);
    return rc;
}

namespace {

// The sphere's centre in the set's own frame; false when it, or the placement, is not made of finite
// numbers: every box and triangle distance would then compare false and no triangle would touch.
bool SphereCentreInSet(const qxpos& centre, const tagSLm4x4s* placement, qxpos& out) {
    auto finite = [](const qxpos& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
    if (!finite(centre) || (placement && !FiniteMatrix(*placement))) return false;
    out = centre;
    if (placement) {
        const tagSLm4x4s inverse = slM4x4Inverse(*placement);
        out = slMultiM4x4(out, &inverse);
    }
    return finite(out);
}

} // namespace

long slCollisionSphereXFacets(tagfacets* set, qxpos* centre, double radius, tagSLm4x4s* placement,
                              double* distance) {
    if (!set || !centre || !set->tree) return -1;
    const tagoptaabbtreenode* root = QueryRoot(set->tree);
    if (!root) return -1;
    if (std::isnan(radius)) return -1;
    qxpos c;
    if (!SphereCentreInSet(*centre, placement, c)) return -1;
    const double r2 = radius * radius;
    // A triangle touches within kSphereSlack of the squared radius, and a box flush with it is as
    // far as the triangle: a box is left only when it is beyond that slack too.
    bool touched = false;
    double best = std::numeric_limits<double>::max();
    std::vector<const tagoptaabbtreenode*> pending{root};
    while (!pending.empty()) {
        const tagoptaabbtreenode* n = pending.back();
        pending.pop_back();
        if (!n || !n->box) return -1;
        const tagaabbbox& b = *n->box;
        const double cc[3] = {c.x, c.y, c.z};
        const double bc[3] = {b.cx, b.cy, b.cz}, bh[3] = {b.hx, b.hy, b.hz};
        double d2 = 0.0;
        bool outside = false;
        for (int k = 0; k < 3 && !outside; ++k) {
            const double lo = bc[k] - bh[k], hi = bc[k] + bh[k];
            const double gap = cc[k] < lo ? lo - cc[k] : (cc[k] > hi ? cc[k] - hi : 0.0);
            d2 += gap * gap;
            outside = d2 - r2 >= kSphereSlack;
        }
        if (outside) continue;
        if (IsLeaf(*n)) {
            const double* v = SetTriangleValues(*set, LeafPrimitive(*n));
            const qxpos p =
                ClosestPointOnTriangle(c, ValuesVertex(v, 0), ValuesVertex(v, 1), ValuesVertex(v, 2));
            const qxpos d = Sub(c, p);
            const double t2 = Dot(d, d);
            if (t2 - r2 < kSphereSlack) {
                touched = true;
                best = std::min(best, std::sqrt(t2));
            }
            continue;
        }
        const tagoptaabbtreenode* kids = ChildPair(*n);
        pending.push_back(kids + 1);
        pending.push_back(kids);
    }
    if (!touched) return 0;
    if (distance) *distance = best;
    return 1;
}

namespace {

// Squared distance from a point to a box, summed axis by axis as the sphere query sums it: a
// box is outside a sphere there exactly when this exceeds the squared radius.
inline double BoxDistance2(const double c[3], const tagaabbbox& b) {
    const double bc[3] = {b.cx, b.cy, b.cz}, bh[3] = {b.hx, b.hy, b.hz};
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double lo = bc[k] - bh[k], hi = bc[k] + bh[k];
        const double gap = c[k] < lo ? lo - c[k] : (c[k] > hi ? c[k] - hi : 0.0);
        d2 += gap * gap;
    }
    return d2;
}

struct SphereStep {
    const tagoptaabbtreenode* node;
    double reach2; // largest box distance on the way down: the sphere must hold all of them
};

// Depth-first stack: a nearest-first descent holds at most one node more than the depth.
class SphereSteps {
public:
    bool Empty() const { return size_ == 0; }
    SphereStep Pop() { return steps_[--size_]; }
    void Push(const SphereStep& s) {
        if (size_ == capacity_) Grow();
        steps_[size_++] = s;
    }

private:
    [[gnu::noinline]] void Grow() {
        if (steps_ == inline_) more_.assign(inline_, inline_ + size_);
        more_.resize(capacity_ * 2);
        capacity_ *= 2;
        steps_ = more_.data();
    }

    SphereStep inline_[64];
    std::vector<SphereStep> more_;
    SphereStep* steps_ = inline_;
    size_t size_ = 0, capacity_ = 64;
};

} // namespace

long slCollisionSpheresXFacets(tagfacets* set, const qxpos* centre, const double* radii, int32_t count,
                               const tagSLm4x4s* placement, int32_t* index, double* distance) {
    if (!set || !centre || !set->tree || (count > 0 && !radii)) return -1;
    const tagoptaabbtreenode* root = QueryRoot(set->tree);
    if (!root || !root->box) return -1;
    if (count <= 0) return 0;
    qxpos c;
    if (!SphereCentreInSet(*centre, placement, c)) return -1;
    for (int32_t i = 0; i < count; ++i) {
        if (std::isnan(radii[i])) return -1;
    }
    const double cc[3] = {c.x, c.y, c.z};
    constexpr int32_t kInline = 16;
    double inlineR2[kInline];
    std::vector<double> moreR2;
    double* r2 = inlineR2;
    if (count > kInline) {
        moreR2.resize(static_cast<size_t>(count));
        r2 = moreR2.data();
    }
    for (int32_t i = 0; i < count; ++i)
        r2[i] = radii[i] * radii[i];

    // A triangle answers radius i when every box above it lies within the sphere and its own
    // squared distance passes the slack rule; it answers every larger radius too. The result
    // is the smallest such index over all triangles, and the nearest triangle at that index.
    int32_t best = count; // none yet
    double best2 = std::numeric_limits<double>::max();
    // The box distance bounds a triangle's distance only up to rounding in the boxes and in the
    // closest point, both relative to the coordinates in play: allow far more than that before
    // leaving a box on distance alone.
    const tagaabbbox& rb = *root->box;
    const double scale = std::fabs(c.x) + std::fabs(c.y) + std::fabs(c.z) + std::fabs(rb.cx) +
                         std::fabs(rb.cy) + std::fabs(rb.cz) + rb.hx + rb.hy + rb.hz;
    const double slack = 1e-9 * (1.0 + scale);
    // Boxes whose reach exceeds the cut are left: beyond the largest radius, and once a triangle
    // answers, beyond its radius or too far to lie nearer than it or to be reached by the radius
    // before it.
    // The cut allows the touch slack on the radius and a little more for its own rounding.
    double cut2 = r2[count - 1] + 2.0 * kSphereSlack;
    auto tighten = [&]() {
        double floor2 = best2;
        if (best > 0) floor2 = std::max(floor2, r2[best - 1]);
        const double reach = std::sqrt(floor2 * (1.0 + 1e-9) + 2.0 * kSphereSlack + 1e-12) + slack;
        cut2 = std::min(r2[best] + 2.0 * kSphereSlack, reach * reach);
    };

    // A box whose distance is not a number is never outside a sphere of the radius-by-radius
    // query: it adds nothing to the reach.
    SphereSteps steps;
    const double rootD2 = BoxDistance2(cc, rb);
    const double rootReach2 = rootD2 > 0.0 ? rootD2 : 0.0;
    if (!(rootReach2 > cut2)) steps.Push({root, rootReach2});
    while (!steps.Empty()) {
        const SphereStep s = steps.Pop();
        if (s.reach2 > cut2) continue;
        const tagoptaabbtreenode& n = *s.node;
        if (IsLeaf(n)) {
            const double* v = SetTriangleValues(*set, LeafPrimitive(n));
            const qxpos p =
                ClosestPointOnTriangle(c, ValuesVertex(v, 0), ValuesVertex(v, 1), ValuesVertex(v, 2));
            const qxpos d = Sub(c, p);
            const double t2 = Dot(d, d);
            const int32_t last = best < count ? best : count - 1;
            for (int32_t i = 0; i <= last; ++i) {
                if (s.reach2 - r2[i] >= kSphereSlack || !(t2 - r2[i] < kSphereSlack)) continue;
                if (i < best || t2 < best2) {
                    best = i;
                    best2 = t2;
                    tighten();
                }
                break;
            }
            continue;
        }
        const tagoptaabbtreenode* kids = ChildPair(n);
        if (!kids || !kids[0].box || !kids[1].box) return -1;
        const double da = BoxDistance2(cc, *kids[0].box), db = BoxDistance2(cc, *kids[1].box);
        const double a2 = da > s.reach2 ? da : s.reach2;
        const double b2 = db > s.reach2 ? db : s.reach2;
        // The nearer child goes on top.
        const bool firstNearer = a2 <= b2;
        const SphereStep nearer = firstNearer ? SphereStep{kids, a2} : SphereStep{kids + 1, b2};
        const SphereStep farther = firstNearer ? SphereStep{kids + 1, b2} : SphereStep{kids, a2};
        if (!(farther.reach2 > cut2)) steps.Push(farther);
        if (!(nearer.reach2 > cut2)) steps.Push(nearer);
    }
    if (best == count) return 0;
    if (index) *index = best;
    if (distance) *distance = std::sqrt(best2);
    return 1;
}

long slColSphereXFacetList(SLg3sphere* sphere, tagfacetlist* triangle) {
    if (!sphere || !triangle || !triangle->vtx || triangle->count < 3) return 0;
    const qxpos centre = Make(sphere->x, sphere->y, sphere->z);
    const qxpos* v = triangle->vtx;
    const qxpos closest = ClosestPointOnTriangle(centre, v[0], v[1], v[2]);
    const qxpos d = Sub(centre, closest);
    const float r2 = sphere->r * sphere->r;
    return static_cast<double>(r2) >= Dot(d, d) ? 1 : 0;
}
