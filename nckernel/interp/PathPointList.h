#pragma once

// The tool-path point lists: per channel, the display points of every motion record, kept in a chain
// of large blocks so that the path can be drawn and picked without reading the motion file again.
// A block starts with a copy of the header template; groups of {40-byte header, count x 3 doubles}
// follow; a header whose count is 0 ends the block, its last 8 bytes linking to the next block.

#include <cstdint>

inline constexpr int64_t kPathBlockBytes = 1048576;
inline constexpr int kPathGroupHeaderBytes = 40;
inline constexpr int kPathPointBytes = 24;

// Allocates the first block of the current channel's list (the block size grows to hold the largest
// group known). The block, or null when memory runs out.
uint8_t* StartPathPointList();

// Appends the pending points as one group keyed by the record's file position; only records the
// position when no points are pending. 0, or -109 when no new block can be had.
long FlushPathPointGroup(int64_t recordPosition);

// Frees every block of the current channel's list; the path's highlight goes first (see below).
void FreePathPointList();

// Called before a list is freed, so that a highlight of a drawn entry does not outlive the entry.
using PathListFreeHook = void (*)();
void SetPathListFreeHook(PathListFreeHook hook);

// Frees the list of every channel; the current channel stays current (kernel shutdown).
void FreeEveryPathPointList();

// A point of the record being carried out (the display adds them before the record is flushed).
void AddPendingPathPoint(double x, double y, double z);

// The 40 header bytes of the pending group; bytes 4 to 31 belong to the record's display data.
uint8_t* PendingPathGroupHeader();
int32_t PendingPathPointCount();

// Visits every group of the current channel's list in order: its header and points. Stops when the
// visitor returns false.
using PathGroupVisitor = bool (*)(const uint8_t* header, const double* points, int32_t count, void* context);
void WalkPathPointList(PathGroupVisitor visitor, void* context);
// The same walk with the headers writable (the views recolour a group).
using PathGroupEditor = bool (*)(uint8_t* header, const double* points, int32_t count, void* context);
void EditPathPointList(PathGroupEditor editor, void* context);

// The first block of the current channel's list and the block size now in force.
const uint8_t* GetPathPointListFirstBlock();
int64_t GetPathBlockSize();

// Where blocks come from (new[] by default; a failing one shows how memory shortage is handled).
// Blocks are released with delete[].
using PathBlockAllocator = uint8_t* (*)(int64_t bytes);
void SetPathBlockAllocator(PathBlockAllocator allocator);

// Gives every channel an empty list (one block); the motion file stays as it is.
void RestartChannelPathLists();
// Closes and deletes the motion file, then gives every channel an empty list.
void ResetChannelPathLists();
