#pragma once

// Small helpers shared by the block step, the handlers, the dialects and the machine-file reader.

struct NcAddressGroup;
struct NcCommandDef;
struct NcModalGroup;

// The first channel whose axis list holds only basic axes that the axis-letter map assigns, or -1.
int FindChannelOfAxes();
// The value of the word in block word slot `slot`, 0 when absent; doubled for a diameter axis of a lathe.
double GetBlockWordValue(int slot);
// Remembers the command a modal group last ran; clears the rapid axis plan when the motion leaves
// the standard rapid move.
void RememberModalCommand(NcModalGroup* group, NcAddressGroup* address, NcCommandDef* def);
