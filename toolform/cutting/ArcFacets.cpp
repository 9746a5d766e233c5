// Swept volume of one arc piece between two quadrant boundaries: tool bodies at the ends and the
// tool's cross-section swept about the arc centre, the part beyond the centre's axis clipped.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolform/cutting/ArcCut.h"

namespace cutting {

namespace {

struct Vertex {
    qxpos p; // tool frame
    qxpos n; // tool frame
};

struct ProfilePoint {
    qxpos p;
    // `up` serves the segment that starts at this point and `down` the one that ends here, so a
    // sharp corner keeps a separate normal for each side.
    qxpos up, down;
    // Non-zero when the point lies on the axis of the arc's centre, where it stays put from
    // section to section. The closing point on the tool's own axis has 0.
    int onAxis;
};

// Keeps references to the context, its shape and the list, so all three must outlive the builder
// and ctx.shape must not be null. The methods are const yet append triangles to the list.
class ArcBuilder {
public:
    ArcBuilder(const ArcCutContext& ctx, FacetBlockList& list) : c_(ctx), s_(*ctx.shape), out_(list) {}

    // Each row of the table holds 36 x values, then 36 y values. The modulo lets callers pass j +
    // 1 = 36 and get column 0, which closes the turn.
    qxpos P(int k, int j) const {
        j %= 36;
        return {s_.ringxy[k][j], s_.ringxy[k][36 + j], s_.ringz[k]};
    }
    qxpos U(int k, int j) const {
        j %= 36;
        return {s_.upnrmxy[k][j], s_.upnrmxy[k][36 + j], s_.upnrmz[k]};
    }
    qxpos D(int k, int j) const {
        j %= 36;
        return {s_.downnrmxy[k][j], s_.downnrmxy[k][36 + j], s_.downnrmz[k]};
    }

    qxpos Place(qxpos v, int i, bool point) const {
        // The flip has to come before the rotation, as it mirrors the tool in its own frame.
        if (c_.flags & 0x100) v.z = -v.z;
        qxpos r = slMultiM3x3(v, &c_.sections[i].rot);
        if (point) {
            const qxpos& at = c_.sections[i].pos;
            r = {r.x + at.x, r.y + at.y, r.z + at.z};
        } else {
            // Normals are turned but not shifted, and leave with their sign reversed: with no
            // flags and an identity rotation, the top face's (0, 0, 1) is stored as (0, 0, -1).
            r = {-r.x, -r.y, -r.z};
        }
        // Both swaps are cyclic, (1, 2, 3) becoming (2, 3, 1) or (3, 1, 2), so they keep the
        // handedness and, unlike the z flip, need no change of winding.
        if (c_.flags & 0x40) return {r.y, r.z, r.x};
        if (c_.flags & 0x80) return {r.z, r.x, r.y};
        return r;
    }

    // Fan (first, k, k+1) of vertices placed at sections; a tool pointing the other way mirrors the
    // body, so the order turns to keep the winding outward.
    void Fan(const Vertex* v, const int* at, int m) const {
        const bool mirror = (c_.flags & 0x100) != 0;
        for (int k = 1; k + 1 < m; ++k) {
            TriangleRecord r;
            const int idx[3] = {0, mirror ? k + 1 : k, mirror ? k : k + 1};
            for (int e = 0; e < 3; ++e) {
                r.v[e] = Place(v[idx[e]].p, at[idx[e]], true);
                r.n[e] = Place(v[idx[e]].n, at[idx[e]], false);
            }
            AddFacetTriangle(out_, r);
        }
    }
    void Fan(std::initializer_list<Vertex> v, std::initializer_list<int> at) const {
        Fan(v.begin(), at.begin(), static_cast<int>(v.size()));
    }

    // Closed over a full turn (0 to 36), open along columns a and b otherwise. The bottom fan
    // starts at the literal origin while the profiles read ring 0 from the table, so the edges
    // meet only if ring 0 lies at the origin.
    void Body(int i, int a, int b) const {
        const int n = c_.top;
        const qxpos axis{0, 0, 1};
        for (int j = a; j < b; ++j) {
            Fan({{{0, 0, 0}, U(0, j)}, {P(1, j + 1), D(1, j + 1)}, {P(1, j), D(1, j)}}, {i, i, i});
            for (int m = 1; m <= n - 1; ++m)
                Fan({{P(m, j), U(m, j)},
                     {P(m, j + 1), U(m, j + 1)},
                     {P(m + 1, j + 1), D(m + 1, j + 1)},
                     {P(m + 1, j), D(m + 1, j)}},
                    {i, i, i, i});
            Fan({{{0, 0, s_.ringz[n]}, axis}, {P(n, j), axis}, {P(n, j + 1), axis}}, {i, i, i});
        }
    }

