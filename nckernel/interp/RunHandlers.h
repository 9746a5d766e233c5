#pragma once

// Command handlers that stop or end a program and control how it is read: program stop, optional
// stop, program end, rewind stop, optional block skip, auxiliary-code time and tool-angle selection.

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_MACHINE_STOP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_OPTIONAL_STOP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_PROGRAM_END(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_REWIND_STOP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_OPTIONAL_SKIP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MCODE_TIME(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CALCULATE_TOOL(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_PRGRAMMABLE_DATA_INPUT(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_PROGRAM_NUMBER(NcAddressGroup* group, NcCommandDef* def);

// The common end of a program stop and a program end.
void ProcessProgramStop(NcCommandDef* def);
// The "spcloff" option of a stop definition: spindle and coolant off.
void ApplySpindleCoolantOff(NcCommandDef* def);
