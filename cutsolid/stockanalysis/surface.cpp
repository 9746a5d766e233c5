// Surface of one tile within a range of Z levels, rebuilt from the tile's four boards by a sweep: each
// pass finds on every board the next pair of elements that carries a surface event (a bottom face, a
// top face or a wall), orders the boards, and builds the caps and the wall strips between them before
// the boards climb on.
#include "cutsolid/slbassanalysis.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "cutsolid/slfacets.h"
#include "cutsolid/stockanalysis/surface.h"
#include "cutsolid/stock/bassext.h"

using namespace surface;

namespace {

bool HasFlag(const BassBar& e, uint8_t f) {
    return (e.aux & f) != 0;
}

// The board's next surface event at or above its cursor; the cursor stops on that pair.
void DetectEvent(State& s, Cursor& c) {
    c.flags = 0;
    if (c.present) {
        const BassBarList& l = *c.list;
        size_t i = c.lo;
        for (; i + 1 < l.size(); ++i) {
            const BassBar& lo = l[i];
            const BassBar& up = l[i + 1];
            if (BarLevel(lo) >= s.hi) break;
            if (HasFlag(lo, BassAux::Step) && BarLevel(lo) == BarLevel(up)) {
                c.flags = Wall;
                break;
            }
            if (BarLevel(up) < s.lo || !HasFlag(lo, BassAux::Up) || BarLevel(lo) == BarLevel(up)) continue;
            uint16_t f = 0;
            if (BarLevel(lo) >= s.lo && !HasFlag(lo, BassAux::Low) && !HasFlag(lo, BassAux::Step) &&
                BarRawWidth(lo) != 0 && Vertical(lo.nrmL))
                f |= Bottom;
            if (!HasFlag(up, BassAux::Up) && !HasFlag(up, BassAux::Step) && Vertical(up.nrmU)) f |= Top;
            if (BarRawWidth(lo) != kBassFullWidth || BarRawWidth(up) != kBassFullWidth) f |= Wall;
            // A run top held by an earlier pass waits for its top face only: its wall is built.
            if (i == c.held && c.heldPass < s.pass && (f & Top)) f &= static_cast<uint16_t>(~Wall);
            if (f) {
                c.flags = f;
                break;
            }
        }
        c.lo = std::min(i, l.empty() ? size_t{0} : l.size() - 1);
    }
    c.moved = 0;
}

int32_t LowerLevel(State& s, int i) {
    return BarLevel(s.Entry(i).Lower());
}
bool IsWall(State& s, int i) {
    return (s.Entry(i).flags & Wall) != 0;
}

// Ascending by lower level, then walls ahead of the other boards, then among walls those starting on
// a full-width mark behind the others.
void Order(State& s) {
    for (int i = 0; i < s.count; ++i)
        for (int j = i + 1; j < s.count; ++j)
            if (LowerLevel(s, j) < LowerLevel(s, i)) std::swap(s.events[i], s.events[j]);
    for (int i = 0; i < s.count; ++i) {
        if (IsWall(s, i)) continue;
        for (int j = i + 1; j < s.count; ++j)
            if (IsWall(s, j)) {
                std::swap(s.events[i], s.events[j]);
                break;
            }
    }
    auto marked = [&](int i) { return BarRawWidth(s.Entry(i).Lower()) == kBassMarkedFull; };
    for (int i = 0; i < s.count && IsWall(s, i); ++i) {
        if (!marked(i)) continue;
        for (int j = i + 1; j < s.count && IsWall(s, j); ++j)
            if (!marked(j)) {
                std::swap(s.events[i], s.events[j]);
                break;
            }
    }
}

void Collect(State& s) {
    s.count = 0;
    for (int b = 0; b < 4; ++b) {
        DetectEvent(s, s.board[b]);
        if (s.board[b].flags) s.events[s.count++] = b;
    }
}

void BottomFace(State& s) {
    int32_t lowest = kBassTopLevel + 1;
    for (int i = 0; i < s.count; ++i)
        if (s.Entry(i).flags & Bottom) lowest = std::min(lowest, LowerLevel(s, i));
    for (int i = 2; i < s.count; ++i)
        if ((s.Entry(i).flags & Bottom) && LowerLevel(s, i) > lowest)
            s.Entry(i).flags &= static_cast<uint16_t>(~Bottom);
    int keep = 0;
    for (int i = 0; i < s.count; ++i)
        keep += (s.Entry(i).flags & Bottom) ? 1 : 0;
    if (keep == 1 && s.count > 2)
        for (int i = 2; i < s.count; ++i)
            if (s.Entry(i).flags == Bottom) {
                Advance(s.Entry(i));
                s.Entry(i).flags = 0;
            }
    bool any = false;
    for (int i = 0; i < s.count; ++i)
        any |= (s.Entry(i).flags & Bottom) != 0;
    if (!any) return;
    Cap(s, false);
    bool advanced = false;
    for (int i = 0; i < s.count; ++i)
        if (s.Entry(i).flags == Bottom) {
            Advance(s.Entry(i));
            advanced = true;
        }
    if (advanced) {
        Collect(s);
        Order(s);
    }
}

// Level at which a wall board's run ends: climbing while the run continues, up to the second
// full-width element in a row.
int32_t RunEnd(const Cursor& c) {
    const BassBarList& l = *c.list;
    size_t i = c.lo;
    int full = BarRawWidth(l[i]) == kBassFullWidth ? 1 : 0;
    while ((l[i].aux & (BassAux::Up | BassAux::Step)) && i + 1 < l.size()) {
        ++i;
        full = BarRawWidth(l[i]) == kBassFullWidth ? full + 1 : 0;
        if (full >= 2) break;
    }
    return BarLevel(l[i]);
}

// Board across the tile corner that a wall element's material side faces.
int Partner(const Cursor& c) {
    const bool ms = HasFlag(c.Lower(), BassAux::Ms);
    return c.xBoard ? (ms ? 3 : 1) : (ms ? 2 : 0);
}

// Strip between a and b while the cursors of the boards in keep are left where they were.
void StripKeeping(State& s, int a, int b, std::initializer_list<int> keep) {
    Cursor saved[4];
    for (int k : keep)
        saved[k] = s.board[k];
    WallStrip(s, 0, a, b);
    for (int k : keep)
        s.board[k] = saved[k];
}

// Builds the walls of this pass; returns the number of list entries treated as walls.
int Walls(State& s) {
    int w = 0;
    while (w < s.count && IsWall(s, w))
        ++w;
    if (w < 2) return w;
    if (w == 2) {
        WallStrip(s, 0, s.events[0], s.events[1]);
        return w;
    }
    int32_t start[4], end[4];
    int m = 0, x = 0;
    for (int i = 0; i < w; ++i) {
        start[i] = LowerLevel(s, i);
        end[i] = RunEnd(s.Entry(i));
        m += BarRawWidth(s.Entry(i).Lower()) == kBassMarkedFull ? 1 : 0;
        x += s.Entry(i).xBoard ? 1 : 0;
    }
    bool special = false;
    for (int i = 0; i < w && !special; ++i) {
        int overlaps = 0;
        for (int j = 0; j < w; ++j)
            if (j != i && start[i] < end[j] && start[j] < end[i]) ++overlaps;
        special = overlaps >= 2;
    }
    // Four walls of two corners inside the tile: each corner's two walls are one strip. At a pocket's
    // corner a board's partner lies at the end away from its material, at a block's at its material
    // end. Two pockets' corners hold where both pairs' walls meet inside the tile and neither corner
    // lies in the other pocket (overlapping pockets leave the corners of two blocks).
    if (special && w == 4 && m == 0) {
        auto corner = [&](int a, int b, qxpos& k) {
            const Cursor& A = s.board[a];
            const Cursor& B = s.board[b];
            return A.HasPair() && B.HasPair() &&
                   WallCorner(s, A, A.Lower(), A.Lower().nrmU, B, B.Lower(), B.Lower().nrmU, k);
        };
        // Whether q lies on the empty side of board b's wall (its normal faces out of the material).
        auto beyond = [&](int b, const qxpos& q) {
            const Cursor& c = s.board[b];
            const qxpos p = Boundary(s, c, c.Lower());
            const int8_t* n = c.Lower().nrmU;
            return (q.x - p.x) * n[0] + (q.y - p.y) * n[1] > 1e-9 * s.tile * 127;
        };
        for (const bool pocket : {true, false}) {
            auto partner = [&](int b) {
                const int p = Partner(s.board[b]);
                if (pocket) return p;
                // A block's partner: the board through this board's other end.
                return p == 3 ? 1 : p == 1 ? 3 : p == 2 ? 0 : 2;
            };
            const int a = s.events[0], pa = partner(a);
            int rest[2], k = 0;
            for (int i = 1; i < 4; ++i)
                if (s.events[i] != pa && k < 2) rest[k++] = s.events[i];
            if (k != 2 || partner(pa) != a || partner(rest[0]) != rest[1] || partner(rest[1]) != rest[0]) continue;
            qxpos k1{}, k2{};
            if (!corner(a, pa, k1) || !corner(rest[0], rest[1], k2)) continue;
            if (pocket && ((beyond(a, k2) && beyond(pa, k2)) || (beyond(rest[0], k1) && beyond(rest[1], k1))))
                continue;
            WallStrip(s, 0, a, pa);
            WallStrip(s, 0, rest[0], rest[1]);
            return w;
        }
    }
    if (!special || (w == 4 && m < 2)) {
        WallStrip(s, 0, s.events[0], s.events[1]);
        return 2;
    }
    auto wall = [&](int board) { return (s.board[board].flags & Wall) != 0; };
    if (w == 3 && (m == 0 || m == 2)) {
        const int listed = s.count;
        int order[4];
        if (x == 2) {
            order[0] = 0, order[1] = 2, order[2] = wall(1) ? 1 : 3, order[3] = wall(1) ? 3 : 1;
        } else {
            order[0] = 1, order[1] = 3, order[2] = wall(0) ? 0 : 2, order[3] = wall(0) ? 2 : 0;
        }
        std::copy(order, order + listed, s.events);
        WallStrip(s, 1, s.events[0], s.events[1]);
    } else if (w == 3 && m == 1) {
        const int third = s.events[2];
        const int partner = Partner(s.board[third]);
        if (wall(partner)) {
            StripKeeping(s, s.events[0], s.events[1], {partner});
            WallStrip(s, 2, third, partner);
        }
    } else if (w == 4 && m == 2) {
        const int c = s.events[2], d = s.events[3];
        if (s.board[c].xBoard != s.board[d].xBoard) {
            const int pc = Partner(s.board[c]), pd = Partner(s.board[d]);
            StripKeeping(s, s.events[0], s.events[1], {pc, pd});
            WallStrip(s, 2, c, pc);
            WallStrip(s, 2, d, pd);
        } else {
            WallStrip(s, 0, c, d);
            WallStrip(s, 0, s.events[0], s.events[1]);
        }
    } else if (w == 4 && m == 4) {
        WallStrip(s, 0, 0, 2);
        WallStrip(s, 0, 1, 3);
    }
    return w;
}

void TopFace(State& s) {
    int32_t lowest = kBassTopLevel + 1;
    int flagged = 0;
    for (int i = 0; i < s.count; ++i) {
        const Cursor& c = s.Entry(i);
        if ((c.flags & Top) && c.HasPair()) {
            lowest = std::min(lowest, BarLevel(c.Upper()));
            ++flagged;
        }
    }
    if (flagged < 2) return;
    bool held = false;
    for (int i = 0; i < s.count; ++i) {
        const Cursor& c = s.Entry(i);
        if (c.flags && c.HasPair() && BarLevel(c.Upper()) < lowest) return;
        held |= c.lo == c.held && c.heldPass < s.pass;
    }
    if (held)
        BorderCap(s, lowest);
    else
        Cap(s, true);
}

} // namespace

