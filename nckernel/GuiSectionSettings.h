#pragma once

// The section output and measurement-collation settings the host keeps in the kernel: stored only,
// reset to their defaults at the library start and at every project load.

#include "nckernel/GuiPackParams.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>

// Output kind lValue[8], second value lValue[9], the two points dValueEx[0..5], the four labels
// szText[0..3] (63, 7, 7 and 7 characters kept) and the output file szPath[0]. Nothing for a null pack.
NCKERNEL_API void guiGetSectionInfo(tagGUIPackParams* pack);
NCKERNEL_API void guiSetSectionInfo(tagGUIPackParams* pack);
NCKERNEL_API void guiSetSectionOut(int32_t kind, const wchar_t* path);
NCKERNEL_API void guiSetSectionString(const wchar_t* first, const wchar_t* second, const wchar_t* third,
                                      const wchar_t* fourth);
// Tolerances dValue[0..1], three integers lValue[8..10] and the separator szText[0] (7 characters kept).
NCKERNEL_API void guiGetMeasureCollate(tagGUIPackParams* pack);
NCKERNEL_API void guiSetMeasureCollate(tagGUIPackParams* pack);
