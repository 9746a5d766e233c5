// Pushing a tool facet set into the pipeline: coarse reject, block jobs, shading of a
// block into the worker's packets, and the hand-over to the ticketed merge.
#include "cutsolid/stock/basssubtract.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassshader.h"
#include "cutsolid/stock/bassthreadpool.h"

namespace {

bool PostureTurned(const SLbass* s) {
    return std::fabs(s->dRotA) > 1e-10 || std::fabs(s->dRotB) > 1e-10 || std::fabs(s->dRotC) > 1e-10;
}

// The stock's formed range and the tool's box are disjoint on some axis.
bool MissesStock(const SLbass* s, const tagfacets& f) {
    const qxpos &a0 = f.min, &a1 = f.max, &b0 = s->MinInBody, &b1 = s->MaxInBody;
    return a0.x > b1.x || b0.x > a1.x || a0.y > b1.y || b0.y > a1.y || a0.z > b1.z || b0.z > a1.z;
}

bool SameNormals(const float* n) {
    for (int c = 0; c < 3; ++c) {
        if (std::fabs(n[c] - n[3 + c]) > 0.001f || std::fabs(n[c] - n[6 + c]) > 0.001f) return false;
    }
    return true;
}

// The shader's fixed-point conversion of a coordinate.
int32_t ToFixed(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(v + 0.5), -1073741824.0, 1073741824.0));
}

// Tiles around a triangle's plan box that its spans can reach (a trace starting on a
// tile edge, walls on a boundary handed to the neighbour).
constexpr int32_t kReach = 2;

// A placement that only shifts, by nonzero finite amounts: its rotation part is exactly the identity.
bool PureShift(const tagSLm4x4s& m) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (m.m[i][j] != (i == j ? 1.0 : 0.0)) return false;
    for (int j = 0; j < 3; ++j)
        if (m.m[3][j] == 0.0 || !std::isfinite(m.m[3][j])) return false;
    return true;
}

bool Finite3(double a, double b, double c) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// Whether none of n values is an infinity or a NaN. An exponent of all ones carries into the
// sign bit when one is added to it: plain integer operations, so that the loop vectorises.
bool AllFinite(const double* d, int32_t n) {
    constexpr uint64_t kExp = 0x7FF0000000000000ull, kExpOne = 1ull << 52, kSign = 1ull << 63;
    uint64_t bad = 0;
    for (int32_t i = 0; i < n; ++i) {
        uint64_t bits;
        std::memcpy(&bits, d + i, sizeof bits);
        bad |= (bits & kExp) + kExpOne;
    }
    return (bad & kSign) == 0;
}

} // namespace

// For finite coordinates p * 1 + q * 0 + r * 0 + t is p + t (the zero products can only change the
// sign of a zero p, which adding a nonzero t removes; an exact zero sum is +0, so no vertex comes out
// -0 and the extremes do not depend on the order they are taken in). A normal always takes the full
// product: with the identity rotation a finite nonzero component comes back as it was, the rest as
// the general product gives them. A block with a vertex that is not finite takes the full product
// vertex by vertex.
bool BassShiftFacets(tagfacets& f, const tagSLm4x4s& m) {
    bool finite = true;
    const double tx = m.m[3][0], ty = m.m[3][1], tz = m.m[3][2];
    constexpr double kMax = 1.7976931348623157e308;
    double mnx = kMax, mny = kMax, mnz = kMax, mxx = -kMax, mxy = -kMax, mxz = -kMax;
    const double r00 = m.m[0][0], r01 = m.m[0][1], r02 = m.m[0][2];
    const double r10 = m.m[1][0], r11 = m.m[1][1], r12 = m.m[1][2];
    const double r20 = m.m[2][0], r21 = m.m[2][1], r22 = m.m[2][2];
    for (int32_t b = 0; b < f.blockCount; ++b) {
        double* d = f.vtxBlocks[b];
        float* n = f.nrmBlocks[b];
        const int32_t size = f.blockSizes[b] - f.blockSizes[b] % 3;
        if (AllFinite(d, size)) {
            for (int32_t i = 0; i < size; i += 3) {
                const double x = d[i] + tx, y = d[i + 1] + ty, z = d[i + 2] + tz;
                d[i] = x, d[i + 1] = y, d[i + 2] = z;
                mnx = x < mnx ? x : mnx, mny = y < mny ? y : mny, mnz = z < mnz ? z : mnz;
                mxx = x > mxx ? x : mxx, mxy = y > mxy ? y : mxy, mxz = z > mxz ? z : mxz;
            }
        } else {
            finite = false;
            for (int32_t i = 0; i < size; i += 3) {
                const double x = d[i], y = d[i + 1], z = d[i + 2];
                if (Finite3(x, y, z)) {
                    d[i] = x + tx, d[i + 1] = y + ty, d[i + 2] = z + tz;
                } else {
                    d[i] = x * r00 + y * r10 + z * r20 + tx;
                    d[i + 1] = x * r01 + y * r11 + z * r21 + ty;
                    d[i + 2] = x * r02 + y * r12 + z * r22 + tz;
                }
                if (d[i] < mnx) mnx = d[i];
                if (d[i + 1] < mny) mny = d[i + 1];
                if (d[i + 2] < mnz) mnz = d[i + 2];
                if (d[i] > mxx) mxx = d[i];
                if (d[i + 1] > mxy) mxy = d[i + 1];
                if (d[i + 2] > mxz) mxz = d[i + 2];
            }
        }
        for (int32_t i = 0; i < size; i += 3) {
            const double a = n[i], c = n[i + 1], e = n[i + 2];
            n[i] = static_cast<float>(a * r00 + c * r10 + e * r20);
            n[i + 1] = static_cast<float>(a * r01 + c * r11 + e * r21);
            n[i + 2] = static_cast<float>(a * r02 + c * r12 + e * r22);
        }
    }
    const qxpos& sc = f.sphereCenter;
    f.sphereCenter = {sc.x * r00 + sc.y * r10 + sc.z * r20 + tx, sc.x * r01 + sc.y * r11 + sc.z * r21 + ty,
                      sc.x * r02 + sc.y * r12 + sc.z * r22 + tz};
    f.min = {mnx, mny, mnz};
    f.max = {mxx, mxy, mxz};
    return finite;
}

namespace {

// Empties the worker's packets of the block's shaded tiles.
void ClearPackets(BassPacket& packet, const SubtractWorkingTile& block) {
    for (const int32_t t : block.tiles) {
        const size_t slot = packet.table.Slot(t);
        packet.table.xLists[slot].Clear();
        packet.table.yLists[slot].Clear();
    }
}

int32_t TileOf(int32_t sub) {
    return sub >= 0 ? sub / 1024 : -((-sub + 1023) / 1024);
}

} // namespace

uint8_t BassToolColour(const tagfacets& f) {
    return f.colors && f.triCount > 0 ? static_cast<uint8_t>(f.colors[0]) : 0;
}

void BassRecycle(SharedFacet& f) {
    // A subtraction dropped before its shading ended still owns its facets.
    if (f.facets) f.facets = slDestroyFacets(f.facets);
    f.shades.store(0, std::memory_order_relaxed);
    f.error.store(0, std::memory_order_relaxed);
    f.reachStage.store(SharedFacet::kReachFree, std::memory_order_relaxed);
    f.reachNextBlock.store(0, std::memory_order_relaxed);
    f.reachBlocksDone.store(0, std::memory_order_relaxed);
    f.reachNextChunk.store(0, std::memory_order_relaxed);
    f.reachChunksDone.store(0, std::memory_order_relaxed);
    f.reachChunks = 0;
    f.result = nullptr;
    f.ticket = 0;
    f.registered = false;
    f.abandoned = false;
    f.early.clear();
    f.regionsLeft.store(0, std::memory_order_relaxed);
    f.status = 0;
    f.removed = 0.0;
    f.chgMinX = -1;
}

