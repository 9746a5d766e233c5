// Turning tool outlines as points: the outline walker, the view lists and the inset copy.
#include <atomic>
#include <cmath>
#include <vector>

#include "cutsolid/slrevolved.h"
#include "toolform/toolshape/BiteBuild.h"

namespace {

std::atomic<uint8_t> biteArcDivision{0};

// Points of an arc element from `start` to its end, without the start point, walking the polar
// angle down or up.
void EmitArcPoints(const tagBiteForms* e, const qxpos& start, int divisions, bool withEnd, bool decreasing,
                   BitePointProc point, void* user) {
    const double cx = e->centre.x, cz = e->centre.z;
    const double r = std::hypot(start.x - cx, start.z - cz);
    const double a0 = std::atan2(start.x - cx, start.z - cz);
    double a1 = std::atan2(e->end.x - cx, e->end.z - cz);
    const bool full = std::fabs(start.x - e->end.x) <= 1e-10 && std::fabs(start.z - e->end.z) <= 1e-10;
    if (full)
        a1 = decreasing ? a0 - 2 * bite::kPi : a0 + 2 * bite::kPi;
    else if (decreasing && a1 > a0)
        a1 -= 2 * bite::kPi;
    else if (!decreasing && a1 < a0)
        a1 += 2 * bite::kPi;
    int div = divisions;
    if (div < 1) div = static_cast<int>(slGetArcDivCnt(r, 0.1, 2, 24));
    if (div < 1) div = 1;
    const double sweep = a1 - a0, dir = sweep < 0 ? -1 : 1;
    const double step = 2 * bite::kPi / div;
    const int n = static_cast<int>(std::fabs(sweep) / step) + 1;
    auto emit = [&](double phi, bool last) {
        if (last && !withEnd) return;
        const qxpos p = last ? e->end : qxpos{cx + r * std::sin(phi), e->end.y, cz + r * std::cos(phi)};
        point(p, e, user);
    };
    if (biteArcDivision == 1) {
        const double s = std::fabs(sweep) / n;
        for (int i = 1; i <= n; ++i)
            emit(a0 + dir * i * s, i == n);
        return;
    }
    double phi = a0;
    for (int guard = 0; guard < 100000; ++guard) {
        phi += dir * step;
        const bool last = dir * (a1 - phi) < 0.0017453292519943296;
        emit(phi, last);
        if (last) break;
    }
}

void EmitArcPointsDecreasing(const tagBiteForms* e, const qxpos& start, int divisions, bool withEnd,
                             BitePointProc point, void* user) {
    EmitArcPoints(e, start, divisions, withEnd, true, point, user);
}

void EmitArcPointsIncreasing(const tagBiteForms* e, const qxpos& start, int divisions, bool withEnd,
                             BitePointProc point, void* user) {
    EmitArcPoints(e, start, divisions, withEnd, false, point, user);
}

// Arc kind 102 walks its polar angle down, 103 up.
void EmitArc(const tagBiteForms* e, const qxpos& start, int divisions, bool withEnd, BitePointProc point,
             void* user) {
    if (e->kind == kBiteArcCw)
        EmitArcPointsDecreasing(e, start, divisions, withEnd, point, user);
    else
        EmitArcPointsIncreasing(e, start, divisions, withEnd, point, user);
}

} // namespace

void qxlSetBiteArcDiv(uint8_t mode) {
    biteArcDivision = mode;
}

long qxlBitef2Lines(const tagBiteForms* forms, BitePointProc point, BiteNormalProc normal, long divisions,
                    void* user) {
    if (forms == nullptr || point == nullptr) return -1;
    const tagBiteForms* last = forms;
    while (last->next != nullptr)
        last = last->next;
    point(forms->end, forms, user);
    qxpos prev = forms->end;
    for (const tagBiteForms* e = forms->next; e != nullptr; e = e->next) {
        if (e->kind == kBiteLine) {
            if (normal != nullptr) {
                const double dx = e->end.x - prev.x, dz = e->end.z - prev.z, len = std::hypot(dx, dz);
                normal(len < 1e-10 ? qxpos{1, 0, 0} : qxpos{dz / len, 0, -dx / len}, user);
            }
            point(e->end, e, user);
        } else {
            if (normal != nullptr) {
                const double rx = prev.x - e->centre.x, rz = prev.z - e->centre.z, len = std::hypot(rx, rz);
                const double sgn = e->kind == kBiteArcCw ? 1 : -1;
                normal(len < 1e-10 ? qxpos{1, 0, 0} : qxpos{sgn * rx / len, 0, sgn * rz / len}, user);
            }
            EmitArc(e, prev, static_cast<int>(divisions), true, point, user);
        }
        prev = e->end;
    }
    if (forms->kind != kBiteLine && forms->next != nullptr)
        EmitArc(forms, last->end, static_cast<int>(divisions), false, point, user);
    return 0;
}

