// Regular grid of cells over a box. Segments are clipped against cells with the slab method
// (Kay and Kajiya): the parameter interval of the segment inside each axis slab is intersected.
#include "cutsolid/slareamap.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// Outside any grid: stands for coordinates beyond the integer range and for empty axes.
constexpr long kOutside = LONG_MIN / 2;

// Cell coordinate of value v on one axis, boundaries snapping toward cell 0 within the tolerance.
long AxisCell(double v, double lo, double size, double tolerance) {
    // Written as a negation so that a NaN size is turned away along with zero and negative ones.
    if (!(size > 0.0)) return kOutside;
    const double t = (v - lo) / size;
    const double k = std::floor(t);
    // Converting a double beyond the range of long is undefined, so the limit is tested first.
    // Results also stay far from kOutside, which therefore cannot be mistaken for a real cell.
    if (!std::isfinite(k) || k > static_cast<double>(LONG_MAX / 4) || k < static_cast<double>(LONG_MIN / 4))
        return kOutside;
    long cell = static_cast<long>(k);
    // The tolerance is a fraction of a cell. With six cells of size 10 from 0, the value 60 gives
    // t = 6 and becomes cell 5, so a point on the far face still belongs to the grid.
    if (t - k < tolerance) cell += cell > 0 ? -1 : cell < 0 ? 1 : 0;
    return cell;
}

// Face bits of DrawBox.
constexpr long kMinusX = 1, kPlusX = 2, kMinusY = 4, kPlusY = 8, kMinusZ = 0x10, kPlusZ = 0x20;

} // namespace

CSlAreaMap::CSlAreaMap() {
    Initialize();
}

CSlAreaMap& CSlAreaMap::operator=(const CSlAreaMap& other) {
    m_min = other.m_min;
    m_max = other.m_max;
    m_count = other.m_count;
    m_nx = other.m_nx;
    m_ny = other.m_ny;
    m_nz = other.m_nz;
    m_dx = other.m_dx;
    m_dy = other.m_dy;
    m_dz = other.m_dz;
    m_tolerance = other.m_tolerance;
    return *this;
}

void CSlAreaMap::Initialize() {
    m_min = m_max = {0, 0, 0};
    // With a zero count and zero cell sizes, index lookups fail and points fall outside until
    // BuildArea has run.
    m_count = 0;
    m_nx = m_ny = m_nz = 6;
    m_dx = m_dy = m_dz = 0.0;
    m_tolerance = 0.001;
}

// Counts that are not positive are ignored, which keeps the divisors in BuildArea above zero. New
// counts must be followed by BuildArea, since cell sizes and the total are computed there.
void CSlAreaMap::SetAreaCnt(long nx, long ny, long nz) {
    if (nx > 0) m_nx = nx;
    if (ny > 0) m_ny = ny;
    if (nz > 0) m_nz = nz;
}

void CSlAreaMap::BuildArea(qxpos& min, qxpos& max) {
    m_min = min;
    m_max = max;
    // A box from 0 to 60 with six cells gives a cell size of 10.
    m_dx = (max.x - min.x) / m_nx;
    m_dy = (max.y - min.y) / m_ny;
    m_dz = (max.z - min.z) / m_nz;
    m_count = m_nx * m_ny * m_nz;
}

long CSlAreaMap::GetAreaCount() {
    return m_count;
}

void CSlAreaMap::GetMinMax(qxpos& min, qxpos& max) {
    min = m_min;
    max = m_max;
}

long CSlAreaMap::GetIndex(long ix, long iy, long iz) {
    // X runs fastest, then Y, then Z. In a 6 x 6 x 6 grid, cell (1, 2, 3) has index 1 + 6 * (2 + 6
    // * 3) = 121.
    return ix + m_nx * (iy + m_ny * iz);
}

// Inverse of GetIndex: 121 gives 121 % 6 = 1, 20 % 6 = 2 and 121 / 36 = 3. Returns 1 on success;
// on 0 the outputs are left untouched.
int CSlAreaMap::GetXYZ(long index, long& ix, long& iy, long& iz) {
    if (index < 0 || index >= m_count || m_nx <= 0 || m_ny <= 0) return 0;
    ix = index % m_nx;
    iy = (index / m_nx) % m_ny;
    iz = index / (m_nx * m_ny);
    return 1;
}

