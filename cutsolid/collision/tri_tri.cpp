// Triangle-triangle contact: the interval method of Moller ("A Fast Triangle-Triangle
// Intersection Test", 1997) with its coplanar fallback, a variant within a contact distance,
// and the 2-D triangle-segment test of the stock rasteriser.
#include "cutsolid/collision/primitive_tests.h"

#include "cutsolid/collision/colmath.h"
#include "cutsolid/collision/collider.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace colmath;

namespace {

constexpr double kPlaneSnap = 1e-7;

double Snap(double d) {
    return std::fabs(d) < kPlaneSnap ? 0.0 : d;
}

// The two coordinate axes that remain when the axis N is largest on is dropped.
void ProjectionAxes(const qxpos& N, int& i0, int& i1) {
    const double ax = std::fabs(N.x), ay = std::fabs(N.y), az = std::fabs(N.z);
    if (ax > ay) {
        if (ax > az) {
            i0 = 1; // drop x
            i1 = 2;
        } else {
            i0 = 0; // drop z
            i1 = 1;
        }
    } else if (az > ay) {
        i0 = 0; // drop z
        i1 = 1;
    } else {
        i0 = 0; // drop y
        i1 = 2;
    }
}

struct P2 {
    double x, y;
};

P2 Project(const qxpos& p, int i0, int i1) {
    return {Get(p, i0), Get(p, i1)};
}

bool EdgeEdgeTest(const P2& p0, const P2& a, const P2& ua, const P2& ub) {
    const double bx = ua.x - ub.x, by = ua.y - ub.y;
    const double cx = p0.x - ua.x, cy = p0.y - ua.y;
    const double f = a.y * bx - a.x * by;
    const double d = by * cx - bx * cy;
    if ((f > 0 && d >= 0 && d <= f) || (f < 0 && d <= 0 && d >= f)) {
        const double e = a.x * cy - a.y * cx;
        if (f > 0) {
            if (e >= 0 && e <= f) return true;
        } else if (e <= 0 && e >= f) {
            return true;
        }
    }
    return false;
}

bool EdgeAgainstTriEdges(const P2& p0, const P2& p1, const P2& u0, const P2& u1, const P2& u2) {
    const P2 a{p1.x - p0.x, p1.y - p0.y};
    return EdgeEdgeTest(p0, a, u0, u1) || EdgeEdgeTest(p0, a, u1, u2) || EdgeEdgeTest(p0, a, u2, u0);
}

// Strictly inside: a point on an edge is not inside.
bool PointInTri2D(const P2& p, const P2& t0, const P2& t1, const P2& t2) {
    auto side = [&p](const P2& ti, const P2& tj) {
        const double a = tj.y - ti.y;
        const double b = -(tj.x - ti.x);
        const double c = -a * ti.x - b * ti.y;
        return a * p.x + b * p.y + c;
    };
    const double d0 = side(t0, t1), d1 = side(t1, t2), d2 = side(t2, t0);
    return d0 * d1 > 0.0 && d0 * d2 > 0.0;
}

// Interval of one triangle on the line of intersection, scaled by the common denominators.
// Returns false when all three distances are zero (the triangles are coplanar).
bool ComputeInterval(double vv0, double vv1, double vv2, double d0, double d1, double d2, double& a,
                     double& b, double& c, double& x0, double& x1) {
    if (d0 * d1 > 0.0) {
        a = vv2, b = (vv0 - vv2) * d2, c = (vv1 - vv2) * d2, x0 = d2 - d0, x1 = d2 - d1;
    } else if (d0 * d2 > 0.0) {
        a = vv1, b = (vv0 - vv1) * d1, c = (vv2 - vv1) * d1, x0 = d1 - d0, x1 = d1 - d2;
    } else if (d1 * d2 > 0.0 || d0 != 0.0) {
        a = vv0, b = (vv1 - vv0) * d0, c = (vv2 - vv0) * d0, x0 = d0 - d1, x1 = d0 - d2;
    } else if (d1 != 0.0) {
        a = vv1, b = (vv0 - vv1) * d1, c = (vv2 - vv1) * d1, x0 = d1 - d0, x1 = d1 - d2;
    } else if (d2 != 0.0) {
        a = vv2, b = (vv0 - vv2) * d2, c = (vv1 - vv2) * d2, x0 = d2 - d0, x1 = d2 - d1;
    } else {
        return false;
    }
    return true;
}

enum class Stage { Separated, Overlap, Coplanar, Parallel };

// Steps 2-6 of the interval method on triangles V and U with unit normals N1, N2.
Stage IntervalStage(const qxpos& V0, const qxpos& V1, const qxpos& V2, const qxpos& U0, const qxpos& U1,
                    const qxpos& U2, const qxpos& N1, const qxpos& N2) {
    const double d1 = -Dot(N1, V0);
    const double du0 = Snap(Dot(N1, U0) + d1);
    const double du1 = Snap(Dot(N1, U1) + d1);
    const double du2 = Snap(Dot(N1, U2) + d1);
    const double du0du1 = du0 * du1, du0du2 = du0 * du2;
    if (du0du1 > 0.0 && du0du2 > 0.0) return Stage::Separated;

    const double d2 = -Dot(N2, U0);
    const double dv0 = Snap(Dot(N2, V0) + d2);
    const double dv1 = Snap(Dot(N2, V1) + d2);
    const double dv2 = Snap(Dot(N2, V2) + d2);
    const double dv0dv1 = dv0 * dv1, dv0dv2 = dv0 * dv2;
    if (dv0dv1 > 0.0 && dv0dv2 > 0.0) return Stage::Separated;

    const qxpos D = Cross(N1, N2);
    if (D.x == 0.0 && D.y == 0.0 && D.z == 0.0) return Stage::Parallel;
    auto flat = [](double a, double b, double c) {
        return std::fabs(a - b) < 1e-10 && std::fabs(b - c) < 1e-10 && std::fabs(a - c) < 1e-10;
    };
    if (flat(dv0, dv1, dv2) || flat(du0, du1, du2)) return Stage::Coplanar;

    const double ax = std::fabs(D.x), ay = std::fabs(D.y), az = std::fabs(D.z);
    int index = 0;
    if (az > ax && az > ay) {
        index = 2;
    } else if (ay > ax) {
        index = 1;
    }
    const double vp0 = Get(V0, index), vp1 = Get(V1, index), vp2 = Get(V2, index);
    const double up0 = Get(U0, index), up1 = Get(U1, index), up2 = Get(U2, index);

    double a, b, c, x0, x1, d, e, f, y0, y1;
    if (!ComputeInterval(vp0, vp1, vp2, dv0, dv1, dv2, a, b, c, x0, x1)) return Stage::Coplanar;
    if (!ComputeInterval(up0, up1, up2, du0, du1, du2, d, e, f, y0, y1)) return Stage::Coplanar;

    const double xx = x0 * x1, yy = y0 * y1, xxyy = xx * yy;
    double is1[2], is2[2];
    double tmp = a * xxyy;
    is1[0] = tmp + b * x1 * yy;
    is1[1] = tmp + c * x0 * yy;
    tmp = d * xxyy;
    is2[0] = tmp + e * xx * y1;
    is2[1] = tmp + f * xx * y0;
    if (is1[0] > is1[1]) std::swap(is1[0], is1[1]);
    if (is2[0] > is2[1]) std::swap(is2[0], is2[1]);
    if (is1[1] < is2[0] || is2[1] < is1[0]) return Stage::Separated;
    return Stage::Overlap;
}

// A few ulps of the largest coordinate of the two triangles: how far apart two points computed
// to coincide (a shared corner, a point on an edge) may end after placement and rounding.
double RoundingRoom(const qxpos& A0, const qxpos& A1, const qxpos& A2, const qxpos& B0, const qxpos& B1,
                    const qxpos& B2) {
    double size = 0.0;
    for (const qxpos* p : {&A0, &A1, &A2, &B0, &B1, &B2})
        size = std::max({size, std::fabs(p->x), std::fabs(p->y), std::fabs(p->z)});
    return 64.0 * std::numeric_limits<double>::epsilon() * (1.0 + size);
}

// An edge of the first triangle crossing the plane of the second (unit normal N) at a point of
// the second triangle. Edges lying in the plane are left to the capsule test.
bool EdgesThroughFace(const qxpos& A0, const qxpos& A1, const qxpos& A2, const qxpos& B0, const qxpos& B1,
                      const qxpos& B2, const qxpos& N) {
    const qxpos* edges[3][2] = {{&A0, &A1}, {&A1, &A2}, {&A2, &A0}};
    for (const auto& e : edges) {
        const double s0 = Dot(N, Sub(*e[0], B0)), s1 = Dot(N, Sub(*e[1], B0));
        if ((s0 > 0.0 && s1 > 0.0) || (s0 < 0.0 && s1 < 0.0) || !(s0 != s1)) continue;
        const qxpos at = Add(*e[0], Scale(Sub(*e[1], *e[0]), s0 / (s0 - s1)));
        if (PointInTriangle3D(B0, B1, B2, at)) return true;
    }
    return false;
}

// Two zero-area triangles: an edge of one within the distance of an edge of the other.
long EdgesNear(const qxpos& A0, const qxpos& A1, const qxpos& A2, const qxpos& B0, const qxpos& B1,
               const qxpos& B2, double distance) {
    const qxpos* a[3][2] = {{&A0, &A1}, {&A1, &A2}, {&A2, &A0}};
    const qxpos* b[3][2] = {{&B0, &B1}, {&B1, &B2}, {&B2, &B0}};
    const float r = static_cast<float>(distance);
    const double r2 = r * r; // as the capsule test squares its radius
    for (const auto& ea : a) {
        SLg3lseg sa{};
        slG3BuildLSeg2Vrtx(&sa, ea[0]->x, ea[0]->y, ea[0]->z, ea[1]->x, ea[1]->y, ea[1]->z);
        for (const auto& eb : b) {
            SLg3lseg sb{};
            slG3BuildLSeg2Vrtx(&sb, eb[0]->x, eb[0]->y, eb[0]->z, eb[1]->x, eb[1]->y, eb[1]->z);
            qxpos pa{}, pb{};
            const long rc = slG3ClosestSegToSeg(&sa, &sb, &pa, &pb);
            if (rc != 0) return rc;
            const qxpos d = Sub(pa, pb);
            if (Dot(d, d) <= r2) return 1;
        }
    }
    return 0;
}

bool IsZero(const qxpos& n) {
    return n.x == 0.0 && n.y == 0.0 && n.z == 0.0;
}

qxpos TriNormal(const qxpos& a, const qxpos& b, const qxpos& c) {
    return Cross(Sub(b, a), Sub(c, a));
}

} // namespace