void BassSubtract::EnsurePackets() {
    // Slots never move; only slots past the published count are written, and
    // no job of this pipeline can run on a worker whose record is not published. A pool without
    // workers runs the jobs on the pushing thread as worker 0.
    const auto live = static_cast<int32_t>(
        std::min<std::uint64_t>(std::max<std::uint64_t>(pool.GetSize(), 1), packets.size()));
    if (live <= packetCount_.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(packetMutex_);
    for (int32_t i = packetCount_.load(std::memory_order_relaxed); i < live; ++i) {
        auto p = std::make_unique<BassPacket>();
        p->table.Init(32, 32);
        packets[static_cast<size_t>(i)] = std::move(p);
        packetCount_.store(i + 1, std::memory_order_release);
    }
}

void BassSubtract::PushSubt(std::uint64_t ticket, int32_t error, BassSubtractResult* result) {
    if (error == 0) {
        pool.PushSerial(ticket, [](long) { BassThreadPool::Instance().AdvanceSerial(); }, false);
        return;
    }
    // The failure is recorded in ticket order, so a later GetResult sees it.
    auto token = std::make_shared<BassJobToken>(this);
    pool.PushSerial(ticket, [this, token, error, result, ticket](long) {
        if (result) result->Combine(error, ticket);
        status.Combine(error, ticket);
        pool.AdvanceSerial();
    }, false);
}

bool BassSubtract::ShiftsOnly(const tagSLm4x4s* matrix) const {
    return !PostureTurned(stock) && matrix && PureShift(*matrix);
}

void BassSubtract::PushFacets(std::uint64_t ticket, tagfacets* facets, const tagSLm4x4s* matrix,
                              BassSubtractResult* result) {
    const SLbassExt* e = stock->pExt;
    if (!e->pBoards || zMapX.size() != static_cast<size_t>(e->nTileCnt) + 1 || e->nTileCntX != gridColumns_) {
        // The stock was cleared or formed anew since the pipeline was built (its tile maps and
        // regions are laid out for the old grid, also when the new one has as many tiles).
        slDestroyFacets(facets);
        PushSubt(ticket, -11, result);
        return;
    }
    try {
        EnsurePackets();
        bool finite = false;
        if (ShiftsOnly(matrix)) {
            finite = BassShiftFacets(*facets, *matrix);
        } else if (PostureTurned(stock)) {
            tagSLm4x4s m = stock->mPostureInv;
            if (matrix) slM4x4pConcate(&m, matrix, &stock->mPostureInv);
            slMultiM4x4Facets(facets, &m);
        } else if (matrix) {
            slMultiM4x4Facets(facets, matrix);
        }
        const BassBlockLayout l = facets->triCount > 0 && !MissesStock(stock, *facets)
                                      ? BassLayoutBlocks(stock, facets->min, facets->max)
                                      : BassLayoutWindow(0, 0, 0, 0);
        if (l.size == 0) {
            facets = slDestroyFacets(facets);
            PushSubt(ticket);
            return;
        }
        std::shared_ptr<SharedFacet> sf(sharedFacets.Take());
        sf->facets = facets;
        sf->layout = l;
        // The level LayOutReach gives the lowest vertex (the conversion is monotonic).
        sf->lowest = finite && stock->pExt->dZScale > 0.0 && stock->pExt->dInvTileSize > 0.0
                         ? ToFixed((sf->facets->min.z - stock->BassOriginInBody.z) * stock->pExt->dZScale)
                         : INT32_MIN;
        sf->result = result;
        sf->ticket = ticket;
        facets = nullptr;
        sf->shades.store(l.nx * l.ny, std::memory_order_relaxed);
        std::vector<BassThreadPool::Task> jobs;
        jobs.reserve(static_cast<size_t>(l.nx * l.ny));
        for (int32_t j = 0; j < l.ny; ++j) {
            for (int32_t i = 0; i < l.nx; ++i) {
                const tagSLintpos first{l.x0 + i * l.bw, l.y0 + j * l.bh};
                const tagSLintpos end{std::min(l.x0 + (i + 1) * l.bw, l.x1),
                                      std::min(l.y0 + (j + 1) * l.bh, l.y1)};
                AppendShadeItem(jobs, first, end, sf, ticket, result);
            }
        }
        // The subtraction takes its place in the regions' merge order when its ticket comes up;
        // a restart that drops the task unrun drops the blocks waiting for it as well.
        struct Registration {
            BassJobToken token;
            std::shared_ptr<SharedFacet> sf;
            bool ran = false;
            ~Registration() {
                if (!ran) token.get()->Abandon(*sf);
            }
        };
        if (pool.IsSerialCurrent(ticket)) {
            // Its turn already: no task to hand over (nothing of it is shaded yet).
            Register(-1, *sf);
            sf.reset();
            pool.PushRange(std::move(jobs), 1);
            return;
        }
        auto reg = std::shared_ptr<Registration>(new Registration{BassJobToken(this), sf});
        pool.PushSerial(
            ticket,
            [reg](long w) {
                reg->ran = true;
                reg->token.get()->Register(w, *reg->sf);
            },
            false);
        sf.reset();
        pool.PushRange(std::move(jobs), 1);
    } catch (const std::bad_alloc&) {
        // Whatever was built is released with its owners; the ticket still retires.
        if (facets) slDestroyFacets(facets);
        PushSubt(ticket, -6, result);
    }
}

void BassSubtract::AppendShadeItem(std::vector<std::function<void(long)>>& jobs, tagSLintpos first,
                                   tagSLintpos end, const std::shared_ptr<SharedFacet>& sf,
                                   std::uint64_t ticket, BassSubtractResult* result) {
    auto job = std::shared_ptr<BlockJob>(new BlockJob{BassJobToken(this), sf, first, end, ticket, result});
    jobs.emplace_back([job](long worker) { job->token.get()->RunBlock(worker, *job); });
}

void BassSubtract::Shade(const tagfacets& f, BassPacket& packet, SubtractWorkingTile& block,
                         const BassToolReach* reach, long worker) {
    block.tiles.clear();
    const SLbassExt* e = stock->pExt;
    const uint8_t colour = BassToolColour(f);
    const tagSLintpos first = block.first, end = block.end;
    const int32_t width = block.Width();
    BassPacketTable& table = packet.table;
    auto spans = [&](SLbass*, int32_t count, const int32_t* z, const int32_t* w, const tagNrm8x2s* rec,
                     const int32_t* column, const int32_t* row) {
        for (int32_t i = 0; i + 1 < count; i += 2) {
            const int32_t c = column[i], r = row[i];
            if (c < first.x || c >= end.x || r < first.y || r >= end.y) continue;
            const int32_t g = BassTileNo(*e, c, r);
            const BassZRange& live = (rec[i].aux & BassAux::XBoard) ? zMapX[static_cast<size_t>(g)]
                                                                    : zMapY[static_cast<size_t>(g)];
            if (live.first == live.second) continue;
            tagNrm8x2s hiRec = rec[i + 1];
            int32_t hiZ = z[i + 1], hiW = w[i + 1];
            if (hiRec.aux & 2) {
                hiRec = rec[i];
                hiZ = z[i];
                hiW = 0;
            }
            const int32_t n = 1 + (c - first.x) + (r - first.y) * width;
            const size_t slot = table.Slot(n);
            if (table.xLists[slot].records.empty() && table.yLists[slot].records.empty())
                block.tiles.push_back(n);
            table.AddSpan(n, z[i], w[i], rec[i], hiZ, hiW, hiRec);
        }
    };
    BassShader shader(2, first.x, first.y, end.x, end.y, spans);
    BassShadeMask mask;
    if (block.masked) {
        mask.tile = block.wanted.data();
        mask.sum = block.wantedSum.data();
        shader.pMask = &mask;
    }

    const double xLo = first.x * stock->dTileSize + stock->BassOriginInBody.x;
    const double xHi = end.x * stock->dTileSize + stock->BassOriginInBody.x;
    const double yLo = first.y * stock->dTileSize + stock->BassOriginInBody.y;
    const double yHi = end.y * stock->dTileSize + stock->BassOriginInBody.y;
    // With a mask, a triangle whose reach holds no wanted tile is passed over.
    bool masked = block.masked && reach;
    // Every few triangles a look for offered parts of a divided merge (one relaxed load).
    constexpr int32_t kLookEvery = 16;
    int32_t untilLook = worker >= 0 ? kLookEvery : INT32_MAX;
    // With other workers, the moves before this one are shaded beside it: their forecasts coming in
    // meanwhile narrow the mask, at most every kNarrowEvery triangles.
    const bool binned = reach && (reach->perBlock || !reach->binStart.empty());
    const auto tileCount = static_cast<size_t>(block.Width() * block.Height());
    const bool narrow = worker >= 0 && binned && pool.GetSize() > 1 && block.low.size() == tileCount &&
                        block.wanted.size() == tileCount && block.epoch != 0;
    constexpr int32_t kNarrowEvery = 64;
    int32_t sinceNarrow = 0;
    const uint32_t forecastsAtStart = forecastsMade_.load(std::memory_order_relaxed);
    uint32_t forecastsSeen = forecastsAtStart;
    auto shade = [&](const double* p, const float* n, const SharedFacet::Reach* r) {
        if (--untilLook == 0) {
            untilLook = kLookEvery;
            if (offeredCount_.load(std::memory_order_relaxed) > 0) TakeOfferedPart(worker);
            if (narrow && (sinceNarrow += kLookEvery) >= kNarrowEvery) {
                const uint32_t made = forecastsMade_.load(std::memory_order_relaxed);
                if (made != forecastsSeen) {
                    forecastsSeen = made;
                    sinceNarrow = 0;
                    if (NarrowMask(block, colour, block.ticket)) {
                        mask.tile = block.wanted.data();
                        mask.sum = block.wantedSum.data();
                        shader.pMask = &mask;
                        masked = true;
                    }
                }
            }
        }
        if (masked && !shader.AnyWanted(r->c0, r->c1, r->r0, r->r1)) return;
        if ((p[0] < xLo && p[3] < xLo && p[6] < xLo) || (p[0] > xHi && p[3] > xHi && p[6] > xHi) ||
            (p[1] < yLo && p[4] < yLo && p[7] < yLo) || (p[1] > yHi && p[4] > yHi && p[7] > yHi))
            return;
        const qxpos pos[3] = {{p[0], p[1], p[2]}, {p[3], p[4], p[5]}, {p[6], p[7], p[8]}};
        const qxpos nrm[3] = {{n[0], n[1], n[2]}, {n[3], n[4], n[5]}, {n[6], n[7], n[8]}};
        shader.ShadeTriangle(stock, pos, nrm, colour, SameNormals(n) ? 0 : BassAux::Curved);
    };
    if (binned) {
        // Only the triangles whose reach meets the block, in the tool's order: picked by the mask
        // when not binned.
        constexpr int32_t kPerBlock = kFacetsBlockValues / 9;
        const auto [from, to] =
            reach->perBlock
                ? std::pair<const int32_t*, const int32_t*>{packet.allTris.data(),
                                                            packet.allTris.data() + packet.allTris.size()}
                : reach->Bin(first);
        for (const int32_t* i = from; i != to; ++i) {
            const int32_t b = *i / kPerBlock, k = *i % kPerBlock * 9;
            shade(f.vtxBlocks[b] + k, f.nrmBlocks[b] + k, &reach->tri[static_cast<size_t>(*i)]);
        }
        // Forecasts that came in after the last look may leave out more of what was shaded; tiles
        // narrowed out on the way lose what they were given before.
        if (narrow && forecastsMade_.load(std::memory_order_relaxed) != forecastsAtStart)
            LeaveOutForecast(packet, block, colour, block.ticket);
        return;
    }
    const SharedFacet::Reach* r = masked ? reach->tri.data() : nullptr;
    for (int32_t b = 0; b < f.blockCount; ++b) {
        const double* v = f.vtxBlocks[b];
        const float* nv = f.nrmBlocks[b];
        for (int32_t k = 0; k + 9 <= f.blockSizes[b]; k += 9)
            shade(v + k, nv + k, r ? r++ : nullptr);
    }
}

bool BassSubtract::ForecastCannotCut(const std::atomic<BassTopForecast>& forecast, std::uint64_t ticket,
                                     int32_t low, uint8_t colour) {
    const BassTopForecast f = forecast.load(std::memory_order_relaxed);
    return BassForecastBefore(f, ticket) && BassCannotCut(static_cast<uint32_t>(f), low, colour);
}

bool BassSubtract::Cuttable(size_t g, int32_t low, uint8_t colour, std::uint64_t ticket) const {
    // A board that can be cut now may not be once the subtractions before have merged.
    return (!BassCannotCut(topX[g].load(std::memory_order_relaxed), low, colour) &&
            !ForecastCannotCut(forecastX[g], ticket, low, colour)) ||
           (!BassCannotCut(topY[g].load(std::memory_order_relaxed), low, colour) &&
            !ForecastCannotCut(forecastY[g], ticket, low, colour));
}

namespace {

// Publishes a forecast unless one made for the same board is lower already; whether it did.
bool PublishForecast(std::atomic<BassTopForecast>& slot, uint32_t top, std::uint64_t ticket) {
    const BassTopForecast f = BassMakeForecast(top, ticket);
    BassTopForecast old = slot.load(std::memory_order_relaxed);
    while (!(old & kBassForecastSet) || (old & kBassZMask) > (top & kBassZMask)) {
        if (slot.compare_exchange_weak(old, f, std::memory_order_relaxed)) return true;
    }
    return false;
}

} // namespace

void BassSubtract::ConvertToBarMap(BassPacket& packet, const SubtractWorkingTile& block, BassBarMap& map,
                                   uint8_t colour) {
    const int64_t t0 = BassNowNs();
    if (map.tiles.size() < static_cast<size_t>(barMapSize)) map.tiles.resize(static_cast<size_t>(barMapSize));
    map.bars.clear();
    map.forecasts = false;
    // The lower bounds of the tool's levels per tile, where the mask laid them out.
    const bool forecast = block.low.size() == static_cast<size_t>(block.Width() * block.Height());
    // Each list is converted into the worker's own scratch list, which stays in its cache, and
    // appended to the map from there.
    BassBarList& bars = packet.bars;
    // The z map's range dates from the pipeline's start. Within an epoch only this pipeline's merges
    // write the boards, and a merge never raises a top: a tile's top known exact now bounds the
    // board at its merge, where lists lying wholly above it merge nothing. Those are not converted.
    const uint64_t epoch = BassBoardsEpoch();
    const auto convert = [&](BassPacketList& from, BassZRange range, uint32_t& count, uint32_t top, bool exact) {
        if (exact && top != kBassNoTop) range.second = std::min(range.second, static_cast<int32_t>(top & kBassZMask));
        if (from.ToBars(packet.scratch, range.first, range.second, bars) != 0) bars.clear();
        from.Clear();
        count = static_cast<uint32_t>(bars.size());
        map.bars.insert(map.bars.end(), bars.begin(), bars.end());
        return forecast ? BassForecastTop(top, bars, colour) : kBassNoTop;
    };
    for (const int32_t t : block.tiles) {
        const auto g = static_cast<size_t>(GlobalTile(block, t));
        const size_t slot = packet.table.Slot(t);
        BassBarMap::Tile& tile = map.tiles[static_cast<size_t>(t)];
        tile.at = static_cast<uint32_t>(map.bars.size());
        // The tops after their epoch: both were stored before it.
        const bool exact = topKnown[g].load(std::memory_order_acquire) == epoch;
        const uint32_t fx =
            convert(packet.table.xLists[slot], zMapX[g], tile.nx, topX[g].load(std::memory_order_relaxed), exact);
        const uint32_t fy =
            convert(packet.table.yLists[slot], zMapY[g], tile.ny, topY[g].load(std::memory_order_relaxed), exact);
        // The merge holds what it forecast against what it leaves, even where a later forecast
        // has taken the slot's place by then.
        tile.fx = tile.fy = kBassNoTop;
        // Only a run that starts at the tool's lowest level over the tile (a flat end, not the
        // slope of a ball) can make the next move's mask leave the tile out.
        if (!forecast) continue;
        const int32_t low = block.low[static_cast<size_t>(t - 1)];
        if (fx != kBassNoTop && static_cast<int32_t>(fx & kBassZMask) <= low &&
            PublishForecast(forecastX[g], fx, block.ticket))
            tile.fx = fx, map.forecasts = true;
        if (fy != kBassNoTop && static_cast<int32_t>(fy & kBassZMask) <= low &&
            PublishForecast(forecastY[g], fy, block.ticket))
            tile.fy = fy, map.forecasts = true;
    }
    if (map.forecasts) forecastsMade_.fetch_add(1, std::memory_order_relaxed);
    packet.convertNs += BassNowNs() - t0;
}

void BassSubtract::RunBlock(long worker, BlockJob& job) {
    SharedFacet& sf = *job.sf;
    auto block = blocks.Take();
    block->first = job.first;
    block->end = job.end;
    block->ticket = job.ticket;
    block->tiles.clear();
    block->masked = false;
    block->none = false;
    if (worker >= 0 && worker < PacketCount()) {
        BassPacket& packet = Packet(worker);
        try {
            const int64_t t0 = BassNowNs();
            MaskBlock(sf, BassToolColour(*sf.facets), packet, *block);
            if (!block->none) Shade(*sf.facets, packet, *block, block->reach, worker);
            packet.shadeNs += BassNowNs() - t0;
            packet.tilesShaded += static_cast<int64_t>(block->tiles.size());
        } catch (const std::bad_alloc&) {
            packet.table.Clear();
            block->tiles.clear();
            block->masked = false;
            block->none = false;
            sf.error.store(-6);
        }
    } else {
        sf.error.store(-1); // no record for this worker: the block cannot be shaded
    }
    // The facets stay until the last block has merged: a block whose left-out tiles
    // turn out cuttable at its merge is shaded again then.
    sf.shades.fetch_sub(1, std::memory_order_acq_rel);

    const bool nothing = block->tiles.empty() && !block->masked;
    bool registered = false;
    bool dropped = false;
    {
        std::lock_guard<BassSpinMutex> lock(sf.gate);
        dropped = sf.abandoned;
        registered = sf.registered;
    }
    int32_t closed = -1;
    const bool open = !dropped && registered && GateOpen(sf, job.first, job.end, closed);
    if (dropped) {
        // Nothing of the subtraction merges: the worker's packets are left clean for its next block.
        ClearPackets(Packet(worker), *block);
        return;
    }
    if (open) {
        // Every earlier subtraction is done with the block's regions: merge straight from the packets.
        if (!nothing) {
            try {
                if (block->masked && !LeftOutUncut(worker, BassToolColour(*sf.facets), *block)) {
                    ClearPackets(Packet(worker), *block);
                    Reshade(*sf.facets, Packet(worker), *block);
                }
                MergePackets(worker, *block);
            } catch (const std::bad_alloc&) {
                Packet(worker).table.Clear();
                sf.error.store(-6);
                BassBoardsMayChange(); // a tile cut off mid-merge may not have its tops kept
            }
        }
        block.reset();
        RunMerges(worker, BlockDone(worker, sf, job.first, job.end));
        return;
    }
    // An earlier subtraction is still merging there: convert now so that this worker's
    // packets are free for its next block, and merge when the regions are ready.
    auto merge = std::shared_ptr<MergeJob>(new MergeJob{BassJobToken(this), job.sf, job.ticket, job.result,
                                                        nothing ? BassFreeList<BassBarMap>::Ptr() : barMaps.Take(),
                                                        nothing ? BassFreeList<SubtractWorkingTile>::Ptr()
                                                                : std::move(block),
                                                        nullptr, job.first, job.end, nullptr});
    if (merge->map) {
        try {
            ConvertToBarMap(Packet(worker), *merge->block, *merge->map, BassToolColour(*sf.facets));
        } catch (const std::bad_alloc&) {
            Packet(worker).table.Clear();
            merge->block->tiles.clear();
            sf.error.store(-6);
            // Forecasts published for tiles that now never merge stay behind.
            StopSkipping();
        }
        if (merge->block->tiles.size() > static_cast<size_t>(kBassDivideMergeTiles) && pool.GetSize() > 1)
            PrepareDivision(*merge);
    }
    {
        std::lock_guard<BassSpinMutex> lock(sf.gate);
        if (sf.abandoned) {
            if (merge->map && merge->map->forecasts) StopSkipping(); // forecasts nobody merges
            return;
        }
        if (!sf.registered) {
            sf.early.push_back(std::move(merge));
            return;
        }
    }
    std::vector<std::shared_ptr<MergeJob>> ready;
    ParkOrReady(std::move(merge), ready);
    if (!ready.empty()) RunMerges(worker, std::move(ready.front()));
}

namespace {

// Waits while the stage of the move's reach is the one seen: awake at first (a stage lasts tens of
// microseconds, less than falling asleep and being woken, which on a loaded machine was most of
// the kernel time with 8 workers), then giving the processor up between looks.
void AwaitReachStage(const std::atomic<int32_t>& stage, int32_t seen) {
    constexpr int64_t kWatchNs = 200000;
    const int64_t until = BassNowNs() + kWatchNs;
    for (int spin = 1; stage.load(std::memory_order_acquire) == seen; ++spin) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        if (spin % 64 == 0 && BassNowNs() > until) {
            while (stage.load(std::memory_order_acquire) == seen)
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            return;
        }
    }
}

// Triangles converted by one job at a time: a job that finds none left waits for those still
// being converted, so they are kept short.
constexpr int32_t kReachChunk = 64;

} // namespace

