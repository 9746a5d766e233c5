#pragma once

// Picking the tool path in a kernel view: the segment nearest to the viewer among those within 6
// pixels of the click, its motion record, the picked point on it, and the pick candidate made of it.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct QxViewCtx;

// One entry of the current channel's point list as a walk found it: its header and points (valid
// until the list changes) and the point the move started from.
struct ToolPathEntryRef {
    const uint8_t* header = nullptr;
    const double* points = nullptr;
    int32_t count = 0;
    qxpos start{};
    int channel = -1;
};

// The entry of the last tool-path pick; the view drawing clears it before each frame.
ToolPathEntryRef& PickedToolPathEntry();
// The radius of the last picked arc (0 until an arc was picked).
double& PickedToolPathArcRadius();

// Pick-begin of the tool-path pass: the pick fields cleared, the view's pick point handed to its
// GL view with y upwards. 0, -1 for an absent view.
int BeginToolPathPick(QxViewCtx* view);
// The entry of the current channel nearest to the viewer among those within 6 pixels of the pick
// point; header null when there is none.
ToolPathEntryRef FindNearestToolPathEntry(QxViewCtx* view);
// Pick-end of the tool-path pass: fills the pick fields and makes a pick candidate of the nearest
// shown entry. 0 (also when nothing was picked), -1 for an absent view.
int PickToolPath(QxViewCtx* view);
