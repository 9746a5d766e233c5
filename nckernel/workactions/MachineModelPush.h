#pragma once

// Display and collision switches of the set-up's works, jigs and chucks pushed to the components that
// carry them on the loaded machine model. Both do nothing without a model.

#include <cstdint>

// The model's id of the item (kind 1 work, 2 jig, 3 chuck).
uint32_t WorkJigSpecCompId(int kind, int32_t id);
// The model lets go of the item (marked changed); nothing without a model.
void DetachWorkJigSpecComp(int kind, int32_t id);

// Shows or hides the components of every item of the kind (1 works, 2 jigs, 3 chucks) as the
// settings' work display (works) or work-holding display (jigs, chucks) say: 0, or the last negative
// status of the model. Items the model does not carry are passed over.
long ApplyWorkJigSpecCompFlag(int kind);
// Re-applies the jig collision switch (and each item's own exclusion) to the jigs' and chucks'
// components: 0, or the last negative status of the model.
long ApplyJigCollisionFlag();
