#pragma once

// The high-speed machining command: with the option word "P_CHECK" it checks the block's P word.

struct NcAddressGroup;
struct NcCommandDef;

// Command 354. Outside the look-ahead, with "P_CHECK": -2530 for a block without a P word, -2529
// for a P word written with a decimal point. Always 0.
int OnCmd_HISPEED_MACHINING(NcAddressGroup* group, NcCommandDef* def);
