// Turning tool types: their parameter slots and the body outlines that join the insert to the holder,
// boring bar or drill.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cutsolid/slsolver.h"
#include "toolform/toolshape/BiteBuild.h"

namespace bite {

// Spreads a turning tool's raw parameters over the numbered slots of the shape's dims and builds
// the outline that joins its insert to its body. DistributeParams has to run before
// BuildToolOutline, because the builders chosen there read those slots. Types 80000 to 80007 need
// a finished insert outline and go through InsertBody, which splices body points between the
// insert's cutting edges and its closing elements. The drills and the user-defined bite make both
// the insert and the tool outline themselves. Builders also leave marks such as toolCutEnd,
// barFirst and tipLength on the shape, which the facet code follows later.
void DistributeParams(Build& b) {
    tagBiteShape* s = b.shape;
    double* D = s->dims;
    const int n = b.ParamCount();
    auto P = [&](int k) { return b.P(k); };
    switch (s->biteType) {
    case 80000:
        // With eight parameters D[5] and D[9] have values of their own; otherwise D[5] takes the
        // height P(5) and D[9] is 0, which later gives the holder a flat underside.
        D[0] = P(0), D[3] = P(1), D[4] = P(2), D[5] = n == 8 ? P(7) : P(5), D[6] = P(3), D[8] = P(4);
        D[9] = n == 8 ? P(6) : 0;
        s->height = P(5);
        s->biteClass = 0;
        break;
    case 80001:
        D[3] = P(0), D[4] = P(1), D[5] = n == 7 ? P(6) : P(4), D[6] = P(2), D[8] = P(3);
        D[9] = n == 7 ? P(5) : 0;
        s->height = P(4);
        s->biteClass = 0;
        break;
    case 80002:
    case 80003:
        D[0] = s->biteType == 80002 ? 0 : 60;
        D[3] = P(0), D[4] = P(1), D[5] = n == 7 ? P(6) : P(3), D[8] = P(2);
        D[9] = n == 7 ? P(5) : 0;
        s->height = P(3);
        s->biteClass = 0;
        break;
    case 80004:
        // The angle is derived per insert shape: P(0) = 95 gives 85 for 'S' and 115 for 'T'. Other
        // shapes leave D[0] as it was.
        if (s->insertShape == 'S') D[0] = 180 - P(0);
        if (s->insertShape == 'T') D[0] = 210 - P(0);
        if (s->insertShape == 'Q') D[0] = 270 - b.H(0) - P(0);
        D[4] = P(1), D[6] = P(2), D[8] = P(5), D[10] = P(6), D[12] = P(8);
        // Values closer than 0.01 are pushed apart: P(3) = 20.005 with P(5) = 20 gives D[7] =
        // 20.01.
        D[7] = std::fabs(P(3) - P(5)) < 0.01 ? P(5) + 0.01 : P(3);
        // A bevel of zero would make two neighbouring body points coincide, so it is held at 0.01
        // or more.
        D[9] = std::max(P(4), 0.01);
        D[11] = std::fabs(P(7) - P(3)) < 0.01 ? P(3) + 0.01 : P(7);
        s->height = P(5);
        s->biteClass = 1;
        break;
    case 80005:
        if (s->insertShape == 'Q') D[0] = P(0) + 90;
        D[3] = P(2), D[4] = P(1), D[5] = P(6), D[6] = P(3), D[7] = P(4), D[10] = P(7), D[12] = P(9);
        D[9] = std::max(P(5), 0.01);
        D[11] = std::fabs(P(8) - P(4)) < 0.01 ? P(4) + 0.01 : P(8);
        s->height = P(6);
        s->biteClass = 1;
        break;
    case 80006:
    case 80007:
        D[0] = s->biteType == 80006 ? 0 : 150;
        D[4] = P(0), D[6] = P(1), D[7] = P(2), D[8] = P(4), D[10] = P(5), D[12] = P(7);
        D[9] = std::max(P(3), 0.01);
        D[11] = std::fabs(P(6) - P(2)) < 0.01 ? P(2) + 0.01 : P(6);
        s->height = P(4);
        s->biteClass = 1;
        break;
    case 80008:
    case 80009:
    case 80010:
        if (s->biteType == 80010) {
            // Only the stepped drill fills D[17] and D[18], read later as the shank diameter and
            // the full angle of the step.
            D[10] = P(4), D[11] = P(5), D[17] = P(6), D[18] = P(7);
        } else {
            D[10] = P(0), D[11] = P(2), D[12] = P(2);
        }
        D[13] = P(0), D[14] = P(2), D[15] = P(1), D[2] = 0;
        // The flat-ended drill has no point angle, so D[16] is not set for it.
        if (s->biteType != 80009) D[16] = P(3);
        s->biteClass = 2;
        break;
    case 80011:
        D[5] = 0;
        // A start value: an 'L' item in the profile changes the class to 2.
        s->biteClass = 0;
        b.mirrorHand = kCentre;
        break;
    default:
        break;
    }
}

namespace {

tagBiteForms* CopyForm(const tagBiteForms* src) {
    tagBiteForms* e = qxlGetBiteFormListHeap();
    if (e == nullptr) return nullptr;
    *e = *src;
    // The struct copy also took over the source's link, which must be cut or the copy would lead
    // into the source list.
    e->next = nullptr;
    return e;
}

struct Pt {
    double x, z;
};

// The shared pattern: the insert's cutting edges, the body points, then the insert from its last
// element on. `bar` marks the body points that become barFirst and barLast (-1 none).
long InsertBody(Build& b, const std::vector<Pt>& body, int barFirst = -1, int barLast = -1) {
    tagBiteShape* s = b.shape;
    Chain chain;
    // With insert elements a, b, c, d, where c is insertCutEnd and d is insertLast, and body
    // points p, q, the result is a, b, c, p, q, d.
    const tagBiteForms* e = s->insertOutline;
    for (; e != nullptr; e = e->next) {
        tagBiteForms* c = CopyForm(e);
        if (c == nullptr) {
            s->toolOutline = chain.head; // freed with the shape
            return -1;
        }
        chain.Add(c);
        if (e == s->insertCutEnd) {
            s->toolCutEnd = c;
            break;
        }
    }
    for (size_t i = 0; i < body.size(); ++i) {
        tagBiteForms* c = b.Form(kBiteLine, body[i].x, body[i].z, 0, 0, kBiteNonCutting, s->dims[2]);
        if (c == nullptr) {
            s->toolOutline = chain.head; // freed with the shape
            return -1;
        }
        chain.Add(c);
        if (static_cast<int>(i) == barFirst) s->barFirst = c;
        if (static_cast<int>(i) == barLast) s->barLast = c;
    }
    for (e = s->insertLast; e != nullptr; e = e->next) {
        tagBiteForms* c = CopyForm(e);
        if (c == nullptr) {
            s->toolOutline = chain.head; // freed with the shape
            return -1;
        }
        chain.Add(c);
        // This element now starts at the last body point instead of its old neighbour, so an arc
        // would no longer fit; it becomes a straight non-cutting line. Elements after it keep
        // their kind and class.
        if (e == s->insertLast) {
            c->kind = kBiteLine;
            c->edgeClass = kBiteNonCutting;
            s->toolCloseStart = c;
        }
    }
    s->toolOutline = chain.head;
    return 0;
}

double Tan(double deg) {
    return std::tan(deg * kDeg);
}

// A centre tool's insert must span a width between its cutting end and its last point.
bool CentreInsertTooNarrow(const tagBiteShape* s) {
    // The negated comparison also reports a width that is not a number as too narrow.
    return s->hand == kCentre && !(s->insertCutEnd->end.z - s->insertLast->end.z > 1e-10);
}

// The body behind the trailing edge of the cutting (80000) and profiling (80001) tools.
long OuterTurnBody(Build& b) {
    tagBiteShape* s = b.shape;
    const double* D = s->dims;
    const qxpos E = s->insertCutEnd->end, Z = s->insertLast->end;
    const bool centre = s->hand == kCentre;
    if (CentreInsertTooNarrow(s)) return -1125;
    std::vector<Pt> body;
    if (!centre) {
        // The limit is written back to the shape, so later readers see the raised angle too.
        if (s->trailAngle <= 1) s->trailAngle = 1;
        double rise = s->biteType == 80000 ? D[6] - E.z : D[6];
        if (rise <= 0) rise = 0.1;
        // The trailing edge is followed up to height D[6]. With an angle of 45, E = (-2, 5) and
        // D[6] = 20 the rise is 15 and x1 is -17; if D[3] is 16, x1 is held at -16, the end of the
        // body.
        double x1 = E.x - Tan(s->trailAngle) * rise;
        if (std::fabs(x1) >= D[3]) x1 = -D[3];
        body = {{x1, D[6]}, {-D[3], D[6]}, {-D[3], D[6] - D[8]}, {-D[4], D[6] - D[8]}};
    } else if (s->biteType == 80000) {
        body = {{-D[4], D[8] / 2}, {-D[3], D[8] / 2}, {-D[3], -D[8] / 2}, {-D[4], -D[8] / 2}};
    } else {
        // The body leaves the insert at the insert's own width g and then widens to D[8], both
        // centred on z = 0.
        const double g = E.z - Z.z;
        body = {{-D[4], g / 2},     {-D[4], D[8] / 2},  {-D[3], D[8] / 2},
                {-D[3], -D[8] / 2}, {-D[4], -D[8] / 2}, {-D[4], -g / 2}};
    }
    return InsertBody(b, body);
}

// Cutting and profiling tools share one builder, which tells them apart by biteType.
long BuildOuterCutBody(Build& b) {
    return OuterTurnBody(b);
}

long BuildOuterProfileBody(Build& b) {
    return OuterTurnBody(b);
}

// Grooving and threading tools (80002, 80003).
long BuildOuterGrooveBody(Build& b) {
    tagBiteShape* s = b.shape;
    const double* D = s->dims;
    const qxpos E = s->insertCutEnd->end, Z = s->insertLast->end;
    if (CentreInsertTooNarrow(s)) return -1125;
    std::vector<Pt> body;
    // A blade as wide as the insert runs back to -D[4] and steps up to the shank there. E.z = 3,
    // Z.z = 0, D[4] = 30, D[8] = 20 and D[3] = 100 give (-30,3), (-30,20), (-100,20), (-100,0).
    if (s->hand != kCentre)
        body = {{-D[4], E.z}, {-D[4], Z.z + D[8]}, {-D[3], Z.z + D[8]}, {-D[3], Z.z}};
    else
        body = {{-D[3], E.z}, {-D[3], Z.z}};
    return InsertBody(b, body);
}

// The bar of an inner tool spans D11 about its centre height D6.
long BuildInnerCutBody(Build& b) {
    tagBiteShape* s = b.shape;
    const double* D = s->dims;
    const qxpos E = s->insertCutEnd->end;
    const double top = D[6] + D[11] / 2, bottom = D[6] - D[11] / 2;
    std::vector<Pt> body;
    const double e = E.x > 0 ? E.x : 0;
    const double t = s->trailAngle;
    // The corner between trailing edge and bar top is cut by a bevel exactly D[9] long. Both bevel
    // points lie at distance a from the corner: with t = 30 and D[9] = 2, k is 0.866 and a is
    // 1.155, which puts the points 2 apart.
    const double k = std::cos((90 - t) / 2 * kDeg);
    const double a = (D[9] / 2) / k;
    double u = Tan(t) * (D[11] / 2 + D[6]);
    if (std::fabs(u) >= D[4]) u = 0.001 - D[4];
    body = {{E.x - u + std::cos((90 - t) * kDeg) * a, top - std::sin((90 - t) * kDeg) * a},
            {E.x - u - a, top},
            {E.x - D[4], top},
            {E.x - D[10], top},
            {E.x - D[10], bottom},
            {E.x - D[4], bottom},
            {E.x - D[4], D[6] - D[7]}};
    // Offset and length always add up to D[10]: D[4] = 40, D[10] = 120 and E.x = 5 give 35 and 85.
    s->barOffset = D[4] - e;
    s->barLength = D[10] - D[4] + e;
    // Points 2 and 5 are where the bar meets the head. BuildBoringBarFacets jumps from one to the
    // other, so these indices must follow any change to the list above.
    return InsertBody(b, body, 2, 5);
}

long BuildInnerProfileBody(Build& b) {
    tagBiteShape* s = b.shape;
    const double* D = s->dims;
    const double top = D[6] + D[11] / 2, bottom = D[6] - D[11] / 2;
    std::vector<Pt> body;
    const double t = s->trailAngle;
    // The upright edge at D[3] ends D[9] below the bar top, which leaves a 45-degree bevel up to
    // (D[3] - D[9], top).
    double l = D[11] / 2 + D[6] - D[9];
    if (l <= 0) l = D[6];
    // The first point is where the trailing edge reaches x = D[3], capped at l: D[3] = 10 and t =
    // 135 give height 10, or 8 if l is 8.
    body = {{D[3], std::min(l, D[3] * Tan(t - 90))},
            {D[3], l},
            {D[3] - D[9], top},
            {-D[4], top},
            {-D[10], top},
            {-D[10], bottom},
            {-D[4], bottom},
            {-D[4], D[6] - D[7]}};
    s->barOffset = D[4];
    s->barLength = D[10] - D[4];
    // One more point precedes the bar here than in BuildInnerCutBody, hence 3 and 6.
    return InsertBody(b, body, 3, 6);
}

// Grooving and threading bars (80006, 80007).
long BuildInnerGrooveBody(Build& b) {
    tagBiteShape* s = b.shape;
    const double* D = s->dims;
    const qxpos E = s->insertCutEnd->end;
    const double top = D[6] + D[11] / 2, bottom = D[6] - D[11] / 2;
    const double e = E.x > 0 ? E.x : 0;
    // The first point lies D[9] below the bar top and D[9] in front of the second, a 45-degree
    // bevel.
    const std::vector<Pt> body = {
        {E.x, D[6] - D[9] + D[11] / 2}, {E.x - D[9], top},    {E.x - D[4], top},        {E.x - D[10], top},
        {E.x - D[10], bottom},          {E.x - D[4], bottom}, {E.x - D[4], D[6] - D[7]}};
    s->barOffset = D[4] - e;
    s->barLength = D[10] - D[4] + e;
    return InsertBody(b, body, 2, 5);
}

// The drills: 80008 pointed, 80009 flat-ended, 80010 pointed with a stepped shank.
long DrillOutline(Build& b) {
    tagBiteShape* s = b.shape;
    double* D = s->dims;
    if (s->biteType != 80009) {
        // At 180 the tip would have no length and at 0 the tangent below would be zero, so the
        // angle is held inside the range, in dims itself, where later code reads it.
        if (D[16] >= 180) D[16] = 179.8;
        if (D[16] <= 0) D[16] = 0.2;
    }
    const double r = D[14] / 2;
    // A radius of 5 and a point angle of 118 give a tip of about 3.0. The flat-ended drill has no
    // point; its tip length is just the radius, which the facets use as a dividing line along the
    // flutes.
    s->tipLength = s->biteType == 80009 ? r : r / Tan(D[16] / 2);
    const double tip = s->tipLength;
    struct DP {
        double x, z;
        uint16_t cls;
    };
    auto make = [&](const std::vector<DP>& pts, Chain& chain, std::vector<tagBiteForms*>* made) -> long {
        for (const DP& p : pts) {
            tagBiteForms* e = b.Form(kBiteLine, p.x, p.z, 0, 0, p.cls, 0);
            if (e == nullptr) return -1;
            chain.Add(e);
            if (made != nullptr) made->push_back(e);
        }
        return 0;
    };
    const uint16_t c = kBiteCutting, n = kBiteNonCutting;
    Chain tool, insert;
    std::vector<tagBiteForms*> ins, tl;
    long rc = 0;
    // Tool and insert outlines have the same points but separate elements, so each list can be
    // released on its own.
    if (s->biteType == 80008 || s->biteType == 80009) {
        const double x1 = s->biteType == 80008 ? -tip : 0;
        const std::vector<DP> pts = {{0, 0, c},       {x1, r, c},      {-D[15], r, c}, {-D[13], r, n},
                                     {-D[13], -r, n}, {-D[15], -r, c}, {x1, -r, c}};
        rc = make(pts, tool, nullptr);
        if (rc == 0) rc = make(pts, insert, nullptr);
    } else {
        const double sr = D[17] / 2;
        // The cone from drill to shank radius: sr = 8, r = 5 and an angle of 90 give a length of
        // 3. A thinner shank or an angle out of range gives 0, a square shoulder.
        const double step = sr > r && D[18] > 0 && D[18] <= 180 ? (sr - r) / Tan(D[18] / 2) : 0;
        rc = make({{0, 0, c}, {-tip, r, c}, {-D[15], r, c}, {-D[15], -r, c}, {-tip, -r, c}}, insert, &ins);
        if (rc == 0)
            rc = make({{0, 0, c},
                       {-tip, r, c},
                       {-D[15], r, c},
                       {-D[15] - step, sr, n},
                       {-D[13], sr, n},
                       {-D[13], -sr, n},
                       {-D[15] - step, -sr, n},
                       {-D[15], -r, n},
                       {-tip, -r, c}},
                      tool, &tl);
        if (rc == 0) {
            // The indices belong to the point lists above: ins[2] and ins[3] are the two back
            // corners of the flutes, and tl[7] is where the tool outline comes back from the shank
            // to the flutes.
            s->insertCutEnd = ins[2];
            s->insertLast = ins[3];
            s->toolCloseStart = tl[7];
        }
    }
    // Also done after a failure, so that elements already made stay reachable through the shape.
    s->toolOutline = tool.head;
    s->insertOutline = insert.head;
    return rc;
}

long BuildLDrillOutline(Build& b) {
    return DrillOutline(b);
}

long BuildInnerDrillOutline(Build& b) {
    return DrillOutline(b);
}

long BuildLCDrillOutline(Build& b) {
    return DrillOutline(b);
}

// A user-defined bite: items of points, arcs and marks, as the tool file writes its profile.
long BuildUserDefBiteOutline(Build& b) {
    tagBiteShape* s = b.shape;
    double* D = s->dims;
    // Items start with code -1, which the main loop skips, so entries that the unpacking does not
    // fill have no effect.
    udefps items[96];
    for (udefps& item : items)
        item = udefps{-1, 0};
    tagToolList copy;
    copy.Copy(*b.tool);
    const long count = qxlUnPackUdefPrm(&copy, items);
    // Three items hold at most one point, which is no outline.
    if (count <= 3) return -1;
    // Negative values mean not given: D[13] above 0 later selects the drill branch, and the 'D'
    // mark tests the height.
    D[13] = -1;
    s->height = -1;
    D[2] = 0;
    s->trailAngle = 0;
    // The closing point: the last pair of consecutive plain items.
    double closeX = 0, closeZ = 0;
    for (long i = 0; i + 1 < count; ++i)
        if (items[i].code == 0 && items[i + 1].code == 0) {
            closeX = items[i].value;
            closeZ = items[i + 1].value;
        }
    Chain insert, tool;
    bool bodyStarted = false;
    double px = 0, pz = 0, firstX = 0;
    bool havePoint = false;
    tagBiteForms* last = nullptr;
    // Points before the first body mark belong to the insert; points after it go to the tool
    // outline as non-cutting.
    auto add = [&](tagBiteForms* e) {
        if (bodyStarted) {
            e->edgeClass = kBiteNonCutting;
            tool.Add(e);
        } else {
            insert.Add(e);
        }
        last = e;
    };
    // Elements not yet handed to the shape go back to the pool on every early return.
    auto fail = [&]() {
        if (insert.head != nullptr) qxlFreeBiteFormList(insert.head);
        if (tool.head != nullptr) qxlFreeBiteFormList(tool.head);
        return -1L;
    };
    long i = 0;
    while (i < count) {
        const udefps& it = items[i];
        if (it.code == -1) {
            ++i;
            continue;
        }
        if (it.code == 0 && i + 1 < count && items[i + 1].code == 0) {
            const double x = items[i].value, z = items[i + 1].value;
            if (!havePoint) firstX = x;
            tagBiteForms* e = nullptr;
            if (i + 2 < count && items[i + 2].code == 'R') {
                const double r = items[i + 2].value;
                // The arc starts at the previous point, or at (0,0) if there is none yet.
                const gF2entity arc = gF2arc_p1p2r(px, pz, x, z, r);
                const double chord = std::hypot(x - px, z - pz);
                // A radius below half the chord cannot reach both ends: a chord of 10 needs at
                // least 5. The negated form also refuses a radius that is not a number.
                if (!(std::fabs(r) >= chord / 2 - 1e-10) || !std::isfinite(arc.cx) || !std::isfinite(arc.cy))
                    return fail();
                e = b.Form(r >= 0 ? kBiteArcCcw : kBiteArcCw, x, z, arc.cx, arc.cy, kBiteCutting, 0);
                i += 3;
            } else {
                e = b.Form(kBiteLine, x, z, 0, 0, kBiteCutting, 0);
                i += 2;
            }
            if (e == nullptr) return fail();
            add(e);
            px = x;
            pz = z;
            havePoint = true;
            continue;
        }
        // A mark carries its value in its own item.
        const double v = it.value;
        const int32_t mark = it.code;
        if (mark == 'H' || mark == 'D' || mark == 'A') {
            if (mark == 'H') s->height = v;
            // Depends on an 'H' item having come first: H 20 and D 5 give D[5] = 15, while a
            // height not yet set gives 1.
            if (mark == 'D') D[5] = s->height >= 0 && s->height < 1000 ? s->height - v : 1;
            if (mark == 'A') D[9] = v;
            s->biteClass = 0;
            // The first mark after a point ends the insert. The insert gets a closing line of its
            // own, while the tool outline takes copies only up to the last cutting element and
            // goes on from there with the body points.
            if (!bodyStarted && last != nullptr) {
                bodyStarted = true;
                s->insertCutEnd = last;
                tagBiteForms* close = b.Form(kBiteLine, closeX, closeZ, 0, 0, kBiteNonCutting, 0);
                if (close == nullptr) return fail();
                insert.Add(close);
                s->insertLast = close;
                for (const tagBiteForms* e = insert.head; e != nullptr; e = e->next) {
                    tagBiteForms* c = CopyForm(e);
                    if (c == nullptr) return fail();
                    tool.Add(c);
                    if (e == s->insertCutEnd) {
                        s->toolCutEnd = c;
                        break;
                    }
                }
            }
            ++i;
            continue;
        }
        // 'L' turns the bite into a revolved drill and gives the length added behind the profile.
        // The tip length is measured from the first point to the latest one read so far, so the
        // item's position matters.
        if (mark == 'L') {
            s->biteClass = 2;
            b.userDrill = true;
            D[13] = v;
            s->insertCutEnd = last;
            if (last != nullptr) s->tipLength = firstX - last->end.x;
            ++i;
            continue;
        }
        ++i;
    }
    if (!bodyStarted) {
        // No body marks: the whole outline is the tool outline.
        tool = insert;
        // Emptied so that the same elements do not hang in two lists.
        insert = Chain{};
    }
    s->insertOutline = insert.head;
    s->toolOutline = tool.head;
    // The profile gives only the upper half of the drill; this branch adds the shank and the
    // mirrored lower half.
    if (D[13] > 0) {
        std::vector<tagBiteForms*> v;
        for (tagBiteForms* e = tool.head; e != nullptr; e = e->next)
            v.push_back(e);
        size_t firstNon = v.size();
        for (size_t k = 0; k < v.size(); ++k)
            if (std::fabs(v[k]->end.x) > s->tipLength + 1e-10) {
                v[k]->edgeClass = kBiteNonCutting;
                if (firstNon == v.size()) firstNon = k;
            }
        // A last cutting element that runs straight up at the same x as the one before it is a
        // shoulder, not an edge, and turns non-cutting as well.
        if (firstNon >= 2 && firstNon < v.size() && v[firstNon - 1]->edgeClass == kBiteCutting &&
            v[firstNon - 2]->edgeClass == kBiteCutting &&
            std::fabs(v[firstNon - 1]->end.x - v[firstNon - 2]->end.x) <= 1e-10)
            v[firstNon - 1]->edgeClass = kBiteNonCutting;
        if (v.empty()) return -1;
        const double xl = v.back()->end.x, zl = v.back()->end.z;
        tagBiteForms* e = b.Form(kBiteLine, xl - D[13], zl, 0, 0, kBiteNonCutting, 0);
        if (e == nullptr) return -1;
        tool.Add(e);
        std::vector<Pt> mirror;
        mirror.push_back({xl - D[13], -zl});
        // Walked backwards, so the lower half leads from the shank to the tip and the outline
        // stays one continuous run.
        for (size_t k = v.size(); k-- > 0;) {
            // A first point on the axis is already the start of the outline.
            if (k == 0 && std::fabs(v[0]->end.z) <= 1e-10) break;
            mirror.push_back({v[k]->end.x, -v[k]->end.z});
        }
        for (const Pt& p : mirror) {
            tagBiteForms* m = b.Form(kBiteLine, p.x, p.z, 0, 0, kBiteNonCutting, 0);
            if (m == nullptr) return -1;
            tool.Add(m);
        }
        // D[15] becomes the profile's length and D[13] the total, so the shank points above must
        // be made first. A profile from x = 0 to -30 with L 50 puts the shank end at -80 and
        // leaves D[15] = 30 and D[13] = 80.
        D[15] = firstX - xl;
        D[13] = D[13] + D[15];
        D[14] = 2 * zl;
        s->toolOutline = tool.head;
    } else {
        s->toolCloseStart = tool.tail;
    }
    if (s->insertOutline == nullptr && s->toolOutline != nullptr) {
        // Without body marks the whole outline cuts: it is its own insert.
        Chain copyChain;
        for (const tagBiteForms* f = s->toolOutline; f != nullptr; f = f->next) {
            tagBiteForms* c = CopyForm(f);
            if (c == nullptr) return -1;
            copyChain.Add(c);
        }
        s->insertOutline = copyChain.head;
    }
    return 0;
}

} // namespace

long BuildToolOutline(Build& b) {
    // These types are built around an insert, and their builders follow its elements without a
    // further check.
    switch (b.shape->biteType) {
    case 80000:
    case 80001:
    case 80002:
    case 80003:
    case 80004:
    case 80005:
    case 80006:
    case 80007:
        if (b.shape->insertOutline == nullptr) return -1121;
        break;
    }
    switch (b.shape->biteType) {
    case 80000:
        return BuildOuterCutBody(b);
    case 80001:
        return BuildOuterProfileBody(b);
    case 80002:
    case 80003:
        return BuildOuterGrooveBody(b);
    case 80004:
        return BuildInnerCutBody(b);
    case 80005:
        return BuildInnerProfileBody(b);
    case 80006:
    case 80007:
        return BuildInnerGrooveBody(b);
    case 80008:
        return BuildLDrillOutline(b);
    case 80009:
        return BuildInnerDrillOutline(b);
    case 80010:
        return BuildLCDrillOutline(b);
    case 80011:
        return BuildUserDefBiteOutline(b);
    default:
        return -1122;
    }
}

// Tests end points and arc centres alike; an empty list passes.
bool AllFinite(const tagBiteForms* list) {
    for (const tagBiteForms* e = list; e != nullptr; e = e->next)
        if (!std::isfinite(e->end.x) || !std::isfinite(e->end.z) || !std::isfinite(e->centre.x) ||
            !std::isfinite(e->centre.z))
            return false;
    return true;
}

} // namespace bite
