// Capsule, sphere and point tests against one triangle; closest point on a triangle by Voronoi
// regions (Ericson, Real-Time Collision Detection, 5.1.5).
#include "cutsolid/collision/primitive_tests.h"

#include "cutsolid/collision/colmath.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slgeometry.h"

using namespace colmath;

// Tests a capsule against one triangle and finds the point of a triangle nearest to a given point.
// The capsule test drops both axis ends onto the triangle's plane and asks PointInTriangle3D
// whether the feet lie inside; depending on that it compares the axis with the edges, then the
// ends with the plane. Both exported capsule functions share this one routine and differ in
// whether contact geometry is handed back. ClosestPointOnTriangle stands apart from it and falls
// back on a search over the three edges when the triangle has no area. Nothing is kept between
// calls.
long PointInTriangle3D(const qxpos& V0, const qxpos& V1, const qxpos& V2, const qxpos& P) {
    const qxpos a = Sub(V0, P), b = Sub(V1, P), c = Sub(V2, P);
    const qxpos u = Cross(b, c), v = Cross(c, a), w = Cross(a, b);
    return Dot(u, v) >= 0.0 && Dot(u, w) >= 0.0 && Dot(v, w) >= 0.0 ? 1 : 0;
}

namespace {

qxpos ClosestOnSegment(const qxpos& P, const qxpos& A, const qxpos& B) {
    const qxpos ab = Sub(B, A);
    const double len2 = Dot(ab, ab);
    // The negated comparison also catches a squared length that is not a number; a segment of no
    // length answers with its start point instead of dividing by zero.
    if (!(len2 > 0.0)) return A;
    const double t = Dot(Sub(P, A), ab) / len2;
    return t <= 0.0 ? A : (t >= 1.0 ? B : Add(A, Scale(ab, t)));
}

// A zero-area triangle is its three edges.
qxpos ClosestOnEdges(const qxpos& P, const qxpos& A, const qxpos& B, const qxpos& C) {
    const qxpos candidates[3] = {ClosestOnSegment(P, A, B), ClosestOnSegment(P, B, C),
                                 ClosestOnSegment(P, C, A)};
    qxpos best = candidates[0];
    double bestD2 = Dot(Sub(P, best), Sub(P, best));
    for (int k = 1; k < 3; ++k) {
        const double d2 = Dot(Sub(P, candidates[k]), Sub(P, candidates[k]));
        if (d2 < bestD2) {
            bestD2 = d2;
            best = candidates[k];
        }
    }
    return best;
}

} // namespace

qxpos ClosestPointOnTriangle(const qxpos& P, const qxpos& A, const qxpos& B, const qxpos& C) {
    const qxpos ab = Sub(B, A), ac = Sub(C, A);
    // The region tests divide by edge lengths and the area: with two corners at one point they
    // divide zero by zero and the answer would not be a number.
    const qxpos n = Cross(ab, ac);
    if (!(Dot(n, n) > 0.0)) return ClosestOnEdges(P, A, B, C);
    const qxpos ap = Sub(P, A);
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0) return A;

    const qxpos bp = Sub(P, B);
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3) return B;

    const double vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of AB, so the quotient is the position along the edge.
    // With A (0,0,0), B (4,0,0), C (0,4,0) and P (1,-2,0), d1 is 4 and d3 is -12, giving 4/16 =
    // 0.25 and the point (1,0,0).
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) return Add(A, Scale(ab, d1 / (d1 - d3)));

    const qxpos cp = Sub(P, C);
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6) return C;

    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) return Add(A, Scale(ac, d2 / (d2 - d6)));

    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
        return Add(B, Scale(Sub(C, B), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
    }
    const double denom = va + vb + vc;
    if (!(denom > 0.0)) return ClosestOnEdges(P, A, B, C);
    // Here the foot of P lies inside, and the three area terms act as corner weights. For the same
    // triangle and P (1,1,5), va is 128 and vb and vc are 64 each, so both edges count 0.25 and
    // the result is (1,1,0).
    return Add(A, Add(Scale(ab, vb / denom), Scale(ac, vc / denom)));
}

