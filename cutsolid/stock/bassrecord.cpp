// Creation, clearing and destruction of the stock model, its resolution items and colours.
#include "cutsolid/stock/bassext.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>

#include "cutsolid/slcollision.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassbuild.h"
#include "cutsolid/stock/bassfeaturepick.h"
#include "cutsolid/stock/basspacket.h"
#include "cutsolid/stock/bassshadethread.h"

namespace {

// Manages the lifetime of the stock model and the settings kept in it. slCreateBass allocates the
// stock with its extension, work areas and worker counts; BassReleaseGrid drops what depends on
// the tile grid, and both slClearBass and slDestroyBass go through it. The resolution is stored as
// a single factor, and the item functions convert between it and levels 1 to 14 through one
// ascending table. The tile state functions keep one bit per tile that several threads may mark at
// once.
constexpr char kBassTag[12] = {'B', 'A', 'S', 'S', '2', '0', '0', '5', '0', '9', '2', '3'};
constexpr double kLevelTable[14] = {0.447, 0.632, 0.774, 0.894, 1.0, 1.414, 1.732,
                                    2.0,   2.236, 2.449, 3.0,   4.0, 5.0,   6.0};

// Level whose table value is nearest the factor, ties to the lower level. A factor coarser than
// the coarsest level is nearest to that level, not to the finest.
double LevelOfFactor(double factor) {
    if (factor < kLevelTable[0]) return 1.0;
    for (int i = 0; i < 13; ++i) {
        // The intervals are half open, so a factor equal to a table value gives exactly that
        // level. For 1.2, between 1.0 and 1.414, the distances are 0.2 and 0.214, giving level 5;
        // 1.3 gives level 6.
        if (kLevelTable[i] <= factor && factor < kLevelTable[i + 1])
            return factor - kLevelTable[i] <= kLevelTable[i + 1] - factor ? i + 1 : i + 2;
    }
    return 14.0;
}

} // namespace

double BassLevelFactor(long level) {
    // Levels count from 1 and the table from 0; the clamp keeps the index inside the table, so
    // level 0 acts as 1 and level 20 as 14.
    level = std::clamp(level, 1L, 14L);
    return kLevelTable[level - 1];
}

// The library's own bit array, so that other parts (the stock display, the model
// comparison) can read, clear and free it with the container functions.
tagBitmem* BassCreateTileState(int32_t bits) {
    tagBitmem* b = slCreateBitmem();
    if (!b) return nullptr;
    if (slBuildBitmem(b, bits) != 0) return slDestroyBitMem(b);
    return b;
}

void BassDestroyTileState(tagBitmem* bits) {
    slDestroyBitMem(bits);
}

void BassSetTileState(tagBitmem* bits, int32_t tileNo) {
    // The tile number itself is the bit index, so a map for tiles 1 to n needs n + 1 bits. Numbers
    // outside the map are ignored.
    if (!bits || !bits->data || tileNo < 0 || tileNo >= bits->bits) return;
    // Eight tiles share a byte: tile 10 is bit 2 of byte 1. The update must be atomic, or two
    // threads marking neighbouring tiles could lose one of the marks. Relaxed order makes no
    // promise about other data written before the mark.
    std::atomic_ref<unsigned char> byte(bits->data[tileNo / 8]);
    const auto bit = static_cast<unsigned char>(1u << (tileNo % 8));
    // Most merges find the bit set already: a plain read keeps the line shared between the
    // merging cores instead of each locked OR taking it over. Marks are cleared only with the
    // pool idle, so a set bit seen here stays set.
    if (byte.load(std::memory_order_relaxed) & bit) return;
    byte.fetch_or(bit, std::memory_order_relaxed);
}

bool BassTestTileState(const tagBitmem* bits, int32_t tileNo) {
    if (!bits || !bits->data || tileNo < 0 || tileNo >= bits->bits) return false;
    std::atomic_ref<unsigned char> byte(bits->data[tileNo / 8]);
    return (byte.load(std::memory_order_relaxed) >> (tileNo % 8)) & 1u;
}

