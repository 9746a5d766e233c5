// Helpers shared by the revolved-solid builders: the append target of the piece callback and the
// profile orientation.
#pragma once

#include "cutsolid/slrevolved.h"

namespace cutsolid::revolved {

// Makes the list the target of AppendRvlPiece. A list that is not the current target, or whose
// remembered last element is no longer its tail, is walked to find its end.
void SetRvlAppendTarget(tagRvlForms** list);
// True when an append since the last SetRvlAppendTarget found no element and dropped its piece.
bool RvlAppendDropped();
// Piece callback that appends the piece to the current target as a new element.
void AppendRvlPiece(qxpos start, qxpos end, qxpos startNormal, qxpos endNormal, int32_t color, int64_t attr,
                    tagRvlAux aux, int32_t kind, qxpos center, double radius, int32_t* stop);

// Sum of start.x * nextStart.z - nextStart.x * start.z over the closed list; not negative for a
// positively oriented profile.
double RvlOrientation(const tagRvlForms* first);

} // namespace cutsolid::revolved