namespace {

// Capsule against triangle; on contact, points[0..1] and *sq receive the contact geometry when
// given (edge contact: closest points on axis and edge; plane contact: end point and foot).
long CapsuleTriangle(const SLg3capsule* cap, const qxpos* V0, const qxpos* V1, const qxpos* V2,
                     const SLg3plane* plane, qxpos* points, double* sq) {
    if (!cap || !V0 || !V1 || !V2 || !plane) return -601;
    const qxpos n = Make(plane->a, plane->b, plane->c);
    const double L = plane->sqlen;
    const qxpos P0 = Make(cap->x1, cap->y1, cap->z1);
    const qxpos P1 = Make(cap->x2, cap->y2, cap->z2);
    const float rf = cap->r * cap->r; // radii are single precision and squared as such
    const double r2 = rf;

    // The normal need not have unit length, but sqlen must be its squared length for the foot to
    // land on the plane. With n (0,0,2), d -4, L 4 and an end at z 5, the factor is (-10 + 4)/4 =
    // -1.5 and the foot is at z 2; planeContact then gets 6 * 6 / 4 = 9, the square of the
    // distance 3.
    const qxpos f0 = Add(P0, Scale(n, (-Dot(n, P0) - plane->d) / L));
    const qxpos f1 = Add(P1, Scale(n, (-Dot(n, P1) - plane->d) / L));
    const long in0 = PointInTriangle3D(*V0, *V1, *V2, f0);
    const long in1 = PointInTriangle3D(*V0, *V1, *V2, f1);

    if (!(in0 && in1)) {
        SLg3lseg axis{};
        slG3BuildLSeg2Vrtx(&axis, P0.x, P0.y, P0.z, P1.x, P1.y, P1.z);
        const qxpos* edges[3][2] = {{V0, V1}, {V1, V2}, {V2, V0}};
        for (const auto& e : edges) {
            SLg3lseg edge{};
            slG3BuildLSeg2Vrtx(&edge, e[0]->x, e[0]->y, e[0]->z, e[1]->x, e[1]->y, e[1]->z);
            qxpos ps{}, pt{};
            const long rc = slG3ClosestSegToSeg(&axis, &edge, &ps, &pt);
            if (rc != 0) return rc;
            const qxpos d = Sub(ps, pt);
            const double dist2 = Dot(d, d);
            // The first edge within the radius ends the search, so the reported points belong to
            // that edge and need not be the closest pair over all three.
            if (dist2 <= r2) {
                if (points) {
                    points[0] = ps;
                    points[1] = pt;
                }
                if (sq) *sq = dist2;
                return 1;
            }
        }
    }
    auto planeContact = [&](const qxpos& p, const qxpos& foot) {
        const double s = Dot(n, p) + plane->d;
        const double dist2 = s * s / L;
        if (dist2 > r2) return false;
        if (points) {
            points[0] = p;
            points[1] = foot;
        }
        if (sq) *sq = dist2;
        return true;
    };
    if (in0 && planeContact(P0, f0)) return 1;
    if (in1 && planeContact(P1, f1)) return 1;
    return 0;
}

} // namespace

long slColCapsuleXTriangle(SLg3capsule* capsule, qxpos* V0, qxpos* V1, qxpos* V2, SLg3plane* plane) {
    return CapsuleTriangle(capsule, V0, V1, V2, plane, nullptr, nullptr);
}

long slColCapsuleXTriangle_Debug(SLg3capsule* capsule, qxpos* V0, qxpos* V1, qxpos* V2, SLg3plane* plane,
                                 qxpos* points, double* squaredDistance) {
    return CapsuleTriangle(capsule, V0, V1, V2, plane, points, squaredDistance);
}
