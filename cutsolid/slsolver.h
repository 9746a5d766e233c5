// Value-based entity solver: 2-D lines, segments, circles and arcs, 3-D lines, segments, planes and
// triangular patches, built by value and intersected pairwise. Tolerances are absolute and fixed.
#pragma once

#include <cstdint>

#include "cutsolid/cutsolid_export.h"

// Entity kinds.
enum : int32_t {
    GF2_LINE = 21,
    GF2_LSEG = 22,
    GF2_CIRCLE = 23,
    GF2_ARC = 24,
    GF3_POINT = 30,
    GF3_LINE = 31,
    GF3_LSEG = 32,
    GF3_PLANE = 33,
    GF3_PATCH = 34,
};

// Result codes of the solvers and checks.
enum : int32_t {
    GF_FOUND = 0,
    GF_TANGENT = 1000,     // the line touches the circle
    GF_SAME_LINE = 1001,   // parallel lines judged to be one line
    GF_SAME_CIRCLE = 1002, // same centre and radius
    GF_NO_CROSS = 1003,
    GF_NEAR_MISS = 1004,       // the line misses the circle by a hair
    GF_NEAR_CONCENTRIC = 1005, // concentric circles whose radii differ by less than 1e-6
    GF_POSITIVE_SIDE = 1006,
    GF_NEGATIVE_SIDE = 1007,
    GF_ON_LINE = 1008,
    GF_FIRST_ON_PLANE = 2001,
    GF_SECOND_ON_PLANE = 2002,
    GF_OPPOSITE_SIDES = 2003,
    GF_BOTH_ON_PLANE = -1,
    GF_IN_PLANE = 2011, // segment in the patch's plane; parallel planes
    GF_AT_END = 2012,   // the segment meets the patch at an end point
    GF_PARALLEL = 5000, // line parallel to plane
    GF_P1_ON_PLANE = 9000,
    GF_SAME_SIDE = 9001,
    GF_OTHER_SIDE = 9002,
    GF_DEGENERATE = -10000, // perpendicular vectors; a degenerate patch
};

struct gF2entity {
    int32_t kind;   // 0: a builder could not make the entity
    double a, b, c; // a*x + b*y + c = 0 of a line or segment
    double x1, y1, x2, y2;
    double xmin, xmax, ymin, ymax;
    double r;
    double cx, cy;
    double start, sweep; // radians, counter-clockwise
};

struct gF2solution {
    int32_t count;
    int32_t code;
    double x[2], y[2];
};

struct gF2fposuv {
    double u, v;
};

// A polygon edge with its box widened by 10% of its extent on each side.
struct gF2polyedge {
    double x1, x2, y1, y2;
    double xmin, ymin, xmax, ymax;
};

struct gF2polygon {
    double xmin, ymin, xmax, ymax;
    int32_t count, capacity;
    gF2polyedge* edges; // owned
};

struct gF3entity {
    int32_t kind;
    double dx, dy, dz;       // unit direction of a line or segment
    double px, py, pz;       // a point of the line
    double sx, sy, sz;       // first end of a segment; position of a point entity
    double ex, ey, ez;       // second end of a segment
    double nx, ny, nz;       // unit normal of a plane or patch
    double d;                // n.p + d = 0 on the plane
    double X[3], Y[3], Z[3]; // patch corners (a plane keeps its point as corner 0)
    double xmin, xmax, ymin, ymax, zmin, zmax;
};

struct gF3solution {
    int32_t count;
    int32_t code;
    double x[3], y[3], z[3];
};

// 2-D builders.
CUTSOLID_API gF2entity gF2line_vec1p1(double dx, double dy, double px, double py);
CUTSOLID_API gF2entity gF2line_p1p2(double x1, double y1, double x2, double y2);
CUTSOLID_API gF2entity gF2lseg_p1p2(double x1, double y1, double x2, double y2);
CUTSOLID_API gF2entity gF2cir_c0p1p2(double cx, double cy, double px, double py, double, double);
CUTSOLID_API gF2entity gF2arc_c0p1p2(double cx, double cy, double x1, double y1, double x2, double y2,
                                     wchar_t reverse);
