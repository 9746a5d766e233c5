#pragma once

// Batch exports that change the kernel directly and need no work list.

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

NCKERNEL_API void guiBatchGetDate(wchar_t* text, long size);
NCKERNEL_API void guiBatchSetDetailString(const wchar_t* text);
NCKERNEL_API void guiBatchGetCurrPos(qxpos* out);
NCKERNEL_API void guiBatchSetSaveOptTolFile(const wchar_t* path);
