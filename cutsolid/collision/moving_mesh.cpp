// A facet mesh moving in a straight line against a solid (a B-rep, a revolved solid or another mesh):
// every triangle of the mesh is swept along the motion into a prism of eight triangles, and the prisms
// are intersected with the triangles of the solid's surface. The motion is not sampled, so a thin
// solid cannot be jumped over.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"

namespace {

constexpr double kBoxMargin = 0.01; // the margin of stored polygon boxes
constexpr double kFront = 0.001;
constexpr double kAway = -0.05;

// Prism triangle tags: place bits 1 start cap, 2 side, 4 end cap; 32 / 64 the two side triangles.
constexpr int kStartCap = 1, kEndCap = 4, kSideFirst = 34, kSideSecond = 66;

struct Box {
    double lo[3], hi[3];
};

struct Tri {
    qxpos v[3];
    Box box;
    int tag = 0;
};

qxpos Add(qxpos a, qxpos b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
qxpos Sub(qxpos a, qxpos b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
qxpos Scale(qxpos a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(qxpos a, qxpos b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
qxpos Cross(qxpos a, qxpos b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(qxpos a) {
    return std::sqrt(Dot(a, a));
}

Box BoxOf(const qxpos* p, int n, double margin) {
    Box b{{p[0].x, p[0].y, p[0].z}, {p[0].x, p[0].y, p[0].z}};
    for (int i = 1; i < n; ++i) {
        const double c[3] = {p[i].x, p[i].y, p[i].z};
        for (int k = 0; k < 3; ++k)
            b.lo[k] = std::fmin(b.lo[k], c[k]), b.hi[k] = std::fmax(b.hi[k], c[k]);
    }
    for (int k = 0; k < 3; ++k)
        b.lo[k] -= margin, b.hi[k] += margin;
    return b;
}

Box FromMinMax(const tagMinMax3& m) {
    return {{m.xmin, m.ymin, m.zmin}, {m.xmax, m.ymax, m.zmax}};
}

// Closed test: boxes that touch are not apart.
bool Apart(const Box& a, const Box& b) {
    for (int k = 0; k < 3; ++k)
        if (a.lo[k] > b.hi[k] || b.lo[k] > a.hi[k]) return true;
    return false;
}

Box Carried(const Box& b, const tagSLm4x4s* m) {
    if (m == nullptr) return b;
    tagMinMax3 mm{b.lo[0], b.lo[1], b.lo[2], b.hi[0], b.hi[1], b.hi[2]};
    slRotate3DMinMaxD(&mm, m);
    return FromMinMax(mm);
}

qxpos Place(qxpos p, const tagSLm4x4s* m) {
    return m != nullptr ? slMultiM4x4(p, m) : p;
}

// One triangle per polygon side fan, placed by the matrix; `source` names the polygon of each.
void Triangulate(const SLfacet* mesh, const tagSLm4x4s* m, std::vector<Tri>& out,
                 std::vector<const tagfacetlist*>* source = nullptr) {
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        for (int i = 1; i + 1 < p->count; ++i) {
            Tri t;
            t.v[0] = Place(p->vtx[0], m), t.v[1] = Place(p->vtx[i], m), t.v[2] = Place(p->vtx[i + 1], m);
            t.box = BoxOf(t.v, 3, kBoxMargin);
            out.push_back(t);
            if (source != nullptr) source->push_back(p);
        }
}

// The solid's surface as triangles, built once per call when a first prism passes the box test.
class Target {
public:
    virtual ~Target() = default;
    // The box of the solid, placed.
    virtual Box SolidBox() const = 0;
    // false when the surface cannot be made.
    bool Ensure() {
        if (built_) return ok_;
        built_ = true;
        SLfacet* mesh = slCreateFacet();
        if (mesh == nullptr) return ok_ = false;
        ok_ = Surface(mesh);
        if (ok_) Triangulate(mesh, matrix_, tris_);
        slDestroyFacet(mesh);
        return ok_;
    }
    const std::vector<Tri>& Triangles() const { return tris_; }
    const tagSLm4x4s* Matrix() const { return matrix_; }

protected:
    explicit Target(const tagSLm4x4s* matrix) : matrix_(matrix) {}
    virtual bool Surface(SLfacet* mesh) const = 0;
    const tagSLm4x4s* matrix_;

private:
    bool built_ = false, ok_ = false;
    std::vector<Tri> tris_;
};

class BrepTarget : public Target {
public:
    BrepTarget(const tagBreps* b, const tagSLm4x4s* m) : Target(m), b_(b) {}
    Box SolidBox() const override { return Carried(FromMinMax(b_->minmax), matrix_); }
    bool Surface(SLfacet* mesh) const override { return slCnvBrepToFacet(mesh, b_) >= 0; }

private:
    const tagBreps* b_;
};

class RvlTarget : public Target {
public:
    RvlTarget(const tagRvls* r, const tagSLm4x4s* m) : Target(m), r_(r) {}
    // From the profile's start points: [-r, r] across, the start z range along the axis.
    Box SolidBox() const override {
        double r = 0, z1 = 1e300, z2 = -1e300;
        for (const tagRvlForms* f = r_->forms; f != nullptr; f = f->next) {
            r = std::fmax(r, f->start.x);
            z1 = std::fmin(z1, f->start.z);
            z2 = std::fmax(z2, f->start.z);
        }
        return Carried({{-r, -r, z1}, {r, r, z2}}, matrix_);
    }
    bool Surface(SLfacet* mesh) const override { return slCnvRvlToFacet(mesh, r_, 0.0) >= 0; }

private:
    const tagRvls* r_;
};

class FacetTarget : public Target {
public:
    FacetTarget(const SLfacet* f, const tagSLm4x4s* m) : Target(m), f_(f) {}
    Box SolidBox() const override { return Carried(MeshBox(f_), matrix_); }
    bool Surface(SLfacet* mesh) const override { return slCopyFacet(mesh, f_) == 0; }
    // The mesh's extent from its vertices: a stored box that was never set must not hide a contact.
    static Box MeshBox(const SLfacet* m) {
        Box b{{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}};
        for (const tagfacetlist* p = m->head; p != nullptr; p = p->next) {
            const Box pb = BoxOf(p->vtx, p->count, kBoxMargin);
            for (int k = 0; k < 3; ++k)
                b.lo[k] = std::fmin(b.lo[k], pb.lo[k]), b.hi[k] = std::fmax(b.hi[k], pb.hi[k]);
        }
        return b;
    }

private:
    const SLfacet* f_;
};

// The eight triangles of the sweep of (q0, q1, q2) along d: per edge (qk, qk+1, qk + d) and
// (qk + d, qk+1, qk+1 + d), then the start cap (q0, q2, q1) and the end cap moved by d.
void BuildTaggedSweepPrism(const qxpos q[3], qxpos d, Tri prism[8], Box& box) {
    int i = 0;
    for (int k = 0; k < 3; ++k) {
        const qxpos a = q[k], b = q[(k + 1) % 3];
        prism[i].v[0] = a, prism[i].v[1] = b, prism[i].v[2] = Add(a, d), prism[i++].tag = kSideFirst;
        prism[i].v[0] = Add(a, d), prism[i].v[1] = b, prism[i].v[2] = Add(b, d), prism[i++].tag = kSideSecond;
    }
    prism[i].v[0] = q[0], prism[i].v[1] = q[2], prism[i].v[2] = q[1], prism[i++].tag = kStartCap;
    prism[i].v[0] = Add(q[0], d), prism[i].v[1] = Add(q[1], d), prism[i].v[2] = Add(q[2], d);
    prism[i].tag = kEndCap;
    for (int k = 0; k < 8; ++k)
        prism[k].box = BoxOf(prism[k].v, 3, kBoxMargin);
    const qxpos corners[6] = {q[0], q[1], q[2], Add(q[0], d), Add(q[1], d), Add(q[2], d)};
    box = BoxOf(corners, 6, kBoxMargin);
}

bool BuildTri(SLg3tri& t, const qxpos v[3]) {
    return slG3BuildTri3Vrtx(&t, v[0].x, v[0].y, v[0].z, v[1].x, v[1].y, v[1].z, v[2].x, v[2].y, v[2].z) == 0;
}

// Where the segment a-b crosses the triangle, if it does.
bool SegmentCrossesTri(qxpos a, qxpos b, const SLg3tri& t, qxpos& at) {
    SLg3lseg s;
    if (slG3BuildLSeg2Vrtx(&s, a.x, a.y, a.z, b.x, b.y, b.z) != 0) return false;
    SLg3sol sol{};
    if (slG3SolLSegXPlane(&s, &t.plane, &sol) != 0 || sol.code == 0) return false;
    if (slG3LocVrtxOnTri(sol.x, sol.y, sol.z, &t) == 2) return false;
    at = {sol.x, sol.y, sol.z};
    return true;
}

double DistanceToLine(qxpos p, qxpos a, qxpos b) {
    const qxpos ab = Sub(b, a);
    const double l = Length(ab);
    if (l < 1e-10) return Length(Sub(p, a));
    return Length(Cross(Sub(p, a), ab)) / l;
}

// The fraction of the motion at which a crossing on prism triangle T lies (see the tag table).
double Fraction(const Tri& T, bool edgeOfT, int edge, qxpos at) {
    if (T.tag == kStartCap) return 0;
    if (T.tag == kEndCap) return 1;
    const qxpos* v = T.v;
    auto along = [&](qxpos from, qxpos to) {
        const double l = Length(Sub(to, from));
        return l < 1e-10 ? 1.0 : Length(Sub(at, from)) / l;
    };
    auto across = [&](qxpos a, qxpos b, qxpos ref) {
        const double r = DistanceToLine(ref, a, b);
        return r < 1e-10 ? 1.0 : DistanceToLine(at, a, b) / r;
    };
    if (T.tag == kSideFirst) { // (qk, qk+1, qk + d)
        if (!edgeOfT) return across(v[0], v[1], v[2]);
        if (edge == 0) return 0;
        if (edge == 1) return along(v[1], v[2]);
        return 1 - along(v[2], v[0]);
    }
    // (qk + d, qk+1, qk+1 + d)
    if (!edgeOfT) return 1 - across(v[2], v[0], v[1]);
    if (edge == 0) return 1 - along(v[0], v[1]);
    if (edge == 1) return along(v[1], v[2]);
    return 1;
}

// The edges of T against U, then U's against T; the first crossing, or with `fraction` every crossing
// and the least fraction of them (-1 when none).
bool TrianglesCrossFraction(const Tri& T, const Tri& U, qxpos* point, double* fraction) {
    SLg3tri t, u;
    if (!BuildTri(t, T.v) || !BuildTri(u, U.v)) return false;
    bool any = false;
    if (fraction != nullptr) *fraction = -1;
    for (int pass = 0; pass < 2; ++pass) {
        const Tri& E = pass == 0 ? T : U;
        const SLg3tri& other = pass == 0 ? u : t;
        for (int k = 0; k < 3; ++k) {
            qxpos at;
            if (!SegmentCrossesTri(E.v[k], E.v[(k + 1) % 3], other, at)) continue;
            if (point != nullptr && !any) *point = at;
            any = true;
            if (fraction == nullptr) return true;
            const double f = Fraction(T, pass == 0, k, at);
            if (*fraction < 0 || f < *fraction) *fraction = f;
        }
    }
    return any;
}

bool TrianglesCross(const Tri& T, const Tri& U, qxpos* point) {
    return TrianglesCrossFraction(T, U, point, nullptr);
}

// The prism's faces point outward when its triangle faces along the motion; the sweep of a triangle
// facing back is the same volume with every face turned inward. +1 or -1 to make them outward.
double PrismOutward(const Tri prism[8]) {
    const Tri& end = prism[7];
    const qxpos n = Cross(Sub(end.v[1], end.v[0]), Sub(end.v[2], end.v[0]));
    const qxpos d = Sub(end.v[0], prism[6].v[0]);
    return Dot(n, d) < 0 ? -1.0 : 1.0;
}

// U against the prism's faces: outside one face, no contact; crossing a face, a contact there; behind
// every face, U lies inside and its centroid is the contact.
bool PrismMeetsTriangle(const Tri prism[8], const Tri& U, qxpos* point) {
    bool straddled = false;
    const double outward = PrismOutward(prism);
    for (int i = 0; i < 8; ++i) {
        const Tri& F = prism[i];
        const qxpos n = Scale(Cross(Sub(F.v[1], F.v[0]), Sub(F.v[2], F.v[0])), outward);
        int front = 0;
        bool clear = false;
        for (const qxpos& uk : U.v) {
            const qxpos w = Sub(uk, F.v[0]);
            double c = 0;
            if (slG3CosAngle2Vector(w.x, w.y, w.z, n.x, n.y, n.z, &c) != 0) c = 0;
            if (c > -kFront) ++front;
            if (c >= kFront) clear = true;
        }
        if (front == 3 && clear) return false;
        if (front == 0) continue;
        if (TrianglesCross(F, U, point)) return true;
        straddled = true;
    }
    if (straddled) return false;
    if (point != nullptr) *point = Scale(Add(Add(U.v[0], U.v[1]), U.v[2]), 1.0 / 3);
    return true;
}

bool FindPrismContact(const Tri prism[8], const Box& prismBox, const std::vector<Tri>& target, qxpos* point) {
    for (const Tri& U : target)
        if (!Apart(U.box, prismBox) && PrismMeetsTriangle(prism, U, point)) return true;
    return false;
}

// Moves the contact back against the motion onto the moving triangle's plane when the foot lies on it.
void ProjectContactToPolygon(qxpos& point, const Tri& polygon, qxpos v) {
    SLg3tri t;
    qxpos at;
    if (BuildTri(t, polygon.v) && SegmentCrossesTri(point, Add(point, v), t, at)) point = at;
}

qxpos Motion(const qxpos* start, const qxpos* end) {
    if (start != nullptr && end != nullptr) return Sub(*end, *start);
    if (start != nullptr) return Scale(*start, -1);
    if (end != nullptr) return *end;
    return {0, 0, 0};
}

Box Swept(Box b, qxpos d) {
    const double dk[3] = {d.x, d.y, d.z};
    for (int k = 0; k < 3; ++k)
        (dk[k] < 0 ? b.lo[k] : b.hi[k]) += dk[k];
    return b;
}

qxpos ToMeshFrame(qxpos p, const tagSLm4x4s* meshMatrix) {
    if (meshMatrix == nullptr) return p;
    const tagSLm4x4s inv = slM4x4Inverse(*meshMatrix);
    return slMultiM4x4(p, &inv);
}

// The moving mesh's triangles placed at the start; false when a polygon is not a triangle and the
// caller's polygons must match the triangles one to one.
bool MovingTriangles(const SLfacet* mesh, const tagSLm4x4s* m, std::vector<Tri>& tris,
                     std::vector<const tagfacetlist*>& source, bool trianglesOnly) {
    if (trianglesOnly)
        for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
            if (p->count != 3) return false;
    Triangulate(mesh, m, tris, &source);
    return true;
}

bool Finite(qxpos p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool Finite(const tagSLm4x4s* m) {
    if (m == nullptr) return true;
    for (const auto& row : m->m)
        for (const double v : row)
            if (!std::isfinite(v)) return false;
    return true;
}

// A motion or placement that is not made of finite numbers sweeps no place: the box tests compare
// false with it and the prisms cross at points that are not numbers.
bool Placeable(const Target& target, const tagSLm4x4s* meshMatrix, qxpos d) {
    return Finite(d) && Finite(target.Matrix()) && Finite(meshMatrix);
}

int32_t FirstContact(Target& target, const SLfacet* mesh, const tagSLm4x4s* meshMatrix, qxpos d,
                     qxpos* contact) {
    if (!Placeable(target, meshMatrix, d)) return -1;
    const Box solid = target.SolidBox();
    if (Apart(Swept(Carried(FacetTarget::MeshBox(mesh), meshMatrix), d), solid)) return 0;
    std::vector<Tri> moving;
    std::vector<const tagfacetlist*> source;
    MovingTriangles(mesh, meshMatrix, moving, source, false);
    for (const Tri& q : moving) {
        // A triangle facing away from the motion cannot lead it.
        const qxpos n = Cross(Sub(q.v[1], q.v[0]), Sub(q.v[2], q.v[0]));
        double c = 0;
        if (slG3CosAngle2Vector(n.x, n.y, n.z, d.x, d.y, d.z, &c) == 0 && c <= kAway) continue;
        Tri prism[8];
        Box prismBox;
        BuildTaggedSweepPrism(q.v, d, prism, prismBox);
        if (Apart(prismBox, solid)) continue;
        if (!target.Ensure()) return -1;
        qxpos point{};
        if (!FindPrismContact(prism, prismBox, target.Triangles(), &point)) continue;
        ProjectContactToPolygon(point, q, Scale(d, -2));
        if (contact != nullptr) *contact = ToMeshFrame(point, meshMatrix);
        return 1;
    }
    return 0;
}

int32_t CountContacts(Target& target, const SLfacet* mesh, const tagSLm4x4s* meshMatrix, qxpos d) {
    if (!Placeable(target, meshMatrix, d)) return -1;
    const Box solid = target.SolidBox();
    if (Apart(Swept(Carried(FacetTarget::MeshBox(mesh), meshMatrix), d), solid)) return 0;
    std::vector<Tri> moving;
    std::vector<const tagfacetlist*> source;
    if (!MovingTriangles(mesh, meshMatrix, moving, source, true)) return -1;
    int32_t count = 0;
    for (const Tri& q : moving) {
        Tri prism[8];
        Box prismBox;
        BuildTaggedSweepPrism(q.v, d, prism, prismBox);
        if (Apart(prismBox, solid)) continue;
        if (!target.Ensure()) return -1;
        if (FindPrismContact(prism, prismBox, target.Triangles(), nullptr)) ++count;
    }
    return count;
}

int32_t ListContacts(Target& target, const SLfacet* mesh, const tagSLm4x4s* meshMatrix, qxpos d, int32_t n,
                     tagfacetlist** polygons, qxpos* points) {
    if (!Placeable(target, meshMatrix, d)) return -1;
    const Box solid = target.SolidBox();
    std::vector<Tri> moving;
    std::vector<const tagfacetlist*> source;
    if (!MovingTriangles(mesh, meshMatrix, moving, source, true)) return -1;
    int32_t used = 0;
    for (size_t i = 0; i < moving.size() && used < n; ++i) {
        Tri prism[8];
        Box prismBox;
        BuildTaggedSweepPrism(moving[i].v, d, prism, prismBox);
        if (Apart(prismBox, solid)) continue;
        if (!target.Ensure()) return -1;
        qxpos point{};
        if (!FindPrismContact(prism, prismBox, target.Triangles(), &point)) continue;
        ProjectContactToPolygon(point, moving[i], Scale(d, -2));
        points[used] = ToMeshFrame(point, meshMatrix);
        polygons[used++] = const_cast<tagfacetlist*>(source[i]);
    }
    return 0;
}

// The three forms over any target, with the allocation failures of the work lists as -1.
template <class Fn> int32_t Guarded(Fn fn) {
    try {
        return fn();
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

} // namespace

int32_t slCollisionMoveBXMoveF(const tagBreps* solid, const SLfacet* mesh, const tagSLm4x4s* solidMatrix,
                               const tagSLm4x4s* meshMatrix, const qxpos* start, const qxpos* end,
                               qxpos* contact) {
    if (solid == nullptr || mesh == nullptr) return -1;
    return Guarded([&] {
        BrepTarget t(solid, solidMatrix);
        return FirstContact(t, mesh, meshMatrix, Motion(start, end), contact);
    });
}

int32_t slCollCountMoveBXMoveF(const tagBreps* solid, const SLfacet* mesh, const tagSLm4x4s* solidMatrix,
                               const tagSLm4x4s* meshMatrix, const qxpos* start, const qxpos* end) {
    if (solid == nullptr || mesh == nullptr) return -1;
    return Guarded([&] {
        BrepTarget t(solid, solidMatrix);
        return CountContacts(t, mesh, meshMatrix, Motion(start, end));
    });
}

int32_t slCollListMoveBXMoveF(const tagBreps* solid, const SLfacet* mesh, const tagSLm4x4s* solidMatrix,
                              const tagSLm4x4s* meshMatrix, const qxpos* start, const qxpos* end, int32_t n,
                              tagfacetlist** polygons, qxpos* points) {
    if (solid == nullptr || mesh == nullptr || n <= 0 || polygons == nullptr || points == nullptr) return -1;
    return Guarded([&] {
        BrepTarget t(solid, solidMatrix);
        return ListContacts(t, mesh, meshMatrix, Motion(start, end), n, polygons, points);
    });
}

int32_t slCollisionMoveRXMoveF(const tagRvls* solid, const SLfacet* mesh, const tagSLm4x4s* solidMatrix,
                               const tagSLm4x4s* meshMatrix, const qxpos* start, const qxpos* end,
                               qxpos* contact) {
    if (solid == nullptr || mesh == nullptr) return -1;
    return Guarded([&] {
        RvlTarget t(solid, solidMatrix);
        return FirstContact(t, mesh, meshMatrix, Motion(start, end), contact);
    });
}

int32_t slCollCountMoveRXMoveF(const tagRvls* solid, const SLfacet* mesh, const tagSLm4x4s* solidMatrix,
                               const tagSLm4x4s* meshMatrix, const qxpos* start, const qxpos* end) {
    if (solid == nullptr || mesh == nullptr) return -1;
    return Guarded([&] {
        RvlTarget t(solid, solidMatrix);
        return CountContacts(t, mesh, meshMatrix, Motion(start, end));
    });
}

int32_t slCollListMoveRXMoveF(const tagRvls* solid, const SLfacet* mesh, const tagSLm4x4s* solidMatrix,
                              const tagSLm4x4s* meshMatrix, const qxpos* start, const qxpos* end, int32_t n,
                              tagfacetlist** polygons, qxpos* points) {
    if (solid == nullptr || mesh == nullptr || n <= 0 || polygons == nullptr || points == nullptr) return -1;
    return Guarded([&] {
        RvlTarget t(solid, solidMatrix);
        return ListContacts(t, mesh, meshMatrix, Motion(start, end), n, polygons, points);
    });
}

int32_t slCollisionMoveFXMoveF(const SLfacet* solid, const SLfacet* mesh, const tagSLm4x4s* solidMatrix,
                               const tagSLm4x4s* meshMatrix, const qxpos* start, const qxpos* end,
                               qxpos* contact) {
    if (solid == nullptr || mesh == nullptr) return -1;
    return Guarded([&] {
        FacetTarget t(solid, solidMatrix);
        return FirstContact(t, mesh, meshMatrix, Motion(start, end), contact);
    });
}

int32_t slCollCountMoveFXMoveF(const SLfacet* solid, const SLfacet* mesh, const tagSLm4x4s* solidMatrix,
                               const tagSLm4x4s* meshMatrix, const qxpos* start, const qxpos* end) {
    if (solid == nullptr || mesh == nullptr) return -1;
    return Guarded([&] {
        FacetTarget t(solid, solidMatrix);
        return CountContacts(t, mesh, meshMatrix, Motion(start, end));
    });
}

int32_t slCollListMoveFXMoveF(const SLfacet* solid, const SLfacet* mesh, const tagSLm4x4s* solidMatrix,
                              const tagSLm4x4s* meshMatrix, const qxpos* start, const qxpos* end, int32_t n,
                              tagfacetlist** polygons, qxpos* points) {
    if (solid == nullptr || mesh == nullptr || n <= 0 || polygons == nullptr || points == nullptr) return -1;
    return Guarded([&] {
        FacetTarget t(solid, solidMatrix);
        return ListContacts(t, mesh, meshMatrix, Motion(start, end), n, polygons, points);
    });
}

int32_t slIsCollisionStillFXMoveF(const SLfacet* solid, const SLfacet* mesh, const tagSLm4x4s* solidMatrix,
                                  const tagSLm4x4s* meshMatrix, qxpos d, double* fraction) {
    if (solid == nullptr || mesh == nullptr) return -1;
    if (fraction != nullptr) *fraction = -1;
    return Guarded([&]() -> int32_t {
        FacetTarget target(solid, solidMatrix);
        if (!Placeable(target, meshMatrix, d)) return -1;
        const Box solidBox = target.SolidBox();
        if (Apart(Swept(Carried(FacetTarget::MeshBox(mesh), meshMatrix), d), solidBox)) return 0;
        std::vector<Tri> moving;
        std::vector<const tagfacetlist*> source;
        MovingTriangles(mesh, meshMatrix, moving, source, false);
        bool any = false;
        for (const Tri& q : moving) {
            Tri prism[8];
            Box prismBox;
            BuildTaggedSweepPrism(q.v, d, prism, prismBox);
            if (Apart(prismBox, solidBox)) continue;
            if (!target.Ensure()) return -1;
            double polygonFraction = -1;
            for (const Tri& T : prism)
                for (const Tri& U : target.Triangles()) {
                    if (Apart(T.box, U.box)) continue;
                    double f = -1;
                    if (!TrianglesCrossFraction(T, U, nullptr, fraction != nullptr ? &f : nullptr)) continue;
                    if (fraction == nullptr) return 1;
                    if (polygonFraction < 0 || f < polygonFraction) polygonFraction = f;
                }
            if (polygonFraction < 0) continue;
            any = true;
            if (*fraction < 0 || *fraction > polygonFraction) *fraction = polygonFraction;
        }
        return any ? 1 : 0;
    });
}
