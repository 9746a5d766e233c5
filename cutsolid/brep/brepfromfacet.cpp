// Facet mesh to B-rep: coincident vertices are merged, the triangles' sides become shared wing-edges and
// each edge is paired with the two facets that run it in opposite directions.
#include "cutsolid/slbrep.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "cutsolid/brep/brepconvert.h"
#include "cutsolid/brep/brepinternal.h"
#include "cutsolid/slfacets.h"

using namespace cutsolid::brep;

namespace {

// Turns a facet mesh into a closed solid whose edges each know their two facets. slCnvFacetToBrep
// empties the solid and runs Convert on a private copy of the mesh, which is split into triangles
// and cleared of very short sides. AttemptConversion then merges corners through VertexGrid,
// builds shared edges in BuildEdges and assigns their sides in PairEdges, all in a BrepAttempt. If
// pairing returns -2000, T-junctions are repaired and the attempt is made once more. Only a
// successful attempt is copied into the solid's tables, and any failure leaves the solid empty.
constexpr double kShortSide = 0.0001;
constexpr double kMergeDistance = 0.0001;
constexpr int kBuckets = 100;
// Free records allocated beyond the count in each table, so 12 facets get a table of 1012.
constexpr int32_t kSpare = 1000;

// Predicate for slDeleteFacet. The ends of such a side could merge into one vertex, giving an edge
// from a vertex to itself, which PairEdges refuses. The modulo includes the closing side.
long HasShortSide(const tagfacetlist* p) {
    for (int i = 0; i < p->count; ++i) {
        const qxpos d = Sub(p->vtx[(i + 1) % p->count], p->vtx[i]);
        if (std::sqrt(Dot(d, d)) < kShortSide) return 1;
    }
    return 0;
}

bool Finite(const qxpos& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

double Coord(const qxpos& p, int axis) {
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

// The vote of the stored vertex normals on a facet's orientation: 1 keep, -1 reverse, 0 undecided.
int OrientationVote(const tagBrepFacets& f, const qxpos corner[3]) {
    const qxpos n = Cross(Sub(corner[1], corner[0]), Sub(corner[2], corner[0]));
    const double ln = std::sqrt(Dot(n, n));
    int positive = 0;
    int negative = 0;
    for (const tagNrm8s& packed : f.vnrm) {
        const qxpos v = nrm8tofpos3(packed);
        const double lv = std::sqrt(Dot(v, v));
        // One corner without a usable direction leaves the whole facet undecided, as does one
        // almost at right angles to it; a reversal needs all three corners to agree.
        if (ln == 0.0 || lv == 0.0) return 0;
        const double cosine = Dot(n, v) / (ln * lv);
        if (std::fabs(cosine) < 0.01) return 0;
        (cosine > 0 ? positive : negative)++;
    }
    return positive == 3 ? 1 : (negative == 3 ? -1 : 0);
}

// Coincident corners become one vertex: 100 buckets along the longest axis of the mesh box; a corner
// within 1 % of a bucket border is also searched in, and entered into, the neighbouring bucket.
class VertexGrid {
public:
    VertexGrid(const qxpos& mn, const qxpos& mx) {
        const double ex = mx.x - mn.x, ey = mx.y - mn.y, ez = mx.z - mn.z;
        axis_ = (ex >= ey && ex >= ez) ? 0 : (ey >= ez ? 1 : 2);
        // Padding by 0.001 at both ends keeps step_ above zero: a mesh with no extent still gets
        // 0.002 / 100 = 0.00002.
        start_ = Coord(mn, axis_) - 0.001;
        step_ = (Coord(mx, axis_) + 0.001 - start_) / kBuckets;
    }

    // Returns the index of a vertex closer than the merge distance, or appends p as a new one. A
    // vertex keeps the position of the corner that created it; later corners do not move it.
    int32_t Find(std::vector<tagBrepVrtxs>& vrtxs, const qxpos& p) {
        const double q = (Coord(p, axis_) - start_) / step_;
        int o = static_cast<int>(q);
        o = o < 0 ? 0 : (o >= kBuckets ? kBuckets - 1 : o);
        const double f = q - std::trunc(q);
        // For q = 41.995 the corner belongs to bucket 41 and is also looked up in 42, because the
        // fraction is above 0.99. The value -1 means there is no second bucket.
        int searched[2] = {o, -1};
        if (f < 0.01 && o > 0)
            searched[1] = o - 1;
        else if (f > 0.99 && o < kBuckets - 1)
            searched[1] = o + 1;
        auto match = [&](int b) -> int32_t {
            const std::vector<int32_t>& bucket = buckets_[b];
            for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) { // newest first
                const qxpos d = Sub(vrtxs[*it].pos, p);
                if (std::sqrt(Dot(d, d)) < kMergeDistance) return *it;
            }
            return -1;
        };
        for (int b : searched)
            if (b >= 0)
                if (const int32_t v = match(b); v >= 0) return v;
        // On a small mesh 1 % of a bucket is narrower than the merge distance (on the smallest a whole
        // bucket is): every bucket within that distance is searched, or copies a hair apart across a
        // border stay two vertices and the mesh no longer closes.
        const double reach = kMergeDistance / step_;
        // Two points within the merge distance differ by no more than that along the axis, so
        // these buckets cover all candidates. With step_ = 0.001 reach is 0.1, and q = 41.95
        // searches 41 and 42 although its fraction is below 0.99.
        if (reach > 0.01) {
            const int lo = static_cast<int>(std::fmax(0.0, std::floor(q - reach)));
            const int hi = static_cast<int>(std::fmin(kBuckets - 1.0, std::floor(q + reach)));
            for (int b = lo; b <= hi; ++b)
                if (b != searched[0] && b != searched[1])
                    if (const int32_t v = match(b); v >= 0) return v;
        }
        const int32_t index = static_cast<int32_t>(vrtxs.size());
        tagBrepVrtxs v{};
        v.pos = p;
        v.mark = 1;
        vrtxs.push_back(v);
        for (int b : searched)
            if (b >= 0) buckets_[b].push_back(index);
        return index;
    }

private:
    int axis_ = 0;
    double start_ = 0.0;
    double step_ = 1.0;
    std::vector<int32_t> buckets_[kBuckets];
};

// Steps 2 to 6: facets, orientation, merged vertices and shared edges. -1 for a non-finite vertex.
long BuildTables(const SLfacet* mesh, BrepAttempt& a) {
    // The whole mesh is scanned before the grid is built: the buckets depend on the final box, and
    // a coordinate that is not finite could not be turned into a bucket number. Three corners are
    // read from each facet, so the mesh must be tessellated already.
    qxpos mn{}, mx{};
    bool first = true;
    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        for (int i = 0; i < 3; ++i) {
            const qxpos& v = p->vtx[i];
            if (!Finite(v)) return -1;
            if (first) mn = mx = v;
            first = false;
            mn = {std::fmin(mn.x, v.x), std::fmin(mn.y, v.y), std::fmin(mn.z, v.z)};
            mx = {std::fmax(mx.x, v.x), std::fmax(mx.y, v.y), std::fmax(mx.z, v.z)};
        }
    }
    VertexGrid grid(mn, mx);
    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        tagBrepFacets f{};
        for (int i = 0; i < 3; ++i)
            std::memcpy(&f.vnrm[i], &p->pack[i], sizeof(tagNrm8s));
        // The vote uses the mesh's own corners, before merging can shift them.
        const int vote = OrientationVote(f, p->vtx);
        for (int i = 0; i < 3; ++i)
            f.vrtx[i] = grid.Find(a.vrtxs, p->vtx[i]);
        if (vote < 0) {
            // Corners and normals are swapped together so that each normal stays with its corner.
            std::swap(f.vrtx[1], f.vrtx[2]);
            std::swap(f.vnrm[1], f.vnrm[2]);
        }
        f.mark = 1;
        a.facets.push_back(f);
    }
    BuildEdges(a);
    return 0;
}

} // namespace

