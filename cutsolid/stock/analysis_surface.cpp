// Surface of one tile within a range of Z levels, rebuilt from the tile's boards: horizontal caps
// where runs begin and end, and a triangle ladder between the boundary polylines of two walls.
#include "cutsolid/slbassanalysis.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"

namespace {

struct Board {
    const BassBarList* list = nullptr;
    double x = 0, y = 0;  // board origin (grid frame)
    bool xBoard = true;
};

struct Frame {
    double d, unit, zStep;
};

qxpos Decode(const int8_t n[3])
{
    const double* table = slGetNrm8ToDoubleTbl();
    double v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = table ? table[static_cast<uint8_t>(n[i])] : n[i] / 127.0;
        if (std::fabs(v[i]) < 1e-10)
            v[i] = 0;
    }
    return qxpos{v[0], v[1], v[2]};
}

// Boundary point of an element on its board.
qxpos Boundary(const Board& b, const BassBar& e, const Frame& f)
{
    const int32_t w = BarWidth(e);
    const double p = ((e.aux & BassAux::Ms) ? w : 1024 - w) * f.unit;
    const double z = BarLevel(e) * f.zStep;
    return b.xBoard ? qxpos{b.x + p, b.y, z} : qxpos{b.x, b.y + p, z};
}

void AddTriangle(SLfacet* mesh, qxpos a, qxpos b, qxpos c, const qxpos& na, const qxpos& nb, const qxpos& nc,
                 uint8_t attr)
{
    auto near = [](const qxpos& p, const qxpos& q) {
        const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
        return dx * dx + dy * dy + dz * dz <= 1e-10;
    };
    if (near(a, c) || near(b, c))
        return;
    qxpos v[3] = {a, b, c};
    qxpos n[3] = {na, nb, nc};
    const bool same = na.x == nb.x && na.y == nb.y && na.z == nb.z && na.x == nc.x && na.y == nc.y && na.z == nc.z;
    slAddFacet(mesh, v, n, 3, attr, same ? 0 : 1);
}

// Horizontal face of a run end on a tile whose boards are all full at that level: the tile square.
void FullCap(SLfacet* mesh, double x0, double y0, double z, const Frame& f, bool top, uint8_t attr)
{
    const double d = f.d;
    const qxpos n{0, 0, top ? 1.0 : -1.0};
    const qxpos p00{x0, y0, z}, p01{x0, y0 + d, z}, p10{x0 + d, y0, z}, p11{x0 + d, y0 + d, z};
    if (top) {
        AddTriangle(mesh, p00, p10, p01, n, n, n, attr);
        AddTriangle(mesh, p10, p11, p01, n, n, n, attr);
    } else {
        AddTriangle(mesh, p00, p01, p10, n, n, n, attr);
        AddTriangle(mesh, p10, p01, p11, n, n, n, attr);
    }
}

// Ladder of triangles between the wall polylines of two boards over one run each.
void WallStrip(SLfacet* mesh, const Board& a, size_t a0, size_t a1, const Board& b, size_t b0, size_t b1,
               const Frame& f)
{
    const BassBarList& la = *a.list;
    const BassBarList& lb = *b.list;
    size_t i = a0, j = b0;
    while (i < a1 || j < b1) {
        const qxpos pa = Boundary(a, la[i], f), pb = Boundary(b, lb[j], f);
        if (i < a1 && (j >= b1 || BarLevel(la[i + 1]) <= BarLevel(lb[j + 1]))) {
            const qxpos pa2 = Boundary(a, la[i + 1], f);
            AddTriangle(mesh, pa, pa2, pb, Decode(la[i].nrmU), Decode(la[i + 1].nrmL), Decode(lb[j].nrmU),
                        la[i + 1].colL);
            ++i;
        } else {
            const qxpos pb2 = Boundary(b, lb[j + 1], f);
            AddTriangle(mesh, pb, pa, pb2, Decode(lb[j].nrmU), Decode(la[i].nrmU), Decode(lb[j + 1].nrmL),
                        lb[j + 1].colL);
            ++j;
        }
    }
}

struct Run {
    size_t first, last;  // bottom and top vertex indices
};

