// Shape values of work-holding definitions: the fixed 13-value layout the user interface exchanges
// and the compact list a definition keeps, in the order its shape word takes them.
#pragma once

#include "toolform/toolform_export.h"

// Direction non-zero: the definition values listed for the code are set from the interface values;
// zero: the interface values at the listed indices are set from the definition values. Codes without
// a layout (file shapes, step bars, user-defined jaws, grouped codes) convert nothing. Always 0.
TOOLFORM_API long qxlConvShapeParams(long code, double* interfaceValues, double* definitionValues,
                                     wchar_t direction);
