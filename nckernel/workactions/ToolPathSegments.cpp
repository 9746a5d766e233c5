/*
 * Appends the end point of each move segment to the pending display group and writes kind, colour
 * and attributes into that group's header. RecordToolPathSegment drives the work: it adds the
 * point, picks kind and colour from the move code, fills the attributes from the current motion
 * record, and then lets two overrides turn the segment into a plain move. RecolourToolPathSegment
 * may later replace the colour byte, so it has to run while the group is still pending.
 */
#include "nckernel/workactions/ToolPathSegments.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiLineColours.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/interp/PointStacks.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/toolform.h"

namespace {

constexpr uint8_t kRapidColour = 3;

bool OneOf(int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

bool RadiusCompEngaged() {
    const int32_t state = GetNcInterpreterState().radiusCompCode;
    return state == 1420 || state == 1421 || state == 1430 || state == 1431 || state == 1440;
}

// Segment kinds whose display flags are always 0x40.
bool ClassedKind(int kind) {
    // RecordToolPathSegment turns codes from 16 up into kind f - 11, so codes 29 to 50 land in the
    // first range, 18 to 39.
    return (kind >= 18 && kind <= 39) || (kind >= 56 && kind <= 60) || (kind >= 71 && kind <= 83);
}

} // namespace

ToolPathAttributes FillToolPathAttributes() {
    ToolPathAttributes a;
    const tagToolList* tool = ActiveToolCurrentChannel();
    a.toolNo = tool != nullptr ? tool->number : 0;
    const double work = WorkIndex();
    // A work index that is not finite is stored as 0, since converting it to an integer would be
    // undefined.
    a.workCoord = std::isfinite(work) ? static_cast<int32_t>(work) : 0;
    const mof_records& head = GetCurrentMotionHead();
    // The lowest set bit wins: a plane word of 6 gives 2.
    a.plane = (head.plane & 1) != 0 ? 1 : (head.plane & 2) != 0 ? 2 : (head.plane & 4) != 0 ? 4 : 0;
    const int A = head.kind, B = head.motionKind;
    const uint32_t f = head.flags;
    const bool cycleClass = (f & 0x10000000) != 0;
    // The modal bits can add up: flags 0x50000000 with kind 4 set 1 here and 2 on the next line,
    // giving 3.
    if (B == 5 || (cycleClass && (f & 0x40000000) != 0)) a.modal |= 1;
    if ((B == 3 || cycleClass) && A == 4) a.modal |= 2;
    if ((B == 3 || cycleClass) && OneOf(A, {5, 6, 7})) a.modal |= 4;
    if ((B == 3 || cycleClass) && OneOf(A, {9, 10, 11})) a.modal |= 8;
    a.displayClass = (f & 0x1000) != 0 ? 0x20 : 0x10;
    if ((f & 0x20000000) != 0) a.displayFlags |= 0x40;
    if ((f & 0x400) != 0) a.displayFlags |= 0x80;
    if ((f & 0x800) != 0) a.displayFlags |= 0x100;
    if (a.displayFlags == 0) a.displayFlags = 0x200;
    return a;
}

void PutToolPathAttributes(uint8_t* header, const ToolPathAttributes& a) {
    // Field i starts at byte 8 + 4 * i, low byte first whatever the host's byte order, so the
    // header must hold at least 32 bytes. Display flags of 0x140 are stored from byte 28 as 40 01
    // 00 00.
    const int32_t fields[6] = {a.toolNo, a.workCoord, a.plane, a.modal, a.displayClass, a.displayFlags};
    for (int i = 0; i < 6; ++i)
        for (int b = 0; b < 4; ++b)
            header[kSegmentAttributesByte + 4 * i + b] = static_cast<uint8_t>(static_cast<uint32_t>(fields[i]) >> (8 * b));
}

ToolPathAttributes GetToolPathAttributes(const uint8_t* header) {
    int32_t fields[6];
    for (int i = 0; i < 6; ++i) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= static_cast<uint32_t>(header[kSegmentAttributesByte + 4 * i + b]) << (8 * b);
        fields[i] = static_cast<int32_t>(v);
    }
    // The values are positional: their order must match the struct's declaration and the array in
    // PutToolPathAttributes.
    return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

uint8_t SelectToolPathColour(int32_t moveClass, int code) {
    ToolPathLine line;
    line.rapid = moveClass == 4;
    line.moveKind = moveClass;
    line.flagged5 = code == 5;
    const tagToolList* tool = ActiveToolCurrentChannel();
    // Without a mounted tool the tool colour falls back to index 1.
    line.toolColour = tool != nullptr ? tool->cutcolor : 1;
    const double feed = GetMotionReplayState().feed;
    line.secondValue = feed;
    line.feed = feed;
    return static_cast<uint8_t>(LineColourIndex(GetGuiSimSettings().lineColorMode, line));
}

void RecolourToolPathSegment(int f) {
    // These are the conditions under which RecordToolPathSegment writes nothing, so the header is
    // left alone here too.
    if (GetNcRunState().RunMode == 1205 || GetPointStackCapacity() == 0) return;
    PendingPathGroupHeader()[kSegmentColourByte] = SelectToolPathColour(GetPathClassSettings().alarm, f);
}

bool RecordToolPathSegment(const qxpos& p, int f, uint16_t code, int32_t moveClass) {
    // The silent scan draws nothing (its records are never flushed into the display), nor does a
    // kernel whose display stacks were never allocated.
    const int64_t capacity = static_cast<int64_t>(GetPointStackCapacity());
    if (GetNcRunState().RunMode == 1205 || capacity == 0) return true;
    uint8_t* header = PendingPathGroupHeader();
    int64_t count = PendingPathPointCount();
    const bool counted = f < 6 || f > 15;
    // The group never grows past its capacity: the flush writes exactly the points it holds.
    if (counted && count < capacity) {
        AddPendingPathPoint(p.x, p.y, p.z);
        ++count;
    }
    uint8_t& kind = header[kSegmentKindByte];
    uint8_t& colour = header[kSegmentColourByte];
    switch (f) {
    // Codes 0 and 1 set the kind but keep whatever colour the header already holds.
    case 0:
    case 1:
        kind = 0;
        break;
    case 2:
        kind = 1;
        colour = moveClass == 6 ? 16 : kRapidColour;
        break;
    case 3:
        kind = 3;
        colour = SelectToolPathColour(moveClass, 3);
        break;
    case 4:
        kind = 2;
        colour = kRapidColour;
        break;
    case 5:
        kind = 4;
        colour = SelectToolPathColour(moveClass, 5);
        break;
    // Codes 6 to 15 leave kind and colour as the previous call wrote them, yet the attributes
    // below are still refreshed and a full group is still reported.
    default:
        if (f >= 16) {
            kind = static_cast<uint8_t>(f - 11);
            colour = 6;
        }
        break;
    }
    ToolPathAttributes attributes = FillToolPathAttributes();
    // Tested before the overrides below can set kind to 0, so a segment that ends up drawn as a
    // plain move may still carry 0x40.
    if (ClassedKind(kind)) attributes.displayFlags = 0x40;
    PutToolPathAttributes(header, attributes);
    // Where the compensated path itself is shown, its segments are plain moves.
    if (GetGuiSimSettings().rcompShowPath != 0 && GetToolOffsetState().ToolCompEnabled != 0 &&
        RadiusCompEngaged() && colour != kRapidColour)
        kind = 0;
    if (code >= 100) kind = 0; // a rapid variant is drawn as a plain move
    // With a capacity of 100, the call that brings the count to 99 adds its point and returns
    // false, so the stop comes while one place is still free.
    if (count < capacity - 1) return true;
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(-9006, 0, 17, 0);
    return false;
}
