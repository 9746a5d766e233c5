#pragma once

// The lathe offset on a machine whose controlled point is the machine zero point: a row of the
// lathe offset table applied as the tool offset, with its radial value put on the lathe plane's
// axis, and its cancel.

struct NcAddressGroup;
struct NcCommandDef;

// 0, or -1 when the command cannot apply (compensation switched off, reading ahead, an H outside
// 1-512 or one that is no number).
int OnCmd_LATHE_OFFSET(NcAddressGroup* group, NcCommandDef* def);
// 0, or -1 while reading ahead or when no length compensation is active.
int OnCmd_LATHE_OFFSET_CANCEL(NcAddressGroup* group, NcCommandDef* def);
