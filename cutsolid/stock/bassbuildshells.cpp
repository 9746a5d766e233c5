// Union of closed shells in a build: which triangles form which closed shell, and the
// removal of the pieces of a tile that lie inside another shell's material.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <numeric>
#include <utility>
#include <vector>

#include "cutsolid/stock/bassbuild.h"
#include "cutsolid/stock/bassnode.h"

using namespace bassnode;

namespace {

// Hash of a vertex (by its coordinates' bits) or of a triangle's vertex numbers.
struct ShellKeyHash {
    template <class T> size_t operator()(const std::array<T, 3>& key) const {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (const T& v : key) {
            uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof(T));
            h ^= bits + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        }
        return static_cast<size_t>(h);
    }
};

int32_t ShellRoot(std::vector<int32_t>& parent, int32_t v) {
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

// One piece of a tile's board in the board's own frame: x across the tile in sub-steps
// (0 at its lower edge), z in levels.
struct ShellPiece {
    N* node = nullptr;
    int32_t shell = 0;
    bool xBoard = false;
    bool wall = false;
    bool trace = false;                    // a level trace (one tile's, or reaching from a side)
    double x0 = 0, z0 = 0, x1 = 0, z1 = 0; // non-vertical: x0 < x1
    int facing = 0;                        // +1: material above (entered going up), -1: material below
    int outward = 0;                       // walls: +1 when the outside lies towards +x
    bool loAtX0 = true;                    // slopes: the lower node holds the end at x0
};

double ShellEndX(const N* n) {
    const int32_t w = std::min<int32_t>(Wid(n), kBassFullWidth);
    return Has(n, BassAux::Ms) ? w : kBassFullWidth - w;
}

int ShellFacing(const N* n) {
    if (Run(n) == BassAux::Up) return 1;
    if (Run(n) == BassAux::Low) return -1;
    return 0;
}

// False for a piece that carries too little to be judged; it is then kept.
bool DecodeShellPiece(N* lo, ShellPiece& p) {
    N* up = lo->next;
    p.node = lo;
    p.shell = lo->shell;
    p.xBoard = Has(lo, BassAux::XBoard);
    const double zl = Lvl(lo), zu = Lvl(up);
    if (Del(up)) {
        p.trace = true;
        // Level trace across tiles: the lower end alone, reaching from its side.
        const int32_t w = std::min<int32_t>(Wid(lo), kBassFullWidth);
        p.facing = ShellFacing(lo);
        if (Has(lo, BassAux::Ms)) {
            p.x0 = 0;
            p.x1 = w;
        } else {
            p.x0 = kBassFullWidth - w;
            p.x1 = kBassFullWidth;
        }
        p.z0 = p.z1 = zl;
        return p.facing != 0 && p.x1 > p.x0;
    }
    double xl = ShellEndX(lo), xu = ShellEndX(up);
    if (H(lo)) {
        p.trace = Lvl(lo) == Lvl(up);
        p.facing = ShellFacing(lo);
    } else if (Run(lo) == 0 && Run(up) == 0) {
        p.wall = true;
    } else {
        p.facing = ShellFacing(lo) != 0 ? ShellFacing(lo) : ShellFacing(up);
        if (p.facing == 0 && xl != xu) {
            // Both ends without a single facing bit: the slope and the side tell it.
            const bool rises = xu > xl;
            p.facing = Has(lo, BassAux::Ms) == rises ? 1 : -1;
        }
        if (xl == xu) p.wall = true;
    }
    if (p.wall) {
        p.x0 = p.x1 = xl;
        p.z0 = std::min(zl, zu);
        p.z1 = std::max(zl, zu);
        p.outward = Has(lo, BassAux::Ms) ? 1 : -1;
        return p.z1 > p.z0;
    }
    p.loAtX0 = xl <= xu;
    if (p.loAtX0) {
        p.x0 = xl, p.z0 = zl, p.x1 = xu, p.z1 = zu;
    } else {
        p.x0 = xu, p.z0 = zu, p.x1 = xl, p.z1 = zl;
    }
    return p.facing != 0 && p.x1 > p.x0;
}

double ShellPieceHeight(const ShellPiece& p, double x) {
    return p.z0 + (p.z1 - p.z0) * (x - p.x0) / (p.x1 - p.x0);
}

double ShellPieceSlope(const ShellPiece& p) {
    return std::fabs((p.z1 - p.z0) / (p.x1 - p.x0));
}

// Of two coinciding pieces (ranges qa..qb of q and pa..pb of p along the surface) the
// wider one is kept, of two equal ones that of the lower shell: q covers p. Neither covers
// when they only overlap; both are then kept.
bool ShellPieceCovers(const ShellPiece& q, const ShellPiece& p, double qa, double qb, double pa, double pb) {
    if (qa > pa || qb < pb) return false;
    if (qa < pa || qb > pb) return true;
    return q.shell < p.shell;
}

// Whether the wall p at level zs lies inside another shell.
bool WallInsideAt(const ShellPiece& p, double zs, const std::vector<ShellPiece>& all) {
    // The outside of a wall on the tile's edge lies in the neighbour: judge its inside,
    // which another shell's material reaches past a face of its own on the same line.
    double xs = p.x0 + 0.5 * p.outward;
    const bool onEdge = xs < 0 || xs > kBassFullWidth;
    if (onEdge) xs = p.x0 - 0.5 * p.outward;
    bool sharedFace = false;
    int winding = 0;
    for (const ShellPiece& q : all) {
        if (q.shell == p.shell || q.xBoard != p.xBoard) continue;
        if (q.wall) {
            // One face of two shells on a board line: the lower shell number keeps it.
            if (q.outward == p.outward && std::fabs(q.x0 - p.x0) < 0.5 && q.z0 <= zs && zs <= q.z1) {
                if (q.shell < p.shell) return true;
                sharedFace = true;
            }
            continue;
        }
        if (!(q.x0 < xs && xs < q.x1)) continue;
        if (ShellPieceHeight(q, xs) < zs) winding += q.facing;
    }
    return winding > 0 && !(onEdge && sharedFace);
}

// How far apart two non-vertical pieces may lie and still be one surface: crossings are
// rounded to whole sub-steps, which on a slope moves a shared face's height by up to its
// rise over a sub-step or two.
double SameSurfaceGap(const ShellPiece& p, const ShellPiece& q, double sameLevel) {
    return sameLevel + 2.0 * (ShellPieceSlope(p) + ShellPieceSlope(q));
}

// Where the slopes p and q of two shells cross, at x in whole sub-steps: only when each
// lies clearly above the other at one end of their common stretch, so that one face the
// shells share is never cut by its rounding.
bool SlopesCrossAt(const ShellPiece& p, const ShellPiece& q, double sameLevel, double& x) {
    if (p.wall || p.trace || q.wall || q.trace) return false;
    const double a = std::max(p.x0, q.x0), b = std::min(p.x1, q.x1);
    if (!(b > a)) return false;
    const double da = ShellPieceHeight(p, a) - ShellPieceHeight(q, a);
    const double db = ShellPieceHeight(p, b) - ShellPieceHeight(q, b);
    const double gap = SameSurfaceGap(p, q, sameLevel);
    if (!(da * db < 0) || std::fabs(da) <= gap || std::fabs(db) <= gap) return false;
    x = std::round(a + (b - a) * da / (da - db));
    return a < x && x < b;
}

// Whether the slope q passes the level trace p's level inside p's stretch, and rises clearly
// off it, so that it is no face the two share.
bool SlopeCrossesLevel(const ShellPiece& p, const ShellPiece& q, double sameLevel) {
    if (!p.trace || p.wall || q.trace || q.wall) return false;
    const double d0 = q.z0 - p.z0, d1 = q.z1 - p.z0;
    if (!(d0 * d1 < 0) || !(std::max(std::fabs(d0), std::fabs(d1)) > SameSurfaceGap(p, q, sameLevel)))
        return false;
    const double x = q.x0 + (p.z0 - q.z0) * (q.x1 - q.x0) / (q.z1 - q.z0);
    return p.x0 < x && x < p.x1;
}

// Whether the non-vertical piece p at x = xs lies inside another shell.
// A slope cut where it passes another shell's level or slope lies wholly on one side of it
// (crossing set), and so does a level stretch next to a slope passing its level: near the
// cut they are not one surface.
bool InsideAt(const ShellPiece& p, double xs, const std::vector<ShellPiece>& all, double sameLevel,
              bool crossing = false) {
    const double zs = ShellPieceHeight(p, xs);
    int winding = 0;
    for (const ShellPiece& q : all) {
        if (q.shell == p.shell || q.xBoard != p.xBoard || q.wall) continue;
        if (!(q.x0 < xs && xs < q.x1)) continue;
        const double hq = ShellPieceHeight(q, xs);
        double xq = 0;
        if ((crossing &&
             ((q.trace && (p.z0 - q.z0) * (p.z1 - q.z0) < 0) || SlopesCrossAt(p, q, sameLevel, xq))) ||
            SlopeCrossesLevel(p, q, sameLevel)) {
            if (hq < zs) winding += q.facing;
            continue;
        }
        if (std::fabs(hq - zs) <= SameSurfaceGap(p, q, sameLevel)) {
            // One surface of two shells: the covering piece keeps it; otherwise the other
            // shell counts as below when this piece's outside lies above it.
            if (q.facing == p.facing && ShellPieceCovers(q, p, q.x0, q.x1, p.x0, p.x1)) return true;
            if (p.facing < 0) winding += q.facing;
        } else if (hq < zs) {
            winding += q.facing;
        }
    }
    return winding > 0;
}

// Where the slope p passes another shell's surface inside the tile: a level trace (x in
// whole sub-steps, as the trace's own cut rounds it, at the trace's level), a wall within
// its height (at p's height there) or a slope it crosses (at the two slopes' mean height,
// so that both cut ends meet).
std::vector<std::pair<double, double>> SlopeCrossings(const ShellPiece& p, const std::vector<ShellPiece>& all,
                                                      double sameLevel) {
    std::vector<std::pair<double, double>> cuts;
    for (const ShellPiece& q : all) {
        if (q.shell == p.shell || q.xBoard != p.xBoard) continue;
        if (q.wall) {
            const double x = q.x0;
            if (!(p.x0 < x && x < p.x1)) continue;
            const double z = std::round(ShellPieceHeight(p, x));
            if (q.z0 < z && z < q.z1) cuts.emplace_back(x, z);
            continue;
        }
        double xs = 0;
        if (SlopesCrossAt(p, q, sameLevel, xs)) {
            cuts.emplace_back(xs, std::round((ShellPieceHeight(p, xs) + ShellPieceHeight(q, xs)) * 0.5));
            continue;
        }
        if (!q.trace || !((p.z0 - q.z0) * (p.z1 - q.z0) < 0)) continue;
        const double x = std::round(p.x0 + (q.z0 - p.z0) * (p.x1 - p.x0) / (p.z1 - p.z0));
        if (p.x0 < x && x < p.x1 && q.x0 <= x && x <= q.x1) cuts.emplace_back(x, q.z0);
    }
    return cuts;
}

// The stretches of p outside every other shell, split where another shell's surface meets
// p's line: along z for a wall, along x for a level piece, and a slope where it passes
// another shell's level, wall or slope. A slope that passes none is judged as a whole at
// its middle.
std::vector<std::pair<double, double>>
OutsideStretches(const ShellPiece& p, const std::vector<ShellPiece>& all, double sameLevel) {
    const bool level = !p.wall && p.trace;
    const double lo = p.wall ? p.z0 : p.x0, hi = p.wall ? p.z1 : p.x1;
    std::vector<double> cuts{lo, hi};
    if (p.wall || level) {
        const double xw = p.x0 + 0.5 * p.outward;
        for (const ShellPiece& q : all) {
            if (q.shell == p.shell || q.xBoard != p.xBoard) continue;
            if (p.wall) {
                const double xs = (xw < 0 || xw > kBassFullWidth) ? p.x0 - 0.5 * p.outward : xw;
                if (q.wall) {
                    if (std::fabs(q.x0 - p.x0) < 0.5) cuts.insert(cuts.end(), {q.z0, q.z1});
                } else if (q.x0 < xs && xs < q.x1) {
                    // A slope that reaches the wall's line is cut at its height there, where
                    // the two meet, so that the cut ends of both meet too.
                    const double at = q.x0 <= p.x0 && p.x0 <= q.x1 ? p.x0 : xs;
                    cuts.push_back(std::round(ShellPieceHeight(q, at)));
                }
            } else if (!q.wall) {
                cuts.insert(cuts.end(), {q.x0, q.x1});
                if ((q.z0 - p.z0) * (q.z1 - p.z0) < 0) // a slope through p's level
                    cuts.push_back(std::round(q.x0 + (p.z0 - q.z0) * (q.x1 - q.x0) / (q.z1 - q.z0)));
            } else {
                cuts.push_back(q.x0);
            }
        }
    }
    const bool slope = !p.wall && !level;
    std::vector<std::pair<double, double>> crossings;
    if (slope) {
        crossings = SlopeCrossings(p, all, sameLevel);
        for (const auto& c : crossings)
            cuts.push_back(c.first);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<double, double>> keep;
    if (slope && !crossings.empty()) {
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            const double a = cuts[c], b = cuts[c + 1];
            if (!(b > a) || InsideAt(p, (a + b) * 0.5, all, sameLevel, true)) continue;
            if (!keep.empty() && keep.back().second == a)
                keep.back().second = b;
            else
                keep.emplace_back(a, b);
        }
        return keep;
    }
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        const double a = std::max(cuts[c], lo), b = std::min(cuts[c + 1], hi);
        if (!(b > a)) continue;
        const bool inside = (p.wall || level) ? (p.wall ? WallInsideAt(p, (a + b) * 0.5 + 0.25, all)
                                                        : InsideAt(p, (a + b) * 0.5 + 0.25, all, sameLevel))
                                              : InsideAt(p, (p.x0 + p.x1) * 0.5 + 0.25, all, sameLevel);
        if (inside) continue;
        if (!keep.empty() && keep.back().second == a)
            keep.back().second = b;
        else
            keep.emplace_back(a, b);
        if (!(p.wall || level)) keep = {{lo, hi}};
        if (!(p.wall || level)) break;
    }
    return keep;
}

