/*
 * Gives access to the tool offset tables and two related values, and finds the incremental word
 * that goes with an axis word. The accessors return references to shared state, so a write through
 * them is seen by every later reader.
 */
#include "nckernel/cnc/OffsetTables.h"

#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionState.h"

#include <cmath>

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

// For axis 0 with the incremental letter U, the U slot is returned only if U and X are both set
// with the same order index.
const NcWordSlot* IncrementalWordOfAxis(int axis) {
    if (axis < 0 || axis > 2) return nullptr;
    const wchar_t letter = GetNcMachineKeptSettings().incrementalLetter[axis];
    // An incremental letter equal to the axis letter would compare the slot with itself and match.
    if (letter == 0 || letter == L"XYZ"[axis]) return nullptr;
    const NcWordTable& words = GetNcWordTable();
    const NcWordSlot& increment = words.slots[NcWordSlotIndex(letter)];
    const NcWordSlot& target = words.slots[NcWordSlotIndex(L"XYZ"[axis])];
    const bool given = increment.setMark != 0 && std::isfinite(increment.value) && target.setMark != 0;
    return given && increment.orderIndex == target.orderIndex ? &increment : nullptr;
}