    // Segment p -> q of a profile swept from section i to i+1; `outer` turns the order for the side
    // away from the centre.
    void SweepSegment(const ProfilePoint& p, const ProfilePoint& q, int i, bool outer) const {
        // A point on the centre's axis sweeps no edge: two of them span no area, and one reduces
        // the quad to a triangle.
        if (p.onAxis && q.onAxis) return;
        Vertex v[4];
        int at[4];
        int m = 0;
        auto put = [&](const qxpos& pt, const qxpos& nv, int sec) {
            v[m] = {pt, nv};
            at[m++] = sec;
        };
        if (!p.onAxis && !q.onAxis) {
            put(p.p, p.up, i), put(p.p, p.up, i + 1), put(q.p, q.down, i + 1), put(q.p, q.down, i);
        } else if (p.onAxis) {
            put(p.p, p.up, i), put(q.p, q.down, i + 1), put(q.p, q.down, i);
        } else {
            put(p.p, p.up, i), put(p.p, p.up, i + 1), put(q.p, q.down, i);
        }
        // Vertices and section numbers are reversed together, so each vertex is still placed at
        // its own section.
        if (outer) {
            Vertex rv[4];
            int ra[4];
            for (int k = 0; k < m; ++k) {
                rv[k] = v[m - 1 - k];
                ra[k] = at[m - 1 - k];
            }
            Fan(rv, ra, m);
        } else {
            Fan(v, at, m);
        }
    }

    // The half-profile towards the centre, cut off at the centre's axis (up to 2n + 3 points).
    std::vector<ProfilePoint> ClippedProfile() const {
        std::vector<ProfilePoint> pts;
        const int n = c_.top;
        const double x1 = s_.ringxy[1][18];
        // Without a radius at ring 1 there is no side to clip towards; the empty result makes the
        // caller leave out the sweep and both caps.
        if (x1 == 0) return pts;
        pts.reserve(static_cast<size_t>(2 * n + 3));
        // Column 18 normally has negative x, so e is the centre's axis in the tool frame: x1 = -5
        // and R = 3 give sg = -1 and e = -3.
        const double sg = x1 > 0 ? 1 : -1, R = c_.radius, e = R * sg;
        auto r = [&](int k) { return s_.ringxy[k][18] * sg; };
        // Height at which the line from ring k - 1 to ring k meets x = e. From (-1, 0) to (-5, 4)
        // with e = -3 it is 0 + (-2) * 4 / (-4) = 2. Equal x values would divide by zero, hence
        // the separate case.
        auto crossing = [&](int k) {
            const double xa = s_.ringxy[k - 1][18], xb = s_.ringxy[k][18];
            const double za = s_.ringz[k - 1], zb = s_.ringz[k];
            return xb == xa ? zb : za + (e - xa) * (zb - za) / (xb - xa);
        };
        pts.push_back({{s_.ringxy[0][18], 0, s_.ringz[0]}, U(0, 18), D(0, 18), 0});
        for (int k = 1; k <= n; ++k) {
            const qxpos up = U(k, 18), down = D(k, 18);
            const bool outK = r(k) > R + 0.01, outPrev = r(k - 1) > R + 0.01;
            if (outK && outPrev) continue;
            if (!outK) {
                if (outPrev) pts.push_back({{e, 0, crossing(k)}, up, down, 1});
                // Rings within 0.01 of the centre's axis are snapped onto it and flagged, which
                // avoids sliver triangles in the sweep.
                if (r(k) >= R - 0.01)
                    pts.push_back({{e, 0, s_.ringz[k]}, up, down, 1});
                else
                    pts.push_back({{s_.ringxy[k][18], 0, s_.ringz[k]}, up, down, 0});
            } else {
                pts.push_back({{e, 0, crossing(k)}, up, down, 1});
            }
        }
        const qxpos axis{0, 0, 1};
        // A top ring beyond the axis was cut off in the loop, so the top face has to start at the
        // axis instead.
        if (r(n) > R + 0.01) pts.push_back({{e, 0, s_.ringz[n]}, axis, axis, 1});
        pts.push_back({{0, 0, s_.ringz[n]}, axis, axis, 0});
        return pts;
    }

    // The half-profile away from the centre, tip to top, closed at the tool axis.
    std::vector<ProfilePoint> OuterProfile() const {
        std::vector<ProfilePoint> pts;
        const int n = c_.top;
        for (int k = 0; k <= n; ++k)
            pts.push_back({P(k, 0), U(k, 0), D(k, 0), 0});
        const qxpos axis{0, 0, 1};
        pts.push_back({{0, 0, s_.ringz[n]}, axis, axis, 0});
        return pts;
    }

