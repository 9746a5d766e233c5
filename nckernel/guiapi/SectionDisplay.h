#pragma once

// The section (cut-away) display of the stock and the views: the settings the dialogs edit, one
// saved copy, and the clip state derived from them that the views and stocks take.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct SectionDisplaySettings {
    int16_t stockSection = 0;
    int16_t clipSection = 0;
    qxpos point{0.0, 0.0, 0.0};
    int32_t axisCode = 0; // 56 X, 57 Y, 58 Z; negative keeps the other side
    int16_t further = 0;
    int32_t mode = 0;
};

struct SectionClipState {
    bool active = false;
    int32_t axisCode = 0;
    // a x + b y + c z + d >= 0 is kept.
    double plane[4] = {};
    // 601 X, 602 Y, 603 Z; 0 for an axis code that names no axis.
    int32_t stockAxis = 0;
    int32_t stockSide = 0; // 1 for a negative code
    int32_t mode = 0;
};

SectionDisplaySettings& GetSectionDisplaySettings();
const SectionClipState& GetSectionClipState();
// The clip state of the settings: cleared when both sections are off.
SectionClipState ComputeSectionClip(const SectionDisplaySettings& settings);
void RebuildSectionState();
