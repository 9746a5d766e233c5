#pragma once

// Switching a turning centre between its turning and milling forms.

struct NcAddressGroup;
struct NcCommandDef;

// Turn-milling on or off: the mode (the interpreter state's turn-mill flag), a point record marking
// the change where no rotary posture records do, and the machine model's turn-mill component.
int OnCmd_TURNMILL_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TURNMILL_OFF(NcAddressGroup* group, NcCommandDef* def);
// The machine model's turn-mill component (0x80000000) in shape 4 while turn-milling, else 3, shown
// and collision-checked; 0, or the model's first failure.
long ShowTurnMillComponents();
// Sets the mode as the commands do, outside the look-ahead; markPoint writes the point record.
int SwitchTurnMill(bool on, bool markPoint);
