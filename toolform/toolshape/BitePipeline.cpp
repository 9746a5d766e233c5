// Turning tools: the outline pipeline from a tool definition to placed outlines and revolved profiles,
// and the crossing check of a profile.
#include <cmath>
#include <vector>

#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slsolver.h"
#include "toolform/toolshape/BiteBuild.h"

// Builds a turning tool's outlines in a fixed order and checks that its profiles do not cross
// themselves. FormBiteOutline clears the shape, reads the tool definition, builds the insert and
// tool outlines, and makes an inset copy. PlaceBiteOutline then mirrors, turns and shifts all
// three lists in place, after which the tool outline is turned into a full profile and a cut
// profile. The Build carries the state shared between these steps, and the two entry points at the
// end own its inset list and release it.
void qxlGetBiteSetting(double angle, double* magnitude, int32_t* reversed) {
    double m = angle;
    int32_t r = 0;
    // Only negative angles are folded below 360: -400 gives magnitude 40 and reversed 1, while 400
    // stays 400. Minus infinity becomes 0, but NaN and plus infinity pass through, and
    // FormBiteOutline rejects them.
    if (angle < 0) {
        m = std::fabs(angle);
        // Repeated subtraction would run for ever on huge values; fmod gives the same remainder.
        if (m >= 360) m = std::isfinite(m) ? std::fmod(m, 360.0) : 0;
        r = 1;
    }
    if (magnitude != nullptr) *magnitude = m;
    if (reversed != nullptr) *reversed = r;
}

int32_t qxlBiteCrossCheck(const tagRvlForms* profile) {
    std::vector<const tagRvlForms*> v;
    for (const tagRvlForms* e = profile; e != nullptr; e = e->next)
        v.push_back(e);
    const size_t k = v.size();
    int32_t count = 0;
    for (size_t i = 0; i < k; ++i) {
        for (size_t j = 0; j < k; ++j) {
            // Neighbours share a point and would count as touching; the modulo also covers the
            // first and last element. With three elements or fewer nothing is left to test.
            if (i == j || j == (i + 1) % k || i == (j + 1) % k) continue;
            // Arcs are tested by their chords, since only start and end are used. Each pair is
            // visited in both orders, so one crossing counts as 2; callers here only compare the
            // result with zero.
            const gF2entity a = gF2lseg_p1p2(v[i]->start.z, v[i]->start.x, v[i]->end.z, v[i]->end.x);
            const gF2entity b = gF2lseg_p1p2(v[j]->start.z, v[j]->start.x, v[j]->end.z, v[j]->end.x);
            count += gF2sol_lxl(a, b).count;
        }
    }
    return count;
}

