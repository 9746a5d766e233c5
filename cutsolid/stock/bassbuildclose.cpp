// Build operations: the node pool, the rasteriser's sink, opening and closing a build,
// closing one tile (flat-trace pre-pass, sorting, bad-tile scan, resolve, emit, clean,
// check) and the zero-width pass.
#include "cutsolid/stock/bassbuild.h"

#include <algorithm>
#include <new>

#include "cutsolid/slbass.h"
#include "cutsolid/stock/basscheck.h"
#include "cutsolid/stock/bassnode.h"

using namespace bassnode;

BassCloseLists::BassCloseLists(int32_t tileCnt) : heads(new BassBarNode*[tileCnt + 1]()), tileCnt(tileCnt) {}

BassCloseLists::~BassCloseLists() {
    while (blocks) {
        Block* next = blocks->link;
        delete blocks;
        blocks = next;
    }
    delete[] heads;
}

BassBarNode* BassCloseLists::TakePair() {
    if (!freeList || !freeList->next) {
        // A fresh block threads all of its nodes onto the free list; a lone leftover node
        // stays there and is used up as the lower node of the next pair.
        auto* block = new Block;
        block->link = blocks;
        blocks = block;
        for (int32_t i = kBlockNodes - 1; i >= 0; --i) {
            block->nodes[i].next = freeList;
            freeList = &block->nodes[i];
        }
    }
    BassBarNode* lower = freeList;
    BassBarNode* upper = lower->next;
    freeList = upper->next;
    lower->next = upper;
    upper->next = nullptr;
    return lower;
}

int BassOpenBuild(SLbass* stock) {
    if (!stock || !stock->pExt) return -1;
    SLbassExt* e = stock->pExt;
    // Without a grid the sink would have no lists to file into.
    if (!e->pBoards || !e->pTileChain || e->nTileCnt <= 0) return -502;
    e->nOpType = 1;
    e->nOpStatus = 0;
    e->nChainLen = 0;
    delete e->pCloseLists;
    e->pCloseLists = nullptr;
    e->pCloseLists = new BassCloseLists(e->nTileCnt);
    return 0;
}

void BassBuildSink(SLbass* stock, int32_t count, const int32_t* z, const int32_t* w, const tagNrm8x2s* rec,
                   const int32_t* column, const int32_t* row) {
    SLbassExt* e = stock->pExt;
    BassCloseLists* lists = e->pCloseLists;
    if (!lists) return;
    if (lists->currentShell != 0) lists->shellsStamped = true;
    uint32_t pendingCode = 0;
    tagNrm8x2s pendingRec{};
    bool pendingOk = false;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t level = std::clamp(z[i], 0, kBassTopLevel);
        const uint32_t code = BarCode(w[i] & 0x7FF, level);
        int32_t tile = -1;
        if (column[i] >= 0 && column[i] < e->nTileCntX && row[i] >= 0 && row[i] < e->nTileCntY) {
            tile = BassTileNo(*e, column[i], row[i]);
            if (tile < 1 || tile > e->nTileCnt) tile = -1;
        }
        if (i % 2 == 0) {
            pendingOk = tile > 0;
            pendingCode = code;
            pendingRec = rec[i];
            continue;
        }
        if (tile <= 0 || !pendingOk) continue;
        if (!lists->heads[tile]) {
            (*e->pTileChain)[tile] = e->nChainHead;
            e->nChainHead = tile;
            ++e->nChainLen;
        }
        BassBarNode* lower = lists->TakePair();
        BassBarNode* upper = lower->next;
        lower->rec = pendingRec;
        lower->bz = pendingCode;
        upper->rec = rec[i];
        upper->bz = code;
        lower->shell = upper->shell = lists->currentShell;
        upper->next = lists->heads[tile];
        lists->heads[tile] = lower;
    }
}

void FlatTracePrepass(BassBarNode* list) {
    for (N* p = list; p; p = NextPair(p)) {
        if (Del(p) || !H(p)) continue;
        if (Wid(p) + Wid(Up(p)) == kBassFullWidth) {
            KillPair(p);
            continue;
        }
        for (N* q = NextPair(p); q; q = NextPair(q)) {
            if (Del(q) || !H(q)) continue;
            if (Wid(q) + Wid(Up(q)) == kBassFullWidth) {
                KillPair(q);
                continue;
            }
            const bool sameBoard = ((p->rec.aux ^ q->rec.aux) & BassAux::XBoard) == 0;
            if (!sameBoard || Lvl(q) != Lvl(p)) continue;
            if (Wid(Up(q)) + Wid(p) == kBassFullWidth) {
                TakeCode(Up(q), Up(p));
            } else if (Wid(q) + Wid(Up(p)) == kBassFullWidth) {
                TakeCode(q, p);
            } else {
                continue;
            }
            KillPair(p);
            break;
        }
    }
}

namespace {

// A pair whose upper node is deleted lies on its lower level.
int32_t PairTop(const N* pair) {
    return Del(pair->next) ? Lvl(pair) : Lvl(pair->next);
}

bool BoardShowsOverlap(N* board) {
    N* prev = nullptr;
    for (N* p = board; p; p = NextPair(p)) {
        if (prev) {
            const bool prevSpans = PairTop(prev) != Lvl(prev);
            const bool curSpans = PairTop(p) != Lvl(p);
            if (prevSpans || curSpans) {
                if (Lvl(p) < PairTop(prev)) return true;
            } else if (Wid(prev) == 0 && Wid(p) == 0) {
                return true;
            }
        }
        prev = p;
    }
    return false;
}

} // namespace

