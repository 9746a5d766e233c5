// Faces of the tile surface sweep: horizontal caps where runs begin and end, ledges of steps, and the
// triangle ladders (with their fans) that join the boundary polylines of two boards.
#include "cutsolid/stockanalysis/surface.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

namespace surface {

namespace {

constexpr int8_t kUp[3] = {0, 0, 127};
constexpr int8_t kDown[3] = {0, 0, -127};

bool Same(double a, double b) {
    return std::fabs(a - b) <= 1e-10;
}
bool SamePoint2(const qxpos& a, const qxpos& b) {
    return Same(a.x, b.x) && Same(a.y, b.y);
}
bool HasFlag(const BassBar& e, uint8_t f) {
    return (e.aux & f) != 0;
}

qxpos WithAcross(const Cursor& c, qxpos p, double v) {
    (c.xBoard ? p.y : p.x) = v;
    return p;
}

// Boundary point of e on c's board with the side taken from another element.
qxpos BoundaryOnSide(const State& s, const Cursor& c, const BassBar& e, bool ms) {
    const int32_t w = BarWidth(e);
    const double p = (ms ? w : 1024 - w) * s.unit;
    const double z = BarLevel(e) * s.zStep;
    return c.xBoard ? qxpos{c.ox + p, c.oy, z} : qxpos{c.ox, c.oy + p, z};
}

qxpos BoardPoint(const State& s, const Cursor& c, bool farEnd, double z) {
    const double d = farEnd ? s.tile : 0.0;
    return c.xBoard ? qxpos{c.ox + d, c.oy, z} : qxpos{c.ox, c.oy + d, z};
}

} // namespace

void Advance(Cursor& c) {
    if (!c.HasPair()) return;
    ++c.lo;
    c.moved = 1;
    if (!c.HasPair()) c.flags = 0;
}

bool Vertical(const int8_t n[3]) {
    return n[0] == 0 && n[1] == 0;
}

qxpos Decode(const int8_t n[3]) {
    const double* table = slGetNrm8ToDoubleTbl();
    double v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = table ? table[static_cast<uint8_t>(n[i])] : n[i] / 127.0;
        if (std::fabs(v[i]) < 1e-10) v[i] = 0;
    }
    return qxpos{v[0], v[1], v[2]};
}

qxpos BoundaryAt(const State& s, const Cursor& c, const BassBar& e, double z) {
    qxpos p = BoundaryOnSide(s, c, e, HasFlag(e, BassAux::Ms));
    p.z = z;
    return p;
}

qxpos Boundary(const State& s, const Cursor& c, const BassBar& e) {
    return BoundaryOnSide(s, c, e, HasFlag(e, BassAux::Ms));
}

namespace {

// A full tile that a wall on its edge only touches keeps the side bit it had; the wall's normal tells
// which edge: facing plus, the material lies on the minus side of it. Where two marked walls meet at
// one level the step between them carries the wall's normal on one side only.
bool MarkedSide(const Cursor& c, const BassBar& e, bool& ms) {
    const bool above = (e.aux & (BassAux::Up | BassAux::Step)) != 0;
    for (const int8_t* n : {above ? e.nrmU : e.nrmL, above ? e.nrmL : e.nrmU}) {
        const int8_t across = c.xBoard ? n[0] : n[1];
        if (across == 0) continue;
        ms = across > 0;
        return true;
    }
    return false;
}

} // namespace

