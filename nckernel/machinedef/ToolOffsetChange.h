#pragma once

// The tool word of a lathe whose controller applies the tool offset as a tool-length shift of the
// turret: tool, offset and second offset packed into one word, the move to the turret's tool-change
// position, the tool change, and the shift from the lathe offset table (optionally computed from the
// tool's geometry and turned with the tool's angle).

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;
struct tagToolList;

// The word split by the packing the definition's option words name.
struct ToolOffsetWord {
    int packing = 0; // 1-9, 0 when the definition names none
    int32_t tool = 0;
    int32_t offset = 0;
    int32_t second = 0;
    double angle = 0.0;
};

// x the word's value; bValue the block's B word when it has one (packing 9), else 0.
ToolOffsetWord SplitToolOffsetWord(const NcCommandDef* def, double x, double bValue);
// The angle a word's fraction names: .01/.03/... 90 degrees, .11 and .15 180, anything else 0.
double ToolAngleFromFraction(double x);

int OnCmd_CHANGE_TOOL_OFFSET(NcAddressGroup* group, NcCommandDef* def);
// The length shift of offset h (second r, which sets *flag) with the definition's options; nothing
// unless the machine zero point is programmed and the compensation is on.
void ApplyToolOffsetOptions(int turret, const NcCommandDef* def, tagToolList* tool, double angle, int32_t h,
                            int32_t r, int* flag, double factor);
// The kernel's tool-length shift (what the machine-position conversion adds), also the lathe offset
// result and its published copy.
void SetLengthShift(const double v[3]);
// The tool-offset field of the turret's frame record.
void SetFrameToolOffset(int turret, const double v[3]);
// Offset row h (geometry and tip) and row r (nose radius) from the tool's nose position.
void ComputeAutoToolOffset(int turret, tagToolList* tool, int32_t h, int32_t r);