void CloseBuildTile(SLbass* stock, BassCloseLists& lists, int32_t tileNo) {
    SLbassExt* e = stock->pExt;
    N* list = lists.heads[tileNo];
    lists.heads[tileNo] = nullptr;
    // Faces that two bodies share meet within a micrometre.
    if (lists.shellsStamped) KeepUnionOfShells(list, lists, std::max(2.0, 1e-3 * e->dZScale));
    FlatTracePrepass(list);

    N* xBoard = nullptr;
    N* yBoard = nullptr;
    for (N* p = list; p;) {
        N* next = NextPair(p);
        if (!Del(p)) InsertClosePair(Has(p, BassAux::XBoard) ? xBoard : yBoard, p);
        p = next;
    }

    if (e->pBadTiles && (BoardShowsOverlap(xBoard) || BoardShowsOverlap(yBoard)))
        BassSetTileState(e->pBadTiles, tileNo);

    BassBarList& xs = e->pBoards->xBoards[tileNo];
    BassBarList& ys = e->pBoards->yBoards[tileNo];
    if (tileNo > 0) {
        if (xBoard) {
            ResolveBoardPairs(xBoard, lists);
            EmitBoardPairs(xBoard, xs);
        }
        if (yBoard) {
            ResolveBoardPairs(yBoard, lists);
            EmitBoardPairs(yBoard, ys);
        }
    }
    CleanBoardList(xs);
    CleanBoardList(ys);
    // A board whose crossings did not close into runs loses its material rather than
    // keep a list that every reader would misinterpret.
    if (BassCheckBoardList(xs) != 0) xs.clear();
    if (BassCheckBoardList(ys) != 0) ys.clear();
}

void ConvertZeroSolidRow(SLbass* stock, int32_t row) {
    SLbassExt* e = stock->pExt;
    for (int32_t c = 0; c < e->nTileCntX; ++c) {
        const int32_t t = BassTileNo(*e, c, row);
        for (BassBarList* list : {&e->pBoards->xBoards[t], &e->pBoards->yBoards[t]}) {
            for (size_t k = 0; k + 1 < list->size(); ++k) {
                BassBar& a = (*list)[k];
                BassBar& b = (*list)[k + 1];
                if ((a.aux & BassAux::Up) && BarRawWidth(a) == 0 && (b.aux & BassAux::Low) &&
                    BarRawWidth(b) == 0) {
                    a.bz = BarCode(1, BarLevel(a));
                    b.bz = BarCode(1, BarLevel(b));
                }
            }
        }
    }
}

void ConvertZeroSolid(SLbass* stock) {
    SLbassExt* e = stock->pExt;
    if (!e->pBoards) return;
    // A pool without workers would never run the tasks and the wait would not return.
    if (slBassThreadPoolGetSize() == 0) {
        for (int32_t r = 0; r < e->nTileCntY; ++r)
            ConvertZeroSolidRow(stock, r);
        return;
    }
    slBassThreadPoolWait();
    for (int32_t r = 0; r < e->nTileCntY; ++r)
        slBassThreadPoolPush([stock, r](long) { ConvertZeroSolidRow(stock, r); });
    slBassThreadPoolWait();
}

int BassCloseBuild(SLbass* stock) {
    if (!stock || !stock->pExt) return -1;
    SLbassExt* e = stock->pExt;
    int result = 0;
    if (BassCloseLists* lists = e->pCloseLists) {
        std::vector<int32_t>& chain = *e->pTileChain;
        // A tile's pairs lie wherever the pool handed them out, and walking them is a
        // cache miss per pair: the lists of the next tiles are fetched a pair per tile
        // closed, ahead of their turn.
        constexpr int kAhead = 8;
        BassBarNode* ahead[kAhead] = {};
        int32_t lookahead = e->nChainHead;
        const auto valid = [e](int32_t t) { return t > 0 && t <= e->nTileCnt; };
        const auto fetch = [](const BassBarNode* n) {
            __builtin_prefetch(n);
            __builtin_prefetch(reinterpret_cast<const char*>(n) + 2 * sizeof(BassBarNode) - 1);
        };
        int slot = 0;
        for (int32_t t = e->nChainHead; valid(t);) {
            while (valid(lookahead) && slot < kAhead) {
                // The chain ahead holds unclosed tiles; each slot follows one tile's list.
                ahead[slot] = lists->heads[lookahead];
                if (ahead[slot]) fetch(ahead[slot]);
                lookahead = chain[lookahead];
                ++slot;
            }
            // The newest slot's head was only just asked for: it moves on next time.
            for (int k = 1; k + 1 < slot; ++k) {
                if (BassBarNode* n = ahead[k]) {
                    BassBarNode* up = n->next;
                    ahead[k] = up ? up->next : nullptr;
                    if (ahead[k]) fetch(ahead[k]);
                }
            }
            // Slot 0 is this tile: shift the others down.
            for (int k = 1; k < slot; ++k)
                ahead[k - 1] = ahead[k];
            if (slot > 0) --slot;
            const int32_t next = chain[t];
            chain[t] = 0;
            CloseBuildTile(stock, *lists, t);
            t = next;
        }
        delete lists;
        e->pCloseLists = nullptr;
        ConvertZeroSolid(stock);
    }
    e->nChainHead = -1;
    return e->nOpStatus < 0 ? e->nOpStatus : result;
}