const BassToolReach& BassSubtract::ReachOf(SharedFacet& sf) {
    // The blocks of one move start together, and each laying out its own reach cost more than
    // sharing one: the first job sets the blocks' decisions up, every job decides blocks and then
    // converts chunks of the triangles, and the job that converts the last chunk bins them or,
    // with other workers, leaves each job to pick its own block's.
    for (;;) {
        int32_t stage = sf.reachStage.load(std::memory_order_acquire);
        if (stage == SharedFacet::kReachReady) return sf.reach;
        if (stage == SharedFacet::kReachFree) {
            if (!sf.reachStage.compare_exchange_strong(stage, SharedFacet::kReachDeciding, std::memory_order_acq_rel))
                continue;
            bool any = false;
            try {
                StartDecisions(sf);
                if (sf.blockHighest.empty()) any = FinishDecisions(sf);
            } catch (...) {
                // Nothing was handed on: another job may try again.
                sf.reachStage.store(SharedFacet::kReachFree, std::memory_order_release);
                throw;
            }
            sf.reachStage.store(!sf.blockHighest.empty() ? SharedFacet::kReachBlocks
                                : any                    ? SharedFacet::kReachConverting
                                                         : SharedFacet::kReachReady,
                                std::memory_order_release);
            continue;
        }
        if (stage == SharedFacet::kReachBlocks) {
            // The blocks' decisions read their tops, last written by merges on other workers: the
            // jobs waiting for the reach make them side by side.
            const auto blocks = static_cast<int32_t>(sf.blockHighest.size());
            for (;;) {
                const int32_t b = sf.reachNextBlock.fetch_add(1, std::memory_order_acq_rel);
                if (b >= blocks) break;
                DecideBlock(sf, static_cast<size_t>(b));
                if (sf.reachBlocksDone.fetch_add(1, std::memory_order_acq_rel) + 1 != blocks) continue;
                bool any = false;
                try {
                    any = FinishDecisions(sf);
                } catch (...) {
                    sf.reachStage.store(SharedFacet::kReachFree, std::memory_order_release);
                    throw;
                }
                sf.reachStage.store(any ? SharedFacet::kReachConverting : SharedFacet::kReachReady,
                                    std::memory_order_release);
                break;
            }
            if (sf.reachStage.load(std::memory_order_acquire) != stage) continue;
        }
        if (stage == SharedFacet::kReachConverting) {
            for (;;) {
                const int32_t c = sf.reachNextChunk.fetch_add(1, std::memory_order_relaxed);
                if (c >= sf.reachChunks) break;
                const auto count = static_cast<int32_t>(sf.reach.tri.size());
                ConvertReach(*sf.facets, sf.reachBounds, sf.reach, c * kReachChunk,
                             std::min(count, (c + 1) * kReachChunk));
                if (sf.reachChunksDone.fetch_add(1, std::memory_order_acq_rel) + 1 != sf.reachChunks) continue;
                // Every triangle has its reach. With other workers the move's block jobs run side by
                // side: each picks its own block's triangles, instead of all but one waiting while
                // that one bins them for all. Alone, it bins them once. Without room for the bins
                // every block visits all triangles, passing over those whose reach misses it.
                if (pool.GetSize() > 1) {
                    sf.reach.binStart.clear();
                    sf.reach.binTris.clear();
                    sf.reach.perBlock = true;
                } else {
                    try {
                        BinReach(sf.layout, sf.reach, &sf.reach.need);
                    } catch (const std::bad_alloc&) {
                        sf.reach.binStart.clear();
                        sf.reach.binTris.clear();
                    }
                }
                sf.reachStage.store(SharedFacet::kReachReady, std::memory_order_release);
                return sf.reach;
            }
        }
        AwaitReachStage(sf.reachStage, stage);
    }
}

