// The turning tool's outline turned by the tool posture.
#include "toolform/cutting/TurnOutline.h"

#include "cutsolid/slgeometry.h"

namespace toolform::cutting {

namespace {

qxpos TurnInPlane(qxpos p, const tagSLm4x4s* m) {
    const qxpos q = slMultiM3x3(p, m);
    return {q.x, 0.0, q.z};
}

} // namespace

tagRvlForms* TurnedOutline(const tagRvlForms* list, const tagSLm4x4s* posture) {
    tagRvlForms* copy = slCopyRvlForm(list);
    if (posture == nullptr) return copy;
    for (tagRvlForms* f = copy; f != nullptr; f = f->next) {
        f->start = TurnInPlane(f->start, posture);
        f->end = TurnInPlane(f->end, posture);
        f->center = TurnInPlane(f->center, posture);
        f->startNormal = TurnInPlane(f->startNormal, posture);
        f->endNormal = TurnInPlane(f->endNormal, posture);
    }
    return copy;
}

} // namespace toolform::cutting
