// Cut packet tables, and the conversion of a tile's spans into the tool's board profile:
// edge-level parity, union of the tool's extent at the two board edges, splitting of
// the spans at the union's bounds, and emission in run form.
#include "cutsolid/stock/basspacket.h"

#include <algorithm>
#include <cstring>

#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/basssort.h"

namespace {

// Highest level a bar can hold: the level shares a 32-bit code with the 11-bit width, which leaves
// 21 bits.
constexpr int32_t kTop = 0x1FFFFF;

enum Edge { kNone, kMinus, kPlus };

bool IsMs(const BassPacketEnd& e) {
    return (e.rec.aux & BassAux::Ms) != 0;
}
// Marked full counts as plain full here, so the edge tests and complements below need to know only
// one full width.
int32_t W(const BassPacketEnd& e) {
    return e.w == kBassMarkedFull ? kBassFullWidth : e.w;
}

// Ms widths are measured from the minus edge, the others from the plus edge. Width 0 therefore
// lies on the end's own edge and full width on the opposite one: an Ms end of width 1024 touches
// plus, a non-Ms end of width 1024 touches minus. Widths in between touch neither.
Edge EdgeOf(const BassPacketEnd& e) {
    if (W(e) == 0) return IsMs(e) ? kMinus : kPlus;
    if (W(e) == kBassFullWidth) return IsMs(e) ? kPlus : kMinus;
    return kNone;
}

// Records arrive in the order the triangles were shaded, which depends on the worker count and on
// how a pipeline divided the tool into blocks. Records that agree in levels and lower width (two faces
// of one tool meeting at one level) would keep that order and decide which normal a bar gets, so the
// rest of the record breaks the tie: the same spans give the same packet however they arrived.
bool RecordLess(const BassPacketRecord& a, const BassPacketRecord& b) {
    if (a.lo.z != b.lo.z) return a.lo.z < b.lo.z;
    if (a.hi.z != b.hi.z) return a.hi.z < b.hi.z;
    // At equal levels the wider end comes first. The raw width is compared, so marked full and
    // plain full are different keys here.
    if (a.lo.w != b.lo.w) return a.lo.w > b.lo.w;
    if (a.hi.w != b.hi.w) return a.hi.w > b.hi.w;
    if (const int c = std::memcmp(&a.lo.rec, &b.lo.rec, sizeof a.lo.rec)) return c < 0;
    return std::memcmp(&a.hi.rec, &b.hi.rec, sizeof a.hi.rec) < 0;
}

// After sorting, entries 0 and 1, 2 and 3 and so on bound the stretches where the tool covers that
// edge. This reading needs an even count, which the caller has to establish before it builds
// intervals.
void CollectLevels(const std::vector<BassPacketRecord>& recs, std::vector<int32_t>& minus,
                   std::vector<int32_t>& plus) {
    minus.clear();
    plus.clear();
    for (const BassPacketRecord& r : recs) {
        for (const BassPacketEnd* e : {&r.lo, &r.hi}) {
            const Edge edge = EdgeOf(*e);
            if (edge == kMinus)
                minus.push_back(e->z);
            else if (edge == kPlus)
                plus.push_back(e->z);
        }
    }
    const auto less = [](int32_t a, int32_t b) { return a < b; };
    BassStableSort(minus.data(), minus.data() + minus.size(), less);
    BassStableSort(plus.data(), plus.data() + plus.size(), less);
}

// Opening (+1) or closing (-1) sense of an edge end, from the vertical component of its normals.
int Sense(const BassPacketRecord& r, bool lower) {
    // The end's own normals are asked first, then those of the other end; the first non-zero
    // vertical component decides.
    const BassPacketEnd& self = lower ? r.lo : r.hi;
    const BassPacketEnd& other = lower ? r.hi : r.lo;
    for (int8_t c : {self.rec.nrmL[2], self.rec.nrmU[2], other.rec.nrmL[2], other.rec.nrmU[2]}) {
        if (c > 0) return 1;
        if (c < 0) return -1;
    }
    // With all four vertical components zero, only the widths are left to tell an opening from a
    // closing end.
    if (lower) return (W(r.lo) == 0 || W(r.hi) == kBassFullWidth) ? 1 : -1;
    return (W(r.hi) == 0 || W(r.lo) == kBassFullWidth) ? -1 : 1;
}

// Moves one end that lies a single step from the edge of the odd list onto it.
bool RepairParity(std::vector<BassPacketRecord>& recs, Edge odd) {
    // Edge ends should alternate between opening and closing, beginning with an opening. The first
    // one out of turn sets stop; without one the search runs to the last record. This relies on
    // the records being sorted already.
    size_t lastGood = 0, stop = recs.empty() ? 0 : recs.size() - 1;
    int expected = 1;
    bool broke = false;
    for (size_t i = 0; i < recs.size() && !broke; ++i) {
        for (bool lower : {true, false}) {
            const BassPacketEnd& e = lower ? recs[i].lo : recs[i].hi;
            if (EdgeOf(e) != odd) continue;
            if (Sense(recs[i], lower) != expected) {
                stop = i;
                broke = true;
                break;
            }
            lastGood = i;
            expected = -expected;
        }
    }
    // The missing edge end is looked for between the last end that fitted and the break. For the
    // minus edge an Ms width of 1 becomes 0, or a non-Ms width of 1023 becomes 1024. Such an end
    // touched no edge before, so the move adds exactly one level to the odd list and leaves the
    // other list alone.
    for (size_t i = lastGood; i <= stop && i < recs.size(); ++i) {
        for (BassPacketEnd* e : {&recs[i].lo, &recs[i].hi}) {
            const bool ms = IsMs(*e);
            const bool towardZero = odd == kMinus ? ms : !ms;
            if (towardZero && e->w == 1) {
                e->w = 0;
                return true;
            }
            if (!towardZero && e->w == 1023) {
                e->w = 1024;
                return true;
            }
        }
    }
    return false;
}

// The stretch must fit inside a single pair, bounds included: with pairs 0-5 and 5-9, the stretch
// 3-7 is not covered. Callers pass neighbouring bounds, so no pair starts or ends within the
// stretch.
bool Covers(const std::vector<int32_t>& pairs, int32_t a, int32_t b) {
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] <= a && b <= pairs[i + 1]) return true;
    return false;
}

