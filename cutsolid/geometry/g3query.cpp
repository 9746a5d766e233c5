// 3-D crossings, collisions, point location and distances.
#include "cutsolid/slgeometry.h"

#include "cutsolid/geometry/g3state.h"

#include <algorithm>
#include <cmath>

namespace {

// Dividing by len gives a true distance even for a normal of other than unit length; positive
// means the side the normal points to. Plane (0,0,2,-4) with len 2 and z = 5 gives (10 - 4) / 2 =
// 3.
double planeDistance(const SLg3plane& p, double x, double y, double z) {
    return (p.a * x + p.b * y + p.c * z + p.d) / p.len;
}

// Side codes used throughout these queries: 4 within the tolerance band, 2 on the positive side, 1
// on the negative side. The crossing code of slG3SolLSegXPlane is packed from them.
long locatePlane(const SLg3plane& p, double x, double y, double z) {
    const double d = planeDistance(p, x, y, z);
    if (std::fabs(d) <= g3Tolerance()) return 4;
    return d > 0 ? 2 : 1;
}

// Inside the prism over a face: on the negative side of every outward edge plane. An edge plane not yet
// built (the polygon is still being filled) or of a degenerate edge gives no number and no side; when
// no edge gives one, nothing places the point and the answer is the failure code.
long locateEdges(const SLg3plane* edges, long n, double x, double y, double z) {
    const double tol = g3Tolerance();
    bool touched = false, measured = false;
    for (long i = 0; i < n; ++i) {
        const double d = planeDistance(edges[i], x, y, z);
        if (std::isnan(d)) continue;
        measured = true;
        // A touch must not end the loop: a point on the extension of one edge touches that edge
        // plane yet may lie outside the next one, which has to win with 2.
        if (std::fabs(d) <= tol)
            touched = true;
        else if (d > 0)
            return 2;
    }
    if (!measured) return -1;
    return touched ? 4 : 1;
}

double dot(double ax, double ay, double az, double bx, double by, double bz) {
    return ax * bx + ay * by + az * bz;
}

// Foot of the perpendicular from P on a line: t = ((P − base)·dir) / |dir|².
void lineFoot(const SLg3line& l, double x, double y, double z, double& fx, double& fy, double& fz) {
    // t counts multiples of the stored direction, so the direction need not be a unit vector. Base
    // (0,0,0), direction (2,0,0) and P (3,1,0) give t = 6 / 4 = 1.5 and the foot (3,0,0).
    const double t = dot(x - l.x, y - l.y, z - l.z, l.dx, l.dy, l.dz) / l.sqlen;
    fx = l.x + t * l.dx;
    fy = l.y + t * l.dy;
    fz = l.z + t * l.dz;
}

// Squared distance from P to the segment S–E, projecting from the end E.
double segDistanceSq(double px, double py, double pz, double sx, double sy, double sz, double ex, double ey,
                     double ez) {
    // m is the projection of E-P on E-S, scaled by the segment length. S (0,0,0), E (4,0,0), P
    // (1,3,0) give m = 12, ep2 = 18, L2 = 16 and 18 - 144/16 = 9.
    const double m = dot(ex - px, ey - py, ez - pz, ex - sx, ey - sy, ez - sz);
    const double ep2 = dot(ex - px, ey - py, ez - pz, ex - px, ey - py, ez - pz);
    // This exit also takes a segment of zero length, where m is 0, so the division by L2 below is
    // not reached with a zero.
    if (m <= 0) return ep2;
    const double L2 = dot(ex - sx, ey - sy, ez - sz, ex - sx, ey - sy, ez - sz);
    if (m >= L2) return dot(sx - px, sy - py, sz - pz, sx - px, sy - py, sz - pz);
    return ep2 - m * m / L2;
}

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// Turns a plane crossing into a face crossing by clearing the code when the point is outside (2);
// a point on the border (4) keeps it. With code 0 the locator is not called, as the coordinates
// may never have been written. A rejected hit keeps its coordinates, so callers must read the code
// first.
template <class Locate> long faceCrossing(long code, SLg3sol* sol, Locate locate) {
    if (code != 0 && locate(sol->x, sol->y, sol->z) == 2) sol->code = 0;
    return 0;
}

} // namespace

