// Tile merges: packets into boards, the bookkeeping of a merged tile (tile-state bit,
// normal fix-ups, changed range) and the feature hit test that a search runs instead.
#pragma once

#include "cutsolid/stock/bassext.h"

// Rewrites a wall's U normal to lie in the board's plane, scaled to length 127
// (components rounded half away from zero); a normal without vertical component
// becomes (0, 0, 127).
void BassWallNormal(int8_t nrm[3], bool xBoard);

// Marks tile t changed: its tile-state bit, the same-tile normal fixes (U normal
// (0, 0, 127)), and the changed column/row range (lowest column -1 = none).
void FinishMergedTile(SLbass* stock, int32_t tileNo, BassNormalMarks& marks, int32_t& minX, int32_t& minY,
                      int32_t& maxX, int32_t& maxY);

// Applies the neighbour normal fixes collected by merges, then empties them.
void FixNeighbourNormals(BassNormalMarks& marks, SLbass* stock);
void FixNeighbourNormals(std::vector<BassNormalMark>& marks, SLbass* stock);

struct BassMergeCursor;
struct BassPacketList;

// Tile t's packet list of one board (128 X, 0 Y) in the stock's packet table; null
// without a table or when the table's window does not hold the tile.
BassPacketList* BassTileRecords(SLbassExt* e, int32_t tileNo, int32_t board);

// Merges tile t's cut packets (from the stock's packet table) into both of its boards
// on work area `worker`. 1: the tile changed; 0: unchanged, or a board list was broken
// (then the work area's status is -1).
int MergeTileBoards(SLbass* stock, int32_t worker, int32_t tileNo);

// Merges one board (128 X, 0 Y) of the cursor's tile, building the packet for the
// list's Z range into the cursor's work area. 0: done or nothing to cut; -1: broken list.
int MergeBoardOfTile(BassMergeCursor& cursor, int32_t board);

// Merges a ready packet into a stock list for a caller with its own merge record.
// -1 broken list; 0 unchanged (also when either list is empty); 1 changed, the
// removed area then added to cutTotal when accumulate is set. The caller finishes the tile.
int MergePacketIntoList(SLbass* stock, int32_t tileNo, BassBarList& list, const BassBarList& packet,
                        double& cutTotal, BassNormalMarks& marks, int16_t accumulate);
// The same for count bars of a packet at bars.
int MergePacketIntoList(SLbass* stock, int32_t tileNo, BassBarList& list, const BassBar* bars, size_t count,
                        double& cutTotal, BassNormalMarks& marks, int16_t accumulate);

// Feature hit test of tile t: marks every pending pick of the active recorder that the
// tile's cut packets reach, and sets the stock's operation status to 1 on a hit.
// 0; -1 without a stock.
int TestFeaturesOfTile(SLbass* stock, int32_t unused, int32_t tileNo);

// Whether a tool packet of a board reaches element e of a pick with flag byte m.
bool BassPacketReachesElement(const BassBarList& packet, const BassBar& e, uint8_t m);