namespace bite {

namespace {

struct ViewBuild {
    bite::Chain dummy;
    tagBiteViews* head = nullptr;
    tagBiteViews* tail = nullptr;
    bool toolColours = false;
    int* remembered = nullptr;
    bool failed = false;
};

void AddViewPoint(qxpos p, const tagBiteForms* e, void* user) {
    auto* v = static_cast<ViewBuild*>(user);
    tagBiteViews* point = qxlGetBiteViewListHeap();
    if (point == nullptr) {
        v->failed = true;
        return;
    }
    point->point = p;
    int32_t colour = e->colour;
    if (v->toolColours) {
        const bool cutting = e->edgeClass == 2 || e->edgeClass == 4;
        if (!cutting) colour = 0;
        if (cutting && v->remembered != nullptr && (*v->remembered == 8 || *v->remembered == 16)) colour = 0;
        if (v->remembered != nullptr) *v->remembered = e->edgeClass;
    }
    point->colour = colour;
    if (v->tail == nullptr)
        v->head = point;
    else
        v->tail->next = point;
    v->tail = point;
}

} // namespace

tagBiteViews* MakeView(const tagBiteForms* list, int divisions, bool toolColours, int* rememberedClass) {
    if (list == nullptr) return nullptr;
    ViewBuild v;
    v.toolColours = toolColours;
    v.remembered = rememberedClass;
    qxlBitef2Lines(list, &AddViewPoint, nullptr, divisions, &v);
    return v.head;
}

long InsetBiteOutline(tagBiteForms* list, double distance) {
    std::vector<tagBiteForms*> v;
    for (tagBiteForms* e = list; e != nullptr; e = e->next)
        v.push_back(e);
    const size_t k = v.size();
    if (k < 3) return 0;
    std::vector<qxpos> moved(k);
    for (size_t i = 0; i < k; ++i) {
        const tagBiteForms* e = v[i];
        const tagBiteForms* next = v[(i + 1) % k];
        const qxpos p = e->end;
        const tagBiteForms* arc = nullptr;
        if (e->kind != kBiteLine && next->kind == kBiteLine) arc = e;
        if (next->kind != kBiteLine) arc = next;
        if (arc != nullptr) {
            const double dx = arc->centre.x - p.x, dz = arc->centre.z - p.z, len = std::hypot(dx, dz);
            if (len < 1e-12) return -1;
            const double limit = std::fabs(dx) > 1e-12 ? std::fabs(dx) : std::fabs(dz);
            const double d = std::min(distance, limit);
            moved[i] = qxpos{p.x + dx / len * d, p.y, p.z + dz / len * d};
            continue;
        }
        // Repeated points (a body point clamped onto the next one) give no direction: the edges are
        // taken from the nearest distinct neighbours.
        size_t back = (i + k - 1) % k, ahead = (i + 1) % k;
        for (size_t n = 0; n < k && std::hypot(p.x - v[back]->end.x, p.z - v[back]->end.z) < 1e-12; ++n)
            back = (back + k - 1) % k;
        for (size_t n = 0; n < k && std::hypot(v[ahead]->end.x - p.x, v[ahead]->end.z - p.z) < 1e-12; ++n)
            ahead = (ahead + 1) % k;
        const qxpos prev = v[back]->end;
        const qxpos nxt = v[ahead]->end;
        double ix = p.x - prev.x, iz = p.z - prev.z, ox = nxt.x - p.x, oz = nxt.z - p.z;
        const double il = std::hypot(ix, iz), ol = std::hypot(ox, oz);
        if (il < 1e-12 || ol < 1e-12) return -1;
        ix /= il, iz /= il, ox /= ol, oz /= ol;
        // Each direction turned by 90 degrees about y: (x, z) -> (-z, x).
        const double sx = -iz - oz, sz = ix + ox, sl = std::hypot(sx, sz);
        if (sl < 1e-12) return -1;
        moved[i] = qxpos{p.x + sx / sl * distance, p.y, p.z + sz / sl * distance};
    }
    for (size_t i = 0; i < k; ++i)
        v[i]->end = moved[i];
    return 0;
}

} // namespace bite
