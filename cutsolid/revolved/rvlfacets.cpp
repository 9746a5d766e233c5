// Revolved solid to a facet set (the full turn in the solid's own steps), the step angle, and the
// placement operations a stock applies to its turning profile.
#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"

namespace {

constexpr double kSame = 1e-10;
constexpr size_t kStagingBlock = 1024;

bool SamePoint(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) <= kSame && std::fabs(a.y - b.y) <= kSame && std::fabs(a.z - b.z) <= kSame;
}

struct Record {
    qxpos v[3];
    qxpos n[3];
};

// One section of the turn: each element's ends and normals.
struct Section {
    qxpos start, end, startNormal, endNormal;
};

// The profile turned about Z by the angle in degrees, as a rotated copy of the list would hold it
// (the profile lies in the XZ plane), written into a reused buffer instead of a new list per step.
void TurnSection(const tagRvlForms* first, double angle, std::vector<Section>& out) {
    constexpr double kDegree = 0.017453292519943295;
    const double c = std::cos(angle * kDegree);
    const double s = std::sin(angle * kDegree);
    auto turn = [c, s](const qxpos& p) { return qxpos{p.x * c, p.x * s, p.z}; };
    out.clear();
    for (const tagRvlForms* e = first; e != nullptr; e = e->next)
        out.push_back({turn(e->start), turn(e->end), turn(e->startNormal), turn(e->endNormal)});
}

void AddStrip(std::vector<Record>& out, const std::vector<Section>& ps, const std::vector<Section>& qs,
              double offset) {
    for (size_t i = 0; i < ps.size() && i < qs.size(); ++i) {
        const Section& p = ps[i];
        const Section& q = qs[i];
        const qxpos a{p.start.x, p.start.y, p.start.z + offset}, b{p.end.x, p.end.y, p.end.z + offset};
        const qxpos c{q.start.x, q.start.y, q.start.z + offset}, d{q.end.x, q.end.y, q.end.z + offset};
        if (SamePoint(p.start, q.start)) {
            if (!SamePoint(p.end, q.end))
                out.push_back({{a, d, b}, {p.startNormal, q.endNormal, p.endNormal}});
        } else if (SamePoint(p.end, q.end)) {
            out.push_back({{a, c, b}, {p.startNormal, q.startNormal, p.endNormal}});
        } else {
            out.push_back({{a, c, b}, {p.startNormal, q.startNormal, p.endNormal}});
            out.push_back({{c, d, b}, {q.startNormal, q.endNormal, p.endNormal}});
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
        try {
            // Section 0 is the solid's own list; the closing section is the list turned a full turn.
            std::vector<Section> prev, next;
            for (const tagRvlForms* e = rvl->forms; e != nullptr; e = e->next)
                prev.push_back({e->start, e->end, e->startNormal, e->endNormal});
            tris.reserve(2 * prev.size() * static_cast<size_t>(n));
            for (int32_t k = 1; k <= n; ++k) {
                TurnSection(rvl->forms, k * step, next);
                AddStrip(tris, prev, next, offset);
                prev.swap(next);
            }
        } catch (const std::bad_alloc&) {
            return -6;
        }
    }
    const long rc = slResetFacets(set, static_cast<long>(tris.size()));
    if (rc != 0) return rc;
    // The set's order is that of triangles staged in blocks of 1024 and handed over newest block first:
    // the partly filled last block, then the full blocks from the most recent to the oldest.
    const size_t full = tris.size() / kStagingBlock, rest = tris.size() % kStagingBlock;
    for (size_t i = 0; i < tris.size(); ++i) {
        const size_t made =
            i < rest ? full * kStagingBlock + i
                     : (full - 1 - (i - rest) / kStagingBlock) * kStagingBlock + (i - rest) % kStagingBlock;
        Record& t = tris[made];
        const long r = slInputFposAryFacets(set, static_cast<long>(i), t.v, t.n, rvl->color, 1);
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
    // Held to the finest step a stock file reads back; a count beyond the integer range was undefined.
    rvl->stepCount = static_cast<int32_t>(std::fmin(360.0 / angle + 0.5, static_cast<double>(kMaxRvlSteps)));
    return angle;
}

double slGetRvlStepAngle(const tagRvls* rvl) {
    if (rvl == nullptr || rvl->forms == nullptr || rvl->stepCount <= 0) return 0;
    return 360.0 / rvl->stepCount;
}

void slTransRvlform(tagRvlForms* first, qxpos v) {
    for (tagRvlForms* e = first; e != nullptr; e = e->next) {
        e->start.x += v.x, e->start.z += v.z;
        e->end.x += v.x, e->end.z += v.z;
        if (e->kind == RVL_ARC_CW || e->kind == RVL_ARC_CCW) e->center.x += v.x, e->center.z += v.z;
    }
}

void slTransRvl(tagRvls* rvl, qxpos v) {
    if (rvl == nullptr) return;
    slTransRvlform(rvl->forms, v);
}

void slRotRvlform(tagRvlForms* first, const tagSLm4x4s* m) {
    if (m == nullptr) return;
    for (tagRvlForms* e = first; e != nullptr; e = e->next) {
        // Normals go through the whole matrix as the points do: callers pass pure rotations.
        for (qxpos* p : {&e->start, &e->end, &e->startNormal, &e->endNormal})
            *p = slMultiM4x4(*p, m);
        if (e->kind == RVL_ARC_CW || e->kind == RVL_ARC_CCW) e->center = slMultiM4x4(e->center, m);
    }
}

qxpos slGetRvlStepPos(qxpos p, double s, double c) {
    return {p.x * c, p.x * s, p.z};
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
