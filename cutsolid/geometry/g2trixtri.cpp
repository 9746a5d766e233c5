// Overlap of two triangles: common contour and the pieces of each triangle outside the other, traced over
// the boundary crossings in the manner of Weiler-Atherton polygon clipping.
#include "cutsolid/slgeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Crossing {
    double x, y;
    int edge[2]; // edge of A, edge of B
    double t[2]; // squared distance from that edge's first vertex, for ordering along the edge
    int pos[2];  // index in the node ring of A, of B
};

struct Node {
    double x, y;
    int crossing; // -1 for a vertex
};

struct Tri {
    double x[3], y[3];
    SLg2tri rec;
};

Tri orderedCopy(const SLg2tri& t) {
    Tri o{{t.x1, t.x2, t.x3}, {t.y1, t.y2, t.y3}, {}};
    if ((o.x[1] - o.x[0]) * (o.y[2] - o.y[1]) - (o.x[2] - o.x[1]) * (o.y[1] - o.y[0]) < 0) {
        std::swap(o.x[1], o.x[2]);
        std::swap(o.y[1], o.y[2]);
    }
    slG2BuildTri3Vrtx(&o.rec, o.x[0], o.y[0], o.x[1], o.y[1], o.x[2], o.y[2]);
    return o;
}

// Boundary of one triangle with the crossings inserted in order along each edge.
std::vector<Node> buildRing(const Tri& t, std::vector<Crossing>& cs, int side) {
    std::vector<Node> ring;
    for (int e = 0; e < 3; ++e) {
        ring.push_back({t.x[e], t.y[e], -1});
        std::vector<int> on;
        for (int k = 0; k < int(cs.size()); ++k)
            if (cs[k].edge[side] == e) on.push_back(k);
        std::sort(on.begin(), on.end(), [&](int a, int b) { return cs[a].t[side] < cs[b].t[side]; });
        for (int k : on) {
            cs[k].pos[side] = int(ring.size());
            ring.push_back({cs[k].x, cs[k].y, k});
        }
    }
    return ring;
}

struct Tracer {
    std::vector<Crossing> cs;
    std::vector<Node> ring[2];
    const Tri* tri[2];

    int step(int side, int pos, int dir) const {
        const int n = int(ring[side].size());
        return ((pos + dir) % n + n) % n;
    }

    // Location of the boundary just after crossing k along ring `side` against the other triangle.
    long locateAfter(int k, int side, int dir) const {
        const Node& a = ring[side][cs[k].pos[side]];
        const Node& b = ring[side][step(side, cs[k].pos[side], dir)];
        return slG2LocVrtxOnTri((a.x + b.x) / 2, (a.y + b.y) / 2, &tri[1 - side]->rec);
    }

    // Walk from crossing `start` along ring `side`, switching rings at every crossing, until the start is
    // reached again. dir[s] is the walking direction on ring s. Returns the point count, 0 when the trace
    // cannot close within `limit` points.
    int trace(int start, int side, const int dir[2], int limit, double (*out)[2], int stride) const {
        int count = 0, pos = cs[start].pos[side];
        for (int guard = 0; guard < 64; ++guard) {
            const Node& nd = ring[side][pos];
            if (count == limit) return 0;
            out[count * stride][0] = nd.x;
            out[count * stride][1] = nd.y;
            ++count;
            if (nd.crossing >= 0 && !(guard == 0)) {
                side = 1 - side;
                pos = cs[nd.crossing].pos[side];
            }
            pos = step(side, pos, dir[side]);
            if (ring[side][pos].crossing == start) return count;
        }
        return 0;
    }
};

} // namespace

