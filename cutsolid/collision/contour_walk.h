// Pre-order walk over a tree of tessellator contours with an explicit stack, and the release of
// whole contour trees built on it (internal). One walk per thread at a time.
#pragma once

#include <cstdint>

struct TessContour;

struct ContourWalkStack {
    TessContour** entries;
    int32_t count;
    int32_t capacity;
    int32_t step;
};

// Starts a walk at root; a stack left from an earlier walk is released with the trees under its
// entries.
void BeginContourWalk(TessContour* root);
// The next contour: a node, then its child chain, the stacked siblings newest first.
TessContour* NextContourNode();
// Releases the current walk stack (with the trees under its entries); 0.
long ReleaseContourWalkStack();
// Ends a read-only walk early: drops the stacked entries without freeing them (they belong to a
// tree that is still alive) and releases the stack.
void AbandonContourWalk();
// Frees every contour of the tree below and including root, with both vertex rings; null.
TessContour* FreeContourTree(TessContour* root);
// Frees the trees still held by the stack's entries, its array and the record; null.
ContourWalkStack* FreeContourWalkStack(ContourWalkStack* stack);
