#include "nckernel/workactions/ToolPathSegments.h"

#include "nckernel/guiapi/GuiLineColours.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/interp/PointStacks.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/toolform.h"

namespace {

constexpr uint8_t kRapidColour = 3;

} // namespace

uint8_t SelectToolPathColour(int32_t moveClass, int code) {
    ToolPathLine line;
    line.rapid = moveClass == 4;
    line.moveKind = moveClass;
    line.flagged5 = code == 5;
    const tagToolList* tool = ActiveToolCurrentChannel();
    line.toolColour = tool != nullptr ? tool->cutcolor : 1;
    const double feed = GetMotionReplayState().feed;
    line.secondValue = feed;
    line.feed = feed;
    return static_cast<uint8_t>(LineColourIndex(GetGuiSimSettings().lineColorMode, line));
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
    default:
        if (f >= 16) {
            kind = static_cast<uint8_t>(f - 11);
            colour = 6;
        }
        break;
    }
    if (code >= 100) kind = 0; // a rapid variant is drawn as a plain move
    if (count < capacity - 1) return true;
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(-9006, 0, 17, 0);
    return false;
}