void BassSubtract::StartDecisions(SharedFacet& sf) {
    const BassBlockLayout& l = sf.layout;
    const auto blocks = static_cast<size_t>(std::max(l.nx * l.ny, 0));
    sf.blockHighest.assign(blocks, -1);
    sf.blockNone.assign(blocks, 0);
    sf.blockBreaks.assign(blocks, 0);
    // The epoch first: whatever it misses comes after the tops the decisions read.
    sf.decideEpoch = BassBoardsEpoch();
    // Blocks left out whole (or without boards) need no triangle of their own binned.
    sf.reach.need.assign(blocks, 0);
    sf.reach.perBlock = false;
    sf.reachBlocksDone.store(0, std::memory_order_relaxed);
    sf.reachNextBlock.store(0, std::memory_order_release); // after the vectors, for the jobs that take blocks
}

void BassSubtract::DecideBlock(SharedFacet& sf, size_t b) {
    const BassBlockLayout& l = sf.layout;
    const int32_t i = static_cast<int32_t>(b) % l.nx, j = static_cast<int32_t>(b) / l.nx;
    const tagSLintpos first{l.x0 + i * l.bw, l.y0 + j * l.bh};
    const tagSLintpos end{std::min(l.x0 + (i + 1) * l.bw, l.x1), std::min(l.y0 + (j + 1) * l.bh, l.y1)};
    // The break counts before the tops.
    sf.blockBreaks[b] = BreaksOf(first, end);
    const int32_t highest = BlockHighest(first, end);
    sf.blockHighest[b] = highest;
    if (highest < 0) return;
    sf.blockNone[b] = BlockLeftOut(sf, highest, first, end) ? 1 : 0;
    sf.reach.need[b] = sf.blockNone[b] ? 0 : 1;
}