long slG3SolLineXPlane(const SLg3line* l, const SLg3plane* p, SLg3sol* sol) {
    if (!l || !p || !sol) return -1;
    const double den = dot(p->a, p->b, p->c, l->dx, l->dy, l->dz);
    // A line parallel to the plane gets code 0, and so does one lying in it; the coordinates in
    // sol are then left untouched. The limit applies to the raw product, which grows with the
    // lengths of normal and direction.
    if (std::fabs(den) <= 1e-10) {
        sol->code = 0;
        return 0;
    }
    // Putting base + t * direction into the plane equation gives t. Plane z = 2 as (0,0,1,-2) and
    // a line from the origin along (0,0,4) give t = 2 / 4 = 0.5, so z = 2.
    const double t = -(dot(p->a, p->b, p->c, l->x, l->y, l->z) + p->d) / den;
    sol->code = 1;
    sol->x = l->x + t * l->dx;
    sol->y = l->y + t * l->dy;
    sol->z = l->z + t * l->dz;
    return 0;
}

long slG3SolLSegXPlane(const SLg3lseg* s, const SLg3plane* p, SLg3sol* sol) {
    if (!s || !p || !sol) return -1;
    const long ls = locatePlane(*p, s->x1, s->y1, s->z1), le = locatePlane(*p, s->x2, s->y2, s->z2);
    // Equal codes mean both ends lie on one side, or both in the tolerance band; a segment lying
    // in the plane therefore counts as no crossing.
    if (ls == le) {
        sol->code = 0;
        return 0;
    }
    // The line solver writes its own code 1, so it works on a local result and sol receives only
    // the packed code.
    SLg3sol hit{};
    slG3SolLineXPlane(&s->line, p, &hit);
    // Ends on either side of the band's edge, yet too near parallel for a crossing point.
    if (hit.code == 0) {
        sol->code = 0;
        return 0;
    }
    // Packs both end sides: the start in the low three bits, the end above them. Start below and
    // end above gives 1 + 8 * 2 = 17; start on the plane and end above gives 4 + 16 = 20.
    sol->code = int32_t(ls + 8 * le);
    sol->x = hit.x;
    sol->y = hit.y;
    sol->z = hit.z;
    const double tol = g3Tolerance();
    // The hit comes from the infinite line, and with an end inside the tolerance band it can fall
    // past that end. On each axis the product of the offsets is negative between the ends and
    // positive beyond them: ends 0 and 10 give -25 for a hit at 5, but 24 at 12.
    if ((s->x1 - hit.x) * (s->x2 - hit.x) > tol || (s->y1 - hit.y) * (s->y2 - hit.y) > tol ||
        (s->z1 - hit.z) * (s->z2 - hit.z) > tol)
        sol->code = 0;
    return 0;
}

// A hit keeps code 1 from the line solver, whereas the segment versions below return the packed
// side code of the two ends.
long slG3SolLineXTri(const SLg3line* l, const SLg3tri* t, SLg3sol* sol) {
    if (!l || !t || !sol) return -1;
    slG3SolLineXPlane(l, &t->plane, sol);
    return faceCrossing(sol->code, sol,
                        [&](double x, double y, double z) { return slG3LocVrtxOnTri(x, y, z, t); });
}

long slG3SolLSegXTri(const SLg3lseg* s, const SLg3tri* t, SLg3sol* sol) {
    if (!s || !t || !sol) return -1;
    slG3SolLSegXPlane(s, &t->plane, sol);
    return faceCrossing(sol->code, sol,
                        [&](double x, double y, double z) { return slG3LocVrtxOnTri(x, y, z, t); });
}

long slG3SolLSegXCnvx(const SLg3lseg* s, const SLg3cnvx* p, SLg3sol* sol) {
    if (!s || !p || !sol) return -1;
    slG3SolLSegXPlane(s, &p->plane, sol);
    return faceCrossing(sol->code, sol,
                        [&](double x, double y, double z) { return slG3LocVrtxOnCnvx(x, y, z, p); });
}

long slG3SolLSegXQuad(const SLg3lseg* s, const SLg3quad* q, SLg3sol* sol) {
    if (!s || !q || !sol) return -1;
    slG3SolLSegXPlane(s, &q->plane, sol);
    return faceCrossing(sol->code, sol,
                        [&](double x, double y, double z) { return slG3LocVrtxOnQuad(x, y, z, q); });
}

