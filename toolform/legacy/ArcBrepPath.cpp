/*
 * Turns an arc or helix move into tool positions and then into closed polygon meshes of the volume
 * the tool sweeps. The path must be planned first, because the piece ranges and the meshes index
 * its positions and rotations and read the tool shape through a borrowed pointer. All geometry
 * stays in plane coordinates until the emitter places a corner in world axes. With the arc axis
 * clear of the tool, two half tools and two side walls form one mesh; otherwise the sweep is
 * clipped at the axis and whole tools at both ends become separate meshes.
 */
#include "toolform/legacy/ArcBrepPath.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolform/toolform.h"

namespace legacybrep {

namespace {

constexpr double kDeg = M_PI / 180.0;

// Plane axes: a local point (u, v, t) and the world point it stands for.
qxpos ToWorld(int plane, qxpos p) {
    // Both reorderings are cyclic, so handedness and with it the polygon winding is kept. For 0x40
    // the world point (1, 2, 3) is local (3, 1, 2), and this line returns (1, 2, 3).
    if (plane == 0x40) return {p.y, p.z, p.x};
    if (plane == 0x80) return {p.z, p.x, p.y};
    return p;
}

qxpos ToLocal(int plane, qxpos p) {
    if (plane == 0x40) return {p.z, p.x, p.y};
    if (plane == 0x80) return {p.y, p.z, p.x};
    return p;
}

// One record of the tool profile clipped at the arc axis (direction 18 side).
struct ProfileRecord {
    qxpos p;
    // A level can be a crease, so it keeps one normal for the band above it and one for the band
    // below.
    qxpos leaving, arriving;
    // Such a point stays put while the tool turns round the arc, so neighbouring positions share
    // it.
    bool onAxis;
};

// Emits the polygons of one mesh, every vertex a tool-local point placed at a path position.
class Emitter {
public:
    // Holds references to the path and its shape, so both must outlive the emitter and the shape
    // must be set. Polygons are only appended, so the mesh has to start empty.
    Emitter(const ArcCutPath& path, SLfacet* mesh)
        : path_(path), s_(*path.shape), mesh_(mesh), colour_(path.shape->edgecolor) {}

    struct V {
        int i;
        qxpos p, n;
    };

    // Reversing changes the corner order only; each normal keeps its sign, so callers pass normals
    // that already point outward.
    void Poly(std::vector<V> vs, bool reverse) const {
        if (reverse) std::reverse(vs.begin(), vs.end());
        std::vector<qxpos> pts, nrm;
        for (const V& v : vs) {
            const qxpos w = Place(v.i, v.p, true), n = Place(v.i, v.n, false);
            // A corner repeated in a row adds no edge.
            if (!pts.empty() && pts.back().x == w.x && pts.back().y == w.y && pts.back().z == w.z) continue;
            pts.push_back(w);
            nrm.push_back(n);
        }
        // The outline closes by itself, so a last corner equal to the first goes too. A quad with
        // one collapsed edge thus becomes a triangle, and one with two opposite collapsed edges is
        // dropped.
        if (pts.size() >= 2 && pts.front().x == pts.back().x && pts.front().y == pts.back().y &&
            pts.front().z == pts.back().z) {
            pts.pop_back();
            nrm.pop_back();
        }
        if (pts.size() < 3) return;
        slAddFacet(mesh_, pts.data(), nrm.data(), static_cast<long>(pts.size()), colour_, 1);
    }

    // The xy tables hold 36 x values followed by the 36 y values of the same directions.
    qxpos Ring(int k, int j) const { return {s_.ringxy[k][Dir(j)], s_.ringxy[k][36 + Dir(j)], s_.ringz[k]}; }
    qxpos Leaving(int k, int j) const {
        return {s_.upnrmxy[k][Dir(j)], s_.upnrmxy[k][36 + Dir(j)], s_.upnrmz[k]};
    }
    qxpos Arriving(int k, int j) const {
        return {s_.downnrmxy[k][Dir(j)], s_.downnrmxy[k][36 + Dir(j)], s_.downnrmz[k]};
    }
    qxpos TopAxis() const { return {0, 0, s_.ringz[path_.last]}; }