// A pair of zero height means that the tool only touches the edge at this level.
bool HasPointPair(const std::vector<int32_t>& pairs, int32_t z) {
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] == z && pairs[i + 1] == z) return true;
    return false;
}

// Union of the minus-edge and plus-edge pairs, cut at every bound.
bool BuildIntervals(BassPacketScratch& s) {
    // The kind of an interval is a bit set: 1 for the minus edge, 2 for the plus edge, 3 where the
    // tool covers both.
    const auto& A = s.minusLevels;
    const auto& B = s.plusLevels;
    s.raw.clear();
    if (A.size() % 2 || B.size() % 2) return false;
    if (A.empty()) {
        for (size_t i = 0; i + 1 < B.size(); i += 2)
            if (B[i] != B[i + 1]) s.raw.push_back({2, 0, B[i], B[i + 1]});
    } else if (B.empty()) {
        for (size_t i = 0; i + 1 < A.size(); i += 2)
            s.raw.push_back({1, 0, A[i], A[i + 1]});
    } else {
        std::vector<int32_t>& bounds = s.bounds;
        // Minus pair 10-30 and plus pair 20-40 give the bounds 10, 20, 30, 40 and so the intervals
        // 10-20 of kind 1, 20-30 of kind 3 and 30-40 of kind 2.
        bounds.assign(A.begin(), A.end());
        bounds.insert(bounds.end(), B.begin(), B.end());
        std::sort(bounds.begin(), bounds.end());
        bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
        for (size_t i = 0; i < bounds.size(); ++i) {
            const int32_t z = bounds[i];
            const bool pa = HasPointPair(A, z), pb = HasPointPair(B, z);
            // A touch gets an interval of its own only if the stretch just below is uncovered;
            // otherwise it already lies on the bound of that stretch.
            if ((pa || pb) && !(i > 0 && (Covers(A, bounds[i - 1], z) || Covers(B, bounds[i - 1], z)))) {
                const int32_t kind = (pa || Covers(A, z, z) ? 1 : 0) | (pb || Covers(B, z, z) ? 2 : 0);
                s.raw.push_back({kind, 0, z, z});
            }
            // The last bound starts no stretch, but it can still be a touch, so the loop ends here
            // and not before the test above.
            if (i + 1 == bounds.size()) break;
            const int32_t kind =
                (Covers(A, z, bounds[i + 1]) ? 1 : 0) | (Covers(B, z, bounds[i + 1]) ? 2 : 0);
            if (kind) s.raw.push_back({kind, 0, z, bounds[i + 1]});
        }
    }
    s.intervals.clear();
    for (size_t i = 0; i < s.raw.size(); ++i) {
        BassCutInterval iv = s.raw[i];
        // Intervals outside the level range are dropped, as are those that reach it only at level
        // 0 or kTop. The rest is clamped, so -5 to 3 becomes 0 to 3.
        if (iv.lo > kTop - 1 || iv.hi < 1) continue;
        iv.lo = std::max(iv.lo, 0);
        iv.hi = std::min(iv.hi, kTop);
        // Clamping cannot flatten a proper interval, since it starts below kTop and ends above 0.
        // Only touches get here, and they survive only next to a neighbour that shares their
        // level.
        if (iv.hi <= iv.lo) {
            const bool touchPrev = i > 0 && s.raw[i - 1].hi == iv.lo;
            const bool touchNext = i + 1 < s.raw.size() && s.raw[i + 1].lo == iv.hi;
            if (!touchPrev && !touchNext) continue;
        }
        s.intervals.push_back(iv);
    }
    // Flag 1 marks the start of a chain of touching intervals and flag 2 its end. In 10-20, 20-30,
    // 30-40 only the first gets 1 and only the last gets 2; these flags later decide where a run
    // opens and closes.
    for (size_t i = 0; i < s.intervals.size(); ++i) {
        if (i == 0 || s.intervals[i - 1].hi < s.intervals[i].lo) {
            s.intervals[i].flags |= 1;
            if (i > 0) s.intervals[i - 1].flags |= 2;
        }
    }
    if (!s.intervals.empty()) s.intervals.back().flags |= 2;
    return true;
}

