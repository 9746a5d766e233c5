// Turning subtraction: stock minus the revolved volume a cutting insert sweeps, worked on the profiles
// in the (z, x) half plane. Both boundaries are split at their crossings, each piece is classified by its
// mid-point (stock pieces outside the tool stay, tool pieces inside the stock stay, overlapping pieces by
// the side their materials lie on), and the kept pieces are linked into the loop that holds the stock's
// first start point.
#include "cutsolid/slrevolved.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "cutsolid/revolved/rvlgeom2.h"

namespace {

using cutsolid::revolved::P2;
using cutsolid::revolved::Seg2;

std::atomic<bool> gMinMaxCheck{true};

struct Piece {
    P2 a, b;
    const tagRvlForms* src;
    bool tool;
    bool kept;
    bool whole;      // the element's whole chord, not split
    bool takesState; // met a boundary marker of the other profile: carries `state` instead of its own
    int16_t state;
    int64_t keyA[2], keyB[2];
};

// Boundary of one profile as snapped chords.
std::vector<Seg2> Chords(const tagRvlForms* first, double t) {
    std::vector<Seg2> out;
    for (const tagRvlForms* f = first; f != nullptr; f = f->next)
        out.push_back(Seg2::Of(f, t));
    return out;
}

int Orientation(const std::vector<Seg2>& s) {
    double area = 0;
    for (const Seg2& c : s)
        area += c.a.z * c.b.x - c.b.z * c.a.x;
    return area >= 0 ? 1 : -1;
}

// Distance, in grid steps, within which a point counts as lying on a boundary.
constexpr double kOnEdge = 2.0;
// A vertex this near (in grid steps) to the other boundary splits it: wider than kOnEdge, so a piece
// that ends at a vertex judged on or near the other boundary can always go on along it.
constexpr double kSplitNear = 4.0;
// Gap, in grid steps per axis, that the linking of the kept pieces bridges.
constexpr int64_t kBridge = 4;

// A point at which a segment is split, with its parameter along the segment.
struct Split {
    double u;
    P2 p;
};
using Splits = std::vector<std::vector<Split>>;

bool SameKey(P2 a, P2 b, double t) {
    return cutsolid::revolved::Key(a.z, t) == cutsolid::revolved::Key(b.z, t) &&
           cutsolid::revolved::Key(a.x, t) == cutsolid::revolved::Key(b.x, t);
}

void AddSplit(std::vector<Split>& list, const Seg2& seg, P2 p, double t) {
    if (SameKey(p, seg.a, t) || SameKey(p, seg.b, t)) return;
    const double len2 = seg.d.z * seg.d.z + seg.d.x * seg.d.x;
    if (len2 <= 0) return;
    list.push_back({((p.z - seg.a.z) * seg.d.z + (p.x - seg.a.x) * seg.d.x) / len2, p});
}

// The crossings of the two boundaries. Each is worked out once and split into both segments at the same
// grid point; a crossing within the grid of a vertex is that vertex, so the pieces of both boundaries
// meet exactly where they are linked.
void FindSplits(const std::vector<Seg2>& s, const std::vector<Seg2>& k, double t, bool precheck,
                const cutsolid::revolved::Box2& kBox, Splits& sp, Splits& kp) {
    sp.assign(s.size(), {});
    kp.assign(k.size(), {});
    for (size_t i = 0; i < s.size(); ++i) {
        const Seg2& a = s[i];
        if (precheck && !a.box.Overlaps(kBox, 1e-4)) continue;
        if (a.Length() <= 0) continue;
        for (size_t j = 0; j < k.size(); ++j) {
            const Seg2& b = k[j];
            if (!a.box.Overlaps(b.box, 1e-4) || b.Length() <= 0) continue;
            double us[2];
            const int n = cutsolid::revolved::CrossParams(a, b, t, us);
            for (int c = 0; c < n; ++c) {
                P2 p = cutsolid::revolved::SnapP(a.At(us[c]), t);
                for (P2 v : {a.a, a.b, b.a, b.b})
                    if (std::hypot(p.z - v.z, p.x - v.x) <= kOnEdge * t) {
                        p = v;
                        break;
                    }
                AddSplit(sp[i], a, p, t);
                AddSplit(kp[j], b, p, t);
            }
            // A vertex of one boundary that lies on or near the other splits it there, so that the two
            // boundaries meet at that vertex.
            for (P2 v : {a.a, a.b})
                if (b.Distance(v) <= kSplitNear * t) AddSplit(kp[j], b, v, t);
            for (P2 v : {b.a, b.b})
                if (a.Distance(v) <= kSplitNear * t) AddSplit(sp[i], a, v, t);
        }
    }
    for (Splits* list : {&sp, &kp})
        for (std::vector<Split>& l : *list)
            std::sort(l.begin(), l.end(), [](const Split& x, const Split& y) { return x.u < y.u; });
}

void MakePieces(const std::vector<Seg2>& segs, const Splits& splits, double t, bool tool, bool reverse,
                std::vector<Piece>& out) {
    for (size_t i = 0; i < segs.size(); ++i) {
        const Seg2& s = segs[i];
        P2 from = s.a;
        const bool whole = splits[i].empty();
        auto add = [&](P2 to) {
            if (SameKey(from, to, t)) return;
            Piece p{};
            p.a = reverse ? to : from;
            p.b = reverse ? from : to;
            p.src = s.src;
            p.tool = tool;
            p.whole = whole;
            out.push_back(p);
            from = to;
        };
        for (const Split& sp : splits[i])
            add(sp.p);
        add(s.b);
    }
}

// A caller marks a boundary by pointing an element's auxRef at a 32-bit zero.
bool Marked(const tagRvlForms* f) {
    return f->auxRef != nullptr && *static_cast<const int32_t*>(f->auxRef) == 0;
}

// A kept piece that meets the other profile at the start of a marked element (in the order the walk takes
// that profile; a crossing at an element's end belongs to the next element) takes that element's state.
void TakeMarkedStates(std::vector<Piece>& pieces, size_t from, size_t to, const std::vector<Seg2>& other,
                      double t) {
    const double within = t * (1 + 1e-9);
    for (const Seg2& o : other) {
        if (!Marked(o.src)) continue;
        for (size_t i = from; i < to; ++i) {
            Piece& p = pieces[i];
            if (!p.kept) continue;
            for (P2 q : {p.a, p.b})
                if (std::fabs(q.z - o.a.z) <= within && std::fabs(q.x - o.a.x) <= within) {
                    p.takesState = true;
                    p.state = o.src->state;
                }
        }
    }
}

const Seg2* OnBoundary(const std::vector<Seg2>& segs, P2 p, double t) {
    for (const Seg2& s : segs)
        if (s.Distance(p) < kOnEdge * t) return &s;
    return nullptr;
}

// The result in loop order. A stock element kept whole and already on the grid is moved into the result
// rather than copied; it is copied before a merge changes it, so a failure leaves the stock intact.
struct Result {
    std::vector<tagRvlForms*> nodes;
    std::vector<char> reused;
    const tagRvlForms* lastSrc = nullptr;
    int merges = 0;
    bool failed = false;

