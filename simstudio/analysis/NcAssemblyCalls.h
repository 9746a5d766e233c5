// The work and jig assembly dialog's calls on nckernel's exports.
#pragma once

#include "simstudio/analysis/AssemblyCalls.h"

// Binds the AssemblyCalls interface to the kernel's global functions, one override to one export.
// The class adds no data members, so separate objects of it act on the same kernel.
class NcAssemblyCalls : public AssemblyCalls {
public:
    long guiInitAssem(tagGUIPackParams* pack) override;
    void guiResetListAssem() override;
    long guiGetListAssem(tagGUIPackParams* pack) override;
    long guiSetListAssem(tagGUIPackParams* pack) override;
    void guiDeleteListAssem(long item) override;
    void guiSelectedListAssem(tagGUIPackParams* pack) override;
    long guiGoAssem() override;
    long guiTermAssem() override;
    long guiGetErrorCount() override;
    // The path goes on as a bare pointer; this layer makes no copy of it.
    long guiFileSaveWrk(long work, long item, const wchar_t* path) override;
    long guiFileSaveWrkForBatch(long work, long item, const wchar_t* path) override;
    long guiFileOpenWrk(long work, const wchar_t* path) override;
    long guiTermPreview(long index, long kind) override;
};
