// Merging a subtraction into the boards while its ticket is current: straight from a
// worker's packets, from a bar map converted ahead of time (divided over idle workers
// when large), and the finish that publishes the subtraction's status.
#include "cutsolid/stock/basssubtract.h"

#include <algorithm>
#include <new>

#include "cutsolid/slfacets.h"
#include "cutsolid/stock/bassmerge.h"
#include "cutsolid/stock/bassthreadpool.h"

namespace {

void CombineStatus(int32_t& into, int32_t r) {
    if (r != 0 && (into >= 0 || r < 0)) into = r;
}

} // namespace

int32_t BassSubtract::MergeBoard(long worker, int32_t tileNo, BassBarList& list, const BassBar* bars,
                                 size_t count) {
    if (list.empty() || count == 0) return 0;
    if (BarLevel(list.back()) < BarLevel(bars[0]) || BarLevel(bars[count - 1]) < BarLevel(list.front())) return 0;
    BassPacket& packet = Packet(worker);
    return MergePacketIntoList(stock, tileNo, list, bars, count, packet.removed, packet.marks,
                               cutCounting ? 1 : 0);
}

namespace {

// The merge of a tile by the subtraction of ticket has made every forecast of it by that one or an
// earlier one come true or fail: either way it has served. The forecast cleared, 0 for none.
BassTopForecast ClearForecast(std::atomic<BassTopForecast>& slot, std::uint64_t ticket) {
    BassTopForecast old = slot.load(std::memory_order_relaxed);
    // A forecast by a later subtraction stays.
    while (BassForecastBefore(old, ticket + 1))
        if (slot.compare_exchange_weak(old, 0, std::memory_order_relaxed)) return old;
    return 0;
}

} // namespace

void BassSubtract::FinishTile(long worker, int32_t tileNo, const int32_t r[2], std::uint64_t ticket, uint32_t fx,
                              uint32_t fy) {
    BassPacket& packet = Packet(worker);
    CombineStatus(packet.status, r[0]);
    CombineStatus(packet.status, r[1]);
    if (r[0] > 0 || r[1] > 0) ++packet.tilesChanged;
    if (r[0] > 0 || r[1] > 0)
        FinishMergedTile(stock, tileNo, packet.marks, packet.chgMinX, packet.chgMinY, packet.chgMaxX,
                         packet.chgMaxY);
    else
        packet.marks.sameTile.clear(); // fixes for a tile that did not change
    const auto g = static_cast<size_t>(tileNo);
    const BassBoards& boards = *stock->pExt->pBoards;
    const BassTopForecast cx = ClearForecast(forecastX[g], ticket);
    const BassTopForecast cy = ClearForecast(forecastY[g], ticket);
    if (r[0] != 0) {
        zMapXNext[g] = BassListZRange(boards.xBoards[g]);
        zMapXDirty[g] = 1;
    }
    if (r[1] != 0) {
        zMapYNext[g] = BassListZRange(boards.yBoards[g]);
        zMapYDirty[g] = 1;
    }
    if (r[0] == 0 && r[1] == 0 && !cx && !cy && fx == kBassNoTop && fy == kBassNoTop) return;
    // Both tops are read from the boards, which makes them exact in this epoch (topKnown). A top
    // that does not dominate the one before, or a forecast (the slot's or this subtraction's own,
    // which a later one may have replaced there) that did not come true, may have made a tile a
    // later move's mask left out cuttable: counted, after the new tops are stored.
    bool broken = false;
    const auto keep = [&](std::atomic<uint32_t>& top, const BassBarList& list, BassTopForecast cleared,
                          uint32_t own) {
        const uint32_t was = top.load(std::memory_order_relaxed);
        const uint32_t now = BassTopSummary(list);
        if (now != was) top.store(now, std::memory_order_relaxed);
        if (!BassTopDominates(now, was) || (cleared && !BassTopDominates(now, static_cast<uint32_t>(cleared))) ||
            (own != kBassNoTop && !BassTopDominates(now, own)))
            broken = true;
    };
    keep(topX[g], boards.xBoards[g], cx, fx);
    keep(topY[g], boards.yBoards[g], cy, fy);
    const uint64_t epoch = BassBoardsEpoch();
    if (topKnown[g].load(std::memory_order_relaxed) != epoch) topKnown[g].store(epoch, std::memory_order_release);
    if (broken) NoteBreak(tileNo);
}