long CoplanarTriTri(const qxpos& N, const qxpos& V0, const qxpos& V1, const qxpos& V2, const qxpos& U0,
                    const qxpos& U1, const qxpos& U2) {
    int i0 = 0, i1 = 1;
    ProjectionAxes(N, i0, i1);
    const P2 v0 = Project(V0, i0, i1), v1 = Project(V1, i0, i1), v2 = Project(V2, i0, i1);
    const P2 u0 = Project(U0, i0, i1), u1 = Project(U1, i0, i1), u2 = Project(U2, i0, i1);
    if (EdgeAgainstTriEdges(v0, v1, u0, u1, u2)) return 1;
    if (EdgeAgainstTriEdges(v1, v2, u0, u1, u2)) return 1;
    if (EdgeAgainstTriEdges(v2, v0, u0, u1, u2)) return 1;
    if (PointInTri2D(v0, u0, u1, u2)) return 1;
    if (PointInTri2D(u0, v0, v1, v2)) return 1;
    return 0;
}

long TriTriOverlap(const qxpos* V0, const qxpos* V1, const qxpos* V2, const qxpos* U0, const qxpos* U1,
                   const qxpos* U2) {
    if (!V0 || !V1 || !V2 || !U0 || !U1 || !U2) return -601;
    const qxpos N1 = UnitNormal(*V0, *V1, *V2);
    const qxpos N2 = UnitNormal(*U0, *U1, *U2);
    // A zero-area triangle has no plane: report no contact rather than compare non-numbers.
    if (IsZero(N1) || IsZero(N2)) return 0;
    switch (IntervalStage(*V0, *V1, *V2, *U0, *U1, *U2, N1, N2)) {
    case Stage::Separated:
        return 0;
    case Stage::Overlap:
        return 1;
    case Stage::Coplanar:
    case Stage::Parallel:
        return CoplanarTriTri(N1, *V0, *V1, *V2, *U0, *U1, *U2);
    }
    return 0;
}

