#include "cutsolid/stock/bassboolean.h"

#include <algorithm>
#include <cstring>

// The boolean resamples every stock run the tool reaches: between consecutive
// breakpoints (stock vertices, tool vertices and the crossings of the stock's
// boundary with the tools') every profile is linear, so the remaining width is
// the minimum of the stock's width and the room each opposite-side tool leaves.
// A tool measured from the stock's own side would leave a hole in the middle of
// the width, which a board cannot hold: it removes the full width instead.

namespace {

bool Joined(const BassBar& b) {
    return (b.aux & (BassAux::Up | BassAux::Step)) != 0;
}
bool IsMs(const BassBar& b) {
    return (b.aux & BassAux::Ms) != 0;
}

// One linear piece of a profile between two distinct levels.
struct Seg {
    Seg() {} // left unset: AppendSeg writes every field
    int32_t z0, z1;
    int32_t w0, w1;
    bool ms;
    const BassBar* lo;
    const BassBar* hi;
};

// Written in place: a piece built aside and copied in stalls on the store forwarding of its small fields.
Seg& AppendSeg(std::vector<Seg>& to, const BassBar& a, const BassBar& b) {
    Seg& s = to.emplace_back();
    s.z0 = BarLevel(a);
    s.z1 = BarLevel(b);
    s.w0 = BarWidth(a);
    s.w1 = BarWidth(b);
    s.ms = IsMs(s.w0 == kBassFullWidth && s.w1 != kBassFullWidth ? b : a);
    s.lo = &a;
    s.hi = &b;
    return s;
}

int32_t WidthAt(const Seg& s, int32_t z) {
    return BassInterpolateWidth(s.z0, s.w0, s.z1, s.w1, z);
}

double WidthAtD(const Seg& s, double z) {
    return s.w0 + (s.w1 - s.w0) * (z - s.z0) / double(s.z1 - s.z0);
}

// Normal and colour of a profile piece at level z (seen from its material side), for the
// side below z (lowerSide) or above it: inside the piece the colour below z is the upper
// vertex's lower colour, the colour above z the lower vertex's upper colour.
void SideAt(const Seg& s, int32_t z, int8_t nrm[3], uint8_t& col, bool lowerSide) {
    if (z <= s.z0) {
        std::memcpy(nrm, s.lo->nrmU, 3);
        col = s.lo->colU;
        return;
    }
    if (z >= s.z1) {
        std::memcpy(nrm, s.hi->nrmL, 3);
        col = s.hi->colL;
        return;
    }
    for (int i = 0; i < 3; ++i)
        nrm[i] =
            static_cast<int8_t>(s.lo->nrmU[i] + (z - s.z0) * (s.hi->nrmL[i] - s.lo->nrmU[i]) / (s.z1 - s.z0));
    col = lowerSide ? s.hi->colL : s.lo->colU;
}

// Result of one elementary interval of a stock run.
struct Piece {
    Piece() {} // left unset: every piece is written whole where it is made
    int32_t z0, z1;
    int32_t r0, r1; // remaining widths
    int32_t s0, s1; // stock widths
    bool present;
    bool untouched;
    bool ms;      // side the remaining width is measured from
    int stockSeg; // index into the run's segments
    int tool;     // bounding tool segment, -1 the stock, -2 removed by a same-side or full tool
    int killer;   // the tool segment that removed the whole width, -1 none
};

struct Run {
    size_t first, last; // vertex indices, inclusive
};

// Template of a made vertex: bare ones take only its normals and colours (their attributes cleared).
struct Tmpl {
    const BassBar* bar;
    bool bare;
};

// What one interval between two levels meets: its stock segment (-1 none), the first tool that
// removes it whole (killer, kill), the side its width is measured from, and the partial tools
// of the other side bounding it (active[a0, a1)).
struct Over {
    int seg;
    int killer;
    bool kill;
    bool ms;
    size_t a0, a1;
};

// Working lists of a resampling, kept per thread: a merge runs for every tile a tool
// touches, and fresh lists each time cost more than the resampling itself.
struct ResamplerScratch {
    std::vector<Seg> segs;
    std::vector<int32_t> levels;
    std::vector<Piece> pieces;
    std::vector<int> active;
    std::vector<std::pair<int32_t, int32_t>> bounds;
    std::vector<int32_t> toolAt;
    std::vector<int32_t> merged;
};

class Resampler {
public:
    Resampler(BassMergeCursor& c, const BassBarList& list, const std::vector<Seg>& tools, ResamplerScratch& s)
        : c_(c), list_(list), tools_(tools), segs_(s.segs), levels_(s.levels), pieces_(s.pieces),
          active_(s.active), bounds_(s.bounds), toolAt_(s.toolAt), merged_(s.merged) {}

