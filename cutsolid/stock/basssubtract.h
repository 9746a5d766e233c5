// Asynchronous subtraction pipeline of a stock: tool facet sets are cut into blocks
// of tiles, shaded on the worker pool and merged into the boards in ticket order.
#pragma once

#include <atomic>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "cutsolid/slview.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassfreelist.h"
#include "cutsolid/stock/basspacket.h"
#include "cutsolid/stock/bassthreadpool.h"

struct tagfacets;

inline int64_t BassNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Result slot of one subtraction, or of the stock as a whole.
struct BassSubtractResult {
    int32_t status = 0;
    std::uint64_t statusTicket = 0; // ticket of the subtraction that set status
    bool ready = false;
    std::mutex mutex;
    std::condition_variable cv;

    // 0 leaves the status; a negative status is replaced only by another negative one. Merges of
    // different subtractions finish in any order, so the later ticket wins, as in serial order.
    void Combine(int32_t a, std::uint64_t ticket);
    // Back to no status (under mutex).
    void ClearLocked() { status = 0, statusTicket = 0; }
    void Signal();
    int32_t Wait();
};

// Tiles a triangle's spans can reach (columns c0..c1, rows r0..r1) and its lowest
// vertex level.
struct BassReach {
    int32_t c0, c1, r0, r1, low;
};

// Tile window of a push and its division into blocks of at most 32 x 32 tiles.
struct BassBlockLayout {
    int32_t x0, x1, y0, y1; // window [x0, x1) x [y0, y1)
    int32_t size;           // 8, 16 or 32
    int32_t nx, bw;         // block columns and their width
    int32_t ny, bh;         // block rows and their height
};

// The reach of every triangle of a tool and, per block of the push's layout, the triangles whose
// reach meets the block in ascending order: a block job visits only those instead of every
// triangle of the tool (the others leave no span in the block).
struct BassToolReach {
    std::vector<BassReach> tri;
    BassBlockLayout layout{};
    std::vector<int32_t> binStart; // per block, row by row, into binTris; one more entry at the end
    std::vector<int32_t> binTris;
    std::vector<int32_t> binFill; // scratch of the binning
    std::vector<int32_t> blockOf; // scratch: block column per window column, then block row per row
    std::vector<uint8_t> need;    // scratch: per block, whether its triangles are binned
    // Not binned: each block job picks the triangles whose reach meets its block itself, in the same
    // order, rather than waiting while one job bins them for all.
    bool perBlock = false;

    // [begin, end) of the triangles of the block whose first tile is first.
    std::pair<const int32_t*, const int32_t*> Bin(tagSLintpos first) const {
        const int32_t b = (first.y - layout.y0) / layout.bh * layout.nx + (first.x - layout.x0) / layout.bw;
        return {binTris.data() + binStart[static_cast<size_t>(b)],
                binTris.data() + binStart[static_cast<size_t>(b) + 1]};
    }
};

// The triangles whose reach meets the tiles [first, end) of a block of reach's layout, in ascending
// order into out: what the block's bin holds once binned (BassSubtract::BinReach).
void BassBlockTriangles(const BassToolReach& reach, tagSLintpos first, tagSLintpos end,
                        std::vector<int32_t>& out);

// Per-worker record of the pipeline: packet table of one block and the merge context.
struct BassPacket {
    BassPacketTable table;
    int32_t status = 0;
    BassNormalMarks marks;
    int32_t chgMinX = -1, chgMinY = 0, chgMaxX = 0, chgMaxY = 0;
    double removed = 0.0;
    bool dirty = false;
    BassPacketScratch scratch;
    BassBarList bars;
    // Time this worker spent shading blocks, converting packets ahead of their merge and
    // merging into the boards, and the tile merges that changed a tile: read by the
    // benchmarks once the pool is idle.
    int64_t shadeNs = 0, convertNs = 0, mergeNs = 0;
    int64_t tilesChanged = 0;
    // Tiles given packets by the shading (less those then left out), and blocks shaded again whole
    // at their merge.
    int64_t tilesShaded = 0, reshades = 0;
    // Tiles given packets by the shading and then left out by forecasts published meanwhile.
    int64_t tilesLeftAfter = 0;
    // Deferred merges this worker divided over others, and parts of such merges it took up between
    // triangles of a block's shading.
    int64_t dividedMerges = 0, partsWhileShading = 0;
    // Time spent checking, at their merge, the tiles left out of the shading, and the checks
    // passed over because nothing could have made those tiles cuttable since the mask.
    int64_t checkNs = 0;
    int64_t checksRun = 0, checksSkipped = 0;
    // Scratch of the block mask: coverage counts of the tool's triangles by lowest level.
    struct LowClass {
        int32_t low;
        std::vector<int32_t> cover;
    };
    std::vector<LowClass> lowClasses;
    // The same for every triangle whose reach meets the block, at any level.
    std::vector<int32_t> reached;
    std::vector<int32_t> allTris;
};