// The radius sum is formed in single precision, as the radii are floats.
long slG3ColSphereXSphere(const SLg3sphere* a, const SLg3sphere* b) {
    if (!a || !b) return -1;
    // Comparing squares avoids a root, and the comparison is inclusive, so touching counts: radii
    // 1 and 2 with centres 3 apart give 9 <= 9 and return 1.
    const float rs = a->r + b->r, rs2 = rs * rs;
    const double d2 = dot(a->x - b->x, a->y - b->y, a->z - b->z, a->x - b->x, a->y - b->y, a->z - b->z);
    return d2 <= rs2 ? 1 : 0;
}

// A capsule is all points within its radius of the axis segment, so the test reduces to the
// distance from the sphere's centre to that segment against the sum of both radii.
long slG3ColSphereXCapsule(const SLg3sphere* s, const SLg3capsule* c) {
    const float rs = c->r + s->r, rs2 = rs * rs;
    // Projection from the first axis end: the roles of the ends are swapped relative to segDistanceSq.
    const double d2 = segDistanceSq(s->x, s->y, s->z, c->x2, c->y2, c->z2, c->x1, c->y1, c->z1);
    return d2 <= rs2 ? 1 : 0;
}

// Measures the straight distance, not each axis alone, and includes the tolerance itself. The
// relation is not transitive: two points may both match a third without matching each other.
long slG3IsSameVrtx(double x1, double y1, double z1, double x2, double y2, double z2) {
    return std::sqrt(dot(x2 - x1, y2 - y1, z2 - z1, x2 - x1, y2 - y1, z2 - z1)) <= g3Tolerance() ? 1 : 0;
}

long slG3PosIsSameVrtx(qxpos a, qxpos b) {
    return slG3IsSameVrtx(a.x, a.y, a.z, b.x, b.y, b.z);
}

long slG3IsVrtxOnLine(double x, double y, double z, const SLg3line* l) {
    if (!l) return -1;
    double fx, fy, fz;
    lineFoot(*l, x, y, z, fx, fy, fz);
    return slG3IsSameVrtx(x, y, z, fx, fy, fz);
}

long slG3PosIsVrtxOnLine(qxpos p, const SLg3line* l) {
    return slG3IsVrtxOnLine(p.x, p.y, p.z, l);
}

long slG3IsVrtxOnLSeg(double x, double y, double z, const SLg3lseg* s) {
    if (!s) return -1;
    // Comparing with 1 rather than testing for non-zero matters, because the line test can also
    // answer -1. The end checks that follow accept points lying a little past an end but within
    // tolerance.
    if (slG3IsVrtxOnLine(x, y, z, &s->line) != 1) return 0;
    if (slG3IsSameVrtx(x, y, z, s->x1, s->y1, s->z1) || slG3IsSameVrtx(x, y, z, s->x2, s->y2, s->z2))
        return 1;
    // The vectors from the two ends to the point oppose each other only between the ends. With
    // ends 0 and 10, a point at 4 gives 4 * -6 = -24 and is on; one at 12 gives 24 and is off.
    return dot(x - s->x1, y - s->y1, z - s->z1, x - s->x2, y - s->y2, z - s->z2) <= 0 ? 1 : 0;
}

long slG3PosIsVrtxOnLSeg(qxpos p, const SLg3lseg* s) {
    if (!s) return -1;
    if (slG3IsVrtxOnLine(p.x, p.y, p.z, &s->line) != 1) return 0;
    if (slG3IsSameVrtx(p.x, p.y, p.z, s->x1, s->y1, s->z1) ||
        slG3IsSameVrtx(p.x, p.y, p.z, s->x2, s->y2, s->z2))
        return 1;
    // Unlike slG3IsVrtxOnLSeg, this version also accepts a product up to 1e-10 above zero.
    const double m = dot(p.x - s->x1, p.y - s->y1, p.z - s->z1, p.x - s->x2, p.y - s->y2, p.z - s->z2);
    return m < 0 || std::fabs(m) <= 1e-10 ? 1 : 0;
}

long slG3LocVrtxOnPlane(double x, double y, double z, const SLg3plane* p) {
    if (!p) return -1;
    return locatePlane(*p, x, y, z);
}

