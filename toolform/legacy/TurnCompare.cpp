// Turning comparison: the stock's profile split where it crosses the two offset lines of the target part
// and coloured by the side each piece lies on (2 beyond the first line, 6 beyond the second).
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slwireframe.h"
#include "toolform/qxlturnshow.h"

namespace {

// Runs the stock's profile through two colouring passes, the second reading what the first wrote.
// CompTurn makes the offset lines and a colour 0 working copy; SplitAndColourProfile then takes
// the elements in order, turns each into a wire in the target's plane, collects its crossings with
// one line and lays down the pieces between them. The colour after an element's last crossing
// carries on to the uncrossed elements that follow, so the order of the profile matters. Wires,
// crossing records and working solids are freed as their scopes end.
constexpr double kNear = 1e-5;

struct WireDeleter {
    void operator()(tagWireframe* w) const { slDestroyWireFrame(w); }
};
using Wire = std::unique_ptr<tagWireframe, WireDeleter>;

struct CpDeleter {
    void operator()(tagCpList* c) const { slDestroyCpList(c); }
};
using Cp = std::unique_ptr<tagCpList, CpDeleter>;

struct Crossing {
    double u, v; // in the target's plane: u axial, v radial
    // Position along the stock element: distance from the start for a line, angle in degrees about
    // the centre for an arc. Keys compare only within one element.
    double key;
    Cp record;
};

double Angle(double u, double v, double cu, double cv) {
    double deg = 0;
    slG2AngleVrtxToVrtx(u, v, cu, cv, &deg);
    return deg;
}

// Whether an angle lies on the arc from start to end in its turning sense.
bool OnArc(double a, double start, double end, int32_t direction) {
    // Counterclockwise sweep in degrees, in [0, 360). fmod keeps the sign of its dividend, so from
    // 350 to 10 gives -340 and then 20.
    auto span = [](double from, double to) {
        double d = std::fmod(to - from, 360.0);
        return d < 0 ? d + 360.0 : d;
    };
    // A clockwise arc is measured backwards from its start: with start 90, end 0 and a = 30, the
    // sweeps are 60 and 90, so the angle lies on the arc.
    if (direction == WF_CW) return span(a, start) <= span(end, start) + kNear;
    return span(start, a) <= span(start, end) + kNear;
}

// Puts the crossings in the order the stock element is travelled, since FindCrossings delivers
// them in target order. Crossings are moved, not copied, because each owns its record.
void SortCrossPoints(const tagWireframe* wire, std::vector<Crossing>& cs) {
    const bool arc = wire->kind == WF_ARC;
    const bool descending = arc && wire->direction == WF_CW;
    std::vector<Crossing> sorted;
    for (Crossing& c : cs) {
        auto pos = sorted.begin();
        while (pos != sorted.end() && (descending ? pos->key > c.key : pos->key < c.key))
            ++pos;
        sorted.insert(pos, std::move(c));
    }
    cs.clear();
    for (size_t i = 0; i < sorted.size(); ++i) {
        Crossing& c = sorted[i];
        if (i > 0) {
            if (arc && !OnArc(c.key, wire->v[4], wire->v[5], wire->direction)) continue;
            // A crossing at a corner of the target can be found on both elements that meet there;
            // the second would only add a piece of no length. The comparison is with the last
            // crossing kept, in degrees for an arc and in length for a line.
            if (!cs.empty() && std::fabs(c.key - cs.back().key) < kNear) continue;
        }
        cs.push_back(std::move(c));
    }
}

struct Element {
    int32_t kind;
    qxpos start, end, centre;
    double radius;
    int16_t colour;
    int64_t attr;
    tagRvlAux aux;
};

// The stock element as a wire element in the target's plane.
Wire ToWire(const Element& e) {
    Wire w;
    if (e.kind == RVL_LINE) {
        qxpos s = e.start, t = e.end;
        w.reset(slBuildWireFrameLine(&s, &t));
    } else {
        qxpos c = e.centre;
        // The axial z goes in as the first coordinate and the radial x as the second, so the
        // angles are measured in the ZX plane before the wire is turned to XY.
        w.reset(slBuildWireFrameArc(&c, e.radius, Angle(e.start.z, e.start.x, c.z, c.x),
                                    Angle(e.end.z, e.end.x, c.z, c.x)));
        if (w) w->direction = e.kind == RVL_ARC_CW ? WF_CW : WF_CCW;
    }
    if (w) {
        w->color = e.colour;
        slTransCoordinatesOneWireFrameZXtoXY(w.get());
    }
    return w;
}

// Appends the crossings of one stock element with the whole target chain. Returns -1 on failure,
// when out may already hold some of them.
long FindCrossings(const Element& e, tagWireframe* wire, tagWireframe* line, std::vector<Crossing>& out) {
    std::vector<tagWireframe*> targets;
    for (tagWireframe* t = line; t != nullptr; t = t->next)
        targets.push_back(t);
    for (size_t i = 0; i < targets.size(); ++i) {
        tagWireframe* t = targets[i];
        const long pre = slPreCrossCheck(wire, t);
        if (pre == -1) return -1;
        // Only a pre-check answer of 100 goes on to slJudgeCross; apart from -1, other answers
        // skip this pair.
        if (pre != 100) continue;
        const SLg2sol* sol = slJudgeCross(wire, t);
        if (sol == nullptr) return -1;
        for (int k = 0; k < sol->n && k < 2; ++k) {
            Crossing c{sol->x[k], sol->y[k], 0, Cp(slCreateCpList())};
            if (!c.record) return -1;
            // At a corner of the target line the neighbouring element judges the pieces.
            const tagWireframe* judge = t;
            if (e.kind == RVL_LINE && t->kind == WF_LINE) {
                if (std::hypot(c.u - t->v[0], c.v - t->v[1]) < kNear && i > 0)
                    judge = targets[i - 1];
                else if (std::hypot(c.u - t->v[3], c.v - t->v[4]) < kNear)
                    judge = i + 1 < targets.size() ? targets[i + 1] : targets[0];
            }
            c.record->element = slCreateWireFrame();
            if (c.record->element == nullptr ||
                slCopyOneWireFrame(const_cast<tagWireframe*>(judge), c.record->element) != 0)
                return -1;
            c.record->x = c.u;
            c.record->y = c.v;
            // For a line v[0] and v[1] hold the start point, for an arc the centre, hence the two
            // kinds of key.
            c.key = wire->kind == WF_ARC ? Angle(c.u, c.v, wire->v[0], wire->v[1])
                                         : std::hypot(c.u - wire->v[0], c.v - wire->v[1]);
            out.push_back(std::move(c));
        }
    }
    return 0;
}

// Appends the pieces of src to dst, which must come in without forms because firstFix counts from
// the head of its list. On -1 dst may be partly filled.
int SplitAndColourProfile(const tagRvls* src, tagWireframe* line, int pass, tagRvls* dst) {
    const long passColour = pass == 0 ? 2 : 6;
    std::vector<Element> elements;
    for (const tagRvlForms* f = src->forms; f != nullptr; f = f->next) {
        Element e{f->kind, f->start, f->end, f->center, f->radius, f->color, f->attr, f->aux};
        // An arc chain about one centre in one colour is one arc.
        if ((f->kind == RVL_ARC_CW || f->kind == RVL_ARC_CCW) && !elements.empty()) {
            Element& last = elements.back();
            if (last.kind == f->kind && last.colour == f->color &&
                std::fabs(last.centre.x - f->center.x) < kNear &&
                std::fabs(last.centre.z - f->center.z) < kNear) {
                // Only the end moves on; radius, attr and aux stay those of the first link.
                last.end = f->end;
                continue;
            }
        }
        elements.push_back(e);
    }
    dst->color = src->color;
    dst->stepCount = src->stepCount;
    dst->subGrid = src->subGrid;
    // Colour behind the latest crossing. It stays 0 until an element is crossed, and uncrossed
    // elements do not change it.
    long carried = 0;
    // The pieces the first element was laid down in (an arc gives several), coloured at the end.
    size_t firstFix = 0;
    for (size_t n = 0; n < elements.size(); ++n) {
        const Element& e = elements[n];
        Wire wire = ToWire(e);
        if (!wire) return -1;
        std::vector<Crossing> cs;
        if (FindCrossings(e, wire.get(), line, cs) != 0) return -1;
        if (cs.size() >= 2) SortCrossPoints(wire.get(), cs);
        // Back to the ZX plane for slPutColor, which gets its positions there. This has to follow
        // the sort, which reads the arc's angles in the target's plane.
        slTransCoordinatesOneWireFrameXYtoZX(wire.get());
        const int count = e.kind == RVL_LINE ? 1 : 36;
        if (cs.empty()) {
            long colour = 0;
            if (n == 0) {
                colour = pass == 1 && e.colour == 2 ? 2 : 0;
            } else {
                // In the second pass an uncrossed piece that the first pass coloured 2 keeps that
                // colour; otherwise it takes the carried one.
                colour = pass == 1 && e.colour == 2 ? 2 : carried;
            }
            slPutRvlForm(&dst->forms, e.kind, e.start, e.end, e.centre, static_cast<int32_t>(colour), e.attr,
                         e.aux, count);
            // A first element that kept colour 2 leaves firstFix at 0, so the closing loop does
            // not overwrite it.
            if (n == 0 && colour == 0) firstFix = static_cast<size_t>(slCountRvlForm(dst));
            continue;
        }
        qxpos from = e.start;
        // Crossings cut the element into one piece more than their number. With two, pieces 0 and
        // 1 end at records 0 and 1, and piece 2 runs to the element's end, judged by record 1
        // again with the last flag set.
        for (size_t k = 0; k <= cs.size(); ++k) {
            const bool last = k == cs.size();
            // Axial u becomes z and radial v becomes x: a crossing at u 40, v 12 gives x 12, z 40.
            const qxpos to = last ? e.end : qxpos{cs[k].v, 0, cs[k].u};
            tagCpList* record = cs[last ? k - 1 : k].record.get();
            long colour = slPutColor(wire.get(), record, from, to, pass, passColour, last ? 1 : 0);
            if (colour < 0) return -1;
            if (n == 0 && k == 0) colour = carried;
            if (last) carried = colour;
            const bool empty = std::fabs(to.x - from.x) < kNear && std::fabs(to.z - from.z) < kNear;
            // Empty arc pieces are dropped here; empty line pieces are laid down and left to
            // slDeleteZeroRvlForm in CompTurn.
            if (!(e.kind != RVL_LINE && empty))
                slPutRvlForm(&dst->forms, e.kind, from, to, e.centre, static_cast<int32_t>(colour), e.attr,
                             e.aux, count);
            // The profile's first piece continues its last one: it takes the colour carried round the
            // closing point once that is known, as a first element without crossings does.
            if (n == 0 && k == 0) firstFix = static_cast<size_t>(slCountRvlForm(dst));
            from = to;
        }
    }
    // The colour runs on across the closing point of the profile.
    tagRvlForms* f = dst->forms;
    for (size_t k = 0; k < firstFix && f != nullptr; ++k, f = f->next)
        f->color = static_cast<int16_t>(carried);
    return 0;
}

struct Solid {
    tagRvls* p = slCreateRvl();
    // Solid owns its pointer and must not be copied, or the same solid would be destroyed twice.
    ~Solid() { slDestroyRvl(p); }
};

long CompTurn(const tagRvls* stock, tagWireframe* target, double tolerance0, double tolerance1,
              tagRvls* result) {
    Wire line0(slCreateWireFrame()), line1(slCreateWireFrame());
    if (!line0 || !line1) return -1;
    const long rc =
        slMakeOffsetLine(target, line0.get(), tolerance0, line1.get(), tolerance1, stock->subGrid);
    // A nonzero code from slMakeOffsetLine reaches the caller unchanged; the later failures all
    // give -1.
    if (rc != 0) return rc;
    Solid work, a, b;
    // The working copy is the stock's profile rebuilt clean, in straight pieces, all of colour 0.
    if (work.p == nullptr || a.p == nullptr || b.p == nullptr || slRefreshRvl(work.p, stock, 1) != 0) return -1;
    slUnitColorRvl(work.p, 0);
    if (SplitAndColourProfile(work.p, line0.get(), 0, a.p) != 0) return -1;
    // A crossing on the start of a line leaves a piece of no length, which must go before the
    // second pass takes the forms as elements.
    slDeleteZeroRvlForm(a.p, 1e-7);
    if (SplitAndColourProfile(a.p, line1.get(), 1, b.p) != 0) return -1;
    slDeleteZeroRvlForm(b.p, 1e-7);
    // The result is written only here, after both passes succeeded, so an earlier failure leaves
    // it as it was.
    return slCopyRvl(result, b.p) == 0 ? 0 : -1;
}

} // namespace

long qxlCompTurn(const tagRvls* stock, tagWireframe* target, double tolerance0, double tolerance1,
                 tagRvls* result) {
    if (stock == nullptr || target == nullptr || result == nullptr) return -1;
    try {
        // The vectors may throw when memory runs out; unwinding releases the wires and solids, and
        // the caller gets -1 instead of an exception.
        return CompTurn(stock, target, tolerance0, tolerance1, result);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}
