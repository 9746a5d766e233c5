/*
 * Forwards each catalogue call to the global function of the same name and returns its result
 * unchanged. The leading :: is essential, since an unqualified name would find the method itself
 * and recurse.
 */
#include "simstudio/tooldlg/NcToolCatalogKernel.h"

#include "nckernel/GuiPreview.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/guiapi/ToolChannelParams.h"

long NcToolCatalogKernel::guiGetCutColor(tagGUIPackParams* pack) {
    return ::guiGetCutColor(pack);
}

long NcToolCatalogKernel::guiGetToolDefaultParams(long type, std::int16_t id, double* value) {
    return ::guiGetToolDefaultParams(type, id, value);
}

double NcToolCatalogKernel::guiUpdateDrillParam(long id, double diameter, double pointAngle,
                                                double pointLength, double length) {
    return ::guiUpdateDrillParam(id, diameter, pointAngle, pointLength, length);
}