CUTSOLID_API gF2entity gF2cir_p1p2p3(double x1, double y1, double x2, double y2, double x3, double y3);
CUTSOLID_API gF2entity gF2arc_p1p2r(double x1, double y1, double x2, double y2, double r);
CUTSOLID_API gF2entity gF2arctocir(gF2entity e);
CUTSOLID_API void gF2cir_rect(gF2entity* e);
CUTSOLID_API void gF2arc_rect(gF2entity* e);

// 2-D solvers and checks.
CUTSOLID_API gF2solution gF2sol_lxl(gF2entity e1, gF2entity e2);
CUTSOLID_API gF2solution gF2sol_cxl(gF2entity c, gF2entity l);
CUTSOLID_API gF2solution gF2sol_cxc(gF2entity c1, gF2entity c2);
CUTSOLID_API long gF2_cross_check(gF2entity e1, gF2entity e2);
CUTSOLID_API long gF2_relation_check(gF2entity line, double x, double y);
CUTSOLID_API double gF2_distance_pline(gF2entity line, double x, double y);
CUTSOLID_API double gF2_distance_plseg(double px, double py, double x1, double y1, double x2, double y2);
CUTSOLID_API long gF2_clipping(gF2fposuv min, gF2fposuv max, gF2fposuv start, gF2fposuv end);
CUTSOLID_API double gF2_length_vec(double x, double y);
CUTSOLID_API double gF2_cosangle_vec1vec2(double x1, double y1, double x2, double y2);

// 2-D polygons.
CUTSOLID_API long gF2InitPolygon(gF2polygon* p);
CUTSOLID_API long gF2ResetPolygon(gF2polygon* p);
CUTSOLID_API long gF2TermPolygon(gF2polygon* p);
CUTSOLID_API long gF2PushPolygon2Point(gF2polygon* p, double x1, double y1, double x2, double y2);
CUTSOLID_API long gF2SetPolygonAlloc(long step);
CUTSOLID_API long gF2GetPolygonAlloc(long* step);
// 1 when the point lies inside the closed edge set (even-odd rule), 0 outside, -1 for null.
CUTSOLID_API long gF2IsPointInPolygon(const gF2polygon* p, double x, double y);

// 3-D builders.
CUTSOLID_API gF3entity gF3line_p1p2(double x1, double y1, double z1, double x2, double y2, double z2);
CUTSOLID_API gF3entity gF3lseg_p1p2(double x1, double y1, double z1, double x2, double y2, double z2);
CUTSOLID_API gF3entity gF3line_vec1p1(double dx, double dy, double dz, double px, double py, double pz);
CUTSOLID_API gF3entity gF3plane_p1p2p3(double x1, double y1, double z1, double x2, double y2, double z2,
                                       double x3, double y3, double z3);
CUTSOLID_API gF3entity gF3plane_vec1vec2p1(double ux, double uy, double uz, double vx, double vy, double vz,
                                           double px, double py, double pz);
CUTSOLID_API gF3entity gF3plane_nrm1p1(double nx, double ny, double nz, double px, double py, double pz);
CUTSOLID_API gF3entity gF3patch_p1p2p3(double x1, double y1, double z1, double x2, double y2, double z2,
                                       double x3, double y3, double z3);

// 3-D solvers and checks.
CUTSOLID_API gF3solution gF3sol_plxl(gF3entity plane, gF3entity line);
CUTSOLID_API gF3solution gF3sol_patxlseg(gF3entity patch, gF3entity seg);
CUTSOLID_API gF3entity gF3sol_patxpat(gF3entity t1, gF3entity t2);
CUTSOLID_API long gF3_exist_check_plxpxp(gF3entity plane, double x1, double y1, double z1, double x2,
                                         double y2, double z2);