    // Appends the new vertices of the run to out.
    void Rebuild(const Run& run, BassBarList& out) {
        segs_.clear();
        for (size_t i = run.first; i < run.last; ++i)
            if (BarLevel(list_[i + 1]) > BarLevel(list_[i])) AppendSeg(segs_, list_[i], list_[i + 1]);
        const int32_t zb = BarLevel(list_[run.first]), zt = BarLevel(list_[run.last]);
        CollectLevels(run, zb, zt);
        // Crossings are rare: without them the levels are already sorted and distinct.
        const size_t before = levels_.size();
        AddCrossings();
        const bool crossed = levels_.size() != before;
        if (crossed) Unique();
        Evaluate(!crossed);
        const size_t start = out.size();
        Emit(run, out);
        MarkTouchedWalls(out, start);
    }

private:
    // The run's levels and the tools' inside it, sorted and distinct. The run's come in order and
    // so, nearly, do the tools' (sorted by their lower ends): the two lists are merged.
    void CollectLevels(const Run& run, int32_t zb, int32_t zt) {
        levels_.clear();
        bool sorted = true;
        for (size_t i = run.first; i <= run.last; ++i) {
            const int32_t z = BarLevel(list_[i]);
            sorted = sorted && (levels_.empty() || levels_.back() <= z);
            levels_.push_back(z);
        }
        const size_t own = levels_.size();
        for (const Seg& t : tools_)
            for (int32_t z : {t.z0, t.z1})
                if (zb < z && z < zt) levels_.push_back(z);
        // Few levels: the insertion sort of them all is as quick.
        if (!sorted || own <= 8 || levels_.size() - own > 32) {
            Unique();
            return;
        }
        // Insertion sort of the tools' levels, then a merge behind the run's.
        int32_t* v = levels_.data();
        for (size_t i = own + 1; i < levels_.size(); ++i) {
            const int32_t z = v[i];
            size_t j = i;
            for (; j > own && z < v[j - 1]; --j)
                v[j] = v[j - 1];
            v[j] = z;
        }
        if (own > 0 && levels_.size() > own && v[own] < v[own - 1]) {
            merged_.resize(levels_.size());
            std::merge(levels_.begin(), levels_.begin() + static_cast<std::ptrdiff_t>(own),
                       levels_.begin() + static_cast<std::ptrdiff_t>(own), levels_.end(), merged_.begin());
            levels_.swap(merged_);
        }
        levels_.erase(std::unique(levels_.begin(), levels_.end()), levels_.end());
    }

    // A run holds a handful of levels, nearly in order (the stock's come sorted): an insertion
    // sort beats std::sort's set-up there.
    void Unique() {
        const size_t n = levels_.size();
        if (n <= 32) {
            int32_t* v = levels_.data();
            for (size_t i = 1; i < n; ++i) {
                const int32_t z = v[i];
                size_t j = i;
                for (; j > 0 && z < v[j - 1]; --j)
                    v[j] = v[j - 1];
                v[j] = z;
            }
        } else {
            std::sort(levels_.begin(), levels_.end());
        }
        levels_.erase(std::unique(levels_.begin(), levels_.end()), levels_.end());
    }

    int SegOf(int32_t z0, int32_t z1, int hint) const {
        const Seg* segs = segs_.data();
        const int n = static_cast<int>(segs_.size());
        for (int k = std::max(hint, 0); k < n; ++k)
            if (segs[k].z0 <= z0 && z1 <= segs[k].z1) return k;
        return -1;
    }

    // Tool segments covering [z0, z1] of stock segment s; same-side or full ones set kill
    // and the first of them is returned (-1 none). Full-width stock has no side of its
    // own: it is measured from the side away from the first partial tool, so that tool
    // narrows it instead of removing it.
    // The covering tools of the other side are appended to active_.
    // The tools come sorted by their lowest level: none after the first that starts above z0 covers.
    int ToolsOver(int32_t z0, int32_t z1, const Seg& s, bool& kill, bool& stockMs) {
        kill = false;
        int killer = -1;
        stockMs = s.ms;
        const Seg* tools = tools_.data();
        const size_t n = tools_.size();
        if (s.w0 == kBassFullWidth && s.w1 == kBassFullWidth) {
            for (size_t k = 0; k < n && tools[k].z0 <= z0; ++k) {
                const Seg& t = tools[k];
                const bool full = t.w0 == kBassFullWidth && t.w1 == kBassFullWidth;
                if (z1 <= t.z1 && !full && (t.w0 > 0 || t.w1 > 0)) {
                    stockMs = !t.ms;
                    break;
                }
            }
        }
        for (size_t k = 0; k < n && tools[k].z0 <= z0; ++k) {
            const Seg& t = tools[k];
            if (z1 > t.z1) continue;
            const bool full = t.w0 == kBassFullWidth && t.w1 == kBassFullWidth;
            if (full || (t.ms == stockMs && (t.w0 > 0 || t.w1 > 0))) {
                if (!kill) killer = static_cast<int>(k);
                kill = true;
            } else if (t.ms != stockMs) {
                active_.push_back(static_cast<int>(k));
            }
        }
        return killer;
    }

    // Starts the interval [p, q): without stock there it adds the gap's piece and gives null;
    // otherwise the stock segment, with the tools over it gathered into o.
    const Seg* OpenInterval(int32_t p, int32_t q, int& hint, Over& o) {
        hint = SegOf(p, q, hint);
        o = Over{hint, -1, false, false, active_.size(), active_.size()};
        if (hint < 0) {
            Gap(pieces_.emplace_back(), p, q);
            return nullptr;
        }
        const Seg& s = segs_[static_cast<size_t>(hint)];
        o.killer = ToolsOver(p, q, s, o.kill, o.ms);
        o.a1 = active_.size();
        return &s;
    }

