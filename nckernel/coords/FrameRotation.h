#pragma once

#include <cstdint>

// Frames given by three angles or a vector, as the Siemens-style frame statements write them: a frame record
// (6512) that the record replay turns into the channel's rotation, and the frame cancel.

// Records the frame (angles in degrees about the axes of the codes 56 X, 57 Y, 58 Z; code 1 adds it
// to the rotation in force, 0 replaces it), enters the rotation state and re-expresses the program
// position in it. Returns SetCoordinateRotation's result.
int EmitFrameRotationByAngles(uint16_t code, double angle1, double angle2, double angle3, int32_t mode,
                              int32_t axis1, int32_t axis2, int32_t axis3);

// A frame given by a vector (record 6408: the vector, the code, 112 and the program zero point),
// entered as EmitFrameRotationByAngles enters its frame. Returns SetCoordinateRotation's result.
int EmitFrameRotationByVector(uint16_t code, const double vector[3]);

// Ends mirror image, scaling and the coordinate rotation (the rotation cancel's result).
int CancelFrameMirrorRotation();

// The frame of a replayed 6512 record (its 12 doubles) made the channel's rotation.
void ReplayFrameRotationRecord(const double* values);
