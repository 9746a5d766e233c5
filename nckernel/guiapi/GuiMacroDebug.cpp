#include "nckernel/GuiMacroDebug.h"

#include "nckernel/interp/ControllerSelection.h"

long guiGetMacroID() {
    return GetControllerSelection().controllerId;
}