// The level of the slope p at a cut x: that of the level it crosses there, else its own.
double SlopeLevelAt(const ShellPiece& p, double x, const std::vector<std::pair<double, double>>& crossings) {
    for (const auto& c : crossings)
        if (c.first == x) return c.second;
    return std::round(ShellPieceHeight(p, x));
}

// A new piece of the level trace, wall or slope p, reaching over a .. b only.
void AddStretch(BassBarNode*& list, BassCloseLists& lists, const ShellPiece& p, double a, double b,
                const std::vector<ShellPiece>& all, double sameLevel) {
    N* lo = lists.TakePair();
    N* up = lo->next;
    const N* src = p.node;
    lo->rec = src->rec;
    lo->shell = up->shell = src->shell;
    if (!p.wall && !p.trace) {
        // A slope keeps its ends' flags; a cut end moves along it to the cut.
        up->rec = src->next->rec;
        up->bz = src->next->bz;
        lo->bz = src->bz;
        const std::vector<std::pair<double, double>> crossings = SlopeCrossings(p, all, sameLevel);
        const auto moveEnd = [&](N* n, double x) {
            const int32_t ix = static_cast<int32_t>(x);
            SetCode(n, static_cast<int32_t>(SlopeLevelAt(p, x, crossings)),
                    Has(n, BassAux::Ms) ? ix : kBassFullWidth - ix);
            // As the rasteriser marks a span's ends: the wide end keeps Up and Low; the other
            // end, now inside the tile and so not of width 0, carries no facing.
            if (!Inner(n)) Clear(n, BassAux::Up | BassAux::Low);
        };
        if (a > p.x0) moveEnd(p.loAtX0 ? lo : up, a);
        if (b < p.x1) moveEnd(p.loAtX0 ? up : lo, b);
        // Both ends full is marked 1025; a cut span is no longer full at both.
        if (a > p.x0 || b < p.x1)
            for (N* n : {lo, up})
                if (Wid(n) == kBassMarkedFull) SetCode(n, Lvl(n), kBassFullWidth);
    } else if (p.wall) {
        up->rec = src->next->rec;
        SetCode(lo, static_cast<int32_t>(a), Wid(src));
        SetCode(up, static_cast<int32_t>(b), Wid(src->next));
    } else {
        const int32_t level = Lvl(src);
        const int32_t ia = static_cast<int32_t>(a), ib = static_cast<int32_t>(b);
        const uint8_t t = src->rec.aux & (BassAux::XBoard | BassAux::Curved | BassAux::Up | BassAux::Low);
        if (ia > 0 && ib < kBassFullWidth) {
            // Both ends inside the tile: a level trace of one tile.
            lo->rec.aux = t | BassNodeAux::Trace;
            SetCode(lo, level, kBassFullWidth - ia);
            up->rec = lo->rec;
            up->rec.aux = t | BassAux::Ms | BassNodeAux::Trace;
            SetCode(up, level, ib);
        } else {
            // Reaching from a side: the lower end alone, with a placeholder.
            lo->rec.aux = ia > 0 ? t : (ib < kBassFullWidth ? t | BassAux::Ms : t);
            SetCode(lo, level, ia > 0 ? kBassFullWidth - ia : ib);
            up->rec = tagNrm8x2s{};
            up->rec.aux = (t & BassAux::XBoard) | BassNodeAux::Deleted;
            up->bz = 0;
        }
    }
    up->next = list;
    list = lo;
}

} // namespace

