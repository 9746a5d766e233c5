// The dexel model's cut of a straight turning move: the region the cutting outline sweeps in the turning
// plane, revolved about the body's Z axis, is subtracted from the model.
#include <cmath>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "toolform/cutting/TurnOutline.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

namespace toolform::cutting {

namespace {

struct FormList {
    tagRvlForms* head = nullptr;
    ~FormList() { slFreeRvlForm(head); }
};

struct RvlOwner {
    tagRvls* rvl = slCreateRvl();
    ~RvlOwner() { slDestroyRvl(rvl); }
};

struct FacetsOwner {
    tagfacets* set = slCreateFacets(0);
    ~FacetsOwner() { slDestroyFacets(set); }
};

// Joins every gap between an element's end and its successor's start (the last's successor being the
// first) with a line of the cutting attribute, so the outline is closed.
bool CloseOutlineGaps(tagRvlForms* head) {
    for (tagRvlForms* e = head; e != nullptr; e = e->next) {
        const tagRvlForms* next = e->next != nullptr ? e->next : head;
        if (e->end.x == next->start.x && e->end.z == next->start.z) continue;
        tagRvlForms* gap = slGetRvlFormHeap();
        if (gap == nullptr) return false;
        const tagRvlForms* keepNext = e->next;
        *gap = *e;
        gap->next = const_cast<tagRvlForms*>(keepNext);
        gap->kind = RVL_LINE;
        gap->start = e->end;
        gap->end = next->start;
        const double dr = gap->end.x - gap->start.x, dz = gap->end.z - gap->start.z;
        const double len = std::hypot(dr, dz);
        qxpos n{dz, 0, -dr};
        if (len >= 1e-10) n = {dz / len, 0, -dr / len};
        gap->startNormal = gap->endNormal = n;
        e->next = gap;
        e = gap;
    }
    return true;
}

tagRvlForms Placed(const tagRvlForms& e, qxpos at) {
    tagRvlForms f = e;
    f.next = nullptr;
    f.auxRef = nullptr;
    f.start = {e.start.x + at.x, 0, e.start.z + at.z};
    f.end = {e.end.x + at.x, 0, e.end.z + at.z};
    f.center = {e.center.x + at.x, 0, e.center.z + at.z};
    return f;
}

// Outer boundary of the outline placed at P and at Q and of the lines its end points run along.
tagRvlForms* SweptOutline(const tagRvlForms* outline, qxpos p, qxpos q, double tolerance, long* status) {
    std::vector<tagRvlForms> forms;
    for (const tagRvlForms* e = outline; e != nullptr; e = e->next)
        forms.push_back(Placed(*e, q));
    const double dr = q.x - p.x, dz = q.z - p.z;
    if (dr * dr + dz * dz >= 1.0001e-6) {
        for (const tagRvlForms* e = outline; e != nullptr; e = e->next)
            forms.push_back(Placed(*e, p));
        for (int back = 0; back < 2; ++back)
            for (const tagRvlForms* e = outline; e != nullptr; e = e->next) {
                tagRvlForms f = Placed(*e, p);
                const qxpos a{e->end.x + p.x, 0, e->end.z + p.z}, b{e->end.x + q.x, 0, e->end.z + q.z};
                f.kind = RVL_LINE;
                f.start = back ? b : a;
                f.end = back ? a : b;
                slRefineNrm(&f, back ? RVL_NRM_REVERSE : RVL_NRM_KEEP);
                forms.push_back(f);
            }
    }
    return slGetRidge(forms.data(), static_cast<long>(forms.size()), status, tolerance);
}

} // namespace

long TurnCutDexel(SLbass* bass, const tagBiteShape* bite, long flags, const qxpos& start, const qxpos& end,
                  int64_t attr, const tagSLm4x4s* posture, long dexelMode) {
    if (bass == nullptr || bite == nullptr || bite->cutProfile == nullptr) return -1001;
    const bool feature = (flags & kTurnFlagFeatureSearch) != 0;
    const bool async = (dexelMode & 1) != 0 && !feature;
    FormList outline;
    outline.head = TurnedOutline(bite->cutProfile, posture);
    if (outline.head == nullptr || !CloseOutlineGaps(outline.head)) return -6;
    if (qxlBiteCrossCheck(outline.head) != 0) return -1001;
    RvlOwner ring;
    FacetsOwner facets;
    if (ring.rvl == nullptr || facets.set == nullptr) return -6;
    long status = 0;
    ring.rvl->forms = SweptOutline(outline.head, start, end, 1e-4, &status);
    if (ring.rvl->forms == nullptr) return status < 0 ? status : -105;
    for (tagRvlForms* f = ring.rvl->forms; f != nullptr; f = f->next) {
        slRefineNrm(f, RVL_NRM_KEEP);
        f->attr = attr;
    }
    // A move on the negative side of the axis turns the same ring as its mirror image.
    if ((start.x < 0 && end.x < 1e-10) || (end.x < 0 && start.x < 1e-10)) slMirrorZRvl(ring.rvl);
    long step = 10;
    qxlGetDivCntTurnCutStock(&step, nullptr);
    slSetRvlStepAngle(ring.rvl, static_cast<double>(step));
    if (const long rc = slCnvRvlToFacets(facets.set, ring.rvl, 0.0); rc < 0) return rc;
    if (async) {
        slBassSubtractPush(bass, facets.set, nullptr, nullptr);
        return 0;
    }
    const qxpos s3{start.x, 0, start.z}, e3{end.x, 0, end.z};
    if (feature) return slFeatureBass(bass, facets.set, s3, e3, posture, nullptr);
    return slSubtBass(bass, facets.set, nullptr);
}

} // namespace toolform::cutting
