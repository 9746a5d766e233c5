// 3-D entities of the value-based solver: builders, distances and vector helpers.
#include "cutsolid/slsolver.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTol = 1e-8;

void SetDirection(gF3entity& e, double dx, double dy, double dz) {
    gF3unit_vec(&dx, &dy, &dz);
    e.dx = dx;
    e.dy = dy;
    e.dz = dz;
}

double PlaneValue(const gF3entity& pl, double x, double y, double z) {
    return pl.nx * x + pl.ny * y + pl.nz * z + pl.d;
}

} // namespace

gF3entity gF3line_p1p2(double x1, double y1, double z1, double x2, double y2, double z2) {
    gF3entity e{};
    e.kind = GF3_LINE;
    SetDirection(e, x2 - x1, y2 - y1, z2 - z1);
    e.px = e.sx = x1;
    e.py = e.sy = y1;
    e.pz = e.sz = z1;
    e.ex = x2;
    e.ey = y2;
    e.ez = z2;
    return e;
}

gF3entity gF3lseg_p1p2(double x1, double y1, double z1, double x2, double y2, double z2) {
    gF3entity e = gF3line_p1p2(x1, y1, z1, x2, y2, z2);
    e.kind = GF3_LSEG;
    e.xmin = std::fmin(x1, x2) - kTol;
    e.xmax = std::fmax(x1, x2) + kTol;
    e.ymin = std::fmin(y1, y2) - kTol;
    e.ymax = std::fmax(y1, y2) + kTol;
    e.zmin = std::fmin(z1, z2) - kTol;
    e.zmax = std::fmax(z1, z2) + kTol;
    return e;
}

gF3entity gF3line_vec1p1(double dx, double dy, double dz, double px, double py, double pz) {
    gF3entity e{};
    e.kind = GF3_LINE;
    SetDirection(e, dx, dy, dz);
    e.px = px;
    e.py = py;
    e.pz = pz;
    return e;
}

gF3entity gF3plane_p1p2p3(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                          double y3, double z3) {
    gF3entity e{};
    e.kind = GF3_PLANE;
    e.X[0] = x1, e.Y[0] = y1, e.Z[0] = z1;
    e.X[1] = x2, e.Y[1] = y2, e.Z[1] = z2;
    e.X[2] = x3, e.Y[2] = y3, e.Z[2] = z3;
    a_b_c_d_product(&e);
    return e;
}

gF3entity gF3plane_vec1vec2p1(double ux, double uy, double uz, double vx, double vy, double vz, double px,
                              double py, double pz) {
    double nx, ny, nz;
    outer_product(&nx, &ny, &nz, ux, uy, uz, vx, vy, vz);
    return gF3plane_nrm1p1(nx, ny, nz, px, py, pz);
}

gF3entity gF3plane_nrm1p1(double nx, double ny, double nz, double px, double py, double pz) {
    gF3entity e{};
    e.kind = GF3_PLANE;
    gF3unit_vec(&nx, &ny, &nz);
    e.nx = nx;
    e.ny = ny;
    e.nz = nz;
    e.X[0] = px;
    e.Y[0] = py;
    e.Z[0] = pz;
    e.d = -(nx * px + ny * py + nz * pz);
    return e;
}

gF3entity gF3patch_p1p2p3(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                          double y3, double z3) {
    gF3entity e = gF3plane_p1p2p3(x1, y1, z1, x2, y2, z2, x3, y3, z3);
    e.kind = GF3_PATCH;
    min_max_3d(&e);
    return e;
}

gF3solution gF3sol_plxl(gF3entity plane, gF3entity line) {
    gF3solution s{};
    const double along = plane.nx * line.dx + plane.ny * line.dy + plane.nz * line.dz;
    if (std::fabs(along) < kTol) {
        s.code = GF_PARALLEL;
        return s;
    }
    const double t = -PlaneValue(plane, line.px, line.py, line.pz) / along;
    s.count = 1;
    s.x[0] = line.px + t * line.dx;
    s.y[0] = line.py + t * line.dy;
    s.z[0] = line.pz + t * line.dz;
    return s;
}

double gF3_distance_plxp(gF3entity plane, double x, double y, double z) {
    const double n = gF3_length_vec(plane.nx, plane.ny, plane.nz);
    return n > 0 ? std::fabs(PlaneValue(plane, x, y, z)) / n : 0.0;
}

double gF3_distance_pow2_plxp(gF3entity plane, double x, double y, double z) {
    const double d = gF3_distance_plxp(plane, x, y, z);
    return d * d;
}

gF3solution gF3_point_lxp(gF3entity line, double x, double y, double z) {
    gF3solution s{};
    const double dd = inner_product(line.dx, line.dy, line.dz, line.dx, line.dy, line.dz);
    const double t =
        dd > 0 ? inner_product(x - line.px, y - line.py, z - line.pz, line.dx, line.dy, line.dz) / dd : 0.0;
    s.count = 1;
    s.x[0] = line.px + t * line.dx;
    s.y[0] = line.py + t * line.dy;
    s.z[0] = line.pz + t * line.dz;
    return s;
}

double gF3_distance_pow2_lxp(gF3entity line, double x, double y, double z) {
    const gF3solution foot = gF3_point_lxp(line, x, y, z);
    return gF3_distance_pow2_pxp(x, y, z, foot.x[0], foot.y[0], foot.z[0]);
}

double gF3_distance_lxp(gF3entity line, double x, double y, double z) {
    return std::sqrt(gF3_distance_pow2_lxp(line, x, y, z));
}

double gF3_distance_pow2_pxp(double x1, double y1, double z1, double x2, double y2, double z2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1);
}

