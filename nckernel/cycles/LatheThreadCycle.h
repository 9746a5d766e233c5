#pragma once

// The lathe multiple threading cycle G76: rough passes whose depths follow the cutting method, a
// pass at the roughing limit and finishing passes at the full thread height; each pass approaches
// with a shift along the flank, cuts the thread (with its chamfer), retracts and returns to the
// start. All moves are emitted at once; the record goes to the last-cycle slot.

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_L_CYCLE76(NcAddressGroup* group, NcCommandDef* def);
// Two-block form: the first block's P (repetitions, chamfer, tool angle), Q (minimum depth) and R
// (allowance); the second block's end point, P (height), Q (first depth), R (taper) and F.
int OnCmd_L_CYCLE76_16T(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE76_SEICOS(NcAddressGroup* group, NcCommandDef* def);