namespace bite {
namespace {

// A left hand and a reversed setting cancel out: left mirrors when not reversed, right and centre
// mirror when reversed.
bool Mirrored(int32_t hand, bool reversed) {
    return (hand == kLeft && !reversed) || ((hand == kRight || hand == kCentre) && reversed);
}

// Negates z and reverses the traversal: element i takes the kind, class and centre of element i + 1
// and the chain runs 0 -> k-1 -> ... -> 1.
void MirrorList(tagBiteForms*& head) {
    // An element knows only its end, so once the direction is reversed the piece between points 0
    // and 1, formerly element 1, ends at point 0 and its data must move there. With four elements
    // the order becomes 0, 3, 2, 1. Arc kinds need no change, because negating z and reversing the
    // direction each flip the turning sense.
    std::vector<tagBiteForms*> v;
    for (tagBiteForms* e = head; e != nullptr; e = e->next)
        v.push_back(e);
    const size_t k = v.size();
    if (k == 0) return;
    std::vector<tagBiteForms> old(k);
    for (size_t i = 0; i < k; ++i) {
        v[i]->end.z = -v[i]->end.z;
        v[i]->centre.z = -v[i]->centre.z;
        // A copy is needed because the next loop overwrites elements whose old data is still
        // wanted: the last one reads from element 0.
        old[i] = *v[i];
    }
    for (size_t i = 0; i < k; ++i) {
        const tagBiteForms& from = old[(i + 1) % k];
        v[i]->kind = from.kind;
        v[i]->edgeClass = from.edgeClass;
        v[i]->centre = from.centre;
    }
    // A single element has no v[1] to end the chain with, and its next is already null.
    if (k == 1) return;
    v[0]->next = v[k - 1];
    for (size_t i = k - 1; i >= 2; --i)
        v[i]->next = v[i - 1];
    v[1]->next = nullptr;
}

// Turns a closed list so that it ends at `last`.
void EndAt(tagBiteForms*& head, tagBiteForms* last) {
    // For the list A B C D and last = B the result is C D A B. The cycle stays the same; only the
    // place where it is cut open moves. `last` must belong to this list.
    if (head == nullptr || last == nullptr || last->next == nullptr) return;
    tagBiteForms* tail = last->next;
    while (tail->next != nullptr)
        tail = tail->next;
    tail->next = head;
    head = last->next;
    last->next = nullptr;
}

void Transform(tagBiteForms* list, double c, double s, double d, double cz) {
    for (tagBiteForms* e = list; e != nullptr; e = e->next) {
        for (qxpos* p : {&e->end, &e->centre}) {
            // Both results are computed before either is stored, since each needs the old x and z.
            // At 90 degrees, with c = 0 and s = 1, the point (1, 0) goes to (0, -1) before the
            // shift.
            const double x = p->x * c + p->z * s + d;
            const double z = p->z * c - p->x * s + cz;
            p->x = x;
            p->z = z;
        }
    }
}

void PutProfile(tagRvlForms** list, const tagBiteForms* e, const qxpos& start, int16_t kind, uint16_t cls) {
    // A repeated point (a body point clamped onto the next) is no element: its neighbours would
    // otherwise touch as if they crossed.
    if (kind == kBiteLine && std::fabs(e->end.x - start.x) <= 1e-10 && std::fabs(e->end.z - start.z) <= 1e-10)
        return;
    tagRvlAux aux{};
    for (int k = 0; k < 6; ++k)
        aux.value[k] = e->aux[k];
    slPutRvlForm(list, kind, start, e->end, e->centre, e->colour, cls, aux, kind == kBiteLine ? 1 : 36);
}

const tagBiteForms* Last(const tagBiteForms* list) {
    while (list != nullptr && list->next != nullptr)
        list = list->next;
    return list;
}

// Expects each pointer in the shape to be null or valid. Everything is set to null afterwards,
// including markers such as insertLast that point into the freed lists, so a second call finds
// nothing to release.
void ReleaseBuilt(tagBiteShape* s) {
    if (s->toolOutline != nullptr) qxlFreeBiteFormList(s->toolOutline);
    if (s->insertOutline != nullptr) qxlFreeBiteFormList(s->insertOutline);
    for (tagBiteViews** view : {&s->placedToolView, &s->placedInsertView, &s->toolView, &s->insertView}) {
        if (*view != nullptr) qxlFreeBiteViewList(*view);
        *view = nullptr;
    }
    if (s->profile != nullptr) slFreeRvlForm(s->profile);
    if (s->cutProfile != nullptr) slFreeRvlForm(s->cutProfile);
    s->allFacets = slDestroyFacets(s->allFacets);
    s->holderFacets = slDestroyFacets(s->holderFacets);
    s->insertFacets = slDestroyFacets(s->insertFacets);
    s->toolOutline = s->insertOutline = nullptr;
    s->insertLast = s->insertCutEnd = s->toolCutEnd = s->toolCloseStart = nullptr;
    s->barFirst = s->barLast = nullptr;
    s->profile = s->cutProfile = nullptr;
}

} // namespace

namespace {

// A user-defined bite is measured from its outline: the reference point at the middle of the points
// on its smallest x, the holder width their z span and the length the x span.
void MeasureUserDefBite(const tagBiteShape* s, tagToolList* tool, double& refX, double& refZ) {
    // Two passes are needed, because the z span may only take points on the final xmin. If the
    // points at xmin = -100 have z = -4 and z = 8 and the largest x is 20, the reference is (-100,
    // 2), the width 12 and the length 120. Only end points count, not the bulge of an arc.
    double xmin = 0, xmax = 0, zmin = 0, zmax = 0;
    bool any = false;
    for (const tagBiteForms* e = s->toolOutline; e != nullptr; e = e->next) {
        if (!any || e->end.x < xmin) xmin = e->end.x;
        if (!any || e->end.x > xmax) xmax = e->end.x;
        any = true;
    }
    bool anyZ = false;
    for (const tagBiteForms* e = s->toolOutline; e != nullptr; e = e->next) {
        if (std::fabs(e->end.x - xmin) >= 1e-10) continue;
        if (!anyZ || e->end.z < zmin) zmin = e->end.z;
        if (!anyZ || e->end.z > zmax) zmax = e->end.z;
        anyZ = true;
    }
    refX = xmin;
    refZ = (zmin + zmax) / 2;
    tool->holderwidth = any ? zmax - zmin : 0;
    tool->holderlength = xmax - xmin;
}

} // namespace

long PlaceBiteOutline(Build& b, double& refX, double& refZ) {
    tagBiteShape* s = b.shape;
    const bool drill = s->biteType >= 80008 && s->biteType <= 80010;
    const bool mirror = !drill && Mirrored(b.mirrorHand, b.reversed);
    // Reversal turns the start of the cutting run into its end, so the markers are swapped before
    // the lists are rotated. In a sharp square insert with points 0 to 3 the cut ran 3, 0, 1;
    // mirrored it runs 1, 0, 3, so 3 becomes the cut end and 1 the last.
    if (mirror) {
        MirrorList(s->insertOutline);
        std::swap(s->insertLast, s->insertCutEnd);
        EndAt(s->insertOutline, s->insertLast);
        MirrorList(s->toolOutline);
        std::swap(s->toolCutEnd, s->toolCloseStart);
        EndAt(s->toolOutline, s->toolCloseStart);
        MirrorList(b.inset);
        std::swap(s->barFirst, s->barLast);
    }
    // These two views are made after mirroring but before the turn and shift; the placed views are
    // made once Transform has run.
    if (s->toolView == nullptr) s->toolView = MakeView(s->toolOutline, 0, true, nullptr);
    if (s->insertView == nullptr) s->insertView = MakeView(s->insertOutline, 24, false, nullptr);

    // Uses the magnitude, because the sign of the setting angle has already been spent on the
    // mirroring decision.
    const double th = b.settingMag * kDeg;
    s->sinSetting = std::sin(th);
    s->cosSetting = std::cos(th);
    const double R = s->dims[2];
    double d = 0, c = 0;
    // The tip direction selects a shift by the radius along x, z or both. With R = 0.8, direction
    // 3 shifts by 0.8 in both, direction 5 by -0.8 in z alone, and a value outside 1 to 8 not at
    // all.
    switch (s->tipDirection) {
    case 1:
        d = -R, c = -R;
        break;
    case 2:
        d = -R, c = R;
        break;
    case 3:
        d = R, c = R;
        break;
    case 4:
        d = R, c = -R;
        break;
    case 5:
        c = -R;
        break;
    case 6:
        d = -R;
        break;
    case 7:
        c = R;
        break;
    case 8:
        d = R;
        break;
    default:
        break;
    }
    s->tipOffset = qxpos{d, 0, c};
    for (tagBiteForms* list : {s->insertOutline, s->toolOutline, b.inset})
        Transform(list, s->cosSetting, s->sinSetting, d, c);

    bool mirrorRef = false;
    if (s->biteType == 80011)
        mirrorRef = b.reversed;
    else if (drill)
        mirrorRef = s->hand != 3 && Mirrored(s->hand, b.reversed);
    else
        mirrorRef = mirror;
    // The reference point was calculated for the unmirrored tool, so it has to follow the
    // mirroring and then take the same turn and shift as the outlines. Drills keep their outline
    // unmirrored and decide about the reference separately.
    if (mirrorRef) refZ = -refZ;
    const double x = refX * s->cosSetting + refZ * s->sinSetting + d;
    const double z = refZ * s->cosSetting - refX * s->sinSetting + c;
    refX = x;
    refZ = z;

    int remembered = 0;
    if (s->placedToolView == nullptr) s->placedToolView = MakeView(b.inset, 0, true, &remembered);
    if (s->placedInsertView == nullptr) s->placedInsertView = MakeView(s->insertOutline, 24, false, nullptr);
    return 0;
}

namespace {

long FormBiteOutline(Build& b) {
    tagBiteShape* s = b.shape;
    tagToolList* tool = b.tool;
    // The definition links the shape it was last built into; the caller owns any earlier one.
    tool->biteshape = s;
    // The link in the tool is set before this test, so a null shape also clears the tool's link.
    if (s == nullptr) return -1100;
    // A rebuild starts from nothing: old outlines would otherwise be appended to.
    ReleaseBuilt(s);
    s->biteType = tool->bitetype;
    s->insertShape = static_cast<int16_t>(tool->letter2);
    s->hand = tool->hand;
    s->cutColour = tool->cutcolor;
    s->settingAngle = tool->setangle;
    int32_t reversed = 0;
    qxlGetBiteSetting(tool->setangle, &b.settingMag, &reversed);
    b.reversed = reversed != 0;
    if (!std::isfinite(b.settingMag)) return -1;
    s->tipDirection = tool->bitedigit;
    s->toolNumber = tool->number;
    s->tolerance = 0.1;
    // -1 marks a slot as unset, which is how BuildInsert recognises a missing angle. The reset has
    // to come before DistributeParams.
    for (int k = 0; k <= 16; ++k)
        s->dims[k] = -1;
    s->word1 = s->word2 = 0;
    s->crossCount = 0;
    s->halfWidth = 0;
    s->tipLength = 0;
    b.mirrorHand = s->hand;

    DistributeParams(b);
    // The insert comes before the tool outline and the reference point, since the triangle and
    // blade builders set insertWidth, which types 80002 and 80003 read below. 'U' and 0 mean that
    // no insert outline is built.
    if (s->biteType >= 80000 && s->biteType <= 80007) {
        switch (s->insertShape) {
        case 'S':
        case 'T':
        case 'Q':
        case 'L':
        case 'R': {
            const long rc = BuildInsert(b);
            if (rc != 0) return rc;
            break;
        }
        case 'U':
        case 0:
            s->halfWidth = 0;
            break;
        default:
            return -1121;
        }
        // Replaces the value the square builder has just stored, so it must stay after
        // BuildInsert.
        if (s->biteType == 80004 && s->insertShape == 'S') s->trailAngle = 0;
    }
    const long rc = BuildToolOutline(b);
    if (rc != 0) return rc;
    // Poles of tangents and arcs that cannot be built leave no usable point.
    if (s->toolOutline == nullptr || !AllFinite(s->toolOutline) || !AllFinite(s->insertOutline)) return -1;

    const double* D = s->dims;
    double refX = 0, refZ = 0, w = 0;
    const bool centre = s->hand == kCentre;
    switch (s->biteType) {
    case 80000:
    case 80001:
        w = D[8];
        refX = -D[3];
        // With D[3] = 150, D[6] = 32 and D[8] = 25 the reference is (-150, 19.5). A centre tool
        // lies on z = 0 instead.
        refZ = centre ? 0 : D[6] - w / 2;
        tool->holderwidth = D[8], tool->holderlength = D[3];
        break;
    case 80002:
    case 80003:
        w = centre ? b.insertWidth : D[8];
        refX = -D[3];
        // With width 25 and an insert 4 wide, 80002 gives 12.5 and 80003 gives 10.5. A centre tool
        // uses the insert width as w, so they give 2 and 0.
        refZ = s->biteType == 80002 ? w / 2 : w / 2 - b.insertWidth / 2;
        tool->holderwidth = D[8], tool->holderlength = D[3];
        break;
    case 80004:
    case 80005:
    case 80006:
    case 80007:
        w = D[11];
        refX = -D[10];
        refZ = D[6];
        tool->holderwidth = D[11], tool->holderlength = D[10];
        break;
    case 80008:
    case 80009:
    case 80010:
        w = D[11];
        refX = -D[10];
        refZ = 0;
        tool->holderwidth = D[11], tool->holderlength = D[10];
        break;
    default:
        MeasureUserDefBite(s, tool, refX, refZ);
        w = 0;
        break;
    }

    // The inset copy: fresh elements, never shared with the outline.
    Chain copy;
    for (const tagBiteForms* e = s->toolOutline; e != nullptr; e = e->next) {
        tagBiteForms* c = qxlGetBiteFormListHeap();
        if (c == nullptr) {
            // b.inset is not set yet, so the partial copy is released here and the entry points do
            // not free it again.
            qxlFreeBiteFormList(copy.head);
            return -1;
        }
        *c = *e;
        copy.Add(c);
    }
    // From here on the list belongs to the Build, and the early returns below leave its release to
    // the entry points.
    b.inset = copy.head;
    long irc = InsetBiteOutline(b.inset, 0.05);
    if (irc < 0) return irc;
    if (PlaceBiteOutline(b, refX, refZ) != 0) return -1123;
    s->mountX = refX;
    s->mountZ = refZ;
    s->mountY = 0;
    s->shankWidth = w;

    // The outline is closed, so the first element starts at the end of the last one.
    qxpos start = Last(s->toolOutline)->end;
    for (const tagBiteForms* e = s->toolOutline; e != nullptr; e = e->next) {
        PutProfile(&s->profile, e, start, e->kind, e->edgeClass);
        start = e->end;
    }
    s->crossCount = qxlBiteCrossCheck(s->profile);
    if (s->crossCount != 0) return -1126;

    start = Last(s->toolOutline)->end;
    for (const tagBiteForms* e = s->toolOutline; e != nullptr; e = e->next) {
        PutProfile(&s->cutProfile, e, start, e->kind, e->edgeClass);
        start = e->end;
        // Leaves out the stretch between the two markers. For A B C D E with cut end B and close
        // start E the profile is A, B and one closing line from B to E. Moving e to `close` makes
        // the loop go on behind it, so the close start must come after the cut end in the list.
        // Without a close start both profiles hold the same elements.
        if (e == s->toolCutEnd && s->toolCloseStart != nullptr) {
            const tagBiteForms* close = s->toolCloseStart;
            PutProfile(&s->cutProfile, close, start, kBiteLine, kBiteClosing);
            start = close->end;
            e = close;
        }
    }
    s->crossCount = qxlBiteCrossCheck(s->cutProfile);
    if (s->crossCount != 0) return -1126;
    // Reached only when both profiles are free of crossings; the error returns above leave the
    // flag as it was.
    s->invalidFlag = 0;
    return 0;
}

} // namespace
} // namespace bite

// Stops at outlines, views and profiles, without building facets. The inset list is released on
// success and failure alike, since FormBiteOutline may return after creating it.
long qxlFormBite(tagBiteShape* shape, double feed, double speed, tagToolList* tool) {
    if (tool == nullptr) return -1100;
    bite::Build b;
    b.shape = shape;
    b.tool = tool;
    b.feed = feed;
    b.speed = speed;
    const long rc = bite::FormBiteOutline(b);
    if (b.inset != nullptr) qxlFreeBiteFormList(b.inset);
    return rc;
}

long qxlBuildBiteShape(tagBiteShape* shape, double feed, double speed, tagToolList* tool) {
    if (tool == nullptr) return -1100;
    bite::Build b;
    b.shape = shape;
    b.tool = tool;
    b.feed = feed;
    b.speed = speed;
    long rc = bite::FormBiteOutline(b);
    if (b.inset != nullptr) qxlFreeBiteFormList(b.inset);
    // Cleared so that BuildBiteFacets does not receive a pointer to the freed list.
    b.inset = nullptr;
    if (rc < 0) return rc;
    return bite::BuildBiteFacets(b);
}
