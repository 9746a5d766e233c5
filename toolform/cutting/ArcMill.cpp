// Milling cut of an arc move in a principal plane, tool axis perpendicular to it: the arc is cut
// piece by piece between quadrant boundaries, each piece subtracted at once.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "toolform/cutting/ArcCut.h"
#include "toolform/cutting/StockWait.h"
#include "toolform/toolstock.h"

namespace {

char g_mcLathe = 0;

// World (stock) coordinates to the plane's (u, v, w).
qxpos ToPlane(long flags, qxpos p) {
    if (flags & 0x40) return {p.z, p.x, p.y};
    if (flags & 0x80) return {p.y, p.z, p.x};
    return p;
}

bool Finite(const qxpos& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

void qxlSetMcLatheOnOff(char on) {
    g_mcLathe = on;
}

char qxlGetMcLatheOnOff() {
    return g_mcLathe;
}

long qxlArcMillStock(QXLstock* stock, tagToolList* tool, long flags, qxpos start, qxpos end, qxpos centre,
                     int64_t /*move*/, double /*feed*/, double /*other*/, const tagSLm4x4s* toolMatrix) {
    using namespace cutting;
    if (stock == nullptr || tool == nullptr) return -1001;
    if (tool->IsUserDefToolEx()) return -1001;
    const tagToolShape* shape = tool->shape;
    if (shape == nullptr || shape->ringcount <= 0 || shape->edgeend < 1 || shape->edgeend >= kToolRingMax ||
        shape->edgeend >= shape->ringcount)
        return -1001;
    const long planes = flags & 0xE0;
    if (planes != 0x20 && planes != 0x40 && planes != 0x80) return -1001;
    if (!Finite(start) || !Finite(end) || !Finite(centre)) return -1001;
    const bool feature = (flags & 0x8000) != 0;
    if (feature && toolMatrix == nullptr) return -1001;

    const qxpos& o = stock->settingPos;
    qxpos S{start.x - o.x, start.y - o.y, start.z - o.z};
    qxpos E{end.x - o.x, end.y - o.y, end.z - o.z};
    const qxpos C{centre.x - o.x, centre.y - o.y, centre.z - o.z};
    if (flags & 0x8) std::swap(S, E);

    auto ctx = std::make_unique<ArcCutContext>();
    ctx->flags = flags;
    ctx->shape = shape;
    ctx->top = shape->edgeend;
    const int last = shape->toolend;
    for (int k = 0; k < last && k < kToolRingMax; ++k)
        ctx->toolRadius = std::max(ctx->toolRadius, shape->ringxy[k][0]);
    PlanArcSections(*ctx, ToPlane(flags, S), ToPlane(flags, E), ToPlane(flags, C));

    tagfacets* sets[3] = {slCreateFacets(0), slCreateFacets(0), slCreateFacets(0)};
    auto freeSets = [&] {
        for (tagfacets*& f : sets)
            f = slDestroyFacets(f);
    };
    if (!sets[0] || !sets[1] || !sets[2]) {
        freeSets();
        return -6;
    }
    // The model is changed here and now: earlier moves still queued go first.
    WaitStock(stock);
    long result = 0;
    for (int b = 0; b + 1 < ctx->breakCount; ++b) {
        const int m = ctx->breaks[b];
        const int n = std::min(ctx->breaks[b + 1], ctx->count - 1);
        if (m == n) continue;
        const int count = BuildArcPieceFacets(*ctx, sets, m, n);
        if (count < 0) {
            freeSets();
            return count;
        }
        for (int k = 0; k < count; ++k) {
            result = feature ? slFeatureBass(stock->bass, sets[k], S, E, toolMatrix, nullptr)
                             : slSubtBass(stock->bass, sets[k], nullptr);
            if (result < 0) {
                freeSets();
                return result;
            }
        }
    }
    freeSets();
    return result;
}
