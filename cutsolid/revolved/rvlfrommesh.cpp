// Triangle mesh to revolved profile: every edge is drawn into the half plane of (radius, axial position),
// split where it passes nearest to the Z axis, and every triangle the axis pierces adds segments from the
// piercing point to its corners; the outer loop of all these segments is the profile. Duplicate segments
// (shared edges, in either direction) are found through a coarse grid over the half plane.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <vector>

#include "cutsolid/revolved/rvlgrid.h"
#include "cutsolid/revolved/rvlinternal.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"

namespace cutsolid::revolved {

namespace {

constexpr int kCells = 10;
constexpr double kShortest = 0.001;

double Dist(const qxpos& a, const qxpos& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

qxpos Half(const qxpos& p) {
    return {std::hypot(p.x, p.y), 0, p.z};
}

// The collection with its 10 x 10 grid over (z, r): each cell holds the segment ends lying in it, a
// point within a tenth of a cell of a border belonging to both cells. A duplicate has one end within
// kShortest of the new start and the other within kShortest of the new end, so inside a cell each end is
// filed under the pair of buckets (at least twice kShortest wide) its segment's two ends fall in, both
// ways round: a search reads the few bucket pairs round the new start and end instead of every end in
// the cell, which on a finely divided round face held most of the mesh (all the edges of a cap's fan).
class Collector {
public:
    Collector(std::vector<RvlSegment>& out, double z0, double z1, double r0, double r1)
        : out_(out), z0_(z0), z1_(z1), r0_(r0), r1_(r1),
          bucket_(std::max({2.02 * kShortest, (z1 - z0) / kBuckets, (r1 - r0) / kBuckets})),
          cells_(kCells * kCells) {}

    // 0, -800 for a start outside the grid, -1 for a failing cell lookup.
    long Add(const qxpos& a, const qxpos& b, int32_t attr) {
        if (Dist(a, b) < kShortest) return 0;
        if (!(a.z > z0_ && a.z < z1_ && a.x > r0_ && a.x < r1_)) return -800;
        long zc[2], rc[2];
        if (!Cells(a, zc, rc)) return -1;
        // The buckets that points within kShortest of a and of b can lie in: at most two per axis.
        const Span az = Near(a.z - z0_), ar = Near(a.x - r0_), bz = Near(b.z - z0_), br = Near(b.x - r0_);
        for (long zi : zc)
            for (long ri : rc) {
                if (zi < 0 || ri < 0) continue;
                const Cell& cell = cells_[static_cast<size_t>(zi * kCells + ri)];
                if (cell.empty()) continue;
                for (uint64_t i = az.lo; i <= az.hi; ++i)
                    for (uint64_t j = ar.lo; j <= ar.hi; ++j)
                        for (uint64_t k = bz.lo; k <= bz.hi; ++k)
                            for (uint64_t l = br.lo; l <= br.hi; ++l) {
                                const auto it = cell.find(Key(i, j, k, l));
                                if (it == cell.end()) continue;
                                for (const Ref& ref : it->second)
                                    if (Duplicates(ref, a, b)) return 0;
                            }
            }
        const size_t index = out_.size();
        const uint64_t ka = Key(Of(a.z - z0_), Of(a.x - r0_), Of(b.z - z0_), Of(b.x - r0_));
        const uint64_t kb = Key(Of(b.z - z0_), Of(b.x - r0_), Of(a.z - z0_), Of(a.x - r0_));
        for (int e = 0; e < 2; ++e) {
            long zs[2], rs[2];
            if (!Cells(e == 0 ? a : b, zs, rs)) continue; // an end outside the grid is not looked up
            for (long zi : zs)
                for (long ri : rs) {
                    if (zi < 0 || ri < 0) continue;
                    Cell& cell = cells_[static_cast<size_t>(zi * kCells + ri)];
                    cell[ka].push_back({index, e});
                    if (kb != ka) cell[kb].push_back({index, e});
                }
        }
        out_.push_back({a, b, attr});
        return 0;
    }

private:
    // Buckets per axis: a bucket index with its offset fits 16 bits, four of them one key.
    static constexpr double kBuckets = 65000;
    // The bucket of points that are no number or lie far beyond the grid.
    static constexpr uint64_t kNowhere = 0xFFFF;

    struct Ref {
        size_t segment;
        int end;
    };
    using Cell = std::unordered_map<uint64_t, std::vector<Ref>>;
    struct Span {
        uint64_t lo, hi;
    };

    // The new segment a-b repeats the segment of `ref` (either way round) when exactly one of that
    // segment's ends lies at a and its other end at b.
    bool Duplicates(const Ref& ref, const qxpos& a, const qxpos& b) const {
        const RvlSegment& s = out_[ref.segment];
        const qxpos& mine = ref.end == 0 ? s.start : s.end;
        const qxpos& other = ref.end == 0 ? s.end : s.start;
        const bool atMine = Dist(mine, a) < kShortest, atOther = Dist(other, a) < kShortest;
        if (atMine == atOther) return false;
        return Dist(atMine ? other : mine, b) < kShortest;
    }

    bool Cells(const qxpos& p, long zc[2], long rc[2]) const {
        zc[1] = rc[1] = -1;
        const double zs = (z1_ - z0_) / kCells, rs = (r1_ - r0_) / kCells;
        return GridCellOfCoord(zc, p.z - z0_, kCells, zs, zs * 0.1) > 0 &&
               GridCellOfCoord(rc, p.x - r0_, kCells, rs, rs * 0.1) > 0;
    }

    // Bucket of an offset from the grid's corner, shifted so that the buckets just below it count too.
    uint64_t Of(double offset) const {
        const double q = std::floor(offset / bucket_) + 2;
        return q >= 0 && q < static_cast<double>(kNowhere) ? static_cast<uint64_t>(q) : kNowhere;
    }
    // The buckets of offsets within kShortest (widened against rounding) of this one.
    Span Near(double offset) const {
        const double reach = 1.01 * kShortest;
        const uint64_t lo = Of(offset - reach), hi = Of(offset + reach);
        if (lo == kNowhere || hi == kNowhere) return {kNowhere, kNowhere};
        return {lo, hi};
    }
    static uint64_t Key(uint64_t z1, uint64_t r1, uint64_t z2, uint64_t r2) {
        return z1 << 48 | r1 << 32 | z2 << 16 | r2;
    }

    std::vector<RvlSegment>& out_;
    double z0_, z1_, r0_, r1_;
    double bucket_;
    std::vector<Cell> cells_;
};

// The point of segment a-b nearest to the axis segment (0, 0, z0)-(0, 0, z1).
qxpos NearestToAxis(qxpos a, qxpos b, double z0, double z1) {
    SLg3lseg edge, axis;
    slG3BuildLSeg2Vrtx(&edge, a.x, a.y, a.z, b.x, b.y, b.z);
    slG3BuildLSeg2Vrtx(&axis, 0, 0, z0, 0, 0, z1);
    qxpos onEdge = a, onAxis{};
    slG3ClosestSegToSeg(&edge, &axis, &onEdge, &onAxis);
    return onEdge;
}

long AddMeshEdgeSegments(Collector& c, const SLfacet* mesh, double z0, double z1) {
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next) {
        const int32_t attr = p->pack[0].color;
        qxpos q[3], near[3];
        for (int k = 0; k < 3; ++k)
            q[k] = Half(p->vtx[k]);
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            const qxpos n = NearestToAxis(p->vtx[i], p->vtx[j], z0, z1);
            near[i] = Half(n);
            long rc = 0;
            if (Dist(n, p->vtx[i]) < kShortest || Dist(n, p->vtx[j]) < kShortest) {
                rc = c.Add(q[i], q[j], attr);
            } else if (Dist(q[i], near[i]) >= kShortest) {
                // The pieces either side of the nearest point, then the chord; a piece too short to add
                // ends the edge, but what came before it stays: near the end it is the edge's own image.
                rc = c.Add(q[i], near[i], attr);
                if (rc == 0 && Dist(near[i], q[j]) >= kShortest) {
                    rc = c.Add(near[i], q[j], attr);
                    if (rc == 0) rc = c.Add(q[i], q[j], attr);
                }
            }
            if (rc != 0) return rc;
        }
        for (int i = 0; i < 3; ++i)
            if (const long rc = c.Add(near[i], near[(i + 1) % 3], attr)) return rc;
    }
    return 0;
}

// Where the axis passes through a triangle: segments from the piercing point to the three corners.
long AddAxisPierceSegments(Collector& c, const SLfacet* mesh, double zmin, double zmax) {
    const double lo = zmin - 0.1 * (zmax - zmin), hi = zmax + 0.1 * (zmax - zmin);
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next) {
        const qxpos* v = p->vtx;
        const double xmin = std::min({v[0].x, v[1].x, v[2].x}), xmax = std::max({v[0].x, v[1].x, v[2].x});
        const double ymin = std::min({v[0].y, v[1].y, v[2].y}), ymax = std::max({v[0].y, v[1].y, v[2].y});
        if (xmax < -0.1 || xmin > 0.1 || ymax < -0.1 || ymin > 0.1) continue;
        // The axis in the triangle's plane, or parallel to it: no single piercing point.
        const qxpos u{v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z};
        const qxpos w{v[2].x - v[0].x, v[2].y - v[0].y, v[2].z - v[0].z};
        const qxpos n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        if (std::fabs(n.z) < 1e-12 * std::max(1.0, std::sqrt(n.x * n.x + n.y * n.y))) continue;
        const double h = v[0].z + (n.x * v[0].x + n.y * v[0].y) / n.z;
        if (!(h > lo && h < hi)) continue;
        // The axis point inside the triangle's projection (borders included).
        int sign = 0;
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k) {
            const qxpos& a = v[k];
            const qxpos& b = v[(k + 1) % 3];
            const double s = (b.x - a.x) * (-a.y) - (b.y - a.y) * (-a.x);
            const int sg = s > 0 ? 1 : (s < 0 ? -1 : 0);
            if (sg != 0 && sign != 0 && sg != sign) inside = false;
            if (sg != 0) sign = sg;
        }
        if (!inside) continue;
        const int32_t attr = p->pack[0].color;
        for (int k = 0; k < 3; ++k)
            if (const long rc = c.Add({0, 0, h}, Half(v[k]), attr)) return rc;
    }
    return 0;
}

} // namespace

