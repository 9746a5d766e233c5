// The turning tool's outline turned by the tool posture.
#include "toolform/cutting/TurnOutline.h"

#include "cutsolid/slgeometry.h"

#include <utility>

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
    // A posture that mirrors the turning plane (a tool seen from its other face) would leave the outline
    // running the other way round, and what is revolved from it inside out: walk it backwards again. An
    // arc walked backwards in the mirror keeps its kind.
    const double (&m)[4][4] = posture->m;
    if (m[0][0] * m[2][2] - m[2][0] * m[0][2] >= 0) return copy;
    tagRvlForms* reversed = nullptr;
    while (copy != nullptr) {
        tagRvlForms* f = copy;
        copy = copy->next;
        std::swap(f->start, f->end);
        std::swap(f->startNormal, f->endNormal);
        f->next = reversed;
        reversed = f;
    }
    return reversed;
}

} // namespace toolform::cutting