void BassSubtract::MergeBarMap(long worker, BassBarMap& map, const SubtractWorkingTile& block) {
    const int64_t t0 = BassNowNs();
    BassBoards& boards = *stock->pExt->pBoards;
    const std::vector<int32_t>& tiles = block.tiles;
    // The map was converted on the worker that shaded the block, so with several workers it
    // is in another core's cache: its tile entries are fetched four tiles ahead, its bars two
    // ahead with the boards'.
    const auto prefetchHeaders = [&](size_t k) { __builtin_prefetch(&map.tiles[static_cast<size_t>(tiles[k])]); };
    for (size_t k = 0; k < std::min<size_t>(tiles.size(), 4); ++k)
        prefetchHeaders(k);
    for (size_t k = 0; k < std::min<size_t>(tiles.size(), 2); ++k)
        BassPrefetchBars(map, static_cast<size_t>(tiles[k]));
    for (size_t k = 0; k < tiles.size(); ++k) {
        if (k + 4 < tiles.size()) prefetchHeaders(k + 4);
        if (k + 2 < tiles.size()) {
            BassPrefetchBoards(boards, static_cast<size_t>(GlobalTile(block, tiles[k + 2])));
            BassPrefetchBars(map, static_cast<size_t>(tiles[k + 2]));
        }
        const int32_t t = tiles[k];
        const int32_t g = GlobalTile(block, t);
        const auto local = static_cast<size_t>(t);
        const BassBarMap::Tile& bars = map.tiles[local];
        const int32_t r[2] = {
            MergeBoard(worker, g, boards.xBoards[static_cast<size_t>(g)], map.X(local), bars.nx),
            MergeBoard(worker, g, boards.yBoards[static_cast<size_t>(g)], map.Y(local), bars.ny),
        };
        FinishTile(worker, g, r, block.ticket, bars.fx, bars.fy);
    }
    Packet(worker).dirty = true;
    Packet(worker).mergeNs += BassNowNs() - t0;
}

void BassSubtract::MergePackets(long worker, const SubtractWorkingTile& block) {
    const int64_t t0 = BassNowNs();
    BassPacket& packet = Packet(worker);
    BassBoards& boards = *stock->pExt->pBoards;
    const std::vector<int32_t>& tiles = block.tiles;
    for (size_t k = 0; k < tiles.size(); ++k) {
        if (k + 2 < tiles.size()) BassPrefetchBoards(boards, static_cast<size_t>(GlobalTile(block, tiles[k + 2])));
        const int32_t t = tiles[k];
        const int32_t g = GlobalTile(block, t);
        const size_t slot = packet.table.Slot(t);
        int32_t r[2] = {0, 0};
        for (int board = 0; board < 2; ++board) {
            BassBarList& list =
                board == 0 ? boards.xBoards[static_cast<size_t>(g)] : boards.yBoards[static_cast<size_t>(g)];
            BassPacketList& cut = board == 0 ? packet.table.xLists[slot] : packet.table.yLists[slot];
            if (!list.empty()) {
                const int32_t lo = BarLevel(list.front()), hi = BarLevel(list.back());
                if (cut.ToBars(packet.scratch, lo, hi, packet.bars) != 0) packet.bars.clear();
                if (!packet.bars.empty())
                    r[board] = MergeBoard(worker, g, list, packet.bars.data(), packet.bars.size());
            }
            cut.Clear();
        }
        FinishTile(worker, g, r, block.ticket);
    }
    packet.dirty = true;
    packet.mergeNs += BassNowNs() - t0;
}