// Needs a stock with an extension. Pointers are cleared as their objects go, because the stock
// outlives this call in slClearBass and slDestroyBass runs the same release again later. The
// pipeline, the work areas and the worker counts stay.
void BassReleaseGrid(SLbass* bass) {
    SLbassExt* e = bass->pExt;
    delete e->pBoards;
    e->pBoards = nullptr;
    BassDestroyTileState(e->pTileState);
    e->pTileState = nullptr;
    BassDestroyTileState(e->pBadTiles);
    e->pBadTiles = nullptr;
    delete e->pTileChain;
    e->pTileChain = nullptr;
    delete e->pTileRecords;
    e->pTileRecords = nullptr;
    // Its tile locks are sized for this grid.
    delete e->pShadeThread;
    e->pShadeThread = nullptr;
    delete e->pCloseLists;
    e->pCloseLists = nullptr;
    BassReleaseFeature(e);
    e->pAabbTree = slDestroyAABBTreeModel(e->pAabbTree);
}

SLbass* slCreateBass() {
    auto* bass = new (std::nothrow) SLbass{};
    if (!bass) return nullptr;
    std::memcpy(bass->szTag, kBassTag, sizeof kBassTag);
    bass->pExt = new (std::nothrow) SLbassExt{};
    if (!bass->pExt) {
        delete bass;
        return nullptr;
    }
    SLbassExt* e = bass->pExt;
    e->pWork = new (std::nothrow) BassWorkArea[kBassWorkAreas];
    e->pViewSec = new (std::nothrow) BassViewSec{};
    // From here on slDestroyBass can undo a partial creation, since the extension exists and
    // deleting a null pointer does nothing.
    if (!e->pWork || !e->pViewSec) return slDestroyBass(bass);
    for (int i = 0; i < kBassWorkAreas; ++i) {
        e->pWork[i].stock = bass;
        e->pWork[i].worker = i;
    }
    bass->dItem0 = 6.0;
    bass->dFactor = 1.0;
    // The count may be 0 when the system cannot tell; 0 and 1 both leave the extension's initial
    // worker counts. 8 threads give 8 and 7, while 32 are capped to 16 and 15.
    const unsigned h = std::thread::hardware_concurrency();
    if (h > 16) {
        e->nWorkers = 16;
        e->nWorkers1 = 15;
    } else if (h >= 2) {
        e->nWorkers = static_cast<int32_t>(h);
        e->nWorkers1 = static_cast<int32_t>(h) - 1;
    }
    return bass;
}

void slClearBass(SLbass* bass) {
    if (!bass || !bass->pExt) return;
    BassReleaseGrid(bass);
}

SLbass* slDestroyBass(SLbass* bass) {
    if (!bass) return nullptr;
    if (SLbassExt* e = bass->pExt) {
        // The grid and the pipeline are released through the extension, so it has to be deleted
        // after them.
        BassReleaseGrid(bass);
        BassReleasePipeline(e);
        delete e->pViewSec;
        delete[] e->pWork;
        delete e;
    }
    delete bass;
    return nullptr;
}

long slGetBassStructSize(long version) {
    return version != 0 ? 944 : 12680;
}

// Counterpart of slGetBassStructSize: the size returned for a nonzero version gives 0, the one for
// version 0 gives 1, and other sizes are refused with -1.
long slCheckCompatibleBass(long size) {
    if (size == 944) return 0;
    if (size == 12680) return 1;
    return -1;
}

void slResetBassItems(SLbass* bass, int which) {
    if (!bass) return;
    // 99 selects both items; an unknown number changes nothing.
    if (which == 0 || which == 99) bass->dItem0 = 6.0;
    if (which == 1 || which == 99) bass->dFactor = 1.0;
}

