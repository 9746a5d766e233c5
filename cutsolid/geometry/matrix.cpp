// 4x4 matrices for row vectors: setters of elementary transformations, products, inverses and the
// transformation of points and coordinate arrays.
#include "cutsolid/slgeometry.h"

#include "cutsolid/geometry/zeroalloc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

void setIdentity(tagSLm4x4s& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.m[r][c] = r == c ? 1.0 : 0.0;
}

tagSLm4x4s identity() {
    tagSLm4x4s m;
    setIdentity(m);
    return m;
}

tagSLm4x4s product4(const tagSLm4x4s& A, const tagSLm4x4s& B) {
    tagSLm4x4s R;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += A.m[r][k] * B.m[k][c];
            R.m[r][c] = s;
        }
    return R;
}

tagSLm4x4s product3(const tagSLm4x4s& A, const tagSLm4x4s& B) {
    tagSLm4x4s R = identity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k)
                s += A.m[r][k] * B.m[k][c];
            R.m[r][c] = s;
        }
    return R;
}

// Rotation about an arbitrary axis (Rodrigues' formula in the stored, column-vector orientation).
tagSLm4x4s rotationIJK(double a, double i, double j, double k) {
    const double L = std::max(std::sqrt(i * i + j * j + k * k), 1e-10);
    const double ux = i / L, uy = j / L, uz = k / L;
    const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    tagSLm4x4s m = identity();
    m.m[0][0] = (1.0 - ux * ux) * c + ux * ux;
    m.m[1][1] = (1.0 - uy * uy) * c + uy * uy;
    m.m[2][2] = (1.0 - uz * uz) * c + uz * uz;
    m.m[0][1] = uy * ux * t - uz * s;
    m.m[1][0] = uy * ux * t + uz * s;
    m.m[0][2] = uz * ux * t + uy * s;
    m.m[2][0] = uz * ux * t - uy * s;
    m.m[1][2] = uz * uy * t - ux * s;
    m.m[2][1] = uz * uy * t + ux * s;
    return m;
}

tagSLm4x4s mirror(int axis, double a) {
    tagSLm4x4s m = identity();
    m.m[axis][axis] = -1.0;
    m.m[3][axis] = 2.0 * a;
    return m;
}

void transform(const double in[3], double out[3], const tagSLm4x4s& m, bool translate) {
    for (int c = 0; c < 3; ++c) {
        double v = in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c];
        out[c] = translate ? v + m.m[3][c] : v;
    }
}

} // namespace

tagSLm4x4s* slCreateM4x4() {
    auto* m = cutsolid::AllocZeroed<tagSLm4x4s>();
    if (m) setIdentity(*m);
    return m;
}

tagSLm4x4s* slDestroyM4x4(tagSLm4x4s* m) {
    std::free(m);
    return nullptr;
}

long slM4x4pReset(tagSLm4x4s* m) {
    if (!m) return -1;
    setIdentity(*m);
    return 0;
}

long slM4x4pRotX(tagSLm4x4s* m, double a) {
    if (!m) return -1;
    setIdentity(*m);
    m->m[1][1] = std::cos(a);
    m->m[1][2] = -std::sin(a);
    m->m[2][1] = std::sin(a);
    m->m[2][2] = std::cos(a);
    return 0;
}

long slM4x4pRotY(tagSLm4x4s* m, double a) {
    if (!m) return -1;
    setIdentity(*m);
    m->m[0][0] = std::cos(a);
    m->m[0][2] = std::sin(a);
    m->m[2][0] = -std::sin(a);
    m->m[2][2] = std::cos(a);
    return 0;
}

long slM4x4pRotZ(tagSLm4x4s* m, double a) {
    if (!m) return -1;
    setIdentity(*m);
    m->m[0][0] = std::cos(a);
    m->m[0][1] = -std::sin(a);
    m->m[1][0] = std::sin(a);
    m->m[1][1] = std::cos(a);
    return 0;
}

long slM4x4pTransn(tagSLm4x4s* m, double x, double y, double z) {
    if (!m) return -1;
    setIdentity(*m);
    m->m[3][0] = x;
    m->m[3][1] = y;
    m->m[3][2] = z;
    return 0;
}

long slM4x4pTransi(tagSLm4x4s* m, double x, double y, double z) {
    return slM4x4pTransn(m, -x, -y, -z);
}

long slM4x4pTransPosn(tagSLm4x4s* m, qxpos* p) {
    if (!m || !p) return -1;
    return slM4x4pTransn(m, p->x, p->y, p->z);
}

long slM4x4pTransPosi(tagSLm4x4s* m, qxpos* p) {
    if (!m || !p) return -1;
    return slM4x4pTransi(m, p->x, p->y, p->z);
}

long slM4x4pMirrorX(tagSLm4x4s* m, double a) {
    if (!m) return -1;
    *m = mirror(0, a);
    return 0;
}

long slM4x4pMirrorY(tagSLm4x4s* m, double a) {
    if (!m) return -1;
    *m = mirror(1, a);
    return 0;
}

long slM4x4pMirrorZ(tagSLm4x4s* m, double a) {
    if (!m) return -1;
    *m = mirror(2, a);
    return 0;
}

long slM4x4pScale(tagSLm4x4s* m, double sx, double sy, double sz) {
    if (!m) return -1;
    setIdentity(*m);
    m->m[0][0] = sx;
    m->m[1][1] = sy;
    m->m[2][2] = sz;
    return 0;
}

