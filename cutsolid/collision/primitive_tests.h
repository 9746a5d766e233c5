// Primitive contact tests between triangles, boxes, capsules, spheres and rays (internal).
#pragma once

#include "cutsolid/sltypes.h"

struct tagaabbtreecollider;

// Exact triangle-triangle test (interval method): 1 contact, 0 none, -601 null vertex.
long TriTriOverlap(const qxpos* V0, const qxpos* V1, const qxpos* V2, const qxpos* U0, const qxpos* U1,
                   const qxpos* U2);

// Triangle A against triangle B within contact distance c >= 0: 1, 0, -613 null vertex, or
// the error of the capsule stage.
long TriTriOverlapTol(tagaabbtreecollider* ctx, const qxpos* A0, const qxpos* A1, const qxpos* A2,
                      const qxpos* B0, const qxpos* B1, const qxpos* B2, double c);

// Two triangles in one plane with normal N, compared in the coordinate plane N is largest on.
long CoplanarTriTri(const qxpos& N, const qxpos& V0, const qxpos& V1, const qxpos& V2, const qxpos& U0,
                    const qxpos& U1, const qxpos& U2);

// Edges of the first triangle A as capsules of radius c against the second triangle B, whose
// unit normal is N2 and N2 . B0 = dotN2B0.
long TriEdgesCapsuleTest(tagaabbtreecollider* ctx, const qxpos& B0, const qxpos& B1, const qxpos& B2,
                         const qxpos& A0, const qxpos& A1, const qxpos& A2, const qxpos& N2, double dotN2B0,
                         double c);

// Separating-axis triangle-box test; the box half extents are widened by tolerance.
long TriBoxOverlap(const qxpos& centre, const qxpos& half, const qxpos& V0, const qxpos& V1, const qxpos& V2,
                   double tolerance);

// 1 when P (on the triangle's plane) lies inside or on the boundary of V0 V1 V2.
long PointInTriangle3D(const qxpos& V0, const qxpos& V1, const qxpos& V2, const qxpos& P);

qxpos ClosestPointOnTriangle(const qxpos& P, const qxpos& A, const qxpos& B, const qxpos& C);

// Two-sided ray (limit <= 1e-10) or segment (limit times |dir|) against a triangle: 1 hit, 0 none.
long RaySegTriangle(const qxpos& origin, const qxpos& dir, double limit, const qxpos& V0, const qxpos& V1,
                    const qxpos& V2, double* t, double* u, double* v);