// Uses only the facets' vertex indices, so it can be run again on changed facets. The edge in
// wel[j] joins corners j and j + 1. Facets (0,1,2) and (2,1,3) share the edge 1-2 and give five
// edges in all; each edge keeps the direction in which it was first met.
void cutsolid::brep::BuildEdges(BrepAttempt& a) {
    a.wels.clear();
    // Edges are found through the list of edges incident to each vertex.
    std::vector<std::vector<int32_t>> incident(a.vrtxs.size());
    for (tagBrepFacets& f : a.facets) {
        for (int j = 0; j < 3; ++j) {
            const int32_t from = f.vrtx[j], to = f.vrtx[(j + 1) % 3];
            int32_t found = -1;
            for (int32_t e : incident[from]) {
                const tagBrepWels& w = a.wels[e];
                if ((w.vrtx[0] == from && w.vrtx[1] == to) || (w.vrtx[0] == to && w.vrtx[1] == from)) {
                    found = e;
                    break;
                }
            }
            if (found < 0) {
                found = static_cast<int32_t>(a.wels.size());
                tagBrepWels w{};
                w.vrtx[0] = from;
                w.vrtx[1] = to;
                w.mark = 1;
                a.wels.push_back(w);
                incident[from].push_back(found);
                // An edge from a vertex to itself is listed once; PairEdges refuses it later.
                if (to != from) incident[to].push_back(found);
            }
            f.wel[j] = found;
        }
    }
}

