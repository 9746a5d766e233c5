// Crossings of two elements, the quick box test, comparison of circles, crossing-point lists and the
// removal of zero-length profile elements of revolved solids.
#include "cutsolid/slwireframe.h"

#include <cmath>
#include <cstdlib>

#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/wireframe/wfinternal.h"

namespace {

// One result per pair of kinds: line-line, line-arc, arc-line, arc-arc.
thread_local SLg2sol t_crossResults[4];

void BuildSegment(const tagWireframe* e, SLg2lseg* seg) {
    slG2BuildLSeg2Vrtx(seg, e->v[0], e->v[1], e->v[3], e->v[4]);
}

// The end points come from GetArcEndPoints, so they are already rounded to its grid, and they go
// in travel order with a flag of 1 for clockwise.
void BuildArc(const tagWireframe* e, SLg2arc* arc) {
    qxpos s, t;
    GetArcEndPoints(&s, &t, e->v);
    slG2BuildArc1Cntr2Vrtx(arc, e->v[0], e->v[1], s.x, s.y, t.x, t.y, e->direction == WF_CW ? 1 : 0);
}

// Restores the 2-D tolerance when the crossing computation ends.
struct ToleranceScope {
    double saved;
    explicit ToleranceScope(double t) : saved(slG2GetTolerance()) { slG2SetTolerance(t); }
    ~ToleranceScope() { slG2SetTolerance(saved); }
};

} // namespace

// The result points into storage kept per thread, one slot for each pair of kinds. The caller must
// not free it, and the next call on the same thread with the same kinds in the same order
// overwrites it.
SLg2sol* slJudgeCross(tagWireframe* a, tagWireframe* b) {
    if (!a || !b) return nullptr;
    const bool aLine = a->kind == WF_LINE, bLine = b->kind == WF_LINE;
    if ((!aLine && a->kind != WF_ARC) || (!bLine && b->kind != WF_ARC)) return nullptr;
    // Set before the segments and arcs are built, so that building and solving both run with 1e-7.
    // The destructor puts the caller's tolerance back on return.
    ToleranceScope scope(1e-7);
    SLg2lseg sa{}, sb{};
    SLg2arc aa{}, ab{};
    long rc = -1;
    SLg2sol* sol = nullptr;
    if (aLine && bLine) {
        sol = &t_crossResults[0];
        BuildSegment(a, &sa);
        BuildSegment(b, &sb);
        rc = slG2SolLSegXLSeg(&sa, &sb, sol, 100);
    } else if (aLine) {
        sol = &t_crossResults[1];
        BuildSegment(a, &sa);
        BuildArc(b, &ab);
        // The solver takes the arc first in both mixed cases; the order of a and b decides only
        // which slot is filled.
        rc = slG2SolArcXLSeg(&ab, &sa, sol, 100);
    } else if (bLine) {
        sol = &t_crossResults[2];
        BuildArc(a, &aa);
        BuildSegment(b, &sb);
        rc = slG2SolArcXLSeg(&aa, &sb, sol, 100);
    } else {
        sol = &t_crossResults[3];
        BuildArc(a, &aa);
        BuildArc(b, &ab);
        rc = slG2SolArcXArc(&aa, &ab, sol);
    }
    return rc < 0 ? nullptr : sol;
}

// A cheap filter: 101 means the two are certainly apart, 100 that they may cross and need the full
// computation, -1 that a pointer is null or a kind is neither line nor arc.
long slPreCrossCheck(tagWireframe* a, tagWireframe* b) {
    if (!a || !b) return -1;
    const bool aLine = a->kind == WF_LINE, bLine = b->kind == WF_LINE;
    if ((!aLine && a->kind != WF_ARC) || (!bLine && b->kind != WF_ARC)) return -1;
    if (aLine && bLine) {
        const double t = slG2GetTolerance();
        auto apart = [t](double a0, double a1, double b0, double b1) {
            // Both spans are widened by t, so the gap must exceed twice the tolerance. With t
            // 0.001, spans 0 to 10 and 10.003 to 20 are apart, while 0 to 10 and 10.001 to 20 are
            // not. The ends may come in either order.
            return std::fmax(a0, a1) + t < std::fmin(b0, b1) - t ||
                   std::fmax(b0, b1) + t < std::fmin(a0, a1) - t;
        };
        const bool x = apart(a->v[0], a->v[3], b->v[0], b->v[3]);
        const bool y = apart(a->v[1], a->v[4], b->v[1], b->v[4]);
        return x || y ? 101 : 100;
    }
    if (aLine || bLine) {
        const tagWireframe* line = aLine ? a : b;
        const tagWireframe* arc = aLine ? b : a;
        const double dx = line->v[3] - line->v[0], dy = line->v[4] - line->v[1];
        const double len = std::hypot(dx, dy);
        const double ux = arc->v[0] - line->v[0], uy = arc->v[1] - line->v[1];
        // Distance from the arc's centre to the unlimited line, or to the start point when the
        // line has no length. Line (0,0) to (10,0) and centre (5,4) give 4: radius 2 returns 101,
        // radius 3 returns 100 because of the extra 1.0.
        const double d = len > 0.0 ? std::fabs(dx * uy - dy * ux) / len : std::hypot(ux, uy);
        return d > arc->v[3] + 1.0 ? 101 : 100;
    }
    const double d = std::hypot(a->v[0] - b->v[0], a->v[1] - b->v[1]);
    // Both arcs are taken as full circles and only the outer distance is tested, so a circle lying
    // inside the other still returns 100.
    return d > a->v[3] + b->v[3] + 1.0 ? 101 : 100;
}