// The end of a record at level z, interpolated between its two ends.
BassPacketEnd InterpolateEnd(const BassPacketRecord& r, int32_t z) {
    if (z == r.lo.z) return r.lo;
    if (z == r.hi.z) {
        BassPacketEnd e = r.hi;
        // The upper normal of the high end belongs to what lies above the record, so the normal of
        // the record itself replaces it.
        std::memcpy(e.rec.nrmU, e.rec.nrmL, 3);
        return e;
    }
    BassPacketEnd e = r.lo;
    // Not zero as long as z lies within the record: with equal levels the first test has already
    // returned.
    const int32_t dz = r.hi.z - r.lo.z;
    if (r.lo.w != r.hi.w) {
        // Widths 0 at level 10 and 1000 at level 20 give 300 at level 13. A result of 0 or 1024 is
        // pulled back by one step, because those values would claim that an inner point reaches an
        // edge.
        int32_t w = r.lo.w + (z - r.lo.z) * (r.hi.w - r.lo.w) / dz;
        if (w == 0) w = 1;
        if (w == 1024) w = 1023;
        e.w = w;
    }
    for (int i = 0; i < 3; ++i) {
        const int32_t c = r.lo.rec.nrmU[i] + (z - r.lo.z) * (r.hi.rec.nrmL[i] - r.lo.rec.nrmU[i]) / dz;
        // Both sides get the same normal, as the point lies within one face and forms no crease.
        e.rec.nrmU[i] = e.rec.nrmL[i] = static_cast<int8_t>(c);
    }
    e.z = z;
    return e;
}

// Builds the bar list from ends that arrive by ascending level. Ends at one level are merged,
// stored as a step pair or moved apart; a step pair is a closing bar followed by an opening bar of
// the same level, both marked Step.
class Emitter {
public:
    explicit Emitter(BassBarList& out) : out_(out) {}

    // Level of the newest bar, -1 before the first. Ends below it are ignored, so code that pushes
    // a bar without Emit must set it if more ends follow.
    int32_t last = -1;