    tagRvlForms* Fresh(const tagRvlForms& like) {
        tagRvlForms* e = slGetRvlFormHeap();
        if (e == nullptr) {
            failed = true;
            return nullptr;
        }
        *e = like;
        e->next = nullptr;
        return e;
    }
    // The last element, ready to be changed.
    tagRvlForms* Last() {
        if (reused.back()) {
            tagRvlForms* copy = Fresh(*nodes.back());
            if (copy == nullptr) return nullptr;
            nodes.back() = copy;
            reused.back() = 0;
        }
        return nodes.back();
    }
    void Release() {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (!reused[i]) slFreeRvlForm(nodes[i]);
        nodes.clear();
    }
};

bool OnGrid(const tagRvlForms* f, P2 a, P2 b) {
    return f->start.x == a.x && f->start.z == a.z && f->end.x == b.x && f->end.z == b.z && f->start.y == 0 &&
           f->end.y == 0;
}

// Line elements whose records agree in everything but their ends: one can stand for both.
bool SameLineRecord(const tagRvlForms* a, const tagRvlForms* b, int16_t bState) {
    return a->kind == RVL_LINE && b->kind == RVL_LINE && a->color == b->color && a->state == bState &&
           a->attr == b->attr && std::memcmp(&a->aux, &b->aux, sizeof a->aux) == 0;
}

void Emit(Result& r, const Piece& p, double t) {
    const P2 a = p.a, b = p.b;
    const tagRvlForms* src = p.src;
    const int16_t state = p.takesState ? p.state : src->state;
    // Pieces of one element split at a crossing that was not taken join again, and so do collinear lines
    // of equal records (successive cuts along one face), so that a face does not grow an element per cut.
    if (!r.nodes.empty() && (r.lastSrc == src || SameLineRecord(r.nodes.back(), src, state))) {
        const tagRvlForms* last = r.nodes.back();
        const double ux = last->end.x - last->start.x, uz = last->end.z - last->start.z;
        const double vx = b.x - a.x, vz = b.z - a.z;
        if (std::fabs(ux * vz - uz * vx) <= 1e-12 * std::hypot(ux, uz) * std::hypot(vx, vz) &&
            ux * vx + uz * vz > 0) {
            if (tagRvlForms* l = r.Last()) {
                l->end = {b.x, 0.0, b.z};
                // The rejoined element is one piece of the walk: a marker met on any part of it counts.
                if (p.takesState) l->state = p.state;
            }
            return;
        }
    }
    r.lastSrc = src;
    if (!r.nodes.empty() && std::fabs(b.z - r.nodes.back()->end.z) < 10 * t &&
        std::fabs(b.x - r.nodes.back()->end.x) < 10 * t && r.merges < 6) {
        if (tagRvlForms* l = r.Last()) l->end = {b.x, 0.0, b.z};
        ++r.merges;
        return;
    }
    r.merges = 0;
    if (!p.tool && p.whole && !p.takesState && OnGrid(src, a, b)) {
        r.nodes.push_back(const_cast<tagRvlForms*>(src));
        r.reused.push_back(1);
        return;
    }
    tagRvlForms* e = r.Fresh(*src);
    if (e == nullptr) return;
    e->start = {a.x, 0.0, a.z};
    e->end = {b.x, 0.0, b.z};
    e->state = state;
    r.nodes.push_back(e);
    r.reused.push_back(0);
}

bool FiniteProfile(const tagRvlForms* f) {
    for (; f != nullptr; f = f->next)
        if (!std::isfinite(f->start.x) || !std::isfinite(f->start.z) || !std::isfinite(f->end.x) ||
            !std::isfinite(f->end.z))
            return false;
    return true;
}

long Subtract(tagRvls* stock, tagRvls* tool) {
    const double t = stock->subGrid > 0 ? stock->subGrid : 0.0001;
    const std::vector<Seg2> s = Chords(stock->forms, t);
    if (s.size() <= 2) return 0;
    if (slReverseRvl(tool, RVL_NRM_REVERSE) != 0) return -6;
    const std::vector<Seg2> k = Chords(tool->forms, t);
    if (k.size() < 3) return 0;
    const int sOrient = Orientation(s);
    const int kOrient = Orientation(k);
    const cutsolid::revolved::Box2 kBox = cutsolid::revolved::Box2::Of(k);

    const P2 first = s.front().a;
    if (OnBoundary(k, first, t) != nullptr || cutsolid::revolved::Inside(k, first)) return -109;

    Splits sp, kp;
    const bool precheck = gMinMaxCheck.load();
    FindSplits(s, k, t, precheck, kBox, sp, kp);
    std::vector<Piece> pieces;
    MakePieces(s, sp, t, false, false, pieces);
    const size_t stockPieces = pieces.size();
    // The tool's part of the result runs against the stock's sense.
    MakePieces(k, kp, t, true, kOrient == sOrient, pieces);

    bool cut = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        const P2 m{(p.a.z + p.b.z) / 2, (p.a.x + p.b.x) / 2};
        for (int c = 0; c < 2; ++c) {
            const P2& q = c == 0 ? p.a : p.b;
            int64_t* key = c == 0 ? p.keyA : p.keyB;
            key[0] = cutsolid::revolved::Key(q.z, t);
            key[1] = cutsolid::revolved::Key(q.x, t);
        }
        if (!p.tool) {
            const cutsolid::revolved::Box2 box{std::fmin(p.a.z, p.b.z), std::fmax(p.a.z, p.b.z),
                                               std::fmin(p.a.x, p.b.x), std::fmax(p.a.x, p.b.x)};
            if (!box.Overlaps(kBox, 4 * t)) {
                p.kept = true;
                continue;
            }
            if (const Seg2* on = OnBoundary(k, m, t)) {
                // Overlapping edges: the stock edge stays only where the tool's material lies across it.
                const double dot = (p.b.z - p.a.z) * on->d.z + (p.b.x - p.a.x) * on->d.x;
                const bool sameSide = (dot > 0) == (sOrient == kOrient);
                p.kept = !sameSide;
            } else {
                p.kept = !cutsolid::revolved::Inside(k, m);
            }
            if (!p.kept) cut = true;
        } else {
            p.kept = OnBoundary(s, m, t) == nullptr && cutsolid::revolved::Inside(s, m);
        }
    }
    TakeMarkedStates(pieces, 0, stockPieces, k, t);
    TakeMarkedStates(pieces, stockPieces, pieces.size(), s, t);

