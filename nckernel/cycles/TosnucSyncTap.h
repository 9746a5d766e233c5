#pragma once

// The synchronous (rigid) tapping codes of the Tosnuc controllers: the spindle command, then the
// feed per revolution on (tapping) or off.

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_TOSNUC_SYNCTAP_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_SYNCTAP_CCW(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOSNUC_SYNCTAP_OFF(NcAddressGroup* group, NcCommandDef* def);
