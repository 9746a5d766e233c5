#pragma once

// The recorded thread passes as helices about the Z axis: the polyline of one pass and the thread
// layer's drawing of every channel's passes.

#include "cutsolid/sltypes.h"

#include <functional>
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

// The pick of the thread layer: the named pass nearest to the pick, its nearest helix point as the
// picked point and a pick record (kind 512) holding its ends, |lead|, spindle angles and helix. 1
// when a pass was hit.
int PickThreadRecord(QxViewCtx* view);
// The point of a polyline (3 values a point) nearest to the pick position in the view's window.
// False for an empty polyline.
bool NearestPointOnThreadPolyline(QxViewCtx* view, const std::vector<double>& points, double result[3]);
// The same with the projection to window coordinates and the window position given.
bool NearestPointOnPolyline(const std::function<qxpos(const qxpos&)>& project, double px, double py,
                            const std::vector<double>& points, double result[3]);
