#pragma once

// The tool offset tables that H and D numbers look up: geometry and wear kept apart, 10,000 each, so
// that no offset number aliases the wear of another.

#include <cstdint>

struct NcWordSlot;

inline constexpr int kToolOffsetCount = 10000;

struct ToolOffsetTable {
    double geometry[kToolOffsetCount] = {};
    double wear[kToolOffsetCount] = {};
};

ToolOffsetTable& LengthOffsetTable();
ToolOffsetTable& DiameterOffsetTable();

// Set when a program changed an offset explicitly (G10 or an offset variable write).
int32_t& OffsetSetFlags();

// Set by the dialect when the block's length-offset word is no length offset (an H word in a G22
// block under M98H); the length-offset command clears it and applies nothing.
int16_t& SkipLengthOffset();

// On a lathe whose incremental letter of X, Y or Z (axis 0-2) is U, V or W, the axis handler leaves in
// the axis's word the position the incremental word leads to. That incremental word when it gave the
// axis its value in this block, else null: G10 adds it to the axis's work offset instead.
const NcWordSlot* IncrementalWordOfAxis(int axis);
