#pragma once

// Display and collision switches of the set-up's works, jigs and chucks pushed to the components that
// carry them on the loaded machine model. Both do nothing without a model.

#include <cstdint>

// The model's id of the item (kind 1 work, 2 jig, 3 chuck).
uint32_t WorkJigSpecCompId(int kind, int32_t id);
// The model lets go of the item (marked changed); nothing without a model.
void DetachWorkJigSpecComp(int kind, int32_t id);

// Shows or hides the works' components (holding false) or the jigs' and chucks' (holding true):
// 0, or the first negative status of the model. Items the model does not carry are passed over.
long WorkDisplayPush(bool holding, bool show);
// Re-applies the jig collision switch (and each item's own exclusion) to the jigs' and chucks'
// components: 0, or the first negative status of the model.
long ApplyJigCollisionFlag();
