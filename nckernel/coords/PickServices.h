#pragma once

// The position from which the views take picked and measured points, and the kernel's picking
// state that a view clears before it is prepared for picking.

#include <cstdint>
#include <vector>

// The bound value of the position variable of an axis (0 X, 1 Y, 2 Z) as the controller reports it;
// false when no variable is bound to the axis.
using BoundPositionSource = bool (*)(int axis, double* value);
void SetBoundPositionSource(BoundPositionSource source);

// fromChannel non-zero: the channel's program position (the look-ahead position under cutter
// compensation) plus the work offset, origin shift, local offset and tool length vector, no matrices.
// Zero: the values bound to X, Y and Z (0 where none is bound, or under 1e-10). Returns out.
double* PickBasePosition(double* out, int fromChannel);

// One picked item: its kind code, the count the pick gave and its points (x, y, z each).
struct PickRecord {
    PickRecord* next = nullptr;
    int32_t kind = 0;
    int32_t count = 0;
    std::vector<double> points;
};

struct KernelPickState {
    int32_t count = 0;
    const void* first = nullptr;  // the item under the pointer
    const void* second = nullptr; // the item of the pick before it
    uint32_t mode = 0;
    uint32_t attributes = 0; // the low byte survives a reset
    PickRecord* records = nullptr;
};

KernelPickState& GetKernelPickState();
// Adds a record at the head of the pick list; the list owns it.
void AppendPickRecord(PickRecord* record);
// Frees the pick records; the list becomes empty.
void FreePickList();
// Clears the pick count, both pick pointers and the mode, frees the pick list and keeps only the
// low byte of the attribute word.
void ResetPickState();