BassRegionRect BassMergeRegions(int32_t tilesX, int32_t tilesY, tagSLintpos first, tagSLintpos end) {
    int32_t x0 = first.x - 1, x1 = end.x + 1;
    if (x0 < 0 || x1 > tilesX) x0 = 0, x1 = tilesX;
    const int32_t y0 = std::max(first.y - 1, 0), y1 = std::min(end.y + 1, tilesY);
    BassRegionRect r;
    if (x1 <= x0 || y1 <= y0) return r;
    r.x0 = x0 / kBassRegionTiles, r.x1 = (x1 - 1) / kBassRegionTiles + 1;
    r.y0 = y0 / kBassRegionTiles, r.y1 = (y1 - 1) / kBassRegionTiles + 1;
    return r;
}

void BassSubtract::Register(long worker, SharedFacet& sf) {
    const SLbassExt* e = stock->pExt;
    const BassBlockLayout& l = sf.layout;
    std::vector<std::shared_ptr<MergeJob>> early, ready;
    // The blocks read the merge order only once registered is set under the gate, and no other
    // Register runs until this one's ticket is held (the lane orders them): regPushed_ needs no lock.
    sf.rect = BassMergeRegions(e->nTileCntX, e->nTileCntY, {l.x0, l.y0}, {l.x1, l.y1});
    const auto n = static_cast<size_t>(sf.rect.Count());
    sf.seq.assign(n, 0);
    if (sf.pendingCapacity < n) {
        sf.pending = std::make_unique<std::atomic<int32_t>[]>(n);
        sf.pendingCapacity = n;
    }
    thread_local std::vector<int32_t> pending;
    pending.assign(n, 0);
    if (sf.marks.size() < n) sf.marks.resize(n);
    for (size_t i = 0; i < n; ++i)
        sf.marks[i].clear();
    for (int32_t j = 0; j < l.ny; ++j) {
        for (int32_t i = 0; i < l.nx; ++i) {
            const tagSLintpos first{l.x0 + i * l.bw, l.y0 + j * l.bh};
            const tagSLintpos end{std::min(first.x + l.bw, l.x1), std::min(first.y + l.bh, l.y1)};
            const BassRegionRect b = BassMergeRegions(e->nTileCntX, e->nTileCntY, first, end);
            for (int32_t y = b.y0; y < b.y1; ++y)
                for (int32_t x = b.x0; x < b.x1; ++x)
                    ++pending[static_cast<size_t>((y - sf.rect.y0) * sf.rect.Width() + x - sf.rect.x0)];
        }
    }
    int32_t regionsLeft = 0;
    for (int32_t y = sf.rect.y0; y < sf.rect.y1; ++y) {
        for (int32_t x = sf.rect.x0; x < sf.rect.x1; ++x) {
            const auto k = static_cast<size_t>((y - sf.rect.y0) * sf.rect.Width() + x - sf.rect.x0);
            sf.pending[k].store(pending[k], std::memory_order_relaxed);
            if (pending[k] == 0) continue;
            sf.seq[k] = regPushed_[static_cast<size_t>(y * regionsX_ + x)]++;
            ++regionsLeft;
        }
    }
    sf.regionsLeft.store(regionsLeft, std::memory_order_relaxed);
    {
        std::lock_guard<BassSpinMutex> lock(mergingMutex_);
        merging_.emplace_back(sf.ticket, false);
        if (merging_.size() == 1) headTicket_.store(sf.ticket, std::memory_order_relaxed);
    }
    {
        std::lock_guard<BassSpinMutex> lock(sf.gate);
        sf.registered = true;
        early.swap(sf.early);
    }
    for (auto& job : early)
        ParkOrReady(std::move(job), ready);
    // The lane moves on to the next ticket; this subtraction's merges go on in region order.
    pool.HoldSerial();
    if (worker >= 0) {
        RunMerges(worker, TakeNext(ready));
        return;
    }
    if (ready.empty()) return;
    std::vector<BassThreadPool::Task> tasks;
    tasks.reserve(ready.size());
    for (auto& job : ready)
        tasks.emplace_back([job](long w) { job->token.get()->RunMerges(w, job); });
    pool.PushUrgent(std::move(tasks));
}

void BassSubtract::Abandon(SharedFacet& sf) {
    std::vector<std::shared_ptr<MergeJob>> early;
    {
        std::lock_guard<BassSpinMutex> lock(sf.gate);
        sf.abandoned = true;
        early.swap(sf.early);
    }
    // Blocks converted ahead may have left forecasts that no merge of theirs will clear.
    StopSkipping();
}

