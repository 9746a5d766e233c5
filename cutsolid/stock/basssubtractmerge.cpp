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

int32_t BassSubtract::MergeBoard(long worker, int32_t tileNo, BassBarList& list, const BassBarList& bars) {
    if (list.empty() || bars.empty()) return 0;
    if (BarLevel(list.back()) < BarLevel(bars.front()) || BarLevel(bars.back()) < BarLevel(list.front()))
        return 0;
    BassPacket& packet = Packet(worker);
    return MergePacketIntoList(stock, tileNo, list, bars, packet.removed, packet.marks, cutCounting ? 1 : 0);
}

void BassSubtract::FinishTile(long worker, int32_t tileNo, const int32_t r[2]) {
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
    if (r[0] != 0) {
        zMapXNext[g] = BassListZRange(boards.xBoards[g]);
        zMapXDirty[g] = 1;
        topX[g].store(BassTopSummary(boards.xBoards[g]), std::memory_order_relaxed);
    }
    if (r[1] != 0) {
        zMapYNext[g] = BassListZRange(boards.yBoards[g]);
        zMapYDirty[g] = 1;
        topY[g].store(BassTopSummary(boards.yBoards[g]), std::memory_order_relaxed);
    }
}

void BassSubtract::MergeBarMap(long worker, BassBarMap& map, const SubtractWorkingTile& block) {
    const int64_t t0 = BassNowNs();
    BassBoards& boards = *stock->pExt->pBoards;
    const std::vector<int32_t>& tiles = block.tiles;
    for (size_t k = 0; k < tiles.size(); ++k) {
        if (k + 2 < tiles.size()) BassPrefetchBoards(boards, static_cast<size_t>(GlobalTile(block, tiles[k + 2])));
        const int32_t t = tiles[k];
        const int32_t g = GlobalTile(block, t);
        const int32_t r[2] = {
            MergeBoard(worker, g, boards.xBoards[static_cast<size_t>(g)], map.x[static_cast<size_t>(t)]),
            MergeBoard(worker, g, boards.yBoards[static_cast<size_t>(g)], map.y[static_cast<size_t>(t)]),
        };
        FinishTile(worker, g, r);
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
                if (!packet.bars.empty()) r[board] = MergeBoard(worker, g, list, packet.bars);
            }
            cut.Clear();
        }
        FinishTile(worker, g, r);
    }
    packet.dirty = true;
    packet.mergeNs += BassNowNs() - t0;
}

void BassSubtract::MergeDone(SharedFacet& sf, BassSubtractResult* result) {
    if (sf.merges.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    ReleaseTool(sf.facets);
    sf.facets = nullptr;
    Finish(result, sf.error.load());
    pool.AdvanceSerial();
}

void BassSubtract::Finish(BassSubtractResult* result, int32_t extra) {
    SLbassExt* e = stock->pExt;
    int32_t a = 0;
    const int32_t n = PacketCount();
    for (int32_t i = 0; i < n; ++i) {
        BassPacket& p = *packets[static_cast<size_t>(i)];
        if (!p.dirty) continue;
        FixNeighbourNormals(p.marks, stock);
        if (p.chgMinX >= 0) {
            if (e->nChgMinX < 0) {
                e->nChgMinX = p.chgMinX, e->nChgMinY = p.chgMinY;
                e->nChgMaxX = p.chgMaxX, e->nChgMaxY = p.chgMaxY;
            } else {
                e->nChgMinX = std::min(e->nChgMinX, p.chgMinX);
                e->nChgMinY = std::min(e->nChgMinY, p.chgMinY);
                e->nChgMaxX = std::max(e->nChgMaxX, p.chgMaxX);
                e->nChgMaxY = std::max(e->nChgMaxY, p.chgMaxY);
            }
            p.chgMinX = -1;
        }
        if (p.status != 0 && (a >= 0 || p.status < 0)) a = p.status;
        if (cutCounting) cutTotal += p.removed;
        p.status = 0;
        p.removed = 0.0;
        p.dirty = false;
    }
    CombineStatus(a, extra);
    if (a == 0) return;
    if (result) result->Combine(a);
    status.Combine(a);
}

void BassSubtract::RunDeferredMerge(long worker, MergeJob& job) {
    if (job.block->masked && !LeftOutStillUncut(BassToolColour(*job.sf->facets), *job.block)) {
        // A tile left out of the shading can be cut after all: shade the block again
        // whole and merge it from the packets.
        try {
            Reshade(*job.sf->facets, Packet(worker), *job.block);
            MergePackets(worker, *job.block);
        } catch (const std::bad_alloc&) {
            Packet(worker).table.Clear();
            job.sf->error.store(-6);
        }
        job.map.reset();
        job.block.reset();
        MergeDone(*job.sf, job.result);
        return;
    }
    if (job.block->tiles.size() > static_cast<size_t>(kBassDivideMergeTiles)) {
        DivideSubt(worker, job);
        return;
    }
    try {
        MergeBarMap(worker, *job.map, *job.block);
    } catch (const std::bad_alloc&) {
        job.sf->error.store(-6);
    }
    job.map.reset();
    job.block.reset();
    MergeDone(*job.sf, job.result);
}

void BassSubtract::DivideSubt(long worker, MergeJob& job) {
    // Each part merges its tiles with the shared bar map; the last one to end
    // counts the block as merged.
    auto partDone = [](BassSubtract* s, MergeParts& p) {
        if (p.counter->fetch_sub(1, std::memory_order_acq_rel) == 1) s->MergeDone(*p.sf, p.result);
    };
    auto mergePart = [](BassSubtract* s, long w, MergeParts& p, const SubtractWorkingTile& b) {
        try {
            s->MergeBarMap(w, *p.map, b);
        } catch (const std::bad_alloc&) {
            p.sf->error.store(-6);
        }
    };
    std::vector<int32_t>& tiles = job.block->tiles;
    std::shared_ptr<MergeParts> parts;
    std::vector<BassThreadPool::Task> tasks;
    try {
        const std::vector<int32_t> sizes = BassDivideParts(static_cast<int32_t>(tiles.size()));
        parts = std::shared_ptr<MergeParts>(new MergeParts{BassJobToken(this), job.sf, job.ticket, job.result,
                                                           std::move(job.map), counters.Take()});
        parts->counter->store(static_cast<int32_t>(sizes.size()), std::memory_order_relaxed);
        tasks.reserve(sizes.size() - 1);
        for (size_t i = 0; i + 1 < sizes.size(); ++i) {
            auto part = std::shared_ptr<MergeJob>(
                new MergeJob{BassJobToken(this), nullptr, job.ticket, job.result, {}, blocks.Take(), parts});
            part->block->first = job.block->first;
            part->block->end = job.block->end;
            const auto from = tiles.end() - sizes[i];
            part->block->tiles.assign(from, tiles.end());
            tiles.erase(from, tiles.end());
            tasks.emplace_back([part, partDone, mergePart](long w) {
                BassSubtract* s = part->token.get();
                mergePart(s, w, *part->parts, *part->block);
                part->block.reset();
                partDone(s, *part->parts);
            });
        }
    } catch (const std::bad_alloc&) {
        // Nothing was handed out: the block stays unmerged and the subtraction
        // reports the shortage.
        job.sf->error.store(-6);
        job.block.reset();
        MergeDone(*job.sf, job.result);
        return;
    }
    pool.PushRange(std::move(tasks), 0);
    mergePart(this, worker, *parts, *job.block);
    job.block.reset();
    partDone(this, *parts);
}
