#pragma once

// The recorded thread passes as helices about the Z axis: the polyline of one pass and the thread
// layer's drawing of every channel's passes.

#include <vector>

struct ThreadCutRecord;
struct QxViewCtx;

// The chord tolerance of the helices (program units).
double& ThreadHelixTolerance();

// The helix of one pass: into points (3 values a point) when given, else as one GL line strip in the
// current context. 0, or -1 when the points cannot be held (a pass of more turns than any display
// could show counts as such).
long BuildThreadPolyline(const ThreadCutRecord& record, std::vector<double>* points);

// The draw hook of the thread layer: every channel's passes, coloured by move kind, or named for
// picking (channel + 1, then the index of the pass in its list) when the pick bits are set.
void DrawThreadRecords(QxViewCtx* view, long drawFlags);
