// Re-triangulation of a cut facet: the points on its sides split its boundary, the inner points split
// the triangles they fall in, and each cut segment is then made an edge by flipping the diagonals that
// cross it. Everything happens in the facet's plane, projected on the two axes its normal leans on least.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "cutsolid/brep/brepboolean.h"
#include "cutsolid/brep/brepinternal.h"

using namespace cutsolid::brep;

namespace {

struct P2 {
    double x, y;
};

double Orient(const P2& a, const P2& b, const P2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double Length(const P2& a, const P2& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Signed distance of c from the line through a and b, positive on the left.
double Side(const P2& a, const P2& b, const P2& c) {
    const double l = Length(a, b);
    return l > 0 ? Orient(a, b, c) / l : 0.0;
}

class LocalMesh {
public:
    LocalMesh(double tol) : tol_(tol) {}

    int Add(P2 p, int32_t id) {
        pt_.push_back(p);
        id_.push_back(id);
        return static_cast<int>(pt_.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) { tri_.push_back({a, b, c}); }

    // The triangle that runs the edge a -> b, and the position of a in it; -1 when none.
    int Find(int a, int b, int& at) const {
        for (size_t t = 0; t < tri_.size(); ++t)
            for (int k = 0; k < 3; ++k)
                if (tri_[t][k] == a && tri_[t][(k + 1) % 3] == b) {
                    at = k;
                    return static_cast<int>(t);
                }
        return -1;
    }

    bool HasEdge(int a, int b) const {
        int at;
        return Find(a, b, at) >= 0 || Find(b, a, at) >= 0;
    }

    // Splits the edge a -> b at p in the triangles on both sides (one when the edge is the boundary and
    // `boundary` allows it).
    bool SplitEdge(int a, int b, int p, bool boundary) {
        int at;
        const int t1 = Find(a, b, at);
        if (t1 < 0) return false;
        const int x = tri_[t1][(at + 2) % 3];
        int at2;
        const int t2 = Find(b, a, at2);
        if (t2 < 0 && !boundary) return false;
        tri_[t1] = {a, p, x};
        tri_.push_back({p, b, x});
        if (t2 >= 0) {
            const int y = tri_[t2][(at2 + 2) % 3];
            tri_[t2] = {b, p, y};
            tri_.push_back({p, a, y});
        }
        return true;
    }

    // Places an inner point: inside a triangle it splits it in three, on an edge it splits the two
    // triangles of the edge. False when it falls on a vertex, on the boundary or nowhere.
    bool InsertInner(int p) {
        const P2& q = pt_[p];
        int best = -1;
        double bestDepth = -INFINITY;
        for (size_t t = 0; t < tri_.size(); ++t) {
            double depth = INFINITY;
            for (int k = 0; k < 3; ++k)
                depth = std::fmin(depth, Side(pt_[tri_[t][k]], pt_[tri_[t][(k + 1) % 3]], q));
            if (depth > bestDepth) {
                bestDepth = depth;
                best = static_cast<int>(t);
            }
        }
        if (best < 0 || bestDepth < -tol_) return false;
        const std::array<int, 3> t = tri_[best];
        for (int k = 0; k < 3; ++k)
            if (Length(pt_[t[k]], q) <= CoincidentDistance(tol_)) return false;
        if (bestDepth > tol_ * 1e-3) {
            tri_[best] = {t[0], t[1], p};
            tri_.push_back({t[1], t[2], p});
            tri_.push_back({t[2], t[0], p});
            return true;
        }
        int k = 0;
        double least = INFINITY;
        for (int j = 0; j < 3; ++j) {
            const double s = std::fabs(Side(pt_[t[j]], pt_[t[(j + 1) % 3]], q));
            if (s < least) least = s, k = j;
        }
        return SplitEdge(t[k], t[(k + 1) % 3], p, false);
    }

    // True when the open segments a-b and u-v cross; `touch` is set when a vertex lies on a-b.
    bool Crosses(int a, int b, int u, int v, bool& touch) const {
        if (u == a || u == b || v == a || v == b) return false;
        const double su = Side(pt_[a], pt_[b], pt_[u]), sv = Side(pt_[a], pt_[b], pt_[v]);
        const double sa = Side(pt_[u], pt_[v], pt_[a]), sb = Side(pt_[u], pt_[v], pt_[b]);
        if ((sa > 0) == (sb > 0) || (su > 0) == (sv > 0)) {
            const double len = Length(pt_[a], pt_[b]);
            for (int w : {u, v}) {
                const double along = ((pt_[w].x - pt_[a].x) * (pt_[b].x - pt_[a].x) +
                                      (pt_[w].y - pt_[a].y) * (pt_[b].y - pt_[a].y)) /
                                     len;
                if (std::fabs(Side(pt_[a], pt_[b], pt_[w])) <= tol_ * 1e-3 && along > 0 && along < len)
                    touch = true;
            }
            return false;
        }
        return true;
    }

    // Makes a-b an edge by flipping the edges that cross it.
    bool Enforce(int a, int b) {
        if (HasEdge(a, b)) return true;
        std::deque<std::pair<int, int>> crossing;
        std::set<std::pair<int, int>> seen;
        bool touch = false;
        for (const auto& t : tri_)
            for (int k = 0; k < 3; ++k) {
                const int u = std::min(t[k], t[(k + 1) % 3]), v = std::max(t[k], t[(k + 1) % 3]);
                if (seen.insert({u, v}).second && Crosses(a, b, u, v, touch)) crossing.push_back({u, v});
            }
        if (touch || crossing.empty()) return false;
        size_t guard = 50 * crossing.size() * crossing.size() + 1000;
        while (!crossing.empty()) {
            if (guard-- == 0) return false;
            const auto [c, d] = crossing.front();
            crossing.pop_front();
            int at1 = 0, at2 = 0;
            const int t1 = Find(c, d, at1), t2 = Find(d, c, at2);
            if (t1 < 0 || t2 < 0) return false;
            const int x = tri_[t1][(at1 + 2) % 3], y = tri_[t2][(at2 + 2) % 3];
            // The quad c, y, d, x is convex when its other diagonal x-y crosses c-d.
            const double sc = Side(pt_[x], pt_[y], pt_[c]), sd = Side(pt_[x], pt_[y], pt_[d]);
            if (!(sc < -tol_ * 1e-6 && sd > tol_ * 1e-6) && !(sc > tol_ * 1e-6 && sd < -tol_ * 1e-6)) {
                crossing.push_back({c, d});
                continue;
            }
            tri_[t1] = {c, y, x};
            tri_[t2] = {y, d, x};
            bool t = false;
            if (Crosses(a, b, x, y, t)) crossing.push_back({std::min(x, y), std::max(x, y)});
            if (t) return false;
        }
        return HasEdge(a, b);
    }

    void Output(std::vector<std::array<int32_t, 3>>& out) const {
        for (const auto& t : tri_)
            out.push_back({id_[t[0]], id_[t[1]], id_[t[2]]});
    }

private:
    double tol_;
    std::vector<P2> pt_;
    std::vector<int32_t> id_;
    std::vector<std::array<int, 3>> tri_;
};

} // namespace

long cutsolid::brep::RetriangulateFacet(const tagBreps* b, int32_t facet, const FacetCut& cut,
                                        const std::vector<qxpos>& pos, double tol,
                                        std::vector<std::array<int32_t, 3>>& out) {
    const tagBrepFacets& f = b->ftbl[facet];
    const qxpos c0 = pos[f.vrtx[0]], c1 = pos[f.vrtx[1]], c2 = pos[f.vrtx[2]];
    const qxpos n = Cross(Sub(c1, c0), Sub(c2, c0));
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    auto project = [&](const qxpos& p) -> P2 {
        if (az >= ax && az >= ay) return n.z > 0 ? P2{p.x, p.y} : P2{p.y, p.x};
        if (ax >= ay) return n.x > 0 ? P2{p.y, p.z} : P2{p.z, p.y};
        return n.y > 0 ? P2{p.z, p.x} : P2{p.x, p.z};
    };
    LocalMesh mesh(tol);
    std::vector<std::pair<int32_t, int>> local; // vertex id -> local index
    auto add = [&](int32_t id) {
        const int k = mesh.Add(project(pos[id]), id);
        local.push_back({id, k});
        return k;
    };
    for (int i = 0; i < 3; ++i)
        add(f.vrtx[i]);
    mesh.AddTriangle(0, 1, 2);
    for (int j = 0; j < 3; ++j) {
        const qxpos from = pos[f.vrtx[j]];
        const qxpos dir = Sub(pos[f.vrtx[(j + 1) % 3]], from);
        std::vector<std::pair<double, int32_t>> along;
        for (int32_t id : cut.side[j])
            along.push_back({Dot(Sub(pos[id], from), dir), id});
        std::sort(along.begin(), along.end());
        int prev = j;
        for (const auto& [t, id] : along) {
            const int k = add(id);
            if (!mesh.SplitEdge(prev, (j + 1) % 3, k, true)) return kLoopNotClosed;
            prev = k;
        }
    }
    for (int32_t id : cut.inner)
        if (!mesh.InsertInner(add(id))) return kLoopNotClosed;
    std::sort(local.begin(), local.end());
    auto find = [&](int32_t id) {
        const auto it = std::lower_bound(local.begin(), local.end(), std::pair<int32_t, int>{id, -1});
        return it != local.end() && it->first == id ? it->second : -1;
    };
    for (const auto& s : cut.segments) {
        const int a = find(s[0]), c = find(s[1]);
        if (a < 0 || c < 0 || !mesh.Enforce(a, c)) return kLoopNotClosed;
    }
    mesh.Output(out);
    return 0;
}
