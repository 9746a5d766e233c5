#pragma once

// The holes of one hole direction in the kernel's hole list, in its walk order (fixed groups +Z, -Z,
// +X, -X, +Y, -Y by cell and chain, then the free chain).

struct tagHole;
struct tagHoleDir;

// Stores the index-th hole of the direction in hole and returns 0; -1 without a hole list or when
// there is no such hole, and then, for an index of -1, the direction's number of holes in count.
long FindHoleInDirection(long index, const tagHoleDir& dir, long* count, tagHole** hole);
