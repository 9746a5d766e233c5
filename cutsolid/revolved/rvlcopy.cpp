// Whole-solid copy, mirror about the turning axis, the element searches and the bulk setters.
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
    // Reversing the order keeps the mirrored profile's sense of rotation. An arc's kind stays: running
    // it backwards turns it the other way and the mirror turns it back.
    tagRvlForms* head = nullptr;
    for (tagRvlForms* f = rvl->forms; f != nullptr;) {
        tagRvlForms* next = f->next;
        const qxpos s = f->start;
        f->start = {-f->end.x, f->end.y, f->end.z};
        f->end = {-s.x, s.y, s.z};
        f->center.x = -f->center.x;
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

tagRvlForms* slFindRvlAttr(const tagRvls* rvl, int32_t mask, long n) {
    if (rvl == nullptr || n < 0) return nullptr;
    // The mask widened with its sign: a negative mask reaches the high attribute bits too.
    const int64_t wide = mask;
    for (tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        if ((f->attr & wide) != 0 && n-- == 0) return f;
    return nullptr;
}

long slNumberingRvlForm(tagRvls* rvl) {
    if (rvl == nullptr) return 0;
    int32_t id = 0;
    for (tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        f->id = ++id;
    return 0;
}

tagRvlForms* slGetRvlFormFromID(const tagRvls* rvl, long id) {
    if (rvl == nullptr) return nullptr;
    for (tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        if (f->id == id) return f;
    return nullptr;
}

namespace {

// Sets one field of every element; the number of elements.
template <class Set> long SetEvery(tagRvls* rvl, Set set) {
    if (rvl == nullptr) return 0;
    long n = 0;
    for (tagRvlForms* f = rvl->forms; f != nullptr; f = f->next, ++n)
        set(*f);
    return n;
}

} // namespace

long slSetRvlState(tagRvls* rvl, int16_t state) {
    return SetEvery(rvl, [&](tagRvlForms& f) { f.state = state; });
}

long slSetRvlAttr(tagRvls* rvl, int64_t attr) {
    return SetEvery(rvl, [&](tagRvlForms& f) { f.attr = attr; });
}

long slSetRvlAux(tagRvls* rvl, void* aux) {
    return SetEvery(rvl, [&](tagRvlForms& f) { f.auxRef = aux; });
}

long slUnitColorRvl(tagRvls* rvl, long colour) {
    if (rvl == nullptr) return -1;
    rvl->color = static_cast<int32_t>(colour);
    SetEvery(rvl, [&](tagRvlForms& f) { f.color = static_cast<int16_t>(colour); });
    return 0;
}
