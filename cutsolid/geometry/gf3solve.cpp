// 3-D solvers of the value-based solver: plane side tests, point-in-patch, segment and patch
// crossings, segment-segment checks.
#include "cutsolid/slsolver.h"

#include <cmath>

namespace {

constexpr double kTol = 1e-8;
constexpr double kCrossTol = 1e-4;

double PlaneValue(const gF3entity& pl, double x, double y, double z) {
    return pl.nx * x + pl.ny * y + pl.nz * z + pl.d;
}

bool NormalsParallel(const gF3entity& p, const gF3entity& q) {
    double x, y, z;
    outer_product(&x, &y, &z, p.nx, p.ny, p.nz, q.nx, q.ny, q.nz);
    return std::fabs(x) <= kTol && std::fabs(y) <= kTol && std::fabs(z) <= kTol;
}

// The plane through a segment's start spanned by v and the segment's direction.
gF3entity PlaneAlong(const gF3entity& s, double vx, double vy, double vz) {
    return gF3plane_vec1vec2p1(vx, vy, vz, s.dx, s.dy, s.dz, s.sx, s.sy, s.sz);
}

gF3entity PointEntity(double x, double y, double z) {
    gF3entity e{};
    e.kind = GF3_POINT;
    e.sx = x;
    e.sy = y;
    e.sz = z;
    return e;
}

struct PointList {
    double x[4], y[4], z[4];
    int n = 0;
    void Add(double px, double py, double pz) {
        if (n == 4) return;
        x[n] = px, y[n] = py, z[n] = pz;
        ++n;
    }
    bool HasNear(double px, double py, double pz, int before) const {
        for (int i = 0; i < before; ++i) {
            if (gF3_check_same_vrtx(x[i], y[i], z[i], px, py, pz)) return true;
        }
        return false;
    }
};

gF3entity PointOrSegment(double x1, double y1, double z1, double x2, double y2, double z2) {
    if (gF3_check_same_vrtx(x1, y1, z1, x2, y2, z2)) return PointEntity(x1, y1, z1);
    return gF3lseg_p1p2(x1, y1, z1, x2, y2, z2);
}

} // namespace

long gF3_exist_check_plxpxp(gF3entity plane, double x1, double y1, double z1, double x2, double y2,
                            double z2) {
    const bool on1 = gF3_distance_plxp(plane, x1, y1, z1) < kTol;
    const bool on2 = gF3_distance_plxp(plane, x2, y2, z2) < kTol;
    if (on1 && on2) return GF_BOTH_ON_PLANE;
    if (on1) return GF_FIRST_ON_PLANE;
    if (on2) return GF_SECOND_ON_PLANE;
    return PlaneValue(plane, x1, y1, z1) * PlaneValue(plane, x2, y2, z2) < 0 ? GF_OPPOSITE_SIDES : 0;
}

long gF3_exist_check_plxp(gF3entity plane, double x1, double y1, double z1, double x2, double y2, double z2) {
    if (gF3_distance_plxp(plane, x1, y1, z1) < kTol) return GF_P1_ON_PLANE;
    const bool pos1 = PlaneValue(plane, x1, y1, z1) >= 0;
    const bool pos2 = PlaneValue(plane, x2, y2, z2) >= 0;
    return pos1 == pos2 ? GF_SAME_SIDE : GF_OTHER_SIDE;
}

long gF3_patch_exist_check(gF3entity patch, double x, double y, double z, long edgeInside) {
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        // The plane through edge i that holds the patch normal; the point must lie on the side of
        // the opposite corner.
        const gF3entity edgePlane = gF3plane_vec1vec2p1(patch.nx, patch.ny, patch.nz, patch.X[j] - patch.X[i],
                                                        patch.Y[j] - patch.Y[i], patch.Z[j] - patch.Z[i],
                                                        patch.X[i], patch.Y[i], patch.Z[i]);
        switch (gF3_exist_check_plxpxp(edgePlane, x, y, z, patch.X[k], patch.Y[k], patch.Z[k])) {
        case GF_FIRST_ON_PLANE:
            if (!edgeInside) return 0;
            break;
        case GF_SECOND_ON_PLANE:
        case GF_BOTH_ON_PLANE:
            return GF_DEGENERATE;
        case GF_OPPOSITE_SIDES:
            return 0;
        default:
            break;
        }
    }
    return 1;
}

