#include "nckernel/cnc/OffsetTables.h"

namespace {

ToolOffsetTable g_length;
ToolOffsetTable g_diameter;
int32_t g_offsetSetFlags = 0;
int16_t g_skipLengthOffset = 0;

} // namespace

ToolOffsetTable& LengthOffsetTable() {
    return g_length;
}

ToolOffsetTable& DiameterOffsetTable() {
    return g_diameter;
}

int32_t& OffsetSetFlags() {
    return g_offsetSetFlags;
}

int16_t& SkipLengthOffset() {
    return g_skipLengthOffset;
}