qxpos WallBoundary(const State& s, const Cursor& c, size_t i) {
    const BassBarList& l = *c.list;
    const BassBar& e = l[i];
    bool ms = HasFlag(e, BassAux::Ms);
    if (BarWidth(e) == kBassFullWidth) {
        const uint8_t joined = BassAux::Up | BassAux::Step;
        const bool stepBelow = i > 0 && (l[i - 1].aux & BassAux::Step) && BarLevel(l[i - 1]) == BarLevel(e);
        const bool stepAbove =
            i + 1 < l.size() && (e.aux & BassAux::Step) && BarLevel(l[i + 1]) == BarLevel(e);
        if (i > 0 && (l[i - 1].aux & joined) && BarWidth(l[i - 1]) != kBassFullWidth)
            ms = HasFlag(l[i - 1], BassAux::Ms);
        else if (i + 1 < l.size() && (e.aux & joined) && BarWidth(l[i + 1]) != kBassFullWidth)
            ms = HasFlag(l[i + 1], BassAux::Ms);
        else if (BarRawWidth(e) == kBassMarkedFull)
            MarkedSide(c, e, ms);
        // The top of a run climbing from a mark stands on that mark's edge, whatever steps on from it.
        else if (i > 0 && (l[i - 1].aux & BassAux::Up) && BarRawWidth(l[i - 1]) == kBassMarkedFull &&
                 BarLevel(l[i - 1]) < BarLevel(e))
            MarkedSide(c, l[i - 1], ms);
        // Full width stepping to or from the mark of a wall on the tile's edge at the same level: the
        // step has no width, so it stands on the mark's edge, not across the tile on its own side bit.
        else if (stepAbove && BarRawWidth(l[i + 1]) == kBassMarkedFull)
            MarkedSide(c, l[i + 1], ms);
        else if (stepBelow && BarRawWidth(l[i - 1]) == kBassMarkedFull)
            MarkedSide(c, l[i - 1], ms);
    }
    return BoundaryOnSide(s, c, e, ms);
}

qxpos MaterialEnd(const State& s, const Cursor& c, const BassBar& e, double z) {
    return BoardPoint(s, c, !HasFlag(e, BassAux::Ms), z);
}

qxpos OtherEnd(const State& s, const Cursor& c, const BassBar& e, double z) {
    return BoardPoint(s, c, HasFlag(e, BassAux::Ms), z);
}

bool WallCorner(const State& s, const Cursor& A, const BassBar& ea, const int8_t na[3], const Cursor& B,
                const BassBar& eb, const int8_t nb[3], qxpos& k) {
    auto partial = [](const BassBar& e) { return BarRawWidth(e) > 0 && BarRawWidth(e) < kBassFullWidth; };
    if (!partial(ea) || !partial(eb) || ((ea.aux | eb.aux) & BassAux::Curved)) return false;
    const bool msA = HasFlag(ea, BassAux::Ms), msB = HasFlag(eb, BassAux::Ms);
    return WallCornerAt(s, A, msA, BoundaryOnSide(s, A, ea, msA), na, B, msB, BoundaryOnSide(s, B, eb, msB), nb,
                        k);
}

