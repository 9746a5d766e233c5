/*
 * Declares a stateless implementation of the ToolCatalogKernel interface; code holding that base
 * reaches the kernel's global functions through its virtual calls.
 */
#pragma once
// The catalogue's kernel calls wired to nckernel's exports.
#include "simstudio/tooldlg/ToolCatalog.h"

class NcToolCatalogKernel : public ToolCatalogKernel {
public:
    long guiGetCutColor(tagGUIPackParams* pack) override;
    long guiGetToolDefaultParams(long type, std::int16_t id, double* value) override;
    double guiUpdateDrillParam(long id, double diameter, double pointAngle, double pointLength,
                               double length) override;
};
