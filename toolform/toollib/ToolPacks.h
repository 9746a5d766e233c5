// Allocation of the parameter packs inside the library.
#pragma once

struct tagToolData;
struct tagHolderData;

namespace toollib {

// Resize the pack's parameter array to `count` zeroed doubles: 0, -1001 (null pack, count <= 0) or
// -1006 (no memory: the pack is left without an array).
long ResizeToolParams(tagToolData* pack, long count);
long ResizeHolderParams(tagHolderData* pack, long count);

tagToolData* NewToolData();
void FreeToolData(tagToolData* pack);
tagHolderData* NewHolderData();
void FreeHolderData(tagHolderData* pack);

} // namespace toollib