bool BassSubtract::FinishDecisions(SharedFacet& sf) {
    const BassBlockLayout& l = sf.layout;
    const std::vector<uint8_t>& need = sf.reach.need;
    if (std::find(need.begin(), need.end(), 1) == need.end()) return false;
    size_t count = 0;
    for (int32_t b = 0; b < sf.facets->blockCount; ++b)
        count += static_cast<size_t>(sf.facets->blockSizes[b] / 9);
    sf.reach.tri.resize(count);
    sf.reachBounds = BoundsOfNeed(l, &need);
    sf.reachChunks = static_cast<int32_t>((count + kReachChunk - 1) / kReachChunk);
    sf.reachNextChunk.store(0, std::memory_order_relaxed);
    sf.reachChunksDone.store(0, std::memory_order_relaxed);
    if (sf.reachChunks == 0) BinReach(l, sf.reach, &need); // no triangle: empty bins
    return sf.reachChunks > 0;
}

int32_t BassSubtract::BlockHighest(tagSLintpos first, tagSLintpos end) const {
    const SLbassExt* e = stock->pExt;
    int32_t highest = -1;
    for (int32_t r = first.y; r < end.y; ++r) {
        const auto rowStart = static_cast<size_t>(BassTileNo(*e, first.x, r));
        for (size_t g = rowStart; g < rowStart + static_cast<size_t>(end.x - first.x); ++g) {
            for (const uint32_t top :
                 {topX[g].load(std::memory_order_relaxed), topY[g].load(std::memory_order_relaxed)})
                if (top != kBassNoTop) highest = std::max(highest, static_cast<int32_t>(top & kBassZMask));
        }
    }
    return highest;
}

bool BassSubtract::BlockLeftOut(const SharedFacet& sf, int32_t highest, tagSLintpos first, tagSLintpos end) const {
    if (sf.lowest == INT32_MIN) return false;
    const SLbassExt* e = stock->pExt;
    const uint8_t colour = BassToolColour(*sf.facets);
    const int32_t floor = std::min(sf.lowest, highest + 1);
    for (int32_t r = first.y; r < end.y; ++r) {
        const auto rowStart = static_cast<size_t>(BassTileNo(*e, first.x, r));
        for (size_t g = rowStart; g < rowStart + static_cast<size_t>(end.x - first.x); ++g) {
            if (!BassCannotCut(topX[g].load(std::memory_order_relaxed), floor, colour) ||
                !BassCannotCut(topY[g].load(std::memory_order_relaxed), floor, colour))
                return false;
        }
    }
    return true;
}

void BassSubtract::LayOutReach(const tagfacets& f, const BassBlockLayout& l, BassToolReach& reach,
                               const std::vector<uint8_t>* need) const {
    size_t count = 0;
    for (int32_t b = 0; b < f.blockCount; ++b)
        count += static_cast<size_t>(f.blockSizes[b] / 9);
    reach.tri.resize(count);
    ConvertReach(f, BoundsOfNeed(l, need), reach, 0, static_cast<int32_t>(count));
    BinReach(l, reach, need);
}

BassReachBounds BassSubtract::BoundsOfNeed(const BassBlockLayout& l, const std::vector<uint8_t>* need) const {
    // Tiles of the blocks that are binned: a triangle whose plan box lies over a tile plus its
    // reach away from them (a converted coordinate's tile is at most one off the plain one)
    // is not converted at all.
    BassReachBounds bounds;
    const bool valid = l.size > 0 && l.bw > 0 && l.bh > 0;
    if (!need || !valid) return bounds;
    int32_t c0 = INT32_MAX, c1 = INT32_MIN, r0 = INT32_MAX, r1 = INT32_MIN;
    for (int32_t by = 0; by < l.ny; ++by)
        for (int32_t bx = 0; bx < l.nx; ++bx)
            if ((*need)[static_cast<size_t>(by * l.nx + bx)] != 0) {
                c0 = std::min(c0, l.x0 + bx * l.bw), c1 = std::max(c1, std::min(l.x0 + (bx + 1) * l.bw, l.x1) - 1);
                r0 = std::min(r0, l.y0 + by * l.bh), r1 = std::max(r1, std::min(l.y0 + (by + 1) * l.bh, l.y1) - 1);
            }
    if (c0 <= c1) {
        bounds.x0 = c0 - kReach - 1, bounds.x1 = c1 + kReach + 2;
        bounds.y0 = r0 - kReach - 1, bounds.y1 = r1 + kReach + 2;
    }
    return bounds;
}

