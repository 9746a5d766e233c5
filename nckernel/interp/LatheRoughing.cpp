// The stock-removal passes of the lathe roughing cycles: passes parallel to u (Z) from the start
// line down to the profile, each a feed cut, a 45-degree retract and a rapid return, then the way
// along the finishing outline. Moves go through AxisMaskMove, so the cycle's mirror and axis
// exchange apply.

#include "cutsolid/slgeometry.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/LatheContourMoves.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "toolform/qxltoollib.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kSwitchReturnPath = 34; // TCRP
constexpr int kSwitchSkipToEnd = 50;  // TC_ROUGH_SKIPTOEND
constexpr double kSmallestDepth = 0.001;
constexpr double kProbeLength = 100000.0;
// The most passes one cycle cuts: a tiny depth over a tall profile would run without end.
constexpr double kMaxPasses = 100000.0;

// Parameter indices of the record.
constexpr int kStartX = 0, kStartY = 1, kStartZ = 2, kDepth = 9, kFeed = 10, kRetract = 21, kEntry = 22,
              kProfileType = 23, kFirstCuts = 24, kFinishMode = 26;
constexpr int kRequired[] = {kStartX, kStartY, kStartZ, kDepth, kRetract, kProfileType, kFirstCuts};

double Param(const tagLatheCycle* c, int i) {
    return c->paramSet[i] != 0 ? c->params[i] : 0.0;
}

void Rapid(const tagLatheCycle* c, tagfposuv p) {
    AxisMaskMove(c, 0, p.v, 0.0, p.u, 0.0, 0.0, 0.0);
}
void Feed(const tagLatheCycle* c, tagfposuv p) {
    AxisMaskMove(c, kMoveLinear, p.v, 0.0, p.u, 0.0, 0.0, 0.0);
}
void Move(const tagLatheCycle* c, tagfposuv p, bool feed) {
    if (feed)
        Feed(c, p);
    else
        Rapid(c, p);
}

const tagPrimList* EndElement(const tagArea* a) {
    return a->last != nullptr ? a->last : a->tail;
}

// The outline extended straight up from its end point to level, in the holder; the outline itself
// when its end already reaches the level.
const tagArea* ExtendContourToLevel(tagArea*& holder, const tagArea* outline, double level) {
    holder = slDestroyArea(holder);
    const tagPrimList* end = EndElement(outline);
    if (end == nullptr || level <= end->end.v) return outline;
    holder = slCreateArea();
    if (holder == nullptr || slCopyArea(holder, const_cast<tagArea*>(outline)) != 0) return outline;
    tagPrimList* copyEnd = holder->last != nullptr ? holder->last : holder->tail;
    const tagfposuv from = copyEnd->end;
    const wchar_t mark = holder->last != nullptr ? 2 : 0;
    slInsertAreaPrim(holder, copyEnd, 101, from, tagfposuv{from.u, level}, tagfposuv{0.0, 0.0}, mark);
    return holder;
}

struct HeldArea {
    tagArea* area = nullptr;
    ~HeldArea() { slDestroyArea(area); }
};

void EmitRoughingPass(const tagLatheCycle* c, tagfposuv p, tagfposuv q, double r, bool entry) {
    Move(c, p, entry);
    Feed(c, q);
    Feed(c, tagfposuv{q.u + r, q.v + r});
    Rapid(c, tagfposuv{p.u, p.v + r});
    Rapid(c, p);
}

// Where a pass at level v from u0 meets the outline: the nearest crossing beyond the start (the
// element that leads from the start onto the profile passes through the start itself). False when
// the probe meets nothing there.
bool PassEnd(tagArea* outline, double u0, double v, tagfposuv& end, const tagPrimList*& element) {
    tagfposuv crossings[SL_AREA_MAX_CROSS];
    tagPrimList* elements[SL_AREA_MAX_CROSS];
    const long n = slGetCrossPos(outline, tagfposuv{u0, v}, tagfposuv{u0 - kProbeLength, v}, crossings, elements);
    bool found = false;
    for (long i = 0; i < n; ++i) {
        if (u0 - crossings[i].u < kSmallestDepth) continue;
        if (!found || crossings[i].u > end.u) {
            end = crossings[i];
            element = elements[i];
        }
        found = true;
    }
    return found;
}

// Where the last pass met the outline (no element when no pass was cut).
struct LastCrossing {
    const tagPrimList* element = nullptr;
    tagfposuv point{0.0, 0.0};
};

