// Cut-feature search of one tool move: the move is rasterised like a subtraction, but only into the
// picked tiles, and the close tests those tiles against the pending picks instead of merging.
#include <algorithm>
#include <cmath>
#include <new>

#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassbuild.h"
#include "cutsolid/stock/bassclose.h"
#include "cutsolid/stock/bassfeaturepick.h"
#include "cutsolid/stock/basspacket.h"
#include "cutsolid/stock/bassshader.h"
#include "cutsolid/stock/basssubt.h"

namespace {

tagSLm4x4s FacetMatrix(const SLbass* stock, const tagSLm4x4s* placement) {
    tagSLm4x4s m;
    const bool tilted =
        std::fabs(stock->dRotA) > 1e-10 || std::fabs(stock->dRotB) > 1e-10 || std::fabs(stock->dRotC) > 1e-10;
    if (tilted && placement)
        slM4x4pConcate(&m, placement, &stock->mPostureInv);
    else if (tilted)
        m = stock->mPostureInv;
    else if (placement)
        m = *placement;
    else
        slM4x4pReset(&m);
    return m;
}

int32_t WindowOffset(double from, double origin, double inv) {
    const double cell = std::clamp(std::trunc((from - origin) * inv), -1e9, 1e9);
    return -std::max(0, static_cast<int32_t>(cell) - 1);
}

} // namespace

long CBassFeaturePick::SearchMove(SLbass* stock, tagfacets* facets, const qxpos& start, const qxpos& end,
                                  const tagSLm4x4s* tool, const tagSLm4x4s* placement) {
    SLbassExt* e = stock->pExt;
    ++e->nFeatureCalls;
    if (!facets) return -503;
    // A stock that was never formed has no tiles to search.
    if (!e->pBoards || !e->pTileChain) return -502;
    if (!e->pTileRecords) {
        try {
            BuildStockPacketTable(stock);
        } catch (const std::bad_alloc&) {
            e->pTileRecords = nullptr;
        }
        if (!e->pTileRecords) return -502;
    }
    OpenBassOP(stock, kBassOpFeature);

    const tagSLm4x4s m = FacetMatrix(stock, placement);
    if (const long rc = slMultiM4x4Facets(facets, &m)) return rc;
    e->pTileRecords->offX = WindowOffset(facets->min.x, stock->BassOriginInBody.x, e->dInvTileSize);
    e->pTileRecords->offY = WindowOffset(facets->min.y, stock->BassOriginInBody.y, e->dInvTileSize);

    ShadeTileQuad* filter = BuildFeatureTileQuads(stock, pTileList);
    ShadeFacetsIntoBass(stock, facets, SubtShadeCallback, filter);
    FreeTileQuads(filter);

    const int rc = CloseBassOP(stock);
    Evaluate(stock, start, end, tool);
    return rc;
}

long slFeatureBass(SLbass* bass, tagfacets* facets, const qxpos& start, const qxpos& end,
                   const tagSLm4x4s* tool, const tagSLm4x4s* placement) {
    if (!bass || !bass->pExt) return -1;
    SLbassExt* e = bass->pExt;
    // The active recorder is the pick recorder or nothing.
    if (!e->pFeaturePick || e->pFeaturePick != e->pFeature) return -1;
    return e->pFeature->SearchMove(bass, facets, start, end, tool, placement);
}
