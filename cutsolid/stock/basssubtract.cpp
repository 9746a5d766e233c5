/*
 * Queues tool facet sets for asynchronous cutting and hands back their results, and keeps the
 * per-tile and per-region records the merges rely on. A push of a facet set draws a ticket, copies
 * the tool and passes both to PushFacets; a wait queues a serial task behind the earlier tickets
 * and sleeps until that task signals. The pushes and waits on a stock find its pipeline through
 * PipelineOf and cut nothing when there is none. Tokens count the tasks that still use a pipeline,
 * and it is released only after that count reaches 0. The boards epoch moves on when boards may be
 * written from outside, which ends trust in remembered tops.
 */
#include "cutsolid/stock/basssubtract.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/stock/bassthreadpool.h"

// Results may arrive out of ticket order. A 5 from ticket 3 stays when a 7 from ticket 2 comes
// later; a -6 from ticket 1 replaces it; then -4 from ticket 2 replaces that, and -9 from ticket 1
// is ignored.
void BassSubtractResult::Combine(int32_t a, std::uint64_t ticket) {
    if (a == 0) return;
    std::lock_guard<std::mutex> lock(mutex);
    const bool later = status == 0 || ticket >= statusTicket;
    // Serial order keeps the last negative status, else the last positive one.
    if ((a < 0 && (status >= 0 || later)) || (a > 0 && status >= 0 && later)) {
        status = a;
        statusTicket = ticket;
    }
}

void BassSubtractResult::Signal() {
    std::lock_guard<std::mutex> lock(mutex);
    ready = true;
    // Notifying under the mutex matters: the waiter may destroy the result as soon as Wait
    // returns, and it cannot return before the mutex is released.
    cv.notify_one();
}

int32_t BassSubtractResult::Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [&] { return ready; });
    ready = false;
    return status;
}

BassBlockLayout BassLayoutWindow(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    BassBlockLayout l{x0, x1, y0, y1, 0, 0, 0, 0, 0};
    const int32_t w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return l;
    // A window of 70 x 20 tiles gets size 32: 70 needs 3 columns, each 24 wide with 22 left for
    // the last, and 20 fits in one row. An empty window, returned above, has nx and ny 0 and so
    // yields no blocks.
    l.size = (w < 16 || h < 16) ? 8 : (w > 64 || h > 64) ? 32 : 16;
    auto split = [&](int32_t extent, int32_t& count, int32_t& each) {
        count = (extent + l.size - 1) / l.size;
        each = extent % l.size == 0 ? l.size : (extent + count - 1) / count;
    };
    split(w, l.nx, l.bw);
    split(h, l.ny, l.bh);
    return l;
}

BassBlockLayout BassLayoutBlocks(const SLbass* stock, const qxpos& min, const qxpos& max) {
    const SLbassExt* e = stock->pExt;
    const qxpos& o = stock->BassOriginInBody;
    const auto cell = [&](double v, double origin) {
        return static_cast<int32_t>(std::clamp(std::trunc((v - origin) * e->dInvTileSize), -1e9, 1e9));
    };
    // x1 and y1 are exclusive: cells 10 to 20 give the window 8 to 22, whose last tile is 21. A
    // box far off the grid ends with x1 <= x0 and so an empty layout.
    const int32_t x0 = std::max(0, cell(min.x, o.x) - 2);
    const int32_t x1 = std::min(e->nTileCntX, cell(max.x, o.x) + 2);
    const int32_t y0 = std::max(0, cell(min.y, o.y) - 2);
    const int32_t y1 = std::min(e->nTileCntY, cell(max.y, o.y) + 2);
    return BassLayoutWindow(x0, x1, y0, y1);
}

std::vector<int32_t> BassDivideParts(int32_t n) {
    if (n <= kBassWholeMergeTiles) return {n};
    // For n = 40 this gives 3 parts of 13, 13 and 14 tiles; from n = 112 on the count stays at 8.
    // The head part takes the remainder of the division.
    const int32_t p = std::min(n / 16 + 1, 8);
    const int32_t chunk = n / p;
    std::vector<int32_t> parts(static_cast<size_t>(p - 1), chunk);
    parts.push_back(n - chunk * (p - 1));
    return parts;
}