// The passes from the level of s down to vEnd; 1 when a probe finds no crossing.
int RoughToProfile(const tagLatheCycle* c, const tagArea* outline, tagfposuv s, double vEnd, double d, double r,
                   bool entry, LastCrossing& last) {
    if (vEnd >= s.v - d) {
        // No room for a pass: the finishing runs up the whole profile as far as its end.
        last.element = EndElement(outline);
        last.point = last.element->end;
        return 0;
    }
    const double top = EndElement(outline)->end.v;
    double v = s.v;
    while (d >= kSmallestDepth) {
        v -= d;
        if (v >= top) continue;
        if (v - vEnd < 1e-10) break;
        tagfposuv end{};
        const tagPrimList* element = nullptr;
        if (!PassEnd(const_cast<tagArea*>(outline), s.u, v, end, element)) return 1;
        EmitRoughingPass(c, tagfposuv{s.u, v}, end, r, entry);
        last.element = element;
        last.point = end;
    }
    return 0;
}

void GoAlongTail(const tagLatheCycle* c, const tagArea* a) {
    if (a->last == nullptr || a->last == a->tail || a->last->next == nullptr) return;
    const tagPrimList* next = a->last->next;
    AxisMaskMoveAlongPoints(c, next, next->start, a->tail, a->tail->end);
}

int RoughMonotoneProfile(const tagLatheCycle* c, const tagArea* outline, tagfposuv s, double d, double feed,
                         double r, bool entry, bool finishMode) {
    if (feed > 0.0) AxisMaskMove(c, kMoveFeed, feed, 0.0, 0.0, 0.0, 0.0, 0.0);
    const tagPrimList* head = outline->head;
    Rapid(c, head->start);
    HeldArea extended;
    const tagArea* cut = machineSwitches[kSwitchSkipToEnd] != 0
                             ? outline
                             : ExtendContourToLevel(extended.area, outline, head->start.v);
    LastCrossing last;
    const int result = RoughToProfile(c, cut, head->start, head->end.v, d, r, entry, last);
    Move(c, head->end, entry);
    const tagPrimList* end = EndElement(outline);
    if (finishMode && last.element != nullptr && cut->head->next != nullptr) {
        // Along the profile only up to the last pass, then away from it and up to the start level.
        AxisMaskMoveAlongPoints(c, cut->head->next, cut->head->next->start, last.element, last.point);
        Feed(c, tagfposuv{last.point.u + r, last.point.v + r});
        Rapid(c, tagfposuv{last.point.u + r, s.v});
    } else if (head->next != nullptr && head != end) {
        AxisMaskMoveAlongPoints(c, head->next, head->next->start, end, end->end);
    }
    if (machineSwitches[kSwitchReturnPath] == 0) {
        Rapid(c, s);
    } else if (machineSwitches[kSwitchReturnPath] == 1) {
        Rapid(c, head->start);
        Rapid(c, s);
    }
    GoAlongTail(c, outline);
    return result;
}

// The pocket roughing: descents level by level; where the profile turns back down beside a level
// the turn point is kept as a pending pocket entry, and each pocket is roughed after the descent
// that found it (last found, first roughed).
class PocketRoughing {
public:
    PocketRoughing(const tagLatheCycle* c, tagArea* r, double retract, double change, bool entry, double clearance)
        : c_(c), r_(r), retract_(retract), change_(change), entry_(entry), clearance_(clearance) {}

    int Run(const tagArea* f, tagfposuv s, double d, double feed, bool finishMode) {
        if (feed > 0.0) AxisMaskMove(c_, kMoveFeed, feed, 0.0, 0.0, 0.0, 0.0, 0.0);
        const tagPrimList* head = r_->head;
        const tagPrimList* end = EndElement(r_);
        const double probeLevel = std::min(head->start.v, end->end.v);
        OutlinePoint cross[SL_AREA_MAX_CROSS];
        const tagfposuv from{head->start.u, probeLevel};
        if (SortedCrossings(r_, from, tagfposuv{from.u - kProbeLength, probeLevel}, cross) < 2) return 1;
        if (!((head->start.v - LowestLevel()) / d <= kMaxPasses)) return 1;
        double v = head->start.v;
        while (!(v < end->end.v))
            v -= d;
        RapidTo(head->start);
        RapidTo(cross[0].p);
        OutlinePoint endPoint;
        if (Descent(cross[0], OutlinePoint{end->end, end}, head->start.u, head->start.u - kProbeLength, v, d,
                    endPoint) != 0)
            return 1;
        while (!pending_.empty()) {
            const Pending pocket = pending_.back();
            pending_.pop_back();
            entered_.push_back(pocket.entry.p);
            OutlinePoint wall[SL_AREA_MAX_CROSS];
            const tagfposuv entry = pocket.entry.p;
            const int n = SortedCrossings(r_, entry, tagfposuv{entry.u - kProbeLength, entry.v}, wall);
            int far = -1;
            for (int i = 0; i < n && far < 0; ++i)
                if (entry.u - wall[i].p.u >= kSmallestDepth) far = i;
            if (far < 0) return 1;
            Approach(entry);
            double depth = pocket.depth;
            if (Descent(pocket.entry, pocket.end, entry.u, pocket.end.p.u, entry.v - depth, depth, endPoint, true) != 0)
                return 1;
            FeedTo(tagfposuv{tool_.u, tool_.v + retract_});
            RapidTo(tagfposuv{wall[far].p.u, tool_.v});
            RapidTo(wall[far].p);
        }
        FeedTo(tagfposuv{tool_.u, tool_.v + retract_});
        RapidTo(tagfposuv{tool_.u, head->start.v});
        WayBack(f, s);
        if (finishMode) return 0;
        const tagPrimList* fHead = f->head;
        RapidTo(fHead->start);
        if (entry_)
            FeedTo(fHead->end);
        else
            RapidTo(fHead->end);
        const tagPrimList* fEnd = EndElement(f);
        if (fHead->next != nullptr && fHead != fEnd)
            AxisMaskMoveAlongPoints(c_, fHead->next, fHead->next->start, fEnd, fEnd->end);
        tool_ = fEnd->end;
        WayBack(f, s);
        GoAlongTail(c_, f);
        return 0;
    }

private:
    struct Pending {
        OutlinePoint entry, end;
        double depth = 0.0;
    };
    static constexpr size_t kPendingPockets = 100;