long TriEdgesCapsuleTest(tagaabbtreecollider* ctx, const qxpos& B0, const qxpos& B1, const qxpos& B2,
                         const qxpos& A0, const qxpos& A1, const qxpos& A2, const qxpos& N2, double dotN2B0,
                         double c) {
    SLg3plane plane{};
    plane.a = N2.x;
    plane.b = N2.y;
    plane.c = N2.z;
    plane.d = -dotN2B0;
    plane.len = 1.0;
    plane.sqlen = 1.0;
    const qxpos* edges[3][2] = {{&A0, &A1}, {&A1, &A2}, {&A2, &A0}};
    const bool debug = ctx && (ctx->mode & kColDebug);
    qxpos b0 = B0, b1 = B1, b2 = B2;
    for (const auto& edge : edges) {
        SLg3capsule capsule{};
        capsule.x1 = edge[0]->x;
        capsule.y1 = edge[0]->y;
        capsule.z1 = edge[0]->z;
        capsule.x2 = edge[1]->x;
        capsule.y2 = edge[1]->y;
        capsule.z2 = edge[1]->z;
        capsule.r = static_cast<float>(c);
        long result;
        if (debug) {
            qxpos points[2];
            double sq = 0.0;
            result = slColCapsuleXTriangle_Debug(&capsule, &b0, &b1, &b2, &plane, points, &sq);
            if (result == 1) {
                ctx->lastContact.squaredDistance = sq;
                ctx->lastContact.triangle[0] = B0;
                ctx->lastContact.triangle[1] = B1;
                ctx->lastContact.triangle[2] = B2;
                ctx->lastContact.capsule[0] = *edge[0];
                ctx->lastContact.capsule[1] = *edge[1];
                ctx->lastContact.closest[0] = points[0];
                ctx->lastContact.closest[1] = points[1];
            }
        } else {
            result = slColCapsuleXTriangle(&capsule, &b0, &b1, &b2, &plane);
        }
        if (result != 0) return result;
    }
    return 0;
}

