// Asynchronous subtraction pipeline of a stock: its result slots, status accounting,
// Z maps and the block layout of a push.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/basspacket.h"

// Result slot of one subtraction, or of the stock as a whole.
struct BassSubtractResult {
    int32_t status = 0;
    bool ready = false;
    std::mutex mutex;
    std::condition_variable cv;

    // 0 leaves the status; a negative status is replaced only by another negative one.
    void Combine(int32_t a);
    void Signal();
    int32_t Wait();
};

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
};

// Tile window of a push and its division into blocks of at most 32 x 32 tiles.
struct BassBlockLayout {
    int32_t x0, x1, y0, y1;  // window [x0, x1) x [y0, y1)
    int32_t size;            // 8, 16 or 32
    int32_t nx, bw;          // block columns and their width
    int32_t ny, bh;          // block rows and their height
};

// Window of a tool box (body coordinates) with a two-tile margin, clamped to the grid.
BassBlockLayout BassLayoutBlocks(const SLbass* stock, const qxpos& min, const qxpos& max);
BassBlockLayout BassLayoutWindow(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
// Sizes of the parts a deferred merge of n tiles is divided into (the head part last).
std::vector<int32_t> BassDivideParts(int32_t n);

using BassZRange = std::pair<int32_t, int32_t>;

class BassSubtract {
public:
    explicit BassSubtract(SLbass* stock);
    ~BassSubtract();

    // One packet record per possible worker, so a pool restarted with more workers
    // never indexes past the vector.
    std::vector<BassPacket> packets;
    std::vector<BassZRange> zMapX, zMapXNext, zMapY, zMapYNext;
    std::vector<bool> zMapXDirty, zMapYDirty;
    BassSubtractResult status;
    double cutTotal = 0.0;
    bool cutCounting = false;

    SLbass* stock;

    void UpdateZMap();
    int32_t GetResult();

    // Jobs of this pipeline that are queued or running; the pipeline is freed only
    // when none is left.
    void JobStarted() { jobs_.fetch_add(1, std::memory_order_acq_rel); }
    void JobDone();
    void WaitForJobs();

private:
    std::atomic<int64_t> jobs_{0};
    std::mutex jobMutex_;
    std::condition_variable jobsDone_;
};

// Z range of a board list: levels of its first and last element, (0, 0) when empty.
BassZRange BassListZRange(const BassBarList& list);
