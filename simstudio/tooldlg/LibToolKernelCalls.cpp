/*
 * Hands the tool-library calls on to nckernel: a method calls the global kernel function of the
 * same name with its own arguments and gives back that function's result. The two methods that
 * deliver a path do more, as they turn the kernel's buffers into std::wstring. The class holds no
 * state, so whatever one call leaves for the next lives in the kernel.
 */
#include "simstudio/tooldlg/LibToolCalls.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiToolLib.h"
#include "nckernel/GuiToolView.h"
#include "platform/Utf16.h"

#include <memory>

// The leading :: in the body picks the kernel's global function; without it the name would resolve
// to this method and the call would recurse. The same holds for the other methods.
void LibToolKernelCalls::guiInitToolLib() {
    ::guiInitToolLib();
}
void LibToolKernelCalls::guiTermToolLib() {
    ::guiTermToolLib();
}

long LibToolKernelCalls::guiGetPrjLoadFile(long kind, long index, std::wstring& path,
                                           const std::wstring& base) {
    wchar_t buffer[1024] = {};
    const long result = ::guiGetPrjLoadFile(kind, index, buffer, base.c_str());
    // The path is overwritten in both cases, so after a failure the caller gets an empty string
    // and not its old text.
    path = result == 0 ? std::wstring(buffer) : std::wstring();
    return result;
}

std::wstring LibToolKernelCalls::guiGetPathName(long kind) {
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 0) = static_cast<std::int32_t>(kind);
    // A non-zero result becomes an empty path, so the caller cannot tell a failed call from a kind
    // without a path.
    if (::guiGetPathName(pack.get()) != 0) return {};
    return platform::GetUtf16(pack->szPath[0]);
}

long LibToolKernelCalls::guiLoadToolLib(long kind, const wchar_t* path, int16_t viewFlags) {
    return ::guiLoadToolLib(kind, path, viewFlags);
}
long LibToolKernelCalls::guiSaveToolLib(long kind, const wchar_t* path) {
    return ::guiSaveToolLib(kind, path);
}
long LibToolKernelCalls::guiLibImport(long kind, const wchar_t* path) {
    return ::guiLibImport(kind, path);
}
long LibToolKernelCalls::guiCheckDefaultHolder(long channel) {
    return ::guiCheckDefaultHolder(channel);
}
tagToolView* LibToolKernelCalls::guiToolLib_CreateView(long kind, int16_t viewFlags) {
    return ::guiToolLib_CreateView(kind, viewFlags);
}
tagToolView* LibToolKernelCalls::guiToolLib_GetView(long kind) {
    return ::guiToolLib_GetView(kind);
}
void LibToolKernelCalls::guiToolLib_FreeView(long kind) {
    ::guiToolLib_FreeView(kind);
}
void LibToolKernelCalls::guiToolLib_Delete(long kind) {
    ::guiToolLib_Delete(kind);
}
tagToolView* LibToolKernelCalls::guiToolLib_SearchView(long kind, tagToolViewSearch* search) {
    return ::guiToolLib_SearchView(kind, search);
}
tagToolView* LibToolKernelCalls::guiToolLib_SortView(long kind, long key, long ascending) {
    return ::guiToolLib_SortView(kind, key, ascending);
}
void LibToolKernelCalls::guiTool_SetFlags(tagToolViewItem* item, uint32_t flags) {
    ::guiTool_SetFlags(item, flags);
}
long LibToolKernelCalls::guiGetToolLibListEmptyID(long kind) {
    return ::guiGetToolLibListEmptyID(kind);
}

long LibToolKernelCalls::guiLibExportMasterTool(long channel, int16_t updateView) {
    return ::guiLibExportMasterTool(channel, updateView);
}