// The results are not limited to the grid and may be kOutside, so callers must check the range.
void CSlAreaMap::GetXYZ(qxpos& p, long& ix, long& iy, long& iz) {
    ix = AxisCell(p.x, m_min.x, m_dx, m_tolerance);
    iy = AxisCell(p.y, m_min.y, m_dy, m_tolerance);
    iz = AxisCell(p.z, m_min.z, m_dz, m_tolerance);
}

long CSlAreaMap::GetIndex(qxpos& p) {
    long ix, iy, iz;
    GetXYZ(p, ix, iy, iz);
    if (ix < 0 || ix >= m_nx || iy < 0 || iy >= m_ny || iz < 0 || iz >= m_nz) return -1;
    return GetIndex(ix, iy, iz);
}

// Success is 0 and failure -1, the reverse of the index form of GetXYZ.
long CSlAreaMap::GetAreaMinMax(long index, qxpos& min, qxpos& max) {
    long ix, iy, iz;
    if (!GetXYZ(index, ix, iy, iz)) return -1;
    min = {m_min.x + ix * m_dx, m_min.y + iy * m_dy, m_min.z + iz * m_dz};
    max = {min.x + m_dx, min.y + m_dy, min.z + m_dz};
    return 0;
}

// Fills the vector with the cells the segment touches, in order of ix, iy, iz and not in order
// along the segment. Earlier contents are dropped.
void CSlAreaMap::GetIndexSegment(qxpos p0, qxpos p1, std::vector<long>& cells) {
    cells.clear();
    // A segment shorter than this on every axis has no usable direction and is treated as a point.
    if (std::fabs(p0.x - p1.x) < 1e-10 && std::fabs(p0.y - p1.y) < 1e-10 && std::fabs(p0.z - p1.z) < 1e-10) {
        const long index = GetIndex(p0);
        if (index >= 0) cells.push_back(index);
        return;
    }
    long a[3], b[3];
    GetXYZ(p0, a[0], a[1], a[2]);
    GetXYZ(p1, b[0], b[1], b[2]);
    const long n[3] = {m_nx, m_ny, m_nz};
    auto inside = [&](const long* c) {
        for (int k = 0; k < 3; ++k)
            if (c[k] < 0 || c[k] >= n[k]) return false;
        return true;
    };
    // Both ends in one cell need no clipping. Two ends marked kOutside also match here, and
    // inside() rejects them.
    if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) {
        if (inside(a)) cells.push_back(GetIndex(a[0], a[1], a[2]));
        return;
    }
    long lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        // Such an end gives no usable cell range, so the result stays empty.
        if (a[k] == kOutside || b[k] == kOutside) return;
        // Clamping bounds the search: cells -3 and 8 of six become 0 to 5. With both ends beyond
        // the same side, such as 7 and 9, lo is 7 and hi is 5, so the loops do not run.
        lo[k] = std::max(std::min(a[k], b[k]), 0L);
        hi[k] = std::min(std::max(a[k], b[k]), n[k] - 1);
    }
    for (long ix = lo[0]; ix <= hi[0]; ++ix)
        for (long iy = lo[1]; iy <= hi[1]; ++iy)
            for (long iz = lo[2]; iz <= hi[2]; ++iz) {
                const long index = GetIndex(ix, iy, iz);
                // The block of cells spanned by a slanted segment also holds cells it misses, so
                // each one is tested. Touching a face or corner counts as a hit.
                if (SegmentXArea(index, p0, p1, nullptr, nullptr) == 2) cells.push_back(index);
            }
}

