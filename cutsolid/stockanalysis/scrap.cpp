// Scrap pieces of the stock: detection of vertically separated full-width pieces, and removal of
// one piece by a flood fill over tiles whose material reaches the shared tile edges.
#include "cutsolid/slbassanalysis.h"

#include <algorithm>
#include <vector>

#include "cutsolid/slcollision.h"
#include "cutsolid/stock/bassext.h"

namespace {

// Here only an exact width code of 1024 is full; the rasteriser's 1025 mark is not.
bool IsFull(const BassBar& b) {
    return BarRawWidth(b) == kBassFullWidth;
}

// Groups of runs that hold a full vertex; runs closer than one tile pitch form one group.
int CountFullGroups(const BassBarList& list, double zStep, double tileSize) {
    int count = 0;
    bool full = false;
    for (size_t i = 0; i < list.size(); ++i) {
        const BassBar& v = list[i];
        if (IsFull(v)) full = true;
        if (v.aux & (BassAux::Up | BassAux::Step)) continue;
        const bool last = i + 1 == list.size();
        if (last || (BarLevel(list[i + 1]) - BarLevel(v)) * zStep >= tileSize) {
            if (full) ++count;
            full = false;
        }
    }
    return count;
}

// Which edges across the board the list's material reaches: bit 0 the minus edge, bit 1 the plus edge.
int TouchedEdges(const BassBarList& list) {
    int edges = 0;
    for (const BassBar& v : list) {
        if (IsFull(v)) return 3;
        edges |= (v.aux & BassAux::Ms) ? 1 : 2;
        if (edges == 3) break;
    }
    return edges;
}

void WidenChangedRange(SLbassExt& e, int32_t c, int32_t r) {
    if (e.nChgMinX < 0) {
        e.nChgMinX = e.nChgMaxX = c;
        e.nChgMinY = e.nChgMaxY = r;
        return;
    }
    e.nChgMinX = std::min(e.nChgMinX, c);
    e.nChgMaxX = std::max(e.nChgMaxX, c);
    e.nChgMinY = std::min(e.nChgMinY, r);
    e.nChgMaxY = std::max(e.nChgMaxY, r);
}

} // namespace

bool slIsValidBassScrap(SLbass* bass) {
    if (!bass) return false;
    const SLbassExt* e = bass->pExt;
    if (!e || !e->pBoards) return true;
    for (int32_t t = 1; t <= e->nTileCnt; ++t) {
        const int x = CountFullGroups(e->pBoards->xBoards[t], e->dZStep, bass->dTileSize);
        if (x <= 1) continue;
        if (CountFullGroups(e->pBoards->yBoards[t], e->dZStep, bass->dTileSize) > 1) return false;
    }
    return true;
}

long slEraseScrapPartBass(SLbass* bass, long column, long row) {
    if (!bass || !bass->pExt || !bass->pExt->pBoards) return -1;
    SLbassExt& e = *bass->pExt;
    if (column < 0 || column >= e.nTileCntX || row < 0 || row >= e.nTileCntY) return -1;
    BassBoards& boards = *e.pBoards;
    std::vector<bool> visited(static_cast<size_t>(e.nTileCnt) + 1, false);
    std::vector<int32_t> stack{BassTileNo(e, static_cast<int32_t>(column), static_cast<int32_t>(row))};
    auto hasMaterial = [&](int32_t t) { return !boards.xBoards[t].empty() || !boards.yBoards[t].empty(); };
    std::vector<int32_t> erased;
    while (!stack.empty()) {
        const int32_t t = stack.back();
        stack.pop_back();
        const int32_t c = (t - 1) % e.nTileCntX, r = (t - 1) / e.nTileCntX;
        const int xEdges = TouchedEdges(boards.xBoards[t]);
        const int yEdges = TouchedEdges(boards.yBoards[t]);
        // Neighbours in the order +X, +Y, -X, -Y.
        const struct {
            bool touched;
            int32_t dc, dr;
        } next[4] = {{(xEdges & 2) != 0, 1, 0},
                     {(yEdges & 2) != 0, 0, 1},
                     {(xEdges & 1) != 0, -1, 0},
                     {(yEdges & 1) != 0, 0, -1}};
        for (const auto& n : next) {
            const int32_t nc = c + n.dc, nr = r + n.dr;
            if (!n.touched || nc < 0 || nc >= e.nTileCntX || nr < 0 || nr >= e.nTileCntY) continue;
            const int32_t nt = BassTileNo(e, nc, nr);
            if (!visited[nt] && hasMaterial(nt)) stack.push_back(nt);
        }
        if (hasMaterial(t)) {
            boards.xBoards[t].clear();
            boards.yBoards[t].clear();
            // The tile changed: the display, the collision tree and later cuts must see it.
            BassSetTileState(e.pTileState, t);
            WidenChangedRange(e, c, r);
            erased.push_back(t);
        }
        visited[t] = true;
    }
    if (!erased.empty() && e.pAabbTree) {
        // The refit shrinks the leaves over the erased tiles and consumes the change bits,
        // so they are set again for the other readers.
        slRefitAABBTreeModelBass(bass);
        for (int32_t t : erased)
            BassSetTileState(e.pTileState, t);
    }
    return 0;
}