void BassSubtract::ConvertReach(const tagfacets& f, const BassReachBounds& bounds, BassToolReach& reach,
                                int32_t from, int32_t to) const {
    const SLbassExt* e = stock->pExt;
    const qxpos& o = stock->BassOriginInBody;
    std::vector<SharedFacet::Reach>& tri = reach.tri;
    const double inv = e->dInvTileSize, zs = e->dZScale;
    const bool ordered = inv > 0.0 && zs > 0.0;
    const double needX0 = bounds.x0, needX1 = bounds.x1, needY0 = bounds.y0, needY1 = bounds.y1;
    constexpr SharedFacet::Reach kNoReach{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MAX};
    // Triangles are stored kPerBlock to a facet block, every block but the last full.
    constexpr int32_t kPerBlock = kFacetsBlockValues / 9;
    for (int32_t i = from; i < to; ++i) {
        const double* p = f.vtxBlocks[i / kPerBlock] + i % kPerBlock * 9;
        SharedFacet::Reach& out = tri[static_cast<size_t>(i)];
        if (!ordered || std::isnan(p[0] + p[1] + p[2] + p[3] + p[4] + p[5] + p[6] + p[7] + p[8])) {
            int32_t X[3], Y[3], Z[3];
            for (int k = 0; k < 3; ++k) {
                X[k] = ToFixed((p[3 * k] - o.x) * inv * 1024.0);
                Y[k] = ToFixed((p[3 * k + 1] - o.y) * inv * 1024.0);
                Z[k] = ToFixed((p[3 * k + 2] - o.z) * zs);
            }
            out = {TileOf(std::min({X[0], X[1], X[2]})) - kReach, TileOf(std::max({X[0], X[1], X[2]})) + kReach,
                   TileOf(std::min({Y[0], Y[1], Y[2]})) - kReach, TileOf(std::max({Y[0], Y[1], Y[2]})) + kReach,
                   std::min({Z[0], Z[1], Z[2]})};
            continue;
        }
        // The shader's conversion of numbers is monotonic with positive scales, so the
        // extremes of the converted vertices are the converted extremes.
        const double x0 = std::min({p[0], p[3], p[6]}), x1 = std::max({p[0], p[3], p[6]});
        const double y0 = std::min({p[1], p[4], p[7]}), y1 = std::max({p[1], p[4], p[7]});
        if ((x1 - o.x) * inv < needX0 || (x0 - o.x) * inv > needX1 || (y1 - o.y) * inv < needY0 ||
            (y0 - o.y) * inv > needY1) {
            out = kNoReach;
            continue;
        }
        const double z0 = std::min({p[2], p[5], p[8]});
        // Every height the scan gives is interpolated between two edge crossings, and
        // those between vertices (rounding included): never below the lowest vertex.
        out = {TileOf(ToFixed((x0 - o.x) * inv * 1024.0)) - kReach, TileOf(ToFixed((x1 - o.x) * inv * 1024.0)) + kReach,
               TileOf(ToFixed((y0 - o.y) * inv * 1024.0)) - kReach, TileOf(ToFixed((y1 - o.y) * inv * 1024.0)) + kReach,
               ToFixed((z0 - o.z) * zs)};
    }
}

void BassBlockTriangles(const BassToolReach& reach, tagSLintpos first, tagSLintpos end,
                        std::vector<int32_t>& out) {
    out.clear();
    const int32_t c0 = first.x, c1 = end.x - 1, r0 = first.y, r1 = end.y - 1;
    const auto count = static_cast<int32_t>(reach.tri.size());
    for (int32_t i = 0; i < count; ++i) {
        const BassReach& t = reach.tri[static_cast<size_t>(i)];
        if (t.c1 >= c0 && t.c0 <= c1 && t.r1 >= r0 && t.r0 <= r1) out.push_back(i);
    }
}

void BassSubtract::BinReach(const BassBlockLayout& l, BassToolReach& reach, const std::vector<uint8_t>* need) {
    const std::vector<SharedFacet::Reach>& tri = reach.tri;
    const auto needed = [&](int32_t bx, int32_t by) {
        return !need || (*need)[static_cast<size_t>(by * l.nx + bx)] != 0;
    };
    // Binning by block: counts, starts, then the triangles in ascending order.
    reach.layout = l;
    reach.perBlock = false;
    reach.binStart.clear();
    reach.binTris.clear();
    if (!(l.size > 0 && l.bw > 0 && l.bh > 0)) return;
    const auto blocks = static_cast<size_t>(l.nx * l.ny);
    reach.binStart.assign(blocks + 1, 0);
    // Block column of every window column and block row of every window row, looked up
    // rather than divided twice per triangle.
    std::vector<int32_t>& blockOf = reach.blockOf;
    const int32_t wx = l.x1 - l.x0, wy = l.y1 - l.y0;
    blockOf.resize(static_cast<size_t>(wx + wy));
    for (int32_t c = 0; c < wx; ++c)
        blockOf[static_cast<size_t>(c)] = c / l.bw;
    for (int32_t r = 0; r < wy; ++r)
        blockOf[static_cast<size_t>(wx + r)] = r / l.bh;
    const int32_t* colBlock = blockOf.data() - l.x0;
    const int32_t* rowBlock = blockOf.data() + wx - l.y0;
    auto span = [&](const SharedFacet::Reach& t, int32_t& bx0, int32_t& bx1, int32_t& by0, int32_t& by1) {
        if (t.c1 < l.x0 || t.c0 >= l.x1 || t.r1 < l.y0 || t.r0 >= l.y1) return false;
        bx0 = colBlock[std::max(t.c0, l.x0)], bx1 = colBlock[std::min(t.c1, l.x1 - 1)];
        by0 = rowBlock[std::max(t.r0, l.y0)], by1 = rowBlock[std::min(t.r1, l.y1 - 1)];
        return true;
    };
    int32_t bx0, bx1, by0, by1;
    for (const SharedFacet::Reach& t : tri) {
        if (!span(t, bx0, bx1, by0, by1)) continue;
        for (int32_t by = by0; by <= by1; ++by)
            for (int32_t bx = bx0; bx <= bx1; ++bx)
                if (needed(bx, by)) ++reach.binStart[static_cast<size_t>(by * l.nx + bx) + 1];
    }
    for (size_t i = 1; i <= blocks; ++i)
        reach.binStart[i] += reach.binStart[i - 1];
    reach.binTris.resize(static_cast<size_t>(reach.binStart[blocks]));
    std::vector<int32_t>& next = reach.binFill;
    next.assign(reach.binStart.begin(), reach.binStart.end() - 1);
    for (size_t i = 0; i < tri.size(); ++i) {
        if (!span(tri[i], bx0, bx1, by0, by1)) continue;
        for (int32_t by = by0; by <= by1; ++by)
            for (int32_t bx = bx0; bx <= bx1; ++bx)
                if (needed(bx, by))
                    reach.binTris[static_cast<size_t>(next[static_cast<size_t>(by * l.nx + bx)]++)] =
                        static_cast<int32_t>(i);
    }
}

namespace {

// The summed-area table of a block's wanted tiles.
void SumWanted(SubtractWorkingTile& block) {
    const int32_t w = block.Width(), h = block.Height();
    block.wantedSum.assign(static_cast<size_t>((w + 1) * (h + 1)), 0);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c)
            block.wantedSum[static_cast<size_t>((r + 1) * (w + 1) + c + 1)] =
                block.wanted[static_cast<size_t>(r * w + c)] +
                block.wantedSum[static_cast<size_t>(r * (w + 1) + c + 1)] +
                block.wantedSum[static_cast<size_t>((r + 1) * (w + 1) + c)] -
                block.wantedSum[static_cast<size_t>(r * (w + 1) + c)];
}

} // namespace

