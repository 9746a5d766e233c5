// 3-D primitives: settings, creation and the builders of lines, segments, planes, faces, spheres and
// capsules.
#include "cutsolid/slgeometry.h"

#include "cutsolid/geometry/g3state.h"
#include "cutsolid/geometry/zeroalloc.h"

#include <cmath>
#include <cstdlib>

namespace {

// Per thread, like the 2-D settings: a worker cannot change another thread's tolerance mid-computation.
thread_local double tolerance = 0.0001;
thread_local bool unitVector = true;
thread_local long expectedCnvx = 0;

// The arrays the latest first push allocated and their size. The expected count can change under a
// polygon that is still being filled (another one initialised meanwhile), so later pushes are held to
// the arrays they write into.
struct Fill {
    const double* x = nullptr;
    long size = 0;
};
thread_local Fill fillCnvx;

void planeThrough(SLg3plane* p, double a, double b, double c, double px, double py, double pz) {
    G3SetPlaneNormal(p, a, b, c);
    p->d = -(p->a * px + p->b * py + p->c * pz);
}

// Edge plane of the edge Pi→Pj on a face with normal n: normal E × n through Pi, pointing out of the face.
void edgePlane(SLg3plane* e, const SLg3plane& face, double xi, double yi, double zi, double xj, double yj,
               double zj) {
    const double ex = xj - xi, ey = yj - yi, ez = zj - zi;
    planeThrough(e, ey * face.c - ez * face.b, ez * face.a - ex * face.c, ex * face.b - ey * face.a, xi, yi,
                 zi);
}

void facePlanes(SLg3plane& plane, SLg3plane* edges, const double* x, const double* y, const double* z,
                int n) {
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        edgePlane(&edges[i], plane, x[i], y[i], z[i], x[j], y[j], z[j]);
    }
}

struct FaceCorners {
    int i, j;
};

// The two vertices that span the polygon's plane with vertex 0: vertices 1 and 2 unless they lie on one
// line with it (a vertex in the middle of an edge, or a repeated vertex), then the first later pair that
// does not. A polygon with all vertices on one line keeps 1 and 2.
FaceCorners planeCorners(const double* x, const double* y, const double* z, int n) {
    for (int i = 1; i < n - 1; ++i) {
        const double ux = x[i] - x[0], uy = y[i] - y[0], uz = z[i] - z[0];
        const double uu = ux * ux + uy * uy + uz * uz;
        for (int j = i + 1; j < n; ++j) {
            const double vx = x[j] - x[0], vy = y[j] - y[0], vz = z[j] - z[0];
            const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
            const double vv = vx * vx + vy * vy + vz * vz;
            // sin of the angle between the two spans above 1e-12: not collinear in double precision
            if (cx * cx + cy * cy + cz * cz > 1e-24 * uu * vv) return {i, j};
        }
    }
    return {1, 2};
}

} // namespace

double G3SetLineVector(SLg3line* line, double dx, double dy, double dz) {
    const auto m = cutsolid::MeasureVector(dx * dx + dy * dy + dz * dz, unitVector);
    line->dx = dx / m.divisor;
    line->dy = dy / m.divisor;
    line->dz = dz / m.divisor;
    line->len = m.len;
    line->sqlen = m.sqlen;
    return m.length;
}

double G3SetPlaneNormal(SLg3plane* plane, double a, double b, double c) {
    const auto m = cutsolid::MeasureVector(a * a + b * b + c * c, unitVector);
    plane->a = a / m.divisor;
    plane->b = b / m.divisor;
    plane->c = c / m.divisor;
    plane->len = m.len;
    plane->sqlen = m.sqlen;
    return m.length;
}

double g3Tolerance() {
    return tolerance;
}

SLg3line* slG3CreateLine() {
    return cutsolid::AllocZeroed<SLg3line>();
}
SLg3lseg* slG3CreateLSeg() {
    return cutsolid::AllocZeroed<SLg3lseg>();
}
SLg3plane* slG3CreatePlane() {
    return cutsolid::AllocZeroed<SLg3plane>();
}
SLg3tri* slG3CreateTri() {
    return cutsolid::AllocZeroed<SLg3tri>();
}
SLg3quad* slG3CreateQuad() {
    return cutsolid::AllocZeroed<SLg3quad>();
}
SLg3cnvx* slG3CreateCnvx() {
    return cutsolid::AllocZeroed<SLg3cnvx>();
}
SLg3sphere* slG3CreateSphere() {
    return cutsolid::AllocZeroed<SLg3sphere>();
}
SLg3capsule* slG3CreateCapsule() {
    return cutsolid::AllocZeroed<SLg3capsule>();
}
SLg3line* slG3DestroyLine(SLg3line* p) {
    return cutsolid::FreeRecord(p);
}
SLg3lseg* slG3DestroyLSeg(SLg3lseg* p) {
    return cutsolid::FreeRecord(p);
}
SLg3plane* slG3DestroyPlane(SLg3plane* p) {
    return cutsolid::FreeRecord(p);
}
SLg3tri* slG3DestroyTri(SLg3tri* p) {
    return cutsolid::FreeRecord(p);
}
SLg3quad* slG3DestroyQuad(SLg3quad* p) {
    return cutsolid::FreeRecord(p);
}
SLg3sphere* slG3DestroySphere(SLg3sphere* p) {
    return cutsolid::FreeRecord(p);
}
SLg3capsule* slG3DestroyCapsule(SLg3capsule* p) {
    return cutsolid::FreeRecord(p);
}