    // Finds the crossings of the levels' intervals and, for the case that none splits them,
    // measures every interval's piece from the same widths (the crossing search needs them all).
    void AddCrossings() {
        const size_t n = levels_.size();
        active_.clear();
        pieces_.clear();
        // Every partial tool may bound an interval: room for them all and the stock.
        bounds_.resize(tools_.size() + 1);
        std::pair<int32_t, int32_t>* bounds = bounds_.data();
        toolAt_.assign(2 * tools_.size(), -1);
        int32_t* atZ = toolAt_.data();
        int32_t* atW = atZ + tools_.size();
        const Seg* tools = tools_.data();
        int hint = 0;
        for (size_t i = 0; i + 1 < n; ++i) {
            const int32_t p = levels_[i], q = levels_[i + 1];
            Over o;
            const Seg* stock = OpenInterval(p, q, hint, o);
            if (stock == nullptr) continue;
            const Seg& s = *stock;
            // boundary candidates: the stock's width and each tool's room (kept in registers for
            // the piece: read back from the list they would stall on store forwarding)
            const int32_t s0 = WidthAt(s, p), s1 = WidthAt(s, q);
            if (o.kill) {
                Measure(pieces_.emplace_back(), p, q, o, s0, s1, s0, s1);
                continue;
            }
            bounds[0] = {s0, s1};
            int32_t r0 = s0, r1 = s1;
            const int* active = active_.data();
            size_t m = 1;
            for (size_t a = o.a0; a < o.a1; ++a, ++m) {
                // A tool spans several intervals: its width at p was its width at the last q.
                const auto k = static_cast<size_t>(active[a]);
                const Seg& t = tools[k];
                const int32_t wp = atZ[k] == p ? atW[k] : WidthAt(t, p);
                const int32_t wq = WidthAt(t, q);
                atZ[k] = q;
                atW[k] = wq;
                bounds[m] = {kBassFullWidth - wp, kBassFullWidth - wq};
                r0 = std::min(r0, kBassFullWidth - wp);
                r1 = std::min(r1, kBassFullWidth - wq);
            }
            Measure(pieces_.emplace_back(), p, q, o, s0, s1, r0, r1);
            for (size_t a = 0; a < m; ++a)
                for (size_t b = a + 1; b < m; ++b) {
                    const int32_t g1 = bounds[b].first - bounds[a].first;
                    const int32_t g2 = bounds[b].second - bounds[a].second;
                    if ((g1 < 0 && g2 > 0) || (g1 > 0 && g2 < 0)) {
                        const int32_t zc = BassCrossingLevel(p, g1, q, g2);
                        if (p < zc && zc < q) levels_.push_back(zc);
                    }
                }
        }
    }

    static void Gap(Piece& pc, int32_t p, int32_t q) {
        // a gap cannot occur inside a run; keep the piece empty
        pc.z0 = p;
        pc.z1 = q;
        pc.r0 = pc.r1 = pc.s0 = pc.s1 = 0;
        pc.present = pc.untouched = pc.ms = false;
        pc.stockSeg = pc.tool = pc.killer = -1;
    }

    // Piece of interval [p, q] over o's stock segment: s0, s1 the stock's widths at p and q,
    // r0, r1 the least of them and the rooms o's partial tools leave there.
    void Measure(Piece& pc, int32_t p, int32_t q, const Over& o, int32_t s0, int32_t s1, int32_t r0,
                 int32_t r1) const {
        pc.z0 = p;
        pc.z1 = q;
        pc.s0 = s0;
        pc.s1 = s1;
        pc.r0 = r0;
        pc.r1 = r1;
        pc.present = false;
        pc.untouched = true;
        pc.ms = o.ms;
        pc.stockSeg = o.seg;
        pc.tool = -1;
        pc.killer = o.killer;
        if (o.kill) {
            pc.r0 = pc.r1 = 0;
            pc.tool = -2;
        } else if (o.a0 != o.a1) {
            const double mid = 0.5 * (p + q);
            double best = WidthAtD(segs_[static_cast<size_t>(o.seg)], mid);
            const int* active = active_.data();
            const Seg* tools = tools_.data();
            for (size_t a = o.a0; a < o.a1; ++a) {
                const int k = active[a];
                const double bm = kBassFullWidth - WidthAtD(tools[k], mid);
                if (bm < best) {
                    best = bm;
                    pc.tool = k;
                }
            }
            pc.r0 = std::max(pc.r0, 0);
            pc.r1 = std::max(pc.r1, 0);
        }
        pc.present = pc.r0 > 0 || pc.r1 > 0;
        pc.untouched = pc.present && pc.r0 == pc.s0 && pc.r1 == pc.s1 && pc.tool == -1;
    }

    // reuse: the levels are those AddCrossings walked, and pieces_ holds their pieces.
    void Evaluate(bool reuse) {
        if (!reuse) {
            pieces_.clear();
            int hint = 0;
            for (size_t i = 0; i + 1 < levels_.size(); ++i) {
                const int32_t p = levels_[i], q = levels_[i + 1];
                Over o;
                const Seg* stock = OpenInterval(p, q, hint, o);
                if (stock == nullptr) continue;
                const Seg& s = *stock;
                const int32_t s0 = WidthAt(s, p), s1 = WidthAt(s, q);
                int32_t r0 = s0, r1 = s1;
                if (!o.kill)
                    for (size_t a = o.a0; a < o.a1; ++a) {
                        const Seg& t = tools_[static_cast<size_t>(active_[a])];
                        r0 = std::min(r0, kBassFullWidth - WidthAt(t, p));
                        r1 = std::min(r1, kBassFullWidth - WidthAt(t, q));
                    }
                Measure(pieces_.emplace_back(), p, q, o, s0, s1, r0, r1);
            }
        }
        for (const Piece& pc : pieces_) {
            if (pc.stockSeg < 0 || pc.untouched) continue;
            c_.changed = 1;
            // The removed width is sampled at the piece's ends and integrated as a trapezoid;
            // between breakpoints it is linear, so the sum is the removed cross-section.
            if (c_.accumulate) c_.removed += (pc.z1 - pc.z0) * 0.5 * ((pc.s0 - pc.r0) + (pc.s1 - pc.r1));
        }
    }

    // Normal and colour of the surface that bounds piece pc at level z.
    void SurfaceOf(const Piece& pc, int32_t z, int8_t nrm[3], uint8_t& col, bool lowerSide) const {
        if (pc.tool >= 0)
            SideAt(tools_[pc.tool], z, nrm, col, lowerSide);
        else
            SideAt(segs_[pc.stockSeg], z, nrm, col, lowerSide);
    }