    // Kept pieces by their start point.
    std::vector<size_t> byStart;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].kept) byStart.push_back(i);
    auto less = [&](size_t a, size_t b) {
        return std::lexicographical_compare(pieces[a].keyA, pieces[a].keyA + 2, pieces[b].keyA,
                                            pieces[b].keyA + 2);
    };
    std::sort(byStart.begin(), byStart.end(), less);
    std::vector<char> used(pieces.size(), 0);

    if (stockPieces == 0 || !pieces[0].kept) return -109;
    std::vector<size_t> loop{0};
    used[0] = 1;
    const int64_t* home = pieces[0].keyA;
    size_t cur = 0;
    auto startsBefore = [&](size_t i, const int64_t* key) {
        return std::lexicographical_compare(pieces[i].keyA, pieces[i].keyA + 2, key, key + 2);
    };
    for (size_t steps = 0;; ++steps) {
        const int64_t end[2] = {pieces[cur].keyB[0], pieces[cur].keyB[1]};
        if (end[0] == home[0] && end[1] == home[1]) break;
        auto near = [&](const int64_t* k) {
            return std::llabs(k[0] - end[0]) <= kBridge && std::llabs(k[1] - end[1]) <= kBridge;
        };
        if (steps > pieces.size()) return -107;
        size_t next = SIZE_MAX;
        for (auto it = std::lower_bound(byStart.begin(), byStart.end(), end, startsBefore);
             it != byStart.end() && pieces[*it].keyA[0] == end[0] && pieces[*it].keyA[1] == end[1]; ++it)
            if (!used[*it]) {
                next = *it;
                break;
            }
        if (next == SIZE_MAX) {
            // The two boundaries pass within a few grid steps of each other without crossing: go on from
            // the nearest piece that starts there (or close the loop), its start moved onto this end.
            if (near(home)) {
                pieces[cur].b = pieces[0].a;
                break;
            }
            int64_t best = kBridge * 2 + 1;
            for (size_t q = 0; q < pieces.size(); ++q) {
                if (!pieces[q].kept || used[q] || !near(pieces[q].keyA)) continue;
                const int64_t d =
                    std::llabs(pieces[q].keyA[0] - end[0]) + std::llabs(pieces[q].keyA[1] - end[1]);
                if (d < best) best = d, next = q;
            }
            if (next == SIZE_MAX) return -107;
            pieces[next].a = pieces[cur].b;
        }
        if (pieces[next].tool) cut = true;
        used[next] = 1;
        loop.push_back(next);
        cur = next;
    }

    Result r;
    for (size_t i : loop) {
        Emit(r, pieces[i], t);
        if (r.failed) break;
    }
    if (r.failed || r.nodes.empty()) {
        r.Release();
        return -6;
    }
    // The stock elements not moved into the result go back to the pool.
    {
        std::vector<const tagRvlForms*> order;
        for (size_t i = 0; i < r.nodes.size(); ++i)
            if (r.reused[i]) order.push_back(r.nodes[i]);
        std::sort(order.begin(), order.end());
        tagRvlForms* spare = nullptr;
        for (tagRvlForms* f = stock->forms; f != nullptr;) {
            tagRvlForms* next = f->next;
            if (!std::binary_search(order.begin(), order.end(), f)) {
                f->next = spare;
                spare = f;
            }
            f = next;
        }
        if (spare != nullptr) slFreeRvlForm(spare);
    }
    for (size_t i = 0; i < r.nodes.size(); ++i) {
        r.nodes[i]->next = i + 1 < r.nodes.size() ? r.nodes[i + 1] : nullptr;
        slRefineNrm(r.nodes[i], RVL_NRM_KEEP);
    }
    stock->forms = r.nodes.front();
    slFreeRvlForm(tool->forms);
    tool->forms = nullptr;
    return cut ? 1 : 0;
}

} // namespace

long slSubtRvl(tagRvls* stock, tagRvls* tool) {
    if (stock == nullptr || tool == nullptr || stock->forms == nullptr || tool->forms == nullptr) return 0;
    // A point that is not a number spreads through every crossing: the stock would take a broken profile
    // as "not cut", a damaged tool would fail its walk. Neither profile is touched.
    if (!FiniteProfile(stock->forms) || !FiniteProfile(tool->forms)) return -1;
    try {
        return Subtract(stock, tool);
    } catch (const std::bad_alloc&) {
        return -6;
    }
}

long slCheckMinMaxOnOff4Subt(long on) {
    gMinMaxCheck = on != 0;
    return 0;
}