void slG3DestroyCnvxElm(SLg3cnvx* p) {
    if (!p) return;
    if (p->x && p->x == fillCnvx.x) fillCnvx = Fill{};
    std::free(p->x);
    std::free(p->y);
    std::free(p->z);
    std::free(p->edge);
    p->x = p->y = p->z = nullptr;
    p->edge = nullptr;
}

SLg3cnvx* slG3DestroyCnvx(SLg3cnvx* p) {
    slG3DestroyCnvxElm(p);
    return cutsolid::FreeRecord(p);
}

long slG3SetTolerance(double t) {
    // Not a number or infinite: every test against it would be meaningless.
    if (!std::isfinite(t) || t < 0 || std::fabs(t) <= 1e-10) return -1;
    tolerance = t;
    return 0;
}

double slG3GetTolerance() {
    return tolerance;
}
void slG3SetUnitVec(wchar_t on) {
    unitVector = on != 0;
}
wchar_t slG3GetUnitVec() {
    return unitVector ? 1 : 0;
}

long slG3BuildLine2Vrtx(SLg3line* l, double x1, double y1, double z1, double x2, double y2, double z2) {
    if (!l) return -1;
    l->x = x1;
    l->y = y1;
    l->z = z1;
    G3SetLineVector(l, x2 - x1, y2 - y1, z2 - z1);
    return 0;
}

long slG3BuildLine1Vec1Vrtx(SLg3line* l, double vx, double vy, double vz, double px, double py, double pz) {
    if (!l) return -1;
    l->x = px;
    l->y = py;
    l->z = pz;
    G3SetLineVector(l, vx, vy, vz);
    return 0;
}

// The base point is where the line crosses the first coordinate plane it is not parallel to (Cramer's
// rule on the two plane equations with that coordinate set to 0).
long slG3BuildLine2Plane(SLg3line* l, SLg3plane* A, SLg3plane* B) {
    if (!l || !A || !B) return -1;
    const double a1 = A->a, b1 = A->b, c1 = A->c, d1 = A->d, a2 = B->a, b2 = B->b, c2 = B->c, d2 = B->d;
    const double g = b1 * c2 - c1 * b2, h = c1 * a2 - a1 * c2, k = a1 * b2 - b1 * a2;
    if (g != 0) {
        l->x = 0;
        l->y = (d2 * c1 - d1 * c2) / g;
        l->z = (d1 * b2 - d2 * b1) / g;
    } else if (h != 0) {
        l->x = (d1 * c2 - d2 * c1) / h;
        l->y = 0;
        l->z = (d2 * a1 - d1 * a2) / h;
    } else if (k != 0) {
        l->x = (d2 * b1 - d1 * b2) / k;
        l->y = (d1 * a2 - d2 * a1) / k;
        l->z = 0;
    } else {
        return -1;
    }
    G3SetLineVector(l, g, h, k);
    return 0;
}

long slG3BuildLSeg2Vrtx(SLg3lseg* s, double x1, double y1, double z1, double x2, double y2, double z2) {
    if (!s) return -1;
    s->x1 = x1;
    s->x2 = x2;
    s->y1 = y1;
    s->y2 = y2;
    s->z1 = z1;
    s->z2 = z2;
    return slG3BuildLine2Vrtx(&s->line, x1, y1, z1, x2, y2, z2);
}

long slG3BuildPlane3Vrtx(SLg3plane* p, double x1, double y1, double z1, double x2, double y2, double z2,
                         double x3, double y3, double z3) {
    if (!p) return -1;
    return slG3BuildPlane2Vec1Vrtx(p, x2 - x1, y2 - y1, z2 - z1, x3 - x1, y3 - y1, z3 - z1, x1, y1, z1);
}

long slG3BuildPlane1Nrm1Vrtx(SLg3plane* p, double nx, double ny, double nz, double px, double py, double pz) {
    if (!p) return -1;
    planeThrough(p, nx, ny, nz, px, py, pz);
    return 0;
}

long slG3PosBuildPlane1Nrm1Vrtx(SLg3plane* p, qxpos n, qxpos pt) {
    return slG3BuildPlane1Nrm1Vrtx(p, n.x, n.y, n.z, pt.x, pt.y, pt.z);
}

