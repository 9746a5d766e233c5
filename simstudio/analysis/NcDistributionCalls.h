// The distribution commands' calls on nckernel's exports.
#pragma once

#include "simstudio/analysis/DistributionModel.h"

// Implements DistributionCalls on the kernel exports and adds no data members. The F and L calls
// have matching signatures, so taking one for the other is not caught by the compiler.
class NcDistributionCalls : public DistributionCalls {
public:
    void guiGetDistributionF(tagGUIPackParams* pack) override;
    void guiSetDistributionF(tagGUIPackParams* pack) override;
    void guiGetDistributionColorF(std::uint32_t* colours) override;
    long guiCheckDistributionF() override;
    void guiGetDistributionL(tagGUIPackParams* pack) override;
    void guiSetDistributionL(tagGUIPackParams* pack) override;
    void guiGetDistributionColorL(std::uint32_t* colours) override;
    long guiCheckDistributionL() override;
    long guiGetLineColorMode() override;
    void guiSetLineColorMode(long bits) override;
    void guiUpdateLineColor() override;
};