gF3solution gF3sol_patxlseg(gF3entity patch, gF3entity seg) {
    gF3solution s{};
    const long side = gF3_exist_check_plxpxp(patch, seg.sx, seg.sy, seg.sz, seg.ex, seg.ey, seg.ez);
    if (side == GF_OPPOSITE_SIDES || side == GF_FIRST_ON_PLANE || side == GF_SECOND_ON_PLANE) {
        double px = seg.sx, py = seg.sy, pz = seg.sz;
        if (side == GF_SECOND_ON_PLANE) {
            px = seg.ex, py = seg.ey, pz = seg.ez;
        } else if (side == GF_OPPOSITE_SIDES) {
            const double d1 = gF3_distance_plxp(patch, seg.sx, seg.sy, seg.sz);
            const double d2 = gF3_distance_plxp(patch, seg.ex, seg.ey, seg.ez);
            const double t = d1 / (d1 + d2);
            px = seg.sx + (seg.ex - seg.sx) * t;
            py = seg.sy + (seg.ey - seg.sy) * t;
            pz = seg.sz + (seg.ez - seg.sz) * t;
        }
        if (gF3_patch_exist_check(patch, px, py, pz, 1) == 1) {
            s.count = 1;
            s.code = side == GF_OPPOSITE_SIDES ? GF_FOUND : GF_AT_END;
            s.x[0] = px, s.y[0] = py, s.z[0] = pz;
        } else {
            s.code = GF_NO_CROSS;
        }
        return s;
    }
    if (side == GF_BOTH_ON_PLANE) {
        const bool in1 = gF3_patch_exist_check(patch, seg.sx, seg.sy, seg.sz, 1) == 1;
        const bool in2 = gF3_patch_exist_check(patch, seg.ex, seg.ey, seg.ez, 1) == 1;
        s.code = GF_IN_PLANE;
        const bool endFirst = in2 && !in1;
        s.x[0] = endFirst ? seg.ex : seg.sx, s.y[0] = endFirst ? seg.ey : seg.sy,
        s.z[0] = endFirst ? seg.ez : seg.sz;
        s.x[1] = endFirst ? seg.sx : seg.ex, s.y[1] = endFirst ? seg.sy : seg.ey,
        s.z[1] = endFirst ? seg.sz : seg.ez;
        s.count = (in1 ? 1 : 0) + (in2 ? 1 : 0);
        if (s.count == 0) s.code = GF_NO_CROSS;
        return s;
    }
    s.code = GF_NO_CROSS;
    return s;
}

