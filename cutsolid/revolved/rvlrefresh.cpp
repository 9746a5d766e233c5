// Profile refresh: arc pieces merged back into whole arcs, neighbours trimmed or extended to their
// crossing (or a tangent or closest point), elements cut away dropped, and the result divided again.
#include "cutsolid/revolved/rvlrefresh.h"

#include <cmath>
#include <utility>

#include "cutsolid/revolved/rvlinternal.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/wireframe/wfinternal.h"

namespace cutsolid::revolved {

namespace {

constexpr double kJoinGap = 1e-5;      // neighbours closer than this are taken as joined
constexpr double kSameCentre = 1e-5;   // arc pieces of one arc share their centre within this
constexpr double kCrossTolerance = 1e-7;
constexpr double kShortest = 1e-10;    // elements and final gaps below this are not emitted
constexpr double kTouching = 1e-4;     // two arcs touching from outside
constexpr double kLineGap = 1e-7;      // gaps the straight copy closes
constexpr int32_t kLinePieces = 1;
constexpr int32_t kArcPieces = 36;

bool IsArcKind(int32_t kind) {
    return kind == RVL_ARC_CW || kind == RVL_ARC_CCW;
}
bool IsArc(const tagWireframe& w) {
    return w.kind == WF_ARC;
}

double Dist(qxpos a, qxpos b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Profile point (x, z) as the wireframe point (z, x), and back.
qxpos ToWire(qxpos p) {
    return {p.z, p.x, 0.0};
}
qxpos ToProfile(qxpos w) {
    return {w.y, 0.0, w.x};
}

qxpos Centre(const tagWireframe& a) {
    return {a.v[0], a.v[1], 0.0};
}
double Radius(const tagWireframe& a) {
    return a.v[3];
}
double AngleAbout(const tagWireframe& arc, qxpos p) {
    return WfAngleDeg(p.x - arc.v[0], p.y - arc.v[1]);
}
qxpos ArcAt(const tagWireframe& arc, double degrees) {
    const double a = degrees * kWfDegToRad;
    return {arc.v[0] + arc.v[3] * std::cos(a), arc.v[1] + arc.v[3] * std::sin(a), 0.0};
}

qxpos StartOf(const tagWireframe& w) {
    return IsArc(w) ? ArcAt(w, w.v[4]) : qxpos{w.v[0], w.v[1], 0.0};
}
qxpos EndOf(const tagWireframe& w) {
    return IsArc(w) ? ArcAt(w, w.v[5]) : qxpos{w.v[3], w.v[4], 0.0};
}
void SetLineStart(tagWireframe& w, qxpos p) {
    w.v[0] = p.x;
    w.v[1] = p.y;
}
void SetLineEnd(tagWireframe& w, qxpos p) {
    w.v[3] = p.x;
    w.v[4] = p.y;
}
// Sets the end (or start) of either kind to lie at (or towards) the point.
void SetEnd(tagWireframe& w, qxpos p) {
    if (IsArc(w))
        w.v[5] = AngleAbout(w, p);
    else
        SetLineEnd(w, p);
}

double Dot(qxpos a, qxpos b) {
    return a.x * b.x + a.y * b.y;
}
qxpos Sub(qxpos a, qxpos b) {
    return {a.x - b.x, a.y - b.y, 0.0};
}

// Angle in [0, 360).
double Wrap360(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

// Angular distance travelled from `from` to `to` in the arc's direction.
double Travel(const tagWireframe& arc, double from, double to) {
    return arc.direction == WF_CW ? Wrap360(from - to) : Wrap360(to - from);
}

// The angle lies on the arc's span (a span of no sweep is the full circle).
bool InSpan(const tagWireframe& arc, double angle) {
    const double sweep = Travel(arc, arc.v[4], arc.v[5]);
    if (sweep == 0.0) return true;
    return Travel(arc, arc.v[4], angle) <= sweep + 1e-9;
}

void BuildLine(SLg2line* l, const tagWireframe& w) {
    slG2BuildLine2Vrtx(l, w.v[0], w.v[1], w.v[3], w.v[4]);
}
bool Degenerate(const tagWireframe& line) {
    return std::hypot(line.v[3] - line.v[0], line.v[4] - line.v[1]) < kShortest;
}

// Foot of the perpendicular from p onto the unbounded line of `line`.
qxpos Foot(const tagWireframe& line, qxpos p) {
    const qxpos a{line.v[0], line.v[1], 0.0};
    const qxpos d = Sub(qxpos{line.v[3], line.v[4], 0.0}, a);
    const double len2 = Dot(d, d);
    if (!(len2 > 0)) return a;
    const double t = Dot(Sub(p, a), d) / len2;
    return {a.x + t * d.x, a.y + t * d.y, 0.0};
}

// Segment from a to b crosses `other` within its bounds.
bool SegmentMeets(qxpos a, qxpos b, const tagWireframe& other) {
    const qxpos d = Sub(b, a);
    if (!IsArc(other)) {
        const qxpos p{other.v[0], other.v[1], 0.0};
        const qxpos e = Sub(qxpos{other.v[3], other.v[4], 0.0}, p);
        const double den = d.x * e.y - d.y * e.x;
        if (std::fabs(den) < 1e-14) return false;
        const qxpos ap = Sub(p, a);
        const double t = (ap.x * e.y - ap.y * e.x) / den;
        const double u = (ap.x * d.y - ap.y * d.x) / den;
        return t >= 0 && t <= 1 && u >= 0 && u <= 1;
    }
    // |a + t d - c| = r: a quadratic in t.
    const qxpos f = Sub(a, Centre(other));
    const double qa = Dot(d, d), qb = 2 * Dot(f, d), qc = Dot(f, f) - Radius(other) * Radius(other);
    const double disc = qb * qb - 4 * qa * qc;
    if (!(qa > 0) || disc < 0) return false;
    const double root = std::sqrt(disc);
    for (const double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
        if (t < 0 || t > 1) continue;
        if (InSpan(other, AngleAbout(other, qxpos{a.x + t * d.x, a.y + t * d.y, 0.0}))) return true;
    }
    return false;
}

// The emitted profile of one pass, with the end of the element emitted last.
struct Emitter {
    bool any = false;
    qxpos lastEnd{0, 0, 0};

    void Emit(const tagWireframe& w, const tagRvlForms& record) {
        const qxpos s = RoundPointToGrid(ToProfile(StartOf(w)));
        const qxpos e = RoundPointToGrid(ToProfile(EndOf(w)));
        if (std::hypot(e.x - s.x, e.z - s.z) < kShortest) return;
        if (IsArc(w)) {
            const int32_t kind = w.direction == WF_CW ? RVL_ARC_CW : RVL_ARC_CCW;
            slRvl2Lines(kind, s, e, RoundPointToGrid(ToProfile(Centre(w))), record.color, record.attr, record.aux,
                        AppendRvlPiece, kArcPieces);
        } else {
            slRvl2Lines(RVL_LINE, s, e, qxpos{0, 0, 0}, record.color, record.attr, record.aux, AppendRvlPiece,
                        kLinePieces);
        }
        any = true;
        lastEnd = e;
    }
};

bool Finite(const qxpos& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
bool FiniteProfile(const tagRvlForms* f) {
    for (; f != nullptr; f = f->next) {
        if (!Finite(f->start) || !Finite(f->end)) return false;
        if (IsArcKind(f->kind) && (!Finite(f->center) || !std::isfinite(f->radius))) return false;
    }
    return true;
}

void TakeSettings(tagRvls* out, const tagRvls* in) {
    out->color = in->color;
    out->stepCount = in->stepCount;
    out->subGrid = in->subGrid;
}

bool SameCentre(const tagRvlForms* a, const tagRvlForms* b) {
    return std::fabs(a->center.x - b->center.x) <= kSameCentre &&
           std::fabs(a->center.z - b->center.z) <= kSameCentre;
}

// The converted element with the record it came from.
struct Piece {
    tagWireframe wire;
    const tagRvlForms* record;
};

// Joins the neighbours; `dropped` tells which of them a join found cut away: 0 none, 1 the previous,
// 2 the current. 0, -1 when a step fails.
int Join(Piece& p, Piece& c, int& dropped) {
    dropped = 0;
    if (Dist(EndOf(p.wire), StartOf(c.wire)) <= kJoinGap) return 0;
    SLg2sol sol{};
    int type = 0;
    const double tolerance = slG2GetTolerance();
    slG2SetTolerance(kCrossTolerance);
    const int rc = CrossWireElements(&p.wire, &c.wire, &sol, &type);
    slG2SetTolerance(tolerance);
    if (rc != 0) return -1;
    int keep = 1;
    int jr = 0;
    if (sol.n <= 0)
        jr = JoinDisjoint(&p.wire, &c.wire, type, &keep);
    else if (sol.n == 1)
        jr = JoinAtCross1(&p.wire, &c.wire, qxpos{sol.x[0], sol.y[0], 0}, type, &keep);
    else
        jr = JoinAtCross2(&p.wire, &c.wire, qxpos{sol.x[0], sol.y[0], 0}, qxpos{sol.x[1], sol.y[1], 0}, type,
                          &keep);
    if (jr != 0) return -1;
    if (keep != 0) return 0;
    if (type == kPairArcArc)
        dropped = Radius(c.wire) > Radius(p.wire) ? 1 : 2;
    else if (sol.n == 2 && type == kPairLineArc)
        dropped = 1;
    else if (sol.n == 2 && type == kPairArcLine)
        dropped = 2;
    return 0;
}

} // namespace

void RvlFormToWire(const tagRvlForms* element, tagWireframe* wire, qxpos* point, int which) {
    if (element == nullptr) return;
    const qxpos s = ToWire(element->start), e = ToWire(element->end);
    if (wire != nullptr) {
        *wire = tagWireframe{};
        const qxpos c = ToWire(element->center);
        const double r = element->radius > 0 ? element->radius : Dist(s, c);
        if (IsArcKind(element->kind) && r >= kShortest) {
            wire->kind = WF_ARC;
            wire->v[0] = c.x;
            wire->v[1] = c.y;
            wire->v[3] = r;
            wire->v[4] = WfAngleDeg(s.x - c.x, s.y - c.y);
            wire->v[5] = WfAngleDeg(e.x - c.x, e.y - c.y);
            wire->direction = element->kind == RVL_ARC_CW ? WF_CW : WF_CCW;
        } else {
            // An arc piece without a radius has no circle to join on: it is its chord.
            wire->kind = WF_LINE;
            wire->v[0] = s.x;
            wire->v[1] = s.y;
            wire->v[3] = e.x;
            wire->v[4] = e.y;
        }
    }
    if (point != nullptr) *point = which == 0 ? s : e;
}

void MakeWireArc(const tagRvlForms* element, tagWireframe* wire, double startAngle, double endAngle) {
    if (element == nullptr || wire == nullptr) return;
    RvlFormToWire(element, wire, nullptr, 0);
    if (!IsArc(*wire)) return;
    wire->v[4] = Wrap360(startAngle);
    wire->v[5] = Wrap360(endAngle);
}

int CrossWireElements(const tagWireframe* previous, const tagWireframe* current, SLg2sol* solution,
                      int* pairType) {
    if (previous == nullptr || current == nullptr || solution == nullptr || pairType == nullptr) return -1;
    const bool known = (previous->kind == WF_LINE || previous->kind == WF_ARC) &&
                       (current->kind == WF_LINE || current->kind == WF_ARC);
    if (!known) return -1;
    const bool pa = IsArc(*previous), ca = IsArc(*current);
    *pairType = pa ? (ca ? kPairArcArc : kPairArcLine) : (ca ? kPairLineArc : kPairLineLine);
    *solution = SLg2sol{};
    solution->code = 1003;
    // A line of no length has no direction to cross with.
    if ((!pa && Degenerate(*previous)) || (!ca && Degenerate(*current))) return 0;
    SLg2line l1{}, l2{};
    SLg2cir c1{}, c2{};
    long rc = 0;
    switch (*pairType) {
    case kPairLineLine:
        BuildLine(&l1, *previous);
        BuildLine(&l2, *current);
        rc = slG2SolLineXLine(&l1, &l2, solution);
        break;
    case kPairLineArc:
        BuildLine(&l1, *previous);
        slG2BuildCir1Cntr1Radius(&c2, current->v[0], current->v[1], current->v[3]);
        rc = slG2SolCirXLine(&c2, &l1, solution, 100);
        break;
    case kPairArcLine:
        slG2BuildCir1Cntr1Radius(&c1, previous->v[0], previous->v[1], previous->v[3]);
        BuildLine(&l2, *current);
        rc = slG2SolCirXLine(&c1, &l2, solution, 100);
        break;
    default:
        slG2BuildCir1Cntr1Radius(&c1, previous->v[0], previous->v[1], previous->v[3]);
        slG2BuildCir1Cntr1Radius(&c2, current->v[0], current->v[1], current->v[3]);
        // Concentric circles come back with 1 and no point: not a failure.
        rc = slG2SolCirXCir(&c1, &c2, solution) < 0 ? -1 : 0;
        break;
    }
    if (rc < 0) return -1;
    if (solution->n < 0 || solution->n > 2) solution->n = 0;
    return 0;
}

int ArcSectorTest(const tagWireframe* arc, const tagWireframe* other) {
    if (arc == nullptr || other == nullptr) return -1;
    if (arc->direction != WF_CW && arc->direction != WF_CCW) return -1;
    const bool inside =
        InSpan(*arc, AngleAbout(*arc, StartOf(*other))) && InSpan(*arc, AngleAbout(*arc, EndOf(*other)));
    if (!inside) return 1;
    const qxpos c = Centre(*arc);
    const double reach = Radius(*arc) + 1.0;
    bool bothRaysMeet = true;
    for (const double deg : {arc->v[4], arc->v[5]}) {
        const double a = deg * kWfDegToRad;
        const qxpos far{c.x + reach * std::cos(a), c.y + reach * std::sin(a), 0.0};
        if (!SegmentMeets(c, far, *other)) bothRaysMeet = false;
    }
    return bothRaysMeet ? 1 : 0;
}

int JoinDisjoint(tagWireframe* previous, tagWireframe* current, int pairType, int* keep) {
    if (previous == nullptr || current == nullptr || keep == nullptr) return -1;
    tagWireframe& p = *previous;
    tagWireframe& c = *current;
    switch (pairType) {
    case kPairLineArc: {
        const qxpos f = Foot(p, Centre(c));
        SetLineEnd(p, f);
        c.v[4] = AngleAbout(c, f);
        return 0;
    }
    case kPairArcLine: {
        const qxpos f = Foot(c, Centre(p));
        SetLineStart(c, f);
        p.v[5] = AngleAbout(p, f);
        return 0;
    }
    case kPairArcArc: {
        if (p.direction != WF_CW && p.direction != WF_CCW) return -1;
        const double d = Dist(Centre(p), Centre(c));
        if (d < kShortest && std::fabs(Radius(p) - Radius(c)) < kShortest) {
            // One circle: both arcs take the range they share.
            const bool cw = p.direction == WF_CW;
            const double s = cw ? std::fmax(p.v[4], c.v[4]) : std::fmin(p.v[4], c.v[4]);
            const double e = cw ? std::fmin(p.v[5], c.v[5]) : std::fmax(p.v[5], c.v[5]);
            p.v[4] = c.v[4] = s;
            p.v[5] = c.v[5] = e;
            return 0;
        }
        if (!(d > std::fabs(Radius(p) - Radius(c)))) return 0; // one inside the other
        // Each arc cut with the line through both centres.
        const qxpos u{(c.v[0] - p.v[0]) / d, (c.v[1] - p.v[1]) / d, 0.0};
        auto nearer = [](const tagWireframe& a, qxpos dir, qxpos to) {
            const qxpos o = Centre(a);
            const double r = Radius(a);
            const qxpos x1{o.x + r * dir.x, o.y + r * dir.y, 0.0}, x2{o.x - r * dir.x, o.y - r * dir.y, 0.0};
            return Dist(x1, to) <= Dist(x2, to) ? x1 : x2;
        };
        const qxpos xp = nearer(p, u, EndOf(p));
        const qxpos xc = nearer(c, u, StartOf(c));
        p.v[5] = AngleAbout(p, xp);
        c.v[4] = AngleAbout(c, xc);
        return 0;
    }
    default:
        return 0; // parallel lines stay as they are
    }
}

int JoinAtCross1(tagWireframe* previous, tagWireframe* current, qxpos x, int pairType, int* keep) {
    if (previous == nullptr || current == nullptr || keep == nullptr) return -1;
    tagWireframe& p = *previous;
    tagWireframe& c = *current;
    switch (pairType) {
    case kPairLineLine:
        SetLineEnd(p, x);
        SetLineStart(c, x);
        return 0;
    case kPairLineArc:
        SetLineEnd(p, x);
        c.v[4] = AngleAbout(c, x);
        return 0;
    case kPairArcLine:
        SetLineStart(c, x);
        p.v[5] = AngleAbout(p, x);
        return 0;
    default:
        break;
    }
    const double d = Dist(Centre(p), Centre(c));
    if (std::fabs(Radius(p) + Radius(c) - d) < kTouching) {
        p.v[5] = AngleAbout(p, x);
        c.v[4] = AngleAbout(c, x);
        *keep = 1;
        return 0;
    }
    if (Radius(p) == Radius(c)) return 0;
    const bool largerIsPrevious = Radius(p) > Radius(c);
    tagWireframe& large = largerIsPrevious ? p : c;
    tagWireframe& small = largerIsPrevious ? c : p;
    double& jointAngle = largerIsPrevious ? large.v[5] : large.v[4];
    double& otherAngle = largerIsPrevious ? large.v[4] : large.v[5];
    // The crossing beyond the far end along the chord moves that end instead.
    const qxpos joint = ArcAt(large, jointAngle), far = ArcAt(large, otherAngle);
    if (Dot(Sub(joint, far), Sub(x, far)) < 0)
        otherAngle = AngleAbout(large, x);
    else
        jointAngle = AngleAbout(large, x);
    const int sector = ArcSectorTest(&large, &small);
    if (sector < 0) return -1;
    if (sector == 0) {
        *keep = 0;
        return 0;
    }
    (largerIsPrevious ? small.v[4] : small.v[5]) = AngleAbout(small, x);
    *keep = 1;
    return 0;
}

int JoinAtCross2(tagWireframe* previous, tagWireframe* current, qxpos x1, qxpos x2, int pairType, int* keep) {
    if (previous == nullptr || current == nullptr || keep == nullptr) return -1;
    tagWireframe& p = *previous;
    tagWireframe& c = *current;
    switch (pairType) {
    case kPairArcArc: {
        if ((p.direction != WF_CW && p.direction != WF_CCW) || (c.direction != WF_CW && c.direction != WF_CCW))
            return -1;
        const double e = Dist(StartOf(p), Centre(c));
        const double f = Dist(EndOf(c), Centre(p));
        const bool cBeyond = Radius(c) > e, pBeyond = Radius(p) > f;
        const bool join = p.direction != c.direction ? cBeyond != pBeyond : cBeyond == pBeyond;
        if (!join) {
            *keep = 1;
            return 0;
        }
        const qxpos pe = EndOf(p);
        const qxpos x = Dist(x1, pe) <= Dist(x2, pe) ? x1 : x2;
        const bool largerIsPrevious = Radius(p) > Radius(c);
        tagWireframe& large = largerIsPrevious ? p : c;
        const tagWireframe& small = largerIsPrevious ? c : p;
        (largerIsPrevious ? large.v[5] : large.v[4]) = AngleAbout(large, x);
        if (ArcSectorTest(&large, &small) == 0) {
            *keep = 0;
            return 0;
        }
        p.v[5] = AngleAbout(p, x);
        c.v[4] = AngleAbout(c, x);
        *keep = 1;
        return 0;
    }
    case kPairLineArc: {
        // A crossing counts as on the arc within half a turn back from its end.
        auto onArc = [&](qxpos x) { return Travel(c, AngleAbout(c, x), c.v[5]) <= 180.0; };
        const bool on1 = onArc(x1), on2 = onArc(x2);
        const qxpos cs = StartOf(c);
        const qxpos x = !on2 ? x1 : !on1 ? x2 : (Dist(x1, cs) <= Dist(x2, cs) ? x1 : x2);
        const qxpos ps{p.v[0], p.v[1], 0.0};
        const qxpos oldEnd{p.v[3], p.v[4], 0.0};
        SetLineEnd(p, x);
        c.v[4] = AngleAbout(c, x);
        *keep = Dot(Sub(x, ps), Sub(oldEnd, ps)) >= 0 ? 1 : 0;
        return 0;
    }
    case kPairArcLine: {
        auto onArc = [&](qxpos x) { return Travel(p, p.v[4], AngleAbout(p, x)) <= 180.0; };
        const bool on1 = onArc(x1), on2 = onArc(x2);
        const qxpos pe = EndOf(p);
        const qxpos x = !on2 ? x1 : !on1 ? x2 : (Dist(x1, pe) <= Dist(x2, pe) ? x1 : x2);
        const qxpos ce{c.v[3], c.v[4], 0.0};
        const qxpos oldStart{c.v[0], c.v[1], 0.0};
        p.v[5] = AngleAbout(p, x);
        SetLineStart(c, x);
        *keep = Dot(Sub(ce, x), Sub(ce, oldStart)) >= 0 ? 1 : 0;
        return 0;
    }
    default:
        return 0;
    }
}

int RefreshRvlPass(tagRvls* out, const tagRvls* in) {
    if (out == nullptr || in == nullptr) return -1;
    TakeSettings(out, in);
    const tagRvlForms* first = in->forms;
    if (first == nullptr) return 0;
    if (!FiniteProfile(first)) return -1;

    tagRvlForms* built = nullptr;
    SetRvlAppendTarget(&built);
    Emitter emitter;
    Piece p{};
    RvlFormToWire(first, &p.wire, nullptr, 0);
    p.record = first;
    const qxpos s0 = ToWire(first->start);

    bool inRun = false;
    double runStart = 0;
    int rc = 0;
    for (const tagRvlForms* e = first->next; e != nullptr; e = e->next) {
        const tagRvlForms* n = e->next;
        if (IsArcKind(e->kind) && n != nullptr && IsArcKind(n->kind) && SameCentre(e, n)) {
            if (!inRun) {
                tagWireframe w{};
                RvlFormToWire(e, &w, nullptr, 0);
                runStart = w.v[4];
                inRun = true;
            }
            continue;
        }
        Piece c{};
        c.record = e;
        if (inRun) {
            tagWireframe last{};
            RvlFormToWire(e, &last, nullptr, 0);
            MakeWireArc(e, &c.wire, runStart, last.v[5]);
            inRun = false;
        } else {
            RvlFormToWire(e, &c.wire, nullptr, 0);
        }
        int dropped = 0;
        if (Join(p, c, dropped) != 0) {
            rc = -1;
            break;
        }
        if (dropped == 1) {
            p = c;
            continue;
        }
        if (dropped == 2) continue;
        emitter.Emit(p.wire, *p.record);
        p = c;
    }
    if (rc == 0) {
        // The profile closes at the first element's start.
        SetEnd(p.wire, s0);
        const qxpos ps = RoundPointToGrid(ToProfile(StartOf(p.wire)));
        if (emitter.any && std::hypot(ps.x - emitter.lastEnd.x, ps.z - emitter.lastEnd.z) > kShortest)
            slRvl2Lines(RVL_LINE, emitter.lastEnd, ps, qxpos{0, 0, 0}, 0, p.record->attr, p.record->aux,
                        AppendRvlPiece, kLinePieces);
        emitter.Emit(p.wire, *p.record);
        if (RvlAppendDropped()) rc = -1;
    }
    SetRvlAppendTarget(nullptr);
    if (rc != 0) {
        slFreeRvlForm(built);
        return -1;
    }
    if (out->forms != nullptr) slFreeRvlForm(out->forms);
    out->forms = built;
    return 0;
}

int RvlFormsToLines(tagRvls* out, const tagRvls* in) {
    if (out == nullptr || in == nullptr) return -1;
    TakeSettings(out, in);
    tagRvlForms* tail = out->forms;
    while (tail != nullptr && tail->next != nullptr)
        tail = tail->next;
    SetRvlAppendTarget(&out->forms);
    for (const tagRvlForms* e = in->forms; e != nullptr; e = e->next) {
        slRvl2Lines(RVL_LINE, e->start, e->end, qxpos{0, 0, 0}, e->color, e->attr, e->aux, AppendRvlPiece,
                    kLinePieces);
        tagRvlForms* added = tail == nullptr ? out->forms : tail->next;
        if (added != nullptr) {
            tail = added;
            if (IsArcKind(e->kind)) {
                added->kind = e->kind;
                added->center = e->center;
                added->radius = e->radius;
            }
        }
        const qxpos next = e->next != nullptr ? e->next->start : in->forms->start;
        if (std::hypot(next.x - e->end.x, next.z - e->end.z) >= kLineGap)
        {
            slRvl2Lines(RVL_LINE, e->end, next, qxpos{0, 0, 0}, 0, e->attr, e->aux, AppendRvlPiece, kLinePieces);
            if ((tail == nullptr ? out->forms : tail->next) != nullptr) tail = tail == nullptr ? out->forms : tail->next;
        }
    }
    const bool dropped = RvlAppendDropped();
    SetRvlAppendTarget(nullptr);
    return dropped ? -1 : 0;
}

} // namespace cutsolid::revolved

using namespace cutsolid::revolved;

int slRefreshRvl(tagRvls* target, const tagRvls* source, int mode) {
    if (target == nullptr || source == nullptr) return -1;
    tagRvls* a = slCreateRvl();
    tagRvls* b = slCreateRvl();
    tagRvls* result = mode == 1 ? slCreateRvl() : nullptr;
    int rc = a != nullptr && b != nullptr && (mode != 1 || result != nullptr) ? 0 : -1;
    if (rc == 0) rc = RefreshRvlPass(a, source);
    if (rc == 0) rc = RefreshRvlPass(b, a);
    slDestroyRvl(a);
    if (rc == 0) {
        if (mode == 1) {
            // Built aside so that a failure leaves the target as it was.
            rc = RvlFormsToLines(result, b);
            if (rc == 0) {
                std::swap(target->forms, result->forms);
                target->color = result->color;
                target->stepCount = result->stepCount;
                target->subGrid = result->subGrid;
            }
        } else {
            rc = slCopyRvl(target, b) == 0 ? 0 : -1;
        }
    }
    if (result != nullptr) slDestroyRvl(result);
    slDestroyRvl(b);
    return rc == 0 ? 0 : -1;
}