    // The whole tool, or directions from..to-1 of it, at position i.
    void Tool(int i, int from, int to) const {
        const qxpos up{0, 0, 1};
        const int top = path_.last;
        for (int j = from; j < to; ++j) {
            // Level 0 counts as a single point here, so one triangle per direction fills the
            // lowest band.
            Poly({{i, Ring(0, j), Leaving(0, j)},
                  {i, Ring(1, j + 1), Arriving(1, j + 1)},
                  {i, Ring(1, j), Arriving(1, j)}},
                 false);
            for (int k = 1; k < top; ++k)
                Poly({{i, Ring(k, j), Leaving(k, j)},
                      {i, Ring(k, j + 1), Leaving(k, j + 1)},
                      {i, Ring(k + 1, j + 1), Arriving(k + 1, j + 1)},
                      {i, Ring(k + 1, j), Arriving(k + 1, j)}},
                     false);
            Poly({{i, TopAxis(), up}, {i, Ring(top, j), up}, {i, Ring(top, j + 1), up}}, false);
        }
    }

    // One side of the step i -> i+1 along ring direction j: the level bands and the top strip.
    void Side(int i, int j, bool reverse) const {
        const qxpos up{0, 0, 1};
        for (int k = 0; k < path_.last; ++k)
            Poly({{i, Ring(k, j), Leaving(k, j)},
                  {i + 1, Ring(k, j), Leaving(k, j)},
                  {i + 1, Ring(k + 1, j), Arriving(k + 1, j)},
                  {i, Ring(k + 1, j), Arriving(k + 1, j)}},
                 reverse);
        // The strip ends at the tool axis, where the strip of the opposite side meets it.
        const qxpos t = Ring(path_.last, j);
        Poly({{i, t, up}, {i + 1, t, up}, {i + 1, TopAxis(), up}, {i, TopAxis(), up}}, reverse);
    }

    void ClippedSide(int i, const std::vector<ProfileRecord>& rec, bool reverse) const {
        for (size_t r = 0; r + 1 < rec.size(); ++r) {
            const ProfileRecord &a = rec[r], &b = rec[r + 1];
            if (a.onAxis && b.onAxis) continue;
            // The axis point is shared by i and i + 1, so it is used once, taken at i. Two placed
            // copies could differ by rounding and escape the exact comparison in Poly.
            if (b.onAxis)
                Poly({{i, a.p, a.leaving}, {i + 1, a.p, a.leaving}, {i, b.p, b.arriving}}, reverse);
            else if (a.onAxis)
                Poly({{i, a.p, a.leaving}, {i + 1, b.p, b.arriving}, {i, b.p, b.arriving}}, reverse);
            else
                Poly({{i, a.p, a.leaving},
                      {i + 1, a.p, a.leaving},
                      {i + 1, b.p, b.arriving},
                      {i, b.p, b.arriving}},
                     reverse);
        }
    }

    // The planar end of the clipped sweep: the profile, the top axis point, the outer side downwards.
    void Cap(int i, const std::vector<ProfileRecord>& rec, qxpos normal, bool reverse) const {
        std::vector<V> vs;
        for (const ProfileRecord& r : rec)
            vs.push_back({i, r.p, normal});
        vs.push_back({i, TopAxis(), normal});
        // Level 0 is left out because the profile already starts there. The top axis point that
        // also ends the profile is dropped by Poly as a repeat.
        for (int k = path_.last; k >= 1; --k)
            vs.push_back({i, Ring(k, 0), normal});
        Poly(vs, reverse);
    }

private:
    // Lets ranges run past a full turn: 36 to 53 read directions 0 to 17.
    static int Dir(int j) { return ((j % 36) + 36) % 36; }

    qxpos Place(int i, qxpos p, bool point) const {
        const qxpos r = slMultiM3x3(p, &path_.rotations[static_cast<size_t>(i)]);
        if (!point) return ToWorld(path_.plane, r);
        const qxpos& at = path_.positions[static_cast<size_t>(i)];
        return ToWorld(path_.plane, {r.x + at.x, r.y + at.y, r.z + at.z});
    }

