// Working state of the tile surface sweep: four board cursors that climb the tile's boards pass by
// pass, and the builders of the faces between them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cutsolid/stock/bassbar.h"
#include "cutsolid/sltypes.h"

struct SLbass;
struct SLfacet;

namespace surface {

enum Event : uint16_t { Bottom = 1, Top = 2, Wall = 4 };

// Cursor on one board: the pair (lower, lower + 1). At the list end there is no pair.
struct Cursor {
    const BassBarList* list = nullptr;
    size_t lo = 0;
    double ox = 0, oy = 0; // board origin, grid frame
    uint16_t flags = 0;
    uint16_t moved = 0;
    bool present = false;
    bool xBoard = true;
    // Cursor position of a run top whose wall is built and which only waits for its top face, and
    // the pass that built it.
    size_t held = static_cast<size_t>(-1);
    int heldPass = 0;

    bool HasPair() const { return present && lo + 1 < list->size(); }
    bool AtEnd() const { return !HasPair(); }
    const BassBar& Lower() const { return (*list)[lo]; }
    const BassBar& Upper() const { return (*list)[lo + 1]; }
};

struct State {
    SLfacet* mesh = nullptr;
    Cursor board[4];
    double tile = 0;  // dTileSize
    double unit = 0;  // dTileSize / 1024
    double zStep = 0; // height of one Z level
    int events[4] = {0, 0, 0, 0};
    int count = 0;
    int32_t lo = 0, hi = 0;
    int pass = 0;

    Cursor& Entry(int i) { return board[events[i]]; }
};

// Advances a cursor by one element and marks it moved. Its flags become 0 at the list end.
void Advance(Cursor& c);

bool Vertical(const int8_t n[3]);
qxpos Decode(const int8_t n[3]);
// Boundary point of an element of a board at height z.
qxpos BoundaryAt(const State& s, const Cursor& c, const BassBar& e, double z);
qxpos Boundary(const State& s, const Cursor& c, const BassBar& e);
// Boundary point of element i of c's board on a wall. Full-width material has no side of its own:
// a full-width element takes the side of the partial element joined to it, the one below first.
qxpos WallBoundary(const State& s, const Cursor& c, size_t i);
// End of the board on the material side of an element, and the other end (at height z).
qxpos MaterialEnd(const State& s, const Cursor& c, const BassBar& e, double z);
qxpos OtherEnd(const State& s, const Cursor& c, const BassBar& e, double z);

// Corner of two plane walls inside the tile, one on the partial width ea of board A, the other on eb of
// board B, with the packed normals na and nb. The boards show the walls only where they cross them;
// plane walls meet, at the elements' level, where the lines through those boundary points meet. False
// where they do not meet inside the tile (or not on the far side of the segment between the points
// from the corner of two crossing boards), where a wall is curved, or where the boards' material does
// not lie as at the corner of a pocket or of a block: the walls are then joined across by that segment.
bool WallCorner(const State& s, const Cursor& A, const BassBar& ea, const int8_t na[3], const Cursor& B,
                const BassBar& eb, const int8_t nb[3], qxpos& k);
// The same for the walls through the points a and b on the boards A and B, whose material lies on the
// sides msA and msB; k at a's level.
bool WallCornerAt(const State& s, const Cursor& A, bool msA, const qxpos& a, const int8_t na[3], const Cursor& B,
                  bool msB, const qxpos& b, const int8_t nb[3], qxpos& k);

void AddTriangle(State& s, const qxpos& a, const qxpos& b, const qxpos& c, const int8_t* na, const int8_t* nb,
                 const int8_t* nc, uint8_t attr);
// Horizontal face at the level of the first entry's lower element; the top face first advances every
// board with the top-face flag.
void Cap(State& s, bool top);
// Top face at the common top level of the runs waiting for it: the polygon through the ends of the
// boards' material segments taken in order round the tile.
void BorderCap(State& s, int32_t level);
// Ledge of the step pairs on boards a and b at the start or end of their strip.
void StepFace(State& s, bool atEnd, int a, int b);
int WallFan(State& s, int32_t a, int32_t b, double pa, double pb);
// Walls on the tile's edge whose marks only one board of the tile carries (or that meet it at a
// corner point only): built along the edge, and those boards handed to the sweep as plain copies in
// plain[board].
void LooseEdgeWalls(const SLbass* bass, int column, int row, State& s, BassBarList plain[4]);
// Faces on the tile's edge lines that no mark keeps: a board whose material is marked full for a wall
// on one of its ends may have a pocket beyond the other end too (a wall one tile thick between two
// pockets, both faces on board lines), and it carries one mark only. Where the next board along is
// empty at the end it shares with this one, the face there is built along the edge as far as that
// pocket reaches.
void UnmarkedEndWalls(const SLbass* bass, int column, int row, State& s);
// A wall on one board only, whose pocket reaches across the tile to the parallel board's line (where a
// wall on that board line ends it): the parallel board, a plain full run, is handed to the sweep as a
// copy of the wall's board in plain[board], so that the wall runs straight across the tile. Where a wall
// on the line of the board at the wall's empty end bounds that pocket, the pocket's face on the parallel
// line is built too, and a wall board of the next tile leaves this tile full (the parallel board copied
// in its place).
void LoneWallAcross(const SLbass* bass, int column, int row, State& s, BassBarList plain[4]);
// Ladder between boards a and b (board numbers); kind 0 plain, 1 with fans along the third entry, 2
// with a's normals on both sides.
int WallStrip(State& s, int kind, int a, int b);

} // namespace surface
