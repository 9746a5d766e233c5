#pragma once

#include "nckernel/interp/NcTextBuffer.h"

#include <cstdint>

// Position of the first character of text line `line` (0 the first) of the kernel's program text,
// where the edit tests put their insertions, deletions and replacements.
inline int64_t TextLineStart(int line) {
    NcTextBuffer& b = GetNcTextBuffer();
    int64_t p = 1;
    for (int i = 0; i < line; ++i)
        while (!IsBlockEnd(b.Data()[p++])) {
        }
    return p;
}
