#pragma once

// The machine-model keywords a machine file binds to NC codes: scaling of a model-only axis word,
// attaching and detaching tools on the model, and the axis-limit check switch.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

// Every word of the keyword's letter in the block: a value written without a decimal point is taken
// in thousandths. Nothing in run mode 1204; a letter beyond Z posts -2004.
int OnCmd_VMACT_AXIS(NcAddressGroup* group, NcCommandDef* def);
// With a machine model loaded: A0 the tool side, A2 the second side; B the tool set-spec component, C
// the position on it, Y the magazine station (ATTACH with X0 only). Both mark the model changed.
int OnCmd_VMACT_ATTACH(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_VMACT_DETACH(NcAddressGroup* group, NcCommandDef* def);
// The kernel's axis-limit check on or off (the simulation reset turns it back on).
int OnCmd_VMACT_LIMITCHK_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_VMACT_LIMITCHK_OFF(NcAddressGroup* group, NcCommandDef* def);

// 1 while the kernel checks the axes against their strokes.
int16_t& AxisLimitCheck();
// Set when a keyword changed what the machine model carries.
int16_t& MachineModelChanged();