// Window of a tool box (body coordinates) with a two-tile margin, clamped to the grid.
BassBlockLayout BassLayoutBlocks(const SLbass* stock, const qxpos& min, const qxpos& max);
BassBlockLayout BassLayoutWindow(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
// A deferred merge of up to this many tiles runs whole on one worker.
constexpr int32_t kBassWholeMergeTiles = 16;
// A deferred merge of the oldest subtraction still merging is divided over other workers past
// this many tiles: successive moves over the same tiles merge one after another, and the
// merge at the head of that chain is the one every later move waits for. A flat tool's leading
// edge (25-40 tiles) merges in two or three parts; smaller merges cost more to hand over than
// they take.
constexpr int32_t kBassDivideMergeTiles = 24;
// Sizes of the parts a deferred merge of n tiles is divided into: the parts split off
// first, the head part that stays on the dividing worker last.
std::vector<int32_t> BassDivideParts(int32_t n);

using BassZRange = std::pair<int32_t, int32_t>;

// Regions of kBassRegionTiles x kBassRegionTiles tiles order the merges of successive
// subtractions: a block merges once every earlier subtraction has finished the regions it can
// touch, so subtractions that touch disjoint regions merge side by side, and those that share
// a region merge there in ticket order.
constexpr int32_t kBassRegionTiles = 8;

// Regions [x0, x1) x [y0, y1).
struct BassRegionRect {
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    int32_t Width() const { return x1 - x0; }
    int32_t Count() const { return (x1 - x0) * (y1 - y0); }
};

// The regions whose tiles a merge of tiles [first, end) can change: the tiles and their four
// neighbours (normal fixes across tile edges); the whole width where those reach a side,
// as the fix of a wall there lands on the first or last tile of the next or previous row.
BassRegionRect BassMergeRegions(int32_t tilesX, int32_t tilesY, tagSLintpos first, tagSLintpos end);

struct BassSubtractMergeJob;

// Plan bounds, in tiles, of the blocks whose triangles are binned, widened by the reach: a triangle
// whose plan box lies beyond them is not converted.
struct BassReachBounds {
    double x0 = -1e300, x1 = 1e300, y0 = -1e300, y1 = 1e300;
};

// The transformed tool of one subtraction, shared by its block jobs.
struct SharedFacet {
    tagfacets* facets = nullptr; // owned; freed once the last block has merged
    std::atomic<int32_t> shades{0};
    std::atomic<int32_t> error{0}; // a job that failed for want of memory leaves -6 here
    // Per triangle: the tiles its spans can reach and its lowest vertex level; laid out
    // by the first block job, shared by the others.
    using Reach = BassReach;
    BassBlockLayout layout{};
    // No level of the tool's spans lies below this (INT32_MIN when not known): a block whose
    // every board it cannot change is left out whole, without the triangles' reach.
    int32_t lowest = INT32_MIN;
    // Per block of layout, decided once per move by the first job (the others use the same
    // decision, as the bins hold only the triangles of blocks that are shaded): the highest
    // top of its boards (-1 when it has none) and whether the block is left out whole.
    std::vector<int32_t> blockHighest;
    std::vector<uint8_t> blockNone;
    // Per block, read before any of its tops: the sum of its regions' break counts
    // (BassSubtract::BreaksOf), and the boards epoch then.
    std::vector<uint64_t> blockBreaks;
    uint64_t decideEpoch = 0;
    BassToolReach reach;
    // The lay-out of the reach, shared by the move's block jobs: the first sets the decisions up,
    // every job that arrives decides blocks, then converts chunks of triangles, and the one that
    // finishes the last chunk bins them (alone; with other workers each job picks its own block's).
    enum ReachStage : int32_t { kReachFree, kReachDeciding, kReachBlocks, kReachConverting, kReachReady };
    std::atomic<int32_t> reachStage{kReachFree};
    std::atomic<int32_t> reachNextBlock{0}, reachBlocksDone{0};
    std::atomic<int32_t> reachNextChunk{0}, reachChunksDone{0};
    int32_t reachChunks = 0;
    BassReachBounds reachBounds;
    BassSubtractResult* result = nullptr;
    std::uint64_t ticket = 0;

    // Merge order. Set when the ticket comes up, before registered: per region of rect, the
    // subtractions before this one that merge there (seq) and this one's blocks that have not
    // merged yet (pending, 0 for a region none of them touches), and the regions left.
    // The gate guards registered, abandoned and early, and what the blocks' merges hand over
    // (FlushLocked): only the blocks of this one move take it, not every merge of the pipeline.
    BassSpinMutex gate;
    bool registered = false;
    bool abandoned = false; // the ticket's task was dropped: nothing of it merges
    BassRegionRect rect;
    std::vector<uint32_t> seq;
    std::unique_ptr<std::atomic<int32_t>[]> pending;
    size_t pendingCapacity = 0;
    std::atomic<int32_t> regionsLeft{0};
    // Blocks shaded before the ticket came up.
    std::vector<std::shared_ptr<BassSubtractMergeJob>> early;
    // Per region: the neighbour normal fixes landing there, applied once the region's blocks
    // have all merged (the order of one whole subtraction: all its merges, then the fixes).
    std::vector<std::vector<BassNormalMark>> marks;
    // What the blocks' merges gave: status, removed amount and changed tile range.
    int32_t status = 0;
    double removed = 0.0;
    int32_t chgMinX = -1, chgMinY = 0, chgMaxX = 0, chgMaxY = 0;
};
// slMultiM4x4Facets and slSetMinMaxFacets of a placement that only shifts (the rotation part
// exactly the identity, nonzero finite shifts), bit for bit, in fewer passes. Whether every vertex
// was finite (then the extent's lowest z is the lowest vertex).
bool BassShiftFacets(tagfacets& f, const tagSLm4x4s& m);
void BassRecycle(SharedFacet& f);
// The colour a tool's spans carry: that of its first triangle.
uint8_t BassToolColour(const tagfacets& f);

// One block of one subtraction and the block-local indices of its tiles that
// received cut packets, in the order they were first hit.
struct SubtractWorkingTile {
    tagSLintpos first{0, 0};
    tagSLintpos end{0, 0}; // exclusive
    std::uint64_t ticket = 0; // of the subtraction
    std::vector<int32_t> tiles;
    // When masked: the tiles shaded (1) and those left out because the tool could not
    // change their boards (0), row by row, with its summed-area table.
    bool masked = false;
    bool none = false; // masked with no tile wanted: not shaded at all
    std::vector<uint8_t> wanted;
    std::vector<int32_t> wantedSum;
    std::vector<int32_t> low;                      // per tile: no level of the tool's bars lies below this
    // When masked: the break counts of its regions and the boards epoch, read before the tops
    // the mask was made from, and the tiles left out whose tops were not known exact then (not
    // read from the boards in that epoch, topKnown): global tile, local index.
    uint64_t breaks = 0, epoch = 0;
    std::vector<std::pair<uint32_t, uint32_t>> unread;
    const BassToolReach* reach = nullptr; // of the triangles, while shading

    int32_t Width() const { return end.x - first.x; }
    int32_t Height() const { return end.y - first.y; }
};

constexpr uint32_t kBassNoTop = 0xFFFFFFFFu; // summary of an empty list
constexpr uint32_t kBassTopClosed = 1u << 21; // the last element ends its run
constexpr uint32_t kBassTopFaced = 1u << 22;  // an element at the top level is a top face
constexpr uint32_t kBassTopMixed = 1u << 23;  // top faces of more than one colour
constexpr int kBassTopColourShift = 24;

// A board list as far as telling that a tool cannot change it: the top level, whether
// the list is closed there, and the colour of the top faces at that level. Inline with
// BassCannotCut: both run for every tile under every move.
inline uint32_t BassTopSummary(const BassBarList& list) {
    if (list.empty()) return kBassNoTop;
    const int32_t z = BarLevel(list.back());
    uint32_t s = static_cast<uint32_t>(z);
    if (!(list.back().aux & (BassAux::Up | BassAux::Step))) s |= kBassTopClosed;
    for (auto it = list.rbegin(); it != list.rend() && BarLevel(*it) == z; ++it) {
        if ((it->aux & (BassAux::Up | BassAux::Low | BassAux::Step)) != BassAux::Low) continue;
        const uint32_t colour = static_cast<uint32_t>(it->colU) << kBassTopColourShift;
        if (!(s & kBassTopFaced))
            s |= kBassTopFaced | colour;
        else if ((s & (0xFFu << kBassTopColourShift)) != colour)
            s = (s & ~(0xFFu << kBassTopColourShift)) | kBassTopMixed;
    }
    return s;
}

// Whether merging any tool bars of a tile whose levels are all low or above, and
// whose spans carry colour, leaves a list of this summary exactly as it is.
inline bool BassCannotCut(uint32_t s, int32_t low, uint8_t colour) {
    if (s == kBassNoTop) return true;
    const auto z = static_cast<int32_t>(s & kBassZMask);
    // Below the tool's lowest level the merge never starts.
    if (z < low) return true;
    if (z > low) return false;
    // At it, every closed run ends at or below the tool runs' starts and is copied,
    // unless a top face of another colour there draws the tool one level down.
    if (!(s & kBassTopClosed)) return false;
    if (!(s & kBassTopFaced)) return true;
    return !(s & kBassTopMixed) && (s >> kBassTopColourShift) == colour;
}

// Whether BassCannotCut(now, low, colour) holds for every low and colour for which
// BassCannotCut(was, low, colour) does: a board whose summary goes from was to now keeps
// every tile a mask made from was left out uncuttable. BassCannotCut(s, low, colour) holds
// for every low above s's level and, at it, for no colour, one or all (below).
inline bool BassTopDominates(uint32_t now, uint32_t was) {
    if (now == kBassNoTop) return true;
    if (was == kBassNoTop) return false;
    // At the summary's own level: 0 no colour, 1 the top faces' one colour, 2 every colour.
    const auto colours = [](uint32_t s) {
        if (!(s & kBassTopClosed)) return 0;
        if (!(s & kBassTopFaced)) return 2;
        return (s & kBassTopMixed) ? 0 : 1;
    };
    const auto z = static_cast<int32_t>(was & kBassZMask), zNow = static_cast<int32_t>(now & kBassZMask);
    if (zNow < z) return true;
    const int cw = colours(was), cn = colours(now);
    if (zNow == z)
        return cw == 0 || cn == 2 || (cw == 1 && cn == 1 && (was >> kBassTopColourShift) == (now >> kBassTopColourShift));
    // One level up: the levels above was's are covered only with every colour, and was's own only if empty.
    return zNow == z + 1 && cw == 0 && cn == 2;
}

// A board's top as a subtraction still on its way to the merge will leave it, published when its
// tool bars are converted ahead of the merge: the tool's run covers the board's whole width from
// level z up to at least the board's top, so after the merge nothing lies above z and the top is
// a face of the tool's colour there. Later subtractions' masks take it into account, so that
// shading running ahead of the merges does not shade again what the moves before will have cut;
// the merge checks the tiles left out against the boards as they are then, so a prediction that
// turns out wrong costs a second shading, never a different board. 0: none. Bits 0-31 the
// predicted summary, 32-62 the low bits of the predicting subtraction's ticket, 63 set.
using BassTopForecast = uint64_t;
constexpr BassTopForecast kBassForecastSet = 1ull << 63;
inline BassTopForecast BassMakeForecast(uint32_t summary, std::uint64_t ticket) {
    return kBassForecastSet | ((ticket & 0x7FFFFFFFull) << 32) | summary;
}
// Whether the forecast was made by a subtraction before ticket (tickets compared modulo 2^31).
inline bool BassForecastBefore(BassTopForecast f, std::uint64_t ticket) {
    if (!(f & kBassForecastSet)) return false;
    const uint64_t d = ((ticket & 0x7FFFFFFFull) - ((f >> 32) & 0x7FFFFFFFull)) & 0x7FFFFFFFull;
    return d != 0 && d < 0x40000000ull;
}
// The summary a board of top summary top is left with by tool bars that run over its whole width
// from one level up to at least its top: kBassNoTop when the bars are of another form.
inline uint32_t BassForecastTop(uint32_t top, const BassBarList& bars, uint8_t colour) {
    if (top == kBassNoTop || bars.size() != 2) return kBassNoTop;
    constexpr uint8_t kEnds = BassAux::Up | BassAux::Low | BassAux::Step;
    const BassBar &lo = bars[0], &hi = bars[1];
    if ((lo.aux & kEnds) != BassAux::Up || (hi.aux & kEnds) != BassAux::Low) return kBassNoTop;
    if (BarWidth(lo) != kBassFullWidth || BarWidth(hi) != kBassFullWidth) return kBassNoTop;
    const int32_t z = BarLevel(lo);
    if (z >= BarLevel(hi) || BarLevel(hi) < static_cast<int32_t>(top & kBassZMask)) return kBassNoTop;
    return static_cast<uint32_t>(z) | kBassTopClosed | kBassTopFaced |
           (static_cast<uint32_t>(colour) << kBassTopColourShift);
}

// Starts loading a tile's board lists (their first and last bars), which merges and the
// checks of left-out tiles read next: the lists lie scattered over the heap, one cache miss
// each, and the loops over a block's tiles know the next tiles ahead of time.
inline void BassPrefetchBoards(const BassBoards& boards, size_t tileNo) {
    for (const BassBarList* list : {&boards.xBoards[tileNo], &boards.yBoards[tileNo]}) {
        if (list->empty()) continue;
        __builtin_prefetch(list->data());
        __builtin_prefetch(&list->back());
    }
}

// What the masks, the left-out checks and the merges keep per tile, in one place: two tiles a
// cache line, where five arrays cost a tile five lines, each last written by another worker.
struct alignas(32) BassTileTops {
    std::atomic<uint32_t> topX{0}, topY{0};
    std::atomic<uint64_t> known{0};
    std::atomic<BassTopForecast> forecastX{0}, forecastY{0};
};

// One field of every tile's BassTileTops, indexed by global tile number.
template <typename T, T BassTileTops::*Field>
class BassTileView {
public:
    void Bind(BassTileTops* tiles) { tiles_ = tiles; }
    T& operator[](size_t g) const { return tiles_[g].*Field; }

private:
    BassTileTops* tiles_ = nullptr;
};

// Tool bars of a block converted ahead of its merge: one array, tile after tile in the order
// of the block's tiles (each tile's X bars, then its Y bars), found through the local tile
// indices. The merge often runs on another worker than the conversion; bars packed in the
// order it reads them cost it a few cache misses a block instead of several a tile.
struct BassBarMap {
    struct Tile {
        uint32_t at = 0, nx = 0, ny = 0;
        // The tops forecast for the tile's boards by this conversion (kBassNoTop: none).
        uint32_t fx = kBassNoTop, fy = kBassNoTop;
    };
    std::vector<BassBar> bars;
    std::vector<Tile> tiles;
    bool forecasts = false; // whether the conversion published any forecast

    const BassBar* X(size_t t) const { return bars.data() + tiles[t].at; }
    const BassBar* Y(size_t t) const { return bars.data() + tiles[t].at + tiles[t].nx; }
};

// Starts loading the converted tool bars of local tile t of a map.
inline void BassPrefetchBars(const BassBarMap& map, size_t t) {
    const BassBarMap::Tile& tile = map.tiles[t];
    if (tile.nx + tile.ny == 0) return;
    const BassBar* first = map.bars.data() + tile.at;
    __builtin_prefetch(first);
    __builtin_prefetch(first + tile.nx + tile.ny - 1);
}

class BassSubtract {
public:
    static constexpr int32_t kBarMapSize = 32 * 32 + 1;

    explicit BassSubtract(SLbass* stock);
    ~BassSubtract();

    BassThreadPool& pool;
    SLbass* stock;
    BassFreeList<BassBarMap> barMaps;
    BassFreeList<SubtractWorkingTile> blocks;
    BassFreeList<SharedFacet> sharedFacets;
    BassFreeList<std::atomic<int32_t>> counters;
    int32_t barMapSize = kBarMapSize;
    // One record per worker of the live pool. The slots are fixed at the pool's
    // maximum so they never move; records are created for the workers the pool
    // has when a subtraction is pushed, so a restart with more workers is served.
    std::vector<std::unique_ptr<BassPacket>> packets;
    std::vector<BassZRange> zMapX, zMapXNext, zMapY, zMapYNext;
    // One byte per tile: merges of one subtraction set flags of different tiles at
    // once, which a packed bit vector would turn into a race.
    std::vector<uint8_t> zMapXDirty, zMapYDirty;
    // The tops, forecasts and epoch of every tile side by side (BassTileTops), read through the
    // views below: a mask or merge reading a tile another worker wrote last misses once, not five
    // times.
    std::unique_ptr<BassTileTops[]> tileTops;
    // BassTopSummary of every board, kept by the merges; read by the shading to leave
    // out tiles the tool cannot change (checked again against the boards at the merge).
    BassTileView<std::atomic<uint32_t>, &BassTileTops::topX> topX;
    BassTileView<std::atomic<uint32_t>, &BassTileTops::topY> topY;
    // Per tile: the boards epoch (BassBoardsEpoch) in which the check of left-out tiles last read
    // both its boards' tops into topX and topY. Within an epoch only this pipeline's merges write
    // the boards, and they keep both summaries, so the check trusts them instead of reading the
    // boards again: the lists lie scattered over the heap, last written on other workers.
    BassTileView<std::atomic<uint64_t>, &BassTileTops::known> topKnown;
    // Per board: the top forecast by a subtraction whose merge is still to come (see
    // BassTopForecast); cleared by the merge of the tile by it or a later subtraction.
    BassTileView<std::atomic<BassTopForecast>, &BassTileTops::forecastX> forecastX;
    BassTileView<std::atomic<BassTopForecast>, &BassTileTops::forecastY> forecastY;
    BassSubtractResult status;
    double cutTotal = 0.0;
    bool cutCounting = false;

    // A copy of a tool facet set in a set freed by an earlier subtraction of the same
    // size when there is one (fresh sets cost page faults on every move); null when
    // memory is short.
    // box: with the copy's extent; a copy that only gets shifted has it set by the shift.
    tagfacets* CopyTool(const tagfacets& src, bool box = true);
    // Whether PushFacets places facets under matrix by a plain shift, which sets their extent.
    bool ShiftsOnly(const tagSLm4x4s* matrix) const;
    // A kept facet set of count triangles (its order reset), or null when none is kept.
    tagfacets* TakeSpareTool(int32_t count);
    // Keeps a subtraction's facet set for a later copy, or frees it.
    void ReleaseTool(tagfacets* f);

    int32_t PacketCount() const { return packetCount_.load(std::memory_order_acquire); }
    BassPacket& Packet(long worker) { return *packets[static_cast<size_t>(worker)]; }

    void UpdateZMap();
    int32_t GetResult();

    // The core of both facet pushes: takes over facets and pushes them under ticket.
    void PushFacets(std::uint64_t ticket, tagfacets* facets, const tagSLm4x4s* matrix,
                    BassSubtractResult* result);
    // Under ticket, a task that only retires the ticket in turn (recording status first when negative).
    void PushSubt(std::uint64_t ticket, int32_t status = 0, BassSubtractResult* result = nullptr);
    // Adds the job of block [first, end) of a subtraction to jobs.
    void AppendShadeItem(std::vector<std::function<void(long)>>& jobs, tagSLintpos first, tagSLintpos end,
                         const std::shared_ptr<SharedFacet>& sf, std::uint64_t ticket,
                         BassSubtractResult* result);
    // worker: the worker shading a block as a task of its own, which merges parts of a divided merge
    // offered meanwhile (-1: none, as in a merge's own shading).
    void Shade(const tagfacets& facets, BassPacket& packet, SubtractWorkingTile& block,
               const BassToolReach* reach = nullptr, long worker = -1);
    // Marks the tiles of the block whose boards the tool cannot change, as last merged.
    void MaskBlock(SharedFacet& sf, uint8_t colour, BassPacket& packet, SubtractWorkingTile& block);
    // The shared reach of the tool's triangles and the blocks' decisions, made by the move's block
    // jobs as they ask.
    const BassToolReach& ReachOf(SharedFacet& sf);
    // The parts of it: the first job's set-up of the blocks' decisions, the decision of block b of
    // the layout (by whichever job takes it), and, by the job that made the last, the reach sized
    // and bounded for the conversion: whether any block has triangles to bin (false: the reach is
    // done).
    void StartDecisions(SharedFacet& sf);
    void DecideBlock(SharedFacet& sf, size_t b);
    bool FinishDecisions(SharedFacet& sf);
    // need: per block of layout, whether its triangles are binned (all when null); triangles
    // that reach no such block get no reach.
    void LayOutReach(const tagfacets& f, const BassBlockLayout& layout, BassToolReach& reach,
                     const std::vector<uint8_t>* need = nullptr) const;
    // The parts of LayOutReach: the plan bounds of the binned blocks' tiles (with their reach), the
    // reach of triangles [from, to) into reach.tri (sized to the tool's triangles), and the bins.
    BassReachBounds BoundsOfNeed(const BassBlockLayout& layout, const std::vector<uint8_t>* need) const;
    void ConvertReach(const tagfacets& f, const BassReachBounds& bounds, BassToolReach& reach, int32_t from,
                      int32_t to) const;
    static void BinReach(const BassBlockLayout& layout, BassToolReach& reach, const std::vector<uint8_t>* need);
    // The highest top of the boards of tiles [first, end) (-1 when none), and whether the
    // tool cannot change any of them down to the tool's lowest level.
    int32_t BlockHighest(tagSLintpos first, tagSLintpos end) const;
    bool BlockLeftOut(const SharedFacet& sf, int32_t highest, tagSLintpos first, tagSLintpos end) const;
    // After the block's shading with other workers: the shaded tiles that forecasts published since
    // the mask say the tool cannot change by its merge are left out as the mask leaves tiles out
    // (their packets dropped, checked at the merge with the others).
    void LeaveOutForecast(BassPacket& packet, SubtractWorkingTile& block, uint8_t colour, std::uint64_t ticket);
    // During the shading: the wanted tiles such forecasts now say cannot be changed are no longer
    // wanted (the shading leaves them from here on, LeaveOutForecast drops what they were given).
    // Whether any was; the summed-area table is then made again and the block is masked.
    bool NarrowMask(SubtractWorkingTile& block, uint8_t colour, std::uint64_t ticket);
    // At the merge: whether every tile the shading left out still cannot be changed.
    bool LeftOutStillUncut(uint8_t colour, const SubtractWorkingTile& block) const;
    // Reads the boards of left-out tiles (global tile, local index), keeping their tops known in epoch;
    // whether every one still cannot be changed (stops at the first that can).
    bool ReadLeftOutBoards(const std::vector<std::pair<uint32_t, uint32_t>>& left, const SubtractWorkingTile& block,
                           uint8_t colour, uint64_t epoch) const;
    // At the merge, when no merge since the mask can have made a tile it left out cuttable (the
    // mask's break counts and epoch hold): whether the tiles it could not vouch for (unread) are
    // still uncut, 1 or 0, reading only those; -1 when the counts do not hold.
    int LeftOutByRecord(long worker, uint8_t colour, const SubtractWorkingTile& block);
    // LeftOutByRecord, or LeftOutStillUncut where it cannot tell.
    bool LeftOutUncut(long worker, uint8_t colour, const SubtractWorkingTile& block);
    // Sum of the break counts of the regions holding tiles [first, end) (acquire).
    uint64_t BreaksOf(tagSLintpos first, tagSLintpos end) const;
    // Counts a break in the region of tile tileNo (release: after the summaries it concerns).
    void NoteBreak(int32_t tileNo);
    // Every region of tiles [first, end).
    void NoteBreaks(tagSLintpos first, tagSLintpos end);
    // The same, its time counted on the worker.
    bool LeftOutStillUncut(long worker, uint8_t colour, const SubtractWorkingTile& block);
    // Shades the whole block again (nothing left out) into the worker's packets.
    void Reshade(const tagfacets& facets, BassPacket& packet, SubtractWorkingTile& block);
    void MergeBarMap(long worker, BassBarMap& map, const SubtractWorkingTile& block);
    void MergePackets(long worker, const SubtractWorkingTile& block);

    // Jobs of this pipeline that exist (queued, parked or running); the pipeline is
    // freed only when none is left.
    void JobStarted() { jobs_.fetch_add(1, std::memory_order_acq_rel); }
    void JobDone();
    void WaitForJobs();

    struct BlockJob;
    using MergeJob = BassSubtractMergeJob;
    struct MergeParts;
    struct Division;

private:
    void EnsurePackets();
    void RunBlock(long worker, BlockJob& job);
    // Runs a block's merge and then, on this worker, each merge that it lets go.
    void RunMerges(long worker, std::shared_ptr<MergeJob> job);
    // Merges a block whose regions are ready; the next merge to run here, if any.
    std::shared_ptr<MergeJob> RunDeferredMerge(long worker, MergeJob& job);
    std::shared_ptr<MergeJob> DivideSubt(long worker, MergeJob& job);
    // The parts of a deferred block large enough to be divided, made while it waits for its turn:
    // the division at the head of the merges, which every later move waits for, then only hands
    // them out. Left unmade when short of memory (DivideSubt makes them then).
    void PrepareDivision(MergeJob& job);
    // One part of a divided merge, and the hand-over of what it gave: the next merge to run here
    // once the last part has counted the block as merged.
    void MergePart(long worker, MergeParts& parts, const SubtractWorkingTile& block);
    std::shared_ptr<MergeJob> PartDone(long worker, MergeParts& parts);
    // The parts of a divided merge are offered, besides the queue, to the workers in the middle of a
    // block's shading: a busy worker takes a queued part only once its block is shaded, and the
    // part heads the chain every later move waits for. Withdrawn once the divider is done with them.
    void OfferParts(const std::vector<std::shared_ptr<MergeJob>>& parts);
    void WithdrawParts();
    // Between triangles of a block's shading: merges an offered part here if one is left unclaimed.
    void TakeOfferedPart(long worker);
    // When the ticket comes up: the subtraction's place in each region's merge order.
    void Register(long worker, SharedFacet& sf);
    void Abandon(SharedFacet& sf);
    // Whether every earlier subtraction has finished the block's regions (of a registered
    // subtraction); if not, the first region that keeps it waiting.
    bool GateOpen(const SharedFacet& sf, tagSLintpos first, tagSLintpos end, int32_t& closed) const;
    // Parks the merge of a registered subtraction until its regions are ready, or adds it to ready.
    void ParkOrReady(std::shared_ptr<MergeJob> job, std::vector<std::shared_ptr<MergeJob>>& ready);
    // Under the subtraction's gate: moves what a worker's merges gave into the subtraction.
    void FlushLocked(long worker, SharedFacet& sf);
    // A block of the subtraction has merged (or had nothing to merge): finishes the regions no
    // other block of it touches any more and the subtraction after its last region; the next
    // merge to run on this worker, if any (the others are queued).
    std::shared_ptr<MergeJob> BlockDone(long worker, SharedFacet& sf, tagSLintpos first, tagSLintpos end);
    // deferHold: the lane's hold is left to ReleaseDeferredHolds (see deferredHolds).
    void FinishSubtraction(SharedFacet& sf, bool deferHold = false);
    // A finish that let a merge go on this worker puts off its lane release (the pool's lock, and
    // the caller's wake-up when the lane frees up) until that merge has run: the next move's merges
    // wait for the merge, not for the release. Counted per thread; released by RunMerges after its
    // next merge and at its end, and by the one caller that does not go on to RunMerges.
    static thread_local int32_t deferredHolds;
    void ReleaseDeferredHolds(int32_t n);
    std::shared_ptr<MergeJob> TakeNext(std::vector<std::shared_ptr<MergeJob>>& ready);
    static thread_local std::vector<std::shared_ptr<MergeJob>> localReady;
    // Also publishes the forecast tops of the tiles the bars cover whole (colour: the tool's).
    void ConvertToBarMap(BassPacket& packet, const SubtractWorkingTile& block, BassBarMap& map, uint8_t colour);
    // Whether the board whose summary top cannot be changed (low, colour) cannot be by the time the
    // subtraction of ticket merges either, by its forecast.
    static bool ForecastCannotCut(const std::atomic<BassTopForecast>& forecast, std::uint64_t ticket,
                                  int32_t low, uint8_t colour);
    // Whether the mask of the subtraction of ticket shades tile g (lowest level of its bars low):
    // a board of it can be cut by its top, and no forecast by an earlier subtraction says otherwise.
    bool Cuttable(size_t g, int32_t low, uint8_t colour, std::uint64_t ticket) const;
    // Removes bars from the stock's list of tile tileNo on one board; the merge status.
    int32_t MergeBoard(long worker, int32_t tileNo, BassBarList& list, const BassBar* bars, size_t count);
    // Bookkeeping of a merged tile from the results of its two boards (X, Y); fx, fy: the tops
    // this subtraction forecast for them (kBassNoTop: none).
    void FinishTile(long worker, int32_t tileNo, const int32_t r[2], std::uint64_t ticket,
                    uint32_t fx = kBassNoTop, uint32_t fy = kBassNoTop);
    // After a forecast is left that no merge of its subtraction will hold against the board (a
    // ticket dropped, a block given up for want of memory): checks are no longer skipped.
    void StopSkipping() { skipOff_.store(true, std::memory_order_release); }
    int32_t GlobalTile(const SubtractWorkingTile& block, int32_t local) const {
        const int32_t w = block.Width();
        return BassTileNo(*stock->pExt, block.first.x + (local - 1) % w, block.first.y + (local - 1) / w);
    }

    // Merge order of the regions: per region, the subtractions finished there (read without the
    // lock: a merge whose turn it is goes ahead on the count alone) and the merges waiting for
    // one, each with the count of finished subtractions it waits for there. A lock per region: one
    // for the whole pipeline was taken by every block twice or more and every worker queued on it.
    struct alignas(64) RegionGate {
        BassSpinMutex lock;
        std::atomic<uint32_t> merged{0};
        std::vector<std::pair<uint32_t, std::shared_ptr<MergeJob>>> waiters;
    };
    int32_t regionsX_ = 0, regionsY_ = 0;
    int32_t gridColumns_ = 0; // the stock's columns when the pipeline was built
    std::unique_ptr<RegionGate[]> regions_;
    // Subtractions registered per region: written only by Register, which runs one ticket at a time.
    std::vector<uint32_t> regPushed_;
    // Registered subtractions in ticket order and whether each has finished merging; the
    // oldest unfinished one's ticket, read without the lock (only to decide a division). The
    // lock also guards the stock's changed range and cut total as subtractions finish.
    BassSpinMutex mergingMutex_;
    std::deque<std::pair<std::uint64_t, bool>> merging_;
    std::atomic<std::uint64_t> headTicket_{0};
    std::mutex toolMutex_;
    std::vector<tagfacets*> spareTools_;
    std::mutex packetMutex_;
    std::atomic<int32_t> packetCount_{0};
    // Per region: merges since the pipeline was built that may have turned a tile a mask left
    // out into one that can be cut (a top that does not dominate the one before, a forecast that
    // did not come true). Written only then: a mask and the merge after it read them from their
    // caches, where the per-tile tops were last written by merges on other workers.
    std::unique_ptr<std::atomic<uint32_t>[]> regBreaks_;
    std::atomic<bool> skipOff_{false};
    BassSpinMutex offerMutex_;
    std::vector<std::shared_ptr<MergeJob>> offered_;
    std::atomic<int32_t> offeredCount_{0}; // offered_.size(), read by the shading without the lock
    // Conversions that published forecasts: a shading narrows its mask only when this has moved.
    std::atomic<uint32_t> forecastsMade_{0};
    std::atomic<int64_t> jobs_{0};
    std::mutex jobMutex_;
    std::condition_variable jobsDone_;
};

// Holds the pipeline for as long as a task object that uses it exists, run or not:
// parked tasks that a pool restart drops are counted out as well.
class BassJobToken {
public:
    explicit BassJobToken(BassSubtract* s) : s_(s) { s_->JobStarted(); }
    BassJobToken(const BassJobToken&) = delete;
    BassJobToken& operator=(const BassJobToken&) = delete;
    ~BassJobToken() { s_->JobDone(); }
    BassSubtract* get() const { return s_; }

private:
    BassSubtract* s_;
};

struct BassSubtract::BlockJob {
    BassJobToken token; // first member: released after everything else the job holds
    std::shared_ptr<SharedFacet> sf;
    tagSLintpos first, end;
    std::uint64_t ticket;
    BassSubtractResult* result;
};

// Shared by the parts of one divided merge.
struct BassSubtract::MergeParts {
    BassJobToken token;
    std::shared_ptr<SharedFacet> sf;
    std::uint64_t ticket;
    BassSubtractResult* result;
    BassFreeList<BassBarMap>::Ptr map;
    BassFreeList<std::atomic<int32_t>>::Ptr counter;
    tagSLintpos first, end; // the whole block
};

// The parts of a division made ahead: the shared record (its bar map set at the hand-out), the
// parts' tasks and jobs, and how many of the block's tiles (its first) the dividing worker keeps.
// The parts hold copies of the rest, so the block's list stays whole until the hand-out.
struct BassSubtract::Division {
    std::shared_ptr<MergeParts> parts;
    std::vector<BassThreadPool::Task> tasks;
    std::vector<std::shared_ptr<MergeJob>> split;
    size_t own = 0;
};

// A deferred merge of one block, or one part of a divided one (then parts is set
// and the bar map is the shared one). Without a bar map the block has nothing to merge
// and only takes its turn.
struct BassSubtractMergeJob {
    BassJobToken token;
    std::shared_ptr<SharedFacet> sf;
    std::uint64_t ticket;
    BassSubtractResult* result;
    BassFreeList<BassBarMap>::Ptr map;
    BassFreeList<SubtractWorkingTile>::Ptr block;
    std::shared_ptr<BassSubtract::MergeParts> parts;
    tagSLintpos first{0, 0}, end{0, 0};
    std::unique_ptr<BassSubtract::Division> division; // made ahead (PrepareDivision)
    // A merge may be offered to two workers (queued for whichever frees up first, and kept by
    // the worker that let it go, to run next when nobody has): the first to claim it runs it.
    std::atomic<bool> claimed{false};
    bool Claim() { return !claimed.load(std::memory_order_relaxed) && !claimed.exchange(true, std::memory_order_acq_rel); }
};

// The boards epoch: raised whenever code outside the pipelines may write the boards, that is
// whenever a pipeline falls idle or a caller has waited for queued subtractions (the only
// times the boards may be written beside them), and after a merge that ran out of memory.
// Never 0.
uint64_t BassBoardsEpoch();
void BassBoardsMayChange();

// Z range of a board list: levels of its first and last element, (0, 0) when empty.
BassZRange BassListZRange(const BassBarList& list);
