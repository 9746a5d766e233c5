#pragma once

// Absolute and incremental axis words, and setting the current position to programmed values
// without moving the machine (the G92 family).

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_SELECT_ABS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_INCR(NcAddressGroup* group, NcCommandDef* def);
// -1 during the look-ahead pass (the block cannot be pre-executed), else 0.
int OnCmd_SET_COORDINATE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SET_ORIGIN(NcAddressGroup* group, NcCommandDef* def);

// Status text of a modal command: the word's letter and the definition's value truncated to an
// integer, or fallback when the definition has none ("G90").
void ModalStatusText(const NcAddressGroup* group, const NcCommandDef* def, long fallback, wchar_t* out,
                     int size);