long slG3BuildPlane2Vec1Vrtx(SLg3plane* p, double ux, double uy, double uz, double vx, double vy, double vz,
                             double px, double py, double pz) {
    if (!p) return -1;
    planeThrough(p, uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx, px, py, pz);
    return 0;
}

long slG3BuildTri3Vrtx(SLg3tri* t, double x1, double y1, double z1, double x2, double y2, double z2,
                       double x3, double y3, double z3) {
    const double ux = x2 - x1, uy = y2 - y1, uz = z2 - z1, vx = x3 - x1, vy = y3 - y1, vz = z3 - z1;
    qxpos n = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    return slG3BuildTri1Nrm3Vrtx(t, &n, x1, y1, z1, x2, y2, z2, x3, y3, z3);
}

long slG3BuildTri1Nrm3Vrtx(SLg3tri* t, qxpos* n, double x1, double y1, double z1, double x2, double y2,
                           double z2, double x3, double y3, double z3) {
    t->x1 = x1;
    t->x2 = x2;
    t->x3 = x3;
    t->y1 = y1;
    t->y2 = y2;
    t->y3 = y3;
    t->z1 = z1;
    t->z2 = z2;
    t->z3 = z3;
    planeThrough(&t->plane, n->x, n->y, n->z, x1, y1, z1);
    const double x[3] = {x1, x2, x3}, y[3] = {y1, y2, y3}, z[3] = {z1, z2, z3};
    facePlanes(t->plane, t->edge, x, y, z, 3);
    return 0;
}

long slG3BuildQuad4Vrtx(SLg3quad* q, double x1, double y1, double z1, double x2, double y2, double z2,
                        double x3, double y3, double z3, double x4, double y4, double z4) {
    q->x1 = x1;
    q->x2 = x2;
    q->x3 = x3;
    q->x4 = x4;
    q->y1 = y1;
    q->y2 = y2;
    q->y3 = y3;
    q->y4 = y4;
    q->z1 = z1;
    q->z2 = z2;
    q->z3 = z3;
    q->z4 = z4;
    slG3BuildPlane3Vrtx(&q->plane, x1, y1, z1, x2, y2, z2, x3, y3, z3);
    const double x[4] = {x1, x2, x3, x4}, y[4] = {y1, y2, y3, y4}, z[4] = {z1, z2, z3, z4};
    facePlanes(q->plane, q->edge, x, y, z, 4);
    return 0;
}

long slG3BuildSphere(SLg3sphere* s, qxpos* c, float r) {
    if (!s || !c) return -1;
    s->x = c->x;
    s->y = c->y;
    s->z = c->z;
    s->r = r;
    return 0;
}

long slG3BuildCapsule(SLg3capsule* c, qxpos* p1, qxpos* p2, float r) {
    if (!c || !p1 || !p2) return -1;
    *c = {p1->x, p1->y, p1->z, p2->x, p2->y, p2->z, r};
    return 0;
}

long slG3InitCnvx(SLg3cnvx* p, long n) {
    if (!p || n < 3) return -1;
    p->n = 0;
    expectedCnvx = n;
    return 0;
}

// The first push allocates the arrays for the expected count; the record may be an uninitialised local,
// so its old pointers are not read (callers release them with slG3DestroyCnvxElm before filling again).
long slG3PushCnvxVrtx(SLg3cnvx* p, double x, double y, double z) {
    if (!p || p->n < 0) return -1;
    if (p->n == 0) {
        const long n = expectedCnvx;
        if (n < 3) return -1;
        p->x = static_cast<double*>(std::calloc(n, sizeof(double)));
        p->y = p->x ? static_cast<double*>(std::calloc(n, sizeof(double))) : nullptr;
        p->z = p->y ? static_cast<double*>(std::calloc(n, sizeof(double))) : nullptr;
        p->edge = p->z ? static_cast<SLg3plane*>(std::calloc(n, sizeof(SLg3plane))) : nullptr;
        if (!p->edge) return -6;
        fillCnvx = Fill{p->x, n};
    } else if (!p->x || p->x != fillCnvx.x || p->n >= fillCnvx.size) {
        // Full, or arrays of an earlier fill whose size is not known: nothing may be written.
        return -1;
    }
    const long n = fillCnvx.size;
    p->x[p->n] = x;
    p->y[p->n] = y;
    p->z[p->n] = z;
    if (++p->n == n) {
        const FaceCorners k = planeCorners(p->x, p->y, p->z, int(n));
        slG3BuildPlane3Vrtx(&p->plane, p->x[0], p->y[0], p->z[0], p->x[k.i], p->y[k.i], p->z[k.i], p->x[k.j],
                            p->y[k.j], p->z[k.j]);
        facePlanes(p->plane, p->edge, p->x, p->y, p->z, int(n));
    }
    return 0;
}
