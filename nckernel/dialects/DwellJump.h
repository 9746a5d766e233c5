#pragma once

// The dwell-or-jump command of FANUC_7M (DWELL7MJUMP): a dwell without an I word, otherwise a jump to
// the sequence number I x 1000 unless K exceeds J.

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_DWELL7MJUMP(NcAddressGroup* group, NcCommandDef* def);