bool BassSubtract::GateOpen(const SharedFacet& sf, tagSLintpos first, tagSLintpos end, int32_t& closed) const {
    const SLbassExt* e = stock->pExt;
    const BassRegionRect b = BassMergeRegions(e->nTileCntX, e->nTileCntY, first, end);
    for (int32_t y = b.y0; y < b.y1; ++y) {
        for (int32_t x = b.x0; x < b.x1; ++x) {
            const auto r = static_cast<size_t>(y * regionsX_ + x);
            const auto k = static_cast<size_t>((y - sf.rect.y0) * sf.rect.Width() + x - sf.rect.x0);
            // Acquire: the earlier subtractions' merges and fixes there come before their count.
            if (regions_[r].merged.load(std::memory_order_acquire) != sf.seq[k]) {
                closed = static_cast<int32_t>(r);
                return false;
            }
        }
    }
    return true;
}

void BassSubtract::ParkOrReady(std::shared_ptr<MergeJob> job, std::vector<std::shared_ptr<MergeJob>>& ready) {
    const SharedFacet& sf = *job->sf;
    for (;;) {
        int32_t closed = -1;
        if (GateOpen(sf, job->first, job->end, closed)) {
            ready.push_back(std::move(job));
            return;
        }
        const int32_t x = closed % regionsX_, y = closed / regionsX_;
        const uint32_t need = sf.seq[static_cast<size_t>((y - sf.rect.y0) * sf.rect.Width() + x - sf.rect.x0)];
        RegionGate& g = regions_[static_cast<size_t>(closed)];
        std::lock_guard<BassSpinMutex> lock(g.lock);
        // Looked at again under the region's lock, which its count is raised under: a merge
        // parked here is seen by the raise that lets it pass.
        if (g.merged.load(std::memory_order_relaxed) != need) {
            g.waiters.emplace_back(need, std::move(job));
            return;
        }
    }
}

void BassSubtract::FlushLocked(long worker, SharedFacet& sf) {
    if (worker < 0 || worker >= PacketCount()) return;
    BassPacket& p = Packet(worker);
    if (!p.dirty) return;
    const int32_t tilesX = stock->pExt->nTileCntX, count = stock->pExt->nTileCnt;
    for (const BassNormalMark& m : p.marks.neighbour) {
        if (m.tile < 1 || m.tile > count) continue;
        const int32_t x = (m.tile - 1) % tilesX / kBassRegionTiles, y = (m.tile - 1) / tilesX / kBassRegionTiles;
        const int32_t k = (y - sf.rect.y0) * sf.rect.Width() + x - sf.rect.x0;
        sf.marks[static_cast<size_t>(k)].push_back(m);
    }
    p.marks.neighbour.clear();
    if (p.chgMinX >= 0) {
        if (sf.chgMinX < 0) {
            sf.chgMinX = p.chgMinX, sf.chgMinY = p.chgMinY, sf.chgMaxX = p.chgMaxX, sf.chgMaxY = p.chgMaxY;
        } else {
            sf.chgMinX = std::min(sf.chgMinX, p.chgMinX);
            sf.chgMinY = std::min(sf.chgMinY, p.chgMinY);
            sf.chgMaxX = std::max(sf.chgMaxX, p.chgMaxX);
            sf.chgMaxY = std::max(sf.chgMaxY, p.chgMaxY);
        }
        p.chgMinX = -1;
    }
    CombineStatus(sf.status, p.status);
    sf.removed += p.removed;
    p.status = 0;
    p.removed = 0.0;
    p.dirty = false;
}