// Step 7.
long cutsolid::brep::PairEdges(BrepAttempt& a) {
    // Unset sides are marked -1, which lets the checks below tell a free side from a taken one.
    for (tagBrepWels& w : a.wels)
        for (int k = 0; k < 2; ++k)
            w.wel[k] = w.facet[k] = -1;
    for (size_t k = 0; k < a.facets.size(); ++k) {
        const tagBrepFacets& f = a.facets[k];
        for (int j = 0; j < 3; ++j) {
            tagBrepWels& w = a.wels[f.wel[j]];
            const int32_t from = f.vrtx[j], to = f.vrtx[(j + 1) % 3];
            if (from == to) return -2000;
            // Side 0 belongs to the facet that runs the edge from vrtx[0] to vrtx[1], side 1 to
            // the one running it backwards.
            const int side = (w.vrtx[0] == from && w.vrtx[1] == to) ? 0 : 1;
            if (side == 1 && !(w.vrtx[0] == to && w.vrtx[1] == from)) return -2000;
            // The side is already taken when a third facet uses the edge or two facets run it in
            // the same direction, so the surface is not a consistently oriented one there.
            if (w.facet[side] != -1 || w.wel[side] != -1) return -2000;
            w.facet[side] = static_cast<int32_t>(k);
            // Stores the edge that follows this one around the same facet, so a facet can be
            // walked from edge to edge.
            w.wel[side] = f.wel[(j + 1) % 3];
        }
    }
    // A side still unset means the edge has a facet on one side only, so the mesh is open.
    for (const tagBrepWels& w : a.wels)
        if (w.facet[0] < 0 || w.facet[1] < 0 || w.wel[0] < 0 || w.wel[1] < 0) return -202;
    return 0;
}