    // Horizontal face left where the tool removed the material on one side of z.
    void CutFace(const Piece& removed, int32_t z, bool above, int8_t nrm[3], uint8_t& col) const {
        const Seg* best = nullptr;
        for (const Seg& t : tools_)
            if (t.z0 <= removed.z0 && removed.z1 <= t.z1 &&
                (!best || std::max(t.w0, t.w1) > std::max(best->w0, best->w1)))
                best = &t;
        if (!best) {
            SideAt(segs_[removed.stockSeg], z, nrm, col, !above);
            return;
        }
        const BassBar& v = above ? *best->lo : *best->hi;
        std::memcpy(nrm, above ? v.nrmL : v.nrmU, 3);
        col = above ? v.colL : v.colU;
        (void)z;
    }

    // Appends a vertex at level z made from t. Built in place: a vertex built aside from byte-sized
    // fields and then copied in stalls on store forwarding.
    static BassBar& Put(BassBarList& out, const Tmpl& t, int32_t z, int32_t width, bool ms, uint8_t role) {
        BassBar& b = out.emplace_back(*t.bar);
        b.bz = BarCode(width, z);
        b.aux = static_cast<uint8_t>((t.bar->aux & (BassAux::Curved | BassAux::XBoard)) | role |
                                     (ms ? BassAux::Ms : 0));
        if (t.bare) b.spare = b.attrL = b.attrU = 0;
        return b;
    }

    void Emit(const Run& run, BassBarList& out) {
        const size_t m = pieces_.size();
        size_t vi = run.first;
        for (size_t j = 0; j <= m; ++j) {
            const int32_t z = levels_[j];
            const size_t v0 = vi;
            while (vi <= run.last && BarLevel(list_[vi]) == z)
                ++vi;
            const bool original = vi > v0;
            const Piece* below = j > 0 ? &pieces_[j - 1] : nullptr;
            const Piece* above = j < m ? &pieces_[j] : nullptr;
            const bool keepBelow = !below || below->untouched;
            const bool keepAbove = !above || above->untouched;
            if (keepBelow && keepAbove) {
                for (size_t k = v0; k < vi; ++k)
                    out.push_back(list_[k]);
                continue;
            }
            const bool hasBelow = below && below->present;
            const bool hasAbove = above && above->present;
            if (!hasBelow && !hasAbove) continue;
            const Piece& near = hasAbove ? *above : *below;
            const bool originalMarked =
                original && BarRawWidth(list_[hasAbove ? vi - 1 : v0]) == kBassMarkedFull;
            const MarkKeeper keeper(*this, out, near, originalMarked);
            const Tmpl tmpl = original ? Tmpl{&list_[hasAbove ? vi - 1 : v0], false} : MadeFrom(below, above, near);
            const Tmpl lowerTmpl = original ? Tmpl{&list_[v0], false} : tmpl;
            const bool ms = near.ms;
            int8_t nrmL[3], nrmU[3];
            uint8_t colL = 0, colU = 0;
            if (hasBelow) {
                if (below->untouched && original) {
                    std::memcpy(nrmL, list_[v0].nrmL, 3);
                    colL = list_[v0].colL;
                } else {
                    SurfaceOf(*below, z, nrmL, colL, true);
                }
            } else if (below) {
                CutFace(*below, z, false, nrmL, colL);
            } else {
                std::memcpy(nrmL, tmpl.bar->nrmL, 3);
                colL = tmpl.bar->colL;
            }
            if (hasAbove) {
                if (above->untouched && original) {
                    std::memcpy(nrmU, list_[vi - 1].nrmU, 3);
                    colU = list_[vi - 1].colU;
                } else {
                    SurfaceOf(*above, z, nrmU, colU, false);
                }
            } else if (above) {
                CutFace(*above, z, true, nrmU, colU);
            } else {
                std::memcpy(nrmU, tmpl.bar->nrmU, 3);
                colU = tmpl.bar->colU;
            }
            auto put = [&](int32_t width, uint8_t role) {
                BassBar& b = Put(out, tmpl, z, width, ms, role);
                std::memcpy(b.nrmL, nrmL, 3);
                std::memcpy(b.nrmU, nrmU, 3);
                b.colL = colL;
                b.colU = colU;
            };
            if (hasBelow && hasAbove) {
                const int32_t wb = below->r1, wa = above->r0;
                if (wb == wa) {
                    put(wa, BassAux::Up | BassAux::Low);
                } else if (below->ms != above->ms && wb != kBassFullWidth && wa != kBassFullWidth) {
                    LiftStep(z, wb, lowerTmpl, *below, j, out);
                } else {
                    // Untouched material below keeps its own mark even where the cut above is unmarked.
                    const bool keepMark = below->untouched && original && wb == kBassFullWidth &&
                                          BarRawWidth(list_[v0]) == kBassMarkedFull;
                    Put(out, lowerTmpl, z, keepMark ? kBassMarkedFull : wb, below->ms, BassAux::Low | BassAux::Step);
                    Put(out, tmpl, z, wa, above->ms, BassAux::Up | BassAux::Step);
                    BassBar& lo = out[out.size() - 2];
                    BassBar& hi = out.back();
                    std::memcpy(lo.nrmL, nrmL, 3);
                    lo.colL = colL;
                    SurfaceOf(*above, z, lo.nrmU, lo.colU, false); // the step's face takes the upper surface
                    std::memcpy(hi.nrmU, nrmU, 3);
                    hi.colU = colU;
                    SurfaceOf(*below, z, hi.nrmL, hi.colL, true);
                }
            } else if (hasAbove) {
                put(above->r0, BassAux::Up);
            } else {
                put(below->r1, BassAux::Low);
                if (above) FixWallBelow(*above, z, vi - v0 == 1 ? &list_[v0] : nullptr, out.back());
            }
        }
    }