CUTSOLID_API long gF3_exist_check_plxp(gF3entity plane, double x1, double y1, double z1, double x2, double y2,
                                       double z2);
CUTSOLID_API long gF3_patch_exist_check(gF3entity patch, double x, double y, double z, long edgeInside);
CUTSOLID_API long gF3_cross_check_boxxbox(gF3entity a, gF3entity b);
CUTSOLID_API long gF3_exist_check_p_in_box(gF3entity e, double x, double y, double z);
CUTSOLID_API long gF3_same_lseg(gF3entity s1, gF3entity s2, double vx, double vy, double vz);
CUTSOLID_API long gF3_exact_cross_check_lsegxlseg(gF3entity s1, gF3entity s2, double vx, double vy,
                                                  double vz);
CUTSOLID_API long gF3_cross_check_lsegxlseg(gF3entity s1, gF3entity s2);
CUTSOLID_API long gF3_plane_equal_check(gF3entity p, gF3entity q);
CUTSOLID_API double gF3_distance_plxp(gF3entity plane, double x, double y, double z);
CUTSOLID_API double gF3_distance_pow2_plxp(gF3entity plane, double x, double y, double z);
CUTSOLID_API double gF3_distance_lxp(gF3entity line, double x, double y, double z);
CUTSOLID_API double gF3_distance_pow2_lxp(gF3entity line, double x, double y, double z);
CUTSOLID_API gF3solution gF3_point_lxp(gF3entity line, double x, double y, double z);
CUTSOLID_API double gF3_distance_pxp(double x1, double y1, double z1, double x2, double y2, double z2);
CUTSOLID_API double gF3_distance_pow2_pxp(double x1, double y1, double z1, double x2, double y2, double z2);
CUTSOLID_API long gF3_check_same_vrtx(double x1, double y1, double z1, double x2, double y2, double z2);
CUTSOLID_API long gF3_check_v_on_line(double x, double y, double z, gF3entity line);
CUTSOLID_API long gF3_check_v_on_pl(gF3entity plane, double x, double y, double z);
CUTSOLID_API long gF3_check_v_on_lseg(double x, double y, double z, gF3entity seg);

// 3-D vector helpers.
CUTSOLID_API long gF3direction_vec1vec2(double ux, double uy, double uz, double vx, double vy, double vz);
CUTSOLID_API void gF3_bisector_vec1xvec2(double* x, double* y, double* z, double ux, double uy, double uz,
                                         double vx, double vy, double vz);
CUTSOLID_API void gF3unit_vec(double* x, double* y, double* z);
CUTSOLID_API double gF3_length_vec(double x, double y, double z);
CUTSOLID_API double gF3_area_p1p2p3(double x1, double y1, double z1, double x2, double y2, double z2,
                                    double x3, double y3, double z3);
CUTSOLID_API double gF3_cosangle_vec1vec2(double ux, double uy, double uz, double vx, double vy, double vz);
CUTSOLID_API void a_b_c_d_product(gF3entity* e);
CUTSOLID_API void min_max_3d(gF3entity* e);
CUTSOLID_API void sort_vertex(double* v);
CUTSOLID_API void outer_product(double* x, double* y, double* z, double ux, double uy, double uz, double vx,
                                double vy, double vz);
CUTSOLID_API double inner_product(double ux, double uy, double uz, double vx, double vy, double vz);
CUTSOLID_API void vector_triple_product(double* x, double* y, double* z, double ux, double uy, double uz,
                                        double vx, double vy, double vz, double wx, double wy, double wz);
CUTSOLID_API double scalar_triple_product(double ux, double uy, double uz, double vx, double vy, double vz,
                                          double wx, double wy, double wz);
CUTSOLID_API double tri_angle_area(double x1, double y1, double x2, double y2, double x3, double y3);
