#include "nckernel/cnc/OffsetTables.h"

#include "nckernel/motion/MotionState.h"

namespace {

int32_t g_offsetSetFlags = 0;
int16_t g_skipLengthOffset = 0;

} // namespace

// The motion tables hold the values: what G10 or an offset variable sets is what G43 and G41 use.
ToolOffsetTable& LengthOffsetTable() {
    return GetOffsetTables().length;
}

ToolOffsetTable& DiameterOffsetTable() {
    return GetOffsetTables().diameter;
}

int32_t& OffsetSetFlags() {
    return g_offsetSetFlags;
}

int16_t& SkipLengthOffset() {
    return g_skipLengthOffset;
}