// Marks left behind: 0 for elements that are not circles, 1 for a matched circle, 2 for one found
// only in first, 3 for one found only in second. When one list is missing, the other is marked
// throughout, whatever the kinds.
long slCompWireFrame(tagWireframe* first, tagWireframe* second, double tolerance) {
    if (!first) {
        for (tagWireframe* e = second; e; e = e->next)
            e->compMark = 3;
        return second ? 0 : -1;
    }
    if (!second) {
        for (tagWireframe* e = first; e; e = e->next)
            e->compMark = 2;
        return 0;
    }
    for (tagWireframe* e = first; e; e = e->next)
        e->compMark = e->kind == WF_CIRCLE ? 2 : 0;
    for (tagWireframe* e = second; e; e = e->next)
        e->compMark = e->kind == WF_CIRCLE ? 3 : 0;
    for (tagWireframe* c = first; c; c = c->next) {
        if (c->kind != WF_CIRCLE) continue;
        // Circles already matched stay candidates, so two equal circles in first can share one
        // partner, while a duplicate in second keeps its 3. The comparisons are strict, so a
        // tolerance of 0 matches nothing.
        for (tagWireframe* d = second; d; d = d->next) {
            if (d->kind != WF_CIRCLE) continue;
            if (std::hypot(c->v[0] - d->v[0], c->v[1] - d->v[1]) < tolerance &&
                std::fabs(c->v[3] - d->v[3]) < tolerance) {
                c->compMark = 1;
                d->compMark = 1;
                break;
            }
        }
    }
    // Only unmatched circles of first make the result -1; those left over in second show just in
    // their marks.
    for (tagWireframe* c = first; c; c = c->next)
        if (c->kind == WF_CIRCLE && c->compMark == 2) return -1;
    return 0;
}

void slChangWireFrameColorOnCompFlg(tagWireframe* list, long color0, long color1, long color2, long color3) {
    const long colors[4] = {color0, color1, color2, color3};
    // The range test guards the array index; an element with another mark keeps its colour.
    for (tagWireframe* e = list; e; e = e->next)
        if (e->compMark >= 0 && e->compMark <= 3) e->color = int32_t(colors[e->compMark]);
}

tagCpList* slCreateCpList() {
    return static_cast<tagCpList*>(std::calloc(1, sizeof(tagCpList)));
}

long slCopyOneCpList(tagCpList* target, tagCpList* source) {
    if (!target || !source) return -1;
    // Allocated before anything in target changes, so a failed allocation leaves target as it was.
    tagWireframe* element = WfAllocElement();
    if (!element) return -1;
    // The copy is taken before the target's old element goes: it may be the source's own.
    const bool haveElement = source->element != nullptr;
    if (haveElement) WfElementCopy(element, source->element);
    slDestroyWireFrame(target->element);
    target->element = element;
    target->next = nullptr;
    target->value1 = source->value1;
    target->x = source->x;
    target->y = source->y;
    target->value2 = source->value2;
    // Without a source element the target has still been changed: it holds a zeroed element and
    // the new coordinates, but keeps its old value3.
    if (!haveElement) return -1;
    target->value3 = source->value3;
    return 0;
}

// Each node owns its element. The null result lets a caller clear its pointer in the same
// statement.
tagCpList* slDestroyCpList(tagCpList* list) {
    while (list) {
        tagCpList* next = list->next;
        slDestroyWireFrame(list->element);
        std::free(list);
        list = next;
    }
    return nullptr;
}

tagRvls* slDeleteZeroRvlForm(tagRvls* solid, double tolerance) {
    if (!solid) return nullptr;
    tagRvlForms* first = nullptr;
    tagRvlForms* last = nullptr;
    for (tagRvlForms* f = solid->forms; f;) {
        tagRvlForms* next = f->next;
        // Detached before the decision, so a freed form carries no link to the rest and the last
        // form kept ends the list.
        f->next = nullptr;
        // Only x and z of the two ends count. With tolerance 0.01, a form from x 5, z 2 to x 5, z
        // 2.005 is removed.
        if (std::fabs(f->start.x - f->end.x) < tolerance && std::fabs(f->start.z - f->end.z) < tolerance) {
            slFreeRvlForm(f);
        } else {
            (last ? last->next : first) = f;
            last = f;
        }
        f = next;
    }
    solid->forms = first;
    return solid;
}
