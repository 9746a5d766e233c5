// Result store of the model comparison: per-task pools of 512-entry blocks, a tile table of
// element lists, and the aggregate computed on first query.
#include "cutsolid/slbassanalysis.h"

#include <algorithm>
#include <new>

namespace {
// Gathers the deviations reported by several comparison tasks and hands them back tile by tile,
// together with totals. Each append links an element into its tile's list, while its memory,
// maximum and count belong to the reporting task's slot. The tile table points into those slots'
// pools, so pools and table are dropped together. Totals are cached at the first query, so appends
// made after it do not show in them until the store is reset and filled again.
constexpr int32_t kPoolBlock = 512;
}

// Entries are handed out in sequence from the newest block and freed only with the whole pool, so
// pointers to them hold until then.
struct CBassModelCompInfo::ELM_POOL {
    struct ElmBlock {
        ElmBlock* previous;
        ELM_DATA items[kPoolBlock];
    };
    struct TileBlock {
        TileBlock* previous;
        TILE_DATA items[kPoolBlock];
    };
    ElmBlock* elms = nullptr;
    // Starting with a full count makes the first take allocate a block, without a special case for
    // the empty chain.
    int32_t elmsUsed = kPoolBlock;
    TileBlock* tiles = nullptr;
    int32_t tilesUsed = kPoolBlock;

    ~ELM_POOL() {
        while (elms) {
            ElmBlock* p = elms->previous;
            delete elms;
            elms = p;
        }
        while (tiles) {
            TileBlock* p = tiles->previous;
            delete tiles;
            tiles = p;
        }
    }
    ELM_DATA* TakeElm() {
        if (elmsUsed == kPoolBlock) {
            auto* b = new (std::nothrow) ElmBlock{};
            if (!b) return nullptr;
            b->previous = elms;
            elms = b;
            elmsUsed = 0;
        }
        return &elms->items[elmsUsed++];
    }
    TILE_DATA* TakeTile() {
        if (tilesUsed == kPoolBlock) {
            // The braces clear the block, so a new tile head starts with the null pointers
            // AppendElm tests for.
            auto* b = new (std::nothrow) TileBlock{};
            if (!b) return nullptr;
            b->previous = tiles;
            tiles = b;
            tilesUsed = 0;
        }
        return &tiles->items[tilesUsed++];
    }
};

CBassModelCompInfo::CBassModelCompInfo() = default;

CBassModelCompInfo::~CBassModelCompInfo() {
    Reset();
}

// Also cleans up after a partly failed Initialize; a repeated call finds null pointers and zero
// counts.
void CBassModelCompInfo::Reset() {
    DestroyThreads();
    DestroyTiles();
    delete result_;
    result_ = nullptr;
    iterTile_ = -1;
    iterElm_ = nullptr;
}

void CBassModelCompInfo::DestroyThreads() {
    if (!threads_) return;
    for (int32_t i = 0; i < threadCount_; ++i)
        delete threads_[i].pool;
    delete[] threads_;
    threads_ = nullptr;
    threadCount_ = 0;
}

void CBassModelCompInfo::DestroyTiles() {
    // The tile heads live in the threads' pools.
    if (threads_) DestroyThreads();
    delete[] tiles_;
    tiles_ = nullptr;
    tileCount_ = 0;
}

bool CBassModelCompInfo::Initialize(long tileCount, long threadCount) {
    Reset();
    if (tileCount < 0 || threadCount < 0) return false;
    threads_ = new (std::nothrow) THREAD_DATA[static_cast<size_t>(threadCount)]();
    tiles_ = new (std::nothrow) TILE_DATA*[static_cast<size_t>(tileCount)]();
    if ((threadCount && !threads_) || (tileCount && !tiles_)) {
        Reset();
        return false;
    }
    // The counts are set only once both arrays exist; until then no pool has been created, so an
    // early Reset has just the arrays to delete.
    threadCount_ = static_cast<int32_t>(threadCount);
    tileCount_ = static_cast<int32_t>(tileCount);
    return true;
}

// Slot 0 stays unused because tiles count from 1: a tileCount of 5 admits tiles 1 to 4.
CBassModelCompInfo::TILE_DATA* CBassModelCompInfo::GetTile(long tile) const {
    return tile >= 1 && tile < tileCount_ ? tiles_[tile] : nullptr;
}

// An element with a tile or thread out of range, or one that gets no memory, is dropped without
// notice to the caller.
void CBassModelCompInfo::AppendElm(long thread, long tile, double value, const qxpos& p1, const qxpos& p2) {
    if (tile <= 0 || tile >= tileCount_ || thread < 0 || thread >= threadCount_) return;
    THREAD_DATA& t = threads_[thread];
    if (!t.pool) {
        t.pool = new (std::nothrow) ELM_POOL();
        if (!t.pool) return;
    }
    TILE_DATA* head = tiles_[tile];
    if (!head) {
        // The head comes from the pool of whichever task reaches the tile first, and later
        // elements may come from other pools.
        head = t.pool->TakeTile();
        if (!head) return;
        tiles_[tile] = head;
    }
    ELM_DATA* e = t.pool->TakeElm();
    if (!e) return;
    *e = ELM_DATA{nullptr, value, p1, p2};
    if (head->last)
        head->last->next = e;
    else
        head->first = e;
    head->last = e;
    // The sign picks the maximum: 0.2 can raise gougeMax to 0.2, and -0.3 can raise uncutMax to
    // 0.3.
    if (value > 0)
        t.gougeMax = std::max(t.gougeMax, value);
    else
        t.uncutMax = std::max(t.uncutMax, -value);
    ++t.count;
}

void CBassModelCompInfo::GetInit() {
    iterTile_ = -1;
    iterElm_ = nullptr;
}

// Elements come in tile order, then in the order they were appended. After the last one iterTile_
// rests at tileCount_, so further calls return false until GetInit.
bool CBassModelCompInfo::GetNext(double& value, qxpos& p1, qxpos& p2) {
    ELM_DATA* e = iterElm_ ? iterElm_->next : nullptr;
    while (!e) {
        if (iterTile_ >= tileCount_) return false;
        ++iterTile_;
        if (iterTile_ >= tileCount_) return false;
        // A head can have an empty list if its first element got no memory; the loop then simply
        // tries the next tile.
        if (const TILE_DATA* t = GetTile(iterTile_)) e = t->first;
    }
    iterElm_ = e;
    value = e->value;
    p1 = e->p1;
    p2 = e->p2;
    return true;
}

void CBassModelCompInfo::AggregateResult() {
    if (!result_) result_ = new (std::nothrow) RESULT{};
    if (!result_) return;
    *result_ = RESULT{0.0, 0.0, 0};
    for (int32_t i = 0; i < threadCount_; ++i) {
        result_->gougeMax = std::max(result_->gougeMax, threads_[i].gougeMax);
        result_->uncutMax = std::max(result_->uncutMax, threads_[i].uncutMax);
        result_->count += threads_[i].count;
    }
}

long CBassModelCompInfo::GetCount() {
    if (!result_) AggregateResult();
    // Zero can also mean that the aggregate could not be allocated; the next query tries again.
    return result_ ? result_->count : 0;
}

double CBassModelCompInfo::GetGougeMax() {
    if (!result_) AggregateResult();
    return result_ ? result_->gougeMax : 0.0;
}

double CBassModelCompInfo::GetUncutMax() {
    if (!result_) AggregateResult();
    return result_ ? result_->uncutMax : 0.0;
}
