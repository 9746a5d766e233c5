#pragma once

// A G54.2 fixture offset turned with the machine's rotary axes: the fixture values of the selected
// entry are rotated by the programmed A, B, C angles of the axes the machine's FXTO table names,
// then the work offset of the entry the fixture was selected from is added.

// Mode 0 stores value (truncated) as the base entry; mode 1 turns the offset of the selected entry
// and re-applies the work coordinate system; other modes do nothing. Returns 0.
int RotateWorkOffsetByRotaryAxes(int mode, double value);

// The entry that was selected before the fixture offset, -1 when none.
int FixtureBaseIndex();
