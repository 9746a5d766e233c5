#pragma once

// Handlers that only set block flags.

struct NcAddressGroup;
struct NcCommandDef;

// MemorizeCycleOnly := 8 (the next drilling cycle is defined without a hole); -1 in the look-ahead.
int OnCmd_MEMORIZE_CYCLE(NcAddressGroup* group, NcCommandDef* def);
// ModalMotionSuppressed := 1 except in the look-ahead.
int OnCmd_MULTIBUFFER(NcAddressGroup* group, NcCommandDef* def);
