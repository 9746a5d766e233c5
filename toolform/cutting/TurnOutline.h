// The turning tool's outline turned by the tool posture, shared by the profile and dexel turning cuts.
#pragma once

#include <cstdint>

#include "cutsolid/slrevolved.h"
#include "cutsolid/sltypes.h"

struct SLbass;
struct tagBiteShape;

namespace toolform::cutting {

// Copy of an outline list turned by the posture (null: a plain copy), kept in the turning plane.
tagRvlForms* TurnedOutline(const tagRvlForms* list, const tagSLm4x4s* posture);

// The dexel model's cut of a straight turning move (turning plane coordinates): the region the cutting
// outline sweeps along the move, revolved about the body's Z axis and subtracted; a threading move
// (feed the lead) revolves the outline along the helix instead, turned back by the spindle angle. -1001
// for a missing model or shape, an outline that crosses itself or a helix of more than 10,000 turns; the
// first negative subtraction result; otherwise the sum of the positive subtraction results (0 when
// queued asynchronously).
long TurnCutDexel(SLbass* bass, const tagBiteShape* bite, long flags, const qxpos& start, const qxpos& end,
                  int64_t attr, double feed, double spindleAngle, const tagSLm4x4s* posture, long dexelMode);

} // namespace toolform::cutting
