#pragma once

// The kernel's hole-list exports that the hole check uses: the display state of the holes and the
// kernel's one hole comparison with the program text of its current process.

#include "nckernel/nckernel_export.h"

class CQxHoleCompare;

// Sets the display state of every hole: 0, or -1 without a hole list.
NCKERNEL_API long guiInitHoleState(long value);
// The kernel's hole comparison, alive from the library's load to its unload.
NCKERNEL_API CQxHoleCompare* guiGetHoleCompareInstance();
// The program text of the block that machined the comparison's current process, its second number
// in id; null (id -1) without a process or when the block lies outside the loaded text.
NCKERNEL_API const wchar_t* guiGetHoleCompareObj(long* id);
