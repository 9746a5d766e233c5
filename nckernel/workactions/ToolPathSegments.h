#pragma once

// The tool path as the moves draw it: each segment's point joins the channel's pending display group
// (flushed with the move's motion record), whose header carries the segment's kind and colour.

#include <cstdint>

#include "cutsolid/sltypes.h"

// Header bytes of a display group that this step writes.
inline constexpr int kSegmentKindByte = 4;
inline constexpr int kSegmentColourByte = 5;

// The colour index of a segment under the tool-path colour mode, from its move class (1 a programmed
// contour, 4 rapid) and effective move code.
uint8_t SelectToolPathColour(int32_t moveClass, int code);

// Records the segment ending at p for the effective code f (the raw code for the rapid variants):
// codes 6 to 15 are not counted; the others add p while the group has room and set kind and colour.
// False when the group has reached its capacity less one: message -9006 was posted and the move
// stops there.
bool RecordToolPathSegment(const qxpos& p, int f, uint16_t code, int32_t moveClass);
