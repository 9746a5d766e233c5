// Erasing all material of one tile, for debugging a stock by hand.
#include "cutsolid/slbass.h"
#include "cutsolid/stock/bassext.h"

int slEraseBassTile(SLbass* bass, int tileNo) {
    if (!bass || !bass->pExt || !bass->pExt->pBoards) return -1;
    SLbassExt* e = bass->pExt;
    BassBoards* b = e->pBoards;
    if (tileNo < 0 || tileNo > e->nTileCnt) return -1;
    const auto t = static_cast<size_t>(tileNo);
    if (t >= b->xBoards.size() || t >= b->yBoards.size()) return -1;
    b->xBoards[t].clear();
    b->yBoards[t].clear();
    return 0;
}
