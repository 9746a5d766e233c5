// The kernel's exports that the tool-library dialog, its tabs and the library browser call, as one
// interface: the program wires it to nckernel (LibToolKernelCalls), tests record the calls. The
// default bodies behave like a kernel without libraries: loads fail, no view exists.
#pragma once

#include <cstdint>
#include <string>

struct tagToolView;
struct tagToolViewItem;
struct tagToolViewSearch;

class LibToolCalls {
public:
    virtual ~LibToolCalls() = default;

    virtual void guiInitToolLib() {}
    virtual void guiTermToolLib() {}
    // The remembered file of a load-file kind made absolute against `base`: 0 with a path.
    virtual long guiGetPrjLoadFile(long /*kind*/, long /*index*/, std::wstring& /*path*/,
                                   const std::wstring& /*base*/) {
        return 1;
    }
    // The path of a path kind (19 tools, 20 holders, 21 attachments); empty when none.
    virtual std::wstring guiGetPathName(long /*kind*/) { return {}; }
    virtual long guiLoadToolLib(long /*kind*/, const wchar_t* /*path*/, int16_t /*viewFlags*/) { return -1; }
    virtual long guiSaveToolLib(long /*kind*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiLibImport(long /*kind*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiCheckDefaultHolder(long /*channel*/) { return 0; }

    virtual tagToolView* guiToolLib_CreateView(long /*kind*/, int16_t /*viewFlags*/) { return nullptr; }
    virtual tagToolView* guiToolLib_GetView(long /*kind*/) { return nullptr; }
    virtual void guiToolLib_FreeView(long /*kind*/) {}
    virtual void guiToolLib_Delete(long /*kind*/) {}
    virtual tagToolView* guiToolLib_SearchView(long /*kind*/, tagToolViewSearch* /*search*/) {
        return nullptr;
    }
    virtual tagToolView* guiToolLib_SortView(long /*kind*/, long /*key*/, long /*ascending*/) {
        return nullptr;
    }
    virtual void guiTool_SetFlags(tagToolViewItem* /*item*/, uint32_t /*flags*/) {}
    virtual long guiGetToolLibListEmptyID(long /*kind*/) { return -1; }
    // Copies the channel's named tools into the tool library: 0 done, 2 nothing to copy or no
    // library, otherwise no free library id.
    virtual long guiLibExportMasterTool(long /*channel*/, int16_t /*updateView*/) { return 2; }
};

// The wiring to nckernel's exports.
class LibToolKernelCalls : public LibToolCalls {
public:
    void guiInitToolLib() override;
    void guiTermToolLib() override;
    long guiGetPrjLoadFile(long kind, long index, std::wstring& path, const std::wstring& base) override;
    std::wstring guiGetPathName(long kind) override;
    long guiLoadToolLib(long kind, const wchar_t* path, int16_t viewFlags) override;
    long guiSaveToolLib(long kind, const wchar_t* path) override;
    long guiLibImport(long kind, const wchar_t* path) override;
    long guiCheckDefaultHolder(long channel) override;
    tagToolView* guiToolLib_CreateView(long kind, int16_t viewFlags) override;
    tagToolView* guiToolLib_GetView(long kind) override;
    void guiToolLib_FreeView(long kind) override;
    void guiToolLib_Delete(long kind) override;
    tagToolView* guiToolLib_SearchView(long kind, tagToolViewSearch* search) override;
    tagToolView* guiToolLib_SortView(long kind, long key, long ascending) override;
    void guiTool_SetFlags(tagToolViewItem* item, uint32_t flags) override;
    long guiGetToolLibListEmptyID(long kind) override;
    long guiLibExportMasterTool(long channel, int16_t updateView) override;
};

// The wiring the program installs for the library dialogs; null until then.
void SetLibToolKernel(LibToolCalls* kernel);
LibToolCalls* LibToolKernel();