double gF3_distance_pxp(double x1, double y1, double z1, double x2, double y2, double z2) {
    return std::sqrt(gF3_distance_pow2_pxp(x1, y1, z1, x2, y2, z2));
}

long gF3_check_same_vrtx(double x1, double y1, double z1, double x2, double y2, double z2) {
    return gF3_distance_pxp(x1, y1, z1, x2, y2, z2) < kTol ? 1 : 0;
}

long gF3_check_v_on_line(double x, double y, double z, gF3entity line) {
    return gF3_distance_lxp(line, x, y, z) < kTol ? 1 : 0;
}

long gF3_check_v_on_pl(gF3entity plane, double x, double y, double z) {
    return gF3_distance_plxp(plane, x, y, z) < kTol ? 1 : 0;
}

long gF3_check_v_on_lseg(double x, double y, double z, gF3entity seg) {
    if (!gF3_check_v_on_line(x, y, z, seg)) return 0;
    const double whole = gF3_distance_pxp(seg.sx, seg.sy, seg.sz, seg.ex, seg.ey, seg.ez);
    const double parts =
        gF3_distance_pxp(seg.ex, seg.ey, seg.ez, x, y, z) + gF3_distance_pxp(seg.sx, seg.sy, seg.sz, x, y, z);
    return std::fabs(whole - parts) < kTol ? 1 : 0;
}

long gF3direction_vec1vec2(double ux, double uy, double uz, double vx, double vy, double vz) {
    const double c = gF3_cosangle_vec1vec2(ux, uy, uz, vx, vy, vz);
    if (c >= kTol) return 1;
    if (c <= -kTol) return 2;
    return GF_DEGENERATE;
}

void gF3_bisector_vec1xvec2(double* x, double* y, double* z, double ux, double uy, double uz, double vx,
                            double vy, double vz) {
    const double lu = gF3_length_vec(ux, uy, uz);
    const double scale = lu > 0 ? gF3_length_vec(vx, vy, vz) / lu : 0.0;
    if (x) *x = ux * scale + vx;
    if (y) *y = uy * scale + vy;
    if (z) *z = uz * scale + vz;
}

void gF3unit_vec(double* x, double* y, double* z) {
    if (!x || !y || !z) return;
    const double l = gF3_length_vec(*x, *y, *z);
    if (l > 0) {
        *x /= l;
        *y /= l;
        *z /= l;
    }
}

double gF3_length_vec(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

double gF3_area_p1p2p3(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                       double z3) {
    double nx, ny, nz;
    outer_product(&nx, &ny, &nz, x2 - x1, y2 - y1, z2 - z1, x3 - x1, y3 - y1, z3 - z1);
    return gF3_length_vec(nx, ny, nz) / 2;
}

double gF3_cosangle_vec1vec2(double ux, double uy, double uz, double vx, double vy, double vz) {
    const double l = gF3_length_vec(ux, uy, uz) * gF3_length_vec(vx, vy, vz);
    return l > 0 ? inner_product(ux, uy, uz, vx, vy, vz) / l : 0.0;
}

void a_b_c_d_product(gF3entity* e) {
    if (!e) return;
    double nx, ny, nz;
    outer_product(&nx, &ny, &nz, e->X[1] - e->X[0], e->Y[1] - e->Y[0], e->Z[1] - e->Z[0], e->X[2] - e->X[0],
                  e->Y[2] - e->Y[0], e->Z[2] - e->Z[0]);
    gF3unit_vec(&nx, &ny, &nz);
    e->nx = nx;
    e->ny = ny;
    e->nz = nz;
    e->d = -(nx * e->X[0] + ny * e->Y[0] + nz * e->Z[0]);
}

void min_max_3d(gF3entity* e) {
    if (!e) return;
    e->xmin = std::min({e->X[0], e->X[1], e->X[2]}) - kTol;
    e->xmax = std::max({e->X[0], e->X[1], e->X[2]}) + kTol;
    e->ymin = std::min({e->Y[0], e->Y[1], e->Y[2]}) - kTol;
    e->ymax = std::max({e->Y[0], e->Y[1], e->Y[2]}) + kTol;
    e->zmin = std::min({e->Z[0], e->Z[1], e->Z[2]}) - kTol;
    e->zmax = std::max({e->Z[0], e->Z[1], e->Z[2]}) + kTol;
}

void sort_vertex(double* v) {
    if (v) std::sort(v, v + 3);
}

void outer_product(double* x, double* y, double* z, double ux, double uy, double uz, double vx, double vy,
                   double vz) {
    if (x) *x = uy * vz - uz * vy;
    if (y) *y = uz * vx - ux * vz;
    if (z) *z = ux * vy - uy * vx;
}

double inner_product(double ux, double uy, double uz, double vx, double vy, double vz) {
    return ux * vx + uy * vy + uz * vz;
}

void vector_triple_product(double* x, double* y, double* z, double ux, double uy, double uz, double vx,
                           double vy, double vz, double wx, double wy, double wz) {
    double cx, cy, cz;
    outer_product(&cx, &cy, &cz, ux, uy, uz, vx, vy, vz);
    outer_product(x, y, z, cx, cy, cz, wx, wy, wz);
}

double scalar_triple_product(double ux, double uy, double uz, double vx, double vy, double vz, double wx,
                             double wy, double wz) {
    double cx, cy, cz;
    outer_product(&cx, &cy, &cz, ux, uy, uz, vx, vy, vz);
    return inner_product(cx, cy, cz, wx, wy, wz);
}

double tri_angle_area(double x1, double y1, double x2, double y2, double x3, double y3) {
    return std::fabs(x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
}
