#pragma once

// The tool offset tables that H and D numbers look up: geometry and wear kept apart, 10,000 each, so
// that no offset number aliases the wear of another.

#include <cstdint>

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
