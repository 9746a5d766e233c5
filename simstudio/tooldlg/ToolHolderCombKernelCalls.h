// The combined holder page's kernel calls wired to nckernel's combined-holder editor and exports.
#pragma once

#include "simstudio/tooldlg/ToolHolderComb.h"

// Implements the combined holder page's kernel interface on the real editor, replacing each
// default body that acts as an absent kernel. It has no data members, so one instance can serve
// successive pages, with the combination itself living in the kernel's editor.
class ToolHolderCombKernelCalls : public ToolHolderCombCalls {
public:
    void Init(long channel) override;
    long Set(long number) override;
    bool Get(long row, HolderCombItem& item) const override;
    bool GetParam(long row, HolderCombPart& part) const override;
    long GetHolderCount() const override;
    long GetParamCount() const override;
    void AddParam(long item) override;
    void RemoveParam(long part) override;
    void SwapParam(long a, long b) override;
    void SetSelectParam(long item) override;
    bool GetMinMax(double& maxX, double& maxZ) override;
    void Term() override;
    long guiSetCurCombineHolderlistData() override;
    long guiCheckCombineHolderParams(long number) override;
};
