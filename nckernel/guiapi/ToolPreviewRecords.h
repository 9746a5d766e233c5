#pragma once

// The kernel-side records of the tool dialogs' previews: the record the dialog edits, the turning
// tool the bite preview draws (built from it), and the flag of a user-defined profile that did not
// fit its record.

#include <cstdint>

struct tagHolderList;
struct tagToolList;

tagToolList& PreviewToolRecord();
tagToolList& PreviewTurningTool();
tagHolderList& PreviewHolderRecord();
int16_t& ToolProfileOverflow(); // set by the shape group's writes (ToolShapeParams.cpp)
// The turning tool's shape freed; the bite preview shows nothing until it is built again.
void ReleasePreviewBite();
