#pragma once

// The macro debugger's exports the host reads around a machine load.

#include "nckernel/nckernel_export.h"

// The id of the chosen controller; the host keeps its macro-debugger lists per id.
NCKERNEL_API long guiGetMacroID();