void BassSubtract::MaskBlock(SharedFacet& sf, uint8_t colour, BassPacket& packet,
                             SubtractWorkingTile& block) {
    block.masked = false;
    block.none = false;
    block.reach = nullptr;
    block.low.clear(); // the block's own bounds or none (a recycled block keeps its last ones)
    block.epoch = 0;
    block.unread.clear();
    const SLbassExt* e = stock->pExt;
    const int32_t w = block.Width(), h = block.Height();
    const auto n = static_cast<size_t>(w * h);
    // The move's decisions for this block: the highest top of its boards (a triangle whose
    // every level lies above it cannot make any tile cuttable), and whether it is left out
    // whole. Every tile's bound below is at least min(lowest, highest + 1): a block whose
    // boards the tool cannot change down to that is left out (the check at the merge, against
    // this lower bound, is only stricter), and its triangles are not binned.
    const BassToolReach& reach = ReachOf(sf);
    const BassBlockLayout& l = sf.layout;
    const auto b = static_cast<size_t>((block.first.y - l.y0) / l.bh * l.nx + (block.first.x - l.x0) / l.bw);
    const int32_t highest = sf.blockHighest[b];
    if (highest < 0) return;
    block.breaks = sf.blockBreaks[b];
    block.epoch = sf.decideEpoch;
    const uint64_t epoch = sf.decideEpoch;
    // Whether a tile's tops were exact when read: read from its boards in the epoch (the tops
    // are read after it).
    const auto exact = [&](size_t g) { return topKnown[g].load(std::memory_order_acquire) == epoch; };
    if (sf.blockNone[b]) {
        const int32_t floor = std::min(sf.lowest, highest + 1);
        // The decision was made from tops read before their exactness was: both again, in order.
        for (int32_t r = 0; r < h; ++r) {
            const auto rowStart = static_cast<uint32_t>(BassTileNo(*e, block.first.x, block.first.y + r));
            for (int32_t c = 0; c < w; ++c) {
                const uint32_t g = rowStart + static_cast<uint32_t>(c);
                if (!exact(g) || !BassCannotCut(topX[g].load(std::memory_order_relaxed), floor, colour) ||
                    !BassCannotCut(topY[g].load(std::memory_order_relaxed), floor, colour))
                    block.unread.emplace_back(g, static_cast<uint32_t>(r * w + c));
            }
        }
        block.low.assign(n, floor);
        block.wanted.assign(n, 0);
        block.masked = true;
        block.none = true;
        return;
    }
    block.low.assign(n, INT32_MAX);
    block.reach = &reach;
    constexpr size_t kClasses = 8;
    size_t used = 0;
    const auto cover = static_cast<size_t>((w + 1) * (h + 1));
    // The triangles whose reach meets the block, in the tool's order (all of them when the
    // tool was not binned).
    std::vector<int32_t>& all = packet.allTris;
    std::pair<const int32_t*, const int32_t*> bin;
    if (reach.perBlock) {
        // The triangles a bin of the block would hold (see BinReach), for the shading as well.
        BassBlockTriangles(reach, block.first, block.end, all);
        bin = {all.data(), all.data() + all.size()};
    } else if (!reach.binStart.empty()) {
        bin = reach.Bin(block.first);
    } else {
        all.resize(reach.tri.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int32_t>(i);
        bin = {all.data(), all.data() + all.size()};
    }
    // Tiles outside every triangle's reach are given nothing by the shading, whatever their tops:
    // they are left out without reading those (last written by merges on other workers).
    std::vector<int32_t>& reached = packet.reached;
    reached.assign(cover, 0);
    for (const int32_t* i = bin.first; i != bin.second; ++i) {
        const SharedFacet::Reach& t = reach.tri[static_cast<size_t>(*i)];
        const int32_t lowest = t.low;
        // Also passes over the triangles that reach nothing (their boxes at the int range's end).
        if (t.c1 < block.first.x || t.c0 >= block.end.x || t.r1 < block.first.y || t.r0 >= block.end.y) continue;
        const int32_t c0 = std::max(t.c0 - block.first.x, 0), c1 = std::min(t.c1 - block.first.x, w - 1);
        const int32_t r0 = std::max(t.r0 - block.first.y, 0), r1 = std::min(t.r1 - block.first.y, h - 1);
        if (c0 > c1 || r0 > r1) continue;
        reached[static_cast<size_t>(r0 * (w + 1) + c0)] += 1;
        reached[static_cast<size_t>(r0 * (w + 1) + c1 + 1)] -= 1;
        reached[static_cast<size_t>((r1 + 1) * (w + 1) + c0)] -= 1;
        reached[static_cast<size_t>((r1 + 1) * (w + 1) + c1 + 1)] += 1;
        if (lowest > highest) continue;
        // Boxes of a level shared by many triangles (a flat end, a wall band) are
        // counted into one coverage table each and laid down once.
        BassPacket::LowClass* cls = nullptr;
        for (size_t i = 0; i < used && !cls; ++i)
            if (packet.lowClasses[i].low == lowest) cls = &packet.lowClasses[i];
        if (!cls && used < kClasses) {
            if (packet.lowClasses.size() <= used) packet.lowClasses.push_back({});
            cls = &packet.lowClasses[used++];
            cls->low = lowest;
            cls->cover.assign(cover, 0);
        }
        if (cls) {
            int32_t* d = cls->cover.data();
            d[r0 * (w + 1) + c0] += 1;
            d[r0 * (w + 1) + c1 + 1] -= 1;
            d[(r1 + 1) * (w + 1) + c0] -= 1;
            d[(r1 + 1) * (w + 1) + c1 + 1] += 1;
            continue;
        }
        for (int32_t r = r0; r <= r1; ++r) {
            int32_t* row = block.low.data() + r * w;
            for (int32_t c = c0; c <= c1; ++c)
                row[c] = std::min(row[c], lowest);
        }
    }
    // Running sums turn the corner marks into coverage counts.
    const auto sum = [w, h](int32_t* d) {
        for (int32_t r = 0; r <= h; ++r)
            for (int32_t c = 0; c <= w; ++c) {
                int32_t v = d[r * (w + 1) + c];
                if (c > 0) v += d[r * (w + 1) + c - 1];
                if (r > 0) v += d[(r - 1) * (w + 1) + c];
                if (r > 0 && c > 0) v -= d[(r - 1) * (w + 1) + c - 1];
                d[r * (w + 1) + c] = v;
            }
    };
    sum(reached.data());
    for (size_t i = 0; i < used; ++i) {
        BassPacket::LowClass& cls = packet.lowClasses[i];
        int32_t* d = cls.cover.data();
        sum(d);
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c)
                if (d[r * (w + 1) + c] > 0) {
                    int32_t& low = block.low[static_cast<size_t>(r * w + c)];
                    low = std::min(low, cls.low);
                }
    }
    // Triangles above the highest top were passed over, so past it the bound only says
    // "above that top": the merge checks the boards against that, as they may have
    // grown since (boards written behind the pipeline's back).
    for (int32_t& low : block.low)
        low = std::min(low, highest + 1);
    block.wanted.assign(n, 0);
    bool any = false;
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c) {
            if (reached[static_cast<size_t>(r * (w + 1) + c)] == 0) {
                // Beyond the tool's reach at any level: no check at the merge finds it cuttable.
                block.low[static_cast<size_t>(r * w + c)] = INT32_MAX;
                any = true;
                continue;
            }
            const auto g = static_cast<size_t>(BassTileNo(*e, block.first.x + c, block.first.y + r));
            const int32_t low = block.low[static_cast<size_t>(r * w + c)];
            const bool tileKnown = exact(g);
            const bool cut = Cuttable(g, low, colour, sf.ticket);
            block.wanted[static_cast<size_t>(r * w + c)] = cut ? 1 : 0;
            any = any || !cut;
            if (!cut && !tileKnown) block.unread.emplace_back(g, static_cast<uint32_t>(r * w + c));
        }
    }
    if (!any) return; // every tile is shaded
    SumWanted(block);
    block.masked = true;
}

bool BassSubtract::NarrowMask(SubtractWorkingTile& block, uint8_t colour, std::uint64_t ticket) {
    const SLbassExt* e = stock->pExt;
    const int32_t w = block.Width(), h = block.Height();
    const uint64_t epoch = block.epoch;
    bool any = false;
    for (int32_t r = 0; r < h; ++r) {
        const auto rowStart = static_cast<uint32_t>(BassTileNo(*e, block.first.x, block.first.y + r));
        for (int32_t c = 0; c < w; ++c) {
            const auto local = static_cast<size_t>(r * w + c);
            if (!block.wanted[local]) continue;
            const uint32_t g = rowStart + static_cast<uint32_t>(c);
            const int32_t low = block.low[local];
            const bool known = topKnown[g].load(std::memory_order_acquire) == epoch;
            const bool cut = Cuttable(g, low, colour, ticket);
            if (cut) continue;
            block.wanted[local] = 0;
            if (!known) block.unread.emplace_back(g, static_cast<uint32_t>(local));
            any = true;
        }
    }
    if (!any) return false;
    SumWanted(block);
    block.masked = true;
    return true;
}

