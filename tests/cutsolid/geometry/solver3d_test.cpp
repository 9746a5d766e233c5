#include "cutsolid/slsolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct P3 {
    double x, y, z;
};

gF3entity Seg(P3 a, P3 b) {
    return gF3lseg_p1p2(a.x, a.y, a.z, b.x, b.y, b.z);
}
gF3entity Patch(P3 a, P3 b, P3 c) {
    return gF3patch_p1p2p3(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
}

const gF3entity kFloor = Patch({0, 0, 0}, {4, 0, 0}, {0, 4, 0}); // normal +z

TEST(Solver3d, PatchAndSegment) {
    struct Case {
        const char* what;
        gF3entity seg;
        int32_t code;
        std::vector<P3> points;
    };
    const std::vector<Case> cases = {
        {"crosses the patch", Seg({1, 1, -1}, {1, 1, 3}), GF_FOUND, {{1, 1, 0}}},
        {"ends on the patch", Seg({1, 1, 0}, {1, 1, 1}), GF_AT_END, {{1, 1, 0}}},
        {"starts above, ends on", Seg({1, 1, 2}, {1, 1, 0}), GF_AT_END, {{1, 1, 0}}},
        {"crosses on an edge", Seg({2, 0, -1}, {2, 0, 1}), GF_FOUND, {{2, 0, 0}}},
        {"crosses the plane outside", Seg({5, 5, -1}, {5, 5, 1}), GF_NO_CROSS, {}},
        {"stays above", Seg({1, 1, 1}, {2, 1, 3}), GF_NO_CROSS, {}},
        {"lies in the patch", Seg({1, 1, 0}, {2, 1, 0}), GF_IN_PLANE, {{1, 1, 0}, {2, 1, 0}}},
        {"in plane, end outside", Seg({5, 5, 0}, {1, 1, 0}), GF_IN_PLANE, {{1, 1, 0}}},
        {"in plane, outside", Seg({5, 5, 0}, {6, 5, 0}), GF_NO_CROSS, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const gF3solution s = gF3sol_patxlseg(kFloor, c.seg);
        EXPECT_EQ(s.code, c.code);
        ASSERT_EQ(s.count, int32_t(c.points.size()));
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(s.x[i], c.points[i].x, 1e-12);
            EXPECT_NEAR(s.y[i], c.points[i].y, 1e-12);
            EXPECT_NEAR(s.z[i], c.points[i].z, 1e-12);
        }
    }
}

TEST(Solver3d, PatchAndPatch) {
    // A vertical triangle through the floor patch: they meet along y = 1 from x = 0.5 to x = 2.5.
    const gF3entity wall = Patch({0.5, 1, -1}, {2.5, 1, -1}, {1.5, 1, 5});
    const gF3entity cut = gF3sol_patxpat(kFloor, wall);
    ASSERT_EQ(cut.kind, GF3_LSEG);
    const double xs[2] = {cut.sx, cut.ex};
    EXPECT_NEAR(std::fmin(xs[0], xs[1]), 0.5 + 1.0 / 6, 1e-9);
    EXPECT_NEAR(std::fmax(xs[0], xs[1]), 2.5 - 1.0 / 6, 1e-9);
    EXPECT_NEAR(cut.sy, 1, 1e-12);
    EXPECT_NEAR(cut.sz, 0, 1e-12);

    EXPECT_EQ(gF3sol_patxpat(kFloor, Patch({0, 0, 1}, {4, 0, 1}, {0, 4, 1})).kind, 0) << "parallel planes";
    EXPECT_EQ(gF3sol_patxpat(kFloor, Patch({10, 1, -1}, {12, 1, -1}, {11, 1, 5})).kind, 0) << "apart";

    // A triangle standing on the floor with one corner touches it in a point.
    const gF3entity tip = gF3sol_patxpat(kFloor, Patch({1, 1, 0}, {2, 1, 2}, {1, 2, 2}));
    EXPECT_EQ(tip.kind, GF3_POINT);
    EXPECT_NEAR(tip.sx, 1, 1e-12);
    EXPECT_NEAR(tip.sy, 1, 1e-12);
}

TEST(Solver3d, PlaneTests) {
    const gF3entity plane = gF3plane_nrm1p1(0, 0, 2, 0, 0, 1); // z = 1
    EXPECT_DOUBLE_EQ(plane.nz, 1);
    EXPECT_DOUBLE_EQ(plane.d, -1);

    struct Side {
        P3 a, b;
        long both, first;
    };
    for (const Side& c : std::vector<Side>{
             {{0, 0, 1}, {5, 5, 1}, GF_BOTH_ON_PLANE, GF_P1_ON_PLANE},
             {{0, 0, 1}, {0, 0, 3}, GF_FIRST_ON_PLANE, GF_P1_ON_PLANE},
             {{0, 0, 3}, {0, 0, 1}, GF_SECOND_ON_PLANE, GF_SAME_SIDE},
             {{0, 0, 0}, {0, 0, 3}, GF_OPPOSITE_SIDES, GF_OTHER_SIDE},
             {{0, 0, 2}, {0, 0, 3}, 0, GF_SAME_SIDE},
             {{0, 0, 0}, {1, 0, -3}, 0, GF_SAME_SIDE},
         }) {
        EXPECT_EQ(gF3_exist_check_plxpxp(plane, c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z), c.both);
        EXPECT_EQ(gF3_exist_check_plxp(plane, c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z), c.first);
    }

    const gF3solution hit = gF3sol_plxl(plane, gF3line_vec1p1(1, 0, -1, 0, 0, 3));
    EXPECT_EQ(hit.count, 1);
    EXPECT_NEAR(hit.x[0], 2, 1e-12);
    EXPECT_NEAR(hit.z[0], 1, 1e-12);
    const gF3solution parallel = gF3sol_plxl(plane, gF3line_vec1p1(1, 1, 0, 0, 0, 3));
    EXPECT_EQ(parallel.count, 0);
    EXPECT_EQ(parallel.code, GF_PARALLEL);

    EXPECT_DOUBLE_EQ(gF3_distance_plxp(plane, 7, 7, -2), 3);
    EXPECT_DOUBLE_EQ(gF3_distance_pow2_plxp(plane, 7, 7, -2), 9);
    EXPECT_EQ(gF3_plane_equal_check(plane, gF3plane_vec1vec2p1(1, 0, 0, 0, 1, 0, 0, 0, 9)), GF_IN_PLANE);
    EXPECT_EQ(gF3_plane_equal_check(plane, gF3plane_vec1vec2p1(1, 0, 0, 0, 0, 1, 0, 0, 9)), 0);
    EXPECT_EQ(gF3_check_v_on_pl(plane, 3, 4, 1), 1);
    EXPECT_EQ(gF3_check_v_on_pl(plane, 3, 4, 1.001), 0);
}

TEST(Solver3d, PointInPatch) {
    struct Case {
        P3 p;
        long edgeInside, expected;
    };
    for (const Case& c : std::vector<Case>{{{1, 1, 0}, 1, 1},
                                           {{1, 1, 0}, 0, 1},
                                           {{3, 3, 0}, 1, 0},
                                           {{2, 0, 0}, 1, 1},
                                           {{2, 0, 0}, 0, 0},
                                           {{-1, 1, 0}, 1, 0}}) {
        EXPECT_EQ(gF3_patch_exist_check(kFloor, c.p.x, c.p.y, c.p.z, c.edgeInside), c.expected)
            << c.p.x << "," << c.p.y << " edges inside " << c.edgeInside;
    }
    const gF3entity flat = Patch({0, 0, 0}, {1, 1, 0}, {2, 2, 0});
    EXPECT_EQ(gF3_patch_exist_check(flat, 1, 1, 0, 1), GF_DEGENERATE);
}

TEST(Solver3d, SegmentChecksAndDistances) {
    const gF3entity a = Seg({-1, 0, 0}, {1, 0, 0});
    EXPECT_EQ(gF3_cross_check_lsegxlseg(a, Seg({0, -1, 0}, {0, 1, 0})), 1);
    EXPECT_EQ(gF3_cross_check_lsegxlseg(a, Seg({2, 0, 0}, {3, 0, 0})), 2) << "collinear";
    EXPECT_EQ(gF3_cross_check_lsegxlseg(a, Seg({0, 1, 0}, {0, 2, 0})), 0);
    EXPECT_EQ(gF3_exact_cross_check_lsegxlseg(a, Seg({0, -1, 0}, {0, 1, 5}), 0, 0, 1), 1);
    EXPECT_EQ(gF3_exact_cross_check_lsegxlseg(a, Seg({0, 1, 0}, {0, 2, 5}), 0, 0, 1), 0);
    EXPECT_EQ(gF3_same_lseg(a, Seg({4, 0, 7}, {-3, 0, 2}), 0, 0, 1), 1);
    EXPECT_EQ(gF3_same_lseg(a, Seg({4, 1, 7}, {-3, 0, 2}), 0, 0, 1), 0);

    const gF3entity line = gF3line_p1p2(0, 0, 0, 2, 0, 0);
    EXPECT_DOUBLE_EQ(gF3_distance_lxp(line, 5, 3, 4), 5);
    EXPECT_DOUBLE_EQ(gF3_distance_pow2_lxp(line, 5, 3, 4), 25);
    const gF3solution foot = gF3_point_lxp(line, 5, 3, 4);
    EXPECT_EQ(foot.count, 1);
    EXPECT_DOUBLE_EQ(foot.x[0], 5);
    EXPECT_DOUBLE_EQ(foot.y[0], 0);
    EXPECT_EQ(gF3_check_v_on_line(7, 0, 0, line), 1);
    EXPECT_EQ(gF3_check_v_on_lseg(0.5, 0, 0, a), 1);
    EXPECT_EQ(gF3_check_v_on_lseg(1.5, 0, 0, a), 0) << "on the line beyond the end";
    EXPECT_EQ(gF3_check_same_vrtx(1, 2, 3, 1, 2, 3 + 1e-9), 1);
    EXPECT_EQ(gF3_check_same_vrtx(1, 2, 3, 1, 2, 3 + 1e-7), 0);
    EXPECT_DOUBLE_EQ(gF3_distance_pxp(0, 0, 0, 1, 2, 2), 3);

    const gF3entity box1 = Seg({0, 0, 0}, {1, 1, 1}), box2 = Seg({1, 1, 1}, {2, 2, 2}),
                    box3 = Seg({1.1, 0, 0}, {2, 1, 1});
    EXPECT_EQ(gF3_cross_check_boxxbox(box1, box2), 1);
    EXPECT_EQ(gF3_cross_check_boxxbox(box1, box3), 0);
}

TEST(Solver3d, VectorHelpers) {
    struct Dir {
        P3 u, v;
        long expected;
    };
    for (const Dir& c : std::vector<Dir>{
             {{1, 0, 0}, {1, 1, 0}, 1}, {{1, 0, 0}, {-1, 1, 0}, 2}, {{1, 0, 0}, {0, 3, 0}, GF_DEGENERATE}}) {
        EXPECT_EQ(gF3direction_vec1vec2(c.u.x, c.u.y, c.u.z, c.v.x, c.v.y, c.v.z), c.expected);
    }
    double x, y, z;
    outer_product(&x, &y, &z, 1, 0, 0, 0, 1, 0);
    EXPECT_EQ(z, 1);
    EXPECT_DOUBLE_EQ(inner_product(1, 2, 3, 4, 5, 6), 32);
    vector_triple_product(&x, &y, &z, 1, 0, 0, 0, 1, 0, 0, 1, 0); // (x cross y) cross y = -x
    EXPECT_DOUBLE_EQ(x, -1);
    EXPECT_DOUBLE_EQ(scalar_triple_product(1, 0, 0, 0, 1, 0, 0, 0, 2), 2);
    gF3_bisector_vec1xvec2(&x, &y, &z, 2, 0, 0, 0, 3, 0);
    EXPECT_DOUBLE_EQ(x, 3);
    EXPECT_DOUBLE_EQ(y, 3);
    x = 0, y = 3, z = 4;
    gF3unit_vec(&x, &y, &z);
    EXPECT_DOUBLE_EQ(z, 0.8);
    x = y = z = 0;
    gF3unit_vec(&x, &y, &z);
    EXPECT_EQ(x, 0);
    double v[3] = {3, -1, 2};
    sort_vertex(v);
    EXPECT_EQ(v[0], -1);
    EXPECT_EQ(v[2], 3);
    EXPECT_DOUBLE_EQ(tri_angle_area(0, 0, 1, 0, 0, 1), 1);
    EXPECT_DOUBLE_EQ(gF3_area_p1p2p3(0, 0, 0, 2, 0, 0, 0, 2, 0), 2);
    EXPECT_NEAR(gF3_cosangle_vec1vec2(1, 0, 0, 1, 1, 0), std::sqrt(0.5), 1e-12);

    const gF3entity tri = Patch({0, 0, 1}, {1, 0, 1}, {0, 1, 1});
    EXPECT_DOUBLE_EQ(tri.nz, 1);
    EXPECT_DOUBLE_EQ(tri.d, -1);
    EXPECT_DOUBLE_EQ(tri.xmin, -1e-8);
    EXPECT_DOUBLE_EQ(tri.zmax, 1 + 1e-8);
    EXPECT_EQ(gF3_exist_check_p_in_box(tri, 100, 100, 100), 1);
}

} // namespace