BassZRange BassListZRange(const BassBarList& list) {
    if (list.empty()) return {0, 0};
    return {BarLevel(list.front()), BarLevel(list.back())};
}

BassSubtract::BassSubtract(SLbass* s)
    : pool(BassThreadPool::Instance()), stock(s), packets(static_cast<size_t>(BassThreadPool::kMaxWorkers)) {
    EnsurePackets();
    const SLbassExt* e = s->pExt;
    // Tile numbers start at 1, so the per-tile arrays have an unused entry 0; its tops are set to
    // kBassNoTop, which counts as uncuttable.
    const size_t n = static_cast<size_t>(e->nTileCnt) + 1;
    zMapXNext.assign(n, {0, 0});
    zMapYNext.assign(n, {0, 0});
    if (e->pBoards) {
        for (int32_t t = 1; t <= e->nTileCnt; ++t) {
            zMapXNext[static_cast<size_t>(t)] = BassListZRange(e->pBoards->xBoards[static_cast<size_t>(t)]);
            zMapYNext[static_cast<size_t>(t)] = BassListZRange(e->pBoards->yBoards[static_cast<size_t>(t)]);
        }
    }
    zMapX = zMapXNext;
    zMapY = zMapYNext;
    gridColumns_ = e->nTileCntX;
    regionsX_ = (e->nTileCntX + kBassRegionTiles - 1) / kBassRegionTiles;
    regionsY_ = (e->nTileCntY + kBassRegionTiles - 1) / kBassRegionTiles;
    const auto regions = static_cast<size_t>(regionsX_) * static_cast<size_t>(regionsY_);
    regPushed_.assign(regions, 0);
    regions_ = std::make_unique<RegionGate[]>(regions);
    regBreaks_ = std::make_unique<std::atomic<uint32_t>[]>(regions);
    for (size_t r = 0; r < regions; ++r)
        regBreaks_[r].store(0, std::memory_order_relaxed);
    zMapXDirty.assign(n, 0);
    zMapYDirty.assign(n, 0);
    tileTops = std::make_unique<BassTileTops[]>(n);
    topX.Bind(tileTops.get());
    topY.Bind(tileTops.get());
    topKnown.Bind(tileTops.get());
    forecastX.Bind(tileTops.get());
    forecastY.Bind(tileTops.get());
    for (size_t t = 0; t < n; ++t) {
        forecastX[t].store(0, std::memory_order_relaxed);
        forecastY[t].store(0, std::memory_order_relaxed);
        topKnown[t].store(0, std::memory_order_relaxed); // no epoch is 0: every top is read first
    }
    for (size_t t = 0; t < n; ++t) {
        const bool inGrid = e->pBoards && t > 0;
        topX[t].store(inGrid ? BassTopSummary(e->pBoards->xBoards[t]) : kBassNoTop,
                      std::memory_order_relaxed);
        topY[t].store(inGrid ? BassTopSummary(e->pBoards->yBoards[t]) : kBassNoTop,
                      std::memory_order_relaxed);
    }
}

BassSubtract::~BassSubtract() {
    for (tagfacets* f : spareTools_)
        slDestroyFacets(f);
}

