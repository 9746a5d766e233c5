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

#include <cmath>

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
    if (vEnd >= s.v - d) return 0;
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

} // namespace

int RunLatheRoughing(tagLatheCycle* c) {
    SetProgramPosition(Param(c, kStartX), Param(c, kStartY), Param(c, kStartZ));
    FeedRateState& feeds = GetFeedRateState();
    feeds.savedFeed = feeds.currentFeed;
    const double spindle = GetNcInterpState().spindleSpeed;
    if (spindle != 0.0 && c->paramSet[kFeed]) {
        ApplyCycleFeedWord(GetNcInterpreterState().feedPerRevolution ? c->params[kFeed] : c->params[kFeed] * spindle,
                           false);
    }
    for (int i : kRequired)
        if (c->paramSet[i] == 0) return 1;
    const double feed = Param(c, kFeed);
    int result = 1;
    // Profiles with pockets (type II) are not cut by these passes.
    if (Param(c, kProfileType) == 1.0 && c->areas[1] != nullptr && c->areas[1]->head != nullptr) {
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