    const ArcCutPath& path_;
    const tagToolShapeRings& s_;
    SLfacet* mesh_;
    long colour_;
};

// The direction-18 profile cut off where it reaches the arc axis (x = s R), with the top closed to the
// tool axis; empty when the first ring lies on the tool axis.
std::vector<ProfileRecord> ClippedProfile(const ArcCutPath& path, const Emitter& e) {
    std::vector<ProfileRecord> out;
    const double x1 = e.Ring(1, 18).x;
    if (x1 == 0) return out;
    // Multiplying by s makes distances towards the arc axis positive, whichever sign x has in
    // direction 18.
    const double s = x1 < 0 ? -1 : 1, R = path.radius, limit = R + 0.01;
    auto level = [&](int k, qxpos p, bool onAxis) {
        out.push_back({p, e.Leaving(k, 18), e.Arriving(k, 18), onAxis});
    };
    level(0, e.Ring(0, 18), false);
    for (int k = 1; k < path.last; ++k) {
        const qxpos pk = e.Ring(k, 18), pp = e.Ring(k - 1, 18);
        const bool beyond = s * pk.x > limit, before = s * pp.x > limit;
        if (beyond && before) continue;
        // With R = 5 and s = -1, a line from x = -3, z = 2 to x = -7, z = 6 gives t = 0.5 and
        // crosses the axis at z = 4.
        const double t = pk.x != pp.x ? (s * R - pp.x) / (pk.x - pp.x) : 0;
        const qxpos cross{s * R, 0, pp.z + t * (pk.z - pp.z)};
        if (beyond || before) level(k, cross, true);
        if (beyond) continue;
        // A level within 0.01 of the axis is moved exactly onto it, so no sliver faces arise
        // there.
        if (s * pk.x >= R - 0.01)
            level(k, {s * R, 0, pk.z}, true);
        else
            level(k, {pk.x, 0, pk.z}, false);
    }
    const double topZ = e.TopAxis().z;
    const qxpos up{0, 0, 1};
    if (s * e.Ring(path.last, 18).x > limit) out.push_back({{s * R, 0, topZ}, up, up, true});
    out.push_back({{0, 0, topZ}, up, up, false});
    return out;
}

} // namespace

long PlanArcPath(const tagToolShape& shape, int flags, qxpos start, qxpos end, qxpos centre,
                 ArcCutPath& out) {
    out = ArcCutPath{};
    for (const qxpos& p : {start, end, centre})
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return -1001;
    if ((flags & 0x0C) == 0) return -1001;
    const int last = std::min(shape.edgeend, kToolRingMax - 1);
    if (last < 1 || last >= shape.ringcount) return -1001;
    out.shape = &shape;
    out.last = last;
    for (int k = 0; k < last; ++k)
        out.cutterRadius = std::max(out.cutterRadius, shape.ringxy[k][0]);
    out.plane = (flags & 0x40) ? 0x40 : ((flags & 0x80) ? 0x80 : 0x20);
    const qxpos s = ToLocal(out.plane, start), e = ToLocal(out.plane, end), c = ToLocal(out.plane, centre);
    // The start point alone sets the radius.
    out.radius = std::hypot(s.x - c.x, s.y - c.y);
    out.startAngle = std::atan2(s.y - c.y, s.x - c.x);
    out.endAngle = std::atan2(e.y - c.y, e.x - c.x);
    out.axialTravel = e.z - s.z;
    const bool full = std::fabs(s.x - e.x) < 1e-10 && std::fabs(s.y - e.y) < 1e-10;
    // Clockwise wins when both direction bits are set.
    out.direction = (flags & 0x04) ? 0 : 1;
    if (out.direction == 0) {
        // Angles are unwrapped to run in the direction of motion: clockwise from 0 to 90 degrees,
        // the end becomes -270. Coinciding ends in the plane mean one full turn, even when the
        // heights differ.
        if (full)
            out.endAngle = out.startAngle - 2 * M_PI;
        else if (out.endAngle > out.startAngle)
            out.endAngle -= 2 * M_PI;
    } else {
        if (full)
            out.endAngle = out.startAngle + 2 * M_PI;
        else if (out.startAngle > out.endAngle)
            out.endAngle += 2 * M_PI;
    }
    out.sweep = out.endAngle - out.startAngle;
    // Height gained per radian; a vanishing sweep gives 0 instead of a division by zero.
    out.axialRate = std::fabs(out.sweep) > 1e-10 ? out.axialTravel / out.sweep : 0;
    out.step = 10 * kDeg;

    auto add = [&](double angle, qxpos p) {
        tagSLm4x4s r;
        slM4x4pRotZ(&r, -angle);
        out.positions.push_back(p);
        out.angles.push_back(angle);
        out.rotations.push_back(r);
    };
    auto onArc = [&](double angle, double w) {
        return qxpos{c.x + out.radius * std::cos(angle), c.y + out.radius * std::sin(angle), w};
    };
    add(out.startAngle, out.direction == 0 ? onArc(out.startAngle, s.z) : s);
    const double sign = out.direction == 0 ? -1 : 1;
    for (int k = 1;; ++k) {
        const double a = out.startAngle + sign * k * out.step;
        // Stopping 0.1 degree short avoids a tiny last step: a counter-clockwise sweep from 0 to
        // 30.05 gives positions at 0, 10, 20 and 30.05.
        if (sign * (out.endAngle - a) <= 0.1 * kDeg) break;
        const double w =
            std::fabs(out.axialTravel) > 1e-10 ? (a - out.startAngle) * out.axialRate + s.z : e.z;
        add(a, onArc(a, w));
    }
    // The end is placed on the start's radius, so an end point slightly off the circle is pulled
    // onto it.
    add(out.endAngle, onArc(out.endAngle, e.z));
    return 0;
}

std::vector<std::pair<int, int>> ArcPieces(const ArcCutPath& path) {
    const int count = static_cast<int>(path.positions.size());
    const int pieces = std::fabs(path.sweep) >= 2 * M_PI ? 2 : 1;
    // Tenths of a position, so the split rounds to the nearest index: 37 positions in two pieces
    // give 185, hence the ranges 0..19 and 19..36.
    const int s = count * 10 / pieces;
    std::vector<std::pair<int, int>> out;
    int from = 0;
    for (int p = 0; p < pieces; ++p) {
        int to = (s * (p + 1) + 5) / 10;
        if (to >= count || p == pieces - 1) to = count - 1;
        out.emplace_back(from, to);
        // Neighbouring pieces share a position, which leaves no gap between them.
        from = to;
    }
    return out;
}

void BuildArcPieceMeshes(const ArcCutPath& path, int i0, int i1, SLfacet* const meshes[3], int& count,
                         qxpos& drift) {
    const bool ccw = path.direction == 1;
    // Faces on the outer side run with the motion for a counter-clockwise arc; those on the centre side
    // against it. The other way round for a clockwise arc.
    if (path.radius > path.cutterRadius + 0.01) {
        const Emitter e(path, meshes[0]);
        // The start gets the half tool facing away from the motion and the end the half facing
        // forward; the side walls along directions 0 and 18 join them.
        e.Tool(i0, ccw ? 18 : 0, ccw ? 36 : 18);
        for (int i = i0; i < i1; ++i) {
            e.Side(i, 18, ccw);
            e.Side(i, 0, !ccw);
        }
        e.Tool(i1, ccw ? 36 : 18, ccw ? 54 : 36);
        count = 1;
        drift = {0, ccw ? 1.0 : -1.0, 0};
        return;
    }
    // The start cap faces against the motion; the end cap uses the opposite normal and winding.
    const qxpos cap{0, ccw ? -1.0 : 1.0, 0};
    // The caller relies on this order: the tool at i0, the sweep, the tool at i1.
    Emitter(path, meshes[0]).Tool(i0, 0, 36);
    const Emitter sweep(path, meshes[1]);
    const std::vector<ProfileRecord> profile = ClippedProfile(path, sweep);
    for (int i = i0; i < i1; ++i) {
        sweep.ClippedSide(i, profile, ccw);
        sweep.Side(i, 0, !ccw);
    }
    sweep.Cap(i0, profile, cap, ccw);
    sweep.Cap(i1, profile, {cap.x, -cap.y, cap.z}, !ccw);
    Emitter(path, meshes[2]).Tool(i1, 0, 36);
    count = 3;
    drift = cap;
}

} // namespace legacybrep