namespace {

bool InRange(int32_t i, size_t n) {
    return i >= 0 && static_cast<size_t>(i) < n;
}

// Covers every index in the records, since code that uses the finished tables follows them without
// checking.
bool IndicesInRange(const BrepAttempt& a) {
    for (const tagBrepFacets& f : a.facets)
        for (int k = 0; k < 3; ++k)
            if (!InRange(f.vrtx[k], a.vrtxs.size()) || !InRange(f.wel[k], a.wels.size())) return false;
    for (const tagBrepWels& w : a.wels)
        for (int k = 0; k < 2; ++k)
            if (!InRange(w.vrtx[k], a.vrtxs.size()) || !InRange(w.wel[k], a.wels.size()) ||
                !InRange(w.facet[k], a.facets.size()))
                return false;
    return true;
}

template <class T> bool Store(T*& table, int32_t& count, int32_t& size, const std::vector<T>& records) {
    const int64_t n = static_cast<int64_t>(records.size());
    table = AllocTable<T>(n + kSpare);
    if (!table) return false;
    // Skipped for an empty vector, whose data pointer may be null.
    if (n > 0) std::memcpy(static_cast<void*>(table), records.data(), static_cast<size_t>(n) * sizeof(T));
    count = static_cast<int32_t>(n);
    size = static_cast<int32_t>(n + kSpare);
    return true;
}

} // namespace

// The table pointers are overwritten without being freed, so the solid must have been reset
// before. On failure, tables already allocated stay in it for the caller to release.
long cutsolid::brep::StoreAttempt(tagBreps* brep, const BrepAttempt& a) {
    if (!IndicesInRange(a)) return -202;
    if (!Store(brep->ftbl, brep->fcnt, brep->fsize, a.facets) ||
        !Store(brep->wtbl, brep->wcnt, brep->wsize, a.wels) ||
        !Store(brep->vtbl, brep->vcnt, brep->vsize, a.vrtxs))
        return -6;
    return 0;
}

namespace {

// Returns 0 or the code of the step that failed. The caller owns work and destroys it, and also
// clears whatever a failure leaves in brep.
long Convert(tagBreps* brep, const SLfacet* mesh, SLfacet* work) {
    if (long rc = slCopyFacet(work, mesh)) return rc;
    if (long rc = slTessFacet(work)) return rc;
    if (long rc = slDeleteFacet(work, HasShortSide)) return rc;
    if (!work->head) return -1;

    BrepAttempt a;
    long rc = AttemptConversion(work, a);
    if (rc == -2000) {
        // Repair relies on the vertices, facets and edges that the refused attempt left in a.
        std::vector<EdgeUse> usage;
        if (long used = FillEdgeUsage(a, usage)) return used;
        if (long repaired = RepairTJunctions(work, a, usage)) return repaired;
        rc = AttemptConversion(work, a);
        if (rc == -2000) {
            // There is no second repair: the result stays -2000 unless FillEdgeUsage reports a
            // code of its own.
            if (long used = FillEdgeUsage(a, usage)) return used;
        }
    }
    if (rc != 0) return rc;
    if (!IndicesInRange(a)) return -202;

    if (StoreAttempt(brep, a) != 0) return -1;
    // A non-zero result means the topology is bad. Boxes and plane normals are computed only for
    // tables that pass.
    if (brCHECKtopology(brep)) return -202;
    brSetMinMax(brep);
    brSetFacetPlaneUnitNrm(brep);
    return 0;
}

} // namespace

long cutsolid::brep::AttemptConversion(const SLfacet* mesh, BrepAttempt& a) {
    // Starting from empty tables keeps records of a refused first attempt out of the second one.
    a = BrepAttempt{};
    if (const long rc = BuildTables(mesh, a)) return rc;
    return PairEdges(a);
}

long slCnvFacetToBrep(tagBreps* brep, const SLfacet* mesh) {
    if (!brep || !mesh) return -1;
    // The solid's previous contents are replaced, never leaked.
    slResetBrep(brep);
    SLfacet* work = slCreateFacet();
    if (!work) return -6;
    long rc;
    // The vectors used in the conversion can throw; catching here lets work be destroyed and the
    // solid reset on that path as well.
    try {
        rc = Convert(brep, mesh, work);
    } catch (const std::bad_alloc&) {
        rc = -6;
    }
    slDestroyFacet(work);
    if (rc != 0) slResetBrep(brep);
    return rc;
}
