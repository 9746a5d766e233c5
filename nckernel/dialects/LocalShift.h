#pragma once

// The local shift of the frame statements and datum-shift cycles (TRANS/ATRANS, cycle 7).

// Runs the local-shift handler on the block's X, Y, Z words and keeps the tool where it stands:
// under a rotation or a tilted plane the handler re-expresses the program position as if nothing
// were turned, so the position is expressed again from the tool's machine point.
void SelectLocalShiftKeepingTool();
