#pragma once

// The one chain between program and machine positions of the current channel: compensation
// vector, program transform and kinematic matrix (or the tilted-plane frame), tool length vector
// and the three additive offsets (work offset, origin shift, local offset). Allocates nothing.

// Program position in; machine, tool-tip and offset-program positions out (3 doubles each; any
// output may be null). In the tool-centre-point variant of a spatial rotation the offset-program
// output is left as the caller passed it. No state changes.
void ProgramToMachinePosition(double x, double y, double z, double* machineOut, double* toolTipOut,
                              double* offsetProgramOut);

// Machine position in; program, tool-tip and offset-program positions out. No state changes.
void MachineToProgramPosition(double x, double y, double z, double* programOut, double* toolTipOut,
                              double* offsetProgramOut);

struct ChannelState;

// The frame that places points of the tilted working plane in the work: a plane rotation on the
// plane first, then the tilt frame, inside the scaling and mirror image commanded before it (which
// it does not replace). Column vectors, 16 doubles row by row.
void TiltedPlaneFrame(const ChannelState& k, double* out);

// Re-expresses the current machine position as program, tool-tip, offset-program and tool
// reference positions of the channel.
void UpdateWorkPosition();
// While cutter compensation is on: tool-tip, offset-program and tool reference positions from the
// given program point; program and machine positions stay.
void UpdateMachinePosition(double x, double y, double z);
