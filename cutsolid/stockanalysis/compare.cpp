// Model comparison driver: checks the thresholds, fixes the compared tile and level range, brings
// the target into the stock's grid frame and runs one sampling task per worker on the pool.
#include "cutsolid/slbassanalysis.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stockanalysis/compareworker.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassthreadpool.h"

namespace {

bool AllFinite(const tagfacets& set) {
    for (int32_t b = 0; b < set.blockCount; ++b) {
        const double* v = set.vtxBlocks[b];
        for (int32_t i = 0; v && i < set.blockSizes[b]; ++i)
            if (!std::isfinite(v[i])) return false;
    }
    return true;
}

} // namespace

CBassModelComp::CBassModelComp() = default;
CBassModelComp::~CBassModelComp() = default;

void CBassModelComp::SetParams(const tagfacets* target, const SLbass* modelStock,
                               const std::vector<double>& gouge, const std::vector<double>& uncut,
                               tagSLm4x4s* matrix, const tagMinMax3* range) {
    target_ = target;
    model_ = modelStock;
    matrix_ = matrix;
    gouge_.insert(gouge_.end(), gouge.begin(), gouge.end());
    uncut_.insert(uncut_.end(), uncut.begin(), uncut.end());
    range_.reset();
    if (range) range_ = *range;
}

bool CBassModelComp::HasThreshold() const {
    if (gouge_.empty() && uncut_.empty()) return false;
    auto usable = [](const std::vector<double>& list) {
        double m = 0;
        for (double v : list)
            if (m > v || m < 1e-10) m = v;
        return m >= 1e-10;
    };
    return usable(gouge_) || usable(uncut_);
}

void CBassModelComp::CalcRange(const SLbass* stock) {
    const SLbassExt& e = *stock->pExt;
    if (!range_) {
        const int32_t r[6] = {0, 0, 0, e.nTileCntX - 1, e.nTileCntY - 1, kBassTopLevel};
        std::copy(r, r + 6, range6_);
        return;
    }
    tagMinMax3 box = *range_;
    slRotate3DMinMaxD(&box, &stock->mMcInv);
    const qxpos& o = stock->BassOriginInWorld;
    const double d[6] = {(box.xmin - o.x) * e.dInvTileSize,     (box.ymin - o.y) * e.dInvTileSize,
                         (box.zmin - o.z) * e.dZScale,          (box.xmax - o.x) * e.dInvTileSize + 1,
                         (box.ymax - o.y) * e.dInvTileSize + 1, (box.zmax - o.z) * e.dZScale + 1};
    // A box without numbers bounds nothing: no tile is compared.
    for (double v : d)
        if (std::isnan(v)) {
            const int32_t none[6] = {0, 0, 0, -1, -1, -1};
            std::copy(none, none + 6, range6_);
            return;
        }
    // A box far beyond the stock (a caller's "everything") is clamped before the conversion, which
    // would otherwise overflow.
    int32_t r[6];
    for (int i = 0; i < 6; ++i)
        r[i] = static_cast<int32_t>(std::trunc(std::clamp(d[i], -2147483648.0, 2147483647.0)));
    for (int i = 0; i < 3; ++i)
        if (r[i] < 0) r[i] = 0;
    if (r[3] >= e.nTileCntX) r[3] = e.nTileCntX - 1;
    if (r[4] >= e.nTileCntY) r[4] = e.nTileCntY - 1;
    if (r[5] > kBassTopLevel) r[5] = kBassTopLevel;
    std::copy(r, r + 6, range6_);
}

long CBassModelComp::BuildReport(SLbass* stock, CBassModelCompInfo* result) {
    if (!stock || !stock->pExt || !stock->pExt->pBoards) {
        status_ = 1;
        return -1;
    }
    if (!result) {
        status_ = 2;
        return -1;
    }
    if (!target_ || !model_) {
        status_ = 3;
        return -1;
    }
    if (!HasThreshold()) {
        status_ = 4;
        return -1;
    }
    status_ = 0;
    CalcRange(stock);

    tagfacets* copy = slCopyFacets(target_);
    if (!copy) return -1;
    tagSLm4x4s toGrid;
    if (matrix_)
        slM4x4pConcate(&toGrid, matrix_, &stock->mMcInv);
    else
        toGrid = stock->mMcInv;
    tagSLm4x4s shift;
    slM4x4pReset(&shift);
    shift.m[3][0] = -stock->BassOriginInWorld.x;
    shift.m[3][1] = -stock->BassOriginInWorld.y;
    shift.m[3][2] = -stock->BassOriginInWorld.z;
    tagSLm4x4s m;
    slM4x4pConcate(&m, &toGrid, &shift);
    long rc = slMultiM4x4Facets(copy, &m);
    // A target (or placement) with a coordinate that is not a number has no surface to measure
    // against: every sample near it would read as a deviation.
    if (rc == 0 && !AllFinite(*copy)) {
        slDestroyFacets(copy);
        return -1;
    }
    if (rc == 0) rc = slBuildAABBTreeModelFacets(copy);
    if (rc != 0) {
        slDestroyFacets(copy);
        return rc;
    }

    const SLbassExt& e = *stock->pExt;
    const int32_t n = e.nWorkers > 0 ? e.nWorkers : 1;
    result->Initialize(e.nTileCnt + 1, n);
    CBassTilePicker picker(stock, range6_[0], range6_[1], range6_[3], range6_[4]);
    std::vector<std::unique_ptr<CBassModelCompWorker>> workers;
    for (int32_t i = 0; i < n; ++i) {
        workers.push_back(std::make_unique<CBassModelCompWorker>());
        workers.back()->Setup(i, result, &picker, stock, copy, model_, gouge_, uncut_, range6_[2],
                              range6_[5]);
    }
    BassThreadPool& pool = BassThreadPool::Instance();
    if (pool.GetSize() == 0) {
        // Without workers nothing would ever run the tasks: compare on this thread.
        for (auto& w : workers)
            w->Run();
    } else {
        pool.Wait();
        for (auto& w : workers) {
            CBassModelCompWorker* worker = w.get();
            pool.Push([worker](long) { worker->Run(); });
        }
        pool.Wait();
    }
    slDestroyFacets(copy);
    return 0;
}