    // Adds n - m strips per segment; equal sections add nothing. Writing k + 1 < size keeps an
    // empty profile from wrapping the unsigned count.
    void Sweep(const std::vector<ProfilePoint>& pts, int m, int n, bool outer) const {
        for (int i = m; i < n; ++i)
            for (size_t k = 0; k + 1 < pts.size(); ++k)
                SweepSegment(pts[k], pts[k + 1], i, outer);
    }

    // The whole cross-section at section i; the face at the end of the piece faces the other way.
    void EndCap(const std::vector<ProfilePoint>& pts, int i, bool last) const {
        std::vector<Vertex> v;
        const qxpos d{0, last ? -1.0 : 1.0, 0};
        for (const ProfilePoint& p : pts)
            v.push_back({p.p, d});
        // Goes back down the far side to ring 1 only, since ring 0 is already the first point of
        // the outline.
        for (int k = c_.top; k >= 1; --k)
            v.push_back({P(k, 0), d});
        // The first vertex stays in place as the fan's apex; reversing the rest turns the winding
        // to match the opposite normal.
        if (last) std::reverse(v.begin() + 1, v.end());
        std::vector<int> at(v.size(), i);
        Fan(v.data(), at.data(), static_cast<int>(v.size()));
    }

private:
    const ArcCutContext& c_;
    const tagToolShape& s_;
    FacetBlockList& out_;
};

// 0, or -6 when the set cannot be sized (it is then left empty).
int Fill(tagfacets* set, const FacetBlockList& list, long attribute) {
    // The set is sized once from the count, so the list must be complete before this call.
    if (slResetFacets(set, list.Count()) != 0) {
        slResetFacets(set, 0);
        return -6;
    }
    long i = 0;
    bool ok = true;
    const_cast<FacetBlockList&>(list).ForEach([&](TriangleRecord& r) {
        if (ok && slInputFposAryFacets(set, i++, r.v, r.n, attribute, 1) != 0) ok = false;
    });
    // A triangle that fails stops further input, and the set is emptied so that no partly filled,
    // open solid remains.
    if (!ok) {
        slResetFacets(set, 0);
        return -6;
    }
    slSetMinMaxFacets(set);
    return 0;
}

} // namespace

int BuildArcPieceFacets(const ArcCutContext& ctx, tagfacets* sets[3], int m, int n) {
    const long attribute = ctx.shape->edgecolor;
    // A tool that stays clear of the centre's axis gives one closed set: half a body at each end,
    // joined along columns 0 and 18 by the two sweeps. With toolRadius 5, a radius of 6 comes
    // here, while 5.005 needs the three sets below.
    if (ctx.radius > ctx.toolRadius + 0.01) {
        FacetBlockList list;
        ArcBuilder b(ctx, list);
        b.Body(m, 0, 18);
        const qxpos axis{0, 0, 1};
        std::vector<ProfilePoint> inner;
        for (int k = 0; k <= ctx.top; ++k)
            inner.push_back({b.P(k, 18), b.U(k, 18), b.D(k, 18), 0});
        inner.push_back({{0, 0, ctx.shape->ringz[ctx.top]}, axis, axis, 0});
        b.Sweep(inner, m, n, false);
        b.Sweep(b.OuterProfile(), m, n, true);
        b.Body(n, 18, 36);
        return Fill(sets[0], list, attribute) < 0 ? -6 : 1;
    }
    // Near the axis the swept part gets its own caps in set 0, and whole tool bodies at m and n go
    // into sets 1 and 2. Set 0 has no triangles when the clipped profile is empty.
    FacetBlockList l0, l1, l2;
    ArcBuilder b0(ctx, l0), b1(ctx, l1), b2(ctx, l2);
    b1.Body(m, 0, 36);
    const std::vector<ProfilePoint> clipped = b0.ClippedProfile();
    if (!clipped.empty()) {
        b0.Sweep(clipped, m, n, false);
        b0.Sweep(b0.OuterProfile(), m, n, true);
        b0.EndCap(clipped, m, false);
        b0.EndCap(clipped, n, true);
    }
    b2.Body(n, 0, 36);
    // All three sets are filled even after a failure, and r keeps an earlier -6, so one failed set
    // fails the piece.
    int r = Fill(sets[0], l0, attribute);
    r = Fill(sets[1], l1, attribute) < 0 ? -6 : r;
    r = Fill(sets[2], l2, attribute) < 0 ? -6 : r;
    return r < 0 ? -6 : 3;
}

} // namespace cutting