    // Type 1 opens a run, 2 closes it and 0 is an inner vertex. An interpolated point may start a
    // step at a level that already has a bar.
    void Emit(int32_t z, int32_t w, const BassPacketEnd& end, int type, bool interpolatedPoint) {
        if (w == kBassMarkedFull) w = kBassFullWidth;
        if (w > kBassFullWidth || z < last) return;
        const uint8_t eaux = end.rec.aux;
        if (z == last && !out_.empty()) {
            BassBar& B = out_.back();
            const bool sameSide = (B.aux & BassAux::Ms) == (eaux & BassAux::Ms);
            if (BarWidth(B) == kBassFullWidth || w == kBassFullWidth || sameSide) {
                // A second bar at this level is wanted only where the run below is complete, the
                // widths differ, and the end is interpolated or just one of the two comes from a
                // level trace (bit 2).
                const bool appendInstead =
                    (B.aux & BassAux::Low) && type == 0 && w != BarWidth(B) &&
                    (interpolatedPoint || ((eaux & 2) && !(eaux & BassAux::Low) && !(B.aux & 2)) ||
                     (!(eaux & 2) && (B.aux & 2)));
                if (!appendInstead) {
                    // Merged ends keep the larger width: 300 and then 500 at one level leave a
                    // single bar of 500.
                    B.bz = BarCode(std::max(w, BarRawWidth(B)), BarLevel(B));
                    B.aux = static_cast<uint8_t>((B.aux & ~BassAux::Curved) | (eaux & BassAux::Curved));
                    // Bit 1 marks the lower end of a rising piece, so its normal describes the
                    // side above the bar. An upper end that meets a level trace supplies the
                    // normal below instead.
                    if (eaux & 1) {
                        std::memcpy(B.nrmU, end.rec.nrmL, 3);
                    } else if (eaux & 2) {
                        const int across = (B.aux & BassAux::XBoard) ? 1 : 0;
                        if (end.rec.nrmL[across] == 0) std::memcpy(B.nrmU, end.rec.nrmL, 3);
                        B.aux |= 2;
                    } else if (B.aux & 2) {
                        std::memcpy(B.nrmL, end.rec.nrmL, 3);
                    }
                    return;
                }
            }
        }
        BassBar n{};
        // Copies the whole record over the bar's fields from nrmU on. Both types must keep these
        // fields in the same order and size.
        std::memcpy(&n.nrmU, &end.rec, sizeof end.rec);
        uint8_t aux = eaux & static_cast<uint8_t>(~(BassAux::Up | BassAux::Low));
        if (type == 1 || out_.empty()) {
            aux |= BassAux::Up;
        } else if (type == 0) {
            aux |= BassAux::Up | BassAux::Low;
        } else {
            // A closing end with no open run beneath it has nothing to close and is dropped.
            if (!(out_.back().aux & BassAux::Up)) return;
            aux |= BassAux::Low;
        }
        n.aux = aux;
        int32_t level = z;
        if (!out_.empty() && BarLevel(out_.back()) == z) {
            BassBar& B = out_.back();
            const bool partialBoth = BarWidth(B) < kBassFullWidth && w < kBassFullWidth;
            // Partial widths from opposite edges cannot share a level, so the second bar moves up
            // by one: Ms width 200 at level 500 is followed by the other side at 501, as the start
            // of a new run.
            if (partialBoth && (B.aux & BassAux::Ms) != (aux & BassAux::Ms)) {
                ++level;
                n.aux &= static_cast<uint8_t>(~BassAux::Low);
                // Above kTop there is no room for the moved bar. The run then ends at B, or B goes
                // too if it had only just opened.
                if (level > kTop) {
                    if (!(B.aux & BassAux::Low))
                        out_.pop_back();
                    else
                        B.aux &= static_cast<uint8_t>(~BassAux::Up);
                    return;
                }
            } else {
                B.aux |= BassAux::Step;
                n.aux |= BassAux::Step;
                n.aux &= static_cast<uint8_t>(~BassAux::Low);
            }
        } else {
            // Only now is the level below complete. Collapsing earlier would be premature, since a
            // later end at that level could still widen the upper step bar.
            CollapseEqualSteps();
        }
        if (!(n.aux & BassAux::Low) && !out_.empty()) {
            // A vertex that opens material closes whatever run is still open below it.
            BassBar& B = out_.back();
            if (!(B.aux & BassAux::Low)) {
                // The popped bar opened a run of no height; its lower partner, if any, is then no
                // longer half of a step.
                out_.pop_back();
                if (!out_.empty()) out_.back().aux &= static_cast<uint8_t>(~BassAux::Step);
            } else if (B.aux & BassAux::Up) {
                B.aux &= static_cast<uint8_t>(~BassAux::Up);
            }
        }
        n.bz = BarCode(w, level);
        out_.push_back(n);
        // After a move this is one above the requested level, so further ends at the old level are
        // ignored.
        last = level;
    }

