// The density panel's kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/workui/StockDensityModel.h"

class StockDensityKernelCalls : public StockDensityCalls {
public:
    void guiInitDensitySlider(tagGUIPackParams* pack) override;
    long guiGetDensitySlider(tagGUIPackParams* pack) override;
};