// Only the edge planes are consulted, so the height above the face plays no part: a point far off
// the plane can still be inside. The crossing routines pass points already on the plane.
long slG3LocVrtxOnTri(double x, double y, double z, const SLg3tri* t) {
    if (!t) return -1;
    return locateEdges(t->edge, 3, x, y, z);
}

long slG3LocVrtxOnCnvx(double x, double y, double z, const SLg3cnvx* p) {
    if (!p) return -1;
    // Tested before the edge pointer, so an empty polygon answers 1 even when it has no edge
    // array; a missing array is a failure only when n is not 0.
    if (p->n == 0) return 1;
    if (!p->edge) return -1;
    return locateEdges(p->edge, p->n, x, y, z);
}

long slG3LocVrtxOnQuad(double x, double y, double z, const SLg3quad* q) {
    if (!q) return -1;
    return locateEdges(q->edge, 4, x, y, z);
}

long slG3DistVrtxToVrtx(double x1, double y1, double z1, double x2, double y2, double z2, long sq,
                        double* d) {
    if (!d) return -1;
    const double s = dot(x2 - x1, y2 - y1, z2 - z1, x2 - x1, y2 - y1, z2 - z1);
    *d = sq ? s : std::sqrt(s);
    return 0;
}

// Measures to the infinite line, so the foot may lie beyond any segment built on it;
// slG3DistVrtxToSeg is the version that stops at the ends.
long slG3DistVrtxToLine(double x, double y, double z, const SLg3line* l, wchar_t sq, double* d) {
    if (!l || !d) return -1;
    double fx, fy, fz;
    lineFoot(*l, x, y, z, fx, fy, fz);
    return slG3DistVrtxToVrtx(x, y, z, fx, fy, fz, sq, d);
}

long slG3PosDistVrtxToLine(qxpos p, const SLg3line* l, wchar_t sq, double* d) {
    return slG3DistVrtxToLine(p.x, p.y, p.z, l, sq, d);
}

// The sign is dropped when sq is set, whatever sgn says. Plane (0,0,2,-4) and z = 1 give v = -2:
// squared 4 / 4 = 1 without a root, signed -1, unsigned 1.
long slG3DistVrtxToPlane(double x, double y, double z, const SLg3plane* p, long sq, long sgn, double* d) {
    if (!p || !d) return -1;
    const double v = p->a * x + p->b * y + p->c * z + p->d;
    if (sq)
        *d = v * v / p->sqlen;
    else
        *d = sgn ? v / p->len : std::fabs(v / p->len);
    return 0;
}

long slG3DistVrtxToSeg(double x, double y, double z, const SLg3lseg* s, long sq, double* d) {
    const double d2 = segDistanceSq(x, y, z, s->x1, s->y1, s->z1, s->x2, s->y2, s->z2);
    *d = sq ? d2 : std::sqrt(d2);
    return 0;
}

// Closest points of two segments by minimising |s(u) − t(v)|² over the unit square, clamping u and v
// (Ericson, Real-Time Collision Detection, 5.1.9).
long slG3ClosestSegToSeg(SLg3lseg* s, SLg3lseg* t, qxpos* ps, qxpos* pt) {
    if (!s || !t || !ps || !pt) return 0;
    const double d1x = s->x2 - s->x1, d1y = s->y2 - s->y1, d1z = s->z2 - s->z1;
    const double d2x = t->x2 - t->x1, d2y = t->y2 - t->y1, d2z = t->z2 - t->z1;
    const double rx = s->x1 - t->x1, ry = s->y1 - t->y1, rz = s->z1 - t->z1;
    // a and e are squared lengths, so the 1e-6 limits below treat segments up to 0.001 long as
    // points and keep such tiny values out of the divisors.
    const double a = dot(d1x, d1y, d1z, d1x, d1y, d1z), e = dot(d2x, d2y, d2z, d2x, d2y, d2z);
    const double f = dot(d2x, d2y, d2z, rx, ry, rz);
    double u = 0, v = 0;
    if (a <= 1e-6 && e <= 1e-6) {
        u = v = 0;
    } else if (a <= 1e-6) {
        v = clamp01(f / e);
    } else {
        const double c = dot(d1x, d1y, d1z, rx, ry, rz);
        if (e <= 1e-6) {
            u = clamp01(-c / a);
        } else {
            const double b = dot(d1x, d1y, d1z, d2x, d2y, d2z), D = a * e - b * b;
            // D is zero for parallel segments, where no single pair is closest; u = 0 is then
            // taken and v is derived from it.
            u = D != 0 ? clamp01((b * f - c * e) / D) : 0;
            // The best v for the chosen u. If it leaves 0..1 it is pinned to that end and u is
            // solved again for the pinned point, as the earlier u no longer fits. With s
            // (0,0,0)-(10,0,0) and t (12,1,0)-(12,5,0), u clamps from 1.2 to 1, v = -4/16 becomes
            // 0, and u = 120/100 clamps to 1: the points are (10,0,0) and (12,1,0).
            v = (b * u + f) / e;
            if (v < 0) {
                v = 0;
                u = clamp01(-c / a);
            } else if (v > 1) {
                v = 1;
                u = clamp01((b - c) / a);
            }
        }
    }
    *ps = {s->x1 + u * d1x, s->y1 + u * d1y, s->z1 + u * d1z};
    *pt = {t->x1 + v * d2x, t->y1 + v * d2y, t->z1 + v * d2z};
    return 0;
}