// Returns 2 for a hit and 0 for a miss. On a miss, enter and leave are not written.
int CSlAreaMap::SegmentXArea(long index, qxpos p0, qxpos p1, qxpos* enter, qxpos* leave) {
    qxpos lo, hi;
    if (GetAreaMinMax(index, lo, hi) != 0) return 0;
    const double start[3] = {p0.x, p0.y, p0.z};
    const double d[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const double cellLo[3] = {lo.x, lo.y, lo.z}, cellHi[3] = {hi.x, hi.y, hi.z};
    // Starts with the whole line. If the segment is parallel to all three slabs, the limits stay
    // this wide and the ends below become p0 and p1.
    double tEnter = -DBL_MAX, tExit = DBL_MAX;
    for (int k = 0; k < 3; ++k) {
        // No division is possible on this axis; the segment lies within the slab for its whole
        // length or misses the cell.
        if (std::fabs(d[k]) < 1e-10) {
            if (start[k] < cellLo[k] || start[k] > cellHi[k]) return 0;
            continue;
        }
        double t1 = (cellLo[k] - start[k]) / d[k], t2 = (cellHi[k] - start[k]) / d[k];
        // A negative direction meets the high face first. For a slab from 10 to 20, start 0 and d
        // 40, the interval is 0.25 to 0.5.
        if (t1 > t2) std::swap(t1, t2);
        tEnter = std::max(tEnter, t1);
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return 0;
    }
    // The interval belongs to the endless line, so it must also overlap the segment's own range of
    // 0 to 1.
    if (tExit < 0.0 || tEnter > 1.0) return 0;
    auto at = [&](double t) { return qxpos{p0.x + t * d[0], p0.y + t * d[1], p0.z + t * d[2]}; };
    // A negative entry means the segment starts inside the cell, so its own start point is
    // reported; the exit is handled likewise.
    if (enter) *enter = tEnter >= 0.0 ? at(tEnter) : p0;
    if (leave) *leave = tExit <= 1.0 ? at(tExit) : p1;
    return 2;
}

long CSlAreaMap::GetCrossPosSegment(long index, qxpos p0, qxpos p1, qxpos* enter, qxpos* leave) {
    return SegmentXArea(index, p0, p1, enter, leave) == 2 ? 2 : 0;
}

void CSlAreaMap::DrawBox(qxpos& min, qxpos& max, long faces) {
    const double X0 = min.x, X1 = max.x, Y0 = min.y, Y1 = max.y, Z0 = min.z, Z1 = max.z;
    struct Quad {
        long bit;
        double n[3];
        double v[4][3];
    };
    // With min below max, each face is listed counterclockwise as seen from outside, in agreement
    // with its normal. Changing the order would turn the face round for culling.
    const Quad quads[6] = {
        {kMinusX, {-1, 0, 0}, {{X0, Y0, Z0}, {X0, Y0, Z1}, {X0, Y1, Z1}, {X0, Y1, Z0}}},
        {kPlusX, {1, 0, 0}, {{X1, Y0, Z0}, {X1, Y1, Z0}, {X1, Y1, Z1}, {X1, Y0, Z1}}},
        {kMinusY, {0, -1, 0}, {{X0, Y0, Z0}, {X1, Y0, Z0}, {X1, Y0, Z1}, {X0, Y0, Z1}}},
        {kPlusY, {0, 1, 0}, {{X0, Y1, Z0}, {X0, Y1, Z1}, {X1, Y1, Z1}, {X1, Y1, Z0}}},
        {kMinusZ, {0, 0, -1}, {{X0, Y0, Z0}, {X0, Y1, Z0}, {X1, Y1, Z0}, {X1, Y0, Z0}}},
        {kPlusZ, {0, 0, 1}, {{X0, Y0, Z1}, {X1, Y0, Z1}, {X1, Y1, Z1}, {X0, Y1, Z1}}},
    };
    glBegin(GL_QUADS);
    for (const Quad& q : quads) {
        if (!(faces & q.bit)) continue;
        glNormal3dv(q.n);
        for (const auto& v : q.v)
            glVertex3dv(v);
    }
    glEnd();
}

// A negative index draws every cell; one past the end draws nothing.
void CSlAreaMap::Draw(long index) {
    const long all = kMinusX | kPlusX | kMinusY | kPlusY | kMinusZ | kPlusZ;
    qxpos lo, hi;
    if (index >= 0) {
        if (GetAreaMinMax(index, lo, hi) == 0) DrawBox(lo, hi, all);
        return;
    }
    for (long i = 0; i < m_count; ++i)
        if (GetAreaMinMax(i, lo, hi) == 0) DrawBox(lo, hi, all);
}

void CSlAreaMap::DrawContours() {
    for (long i = 0; i < m_count; ++i) {
        long ix, iy, iz;
        if (!GetXYZ(i, ix, iy, iz)) continue;
        // A cell can be first and last at once (a grid one cell thick): it then gets both faces, so
        // that the outline stays closed.
        long faces = 0;
        faces |= (ix == 0 ? kMinusX : 0) | (ix == m_nx - 1 ? kPlusX : 0);
        faces |= (iy == 0 ? kMinusY : 0) | (iy == m_ny - 1 ? kPlusY : 0);
        faces |= (iz == 0 ? kMinusZ : 0) | (iz == m_nz - 1 ? kPlusZ : 0);
        // Interior cells have no face on the border of the grid.
        if (faces == 0) continue;
        qxpos lo, hi;
        // The result needs no check, because GetXYZ has already accepted this index.
        GetAreaMinMax(i, lo, hi);
        DrawBox(lo, hi, faces);
    }
}
