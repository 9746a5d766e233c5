// Operations on profile lists: copy, count, normals, reversal, rotation and orientation.
#include "cutsolid/slrevolved.h"

#include <cmath>
#include <initializer_list>

#include "cutsolid/revolved/rvlinternal.h"

namespace {

constexpr double kTiny = 1e-10;
constexpr double kDegree = 0.017453292519943295;

// A new element holding a copy of every field of the source but the link.
tagRvlForms* CopyElement(const tagRvlForms* src) {
    tagRvlForms* e = slGetRvlFormHeap();
    if (e == nullptr) return nullptr;
    *e = *src;
    e->next = nullptr;
    return e;
}

qxpos Unit(double x, double z) {
    const double len = std::sqrt(x * x + z * z);
    if (len < kTiny) return {x, 0.0, z};
    return {x / len, 0.0, z / len};
}

// Returns a working list to the pool; an empty one is left alone, since a null list would
// free the whole pool.
void Release(tagRvlForms* list) {
    if (list != nullptr) slFreeRvlForm(list);
}

qxpos Turn(const qxpos& p, double c, double s) {
    return {p.x * c, p.x * s, p.z};
}

} // namespace

tagRvlForms* slCopyRvlForm(const tagRvlForms* first) {
    tagRvlForms* head = nullptr;
    tagRvlForms* last = nullptr;
    for (const tagRvlForms* f = first; f != nullptr; f = f->next) {
        tagRvlForms* e = CopyElement(f);
        if (e == nullptr) {
            Release(head);
            return nullptr;
        }
        (last != nullptr ? last->next : head) = e;
        last = e;
    }
    return head;
}

long slCountRvlForm(const tagRvls* rvl) {
    if (rvl == nullptr) return -1;
    long n = 0;
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        ++n;
    return n;
}

void slRefineNrm(tagRvlForms* form, int32_t mode) {
    if (form == nullptr) return;
    switch (form->kind) {
    case RVL_LINE:
        form->startNormal = form->endNormal =
            Unit(form->end.z - form->start.z, -(form->end.x - form->start.x));
        break;
    case RVL_ARC_CW:
    case RVL_ARC_CCW: {
        const double s = form->kind == RVL_ARC_CW ? 1.0 : -1.0;
        const qxpos a = Unit(form->start.x - form->center.x, form->start.z - form->center.z);
        const qxpos b = Unit(form->end.x - form->center.x, form->end.z - form->center.z);
        form->startNormal = {s * a.x, 0.0, s * a.z};
        form->endNormal = {s * b.x, 0.0, s * b.z};
        break;
    }
    default:
        return;
    }
    if (mode == RVL_NRM_REVERSE) {
        for (qxpos* n : {&form->startNormal, &form->endNormal})
            *n = {-n->x, -n->y, -n->z};
    }
}

long slReverseRvl(tagRvls* rvl, int32_t mode) {
    if (rvl == nullptr || rvl->forms == nullptr) return -6;
    tagRvlForms* head = nullptr;
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next) {
        tagRvlForms* e = CopyElement(f);
        if (e == nullptr) {
            Release(head);
            return -6;
        }
        e->start = f->end;
        e->end = f->start;
        if (f->kind == RVL_ARC_CW)
            e->kind = RVL_ARC_CCW;
        else if (f->kind == RVL_ARC_CCW)
            e->kind = RVL_ARC_CW;
        slRefineNrm(e, mode);
        e->next = head;
        head = e;
    }
    slFreeRvlForm(rvl->forms);
    rvl->forms = head;
    return 0;
}

tagRvlForms* slRotateRvlForm(const tagRvlForms* first, double angle) {
    const double c = std::cos(angle * kDegree);
    const double s = std::sin(angle * kDegree);
    tagRvlForms* head = slCopyRvlForm(first);
    for (tagRvlForms* e = head; e != nullptr; e = e->next) {
        e->start = Turn(e->start, c, s);
        e->end = Turn(e->end, c, s);
        e->startNormal = Turn(e->startNormal, c, s);
        e->endNormal = Turn(e->endNormal, c, s);
    }
    return head;
}

namespace cutsolid::revolved {

double RvlOrientation(const tagRvlForms* first) {
    double sum = 0.0;
    for (const tagRvlForms* f = first; f != nullptr; f = f->next) {
        const qxpos& next = f->next != nullptr ? f->next->start : first->start;
        sum += f->start.x * next.z - next.x * f->start.z;
    }
    return sum;
}

} // namespace cutsolid::revolved