gF3entity gF3sol_patxpat(gF3entity t1, gF3entity t2) {
    if (NormalsParallel(t1, t2)) return gF3entity{};
    gF3entity edges1[3], edges2[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        edges1[i] = gF3lseg_p1p2(t1.X[i], t1.Y[i], t1.Z[i], t1.X[j], t1.Y[j], t1.Z[j]);
        edges2[i] = gF3lseg_p1p2(t2.X[i], t2.Y[i], t2.Z[i], t2.X[j], t2.Y[j], t2.Z[j]);
    }
    PointList lists[2];
    for (int i = 0; i < 3; ++i) {
        for (int round = 0; round < 2; ++round) {
            // Round 0: T2's edge against T1 (first list); round 1: T1's edge against T2 (second list).
            const gF3entity& patch = round == 0 ? t1 : t2;
            const gF3entity& edge = round == 0 ? edges2[i] : edges1[i];
            if (!gF3_cross_check_boxxbox(edge, patch)) continue;
            const gF3solution s = gF3sol_patxlseg(patch, edge);
            if (s.count == 0) continue;
            PointList& list = lists[round];
            if (s.code == GF_IN_PLANE && s.count == 2) {
                return PointOrSegment(s.x[0], s.y[0], s.z[0], s.x[1], s.y[1], s.z[1]);
            }
            list.Add(s.x[0], s.y[0], s.z[0]);
            if (s.code == GF_IN_PLANE) {
                --list.n;
            } else if (s.code == GF_AT_END && list.HasNear(s.x[0], s.y[0], s.z[0], list.n - 1)) {
                --list.n;
            }
        }
    }
    const PointList& a = lists[0];
    const PointList& b = lists[1];
    if (a.n == 2) return gF3lseg_p1p2(a.x[0], a.y[0], a.z[0], a.x[1], a.y[1], a.z[1]);
    if (b.n == 2) return gF3lseg_p1p2(b.x[0], b.y[0], b.z[0], b.x[1], b.y[1], b.z[1]);
    if (a.n == 1 && b.n == 1) return PointOrSegment(a.x[0], a.y[0], a.z[0], b.x[0], b.y[0], b.z[0]);
    if (a.n + b.n == 1) {
        const PointList& one = a.n ? a : b;
        return PointEntity(one.x[0], one.y[0], one.z[0]);
    }
    return gF3entity{};
}

long gF3_cross_check_boxxbox(gF3entity a, gF3entity b) {
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax && a.zmin <= b.zmax &&
                   b.zmin <= a.zmax
               ? 1
               : 0;
}

long gF3_exist_check_p_in_box(gF3entity, double, double, double) {
    return 1; // the primitive-solid builders rely on every point being accepted
}

long gF3_same_lseg(gF3entity s1, gF3entity s2, double vx, double vy, double vz) {
    const gF3entity plane = PlaneAlong(s1, vx, vy, vz);
    return gF3_check_v_on_pl(plane, s2.sx, s2.sy, s2.sz) && gF3_check_v_on_pl(plane, s2.ex, s2.ey, s2.ez) ? 1
                                                                                                          : 0;
}

long gF3_exact_cross_check_lsegxlseg(gF3entity s1, gF3entity s2, double vx, double vy, double vz) {
    const gF3entity p1 = PlaneAlong(s1, vx, vy, vz);
    const gF3entity p2 = PlaneAlong(s2, vx, vy, vz);
    const bool s2OneSide = gF3_exist_check_plxpxp(p1, s2.sx, s2.sy, s2.sz, s2.ex, s2.ey, s2.ez) == 0;
    const bool s1OneSide = gF3_exist_check_plxpxp(p2, s1.sx, s1.sy, s1.sz, s1.ex, s1.ey, s1.ez) == 0;
    return !s1OneSide && !s2OneSide ? 1 : 0;
}

long gF3_cross_check_lsegxlseg(gF3entity s1, gF3entity s2) {
    // Each segment's ends against the other's line: the products of the two side vectors.
    auto sides = [](const gF3entity& a, const gF3entity& b) {
        double ux, uy, uz, vx, vy, vz;
        outer_product(&ux, &uy, &uz, b.ex - a.sx, b.ey - a.sy, b.ez - a.sz, a.dx, a.dy, a.dz);
        outer_product(&vx, &vy, &vz, b.sx - a.sx, b.sy - a.sy, b.sz - a.sz, a.dx, a.dy, a.dz);
        const double g = inner_product(ux, uy, uz, vx, vy, vz);
        return std::fabs(g) < kCrossTol ? 0.0 : g;
    };
    const double g = sides(s1, s2);
    const double m = sides(s2, s1);
    if (g == 0 && m == 0) return 2;
    if (g < 0 && m < 0) return 1;
    return 0;
}

long gF3_plane_equal_check(gF3entity p, gF3entity q) {
    return NormalsParallel(p, q) ? GF_IN_PLANE : 0;
}
