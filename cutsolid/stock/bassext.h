// Private extension of the stock model: grid, boards, work areas and operation state.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/stock/bassbar.h"

// Element vectors of every tile, indexed by tile number; vector 0 stays empty.
struct BassBoards {
    std::vector<BassBarList> xBoards;
    std::vector<BassBarList> yBoards;
};

// One normal fix-up: tile number (or unused), board code (128 X, 0 Y), Z level.
struct BassNormalMark {
    int32_t tile;
    int32_t board;
    int32_t z;
};

struct BassNormalMarks {
    std::vector<BassNormalMark> neighbour;
    std::vector<BassNormalMark> sameTile;
};

// Per-thread work area; 16 per stock, indexed by worker index.
struct BassWorkArea {
    SLbass* stock = nullptr;
    int32_t chainStart = 0;
    int32_t changedTiles = 0;
    int32_t worker = 0;
    BassNormalMarks marks;
    BassNormalMarks mergeMarks;
    int32_t chgMinX = -1, chgMinY = 0, chgMaxX = 0, chgMaxY = 0;
    double removed = 0.0;
    int32_t status = 0;
    BassBarList packet = BassBarList(2);
};

// Section-view settings of the stock.
struct BassViewSec {
    int32_t mode = 0;
    int32_t axis = 0;
    qxpos point{0, 0, 0};
    int32_t side = 0;
    int32_t flag = 0;
};

struct BassCloseLists;
struct tagaabbtreemodel;
class CBassFeaturePick;
class CBassFeature;
class BassShadeThread;
class BassPacketTable;
class BassSubtract;

constexpr int kBassWorkAreas = 16;

struct SLbassExt {
    int32_t nTileCntX = 0;
    int32_t nTileCntY = 0;
    std::vector<int32_t>* pTileChain = nullptr;
    BassBoards* pBoards = nullptr;
    BassCloseLists* pCloseLists = nullptr;
    tagaabbtreemodel* pAabbTree = nullptr;
    tagBitmem* pTileState = nullptr; // bits are set by several workers at once: use the atomic helpers
    int32_t nChgMinX = -1, nChgMinY = 0, nChgMaxX = 0, nChgMaxY = 0;
    double dInvTileSize = 0.0;
    double dZScale = 0.0;
    double dZStep = 0.0;
    int32_t nTileCnt = 0;
    int32_t nPickTileX = 0, nPickTileY = 0;
    int32_t nPickLevel = 0;
    int16_t bPickHit = 0;
    CBassFeaturePick* pFeature = nullptr;
    CBassFeature* pFeaturePick = nullptr;
    BassViewSec* pViewSec = nullptr;
    int32_t nChainHead = -1;
    int32_t nOpType = 0;
    int32_t nOpStatus = 0;
    double dCutTotal = 0.0;
    int16_t bCutCount = 0;
    int32_t nWorkers = 0;
    BassWorkArea* pWork = nullptr; // kBassWorkAreas entries
    int32_t nChainLen = 0;
    int32_t nWorkers1 = 0;
    BassShadeThread* pShadeThread = nullptr;
    tagBitmem* pBadTiles = nullptr;
    int32_t nFeatureCalls = 0;
    BassPacketTable* pTileRecords = nullptr;
    BassSubtract* pSubtract = nullptr;
};

// Tile numbers are 1 + column + row * nTileCntX.
inline int32_t BassTileNo(const SLbassExt& e, int32_t column, int32_t row) {
    return 1 + column + row * e.nTileCntX;
}

// Grid set-up shared by both forms and by tile expansion.
// Tile pitch slFormBass gives the stock for a plan range of dx by dy.
double BassFormPitch(const SLbass* bass, double dx, double dy);
int BassSetupGrid(SLbass* bass, double ex, double ey, double ez, double pitch, const qxpos& min,
                  const qxpos& max, const qxpos& origin);
// Frees the grid and everything that depends on it; placement and items survive.
void BassReleaseGrid(SLbass* bass);
// Tile-state bits, safe to set from several workers.
tagBitmem* BassCreateTileState(int32_t bits);
void BassDestroyTileState(tagBitmem* bits);
void BassSetTileState(tagBitmem* bits, int32_t tileNo);
bool BassTestTileState(const tagBitmem* bits, int32_t tileNo);
// Factor of a resolution level (clamped to 1 .. 14).
double BassLevelFactor(long level);
double BassPitchForRange(const qxpos& min, const qxpos& max, double item0, double factor);
// Frees the stock's subtraction pipeline after its queued and running jobs have ended.
void BassReleasePipeline(SLbassExt* e);
