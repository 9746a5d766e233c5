// Walls on a tile's edge that only one board of the tile marks. A wall lying on a board line is kept
// by the full tiles on its material side as marks on the ends of the boards it crosses; the sweep
// builds it between two such marks. The last tile along the wall, where it meets another wall on a
// board line at a pocket corner, has the mark on one board only, and the tile across that corner has
// marks that meet at the corner point alone: the sweep can pair neither, and the steps into the
// marks then close caps at the wall's foot across solid material. Such boards go to the sweep without
// their marks, and the walls are built here along the edge as far as the pocket beside it reaches.
#include <algorithm>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stockanalysis/surface.h"

namespace surface {

namespace {

bool IsMark(const BassBar& e) {
    return BarRawWidth(e) == kBassMarkedFull;
}
bool Full(const BassBar& e) {
    return BarRawWidth(e) == kBassFullWidth || IsMark(e);
}

// Marked elements from..to joined by material, lying on the board's far end or its origin.
struct MarkRun {
    size_t from, to;
    bool far;
    bool loose = false;
};

// The mark runs of a board; false when it holds a partial width or a mark whose edge is unknown.
bool MarkRuns(const Cursor& c, std::vector<MarkRun>& runs) {
    const BassBarList& l = *c.list;
    for (size_t i = 0; i < l.size(); ++i)
        if (!Full(l[i])) return false;
    for (size_t i = 0; i < l.size(); ++i) {
        if (!IsMark(l[i])) continue;
        size_t j = i;
        while (j + 1 < l.size() && (l[j].aux & BassAux::Up) && IsMark(l[j + 1]))
            ++j;
        // A run whose top is written as plain full width where it steps on to a mark on the other end.
        if (j == i && i + 2 < l.size() && (l[i].aux & BassAux::Up) && BarRawWidth(l[i + 1]) == kBassFullWidth &&
            BarLevel(l[i + 1]) > BarLevel(l[i]) && (l[i + 1].aux & BassAux::Step) && IsMark(l[i + 2]) &&
            BarLevel(l[i + 2]) == BarLevel(l[i + 1]))
            j = i + 1;
        const int8_t across = c.xBoard ? l[i].nrmU[0] : l[i].nrmU[1];
        if (j == i || across == 0) return false;
        runs.push_back({i, j, across > 0, false});
        i = j;
    }
    return true;
}

bool Overlaps(int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
    return a0 <= b1 && b0 <= a1;
}

// A wall at a width short of full on the board within the levels a..b.
bool PartialWithin(const Cursor& c, int32_t a, int32_t b) {
    if (!c.present) return false;
    const BassBarList& l = *c.list;
    for (size_t i = 0; i + 1 < l.size(); ++i)
        if ((l[i].aux & (BassAux::Up | BassAux::Step)) && Overlaps(BarLevel(l[i]), BarLevel(l[i + 1]), a, b) &&
            (!Full(l[i]) || !Full(l[i + 1])))
            return true;
    return false;
}

// Length (1/1024 of the tile) of the board left empty at level v from one of its ends.
double EmptyFrom(const BassBarList& l, double v, bool fromFar) {
    size_t i = l.size();
    for (size_t k = 0; k < l.size(); ++k)
        if (BarLevel(l[k]) <= v) i = k;
    if (i == l.size() || i + 1 >= l.size() || !(l[i].aux & BassAux::Up)) return kBassFullWidth;
    const BassBar& lo = l[i];
    const BassBar& up = l[i + 1];
    const double zl = BarLevel(lo), zu = BarLevel(up);
    const double w = zu == zl ? BarWidth(lo) : BarWidth(lo) + (v - zl) * (BarWidth(up) - BarWidth(lo)) / (zu - zl);
    if (w >= kBassFullWidth) return 0;
    if (w <= 0) return kBassFullWidth;
    const BassBar& sided = BarWidth(lo) == kBassFullWidth ? up : lo;
    const bool ms = (sided.aux & BassAux::Ms) != 0;
    return ms == fromFar ? kBassFullWidth - w : 0;
}

// Plain copy of a board: its loose marks full width, and the steps into and out of them, which have
// no width left, dropped.
BassBarList WithoutMarks(const BassBarList& l, const std::vector<MarkRun>& runs) {
    std::vector<char> plain(l.size(), 0);
    for (const MarkRun& r : runs)
        if (r.loose)
            for (size_t i = r.from; i <= r.to; ++i)
                plain[i] = 1;
    auto fullAfter = [&](size_t i) { return plain[i] || BarRawWidth(l[i]) == kBassFullWidth; };
    BassBarList out;
    for (size_t i = 0; i < l.size(); ++i) {
        if (i + 1 < l.size() && (plain[i] || plain[i + 1]) && fullAfter(i) && fullAfter(i + 1) &&
            (l[i].aux & BassAux::Step) && (l[i + 1].aux & BassAux::Step) && BarLevel(l[i]) == BarLevel(l[i + 1])) {
            ++i;
            continue;
        }
        BassBar e = l[i];
        if (plain[i]) e.bz = BarCode(kBassFullWidth, BarLevel(e));
        out.push_back(e);
    }
    return out;
}

// The element pair of a board at level v: both marks joined by material, whose wall faces an end.
// Returns 1 for the far end, -1 for the origin, 0 for none.
int MarkedEndAt(const BassBarList& l, bool xBoard, double v) {
    for (size_t i = 0; i + 1 < l.size(); ++i) {
        if (BarLevel(l[i]) > v || BarLevel(l[i + 1]) < v) continue;
        if (!IsMark(l[i]) || !IsMark(l[i + 1]) || !(l[i].aux & BassAux::Up) || BarLevel(l[i]) == BarLevel(l[i + 1]))
            continue;
        const int8_t across = xBoard ? l[i].nrmU[0] : l[i].nrmU[1];
        return across > 0 ? 1 : (across < 0 ? -1 : 0);
    }
    return 0;
}

// Board k's end opposite its marked wall at level v has material, and the next board beyond it is
// empty at the end they share: a face stands on that edge line, which the board's mark does not keep.
// openFar tells which end is open.
bool OpenEnd(const SLbassExt& e, int column, int row, const State& s, int k, double v, bool& openFar) {
    const Cursor& c = s.board[k];
    if (!c.present) return false;
    const int marked = MarkedEndAt(*c.list, c.xBoard, v);
    if (marked == 0) return false;
    openFar = marked < 0;
    const int32_t col = column + (k == 3 ? 1 : 0) + (c.xBoard ? (openFar ? 1 : -1) : 0);
    const int32_t rw = row + (k == 2 ? 1 : 0) + (c.xBoard ? 0 : (openFar ? 1 : -1));
    if (col < 0 || col >= e.nTileCntX || rw < 0 || rw >= e.nTileCntY) return false;
    const int32_t tile = BassTileNo(e, col, rw);
    const BassBarList& next = c.xBoard ? e.pBoards->xBoards[tile] : e.pBoards->yBoards[tile];
    return EmptyFrom(next, v, !openFar) > 0;
}

} // namespace

void LooseEdgeWalls(const SLbass* bass, int column, int row, State& s, BassBarList plain[4]) {
    const SLbassExt& e = *bass->pExt;
    std::vector<MarkRun> runs[4];
    bool usable[4], unknown[4];
    for (int k = 0; k < 4; ++k) {
        const bool read = s.board[k].present && MarkRuns(s.board[k], runs[k]);
        usable[k] = read && !runs[k].empty();
        // Marks this cannot place may be the other end of a wall: leave the tile to the sweep.
        unknown[k] = false;
        if (s.board[k].present && !read)
            for (const BassBar& b : *s.board[k].list)
                unknown[k] |= IsMark(b);
    }
    bool loose[4];
    for (int k = 0; k < 4; ++k) {
        loose[k] = false;
        if (!usable[k]) continue;
        for (MarkRun& r : runs[k]) {
            const int32_t a = BarLevel((*s.board[k].list)[r.from]), b = BarLevel((*s.board[k].list)[r.to]);
            r.loose = true;
            for (int o = 0; o < 4 && r.loose; ++o) {
                if (o == k) continue;
                if (unknown[o] || PartialWithin(s.board[o], a, b)) r.loose = false;
                // A mark on the same end of the parallel board over some of the same levels: the sweep
                // builds the wall between them.
                if (o == (k ^ 2) && usable[o])
                    for (const MarkRun& q : runs[o])
                        if (q.far == r.far && a < BarLevel((*s.board[o].list)[q.to]) &&
                            BarLevel((*s.board[o].list)[q.from]) < b)
                            r.loose = false;
            }
            loose[k] |= r.loose;
        }
    }
    const int32_t nx = e.nTileCntX, ny = e.nTileCntY;
    auto yBoard = [&](int32_t c, int32_t r) -> const BassBarList* {
        return c >= 0 && c < nx ? &e.pBoards->yBoards[BassTileNo(e, c, r)] : nullptr;
    };
    auto xBoard = [&](int32_t c, int32_t r) -> const BassBarList* {
        return r >= 0 && r < ny ? &e.pBoards->xBoards[BassTileNo(e, c, r)] : nullptr;
    };
    // Edge boards that the pocket takes in along a whole wall: seen from this tile the material
    // reaches the edge line up to the wall's top, so the board's run there is raised to it.
    struct Raise {
        int board;
        int32_t from, to;
        const BassBar* top;
    };
    std::vector<Raise> raises;
    for (int k = 0; k < 4; ++k) {
        if (!loose[k]) continue;
        Cursor& c = s.board[k];
        const BassBarList& l = *c.list;
        for (const MarkRun& r : runs[k]) {
            if (!r.loose) continue;
            const int far = r.far ? 1 : 0;
            // The wall runs along the edge from this board towards the parallel one; the pocket lies
            // across the edge, in the tile beside it.
            const bool fromFar = k >= 2;
            const BassBarList* edge = c.xBoard ? yBoard(column + far, row) : xBoard(column, row + far);
            const BassBarList* beyond =
                c.xBoard ? yBoard(r.far ? column + 2 : column - 1, row) : xBoard(column, r.far ? row + 2 : row - 1);
            // The tile's board across from the edge: the wall is this tile's only where the tile
            // holds material behind the edge. A mark on a board the tile shares with the next one
            // may belong to that tile's wall alone.
            const Cursor& back = s.board[c.xBoard ? (far ? 1 : 3) : (far ? 0 : 2)];
            const double edgeAt = (c.xBoard ? column + far : row + far) * s.tile;
            const double start = c.xBoard ? c.oy : c.ox;
            const double sign = fromFar ? -1.0 : 1.0;
            bool wholeEdge = edge != nullptr;
            for (size_t i = r.from; i < r.to; ++i) {
                const int32_t za = BarLevel(l[i]), zb = BarLevel(l[i + 1]);
                const double v = 0.5 * (za + zb);
                // A wall one tile thick between two pockets leaves that board empty, the face on its
                // line unmarked: the material behind the edge is then the marked board's own.
                bool open = false;
                const bool behind = back.present && (EmptyFrom(*back.list, v, fromFar) <= 0 ||
                                                     OpenEnd(e, column, row, s, k, v, open));
                // On the edge line itself where the pocket takes it in, else as far as the board
                // beyond the edge is empty.
                double reach = behind && edge ? EmptyFrom(*edge, v, fromFar) : 0;
                wholeEdge &= reach >= kBassFullWidth;
                if (behind && reach <= 0 && beyond && edge) reach = EmptyFrom(*beyond, v, fromFar);
                // A pocket narrower than a tile beside the edge, on this tile's own board line, shows on
                // the board that continues this one across the edge only; it runs on across its tile to
                // the parallel board's line (as that tile builds it).
                if (behind && reach <= 0 && edge && !fromFar) {
                    const int32_t step = r.far ? 1 : -1;
                    const int32_t tc = column + (k == 3 ? 1 : 0) + (c.xBoard ? step : 0);
                    const int32_t tr = row + (k == 2 ? 1 : 0) + (c.xBoard ? 0 : step);
                    if (tc >= 0 && tc < nx && tr >= 0 && tr < ny) {
                        const int32_t t = BassTileNo(e, tc, tr);
                        const BassBarList& along = c.xBoard ? e.pBoards->xBoards[t] : e.pBoards->yBoards[t];
                        if (EmptyFrom(along, v, !r.far) > 0) reach = kBassFullWidth;
                    }
                }
                if (za >= zb || !Overlaps(za, zb, s.lo, s.hi) || reach <= 0) continue;
                const double s1 = start + sign * reach * s.unit;
                auto at = [&](double along, int32_t level) {
                    const double z = level * s.zStep;
                    return c.xBoard ? qxpos{edgeAt, along, z} : qxpos{along, edgeAt, z};
                };
                const int8_t* n = l[i].nrmU;
                AddTriangle(s, at(start, za), at(s1, za), at(s1, zb), n, n, n, l[i + 1].colL);
                AddTriangle(s, at(start, za), at(s1, zb), at(start, zb), n, n, n, l[i + 1].colL);
            }
            // A run stepping on to a mark on the board's other end: the material behind the edge goes on
            // up to the top of the board's material there.
            size_t top = r.to;
            if (!IsMark(l[top]))
                while (top + 1 < l.size() && (l[top].aux & (BassAux::Up | BassAux::Step)))
                    ++top;
            if (wholeEdge)
                raises.push_back({c.xBoard ? 1 + 2 * far : 2 * far, BarLevel(l[r.from]), BarLevel(l[top]), &l[top]});
        }
        plain[k] = WithoutMarks(l, runs[k]);
        c.list = &plain[k];
    }
    for (const Raise& r : raises) {
        Cursor& c = s.board[r.board];
        if (!c.present) continue;
        if (c.list != &plain[r.board]) {
            plain[r.board] = *c.list;
            c.list = &plain[r.board];
        }
        BassBarList& l = plain[r.board];
        for (size_t j = 0; j < l.size(); ++j) {
            if (BarLevel(l[j]) != r.from || (l[j].aux & (BassAux::Up | BassAux::Step))) continue;
            if (j + 1 < l.size() && BarLevel(l[j + 1]) <= r.to) break;
            l[j].bz = BarCode(BarRawWidth(l[j]), r.to);
            std::copy(r.top->nrmU, r.top->nrmU + 3, l[j].nrmU);
            l[j].colU = r.top->colU;
            break;
        }
    }
}

void LoneWallAcross(const SLbass* bass, int column, int row, State& s, BassBarList plain[4]) {
    const SLbassExt& ext = *bass->pExt;
    for (int k = 0; k < 4; ++k) {
        const Cursor& c = s.board[k];
        Cursor& other = s.board[k ^ 2];
        if (!c.present || !other.present || other.list == &plain[k ^ 2]) continue;
        const BassBarList& l = *c.list;
        // The levels of the board's partial widths; a board with marks is not a lone wall.
        int32_t a = kBassTopLevel + 1, b = -1;
        bool marked = false;
        for (const BassBar& e : l) {
            marked |= IsMark(e);
            if (!Full(e)) a = std::min(a, BarLevel(e)), b = std::max(b, BarLevel(e));
        }
        if (marked || b < 0 || l.size() < 2) continue;
        // The board across the tile holds one plain run from this board's bottom to its top.
        const BassBarList& o = *other.list;
        if (o.size() != 2 || BarRawWidth(o[0]) != kBassFullWidth || BarRawWidth(o[1]) != kBassFullWidth ||
            !(o[0].aux & BassAux::Up) || BarLevel(o[0]) != BarLevel(l.front()) ||
            BarLevel(o[1]) != BarLevel(l.back()))
            continue;
        bool lone = true;
        for (int q = 0; q < 4 && lone; ++q) {
            if (q == k || !s.board[q].present) continue;
            const BassBarList& m = *s.board[q].list;
            for (size_t i = 0; i + 1 < m.size() && lone; ++i)
                if ((m[i].aux & (BassAux::Up | BassAux::Step)) && Overlaps(BarLevel(m[i]), BarLevel(m[i + 1]), a, b) &&
                    (!Full(m[i]) || !Full(m[i + 1]) || IsMark(m[i]) || IsMark(m[i + 1])))
                    lone = false;
        }
        if (!lone) continue;
        // The wall leaves the tile straight across it only where the pocket beside it reaches the far
        // side: the board at the end of its empty part is empty all along at every partial level. That
        // board may instead stand on a wall that bounds the pocket on its line, marked on the board that
        // continues this one beyond it.
        bool across = true, bounded = false, open = false;
        for (size_t i = 0; i + 1 < l.size() && across; ++i) {
            if (Full(l[i]) && Full(l[i + 1])) continue;
            if (BarLevel(l[i]) == BarLevel(l[i + 1]) || !(l[i].aux & BassAux::Up)) continue;
            const BassBar& sided = Full(l[i]) ? l[i + 1] : l[i];
            // Material on the origin side leaves the far end empty, and the other way round.
            const bool emptyFar = (sided.aux & BassAux::Ms) != 0;
            const int end = emptyFar ? (c.xBoard ? 3 : 2) : (c.xBoard ? 1 : 0);
            const Cursor& side = s.board[end];
            const double v = 0.5 * (BarLevel(l[i]) + BarLevel(l[i + 1]));
            if (side.present && EmptyFrom(*side.list, v, k >= 2) >= kBassFullWidth) {
                open = true;
                continue;
            }
            const int32_t col = column + (k == 3 ? 1 : 0) + (c.xBoard ? (emptyFar ? 1 : -1) : 0);
            const int32_t rw = row + (k == 2 ? 1 : 0) + (c.xBoard ? 0 : (emptyFar ? 1 : -1));
            across = side.present && col >= 0 && col < ext.nTileCntX && rw >= 0 && rw < ext.nTileCntY &&
                     EmptyFrom(*side.list, v, k >= 2) <= 0 &&
                     MarkedEndAt(c.xBoard ? ext.pBoards->xBoards[BassTileNo(ext, col, rw)]
                                          : ext.pBoards->yBoards[BassTileNo(ext, col, rw)],
                                 c.xBoard, v) == (emptyFar ? -1 : 1);
            bounded |= across;
        }
        // A pocket reaching the far side at some levels and bounded at others is left as it was.
        if (!across || (bounded && open)) continue;
        if (!bounded) {
            plain[k ^ 2] = l;
            other.list = &plain[k ^ 2];
            continue;
        }
        // A pocket narrower than the tile between this wall and a wall on the end board's line. Only
        // this board shows it, and whether it lies in the tile or beyond the board follows from the
        // cut: a board line on which a pocket begins is cut, one on which it ends is not. On the tile's
        // own board the pocket runs across the tile and ends on the parallel board's line; on the next
        // tile's board it lies beyond, the tile is full up to that line. Either way the pocket's face on
        // the line left over is built here, over the board's empty part: no other tile's boards show it.
        const bool own = k < 2;
        const Cursor& line = own ? other : c;
        // Facing out of the material: into the tile where the material lies beyond the parallel board,
        // out of it across the next tile's board.
        const int8_t out = own ? -127 : 127;
        const int8_t n[3] = {c.xBoard ? int8_t{0} : out, c.xBoard ? out : int8_t{0}, 0};
        for (size_t i = 0; i + 1 < l.size(); ++i) {
            if ((Full(l[i]) && Full(l[i + 1])) || !(l[i].aux & BassAux::Up)) continue;
            const int32_t za = BarLevel(l[i]), zb = BarLevel(l[i + 1]);
            if (za >= zb || !Overlaps(za, zb, s.lo, s.hi)) continue;
            const bool ms = ((Full(l[i]) ? l[i + 1] : l[i]).aux & BassAux::Ms) != 0;
            auto at = [&](double p, int32_t level) {
                const double z = level * s.zStep;
                return c.xBoard ? qxpos{line.ox + p, line.oy, z} : qxpos{line.ox, line.oy + p, z};
            };
            auto boundary = [&](const BassBar& e) { return (ms ? BarWidth(e) : 1024 - BarWidth(e)) * s.unit; };
            const double emptyEnd = ms ? s.tile : 0.0;
            AddTriangle(s, at(emptyEnd, za), at(boundary(l[i]), za), at(boundary(l[i + 1]), zb), n, n, n,
                        l[i + 1].colL);
            AddTriangle(s, at(emptyEnd, za), at(boundary(l[i + 1]), zb), at(emptyEnd, zb), n, n, n, l[i + 1].colL);
        }
        if (own) {
            plain[k ^ 2] = l;
            other.list = &plain[k ^ 2];
        } else {
            plain[k] = o;
            s.board[k].list = &plain[k];
        }
    }
}

void UnmarkedEndWalls(const SLbass* bass, int column, int row, State& s) {
    const SLbassExt& e = *bass->pExt;
    const int32_t nx = e.nTileCntX, ny = e.nTileCntY;
    auto yBoard = [&](int32_t c, int32_t r) -> const BassBarList* {
        return c >= 0 && c < nx && r >= 0 && r < ny ? &e.pBoards->yBoards[BassTileNo(e, c, r)] : nullptr;
    };
    auto xBoard = [&](int32_t c, int32_t r) -> const BassBarList* {
        return c >= 0 && c < nx && r >= 0 && r < ny ? &e.pBoards->xBoards[BassTileNo(e, c, r)] : nullptr;
    };
    for (int k = 0; k < 4; ++k) {
        const Cursor& c = s.board[k];
        if (!c.present) continue;
        const BassBarList& l = *c.list;
        const bool fromFar = k >= 2;
        for (size_t i = 0; i + 1 < l.size(); ++i) {
            const int32_t za = BarLevel(l[i]), zb = BarLevel(l[i + 1]);
            if (za >= zb || !Overlaps(za, zb, s.lo, s.hi)) continue;
            const double v = 0.5 * (za + zb);
            bool openFar = false, otherFar = false;
            if (!OpenEnd(e, column, row, s, k, v, openFar)) continue;
            // Open on both parallel boards: the face runs the whole edge, built once from the
            // origin board.
            const bool both = OpenEnd(e, column, row, s, k ^ 2, v, otherFar) && otherFar == openFar;
            if (both && fromFar) continue;
            // A mark for this face on the parallel board keeps it where the tile holds material behind the
            // edge at that board: the wall is built along the edge from that mark.
            const Cursor& other = s.board[k ^ 2];
            const Cursor& back = s.board[c.xBoard ? (openFar ? 1 : 3) : (openFar ? 0 : 2)];
            if (!both && other.present && MarkedEndAt(*other.list, other.xBoard, v) == (openFar ? 1 : -1) &&
                back.present && EmptyFrom(*back.list, v, !fromFar) <= 0)
                continue;
            double reach = kBassFullWidth;
            if (!both) {
                // The face ends inside the edge: as far as the pocket beside it takes in the edge line
                // or the board beyond it.
                const int far = openFar ? 1 : 0;
                const BassBarList* edge = c.xBoard ? yBoard(column + far, row) : xBoard(column, row + far);
                const BassBarList* beyond = c.xBoard ? yBoard(openFar ? column + 2 : column - 1, row)
                                                     : xBoard(column, openFar ? row + 2 : row - 1);
                reach = std::max(edge ? EmptyFrom(*edge, v, fromFar) : 0.0,
                                 beyond ? EmptyFrom(*beyond, v, fromFar) : 0.0);
                reach = std::min(reach, static_cast<double>(kBassFullWidth));
            }
            if (reach <= 0) continue;
            const double edgeAt = ((c.xBoard ? column : row) + (openFar ? 1 : 0)) * s.tile;
            const double start = c.xBoard ? c.oy : c.ox;
            const double s1 = start + (fromFar ? -1.0 : 1.0) * reach * s.unit;
            auto at = [&](double along, int32_t level) {
                const double z = level * s.zStep;
                return c.xBoard ? qxpos{edgeAt, along, z} : qxpos{along, edgeAt, z};
            };
            // The face looks out of the material, away from the tile.
            const int8_t out = openFar ? 127 : -127;
            const int8_t n[3] = {c.xBoard ? out : int8_t{0}, c.xBoard ? int8_t{0} : out, 0};
            AddTriangle(s, at(start, za), at(s1, za), at(s1, zb), n, n, n, l[i + 1].colL);
            AddTriangle(s, at(start, za), at(s1, zb), at(start, zb), n, n, n, l[i + 1].colL);
        }
    }
}

} // namespace surface
