#pragma once

// The milling-tool preview of the tool dialogs (preview kind 64): the tool as it hangs from the
// spindle, with its holder's length, its attachment and its magazine's orientation setting.

#include "cutsolid/sltypes.h"

struct tagToolList;

// The tool the preview shows and where it sits: its holder and attachment numbers (0 none), length
// offset and magazine (tool channel) index. The tool belongs to whoever sets it.
struct MillToolPreview {
    tagToolList* tool = nullptr;
    long holder = 0;
    long attachment = 0;
    double lengthOffset = 0.0;
    int magazine = 0;
};
MillToolPreview& GetMillToolPreview();

// The preview's box: sub-mode 0 the tool alone, 1 with its attachment and the origin. -1 when a
// corner is null, the tool's milling shape is not built or for another sub-mode.
long GetMillToolPreviewBounds(long subMode, qxpos* min, qxpos* max);
// The preview kind's draw operation; nothing while the tool's milling shape is not built.
void DrawMillToolPreview();
