/*
 * Finds where two revolved profiles touch in their (z, x) plane and makes one profile's loop start
 * at the contact picked by side. SetRvlBeginAtContact calls ChooseRvlBeginContact, which boxes
 * both profiles, lets CollectRvlContacts walk one against the other and then picks from the list.
 * RvlContactSearch carries the list and the polygon between these steps and frees both when it
 * goes out of scope, so the pick is copied out. Without another profile the start comes from the
 * profile's own box.
 */
#include "nckernel/guiapi/StockSlotContact.h"

#include <cmath>
#include <new>

#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"

namespace {

bool Same(double a, double b) {
    return std::fabs(a - b) < 1e-10;
}

// The element's segment in the profile plane: u = z, v = x.
long Segment(const tagRvlForms* f, SLg2lseg* s) {
    return slG2BuildLSeg2Vrtx(s, f->start.z, f->start.x, f->end.z, f->end.x);
}

long CountForms(const tagRvls* r) {
    long n = 0;
    for (const tagRvlForms* f = r->forms; f != nullptr; f = f->next)
        ++n;
    return n;
}

// Null when no polygon can be made: fewer than three starts, or no room for its arrays. A half-filled
// polygon has no edges to locate a point against.
SLg2cncv* BuildPolygon(const tagRvls* r) {
    SLg2cncv* p = slG2CreateCncv();
    if (p == nullptr) return nullptr;
    if (slG2InitCncv(p, CountForms(r)) != 0) return slG2DestroyCncv(p);
    for (const tagRvlForms* f = r->forms; f != nullptr; f = f->next) {
        // Only starts are pushed, which outlines the profile as long as each element ends where
        // the next one starts.
        if (slG2PushCncvVrtx(p, f->start.z, f->start.x) != 0) return slG2DestroyCncv(p);
    }
    return p;
}

} // namespace

RvlContactSearch::~RvlContactSearch() {
    while (contacts != nullptr) {
        RvlContact* next = contacts->next;
        delete contacts;
        contacts = next;
    }
    polygon = slG2DestroyCncv(polygon);
}

tagMinMax2 RvlProfileBox(const tagRvls* profile) {
    tagMinMax2 box{};
    // z goes into the x fields and x into the y fields, matching the segment boxes it is tested
    // against.
    slGetRvlMinMax(profile, &box.xmin, &box.xmax, &box.ymin, &box.ymax);
    return box;
}

long PushRvlContact(RvlContactSearch& search, const qxpos& point, tagRvlForms* element) {
    auto* c = new (std::nothrow) RvlContact{search.contacts, element, point};
    if (c == nullptr) return -6;
    search.contacts = c;
    return 0;
}

long CollectRvlContacts(RvlContactSearch& search) {
    // While test is set, the next start is located in the polygon; otherwise inside is carried
    // over from the crossings of the element before.
    bool test = true;
    bool inside = false;
    for (tagRvlForms* f = search.profile->forms; f != nullptr; f = f->next) {
        SLg2lseg s;
        if (Segment(f, &s) != 0) continue; // no segment to test: the element is skipped
        if (!slIsCross2DMinMaxD(&s.boxA, &search.otherBox)) {
            // An element clear of the other box lies outside, and so does the start of the next,
            // so no location is needed.
            inside = false;
            test = false;
            continue;
        }
        if (test) {
            if (search.polygon == nullptr) search.polygon = BuildPolygon(search.other);
            if (search.polygon == nullptr) return -1;
            const long where = slG2LocVrtxOnCncv(f->start.z, f->start.x, search.polygon);
            inside = where == 1 || where == 4;
            test = false;
        }
        if (inside) PushRvlContact(search, f->start, f);
        long crossings = 0;
        for (const tagRvlForms* g = search.other->forms; g != nullptr; g = g->next) {
            SLg2lseg t;
            if (const long r = Segment(g, &t); r != 0) return r;
            if (!slIsCross2DMinMaxD(&s.boxA, &t.boxA)) continue;
            SLg2sol sol{};
            if (const long r = slG2SolLSegXLSeg(&s, &t, &sol, 100); r != 0) return r;
            if (sol.code == 1001) {
                test = true;
                continue;
            }
            for (int i = 0; i < sol.n && i < 2; ++i) {
                const double z = sol.x[i], x = sol.y[i];
                PushRvlContact(search, qxpos{x, 0, z}, f);
                // A crossing at an end of the element can be met again by its neighbour, and
                // counting would then flip inside twice; the next start is located instead.
                if ((Same(z, f->start.z) && Same(x, f->start.x)) || (Same(z, f->end.z) && Same(x, f->end.x)))
                    test = true;
            }
            crossings += sol.n;
        }
        // An odd count changes sides: from outside, one crossing leaves the element's end inside,
        // and the next start becomes a contact without being located.
        if (crossings % 2 == 1) inside = !inside;
    }
    return 0;
}

bool ChooseRvlBeginContact(tagRvls* profile, tagRvls* other, long side, RvlContact* chosen, long* kind) {
    if (profile == nullptr || other == nullptr || chosen == nullptr || kind == nullptr) return false;
    RvlContactSearch search;
    search.profile = profile;
    search.other = other;
    search.side = side;
    search.profileBox = RvlProfileBox(profile);
    search.otherBox = RvlProfileBox(other);
    if (!slIsCross2DMinMaxD(&search.profileBox, &search.otherBox)) return false;
    if (CollectRvlContacts(search) != 0 || search.contacts == nullptr) return false;
    const RvlContact* best = search.contacts;
    for (const RvlContact* c = best->next; c != nullptr; c = c->next) {
        // Equal x within 1e-10 goes to the smaller z. With side 1, (x 20, z 5), (x 20, z -3) and
        // (x 30, z 0) give x 20, z -3; another side gives x 30.
        if (Same(c->point.x, best->point.x)) {
            if (c->point.z < best->point.z) best = c;
        } else if (side == 1 ? c->point.x < best->point.x : c->point.x > best->point.x) {
            best = c;
        }
    }
    *chosen = *best;
    // The link would point into the list that search frees on return.
    chosen->next = nullptr;
    const tagRvlForms* e = best->element;
    if (Same(best->point.x, e->start.x) && Same(best->point.z, e->start.z))
        *kind = 128;
    else if (Same(best->point.x, e->end.x) && Same(best->point.z, e->end.z))
        *kind = 160;
    else
        *kind = 192;
    return true;
}

long SetRvlBeginAtContact(tagRvls* profile, tagRvls* other, long side) {
    if (profile == nullptr) return 0;
    if (other == nullptr) {
        // No other item: start at the end face, just inside its lowest z.
        const tagMinMax2 box = RvlProfileBox(profile);
        if (profile->forms == nullptr) return 0;
        // The x is the smallest one for either side; side only picks the code 34 or 4. A lowest z
        // of -50 gives z -49.9999.
        const qxpos point{box.ymin, 0, box.xmin + 1e-4};
        return slSetRvlBegin(profile, side == 1 ? 34 : 4, point, nullptr) == 0 ? 1 : 0;
    }
    RvlContact chosen{};
    long kind = 0;
    if (!ChooseRvlBeginContact(profile, other, side, &chosen, &kind)) return 0;
    return slSetRvlBegin(profile, kind, chosen.point, chosen.element) == 0 ? 1 : 0;
}
