// The tile filter of the cut-feature search: one square per distinct picked tile.
#include <new>

#include "cutsolid/stock/bassbuild.h"
#include "cutsolid/stock/bassfeature.h"

ShadeTileQuad* BuildFeatureTileQuads(const SLbass* stock, const std::vector<int32_t>* tileList) {
    if (!stock || !stock->pExt || !tileList) return nullptr;
    const int32_t cols = stock->pExt->nTileCntX;
    if (cols <= 0) return nullptr;
    ShadeTileQuad* first = nullptr;
    for (const int32_t n : *tileList) {
        bool known = false;
        for (const ShadeTileQuad* q = first; q && !known; q = q->next)
            known = q->tileNo == n;
        if (known) continue;
        auto* q = new (std::nothrow) ShadeTileQuad{};
        if (!q) {
            FreeTileQuads(first);
            return nullptr;
        }
        const int32_t c = (n - 1) % cols;
        const int32_t r = (n - 1) / cols;
        const double x0 = c * 1024.0, y0 = r * 1024.0;
        q->tileNo = n;
        q->column = c;
        q->row = r;
        q->corners[0] = {x0, y0, 0};
        q->corners[1] = {x0 + 1024, y0, 0};
        q->corners[2] = {x0 + 1024, y0 + 1024, 0};
        q->corners[3] = {x0, y0 + 1024, 0};
        q->box[0] = c * 1024;
        q->box[1] = r * 1024;
        q->box[2] = 0;
        q->box[3] = c * 1024 + 1024;
        q->box[4] = r * 1024 + 1024;
        q->box[5] = 0;
        q->next = first;
        first = q;
    }
    return first;
}

ShadeTileQuad* BuildFeatureTileQuads(const SLbass* stock) {
    if (!stock || !stock->pExt || !stock->pExt->pFeaturePick) return nullptr;
    return BuildFeatureTileQuads(stock, stock->pExt->pFeaturePick->pTileList);
}

void FreeTileQuads(ShadeTileQuad* first) {
    while (first) {
        ShadeTileQuad* next = first->next;
        delete first;
        first = next;
    }
}
