#pragma once

// Picking the revolved forms of turning stocks: the shaded form hit by the pick ray, and the profile
// element picked by name on the contour display, which becomes a pick candidate.

#include "cutsolid/slrevolved.h"
#include "cutsolid/sltypes.h"

#include <cstdint>

struct QxViewCtx;

// The form element of the last revolved pick, kept by value so that a later cut of the stock cannot
// leave it dangling.
struct PickedRvlForm {
    bool valid = false;
    long slot = -1;
    tagRvlForms form{}; // `next` is always null
    // The text position of the block that cut the element, -1 when no block did.
    int64_t programPosition = -1;
    // Where the pick ray met the form (machine coordinates), the outward normal there and the
    // window depth of the point (0 near, 1 far).
    qxpos point{0, 0, 0};
    qxpos normal{0, 0, 0};
    double depth = 1.0;
};
PickedRvlForm& GetPickedRvlForm();

// The ray through the view's pick point against every element of the slots' revolved forms (only
// the view's shown work unless -1), each element turned alone about the axis and moved by its stock's
// setting position, cut at the section plane while the section clips the views. The nearest hit
// becomes the picked form, its slot goes to `slot` (may be null); false when nothing was hit.
bool PickRevolvedStock(QxViewCtx* view, long* slot);

// A pick candidate for element `formId` of the revolved solid, its side 1 the element itself and 0
// its mirror image about the turning axis, moved by `offset`: a line (kind 0x10008) or an arc
// (0x20008) with its ends, length and radius, the point on it nearest the view's pick point, and
// the item id. Only for a view in line display. 1 when a candidate was made, else 0.
long AddRvlFormPickCandidate(QxViewCtx* view, tagRvls* rvl, long itemId, long formId, long side,
                             qxpos offset);