long slM4x4pRotIJK(tagSLm4x4s* m, double a, double i, double j, double k) {
    if (!m) return -1;
    *m = rotationIJK(a, i, j, k);
    return 0;
}

tagSLm4x4s slM4x4MirrorX(int, double a) {
    return mirror(0, a);
}
tagSLm4x4s slM4x4MirrorY(int, double a) {
    return mirror(1, a);
}
tagSLm4x4s slM4x4MirrorZ(int, double a) {
    return mirror(2, a);
}
tagSLm4x4s slM4x4RotIJK(double a, double i, double j, double k) {
    return rotationIJK(a, i, j, k);
}

tagSLm4x4s slM4x4Concate(tagSLm4x4s A, tagSLm4x4s B) {
    return product4(A, B);
}

long slM4x4pConcate(tagSLm4x4s* R, const tagSLm4x4s* A, const tagSLm4x4s* B) {
    if (!R || !A || !B) return -1;
    *R = product4(*A, *B); // formed completely first, so R may alias A or B
    return 0;
}

tagSLm4x4s slM3x3Concate(tagSLm4x4s A, tagSLm4x4s B) {
    return product3(A, B);
}

long slM3x3pConcate(tagSLm4x4s* R, tagSLm4x4s* A, tagSLm4x4s* B) {
    if (!R || !A || !B) return -1;
    *R = product3(*A, *B);
    return 0;
}

// Gauss-Jordan elimination with partial pivoting on [A | I]; near-zero entries are flushed first so that
// rounding noise neither hides a singular matrix nor picks a meaningless pivot.
tagSLm4x4s slM4x4Inverse(tagSLm4x4s A) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(r == 3 && c == 3) && std::fabs(A.m[r][c]) < 1e-6) A.m[r][c] = 0.0;

    tagSLm4x4s I = identity();
    for (int i = 0; i < 4; ++i) {
        int pivot = i;
        for (int r = i + 1; r < 4; ++r)
            if (std::fabs(A.m[r][i]) > std::fabs(A.m[pivot][i])) pivot = r;
        if (std::fabs(A.m[pivot][i]) < 1e-6) return identity();
        if (pivot != i)
            for (int c = 0; c < 4; ++c) {
                std::swap(A.m[i][c], A.m[pivot][c]);
                std::swap(I.m[i][c], I.m[pivot][c]);
            }
        const double p = A.m[i][i];
        for (int c = 0; c < 4; ++c) {
            A.m[i][c] /= p;
            I.m[i][c] /= p;
        }
        for (int k = 0; k < 4; ++k) {
            if (k == i) continue;
            const double f = A.m[k][i];
            for (int c = 0; c < 4; ++c) {
                A.m[k][c] -= f * A.m[i][c];
                I.m[k][c] -= f * I.m[i][c];
            }
        }
    }
    return I;
}

// Inverse of a rigid placement: transpose the rotation, rotate the negated translation back.
void slInvertMatrix(tagSLm4x4s* R, const tagSLm4x4s* A) {
    if (!R || !A) return;
    const tagSLm4x4s a = *A;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            R->m[r][c] = a.m[c][r];
        R->m[r][3] = 0.0;
    }
    for (int c = 0; c < 3; ++c)
        R->m[3][c] = -(a.m[3][0] * a.m[c][0] + a.m[3][1] * a.m[c][1] + a.m[3][2] * a.m[c][2]);
    R->m[3][3] = 1.0;
}

qxpos slMultiM4x4(qxpos p, const tagSLm4x4s* m) {
    const double in[3] = {p.x, p.y, p.z};
    double out[3];
    transform(in, out, *m, true);
    return {out[0], out[1], out[2]};
}

qxpos slMultiM3x3(qxpos p, const tagSLm4x4s* m) {
    const double in[3] = {p.x, p.y, p.z};
    double out[3];
    transform(in, out, *m, false);
    return {out[0], out[1], out[2]};
}

qxpos slMultiM3x3_double(qxpos p, double* m) {
    return {p.x * m[0] + p.y * m[4] + p.z * m[8], p.x * m[1] + p.y * m[5] + p.z * m[9],
            p.x * m[2] + p.y * m[6] + p.z * m[10]};
}

int slMultiM4x4dArray(double* v, const tagSLm4x4s* m) {
    if (!v || !m) return -1;
    const double in[3] = {v[0], v[1], v[2]};
    transform(in, v, *m, true);
    return 0;
}

int slMultiM3x3dArray(double* v, tagSLm4x4s* m) {
    if (!v || !m) return -1;
    const double in[3] = {v[0], v[1], v[2]};
    transform(in, v, *m, false);
    return 0;
}

int slMultiM4x4fArray(float* v, tagSLm4x4s* m) {
    if (!v || !m) return -1;
    const double in[3] = {v[0], v[1], v[2]};
    double out[3];
    transform(in, out, *m, true);
    for (int c = 0; c < 3; ++c)
        v[c] = static_cast<float>(out[c]);
    return 0;
}

int slMultiM3x3fArray(float* v, const tagSLm4x4s* m) {
    if (!v || !m) return -1;
    const double in[3] = {v[0], v[1], v[2]};
    double out[3];
    transform(in, out, *m, false);
    for (int c = 0; c < 3; ++c)
        v[c] = static_cast<float>(out[c]);
    return 0;
}