    // Partial widths measured from different sides cannot share a step: the material
    // below ends in a top at z and the material above starts one level up (two runs
    // cannot meet at one level). The slice given up is counted as removed.
    void LiftStep(int32_t z, int32_t wb, const Tmpl& lowerTmpl, const Piece& below, size_t j, BassBarList& out) {
        Piece& above = pieces_[j];
        BassBar& top = Put(out, lowerTmpl, z, wb, below.ms, BassAux::Low);
        SurfaceOf(below, z, top.nrmL, top.colL, true);
        SurfaceOf(above, z, top.nrmU, top.colU, false);
        const int32_t z1 = z + 1;
        const int32_t r1 = BassInterpolateWidth(above.z0, above.r0, above.z1, above.r1, z1);
        if (c_.accumulate) c_.removed += 0.5 * (above.r0 + r1);
        c_.changed = 1;
        if (above.z1 == z1) {
            // The vertex at z + 1 becomes the bottom, or goes when it was a top.
            above.present = false;
            above.untouched = false;
            return;
        }
        BassBar& bottom = Put(out, MadeFrom(nullptr, nullptr, above), z1, r1, above.ms, BassAux::Up);
        SurfaceOf(above, z1, bottom.nrmU, bottom.colU, false);
        std::memcpy(bottom.nrmL, bottom.nrmU, 3);
        bottom.colL = bottom.colU;
        // The rest of the piece starts at the lifted bottom.
        above.s0 = BassInterpolateWidth(above.z0, above.s0, above.z1, above.s1, z1);
        above.z0 = z1;
        above.r0 = r1;
    }

    // The top left under a same-side cut faces a wall of the tool where the tool starts
    // without width, and where the stock's own full-width inner vertex is narrowed.
    void FixWallBelow(const Piece& above, int32_t z, const BassBar* original, BassBar& top) {
        if (above.killer < 0 || above.present) return;
        for (const Seg& t : tools_) {
            const bool full = t.w0 == kBassFullWidth && t.w1 == kBassFullWidth;
            if (full || t.ms != above.ms || (t.w0 == 0 && t.w1 == 0) || t.z0 > above.z0 || above.z1 > t.z1)
                continue;
            const bool fromNoWidth = t.z0 == z && BarRawWidth(*t.lo) == 0;
            const bool narrowedFull =
                original && BarRawWidth(*original) == kBassFullWidth &&
                (original->aux & (BassAux::Up | BassAux::Low)) == (BassAux::Up | BassAux::Low);
            if (!fromNoWidth && !narrowedFull) continue;
            if (!fromNoWidth) std::memcpy(top.nrmU, original->nrmU, 3);
            FixWallNormal(c_, top, t.ms ? BassAux::Ms : 0);
            return;
        }
    }

    // A tool without width that runs along full material touches its wall without taking
    // anything: the full-width vertices in its range carry the mark (1025) and the tool's
    // normal on the touching side, and where the tool's run starts inside such a segment
    // a step pair 1024 / 1025 starts the mark.
    void MarkTouchedWalls(BassBarList& out, size_t start) {
        bool marked = false;
        for (const Seg& t : tools_) {
            if (t.w0 != 0 || t.w1 != 0) continue;
            const bool firstOfRun = (t.lo->aux & (BassAux::Up | BassAux::Low)) == BassAux::Up;
            for (size_t i = start; i + 1 < out.size(); ++i) {
                const BassBar a = out[i], b = out[i + 1];
                if (!Joined(a) || BarWidth(a) != kBassFullWidth || BarWidth(b) != kBassFullWidth) continue;
                const int32_t za = BarLevel(a), zb = BarLevel(b);
                if (std::max(za, t.z0) >= std::min(zb, t.z1)) continue;
                if (za < t.z0 && firstOfRun) {
                    marked = true;
                    BassBar lo = a;
                    lo.bz = BarCode(kBassFullWidth, t.z0);
                    lo.aux = static_cast<uint8_t>((a.aux & (BassAux::XBoard | BassAux::Ms)) | BassAux::Low |
                                                  BassAux::Step);
                    std::memcpy(lo.nrmL, b.nrmL, 3);
                    std::memcpy(lo.nrmU, b.nrmL, 3);
                    lo.colL = b.colL;
                    lo.colU = a.colU;
                    lo.spare = lo.attrL = lo.attrU = 0;
                    BassBar hi = lo;
                    hi.bz = BarCode(kBassMarkedFull, t.z0);
                    hi.aux = static_cast<uint8_t>((lo.aux & ~(BassAux::Low)) | BassAux::Up);
                    uint8_t colour;
                    SideAt(t, t.z0, hi.nrmU, colour, false);
                    const auto at = out.begin() + static_cast<std::ptrdiff_t>(i + 1);
                    out.insert(at, {lo, hi});
                    continue; // the pair's upper vertex and b are marked next
                }
                uint8_t colour;
                if (za >= t.z0) {
                    out[i].bz = BarCode(kBassMarkedFull, za);
                    SideAt(t, za, out[i].nrmU, colour, false);
                }
                if (zb <= t.z1) {
                    out[i + 1].bz = BarCode(kBassMarkedFull, zb);
                    SideAt(t, zb, out[i + 1].nrmL, colour, true);
                }
                // A wall marked by an earlier pass of the same tool is no change.
                marked = marked || std::memcmp(&a, &out[i], sizeof a) != 0 ||
                         std::memcmp(&b, &out[i + 1], sizeof b) != 0;
            }
        }
        if (!marked) return;
        c_.changed = 1;
        UnifyMarkedSides(out, start);
    }

