/*
 * Merges cut packets into the bar lists of a stock's tiles and repairs the normals the merge
 * marks. For each tile, the x board and then the y board have their records turned into bars and
 * swept into the existing list through one shared cursor. Changed tiles then get their own marks
 * applied and widen the worker's changed window. Marks on neighbouring tiles are held back for a
 * separate call, and a single list can also be merged directly.
 */
#include "cutsolid/stock/bassmerge.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/stock/bassboolean.h"
#include "cutsolid/stock/basspacket.h"

namespace {

// Halves round away from zero, so opposite normals stay mirror images: 2.5 gives 3 and -2.5 gives
// -3.
int8_t RoundAway(double v) {
    return static_cast<int8_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Element of the list whose level is exactly z, found by bisection; null when none.
BassBar* FindLevel(BassBarList& list, int32_t z) {
    // The list must be sorted by rising level. The search stops at the first level not below z, so
    // equality still has to be checked.
    auto it = std::lower_bound(list.begin(), list.end(), z,
                               [](const BassBar& b, int32_t level) { return BarLevel(b) < level; });
    return it != list.end() && BarLevel(*it) == z ? &*it : nullptr;
}

BassBarList* Board(SLbass* stock, int32_t tileNo, int32_t board) {
    BassBoards* b = stock->pExt->pBoards;
    if (!b) return nullptr;
    return board == 128 ? &b->xBoards[static_cast<size_t>(tileNo)] : &b->yBoards[static_cast<size_t>(tileNo)];
}

} // namespace

// Flattens a normal into the plane of its board and rescales it to length 127. On an x board (30,
// 100, 40) loses its y part; the length is 50, giving (76, 0, 102). A zero z part becomes straight
// up, which also rules out dividing by zero.
void BassWallNormal(int8_t nrm[3], bool xBoard) {
    if (nrm[2] == 0) {
        nrm[0] = nrm[1] = 0;
        nrm[2] = 127;
        return;
    }
    const int along = xBoard ? 0 : 1;
    const double a = nrm[along], k = nrm[2];
    const double len = std::sqrt(a * a + k * k);
    nrm[0] = nrm[1] = 0;
    nrm[along] = RoundAway(a * 127.0 / len);
    nrm[2] = RoundAway(k * 127.0 / len);
}

void FinishMergedTile(SLbass* stock, int32_t tileNo, BassNormalMarks& marks, int32_t& minX, int32_t& minY,
                      int32_t& maxX, int32_t& maxY) {
    SLbassExt* e = stock->pExt;
    if (e->pTileState) BassSetTileState(e->pTileState, tileNo);
    for (const BassNormalMark& m : marks.sameTile) {
        if (BassBarList* list = Board(stock, tileNo, m.board)) {
            if (BassBar* b = FindLevel(*list, m.z)) {
                b->nrmU[0] = b->nrmU[1] = 0;
                b->nrmU[2] = 127;
            }
        }
    }
    // The marks belong to this tile alone; left in place, they would be applied to the next tile
    // this worker finishes.
    marks.sameTile.clear();
    // Tile numbers start at 1 and run along rows: with 10 columns, tile 23 is column 2, row 2.
    const int32_t column = (tileNo - 1) % e->nTileCntX;
    const int32_t row = (tileNo - 1) / e->nTileCntX;
    if (minX < 0) {
        minX = maxX = column;
        minY = maxY = row;
    } else {
        minX = std::min(minX, column);
        minY = std::min(minY, row);
        maxX = std::max(maxX, column);
        maxY = std::max(maxY, row);
    }
}

void FixNeighbourNormals(BassNormalMarks& marks, SLbass* stock) {
    FixNeighbourNormals(marks.neighbour, stock);
}

void FixNeighbourNormals(std::vector<BassNormalMark>& marks, SLbass* stock) {
    const int32_t count = stock->pExt->nTileCnt;
    for (const BassNormalMark& m : marks) {
        // A mark may name a tile outside the grid, and Board does not check its index.
        if (m.tile < 1 || m.tile > count) continue;
        if (BassBarList* list = Board(stock, m.tile, m.board))
            if (BassBar* b = FindLevel(*list, m.z)) BassWallNormal(b->nrmU, m.board == 128);
    }
    marks.clear();
}

BassPacketList* BassTileRecords(SLbassExt* e, int32_t tileNo, int32_t board) {
    BassPacketTable* table = e->pTileRecords;
    if (!table || tileNo < 1 || table->width <= 0) return nullptr;
    // A window offset puts tiles before the window at negative slots: never index with those.
    const int64_t i = tileNo - 1;
    // With width 10, offX 2 and offY 1, tile 23 has i = 22 and slot 2 + (1 + 2) * 10 + 2 = 34.
    const int64_t slot = table->offX + (table->offY + i / table->width) * table->width + i % table->width;
    std::vector<BassPacketList>& lists = board == 128 ? table->xLists : table->yLists;
    if (slot < 0 || slot >= static_cast<int64_t>(lists.size())) return nullptr;
    return &lists[static_cast<size_t>(slot)];
}

// Returns 0 both for a finished sweep and when there is nothing to merge; only a failed sweep
// gives another value. The packet buffer belongs to the worker, so each concurrent call needs its
// own worker index.
int MergeBoardOfTile(BassMergeCursor& c, int32_t board) {
    SLbassExt* e = c.stock->pExt;
    BassBarList* list = Board(c.stock, c.tile, board);
    if (!list || list->empty()) return 0;
    BassBarList& packet = e->pWork[c.worker].packet;
    packet.clear();
    BassPacketList* records = BassTileRecords(e, c.tile, board);
    if (!records) return 0;
    thread_local BassPacketScratch scratch;
    if (records->ToBars(scratch, BarLevel(list->front()), BarLevel(list->back()), packet) != 0)
        packet.clear(); // an inconsistent packet cuts nothing
    if (packet.empty()) return 0;
    c.board = -1;
    return MergeSweep(c, *list, packet);
}

// Returns 1 only if the tile changed. A failed sweep is reported through area.status, with a
// return of 0, and skips the remaining board.
int MergeTileBoards(SLbass* stock, int32_t worker, int32_t tileNo) {
    SLbassExt* e = stock->pExt;
    BassWorkArea& area = e->pWork[worker];
    // One cursor serves both boards, so its changed flag and removed amount cover the whole tile.
    BassMergeCursor c = BassSetupMergeCursor(stock, tileNo, worker, e->bCutCount, &area.marks);
    for (int32_t board : {128, 0}) {
        if (MergeBoardOfTile(c, board) != 0) {
            area.status = -1;
            return 0;
        }
    }
    if (!c.changed) return 0;
    FinishMergedTile(stock, tileNo, area.marks, area.chgMinX, area.chgMinY, area.chgMaxX, area.chgMaxY);
    if (c.accumulate) area.removed += c.removed;
    return 1;
}

int MergePacketIntoList(SLbass* stock, int32_t tileNo, BassBarList& list, const BassBarList& packet,
                        double& cutTotal, BassNormalMarks& marks, int16_t accumulate) {
    return MergePacketIntoList(stock, tileNo, list, packet.data(), packet.size(), cutTotal, marks, accumulate);
}

// Returns 1 for a change, 0 for none and -1 for a failed sweep. It does not call FinishMergedTile,
// so the marks stay with the caller.
int MergePacketIntoList(SLbass* stock, int32_t tileNo, BassBarList& list, const BassBar* bars, size_t count,
                        double& cutTotal, BassNormalMarks& marks, int16_t accumulate) {
    BassMergeCursor c = BassSetupMergeCursor(stock, tileNo, 0, accumulate, &marks);
    if (list.empty() || count == 0) return 0;
    c.board = -1;
    if (MergeSweep(c, list, bars, count) != 0) return -1;
    if (!c.changed) return 0;
    if (accumulate) cutTotal += c.removed;
    return 1;
}