long slG3DistSegToSeg(SLg3lseg* s, SLg3lseg* t, long sq, double* d) {
    if (!d) return -1;
    qxpos a, b;
    slG3ClosestSegToSeg(s, t, &a, &b);
    return slG3DistVrtxToVrtx(a.x, a.y, a.z, b.x, b.y, b.z, sq, d);
}

long slG3LengthLSeg(const SLg3lseg* s, long sq, double* d) {
    if (!s) return -1;
    return slG3DistVrtxToVrtx(s->x1, s->y1, s->z1, s->x2, s->y2, s->z2, sq, d);
}

long slG3LengthVector(double vx, double vy, double vz, long sq, double* d) {
    return slG3DistVrtxToVrtx(0, 0, 0, vx, vy, vz, sq, d);
}

long slG3InnerProduct(double ux, double uy, double uz, double vx, double vy, double vz, double* d) {
    if (!d) return -1;
    *d = dot(ux, uy, uz, vx, vy, vz);
    return 0;
}

double slG3PosInnerProduct(qxpos u, qxpos v) {
    return dot(u.x, u.y, u.z, v.x, v.y, v.z);
}

// Right-handed: (1,0,0) x (0,1,0) gives (0,0,1). The inputs are copies, so the outputs may be the
// very variables that were passed in.
long slG3OuterProduct(double ux, double uy, double uz, double vx, double vy, double vz, double* x, double* y,
                      double* z) {
    if (!x || !y || !z) return -1;
    *x = uy * vz - uz * vy;
    *y = uz * vx - ux * vz;
    *z = ux * vy - uy * vx;
    return 0;
}

qxpos slG3PosOuterProduct(qxpos u, qxpos v) {
    qxpos r;
    slG3OuterProduct(u.x, u.y, u.z, v.x, v.y, v.z, &r.x, &r.y, &r.z);
    return r;
}

// Forms (u x v) . w, the signed volume of the box spanned by the three vectors; it is zero when
// they lie in one plane.
long slG3Scalar3Product(double ux, double uy, double uz, double vx, double vy, double vz, double wx,
                        double wy, double wz, double* d) {
    if (!d) return -1;
    const qxpos c = slG3PosOuterProduct({ux, uy, uz}, {vx, vy, vz});
    *d = dot(c.x, c.y, c.z, wx, wy, wz);
    return 0;
}

// Forms (u x v) x w, and the grouping matters: with u = v = (1,0,0) and w = (0,1,0) the result is
// zero, while u x (v x w) would be (0,-1,0).
long slG3Vector3Product(double ux, double uy, double uz, double vx, double vy, double vz, double wx,
                        double wy, double wz, double* x, double* y, double* z) {
    if (!x || !y || !z) return -1;
    const qxpos c = slG3PosOuterProduct({ux, uy, uz}, {vx, vy, vz});
    return slG3OuterProduct(c.x, c.y, c.z, wx, wy, wz, x, y, z);
}