    double LowestLevel() const {
        double low = r_->head->start.v;
        for (const tagPrimList* e = r_->head; e != nullptr; e = e->next)
            low = std::min({low, e->start.v, e->end.v});
        return low;
    }
    void RapidTo(tagfposuv p) {
        Rapid(c_, p);
        tool_ = p;
    }
    void FeedTo(tagfposuv p) {
        Feed(c_, p);
        tool_ = p;
    }
    void Along(OutlinePoint a, OutlinePoint b) {
        AxisMaskMoveAlongPoints(c_, a.e, a.p, b.e, b.p);
        tool_ = b.p;
    }
    void WayBack(const tagArea* f, tagfposuv s) {
        if (machineSwitches[kSwitchReturnPath] == 0) {
            RapidTo(s);
        } else if (machineSwitches[kSwitchReturnPath] == 1) {
            RapidTo(f->head->start);
            RapidTo(s);
        }
    }
    // The turn of the profile from a towards b, kept as a pending pocket entry.
    bool Turn(OutlinePoint a, OutlinePoint b, double depth, OutlinePoint& turn) {
        const tagPrimList* found = nullptr;
        tagfposuv at{};
        if (FindContourTurnPoint(a.p, a.e, b.e, &found, &at) == 0 || found == nullptr) return false;
        turn = OutlinePoint{at, found};
        const bool onTop = !pending_.empty() && slPositionCompare(pending_.back().entry.p, at) != 0;
        // A pocket once roughed is not entered again: its own descent meets its entry's turn too.
        bool roughed = false;
        for (const tagfposuv& q : entered_)
            roughed = roughed || slPositionCompare(q, at) != 0;
        if (!onTop && !roughed && pending_.size() < kPendingPockets) pending_.push_back(Pending{turn, b, depth});
        return true;
    }
    // Onto a pocket's entry from wherever the tool is.
    void Approach(tagfposuv entry) {
        if (slPositionCompare(tool_, entry) != 0) return;
        const bool retract = entry.v - tool_.v > retract_;
        if (retract) FeedTo(tagfposuv{tool_.u, tool_.v + retract_});
        if (retract)
            RapidTo(tagfposuv{tool_.u, entry.v});
        else
            FeedTo(tagfposuv{tool_.u, entry.v});
        if (std::fabs(tool_.u - entry.u) > clearance_) RapidTo(tagfposuv{entry.u + clearance_, entry.v});
        FeedTo(entry);
    }
    // Position of an element in the outline's order.
    long IndexOf(const tagPrimList* e) const {
        long i = 0;
        for (const tagPrimList* q = r_->head; q != nullptr; q = q->next, ++i)
            if (q == e) return i;
        return -1;
    }
    // One descent from p (the end of the previous pass e) with the probe from uA to uB at level v.
    // A pocket's descent (within set) takes only the crossings of the outline between its entry and
    // the end of the pass that found it: the wall before the entry belongs to the step it turns on.
    int Descent(OutlinePoint p, OutlinePoint e, double uA, double uB, double v, double& d, OutlinePoint& end,
                bool within = false) {
        OutlinePoint cross[SL_AREA_MAX_CROSS];
        const long lo = within ? IndexOf(p.e) : 0, hi = within ? IndexOf(e.e) : -1;
        for (long level = 0; level <= kMaxPasses; ++level) {
            int n = SortedCrossings(r_, tagfposuv{uA, v}, tagfposuv{uB, v}, cross);
            if (within) {
                int kept = 0;
                for (int i = 0; i < n; ++i) {
                    const long at = IndexOf(cross[i].e);
                    if (at >= lo && at <= hi) cross[kept++] = cross[i];
                }
                n = kept;
            }
            if (n < 2) {
                Along(p, e);
                end = e;
                return 0;
            }
            const OutlinePoint x0 = cross[0], x1 = cross[1];
            const tagfposuv mid{(x0.p.u + x1.p.u) / 2.0, v};
            const long above = slGetCrossPos(r_, mid, tagfposuv{mid.u, v + kProbeLength}, nullptr, nullptr);
            const long below = slGetCrossPos(r_, mid, tagfposuv{mid.u, v - kProbeLength}, nullptr, nullptr);
            OutlinePoint turn;
            if (above > 0 && below > 0) {
                Along(p, x1);
                end = Turn(x1, e, d, turn) ? turn : e;
                Along(x1, end);
                return 0;
            }
            if (above > 0) {
                end = Turn(x0, e, d, turn) ? turn : e;
                Along(p, end);
                return 0;
            }
            if (entry_ || x0.e != r_->head)
                Along(p, x0);
            else
                RapidTo(x0.p);
            FeedTo(x1.p);
            Along(x1, Turn(x1, e, d, turn) ? turn : e);
            FeedTo(tagfposuv{tool_.u, p.p.v + retract_});
            RapidTo(tagfposuv{x0.p.u, p.p.v + retract_});
            RapidTo(x0.p);
            p = x0;
            e = x1;
            d *= 1.0 + change_ / 100.0;
            if (d < kSmallestDepth) {
                Along(x0, x1);
                end = x1;
                return 0;
            }
            uA = x0.p.u;
            uB = x1.p.u;
            v -= d;
        }
        return 1;
    }