std::shared_ptr<BassSubtract::MergeJob> BassSubtract::BlockDone(long worker, SharedFacet& sf, tagSLintpos first,
                                                                tagSLintpos end) {
    const SLbassExt* e = stock->pExt;
    const BassRegionRect b = BassMergeRegions(e->nTileCntX, e->nTileCntY, first, end);
    thread_local std::vector<int32_t> done;
    done.clear();
    {
        std::lock_guard<BassSpinMutex> lock(sf.gate);
        FlushLocked(worker, sf);
    }
    // Acquire and release: the one that counts a region's last block out sees every flush of the
    // blocks there, the neighbour fixes among them.
    for (int32_t y = b.y0; y < b.y1; ++y)
        for (int32_t x = b.x0; x < b.x1; ++x) {
            const auto k = static_cast<size_t>((y - sf.rect.y0) * sf.rect.Width() + x - sf.rect.x0);
            if (sf.pending[k].fetch_sub(1, std::memory_order_acq_rel) == 1) done.push_back(static_cast<int32_t>(k));
        }
    if (done.empty()) return nullptr;
    // No later subtraction merges in these regions before they are counted finished, and no block
    // of this one is left there: the fixes apply without a lock.
    for (const int32_t k : done)
        FixNeighbourNormals(sf.marks[static_cast<size_t>(k)], stock);
    const auto count = static_cast<int32_t>(done.size());
    const bool last = sf.regionsLeft.fetch_sub(count, std::memory_order_acq_rel) == count;
    if (last) {
        // The next subtraction heads the merge order before its merges are let go, so that the
        // one that takes its leading edge divides it.
        std::lock_guard<BassSpinMutex> lock(mergingMutex_);
        for (auto& m : merging_)
            if (m.first == sf.ticket) {
                m.second = true;
                break;
            }
        while (!merging_.empty() && merging_.front().second)
            merging_.pop_front();
        if (!merging_.empty()) headTicket_.store(merging_.front().first, std::memory_order_relaxed);
    }
    thread_local std::vector<std::shared_ptr<MergeJob>> ready, woken;
    for (const int32_t k : done) {
        const int32_t x = sf.rect.x0 + k % sf.rect.Width(), y = sf.rect.y0 + k / sf.rect.Width();
        RegionGate& g = regions_[static_cast<size_t>(y * regionsX_ + x)];
        std::lock_guard<BassSpinMutex> lock(g.lock);
        const uint32_t merged = g.merged.load(std::memory_order_relaxed) + 1;
        g.merged.store(merged, std::memory_order_release);
        // Only the waiters of the subtraction now next in this region can pass it: shading runs
        // many moves ahead, and every one of their blocks waits here, most of them for later
        // turns. Taken out first: a waiter that must wait again may park on this same region.
        auto& waiters = g.waiters;
        size_t kept = 0;
        for (size_t i = 0; i < waiters.size(); ++i) {
            if (waiters[i].first <= merged)
                woken.push_back(std::move(waiters[i].second));
            else if (kept++ != i)
                waiters[kept - 1] = std::move(waiters[i]);
        }
        waiters.resize(kept);
    }
    // Looked at once every region this subtraction finished here has been counted: a merge woken in
    // one mostly waits for others among them too (a move finishes some 25 regions at once), and
    // looking at it after each would park it again on the next, to be woken there once more.
    for (auto& job : woken)
        ParkOrReady(std::move(job), ready);
    woken.clear();
    // The merges let go are handed out first: the rest of the finish (the status, the tool kept
    // for a later copy, the lane's hold) is not what the next move's merges wait for.
    std::shared_ptr<MergeJob> next = TakeNext(ready);
    if (last) FinishSubtraction(sf, next != nullptr);
    return next;
}