long CollectMeshRvlSegments(std::vector<RvlSegment>& out, const SLfacet* mesh) {
    bool first = true;
    qxpos mn{}, mx{};
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next) {
        if (p->count != 3) return -1;
        for (int k = 0; k < 3; ++k) {
            const qxpos& v = p->vtx[k];
            if (first) mn = mx = v;
            first = false;
            mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
            mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
        }
    }
    if (first) return -1;
    const double R = std::max({std::hypot(mn.x, mn.y), std::hypot(mn.x, mx.y), std::hypot(mx.x, mn.y),
                               std::hypot(mx.x, mx.y)});
    const double mz = (mx.z - mn.z) / 50, mr = R / 50;
    // A mesh flat in z or lying on the axis leaves no room for a grid.
    if (!(mz > 0) || !(mr > 0)) return -1;
    const double z0 = mn.z - mz, z1 = mx.z + mz;
    Collector c(out, z0, z1, -mr, R + mr);
    if (const long rc = AddMeshEdgeSegments(c, mesh, z0, z1)) return rc;
    return AddAxisPierceSegments(c, mesh, mn.z, mx.z);
}

} // namespace cutsolid::revolved

long slCnvFacetToRvl(tagRvls* rvl, const SLfacet* mesh, double) {
    return cutsolid::revolved::CnvToRvlProfile(rvl, mesh, 2, 0.0);
}

long slCnvFacetsToRvl(tagRvls* rvl, const tagfacets* set, double) {
    if (rvl == nullptr) return -1;
    SLfacet* mesh = set != nullptr ? slConvFacetsToFacet(set) : nullptr;
    if (mesh == nullptr) return -1;
    const long rc = cutsolid::revolved::CnvToRvlProfile(rvl, mesh, 2, 0.0);
    slDestroyFacet(mesh);
    return rc;
}
