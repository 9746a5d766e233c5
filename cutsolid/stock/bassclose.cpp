// Closing an operation: every tile of the touched-tile chain is merged or tested once,
// by one thread; the parallel close cuts the chain into one segment per work area and
// folds the areas' ranges, statuses and cut amounts on the closing thread afterwards.
#include "cutsolid/stock/bassclose.h"

#include "cutsolid/stock/bassbuild.h"

#include <algorithm>
#include <vector>

#include "cutsolid/stock/bassmerge.h"
#include "cutsolid/stock/basspacket.h"
#include "cutsolid/stock/bassthreadpool.h"

namespace {

int32_t Link(const SLbassExt* e, int32_t t) {
    return (*e->pTileChain)[static_cast<size_t>(t)];
}
void SetLink(SLbassExt* e, int32_t t, int32_t v) {
    (*e->pTileChain)[static_cast<size_t>(t)] = v;
}
// Two values end a chain: -1 is the link of the first tile chained onto an empty chain, and 0 is
// written where the parallel close cuts a segment. A link of 0 also means that the tile is not
// chained.
bool EndsChain(int32_t t) {
    return t == -1 || t == 0;
}

void EmptyTileRecords(SLbassExt* e, int32_t t) {
    for (int32_t board : {128, 0})
        if (BassPacketList* list = BassTileRecords(e, t, board)) list->Clear();
}

// A chgMinX of -1 marks the range as empty; FoldRange tests that field alone, so the zeros in the
// others are never folded as coordinates.
void ResetRange(BassWorkArea& a) {
    a.chgMinX = -1;
    a.chgMinY = a.chgMaxX = a.chgMaxY = 0;
}

void FoldRange(SLbassExt* e, const BassWorkArea& a) {
    if (a.chgMinX < 0) return;
    if (e->nChgMinX < 0) {
        e->nChgMinX = a.chgMinX;
        e->nChgMinY = a.chgMinY;
        e->nChgMaxX = a.chgMaxX;
        e->nChgMaxY = a.chgMaxY;
        return;
    }
    e->nChgMinX = std::min(e->nChgMinX, a.chgMinX);
    e->nChgMinY = std::min(e->nChgMinY, a.chgMinY);
    e->nChgMaxX = std::max(e->nChgMaxX, a.chgMaxX);
    e->nChgMaxY = std::max(e->nChgMaxY, a.chgMaxY);
}

// Range, status, cut amount and neighbour normal fixes of one work area into the stock.
void FoldArea(SLbass* stock, BassWorkArea& a) {
    SLbassExt* e = stock->pExt;
    FoldRange(e, a);
    // Only a negative area status is copied, so a later area that succeeded cannot hide an earlier
    // failure. If several areas failed, the last one folded wins.
    if (a.status < 0) e->nOpStatus = a.status;
    if (e->bCutCount) e->dCutTotal += a.removed;
    FixNeighbourNormals(a.marks, stock);
}

void MergeSegment(SLbass* stock, int32_t k) {
    BassWorkArea& a = stock->pExt->pWork[k];
    a.stock = stock;
    a.worker = k;
    a.changedTiles = 0;
    ResetRange(a);
    a.removed = 0.0;
    a.status = 0;
    // The walk only reads links. CloseParallel clears them after all segments are merged, because
    // each segment is still needed there for emptying the records.
    for (int32_t t = a.chainStart; !EndsChain(t); t = Link(stock->pExt, t))
        a.changedTiles += MergeTileBoards(stock, k, t);
}

int CloseParallel(SLbass* stock, BassThreadPool& pool) {
    SLbassExt* e = stock->pExt;
    if (EndsChain(e->nChainHead)) return 0;
    const int32_t areas = std::min(e->nWorkers, kBassWorkAreas);
    // Rounded up so that the areas cover the counted chain: 25 tiles over 4 areas give 28 / 4 = 7
    // per area, cut as 7, 7, 7 and 4.
    const int32_t per = (e->nChainLen + areas - 1) / areas;
    int32_t t = e->nChainHead;
    for (int32_t k = 0; k < areas; ++k) {
        BassWorkArea& a = e->pWork[k];
        a.chainStart = EndsChain(t) ? 0 : t;
        int32_t last = 0;
        for (int32_t n = 0; n < per && !EndsChain(t); ++n) {
            last = t;
            t = Link(e, t);
        }
        // The cut comes after t has moved on, since writing 0 into the last tile's link loses the
        // way to the next segment.
        if (last) SetLink(e, last, 0);
    }
    // Tiles beyond the counted length (a chain longer than nChainLen) go to the last area.
    if (!EndsChain(t)) {
        int32_t end = e->pWork[areas - 1].chainStart;
        if (end == 0) {
            e->pWork[areas - 1].chainStart = t;
        } else {
            while (!EndsChain(Link(e, end)))
                end = Link(e, end);
            SetLink(e, end, t);
        }
    }

    // This wait lets tasks pushed earlier finish before the segments start. The one after
    // PushRange holds the closing thread until the areas and links are no longer in use by the
    // tasks.
    pool.Wait();
    std::vector<BassThreadPool::Task> tasks;
    tasks.reserve(static_cast<size_t>(areas));
    for (int32_t k = 0; k < areas; ++k)
        tasks.emplace_back([stock, k](long) { MergeSegment(stock, k); });
    pool.PushRange(std::move(tasks), 0);
    pool.Wait();

    int result = 0;
    for (int32_t k = 0; k < areas; ++k) {
        BassWorkArea& a = e->pWork[k];
        for (int32_t u = a.chainStart; !EndsChain(u);) {
            // The successor is read before the link is cleared, as clearing it to 0 would end the
            // walk. The cleared link lets BassChainTile accept the tile again.
            const int32_t next = Link(e, u);
            EmptyTileRecords(e, u);
            SetLink(e, u, 0);
            u = next;
        }
        a.chainStart = 0;
        FoldArea(stock, a);
        result += a.changedTiles;
    }
    return result;
}

int CloseSerial(SLbass* stock) {
    SLbassExt* e = stock->pExt;
    const int kind = e->nOpType;
    int result = 0;
    for (int32_t t = e->nChainHead; !EndsChain(t);) {
        const int32_t next = Link(e, t);
        SetLink(e, t, 0);
        if (kind == kBassOpSubtract)
            result += MergeTileBoards(stock, 0, t);
        else if (kind == kBassOpFeature)
            result += TestFeaturesOfTile(stock, 0, t);
        EmptyTileRecords(e, t);
        t = next;
    }
    // A serial subtract runs entirely in area 0, so that is the only area to fold.
    if (kind == kBassOpSubtract) FoldArea(stock, e->pWork[0]);
    return result;
}

} // namespace