long TriTriOverlapTol(tagaabbtreecollider* ctx, const qxpos* A0, const qxpos* A1, const qxpos* A2,
                      const qxpos* B0, const qxpos* B1, const qxpos* B2, double c) {
    if (!A0 || !A1 || !A2 || !B0 || !B1 || !B2) {
        if (ctx) ctx->branches |= kBranchParallelOrError;
        return -613;
    }
    if (ctx) ctx->triangleTests++;
    const qxpos N1 = UnitNormal(*A0, *A1, *A2);
    const qxpos N2 = UnitNormal(*B0, *B1, *B2);
    // At distance 0 the capsules would have to meet exactly, but triangles placed to touch at an
    // edge or a corner meet only up to the rounding of their coordinates: the edges get that room.
    const double radius = c > 0.0 ? c : RoundingRoom(*A0, *A1, *A2, *B0, *B1, *B2);
    // Zero-area triangles have no plane: the degenerate one is its edges, which meet a proper
    // triangle by passing through its face or, as capsules, by coming near it. The capsule test
    // alone misses an edge through the face far from its edges and end points.
    if (IsZero(N1) || IsZero(N2)) {
        if (IsZero(N1) && !IsZero(N2)) {
            if (EdgesThroughFace(*A0, *A1, *A2, *B0, *B1, *B2, N2)) return 1;
            return TriEdgesCapsuleTest(ctx, *B0, *B1, *B2, *A0, *A1, *A2, N2, Dot(N2, *B0), radius);
        }
        if (IsZero(N2) && !IsZero(N1)) {
            if (EdgesThroughFace(*B0, *B1, *B2, *A0, *A1, *A2, N1)) return 1;
            return TriEdgesCapsuleTest(ctx, *A0, *A1, *A2, *B0, *B1, *B2, N1, Dot(N1, *A0), radius);
        }
        return EdgesNear(*A0, *A1, *A2, *B0, *B1, *B2, radius);
    }

    // Exact stage on the first triangle lifted by c along its normal.
    const qxpos lift = Scale(N1, c);
    const qxpos L0 = Add(*A0, lift), L1 = Add(*A1, lift), L2 = Add(*A2, lift);
    switch (IntervalStage(L0, L1, L2, *B0, *B1, *B2, N1, N2)) {
    case Stage::Overlap:
        if (ctx) ctx->branches |= kBranchInterval;
        return 1;
    case Stage::Parallel:
        // The second triangle lies in the lifted plane: compare it with the lifted outline. On a
        // slanted plane the unlifted one, seen along a coordinate axis, sits beside it.
        if (CoplanarTriTri(N1, L0, L1, L2, *B0, *B1, *B2)) {
            if (ctx) ctx->branches |= kBranchParallelOrError;
            return 1;
        }
        break;
    case Stage::Coplanar:
        if (CoplanarTriTri(N1, L0, L1, L2, *B0, *B1, *B2)) {
            if (ctx) ctx->branches |= kBranchCoplanarLifted;
            return 1;
        }
        break;
    case Stage::Separated:
        break;
    }
    // Lifting alone loses crossings whose part in front of the first triangle is thinner than c,
    // so a pair that truly intersects is a contact at any distance.
    if (c > 0.0 && TriTriOverlap(A0, A1, A2, B0, B1, B2) == 1) {
        if (ctx) ctx->branches |= kBranchInterval;
        return 1;
    }

    // The first triangle wholly in front of the second's plane by more than c cannot touch it.
    // Exactly c is left to the edge stage, which counts it as a contact: the lift above reports a
    // face at c on the first triangle's front, and a face at c behind it must not depend on which
    // way the second triangle is wound.
    const double dB = -Dot(N2, *B0);
    const double s0 = Snap(Dot(N2, *A0) + dB);
    const double s1 = Snap(Dot(N2, *A1) + dB);
    const double s2 = Snap(Dot(N2, *A2) + dB);
    if (s0 > 0.0 && s1 > 0.0 && s2 > 0.0 && std::min(s0, std::min(s1, s2)) > c) return 0;

    long edge = TriEdgesCapsuleTest(ctx, *B0, *B1, *B2, *A0, *A1, *A2, N2, Dot(N2, *B0), radius);
    // The first triangle's edges alone miss a vertex of the second one near the first's face:
    // test the second triangle's edges as well.
    if (edge == 0) {
        edge = TriEdgesCapsuleTest(ctx, *A0, *A1, *A2, *B0, *B1, *B2, N1, Dot(N1, *A0), radius);
    }
    if (edge == 1 && ctx) ctx->branches |= kBranchEdge;
    if (edge < 0 && ctx) ctx->branches |= kBranchParallelOrError;
    return edge;
}

long slCollisionTriXTri(qxpos* V0, qxpos* V1, qxpos* V2, qxpos* U0, qxpos* U1, qxpos* U2,
                        long threeDimensional) {
    if (threeDimensional) return TriTriOverlap(V0, V1, V2, U0, U1, U2);
    if (!V0 || !V1 || !V2 || !U0 || !U1 || !U2) return -601;
    return CoplanarTriTri(TriNormal(*V0, *V1, *V2), *V0, *V1, *V2, *U0, *U1, *U2);
}

int32_t slCollision2DTriXSeg(qxpos* p, qxpos* q, qxpos* a, qxpos* b, qxpos* c) {
    if (!p || !q || !a || !b || !c) return 0;
    int i0 = 0, i1 = 1;
    ProjectionAxes(TriNormal(*a, *b, *c), i0, i1);
    const P2 P = Project(*p, i0, i1), Q = Project(*q, i0, i1);
    const P2 A = Project(*a, i0, i1), B = Project(*b, i0, i1), C = Project(*c, i0, i1);
    if (EdgeAgainstTriEdges(P, Q, A, B, C)) return 1;
    if (PointInTri2D(P, A, B, C)) return 1;
    if (PointInTri2D(Q, A, B, C)) return 1;
    return 0;
}
