// Swept volume of a milling tool on a straight move: frame, variant choice, the simple variants and
// the placement of the result.
#include <cmath>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolform/cutting/LineSweep.h"
#include "toolform/toolcut.h"

namespace cutting {

namespace {

constexpr double kDeg = M_PI / 180.0;

qxpos Circle(int j) {
    return {std::cos(10.0 * kDeg * LineSweep::A(j)), std::sin(10.0 * kDeg * LineSweep::A(j)), 0.0};
}

} // namespace

// Covers the band between rings k-1 and k from station j to j+1, split along the diagonal c0-c2.
// The lower corners take the upward-side normal of their ring and the upper corners the
// downward-side one, unless corner supplies a replacement. In band 1 the lower ring is the tip
// point, so c0 and c1 coincide and the first triangle is left out.
void LineSweep::CellWith(int k, int j, bool end, const qxpos* const corner[4]) const {
    const qxpos c0 = At(k - 1, j, end), c1 = At(k - 1, j + 1, end), c2 = At(k, j + 1, end),
                c3 = At(k, j, end);
    const qxpos n0 = corner && corner[0] ? *corner[0] : Up(k - 1, j);
    const qxpos n1 = corner && corner[1] ? *corner[1] : Up(k - 1, j + 1);
    const qxpos n2 = corner && corner[2] ? *corner[2] : Down(k, j + 1);
    const qxpos n3 = corner && corner[3] ? *corner[3] : Down(k, j);
    if (k - 1 > 0) Tri(c0, c1, c2, n0, n1, n2);
    Tri(c0, c2, c3, n0, n2, n3);
}

void LineSweep::Cell(int k, int j, bool end) const {
    CellWith(k, j, end, nullptr);
}

// Emits one triangle of a cell, for an outline that crosses it diagonally. A rising split runs
// from c0 to c2, a falling one from c1 to c3; the first row of each table is the lower half, the
// second the upper.
void LineSweep::HalfCell(int k, int j, bool end, bool rising, bool upper,
                         const qxpos* const corner[4]) const {
    if (k == 1) {
        // The band on the tip point is one triangle: it lies wholly on the upper side.
        if (upper) CellWith(k, j, end, corner);
        return;
    }
    const qxpos c[4] = {At(k - 1, j, end), At(k - 1, j + 1, end), At(k, j + 1, end), At(k, j, end)};
    const qxpos nn[4] = {
        corner && corner[0] ? *corner[0] : Up(k - 1, j), corner && corner[1] ? *corner[1] : Up(k - 1, j + 1),
        corner && corner[2] ? *corner[2] : Down(k, j + 1), corner && corner[3] ? *corner[3] : Down(k, j)};
    static constexpr int kRising[2][3] = {{0, 1, 2}, {0, 2, 3}};
    static constexpr int kFalling[2][3] = {{0, 1, 3}, {1, 2, 3}};
    const int* t = rising ? kRising[upper ? 1 : 0] : kFalling[upper ? 1 : 0];
    Tri(c[t[0]], c[t[1]], c[t[2]], nn[t[0]], nn[t[1]], nn[t[2]]);
}

// Runs downwards and includes both ends. With from below to it emits nothing, as in Column when q
// equals n.
void LineSweep::Bands(int from, int to, bool end) const {
    for (int k = from; k >= to && k >= 1; --k)
        for (int j = 0; j < 36; ++j)
            Cell(k, j, end);
}

void LineSweep::Cap(int k, bool end) const {
    const qxpos up{0, 0, 1};
    qxpos axis{0, 0, s->ringz[k]};
    if (end) axis = {M.x, M.y, axis.z + M.z};
    for (int j = 0; j < 36; ++j)
        Tri(At(k, j, end), At(k, j + 1, end), axis, up, up, up);
}

// Stations are taken in the opposite order to Cap, so that the triangles face down.
void LineSweep::Bottom(int k, bool end) const {
    const qxpos down{0, 0, -1};
    qxpos axis{0, 0, s->ringz[k]};
    if (end) axis = {M.x, M.y, axis.z + M.z};
    for (int j = 0; j < 36; ++j)
        Tri(At(k, j + 1, end), At(k, j, end), axis, down, down, down);
}

void LineSweep::Tube(int k) const {
    for (int j = 1; j <= 36; ++j) {
        // The modulo closes the tube: the last strip joins station 35 to station 0.
        const int a = j - 1, b = j % 36;
        Tri(PE(k, a), P(k, a), PE(k, b), Circle(a), Circle(a), Circle(b));
        Tri(PE(k, b), P(k, a), P(k, b), Circle(b), Circle(a), Circle(b));
    }
}

LineMoveFrame::LineMoveFrame(qxpos start, qxpos end, const tagSLm4x4s& inverse) {
    world = {end.x - start.x, end.y - start.y, end.z - start.z};
    mv = slMultiM4x4(world, &inverse);
    h = std::hypot(mv.x, mv.y);
    d = mv.z;
    phi = std::atan2(std::fabs(d), h);
    // Measured from +y, since the sweep is built with its horizontal travel along +y.
    theta = std::atan2(mv.x, mv.y);
    zero = std::fabs(world.x) < 1e-10 && std::fabs(world.y) < 1e-10 && std::fabs(world.z) < 1e-10;
    // A descending move is built as a climb from its far end, so the sweep code only sees d >= 0.
    // For mv = (3, 4, -2), h is 5, flip is (0, -5, -2), theta gains half a turn and d becomes 2.
    // The local origin then lies at the move's end and M at its start.
    if (d < 0) {
        flip = {0, -h, d};
        theta += M_PI;
        d = -d;
    }
}

// Returns 1 for a move along the tool axis, 0 for a sideways or slanted one. A height change under
// 0.001 counts as sideways whatever its angle. (0.01, 0, 10) climbs at about 89.94 degrees and
// gives 1; (0.02, 0, 10) at about 89.89 gives 0.
long LineMoveFrame::DefaultKind() const {
    if (std::fabs(mv.x) < 1e-10 && std::fabs(mv.y) < 1e-10 && std::fabs(mv.z) < 1e-10) return 1;
    if (std::fabs(mv.z) < 0.001) return 0;
    return phi > 89.9 * M_PI / 180.0 ? 1 : 0;
}

LineSweep LineMoveFrame::Sweep(const tagToolShapeRings* shape, int top, FacetBlockList* out) const {
    LineSweep w;
    w.s = shape;
    w.n = top;
    // Needs s and n, so it comes after them.
    w.SplitRings();
    w.M = {0, h, d};
    w.h = h;
    w.d = d;
    w.phi = phi;
    w.out = out;
    return w;
}

void LineSweep::Rest() const {
    Cap(n, false);
    Bands(n, 1, false);
}

// Volume of a climb along the axis: the part above ring q at the end position, the part below it
// at the start, and a tube at ring q joining them.
void LineSweep::Column() const {
    Cap(n, true);
    Bands(n, q + 1, true);
    Tube(q);
    Bands(q, 1, false);
}

// With row vectors the leftmost matrix acts first. The flip is given in the unturned sweep frame,
// so it must precede the theta turn; the tool's posture and the start point follow.
tagSLm4x4s LineMoveFrame::Placement(const tagSLm4x4s& toolMatrix, qxpos start) const {
    tagSLm4x4s f, rz, tr;
    slM4x4pTransn(&f, flip.x, flip.y, flip.z);
    slM4x4pRotZ(&rz, theta);
    slM4x4pTransn(&tr, start.x, start.y, start.z);
    return slM4x4Concate(slM4x4Concate(slM4x4Concate(f, rz), toolMatrix), tr);
}

// Finds where the profile first stops widening: p is the first ring of that widest run, q the
// last. Radii 0, 3, 5, 5, 4 give p = 2 and q = 3. A profile that widens up to ring n leaves both
// at n.
void LineSweep::SplitRings() {
    bool started = false;
    p = q = n;
    for (int k = 1; k <= n; ++k) {
        const double r0 = Radius(k - 1), r1 = Radius(k);
        if (!started) {
            if (r1 == r0) {
                p = k - 1;
                q = k;
                started = true;
            } else if (r1 < r0) {
                p = q = k - 1;
                started = true;
            }
        } else if (r1 == r0) {
            q = k;
        } else {
            break;
        }
    }
}

namespace {

// Last ring up to the height limit (the top ring unchanged when none qualifies).
int LimitedTop(const tagToolShapeRings& s, int n, double limit) {
    // A limit of 0 means no limit.
    if (limit == 0) return n;
    // Rings the builder lifts sit exactly 1e-5 above the one below; their difference from the limit
    // rounds either way, so the gap is compared with a slack.
    int top = -1;
    // Of heights 0, 2, 10, 10.00001 with limit 10, ring 2 is chosen. The loop reads ringz[n], so n
    // must be a valid ring index, which MakeLineMvFacets checks first.
    for (int k = 0; k < n; ++k)
        if (s.ringz[k] <= limit && s.ringz[k + 1] - limit >= 1e-5 - 1e-9) top = k;
    return top < 0 ? n : top;
}

bool Finite(const qxpos& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Normals go through the 3x3 part alone, because the translation must not shift them.
void Transform(TriangleRecord& r, const tagSLm4x4s& m, bool reverse) {
    for (int k = 0; k < 3; ++k) {
        r.v[k] = slMultiM4x4(r.v[k], &m);
        qxpos nv = slMultiM3x3(r.n[k], &m);
        if (reverse) nv = {-nv.x, -nv.y, -nv.z};
        r.n[k] = nv;
    }
}

} // namespace

// Returns a set that the caller must release, or null for unusable input or when the facets cannot
// be made. With out given, vertices stay in the sweep frame and the placement is handed back;
// without it they are moved into place here.
tagfacets* MakeLineMvFacets(const tagToolShape* shape, double limit, qxpos start, qxpos end,
                            const tagSLm4x4s* toolMatrix, const tagSLm4x4s* inverse, wchar_t reverse,
                            long attribute, long perVertexNormals, const long* moveKind, tagSLm4x4s* out,
                            SLbass* recycle) {
    if (shape == nullptr || toolMatrix == nullptr || inverse == nullptr) return nullptr;
    // A shape without rings, or one whose top ring the fixed work areas cannot hold.
    if (shape->ringcount <= 0 || shape->edgeend < 1 || shape->edgeend > kToolRingMax - 1 ||
        shape->edgeend >= shape->ringcount)
        return nullptr;
    if (!Finite(start) || !Finite(end) || !std::isfinite(limit)) return nullptr;

    const LineMoveFrame frame(start, end, *inverse);
    const long kind = moveKind != nullptr ? *moveKind : frame.DefaultKind();

    FacetBlockList list;
    LineSweep w = frame.Sweep(shape, LimitedTop(*shape, shape->edgeend, limit), &list);
    // A zero move comes first, whatever kind was passed, since it has no direction to sweep along.
    if (frame.zero) {
        w.Rest();
    } else if (moveKind != nullptr && kind >= 1) {
        // A closed volume from the rings up to p: capped flat at ring p in the end position, with
        // the rings above left out.
        w.Cap(w.p, true);
        w.Tube(w.p);
        w.Bands(w.p, 1, false);
    } else if (moveKind != nullptr && kind < 0) {
        // The counterpart from ring q upwards, closed by a flat bottom at the start position.
        w.Cap(w.n, true);
        w.Bands(w.n, w.q + 1, true);
        w.Tube(w.q);
        w.Bottom(w.q, false);
    } else if (kind == 1) {
        w.Column();
    } else {
        w.Silhouette();
    }

    const tagSLm4x4s place = frame.Placement(*toolMatrix, start);

    const bool rev = reverse != 0;
    if (out != nullptr) {
        *out = place;
        // Only the normals are turned round; the vertex order stays.
        if (rev)
            list.ForEach([](TriangleRecord& r) {
                for (qxpos& nv : r.n)
                    nv = {-nv.x, -nv.y, -nv.z};
            });
    } else {
        list.ForEach([&](TriangleRecord& r) { Transform(r, place, rev); });
    }
    tagfacets* set = FacetBlocksToFacets(list, attribute, perVertexNormals, recycle);
    if (set == nullptr) return nullptr;
    slSetMinMaxFacets(set);
    return set;
}

} // namespace cutting

// Entry point without a model to recycle from, used when a cut is made at once; queued cuts call
// the inner function with their model.
tagfacets* qxlMakeLineMvFacets(const tagToolShape* shape, double limit, long /*flags*/, qxpos start,
                               qxpos end, const tagSLm4x4s* toolMatrix, const tagSLm4x4s* inverse,
                               wchar_t reverse, long attribute, long perVertexNormals, const long* moveKind,
                               tagSLm4x4s* out) {
    return cutting::MakeLineMvFacets(shape, limit, start, end, toolMatrix, inverse, reverse, attribute,
                                     perVertexNormals, moveKind, out, nullptr);
}