std::shared_ptr<BassSubtract::MergeJob> BassSubtract::TakeNext(std::vector<std::shared_ptr<MergeJob>>& ready) {
    if (ready.empty()) return nullptr;
    // The largest merge let go runs next on this worker, which has just merged the tiles around it
    // and holds their boards in its cache: the next move's chain of merges goes on without a
    // hand-over. The other merges, and the checks of left-out tiles of blocks with nothing else to
    // merge (about as long as a small merge), are queued ahead of the shading for the next worker
    // that frees up, so that they run beside it rather than after it, and are kept here as well:
    // the workers are mostly in the middle of a block's shading, and whatever none of them has
    // claimed once this worker is through runs here next instead of waiting for one. Turns with
    // nothing to merge or check only stay here, as handing those over would cost more than they do.
    const auto tilesOf = [](const MergeJob& job) { return job.map ? job.block->tiles.size() : 0; };
    size_t pick = 0;
    for (size_t i = 1; i < ready.size(); ++i)
        if (tilesOf(*ready[i]) > tilesOf(*ready[pick])) pick = i;
    std::shared_ptr<MergeJob> next = std::move(ready[pick]);
    thread_local std::vector<BassThreadPool::Task> tasks;
    const bool alone = pool.GetSize() <= 1;
    for (size_t i = 0; i < ready.size(); ++i) {
        if (i == pick) continue;
        std::shared_ptr<MergeJob>& job = ready[i];
        if (job->map && !alone && !(job->block->tiles.empty() && !job->block->masked))
            tasks.emplace_back([job](long w) { job->token.get()->RunMerges(w, job); });
        localReady.push_back(std::move(job));
    }
    ready.clear();
    if (!tasks.empty()) {
        pool.PushUrgent(std::move(tasks));
        tasks.clear();
    }
    return next;
}

void BassSubtract::FinishSubtraction(SharedFacet& sf, bool deferHold) {
    SLbassExt* e = stock->pExt;
    ReleaseTool(sf.facets);
    sf.facets = nullptr;
    int32_t a = 0;
    {
        std::lock_guard<BassSpinMutex> lock(mergingMutex_);
        if (sf.chgMinX >= 0) {
            if (e->nChgMinX < 0) {
                e->nChgMinX = sf.chgMinX, e->nChgMinY = sf.chgMinY;
                e->nChgMaxX = sf.chgMaxX, e->nChgMaxY = sf.chgMaxY;
            } else {
                e->nChgMinX = std::min(e->nChgMinX, sf.chgMinX);
                e->nChgMinY = std::min(e->nChgMinY, sf.chgMinY);
                e->nChgMaxX = std::max(e->nChgMaxX, sf.chgMaxX);
                e->nChgMaxY = std::max(e->nChgMaxY, sf.chgMaxY);
            }
        }
        // Half-units of whole levels and widths: exact in any order.
        if (cutCounting) cutTotal += sf.removed;
        a = sf.status;
    }
    CombineStatus(a, sf.error.load());
    if (a != 0) {
        if (sf.result) sf.result->Combine(a, sf.ticket);
        status.Combine(a, sf.ticket);
    }
    if (deferHold)
        ++deferredHolds;
    else
        pool.ReleaseHold();
}

thread_local std::vector<std::shared_ptr<BassSubtract::MergeJob>> BassSubtract::localReady;
thread_local int32_t BassSubtract::deferredHolds = 0;

void BassSubtract::ReleaseDeferredHolds(int32_t n) {
    // Every pipeline's lane is the one pool's.
    for (; n > 0 && deferredHolds > 0; --n) {
        --deferredHolds;
        pool.ReleaseHold();
    }
}

void BassSubtract::RunMerges(long worker, std::shared_ptr<MergeJob> job) {
    // Whatever is still put off when the chain here ends (or throws) is released before the
    // worker takes other work: a hold never released would fill the lane for good.
    struct ReleaseAtEnd {
        BassSubtract* s;
        ~ReleaseAtEnd() { s->ReleaseDeferredHolds(deferredHolds); }
    } releaseAtEnd{this};
    while (job) {
        // The holds put off by the merges before this one, released once it has run.
        const int32_t before = deferredHolds;
        std::shared_ptr<MergeJob> next;
        if (job->Claim()) next = job->token.get()->RunDeferredMerge(worker, *job);
        ReleaseDeferredHolds(before);
        while (!next && !localReady.empty()) {
            next = std::move(localReady.back());
            localReady.pop_back();
        }
        job = std::move(next);
    }
}