void BassChainTile(SLbassExt* e, int32_t tileNo) {
    // Needs an empty chain to have the head -1. Chaining tiles 7 and then 3 gives link[7] = -1,
    // link[3] = 7 and head 3, so even the first tile has a nonzero link and is recognised as a
    // duplicate.
    if (Link(e, tileNo) != 0) return;
    ++e->nChainLen;
    SetLink(e, tileNo, e->nChainHead);
    e->nChainHead = tileNo;
}

int OpenBassOP(SLbass* stock, int kind) {
    if (!stock || !stock->pExt) return -1;
    if (kind == kBassOpBuild) return BassOpenBuild(stock);
    if (kind != kBassOpSubtract && kind != kBassOpFeature) return -1;
    SLbassExt* e = stock->pExt;
    e->nOpType = kind;
    e->nOpStatus = 0;
    e->nChainLen = 0;
    if (kind == kBassOpSubtract) {
        // CloseSerial folds area 0 without resetting it, so it has to start clean here.
        // MergeSegment resets its own area for the parallel close.
        BassWorkArea& a = e->pWork[0];
        ResetRange(a);
        a.removed = 0.0;
        a.status = 0;
    }
    return 0;
}

int CloseBassOP(SLbass* stock) {
    if (!stock || !stock->pExt) return -1;
    SLbassExt* e = stock->pExt;
    if (e->nOpType == kBassOpBuild) return BassCloseBuild(stock);
    int result = 0;
    if (e->pTileChain && e->nOpType != 0) {
        BassThreadPool& pool = BassThreadPool::Instance();
        // Tasks pushed to a pool without workers would never run.
        if (e->nOpType == kBassOpSubtract && e->nChainLen > kBassParallelCloseTiles && e->nWorkers > 0 &&
            pool.GetSize() > 0)
            result = CloseParallel(stock, pool);
        else
            result = CloseSerial(stock);
    }
    // The head goes back to -1, not 0, so that the next first tile gets a nonzero link.
    e->nChainHead = -1;
    e->nChainLen = 0;
    return e->nOpStatus < 0 ? e->nOpStatus : result;
}