    // Two step vertices of equal width left below a higher vertex are one inner vertex.
    void CollapseEqualSteps() {
        const size_t n = out_.size();
        if (n < 2) return;
        BassBar& B = out_[n - 1];
        BassBar& P = out_[n - 2];
        if ((B.aux & BassAux::Step) && (P.aux & BassAux::Step) && BarRawWidth(B) == BarRawWidth(P)) {
            P.aux = static_cast<uint8_t>((P.aux & ~BassAux::Step) | BassAux::Up | BassAux::Low);
            // P already holds the normal below the step and takes over the one above it from B.
            std::memcpy(P.nrmU, B.nrmU, 3);
            out_.pop_back();
        }
    }

private:
    BassBarList& out_;
};

} // namespace

void BassPacketTable::Init(int32_t w, int32_t h) {
    // One slot more than there are tiles; the casts come first so that the product is not formed
    // in 32 bits.
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h) + 1;
    // Clearing first makes resize build new lists; resize alone would keep the old records.
    xLists.clear();
    yLists.clear();
    xLists.resize(n);
    yLists.resize(n);
    width = w;
}

void BassPacketTable::Clear() {
    for (auto& l : xLists)
        l.Clear();
    for (auto& l : yLists)
        l.Clear();
}

void BassPacketTable::AddSpan(int32_t n, int32_t loZ, int32_t loW, const tagNrm8x2s& loRec, int32_t hiZ,
                              int32_t hiW, const tagNrm8x2s& hiRec) {
    // The lower record alone picks the board, so both ends must belong to the same one.
    BassPacketList& list = (loRec.aux & BassAux::XBoard) ? xLists[Slot(n)] : yLists[Slot(n)];
    list.records.push_back({{loZ, loW, loRec}, {hiZ, hiW, hiRec}});
    // The range is widened downwards by loZ and upwards by hiZ only, so callers must pass loZ <=
    // hiZ; ToBars rejects lists by this range.
    list.zMin = std::min(list.zMin, loZ);
    list.zMax = std::max(list.zMax, hiZ);
}

void BuildStockPacketTable(SLbass* stock) {
    if (!stock || !stock->pExt) return;
    SLbassExt* e = stock->pExt;
    // The stock owns its table. Pointers to lists of the old one are invalid from here on.
    delete e->pTileRecords;
    e->pTileRecords = new BassPacketTable();
    e->pTileRecords->Init(e->nTileCntX, e->nTileCntY);
}

