// Rotating a revolved profile's closed element list so that a chosen element comes first.
#include <cmath>

#include "cutsolid/slrevolved.h"

namespace {

struct Choice {
    tagRvlForms* element = nullptr;
    qxpos point{};
};

// Crossing of the chord a-b with the line `value` on coordinate `axis` (0 x, 2 z); false when the chord
// runs along the line or misses it.
bool CrossChord(const tagRvlForms* e, int axis, double value, qxpos* at) {
    const double a = axis == 0 ? e->start.x : e->start.z;
    const double b = axis == 0 ? e->end.x : e->end.z;
    if (std::fabs(b - a) < 1e-12) return false;
    const double t = (value - a) / (b - a);
    if (t < -1e-12 || t > 1 + 1e-12) return false;
    *at = qxpos{e->start.x + t * (e->end.x - e->start.x), 0, e->start.z + t * (e->end.z - e->start.z)};
    return true;
}

// The crossing of every chord with the line through the point at constant `axis`, keeping the one
// whose other coordinate is strictly smaller (smallest) or greater.
void CrossingChoice(tagRvlForms* head, int axis, double value, int compared, bool smallest, Choice* c) {
    bool found = false;
    for (tagRvlForms* e = head; e != nullptr; e = e->next) {
        qxpos at;
        if (!CrossChord(e, axis, value, &at)) continue;
        const double v = compared == 0 ? at.x : at.z;
        const double best = compared == 0 ? c->point.x : c->point.z;
        if (!found || (smallest ? v < best : v > best)) {
            c->element = e;
            c->point = at;
            found = true;
        }
    }
}

double DistanceToChord(const qxpos& p, const tagRvlForms* e) {
    const double dx = e->end.x - e->start.x, dz = e->end.z - e->start.z;
    const double len2 = dx * dx + dz * dz;
    double t = len2 > 0 ? ((p.x - e->start.x) * dx + (p.z - e->start.z) * dz) / len2 : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(p.x - (e->start.x + t * dx), p.z - (e->start.z + t * dz));
}

} // namespace

long slSetRvlBegin(tagRvls* rvl, long flags, qxpos point, tagRvlForms* element) {
    if (rvl == nullptr || rvl->forms == nullptr) return -104;
    tagRvlForms* head = rvl->forms;
    Choice c;
    if (flags & 0x80) {
        for (tagRvlForms* e = head; e != nullptr; e = e->next)
            if (e == element) c.element = e;
        c.point = point;
    } else {
        if (flags & (0x02 | 0x04)) CrossingChoice(head, 2, point.z, 0, (flags & 0x02) != 0, &c);
        if (flags & (0x08 | 0x10)) {
            Choice z;
            CrossingChoice(head, 0, point.x, 2, (flags & 0x08) != 0, &z);
            if (z.element) c = z;
        } else if (flags & 0x01) {
            const qxpos p = c.element ? c.point : point;
            tagRvlForms* best = head;
            double nearest = std::hypot(p.x - head->start.x, p.z - head->start.z);
            for (tagRvlForms* e = head; e != nullptr; e = e->next) {
                const double d = DistanceToChord(p, e);
                if (d < nearest) nearest = d, best = e;
            }
            c.element = best;
            c.point = p;
        }
    }
    if (c.element == nullptr) return -104;
    tagRvlForms* taken = c.element;
    if (flags & 0x20) taken = taken->next ? taken->next : head;
    if (flags & 0x40) {
        const double length = std::hypot(taken->end.x - taken->start.x, taken->end.z - taken->start.z);
        if (length > 20 * rvl->subGrid) {
            tagRvlForms* copy = slGetRvlFormHeap();
            if (copy == nullptr) return -6;
            *copy = *taken;
            copy->next = taken->next;
            taken->next = copy;
            taken->end = c.point;
            copy->start = c.point;
            slRefineNrm(taken, RVL_NRM_KEEP);
            slRefineNrm(copy, RVL_NRM_KEEP);
            taken = copy;
        }
    }
    if (taken != head) {
        tagRvlForms* before = head;
        while (before->next != taken)
            before = before->next;
        tagRvlForms* last = taken;
        while (last->next != nullptr)
            last = last->next;
        last->next = head;
        before->next = nullptr;
        rvl->forms = taken;
    }
    return 0;
}