    const tagLatheCycle* c_;
    tagArea* r_;
    double retract_, change_;
    bool entry_;
    double clearance_;
    tagfposuv tool_{0.0, 0.0};
    std::vector<Pending> pending_;
    std::vector<tagfposuv> entered_;
};

} // namespace

int RunLatheRoughing(tagLatheCycle* c) {
    SetProgramPosition(Param(c, kStartX), Param(c, kStartY), Param(c, kStartZ));
    // A cycle that cuts nothing leaves the feed as it found it.
    for (int i : kRequired)
        if (c->paramSet[i] == 0) return 1;
    FeedRateState& feeds = GetFeedRateState();
    feeds.savedFeed = feeds.currentFeed;
    const double spindle = GetNcInterpState().spindleSpeed;
    const bool perRevolution = GetNcInterpreterState().feedPerRevolution != 0;
    // Per revolution the feed is taken with the spindle stopped too: the F handler reports the
    // stopped spindle and takes its stand-in speed, as for a block's own F.
    if ((spindle != 0.0 || perRevolution) && c->paramSet[kFeed])
        ApplyCycleFeedWord(perRevolution ? c->params[kFeed] : c->params[kFeed] * spindle, false);
    const double feed = Param(c, kFeed);
    int result = 1;
    if (Param(c, kProfileType) != 1.0 && c->areas[1] != nullptr && c->areas[1]->head != nullptr &&
        c->areas[2] != nullptr && c->areas[2]->head != nullptr && Param(c, kDepth) > 0.0) {
        // A profile with pockets: the roughing outline (the relief outline) up to the start level.
        const tagfposuv start = c->areas[0]->head->start;
        HeldArea extended;
        tagArea* rough = machineSwitches[kSwitchSkipToEnd] != 0
                             ? c->areas[2]
                             : const_cast<tagArea*>(ExtendContourToLevel(extended.area, c->areas[2], start.v));
        PocketRoughing pockets(c, rough, Param(c, kRetract), 0.0, Param(c, kEntry) != 0.0, 0.0);
        result = pockets.Run(c->areas[1], start, Param(c, kDepth), feed, Param(c, kFinishMode) != 0.0);
    } else if (Param(c, kProfileType) == 1.0 && c->areas[1] != nullptr && c->areas[1]->head != nullptr) {
        // The contour starts at the cycle's start point, the centre of every mirror of the outlines.
        const tagfposuv start = c->areas[0]->head->start;
        const tagPrimList* head = c->areas[1]->head;
        if (!((head->start.v - head->end.v) / Param(c, kDepth) <= kMaxPasses)) {
            PutRecord6101();
            return 1;
        }
        result = RoughMonotoneProfile(c, c->areas[1], start, Param(c, kDepth), feed, Param(c, kRetract),
                                      Param(c, kEntry) != 0.0, Param(c, kFinishMode) != 0.0);
    }
    PutRecord6101();
    return result;
}