std::shared_ptr<BassSubtract::MergeJob> BassSubtract::RunDeferredMerge(long worker, MergeJob& job) {
    SharedFacet& sf = *job.sf;
    if (!job.map) {
        job.block.reset();
        return BlockDone(worker, sf, job.first, job.end);
    }
    if (job.block->masked && !LeftOutUncut(worker, BassToolColour(*sf.facets), *job.block)) {
        // A tile left out of the shading can be cut after all: shade the block again
        // whole and merge it from the packets.
        job.division.reset(); // parts of the converted tiles
        try {
            Reshade(*sf.facets, Packet(worker), *job.block);
            MergePackets(worker, *job.block);
            // The packets' merge does not hold the tops against the conversion's forecasts.
            if (job.map->forecasts) NoteBreaks(job.block->first, job.block->end);
        } catch (const std::bad_alloc&) {
            Packet(worker).table.Clear();
            sf.error.store(-6);
            BassBoardsMayChange(); // a tile cut off mid-merge may not have its tops kept
        }
        job.map.reset();
        job.block.reset();
        return BlockDone(worker, sf, job.first, job.end);
    }
    // Only the oldest subtraction still merging holds up the others; dividing later ones too
    // takes workers from the shading for no shorter chain.
    if (job.block->tiles.size() > static_cast<size_t>(kBassDivideMergeTiles) && pool.GetSize() > 1 &&
        job.ticket == headTicket_.load(std::memory_order_relaxed))
        return DivideSubt(worker, job);
    job.division.reset(); // not the head when its turn came: merged whole
    try {
        MergeBarMap(worker, *job.map, *job.block);
    } catch (const std::bad_alloc&) {
        sf.error.store(-6);
        BassBoardsMayChange();
    }
    job.map.reset();
    job.block.reset();
    return BlockDone(worker, sf, job.first, job.end);
}

void BassSubtract::MergePart(long worker, MergeParts& p, const SubtractWorkingTile& block) {
    try {
        MergeBarMap(worker, *p.map, block);
    } catch (const std::bad_alloc&) {
        p.sf->error.store(-6);
        BassBoardsMayChange();
    }
}

std::shared_ptr<BassSubtract::MergeJob> BassSubtract::PartDone(long worker, MergeParts& p) {
    // The hand-over comes first: a part that counted itself out before it had handed over could
    // find the subtraction finished by the last part (its removed volume, changed range and
    // neighbour fixes then lost).
    {
        std::lock_guard<BassSpinMutex> lock(p.sf->gate);
        FlushLocked(worker, *p.sf);
    }
    if (p.counter->fetch_sub(1, std::memory_order_acq_rel) == 1) return BlockDone(worker, *p.sf, p.first, p.end);
    return nullptr;
}

void BassSubtract::OfferParts(const std::vector<std::shared_ptr<MergeJob>>& parts) {
    std::lock_guard<BassSpinMutex> lock(offerMutex_);
    offered_.insert(offered_.end(), parts.begin(), parts.end());
    offeredCount_.store(static_cast<int32_t>(offered_.size()), std::memory_order_relaxed);
}

void BassSubtract::WithdrawParts() {
    std::lock_guard<BassSpinMutex> lock(offerMutex_);
    offered_.erase(std::remove_if(offered_.begin(), offered_.end(),
                                  [](const std::shared_ptr<MergeJob>& p) {
                                      return p->claimed.load(std::memory_order_relaxed);
                                  }),
                   offered_.end());
    offeredCount_.store(static_cast<int32_t>(offered_.size()), std::memory_order_relaxed);
}

void BassSubtract::TakeOfferedPart(long worker) {
    // Only between blocks of this worker's own merging: its merge record must be handed over.
    if (worker < 0 || worker >= PacketCount() || Packet(worker).dirty) return;
    std::shared_ptr<MergeJob> part;
    {
        std::lock_guard<BassSpinMutex> lock(offerMutex_);
        while (!offered_.empty() && !part) {
            std::shared_ptr<MergeJob> p = std::move(offered_.back());
            offered_.pop_back();
            if (p->Claim()) part = std::move(p);
        }
        offeredCount_.store(static_cast<int32_t>(offered_.size()), std::memory_order_relaxed);
    }
    if (!part) return;
    ++Packet(worker).partsWhileShading;
    MergePart(worker, *part->parts, *part->block);
    part->block.reset();
    // What the part lets go does not wait for the rest of this shading: it goes to the front of the
    // queue, for whichever worker frees up first. Kept here as well until it is queued, so that a
    // shortage of memory on the way leaves it to this worker's next merges rather than losing it.
    const size_t kept = localReady.size();
    const int32_t holds = deferredHolds;
    if (std::shared_ptr<MergeJob> next = PartDone(worker, *part->parts)) localReady.push_back(std::move(next));
    // The merges let go here are queued, not run next: nothing to put the lane's release off for.
    ReleaseDeferredHolds(deferredHolds - holds);
    if (localReady.size() == kept) return;
    std::vector<BassThreadPool::Task> tasks;
    for (size_t i = kept; i < localReady.size(); ++i)
        tasks.emplace_back([job = localReady[i]](long w) { job->token.get()->RunMerges(w, job); });
    pool.PushUrgent(std::move(tasks));
    localReady.resize(kept);
}

