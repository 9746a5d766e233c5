// Scrap pieces of the stock: detection of vertically separated full-width pieces, removal of one
// piece by a flood fill over tiles whose material reaches the shared tile edges, and removal of one
// run of material in one tile.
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

// The erased tiles changed: the display, the collision tree and later cuts must see it. The refit
// shrinks the leaves over them and consumes the change bits, so they are set again for the others.
void MarkErasedTiles(SLbass* bass, const std::vector<int32_t>& erased) {
    SLbassExt& e = *bass->pExt;
    for (int32_t t : erased) {
        BassSetTileState(e.pTileState, t);
        WidenChangedRange(e, (t - 1) % e.nTileCntX, (t - 1) / e.nTileCntX);
    }
    if (erased.empty() || !e.pAabbTree) return;
    slRefitAABBTreeModelBass(bass);
    for (int32_t t : erased)
        BassSetTileState(e.pTileState, t);
}

// Removes the run that holds `level`: from its last Up-only vertex to the Low-only vertex (not a
// step) that closes it. Up-and-Low vertices and steps keep the run open: the upper vertex of a step
// continues the run the step's lower vertex left open, so that the run goes whole, never leaving its
// lower part unclosed. True when one was removed.
bool EraseRunAt(BassBarList& list, int32_t level) {
    long start = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const uint8_t aux = list[i].aux;
        const bool up = (aux & BassAux::Up) != 0, low = (aux & BassAux::Low) != 0;
        const bool stepAbove = i > 0 && (list[i - 1].aux & BassAux::Step) &&
                               !(list[i - 1].aux & BassAux::Up) && (list[i - 1].aux & BassAux::Low) &&
                               BarLevel(list[i - 1]) == BarLevel(list[i]);
        if (up && !low) {
            if (stepAbove && start >= 0) continue;
            start = static_cast<long>(i);
        } else if (low && !up && !(aux & BassAux::Step)) {
            if (start >= 0 && BarLevel(list[static_cast<size_t>(start)]) <= level && level <= BarLevel(list[i])) {
                list.erase(list.begin() + start, list.begin() + static_cast<long>(i) + 1);
                return true;
            }
            start = -1;
        }
    }
    return false;
}

} // namespace

long slEraseBassTileBoard(SLbass* bass, int column, int row, int level) {
    if (!bass || !bass->pExt || !bass->pExt->pBoards) return -1;
    SLbassExt& e = *bass->pExt;
    if (column < 0 || column >= e.nTileCntX || row < 0 || row >= e.nTileCntY || level < 0 || level > kBassTopLevel)
        return -1;
    const int32_t t = BassTileNo(e, column, row);
    const bool x = EraseRunAt(e.pBoards->xBoards[t], level);
    const bool y = EraseRunAt(e.pBoards->yBoards[t], level);
    if (x || y) MarkErasedTiles(bass, {t});
    return 0;
}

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
            erased.push_back(t);
        }
        visited[t] = true;
    }
    MarkErasedTiles(bass, erased);
    return 0;
}
