#pragma once

// Finding the drawn tool path of one NC block: the first tool-path entry whose motion record a
// predicate accepts is recoloured in the highlight colour until the next search.

#include "nckernel/interp/MotionRecord.h"

#include <cstdint>
#include <functional>

inline constexpr uint8_t kHighlightColour = 16;

struct ToolPathHighlight {
    int channel = -1;
    int64_t recordOffset = -1; // the highlighted entry, by its record's file offset
    uint8_t savedColour = 0;
    bool active = false;
    double position[3] = {}; // the entry's first point
};
const ToolPathHighlight& GetToolPathHighlight();

// Undoes the last highlight, then walks the current channel's line entries (kinds 1 to 4), reading
// each entry's motion record, and highlights the first one the predicate accepts. 1 when one was
// highlighted; 0 when none matched, there is no path, or a record could not be read.
long SearchToolPathRecords(std::function<bool(const mof_records&)> predicate);
// The move made by the block with the internal block number.
long HighlightToolPathByIBN(long ibn);
// The record made from the text at the position (counted from the first program character).
long SearchToolPath(int64_t textPosition);
// Binds SearchToolPath as the kernel's tool-path search and HighlightToolPathByIBN as the message
// window's tool-path highlight; the highlight is dropped whenever the kernel frees a path list.
void InstallToolPathSearch();