std::vector<Run> RunsIn(const BassBarList& l, int32_t lo, int32_t hi)
{
    std::vector<Run> runs;
    size_t i = 0;
    while (i < l.size()) {
        if (!(l[i].aux & BassAux::Up)) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < l.size() && (l[j].aux & BassAux::Up))
            ++j;
        if (j >= l.size())
            break;
        if (BarLevel(l[j]) >= lo && BarLevel(l[i]) <= hi)
            runs.push_back({i, j});
        i = j + 1;
    }
    return runs;
}

bool AllFull(const BassBarList& l, const Run& r)
{
    for (size_t k = r.first; k <= r.last; ++k)
        if (BarWidth(l[k]) != 1024)
            return false;
    return true;
}

} // namespace

int slCreateSurfaceBass(SLbass* bass, SLfacet* mesh, int column, int row, int levelA, int levelB)
{
    if (!bass || !bass->pExt || !bass->pExt->pBoards || !mesh)
        return -1;
    const SLbassExt& e = *bass->pExt;
    if (column < 0 || row < 0 || column >= e.nTileCntX || row >= e.nTileCntY)
        return -1;
    const int32_t lo = std::min(levelA, levelB), hi = std::max(levelA, levelB);
    const Frame f{bass->dTileSize, bass->dTileSize / 1024.0, e.dZStep};
    const double x0 = column * f.d, y0 = row * f.d;
    const int32_t t = BassTileNo(e, column, row);
    Board boards[4];
    int count = 0;
    boards[count++] = Board{&e.pBoards->xBoards[t], x0, y0, true};
    boards[count++] = Board{&e.pBoards->yBoards[t], x0, y0, false};
    if (row + 1 < e.nTileCntY)
        boards[count++] = Board{&e.pBoards->xBoards[BassTileNo(e, column, row + 1)], x0, y0 + f.d, true};
    if (column + 1 < e.nTileCntX)
        boards[count++] = Board{&e.pBoards->yBoards[BassTileNo(e, column + 1, row)], x0 + f.d, y0, false};

    // Caps of runs that are full across the whole tile: the run of board 0 when every board holds a
    // full run at the same bottom (top) level.
    const BassBarList& l0 = *boards[0].list;
    int events = 0;
    for (const Run& r : RunsIn(l0, lo, hi)) {
        ++events;
        const int32_t zb = BarLevel(l0[r.first]), zt = BarLevel(l0[r.last]);
        if (!AllFull(l0, r))
            continue;
        bool bottomShared = count == 4, topShared = count == 4;
        for (int k = 1; k < count; ++k) {
            bool hasBottom = false, hasTop = false;
            for (const Run& q : RunsIn(*boards[k].list, zb, zt)) {
                const BassBarList& lk = *boards[k].list;
                if (!AllFull(lk, q))
                    continue;
                hasBottom |= BarLevel(lk[q.first]) == zb;
                hasTop |= BarLevel(lk[q.last]) == zt;
            }
            bottomShared &= hasBottom;
            topShared &= hasTop;
        }
        if (bottomShared && zb >= lo && zb <= hi && !(l0[r.first].aux & BassAux::Low))
            FullCap(mesh, x0, y0, zb * f.zStep, f, false, l0[r.first].colL);
        if (topShared && zt >= lo && zt <= hi && !(l0[r.last].aux & BassAux::Up))
            FullCap(mesh, x0, y0, zt * f.zStep, f, true, l0[r.last].colU);
    }
    // Walls: boards whose runs are not full, paired first with the board across the tile.
    for (int k = 0; k + 2 < count; ++k) {
        const auto ra = RunsIn(*boards[k].list, lo, hi), rb = RunsIn(*boards[k + 2].list, lo, hi);
        for (size_t n = 0; n < std::min(ra.size(), rb.size()); ++n) {
            if (AllFull(*boards[k].list, ra[n]) && AllFull(*boards[k + 2].list, rb[n]))
                continue;
            ++events;
            WallStrip(mesh, boards[k], ra[n].first, ra[n].last, boards[k + 2], rb[n].first, rb[n].last, f);
        }
    }
    return events == 1 ? -1 : 0;
}
