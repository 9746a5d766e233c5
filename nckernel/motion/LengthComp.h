#pragma once

// Tool length compensation along an axis and its cancel (both write the position record).

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_LENGTH_COMP_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_LENGTH_COMP_CANCEL(NcAddressGroup* group, NcCommandDef* def);
