#pragma once

// Motion records of the move handlers pass through the coordinate conversion in force before they
// reach the motion buffer.

// Routes the record by the conversion mode; nothing is written while no records are written (run
// mode 1203).
void PutMotionRecordTransformed(int code, const double* values, short headType, int pathClass);
