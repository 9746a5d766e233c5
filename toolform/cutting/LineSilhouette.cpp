// General variant of the line-move swept volume: tool cells facing the move at the end position,
// those facing away at the start, and walls swept by the silhouette curve where the two meet. The
// tool is symmetric about the plane of the move, so silhouettes are traced over a quarter of the
// angles and mirrored.
#include <array>
#include <cmath>

#include "cutsolid/slgeometry.h"
#include "toolform/cutting/LineSweep.h"

namespace cutting {

namespace {

struct ChainVertex {
    int ring;
    int angle;
    bool smooth;
    qxpos a; // normal given to cell corners on the chain
    qxpos b; // normal of the walls
};

// Sized for every ring of a shape traced down and across a quarter, then mirrored.
constexpr int kChainMax = 2 * (kToolRingMax + 12);

struct Chain {
    std::array<ChainVertex, kChainMax> v;
    int count = 0;
    bool traced = false; // built by a trace (wall normals everywhere), not a fixed ring path

    void Add(const LineSweep& w, int ring, int angle) {
        if (count >= kChainMax) return;
        const int a = LineSweep::A(angle);
        v[count++] = ChainVertex{ring, a, false, w.Up(ring, a), w.Down(ring, a)};
    }
    void Mirror(int turn) {
        const int c = count;
        for (int i = c - 2; i >= 0 && count < kChainMax; --i) {
            ChainVertex m = v[i];
            m.angle = LineSweep::A(turn - m.angle);
            m.a.x = -m.a.x;
            m.b.x = -m.b.x;
            v[count++] = m;
        }
    }
};

qxpos Sub(qxpos a, qxpos b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

qxpos Cross(qxpos u, qxpos v) {
    qxpos r;
    slG3OuterProduct(u.x, u.y, u.z, v.x, v.y, v.z, &r.x, &r.y, &r.z);
    return r;
}

qxpos Unit(qxpos u) {
    slG3UnitVector(&u.x, &u.y, &u.z);
    return u;
}

class SilhouetteSweep {
public:
    explicit SilhouetteSweep(LineSweep& w) : w_(w) {}
    void Build();

private:
    bool Forward(int k, int j) const; // cell (k, j) faces the move
    void LowerChain();
    void UpperChain();
    void WallNormals(Chain& c, bool lower);
    void Walls(const Chain& c) const;
    void SearchedCells(const Chain& c, bool lower) const;
    void MeridianWall(int k, int angle, bool stored, qxpos normal) const;
    void TopStrip() const;
    void HalfCells(int from, int to, bool front, bool end) const;

    LineSweep& w_;
    Chain lower_, upper_;
};

bool SilhouetteSweep::Forward(int k, int j) const {
    const qxpos T = Unit(Sub(w_.P(k, j), w_.P(k, j + 1)));
    const qxpos V = Unit(Sub(w_.P(k - 1, j), w_.P(k, j)));
    const qxpos N = Cross(T, V);
    return N.y * w_.h + N.z * w_.d > 0;
}

void SilhouetteSweep::LowerChain() {
    const int p = w_.p;
    // Facing by depth: 0 the guard (ring p), t the band (p - t, p - t + 1). Column 9 mirrors column 8;
    // taking its facing from there keeps the two traced halves meeting on the plane of the move.
    bool front[10][kToolRingMax + 1] = {};
    int count = 0;
    for (int j = 0; j < 10; ++j) {
        front[j][0] = true;
        for (int t = 1; t <= p; ++t) {
            front[j][t] = j == 9 ? front[8][t] : Forward(p - t + 1, j);
            if (front[j][t]) ++count;
        }
    }
    lower_.count = 0;
    if (count == 0) {
        for (int j = 0; j <= 18; ++j)
            lower_.Add(w_, p, j);
        return;
    }
    lower_.traced = true;
    int depth = 0;
    bool tip = false;
    for (int j = 0; j < 10 && !tip; ++j) {
        if (front[j][depth]) {
            if (j > 0) --depth;
            while (p - depth >= 0 && front[j][depth]) {
                lower_.Add(w_, p - depth, j);
                if (p - depth == 0) {
                    tip = true;
                    break;
                }
                ++depth;
            }
        } else {
            lower_.Add(w_, p - depth + 1, j);
        }
    }
    lower_.Mirror(18);
}

void SilhouetteSweep::UpperChain() {
    const int q = w_.q, n = w_.n;
    upper_.count = 0;
    if (q == n) {
        for (int j = 18; j <= 36; ++j)
            upper_.Add(w_, n, j);
        return;
    }
    // Facing by lower ring k = q..n-1 of the band (k, k+1); k = n is the guard (the top ring).
    // Column 26's neighbour, 27, mirrors it.
    bool front[11][kToolRingMax + 1] = {};
    int count = 0;
    for (int c = 0; c < 10; ++c) {
        const int j = 17 + c;
        for (int k = q; k < n; ++k) {
            const bool f = Forward(k + 1, j);
            if (f && c > 0) ++count;
            front[c][k] = c == 0 ? true : f;
        }
        front[c][n] = true;
    }
    for (int k = q; k <= n; ++k)
        front[10][k] = front[9][k];
    if (count == 0) {
        for (int k = q; k <= n; ++k)
            upper_.Add(w_, k, 18);
        for (int j = 19; j <= 36; ++j)
            upper_.Add(w_, n, j);
        for (int k = n - 1; k >= q; --k)
            upper_.Add(w_, k, 0);
        return;
    }
    upper_.traced = true;
    for (int c = 0; c < 10; ++c) {
        const int angle = 18 + c;
        for (int k = q; k <= n; ++k) {
            if (!front[c][k]) continue;
            if (k > q && front[c + 1][k] && front[c][k - 1]) {
                if (!front[c + 1][k - 1]) upper_.Add(w_, k, angle);
                break;
            }
            upper_.Add(w_, k, angle);
            if (c == 9) break;
        }
    }
    upper_.Mirror(54);
}

void SilhouetteSweep::WallNormals(Chain& c, bool lower) {
    const double sp = std::sin(w_.phi), cp = std::cos(w_.phi);
    bool prevSmooth = false;
    qxpos prevNormal{};
    for (int i = 0; i < c.count; ++i) {
        ChainVertex& v = c.v[i];
        const qxpos up = v.a, down = v.b;
        if (std::fabs(up.z - down.z) > 1e-10) {
            qxpos s = lower ? (std::fabs(std::fabs(up.z) - 1) <= 1e-10 ? down : up)
                            : (std::fabs(std::fabs(down.z) - 1) <= 1e-10 ? up : down);
            const qxpos nv = Unit({sp * s.x, sp * s.y, -cp * s.y});
            v.a = v.b = nv;
            v.smooth = false;
            prevSmooth = false;
            continue;
        }
        if (!c.traced || i == 0 || i == c.count - 1) {
            prevSmooth = false;
            continue;
        }
        const qxpos p0 = w_.P(c.v[i - 1].ring, c.v[i - 1].angle);
        const qxpos p1 = w_.P(v.ring, v.angle);
        const qxpos p2 = w_.P(c.v[i + 1].ring, c.v[i + 1].angle);
        const qxpos n0 = prevSmooth ? prevNormal : Unit(Cross(Sub(p1, p0), w_.M));
        const qxpos n1 = Unit(Cross(Sub(p2, p1), w_.M));
        v.a = v.b = Unit({n0.x + n1.x, n0.y + n1.y, n0.z + n1.z});
        v.smooth = true;
        prevSmooth = true;
        prevNormal = n1;
    }
}

void SilhouetteSweep::Walls(const Chain& c) const {
    for (int i = 0; i + 1 < c.count; ++i) {
        const ChainVertex &a = c.v[i], &b = c.v[i + 1];
        const qxpos pa = w_.P(a.ring, a.angle), pb = w_.P(b.ring, b.angle);
        const qxpos ea = w_.PE(a.ring, a.angle), eb = w_.PE(b.ring, b.angle);
        w_.Tri(pa, pb, eb, a.b, b.b, b.b);
        w_.Tri(pa, eb, ea, a.b, b.b, a.b);
    }
}

// Cells of the half that the silhouette crosses: above the chain at the end (lower part) or below it
// at the start (upper part), the cell that the chain crosses diagonally split between the two.
void SilhouetteSweep::SearchedCells(const Chain& c, bool lower) const {
    const int lo = lower ? 1 : w_.q + 1, hi = lower ? w_.p : w_.n;
    if (hi < lo) return;
    // Smooth chain vertices lend their normal to the cell corners on them.
    const qxpos* corner[kToolRingMax][36] = {};
    for (int i = 0; i < c.count; ++i)
        if (c.v[i].smooth) corner[c.v[i].ring][c.v[i].angle] = &c.v[i].a;
    int split = lower ? 0 : w_.n;
    for (int j = lower ? 0 : 18; j <= (lower ? 8 : 26); ++j) {
        int at = -1;
        for (int i = 0; i < c.count; ++i) {
            if (c.v[i].angle != j) continue;
            if (at < 0 || (lower ? c.v[i].ring < c.v[at].ring : c.v[i].ring > c.v[at].ring)) at = i;
        }
        if (at >= 0) {
            split = c.v[at].ring;
        } else if (lower) {
            split = 0; // the trace ended at the tip before this column: the whole column faces forward
        }
        int diag = -1;
        bool rising = false;
        if (at >= 0 && at + 1 < c.count && c.v[at + 1].angle == LineSweep::A(j + 1)) {
            const int r2 = c.v[at + 1].ring;
            if (r2 == split + 1) {
                diag = r2;
                rising = true;
            } else if (r2 == split - 1) {
                diag = split;
            }
        }
        const int mirror = lower ? 17 - j : 53 - j;
        for (int k = lo; k <= hi; ++k) {
            for (int side = 0; side < 2; ++side) {
                const int col = side == 0 ? j : LineSweep::A(mirror);
                const qxpos* cn[4] = {corner[k - 1][col], corner[k - 1][LineSweep::A(col + 1)],
                                      corner[k][LineSweep::A(col + 1)], corner[k][col]};
                if (k == diag) {
                    // The mirror image turns a rising diagonal into a falling one.
                    const bool r = side == 0 ? rising : !rising;
                    w_.HalfCell(k, col, true, r, true, cn);
                    w_.HalfCell(k, col, false, r, false, cn);
                } else {
                    w_.CellWith(k, col, k - 1 >= split, cn);
                }
            }
        }
    }
}

void SilhouetteSweep::MeridianWall(int k, int angle, bool stored, qxpos normal) const {
    const qxpos s0 = w_.P(k - 1, angle), s1 = w_.P(k, angle);
    const qxpos e0 = w_.PE(k - 1, angle), e1 = w_.PE(k, angle);
    const qxpos n0 = stored ? w_.Up(k - 1, angle) : normal;
    const qxpos n1 = stored ? w_.Down(k, angle) : normal;
    if (angle == 0) {
        w_.Tri(s0, e0, e1, n0, n0, n1);
        w_.Tri(s0, e1, s1, n0, n1, n1);
    } else {
        w_.Tri(e0, s0, s1, n0, n0, n1);
        w_.Tri(e0, s1, e1, n0, n1, n1);
    }
}

void SilhouetteSweep::TopStrip() const {
    const qxpos up{0, 0, 1};
    const int n = w_.n;
    for (int j = 18; j < 36; ++j) {
        w_.Tri(w_.P(n, j), w_.P(n, j + 1), w_.PE(n, j), up, up, up);
        w_.Tri(w_.PE(n, j), w_.P(n, j + 1), w_.PE(n, j + 1), up, up, up);
    }
}

// Bands (k-1, k) for k = from..to, front half (angles 0..18) or back half (18..36).
void SilhouetteSweep::HalfCells(int from, int to, bool front, bool end) const {
    for (int k = std::max(from, 1); k <= to; ++k)
        for (int j = front ? 0 : 18; j < (front ? 18 : 36); ++j)
            w_.Cell(k, j, end);
}

void SilhouetteSweep::Build() {
    const int p = w_.p, q = w_.q, n = w_.n;
    if (w_.d >= 0.001) {
        if (p >= 1) {
            LowerChain();
            WallNormals(lower_, true);
            Walls(lower_);
        }
        UpperChain();
        WallNormals(upper_, false);
        Walls(upper_);
        if (p >= 1) SearchedCells(lower_, true);
        if (q < n) SearchedCells(upper_, false);
    } else {
        for (int k = 1; k <= p; ++k) {
            MeridianWall(k, 0, true, {});
            MeridianWall(k, 18, true, {});
        }
        HalfCells(1, p, true, true);
        if (q < n) {
            for (int k = q + 1; k <= n; ++k) {
                MeridianWall(k, 0, true, {});
                MeridianWall(k, 18, true, {});
            }
            HalfCells(q + 1, n, false, false);
        }
        TopStrip();
    }
    HalfCells(q + 1, n, true, true);
    HalfCells(1, q, false, false);
    w_.Cap(n, true);
    for (int k = p + 1; k <= q; ++k) {
        MeridianWall(k, 0, false, {1, 0, 0});
        MeridianWall(k, 18, false, {-1, 0, 0});
    }
    HalfCells(p + 1, q, true, true);
}

} // namespace

void LineSweep::Silhouette() {
    SilhouetteSweep(*this).Build();
}

} // namespace cutting