void BassSubtract::LeaveOutForecast(BassPacket& packet, SubtractWorkingTile& block, uint8_t colour,
                                    std::uint64_t ticket) {
    const int32_t w = block.Width(), h = block.Height();
    const auto n = static_cast<size_t>(w * h);
    // Only a block the mask laid its bounds out for (then wanted holds every tile it shades).
    if (block.tiles.empty() || block.low.size() != n || block.wanted.size() != n || block.epoch == 0) return;
    const uint64_t epoch = block.epoch;
    size_t kept = 0;
    for (const int32_t t : block.tiles) {
        const auto local = static_cast<size_t>(t - 1);
        const size_t slot = packet.table.Slot(t);
        if (!block.wanted[local]) {
            // Left out during the shading (and listed then): what it was given before is dropped.
            packet.table.xLists[slot].Clear();
            packet.table.yLists[slot].Clear();
            continue;
        }
        const auto g = static_cast<size_t>(GlobalTile(block, t));
        const int32_t low = block.low[local];
        // Exact tops are those read from the boards in the epoch: known first, then the tops.
        const bool known = topKnown[g].load(std::memory_order_acquire) == epoch;
        // As the mask decides, from the tops and forecasts as they are now.
        const bool cut = Cuttable(g, low, colour, ticket);
        if (cut) {
            block.tiles[kept++] = t;
            continue;
        }
        packet.table.xLists[slot].Clear();
        packet.table.yLists[slot].Clear();
        block.wanted[local] = 0;
        if (!known)
            block.unread.emplace_back(static_cast<uint32_t>(g), static_cast<uint32_t>(local));
    }
    if (kept == block.tiles.size()) return;
    packet.tilesLeftAfter += static_cast<int64_t>(block.tiles.size() - kept);
    block.tiles.resize(kept);
    SumWanted(block);
    block.masked = true;
}

bool BassSubtract::ReadLeftOutBoards(const std::vector<std::pair<uint32_t, uint32_t>>& left,
                                     const SubtractWorkingTile& block, uint8_t colour, uint64_t epoch) const {
    const BassBoards& boards = *stock->pExt->pBoards;
    constexpr size_t kAhead = 6;
    for (size_t k = 0; k < std::min(kAhead, left.size()); ++k)
        BassPrefetchBoards(boards, left[k].first);
    for (size_t k = 0; k < left.size(); ++k) {
        if (k + kAhead < left.size()) BassPrefetchBoards(boards, left[k + kAhead].first);
        const size_t g = left[k].first;
        const int32_t low = block.low[left[k].second];
        const uint32_t sx = BassTopSummary(boards.xBoards[g]), sy = BassTopSummary(boards.yBoards[g]);
        topX[g].store(sx, std::memory_order_relaxed);
        topY[g].store(sy, std::memory_order_relaxed);
        topKnown[g].store(epoch, std::memory_order_release); // after the tops, for the masks
        if (!BassCannotCut(sx, low, colour) || !BassCannotCut(sy, low, colour)) return false;
    }
    return true;
}

int BassSubtract::LeftOutByRecord(long worker, uint8_t colour, const SubtractWorkingTile& block) {
    // Every merge of these tiles since the counts were read left tops that dominate those before
    // (and its forecasts' tops), or counted a break: a tile the mask found uncuttable from exact
    // tops, or from a forecast, still is. That needs the epoch unchanged since (no board written
    // beside the pipeline) and no forecast left by a subtraction that never merged it.
    const uint64_t epoch = block.epoch;
    if (epoch == 0 || BassBoardsEpoch() != epoch || skipOff_.load(std::memory_order_acquire) ||
        BreaksOf(block.first, block.end) != block.breaks)
        return -1;
    ++Packet(worker).checksSkipped;
    if (block.unread.empty()) return 1;
    // The tiles whose tops were not known exact then are checked as the full check checks them:
    // from the tops where the merges before have made them exact since (mostly tiles those cut
    // while this move was shaded), else from the boards, which makes them known from now on.
    const int64_t t0 = BassNowNs();
    const auto& unread = block.unread;
    thread_local std::vector<std::pair<uint32_t, uint32_t>> left;
    left.clear();
    bool uncut = true;
    for (size_t k = 0; k < unread.size() && uncut; ++k) {
        const size_t g = unread[k].first;
        if (topKnown[g].load(std::memory_order_acquire) != epoch) {
            left.push_back(unread[k]);
            continue;
        }
        const int32_t low = block.low[unread[k].second];
        uncut = BassCannotCut(topX[g].load(std::memory_order_relaxed), low, colour) &&
                BassCannotCut(topY[g].load(std::memory_order_relaxed), low, colour);
    }
    uncut = uncut && ReadLeftOutBoards(left, block, colour, epoch);
    Packet(worker).checkNs += BassNowNs() - t0;
    return uncut ? 1 : 0;
}

bool BassSubtract::LeftOutUncut(long worker, uint8_t colour, const SubtractWorkingTile& block) {
    const int r = LeftOutByRecord(worker, colour, block);
    return r >= 0 ? r == 1 : LeftOutStillUncut(worker, colour, block);
}

bool BassSubtract::LeftOutStillUncut(long worker, uint8_t colour, const SubtractWorkingTile& block) {
    const int64_t t0 = BassNowNs();
    const bool uncut = LeftOutStillUncut(colour, block);
    Packet(worker).checkNs += BassNowNs() - t0;
    ++Packet(worker).checksRun;
    return uncut;
}

bool BassSubtract::LeftOutStillUncut(uint8_t colour, const SubtractWorkingTile& block) const {
    const SLbassExt* e = stock->pExt;
    const int32_t w = block.Width(), h = block.Height();
    // The earlier subtractions have all merged here, and their merges kept the tops: a tile whose
    // boards were read in this epoch is decided from the tops alone. The others are read from the
    // boards (which may have been written beside the pipeline), loaded several tiles ahead across
    // the rows: they were last written by merges on other workers, and a prefetch begun only at a
    // row's start does not arrive in time for its first tiles.
    const uint64_t epoch = BassBoardsEpoch();
    thread_local std::vector<std::pair<uint32_t, uint32_t>> left; // global tile, local index
    left.clear();
    for (int32_t r = 0; r < h; ++r) {
        const auto rowStart = static_cast<uint32_t>(BassTileNo(*e, block.first.x, block.first.y + r));
        const uint8_t* wanted = block.wanted.data() + static_cast<size_t>(r * w);
        for (int32_t c = 0; c < w; ++c) {
            if (wanted[c]) continue;
            const uint32_t g = rowStart + static_cast<uint32_t>(c);
            const auto local = static_cast<uint32_t>(r * w + c);
            if (topKnown[g].load(std::memory_order_relaxed) != epoch) {
                left.emplace_back(g, local);
                continue;
            }
            const int32_t low = block.low[local];
            if (!BassCannotCut(topX[g].load(std::memory_order_relaxed), low, colour) ||
                !BassCannotCut(topY[g].load(std::memory_order_relaxed), low, colour))
                return false;
        }
    }
    if (!ReadLeftOutBoards(left, block, colour, epoch)) return false;
    return true;
}

void BassSubtract::Reshade(const tagfacets& f, BassPacket& packet, SubtractWorkingTile& block) {
    block.masked = false;
    block.none = false;
    const int64_t t0 = BassNowNs();
    Shade(f, packet, block);
    packet.shadeNs += BassNowNs() - t0;
    packet.tilesShaded += static_cast<int64_t>(block.tiles.size());
    ++packet.reshades;
}