long slG2TriXTri(SLg2tri* A, SLg2tri* B, SLg2solTriAxTriB* out) {
    if (!A || !B || !out) return -1;
    *out = SLg2solTriAxTriB{};
    const Tri ta = orderedCopy(*A), tb = orderedCopy(*B);

    int insideA = 0, insideB = 0;
    for (int i = 0; i < 3; ++i) {
        insideA += slG2LocVrtxOnTri(ta.x[i], ta.y[i], &tb.rec) == 1;
        insideB += slG2LocVrtxOnTri(tb.x[i], tb.y[i], &ta.rec) == 1;
    }

    Tracer tr;
    tr.tri[0] = &ta;
    tr.tri[1] = &tb;
    int crossedB[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        SLg2lseg ea, eb;
        slG2BuildLSeg2Vrtx(&ea, ta.x[i], ta.y[i], ta.x[(i + 1) % 3], ta.y[(i + 1) % 3]);
        for (int j = 0; j < 3; ++j) {
            slG2BuildLSeg2Vrtx(&eb, tb.x[j], tb.y[j], tb.x[(j + 1) % 3], tb.y[(j + 1) % 3]);
            SLg2sol s;
            slG2SolLSegXLSeg(&ea, &eb, &s, 100);
            if (s.code != 0 || s.n != 1 || tr.cs.size() >= 6) continue;
            const double px = s.x[0], py = s.y[0];
            const double da = std::hypot(px - ta.x[i], py - ta.y[i]),
                         db = std::hypot(px - tb.x[j], py - tb.y[j]);
            tr.cs.push_back({px, py, {i, j}, {da, db}, {0, 0}});
            ++crossedB[j];
        }
    }

    if (insideA == 3) {
        out->ncommon = 3;
        out->npieceA[0] = 3;
        return 0;
    }
    if (insideB == 3) {
        out->ncommon = 3;
        out->npieceB[0] = 3;
        return 0;
    }
    // Triangles that cross like a star have no vertex inside each other but still overlap: a B edge with
    // two distinct crossings is enough to trace them.
    bool distinctPair = false;
    for (int j = 0; j < 3; ++j) {
        if (crossedB[j] != 2) continue;
        const Crossing* p[2];
        int k = 0;
        for (const Crossing& c : tr.cs)
            if (c.edge[1] == j) p[k++] = &c;
        if (std::hypot(p[0]->x - p[1]->x, p[0]->y - p[1]->y) > slG2GetTolerance()) distinctPair = true;
    }
    if (insideA == 0 && insideB == 0 && !distinctPair) return 0;

    tr.ring[0] = buildRing(ta, tr.cs, 0);
    tr.ring[1] = buildRing(tb, tr.cs, 1);

    const int dirCommon[2] = {+1, +1}, dirPieceA[2] = {+1, -1}, dirPieceB[2] = {-1, +1};
    int colA = 0, colB = 0;
    for (int j = 0; j < 3; ++j) {
        if (crossedB[j] != 2) continue;
        for (int k = 0; k < int(tr.cs.size()); ++k) {
            if (tr.cs[k].edge[1] != j) continue;
            if (out->ncommon == 0 && tr.locateAfter(k, 0, +1) == 1)
                out->ncommon = tr.trace(k, 0, dirCommon, 6, out->common, 1);
        }
        for (int k = 0; k < int(tr.cs.size()) && colA < 3; ++k) {
            if (tr.cs[k].edge[1] != j || tr.locateAfter(k, 0, +1) != 2) continue;
            double pts[7][2];
            const int n = tr.trace(k, 0, dirPieceA, 7, pts, 1);
            if (n == 0) continue;
            for (int r = 0; r < n; ++r) {
                out->pieceA[r][colA][0] = pts[r][0];
                out->pieceA[r][colA][1] = pts[r][1];
            }
            out->npieceA[colA++] = n;
            break;
        }
        for (int k = 0; k < int(tr.cs.size()) && colB < 3; ++k) {
            if (tr.cs[k].edge[1] != j || tr.locateAfter(k, 1, +1) != 2) continue;
            double pts[7][2];
            const int n = tr.trace(k, 1, dirPieceB, 7, pts, 1);
            if (n == 0) continue;
            for (int r = 0; r < n; ++r) {
                out->pieceB[r][colB][0] = pts[r][0];
                out->pieceB[r][colB][1] = pts[r][1];
            }
            out->npieceB[colB++] = n;
            break;
        }
    }
    return 0;
}
