// The kernel's exports and the program's services that the work and jig assembly dialog calls: the
// program wires them to nckernel (NcAssemblyCalls) and its windows, tests record them. The kernel
// defaults behave like an absent kernel (an enumeration that ends at once).
#pragma once

#include "nckernel/GuiPackParams.h"

#include <cstdint>
#include <string>

class AssemblyCalls {
public:
    virtual ~AssemblyCalls() = default;
    virtual long guiInitAssem(tagGUIPackParams* /*pack*/) { return -1; }
    virtual void guiResetListAssem() {}
    virtual long guiGetListAssem(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiSetListAssem(tagGUIPackParams* /*pack*/) { return -1; }
    virtual void guiDeleteListAssem(long /*item*/) {}
    virtual void guiSelectedListAssem(tagGUIPackParams* /*pack*/) {}
    virtual long guiGoAssem() { return -1; }
    virtual long guiTermAssem() { return -1; }
    virtual long guiGetErrorCount() { return 0; }
    virtual long guiFileSaveWrk(long /*work*/, long /*item*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiFileSaveWrkForBatch(long /*work*/, long /*item*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiFileOpenWrk(long /*work*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiTermPreview(long /*index*/, long /*kind*/) { return -1; }
};

// What the dialog needs of the program around it.
class AssemblyHost {
public:
    virtual ~AssemblyHost() = default;
    virtual void ShowMessageDialog() = 0;
    // The work and jig shape dialog in its mode 3 on the pack; true on OK.
    virtual bool RunShapeDialog(tagGUIPackParams& pack) = 0;
    // The save dialog for work files; true with the chosen path.
    virtual bool ChooseWorkFile(std::wstring& path) = 0;
    // The main frame's add-in save word, cleared by the read.
    virtual std::uint32_t TakeAddInSaveWord() = 0;
    // The add-in manager's save of the path: true with the path it wrote to (may be empty).
    virtual bool SaveFileByAddIn(const std::wstring& path, std::wstring& savedPath) = 0;
    virtual bool BatchMode() = 0;
    virtual void RedrawViews() = 0;
    // The folder of the path the application took from its command line, with its separator.
    virtual std::wstring StartFolder() = 0;
};