int slSetBassItems(SLbass* bass, int id, double value) {
    if (!bass) return -1;
    switch (id) {
    case 0:
        bass->dItem0 = 6.0;
        return 0;
    case 1:
        bass->dFactor = std::clamp(value, 0.1, 10.0);
        return 0;
    case 2:
        // The value is limited before the cast because converting a double outside the range of
        // long is undefined. A value of 6.9 is cut to level 6, which stores the factor 1.414.
        bass->dFactor = BassLevelFactor(static_cast<long>(std::clamp(std::trunc(value), -1e9, 1e9)));
        return 0;
    default:
        return -1;
    }
}

int slGetBassItems(SLbass* bass, int id, double* out) {
    if (!out) return -1;
    // These items describe the level table and not a stock, so they are answered before the null
    // check and work without one.
    switch (id) {
    case 3:
        *out = 1.0;
        return 0;
    case 4:
        *out = 14.0;
        return 0;
    case 5:
        // Searches for the level whose factor is 1.0, which in the present table is level 5.
        for (int i = 0; i < 14; ++i) {
            if (std::fabs(kLevelTable[i] - 1.0) < 1e-10) {
                *out = i + 1;
                break;
            }
        }
        return 0;
    default:
        break;
    }
    if (!bass) return -1;
    switch (id) {
    case 0:
        *out = bass->dItem0;
        return 0;
    case 1:
        *out = bass->dFactor;
        return 0;
    // A level set through item 2 reads back unchanged, while a factor set directly reports its
    // nearest level.
    case 2:
        *out = LevelOfFactor(bass->dFactor);
        return 0;
    // Grows with the square of the factor: 1.0 gives 33 and 2.0 gives 132.
    case 6:
        *out = bass->dFactor * bass->dFactor * 33.0;
        return 0;
    default:
        return -1;
    }
}

int slSetBassAllItems(SLbass* bass, tagBassItems* items) {
    bass->dItem0 = 6.0;
    // A negative factor means that the level decides: factor -1 with level 7 stores 1.732.
    bass->dFactor = items->factor >= 0.0 ? items->factor : BassLevelFactor(items->level);
    return 2;
}

int slGetBassAllItems(SLbass* bass, tagBassItems* items) {
    items->item0 = 6.0;
    items->factor = bass->dFactor;
    return 2;
}

void slSetBassWorkerCounts(SLbass* bass, int32_t parallel, int32_t subtraction) {
    if (!bass || !bass->pExt) return;
    // Negative counts are stored as 0.
    bass->pExt->nWorkers = std::max<int32_t>(parallel, 0);
    bass->pExt->nWorkers1 = std::max<int32_t>(subtraction, 0);
}

void slGetBassWorkerCounts(const SLbass* bass, int32_t* parallel, int32_t* subtraction) {
    if (!bass || !bass->pExt) return;
    if (parallel) *parallel = bass->pExt->nWorkers;
    if (subtraction) *subtraction = bass->pExt->nWorkers1;
}

int slChangeColorBass(SLbass* bass, int colour) {
    if (!bass || !bass->pExt) return -1;
    SLbassExt* e = bass->pExt;
    // A stock without boards has nothing to recolour, which counts as success.
    if (!e->pBoards) return 0;
    // Only the low eight bits are used, so 0x105 becomes 5.
    const auto c = static_cast<uint8_t>(colour & 0xFF);
    for (int32_t t = 1; t <= e->nTileCnt; ++t) {
        for (BassBarList* list : {&e->pBoards->xBoards[t], &e->pBoards->yBoards[t]}) {
            for (BassBar& b : *list) {
                // A zero colour stays zero, and the two sides of a bar are tested separately.
                // Recolouring with 0 therefore cannot be undone by a later call, which would skip
                // those bars.
                if (b.colL) b.colL = c;
                if (b.colU) b.colU = c;
            }
        }
    }
    return 0;
}
