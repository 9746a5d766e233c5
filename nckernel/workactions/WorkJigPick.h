#pragma once

// Picking the jigs and chucks of the current channel's set-up in a kernel view: the selection pass
// is only opened and closed, the items themselves are hit by the pick ray against their facets.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct QxViewCtx;
struct tagWrkJigItem;

// The nearest item hit so far: its window depth (0 near to 1 far), point, normal and item.
struct WorkJigPickResult {
    bool hit = false;
    double depth = 1.0;
    qxpos point{0, 0, 0};
    qxpos normal{0, 0, 0};
    const tagWrkJigItem* item = nullptr;
};

struct PickRecord;
// A pick candidate of the kind for a hit of the pick ray, found after the selection pick ended: the
// scene's pick fields take its point, normal and window depth (no block), so that it competes with
// the other layers' hits by how near it is.
PickRecord* CreateRayHitPickRecord(int32_t kind, const qxpos& point, const qxpos& normal, double depth);

// True when the view is not drawn as outlines (display bit 0 clear).
bool IsWorkJigPickable(const QxViewCtx* view);
// 1 for an outline view (no pick); else selection picking starts, 0.
int BeginWorkJigPick(QxViewCtx* view);
// Ends the selection and hits the channel's jigs, then its chucks; the nearest names a new pick
// candidate (kind 1024) and sets the view's pick kind to 1 (0 without a hit). 1 when one was hit.
int PickJigsAndChucks(QxViewCtx* view);
// The ray at the view's pick point against one item's facets (its revolved-view facets while the
// spindle turns and it has them), placed at its position and rotation; a nearer hit replaces `best`.
WorkJigPickResult& PickWorkJigItemAtPoint(WorkJigPickResult& best, const QxViewCtx* view,
                                          const tagWrkJigItem* item, bool spindleTurns);
