// Whole-solid copy, mirror about the turning axis and the state search of the turning cut.
#include "cutsolid/slrevolved.h"

long slCopyRvl(tagRvls* target, const tagRvls* source) {
    if (source == nullptr || target == nullptr) return -1;
    tagRvlForms* copy = nullptr;
    if (source->forms != nullptr) {
        copy = slCopyRvlForm(source->forms);
        if (copy == nullptr) return -6;
    }
    if (target->forms != nullptr) slFreeRvlForm(target->forms);
    target->forms = copy;
    target->color = source->color;
    target->stepCount = source->stepCount;
    target->subGrid = source->subGrid;
    return 0;
}

void slMirrorZRvl(tagRvls* rvl) {
    if (rvl == nullptr || rvl->forms == nullptr) return;
    // Reversing the order keeps the mirrored profile's sense of rotation.
    tagRvlForms* head = nullptr;
    for (tagRvlForms* f = rvl->forms; f != nullptr;) {
        tagRvlForms* next = f->next;
        const qxpos s = f->start;
        f->start = {-f->end.x, f->end.y, f->end.z};
        f->end = {-s.x, s.y, s.z};
        f->center.x = -f->center.x;
        if (f->kind == RVL_ARC_CW)
            f->kind = RVL_ARC_CCW;
        else if (f->kind == RVL_ARC_CCW)
            f->kind = RVL_ARC_CW;
        slRefineNrm(f, RVL_NRM_KEEP);
        f->next = head;
        head = f;
        f = next;
    }
    rvl->forms = head;
}

tagRvlForms* slFindRvlState(const tagRvls* rvl, long n, long key) {
    if (rvl == nullptr || n < 0) return nullptr;
    for (tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        if ((f->state & key) != 0 && n-- == 0) return f;
    return nullptr;
}