    // Joined marked vertices, and a marked vertex next to a partial one, must be measured
    // from one side: a chain of marks takes the side of the partial material it meets.
    static void UnifyMarkedSides(BassBarList& out, size_t start) {
        for (size_t i = start; i < out.size(); ++i) {
            if (BarRawWidth(out[i]) != kBassMarkedFull) continue;
            size_t j = i;
            while (Joined(out[j]) && j + 1 < out.size() && BarRawWidth(out[j + 1]) == kBassMarkedFull)
                ++j;
            const BassBar* prev = i > start && Joined(out[i - 1]) ? &out[i - 1] : nullptr;
            const BassBar* next = Joined(out[j]) && j + 1 < out.size() ? &out[j + 1] : nullptr;
            if (prev && BarRawWidth(*prev) == kBassFullWidth) prev = nullptr;
            if (next && BarRawWidth(*next) == kBassFullWidth) next = nullptr;
            uint8_t side = out[i].aux & BassAux::Ms;
            if (prev)
                side = prev->aux & BassAux::Ms;
            else if (next)
                side = next->aux & BassAux::Ms;
            if (prev && next && (prev->aux & BassAux::Ms) != (next->aux & BassAux::Ms)) {
                // Material from two sides meets through the marks: the last mark stays full width.
                out[j].bz = BarCode(kBassFullWidth, BarLevel(out[j]));
                if (j == i) continue;
                --j;
            }
            for (size_t k = i; k <= j; ++k)
                out[k].aux = static_cast<uint8_t>((out[k].aux & ~BassAux::Ms) | side);
            i = j;
        }
    }

    // Template of a vertex made at a new level: where a full tool splits full material the
    // new top copies the segment's upper vertex and the new bottom its lower one; anything
    // else is built from the interpolated stock, which carries no attributes.
    Tmpl MadeFrom(const Piece* below, const Piece* above, const Piece& near) const {
        auto splitByFullTool = [&](const Piece* removed) {
            if (!removed || removed->present || removed->killer < 0 || removed->stockSeg < 0) return false;
            const Seg& t = tools_[removed->killer];
            const Seg& s = segs_[removed->stockSeg];
            return t.w0 == kBassFullWidth && t.w1 == kBassFullWidth && s.w0 == kBassFullWidth &&
                   s.w1 == kBassFullWidth;
        };
        if (below && below->present && splitByFullTool(above)) return {segs_[above->stockSeg].hi, false};
        if (above && above->present && splitByFullTool(below)) return {segs_[below->stockSeg].lo, false};
        return {segs_[near.stockSeg].lo, true};
    }

    // A full width made inside a marked full segment, or left on a marked vertex, keeps the mark.
    class MarkKeeper {
    public:
        MarkKeeper(const Resampler& r, BassBarList& out, const Piece& near, bool originalMarked)
            : out_(out), from_(out.size()), marked_(originalMarked || r.SegMarked(near)) {}
        ~MarkKeeper() {
            if (!marked_) return;
            for (size_t i = from_; i < out_.size(); ++i)
                if (BarRawWidth(out_[i]) == kBassFullWidth)
                    out_[i].bz = BarCode(kBassMarkedFull, BarLevel(out_[i]));
        }

    private:
        BassBarList& out_;
        size_t from_;
        bool marked_;
    };

    bool SegMarked(const Piece& pc) const {
        if (pc.stockSeg < 0) return false;
        const Seg& s = segs_[pc.stockSeg];
        return BarRawWidth(*s.lo) == kBassMarkedFull && BarRawWidth(*s.hi) == kBassMarkedFull;
    }

    BassMergeCursor& c_;
    const BassBarList& list_;
    const std::vector<Seg>& tools_;
    std::vector<Seg>& segs_;
    std::vector<int32_t>& levels_;
    std::vector<Piece>& pieces_;
    std::vector<int>& active_;
    std::vector<std::pair<int32_t, int32_t>>& bounds_;
    std::vector<int32_t>& toolAt_; // per tool the last level its width was taken at, then those widths
    std::vector<int32_t>& merged_;
};

// Whether the list holds a run top at level z whose upper colour is not colour.
bool TopOfOtherColourAt(const BassBarList& list, int32_t z, uint8_t colour) {
    auto it = std::lower_bound(list.begin(), list.end(), z,
                               [](const BassBar& b, int32_t level) { return BarLevel(b) < level; });
    for (; it != list.end() && BarLevel(*it) == z; ++it)
        if ((it->aux & (BassAux::Up | BassAux::Low | BassAux::Step)) == BassAux::Low && it->colU != colour)
            return true;
    return false;
}

// Buffers of board lists kept per thread by capacity class. A board that outgrows its buffer takes
// a buffer of the next class that another board gave up, and leaves its own for the next board
// growing into that class: boards trade up through the classes instead of drawing fresh heap on
// every growth (fresh heap in a worker's arena grows it a page at a time, a system call and a page
// fault each, which was a quarter of a merging worker's time).
class BoardSpares {
public:
    // Capacity class of a list of n bars: n rounded up to a multiple of 4 (8 above 32).
    static size_t ClassOf(size_t n) { return n <= 32 ? (n + 3) & ~size_t{3} : (n + 7) & ~size_t{7}; }

    // Makes list hold bars, in its own buffer when it has room.
    void Store(BassBarList& list, const BassBarList& bars) {
        if (list.capacity() >= bars.size()) {
            list.assign(bars.begin(), bars.end());
            return;
        }
        const size_t want = ClassOf(bars.size());
        BassBarList fresh;
        if (want <= kLargest && !spares_[want / 4].empty()) {
            fresh.swap(spares_[want / 4].back());
            spares_[want / 4].pop_back();
        } else {
            fresh.reserve(want);
        }
        fresh.assign(bars.begin(), bars.end());
        list.swap(fresh);
        Keep(fresh);
    }

private:
    static constexpr size_t kLargest = 128; // larger buffers go back to the heap
    static constexpr size_t kPerClass = 256;

