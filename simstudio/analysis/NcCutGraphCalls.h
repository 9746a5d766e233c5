// The cutting graph's calls on nckernel's exports.
#pragma once

#include "simstudio/analysis/CutGraphModel.h"

// Implements CutGraphCalls, the interface that comes with the graph's model, on the kernel
// exports. The class adds no data of its own; packs and output variables belong to the caller.
class NcCutGraphCalls : public CutGraphCalls {
public:
    long guiGetLoadSetting(tagGUIPackParams* pack) override;
    long guiGetToolInfoLoad(long setting, wchar_t mode, long tool, tagGUIPackParams* pack) override;
    void guiSetToolNumGraph(long tool) override;
    void guiGetUnitGraph(long* horizontal, long* quantity) override;
    void guiSetUnitGraph(const long* horizontal, const long* quantity) override;
    long guiGetTotalValueGraph(double* volume, double* minutes) override;
    void guiShowUserRectGraph(const tagGUIPackParams* pack) override;
    // The range is 16 bits wide, so a caller holding a wider value has it narrowed before this
    // call.
    long guiSetPickModeGraph(std::int16_t range) override;
    long guiGetPickResultGraph(tagGUIPackParams* pack) override;
    long guiCheckListCntGraph() override;
    long guiFileSaveCsvGraph(const wchar_t* path) override;
    long guiTermPreview(long view, long kind) override;
};