// Returns 0 with the bars, possibly none, or -1 when the spans give no consistent profile; out may
// then hold part of a list. The levels lo and hi only reject a list that lies outside them and do
// not clip the result. Records are sorted and repaired in place.
int BassPacketList::ToBars(BassPacketScratch& s, int32_t lo, int32_t hi, BassBarList& out) {
    out.clear();
    if (records.empty() || zMax < lo || zMin > hi) return 0;
    // Records that tie are equal byte for byte, so a stable order is the only order.
    BassStableSort(records.data(), records.data() + records.size(), RecordLess);
    CollectLevels(records, s.minusLevels, s.plusLevels);
    while (s.minusLevels.size() % 2) {
        if (!RepairParity(records, kMinus)) return -1;
        CollectLevels(records, s.minusLevels, s.plusLevels);
    }
    while (s.plusLevels.size() % 2) {
        if (!RepairParity(records, kPlus)) return -1;
        CollectLevels(records, s.minusLevels, s.plusLevels);
    }
    if (!BuildIntervals(s)) return -1;
    const auto& iv = s.intervals;
    if (iv.empty()) return 0;

    // Split every record at the bounds of the intervals it crosses.
    s.pieces.clear();
    // Records ascend by lower level, so the search for the first interval resumes where the
    // previous record left it.
    size_t k = 0;
    for (BassPacketRecord r : records) {
        // Bits 1 and 2 serve as working marks from here on: 1 for the lower end of a rising piece,
        // 2 for a level trace. The loop works on a copy, so the stored records keep their bits.
        for (BassPacketEnd* e : {&r.lo, &r.hi})
            e->rec.aux &= static_cast<uint8_t>(~3);
        const bool differ = r.lo.z != r.hi.z;
        if (differ) r.lo.rec.aux |= 1;
        while (k > 0 && r.lo.z < iv[k].lo)
            --k;
        while (k + 1 < iv.size() && iv[k].hi < r.lo.z)
            ++k;
        // A level trace on a shared bound goes to the interval that covers both edges: at level 20
        // between 10-20 of kind 1 and 20-30 of kind 3 it joins the second and comes out at full
        // width.
        if (!differ && r.lo.z == iv[k].hi && iv[k].kind != 3 && k + 1 < iv.size() &&
            iv[k + 1].lo == iv[k].hi && iv[k + 1].kind == 3)
            ++k;
        if (iv[k].hi < r.lo.z || iv[k].lo > r.hi.z) continue;
        if (!differ) {
            if (r.lo.z >= iv[k].lo) {
                BassPacketRecord p = r;
                p.lo.rec.aux |= 2;
                p.hi.rec.aux |= 2;
                s.pieces.push_back({p, static_cast<int32_t>(k), false});
            }
            continue;
        }
        // With intervals 10-20, 20-30 and 30-40, a record from 15 to 35 yields the pieces 15-20,
        // 20-30 and 30-35.
        for (size_t j = k; j < iv.size() && iv[j].lo <= r.hi.z; ++j) {
            const int32_t z0 = std::max(r.lo.z, iv[j].lo);
            const int32_t z1 = std::min(r.hi.z, iv[j].hi);
            if (z1 < z0) continue;
            BassPacketRecord p{InterpolateEnd(r, z0), InterpolateEnd(r, z1)};
            p.lo.z = z0;
            p.hi.z = z1;
            p.lo.rec.aux &= static_cast<uint8_t>(~3);
            p.hi.rec.aux &= static_cast<uint8_t>(~3);
            if (z0 != z1) p.lo.rec.aux |= 1;
            // A piece that shrinks to a point on the outer bound of a chain is treated as a level
            // trace.
            if (z0 == z1 &&
                ((z0 == iv[j].lo && (iv[j].flags & 1)) || (z0 == iv[j].hi && (iv[j].flags & 2)))) {
                p.lo.rec.aux = static_cast<uint8_t>((p.lo.rec.aux & ~1) | 2);
                p.hi.rec.aux |= 2;
            }
            if (z0 > r.lo.z && j > 0 && iv[j - 1].hi < iv[j].lo) p.lo.rec.aux |= 1;
            s.pieces.push_back({p, static_cast<int32_t>(j), z0 != r.lo.z});
        }
    }
    // Splitting breaks the order: the piece 30-35 of one record precedes the next record, which
    // may start at 16. Emit ignores ends that go back down, so the pieces are sorted again.
    BassStableSort(
        s.pieces.data(), s.pieces.data() + s.pieces.size(),
        [](const BassPacketPiece& a, const BassPacketPiece& b) { return RecordLess(a.rec, b.rec); });

    Emitter em(out);
    if (iv.front().lo == 0 && iv.front().kind == 3) {
        BassBar cap{};
        cap.bz = BarCode(kBassFullWidth, 0);
        cap.nrmU[2] = cap.nrmL[2] = 127;
        cap.aux = static_cast<uint8_t>((records.front().lo.rec.aux & 0x8A) | 0x0A | BassAux::Up);
        out.push_back(cap);
        // The cap bypasses Emit; with this set, ends at level 0 merge into it instead of forming a
        // step.
        em.last = 0;
    }
    // Bounds inside a chain give 0, so neighbouring intervals form one continuous run.
    auto typeOf = [&](const BassPacketEnd& e, const BassCutInterval& i) {
        if (e.z == i.lo && (i.flags & 1)) return 1;
        if (e.z == i.hi && (i.flags & 2)) return 2;
        return 0;
    };
    for (const BassPacketPiece& piece : s.pieces) {
        BassPacketEnd L = piece.rec.lo, U = piece.rec.hi;
        const BassCutInterval& cur = iv[piece.interval];
        const int kind = cur.kind;
        if (L.z == U.z) {
            // A level trace that begins and ends inside the tile has its left end measured
            // from the plus side and its right end from the minus side; the edge the interval
            // belongs to picks the end whose width reaches that edge.
            if (kind == 3) {
                em.Emit(L.z, kBassFullWidth, L, typeOf(L, cur), false);
                continue;
            }
            const bool wantMs = kind == 1;
            if (IsMs(L) == wantMs) {
                em.Emit(L.z, W(L), L, typeOf(L, cur), false);
            } else if (IsMs(U) != wantMs && (W(L) == kBassFullWidth || W(U) == kBassFullWidth)) {
                // Neither end is measured from the wanted edge, so both are measured again from
                // the other side: widths 1024 and 700 become 0 and 324. Emitted at one level, they
                // normally merge into 324.
                for (BassPacketEnd* e : {&L, &U}) {
                    e->rec.aux = static_cast<uint8_t>(e->rec.aux ^ BassAux::Ms);
                    e->w = kBassFullWidth - W(*e);
                }
                em.Emit(L.z, L.w, L, typeOf(L, cur), false);
                em.Emit(U.z, U.w, U, typeOf(U, cur), false);
            } else if (IsMs(U) == wantMs) {
                em.Emit(U.z, W(U), U, typeOf(U, cur), false);
            }
            continue;
        }
        // Widths along a proper piece are interpolated, so its ends must share a side.
        if (IsMs(L) != IsMs(U)) return -1;
        if (kind == 3) {
            // A touching neighbour of kind 3 carries on at full width and needs no vertex at the
            // bound. A neighbour that covers one edge accepts only an end measured from that edge.
            auto blocked = [&](const BassCutInterval* nb, const BassPacketEnd& e) {
                return nb && (nb->kind == 3 || (nb->kind == 1 && !IsMs(e)) || (nb->kind == 2 && IsMs(e)));
            };
            const BassCutInterval* below =
                piece.interval > 0 && iv[piece.interval - 1].hi == cur.lo ? &iv[piece.interval - 1] : nullptr;
            const BassCutInterval* above =
                static_cast<size_t>(piece.interval) + 1 < iv.size() && iv[piece.interval + 1].lo == cur.hi
                    ? &iv[piece.interval + 1]
                    : nullptr;
            if (L.z == cur.lo && !blocked(below, L)) {
                L.rec.aux = static_cast<uint8_t>((L.rec.aux | 0x22) & ~BassAux::Low);
                em.Emit(L.z, kBassFullWidth, L, typeOf(L, cur), false);
            }
            if (U.z == cur.hi && !blocked(above, U)) {
                U.rec.aux = static_cast<uint8_t>((U.rec.aux | 0x12) & ~BassAux::Up);
                em.Emit(U.z, kBassFullWidth, U, typeOf(U, cur), false);
            }
            continue;
        }
        // In an interval that covers one edge, only pieces measured from that edge shape the
        // board.
        if (IsMs(L) != (kind == 1)) continue;
        if (U.z < em.last) continue;
        if (L.z >= em.last) {
            em.Emit(L.z, W(L), L, typeOf(L, cur), false);
        } else {
            // The profile has already passed the start of this piece, so it joins at the newest
            // level: with last = 25, a piece from 20 to 30 with widths 100 to 200 enters at width
            // 150.
            const BassPacketEnd mid = InterpolateEnd(piece.rec, em.last);
            em.Emit(em.last, W(mid), mid, 0, true);
        }
        em.Emit(U.z, W(U), U, typeOf(U, cur), false);
    }

    if (!out.empty() && iv.back().hi == kTop && iv.back().kind == 3) {
        BassBar& b = out.back();
        // Counterpart of the cap at level 0: a bar already at kTop is widened to full, otherwise
        // an open run gets a closing cap there.
        if (BarLevel(b) == kTop) {
            b.bz = BarCode(kBassFullWidth, kTop);
            b.nrmU[0] = b.nrmU[1] = 0;
            b.nrmU[2] = -127;
            b.aux |= 2;
        } else if (b.aux & BassAux::Up) {
            // The cap is pushed without Emit, so a pending step pair has to be collapsed here.
            em.CollapseEqualSteps();
            BassBar cap{};
            cap.bz = BarCode(kBassFullWidth, kTop);
            cap.nrmU[2] = cap.nrmL[2] = -127;
            cap.aux = static_cast<uint8_t>((records.front().lo.rec.aux & 0x8A) | 0x0A | BassAux::Low);
            out.push_back(cap);
        }
    }
    // A last bar without Low opened a run that got no end; it is removed together with the step
    // mark of its partner.
    if (!out.empty() && !(out.back().aux & BassAux::Low)) {
        out.pop_back();
        if (!out.empty()) out.back().aux &= static_cast<uint8_t>(~BassAux::Step);
    }
    // Nothing follows the last bar, so an inner vertex in that place becomes a closing one.
    if (!out.empty() && (out.back().aux & BassAux::Up)) out.back().aux &= static_cast<uint8_t>(~BassAux::Up);
    return 0;
}