std::vector<int32_t> BassClosedShells(const std::vector<std::array<double, 9>>& triangles) {
    const size_t n = triangles.size();
    std::unordered_map<std::array<double, 3>, int32_t, ShellKeyHash> ids;
    ids.reserve(n * 3 / 2 + 1);
    std::vector<std::array<int32_t, 3>> tri(n);
    for (size_t t = 0; t < n; ++t) {
        for (int k = 0; k < 3; ++k) {
            std::array<double, 3> key{triangles[t][3 * k] + 0.0, triangles[t][3 * k + 1] + 0.0,
                                      triangles[t][3 * k + 2] + 0.0};
            tri[t][k] = ids.emplace(key, static_cast<int32_t>(ids.size())).first->second;
        }
    }
    std::vector<int32_t> out(n, 0);
    // A triangle repeated with the same winding is one face of two coinciding bodies:
    // firstCopy holds the triangle it repeats, -1 for a first one.
    bool repeated = false;
    std::vector<int32_t> firstCopy(n, -1);
    {
        std::unordered_map<std::array<int32_t, 3>, size_t, ShellKeyHash> seen;
        seen.reserve(n);
        for (size_t t = 0; t < n; ++t) {
            const auto& v = tri[t];
            const int first = static_cast<int>(std::min_element(v.begin(), v.end()) - v.begin());
            const std::array<int32_t, 3> key{v[first], v[(first + 1) % 3], v[(first + 2) % 3]};
            const auto [at, fresh] = seen.emplace(key, t);
            if (!fresh) {
                firstCopy[t] = static_cast<int32_t>(at->second);
                repeated = true;
            }
        }
    }
    // Directed edge (from << 32 | to) -> its first triangle. Bodies that share an edge (two
    // standing on one footprint) run it more than once: the further triangles go to extra,
    // in triangle order. A repeated triangle still closes its own body here.
    std::unordered_map<uint64_t, int32_t> edges;
    std::vector<std::pair<uint64_t, int32_t>> extra;
    edges.reserve(n * 3);
    const auto edgeKey = [](int32_t a, int32_t b) {
        return static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32 | static_cast<uint32_t>(b);
    };
    const auto reverseKey = [](uint64_t e) { return e >> 32 | (e & 0xFFFFFFFFu) << 32; };
    for (size_t t = 0; t < n; ++t) {
        const auto& v = tri[t];
        const bool finite = std::all_of(triangles[t].begin(), triangles[t].end(),
                                        [](double c) { return std::isfinite(c); });
        if (!finite || v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) {
            // No area, or no place: it is not shaded, and it bounds no body.
            out[t] = -1;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const uint64_t key = edgeKey(v[k], v[(k + 1) % 3]);
            if (!edges.emplace(key, static_cast<int32_t>(t)).second)
                extra.emplace_back(key, static_cast<int32_t>(t));
        }
    }
    // Closed and consistently wound: every directed edge has its reverse; triangles that
    // share an edge belong to one shell. On a shared edge the k-th triangle of one way
    // closes against the k-th of the other, which keeps bodies given one after the other
    // apart.
    std::vector<int32_t> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    for (const auto& [e, t] : edges) {
        auto back = edges.find(reverseKey(e));
        if (back == edges.end()) return {};
        parent[ShellRoot(parent, back->second)] = ShellRoot(parent, t);
    }
    if (!extra.empty()) {
        std::stable_sort(extra.begin(), extra.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < extra.size();) {
            size_t j = i;
            while (j < extra.size() && extra[j].first == extra[i].first)
                ++j;
            const uint64_t back = reverseKey(extra[i].first);
            auto r = std::lower_bound(extra.begin(), extra.end(), back,
                                      [](const auto& a, uint64_t key) { return a.first < key; });
            for (size_t k = i; k < j; ++k, ++r) {
                if (r == extra.end() || r->first != back) return {};
                parent[ShellRoot(parent, r->second)] = ShellRoot(parent, extra[k].second);
            }
            if (r != extra.end() && r->first == back) return {};
            i = j;
        }
    }
    // A repeat within its own body, and every face of a body that only repeats another's,
    // add nothing and are left out. A body sharing some faces with another keeps its copies:
    // without them it would not be closed for judging the other's pieces.
    if (repeated) {
        std::unordered_map<int32_t, bool> onlyRepeats; // body root -> no face of its own
        for (size_t t = 0; t < n; ++t) {
            if (out[t] < 0) continue;
            const int32_t root = ShellRoot(parent, static_cast<int32_t>(t));
            const bool copy = firstCopy[t] >= 0;
            auto [at, fresh] = onlyRepeats.emplace(root, copy);
            if (!fresh) at->second = at->second && copy;
            if (copy && ShellRoot(parent, firstCopy[t]) == root) out[t] = -1;
        }
        for (size_t t = 0; t < n; ++t)
            if (out[t] >= 0 && onlyRepeats[ShellRoot(parent, static_cast<int32_t>(t))]) out[t] = -1;
    }
    std::unordered_map<int32_t, int32_t> shellOf;
    for (size_t t = 0; t < n; ++t) {
        if (out[t] < 0) continue;
        const int32_t root = ShellRoot(parent, static_cast<int32_t>(t));
        out[t] = shellOf.emplace(root, static_cast<int32_t>(shellOf.size()) + 1).first->second;
    }
    // Outward shells enclose a positive volume.
    std::vector<double> volume(shellOf.size() + 1, 0.0);
    for (size_t t = 0; t < n; ++t) {
        if (out[t] < 0) continue;
        const double* a = &triangles[t][0];
        const double* b = &triangles[t][3];
        const double* c = &triangles[t][6];
        volume[out[t]] += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                          a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    for (size_t s = 1; s < volume.size(); ++s)
        if (!(volume[s] > 0.0)) return {};
    if (shellOf.size() < 2) {
        if (!repeated) return {};
        for (int32_t& v : out)
            if (v > 0) v = 0;
    }
    return out;
}

void KeepUnionOfShells(BassBarNode*& list, BassCloseLists& lists, double sameLevel) {
    std::vector<ShellPiece> pieces;
    bool mixed = false;
    for (N* p = list; p; p = NextPair(p)) {
        // Pieces outside any numbered shell are neither judged nor judge others.
        if (Del(p) || p->shell <= 0) continue;
        ShellPiece piece;
        if (!DecodeShellPiece(p, piece)) piece.shell = -1; // kept, and not taken into the winding
        if (piece.shell > 0 && !pieces.empty() && pieces.front().shell != piece.shell) mixed = true;
        if (piece.shell > 0) pieces.push_back(piece);
    }
    if (!mixed) return;
    // Decide every piece against the shells as they came, then edit.
    std::vector<std::pair<const ShellPiece*, std::vector<std::pair<double, double>>>> edits;
    for (const ShellPiece& p : pieces) {
        std::vector<std::pair<double, double>> keep = OutsideStretches(p, pieces, sameLevel);
        const double lo = p.wall ? p.z0 : p.x0, hi = p.wall ? p.z1 : p.x1;
        if (keep.size() == 1 && keep[0].first == lo && keep[0].second == hi) continue;
        edits.emplace_back(&p, std::move(keep));
    }
    for (const auto& [p, keep] : edits) {
        for (const auto& [a, b] : keep)
            AddStretch(list, lists, *p, a, b, pieces, sameLevel);
        KillPair(p->node);
    }
}