long slG3Bisector2Vector(double ux, double uy, double uz, double vx, double vy, double vz, double* x,
                         double* y, double* z) {
    if (!x || !y || !z) return -1;
    // Stretching u to the length of v makes their sum halve the angle. u (1,0,0) and v (0,2,0)
    // give f = 2 and (2,2,0), which is not a unit vector. Opposite vectors cancel to zero, and u
    // needs a length because it divides.
    const double f = std::sqrt(dot(vx, vy, vz, vx, vy, vz)) / std::sqrt(dot(ux, uy, uz, ux, uy, uz));
    *x = f * ux + vx;
    *y = f * uy + vy;
    *z = f * uz + vz;
    return 0;
}

long slG3UnitVector(double* x, double* y, double* z) {
    if (!x || !y || !z) return -1;
    const double L = std::sqrt(dot(*x, *y, *z, *x, *y, *z));
    // A null or non-finite vector has no direction: refused and left as it was (NaN compares false).
    if (!(L >= 1e-10) || !std::isfinite(L)) return -1;
    *x /= L;
    *y /= L;
    *z /= L;
    return 0;
}

long slG3CosAngle2Vector(double ux, double uy, double uz, double vx, double vy, double vz, double* c) {
    if (!c) return -1;
    const double lu = std::sqrt(dot(ux, uy, uz, ux, uy, uz)), lv = std::sqrt(dot(vx, vy, vz, vx, vy, vz));
    // On this failure the output is not written, so callers must test the return value. On
    // success, rounding can carry the cosine slightly past 1 or -1; clamp it before taking an arc
    // cosine.
    if (lu < 1e-10 || lv < 1e-10) return -1;
    *c = dot(ux, uy, uz, vx, vy, vz) / (lu * lv);
    return 0;
}

long slG3Vector2Point(double x1, double y1, double z1, double x2, double y2, double z2, double* x, double* y,
                      double* z) {
    if (!x || !y || !z) return -1;
    *x = x2 - x1;
    *y = y2 - y1;
    *z = z2 - z1;
    return 0;
}

qxpos slG3PosVector2Point(qxpos p1, qxpos p2) {
    return {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
}

long slG3PerpPointPlane(const SLg3plane* p, double x, double y, double z, double* fx, double* fy,
                        double* fz) {
    if (!p || !fx || !fy || !fz) return -1;
    // t counts multiples of the normal, hence the squared length. Plane (0,0,2,-4) and z = 5 give
    // t = (-10 + 4) / 4 = -1.5, and 5 - 1.5 * 2 = 2 lies on the plane.
    const double t = (-dot(p->a, p->b, p->c, x, y, z) - p->d) / p->sqlen;
    *fx = x + t * p->a;
    *fy = y + t * p->b;
    *fz = z + t * p->c;
    return 0;
}

long slG3PerpPointLine(const SLg3line* l, double x, double y, double z, double* fx, double* fy, double* fz) {
    if (!l || !fx || !fy || !fz) return -1;
    lineFoot(*l, x, y, z, *fx, *fy, *fz);
    return 0;
}

long slG3PosPerpPointLine(const SLg3line* l, qxpos p, qxpos* foot) {
    // The pointer is tested here because its member addresses are formed before the callee could
    // check anything; the line is left for the callee to test.
    if (!foot) return -1;
    return slG3PerpPointLine(l, p.x, p.y, p.z, &foot->x, &foot->y, &foot->z);
}

// Blends n values, with a belonging to the start and b to the end. Each is weighted by the
// distance to the opposite end: a quarter of the way along, a = 100 and b = 200 give 0.25 * 200 +
// 0.75 * 100 = 125. The weights add up to 1 only for a point on the segment, which must have a
// length.
long slG3LinearInterporlate(const SLg3lseg* s, double x, double y, double z, const double* a, const double* b,
                            double* out, long n) {
    if (!s || !a || !b || !out) return -1;
    double L, ds, de;
    slG3LengthLSeg(s, 0, &L);
    slG3DistVrtxToVrtx(x, y, z, s->x1, s->y1, s->z1, 0, &ds);
    slG3DistVrtxToVrtx(x, y, z, s->x2, s->y2, s->z2, 0, &de);
    for (long i = 0; i < n; ++i)
        out[i] = ds / L * b[i] + de / L * a[i];
    return 0;
}