bool WallCornerAt(const State& s, const Cursor& A, bool msA, const qxpos& a, const int8_t na[3], const Cursor& B,
                  bool msB, const qxpos& b, const int8_t nb[3], qxpos& k) {
    if ((na[0] == 0 && na[1] == 0) || (nb[0] == 0 && nb[1] == 0)) return false;
    const qxpos EA = BoardPoint(s, A, !msA, 0), EB = BoardPoint(s, B, !msB, 0);
    const double ax = na[0], ay = na[1], bx = nb[0], by = nb[1];
    const double det = ax * by - ay * bx;
    // Walls near parallel meet far off or nowhere.
    if (std::fabs(det) < 0.1 * std::hypot(ax, ay) * std::hypot(bx, by)) return false;
    const double ca = ax * a.x + ay * a.y, cb = bx * b.x + by * b.y;
    k = qxpos{(ca * by - ay * cb) / det, (ax * cb - ca * bx) / det, a.z};
    // Strictly inside the tile: a corner on an edge line is a matter for that line's boards. A wall one
    // sub-grid step beside a board line leaves that board uncut, so its corner, that step from the
    // edge, is still this tile's.
    const double x0 = s.board[0].ox, y0 = s.board[0].oy, m = s.unit;
    const double h = 0.5 * m;
    if (!(k.x > x0 + h && k.x < x0 + s.tile - h && k.y > y0 + h && k.y < y0 + s.tile - h)) return false;
    auto side = [&](const qxpos& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    const double len = std::hypot(b.x - a.x, b.y - a.y), sk = side(k);
    if (!(len > m) || !(std::fabs(sk) > m * len)) return false;
    if (A.xBoard == B.xBoard) {
        // Parallel boards: their material on the same edge of the tile.
        return A.xBoard ? Same(EA.x, EB.x) : Same(EA.y, EB.y);
    }
    // Crossing boards: both material ends at their crossing (a block's corner) or neither (a pocket's),
    // and the walls meet beyond the segment from there.
    const qxpos q = A.xBoard ? qxpos{b.x, a.y, 0} : qxpos{a.x, b.y, 0};
    if (SamePoint2(EA, q) != SamePoint2(EB, q)) return false;
    return (sk > 0) != (side(q) > 0);
}

void AddTriangle(State& s, const qxpos& a, const qxpos& b, const qxpos& c, const int8_t* na, const int8_t* nb,
                 const int8_t* nc, uint8_t attr) {
    auto near = [](const qxpos& p, const qxpos& q) {
        const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
        return dx * dx + dy * dy + dz * dz <= 1e-10;
    };
    if (near(a, c) || near(b, c)) return;
    qxpos v[3] = {a, b, c};
    const bool same = std::equal(na, na + 3, nb) && std::equal(na, na + 3, nc);
    qxpos n[3] = {Decode(na), Decode(nb), Decode(nc)};
    slAddFacet(s.mesh, v, n, 3, attr, same ? 0 : 1);
}

void Cap(State& s, bool top) {
    if (s.count < 1) return;
    if (top)
        for (int i = 0; i < s.count; ++i)
            if (s.Entry(i).flags & Top) Advance(s.Entry(i));
    const Cursor& A = s.Entry(0);
    if (A.lo >= A.list->size()) return;
    const BassBar& ea = A.Lower();
    const double z = BarLevel(ea) * s.zStep;
    const uint8_t attr = top ? ea.colU : ea.colL;
    const int8_t* n = top ? kUp : kDown;
    if (BarRawWidth(ea) == kBassFullWidth) {
        if (s.count != 4) return;
        const double x0 = s.board[0].ox, y0 = s.board[0].oy, d = s.tile;
        AddTriangle(s, {x0, y0, z}, {x0, y0 + d, z}, {x0 + d, y0, z}, n, n, n, attr);
        AddTriangle(s, {x0 + d, y0, z}, {x0, y0 + d, z}, {x0 + d, y0 + d, z}, n, n, n, attr);
        return;
    }
    if (s.count < 2) return;
    const Cursor& B = s.Entry(1);
    if (B.lo >= B.list->size()) return;
    const BassBar& eb = B.Lower();
    // A wall mark keeps the side bit its tile had: its boundary lies at the end its normal tells.
    auto side = [](const Cursor& c, const BassBar& e) {
        bool ms = HasFlag(e, BassAux::Ms);
        if (BarRawWidth(e) == kBassMarkedFull) MarkedSide(c, e, ms);
        return ms;
    };
    const bool msA = side(A, ea), msB = side(B, eb);
    qxpos bA = BoundaryOnSide(s, A, ea, msA), bB = BoundaryOnSide(s, B, eb, msB);
    bA.z = bB.z = z;
    const qxpos EA = BoardPoint(s, A, !msA, z), EB = BoardPoint(s, B, !msB, z);
    const qxpos OA = BoardPoint(s, A, msA, z), OB = BoardPoint(s, B, msB, z);
    // Plane walls of a corner inside the tile, below the top face or above the bottom face: the face
    // reaches their corner, not the segment between the boards.
    qxpos K{};
    const bool corner = WallCorner(s, A, ea, top ? ea.nrmL : ea.nrmU, B, eb, top ? eb.nrmL : eb.nrmU, K);
    K.z = z;
    if (!Same(OA.x, OB.x) && !Same(OA.y, OB.y)) {
        // Two adjacent sides sharing the material corner.
        if (corner) {
            AddTriangle(s, EA, bA, K, n, n, n, attr);
            AddTriangle(s, EA, K, bB, n, n, n, attr);
        } else {
            AddTriangle(s, EA, bA, bB, n, n, n, attr);
        }
        return;
    }
    if (corner && SamePoint2(OA, OB)) {
        // The empty corner of two adjacent sides: the face round it, fanned from the walls' corner.
        const qxpos C = A.xBoard ? qxpos{EA.x, EB.y, z} : qxpos{EB.x, EA.y, z};
        AddTriangle(s, K, bA, EA, n, n, n, attr);
        AddTriangle(s, K, EA, C, n, n, n, attr);
        AddTriangle(s, K, C, EB, n, n, n, attr);
        AddTriangle(s, K, EB, bB, n, n, n, attr);
        return;
    }
    if (corner && A.xBoard == B.xBoard) {
        // Between parallel boards, round the walls' corner.
        AddTriangle(s, K, bB, EB, n, n, n, attr);
        AddTriangle(s, K, EB, EA, n, n, n, attr);
        AddTriangle(s, K, EA, bA, n, n, n, attr);
        return;
    }
    AddTriangle(s, EA, bA, EB, n, n, n, attr);
    const bool sameOther = SamePoint2(OA, OB);
    if (!(BarRawWidth(ea) == kBassMarkedFull && BarRawWidth(eb) == kBassMarkedFull && sameOther))
        AddTriangle(s, EB, bA, bB, n, n, n, attr);
    if (sameOther) {
        const qxpos C = A.xBoard ? qxpos{EA.x, EB.y, z} : qxpos{EB.x, EA.y, z};
        AddTriangle(s, C, EA, EB, n, n, n, attr);
    }
}

namespace {

// Triangles of a simple polygon given counter-clockwise seen from above, ear by ear: a face that
// winds round the corners of walls inside the tile is not convex.
void AddPolygon(State& s, const qxpos* p, int n, uint8_t attr) {
    auto cross = [&](int a, int b, int c) {
        return (p[b].x - p[a].x) * (p[c].y - p[a].y) - (p[b].y - p[a].y) * (p[c].x - p[a].x);
    };
    const double eps = 1e-12 * s.tile * s.tile;
    int idx[16];
    int m = 0;
    for (int i = 0; i < n && m < 16; ++i)
        idx[m++] = i;
    while (m > 3) {
        int ear = -1;
        for (int i = 0; i < m && ear < 0; ++i) {
            const int a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
            const double turn = cross(a, b, c);
            if (std::fabs(turn) <= eps) {
                ear = i; // a point on a straight stretch adds nothing
                break;
            }
            if (turn < 0) continue;
            bool empty = true;
            for (int j = 0; j < m && empty; ++j) {
                const int q = idx[j];
                if (q == a || q == b || q == c) continue;
                empty = !(cross(a, b, q) > eps && cross(b, c, q) > eps && cross(c, a, q) > eps);
            }
            if (empty) ear = i;
        }
        if (ear < 0) ear = 0; // rounding left no clean ear: cut at the first point
        const int a = idx[(ear + m - 1) % m], b = idx[ear], c = idx[(ear + 1) % m];
        if (std::fabs(cross(a, b, c)) > eps) AddTriangle(s, p[a], p[b], p[c], kUp, kUp, kUp, attr);
        for (int j = ear; j + 1 < m; ++j)
            idx[j] = idx[j + 1];
        --m;
    }
    if (m == 3 && std::fabs(cross(idx[0], idx[1], idx[2])) > eps)
        AddTriangle(s, p[idx[0]], p[idx[1]], p[idx[2]], kUp, kUp, kUp, attr);
}

} // namespace

void BorderCap(State& s, int32_t level) {
    // Boards round the tile: X board at y0, Y board at x0 + d, X board at y0 + d, Y board at x0.
    static const int kRound[4] = {0, 3, 2, 1};
    const double z = level * s.zStep;
    qxpos ring[12];
    int n = 0;
    uint8_t attr = 0;
    bool first = true;
    // Between the material of two boards in turn whose walls meet inside the tile, the face's border
    // runs along the walls through their corner.
    const Cursor* firstC = nullptr;
    const BassBar* firstE = nullptr;
    const Cursor* prevC = nullptr;
    const BassBar* prevE = nullptr;
    auto addCorner = [&](const Cursor& a, const BassBar& ea, const Cursor& b, const BassBar& eb, const qxpos& to) {
        qxpos k{};
        if (n == 0 || SamePoint2(ring[n - 1], to)) return;
        if (!WallCorner(s, a, ea, ea.nrmL, b, eb, eb.nrmL, k)) return;
        k.z = z;
        ring[n++] = k;
    };
    for (int k : kRound) {
        Cursor& c = s.board[k];
        if (!(c.flags & Top) || !c.HasPair() || BarLevel(c.Upper()) != level) continue;
        Advance(c);
        const BassBar& e = c.Lower();
        const double w = BarWidth(e) * s.unit;
        const bool ms = HasFlag(e, BassAux::Ms);
        double from = ms ? 0.0 : s.tile - w, to = ms ? w : s.tile;
        if (BarWidth(e) == kBassFullWidth) from = 0.0, to = s.tile;
        // The last two boards run back along the tile.
        if (k == 2 || k == 1) std::swap(from, to);
        const qxpos ends[2] = {c.xBoard ? qxpos{c.ox + from, c.oy, z} : qxpos{c.ox, c.oy + from, z},
                               c.xBoard ? qxpos{c.ox + to, c.oy, z} : qxpos{c.ox, c.oy + to, z}};
        if (prevC) addCorner(*prevC, *prevE, c, e, ends[0]);
        for (const qxpos& p : ends)
            if (n == 0 || !SamePoint2(ring[n - 1], p)) ring[n++] = p;
        if (first) attr = e.colU, first = false, firstC = &c, firstE = &e;
        prevC = &c;
        prevE = &e;
    }
    if (prevC && prevC != firstC) addCorner(*prevC, *prevE, *firstC, *firstE, ring[0]);
    if (n > 1 && SamePoint2(ring[0], ring[n - 1])) --n;
    AddPolygon(s, ring, n, attr);
}

void StepFace(State& s, bool atEnd, int a, int b) {
    const Cursor& A = s.board[a];
    const Cursor& B = s.board[b];
    if (!A.HasPair() || !B.HasPair()) return;
    const BassBar& fa = atEnd ? A.Upper() : A.Lower(); // must be full
    const BassBar& fb = atEnd ? B.Upper() : B.Lower();
    if (BarRawWidth(fa) != kBassFullWidth || BarRawWidth(fb) != kBassFullWidth) return;
    const BassBar& ca = atEnd ? A.Lower() : A.Upper(); // give the corners
    const BassBar& cb = atEnd ? B.Lower() : B.Upper();
    const double z = BarLevel(A.Lower()) * s.zStep;
    // The corner is the board's end away from the material; a step into the mark of a wall on the
    // tile's edge has no width and stands at the wall, on the end its normal tells.
    auto corner = [&](const Cursor& c, const BassBar& e) {
        bool ms = HasFlag(e, BassAux::Ms);
        if (BarRawWidth(e) == kBassMarkedFull) MarkedSide(c, e, ms);
        return BoardPoint(s, c, ms, z);
    };
    const qxpos cornerA = corner(A, ca);
    const qxpos cornerB = corner(B, cb);
    if (SamePoint2(cornerA, cornerB)) return;
    if (!Same(cornerA.x, cornerB.x) && !Same(cornerA.y, cornerB.y)) {
        if (s.count == 4 && s.Entry(2).HasPair() && s.Entry(3).HasPair() &&
            BarRawWidth(s.Entry(2).Lower()) == kBassFullWidth &&
            BarRawWidth(s.Entry(3).Lower()) == kBassFullWidth) {
            const qxpos C = A.xBoard ? qxpos{cornerA.x, cornerB.y, z} : qxpos{cornerB.x, cornerA.y, z};
            const int8_t* n = atEnd ? kDown : kUp;
            AddTriangle(s, cornerA, cornerB, C, n, n, n, ca.colU);
        }
        return;
    }
    if (s.count >= 3 && (s.Entry(2).flags & Top)) {
        Cursor& c = s.Entry(2);
        c.flags &= static_cast<uint16_t>(~Top);
        Advance(c);
    }
}

int WallFan(State& s, int32_t a, int32_t b, double pa, double pb) {
    if (s.count < 3) return -1;
    Cursor& C = s.Entry(2);
    if (C.flags == 0) return -1;
    while (C.HasPair() && BarLevel(C.Lower()) != a)
        Advance(C);
    if (!C.HasPair()) return -1;
    auto L = [&](int32_t z) { return pa + static_cast<double>(z - a) / (b - a) * (pb - pa); };
    // Full-width material has no side of its own: a run starting on a step from the full width is
    // measured from the side of the first narrower element above.
    bool ms = HasFlag(C.Lower(), BassAux::Ms);
    for (size_t i = C.lo; i < C.list->size(); ++i) {
        const BassBar& e = (*C.list)[i];
        if (BarWidth(e) != kBassFullWidth) {
            ms = HasFlag(e, BassAux::Ms);
            break;
        }
        if (!(e.aux & (BassAux::Up | BassAux::Step))) break;
    }
    qxpos lowPoint = BoundaryOnSide(s, C, C.Lower(), ms);
    for (;;) {
        const BassBar& cl = C.Lower();
        const BassBar& cu = C.Upper();
        const int32_t e = BarLevel(cl), w = BarLevel(cu);
        const qxpos upPoint = BoundaryOnSide(s, C, cu, ms);
        const qxpos le = WithAcross(C, lowPoint, L(e)), lw = WithAcross(C, upPoint, L(w));
        // A segment along a step of C lies flat: it belongs to the ledge, not to the wall whose normal
        // the step's elements carry, and faces up where the material above the step is narrower, down
        // where it is wider.
        const int8_t* ledge = e != w ? nullptr : (BarWidth(cu) < BarWidth(cl) ? kUp : kDown);
        const int8_t* nl = ledge ? ledge : cl.nrmU;
        const int8_t* nu = ledge ? ledge : cu.nrmL;
        AddTriangle(s, lowPoint, upPoint, le, nl, nu, nl, cu.colL);
        AddTriangle(s, le, upPoint, lw, nl, nu, nl, cu.colL);
        if (!(w < b || HasFlag(cu, BassAux::Step))) break;
        if (C.lo + 2 >= C.list->size()) return 0;
        Advance(C);
        lowPoint = upPoint;
    }
    const BassBar& cu = C.Upper();
    if (!HasFlag(cu, BassAux::Up) && Vertical(cu.nrmU)) {
        const double zw = BarLevel(cu) * s.zStep;
        const qxpos upPoint = BoundaryOnSide(s, C, cu, ms);
        const qxpos lw = WithAcross(C, upPoint, L(BarLevel(cu)));
        const qxpos E = BoardPoint(s, C, !ms, zw);
        const qxpos K = WithAcross(C, E, pb);
        AddTriangle(s, upPoint, E, lw, cu.nrmU, cu.nrmU, cu.nrmU, cu.colU);
        AddTriangle(s, lw, E, K, cu.nrmU, cu.nrmU, cu.nrmU, cu.colU);
        for (int i = 0; i < 3; ++i)
            s.Entry(i).flags &= static_cast<uint16_t>(~Top);
    }
    Advance(C);
    return 0;
}

} // namespace surface