int slCreateSurfaceBass(SLbass* bass, SLfacet* mesh, int column, int row, int levelA, int levelB) {
    if (!bass || !bass->pExt || !bass->pExt->pBoards || !mesh) return -1;
    const SLbassExt& e = *bass->pExt;
    if (column < 0 || row < 0 || column >= e.nTileCntX || row >= e.nTileCntY) return -1;
    State s;
    s.mesh = mesh;
    s.tile = bass->dTileSize;
    s.unit = bass->dTileSize / 1024.0;
    s.zStep = e.dZStep;
    s.lo = std::min(levelA, levelB);
    s.hi = std::max(levelA, levelB);
    const double x0 = column * s.tile, y0 = row * s.tile;
    auto start = [&](Cursor& c) {
        // First pair reaching the range, unless it starts above it.
        const BassBarList& l = *c.list;
        size_t i = 0;
        while (i + 1 < l.size() && BarLevel(l[i + 1]) < s.lo)
            ++i;
        c.lo = (i + 1 < l.size() && BarLevel(l[i]) <= s.hi) ? i : (l.empty() ? 0 : l.size() - 1);
    };
    auto place = [&](int k, int32_t tile, bool xBoard, double ox, double oy) {
        Cursor& c = s.board[k];
        c.list = xBoard ? &e.pBoards->xBoards[tile] : &e.pBoards->yBoards[tile];
        c.ox = ox;
        c.oy = oy;
        c.xBoard = xBoard;
        c.present = true;
    };
    static const BassBarList empty;
    for (Cursor& c : s.board)
        c.list = &empty;
    place(0, BassTileNo(e, column, row), true, x0, y0);
    place(1, BassTileNo(e, column, row), false, x0, y0);
    if (row + 1 < e.nTileCntY) place(2, BassTileNo(e, column, row + 1), true, x0, y0 + s.tile);
    if (column + 1 < e.nTileCntX) place(3, BassTileNo(e, column + 1, row), false, x0 + s.tile, y0);
    UnmarkedEndWalls(bass, column, row, s);
    BassBarList plain[4];
    LooseEdgeWalls(bass, column, row, s, plain);
    LoneWallAcross(bass, column, row, s, plain);
    for (Cursor& c : s.board)
        if (c.present) start(c);

    // Cursors only climb, so a pass that leaves every cursor where it found it ends the sweep.
    for (;; ++s.pass) {
        size_t before[4];
        for (int k = 0; k < 4; ++k)
            before[k] = s.board[k].lo;
        Collect(s);
        if (s.count == 0) return 0;
        if (s.count == 1) return -1;
        Order(s);
        BottomFace(s);
        const int w = Walls(s);
        TopFace(s);
        for (int i = 0; i < w && i < s.count; ++i) {
            Cursor& c = s.Entry(i);
            if (!(c.flags & Top) && !c.moved && c.HasPair()) Advance(c);
        }
        bool progressed = false;
        for (int k = 0; k < 4; ++k)
            progressed |= s.board[k].lo > before[k];
        if (!progressed) return -1;
    }
}
