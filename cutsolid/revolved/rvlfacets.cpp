// Revolved solid to a facet set (the full turn in the solid's own steps), the step angle, and the
// placement operations a stock applies to its turning profile.
#include <cmath>
#include <vector>

#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"

namespace {

constexpr double kSame = 1e-10;

bool SamePoint(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) <= kSame && std::fabs(a.y - b.y) <= kSame && std::fabs(a.z - b.z) <= kSame;
}

struct Record {
    qxpos v[3];
    qxpos n[3];
};

void AddStrip(std::vector<Record>& out, const tagRvlForms* p, const tagRvlForms* q, double offset) {
    for (; p != nullptr && q != nullptr; p = p->next, q = q->next) {
        const qxpos ps{p->start.x, p->start.y, p->start.z + offset},
            pe{p->end.x, p->end.y, p->end.z + offset};
        const qxpos qs{q->start.x, q->start.y, q->start.z + offset},
            qe{q->end.x, q->end.y, q->end.z + offset};
        if (SamePoint(p->start, q->start)) {
            if (!SamePoint(p->end, q->end))
                out.push_back({{ps, qe, pe}, {p->startNormal, q->endNormal, p->endNormal}});
        } else if (SamePoint(p->end, q->end)) {
            out.push_back({{ps, qs, pe}, {p->startNormal, q->startNormal, p->endNormal}});
        } else {
            out.push_back({{ps, qs, pe}, {p->startNormal, q->startNormal, p->endNormal}});
            out.push_back({{qs, qe, pe}, {q->startNormal, q->endNormal, p->endNormal}});
        }
    }
}

} // namespace

long slCnvRvlToFacets(tagfacets* set, const tagRvls* rvl, double offset) {
    if (set == nullptr || rvl == nullptr || rvl->forms == nullptr) return -1;
    std::vector<Record> tris;
    const int32_t n = rvl->stepCount;
    if (n > 0) {
        const double step = 360.0 / n;
        const tagRvlForms* prev = rvl->forms;
        tagRvlForms* prevCopy = nullptr;
        for (int32_t k = 1; k <= n; ++k) {
            tagRvlForms* next = slRotateRvlForm(rvl->forms, k * step);
            if (next == nullptr) {
                if (prevCopy != nullptr) slFreeRvlForm(prevCopy);
                return -6;
            }
            AddStrip(tris, prev, next, offset);
            if (prevCopy != nullptr) slFreeRvlForm(prevCopy);
            prev = prevCopy = next;
        }
        if (prevCopy != nullptr) slFreeRvlForm(prevCopy);
    }
    const long rc = slResetFacets(set, static_cast<long>(tris.size()));
    if (rc != 0) return rc;
    for (size_t i = 0; i < tris.size(); ++i) {
        const long r = slInputFposAryFacets(set, static_cast<long>(i), tris[i].v, tris[i].n, rvl->color, 1);
        if (r != 0) {
            slResetFacets(set, 0);
            return r;
        }
    }
    return slSetMinMaxFacets(set);
}

double slSetRvlStepAngle(tagRvls* rvl, double angle) {
    if (rvl == nullptr) return 0;
    if (!(angle > 0) || !std::isfinite(angle)) return 0; // no step count comes from it
    rvl->stepCount = static_cast<int32_t>(360.0 / angle + 0.5);
    return angle;
}

double slGetRvlStepAngle(const tagRvls* rvl) {
    if (rvl == nullptr || rvl->forms == nullptr || rvl->stepCount <= 0) return 0;
    return 360.0 / rvl->stepCount;
}

void slTransRvl(tagRvls* rvl, qxpos v) {
    if (rvl == nullptr) return;
    for (tagRvlForms* e = rvl->forms; e != nullptr; e = e->next) {
        e->start.x += v.x, e->start.z += v.z;
        e->end.x += v.x, e->end.z += v.z;
        if (e->kind == RVL_ARC_CW || e->kind == RVL_ARC_CCW) e->center.x += v.x, e->center.z += v.z;
    }
}

void slMirrorXRvl(tagRvls* rvl) {
    if (rvl == nullptr || rvl->forms == nullptr) return;
    slReverseRvl(rvl, RVL_NRM_KEEP);
    for (tagRvlForms* e = rvl->forms; e != nullptr; e = e->next) {
        e->start.z = -e->start.z;
        e->end.z = -e->end.z;
        if (e->kind == RVL_ARC_CW || e->kind == RVL_ARC_CCW) {
            e->center.z = -e->center.z;
            e->kind = e->kind == RVL_ARC_CW ? RVL_ARC_CCW : RVL_ARC_CW;
        }
        slRefineNrm(e, RVL_NRM_KEEP);
    }
}