tagfacets* BassSubtract::TakeSpareTool(int32_t count) {
    tagfacets* f = nullptr;
    {
        std::lock_guard<std::mutex> lock(toolMutex_);
        // The most recently kept set of exactly this count is taken, and it leaves the list under
        // the lock so that no other thread can get it.
        for (size_t i = spareTools_.size(); i-- > 0;) {
            if (spareTools_[i]->triCount == count) {
                f = spareTools_[i];
                spareTools_.erase(spareTools_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    if (!f) return nullptr;
    // A set of one count always has the same blocks; the shading may have left nothing else.
    for (int32_t i = 0; i < count; ++i)
        f->order[i] = i;
    f->sphereCenter = {0, 0, 0};
    f->sphereRadius = 0;
    return f;
}

tagfacets* BassSubtract::CopyTool(const tagfacets& src, bool box) {
    tagfacets* f = TakeSpareTool(src.triCount);
    if (!f) return slCopyFacets(&src);
    for (int32_t b = 0; b < src.blockCount; ++b) {
        // A mismatch gives up the spare set and makes a fresh copy, because the copying below
        // writes into the existing blocks without checking their sizes.
        if (f->blockCount != src.blockCount || f->blockSizes[b] != src.blockSizes[b]) {
            slDestroyFacets(f);
            return slCopyFacets(&src);
        }
    }
    // What slCopyFacets gives: the vertices, normals and colours, no tree or sphere.
    for (int32_t b = 0; b < src.blockCount; ++b) {
        const auto n = static_cast<size_t>(src.blockSizes[b]);
        std::memcpy(f->vtxBlocks[b], src.vtxBlocks[b], n * sizeof(double));
        std::memcpy(f->nrmBlocks[b], src.nrmBlocks[b], n * sizeof(float));
    }
    std::memcpy(f->colors, src.colors, static_cast<size_t>(src.triCount));
    // Without box the extent is still that of the set's earlier use; the caller has to set it, as
    // a plain shift does.
    if (box) slSetMinMaxFacets(f);
    return f;
}

void BassSubtract::ReleaseTool(tagfacets* f) {
    if (!f) return;
    if (!f->tree) {
        std::lock_guard<std::mutex> lock(toolMutex_);
        if (spareTools_.size() < 2 * static_cast<size_t>(BassThreadPool::kMaxWorkers) + 2) {
            spareTools_.push_back(f);
            return;
        }
    }
    slDestroyFacets(f);
}

// Counts only rise, so two equal sums mean, short of a counter wrapping, that none of these
// regions had a break in between. Tiles 6 to 18 (exclusive) touch regions 0 to 2.
uint64_t BassSubtract::BreaksOf(tagSLintpos first, tagSLintpos end) const {
    uint64_t sum = 0;
    if (end.x <= first.x || end.y <= first.y) return sum;
    const int32_t x0 = first.x / kBassRegionTiles, x1 = (end.x - 1) / kBassRegionTiles;
    const int32_t y0 = first.y / kBassRegionTiles, y1 = (end.y - 1) / kBassRegionTiles;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            sum += regBreaks_[static_cast<size_t>(y * regionsX_ + x)].load(std::memory_order_acquire);
    return sum;
}

void BassSubtract::NoteBreak(int32_t tileNo) {
    const int32_t tilesX = stock->pExt->nTileCntX;
    if (tileNo < 1 || tileNo > stock->pExt->nTileCnt || tilesX <= 0) return;
    // With 20 columns, tile 190 is column 9, row 9, thus region (1, 1), index 1 * 3 + 1 = 4.
    const int32_t x = (tileNo - 1) % tilesX / kBassRegionTiles, y = (tileNo - 1) / tilesX / kBassRegionTiles;
    regBreaks_[static_cast<size_t>(y * regionsX_ + x)].fetch_add(1, std::memory_order_release);
}

void BassSubtract::NoteBreaks(tagSLintpos first, tagSLintpos end) {
    if (end.x <= first.x || end.y <= first.y) return;
    for (int32_t y = first.y / kBassRegionTiles; y <= (end.y - 1) / kBassRegionTiles; ++y)
        for (int32_t x = first.x / kBassRegionTiles; x <= (end.x - 1) / kBassRegionTiles; ++x)
            regBreaks_[static_cast<size_t>(y * regionsX_ + x)].fetch_add(1, std::memory_order_release);
}

// Publishes the merges' ranges to zMapX and zMapY, copying only flagged tiles. It takes no lock,
// so no merge may be writing the maps or flags meanwhile.
void BassSubtract::UpdateZMap() {
    for (size_t t = 0; t < zMapX.size(); ++t) {
        if (zMapXDirty[t]) {
            zMapX[t] = zMapXNext[t];
            zMapXDirty[t] = 0;
        }
        if (zMapYDirty[t]) {
            zMapY[t] = zMapYNext[t];
            zMapYDirty[t] = 0;
        }
    }
}

int32_t BassSubtract::GetResult() {
    // A ticket drawn now comes after every earlier subtraction's ticket, so its task
    // runs only once all of them have merged.
    auto token = std::make_shared<BassJobToken>(this);
    pool.PushSerial([this, token](long) { status.Signal(); });
    const int32_t r = status.Wait();
    BassBoardsMayChange(); // before whatever the caller writes next
    return r;
}

void BassSubtract::JobDone() {
    // A count that stays above 0 drops without the mutex (every task of every move ends here, on
    // every worker). The last drop happens under it: a waiter that sees 0 may free the pipeline at
    // once, so nothing of it may be touched after the mutex is released.
    int64_t n = jobs_.load(std::memory_order_relaxed);
    // A failed exchange reloads n, so the loop ends either with a successful drop or with n at 1;
    // then the mutex path decides. A job started in between makes the fetch_sub see more than 1,
    // and nobody is woken.
    while (n > 1)
        if (jobs_.compare_exchange_weak(n, n - 1, std::memory_order_acq_rel, std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> lock(jobMutex_);
    if (jobs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Idle: the boards may be written beside the pipeline from now on.
        BassBoardsMayChange();
        jobsDone_.notify_all();
    }
}

void BassSubtract::WaitForJobs() {
    std::unique_lock<std::mutex> lock(jobMutex_);
    jobsDone_.wait(lock, [&] { return jobs_.load(std::memory_order_acquire) == 0; });
}

namespace {

std::atomic<uint64_t> boardsEpoch{1};

} // namespace

uint64_t BassBoardsEpoch() {
    return boardsEpoch.load(std::memory_order_acquire);
}

void BassBoardsMayChange() {
    boardsEpoch.fetch_add(1, std::memory_order_acq_rel);
}

namespace {

BassSubtract* PipelineOf(SLbass* stock) {
    return stock && stock->pExt ? stock->pExt->pSubtract : nullptr;
}

} // namespace

void BassReleasePipeline(SLbassExt* e) {
    if (!e || !e->pSubtract) return;
    // Freeing the pipeline under running jobs would leave them with a dangling pipeline.
    e->pSubtract->WaitForJobs();
    delete e->pSubtract;
    e->pSubtract = nullptr;
}

void slBassSubtractInit(SLbass* stock) {
    if (!stock || !stock->pExt) return;
    BassReleasePipeline(stock->pExt);
    stock->pExt->pSubtract = new BassSubtract(stock);
}

void slBassSubtractPush(SLbass* stock, const tagfacets* facets, const tagSLm4x4s* matrix,
                        BassSubtractResult* result) {
    BassSubtract* s = PipelineOf(stock);
    if (!s || !facets) return;
    // The ticket is drawn before anything can fail, and every path below passes it on, since a
    // ticket never retired would hold up all later ones.
    const std::uint64_t ticket = s->pool.PushSerialTarget();
    if (facets->triCount <= 0) {
        s->PushSubt(ticket); // nothing to cut, but the ticket keeps its place
        return;
    }
    // The caller keeps its own facet set and may change it as soon as the push returns, because
    // the jobs work on this copy.
    tagfacets* copy = s->CopyTool(*facets, !s->ShiftsOnly(matrix));
    if (!copy) {
        s->PushSubt(ticket, -6, result);
        return;
    }
    s->PushFacets(ticket, copy, matrix, result);
}

void slBassSubtractPush(SLbass* stock, std::uint64_t ticket, tagfacets* facets, const tagSLm4x4s* matrix,
                        BassSubtractResult* result) {
    BassSubtract* s = PipelineOf(stock);
    if (!s || !facets) {
        // The caller drew the ticket; left outstanding it would stall every later
        // subtraction and serial task, so it is retired in turn. Without a pipeline
        // the facet set stays with the caller.
        BassThreadPool::Instance().PushSerial(
            ticket, [](long) { BassThreadPool::Instance().AdvanceSerial(); }, false);
        return;
    }
    s->PushFacets(ticket, facets, matrix, result);
}

void slBassSubtractPush(SLbass* stock, std::function<void(long)> task) {
    BassSubtract* s = PipelineOf(stock);
    if (!s) return; // no pipeline: the task is dropped unrun
    auto token = std::make_shared<BassJobToken>(s);
    s->pool.Push([token = std::move(token), task = std::move(task)](long w) { task(w); }, 2);
}

tagfacets* slBassSubtractCreateFacets(SLbass* stock, long count) {
    BassSubtract* s = PipelineOf(stock);
    // Nine coordinates per triangle have to fit an int32_t index, hence the bound; other counts go
    // to slCreateFacets unchanged.
    if (s && count > 0 && count <= INT32_MAX / 9)
        if (tagfacets* f = s->TakeSpareTool(static_cast<int32_t>(count))) return f;
    return slCreateFacets(count);
}

int32_t slBassSubtractSync(SLbass* stock, const tagfacets* facets, const tagSLm4x4s* matrix) {
    if (!PipelineOf(stock) || !facets) return 0;
    BassSubtractResult result;
    slBassSubtractPush(stock, facets, matrix, &result);
    return slBassSubtractGetResult(result);
}

int32_t slBassSubtractGetResult(SLbass* stock) {
    BassSubtract* s = PipelineOf(stock);
    return s ? s->GetResult() : 0;
}

int32_t slBassSubtractGetResult(BassSubtractResult& result) {
    // The task runs after every ticket drawn before it, so this waits for all earlier
    // subtractions, not just the one that fills result. Capturing by reference holds because Wait
    // blocks until the task has signalled.
    BassThreadPool::Instance().PushSerial([&result](long) { result.Signal(); });
    const int32_t r = result.Wait();
    BassBoardsMayChange(); // before whatever the caller writes next
    return r;
}

void slBassSubtractResetResult(SLbass* stock) {
    if (BassSubtract* s = PipelineOf(stock)) {
        std::lock_guard<std::mutex> lock(s->status.mutex);
        s->status.ClearLocked();
    }
}

int32_t slBassSubtractGetLastError(SLbass* stock) {
    BassSubtract* s = PipelineOf(stock);
    if (!s) return 0;
    std::lock_guard<std::mutex> lock(s->status.mutex);
    const int32_t st = s->status.status;
    if (st >= 0) return 0;
    s->status.ClearLocked();
    return st;
}

void slBassSubtractCutVolumeInit(SLbass* stock) {
    if (BassSubtract* s = PipelineOf(stock)) {
        s->cutCounting = true;
        s->cutTotal = 0.0;
    }
}

double slBassSubtractCutVolumeTerm(SLbass* stock) {
    BassSubtract* s = PipelineOf(stock);
    if (!s) return 0.0;
    s->cutCounting = false;
    // cutTotal is left as it is and only the next init sets it back to 0. With dSubSize 0.5,
    // cutTotal 1000, dZStep 0.01 and dTileSize 4 the result is 10.
    return stock->dSubSize * s->cutTotal * stock->pExt->dZStep * stock->dTileSize * 0.5;
}

void slBassSubtractUpdateZMap(SLbass* stock) {
    if (BassSubtract* s = PipelineOf(stock)) s->UpdateZMap();
}

BassSubtractResult* slBassSubtractCreateResult() {
    return new BassSubtractResult();
}

// The result must no longer be named by a queued subtraction or a pending wait; waiting on it
// first ensures that.
void slBassSubtractDestroyResult(BassSubtractResult* result) {
    delete result;
}