    void Keep(BassBarList& old) {
        const size_t c = old.capacity();
        // Only buffers of a class size serve a later request of that class.
        if (c == 0 || c > kLargest || c != ClassOf(c)) return;
        std::vector<BassBarList>& kept = spares_[c / 4];
        if (kept.size() >= kPerClass) return;
        if (kept.capacity() == 0) kept.reserve(kPerClass);
        old.clear();
        kept.push_back(std::move(old));
    }

    std::vector<BassBarList> spares_[kLargest / 4 + 1];
};

// Everything a merge keeps per thread, in one place: in the shared library every access to a
// thread-local object is a call to the TLS resolver, so the merge looks its scratch up once.
struct MergeScratch {
    std::vector<Seg> tools;
    std::vector<Run> runs;
    BassBarList out;
    ResamplerScratch resampler;
    BoardSpares spares;
};

[[gnu::noinline]] MergeScratch& ThreadScratch() {
    thread_local MergeScratch scratch;
    return scratch;
}

} // namespace

BassMergeCursor BassSetupMergeCursor(SLbass* stock, int32_t tile, int32_t worker, int16_t accumulate,
                                     BassNormalMarks* marks) {
    BassMergeCursor c;
    c.stock = stock;
    c.tile = tile;
    c.worker = worker;
    c.accumulate = accumulate;
    c.marks = marks;
    return c;
}

namespace {

// The common cut of a flat tool on a level move: over a tile inside its path the packet is one run of
// full width from c up, and every stock run it reaches ends below its top. Then the boolean is a clip
// at c, made here in place with the resampling's rules for that case (its widths, normals, colours,
// marks and removed area), so that the boards come out byte for byte the same. 1: done; 0: the case
// does not hold (the list is untouched) and the resampling decides.
int ClipUnderFullRun(BassMergeCursor& c, BassBarList& list, const BassBar* packet, size_t count) {
    if (count != 2 || !Joined(packet[0])) return 0;
    const BassBar& cut = packet[0];
    const int32_t zc = BarLevel(cut), zt = BarLevel(packet[1]);
    if (zt <= zc || BarWidth(cut) != kBassFullWidth || BarWidth(packet[1]) != kBassFullWidth) return 0;
    // A run starting on a top face of another colour reaches one level lower: resampled.
    const bool runBottom = (cut.aux & (BassAux::Up | BassAux::Low)) == BassAux::Up;
    if (runBottom && zc > 0 && TopOfOtherColourAt(list, zc, cut.colL)) return 0;

    // First look only: every run the tool reaches must end under its top, the list's levels must
    // rise, no segment under c may be without width (the resampling drops those) and an unclosed
    // last run must lie out of reach.
    BassBar* v = list.data();
    const size_t n = list.size();
    bool reaches = false;
    for (size_t i = 0; i < n;) {
        size_t j = i;
        while (j < n && Joined(v[j]))
            ++j;
        const bool open = j == n;
        if (open) j = n - 1;
        const int32_t zb = BarLevel(v[i]), ze = BarLevel(v[j]);
        if (open && zb < zt && zc <= ze) return 0;
        if (ze > zc && zb < zt && ze != zb) {
            if (ze > zt) return 0;
            for (size_t k = i; k < j; ++k) {
                const int32_t z0 = BarLevel(v[k]), z1 = BarLevel(v[k + 1]);
                if (z1 < z0) return 0;
                if (z0 < zc && z1 > z0 && BarWidth(v[k]) == 0 && BarWidth(v[k + 1]) == 0) return 0;
            }
            reaches = true;
        }
        i = j + 1;
    }
    c.board = list.front().aux & BassAux::XBoard;
    if (!reaches) return 1;

    size_t w = 0;
    for (size_t i = 0; i < n;) {
        size_t j = i;
        while (j < n && Joined(v[j]))
            ++j;
        if (j == n) j = n - 1;
        const int32_t zb = BarLevel(v[i]), ze = BarLevel(v[j]);
        if (ze <= zc || zb >= zt || ze == zb) {
            for (size_t k = i; k <= j; ++k)
                v[w++] = v[k];
            i = j + 1;
            continue;
        }
        // Material under c stays as it is.
        size_t k = i;
        for (; BarLevel(v[k]) < zc; ++k)
            v[w++] = v[k];
        // Everything from c up goes: its area, segment by segment, with the width at c interpolated.
        if (c.accumulate) {
            for (size_t a = k > i ? k - 1 : i; a < j; ++a) {
                const int32_t z0 = BarLevel(v[a]), z1 = BarLevel(v[a + 1]);
                if (z1 <= z0 || z1 <= zc) continue;
                const int32_t w0 = BarWidth(v[a]), w1 = BarWidth(v[a + 1]);
                const int32_t lo = std::max(z0, zc);
                const int32_t s0 = lo == z0 ? w0 : BassInterpolateWidth(z0, w0, z1, w1, lo);
                c.removed += (z1 - lo) * 0.5 * (s0 + w1);
            }
        }
        c.changed = 1;
        if (k > i) {
            // The new top at c, on the segment from the last vertex under c.
            const BassBar& lo = v[k - 1];
            const BassBar& hi = v[k];
            const int32_t z0 = BarLevel(lo), z1 = BarLevel(hi);
            const int32_t w0 = BarWidth(lo), w1 = BarWidth(hi);
            const bool original = z1 == zc;
            const bool ms = IsMs(w0 == kBassFullWidth && w1 != kBassFullWidth ? hi : lo);
            const bool marked = (original && BarRawWidth(hi) == kBassMarkedFull) ||
                                (BarRawWidth(lo) == kBassMarkedFull && BarRawWidth(hi) == kBassMarkedFull);
            const bool fullSeg = w0 == kBassFullWidth && w1 == kBassFullWidth;
            const bool bare = !original && !fullSeg;
            BassBar top = original ? hi : fullSeg ? hi : lo;
            const int32_t width = original ? w1 : BassInterpolateWidth(z0, w0, z1, w1, zc);
            top.bz = BarCode(marked && width == kBassFullWidth ? kBassMarkedFull : width, zc);
            top.aux = static_cast<uint8_t>((top.aux & (BassAux::Curved | BassAux::XBoard)) | BassAux::Low |
                                           (ms ? BassAux::Ms : 0));
            if (bare) top.spare = top.attrL = top.attrU = 0;
            if (original) {
                std::memcpy(top.nrmL, hi.nrmL, 3);
                top.colL = hi.colL;
            } else {
                for (int d = 0; d < 3; ++d)
                    top.nrmL[d] =
                        static_cast<int8_t>(lo.nrmU[d] + (zc - z0) * (hi.nrmL[d] - lo.nrmU[d]) / (z1 - z0));
                top.colL = hi.colL;
            }
            std::memcpy(top.nrmU, cut.nrmL, 3);
            top.colU = cut.colL;
            v[w++] = top;
        }
        i = j + 1;
    }
    list.resize(w);
    return 1;
}

} // namespace