void BassSubtract::PrepareDivision(MergeJob& job) {
    // Each part merges its tiles with the shared bar map and hands over what its merges gave; the
    // last one to end counts the block as merged.
    const std::vector<int32_t>& tiles = job.block->tiles;
    try {
        auto d = std::make_unique<Division>();
        const std::vector<int32_t> sizes = BassDivideParts(static_cast<int32_t>(tiles.size()));
        d->parts = std::shared_ptr<MergeParts>(
            new MergeParts{BassJobToken(this), job.sf, job.ticket, job.result, {}, counters.Take(), job.first, job.end});
        d->parts->counter->store(static_cast<int32_t>(sizes.size()), std::memory_order_relaxed);
        d->tasks.reserve(sizes.size() - 1);
        auto end = tiles.end();
        for (size_t i = 0; i + 1 < sizes.size(); ++i) {
            auto part = std::shared_ptr<MergeJob>(new MergeJob{BassJobToken(this), nullptr, job.ticket,
                                                               job.result, {}, blocks.Take(), d->parts,
                                                               job.first, job.end, nullptr});
            part->block->first = job.block->first;
            part->block->end = job.block->end;
            part->block->ticket = job.block->ticket;
            part->block->tiles.assign(end - sizes[i], end);
            end -= sizes[i];
            d->tasks.emplace_back([part](long w) {
                if (!part->Claim()) return;
                BassSubtract* s = part->token.get();
                s->MergePart(w, *part->parts, *part->block);
                part->block.reset();
                s->RunMerges(w, s->PartDone(w, *part->parts));
            });
            d->split.push_back(std::move(part));
        }
        d->own = static_cast<size_t>(end - tiles.begin());
        job.division = std::move(d);
    } catch (const std::bad_alloc&) {
        // Nothing is kept: the block's tiles are whole, to be divided at its turn or merged whole.
    }
}

std::shared_ptr<BassSubtract::MergeJob> BassSubtract::DivideSubt(long worker, MergeJob& job) {
    if (!job.division) PrepareDivision(job);
    if (!job.division) {
        // Nothing was handed out: the block stays unmerged and the subtraction
        // reports the shortage. Its forecasts stay behind.
        job.sf->error.store(-6);
        StopSkipping();
        job.block.reset();
        job.map.reset();
        return BlockDone(worker, *job.sf, job.first, job.end);
    }
    const std::unique_ptr<Division> division = std::move(job.division);
    const std::shared_ptr<MergeParts> parts = division->parts;
    std::vector<std::shared_ptr<MergeJob>>& split = division->split;
    parts->map = std::move(job.map);
    job.block->tiles.resize(division->own);
    // The parts head the chain every later move waits for: ahead of any other queued merge or check.
    pool.PushUrgent(std::move(division->tasks));
    OfferParts(split);
    ++Packet(worker).dividedMerges;
    MergePart(worker, *parts, *job.block);
    job.block.reset();
    std::shared_ptr<MergeJob> next = PartDone(worker, *parts);
    // The parts no other worker has come for yet are merged here, in turn: a worker busy with a
    // block's shading takes up a queued part only once that ends, well after this one could.
    for (std::shared_ptr<MergeJob>& part : split) {
        if (!part->Claim()) continue;
        MergePart(worker, *parts, *part->block);
        part->block.reset();
        if (std::shared_ptr<MergeJob> n = PartDone(worker, *parts)) next = std::move(n);
    }
    WithdrawParts();
    return next;
}
