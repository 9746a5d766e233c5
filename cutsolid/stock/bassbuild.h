// Build operations of the stock: the rasteriser's crossings are collected per tile as
// node pairs and turned into sorted board lists when the operation closes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassshader.h"

// One end of a collected piece: the BassBar payload first, the BZ code last.
struct BassBarNode {
    BassBarNode* next;
    tagNrm8x2s rec; // U normal, L normal, colour L, colour U, Aux, spare, AttrL, AttrU
    uint32_t bz;
    int32_t shell = 0; // closed shell of the triangle the piece came from (0 for one shell)
};

// Aux scratch bits while a node sits in the closing lists.
namespace BassNodeAux {
constexpr uint8_t Trace = 0x01;   // a level trace inside one tile
constexpr uint8_t Deleted = 0x02; // ignored from now on
} // namespace BassNodeAux

// Per-tile node lists of an open build, with their block pool. Nodes are never returned
// one by one: the pool is freed as a whole when the build closes.
struct BassCloseLists {
    static constexpr int32_t kBlockNodes = 30000;
    struct Block {
        Block* link;
        BassBarNode nodes[kBlockNodes];
    };

    explicit BassCloseLists(int32_t tileCnt);
    ~BassCloseLists();
    BassCloseLists(const BassCloseLists&) = delete;
    BassCloseLists& operator=(const BassCloseLists&) = delete;

    // Two linked nodes, lower then upper (lower->next == upper). Allocation failure throws.
    BassBarNode* TakePair();

    BassBarNode** heads; // nTileCnt + 1 list heads, indexed by tile number
    int32_t tileCnt;
    Block* blocks = nullptr;
    BassBarNode* freeList = nullptr;
    // Shell of the triangle being rasterised; the sink stamps it on the pieces.
    int32_t currentShell = 0;
    // Whether any piece was stamped with a shell: without, no tile has shells to unite.
    bool shellsStamped = false;
};

// Opening steps of a build (operation kind 1); returns 0.
int BassOpenBuild(SLbass* stock);
// Closing of a build: every touched tile's board lists, then the zero-width pass.
// Returns a negative status of the operation, else 0 (a built tile gives 0).
int BassCloseBuild(SLbass* stock);

// Span callback of the rasteriser while a build is open.
void BassBuildSink(SLbass* stock, int32_t count, const int32_t* z, const int32_t* w, const tagNrm8x2s* rec,
                   const int32_t* column, const int32_t* row);

// Final pass of a build: one task per tile row on the worker pool.
void ConvertZeroSolid(SLbass* stock);
void ConvertZeroSolidRow(SLbass* stock, int32_t row);

// Steps of closing one tile, exposed for their tests. Lists are pairs linked through
// their nodes (lower -> upper -> next lower).
void CloseBuildTile(SLbass* stock, BassCloseLists& lists, int32_t tileNo);
void FlatTracePrepass(BassBarNode* list);
// Deletes the pieces of a tile that lie inside another closed shell (walls and level
// traces only where they do, through new pieces for the rest), and of coinciding pieces
// of different shells those another one covers, so that overlapping shells build to their
// union; levels closer than sameLevel are one surface. A tile whose pieces all come from
// one shell is left as it is.
void KeepUnionOfShells(BassBarNode*& list, BassCloseLists& lists, double sameLevel);

// Closed shells of a triangle soup: per triangle the number of its shell (from 1; 0 when
// the soup is one shell), -1 for a repeat of an earlier triangle with the same winding,
// which adds nothing. Empty when there is nothing to unite, or when a shell is open,
// inconsistently wound or turned inward (such meshes are built piece by piece as before).
std::vector<int32_t> BassClosedShells(const std::vector<std::array<double, 9>>& triangles);
// Normalises the pair and inserts it into the sorted board list; false when it was dropped.
bool InsertClosePair(BassBarNode*& board, BassBarNode* pair);
void ResolveBoardPairs(BassBarNode*& board, BassCloseLists& lists);
void EmitBoardPairs(BassBarNode* board, BassBarList& out);
void InsertBoardElement(BassBarList& list, const BassBar& bar);
void CleanBoardList(BassBarList& list);

// Tile filter of the cut-feature search: one node per distinct tile number of the
// recorder's tile list, newest first; null for no list or when memory runs out. The
// stock form of the filter passes its active recorder's list.
ShadeTileQuad* BuildFeatureTileQuads(const SLbass* stock, const std::vector<int32_t>* tileList);
// The same for the tiles of the stock's active feature recorder (null without one).
ShadeTileQuad* BuildFeatureTileQuads(const SLbass* stock);
void FreeTileQuads(ShadeTileQuad* first);
