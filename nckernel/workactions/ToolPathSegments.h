#pragma once

// The tool path as the moves draw it: each segment's point joins the channel's pending display group
// (flushed with the move's motion record), whose header carries the segment's kind and colour.

#include <cstdint>

#include "cutsolid/sltypes.h"

// Header bytes of a display group that this step writes.
inline constexpr int kSegmentKindByte = 4;
inline constexpr int kSegmentColourByte = 5;
inline constexpr int kSegmentAttributesByte = 8; // six little-endian int32 fields

// What the display shows of a segment beside its kind and colour: the tool, the work coordinates,
// the plane and the modal and display classes of its motion record.
struct ToolPathAttributes {
    int32_t toolNo = 0;
    int32_t workCoord = 0;
    int32_t plane = 0;        // 1 XY, 2 ZX, 4 YZ, 0 none
    int32_t modal = 0;        // 1 rapid, 2 linear, 4 circular, 8 cycle-class motion
    int32_t displayClass = 0; // 0x10, or 0x20 for a cycle record
    int32_t displayFlags = 0; // 0x40, 0x80, 0x100 by the record's class; 0x200 none
};

// The attributes of the segment from the current motion record.
ToolPathAttributes FillToolPathAttributes();
// The attributes written into and read from a display group's header.
void PutToolPathAttributes(uint8_t* header, const ToolPathAttributes& a);
ToolPathAttributes GetToolPathAttributes(const uint8_t* header);

// The colour index of a segment under the tool-path colour mode, from its move class (1 a programmed
// contour, 4 rapid) and effective move code.
uint8_t SelectToolPathColour(int32_t moveClass, int code);

// Records the segment ending at p for the effective code f (the raw code for the rapid variants):
// codes 6 to 15 are not counted; the others add p while the group has room and set kind and colour.
// False when the group has reached its capacity less one: message -9006 was posted and the move
// stops there.
bool RecordToolPathSegment(const qxpos& p, int f, uint16_t code, int32_t moveClass);

// The pending segment in the colour of the alarm path class, the class its motion record replays in
// once the move has met a collision or warning; nothing when no segment is drawn.
void RecolourToolPathSegment(int f);
