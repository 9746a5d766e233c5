#pragma once

// The relative-pick reference: the point that picked positions are shown relative to, the origin
// derived from the channel's offsets, and the texts the project file keeps of both. One per process;
// used under the kernel state lock.

#include <cstdint>

inline constexpr int kRelativePickTexts = 7;
inline constexpr int kRelativePickTextChars = 256;

// Text slots: reference x, y, z, the mode, relative origin x, y, z.
inline constexpr int kRelativeTextMode = 3;
inline constexpr int kRelativeTextOrigin = 4;

struct RelativePickReference {
    int32_t shown = 0;
    // 0 no offset; 1 origin is O1 + O2 + O3 + machine origin; 2 the same without O3.
    int32_t mode = 0;
    double reference[3] = {};
    double origin[3] = {};
    wchar_t texts[kRelativePickTexts][kRelativePickTextChars] = {};
};

RelativePickReference& GetRelativePickReference();

// Stores the reference and derives its origin: from the current channel's offsets when useOffsets is
// non-zero, else fallbackOrigin. A shown flag of 0 empties the texts.
void SetRelativeOrigin(int useOffsets, int32_t shown, int32_t mode, const double reference[3],
                       const double fallbackOrigin[3]);

// Back to no reference: everything zero, the texts empty.
void ClearRelativeOrigin();