int MergeSweep(BassMergeCursor& c, BassBarList& list, const BassBar* packet, size_t count) {
    if (list.empty() || count == 0) return 0;
    const int16_t changedBefore = c.changed;
    c.changed = 0;
    if (ClipUnderFullRun(c, list, packet, count)) {
        c.changed = static_cast<int16_t>(c.changed | changedBefore);
        return 0;
    }
    c.changed = changedBefore;
    return MergeSweepResampled(c, list, packet, count);
}

int MergeSweepResampled(BassMergeCursor& c, BassBarList& list, const BassBar* packet, size_t count) {
    if (list.empty() || count == 0) return 0;
    MergeScratch& scratch = ThreadScratch();
    std::vector<Seg>& tools = scratch.tools;
    tools.clear();
    int32_t tmin = kBassTopLevel, tmax = 0;
    // Sizes taken once: the lists written in the loops could, for all the compiler knows, be them.
    const size_t np = count, nl = list.size();
    for (size_t i = 0; i + 1 < np; ++i) {
        if (!Joined(packet[i]) || BarLevel(packet[i + 1]) <= BarLevel(packet[i])) continue;
        Seg& t = AppendSeg(tools, packet[i], packet[i + 1]);
        // A tool run that starts on a top face of another colour reaches one step into
        // it, so that the face takes the tool's colour.
        const bool runBottom = (packet[i].aux & (BassAux::Up | BassAux::Low)) == BassAux::Up;
        if (runBottom && t.w0 > 0 && t.z0 > 0 && TopOfOtherColourAt(list, t.z0, packet[i].colL)) --t.z0;
        tmin = std::min(tmin, t.z0);
        tmax = std::max(tmax, BarLevel(packet[i + 1]));
    }
    if (tools.empty()) return 0;
    // Stable by rising start level. A packet holds a handful of runs: an insertion sort orders them
    // without the temporary buffer std::stable_sort allocates on every call.
    const size_t nt = tools.size();
    if (nt <= 32) {
        for (size_t i = 1; i < nt; ++i) {
            const Seg t = tools[i];
            size_t j = i;
            for (; j > 0 && t.z0 < tools[j - 1].z0; --j)
                tools[j] = tools[j - 1];
            tools[j] = t;
        }
    } else {
        std::stable_sort(tools.begin(), tools.end(), [](const Seg& a, const Seg& b) { return a.z0 < b.z0; });
    }

    // Runs of the list. Only the last run can be unclosed; when the tool reaches it the
    // list is broken: that run stays as it is, the cuts of the runs below it stay made.
    std::vector<Run>& runs = scratch.runs;
    runs.clear();
    bool broken = false;
    for (size_t i = 0; i < nl;) {
        size_t j = i;
        while (j < nl && Joined(list[j]))
            ++j;
        if (j == nl) {
            j = nl - 1;
            broken = BarLevel(list[i]) < tmax && tmin <= BarLevel(list[j]);
        }
        runs.push_back({i, j});
        i = j + 1;
    }
    c.board = list.front().aux & BassAux::XBoard;

    const int16_t changedBefore = c.changed;
    c.changed = 0;
    BassBarList& out = scratch.out;
    out.clear();
    out.reserve(nl + 8);
    Resampler rs(c, list, tools, scratch.resampler);
    const size_t nr = runs.size();
    for (size_t k = 0; k < nr; ++k) {
        const Run& r = runs[k];
        const int32_t zb = BarLevel(list[r.first]), zt = BarLevel(list[r.last]);
        if (zt <= tmin || zb >= tmax || zt == zb || (broken && k + 1 == nr)) {
            out.insert(out.end(), list.begin() + static_cast<std::ptrdiff_t>(r.first),
                       list.begin() + static_cast<std::ptrdiff_t>(r.last) + 1);
            continue;
        }
        rs.Rebuild(r, out);
    }
    // out keeps its buffer: the list takes the result in its own buffer or a spare of its class.
    if (c.changed) scratch.spares.Store(list, out);
    c.changed = static_cast<int16_t>(c.changed | changedBefore);
    return broken ? -1 : 0;
}
