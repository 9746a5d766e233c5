#pragma once

// The machine model's jog steps as the host set them (guiSetVmProperty kinds 104 and 105): the
// rotary step for a rotary axis, else the linear one.
double VmJogStep(bool rotary);

// Display bit 0 of guiSetVmShowSetting: every block resets the model's show status (its collision
// marks) together with its error status.
bool VmShowStatusResetEveryBlock();
